// The MS C runtime printf rules of PfFormat: argument widths (%ld, %I64d, %hd), wide texts, MS-only forms
// (three-digit exponents, "(null)", 1.#INF), field widths and precisions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "pfformat.h"
#include "pftext.h"

namespace {

struct Case {
  std::string actual;
  std::string expected;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].expected, cases[i].actual) << "case " << i;
  }
}

TEST(CrtFormat, IntegerArgumentsAreTakenWithTheirWindowsWidths) {
  LONG minusOne = -1;
  DWORD allBits = 0xFFFFFFFFu;
  __int64 big = -1234567890123LL;
  ULONGLONG huge = 18446744073709551615ULL;
  // Each is followed by another argument: an argument read with the wrong width shifts the ones after it.
  ExpectAll({
      {PfFormat("%ld|%d", minusOne, 7), "-1|7"},
      {PfFormat("%lu|%lx|%lX|%d", allBits, allBits, allBits, 7), "4294967295|ffffffff|FFFFFFFF|7"},
      {PfFormat("%I64d|%d", big, 7), "-1234567890123|7"},
      {PfFormat("%I64u|%I64X|%d", huge, huge, 7), "18446744073709551615|FFFFFFFFFFFFFFFF|7"},
      {PfFormat("%lld|%d", big, 7), "-1234567890123|7"},
      {PfFormat("%I32d|%d", -5, 7), "-5|7"},
      {PfFormat("%Id|%Iu|%d", static_cast<INT_PTR>(-3000000000LL), static_cast<UINT_PTR>(1) << 40, 7),
       "-3000000000|1099511627776|7"},
      {PfFormat("%hd|%hu|%hx|%d", 70000, -1, 0x12345, 7), "4464|65535|2345|7"},
      {PfFormat("%u", -1), "4294967295"},
      {PfFormat("%i", -42), "-42"},
  });
}

TEST(CrtFormat, FlagsWidthAndPrecisionOfIntegers) {
  ExpectAll({
      {PfFormat("[%5d][%-5d][%05d]", 42, 42, 42), "[   42][42   ][00042]"},
      {PfFormat("[%+d][% d][%+d]", 5, 5, -5), "[+5][ 5][-5]"},
      {PfFormat("[%.3d][%8.3d][%-08d]", 7, -7, 7), "[007][    -007][7       ]"},
      {PfFormat("[%*d][%*d][%.*d]", 5, 42, -5, 42, 4, 42), "[   42][42   ][0042]"},
      {PfFormat("[%x][%X][%#x][%o][%#o]", 255, 255, 255, 8, 8), "[ff][FF][0xff][10][010]"},
      {PfFormat("[%.0d]", 0), "[]"},
  });
}

TEST(CrtFormat, TheSpecFromTheGuidTextReadsADwordFirst) {
  GUID guid = {0xDEADBEEFu, 0x1234, 0xABCD, {1, 2, 3, 4, 5, 6, 7, 8}};
  std::string text =
      PfFormat("{%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2, guid.Data3, guid.Data4[0],
               guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  EXPECT_EQ("{DEADBEEF-1234-abcd-0102-030405060708}", text);
}

TEST(CrtFormat, NarrowTextsAndCharacters) {
  const char* none = nullptr;
  ExpectAll({
      {PfFormat("%s|%hs|%hS", "abc", "def", "ghi"), "abc|def|ghi"},
      {PfFormat("%s|%d", none, 7), "(null)|7"},
      {PfFormat("%.3s", none), "(nu"},  // the precision cuts the MS runtime's null text as well
      {PfFormat("[%5s][%-5s][%.2s][%05s]", "ab", "ab", "abc", "ab"), "[   ab][ab   ][ab][000ab]"},
      {PfFormat("%.3s", "中文"), std::string("中文").substr(0, 3)},  // precision counts bytes
      {PfFormat("[%c][%3c][%-3c][%hc]", 'A', 'B', 'C', 'D'), "[A][  B][C  ][D]"},
  });
}

TEST(CrtFormat, WideTextsAreWrittenInTheAnsiCodePage) {
  const WCHAR* none = nullptr;
  ExpectAll({
      {PfFormat("%ls|%S|%ws|%d", u"中文", u"图层", u"ab", 7), "中文|图层|ab|7"},
      {PfFormat("%lc%C%wc|%d", u'中', u'文', u'x', 7), "中文x|7"},
      {PfFormat("%ls", none), "(null)"},
      {PfFormat("%.1ls", u"中文"), "中"},      // precision counts WCHARs
      {PfFormat("[%4ls]", u"中"), "[   中]"},  // and so does the padding: three blanks and two bytes
      {PfFormat("%hs%ls", "a", u"b"), "ab"},
  });
  EXPECT_EQ("中文", PfWideToAnsi(u"中文"));
  EXPECT_EQ("中", PfWideToAnsi(u"中文", 1));
  EXPECT_EQ("a??b", PfWideToAnsi(u"a\U0001F600b"));  // no form in code page 936: one '?' per WCHAR
}

TEST(CrtFormat, RealsWithThreeDigitExponents) {
  ExpectAll({
      {PfFormat("%f|%.2f|%.0f|%#.0f|%.0f", 1.5, 3.14159, 0.4, 3.0, 9.6), "1.500000|3.14|0|3.|10"},
      {PfFormat("%e|%E|%.2e", 12345.678, 12345.678, 0.5), "1.234568e+004|1.234568E+004|5.00e-001"},
      {PfFormat("%g|%g|%G|%g", 1e20, 0.0001, 1e-10, 100.0), "1e+020|0.0001|1E-010|100"},
      {PfFormat("%e", 1e300), "1.000000e+300"},
      {PfFormat("[%12.2e][%-12.2e]", 1.0, 1.0), "[   1.00e+000][1.00e+000   ]"},
      {PfFormat("[%010.2f][%+.1f][%010.1e]", -3.14159, 2.0, -1.0), "[-000003.14][+2.0][-01.0e+000]"},
      {PfFormat("%Lf|%d", 2.25, 7), "2.250000|7"},  // the MS long double is a double
  });
}

// The MS runtime keeps 17 significant digits and rounds that digit string half away from zero.
TEST(CrtFormat, RealsRoundLikeTheMsRuntime) {
  ExpectAll({
      {PfFormat("%.2f|%.0f|%.0f|%.1e", 0.125, 2.5, -2.5, 2.25), "0.13|3|-3|2.3e+000"},
      {PfFormat("%.2f", 2.675), "2.67"},        // 2.67499999999999982...: below the half
      {PfFormat("%f", 0.0000195), "0.000020"},  // 1.94999...e-05 exactly, 1.9500000000000000e-05 in 17 digits
      {PfFormat("%.30f", 0.1), "0.100000000000000010000000000000"},
      {PfFormat("%.3f|%.3f", 0.0, -0.0004), "0.000|-0.000"},
      {PfFormat("%g|%g|%.3g", 0.0, 123456789.0, 0.00012345), "0|1.23457e+008|0.000123"},
  });
}

TEST(CrtFormat, InfinitiesAndNansAsTheMsRuntimeWritesThem) {
  double inf = std::numeric_limits<double>::infinity();
  double quiet = std::numeric_limits<double>::quiet_NaN();
  double indeterminate = -std::fabs(quiet);  // the NaN an invalid operation gives has the sign bit set
  ExpectAll({
      {PfFormat("%f|%f", inf, -inf), "1.#INF00|-1.#INF00"},
      {PfFormat("%f", quiet), "1.#QNAN0"},
      {PfFormat("%f", indeterminate), "-1.#IND00"},
      {PfFormat("%e|%g", inf, inf), "1.#INF00e+000|1.#INF"},
      {PfFormat("[%10f]", inf), "[  1.#INF00]"},
  });
}

TEST(CrtFormat, PointersPercentsAndWhatIsNoConversion) {
  int written = 0;
  ExpectAll({
      {PfFormat("%p", reinterpret_cast<void*>(0x1234)), "0000000000001234"},
      {PfFormat("100%%|%d%%", 5), "100%|5%"},
      {PfFormat("%y|%d", 7), "y|7"},
      {PfFormat("a%nb%d", &written, 5), "a%nb5"},  // refused: the conversion stays, its pointer is skipped
      {PfFormat("end%"), "end"},
      {PfFormat("plain"), "plain"},
  });
  EXPECT_EQ(0, written);
}

}  // namespace
