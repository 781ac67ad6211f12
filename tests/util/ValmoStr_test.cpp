// Tests of CValmoStr: splitting, number texts, Excel column names, natural order and sorting, on GBK texts too.
// "\x81" "|" is one GBK character whose trail byte is '|'; "\x81" "a" one whose trail byte is 'a'.
#include <gtest/gtest.h>

#include <afx.h>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ValmoStr.h"

// Reaches the private helpers of CValmoStr (declared its friend).
class CValmoStrTestAccess {
 public:
  // These forwarders add no logic; a test calling them exercises the private helper directly.
  static int IsDigitFactor(double& value, const char* s) { return CValmoStr::IsDigitFactor(value, s); }
  static int SplitStrToArray(CStringArray& out, const char* text) { return CValmoStr::SplitStrToArray(out, text); }
};

namespace {

using Texts = std::vector<std::string>;

Texts ToStrTexts(const CStringArray& arr) {
  Texts texts;
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) texts.emplace_back((LPCSTR)arr.GetAt(i));
  return texts;
}

// Empties the array first, so one array can be filled again for a second check within a test.
void Fill(CStringArray& arr, const Texts& texts) {
  arr.RemoveAll();
  for (const std::string& text : texts) arr.Add(CString(text.c_str()));
}

// --- Splitting at a separator ---

struct SplitCase {
  // One split: pieces holds the expected texts after the blanks around each are trimmed.
  const char* text;
  const char* sep;
  Texts pieces;
};

TEST(ValmoStrSplit, PiecesAreTrimmedAndOnlyAFinalSeparatorAddsNothing) {
  // Empty pieces in the middle or at the front are kept, so "a||" gives "a" and "", with only the
  // last separator adding nothing. In "\x81" "||b" the first '|' is a trail byte and the second
  // one separates. The literals are written in parts because a hex escape takes in every hex digit
  // after it: "\x81" directly followed by A would be read as one longer escape.
  const SplitCase cases[] = {
      {" a | b ||c| ", "|", {"a", "b", "", "c"}},
      {"a||", "|", {"a", ""}},
      {"|a", "|", {"", "a"}},
      {"a", "|", {"a"}},
      {"版本 = 2", "=", {"版本", "2"}},
      {"a<>b<>c", "<>", {"a", "b", "c"}},
      {"甲，乙", "，", {"甲", "乙"}},
      {"   ", "|", {}},
      {"a|b", "", {}},
      // Never cut or match inside a double-byte character.
      {"\x81"
       "|"
       "|b",
       "|",
       {"\x81"
        "|",
        "b"}},
      {"\xB0\x81"
       "|x",
       "\x81"
       "|",
       {"\xB0\x81"
        "|x"}},
      {"\x81"
       "AxAy",
       "A",
       {"\x81"
        "Ax",
        "y"}},
  };
  for (const SplitCase& c : cases) {
    CStringArray out;
    // The returned count equals the number of pieces here only because the array starts empty; it
    // is the size of the array.
    int size = CValmoStr::SplitStrBySymbol(out, c.text, c.sep);
    EXPECT_EQ(ToStrTexts(out), c.pieces) << "text [" << c.text << "] sep [" << c.sep << "]";
    EXPECT_EQ(size, (int)c.pieces.size());
  }
}

TEST(ValmoStrSplit, AppendsToWhatIsThereAndCountsIt) {
  CStringArray out;
  Fill(out, {"old"});
  EXPECT_EQ(CValmoStr::SplitStrBySymbol(out, "x=y", "="), 3);
  EXPECT_EQ(ToStrTexts(out), (Texts{"old", "x", "y"}));
  // An empty text adds nothing, yet the result is 3, the entries already there.
  EXPECT_EQ(CValmoStr::SplitStrBySymbol(out, "", "="), 3);
}

// --- Numbers written as text ---

TEST(ValmoStrNumbers, IsDigitAcceptsDigitsAndPointsOnly) {
  // A result of 1 does not mean the text is one number: the empty text, "1.2.3" and "..." all
  // pass, and only a single point is refused. Signs, blanks and exponents are refused too.
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"", 1}, {"7", 1}, {".", 0}, {"1.2.3", 1}, {"...", 1}, {"12a", 0}, {"-1", 0}, {"1e5", 0}, {" 1", 0}, {"中", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CValmoStr::IsDigit(c.text), c.expected) << "[" << c.text << "]";
}

TEST(ValmoStrNumbers, IsDigitFactorReadsSignedDecimalsWithSignedExponent) {
  // The exponent must carry a sign, so "2e+3" is read as 2000 while "2E3" is refused. A digit on
  // one side of the point is enough, as in "1." and ".5", and blanks around the number are
  // ignored.
  const struct {
    const char* text;
    int expected;
    double value;
  } cases[] = {
      {"12", 1, 12},  {"-3.5", 1, -3.5},   {"1.", 1, 1},  {".5", 1, 0.5},  {"2e+3", 1, 2000},
      {" +4 ", 1, 4}, {"1.5E-1", 1, 0.15}, {"2E3", 0, 0}, {"1.5.2", 0, 0}, {"", 0, 0},
      {"+", 0, 0},    {"--1", 0, 0},       {"1e+", 0, 0}, {"12a", 0, 0},
  };
  for (const auto& c : cases) {
    // The start value -999 is none of the expected results, so it shows that a refused text leaves
    // the caller's value untouched.
    double value = -999;
    EXPECT_EQ(CValmoStrTestAccess::IsDigitFactor(value, c.text), c.expected) << "[" << c.text << "]";
    EXPECT_DOUBLE_EQ(value, c.expected ? c.value : -999) << "[" << c.text << "]";
  }
}

TEST(ValmoStrNumbers, HasChineseLooksForAHighByte) {
  EXPECT_EQ(CValmoStr::HasChinese("abc 12"), 0);
  EXPECT_EQ(CValmoStr::HasChinese(""), 0);
  EXPECT_EQ(CValmoStr::HasChinese("a中"), 1);
}

TEST(ValmoStrNumbers, FormatDoubleDropsTrailingZerosAndPoint) {
  // At most six decimals remain, rounded, so 0.1234567 gives "0.123457". Zeros may only be dropped
  // after the point: 100.0 must stay "100", and 1e6 is written out without an exponent.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.5, "1.5"}, {2.0, "2"}, {0.0, "0"}, {100.0, "100"}, {-0.25, "-0.25"}, {1e6, "1000000"}, {0.1234567, "0.123457"},
  };
  for (const auto& c : cases) EXPECT_STREQ((LPCSTR)CValmoStr::FormatDouble(c.value), c.text) << c.value;
}

TEST(ValmoStrNumbers, SplitStrInTwoPartPrefersANumericPrefix) {
  // A number at the front wins over one at the end: "1A2" gives "1" and "A2". Only without one is
  // the end tried, as in "AB12". A number in the middle, as in "A1B", does not count, and neither
  // does the lone point of "AB."; the whole text then comes back with result 0.
  const struct {
    const char* s;
    int result;
    const char* text;
    const char* digits;
  } cases[] = {
      {"12AB", 1, "AB", "12"}, {"AB12", 1, "AB", "12"}, {"123", 1, "", "123"},   {"A1B", 0, "A1B", ""},
      {" 7x ", 1, "x", "7"},   {"1A2", 1, "A2", "1"},   {".5AB", 1, "AB", ".5"}, {"AB.", 0, "AB.", ""},
      {"中12", 1, "中", "12"}, {"", 0, "", ""},
  };
  for (const auto& c : cases) {
    // Both outputs start with junk to show that they are overwritten in every case, also when the
    // result is 0.
    CString text = "junk", digits = "junk";
    EXPECT_EQ(CValmoStr::SplitStrInTwoPart(text, digits, c.s), c.result) << "[" << c.s << "]";
    EXPECT_STREQ((LPCSTR)text, c.text) << "[" << c.s << "]";
    EXPECT_STREQ((LPCSTR)digits, c.digits) << "[" << c.s << "]";
  }
}

TEST(ValmoStrNumbers, SplitStrToArrayAlternatesTextAndNumbers) {
  // Number tokens are rewritten, not copied: "1.50" becomes "1.5" and "-.5" becomes "-0.5". A zero
  // keeps its own text, so "0.0" stays "0.0".
  const struct {
    const char* text;
    Texts tokens;
  } cases[] = {
      {"ab12cd", {"ab", "12", "cd"}},
      {"x1.50y", {"x", "1.5", "y"}},
      {"0abc", {"0", "abc"}},  // a leading zero must
                               // not stall the split
      {"a0.0b0", {"a", "0.0", "b", "0"}},
      {"-.5中", {"-0.5", "中"}},
      {"12", {"12"}},
      {"abc", {"abc"}},
  };
  for (const auto& c : cases) {
    CStringArray out;
    EXPECT_EQ(CValmoStrTestAccess::SplitStrToArray(out, c.text), 1);
    EXPECT_EQ(ToStrTexts(out), c.tokens) << "[" << c.text << "]";
  }
  CStringArray out;
  EXPECT_EQ(CValmoStrTestAccess::SplitStrToArray(out, ""), 0);
  EXPECT_EQ(out.GetSize(), 0);
}

// --- Excel column names ---

TEST(ValmoStrExcel, NameToNumberCountsLettersAndClamps) {
  // The letters are digits in base 26 with A as 1: "IV" is 9 * 26 + 22 = 256. "ZZ" would be 702
  // and is held at 256, and the empty text is raised to 1. Other characters are passed over, so
  // "A1B" counts as "AB", 26 + 2 = 28.
  const struct {
    const char* name;
    int number;
  } cases[] = {
      {"a", 1},
      {"Z", 26},
      {"AA", 27},
      {" az ", 52},
      {"IV", 256},
      {"ZZ", 256},
      {"", 1},
      {"A1B", 28},
      {"ZZZZZZZZZZZZZZZZZZZZ", 256},  // would overflow an int without the clamp
      {"b\x81"
       "a",
       2},  // the trail byte 'a' is not a letter of its own
      {"B\x81"
       "A",
       2},
  };
  for (const auto& c : cases) EXPECT_EQ(CValmoStr::ExcelColNameToNo(c.name), c.number) << "[" << c.name << "]";
}

TEST(ValmoStrExcel, NumberToNameClampsAndRoundTrips) {
  // There is no digit for zero, so 26 is "Z" and 27 is "AA", and 52 is "AZ", not "B" with a zero.
  // Numbers outside 1 to 256 are moved to the nearer end.
  const struct {
    int number;
    const char* name;
  } cases[] = {
      {0, "A"}, {-3, "A"}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}, {300, "IV"},
  };
  for (const auto& c : cases) EXPECT_STREQ((LPCSTR)CValmoStr::ExcelColNoToName(c.number), c.name) << c.number;
  // The two conversions undo each other only within 1 to 256, because both clamp outside it.
  // ASSERT stops at the first number that fails.
  for (int n = 1; n <= 256; ++n) ASSERT_EQ(CValmoStr::ExcelColNameToNo(CValmoStr::ExcelColNoToName(n)), n);
}

// --- Searching and duplicates ---

TEST(ValmoStrArrays, FindStrInStrArrComparesCaseAsAsked) {
  CStringArray arr;
  Fill(arr, {"X", "ABC", "abc", "中a",
             "\x81"
             "a"});
  // The whole entry must match, so "ab" finds nothing. Without regard to case the first match
  // wins: "abc" finds "ABC" at 1, and only the case-sensitive search goes on to 2.
  const struct {
    const char* s;
    int caseSensitive;
    int index;
  } cases[] = {
      {"abc", 0, 1},
      {"abc", 1, 2},
      {"ab", 0, -1},
      {"", 0, -1},
      {"中A", 0, 3},
      {"中A", 1, -1},
      {"\x81"
       "A",
       0, -1},  // a different character, not the upper case of "\x81" "a"
  };
  for (const auto& c : cases)
    EXPECT_EQ(CValmoStr::FindStrInStrArr(arr, c.s, c.caseSensitive), c.index) << "[" << c.s << "]";
  CStringArray empty;
  EXPECT_EQ(CValmoStr::FindStrInStrArr(empty, "X", 0), -1);
}

TEST(ValmoStrArrays, RemoveSameStrKeepsFirstOccurrencesInOrder) {
  // The flag has the opposite sense of the one in FindStrInStrArr: 1 ignores case. The first
  // spelling stays, so b, A, a, B, c, b becomes b, A, c. The result is the number of texts left.
  const struct {
    Texts input;
    int ignoreCase;
    Texts kept;
  } cases[] = {
      {{"b", "A", "a", "B", "c", "b"}, 1, {"b", "A", "c"}},
      {{"b", "A", "a", "B", "c", "b"}, 0, {"b", "A", "a", "B", "c"}},
      {{"\x81"
        "a",
        "\x81"
        "A",
        "\x81"
        "a"},
       1,
       {"\x81"
        "a",
        "\x81"
        "A"}},
      {{}, 1, {}},
  };
  for (const auto& c : cases) {
    CStringArray arr;
    Fill(arr, c.input);
    EXPECT_EQ(CValmoStr::RemoveSameStr(arr, c.ignoreCase), (int)c.kept.size());
    EXPECT_EQ(ToStrTexts(arr), c.kept);
  }
}

// --- Natural order ---

TEST(ValmoStrOrder, CompareTowStrIsNaturalAndAntisymmetric) {
  // Runs of digits compare by value, so "A2" comes before "A10" and "1.5" equals "1.50". A number
  // sorts before a letter, and a text before any longer text that begins with it. 0.0000001 and 0
  // count as equal.
  const struct {
    const char* a;
    const char* b;
    int caseSensitive;
    int order;
  } cases[] = {
      {"A2", "A10", 0, -1},
      {"a", "A", 0, 0},
      {"a", "A", 1, 1},
      {"10", "B", 0, -1},
      {"", "a", 0, -1},
      {"file2.txt", "file10.txt", 0, -1},
      {"x1y2", "x1y10", 0, -1},
      {"1.5", "1.50", 0, 0},
      {"0.0000001", "0", 0, 0},
      {"abc", "abd", 0, -1},
      {"ab", "abc", 0, -1},
      {"b", "b1", 0, -1},
      {"ab", "a中", 0, -1},  // a single-byte character sorts before a double-byte one
      {"\x81"
       "A",
       "\x81"
       "a",
       0, -1},  // trail bytes are not letters to fold
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CValmoStr::CompareTowStr(c.a, c.b, c.caseSensitive), c.order) << c.a << " vs " << c.b;
    // Swapping the arguments must exactly negate the result; a sort could not give one definite
    // order otherwise.
    EXPECT_EQ(CValmoStr::CompareTowStr(c.b, c.a, c.caseSensitive), -c.order) << c.b << " vs " << c.a;
  }
}

TEST(ValmoStrOrder, SortStrArrayGivesNaturalOrderAndKeepsTies) {
  const Texts sorted = {"", "1", "2", "10", "a1", "A2", "a10", "b", "b1.5", "b2", "中"};
  CStringArray arr;
  Fill(arr, {"b2", "中", "a10", "10", "", "b", "A2", "2", "b1.5", "a1", "1"});
  CValmoStr::SortStrArray(arr);
  EXPECT_EQ(ToStrTexts(arr), sorted);

  // Case is ignored here, so "a" and "A" tie, as do "B" and "b". Each pair keeps its input order,
  // which makes the sort stable.
  Fill(arr, {"B", "a", "b", "A"});
  CValmoStr::SortStrArray(arr);
  EXPECT_EQ(ToStrTexts(arr), (Texts{"a", "A", "B", "b"}));
}

// Sorted, reversed and all-equal inputs are the worst cases of a first-element quicksort; these sizes would take
// minutes (or overflow the stack) there.
TEST(ValmoStrOrder, SortStrArrayStaysFastOnOrderedInput) {
  const int count = 20000;
  Texts ascending;
  // In natural order dev2 comes before dev10, so this list is already sorted, which a plain
  // comparison of characters would not find.
  for (int i = 1; i <= count; ++i) ascending.push_back("dev" + std::to_string(i));
  const Texts inputs[] = {ascending, Texts(ascending.rbegin(), ascending.rend()), Texts(count, "same")};
  for (const Texts& input : inputs) {
    CStringArray arr;
    Fill(arr, input);
    CValmoStr::SortStrArray(arr);
    // Equal texts come back unchanged; the reversed list must end up like the ascending one.
    Texts expected = input[0] == "same" ? input : ascending;
    EXPECT_EQ(ToStrTexts(arr), expected);
  }
}

TEST(ValmoStrOrder, SortStrArrByEndDigitOrdersByTextThenNumber) {
  const Texts input = {"B2", "A10", "A2", "B", "3A", "A", " C1 ", "A1.5"};
  // Each text is split into text and number first, so "3A" counts as A with 3 and lands between
  // "A2" and "A10". "A" without a number comes before "A1.5". " C1 " is compared without its
  // blanks but keeps them in the array.
  const Texts ascending = {"A", "A1.5", "A2", "3A", "A10", "B", "B2", " C1 "};
  CStringArray arr;
  Fill(arr, input);
  CValmoStr::SortStrArrByEndDigit(arr, 0);
  EXPECT_EQ(ToStrTexts(arr), ascending);

  Fill(arr, input);
  CValmoStr::SortStrArrByEndDigit(arr, 1);
  // Descending order is the exact reverse here because no two entries are equal in both text and
  // number.
  EXPECT_EQ(ToStrTexts(arr), Texts(ascending.rbegin(), ascending.rend()));
}

// --- Increasing the number of a text ---

TEST(ValmoStrIncrease, TheTrailingNumberIsIncreasedAndTheTextKept) {
  // Without a number the step itself is appended, so "abc" gives "abc1" and the empty text "1".
  // keepWidth keeps the leading zeros: "A009" gives "A010" with it and "A10" without. The result
  // may turn negative, as "A1" with step -2 gives "A-1".
  const struct {
    const char* s;
    double step;
    int keepWidth;
    const char* result;
  } cases[] = {
      {"", 1, 0, "1"},      {"5", 1, 0, "6"},       {" -3.5 ", 1, 0, "-2.5"},       {"+5", 1, 0, "6"},
      {"A9", 1, 0, "A10"},  {"a9", 1, 0, "a10"},    {"Room 1.5", 0.5, 0, "Room 2"}, {"楼层3", 1, 0, "楼层4"},
      {"A09", 1, 1, "A10"}, {"A009", 1, 1, "A010"}, {"A009", 1, 0, "A10"},          {"007", 1, 1, "008"},
      {"A1", -2, 0, "A-1"}, {"abc", 1, 0, "abc1"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ((LPCSTR)CValmoStr::IncreaseStrDigit(c.s, c.step, c.keepWidth), c.result) << "[" << c.s << "]";
}

TEST(ValmoStrIncrease, ExponentFormStaysExponentForm) {
  CString result = CValmoStr::IncreaseStrDigit("2e+3", 1, 0);
  // Only the presence of the 'e' and the value are checked, not the exact text. The mantissa must
  // keep enough digits to tell 2001 from 2000.
  EXPECT_GE(result.Find('e'), 0) << (LPCSTR)result;
  EXPECT_DOUBLE_EQ(atof(result), 2001.0);
}

// --- GUID text ---

TEST(ValmoStrGuid, NewGuidsAreDistinctInTheRegistryForm) {
  const std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    // regex_match has to match the whole text, so the braces are required and nothing may follow
    // them.
    std::string guid = (LPCSTR)CValmoStr::CreateNewGuid();
    EXPECT_TRUE(std::regex_match(guid, form)) << guid;
    seen.insert(guid);
  }
  // A repeated GUID would not enlarge the set, so 20 entries mean that all 20 were different.
  EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
