// CValmoRegOpr over a registry file of the test's own: text values read no further than their bytes, values that
// are not text, subkey names up to the registry's 255 characters, and a wrapper that reopens its key.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "ScopedRegistryFile.h"
#include "ValmoRegOpr.h"

namespace {

// Checks how CValmoRegOpr reads, writes and lists registry data. Values are seeded or read back
// through ScopedRegistryFile or the plain registry API, so the wrapper is not checked only against
// itself. Its calls return 1 on success and 0 on failure, and a failed read or listing on an open
// key must leave the text empty. Reading, writing and listing need a key held by an earlier
// successful Open or Create.
const char kRegOprKey[] = "Software\\ValmoTest\\RegOpr";

struct RegOprValueCase {
  const char* label;
  DWORD type;
  // Raw data as stored, zeros included: "C:\ACAD" is 7 characters, so the explicit length 8 keeps
  // the terminator that a plain literal would lose.
  std::string bytes;
  int result;
  const char* text;
};

class RegOprTest : public ::testing::Test {
 protected:
  ScopedRegistryFile registry_;
};

}  // namespace

TEST_F(RegOprTest, ReadsTextValuesNoFurtherThanTheirBytes) {
  const RegOprValueCase cases[] = {
      {"terminated", REG_SZ, std::string("C:\\ACAD\0", 8), 1, "C:\\ACAD"},
      {"without its terminator", REG_SZ, "C:\\ACAD2005", 1, "C:\\ACAD2005"},
      {"up to the first zero", REG_SZ, std::string("ab\0cd\0", 6), 1, "ab"},
      {"empty, no bytes", REG_SZ, "", 1, ""},
      {"empty, only the terminator", REG_SZ, std::string("\0", 1), 1, ""},
      {"expandable text", REG_EXPAND_SZ, std::string("%PATH%\0", 7), 1, "%PATH%"},
      {"a number", REG_DWORD, std::string("\x05\0\0\0", 4), 0, ""},
      {"binary bytes", REG_BINARY, "AB", 0, ""},
  };
  for (const RegOprValueCase& c : cases) {
    SCOPED_TRACE(c.label);
    registry_.SetRaw(HKEY_CURRENT_USER, kRegOprKey, "Value", c.type, c.bytes);
    CValmoRegOpr reg;
    ASSERT_EQ(1, reg.Open(HKEY_CURRENT_USER, kRegOprKey));
    // Filled beforehand so that a read which leaves the text untouched fails the comparison, also
    // where the expected text is empty.
    CString text = "left over";
    EXPECT_EQ(c.result, reg.GetStringValue(text, "Value"));
    EXPECT_STREQ(c.text, text);
  }
}

TEST_F(RegOprTest, MissingValuesAndTheDefaultValue) {
  registry_.SetText(HKEY_CURRENT_USER, kRegOprKey, NULL, "Profile 1");
  CValmoRegOpr reg;
  ASSERT_EQ(1, reg.Open(HKEY_CURRENT_USER, kRegOprKey));
  CString text = "left over";
  EXPECT_EQ(0, reg.GetStringValue(text, "Missing"));
  EXPECT_STREQ("", text);
  // NULL and "" both name the key's default value, the one stored above under NULL.
  EXPECT_EQ(1, reg.GetStringValue(text, NULL));
  EXPECT_STREQ("Profile 1", text);
  EXPECT_EQ(1, reg.GetStringValue(text, ""));
  EXPECT_STREQ("Profile 1", text);
  reg.Close();
  // With the key closed, reading and writing must both report 0.
  EXPECT_EQ(0, reg.GetStringValue(text, NULL));
  EXPECT_EQ(0, reg.SetStringValue("x", "Value"));
}

TEST_F(RegOprTest, WritesTextWithItsTerminator) {
  {
    CValmoRegOpr reg;
    // Open must not make a missing key; only Create does.
    EXPECT_EQ(0, reg.Open(HKEY_LOCAL_MACHINE, kRegOprKey));
    ASSERT_EQ(1, reg.Create(HKEY_LOCAL_MACHINE, kRegOprKey));
    EXPECT_EQ(1, reg.SetStringValue("Z:\\系统", "SYSPATH"));
  }
  HKEY key = NULL;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegOprKey, 0, KEY_READ, &key));
  DWORD type = 0, size = 0;
  // Without a data buffer the call reports just the type and the size.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "SYSPATH", NULL, &type, NULL, &size));
  RegCloseKey(key);
  EXPECT_EQ((DWORD)REG_SZ, type);
  // The stored size is in bytes and counts the terminator, hence the 1 added to size(), which
  // counts bytes too, not Chinese characters.
  EXPECT_EQ(std::string("Z:\\系统").size() + 1, size);
}

TEST_F(RegOprTest, ListsSubkeyNamesUpToTheRegistrysLimit) {
  // Made in alphabetical order, so index i should give names[i] whether keys are listed by name or
  // by creation.
  const std::string names[] = {std::string(39, 'a'), std::string(40, 'b'), std::string(200, 'c'),
                               std::string(255, 'd')};
  for (const std::string& name : names) registry_.CreateKey(HKEY_LOCAL_MACHINE, std::string(kRegOprKey) + "\\" + name);
  CValmoRegOpr reg;
  ASSERT_EQ(1, reg.Open(HKEY_LOCAL_MACHINE, kRegOprKey));
  CString name;
  for (DWORD i = 0; i < 4; ++i) {
    ASSERT_EQ(1, reg.GetRegEnumKey(name, i)) << i;
    EXPECT_EQ(names[i], (LPCSTR)name);
  }
  // Index 4 is one past the last of the four subkeys, which is how a caller learns that the list
  // has ended.
  EXPECT_EQ(0, reg.GetRegEnumKey(name, 4));
  EXPECT_STREQ("", name);
}

TEST_F(RegOprTest, OpeningAnotherKeyLetsGoOfTheOneHeld) {
  registry_.SetText(HKEY_CURRENT_USER, "Software\\ValmoTest\\A", "Name", "from A");
  registry_.SetText(HKEY_CURRENT_USER, "Software\\ValmoTest\\B", "Name", "from B");
  CValmoRegOpr reg;
  CString text;
  ASSERT_EQ(1, reg.Open(HKEY_CURRENT_USER, "Software\\ValmoTest\\A"));
  ASSERT_EQ(1, reg.Open(HKEY_CURRENT_USER, "Software\\ValmoTest\\B"));
  EXPECT_EQ(1, reg.GetStringValue(text, "Name"));
  EXPECT_STREQ("from B", text);
  // A failed open leaves no key behind: the earlier one is not read or written any more.
  EXPECT_EQ(0, reg.Open(HKEY_CURRENT_USER, "Software\\ValmoTest\\Missing"));
  EXPECT_EQ(0, reg.GetStringValue(text, "Name"));
  EXPECT_EQ(0, reg.SetStringValue("changed", "Name"));
  EXPECT_EQ("from B", registry_.Text(HKEY_CURRENT_USER, "Software\\ValmoTest\\B", "Name"));
  // Create after Open writes into the new key only.
  ASSERT_EQ(1, reg.Open(HKEY_CURRENT_USER, "Software\\ValmoTest\\A"));
  // Create is called while A is still open; A keeping "from A" shows that the write went to C.
  ASSERT_EQ(1, reg.Create(HKEY_CURRENT_USER, "Software\\ValmoTest\\C"));
  EXPECT_EQ(1, reg.SetStringValue("into C", "Name"));
  EXPECT_EQ("from A", registry_.Text(HKEY_CURRENT_USER, "Software\\ValmoTest\\A", "Name"));
  EXPECT_EQ("into C", registry_.Text(HKEY_CURRENT_USER, "Software\\ValmoTest\\C", "Name"));
  // Checked at compile time: two copies would hold one key handle, and each could close it.
  static_assert(!std::is_copy_constructible<CValmoRegOpr>::value && !std::is_copy_assignable<CValmoRegOpr>::value,
                "the wrapper owns its key");
}
