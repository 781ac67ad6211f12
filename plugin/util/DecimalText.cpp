// Decimal numbers and the runtime's spellings of infinities and NaN.
#include "DecimalText.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Finds by hand how far a number reaches and gives only that stretch to the C library. A token is
// first tried as a special spelling and then as a decimal, and is accepted when nothing but blanks
// follows. The special spellings must come first: as a decimal, "1.#INF" would end after "1." and
// be rejected at the "#".
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "[sign]1.#INF", "#IND", "#QNAN" or "#SNAN", then zeros and an optional "e+000": the length, or 0.
size_t SpecialLength(const char* text, double& value) {
  size_t at = 0;
  const bool negative = text[at] == '-';
  if (text[at] == '+' || text[at] == '-') ++at;
  if (std::strncmp(text + at, "1.#", 3) != 0) return 0;
  at += 3;
  static const struct {
    const char* name;
    bool infinite;
  } kinds[] = {{"INF", true}, {"IND", false}, {"QNAN", false}, {"SNAN", false}};
  for (const auto& kind : kinds) {
    const size_t length = std::strlen(kind.name);
    if (std::strncmp(text + at, kind.name, length) != 0) continue;
    at += length;
    while (text[at] == '0') ++at;
    if ((text[at] == 'e' || text[at] == 'E') && (text[at + 1] == '+' || text[at + 1] == '-')) {
      size_t exponent = at + 2;
      while (IsAsciiDigit(text[exponent])) ++exponent;
      // The exponent counts only with a digit after its sign: "1.#INF000e+000" gives length 14,
      // while "1.#INFe+" stops at 6.
      if (exponent > at + 2) at = exponent;
    }
    value = kind.infinite ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    if (negative) value = -value;
    return at;
  }
  return 0;
}

}  // namespace

double ReadLeadingDecimal(const char* p, int& consumed) {
  int i = 0;
  while (p[i] == ' ' || p[i] == '\t') ++i;
  int start = i;
  if (p[i] == '+' || p[i] == '-') ++i;
  int mantissaDigits = 0;
  for (; IsAsciiDigit(p[i]); ++i) ++mantissaDigits;
  if (p[i] == '.')
    for (++i; IsAsciiDigit(p[i]); ++i) ++mantissaDigits;
  // Digits on either side of the dot suffice, so "5." and ".5" are numbers, but a lone sign or dot
  // is not.
  if (mantissaDigits == 0) {
    consumed = 0;
    return 0.0;
  }
  if (p[i] == 'e' || p[i] == 'E') {
    // The exponent is tried on a second index, so in "2em" the number ends before the "e".
    int j = i + 1;
    if (p[j] == '+' || p[j] == '-') ++j;
    if (IsAsciiDigit(p[j])) {
      while (IsAsciiDigit(p[j])) ++j;
      i = j;
    }
  }
  // Leading blanks are counted too: " 12x" gives 3.
  consumed = i;
  // The C library reads the decimal part alone exactly as far as it goes.
  return atof(std::string(p + start, i - start).c_str());
}

bool ReadNumberToken(const char* token, double& value) {
  size_t start = 0;
  while (token[start] == ' ' || token[start] == '\t') ++start;
  size_t length = SpecialLength(token + start, value);
  if (length == 0) {
    int used = 0;
    // The output is written even if the token is then rejected: "12x" leaves 12 in it and answers
    // false.
    value = ReadLeadingDecimal(token + start, used);
    length = static_cast<size_t>(used);
  }
  if (length == 0) return false;
  size_t end = start + length;
  while (token[end] == ' ' || token[end] == '\t') ++end;
  return token[end] == '\0';
}
