// The MS C runtime's printf rules over the host's snprintf: the format is walked spec by spec, each argument is taken
// with the type the MS runtime gives it (a LONG is 32 bits, %I64 is 64), and formatted alone.
#include "pfformat.h"
#include "pftext.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "iconvtext.h"
#include "pflog.h"

namespace {

enum class Size { Default, Short, Long, LongLong, Int32, PtrSize, Wide, LongDouble };

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // none
  Size size = Size::Default;
  char type = 0;
};

// va_list is an array on some ABIs; wrapping it lets helpers take arguments from the caller's list by reference.
struct Arguments {
  va_list list;
};

const char* ParseFlags(const char* p, Spec& spec) {
  for (;; ++p) {
    switch (*p) {
      case '-': spec.left = true; break;
      case '+': spec.plus = true; break;
      case ' ': spec.space = true; break;
      case '#': spec.alternate = true; break;
      case '0': spec.zero = true; break;
      default: return p;
    }
  }
}

int ParseNumber(const char*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  return value;
}

const char* ParseWidthAndPrecision(const char* p, Spec& spec, Arguments& args) {
  if (*p == '*') {
    ++p;
    spec.width = va_arg(args.list, int);
    if (spec.width < 0) {  // a negative width from the arguments means left alignment
      spec.left = true;
      spec.width = -spec.width;
    }
  } else {
    spec.width = ParseNumber(p);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      ++p;
      spec.precision = va_arg(args.list, int);
      if (spec.precision < 0) spec.precision = -1;
    } else {
      spec.precision = ParseNumber(p);
    }
  }
  return p;
}

const char* ParseSize(const char* p, Spec& spec) {
  for (;;) {
    if (*p == 'h') {
      spec.size = Size::Short;
      ++p;
    } else if (*p == 'l') {
      spec.size = (spec.size == Size::Long) ? Size::LongLong : Size::Long;
      ++p;
    } else if (*p == 'w') {
      spec.size = Size::Wide;
      ++p;
    } else if (*p == 'L') {
      spec.size = Size::LongDouble;
      ++p;
    } else if (*p == 'I') {
      ++p;
      if (p[0] == '6' && p[1] == '4') {
        spec.size = Size::LongLong;
        p += 2;
      } else if (p[0] == '3' && p[1] == '2') {
        spec.size = Size::Int32;
        p += 2;
      } else {
        spec.size = Size::PtrSize;
      }
    } else {
      return p;
    }
  }
}

std::string HostFlags(const Spec& spec, bool withZero) {
  std::string flags;
  if (spec.left) flags += '-';
  if (spec.plus) flags += '+';
  if (spec.space) flags += ' ';
  if (spec.alternate) flags += '#';
  if (withZero && spec.zero) flags += '0';
  return flags;
}

template <typename T>
void AppendHost(std::string& out, const std::string& hostSpec, T value) {
  int length = std::snprintf(nullptr, 0, hostSpec.c_str(), value);
  if (length <= 0) return;
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(length) + 1);
  std::snprintf(&out[at], static_cast<size_t>(length) + 1, hostSpec.c_str(), value);
  out.resize(at + static_cast<size_t>(length));
}

// Pads a text to the field width; the MS runtime pads any conversion with zeros under the '0' flag.
void AppendPadded(std::string& out, std::string_view text, int units, const Spec& spec) {
  int padding = spec.width - units;
  if (padding > 0 && !spec.left) out.append(static_cast<size_t>(padding), spec.zero ? '0' : ' ');
  out.append(text);
  if (padding > 0 && spec.left) out.append(static_cast<size_t>(padding), ' ');
}

// Puts zeros between the sign and the digits, or blanks in front, up to the field width.
void AppendNumberPadded(std::string& out, const std::string& number, const Spec& spec, bool zeroAllowed) {
  int padding = spec.width - static_cast<int>(number.size());
  if (padding <= 0) {
    out += number;
  } else if (spec.left) {
    out += number;
    out.append(static_cast<size_t>(padding), ' ');
  } else if (spec.zero && zeroAllowed) {
    size_t signLength = (!number.empty() && (number[0] == '-' || number[0] == '+' || number[0] == ' ')) ? 1 : 0;
    out.append(number, 0, signLength);
    out.append(static_cast<size_t>(padding), '0');
    out.append(number, signLength, std::string::npos);
  } else {
    out.append(static_cast<size_t>(padding), ' ');
    out += number;
  }
}

long long ReadSigned(Arguments& args, Size size) {
  switch (size) {
    case Size::Short: return static_cast<short>(va_arg(args.list, int));
    case Size::LongLong: return va_arg(args.list, long long);
    case Size::PtrSize: return va_arg(args.list, intptr_t);
    default: return va_arg(args.list, int);  // int, and LONG, which is 32 bits
  }
}

unsigned long long ReadUnsigned(Arguments& args, Size size) {
  switch (size) {
    case Size::Short: return static_cast<unsigned short>(va_arg(args.list, int));
    case Size::LongLong: return va_arg(args.list, unsigned long long);
    case Size::PtrSize: return va_arg(args.list, uintptr_t);
    default: return va_arg(args.list, unsigned int);  // unsigned, and DWORD, which is 32 bits
  }
}

std::string HostSpec(const Spec& spec, bool withZero, const char* length, char type) {
  std::string host = "%" + HostFlags(spec, withZero);
  if (spec.width > 0) host += std::to_string(spec.width);
  if (spec.precision >= 0) host += "." + std::to_string(spec.precision);
  return host + length + type;
}

void FormatInteger(std::string& out, const Spec& spec, Arguments& args) {
  if (spec.type == 'd' || spec.type == 'i') {
    AppendHost(out, HostSpec(spec, true, "ll", 'd'), ReadSigned(args, spec.size));
  } else {
    AppendHost(out, HostSpec(spec, true, "ll", spec.type), ReadUnsigned(args, spec.size));
  }
}

// %p: upper-case hexadecimal with every digit of the pointer and no prefix.
void FormatPointer(std::string& out, const Spec& spec, Arguments& args) {
  Spec pointer = spec;
  pointer.precision = 2 * static_cast<int>(sizeof(void*));
  pointer.alternate = pointer.plus = pointer.space = false;
  AppendHost(out, HostSpec(pointer, false, "ll", 'X'), static_cast<unsigned long long>(va_arg(args.list, uintptr_t)));
}

bool IsIndeterminate(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == 0xFFF8000000000000ull;  // the quiet NaN that an invalid operation gives
}

// Infinities and NaNs as the MS runtime writes them: 1.#INF00, -1.#IND00, 1.#QNAN0 under %f.
std::string SpecialNumber(double value, const Spec& spec) {
  bool negative = std::signbit(value);
  std::string body = std::isinf(value) ? "#INF" : IsIndeterminate(value) ? "#IND" : "#QNAN";
  std::string number = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
  char type = static_cast<char>(spec.type | 0x20);
  if (type == 'g') return number + "1." + body;
  size_t digits = spec.precision < 0 ? 6 : static_cast<size_t>(spec.precision);
  body.resize(digits, '0');
  number += digits > 0 || spec.alternate ? "1." + body : "1";
  if (type == 'e') number += spec.type == 'E' ? "E+000" : "e+000";
  return number;
}

// A finite real as the MS runtime sees it before laying it out: 17 significant digits (correctly rounded here),
// the first at 10^exponent. Further digits print as zeros, and rounding to fewer digits goes half away from zero on
// this digit string: so "%.2f" of 0.125 is 0.13 and "%.30f" of 0.1 ends in zeros.
struct Decimal {
  bool negative = false;
  std::string digits;  // '0'..'9', at least one
  int exponent = 0;
};

Decimal ToDecimal(double value) {
  Decimal decimal;
  decimal.negative = std::signbit(value);
  char text[64];
  std::snprintf(text, sizeof text, "%.16e", std::fabs(value));  // d.dddddddddddddddde+XX
  decimal.digits = std::string(1, text[0]) + std::string(text + 2, 16);
  decimal.exponent = std::atoi(std::strchr(text, 'e') + 1);
  return decimal;
}

// Keeps `count` significant digits, rounding half away from zero; fewer than none leaves zero.
void RoundTo(Decimal& decimal, int count) {
  if (count >= static_cast<int>(decimal.digits.size())) return;
  if (count < 0) {
    decimal.digits = "0";
    return;
  }
  bool up = decimal.digits[static_cast<size_t>(count)] >= '5';
  decimal.digits.resize(static_cast<size_t>(count));
  if (!up) {
    if (decimal.digits.empty()) decimal.digits = "0";
    return;
  }
  int at = count - 1;
  while (at >= 0 && decimal.digits[static_cast<size_t>(at)] == '9') decimal.digits[static_cast<size_t>(at--)] = '0';
  if (at >= 0) {
    ++decimal.digits[static_cast<size_t>(at)];
  } else {
    decimal.digits.insert(decimal.digits.begin(), '1');  // 9.99 became 10.0: one place up
    ++decimal.exponent;
    if (count > 0) decimal.digits.pop_back();
  }
}

bool IsZero(const Decimal& decimal) { return decimal.digits.find_first_not_of('0') == std::string::npos; }

// The digit for 10^power; beyond the kept digits, zeros.
char DigitAt(const Decimal& decimal, int power) {
  int index = decimal.exponent - power;
  if (index < 0 || index >= static_cast<int>(decimal.digits.size())) return '0';
  return decimal.digits[static_cast<size_t>(index)];
}

std::string FixedText(const Decimal& decimal, int precision, bool point) {
  std::string text;
  for (int power = decimal.exponent > 0 ? decimal.exponent : 0; power >= 0; --power) text += DigitAt(decimal, power);
  if (precision > 0 || point) text += '.';
  for (int power = -1; power >= -precision; --power) text += DigitAt(decimal, power);
  return text;
}

// The MS runtime writes at least three exponent digits: 1.000000e+003.
std::string ExponentText(const Decimal& decimal, int precision, bool point, char mark) {
  std::string text(1, DigitAt(decimal, decimal.exponent));
  if (precision > 0 || point) text += '.';
  for (int i = 1; i <= precision; ++i) text += DigitAt(decimal, decimal.exponent - i);
  int exponent = IsZero(decimal) ? 0 : decimal.exponent;
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%c%03d", mark, exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return text + tail;
}

void StripTrailingZeros(std::string& text) {
  size_t point = text.find('.');
  if (point == std::string::npos) return;
  size_t mark = text.find_first_of("eE");
  size_t end = mark == std::string::npos ? text.size() : mark;
  size_t last = end;
  while (last > point + 1 && text[last - 1] == '0') --last;
  if (last == point + 1) last = point;
  text.erase(last, end - last);
}

std::string RealText(double value, const Spec& spec) {
  Decimal decimal = ToDecimal(value);
  int precision = spec.precision < 0 ? 6 : spec.precision;
  std::string text;
  switch (spec.type) {
    case 'f':
      RoundTo(decimal, decimal.exponent + 1 + precision);
      if (IsZero(decimal)) decimal.exponent = 0;
      text = FixedText(decimal, precision, spec.alternate);
      break;
    case 'e':
    case 'E':
      RoundTo(decimal, precision + 1);
      text = ExponentText(decimal, precision, spec.alternate, spec.type);
      break;
    default: {  // 'g', 'G': the shorter of the two forms for that many significant digits
      int significant = precision == 0 ? 1 : precision;
      RoundTo(decimal, significant);
      int exponent = IsZero(decimal) ? 0 : decimal.exponent;
      if (exponent < -4 || exponent >= significant) {
        text = ExponentText(decimal, significant - 1, spec.alternate, spec.type == 'G' ? 'E' : 'e');
      } else {
        text = FixedText(decimal, significant - 1 - exponent, spec.alternate);
      }
      if (!spec.alternate) StripTrailingZeros(text);
    }
  }
  std::string sign = decimal.negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
  return sign + text;
}

void FormatReal(std::string& out, const Spec& spec, Arguments& args) {
  double value = va_arg(args.list, double);  // the MS long double is a double: %Lf reads a double as well
  if (std::isfinite(value)) {
    AppendNumberPadded(out, RealText(value, spec), spec, true);
  } else {
    AppendNumberPadded(out, SpecialNumber(value, spec), spec, false);
  }
}

bool IsWideText(const Spec& spec) {
  bool upper = spec.type == 'S' || spec.type == 'C';
  if (spec.size == Size::Short) return false;
  if (spec.size == Size::Long || spec.size == Size::Wide) return true;
  return upper;  // in the narrow printf, %S and %C are the wide forms
}

void FormatCharacter(std::string& out, const Spec& spec, Arguments& args) {
  if (IsWideText(spec)) {
    WCHAR wide = static_cast<WCHAR>(va_arg(args.list, int));
    std::string text = PfWideToAnsi(&wide, 1);
    AppendPadded(out, text, static_cast<int>(text.size()), spec);
  } else {
    char narrow = static_cast<char>(va_arg(args.list, int));
    AppendPadded(out, std::string_view(&narrow, 1), 1, spec);
  }
}

void FormatString(std::string& out, const Spec& spec, Arguments& args) {
  size_t limit = spec.precision < 0 ? SIZE_MAX : static_cast<size_t>(spec.precision);
  if (IsWideText(spec)) {
    static const WCHAR kNull[] = u"(null)";
    const WCHAR* text = va_arg(args.list, const WCHAR*);
    if (!text) text = kNull;
    size_t count = 0;
    while (count < limit && text[count]) ++count;
    // The field is padded by the count of WCHARs, not of the bytes they become.
    AppendPadded(out, PfWideToAnsi(text, static_cast<int>(count)), static_cast<int>(count), spec);
  } else {
    const char* text = va_arg(args.list, const char*);
    if (!text) text = "(null)";  // the precision cuts this text too
    size_t count = 0;
    while (count < limit && text[count]) ++count;
    AppendPadded(out, std::string_view(text, count), static_cast<int>(count), spec);
  }
}

// Formats one conversion; false for a character that is no conversion (the MS runtime then writes it as text).
bool FormatConversion(std::string& out, const Spec& spec, Arguments& args) {
  switch (spec.type) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
      FormatInteger(out, spec, args);
      return true;
    case 'p':
      FormatPointer(out, spec, args);
      return true;
    case 'e': case 'E': case 'f': case 'g': case 'G':
      FormatReal(out, spec, args);
      return true;
    case 'c': case 'C':
      FormatCharacter(out, spec, args);
      return true;
    case 's': case 'S':
      FormatString(out, spec, args);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string PfFormatV(const char* format, va_list list) {
  std::string out;
  if (!format) {
    PfLog("PfFormatV: null format");
    return out;
  }
  Arguments args;
  va_copy(args.list, list);
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      const char* next = std::strchr(p, '%');
      size_t count = next ? static_cast<size_t>(next - p) : std::strlen(p);
      out.append(p, count);
      p += count;
      continue;
    }
    const char* start = p++;
    Spec spec;
    p = ParseFlags(p, spec);
    p = ParseWidthAndPrecision(p, spec, args);
    p = ParseSize(p, spec);
    if (!*p) break;
    spec.type = *p++;
    if (spec.type == 'n') {
      // Writing through an argument is not supported: the spec stays in the text, its pointer is skipped.
      va_arg(args.list, void*);
      out.append(start, static_cast<size_t>(p - start));
      PfLog("printf-style format: %%n is not supported (format \"%s\")", format);
    } else if (!FormatConversion(out, spec, args)) {
      out += spec.type;
    }
  }
  va_end(args.list);
  return out;
}

std::string PfFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = PfFormatV(format, args);
  va_end(args);
  return out;
}
