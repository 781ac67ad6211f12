// CTime over the C library's time functions (local time as the TZ setting gives it), and file time conversions.
#include <afx.h>

#include <locale.h>
#include <time.h>

#include <cstring>

#include "fileparts.h"

namespace {

const __time64_t kSecondsFrom1601To1970 = 11644473600LL;
const __time64_t kFirstSecondOf1900 = -2208988800LL;  // 1900-01-01 00:00:00 UTC
// A FILETIME counts units of 100 nanoseconds, ten million to the second.
const __int64 kFileTicksPerSecond = 10000000;

// The time for the parts of a local date, or 0 for a date before 1900 (ATL's CTime does the same for SYSTEMTIME).
__time64_t FromLocalParts(int year, int month, int day, int hour, int minute, int second, int dst) {
  if (year < 1900) return 0;
  struct tm parts;
  std::memset(&parts, 0, sizeof parts);
  parts.tm_year = year - 1900;
  // Callers count months from 1 and struct tm from 0, so March comes in as 3 and is stored as 2.
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = dst;
  // mktime reads the parts as local time and carries fields that are out of range, so April 31
  // becomes May 1. A negative dst lets it decide whether daylight saving applies; zero means
  // standard time and a positive value daylight time.
  return (__time64_t)mktime(&parts);
}

struct tm LocalParts(__time64_t value) {
  time_t seconds = (time_t)value;
  struct tm parts;
  std::memset(&parts, 0, sizeof parts);
  localtime_r(&seconds, &parts);
  return parts;
}

CString FormatParts(LPCSTR format, const struct tm& parts) {
  // Made once, on the first call, and kept for the life of the process. It holds day and month
  // names to the "C" locale whatever setlocale has chosen.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  if (!format || !*format) return CString();
  char buffer[512];
  // strftime_l returns 0 when the text and its terminator do not fit the 512 bytes, and the result
  // is then an empty CString.
  size_t length = strftime_l(buffer, sizeof buffer, format, &parts, cLocale);
  return CString(buffer, (int)length);
}

}  // namespace

__time64_t PfSecondsFromFileTime(const FILETIME& fileTime) {
  __int64 ticks = (__int64)(((ULONGLONG)fileTime.dwHighDateTime << 32) | fileTime.dwLowDateTime);
  // The division drops the part below a second. 116444736000000000 ticks give 11644473600 seconds,
  // which is 0 after the subtraction.
  __time64_t seconds = ticks / kFileTicksPerSecond - kSecondsFrom1601To1970;
  // An all-zero FILETIME comes out as -11644473600, below the limit, and so becomes 0.
  return seconds < kFirstSecondOf1900 ? 0 : seconds;
}

FILETIME PfFileTimeFromSeconds(__time64_t seconds) {
  // The inverse of PfSecondsFromFileTime for whole seconds; a fraction dropped there does not come
  // back.
  ULONGLONG ticks = (ULONGLONG)(seconds + kSecondsFrom1601To1970) * kFileTicksPerSecond;
  FILETIME fileTime;
  fileTime.dwLowDateTime = (DWORD)ticks;
  fileTime.dwHighDateTime = (DWORD)(ticks >> 32);
  return fileTime;
}

CTime CTime::GetCurrentTime() { return CTime((__time64_t)time(NULL)); }

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
    : m_time(FromLocalParts(year, month, day, hour, minute, second, dst)) {}

// The date packs year since 1980, month and day in 7, 4 and 5 bits; the time packs hours, minutes
// and two-second units in 5, 6 and 5. A dosTime of 0x645D gives 12, 34 and 29 * 2, or 12:34:58.
CTime::CTime(WORD dosDate, WORD dosTime, int dst)
    : m_time(FromLocalParts(((dosDate >> 9) & 0x7F) + 1980, (dosDate >> 5) & 0x0F, dosDate & 0x1F, dosTime >> 11,
                            (dosTime >> 5) & 0x3F, (dosTime & 0x1F) * 2, dst)) {}

CTime::CTime(const SYSTEMTIME& systemTime, int dst)
    : m_time(FromLocalParts(systemTime.wYear, systemTime.wMonth, systemTime.wDay, systemTime.wHour, systemTime.wMinute,
                            systemTime.wSecond, dst)) {}

// The instant itself: MFC goes through the local time and back, which gives the same seconds.
CTime::CTime(const FILETIME& fileTime, int) : m_time(PfSecondsFromFileTime(fileTime)) {}

int CTime::GetYear() const { return LocalParts(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return LocalParts(m_time).tm_mon + 1; }
int CTime::GetDay() const { return LocalParts(m_time).tm_mday; }
int CTime::GetHour() const { return LocalParts(m_time).tm_hour; }
int CTime::GetMinute() const { return LocalParts(m_time).tm_min; }
int CTime::GetSecond() const { return LocalParts(m_time).tm_sec; }
// tm_wday counts from Sunday as 0, while this method answers 1 for Sunday to 7 for Saturday.
int CTime::GetDayOfWeek() const { return LocalParts(m_time).tm_wday + 1; }

BOOL CTime::GetAsSystemTime(SYSTEMTIME& systemTime) const {
  struct tm parts = LocalParts(m_time);
  systemTime.wYear = (WORD)(parts.tm_year + 1900);
  systemTime.wMonth = (WORD)(parts.tm_mon + 1);
  // SYSTEMTIME also has Sunday as 0, so nothing is added here, unlike in GetDayOfWeek.
  systemTime.wDayOfWeek = (WORD)parts.tm_wday;
  systemTime.wDay = (WORD)parts.tm_mday;
  systemTime.wHour = (WORD)parts.tm_hour;
  systemTime.wMinute = (WORD)parts.tm_min;
  systemTime.wSecond = (WORD)parts.tm_sec;
  systemTime.wMilliseconds = 0;
  return TRUE;
}

CString CTime::Format(LPCSTR format) const { return FormatParts(format, LocalParts(m_time)); }

CString CTime::FormatGmt(LPCSTR format) const {
  time_t seconds = (time_t)m_time;
  struct tm parts;
  std::memset(&parts, 0, sizeof parts);
  gmtime_r(&seconds, &parts);
  return FormatParts(format, parts);
}
