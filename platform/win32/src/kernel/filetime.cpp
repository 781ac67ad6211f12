// FILETIME (100 ns since 1601 UTC) and SYSTEMTIME conversions, local time with the current time-zone bias as
// Windows applies it, and the system clock.
#include <windows.h>

#include <time.h>

#include "hostfile.h"

namespace {

constexpr LONGLONG kTicksPerMillisecond = 10000;
constexpr LONGLONG kTicksPerSecond = 10000000;
constexpr LONGLONG kTicksPerDay = 86400 * kTicksPerSecond;
// The 369 years from 1601 to 1969 have 369 * 365 = 134685 days plus 89 leap days: 92 multiples of
// four, less 1700, 1800 and 1900.
constexpr LONGLONG kDaysFrom1601To1970 = 134774;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
LONGLONG DaysFromCivil(LONGLONG year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. This keeps leap years out of the month formula.
  year -= month <= 2;
  LONGLONG era = (year >= 0 ? year : year - 399) / 400;
  unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  // The -3 wraps in unsigned arithmetic and still gives month - 3, so March is 0 and February 11.
  // For 1970-01-01 the month index is 10, dayOfYear is 1532 / 5 = 306, dayOfEra is 135080, and 4 *
  // 146097 + 135080 - 719468 = 0.
  unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<LONGLONG>(dayOfEra) - 719468;
}

void CivilFromDays(LONGLONG days, LONGLONG& year, unsigned& month, unsigned& day) {
  days += 719468;
  LONGLONG era = (days >= 0 ? days : days - 146096) / 146097;
  unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Removes the leap days passed so far, so that dividing by 365 gives the year: for day 135080,
  // (135080 - 92 + 3 - 0) / 365 = 369.
  unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  unsigned mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<LONGLONG>(yearOfEra) + era * 400 + (month <= 2);
}

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table.
unsigned DaysInMonth(unsigned year, unsigned month) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The offset of local time from UTC now, in FILETIME ticks (Windows converts with the current bias).
LONGLONG CurrentBias() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  // tm_gmtoff is positive east of UTC, so this is added to go from UTC to local time: UTC+8 gives
  // 28800 seconds, or 288000000000 ticks.
  return static_cast<LONGLONG>(local.tm_gmtoff) * kTicksPerSecond;
}

LONGLONG Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return pf::FileTimeValue(pf::FileTimeFromTimespec(now));
}

// The source is read before the target is written, so both pointers may name the same FILETIME.
BOOL ShiftFileTime(const FILETIME* from, LPFILETIME to, LONGLONG shift) {
  if (!from || !to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *to = pf::FileTimeOf(pf::FileTimeValue(*from) + shift);
  return TRUE;
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  // Refusing negative values keeps the quotient and remainder below non-negative, and the year at
  // 30828 or less, which fits a WORD.
  if (!lpFileTime || !lpSystemTime || pf::FileTimeValue(*lpFileTime) < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LONGLONG ticks = pf::FileTimeValue(*lpFileTime);
  LONGLONG days = ticks / kTicksPerDay;
  LONGLONG rest = ticks % kTicksPerDay;
  LONGLONG year;
  unsigned month, day;
  CivilFromDays(days - kDaysFrom1601To1970, year, month, day);
  lpSystemTime->wYear = static_cast<WORD>(year);
  lpSystemTime->wMonth = static_cast<WORD>(month);
  lpSystemTime->wDay = static_cast<WORD>(day);
  lpSystemTime->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  lpSystemTime->wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
  lpSystemTime->wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond) % 60);
  lpSystemTime->wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
  lpSystemTime->wMilliseconds = static_cast<WORD>(rest / kTicksPerMillisecond % 1000);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  const SYSTEMTIME* st = lpSystemTime;
  // The order matters: the pointer is tested before it is read, and the month before DaysInMonth
  // uses it as an index. The year limit keeps the tick sum within 63 bits. wDayOfWeek is not
  // looked at.
  bool valid = st && lpFileTime && st->wYear >= 1601 && st->wYear <= 30827 && st->wMonth >= 1 && st->wMonth <= 12 &&
               st->wDay >= 1 && st->wDay <= DaysInMonth(st->wYear, st->wMonth) && st->wHour < 24 && st->wMinute < 60 &&
               st->wSecond < 60 && st->wMilliseconds < 1000;
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LONGLONG days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kDaysFrom1601To1970;
  LONGLONG seconds = st->wHour * 3600LL + st->wMinute * 60LL + st->wSecond;
  *lpFileTime =
      pf::FileTimeOf(days * kTicksPerDay + seconds * kTicksPerSecond + st->wMilliseconds * kTicksPerMillisecond);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  return ShiftFileTime(lpFileTime, lpLocalFileTime, CurrentBias());
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  return ShiftFileTime(lpLocalFileTime, lpFileTime, -CurrentBias());
}

LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
  // Compared as unsigned, so a value with the top bit set sorts after the others instead of before
  // them.
  ULONGLONG a = static_cast<ULONGLONG>(pf::FileTimeValue(*lpFileTime1));
  ULONGLONG b = static_cast<ULONGLONG>(pf::FileTimeValue(*lpFileTime2));
  return a < b ? -1 : a > b ? 1 : 0;
}

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) { *lpSystemTimeAsFileTime = pf::FileTimeOf(Now()); }

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  FILETIME now = pf::FileTimeOf(Now());
  FileTimeToSystemTime(&now, lpSystemTime);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  // The bias goes in before the split into fields, so a shift past midnight also carries into day,
  // month and year.
  FILETIME now = pf::FileTimeOf(Now() + CurrentBias());
  FileTimeToSystemTime(&now, lpSystemTime);
}
