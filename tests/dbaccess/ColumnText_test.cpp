// Tests of the column text conversions: each type's text both ways, currency and exact numerics with their signs,
// the bound on what a text may take, and texts that are never cut through a double-byte character.
#include "ValmoColumnText.h"

#include <gtest/gtest.h>
#include <pftext.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

ValmoOleColumn Column(WORD type, WORD size, WORD scale = 0) {
  ValmoOleColumn column;
  // Fields that are not set here are zero rather than indeterminate when the conversions read the
  // descriptor.
  std::memset(&column, 0, sizeof(column));
  column.wType = type;
  column.wSize = size;
  column.wScale = scale;
  return column;
}

// Writes through a buffer of exactly the column's text size, surrounded by guard bytes that must stay untouched.
std::string ToText(const ValmoOleColumn& column, const std::vector<BYTE>& value) {
  // The text starts 8 bytes into the buffer, leaving 8 guard bytes on each side. The conversion
  // must put its terminator within `size`, because the returned string is read up to it.
  const int size = ValmoColumnTextSize(column);
  std::vector<char> buffer((size_t)size + 16, '#');
  ValmoColumnToText(column, value.data(), buffer.data() + 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ('#', buffer[(size_t)i]) << "written before the buffer";
    EXPECT_EQ('#', buffer[(size_t)size + 8 + (size_t)i]) << "written past the buffer";
  }
  return std::string(buffer.data() + 8);
}

std::vector<BYTE> FromText(const ValmoOleColumn& column, const std::string& text) {
  // The value starts zeroed and is exactly as wide as the column, so bytes that the text does not
  // reach compare as zero.
  std::vector<BYTE> value(column.wSize, 0);
  ValmoTextToColumn(column, text.c_str(), value.data());
  return value;
}

// Copies the bytes out instead of casting the pointer, which avoids alignment and aliasing
// trouble. The value must hold at least sizeof(T) bytes.
template <typename T>
T As(const std::vector<BYTE>& value) {
  T result;
  std::memcpy(&result, value.data(), sizeof(T));
  return result;
}

// The inverse of As. `size` may be larger than the type, leaving zeros behind the data, but must
// not be smaller, or the copy would run past the vector.
template <typename T>
std::vector<BYTE> Bytes(T data, size_t size = sizeof(T)) {
  std::vector<BYTE> value(size, 0);
  std::memcpy(value.data(), &data, sizeof(T));
  return value;
}

// One column type with a text to store and the text that should come back. The two differ where
// the conversion normalises, cuts or rejects the input.
struct RoundTrip {
  WORD type;
  WORD size;
  const char* text;      // read by SetColumnString
  const char* expected;  // written back by GetColumnString
};

class ColumnTextRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ColumnTextRoundTrip, TextBecomesValueAndComesBack) {
  const RoundTrip& c = GetParam();
  // Every case gets scale 12, but only the numeric cases show it: "-12.5" comes back with twelve
  // decimals, while currency keeps its fixed four.
  ValmoOleColumn column = Column(c.type, c.size, 12);
  EXPECT_EQ(c.expected, ToText(column, FromText(column, c.text)));
}

// Besides the limits of each type, the cases fix what bad input does. Text without a number gives
// 0, and a number ends at the first character that does not fit, so "3.14x9" is 3.14 and "1.2.3"
// is 1.2. Bytes stop at the first pair that is not hexadecimal, a boolean other than "true" here
// is FALSE, and six bytes of text hold five characters and a terminator. A GUID has no conversion
// and gives the fixed text.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ColumnTextRoundTrip,
    ::testing::Values(RoundTrip{DBTYPE_I2, 2, "-32768", "-32768"},
                      RoundTrip{DBTYPE_I4, 4, "-2147483648", "-2147483648"}, RoundTrip{DBTYPE_I4, 4, "abc", "0"},
                      RoundTrip{DBTYPE_R4, 4, "2.5", "2.500000"}, RoundTrip{DBTYPE_R8, 8, "-0.125", "-0.125000"},
                      RoundTrip{DBTYPE_CY, 8, "1.5", "1.5000"}, RoundTrip{DBTYPE_CY, 8, "-1.5", "-1.5000"},
                      RoundTrip{DBTYPE_CY, 8, "-0.0001", "-0.0001"}, RoundTrip{DBTYPE_CY, 8, "12", "12.0000"},
                      RoundTrip{DBTYPE_CY, 8, "-922337203685477.5808", "-922337203685477.5808"},
                      RoundTrip{DBTYPE_BOOL, 2, "true", "TRUE"}, RoundTrip{DBTYPE_BOOL, 2, "yes", "FALSE"},
                      RoundTrip{DBTYPE_UI2, 2, "65535", "65535"}, RoundTrip{DBTYPE_UI4, 4, "4294967295", "4294967295"},
                      RoundTrip{DBTYPE_I8, 8, "-9223372036854775808", "-9223372036854775808"},
                      RoundTrip{DBTYPE_UI8, 8, "18446744073709551615", "18446744073709551615"},
                      RoundTrip{DBTYPE_BYTES, 3, "0aFf", "0AFF00"}, RoundTrip{DBTYPE_BYTES, 2, "12zz34", "1200"},
                      RoundTrip{DBTYPE_STR, 6, "abcdefgh", "abcde"},
                      RoundTrip{DBTYPE_DBTIMESTAMP, 16, "2026-1-2 3:4:5", "2026-01-02 03:04:05"},
                      RoundTrip{DBTYPE_NUMERIC, 19, "-12.5", "-12.500000000000"},
                      RoundTrip{DBTYPE_NUMERIC, 19, "0.000000000001", "0.000000000001"},
                      RoundTrip{DBTYPE_NUMERIC, 19, "3.14x9", "3.140000000000"},
                      RoundTrip{DBTYPE_NUMERIC, 19, "1.2.3", "1.200000000000"},
                      RoundTrip{DBTYPE_GUID, 16, "anything", VALMO_UNKNOWN_TYPE_TEXT}));

TEST(ColumnText, CurrencyKeepsItsValue) {
  ValmoOleColumn column = Column(DBTYPE_CY, 8);
  // Currency is a 64-bit count of ten-thousandths, so 1.5 is stored as 15000.
  EXPECT_EQ(15000, As<LONGLONG>(FromText(column, "1.5")));
  EXPECT_EQ(-15000, As<LONGLONG>(FromText(column, "-1.5")));
  EXPECT_EQ(12345, As<LONGLONG>(FromText(column, "1.23456")));  // beyond four decimals is dropped
  // The whole part is 0 and cannot carry a minus, so the sign has to be written separately from
  // it.
  EXPECT_EQ("-0.5000", ToText(column, Bytes<LONGLONG>(-5000)));
}

TEST(ColumnText, NumericIsSignAndLittleEndianMagnitude) {
  ValmoOleColumn column = Column(DBTYPE_NUMERIC, 19, 2);
  std::vector<BYTE> value(19, 0);
  DB_NUMERIC number;
  std::memset(&number, 0, sizeof(number));
  number.precision = 38;
  number.scale = 2;
  // In DB_NUMERIC a sign of 0 means negative and 1 means positive; the magnitude itself is
  // unsigned.
  number.sign = 0;
  number.val[0] = 0x39;  // 12345 = 0x3039
  number.val[1] = 0x30;
  std::memcpy(value.data(), &number, sizeof(number));
  EXPECT_EQ("-123.45", ToText(column, value));

  // The buffer still holds the negative number from above, so this also shows that the sign is
  // rewritten. With two decimals, 7.5 becomes the magnitude 750.
  ValmoTextToColumn(column, "7.5", value.data());
  std::memcpy(&number, value.data(), sizeof(number));
  EXPECT_EQ(1, number.sign);
  EXPECT_EQ(2, number.scale);  // the value's own scale is kept
  EXPECT_EQ(750, number.val[0] | number.val[1] << 8);
}

TEST(ColumnText, WideTextConvertsToTheAnsiCodePage) {
  // Room for four UTF-16 units and a terminator, which is just what the four characters of the
  // text need, although they take six bytes in the ANSI code page.
  ValmoOleColumn column = Column(DBTYPE_WSTR, 2 * 4 + 2);
  std::string gbk = "中文ab";
  std::vector<BYTE> value = FromText(column, gbk);
  EXPECT_EQ(u'中', As<WCHAR>(value));
  EXPECT_EQ(gbk, ToText(column, value));
  // A text longer than the column keeps what fits, a terminator included.
  EXPECT_EQ("中文ab", ToText(column, FromText(column, "中文abcd")));
}

TEST(ColumnText, TextIsNeverCutThroughADoubleByteCharacter) {
  std::string gbk = "中文字";  // six bytes
  ValmoOleColumn narrow = Column(DBTYPE_STR, 6);
  std::vector<BYTE> value(6, 0);
  std::memcpy(value.data(), gbk.data(), 6);  // filled to the last byte, no terminator
  // A terminator leaves room for five bytes, and the fifth is the first half of the third
  // character, so only four bytes are kept.
  EXPECT_EQ("中文", ToText(narrow, value));
  EXPECT_EQ("中文", ToText(narrow, FromText(narrow, gbk)));

  // The wide column counts units, not ANSI bytes: three characters and the terminator fill its 8
  // bytes, so nothing is cut.
  ValmoOleColumn wide = Column(DBTYPE_WSTR, 2 * 3 + 2);
  EXPECT_EQ(gbk, ToText(wide, FromText(wide, gbk)));
}

TEST(ColumnText, WidestValuesFitTheirTextSize) {
  // ToText checks the guard bytes around a buffer of exactly ValmoColumnTextSize bytes.
  EXPECT_EQ("-2147483648", ToText(Column(DBTYPE_I4, 4), Bytes<LONG>(INT_MIN)));
  // The formatter gives 17 significant digits and zeros after them, as the MS runtime does.
  EXPECT_EQ(317u, ToText(Column(DBTYPE_R8, 8), Bytes<double>(-DBL_MAX)).size());
  // A minus, 39 digits, the point and six decimals make 47; the double above has 309 digits and so
  // makes 317.
  EXPECT_EQ(47u, ToText(Column(DBTYPE_R4, 4), Bytes<float>(-FLT_MAX)).size());
  // The smallest value has no positive counterpart in 64 bits, so simply negating it before
  // formatting would overflow.
  EXPECT_EQ("-922337203685477.5808", ToText(Column(DBTYPE_CY, 8), Bytes<LONGLONG>(LLONG_MIN)));

  DBTIMESTAMP odd;
  // Every field after the year holds 0xFFFF and is expected as -1, so each is printed as a signed
  // number. The doubled dashes in the expected text are a separator followed by a minus.
  std::memset(&odd, 0xFF, sizeof(odd));
  odd.year = SHRT_MIN;
  EXPECT_EQ("-32768--1--1 -1:-1:-1", ToText(Column(DBTYPE_DBTIMESTAMP, 16), Bytes<DBTIMESTAMP>(odd)));

  DB_NUMERIC largest;
  // Sixteen magnitude bytes of 0xFF are 2^128 - 1, a number of 39 digits; scale 12 puts 27 of them
  // before the point.
  std::memset(&largest, 0xFF, sizeof(largest));
  largest.scale = 12;
  largest.sign = 0;
  EXPECT_EQ("-340282366920938463463374607.431768211455",
            ToText(Column(DBTYPE_NUMERIC, 19, 12), Bytes<DB_NUMERIC>(largest)));
  // Each byte takes two hexadecimal digits, so four bytes give eight characters.
  EXPECT_EQ("FFFFFFFF", ToText(Column(DBTYPE_BYTES, 4), Bytes<LONG>(-1)));
}

}  // namespace
