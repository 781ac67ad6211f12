// The automation DATE against calendar times: the epoch, the time of day before 1899, the range, invalid days.
#include <objbase.h>

#include <gtest/gtest.h>

namespace {

// Converts between SYSTEMTIME and the automation DATE in both directions. One table pairs calendar
// times with day numbers counted from 30 December 1899, and every row is converted each way. Two
// more tests cover rounding to a second and input that must be refused, including both ends of the
// range.
struct DateCase {
  SYSTEMTIME time;
  DATE date;
};

TEST(VariantTime, CalendarTimesAndDatesBothWays) {
  // SYSTEMTIME puts the weekday before the day: {1899, 12, 5, 29, 6, ...} is Friday the 29th at
  // 06:00. That is day -1 with the fraction .25, written -1.25 and not -0.75.
  const DateCase cases[] = {
      {{1899, 12, 6, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 1, 0, 0, 0, 0}, 2.0},
      {{2000, 1, 6, 1, 12, 0, 0, 0}, 36526.5},
      {{1899, 12, 5, 29, 6, 0, 0, 0}, -1.25},  // the time counts forwards from midnight before 1899 too
      {{1800, 3, 6, 1, 18, 0, 0, 0}, -36463.75},
      {{100, 1, 5, 1, 0, 0, 0, 0}, -657434.0},
      {{9999, 12, 5, 31, 0, 0, 0, 0}, 2958465.0},
  };
  for (const DateCase& c : cases) {
    SYSTEMTIME time = c.time;
    DATE date = -1e9;
    ASSERT_TRUE(SystemTimeToVariantTime(&time, &date)) << c.date;
    EXPECT_DOUBLE_EQ(c.date, date);
    SYSTEMTIME back = {};
    ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back)) << c.date;
    EXPECT_EQ(c.time.wYear, back.wYear) << c.date;
    EXPECT_EQ(c.time.wMonth, back.wMonth) << c.date;
    EXPECT_EQ(c.time.wDay, back.wDay) << c.date;
    EXPECT_EQ(c.time.wDayOfWeek, back.wDayOfWeek) << c.date;
    EXPECT_EQ(c.time.wHour, back.wHour) << c.date;
    EXPECT_EQ(c.time.wMinute, back.wMinute) << c.date;
  }
}

TEST(VariantTime, RoundsToTheSecondAcrossMidnight) {
  SYSTEMTIME time;
  // A tenth of a second before day 36526 rounds up, and the carry must reach the hour, the day and
  // the year.
  ASSERT_TRUE(VariantTimeToSystemTime(36526.0 - 0.1 / 86400, &time));
  EXPECT_EQ(2000, time.wYear);
  EXPECT_EQ(1, time.wDay);
  EXPECT_EQ(0, time.wHour);
  EXPECT_EQ(0, time.wSecond);
}

TEST(VariantTime, RefusesDaysThatDoNotExist) {
  const SYSTEMTIME invalid[] = {
      {1900, 2, 0, 29, 0, 0, 0, 0},  // 1900 was not a leap year
      {2023, 13, 0, 1, 0, 0, 0, 0}, {2023, 4, 0, 31, 0, 0, 0, 0},
      {10000, 1, 0, 1, 0, 0, 0, 0}, {2023, 1, 0, 1, 24, 0, 0, 0},
  };
  for (SYSTEMTIME time : invalid) {
    DATE date;
    EXPECT_FALSE(SystemTimeToVariantTime(&time, &date)) << time.wYear << "-" << time.wMonth << "-" << time.wDay;
  }
  SYSTEMTIME time;
  // One day past 31 December 9999 (2958465), then one day before 1 January 100 (-657434).
  EXPECT_FALSE(VariantTimeToSystemTime(2958466.0, &time));
  EXPECT_FALSE(VariantTimeToSystemTime(-657435.0, &time));
}

}  // namespace
