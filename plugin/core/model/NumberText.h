// Numbers written as the cabling model stores them as text: integers as "%d", reals as "%f" and port names as
// "port_%d", written without a format string, since a placement writes thousands of them.
#pragma once

#include <afx.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

// The texts of the counts, kinds and indexes that devices and ports hold, made once and shared: a placement writes
// the same few small numbers thousands of times. They go when the module is unloaded; a text still sharing one keeps
// its own hold on the characters.
const int kSharedNumbers = 32;

struct CSharedNumberTexts {
  CString texts[kSharedNumbers];
};

inline const CString* SharedDecimalTexts() {
  static const CSharedNumberTexts shared = [] {
    CSharedNumberTexts made;
    for (int i = 0; i < kSharedNumbers; ++i) {
      char szText[8];
      const std::to_chars_result end = std::to_chars(szText, szText + sizeof(szText), i);
      made.texts[i].SetString(szText, int(end.ptr - szText));
    }
    return made;
  }();
  return shared.texts;
}

inline const CString* SharedPortNames() {
  static const CSharedNumberTexts shared = [] {
    CSharedNumberTexts made;
    for (int i = 0; i < kSharedNumbers; ++i) made.texts[i] = "port_" + SharedDecimalTexts()[i];
    return made;
  }();
  return shared.texts;
}

inline CString DecimalText(long n) {
  if (n >= 0 && n < kSharedNumbers) return SharedDecimalTexts()[n];
  char szText[24];
  const std::to_chars_result end = std::to_chars(szText, szText + sizeof(szText), n);
  return CString(szText, int(end.ptr - szText));
}

// Six decimals, as "%f"; the runtime's own text for what is not a finite number. bExact tells whether the text is
// the value itself, digit for digit, so that reading it back gives d again.
inline CString RealText(double d, bool& bExact) {
  bExact = false;
  if (!std::isfinite(d)) {
    CString strText;
    strText.Format("%f", d);
    return strText;
  }
  // A value that is a whole number of millionths, exactly (as most positions are), is written digit by digit:
  // "%f" shows it without rounding.
  const double dMillionths = d * 1e6;
  if (std::fabs(dMillionths) < 9007199254740992.0 && dMillionths == std::trunc(dMillionths) &&
      std::fma(d, 1e6, -dMillionths) == 0.0) {
    bExact = true;
    if (dMillionths == 0.0 && !std::signbit(d)) {
      static const CString strZero("0.000000");  // shared by every zero
      return strZero;
    }
    char szText[32];
    char* p = szText + sizeof(szText);
    unsigned long long u = (unsigned long long)std::fabs(dMillionths);
    for (int i = 0; i < 6; ++i, u /= 10) *--p = char('0' + u % 10);
    *--p = '.';
    do {
      *--p = char('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (std::signbit(d)) *--p = '-';
    return CString(p, int(szText + sizeof(szText) - p));
  }
  char szText[400];  // the widest double has 309 digits before the point
  const std::to_chars_result end = std::to_chars(szText, szText + sizeof(szText), d, std::chars_format::fixed, 6);
  return CString(szText, int(end.ptr - szText));
}

inline CString RealText(double d) {
  bool bExact = false;
  return RealText(d, bExact);
}

inline CString PortNameText(int iIndex) {
  if (iIndex >= 0 && iIndex < kSharedNumbers) return SharedPortNames()[iIndex];
  char szText[32] = "port_";
  const std::to_chars_result end = std::to_chars(szText + 5, szText + sizeof(szText), iIndex);
  return CString(szText, int(end.ptr - szText));
}

// A number text as atof reads it. A text that is one number and nothing else, as these writers make them, is read
// by the faster exact parser, which gives the same double; anything else is left to atof.
inline double NumberOf(const CString& strText) {
  const char* const psz = strText;
  const char* const pszEnd = psz + strText.GetLength();
  double d = 0.0;
  const std::from_chars_result read = std::from_chars(psz, pszEnd, d);
  return read.ec == std::errc() && read.ptr == pszEnd ? d : std::atof(psz);
}
