// Tests of CValmoPub's text helpers: splitting, wildcard and comma-list matching and numbers in other bases, with
// code page 936 texts whose trail bytes look like separators or letters.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "MessageBoxes.h"
#include "ValmoPub.h"
#include "pfautomation.h"

// Double-byte characters whose trail byte is an ASCII character of interest.
#define GBK_TRAIL_BAR "亅"      // 81 7C: holds '|'
#define GBK_TRAIL_UPPER_A "丄"  // 81 41: holds 'A'
#define GBK_TRAIL_LOWER_A "乤"  // 81 61: holds 'a'
#define GBK_TRAIL_UPPER_B "丅"  // 81 42: holds 'B'
static_assert(sizeof(GBK_TRAIL_BAR) == 3 && GBK_TRAIL_BAR[1] == '|', "the build compiles literals to GBK");

namespace {

typedef std::vector<std::string> Lines;

Lines ToLines(const CStringArray& ary) {
  Lines lines;
  for (int i = 0; i < ary.GetSize(); ++i) lines.push_back(std::string(ary[i], ary[i].GetLength()));
  return lines;
}

}  // namespace

TEST(ValmoPubText, JudgeStrIsMatch) {
  struct Case {
    const char* pattern;
    const char* text;
    char wildcard;
    int expected;
  };
  const Case cases[] = {
      {"A?C", "ABC", '?', 1},
      {"A?C", "ABCD", '?', 0},
      {"ABC", "A?C", '?', 0},  // the wildcard counts only in the pattern
      {"abc", "ABC", '?', 0},
      {"", "", '?', 1},
      {"??", "表", '?', 1},  // one wildcard per byte
      {"?", "表", '?', 0},
      {"表?", "表x", '?', 1},
      {"表", "衣", '?', 0},
      // A pattern byte must not match half of a text's double-byte character, nor a trail byte act as wildcard.
      {"?A", GBK_TRAIL_UPPER_A, '?', 0},
      {GBK_TRAIL_UPPER_A, GBK_TRAIL_UPPER_B, 'A', 0},
      {"AA", GBK_TRAIL_UPPER_B, 'A', 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, CValmoPub::JudgeStrIsMatch(c.pattern, c.text, c.wildcard))
        << "pattern " << c.pattern << " text " << c.text;
  }
}

TEST(ValmoPubText, SplitStringAtLineEnds) {
  struct Case {
    const char* text;
    Lines lines;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\r\n", {"a"}},
      {"a\nb", {"a", "b"}},  // a bare line feed keeps every byte of its line
      {"ab\ncd\r\n", {"ab", "cd"}},
      {"\r\n\r\nx", {"", "", "x"}},
      {"a\n\nb\r", {"a", "", "b\r"}},
      {"", {}},
      {"表\r\n" GBK_TRAIL_BAR, {"表", GBK_TRAIL_BAR}},
  };
  for (const Case& c : cases) {
    CStringArray lines;
    lines.Add("kept");
    CValmoPub::SplitString(c.text, lines);
    Lines expected = {"kept"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(expected, ToLines(lines)) << "text " << c.text;
  }
}

TEST(ValmoPubText, SpliteStrToAryAtSeparators) {
  struct Case {
    const char* text;
    const char* separator;
    Lines pieces;
  };
  const Case cases[] = {
      {"a,b,,c", ",", {"a", "b", "", "c"}},
      {",a,b", ",", {",a,b"}},  // a separator at the very beginning keeps the text whole
      {"a,b", "", {"a,b"}},
      {"a,b,", ",", {"a", "b"}},
      {"", ",", {}},
      {"ab||cd||e", "||", {"ab", "cd", "e"}},
      {"表,衣", ",", {"表", "衣"}},
      // The separator's byte inside a double-byte character separates nothing.
      {"a" GBK_TRAIL_BAR "b|c", "|", {"a" GBK_TRAIL_BAR "b", "c"}},
      {GBK_TRAIL_UPPER_A "A" GBK_TRAIL_UPPER_A, "A", {GBK_TRAIL_UPPER_A, GBK_TRAIL_UPPER_A}},
  };
  for (const Case& c : cases) {
    CStringArray pieces;
    pieces.Add("kept");
    EXPECT_EQ(1, CValmoPub::SpliteStrToAry(c.text, c.separator, pieces));
    Lines expected = {"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(expected, ToLines(pieces)) << "text " << c.text << " separator " << c.separator;
  }
}

TEST(ValmoPubText, IsMatchApartInList) {
  struct Case {
    const char* list;
    const char* item;
    int ignoreCase;
    int expected;
  };
  const Case cases[] = {
      {"ab,cd", "CD", 1, 1},
      {"ab,cd", "CD", 0, 0},
      {"ab,cd", "cd", 0, 1},
      {"ab,cd", "b", 1, 0},
      {"ab,cd", "ab,cd", 0, 1},
      {"ab,,cd", "", 0, 1},
      {"ab,cd", "", 0, 0},
      {"AB,表", "ab", 1, 1},
      // Lower-casing leaves trail bytes alone: these are two different characters.
      {GBK_TRAIL_UPPER_A, GBK_TRAIL_LOWER_A, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, CValmoPub::IsMatchApart(CString(c.list), CString(c.item), c.ignoreCase))
        << "list " << c.list << " item " << c.item << " ignore case " << c.ignoreCase;
  }
}

TEST(ValmoPubText, IsMatchApartItem) {
  struct Case {
    const char* item;
    const char* list;
    bool expected;
  };
  const Case cases[] = {
      {"CD", "ab,cd", true},     {"ab", "ab", true},    {"b", "ab,cd", false},
      {" ab", "ab,cd", false},  // items are compared whole, untrimmed
      {"", "ab,,cd", true},      {"", "ab", false},     {"", "", true},
      {"ab,cd", "ab,cd", false}, {"表", "AB,表", true}, {GBK_TRAIL_LOWER_A, GBK_TRAIL_UPPER_A, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, CValmoPub::IsMatchApart(CString(c.item), CString(c.list)))
        << "item " << c.item << " list " << c.list;
  }
}

TEST(ValmoPubText, IsNumbericStr) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"", 1}, {"0123456789", 1}, {"1.2.3", 1}, {"-1", 0}, {"12a", 0}, {" 1", 0}, {"１", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, CValmoPub::IsNumbericStr(c.text)) << "text " << c.text;
}

TEST(ValmoPubText, OtherToDec) {
  const char* const kBadDigit = "输入的数字字符不正确！";
  const char* const kFraction = "不支持小数转换！";
  const std::string kLeadingZeros(400, '0');  // place values beyond any double
  struct Case {
    std::string text;
    unsigned int base;
    bool converted;
    int value;  // the value left behind, 77 when untouched
    const char* message;
  };
  const Case cases[] = {
      {"ff", 16, true, 255, nullptr},
      {"FF", 16, true, 255, nullptr},
      {"-101", 2, true, -5, nullptr},
      {"777", 8, true, 511, nullptr},
      {"2147483647", 10, true, INT_MAX, nullptr},
      {"-2147483648", 10, true, INT_MIN, nullptr},
      {"7fffffff", 16, true, INT_MAX, nullptr},
      {kLeadingZeros + "1", 16, true, 1, nullptr},
      {"19", 8, false, 8, kBadDigit},
      {"1g", 16, false, 16, kBadDigit},  // not a digit of the base, even where the old reader took it for 0
      {"12a", 10, false, 120, kBadDigit},
      {"1-1", 10, false, 100, kBadDigit},
      {"表", 10, false, 0, kBadDigit},
      {"2147483648", 10, false, 2147483640, kBadDigit},  // beyond int
      {"100000000", 16, false, 0, kBadDigit},
      {"1.5", 10, false, 77, kFraction},
  };
  for (const Case& c : cases) {
    PfAutomationReset();
    int value = 77;
    EXPECT_EQ(c.converted, CValmoPub::OtherToDec(c.text.c_str(), value, c.base)) << "text " << c.text;
    EXPECT_EQ(c.value, value) << "text " << c.text;
    EXPECT_EQ(c.message ? Lines{c.message} : Lines{}, MessageBoxTexts()) << "text " << c.text;
  }
  PfAutomationReset();
}
