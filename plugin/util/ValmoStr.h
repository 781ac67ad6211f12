// CValmoStr: static helpers on multi-byte (code page 936) texts: splitting at separators, numbers written as text,
// natural-order comparison and sorting, Excel column names, duplicate removal and GUID text.
#pragma once

#include <afx.h>
#include "KorvelExport.h"

class KORVEL_API CValmoStr {
 public:
  // Appends the trimmed pieces of text cut at sep (empty pieces too, none after a final sep); returns out's size.
  static int SplitStrBySymbol(CStringArray& out, CString text, CString sep);
  // A lone digit, or any other length made only of digits and '.' (so the empty text passes).
  static int IsDigit(CString s);
  static int HasChinese(CString s);
  // Index of the first element equal to s, or -1; compared in upper case unless caseSensitive.
  static int FindStrInStrArr(const CStringArray& arr, CString s, int caseSensitive);
  // Keeps the first of equal texts, in their order and spelling; returns the new size.
  static int RemoveSameStr(CStringArray& arr, int ignoreCase);
  static int ExcelColNameToNo(CString name);
  static CString ExcelColNoToName(int n);
  // "%f" without its trailing zeros and point: 1.5, 2, 100.
  static CString FormatDouble(double v);
  static CString CreateNewGuid();
  // Splits a trimmed s into a numeric prefix (preferred) or suffix and the rest; 1 when one was found.
  static int SplitStrInTwoPart(CString& text, CString& digits, CString s);
  // Natural order: texts and numbers taken in turn, numbers by value; -1, 0 or 1.
  static int CompareTowStr(CString a, CString b, int caseSensitive);
  static void SortStrArray(CStringArray& arr);
  static void SortStrArrByEndDigit(CStringArray& arr, int descending);
  // Adds step to the number of s: the whole text when it reads as a signed decimal (exponent form written back
  // with "%e"), else the number it ends with (none counts as 0 and is appended), the text before it kept as
  // written; keepWidth keeps the zero padding of that number ("A009" gives "A010" rather than "A10").
  static CString IncreaseStrDigit(CString s, double step, int keepWidth);

 private:
  // Lets the unit tests reach the private helpers below.
  friend class CValmoStrTestAccess;

  static int IsDigitFactor(double& value, CString s);
  static CString SplitOne(CString& s);
  static int SplitStrToArray(CStringArray& out, const char* text);
};
