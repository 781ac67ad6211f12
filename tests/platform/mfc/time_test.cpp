// CTime: local date parts, the DOS, SYSTEMTIME and FILETIME forms, and formatting.
#include <afx.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Time, PartsOfALocalDate) {
  CTime time(2021, 3, 4, 5, 6, 7);
  EXPECT_EQ(time.GetYear(), 2021);
  EXPECT_EQ(time.GetMonth(), 3);
  EXPECT_EQ(time.GetDay(), 4);
  EXPECT_EQ(time.GetHour(), 5);
  EXPECT_EQ(time.GetMinute(), 6);
  EXPECT_EQ(time.GetSecond(), 7);
  EXPECT_EQ(time.GetDayOfWeek(), 5);  // a Thursday; Sunday is 1
  EXPECT_EQ(std::string(time.Format("%Y年%m月%d日 %H:%M:%S")), "2021年03月04日 05:06:07");

  SYSTEMTIME parts;
  ASSERT_TRUE(time.GetAsSystemTime(parts));
  EXPECT_EQ(parts.wDayOfWeek, 4);
  EXPECT_EQ(CTime(parts), time);

  WORD dosDate = (WORD)(((2021 - 1980) << 9) | (3 << 5) | 4);
  WORD dosTime = (WORD)((5 << 11) | (6 << 5) | (8 / 2));  // two-second steps
  EXPECT_EQ(CTime(dosDate, dosTime), CTime(2021, 3, 4, 5, 6, 8));
  EXPECT_LT(CTime(2021, 3, 4, 5, 6, 7), CTime(2021, 3, 4, 5, 6, 8));
}

TEST(Time, FileTimesAreUtcInstants) {
  SYSTEMTIME utc = {};
  utc.wYear = 2021;
  utc.wMonth = 3;
  utc.wDay = 4;
  utc.wHour = 5;
  utc.wMinute = 6;
  utc.wSecond = 7;
  FILETIME fileTime;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &fileTime));
  CTime time(fileTime);
  EXPECT_EQ(time.GetTime(), 1614834367);
  EXPECT_EQ(std::string(time.FormatGmt("%Y-%m-%d %H:%M:%S")), "2021-03-04 05:06:07");

  // Times before 1900 (an unset file time) are 0, as MFC holds them.
  FILETIME unset = {0, 0};
  EXPECT_EQ(CTime(unset).GetTime(), 0);
  SYSTEMTIME old = utc;
  old.wYear = 1800;
  EXPECT_EQ(CTime(old).GetTime(), 0);
}

}  // namespace
