// Numbers written as the cabling model stores them as text: integers as "%d", reals as "%f" and port names as
// "port_%d", written without a format string, since a placement writes thousands of them.
#pragma once

#include <afx.h>

#include <charconv>
#include <cmath>

inline CString DecimalText(long n) {
  char szText[24];
  const std::to_chars_result end = std::to_chars(szText, szText + sizeof(szText), n);
  return CString(szText, int(end.ptr - szText));
}

// Six decimals, as "%f"; the runtime's own text for what is not a finite number.
inline CString RealText(double d) {
  if (!std::isfinite(d)) {
    CString strText;
    strText.Format("%f", d);
    return strText;
  }
  char szText[400];  // the widest double has 309 digits before the point
  const std::to_chars_result end = std::to_chars(szText, szText + sizeof(szText), d, std::chars_format::fixed, 6);
  return CString(szText, int(end.ptr - szText));
}

inline CString PortNameText(int iIndex) {
  char szText[32] = "port_";
  const std::to_chars_result end = std::to_chars(szText + 5, szText + sizeof(szText), iIndex);
  return CString(szText, int(end.ptr - szText));
}
