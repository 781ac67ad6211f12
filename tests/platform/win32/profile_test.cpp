// The ini (profile) functions: Windows' case and blank rules, quotes, numbers, truncation, lists, and rewrites that
// keep the rest of the file, atomically.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LiteralBytes.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "pftext.h"
#include "windows.h"

namespace {

// Returns as many bytes as the call says it wrote, not the text up to the first zero, so a wrong
// return value shows up as a wrong string. Tests that check the length itself pass `returned`.
std::string ReadString(const std::string& file, const char* section, const char* key, const char* fallback = "",
                       DWORD size = 1024, DWORD* returned = nullptr) {
  // Filled with '#' so that bytes the call did not write are visible in a failure. The extra byte
  // is not announced to the call.
  std::vector<char> buffer(size + 1, '#');
  DWORD length = GetPrivateProfileString(section, key, fallback, buffer.data(), size, file.c_str());
  if (returned) *returned = length;
  return std::string(buffer.data(), length);
}

// A list result as its raw bytes, up to and including the list's final zero.
std::string ReadList(const std::string& file, const char* section, DWORD size) {
  // A null key asks for the key names of the section, and a null section as well asks for the
  // section names.
  std::vector<char> buffer(size, '#');
  DWORD length = GetPrivateProfileString(section, nullptr, nullptr, buffer.data(), size, file.c_str());
  // The returned length leaves out the list's final zero, so one more byte is taken, but not
  // beyond the buffer. For "rowAngle\0名称\0\0" the call returns 14 and 15 bytes are compared; for
  // an unknown section it returns 0 and the single zero is left.
  return std::string(buffer.data(), length + 1 <= size ? length + 1 : size);
}

// The order is whatever the directory gives, so comparing the result directly is only sound when a
// single entry is expected.
std::vector<std::string> FolderEntries(const std::string& host) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(host)) names.push_back(entry.path().filename());
  return names;
}

// Line ends, blanks and tabs are mixed on purpose. The list tests below depend on the order and
// spelling of the sections and keys, and the cut tests on the byte lengths of the values.
const char kSettings[] =
    "; settings of the plug-in\r\n"
    "[plan]\r\n"
    " devScale = 10.5 \r\n"
    "PortInOutProp =2\r\n"
    "quoted=\"  a b  \"\r\n"
    "single='x'\r\n"
    "half=\"abc\r\n"
    "empty=\r\n"
    "\r\n"
    "[ leaderSetting ]\n"
    "rowAngle =45\n"
    "名称=中文值\n"
    "\t[窗口位置]\t\n"
    "dlgX=-20\n"
    "[註冊]\n"  // the trail byte of 註 is ']'
    "key=1\n";

class ProfileRead : public ::testing::Test {
 protected:
  // Runs before each test, so every test reads a freshly written file in its own folder.
  void SetUp() override {
    dir_.Write("sysconfig.ini", kSettings);  // GBK, as the literal is compiled
    file_ = dir_.WindowsFile("sysconfig.ini");
  }
  TempDir dir_;
  std::string file_;
};

}  // namespace

TEST_F(ProfileRead, NamesMatchWithoutCaseAndBlanksAndQuotesAreDropped) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"plan", "devScale", "10.5"},
      {"PLAN", "DEVSCALE", "10.5"},
      {" plan ", "PortInOutProp ", "2"},  // the key as the settings code spells it, with its blank
      {"plan", "portinoutprop", "2"},
      {"plan", "quoted", "  a b  "},
      {"plan", "single", "x"},
      {"plan", "half", "\"abc"},  // an unmatched quote stays
      {"plan", "empty", ""},
      {"leadersetting", "ROWANGLE", "45"},
      {"leaderSetting", "名称", "中文值"},
      {"窗口位置", "dlgx", "-20"},
      {"註冊", "key", "1"},
  };
  // The fallback is "default" rather than "", so that the row for "empty=" proves the key was
  // found: an empty value is returned as such and is not replaced by the fallback.
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ReadString(file_, c.section, c.key, "default")) << c.section << "/" << c.key;
  }
}

TEST_F(ProfileRead, MissingKeysSectionsAndFilesGiveTheDefaultWithoutTrailingBlanks) {
  // Trailing blanks are dropped from the default, while leading ones stay, as the next check
  // shows.
  EXPECT_EQ("fallback", ReadString(file_, "plan", "nothing", "fallback  "));
  EXPECT_EQ("  lead", ReadString(file_, "nowhere", "devScale", "  lead"));
  // A null default counts as an empty string.
  EXPECT_EQ("", ReadString(file_, "plan", "nothing", nullptr));
  // A key of another section is not found, nor a comment.
  EXPECT_EQ("d", ReadString(file_, "plan", "rowAngle", "d"));
  EXPECT_EQ("d", ReadString(file_, "plan", "; settings of the plug-in", "d"));
  EXPECT_EQ("d", ReadString(dir_.WindowsFile("missing.ini"), "plan", "devScale", "d"));
  // The integer call gives its default unchanged when the file is missing. Neither kind of read
  // may create the file, which the last check confirms.
  EXPECT_EQ(77u, GetPrivateProfileInt("plan", "devScale", 77, dir_.WindowsFile("missing.ini").c_str()));
  EXPECT_FALSE(dir_.Exists("missing.ini"));
}

// After blanks, quotes and an optional sign, digits are read up to the first other character:
// "12abc" gives 12, and "0x10" gives 0 because the x ends the number. A value without digits gives
// 0, not the default; 1234 comes back only for an empty value or a missing key.
TEST(ProfileInt, ReadsLeadingDecimalDigitsAsWindowsDoes) {
  TempDir dir;
  struct Case {
    const char* line;
    UINT expected;
  } cases[] = {
      {"v=5", 5},        {"v=  42  ", 42}, {"v=-5", static_cast<UINT>(-5)},  // read as unsigned, a large number
      {"v=+7", 7},       {"v=12abc", 12},  {"v=abc", 0},
      {"v=0x10", 0},     {"v=\"9\"", 9},   {"v=", 1234},  // an empty value gives the default
      {"other=3", 1234},
  };
  for (const Case& c : cases) {
    // The same file name is written again for each row, so every read must see the new contents.
    dir.Write("n.ini", std::string("[s]\r\n") + c.line + "\r\n");
    EXPECT_EQ(c.expected, GetPrivateProfileInt("s", "v", 1234, dir.WindowsFile("n.ini").c_str())) << c.line;
  }
}

// The size counts the closing zero. "10.5" has four characters, so size 4 leaves room for "10."
// and size 5 for the whole value. The returned length is that of the cut text.
TEST_F(ProfileRead, ValuesAreCutToTheBufferWithoutSplittingACharacter) {
  DWORD returned = 0;
  EXPECT_EQ("10.", ReadString(file_, "plan", "devScale", "", 4, &returned));
  EXPECT_EQ(3u, returned);
  EXPECT_EQ("10.5", ReadString(file_, "plan", "devScale", "", 5, &returned));
  EXPECT_EQ(4u, returned);
  // "中文值" is six bytes; five leave room for two characters only.
  EXPECT_EQ("中文", ReadString(file_, "leaderSetting", "名称", "", 6, &returned));
  // Size 4 leaves three bytes: one whole two-byte character and half of the next, which is
  // dropped.
  EXPECT_EQ("中", ReadString(file_, "leaderSetting", "名称", "", 4, &returned));
  // The default is cut like a value: size 5 keeps four characters.
  EXPECT_EQ("fall", ReadString(file_, "plan", "none", "fallback", 5, &returned));
}

TEST_F(ProfileRead, ListsOfSectionsAndKeysAreDoubleZeroTerminatedAndCutAtSizeMinusTwo) {
  // Sections come in file order, without the blanks inside or around their brackets.
  EXPECT_EQ(Bytes("plan\0leaderSetting\0窗口位置\0註冊\0\0"), ReadList(file_, nullptr, 100));
  EXPECT_EQ(Bytes("rowAngle\0名称\0\0"), ReadList(file_, "leadersetting", 100));
  EXPECT_EQ(Bytes("\0"), ReadList(file_, "nowhere", 10));
  // At most size minus two bytes of names are kept, followed by two zeros. With size 11 that is
  // nine bytes, "plan", a zero and "lead"; with size 2 nothing but the zeros fits.
  struct Case {
    DWORD size;
    std::string filled;  // the whole buffer
  } cuts[] = {
      {11, Bytes("plan\0lead\0\0")},
      {6, Bytes("plan\0\0")},
      {2, Bytes("\0\0")},
  };
  for (const Case& c : cuts) {
    std::vector<char> buffer(c.size, '#');
    EXPECT_EQ(c.size - 2, GetPrivateProfileSectionNames(buffer.data(), c.size, file_.c_str())) << c.size;
    // Compares the whole buffer, because the returned length covers neither of the two closing
    // zeros.
    EXPECT_EQ(c.filled, std::string(buffer.data(), c.size)) << c.size;
  }
}

TEST_F(ProfileRead, SectionEntriesComeAsKeyEqualsValue) {
  char buffer[200];
  DWORD length = GetPrivateProfileSection("LEADERSETTING", buffer, sizeof buffer, file_.c_str());
  // The length counts the zero after each entry but not the one closing the list: 12 bytes for
  // each of the two entries make 24, and buffer[24] is the final zero. The blank before '=' in the
  // file is not returned.
  EXPECT_EQ(Bytes("rowAngle=45\0名称=中文值\0"), std::string(buffer, length));
  EXPECT_EQ('\0', buffer[length]);
}

TEST(ProfileWrite, KeepsEveryOtherLineAndWritesCrLf) {
  TempDir dir;
  dir.Write("a.ini", "; top comment\n[one]\nk1 = old ; not a comment\n\n[two]\r\nx=1\r\n\r\n; tail\n[three]");
  std::string file = dir.WindowsFile("a.ini");
  // The whole line is replaced, with the text after the semicolon, since that belongs to the
  // value. The key keeps the file's spelling "k1" and the line its LF.
  ASSERT_TRUE(WritePrivateProfileString("ONE", "K1", "new", file.c_str()));
  // A new key goes right after x=1, ahead of the blank line and the comment that follow it.
  ASSERT_TRUE(WritePrivateProfileString("two", "rowAngle ", "90", file.c_str()));
  // The last line has no line end, so one must be added first, or the key would be joined to
  // "[three]".
  ASSERT_TRUE(WritePrivateProfileString("three", "t", "3", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("新节", "键", "值", file.c_str()));
  // The expected Chinese text is converted from UTF-8, so this check of the GBK bytes does not
  // rest on how plain literals are compiled.
  EXPECT_EQ(
      "; top comment\n[one]\nk1=new\n\n[two]\r\nx=1\r\nrowAngle=90\r\n\r\n; tail\n[three]\r\nt=3\r\n"
      "[" +
          PfUtf8ToGbk(u8"新节") + "]\r\n" + PfUtf8ToGbk(u8"键") + "=" + PfUtf8ToGbk(u8"值") + "\r\n",
      dir.Read("a.ini"));
  EXPECT_EQ("90", ReadString(file, "two", "rowangle"));
  // The key written with a trailing blank and the one without are one key.
  ASSERT_TRUE(WritePrivateProfileString("two", "rowAngle", "45", file.c_str()));
  // A single rowAngle in the list shows that the second write replaced the line instead of adding
  // another.
  EXPECT_EQ(Bytes("x\0rowAngle\0\0"), ReadList(file, "two", 100));
}

TEST(ProfileWrite, NullValueDeletesTheKeyAndNullKeyTheSection) {
  TempDir dir;
  dir.Write("d.ini", "[a]\r\nk=1\r\nK = 2\r\nm=3\r\n[B]\r\n; belongs to b\r\nk=4\r\n[c]\r\nk=5\r\n[b]\r\nz=6\r\n");
  std::string file = dir.WindowsFile("d.ini");
  // Removes both k=1 and "K = 2", since a key may occur more than once in a section.
  ASSERT_TRUE(WritePrivateProfileString("A", "k", nullptr, file.c_str()));
  // Removes both [B] and [b], with their comments and keys, while [c] between them stays.
  ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, file.c_str()));
  EXPECT_EQ("[a]\r\nm=3\r\n[c]\r\nk=5\r\n", dir.Read("d.ini"));
  // Deleting what is not there succeeds and creates nothing.
  EXPECT_TRUE(WritePrivateProfileString("zz", "k", nullptr, dir.WindowsFile("none.ini").c_str()));
  EXPECT_TRUE(WritePrivateProfileString("zz", nullptr, nullptr, dir.WindowsFile("none.ini").c_str()));
  EXPECT_FALSE(dir.Exists("none.ini"));
}

TEST(ProfileWrite, ReplacesAFileAtomicallyAndRefusesAReadOnlyOne) {
  TempDir dir;
  std::string file = dir.WindowsFile("设置.ini");
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(WritePrivateProfileString("s", "k", std::to_string(round).c_str(), file.c_str()));
  }
  // The first round creates the file and the others replace it; a temporary file left over from
  // any of them would be listed here.
  EXPECT_EQ(std::vector<std::string>{u8"设置.ini"}, FolderEntries(dir.HostPath()));
  EXPECT_EQ("[s]\r\nk=2\r\n", dir.Read(u8"设置.ini"));

  // On POSIX, renaming a new file over an old one needs write permission only on the folder, so
  // the file's own mode would not stop a replacement by itself.
  chmod(dir.HostFile(u8"设置.ini").c_str(), 0444);
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "9", file.c_str()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ("[s]\r\nk=2\r\n", dir.Read(u8"设置.ini"));
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "9", dir.WindowsFile("no\\such\\folder.ini").c_str()));
}

TEST(ProfileWrite, WholeSectionsAreReadAndReplaced) {
  TempDir dir;
  dir.Write("s.ini", "[keep]\r\na=1\r\n[swap]\r\nold=1\r\n; gone too\r\n[keep2]\r\nb=2\r\n");
  std::string file = dir.WindowsFile("s.ini");
  // Everything between the header and the next section is replaced, including the comment, and the
  // header keeps the file's spelling. Bytes keeps the zeros inside the list, where a plain C
  // string would end at the first one.
  ASSERT_TRUE(WritePrivateProfileSection("SWAP", Bytes("x=1\0y=2\0\0").c_str(), file.c_str()));
  EXPECT_EQ("[keep]\r\na=1\r\n[swap]\r\nx=1\r\ny=2\r\n[keep2]\r\nb=2\r\n", dir.Read("s.ini"));
}

TEST(ProfileWrite, AFileNameWithoutFolderIsInTheWindowsFolder) {
  TempDir dir;
  // Moves the configuration folder into the test's own folder, so that the user's real files are
  // not touched.
  ScopedEnv home("XDG_CONFIG_HOME", dir.HostPath().c_str());
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", "valmo.ini"));
  EXPECT_EQ("[s]\r\nk=v\r\n", dir.Read("winplatform/Windows/valmo.ini"));
  // The bare name and the full path below reach the same file, in whatever case they are spelled.
  EXPECT_EQ("v", ReadString("VALMO.INI", "s", "k"));
  EXPECT_EQ("v", ReadString(dir.WindowsFile("winplatform\\windows\\Valmo.ini"), "s", "k"));
}

// Whatever ends the file's last line (nothing, a bare CR, LF, CR LF), what is written after it reads back.
TEST(ProfileWrite, WritesAfterEveryLastLineEndReadBack) {
  std::ifstream fixture(VALMO_TEST_SOURCE_DIR "/platform/win32/fixtures/ini-trailing-cr.ini", std::ios::binary);
  std::string trailingCr((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
  // Makes sure the fixture still ends in a bare CR; if its line ends were converted, the test
  // would no longer cover that case.
  ASSERT_EQ("[S]\r\nk=1\r", trailingCr);
  for (const std::string& content : {trailingCr, std::string("[S]\r\nk=1"), std::string("[S]\nk=1\n"),
                                     std::string("[S]\r\nk=1\r\n"), std::string("[S]\r")}) {
    SCOPED_TRACE(::testing::PrintToString(content));
    bool hasK = content.find("k=1") != std::string::npos;
    // Three ways to write after the last line: a new key in [S], a new section [T], and a replaced
    // section [S]. Each starts from the untouched content in a new folder.
    for (int write = 0; write < 3; ++write) {
      TempDir dir;
      dir.Write("t.ini", content);
      std::string file = dir.WindowsFile("t.ini");
      BOOL written = write == 0   ? WritePrivateProfileString("S", "added", "2", file.c_str())
                     : write == 1 ? WritePrivateProfileString("T", "added", "2", file.c_str())
                                  : WritePrivateProfileSection("S", Bytes("added=2\0\0").c_str(), file.c_str());
      ASSERT_TRUE(written);
      EXPECT_EQ("2", ReadString(file, write == 1 ? "T" : "S", "added")) << dir.Read("t.ini");
      // The old key survives the first two writes if the content had it. The third replaces the
      // section, and "[S]\r" has no key at all, so both give an empty string.
      EXPECT_EQ(hasK && write != 2 ? "1" : "", ReadString(file, "S", "k"));
    }
  }
}
