// DATE, the automation date: days since 30 December 1899 with the time of day as the fraction, which counts from
// midnight forwards even for dates before 1899 (-1.25 is 29 December 1899, 06:00).
#include <oleauto.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vardate.h"

namespace {

// Converts between calendar fields, DATE values and text. Every DATE built here comes from
// MakeDate, which checks the fields and gives the time its sign; every DATE read here goes through
// SplitDate, which yields a whole day and a second of that day. DaysFromCivil and CivilFromDays
// map calendar dates to day counts from 1970 and back, and kDateEpoch shifts those counts to the
// DATE origin. The text readers share one position that each of them advances.
constexpr double kFirstDate = -657434.0;  // 1 January 100
constexpr double kLastDate = 2958465.0;   // 31 December 9999
constexpr long kSecondsPerDay = 86400;

// Days since 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  // Years are counted from March, so that a leap day is the last day of its year; January and
  // February belong to the year before.
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  // For months counted from March, (153 * m + 2) / 5 is the number of days before the month: 0 for
  // March, 31 for April, 61 for May.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void CivilFromDays(long long days, int* year, unsigned* month, unsigned* day) {
  days += 719468;
  // Division truncates towards zero, so negative counts are lowered first to round down: day -1
  // falls in era -1, not 0.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365. The last day of an era gives (146096 - 100 + 4
  // - 1) / 365 = 399; without the last term it would be 400.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  *day = dayOfYear - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (*month <= 2));
}

const long long kDateEpoch = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Two-digit years, as the automation date functions read them: 0-29 are 2000-2029, 30-99 are 1930-1999.
int ExpandYear(int year) {
  if (year >= 0 && year < 30) return year + 2000;
  if (year >= 30 && year < 100) return year + 1900;
  return year;
}

bool MakeDate(int year, int month, int day, int hour, int minute, int second, DATE* date) {
  year = ExpandYear(year);
  // The month is tested before DaysInMonth, which uses it as a table index.
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  double days =
      static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDateEpoch);
  // The time is subtracted before day 0, so day -2 at 18:00 becomes -2.75.
  double time = (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
  *date = days >= 0 ? days + time : days - time;
  return true;
}

// Splits a DATE into its calendar day and its second of the day, rounded to the nearest second.
bool SplitDate(DATE date, long long* days, long* secondOfDay) {
  // The negated test also rejects a NaN, which fails every comparison.
  if (!(date >= kFirstDate && date < kLastDate + 1.0)) return false;
  double whole = std::trunc(date);
  // The fraction loses its sign here, so -0.25 and 0.25 both read as 06:00 on day 0.
  long seconds = std::lround(std::fabs(date - whole) * kSecondsPerDay);
  long long day = static_cast<long long>(whole);
  // Rounding can reach a full day: 45000.999999 gives 86400 seconds, which becomes midnight of day
  // 45001 instead of 24:00:00.
  if (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    day += 1;
  }
  *days = day;
  *secondOfDay = seconds;
  return true;
}

// Reads a run of digits at text[*pos]; false when there is none.
bool ReadDateNumber(const std::string& text, size_t* pos, int* value) {
  size_t start = *pos;
  long result = 0;
  // Stopping after six digits keeps the value within an int; a seventh digit stays unread.
  while (*pos < text.size() && text[*pos] >= '0' && text[*pos] <= '9' && *pos - start < 6)
    result = result * 10 + (text[(*pos)++] - '0');
  *value = static_cast<int>(result);
  return *pos > start;
}

void SkipBlanks(const std::string& text, size_t* pos) {
  while (*pos < text.size() && (text[*pos] == ' ' || text[*pos] == '\t')) ++*pos;
}

bool ReadTime(const std::string& text, size_t* pos, int* hour, int* minute, int* second) {
  *second = 0;
  // Only the shape is checked here; MakeDate rejects an hour of 25.
  if (!ReadDateNumber(text, pos, hour) || *pos >= text.size() || text[*pos] != ':') return false;
  ++*pos;
  if (!ReadDateNumber(text, pos, minute)) return false;
  if (*pos < text.size() && text[*pos] == ':') {
    ++*pos;
    if (!ReadDateNumber(text, pos, second)) return false;
  }
  return true;
}

}  // namespace

INT SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime) {
  if (!lpSystemTime || !pvtime) return FALSE;
  const SYSTEMTIME& st = *lpSystemTime;
  // Milliseconds are dropped, a wYear of 24 is taken as 2024, and *pvtime stays untouched on
  // failure.
  return MakeDate(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, pvtime) ? TRUE : FALSE;
}

INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) return FALSE;
  long long days = 0;
  long seconds = 0;
  if (!SplitDate(vtime, &days, &seconds)) return FALSE;
  int year;
  unsigned month, day;
  CivilFromDays(days + kDateEpoch, &year, &month, &day);
  SYSTEMTIME& st = *lpSystemTime;
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  long long weekday = (days + kDateEpoch + 4) % 7;  // 1 January 1970 was a Thursday
  // The remainder is negative before 1970: day 0 gives -25565 % 7 = -1, which becomes 6, a
  // Saturday.
  st.wDayOfWeek = static_cast<WORD>(weekday < 0 ? weekday + 7 : weekday);
  st.wHour = static_cast<WORD>(seconds / 3600);
  st.wMinute = static_cast<WORD>(seconds / 60 % 60);
  st.wSecond = static_cast<WORD>(seconds % 60);
  st.wMilliseconds = 0;
  return TRUE;
}

bool PfDateToText(DATE date, std::string* text) {
  SYSTEMTIME st;
  if (!VariantTimeToSystemTime(date, &st)) return false;
  long long days = 0;
  long seconds = 0;
  // Cannot fail, since the call above has already accepted the same date.
  SplitDate(date, &days, &seconds);
  char buffer[64];
  // Midnight on day 0 has no time to show and is written as the date 1899/12/30.
  if (days == 0 && seconds != 0)
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", st.wHour, st.wMinute, st.wSecond);
  else if (seconds == 0)
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d", st.wYear, st.wMonth, st.wDay);
  else
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                  st.wSecond);
  *text = buffer;
  return true;
}

bool PfTextToDate(const std::string& text, DATE* date) {
  size_t pos = 0;
  SkipBlanks(text, &pos);
  int first = 0, hour = 0, minute = 0, second = 0;
  size_t start = pos;
  if (!ReadDateNumber(text, &pos, &first)) return false;
  bool ok;
  // These defaults are day 0, so a time alone becomes a plain fraction.
  int year = 1899, month = 12, day = 30;
  if (pos < text.size() && text[pos] == ':') {
    // The number just read was the hour, so ReadTime starts over from it.
    pos = start;
    ok = ReadTime(text, &pos, &hour, &minute, &second);
  } else {
    ok = pos < text.size() && (text[pos] == '-' || text[pos] == '/');
    char separator = ok ? text[pos++] : 0;
    year = first;
    // Both separators must be the same: "2024-1/5" is refused.
    ok = ok && ReadDateNumber(text, &pos, &month) && pos < text.size() && text[pos++] == separator &&
         ReadDateNumber(text, &pos, &day);
    if (ok && pos < text.size()) {
      SkipBlanks(text, &pos);
      if (pos < text.size()) ok = ReadTime(text, &pos, &hour, &minute, &second);
    }
  }
  SkipBlanks(text, &pos);
  return ok && pos == text.size() && MakeDate(year, month, day, hour, minute, second, date);
}
