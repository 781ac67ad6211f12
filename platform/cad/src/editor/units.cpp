// Distances as text in the drawing's linear units: acdbRToS writes them as the host shows them, acdbDisToF reads
// them back, and refuses what is no distance.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "acedads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "pflog.h"

namespace {

const int kScientific = 1, kDecimal = 2, kEngineering = 3, kArchitectural = 4, kFractional = 5;
const int kMaxPrecision = 8;
const size_t kMaxText = 63;  // bytes of a distance text, without the terminator
const double kInchesPerFoot = 12.0;

AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

// The unit and precision asked for, -1 taking the working drawing's; false when none results.
bool settleUnit(int& unit) {
  if (unit == -1) {
    if (working() == nullptr) return false;
    unit = working()->lunits();
  }
  return unit >= kScientific && unit <= kFractional;
}

bool settlePrecision(int& prec) {
  if (prec == -1) {
    if (working() == nullptr) return false;
    prec = working()->luprec();
  }
  return prec >= 0 && prec <= kMaxPrecision;
}

bool typedForm() { return working() != nullptr && working()->unitmode() == 1; }

std::string printed(const char* format, int prec, double value) {
  char text[512];
  std::snprintf(text, sizeof(text), format, prec, value);
  return text;
}

// A value rounded to whole steps of 1/2^prec: its whole part and its fraction in lowest terms.
struct Fraction {
  double whole = 0;
  long numerator = 0;
  long denominator = 1;
};

Fraction toFraction(double magnitude, int prec) {
  const long steps = 1L << prec;
  Fraction fraction;
  fraction.whole = std::floor(magnitude);
  long numerator = std::lround((magnitude - fraction.whole) * double(steps));
  if (numerator == steps) {
    fraction.whole += 1;
    numerator = 0;
  }
  long denominator = steps;
  while (numerator != 0 && numerator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
  fraction.numerator = numerator;
  fraction.denominator = numerator == 0 ? 1 : denominator;
  return fraction;
}

std::string fractionText(const Fraction& fraction, bool typed) {
  const std::string whole = printed("%.*f", 0, fraction.whole);
  if (fraction.numerator == 0) return whole;
  const std::string part = std::to_string(fraction.numerator) + "/" + std::to_string(fraction.denominator);
  if (fraction.whole == 0) return part;
  return whole + (typed ? "-" : " ") + part;
}

// Feet and the inches left, with the inches rounded by round; twelve rounded inches carry into the feet.
template <typename Round>
std::string feetAndInches(double magnitude, bool typed, Round round) {
  double feet = std::floor(magnitude / kInchesPerFoot);
  double inches = magnitude - feet * kInchesPerFoot;
  if (inches < 0) {  // the quotient was rounded up to a whole number of feet
    feet -= 1;
    inches += kInchesPerFoot;
  }
  std::string inchText = round(inches, feet);
  return printed("%.*f", 0, feet) + (typed ? "'" : "'-") + inchText + "\"";
}

std::string engineering(double magnitude, int prec, bool typed) {
  return feetAndInches(magnitude, typed, [prec](double inches, double& feet) {
    const double scale = std::pow(10.0, prec);
    if (std::round(inches * scale) / scale >= kInchesPerFoot) {
      feet += 1;
      inches = 0;
    }
    return printed("%.*f", prec, inches);
  });
}

std::string architectural(double magnitude, int prec, bool typed) {
  return feetAndInches(magnitude, typed, [prec, typed](double inches, double& feet) {
    Fraction fraction = toFraction(inches, prec);
    if (fraction.whole >= kInchesPerFoot) {
      feet += 1;
      fraction = Fraction();
    }
    // The inches are always shown, "0 1/2" included.
    const std::string text = fractionText(fraction, typed);
    return fraction.whole == 0 && fraction.numerator != 0 ? "0" + std::string(typed ? "-" : " ") + text : text;
  });
}

std::string magnitudeText(double magnitude, int unit, int prec) {
  switch (unit) {
    case kScientific:
      return printed("%.*E", prec, magnitude);
    case kDecimal:
      return printed("%.*f", prec, magnitude);
    case kEngineering:
      return engineering(magnitude, prec, typedForm());
    case kArchitectural:
      return architectural(magnitude, prec, typedForm());
    default:
      return fractionText(toFraction(magnitude, prec), typedForm());
  }
}

// Whether a text shows nothing but zeros: a negative value that rounds to zero is shown without its sign.
bool showsZero(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'E') return true;  // the mantissa decides
    if (c >= '1' && c <= '9') return false;
  }
  return true;
}

// --- Reading ---

// A cursor over the text being read.
struct Reader {
  const char* p;
  bool at(char c) const { return *p == c; }
  bool take(char c) {
    if (*p != c) return false;
    ++p;
    return true;
  }
  bool digit() const { return *p >= '0' && *p <= '9'; }
};

bool readDigits(Reader& in, std::string& digits) {
  const char* start = in.p;
  while (in.digit()) ++in.p;
  digits.assign(start, in.p);
  return !digits.empty();
}

// digits "/" digits, the denominator not zero.
bool readFraction(Reader& in, double& value) {
  Reader probe = in;
  std::string numerator, denominator;
  if (!readDigits(probe, numerator) || !probe.take('/') || !readDigits(probe, denominator)) return false;
  const double below = std::strtod(denominator.c_str(), nullptr);
  if (below == 0) return false;
  value = std::strtod(numerator.c_str(), nullptr) / below;
  in = probe;
  return true;
}

// A decimal number with an optional exponent ("17", "17.5", ".5", "1.75E+01").
bool readNumber(Reader& in, double& value) {
  Reader probe = in;
  std::string whole, decimals, exponent;
  readDigits(probe, whole);
  if (probe.take('.')) readDigits(probe, decimals);
  if (whole.empty() && decimals.empty()) return false;
  std::string text = (whole.empty() ? "0" : whole) + "." + (decimals.empty() ? "0" : decimals);
  if (probe.at('E') || probe.at('e')) {
    Reader mark = probe;
    ++mark.p;
    const bool minus = mark.take('-');
    if (!minus) mark.take('+');
    if (!readDigits(mark, exponent)) return false;
    text += std::string(minus ? "E-" : "E+") + exponent;
    probe = mark;
  }
  value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value)) return false;
  in = probe;
  return true;
}

// A number, a fraction, or a whole number and a fraction joined by a blank or a dash.
bool readPlain(Reader& in, double& value) {
  if (readFraction(in, value)) return true;
  Reader probe = in;
  std::string whole;
  if (readDigits(probe, whole) && (probe.at(' ') || probe.at('-'))) {
    Reader rest = probe;
    ++rest.p;
    double part = 0;
    if (readFraction(rest, part)) {
      value = std::strtod(whole.c_str(), nullptr) + part;
      in = rest;
      return true;
    }
  }
  return readNumber(in, value);
}

// Feet and inches: F' [ - | blank ] [I ["]], or I".
bool readFeetAndInches(Reader& in, double& value) {
  double first = 0;
  if (!readPlain(in, first)) return false;
  if (in.take('"')) {
    value = first;
    return true;
  }
  if (!in.take('\'')) {
    value = first;
    return true;
  }
  value = first * kInchesPerFoot;
  if (*in.p == '\0') return true;
  if (!in.take('-')) in.take(' ');
  double inches = 0;
  if (!readPlain(in, inches)) return false;
  in.take('"');
  value += inches;
  return true;
}

bool readDistance(const char* text, int unit, double& value) {
  Reader in{text};
  const bool negative = in.take('-');
  if (!negative) in.take('+');
  const bool feet = unit == kEngineering || unit == kArchitectural;
  if (!(feet ? readFeetAndInches(in, value) : readPlain(in, value))) return false;
  if (*in.p != '\0') return false;
  if (negative) value = -value;
  return std::isfinite(value);
}

}  // namespace

int acdbRToS(ads_real val, int unit, int prec, char* str) {
  if (str == nullptr || !std::isfinite(val) || !settleUnit(unit) || !settlePrecision(prec)) return RTERROR;
  const std::string magnitude = magnitudeText(std::fabs(val), unit, prec);
  const std::string text = (val < 0 && !showsZero(magnitude) ? "-" : "") + magnitude;
  if (text.size() > kMaxText) {
    PfLog("acdbRToS: %g takes more than %d bytes in unit %d", val, int(kMaxText), unit);
    return RTERROR;
  }
  std::memcpy(str, text.c_str(), text.size() + 1);
  return RTNORM;
}

int acdbDisToF(const char* str, int unit, ads_real* v) {
  if (str == nullptr || v == nullptr || !settleUnit(unit)) return RTERROR;
  double value = 0;
  if (!readDistance(str, unit, value)) return RTERROR;
  *v = value;
  return RTNORM;
}
