// The MS C runtime's printf rules over the host's snprintf: the format is walked conversion by conversion, each
// argument is taken with the type the MS runtime gives it (a LONG is 32 bits, %I64 is 64), and formatted alone.
#include "pfformat.h"
#include "pftext.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "kernel/iconvtext.h"
#include "pflog.h"

namespace {

enum class Size { Default, Short, Long, LongLong, Int32, PtrSize, Wide, LongDouble };

struct Conversion {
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

const char* ParseFlags(const char* p, Conversion& conv) {
  for (;; ++p) {
    switch (*p) {
      case '-':
        conv.left = true;
        break;
      case '+':
        conv.plus = true;
        break;
      case ' ':
        conv.space = true;
        break;
      case '#':
        conv.alternate = true;
        break;
      case '0':
        conv.zero = true;
        break;
      default:
        return p;
    }
  }
}

int ParseNumber(const char*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  return value;
}

const char* ParseWidthAndPrecision(const char* p, Conversion& conv, Arguments& args) {
  if (*p == '*') {
    ++p;
    conv.width = va_arg(args.list, int);
    if (conv.width < 0) {  // a negative width from the arguments means left alignment
      conv.left = true;
      conv.width = -conv.width;
    }
  } else {
    conv.width = ParseNumber(p);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      ++p;
      conv.precision = va_arg(args.list, int);
      if (conv.precision < 0) conv.precision = -1;
    } else {
      conv.precision = ParseNumber(p);
    }
  }
  return p;
}

const char* ParseSize(const char* p, Conversion& conv) {
  for (;;) {
    if (*p == 'h') {
      conv.size = Size::Short;
      ++p;
    } else if (*p == 'l') {
      conv.size = (conv.size == Size::Long) ? Size::LongLong : Size::Long;
      ++p;
    } else if (*p == 'w') {
      conv.size = Size::Wide;
      ++p;
    } else if (*p == 'L') {
      conv.size = Size::LongDouble;
      ++p;
    } else if (*p == 'I') {
      ++p;
      if (p[0] == '6' && p[1] == '4') {
        conv.size = Size::LongLong;
        p += 2;
      } else if (p[0] == '3' && p[1] == '2') {
        conv.size = Size::Int32;
        p += 2;
      } else {
        conv.size = Size::PtrSize;
      }
    } else {
      return p;
    }
  }
}

std::string HostFlags(const Conversion& conv, bool withZero) {
  std::string flags;
  if (conv.left) flags += '-';
  if (conv.plus) flags += '+';
  if (conv.space) flags += ' ';
  if (conv.alternate) flags += '#';
  if (withZero && conv.zero) flags += '0';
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
void AppendPadded(std::string& out, std::string_view text, int units, const Conversion& conv) {
  int padding = conv.width - units;
  if (padding > 0 && !conv.left) out.append(static_cast<size_t>(padding), conv.zero ? '0' : ' ');
  out.append(text);
  if (padding > 0 && conv.left) out.append(static_cast<size_t>(padding), ' ');
}

// Puts zeros between the sign and the digits, or blanks in front, up to the field width.
void AppendNumberPadded(std::string& out, const std::string& number, const Conversion& conv, bool zeroAllowed) {
  int padding = conv.width - static_cast<int>(number.size());
  if (padding <= 0) {
    out += number;
  } else if (conv.left) {
    out += number;
    out.append(static_cast<size_t>(padding), ' ');
  } else if (conv.zero && zeroAllowed) {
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
    case Size::Short:
      return static_cast<short>(va_arg(args.list, int));
    case Size::LongLong:
      return va_arg(args.list, long long);
    case Size::PtrSize:
      return va_arg(args.list, intptr_t);
    default:
      return va_arg(args.list, int);  // int, and LONG, which is 32 bits
  }
}

unsigned long long ReadUnsigned(Arguments& args, Size size) {
  switch (size) {
    case Size::Short:
      return static_cast<unsigned short>(va_arg(args.list, int));
    case Size::LongLong:
      return va_arg(args.list, unsigned long long);
    case Size::PtrSize:
      return va_arg(args.list, uintptr_t);
    default:
      return va_arg(args.list, unsigned int);  // unsigned, and DWORD, which is 32 bits
  }
}

std::string HostSpec(const Conversion& conv, bool withZero, const char* length, char type) {
  std::string host = "%" + HostFlags(conv, withZero);
  if (conv.width > 0) host += std::to_string(conv.width);
  if (conv.precision >= 0) host += "." + std::to_string(conv.precision);
  return host + length + type;
}

void FormatInteger(std::string& out, const Conversion& conv, Arguments& args) {
  if (conv.type == 'd' || conv.type == 'i') {
    AppendHost(out, HostSpec(conv, true, "ll", 'd'), ReadSigned(args, conv.size));
  } else {
    AppendHost(out, HostSpec(conv, true, "ll", conv.type), ReadUnsigned(args, conv.size));
  }
}

// %p: upper-case hexadecimal with every digit of the pointer and no prefix.
void FormatPointer(std::string& out, const Conversion& conv, Arguments& args) {
  Conversion pointer = conv;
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
std::string SpecialNumber(double value, const Conversion& conv) {
  bool negative = std::signbit(value);
  std::string body = std::isinf(value) ? "#INF" : IsIndeterminate(value) ? "#IND" : "#QNAN";
  std::string number = negative ? "-" : conv.plus ? "+" : conv.space ? " " : "";
  char type = static_cast<char>(conv.type | 0x20);
  if (type == 'g') return number + "1." + body;
  size_t digits = conv.precision < 0 ? 6 : static_cast<size_t>(conv.precision);
  body.resize(digits, '0');
  number += digits > 0 || conv.alternate ? "1." + body : "1";
  if (type == 'e') number += conv.type == 'E' ? "E+000" : "e+000";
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

std::string RealText(double value, const Conversion& conv) {
  Decimal decimal = ToDecimal(value);
  int precision = conv.precision < 0 ? 6 : conv.precision;
  std::string text;
  switch (conv.type) {
    case 'f':
      RoundTo(decimal, decimal.exponent + 1 + precision);
      if (IsZero(decimal)) decimal.exponent = 0;
      text = FixedText(decimal, precision, conv.alternate);
      break;
    case 'e':
    case 'E':
      RoundTo(decimal, precision + 1);
      text = ExponentText(decimal, precision, conv.alternate, conv.type);
      break;
    default: {  // 'g', 'G': the shorter of the two forms for that many significant digits
      int significant = precision == 0 ? 1 : precision;
      RoundTo(decimal, significant);
      int exponent = IsZero(decimal) ? 0 : decimal.exponent;
      if (exponent < -4 || exponent >= significant) {
        text = ExponentText(decimal, significant - 1, conv.alternate, conv.type == 'G' ? 'E' : 'e');
      } else {
        text = FixedText(decimal, significant - 1 - exponent, conv.alternate);
      }
      if (!conv.alternate) StripTrailingZeros(text);
    }
  }
  std::string sign = decimal.negative ? "-" : conv.plus ? "+" : conv.space ? " " : "";
  return sign + text;
}

void FormatReal(std::string& out, const Conversion& conv, Arguments& args) {
  double value = va_arg(args.list, double);  // the MS long double is a double: %Lf reads a double as well
  if (std::isfinite(value)) {
    AppendNumberPadded(out, RealText(value, conv), conv, true);
  } else {
    AppendNumberPadded(out, SpecialNumber(value, conv), conv, false);
  }
}

bool IsWideText(const Conversion& conv) {
  bool upper = conv.type == 'S' || conv.type == 'C';
  if (conv.size == Size::Short) return false;
  if (conv.size == Size::Long || conv.size == Size::Wide) return true;
  return upper;  // in the narrow printf, %S and %C are the wide forms
}

void FormatCharacter(std::string& out, const Conversion& conv, Arguments& args) {
  if (IsWideText(conv)) {
    WCHAR wide = static_cast<WCHAR>(va_arg(args.list, int));
    std::string text = PfWideToAnsi(&wide, 1);
    AppendPadded(out, text, static_cast<int>(text.size()), conv);
  } else {
    char narrow = static_cast<char>(va_arg(args.list, int));
    AppendPadded(out, std::string_view(&narrow, 1), 1, conv);
  }
}

void FormatString(std::string& out, const Conversion& conv, Arguments& args) {
  size_t limit = conv.precision < 0 ? SIZE_MAX : static_cast<size_t>(conv.precision);
  if (IsWideText(conv)) {
    static const WCHAR kNull[] = u"(null)";
    const WCHAR* text = va_arg(args.list, const WCHAR*);
    if (!text) text = kNull;
    size_t count = 0;
    while (count < limit && text[count]) ++count;
    // The field is padded by the count of WCHARs, not of the bytes they become.
    AppendPadded(out, PfWideToAnsi(text, static_cast<int>(count)), static_cast<int>(count), conv);
  } else {
    const char* text = va_arg(args.list, const char*);
    if (!text) text = "(null)";  // the precision cuts this text too
    size_t count = 0;
    while (count < limit && text[count]) ++count;
    AppendPadded(out, std::string_view(text, count), static_cast<int>(count), conv);
  }
}

// Formats one conversion; false for a character that is no conversion (the MS runtime then writes it as text).
bool FormatConversion(std::string& out, const Conversion& conv, Arguments& args) {
  switch (conv.type) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      FormatInteger(out, conv, args);
      return true;
    case 'p':
      FormatPointer(out, conv, args);
      return true;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      FormatReal(out, conv, args);
      return true;
    case 'c':
    case 'C':
      FormatCharacter(out, conv, args);
      return true;
    case 's':
    case 'S':
      FormatString(out, conv, args);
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
    Conversion conv;
    p = ParseFlags(p, conv);
    p = ParseWidthAndPrecision(p, conv, args);
    p = ParseSize(p, conv);
    if (!*p) break;
    conv.type = *p++;
    if (conv.type == 'n') {
      // Writing through an argument is not supported: the conversion stays in the text, its pointer is skipped.
      va_arg(args.list, void*);
      out.append(start, static_cast<size_t>(p - start));
      PfLog("printf-style format: %%n is not supported (format \"%s\")", format);
    } else if (!FormatConversion(out, conv, args)) {
      out += conv.type;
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
