// The _mbs* functions on GBK text whose trail bytes are '\' (0x5C) or letters: searches and case changes must
// step over them.
#include <gtest/gtest.h>
#include <mbstring.h>

#include <string>

namespace {

// GBK "乗" is 81 5C (trail '\'), "乤" is 81 61 (trail 'a'), "乢" is 81 41 (trail 'A').
const char kTrailBackslashBytes[] = "\x81\x5C";
const char kTrailLowerA[] = "\x81\x61";
const char kTrailUpperA[] = "\x81\x41";

// Drops const and returns a pointer into the string's own buffer, so writes by _mbslwr and _mbsupr
// land in the caller's string. A temporary made from a literal lives only to the end of the full
// expression.
unsigned char* U(const std::string& s) { return reinterpret_cast<unsigned char*>(const_cast<char*>(s.c_str())); }

// Byte offset of a hit, or -1 for null, so that a miss differs from a hit at 0. It subtracts
// pointers, so s must be the very string that was searched.
long Offset(const unsigned char* found, const std::string& s) {
  return found ? long(found - reinterpret_cast<const unsigned char*>(s.c_str())) : -1;
}

}  // namespace

TEST(MbString, LeadAndTrailBytes) {
  EXPECT_TRUE(_ismbblead(0x81));
  EXPECT_TRUE(_ismbblead(0xFE));
  EXPECT_FALSE(_ismbblead(0x80));
  EXPECT_FALSE(_ismbblead(0xFF));
  EXPECT_TRUE(_ismbbtrail(0x40));
  // 0x5C lies inside the trail range, so the byte alone does not tell a separator from half a
  // character.
  EXPECT_TRUE(_ismbbtrail('\\'));
  EXPECT_FALSE(_ismbbtrail(0x7F));
  EXPECT_FALSE(_ismbbtrail(0x3F));
}

TEST(MbString, SearchesSkipTrailBytes) {
  std::string path = std::string("C:") + kTrailBackslashBytes + "x\\" + kTrailLowerA + "a";
  // offsets:                      0-1    2-3 (81 5C)     4 5       6-7 (81 61)  8
  struct Case {
    // Values above 0xFF name a double-byte character with its lead byte in the high half: 0x815C
    // is found at offset 2. Zero finds the terminator, at offset 9.
    unsigned int c;
    long first;
    long last;
  } cases[] = {
      {'\\', 5, 5}, {'a', 8, 8}, {0x815C, 2, 2}, {0x8161, 6, 6}, {'q', -1, -1}, {0, 9, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.first, Offset(_mbschr(U(path), c.c), path)) << std::hex << c.c;
    EXPECT_EQ(c.last, Offset(_mbsrchr(U(path), c.c), path)) << std::hex << c.c;
  }
  EXPECT_EQ(5, Offset(_mbsstr(U(path), U("\\")), path));
  EXPECT_EQ(8, Offset(_mbsstr(U(path), U("a")), path));
  EXPECT_EQ(4, Offset(_mbsstr(U(path), U("x\\")), path));
  EXPECT_EQ(-1, Offset(_mbsstr(U(path), U("\\x")), path));  // '\' 'x' only across a character boundary
  EXPECT_EQ(0, Offset(_mbsstr(U(path), U("")), path));
}

TEST(MbString, WalkingByCharacters) {
  std::string text = std::string("a") + kTrailBackslashBytes + "b";
  const unsigned char* p = U(text);
  EXPECT_EQ(p + 1, _mbsinc(p));
  EXPECT_EQ(p + 3, _mbsinc(p + 1));
  // The byte before p + 3 is the trail 5C, so one character back is two bytes, not one.
  EXPECT_EQ(p + 1, _mbsdec(p, p + 3));
  EXPECT_EQ(p, _mbsdec(p, p + 1));
  EXPECT_EQ(nullptr, _mbsdec(p, p));
  EXPECT_EQ(3u, _mbslen(p));
  EXPECT_EQ(0x815Cu, _mbsnextc(p + 1));
  // Two characters are one byte for 'a' and two for 81 5C, hence 3.
  EXPECT_EQ(p + 3, _mbsninc(p, 2));
  // A lead byte cut off by the terminator counts as a single byte.
  std::string broken = "a\x81";
  EXPECT_EQ(2u, _mbslen(U(broken)));
}

TEST(MbString, CaseChangesLeaveDoubleByteCharactersAlone) {
  std::string lower = std::string("Ab") + kTrailUpperA + "Z" + kTrailLowerA;
  // Folding byte by byte would turn 81 41 into 81 61, which is another character.
  _mbslwr(U(lower));
  EXPECT_EQ(std::string("ab") + kTrailUpperA + "z" + kTrailLowerA, lower);
  std::string upper = std::string("Ab") + kTrailLowerA + "z" + kTrailUpperA;
  _mbsupr(U(upper));
  EXPECT_EQ(std::string("AB") + kTrailLowerA + "Z" + kTrailUpperA, upper);
}

TEST(MbString, Comparisons) {
  // Named strings, because the table keeps their c_str() pointers until the loop ends.
  std::string upperTrail = std::string("X") + kTrailUpperA;
  std::string lowerTrail = std::string("x") + kTrailLowerA;
  struct Case {
    const char* a;
    const char* b;
    int icmp;
    int cmp;
  } cases[] = {
      {"Layer", "LAYER", 0, 1},
      {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1},
      {"图层", "图层", 0, 0},
      {upperTrail.c_str(), lowerTrail.c_str(), -1, -1},  // trail bytes are never folded
      {"a", "\x81\x40", -1, -1},                         // single bytes sort before double-byte characters
  };
  for (const Case& c : cases) {
    // Only the sign of a comparison result is specified, so the size is dropped before comparing.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    EXPECT_EQ(c.icmp, sign(_mbsicmp(U(c.a), U(c.b)))) << c.a << " " << c.b;
    EXPECT_EQ(c.cmp, sign(_mbscmp(U(c.a), U(c.b)))) << c.a << " " << c.b;
  }
  EXPECT_EQ(0, _mbsnbicmp(U("ABCdef"), U("abcXYZ"), 3));
  EXPECT_NE(0, _mbsnbicmp(U("ABCdef"), U("abcXYZ"), 4));
  // Counts bytes: four cover the two double-byte characters, and the differing fifth byte is not
  // reached.
  EXPECT_EQ(0, _mbsnbcmp(U("图层A"), U("图层B"), 4));
  EXPECT_EQ(0, _mbsnicmp(U("图层a"), U("图层B"), 2));  // counts characters
}
