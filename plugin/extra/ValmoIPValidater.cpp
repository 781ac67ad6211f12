// CValmoIPValidater.
#include "ValmoIPValidater.h"

namespace {

const int kOctets = 4;
const int kMaxOctetDigits = 3;
const int kMaxOctet = 255;

}  // namespace

CValmoIPValidater::CValmoIPValidater() {}

CValmoIPValidater::~CValmoIPValidater() {}

bool CValmoIPValidater::IsValidIP(CString text) {
  const char* p = text;
  for (int octet = 0; octet < kOctets; ++octet) {
    // A text that ends early fails here on its terminator, before anything beyond it is read.
    if (octet > 0 && *p++ != '.') return false;
    int digits = 0;
    int value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      // Stopping at the fourth digit keeps value at 999 or less, so it cannot overflow.
      if (++digits > kMaxOctetDigits) return false;
      value = value * 10 + (*p - '0');
    }
    if (digits == 0 || value > kMaxOctet) return false;
  }
  // Rejects trailing text, such as the ".5" in "1.2.3.4.5".
  return *p == '\0';
}

CString CValmoIPValidater::FormatIP(int a, int b, int c, int d) {
  CString text;
  text.Format("%d.%d.%d.%d", a, b, c, d);
  return text;
}
