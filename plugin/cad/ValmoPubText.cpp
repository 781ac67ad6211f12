// CValmoPub, text helpers: splitting texts into lines and pieces, wildcard and comma-list matching, and reading
// a number written in another base. Texts are code page 936; nothing is cut or matched inside a double-byte character.
#include "ValmoPub.h"

#include <mbstring.h>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

const char kMsgNoFraction[] = "不支持小数转换！";
const char kMsgBadDigit[] = "输入的数字字符不正确！";

const unsigned char* Bytes(const CString& str) { return reinterpret_cast<const unsigned char*>((LPCSTR)str); }

// Bytes of the character that starts at pos: 2 for a lead byte with a byte after it, else 1.
int CharBytes(const unsigned char* pszText, int nPos, int nLength) {
  return (_ismbblead(pszText[nPos]) && nPos + 1 < nLength) ? 2 : 1;
}

// A wildcard stands for one byte, so a double-byte character of the text takes as many wildcards as it has bytes.
bool IsWildcardRun(const unsigned char* pszPattern, int nPos, int nCount, int nLength, char chWildcard) {
  for (int k = 0; k < nCount; ++k) {
    if (pszPattern[nPos + k] != static_cast<unsigned char>(chWildcard) || CharBytes(pszPattern, nPos + k, nLength) != 1)
      return false;
  }
  return true;
}

// The byte position where strFind occurs in strText at or after nStart, or -1.
int FindMultiByte(const CString& strText, int nStart, const CString& strFind) {
  const unsigned char* pszText = Bytes(strText);
  const unsigned char* pszFound = _mbsstr(pszText + nStart, Bytes(strFind));
  return pszFound ? static_cast<int>(pszFound - pszText) : -1;
}

void LowerMultiByte(CString& str) {
  _mbslwr(reinterpret_cast<unsigned char*>(str.GetBuffer()));
  str.ReleaseBuffer();
}

bool SameNoCase(const CString& strLeft, const CString& strRight) {
  return _mbsicmp(Bytes(strLeft), Bytes(strRight)) == 0;
}

// The digit's value, or -1 when the byte is no digit of the base. Letters are digits in base 16 only.
int DigitValue(unsigned char ch, unsigned int uBase) {
  static const char kHexLetters[] = "AaBbCcDdEeFf";
  int iDigit = -1;
  if (ch >= '0' && ch <= '9') {
    iDigit = ch - '0';
  } else if (uBase == 16 && ch != '\0') {
    const char* pszLetter = strchr(kHexLetters, ch);
    if (pszLetter) iDigit = 10 + static_cast<int>(pszLetter - kHexLetters) / 2;
  }
  return (iDigit >= 0 && static_cast<unsigned int>(iDigit) < uBase) ? iDigit : -1;
}

void ShowMessage(LPCSTR pszText) { MessageBox(NULL, pszText, NULL, MB_OK); }

}  // namespace

int CValmoPub::JudgeStrIsMatch(CString strPattern, CString strText, char chWildcard) {
  const int nLength = strText.GetLength();
  if (strPattern.GetLength() != nLength) return 0;
  const unsigned char* pszPattern = Bytes(strPattern);
  const unsigned char* pszText = Bytes(strText);
  // Both walk together: each step takes one character of the text and the same bytes of the pattern.
  for (int nPos = 0; nPos < nLength;) {
    const int nChar = CharBytes(pszText, nPos, nLength);
    const bool bWildcards = IsWildcardRun(pszPattern, nPos, nChar, nLength, chWildcard);
    const bool bSameChar =
        CharBytes(pszPattern, nPos, nLength) == nChar && memcmp(pszPattern + nPos, pszText + nPos, nChar) == 0;
    if (!bWildcards && !bSameChar) return 0;
    nPos += nChar;
  }
  return 1;
}

void CValmoPub::SplitString(CString strText, CStringArray& aryLines) {
  const int nLength = strText.GetLength();
  int nStart = 0;
  // Line feeds and carriage returns are never trail bytes, so a byte search finds only real line ends.
  for (int nFeed = strText.Find('\n'); nFeed >= 0; nFeed = strText.Find('\n', nStart)) {
    const int nEnd = (nFeed > nStart && strText[nFeed - 1] == '\r') ? nFeed - 1 : nFeed;
    aryLines.Add(strText.Mid(nStart, nEnd - nStart));
    nStart = nFeed + 1;
    if (nStart >= nLength) break;
  }
  if (nStart < nLength) aryLines.Add(strText.Mid(nStart));
}

int CValmoPub::SpliteStrToAry(CString strText, CString strSeparator, CStringArray& aryPieces) {
  const int nLength = strText.GetLength();
  const int nSeparator = strSeparator.GetLength();
  int nStart = 0;
  // A separator found at the very beginning (an empty one always is) ends the search: the text stays whole.
  for (int nPos = FindMultiByte(strText, 0, strSeparator); nPos > 0;
       nPos = FindMultiByte(strText, nStart, strSeparator)) {
    aryPieces.Add(strText.Mid(nStart, nPos - nStart));
    nStart = nPos + nSeparator;
    if (nStart >= nLength) break;
  }
  if (nStart < nLength) aryPieces.Add(strText.Mid(nStart));
  return 1;
}

int CValmoPub::IsMatchApart(CString strList, CString strItem, int iIgnoreCase) {
  CString strBoundedList = "," + strList + ",";
  CString strBoundedItem = "," + strItem + ",";
  if (iIgnoreCase) {
    LowerMultiByte(strBoundedList);
    LowerMultiByte(strBoundedItem);
  }
  return FindMultiByte(strBoundedList, 0, strBoundedItem) >= 0 ? 1 : 0;
}

bool CValmoPub::IsMatchApart(CString strItem, CString strList) {
  // A comma is never a trail byte, so every comma byte separates two items.
  int nStart = 0;
  for (int nComma = strList.Find(','); nComma >= 0; nComma = strList.Find(',', nStart)) {
    if (SameNoCase(strList.Mid(nStart, nComma - nStart), strItem)) return true;
    nStart = nComma + 1;
  }
  return SameNoCase(strList.Mid(nStart), strItem);
}

int CValmoPub::IsNumbericStr(CString strText) {
  // Digits and points are never trail bytes, so a byte test is exact.
  return strspn(strText, "0123456789.") == static_cast<size_t>(strText.GetLength()) ? 1 : 0;
}

bool CValmoPub::OtherToDec(CString strText, int& iValue, unsigned int uBase) {
  if (strText.Find('.') >= 0) {
    ShowMessage(kMsgNoFraction);
    return false;
  }
  const int nLength = strText.GetLength();
  const bool bNegative = nLength > 0 && strText[0] == '-';
  // Only a negative number may reach a magnitude of 2^31.
  const double dLimit = bNegative ? 2147483648.0 : static_cast<double>(INT_MAX);
  long long llMagnitude = 0;
  iValue = 0;
  for (int nPos = bNegative ? 1 : 0; nPos < nLength; ++nPos) {
    const int iDigit = DigitValue(static_cast<unsigned char>(strText[nPos]), uBase);
    if (iDigit < 0) {
      ShowMessage(kMsgBadDigit);
      return false;
    }
    if (iDigit == 0) continue;  // leading zeros may stand at places beyond any int
    // The place value counts from the end of the whole text, the sign included.
    const double dTerm = iDigit * std::pow(static_cast<double>(uBase), nLength - nPos - 1);
    if (static_cast<double>(llMagnitude) + dTerm > dLimit) {
      ShowMessage(kMsgBadDigit);
      return false;
    }
    llMagnitude += static_cast<long long>(dTerm);
    if (llMagnitude <= INT_MAX) iValue = static_cast<int>(llMagnitude);
  }
  iValue = static_cast<int>(bNegative ? -llMagnitude : llMagnitude);
  return true;
}
