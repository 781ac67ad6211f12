// The MS C runtime's path, comparison and number-text functions that glibc does not have.
#include <crtms.h>
#include <windows.h>

#include <errno.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "kernel/hostfile.h"
#include "kernel/winpath.h"

namespace {

// Splits and joins paths, resolves them to absolute form, compares and case-changes text byte by
// byte, writes integers in a radix, and tests file access. Code that looks for a path separator
// steps over GBK pairs, because a trail byte can have the value of a backslash. The number
// functions all end in UnsignedToText, most of them through SignedToText, which settles sign and
// width first. No state is kept between calls; _fullpath and _access report failures through
// errno, while the text functions work straight on the caller's buffers.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The capacity counts the terminator and must be at least 1; a longer part is cut to capacity - 1
// bytes. A null output means the caller does not want that part.
void CopyPart(char* out, const char* begin, const char* end, size_t capacity) {
  if (!out) return;
  size_t length = size_t(end - begin);
  if (length >= capacity) length = capacity - 1;
  std::memcpy(out, begin, length);
  out[length] = '\0';
}

// The last byte of a text that is a whole character (not a trail byte).
char LastCharacter(const char* text) {
  char last = '\0';
  for (const char* p = text; *p; ++p) {
    if (pf::IsGbkLead(static_cast<unsigned char>(*p)) && p[1]) {
      // A double-byte character clears the result, so a text ending in one whose trail byte equals
      // a backslash does not pass for one ending in a separator.
      last = '\0';
      ++p;
    } else {
      last = *p;
    }
  }
  return last;
}

char LowerByte(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
char UpperByte(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

// The buffer has no length argument: the caller must leave room for the sign, the digits and the
// terminator. A radix outside 2 to 36 gives an empty text.
char* UnsignedToText(ULONGLONG value, bool negative, char* buffer, int radix) {
  if (!buffer) return nullptr;
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    return buffer;
  }
  // Radix 2 needs the most room, 64 digits for a 64-bit value.
  char digits[72];
  size_t count = 0;
  // Digits come out lowest first and are copied back in reverse. The body runs before the test, so
  // zero still gives "0".
  do {
    int digit = int(value % unsigned(radix));
    digits[count++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= unsigned(radix);
  } while (value);
  char* p = buffer;
  if (negative) *p++ = '-';
  while (count) *p++ = digits[--count];
  *p = '\0';
  return buffer;
}

// Decimal texts carry a sign; other radixes show the two's complement bits of the value's width.
template <typename Signed, typename Unsigned>
char* SignedToText(Signed value, char* buffer, int radix) {
  // Subtracting in unsigned arithmetic also handles the lowest value, whose negation does not fit
  // its signed type: -2147483648 becomes 2147483648 with a sign in front.
  if (radix == 10 && value < 0) return UnsignedToText(ULONGLONG(0) - ULONGLONG(LONGLONG(value)), true, buffer, radix);
  // Going through Unsigned first keeps the width: an int of -1 in radix 16 gives "ffffffff", not
  // sixteen digits.
  return UnsignedToText(Unsigned(value), false, buffer, radix);
}

}  // namespace

// Each part keeps its punctuation, so the parts join back into the path: "C:\dir\a.tar.gz" gives
// "C:", "\dir\", "a.tar" and ".gz". A null path is split as an empty one.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  const char* p = path ? path : "";
  const char* rest = p;
  if (p[0] && p[1] == ':') rest = p + 2;
  CopyPart(drive, p, rest, _MAX_DRIVE);
  const char* lastSeparator = nullptr;
  const char* lastDot = nullptr;
  for (const char* q = rest; *q; ++q) {
    if (pf::IsGbkLead(static_cast<unsigned char>(*q)) && q[1]) {
      ++q;
    } else if (IsSeparator(*q)) {
      lastSeparator = q;
    } else if (*q == '.') {
      lastDot = q;
    }
  }
  const char* nameStart = lastSeparator ? lastSeparator + 1 : rest;
  const char* end = rest + std::strlen(rest);
  // A dot inside a directory name is no extension: in "\a.b\file" the last dot lies before the
  // name, so the extension is empty.
  if (!lastDot || lastDot < nameStart) lastDot = end;
  CopyPart(dir, rest, nameStart, _MAX_DIR);
  CopyPart(fname, nameStart, lastDot, _MAX_FNAME);
  CopyPart(ext, lastDot, end, _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  // The result is built apart and copied last, so the parts may point into the output buffer.
  std::string text;
  if (drive && *drive) {
    text += drive[0];
    text += ':';
  }
  if (dir && *dir) {
    text += dir;
    if (!IsSeparator(LastCharacter(dir))) text += '\\';
  }
  if (fname) text += fname;
  if (ext && *ext) {
    if (*ext != '.') text += '.';
    text += ext;
  }
  // The output buffer must hold _MAX_PATH bytes; longer results are cut, leaving room for the
  // terminator.
  if (text.size() >= _MAX_PATH) text.resize(_MAX_PATH - 1);
  std::memcpy(path, text.c_str(), text.size() + 1);
}

// With a null absPath the result is allocated with malloc, and the caller must free it.
char* _fullpath(char* absPath, const char* relPath, size_t maxLength) {
  std::string full;
  if (!relPath || !*relPath) {
    char current[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    full = current;
  } else {
    char buffer[MAX_PATH];
    DWORD length = GetFullPathNameA(relPath, MAX_PATH, buffer, nullptr);
    // When the buffer is too small the call returns the size it needs, so a large length is a
    // failure as well as zero.
    if (length == 0 || length >= MAX_PATH) {
      errno = length == 0 ? EINVAL : ERANGE;
      return nullptr;
    }
    full = buffer;
  }
  if (!absPath) {
    // An allocated buffer has at least _MAX_PATH bytes, even if the caller asked for fewer.
    maxLength = maxLength > _MAX_PATH ? maxLength : _MAX_PATH;
    if (full.size() + 1 > maxLength) {
      errno = ERANGE;
      return nullptr;
    }
    absPath = static_cast<char*>(malloc(maxLength));
    if (!absPath) {
      errno = ENOMEM;
      return nullptr;
    }
  } else if (full.size() + 1 > maxLength) {
    errno = ERANGE;
    return nullptr;
  }
  std::memcpy(absPath, full.c_str(), full.size() + 1);
  return absPath;
}

int _stricmp(const char* string1, const char* string2) {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(string1);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(string2);
  for (;; ++a, ++b) {
    // Only ASCII letters are folded, and to lower case, which affects the order: "_" (95) sorts
    // before "A" (taken as 97). The unsigned casts put bytes from 0x80 up after ASCII.
    int ca = static_cast<unsigned char>(LowerByte(char(*a)));
    int cb = static_cast<unsigned char>(LowerByte(char(*b)));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int _strnicmp(const char* string1, const char* string2, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int ca = static_cast<unsigned char>(LowerByte(string1[i]));
    int cb = static_cast<unsigned char>(LowerByte(string2[i]));
    // Equal terminators end the comparison, so a count beyond the texts reads nothing past them.
    if (ca != cb || ca == 0) return ca - cb;
  }
  return 0;
}

char* _strlwr(char* str) {
  for (char* p = str; p && *p; ++p) *p = LowerByte(*p);
  return str;
}

char* _strupr(char* str) {
  for (char* p = str; p && *p; ++p) *p = UpperByte(*p);
  return str;
}

char* _itoa(int value, char* buffer, int radix) { return SignedToText<int, unsigned int>(value, buffer, radix); }

char* _ltoa(LONG value, char* buffer, int radix) { return SignedToText<LONG, ULONG>(value, buffer, radix); }

char* _ultoa(ULONG value, char* buffer, int radix) { return UnsignedToText(value, false, buffer, radix); }

char* _i64toa(LONGLONG value, char* buffer, int radix) {
  return SignedToText<LONGLONG, ULONGLONG>(value, buffer, radix);
}

int _access(const char* path, int mode) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return -1;
  }
  // Read permission is always given on Windows; write is refused by the read-only attribute of a file.
  if ((mode & 2) && (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EACCES;
    return -1;
  }
  return 0;
}
