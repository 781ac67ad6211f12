// Angles as text in the drawing's angular units: acdbAngToS writes them as the host shows them, acdbAngToF reads
// them back into radians, and refuses what is no angle.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "acedads.h"
#include "dbapserv.h"
#include "dbdatabase.h"

namespace {

// Converts between radians and angle text through radians wrapped into one turn. Both entry points
// first settle the unit, where -1 stands for the working database's own setting. Writing then
// picks a formatter by unit, and a bearing reuses the degree-minute-second text for its offset
// from the north or south axis. Reading moves one Cursor along the string through readBearing or
// readAngle, and the caller's value is set only once the whole string has been consumed.
const int kDegrees = 0, kDms = 1, kGrads = 2, kRadians = 3, kSurveyor = 4;
const int kMaxPrecision = 8;
const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;

AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

// Replaces -1 in place, so the caller goes on with the resolved unit; fails when -1 is given and
// no database is current. The range check covers the database's value as well as a passed one.
bool settleUnit(int& unit) {
  if (unit == -1) {
    if (working() == nullptr) return false;
    unit = working()->aunits();
  }
  return unit >= kDegrees && unit <= kSurveyor;
}

bool settlePrecision(int& prec) {
  if (prec == -1) {
    if (working() == nullptr) return false;
    prec = working()->auprec();
  }
  return prec >= 0 && prec <= kMaxPrecision;
}

// With unitmode 1 a bearing is written without blanks, since a blank ends an item typed at the
// command line.
bool typedForm() { return working() != nullptr && working()->unitmode() == 1; }

double normalized(double radians) {
  // fmod keeps the sign of its dividend, so a negative angle needs one turn added: -pi/2 becomes
  // 3pi/2.
  double value = std::fmod(radians, kTwoPi);
  if (value < 0) value += kTwoPi;
  return value;
}

std::string fixed(int prec, double value) {
  char text[512];
  std::snprintf(text, sizeof(text), "%.*f", prec, value);
  return text;
}

// Degrees as d, d m' or d m's" by precision: 0 degrees alone, 1-2 with minutes, 3-4 with seconds, beyond that
// with decimals of the seconds.
std::string dmsText(double degrees, int prec) {
  const int parts = prec == 0 ? 1 : prec <= 2 ? 2 : 3;
  const int decimals = prec > 4 ? prec - 4 : 0;
  const double step = (parts == 1 ? 1.0 : parts == 2 ? 1.0 / 60.0 : 1.0 / 3600.0) * std::pow(10.0, -decimals);
  // Rounds the whole angle to the smallest unit shown before splitting it, so that a carry reaches
  // the larger parts. At precision 5 the step is a tenth of a second, 1/36000 degree.
  const double rounded = std::round(degrees / step) * step;
  double whole = std::floor(rounded + step / 2);
  if (whole > rounded) whole -= 1;
  std::string text = fixed(0, whole) + "d";
  if (parts == 1) return text;
  const double minutesAll = (rounded - whole) * 60.0;
  // The small allowance keeps 30 minutes computed as 29.9999999999 from being cut to 29.
  double minutes = std::floor(minutesAll + 1e-9);
  text += fixed(0, minutes) + "'";
  if (parts == 2) return text;
  double seconds = (minutesAll - minutes) * 60.0;
  // The allowance above can put minutes just past minutesAll; the clamp keeps a minus sign out of
  // the seconds.
  if (seconds < 0) seconds = 0;
  return text + fixed(decimals, seconds) + "\"";
}

// A bearing: N or S, the angle from that axis towards E or W, then E or W; an angle that shows as an axis is its
// letter alone.
std::string surveyorText(double radians, int prec) {
  const double degrees = radians * 180.0 / kPi;
  const bool north = degrees <= 180.0;
  const bool east = degrees <= 90.0 || degrees >= 270.0;
  const double fromAxis = north ? std::fabs(90.0 - degrees) : std::fabs(degrees - 270.0);
  const std::string offset = dmsText(fromAxis, prec);
  // Compares texts, not numbers, so an offset that merely rounds to 0 or 90 at this precision also
  // collapses to the axis letter.
  if (offset == dmsText(0.0, prec)) return north ? "N" : "S";
  if (offset == dmsText(90.0, prec)) return east ? "E" : "W";
  const char* gap = typedForm() ? "" : " ";
  return std::string(north ? "N" : "S") + gap + offset + gap + (east ? "E" : "W");
}

// --- Reading ---

struct Cursor {
  const char* p;
  void blanks() {
    while (*p == ' ') ++p;
  }
};

bool readNumber(Cursor& in, double& value) {
  const char* start = in.p;
  if (*in.p == '+' || *in.p == '-') ++in.p;
  bool digits = false;
  while (*in.p >= '0' && *in.p <= '9') ++in.p, digits = true;
  if (*in.p == '.') {
    ++in.p;
    while (*in.p >= '0' && *in.p <= '9') ++in.p, digits = true;
  }
  // Without a digit the cursor goes back, so a lone sign or point consumes nothing.
  if (!digits) {
    in.p = start;
    return false;
  }
  // An E counts as an exponent only before a sign or digit; in "N45E" it stays unread for
  // readBearing to take as the side.
  if ((*in.p == 'E' || *in.p == 'e') && (in.p[1] == '+' || in.p[1] == '-' || (in.p[1] >= '0' && in.p[1] <= '9'))) {
    const char* mark = in.p++;
    if (*in.p == '+' || *in.p == '-') ++in.p;
    bool exponent = false;
    while (*in.p >= '0' && *in.p <= '9') ++in.p, exponent = true;
    if (!exponent) in.p = mark;
  }
  value = std::strtod(std::string(start, in.p).c_str(), nullptr);
  return std::isfinite(value);
}

// d [m' [s"]] after a number already read as the degrees; the minutes and seconds are not signed.
bool readDmsRest(Cursor& in, double& degrees) {
  // Testing the sign bit keeps the minus of "-0d30'", which gives -0.5 degrees.
  const double sign = degrees < 0 || (degrees == 0 && std::signbit(degrees)) ? -1.0 : 1.0;
  double total = std::fabs(degrees);
  // Reads ahead on a copy and commits only after the closing mark. In "12d30" the 30 stays unread,
  // and acdbAngToF then refuses the text.
  Cursor probe = in;
  double minutes = 0;
  if (*probe.p >= '0' && *probe.p <= '9' && readNumber(probe, minutes) && *probe.p == '\'') {
    ++probe.p;
    total += minutes / 60.0;
    in = probe;
    double seconds = 0;
    if (*probe.p >= '0' && *probe.p <= '9' && readNumber(probe, seconds) && *probe.p == '"') {
      ++probe.p;
      total += seconds / 3600.0;
      in = probe;
    }
  }
  degrees = sign * total;
  return true;
}

// One angle in degrees, with an optional unit suffix that overrides the unit.
bool readAngle(Cursor& in, int unit, double& radians) {
  double value = 0;
  if (!readNumber(in, value)) return false;
  switch (*in.p) {
    case 'd':
    case 'D':
      ++in.p;
      readDmsRest(in, value);
      radians = value * kPi / 180.0;
      return true;
    case 'g':
    case 'G':
      ++in.p;
      radians = value * kPi / 200.0;
      return true;
    case 'r':
    case 'R':
      ++in.p;
      radians = value;
      return true;
    default:
      break;
  }
  // Without a suffix, every unit but grads and radians reads the number as degrees, surveyor's
  // units included.
  if (unit == kGrads)
    radians = value * kPi / 200.0;
  else if (unit == kRadians)
    radians = value;
  else
    radians = value * kPi / 180.0;
  return true;
}

bool readBearing(Cursor& in, double& radians) {
  const char first = char(std::toupper((unsigned char)*in.p));
  // The order gives the angle: the index times 90 degrees makes E 0, N 90, W 180 and S 270.
  const char* axes = "ENWS";
  const char* axis = std::strchr(axes, first);
  // strchr also finds the terminating null, so the end of the text needs its own test.
  if (first == '\0' || axis == nullptr) return false;
  ++in.p;
  in.blanks();
  if (*in.p == '\0') {
    radians = (axis - axes) * kPi / 2.0;
    return true;
  }
  if (first != 'N' && first != 'S') return false;
  double offset = 0;
  if (!readAngle(in, kDegrees, offset) || offset < 0) return false;
  in.blanks();
  const char side = char(std::toupper((unsigned char)*in.p));
  if (side != 'E' && side != 'W') return false;
  ++in.p;
  const double base = first == 'N' ? kPi / 2.0 : 3.0 * kPi / 2.0;
  const bool towardsEast = side == 'E';
  // From north, east lies clockwise; from south, west does. "N 60d E" gives 90 - 60 = 30 degrees,
  // "S 30d E" 270 + 30 = 300.
  const bool clockwise = (first == 'N') == towardsEast;
  radians = clockwise ? base - offset : base + offset;
  return true;
}

}  // namespace

int acdbAngToS(ads_real v, int unit, int prec, char* str) {
  if (str == nullptr || !std::isfinite(v) || !settleUnit(unit) || !settlePrecision(prec)) return RTERROR;
  const double radians = normalized(v);
  const double degrees = radians * 180.0 / kPi;
  std::string text;
  switch (unit) {
    case kDegrees:
      text = fixed(prec, degrees);
      break;
    case kDms:
      text = dmsText(degrees, prec);
      break;
    case kGrads:
      text = fixed(prec, radians * 200.0 / kPi) + "g";
      break;
    case kRadians:
      text = fixed(prec, radians) + "r";
      break;
    default:
      text = surveyorText(radians, prec);
      break;
  }
  // str must have room for 64 bytes, the terminator included; on any error it is left untouched.
  if (text.size() > 63) return RTERROR;
  std::memcpy(str, text.c_str(), text.size() + 1);
  return RTNORM;
}

int acdbAngToF(const char* str, int unit, ads_real* v) {
  if (str == nullptr || v == nullptr || !settleUnit(unit)) return RTERROR;
  Cursor in{str};
  in.blanks();
  double radians = 0;
  // In surveyor's units a leading letter selects a bearing; a plain number is still accepted
  // there.
  const bool read =
      unit == kSurveyor && std::isalpha((unsigned char)*in.p) ? readBearing(in, radians) : readAngle(in, unit, radians);
  if (!read) return RTERROR;
  in.blanks();
  if (*in.p != '\0' || !std::isfinite(radians)) return RTERROR;
  *v = normalized(radians);
  return RTNORM;
}
