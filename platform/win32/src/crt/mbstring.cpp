// The MS C runtime's _mbs* functions for code page 936: every walk steps over double-byte characters, so a trail
// byte that happens to be '\' or a letter is never found, compared alone or case-changed.
#include <mbstring.h>

#include <cstring>

#include "kernel/gbk.h"

namespace {

// Walks, searches, compares and case-changes GBK text one character at a time. Nearly everything
// rests on Next, which finds the following character, and CharAt, which gives the current one as a
// number; both need a pointer to the start of a character, since a trail byte taken alone can look
// like a lead or a letter. The comparison functions differ only in the limits and case flag they
// hand to CompareCharacters, and the two case functions share one in-place loop. Nothing is stored
// between calls.
bool IsLead(unsigned char c) { return pf::IsGbkLead(c); }

// A lead byte followed by the terminator is a broken character: it counts as a single byte.
bool IsDoubleByte(const unsigned char* p) { return IsLead(p[0]) && p[1] != 0; }

// At the terminator this would step past the end, so loops test for zero before calling it.
const unsigned char* Next(const unsigned char* p) { return p + (IsDoubleByte(p) ? 2 : 1); }

// The lead byte becomes the high byte: 0xB0 0xA1 gives 0xB0A1. Double-byte values are thus above
// 0xFF and cannot equal a single byte or be taken for an ASCII letter when case is folded.
unsigned int CharAt(const unsigned char* p) { return IsDoubleByte(p) ? (unsigned(p[0]) << 8) | p[1] : p[0]; }

unsigned int LowerSingleByte(unsigned int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Reduces a difference to -1, 0 or 1.
int Sign(long difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

// Compares characters up to `maxChars` characters or `maxBytes` bytes, whichever ends first.
int CompareCharacters(const unsigned char* a, const unsigned char* b, size_t maxChars, size_t maxBytes,
                      bool ignoreCase) {
  // Counts the bytes of the first text; while the characters match, the second has advanced
  // equally.
  size_t bytes = 0;
  for (size_t chars = 0; chars < maxChars && bytes < maxBytes; ++chars) {
    unsigned int ca = CharAt(a);
    unsigned int cb = CharAt(b);
    size_t width = IsDoubleByte(a) ? 2 : 1;
    // With a limit of 2 bytes, 'A' 0xB0 0xA1 and 'A' 0xB0 0xA2 compare equal: after 'A' one byte
    // is left, so only the two 0xB0 are compared.
    if (bytes + width > maxBytes) {  // the byte limit cuts a double-byte character: its lead byte alone counts
      ca = a[0];
      cb = b[0];
    }
    if (ignoreCase) {
      ca = LowerSingleByte(ca);
      cb = LowerSingleByte(cb);
    }
    if (ca != cb) return Sign(long(ca) - long(cb));
    // Both texts end here; going on would read past their terminators.
    if (ca == 0) return 0;
    bytes += width;
    a = Next(a);
    b = Next(b);
  }
  return 0;
}

// The case change is a template argument working on one byte. Changed letters remain single bytes,
// so the text keeps its length and Next still steps correctly after the write.
template <unsigned int (*Change)(unsigned int)>
unsigned char* ChangeSingleByteLetters(unsigned char* str) {
  if (!str) return nullptr;
  for (unsigned char* p = str; *p; p = const_cast<unsigned char*>(Next(p))) {
    if (!IsDoubleByte(p)) *p = static_cast<unsigned char>(Change(*p));
  }
  return str;
}

unsigned int UpperSingleByte(unsigned int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

}  // namespace

// The range test rejects values such as 0x1B0, which the cast alone would shorten to the lead byte
// 0xB0.
int _ismbblead(unsigned int c) { return IsLead(static_cast<unsigned char>(c)) && c <= 0xFF; }

int _ismbbtrail(unsigned int c) { return c <= 0xFF && pf::IsGbkTrail(static_cast<unsigned char>(c)); }

int _getmbcp() { return 936; }

unsigned char* _mbsinc(const unsigned char* current) {
  return current ? const_cast<unsigned char*>(Next(current)) : nullptr;
}

// A byte alone does not tell whether it is a lead or a trail, so the walk restarts from the
// beginning and remembers the last character that starts before current. The cost grows with the
// distance. There is nothing before start, which gives null.
unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current) {
  if (!start || !current || current <= start) return nullptr;
  const unsigned char* previous = start;
  for (const unsigned char* p = start; p < current; p = Next(p)) previous = p;
  return const_cast<unsigned char*>(previous);
}

// Counts characters, not bytes, and stops at the terminator if the text is shorter.
unsigned char* _mbsninc(const unsigned char* str, size_t count) {
  if (!str) return nullptr;
  while (count-- > 0 && *str) str = Next(str);
  return const_cast<unsigned char*>(str);
}

size_t _mbclen(const unsigned char* c) { return IsDoubleByte(c) ? 2 : 1; }

// Counts characters: 0xB0 0xA1 'A' has length 2.
size_t _mbslen(const unsigned char* str) {
  size_t count = 0;
  for (const unsigned char* p = str; *p; p = Next(p)) ++count;
  return count;
}

unsigned int _mbsnextc(const unsigned char* str) { return CharAt(str); }

// A double-byte character is sought by its combined value, as CharAt builds it. Searching for 0
// gives the terminator's position.
unsigned char* _mbschr(const unsigned char* str, unsigned int c) {
  const unsigned char* p = str;
  for (; *p; p = Next(p)) {
    if (CharAt(p) == c) return const_cast<unsigned char*>(p);
  }
  return c == 0 ? const_cast<unsigned char*>(p) : nullptr;
}

unsigned char* _mbsrchr(const unsigned char* str, unsigned int c) {
  const unsigned char* found = nullptr;
  const unsigned char* p = str;
  for (; *p; p = Next(p)) {
    if (CharAt(p) == c) found = p;
  }
  // For 0 the walk has ended on the terminator, which is the answer; otherwise null remains if
  // nothing matched.
  return const_cast<unsigned char*>(c == 0 ? p : found);
}

unsigned char* _mbsstr(const unsigned char* str, const unsigned char* strSearch) {
  size_t length = std::strlen(reinterpret_cast<const char*>(strSearch));
  if (length == 0) return const_cast<unsigned char*>(str);
  for (const unsigned char* p = str; *p; p = Next(p)) {
    // The bytes are compared only at character starts, so a match cannot begin on a trail byte.
    if (std::strncmp(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(strSearch), length) == 0) {
      return const_cast<unsigned char*>(p);
    }
  }
  return nullptr;
}

int _mbscmp(const unsigned char* string1, const unsigned char* string2) {
  // The value size_t(-1) means no limit; the comparison then ends at a difference or at the
  // terminators.
  return CompareCharacters(string1, string2, size_t(-1), size_t(-1), false);
}

int _mbsicmp(const unsigned char* string1, const unsigned char* string2) {
  return CompareCharacters(string1, string2, size_t(-1), size_t(-1), true);
}

// Here count limits characters, so a double-byte one uses up 1.
int _mbsncmp(const unsigned char* string1, const unsigned char* string2, size_t count) {
  return CompareCharacters(string1, string2, count, size_t(-1), false);
}

int _mbsnicmp(const unsigned char* string1, const unsigned char* string2, size_t count) {
  return CompareCharacters(string1, string2, count, size_t(-1), true);
}

// Here count limits bytes, so a double-byte character uses up 2 and may be cut at the end.
int _mbsnbcmp(const unsigned char* string1, const unsigned char* string2, size_t count) {
  return CompareCharacters(string1, string2, size_t(-1), count, false);
}

int _mbsnbicmp(const unsigned char* string1, const unsigned char* string2, size_t count) {
  return CompareCharacters(string1, string2, size_t(-1), count, true);
}

// Changes the caller's text in place and returns it; null gives null.
unsigned char* _mbslwr(unsigned char* str) { return ChangeSingleByteLetters<LowerSingleByte>(str); }

unsigned char* _mbsupr(unsigned char* str) { return ChangeSingleByteLetters<UpperSingleByte>(str); }
