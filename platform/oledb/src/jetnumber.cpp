// Decimal and date arithmetic of the provider's value conversions.
#include "jetnumber.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The largest digit count for which every value fits the magnitude: 10^38 is below 2^128 (about
// 3.4 * 10^38), but 10^39 is not.
const int kMaxDigits = 38;

// n must not exceed 38, or the product wraps round.
unsigned __int128 PowerOfTen(int n) {
  unsigned __int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// Days from 1 January 1970 to a Gregorian date. Years are counted from March, so that the leap day
// falls at the year's end, and grouped in eras of 400 years, which have 146097 days each. For 1
// January 1970: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
// 719468 = 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down; yoe then
  // stays within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// is January counted from March; the last line then moves the year from 1969 to 1970.
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Equals -25569. Subtracting it turns a day count from 1970 into an OLE day number, and adding it
// goes back.
const long long kOleEpochDays = DaysFromCivil(1899, 12, 30);

}  // namespace

// Works on the digits as text, so no precision is lost on the way through a double unless the text
// has an exponent. scale must not be negative, and out is written only on success.
bool JetDecimalFromText(const std::string& text, int scale, JetDecimal& out) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::string whole, fraction;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) whole += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) fraction += text[i++];
  }
  // ".5" and "5." are accepted, but a lone sign or point is not a number.
  if (whole.empty() && fraction.empty()) return false;
  // Exponents are left to strtod, which reads the whole text again. JetDecimalFromReal prints the
  // value without an exponent before coming back here, so the recursion ends after one round.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == 0 && JetDecimalFromReal(value, scale, out);
  }
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i != text.size()) return false;
  // Must be decided before resize cuts the extra digits off. "1.005" at scale 2 keeps "100", sees
  // the dropped '5' and ends as 101, that is 1.01; the sign plays no part, so negative values
  // round away from zero as well.
  bool roundUp = static_cast<int>(fraction.size()) > scale && fraction[scale] >= '5';
  fraction.resize(scale, '0');
  std::string digits = whole + fraction;
  // Leading zeros are removed so that they do not count toward the 38 digits; a zero value leaves
  // an empty string and magnitude 0.
  size_t lead = digits.find_first_not_of('0');
  digits = lead == std::string::npos ? std::string() : digits.substr(lead);
  if (static_cast<int>(digits.size()) > kMaxDigits) return false;
  unsigned __int128 magnitude = 0;
  for (char c : digits) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
  if (roundUp) ++magnitude;
  // Rounding up can add a digit after the length check: 38 nines become 10^38, which is refused
  // here.
  if (magnitude >= PowerOfTen(kMaxDigits)) return false;
  // A value rounded to nothing loses its sign: "-0.001" at scale 2 is plain 0.
  out.negative = negative && magnitude != 0;
  out.magnitude = magnitude;
  out.scale = scale;
  return true;
}

bool JetDecimalFromInteger(long long value, int scale, JetDecimal& out) {
  // Adding 1 before negating keeps the smallest long long from overflowing, as its positive
  // counterpart does not fit the type; -5 becomes 4 + 1 = 5.
  unsigned __int128 magnitude =
      value < 0 ? static_cast<unsigned __int128>(-(value + 1)) + 1 : static_cast<unsigned __int128>(value);
  // A long long has at most 19 digits, so up to scale 19 the product below stays within 38 digits.
  // Larger scales go through the text path, which checks the length.
  if (scale > kMaxDigits - 19) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return JetDecimalFromText(text, scale, out);
  }
  out.negative = value < 0;
  out.magnitude = magnitude * PowerOfTen(scale);
  out.scale = scale;
  return true;
}

bool JetDecimalFromReal(double value, int scale, JetDecimal& out) {
  // NaN and infinities have no digits to read, and from 1e38 on the whole part alone needs 39
  // digits.
  if (!std::isfinite(value) || std::fabs(value) >= 1e38) return false;
  char text[512];
  // Prints exactly scale decimals, so the rounding happens here and JetDecimalFromText finds no
  // digit to drop.
  std::snprintf(text, sizeof text, "%.*f", scale, value);
  return JetDecimalFromText(text, scale, out);
}

std::string JetDecimalToText(const JetDecimal& value) {
  std::string digits;
  unsigned __int128 m = value.magnitude;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m != 0);
  // Pads so that one digit stays before the point: magnitude 5 at scale 2 becomes "005" and then
  // "0.05".
  if (static_cast<int>(digits.size()) <= value.scale)
    digits.insert(0, static_cast<size_t>(value.scale - static_cast<int>(digits.size()) + 1), '0');
  if (value.scale > 0) digits.insert(digits.size() - static_cast<size_t>(value.scale), ".");
  return (value.negative ? "-" : "") + digits;
}

// Zero has 0 digits here, although JetDecimalToText writes it as "0"; 0.05 at scale 2 counts as 1.
int JetDecimalDigits(const JetDecimal& value) {
  int digits = 0;
  for (unsigned __int128 m = value.magnitude; m != 0; m /= 10) ++digits;
  return digits;
}

bool JetTimestampIsValid(const DBTIMESTAMP& v) {
  return v.month >= 1 && v.month <= 12 && v.day >= 1 && v.day <= 31 && v.hour < 24 && v.minute < 60 && v.second < 60 &&
         v.fraction < 1000000000;
}

// Accepts a date alone, which means midnight, or a date and time parted by a blank or 'T', with
// seconds and their fraction optional. Both date separators must be the same, '-' or '/'.
bool JetTimestampFromText(const std::string& text, DBTIMESTAMP& out) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
  char sep1 = 0, sep2 = 0;
  // %n stores how many characters were read but is not counted in sscanf's result, so five means
  // that the whole date was found.
  if (std::sscanf(text.c_str(), " %d%c%d%c%d%n", &year, &sep1, &month, &sep2, &day, &consumed) < 5) return false;
  if (!((sep1 == '-' && sep2 == '-') || (sep1 == '/' && sep2 == '/'))) return false;
  const char* rest = text.c_str() + consumed;
  double fraction = 0;
  if (*rest == ' ' || *rest == 'T') {
    int more = 0;
    if (std::sscanf(rest + 1, "%d:%d%n", &hour, &minute, &more) < 2) return false;
    rest += 1 + more;
    if (*rest == ':') {
      if (std::sscanf(rest + 1, "%d%n", &second, &more) < 1) return false;
      rest += 1 + more;
      if (*rest == '.') {
        char* end = nullptr;
        // Parsing starts at the point itself, so ".25" gives 0.25 and later 250000000 nanoseconds.
        fraction = std::strtod(rest, &end);
        rest = end;
      }
    }
  }
  while (*rest == ' ') ++rest;
  if (*rest) return false;
  // out is filled before the ranges are tested, so it may hold unusable fields when the answer is
  // false.
  out = DBTIMESTAMP{static_cast<SHORT>(year),
                    static_cast<USHORT>(month),
                    static_cast<USHORT>(day),
                    static_cast<USHORT>(hour),
                    static_cast<USHORT>(minute),
                    static_cast<USHORT>(second),
                    static_cast<ULONG>(std::lround(fraction * 1e9))};
  return JetTimestampIsValid(out);
}

// The fraction of a second is not written, so it does not survive a trip through text.
std::string JetTimestampToText(const DBTIMESTAMP& v) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", v.year, v.month, v.day, v.hour, v.minute, v.second);
  return text;
}

bool JetTimestampFromDate(double date, DBTIMESTAMP& out) {
  if (!std::isfinite(date) || date < -657435.0 || date >= 2958466.0) return false;
  double whole = std::trunc(date);
  // The time of day is the distance from the whole day even for negative dates: -1.25 is 29
  // December 1899 at 06:00, not 18:00 the day before. Rounding to whole seconds absorbs the
  // inexactness of binary fractions.
  long long seconds = std::llround(std::fabs(date - whole) * 86400.0);
  long long days = static_cast<long long>(whole) + kOleEpochDays;
  if (seconds >= 86400) {
    seconds -= 86400;
    days += date < 0 ? -1 : 1;
  }
  long long y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  out = DBTIMESTAMP{static_cast<SHORT>(y),
                    static_cast<USHORT>(m),
                    static_cast<USHORT>(d),
                    static_cast<USHORT>(seconds / 3600),
                    static_cast<USHORT>(seconds / 60 % 60),
                    static_cast<USHORT>(seconds % 60),
                    0};
  return true;
}

// For days before the epoch the time is subtracted, matching how JetTimestampFromDate reads it: 29
// December 1899 06:00 gives -1 - 0.25 = -1.25, while 1 January 1900 12:00 gives 2.5.
double JetDateFromTimestamp(const DBTIMESTAMP& v) {
  double days = static_cast<double>(DaysFromCivil(v.year, v.month, v.day) - kOleEpochDays);
  double time = (v.hour * 3600.0 + v.minute * 60.0 + v.second + v.fraction / 1e9) / 86400.0;
  return days >= 0 ? days + time : days - time;
}
