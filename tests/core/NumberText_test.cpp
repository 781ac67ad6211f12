// Number texts as the cabling model stores them: each must read exactly as the printf format it stands for, and
// the texts that many values share must stay what they are when one holder changes its copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "NumberText.h"

namespace {

CString Printed(const char* format, double d) {
  CString text;
  text.Format(format, d);
  return text;
}

// Values of up to seventeen significant digits, as positions and sizes are: the runtime writes digits beyond those
// as zeros.
TEST(NumberText, RealsReadAsPercentF) {
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.5,
                           -1234.5,
                           600.0,
                           3600.0,
                           -233.33333333333337,
                           166.66666666666666,
                           0.1,
                           1e-7,
                           -1e-7,
                           4.9999995e-7,
                           0.0000005,
                           123456.1234565,
                           9007199254.740991,
                           1e15,
                           -1e15 - 0.5,
                           -9007199254.740991,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           std::nan("")};
  for (double d : values) {
    bool bExact = false;
    const CString text = RealText(d, bExact);
    EXPECT_STREQ(Printed("%f", d), text) << Printed("%.17g", d);
    // A text said to be the value itself reads back as that very value, the sign of a zero included.
    if (bExact) {
      EXPECT_TRUE(NumberOf(text) == d && std::signbit(NumberOf(text)) == std::signbit(d)) << Printed("%.17g", d);
    }
  }
}

TEST(NumberText, CountsAndPortNamesReadAsTheirFormats) {
  const long numbers[] = {0, 1, 9, 10, 31, 32, 999, -1, -32, 2147483647L};
  for (long n : numbers) {
    CString count, port;
    count.Format("%ld", n);
    port.Format("port_%d", int(n));
    EXPECT_STREQ(count, DecimalText(n));
    EXPECT_STREQ(port, PortNameText(int(n)));
  }
}

TEST(NumberText, ASharedTextChangedByOneHolderStaysForTheOthers) {
  CString one = DecimalText(1), zero = RealText(0.0), port = PortNameText(3);
  one += "0";
  zero.MakeReverse();
  port.SetAt(0, 'P');
  EXPECT_STREQ("1", DecimalText(1));
  EXPECT_STREQ("0.000000", RealText(0.0));
  EXPECT_STREQ("port_3", PortNameText(3));
}

TEST(NumberText, NumbersReadAsAtof) {
  const char* const texts[] = {"600.000000", "-233.333333", "0",   "1e5",  " 12", "+3.5", "7px",
                               "",           "0x10",        "inf", "1e999"};
  for (const char* text : texts) EXPECT_EQ(std::atof(text), NumberOf(CString(text))) << text;
}

}  // namespace
