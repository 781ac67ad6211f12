// The kernel's string functions for ANSI texts. lstrcmpi folds single-byte letters only, stepping over GBK
// characters; the word-sort ordering of punctuation that the Windows locale applies is not reproduced.
#include <windows.h>

#include <mbstring.h>

#include <cstring>

namespace {

const unsigned char* Bytes(LPCSTR text) { return reinterpret_cast<const unsigned char*>(text); }

}  // namespace

int lstrlenA(LPCSTR lpString) { return lpString ? static_cast<int>(std::strlen(lpString)) : 0; }

LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  return std::strcpy(lpString1, lpString2);
}

LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  if (!lpString1 || !lpString2 || iMaxLength <= 0) return lpString1;
  size_t length = std::strlen(lpString2);
  size_t copied = length < size_t(iMaxLength - 1) ? length : size_t(iMaxLength - 1);
  std::memcpy(lpString1, lpString2, copied);
  lpString1[copied] = '\0';
  return lpString1;
}

LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  return std::strcat(lpString1, lpString2);
}

int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) {
  return _mbscmp(Bytes(lpString1 ? lpString1 : ""), Bytes(lpString2 ? lpString2 : ""));
}

int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
  return _mbsicmp(Bytes(lpString1 ? lpString1 : ""), Bytes(lpString2 ? lpString2 : ""));
}
