// CValmoStr: splitting, number tests, natural-order comparison and sorting of code page 936 texts.
// Digits, '.', '+' and '-' are never GBK trail bytes, so scans for them may go byte by byte; letters and '|' may be.
#include "ValmoStr.h"

#include "DecimalText.h"

#include <mbstring.h>
#include <objbase.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

const int kExcelLastColumn = 256;  // IV, the last column of the Excel versions the names follow
const double kNumberTolerance = 1e-6;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsDigitOrPoint(char c) { return IsAsciiDigit(c) || c == '.'; }

// Bytes of the character at p: a lead byte takes the trail byte after it.
int CharLength(const char* p) { return _ismbblead((BYTE)p[0]) && _ismbbtrail((BYTE)p[1]) ? 2 : 1; }

CString Upper(CString s) {
  s.MakeUpper();
  return s;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// IsDigit over len bytes at p: a lone digit, or any other length of digits and points only.
bool IsDigitText(const char* p, int len) {
  if (len == 1) return IsAsciiDigit(p[0]);
  return std::all_of(p, p + len, IsDigitOrPoint);
}

int FindFirstDigit(const char* p) {
  for (int i = 0; p[i]; ++i)
    if (IsAsciiDigit(p[i])) return i;
  return -1;
}

int LeadingDigitRun(const char* p) {
  int len = 0;
  while (IsDigitOrPoint(p[len])) ++len;
  return len;
}

// The states of the signed decimal number reader of IsDigitFactor.
enum NumberState { kStart, kInteger, kPoint, kFraction, kExponent, kExponentSign, kExponentDigits, kReject };

struct NumberStep {
  NumberState next;
  bool accepting;
};

NumberStep NextNumberState(NumberState state, char c) {
  bool digit = IsAsciiDigit(c);
  bool sign = c == '+' || c == '-';
  switch (state) {
    case kStart:
      if (sign) return {kInteger, false};
      break;
    case kInteger:
      if (digit) return {kInteger, true};
      if (c == '.') return {kPoint, true};
      if (c == 'E') return {kExponent, false};
      break;
    case kPoint:
      if (digit) return {kFraction, true};
      break;
    case kFraction:
      if (digit) return {kFraction, true};
      if (c == 'E') return {kExponent, false};
      break;
    case kExponent:
      if (sign) return {kExponentSign, false};
      break;
    case kExponentSign:
    case kExponentDigits:
      if (digit) return {kExponentDigits, true};
      break;
    case kReject:
      break;
  }
  return {kReject, false};
}

// Unsigned byte order, the shorter first when it is a prefix: a single-byte character sorts before a lead byte.
int CompareBytes(const CString& a, const CString& b) { return Sign(strcmp(a, b)); }

int CompareNumbers(double x, double y) {
  if (x == y || std::fabs(x - y) <= kNumberTolerance) return 0;
  return x < y ? -1 : 1;
}

// One step of the natural order: numbers before texts, numbers by value, texts by bytes.
int CompareTokens(const CString& a, const CString& b) {
  bool aIsNumber = CValmoStr::IsDigit(a) != 0;
  bool bIsNumber = CValmoStr::IsDigit(b) != 0;
  if (aIsNumber != bIsNumber) return aIsNumber ? -1 : 1;
  if (aIsNumber) return CompareNumbers(atof(a), atof(b));
  return CompareBytes(a, b);
}

template <class T, class Compare>
void MergeRuns(std::vector<T>& from, std::vector<T>& to, size_t lo, size_t mid, size_t hi, Compare compare) {
  size_t i = lo, j = mid, k = lo;
  while (i < mid && j < hi) to[k++] = compare(from[j], from[i]) < 0 ? std::move(from[j++]) : std::move(from[i++]);
  while (i < mid) to[k++] = std::move(from[i++]);
  while (j < hi) to[k++] = std::move(from[j++]);
}

// Bottom-up merge sort: n log n whatever the input, no recursion, equal items keep their order, and safe with
// an order that is not transitive (numbers within the tolerance count as equal).
template <class T, class Compare>
void StableSort(std::vector<T>& items, Compare compare) {
  size_t n = items.size();
  std::vector<T> buffer(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n);
      size_t hi = std::min(lo + 2 * width, n);
      MergeRuns(items, buffer, lo, mid, hi, compare);
    }
    items.swap(buffer);
  }
}

struct EndDigitEntry {
  CString entry;
  CString text;
  double number;
};

int CountIntegerDigits(const CString& number) {
  const char* p = number;
  if (*p == '+' || *p == '-') ++p;
  int count = 0;
  while (IsAsciiDigit(p[count])) ++count;
  return count;
}

// Pads the integer part of a written number with zeros after its sign up to width digits.
CString PadIntegerDigits(CString number, int width) {
  int signLength = (!number.IsEmpty() && number[0] == '-') ? 1 : 0;
  for (int missing = width - CountIntegerDigits(number); missing > 0; --missing) number.Insert(signLength, '0');
  return number;
}

// Writes the increased number in the form the old one had: exponent form stays exponent form.
CString WriteIncreasedNumber(double value, const CString& oldNumber, int keepWidth) {
  bool exponentForm = oldNumber.FindOneOf("eE") >= 0;
  CString text;
  if (exponentForm)
    text.Format("%e", value);
  else
    text = CValmoStr::FormatDouble(value);
  if (keepWidth && !exponentForm) text = PadIntegerDigits(text, CountIntegerDigits(oldNumber));
  return text;
}

// Start of the number a text ends with: digits, optionally after digits and a point; the length when none.
int TrailingNumberStart(const CString& s) {
  const char* p = s;
  int i = s.GetLength();
  while (i > 0 && IsAsciiDigit(p[i - 1])) --i;
  if (i < s.GetLength() && i >= 2 && p[i - 1] == '.' && IsAsciiDigit(p[i - 2])) {
    --i;
    while (i > 0 && IsAsciiDigit(p[i - 1])) --i;
  }
  return i;
}

}  // namespace

int CValmoStr::SplitStrBySymbol(CStringArray& out, CString text, CString sep) {
  text.Trim();
  if (sep.IsEmpty() || text.IsEmpty()) return (int)out.GetSize();
  int start = 0;
  for (;;) {
    int found = text.Find(sep, start);
    int end = found < 0 ? text.GetLength() : found;
    CString piece = text.Mid(start, end - start);
    piece.Trim();
    out.Add(piece);
    if (found < 0) break;
    start = found + sep.GetLength();
    if (start >= text.GetLength()) break;
  }
  return (int)out.GetSize();
}

int CValmoStr::IsDigit(CString s) { return IsDigitText(s, s.GetLength()) ? 1 : 0; }

int CValmoStr::IsDigitFactor(double& value, CString s) {
  s.Trim();
  CString number = Upper(s);
  if (number.IsEmpty() || (number[0] != '+' && number[0] != '-')) number.Insert(0, '+');
  NumberStep step = {kStart, false};
  for (int i = 0; i < number.GetLength(); ++i) {
    step = NextNumberState(step.next, number[i]);
    if (step.next == kReject) return 0;
  }
  if (!step.accepting) return 0;
  value = atof(s);
  return 1;
}

int CValmoStr::HasChinese(CString s) {
  const char* p = s;
  for (int i = 0; i < s.GetLength(); ++i)
    if ((BYTE)p[i] & 0x80) return 1;
  return 0;
}

int CValmoStr::FindStrInStrArr(const CStringArray& arr, CString s, int caseSensitive) {
  if (s.IsEmpty() || arr.GetSize() == 0) return -1;
  CString key = caseSensitive ? s : Upper(s);
  for (int i = 0; i < (int)arr.GetSize(); ++i) {
    CString item = caseSensitive ? arr.GetAt(i) : Upper(arr.GetAt(i));
    if (item == key) return i;
  }
  return -1;
}

int CValmoStr::RemoveSameStr(CStringArray& arr, int ignoreCase) {
  std::unordered_set<std::string> seen;
  int kept = 0;
  for (int i = 0; i < (int)arr.GetSize(); ++i) {
    CString key = ignoreCase ? Upper(arr.GetAt(i)) : arr.GetAt(i);
    if (!seen.insert(std::string((LPCSTR)key, key.GetLength())).second) continue;
    if (kept != i) arr.SetAt(kept, arr.GetAt(i));
    ++kept;
  }
  arr.SetSize(kept);
  return kept;
}

int CValmoStr::ExcelColNameToNo(CString name) {
  name.Trim();
  name.MakeUpper();
  int value = 0;
  // Stops as soon as the value passes the last column, so long names cannot overflow.
  for (const char* p = name; *p && value <= kExcelLastColumn; p += CharLength(p)) {
    bool singleByte = CharLength(p) == 1;
    if (singleByte && *p >= 'A' && *p <= 'Z') value = value * 26 + (*p - 64);
  }
  return std::clamp(value, 1, kExcelLastColumn);
}

CString CValmoStr::ExcelColNoToName(int n) {
  n = std::clamp(n, 1, kExcelLastColumn);
  int high = (n - 1) / 26;
  CString name;
  name.Format("%c%c", high == 0 ? ' ' : 64 + high, 65 + (n - 1) % 26);
  name.Trim();
  return name;
}

CString CValmoStr::FormatDouble(double v) {
  CString text;
  text.Format("%f", v);
  text.TrimRight('0');
  int last = text.GetLength() - 1;
  if (last >= 0 && text[last] == '.') text.Delete(last);
  return text;
}

CString CValmoStr::CreateNewGuid() {
  GUID guid = {};
  static const GUID nullGuid = {};
  if (FAILED(CoCreateGuid(&guid)) || memcmp(&guid, &nullGuid, sizeof(GUID)) == 0) return CString("{NULL}");
  CString text;
  text.Format("{%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", (DWORD)guid.Data1, guid.Data2, guid.Data3,
              guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
              guid.Data4[7]);
  return text;
}

int CValmoStr::SplitStrInTwoPart(CString& text, CString& digits, CString s) {
  s.Trim();
  const char* p = s;
  int n = s.GetLength();
  // IsDigit of a prefix or a suffix, from the runs of digits and points at both ends.
  int leadRun = LeadingDigitRun(p);
  int trailStart = n;
  while (trailStart > 0 && IsDigitOrPoint(p[trailStart - 1])) --trailStart;
  auto prefixIsDigit = [&](int len) { return len == 1 ? IsAsciiDigit(p[0]) : len <= leadRun; };
  auto suffixIsDigit = [&](int from) { return n - from == 1 ? IsAsciiDigit(p[from]) : from >= trailStart; };

  int prefixLength = 0;
  int suffixStart = -1;
  for (int i = 0; i < n; ++i) {
    if (prefixIsDigit(i)) prefixLength = i;
    if (suffixIsDigit(i)) {
      suffixStart = i;
      break;
    }
  }
  if (prefixLength > 0) {
    digits = s.Left(prefixLength);
    text = s.Mid(prefixLength);
    return 1;
  }
  if (suffixStart >= 0) {
    digits = s.Mid(suffixStart);
    text = s.Left(suffixStart);
    return 1;
  }
  digits.Empty();
  text = s;
  return 0;
}

CString CValmoStr::SplitOne(CString& s) {
  if (s.IsEmpty()) return CString();
  const char* p = s;
  int firstDigit = FindFirstDigit(p);
  if (IsDigit(s) || firstDigit < 0) {
    CString token = s;
    s.Empty();
    return token;
  }
  int length = IsDigitOrPoint(p[0]) ? LeadingDigitRun(p) : firstDigit;
  CString token = s.Left(length);
  s = s.Mid(length);
  return token;
}

int CValmoStr::SplitStrToArray(CStringArray& out, const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  CString rest = text;
  while (!rest.IsEmpty()) {
    const char* p = rest;
    int firstDigit = FindFirstDigit(p);
    if (IsDigit(rest) || firstDigit < 0) {
      out.Add(rest);
      break;
    }
    int taken = 0;
    double value = ReadLeadingDecimal(p, taken);
    if (std::fabs(value) > kNumberTolerance) {
      // Goes on after the number as read, not after its rewritten length, which could cut a character.
      out.Add(FormatDouble(value));
    } else if (firstDigit > 0) {
      taken = firstDigit;
      out.Add(rest.Left(taken));
    } else {
      // A zero such as "0" or "0.0" at the front is a token of its own, else the split would not advance.
      taken = LeadingDigitRun(p);
      out.Add(rest.Left(taken));
    }
    rest = rest.Mid(taken);
  }
  return 1;
}

int CValmoStr::CompareTowStr(CString a, CString b, int caseSensitive) {
  bool exact = caseSensitive == 1;
  if (exact ? a == b : Upper(a) == Upper(b)) return 0;
  if (a.IsEmpty() != b.IsEmpty()) return a.IsEmpty() ? -1 : 1;
  if (!exact) {
    a.MakeUpper();
    b.MakeUpper();
  }
  // A string used up yields empty tokens, which read as the number 0.
  while (!a.IsEmpty() || !b.IsEmpty()) {
    int order = CompareTokens(SplitOne(a), SplitOne(b));
    if (order != 0) return order;
  }
  return 0;
}

void CValmoStr::SortStrArray(CStringArray& arr) {
  std::vector<CString> items;
  items.reserve(arr.GetSize());
  for (int i = 0; i < (int)arr.GetSize(); ++i) items.push_back(arr.GetAt(i));
  StableSort(items, [](const CString& x, const CString& y) { return CompareTowStr(x, y, 0); });
  for (int i = 0; i < (int)items.size(); ++i) arr.SetAt(i, items[i]);
}

void CValmoStr::SortStrArrByEndDigit(CStringArray& arr, int descending) {
  std::vector<EndDigitEntry> entries;
  entries.reserve(arr.GetSize());
  for (int i = 0; i < (int)arr.GetSize(); ++i) {
    EndDigitEntry entry = {arr.GetAt(i), CString(), 0.0};
    CString digits;
    SplitStrInTwoPart(entry.text, digits, entry.entry);
    entry.number = atof(digits);
    entries.push_back(entry);
  }
  StableSort(entries, [descending](const EndDigitEntry& x, const EndDigitEntry& y) {
    int order = CompareBytes(x.text, y.text);
    if (order == 0) order = (x.number > y.number) - (x.number < y.number);
    return descending ? -order : order;
  });
  for (int i = 0; i < (int)entries.size(); ++i) arr.SetAt(i, entries[i].entry);
}

CString CValmoStr::IncreaseStrDigit(CString s, double step, int keepWidth) {
  s.Trim();
  if (s.IsEmpty()) s = "0";
  double value = 0.0;
  if (IsDigitFactor(value, s)) return WriteIncreasedNumber(value + step, s, keepWidth);
  // Otherwise the number is the one the text ends with, none counting as 0; the text before it stays as written.
  int start = TrailingNumberStart(s);
  CString number = s.Mid(start);
  return s.Left(start) + WriteIncreasedNumber(atof(number) + step, number, keepWidth);
}
