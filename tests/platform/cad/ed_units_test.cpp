// Distances as text in the drawing's linear units (acdbRToS, acdbDisToF) and the host's failure report (acdbFail).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempDir.h"
#include "acedads.h"
#include "db_fixture.h"
#include "pfeditorinput.h"

namespace {

using UnitsTest = DbTest;

// Writes a distance through acdbRToS and returns it as a string for comparison. A refusal gives a
// marker no distance text can equal, and the buffer starts with a word of its own, so a call that
// succeeds without writing is noticed too.
std::string RToS(double value, int unit, int prec) {
  char text[128] = "untouched";
  if (acdbRToS(value, unit, prec, text) != RTNORM) return "<refused>";
  return text;
}

// The host's own examples: 17.5 at two places in every unit.
struct Shown {
  // 1 scientific, 2 decimal, 3 feet with decimal inches, 4 feet with fractional inches, 5 plain
  // fractions.
  int unit;
  // Decimal places for units 1 to 3. For 4 and 5 it is a power of two: 2 means quarters, 8 means
  // 256ths.
  int prec;
  double value;
  const char* text;
};

// Rounding comes before the split into feet and inches: 11.99 to the nearest eighth is 12, shown
// as 1'-0", not 0'-12". Fractions are reduced, and a value that rounds to zero loses its minus
// sign.
const Shown kShown[] = {
    {1, 4, 17.5, "1.7500E+01"}, {2, 2, 17.5, "17.50"},        {3, 2, 17.5, "1'-5.50\""},   {4, 2, 17.5, "1'-5 1/2\""},
    {5, 2, 17.5, "17 1/2"},     {2, 0, 17.5, "18"},           {4, 0, 17.5, "1'-6\""},      {4, 4, 12.0, "1'-0\""},
    {4, 4, 0.25, "0'-0 1/4\""}, {4, 3, 11.99, "1'-0\""},      {3, 2, 11.999, "1'-0.00\""}, {5, 4, 0.5, "1/2"},
    {5, 4, 0.0, "0"},           {5, 8, 3.0 / 256, "3/256"},   {1, 0, 17.5, "2E+01"},       {1, 2, 0.00125, "1.25E-03"},
    {2, 4, -17.5, "-17.5000"},  {4, 2, -17.5, "-1'-5 1/2\""}, {2, 2, -0.001, "0.00"},      {3, 0, -0.25, "0'-0\""},
    {5, 1, -0.5, "-1/2"},
};

TEST_F(UnitsTest, WritesDistancesAsTheHostShowsThem) {
  for (const Shown& shown : kShown)
    EXPECT_EQ(shown.text, RToS(shown.value, shown.unit, shown.prec))
        << "unit " << shown.unit << ", precision " << shown.prec << ", " << shown.value;
}

TEST_F(UnitsTest, TypedUnitModeJoinsFeetInchesAndFractionsAsTheyAreTyped) {
  // In this mode a hyphen joins inches and fraction and nothing separates feet from inches, so the
  // text has no spaces.
  ASSERT_EQ(Acad::eOk, db->setUnitmode(1));
  EXPECT_EQ("1'5-1/2\"", RToS(17.5, 4, 2));
  EXPECT_EQ("1'5.50\"", RToS(17.5, 3, 2));
  EXPECT_EQ("17-1/2", RToS(17.5, 5, 2));
  EXPECT_EQ("17.50", RToS(17.5, 2, 2));
}

// The smallest step a text of the unit and precision shows.
double Step(int unit, int prec) { return unit == 4 || unit == 5 ? std::ldexp(1.0, -prec) : std::pow(10.0, -prec); }

TEST_F(UnitsTest, ReadsBackEveryUnitAndPrecisionToWithinHalfAStep) {
  const double values[] = {0.0, 0.5, 1.0, 11.99, 12.0, 17.5, 143.9999, 1234.5678, -0.75, -17.5, -1234.5678, 98765.4321};
  for (int typed = 0; typed <= 1; ++typed) {
    ASSERT_EQ(Acad::eOk, db->setUnitmode(Adesk::Int16(typed)));
    for (int unit = 1; unit <= 5; ++unit) {
      for (int prec = 0; prec <= 8; ++prec) {
        for (double value : values) {
          const std::string text = RToS(value, unit, prec);
          // A value far from all those tested, so a call that succeeds without storing a result
          // fails the comparison.
          double back = 1e300;
          ASSERT_EQ(RTNORM, acdbDisToF(text.c_str(), unit, &back)) << text << " in unit " << unit;
          // Scientific texts keep prec places of the mantissa, the others prec places of the value.
          const double tolerance = unit == 1 ? std::fabs(value) * Step(unit, prec) : Step(unit, prec) / 2;
          // The small factor allows for floating-point error when a value lies exactly half a step
          // away, as 0.5 does at precision 0.
          EXPECT_NEAR(value, back, tolerance * (1 + 1e-9)) << text << " in unit " << unit;
          EXPECT_EQ(text, RToS(back, unit, prec)) << "the text read back is written the same";
        }
      }
    }
  }
}

TEST_F(UnitsTest, MinusOneTakesTheDrawingsUnitsAndPrecision) {
  resbuf units = {};
  units.restype = RTSHORT;
  units.resval.rint = 4;
  ASSERT_EQ(RTNORM, acedSetVar("LUNITS", &units));
  units.resval.rint = 3;
  ASSERT_EQ(RTNORM, acedSetVar("LUPREC", &units));
  // Each -1 is replaced on its own: the unit from LUNITS, the precision from LUPREC, as the next
  // two checks show separately.
  EXPECT_EQ(RToS(30.25, 4, 3), RToS(30.25, -1, -1));
  EXPECT_EQ(RToS(30.25, 4, 0), RToS(30.25, -1, 0));
  EXPECT_EQ(RToS(30.25, 2, 3), RToS(30.25, 2, -1));
  double back = 0;
  // 2 feet are 24, plus 6.25 inches gives 30.25.
  ASSERT_EQ(RTNORM, acdbDisToF("2'-6 1/4\"", -1, &back));
  EXPECT_DOUBLE_EQ(30.25, back);
  units.resval.rint = 2;
  ASSERT_EQ(RTNORM, acedSetVar("LUNITS", &units));
  EXPECT_EQ(RTERROR, acdbDisToF("2'-6 1/4\"", -1, &back)) << "decimal units take no feet";
}

TEST_F(UnitsTest, ReadsTheFormsADesignerTypes) {
  struct Typed {
    const char* text;
    int unit;
    double value;
  };
  // A leading minus covers the whole distance: -2'-1/2" is -(24 + 0.5) = -24.5. A hyphen further
  // on only separates the parts, and the inch mark may be left out, so 1'5 is 17.
  const Typed typed[] = {
      {"17.5", 2, 17.5},     {".5", 2, 0.5},      {"17.", 2, 17.0},        {"+3", 2, 3.0},
      {"1.75e1", 2, 17.5},   {"17 1/2", 2, 17.5}, {"3/4", 5, 0.75},        {"-17-1/2", 5, -17.5},
      {"1.75E+01", 5, 17.5}, {"1'", 4, 12.0},     {"1'5", 4, 17.0},        {"1'-5\"", 3, 17.0},
      {"5.5\"", 4, 5.5},     {"1.5'", 3, 18.0},   {"1' 5 1/2\"", 4, 17.5}, {"-2'-1/2\"", 4, -24.5},
      {"17.5", 4, 17.5},
  };
  for (const Typed& entry : typed) {
    double value = -1;
    ASSERT_EQ(RTNORM, acdbDisToF(entry.text, entry.unit, &value)) << entry.text;
    EXPECT_DOUBLE_EQ(entry.value, value) << entry.text;
  }
}

TEST_F(UnitsTest, RefusesTextsThatAreNoDistance) {
  struct Bad {
    const char* text;
    int unit;
  };
  // The whole text has to be a distance: spaces at either end, trailing characters and overflow
  // are refused. Foot and inch marks are refused in units 2 and 5.
  const Bad bad[] = {
      {"", 2},     {"abc", 2},      {"17.5m", 2}, {" 17.5", 2},   {"17.5 ", 2}, {"1/0", 5},
      {".", 2},    {"1e", 2},       {"1e+", 1},   {"nan", 2},     {"inf", 2},   {"1e999", 1},
      {"0x10", 2}, {"--1", 2},      {"1'", 2},    {"5\"", 5},     {"1'-", 4},   {"1'2'", 4},
      {"5\"3", 4}, {"17 1/2 1", 5}, {"1/2/3", 5}, {"17  1/2", 5}, {"'", 3},     {"1'-5 1/2\"x", 4},
  };
  for (const Bad& entry : bad) {
    double value = 42;
    EXPECT_EQ(RTERROR, acdbDisToF(entry.text, entry.unit, &value)) << "'" << entry.text << "'";
    // A refused text leaves the caller's value as it was.
    EXPECT_EQ(42, value) << entry.text;
  }
}

TEST_F(UnitsTest, RefusesUnknownUnitsPrecisionsAndValues) {
  char text[128] = "";
  double value = 0;
  // Units run from 1 to 5 and precisions from 0 to 8, with -1 for the drawing's own; the values
  // just outside are tried.
  EXPECT_EQ(RTERROR, acdbRToS(1.0, 0, 2, text));
  EXPECT_EQ(RTERROR, acdbRToS(1.0, 6, 2, text));
  EXPECT_EQ(RTERROR, acdbRToS(1.0, 2, 9, text));
  EXPECT_EQ(RTERROR, acdbRToS(1.0, 2, -2, text));
  EXPECT_EQ(RTERROR, acdbRToS(NAN, 2, 2, text));
  EXPECT_EQ(RTERROR, acdbRToS(INFINITY, 1, 2, text));
  EXPECT_EQ(RTERROR, acdbRToS(1e200, 2, 2, text)) << "longer than a distance text";
  // The same value fits in scientific form, so its size alone is not the reason for the refusal
  // above.
  EXPECT_EQ("1.00E+200", RToS(1e200, 1, 2));
  EXPECT_EQ(RTERROR, acdbRToS(1.0, 2, 2, nullptr));
  EXPECT_EQ(RTERROR, acdbDisToF("1", 7, &value));
  EXPECT_EQ(RTERROR, acdbDisToF(nullptr, 2, &value));
}

TEST_F(UnitsTest, FailureReportGoesToTheCommandLineAndTheLogAndTheHostGoesOn) {
  TempDir dir;
  const char* previous = std::getenv("PLATFORM_LOG_FILE");
  // Copied at once, because the setenv below may invalidate the pointer from getenv.
  const std::string savedLog = previous != nullptr ? previous : "";
  setenv("PLATFORM_LOG_FILE", dir.HostFile("platform.log").c_str(), 1);
  PfEditorStartCapture();
  const int result = acdbFail("此为多值属性!");
  const std::string shown = PfEditorTakeCapture();
  PfEditorStopCapture();
  // Put back before the checks, since a failing ASSERT would leave the test early.
  setenv("PLATFORM_LOG_FILE", savedLog.c_str(), 1);
  EXPECT_EQ(RTNORM, result);
  EXPECT_EQ(u8"\n此为多值属性!\n", shown);
  ASSERT_TRUE(dir.Exists("platform.log"));
  EXPECT_NE(std::string::npos, dir.Read("platform.log").find(u8"此为多值属性!"));
  EXPECT_EQ("1.50", RToS(1.5, 2, 2)) << "the host still answers";
}

}  // namespace
