// CString of the multi-byte build: byte lengths and clamping, and the code page 936 rules of searching, trimming,
// case changes and replacing, where a trail byte may be '\' (0x5C) or a letter (0x41..0x7A).
#include <gtest/gtest.h>

#include <afx.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Double-byte characters whose trail byte is a character of its own when read alone.
const char kTrailBackslash[] = "\x81\x5C";  // trail byte '\'
const char kTrailUpperA[] = "\x95\x41";     // trail byte 'A'
const char kTrailLowerA[] = "\x81\x61";     // trail byte 'a'

// Takes the length from the CString instead of looking for a terminator, so embedded nulls are
// compared too.
std::string Bytes(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

TEST(CString, ConstructionCountsBytesAndCopiesAreIndependent) {
  EXPECT_EQ("", Bytes(CString(static_cast<LPCSTR>(nullptr))));
  EXPECT_EQ("ab", Bytes(CString("abc", 2)));
  // With an explicit length the null in the middle is an ordinary character, and 3 bytes are kept.
  EXPECT_EQ(std::string("a\0b", 3), Bytes(CString("a\0b", 3)));
  EXPECT_EQ("xxx", Bytes(CString('x', 3)));
  EXPECT_EQ("", Bytes(CString('x', 0)));
  EXPECT_EQ("中文", Bytes(CString(u"中文")));
  // For wide input the count is in UTF-16 units, not bytes: 1 gives one Chinese character, which
  // is 2 bytes in the CString.
  EXPECT_EQ("中", Bytes(CString(u"中文", 1)));
  EXPECT_EQ(4, CString("图层").GetLength());

  CString original("layer");
  CString copy = original;
  copy.SetAt(0, 'L');
  copy += "s";
  EXPECT_EQ("layer", Bytes(original));
  EXPECT_EQ("Layers", Bytes(copy));

  CString empty;
  EXPECT_TRUE(empty.IsEmpty());
  // Even an empty string converts to a pointer that can be read, never to null.
  EXPECT_STREQ("", (LPCSTR)empty);
}

// Copies share their characters until one of them changes: every change, through any member, leaves the other
// holders as they were, whichever side changes.
TEST(CString, EveryChangeOfACopyLeavesTheOtherCopiesAlone) {
  // One way of changing a string and the text it must give when applied to "abc def". The lambdas
  // capture nothing, so they convert to plain function pointers.
  struct Change {
    const char* name;
    void (*apply)(CString&);
    const char* expected;
  };
  const Change changes[] = {
      {"SetAt", [](CString& s) { s.SetAt(0, 'X'); }, "Xbc def"},
      {"+=", [](CString& s) { s += "!"; }, "abc def!"},
      {"AppendChar", [](CString& s) { s.AppendChar('!'); }, "abc def!"},
      {"assign shorter text", [](CString& s) { s = "z"; }, "z"},
      {"SetString", [](CString& s) { s.SetString("xy", 2); }, "xy"},
      {"GetBuffer",
       [](CString& s) {
         // The buffer has room for the 7 characters already there, so 3 fit; ReleaseBuffer then
         // takes the length from the new terminator.
         std::strcpy(s.GetBuffer(), "ABC");
         s.ReleaseBuffer();
       },
       "ABC"},
      {"GetBufferSetLength", [](CString& s) { s.GetBufferSetLength(2); }, "ab"},
      {"MakeUpper", [](CString& s) { s.MakeUpper(); }, "ABC DEF"},
      {"MakeReverse", [](CString& s) { s.MakeReverse(); }, "fed cba"},
      {"Replace char", [](CString& s) { s.Replace(' ', '_'); }, "abc_def"},
      {"Replace text", [](CString& s) { s.Replace("def", "x"); }, "abc x"},
      {"Remove", [](CString& s) { s.Remove('c'); }, "ab def"},
      {"Insert", [](CString& s) { s.Insert(0, '>'); }, ">abc def"},
      {"Delete", [](CString& s) { s.Delete(0, 4); }, "def"},
      {"TrimLeft", [](CString& s) { s.TrimLeft("ab"); }, "c def"},
      {"TrimRight", [](CString& s) { s.TrimRight('f'); }, "abc de"},
      {"Format", [](CString& s) { s.Format("%d", 7); }, "7"},
      {"Empty", [](CString& s) { s.Empty(); }, ""},
      {"FreeExtra", [](CString& s) { s.FreeExtra(); }, "abc def"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Three strings hold the same text, one made by copying and one by assignment. After the first
    // change two are left with it, and the change to original must still spare assigned.
    CString original("abc def");
    CString copy(original);
    CString assigned;
    assigned = original;
    change.apply(copy);
    EXPECT_EQ(change.expected, Bytes(copy));
    EXPECT_EQ("abc def", Bytes(original));
    EXPECT_EQ("abc def", Bytes(assigned));
    change.apply(original);  // now the original, with one other holder left
    EXPECT_EQ(change.expected, Bytes(original));
    EXPECT_EQ("abc def", Bytes(assigned));
  }
}

// Characters written through a locked buffer are this CString's alone, even for copies made while it is locked.
TEST(CString, ALockedBufferIsNeverShared) {
  CString s("locked");
  // While locked, the buffer may not be shared, so the copy made next needs characters of its own.
  // Otherwise the write through buffer would show up in it.
  char* buffer = s.LockBuffer();
  CString copy(s);
  buffer[0] = 'L';
  EXPECT_EQ("Locked", Bytes(s));
  EXPECT_EQ("locked", Bytes(copy));
  s.UnlockBuffer();
  // After unlocking, copies behave as usual again: changing later leaves s alone.
  CString later(s);
  later.SetAt(0, 'l');
  EXPECT_EQ("Locked", Bytes(s));
  EXPECT_EQ("locked", Bytes(later));
}

// Copies of one text made, changed and dropped on several threads at once.
TEST(CString, CopiesAreHeldAndDroppedOnSeveralThreads) {
  const CString shared("shared text");
  std::vector<std::thread> threads;
  // The threads only count mismatches; the check itself is made on the main thread after they have
  // ended.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&shared, &wrong, t] {
      for (int i = 0; i < 20000; ++i) {
        CString copy(shared);
        CString other = copy;
        // A third of the rounds change the second copy, at a different i for threads 0, 1 and 2,
        // so that changing and plain dropping of the shared text overlap.
        if (i % 3 == t % 3) other += "!";
        if (copy != "shared text" || (other != "shared text" && other != "shared text!")) ++wrong;
      }
    });
  // Joining comes first because the threads use shared and wrong by reference, and because the
  // count is final only then.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(0, wrong.load());
  EXPECT_EQ("shared text", Bytes(shared));
}

TEST(CString, BufferAccessSettlesTheLength) {
  CString s("old");
  char* buffer = s.GetBuffer(32);
  EXPECT_STREQ("old", buffer);  // the current text is kept in the buffer
  std::strcpy(buffer, "a longer text");
  s.ReleaseBuffer();
  EXPECT_EQ("a longer text", Bytes(s));

  // Asking for 0 characters still gives the existing buffer, which held 13, so 6 fit.
  std::strcpy(s.GetBuffer(0), "abcdef");
  // An explicit length cuts the text there, whatever follows in the buffer.
  s.ReleaseBuffer(3);
  EXPECT_EQ("abc", Bytes(s));

  // The length is 5 at once, without a ReleaseBuffer. The first 3 characters are kept, and the 2
  // new ones are undefined until they are written.
  char* fixed = s.GetBufferSetLength(5);
  EXPECT_EQ(5, s.GetLength());
  std::memcpy(fixed + 3, "de", 2);
  EXPECT_EQ("abcde", Bytes(s));

  CString empty;
  // The terminator is written before ReleaseBuffer, which looks for it to find the length.
  empty.GetBuffer(10)[0] = '\0';
  empty.ReleaseBuffer();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(CString, AppendingAPartOfItselfAndConcatenation) {
  CString s("ab");
  // Ten doublings turn 2 bytes into 2 * 1024 = 2048, that is 1024 times "ab".
  for (int i = 0; i < 10; ++i) s += s;  // the source moves when the buffer grows
  std::string expected;
  for (int i = 0; i < 1024; ++i) expected += "ab";
  EXPECT_EQ(expected, Bytes(s));
  CString t("xyz");
  // The source points into the string's own text at offset 1, so "yz" must be appended even if the
  // buffer is replaced on the way.
  t.Append(t.GetString() + 1);
  EXPECT_EQ("xyzyz", Bytes(t));

  CString name("a");
  EXPECT_EQ("a.b", Bytes(name + "." + CString("b")));
  EXPECT_EQ("<a>", Bytes('<' + name + '>'));
  EXPECT_EQ("xa", Bytes("x" + name));
}

// A collection moves its elements bytewise; a CString must survive that.
TEST(CString, SurvivesABytewiseMove) {
  // Raw storage gets no automatic destructor call. Only the moved object is destroyed below;
  // destroying the one in from as well would release the same text twice.
  alignas(CString) unsigned char from[sizeof(CString)];
  alignas(CString) unsigned char to[sizeof(CString)];
  new (from) CString("moved text");
  std::memcpy(to, from, sizeof(CString));
  CString* moved = reinterpret_cast<CString*>(to);
  *moved += " grows";
  EXPECT_EQ("moved text grows", Bytes(*moved));
  moved->~CString();
}

// '_' is 0x5F, above 'A' (0x41) but below 'a' (0x61), so folding to lower case reverses that row.
// 0xB0 beats 'z' only as an unsigned byte. Trail bytes 0x41 and 0x61 stay different even without
// case.
TEST(CString, ComparisonsAreByteOrderAndNoCaseFoldsOnlySingleByteLetters) {
  struct Row {
    LPCSTR a;
    LPCSTR b;
    int compare;  // sign of Compare
    int compareNoCase;
  } rows[] = {
      {"abc", "abc", 0, 0},
      {"abc", "ABC", 1, 0},
      {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1},
      {"_", "A", 1, -1},                   // folded to lower case, as _mbsicmp: '_' sorts before 'a'
      {"\xB0\xA1", "z", 1, 1},             // bytes compare unsigned: a double-byte character after ASCII
      {kTrailUpperA, "\x95\x61", -1, -1},  // trail bytes are not letters
      {"Z\x81\x61", "z\x81\x61", -1, 0},
  };
  // Only the sign of a comparison is relied on, so results are reduced to -1, 0 or 1.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Row& row : rows) {
    CString a(row.a);
    EXPECT_EQ(row.compare, sign(a.Compare(row.b))) << row.a << " / " << row.b;
    EXPECT_EQ(row.compareNoCase, sign(a.CompareNoCase(row.b))) << row.a << " / " << row.b;
    EXPECT_EQ(row.compare, sign(a.Collate(row.b)));
    // The operators have to agree with Compare, with the CString on either side. In row.b < a the
    // operands are swapped, which makes it the test for greater.
    EXPECT_EQ(row.compare == 0, a == row.b);
    EXPECT_EQ(row.compare == 0, row.b == a);
    EXPECT_EQ(row.compare < 0, a < CString(row.b));
    EXPECT_EQ(row.compare > 0, row.b < a);
    EXPECT_EQ(row.compare >= 0, a >= row.b);
    EXPECT_EQ(row.compare != 0, a != row.b);
  }
  EXPECT_TRUE(CString("x") == 'x');
  EXPECT_FALSE(CString("xx") == 'x');
}

TEST(CString, ExtractionIsByBytesAndClamped) {
  CString s("abcdef");
  // A negative start counts as 0, so Mid(-1, 2) gives "ab", and negative counts give nothing.
  // Mid(4, 10) takes the 2 characters left, and a start at or past the end gives an empty string.
  struct Row {
    CString actual;
    LPCSTR expected;
  } rows[] = {
      {s.Mid(2), "cdef"},   {s.Mid(2, 3), "cde"},
      {s.Mid(-1, 2), "ab"}, {s.Mid(4, 10), "ef"},
      {s.Mid(6), ""},       {s.Mid(9, 2), ""},
      {s.Mid(1, -2), ""},   {s.Left(2), "ab"},
      {s.Left(-1), ""},     {s.Left(99), "abcdef"},
      {s.Right(2), "ef"},   {s.Right(99), "abcdef"},
      {s.Right(-3), ""},    {CString("中文").Left(3), "\xD6\xD0\xCE"},  // bytes: a character may be cut
  };
  for (const Row& row : rows) EXPECT_EQ(row.expected, Bytes(row.actual));
}

TEST(CString, FindingMatchesWholeCharactersOnly) {
  CString path = CString("a") + kTrailBackslash + "\\b";  // a, 0x81 0x5C, '\', b
  // The 0x5C at offset 2 is a trail byte and is passed over; the real backslash is at 3.
  EXPECT_EQ(3, path.Find('\\'));
  EXPECT_EQ(3, path.Find("\\"));
  EXPECT_EQ(3, path.ReverseFind('\\'));
  EXPECT_EQ(1, path.Find(kTrailBackslash));
  EXPECT_EQ(-1, path.Find('\\', 4));
  EXPECT_EQ(-1, path.Find('a', 1));
  EXPECT_EQ(4, path.Find('b', 2));
  // An empty text is found right at the start position.
  EXPECT_EQ(2, path.Find("", 2));
  // The string has 5 bytes, so a start of 6 lies outside and nothing is found.
  EXPECT_EQ(-1, path.Find("b", 6));
  EXPECT_EQ(-1, path.Find('a', -1));

  // Offsets: 0x95 0x41 at 0 and 1, 'x' at 2, 'A' at 3, 0x81 0x61 at 4 and 5, 'a' at 6.
  CString letters = CString(kTrailUpperA) + "xA" + kTrailLowerA + "a";
  EXPECT_EQ(3, letters.Find('A'));
  EXPECT_EQ(3, letters.Find("A"));
  EXPECT_EQ(6, letters.Find('a'));
  EXPECT_EQ(6, letters.ReverseFind('a'));
  // The earliest match in the text wins, whatever the order of the set: 'A' at 3 comes before 'a'
  // at 6.
  EXPECT_EQ(3, letters.FindOneOf("aA"));
  EXPECT_EQ(4, letters.FindOneOf(kTrailLowerA));  // a double-byte character of the set matches itself
  EXPECT_EQ(-1, letters.FindOneOf("\\"));
}

TEST(CString, SpansAndTokens) {
  EXPECT_EQ("123", Bytes(CString("123abc").SpanIncluding("0123456789")));
  EXPECT_EQ("", Bytes(CString("abc").SpanIncluding("0123456789")));
  EXPECT_EQ("ab", Bytes(CString("ab,cd;").SpanExcluding(",;")));
  // The span must run over the trail byte 0x5C and stop at the backslash after it.
  EXPECT_EQ(kTrailBackslash, Bytes(CString(CString(kTrailBackslash) + "\\x").SpanExcluding("\\")));

  CString line(" a, bb,,c ,");
  std::vector<std::string> tokens;
  int start = 0;
  // Tokenize moves start past the token it returned and sets it to -1 when none is left, so the
  // loop tests start and not the token. The two commas in a row yield no empty token.
  for (CString token = line.Tokenize(", ", start); start != -1; token = line.Tokenize(", ", start)) {
    tokens.push_back(Bytes(token));
  }
  EXPECT_EQ((std::vector<std::string>{"a", "bb", "c"}), tokens);

  int at = 0;
  // A text made of delimiters alone has no token, so the end is reported at once.
  EXPECT_EQ("", Bytes(CString(",,").Tokenize(",", at)));
  EXPECT_EQ(-1, at);
  at = 2;
  EXPECT_EQ("cd", Bytes(CString("abcd").Tokenize("", at)));  // no delimiters: the rest, start unchanged
  EXPECT_EQ(2, at);
}

TEST(CString, CaseChangesLeaveTrailBytesAlone) {
  // Upper-casing the trail byte 0x61 to 0x41 would turn the pair into a different character.
  CString s = CString("ab") + kTrailLowerA + "z";
  s.MakeUpper();
  EXPECT_EQ(std::string("AB") + kTrailLowerA + "Z", Bytes(s));
  CString t = CString("XY") + kTrailUpperA + "Q";
  t.MakeLower();
  EXPECT_EQ(std::string("xy") + kTrailUpperA + "q", Bytes(t));

  CString reversed("ab中文");
  reversed.MakeReverse();
  // The order of characters is reversed, but the two bytes within a character keep theirs.
  EXPECT_EQ("文中ba", Bytes(reversed));
}

TEST(CString, ReplacingAndRemovingSkipTrailBytes) {
  // Three bytes here have the value 0x5C, but the first is a trail byte, so two are replaced.
  CString path = CString("C:") + kTrailBackslash + "\\x\\";
  EXPECT_EQ(2, path.Replace('\\', '/'));
  EXPECT_EQ(std::string("C:") + kTrailBackslash + "/x/", Bytes(path));

  CString text = CString(kTrailBackslash) + "\\" + kTrailBackslash;
  // The replacement contains the searched text. What was inserted is not searched again, so the
  // count is 1 and the replacing ends.
  EXPECT_EQ(1, text.Replace("\\", "\\\\"));
  EXPECT_EQ(std::string(kTrailBackslash) + "\\\\" + kTrailBackslash, Bytes(text));

  CString words("one two one");
  EXPECT_EQ(2, words.Replace("one", "three"));
  EXPECT_EQ("three two three", Bytes(words));
  // A null replacement counts as an empty one, so the matches are simply removed.
  EXPECT_EQ(1, words.Replace(" two", nullptr));
  EXPECT_EQ("three three", Bytes(words));
  // An empty search text matches nothing here and leaves the string as it is.
  EXPECT_EQ(0, words.Replace("", "x"));
  EXPECT_EQ(0, words.Replace("absent", "x"));
  CString repeated("aaa");
  EXPECT_EQ(1, repeated.Replace("aa", "b"));  // from the left, matches do not overlap
  EXPECT_EQ("ba", Bytes(repeated));

  // The bytes are 0x95 0x41 0x41 0x95 0x41; only the middle one is a letter by itself.
  CString letters = CString(kTrailUpperA) + "A" + kTrailUpperA;
  EXPECT_EQ(1, letters.Remove('A'));
  EXPECT_EQ(std::string(kTrailUpperA) + kTrailUpperA, Bytes(letters));
}

TEST(CString, TrimmingNeverCutsIntoADoubleByteCharacter) {
  // The functions take the string by value, so input stays as written and can be shown when a row
  // fails.
  struct Row {
    CString (*trim)(CString);
    CString input;
    std::string expected;
  } rows[] = {
      {[](CString s) { return s.Trim(); }, " \t ab c \r\n", "ab c"},
      {[](CString s) { return s.TrimLeft(); }, "  ab  ", "ab  "},
      {[](CString s) { return s.TrimRight(); }, "  ab  ", "  ab"},
      {[](CString s) { return s.Trim(); }, "   ", ""},
      {[](CString s) { return s.TrimRight('\\'); }, "dir\\\\", "dir"},
      {[](CString s) { return s.TrimRight('\\'); }, CString("dir") + kTrailBackslash,
       std::string("dir") + kTrailBackslash},
      {[](CString s) { return s.TrimRight('\\'); }, CString(kTrailBackslash) + "\\", kTrailBackslash},
      {[](CString s) { return s.TrimRight("\\/ "); }, CString("x") + kTrailBackslash + "/ \\",
       std::string("x") + kTrailBackslash},
      {[](CString s) { return s.TrimLeft("ab"); }, "abbacab", "cab"},
      {[](CString s) { return s.Trim('x'); }, "xxaxbxx", "axb"},
      {[](CString s) { return s.TrimRight("A"); }, CString("z") + kTrailUpperA, std::string("z") + kTrailUpperA},
      {[](CString s) { return s.TrimRight(); }, "a\x81 ", "a\x81 "},  // the blank is this character's trail byte
  };
  for (const Row& row : rows) EXPECT_EQ(row.expected, Bytes(row.trim(row.input))) << Bytes(row.input);
}

TEST(CString, InsertAndDeleteClampTheirPositions) {
  CString s("abc");
  // Position -5 counts as 0, and the result is the new length: "xabc" has 4. Position 100 then
  // counts as the end, giving "xabcyz".
  EXPECT_EQ(4, s.Insert(-5, 'x'));
  EXPECT_EQ(6, s.Insert(100, "yz"));
  EXPECT_EQ(7, s.Insert(2, '-'));
  EXPECT_EQ("xa-bcyz", Bytes(s));
  EXPECT_EQ(5, s.Delete(1, 2));
  EXPECT_EQ("xbcyz", Bytes(s));
  // From index 3 only 2 characters are left, so the count of 100 is cut to 2. A start past the end
  // or a negative count then deletes nothing.
  EXPECT_EQ(3, s.Delete(3, 100));
  EXPECT_EQ(3, s.Delete(10));
  EXPECT_EQ(3, s.Delete(0, -1));
  EXPECT_EQ("xbc", Bytes(s));
}

TEST(CString, FormatUsesTheMsRuntimeRules) {
  CString key("端口");
  LONG count = -2;
  // 2 to the power 40 does not fit into 32 bits, so the number comes out right only if %I64d reads
  // the whole 64-bit argument.
  __int64 big = 1LL << 40;
  CString s;
  s.Format("%s=%ld,%I64d,%hs,%s", (LPCSTR)key, count, big, "n", static_cast<LPCSTR>(nullptr));
  EXPECT_EQ("端口=-2,1099511627776,n,(null)", Bytes(s));
  s.AppendFormat("|%05.1f|%-4d|", 2.25, 7);
  // 2.25 lies exactly between 2.2 and 2.3 and is rounded away from zero, where rounding to even
  // would give 2.2. The width of 5 is filled with zeros.
  EXPECT_EQ("端口=-2,1099511627776,n,(null)|002.3|7   |", Bytes(s));
  s.Format("%s%s", (LPCSTR)s.Left(2), (LPCSTR)s.Left(2));  // its own text as an argument
  EXPECT_EQ("端端", Bytes(s));
  s.Format("%c", 0);
  // The one character written is a null, so a length found by looking for the terminator would be
  // 0.
  EXPECT_EQ(1, s.GetLength());  // MFC keeps the length the formatter gave
}

TEST(CString, OutOfRangeIndexingThrows) {
  CString s("ab");
  EXPECT_EQ('b', s[1]);
  // Index 2 equals the length: it may be read, but writing there, as tried next, is refused.
  EXPECT_EQ('\0', s.GetAt(2));  // the terminator may be read
  // MFC throws its exceptions as pointers, so the expected type is a pointer too.
  EXPECT_THROW(s.SetAt(2, 'x'), CInvalidArgException*);
  EXPECT_THROW(s.GetAt(-1), CInvalidArgException*);
}

}  // namespace
