// Column values as text and back: integers, reals, currency, booleans, bytes as hexadecimal, ANSI and wide text,
// exact numerics and timestamps, each with a bound on the text it can give.
#include "ValmoColumnText.h"

#include <afx.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Widest texts of the fixed-size types, terminator included.
const int kI2TextSize = 7;          // -32768
const int kUI2TextSize = 6;         // 65535
const int kI4TextSize = 12;         // -2147483648
const int kUI4TextSize = 11;        // 4294967295
// A sign, 19 digits and the terminator.
const int kI8TextSize = 21;         // -9223372036854775808
const int kUI8TextSize = 21;        // 18446744073709551615
// A sign, 39 digits, the point, six decimals and the terminator: 1 + 39 + 1 + 6 + 1 = 48.
const int kR4TextSize = 48;         // "%f" of -FLT_MAX
// The same sum with the 309 digits of DBL_MAX: 1 + 309 + 1 + 6 + 1 = 318.
const int kR8TextSize = 318;        // "%lf" of -DBL_MAX
const int kCyTextSize = 22;         // -922337203685477.5808
const int kBoolTextSize = 6;        // FALSE
const int kTimestampTextSize = 42;  // six shorts of up to six characters and five separators
const int kNumericDigits = 39;      // 2^128 has 39 decimal digits
// Units of the stored currency count per whole unit, which gives four decimals.
const int kCyScale = 10000;

// Values may lie unaligned in the row buffer, so they are copied out and not read through a cast
// pointer.
template <typename T>
T LoadValue(const BYTE* value) {
  T result;
  std::memcpy(&result, value, sizeof(T));
  return result;
}

// Callers name T explicitly, because T fixes how many bytes of the row buffer are overwritten.
template <typename T>
void StoreValue(BYTE* value, T data) {
  std::memcpy(value, &data, sizeof(T));
}

// Copies at most maxBytes bytes of a zero-terminated (or srcLength-long) GBK text, whole characters only.
void CopyWholeChars(char* text, const char* source, size_t sourceLength, size_t maxBytes) {
  // Counts the bytes accepted so far and moves by whole characters. The target needs maxBytes + 1
  // bytes, as the terminator comes on top.
  size_t used = 0;
  while (used < sourceLength && source[used] != '\0') {
    size_t charLength = 1;
    if (IsDBCSLeadByte((BYTE)source[used])) {
      if (used + 1 >= sourceLength || source[used + 1] == '\0') break;  // a lead byte whose trail byte was cut off
      charLength = 2;
    }
    // A double-byte character that would fit only by half is dropped: with maxBytes 5, three such
    // characters are cut to two, 4 bytes.
    if (used + charLength > maxBytes) break;
    used += charLength;
  }
  std::memcpy(text, source, used);
  text[used] = '\0';
}

// textSize includes the terminator and must be at least 1, or the subtraction would wrap to a huge
// limit. ValmoColumnTextSize keeps to this even for columns of size 0.
void CopyLimited(char* text, const CString& source, int textSize) {
  CopyWholeChars(text, source, (size_t)source.GetLength(), (size_t)(textSize - 1));
}

// --- exact numerics: a 16-byte little-endian magnitude ---

std::string NumericDigits(const DB_NUMERIC& number) {
  // Long division by 10 in base 256, from the highest byte down; the remainder of a pass is the
  // next digit from the right. 300 is stored as 2C 01: the passes leave 30, 3 and 0 with
  // remainders 0, 0 and 3, giving "300". It works on a copy because the division uses the number
  // up. The loop runs at least once, so zero gives "0".
  BYTE magnitude[16];
  std::memcpy(magnitude, number.val, sizeof(magnitude));
  std::string digits;
  bool zero = false;
  while (!zero) {
    unsigned remainder = 0;
    zero = true;
    for (int i = 15; i >= 0; --i) {
      unsigned current = (remainder << 8) | magnitude[i];
      magnitude[i] = (BYTE)(current / 10);
      remainder = current % 10;
      if (magnitude[i] != 0) zero = false;
    }
    digits.insert(digits.begin(), (char)('0' + remainder));
  }
  return digits;
}

// Multiplies the magnitude by 10 and adds the digit, lowest byte first. For 30 and the digit 0 the
// first byte becomes 300, of which 44 is stored and 1 carried into the next byte.
void NumericAddDigit(BYTE* magnitude, int digit) {
  unsigned carry = (unsigned)digit;
  for (int i = 0; i < 16; ++i) {
    unsigned current = magnitude[i] * 10u + carry;
    magnitude[i] = (BYTE)(current & 0xFF);
    carry = current >> 8;
  }
}

std::string NumericToText(const DB_NUMERIC& number) {
  std::string digits = NumericDigits(number);
  size_t scale = number.scale;
  if (scale > 0) {
    // Pads so that one digit stands before the point: magnitude 5 with scale 2 becomes "005" and
    // then "0.05".
    if (digits.size() < scale + 1) digits.insert(0, scale + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale, 1, '.');
  }
  // In DB_NUMERIC a sign of 0 means negative and 1 positive.
  if (number.sign == 0) digits.insert(0, 1, '-');
  return digits;
}

// Reads the digits into a magnitude scaled by number.scale, which the caller must have set. With
// scale 3, "1.5" gives 15 and then two zeros, so 1500; with scale 2, "1.239" stops after two
// decimals and gives 123, cut and not rounded.
void TextToNumeric(const char* text, DB_NUMERIC& number) {
  if (number.precision == 0) {
    // A value never read has no precision or scale yet; give it those of the binding.
    number.precision = 38;
  }
  std::memset(number.val, 0, sizeof(number.val));
  number.sign = 1;
  if (*text == '-') {
    number.sign = 0;
    ++text;
  }
  int decimals = -1;  // -1 until the point is read
  for (; *text; ++text) {
    // A second point ends the number, as does any character below that is no digit; what was read
    // up to there counts.
    if (*text == '.') {
      if (decimals >= 0) break;
      decimals = 0;
      continue;
    }
    if (*text < '0' || *text > '9') break;
    if (decimals >= 0) {
      if (decimals >= number.scale) break;
      ++decimals;
    }
    NumericAddDigit(number.val, *text - '0');
  }
  // Fills up the decimals the text did not give; without a point that is the full scale, so "12"
  // with scale 2 becomes 1200.
  for (int filled = decimals < 0 ? 0 : decimals; filled < number.scale; ++filled) NumericAddDigit(number.val, 0);
}

// --- currency: a 64-bit count of ten-thousandths ---

CString CurrencyToText(LONGLONG value) {
  // Negated as unsigned, because the lowest LONGLONG has no positive counterpart.
  ULONGLONG magnitude = value < 0 ? 0 - (ULONGLONG)value : (ULONGLONG)value;
  CString text;
  // The fraction is padded to four places: 50 gives "0.0050", not "0.50".
  text.Format("%s%I64u.%04u", value < 0 ? "-" : "", magnitude / kCyScale, (unsigned)(magnitude % kCyScale));
  return text;
}

// Builds the count of ten-thousandths from the whole part and up to four decimals; further
// decimals are dropped. "1.5" reads fraction 5 with one digit, which is padded to 5000, so the
// result is 15000. Text without leading digits gives a whole part of 0.
LONGLONG TextToCurrency(const char* text) {
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  ULONGLONG whole = 0;
  for (; *text >= '0' && *text <= '9'; ++text) whole = whole * 10 + (ULONGLONG)(*text - '0');
  ULONGLONG fraction = 0;
  int digits = 0;
  if (*text == '.') {
    for (++text; *text >= '0' && *text <= '9' && digits < 4; ++text, ++digits)
      fraction = fraction * 10 + (ULONGLONG)(*text - '0');
  }
  for (; digits < 4; ++digits) fraction *= 10;
  ULONGLONG magnitude = whole * kCyScale + fraction;
  return negative ? (LONGLONG)(0 - magnitude) : (LONGLONG)magnitude;
}

// --- wide text, WCHARs possibly unaligned in the row buffer ---

std::u16string LoadWide(const BYTE* value, int maxChars) {
  // Ends at the first zero WCHAR or after maxChars, so a value that fills its column without a
  // terminator is not overrun.
  std::u16string wide;
  for (int i = 0; i < maxChars; ++i) {
    WCHAR c = LoadValue<WCHAR>(value + 2 * i);
    if (c == 0) break;
    wide.push_back(c);
  }
  return wide;
}

std::string WideToAnsi(const std::u16string& wide) {
  if (wide.empty()) return std::string();
  // The first call only measures. The length is passed explicitly, so the result counts no
  // terminator.
  int length = WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)wide.c_str(), (int)wide.size(), NULL, 0, NULL, NULL);
  std::string ansi((size_t)(length > 0 ? length : 0), '\0');
  if (length > 0) WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)wide.c_str(), (int)wide.size(), &ansi[0], length, NULL, NULL);
  return ansi;
}

std::u16string AnsiToWide(const char* text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
  // The -1 makes the length include the terminator: 1 means an empty text and 0 a failed
  // conversion, and both give an empty result.
  if (length <= 1) return std::u16string();
  std::u16string wide((size_t)length, u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, (LPWSTR)&wide[0], length);
  // Drops the terminator that the conversion wrote, so that size() counts characters alone.
  wide.resize((size_t)length - 1);
  return wide;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The fraction of a second is not written, so it is lost when the text is read back.
CString TimestampToText(const DBTIMESTAMP& time) {
  CString text;
  text.Format("%04hd-%02hd-%02hd %02hd:%02hd:%02hd", time.year, (short)time.month, (short)time.day, (short)time.hour,
              (short)time.minute, (short)time.second);
  return text;
}

DBTIMESTAMP TextToTimestamp(const char* text) {
  DBTIMESTAMP time;
  std::memset(&time, 0, sizeof(time));
  short parts[6] = {0, 0, 0, 0, 0, 0};
  // sscanf stops at the first part that does not match and the rest keep their zeros, so
  // "2010-01-01" means midnight. The parts are not checked against their ranges.
  std::sscanf(text, "%hd-%hd-%hd %hd:%hd:%hd", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5]);
  time.year = parts[0];
  time.month = (USHORT)parts[1];
  time.day = (USHORT)parts[2];
  time.hour = (USHORT)parts[3];
  time.minute = (USHORT)parts[4];
  time.second = (USHORT)parts[5];
  return time;
}

// format must match T, since sscanf writes through the pointer by the format alone. Text that does
// not parse stores 0.
template <typename T>
void ScanValue(const char* text, const char* format, BYTE* value) {
  T parsed = 0;
  std::sscanf(text, format, &parsed);
  StoreValue<T>(value, parsed);
}

}  // namespace

// The buffer size, terminator included, that a caller must provide for ValmoColumnToText, which
// takes its own limit from here; a change to one type's text must be matched in both.
int ValmoColumnTextSize(const ValmoOleColumn& column) {
  switch (column.wType) {
    case DBTYPE_I2:
      return kI2TextSize;
    case DBTYPE_I4:
      return kI4TextSize;
    case DBTYPE_R4:
      return kR4TextSize;
    case DBTYPE_R8:
      return kR8TextSize;
    case DBTYPE_CY:
      return kCyTextSize;
    case DBTYPE_BSTR:
    case DBTYPE_WSTR:
    case DBTYPE_STR:
      // For wide text wSize is in bytes, two per WCHAR, which is also room for a double-byte ANSI
      // character. A column of size 0 still needs its terminator.
      return column.wSize > 0 ? column.wSize : 1;
    case DBTYPE_BOOL:
      return kBoolTextSize;
    case DBTYPE_UI2:
      return kUI2TextSize;
    case DBTYPE_UI4:
      return kUI4TextSize;
    case DBTYPE_I8:
      return kI8TextSize;
    case DBTYPE_UI8:
      return kUI8TextSize;
    case DBTYPE_BYTES:
      // Two hexadecimal digits per byte and the terminator.
      return 2 * column.wSize + 1;
    case DBTYPE_NUMERIC:
      // The 3 covers the sign, the point and the terminator.
      return kNumericDigits + 3 + column.wScale;
    case DBTYPE_DBTIMESTAMP:
      return kTimestampTextSize;
    default:
      return (int)sizeof(VALMO_UNKNOWN_TYPE_TEXT);
  }
}

// Most types are formatted into a CString and copied by the common CopyLimited at the end; the
// string types return early because they go straight through CopyWholeChars.
void ValmoColumnToText(const ValmoOleColumn& column, const BYTE* value, char* text) {
  const int textSize = ValmoColumnTextSize(column);
  CString formatted;
  switch (column.wType) {
    case DBTYPE_I2:
      formatted.Format("%hd", LoadValue<SHORT>(value));
      break;
    case DBTYPE_I4:
      formatted.Format("%ld", LoadValue<LONG>(value));
      break;
    case DBTYPE_R4:
      formatted.Format("%f", (double)LoadValue<float>(value));
      break;
    case DBTYPE_R8:
      formatted.Format("%lf", LoadValue<double>(value));
      break;
    case DBTYPE_CY:
      formatted = CurrencyToText(LoadValue<LONGLONG>(value));
      break;
    case DBTYPE_BSTR:
    case DBTYPE_WSTR: {
      std::string ansi = WideToAnsi(LoadWide(value, column.wSize / 2));
      CopyWholeChars(text, ansi.c_str(), ansi.size(), (size_t)(textSize - 1));
      return;
    }
    case DBTYPE_BOOL:
      // Any non-zero value reads as TRUE, not just VARIANT_TRUE.
      formatted = LoadValue<VARIANT_BOOL>(value) ? "TRUE" : "FALSE";
      break;
    case DBTYPE_UI2:
      formatted.Format("%hu", LoadValue<USHORT>(value));
      break;
    case DBTYPE_UI4:
      formatted.Format("%lu", LoadValue<ULONG>(value));
      break;
    case DBTYPE_I8:
      formatted.Format("%I64d", LoadValue<LONGLONG>(value));
      break;
    case DBTYPE_UI8:
      formatted.Format("%I64u", LoadValue<ULONGLONG>(value));
      break;
    case DBTYPE_BYTES:
      for (int i = 0; i < column.wSize; ++i) formatted.AppendFormat("%02X", value[i]);
      break;
    case DBTYPE_STR:
      CopyWholeChars(text, (const char*)value, column.wSize, (size_t)(textSize - 1));
      return;
    case DBTYPE_NUMERIC:
      formatted = NumericToText(LoadValue<DB_NUMERIC>(value)).c_str();
      break;
    case DBTYPE_DBTIMESTAMP:
      formatted = TimestampToText(LoadValue<DBTIMESTAMP>(value));
      break;
    default:
      formatted = VALMO_UNKNOWN_TYPE_TEXT;
      break;
  }
  CopyLimited(text, formatted, textSize);
}

// Writes the value in place over the old one. Text that cannot be read raises no error; it leaves
// zero or whatever part was understood.
void ValmoTextToColumn(const ValmoOleColumn& column, const char* text, BYTE* value) {
  // Handled before the memset, because the precision and scale already in the value are kept for
  // the new number. The column's scale is used only when the precision is 0.
  if (column.wType == DBTYPE_NUMERIC) {
    DB_NUMERIC number = LoadValue<DB_NUMERIC>(value);
    if (number.precision == 0) number.scale = (BYTE)column.wScale;
    TextToNumeric(text, number);
    StoreValue<DB_NUMERIC>(value, number);
    return;
  }
  // Gives strings their terminator and leaves the bytes behind a short value zero, which the
  // string and hexadecimal cases below rely on.
  std::memset(value, 0, column.wSize);
  switch (column.wType) {
    case DBTYPE_I2:
      ScanValue<SHORT>(text, "%hd", value);
      break;
    case DBTYPE_I4:
      ScanValue<LONG>(text, "%d", value);
      break;
    case DBTYPE_R4:
      ScanValue<float>(text, "%f", value);
      break;
    case DBTYPE_R8:
      ScanValue<double>(text, "%lf", value);
      break;
    case DBTYPE_CY:
      StoreValue<LONGLONG>(value, TextToCurrency(text));
      break;
    case DBTYPE_BSTR:
    case DBTYPE_WSTR: {
      std::u16string wide = AnsiToWide(text);
      // One WCHAR is kept back for the terminator: a wSize of 10 takes at most 4 characters.
      size_t maxChars = column.wSize / 2 > 0 ? (size_t)(column.wSize / 2 - 1) : 0;
      if (wide.size() > maxChars) wide.resize(maxChars);
      std::memcpy(value, wide.data(), wide.size() * sizeof(WCHAR));
      break;
    }
    case DBTYPE_BOOL:
      StoreValue<VARIANT_BOOL>(value, _stricmp(text, "TRUE") == 0 ? VARIANT_TRUE : VARIANT_FALSE);
      break;
    case DBTYPE_UI2:
      ScanValue<USHORT>(text, "%hu", value);
      break;
    case DBTYPE_UI4:
      ScanValue<ULONG>(text, "%u", value);
      break;
    case DBTYPE_I8:
      ScanValue<long long>(text, "%lld", value);
      break;
    case DBTYPE_UI8:
      ScanValue<unsigned long long>(text, "%llu", value);
      break;
    case DBTYPE_BYTES:
      // Takes two digits per byte and stops at the first pair that is incomplete or not
      // hexadecimal: "0AFF" in a 4-byte column gives 0A FF 00 00, and a single last digit is
      // ignored.
      for (int i = 0; i < column.wSize && text[0] && text[1]; ++i, text += 2) {
        int high = HexValue(text[0]);
        int low = HexValue(text[1]);
        if (high < 0 || low < 0) break;
        value[i] = (BYTE)(high * 16 + low);
      }
      break;
    case DBTYPE_STR:
      // With a wSize of 0 there is no byte even for the terminator, so nothing is written.
      if (column.wSize > 0) CopyWholeChars((char*)value, text, std::strlen(text), (size_t)(column.wSize - 1));
      break;
    case DBTYPE_DBTIMESTAMP:
      StoreValue<DBTIMESTAMP>(value, TextToTimestamp(text));
      break;
    // A type not listed here keeps the zeros from the memset.
    default:
      break;
  }
}
