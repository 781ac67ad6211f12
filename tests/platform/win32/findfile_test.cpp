// Folder searches: NTFS listing order with "." and ".." first, Windows wildcard rules, attributes and errors.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"
#include "pftext.h"

namespace {

// The names a search finds, in order (GBK), or the error it ends with.
std::vector<std::string> Find(const std::string& pattern, DWORD* error = nullptr) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    // Read at once, before another call can replace it; the list stays empty.
    if (error) *error = GetLastError();
    return names;
  }
  // FindFirstFileA has already filled in the first entry, so it is stored before the next one is
  // asked for.
  do {
    names.push_back(data.cFileName);
  } while (FindNextFileA(search, &data));
  // FindNextFileA returns false at the end and on failure alike, and only the last error tells
  // them apart; it is checked before FindClose can change it.
  EXPECT_EQ(DWORD(ERROR_NO_MORE_FILES), GetLastError());
  EXPECT_TRUE(FindClose(search));
  if (error) *error = ERROR_SUCCESS;
  return names;
}

using Names = std::vector<std::string>;

class FindFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written in no sorted order, so the order the tests expect has to come from the search.
    for (const char* name : {"b.dwg", "A.DWG", "c.dwgx", "readme", "_under.txt", "Zeta.txt", "a.b.c", u8"图层.txt"}) {
      temp.Write(name);
    }
    temp.MakeFolder("Sub.dir");
  }
  std::string W(const std::string& relative) const { return temp.WindowsFile(relative); }
  TempDir temp;
};

TEST_F(FindFiles, ListsDotsFirstThenInNtfsOrder) {
  // Upper-cased comparison puts '_' (0x5F) after the letters, and GBK names (above U+007F) last.
  Names expected{".",      "..",      "a.b.c",    "A.DWG",      "b.dwg",   "c.dwgx",
                 "readme", "Sub.dir", "Zeta.txt", "_under.txt", "图层.txt"};
  EXPECT_EQ(expected, Find(W("*")));
  // "*.*" also finds names without a dot, such as "readme".
  EXPECT_EQ(expected, Find(W("*.*")));
}

TEST_F(FindFiles, WildcardsAsWindowsMatchesThem) {
  // Windows rules that differ from plain globbing: "*." finds the names without an extension,
  // including "." and "..", "readme.*" finds "readme" though it has no dot, and a '?' at the end
  // may match nothing, so "*.DWG?" finds "A.DWG" as well as "c.dwgx".
  struct Case {
    const char* pattern;
    Names names;
  } cases[] = {
      {"*.dwg", {"A.DWG", "b.dwg"}},
      {"*.DWG?", {"A.DWG", "b.dwg", "c.dwgx"}},
      {"?.dwg", {"A.DWG", "b.dwg"}},
      {"*.", {".", "..", "readme"}},
      {"readme.*", {"readme"}},
      {"a.*", {"a.b.c", "A.DWG"}},
      {"*.c", {"a.b.c"}},
      {"README", {"readme"}},
      {"readme", {"readme"}},
      {"a.b.c", {"a.b.c"}},
      {"sub.dir", {"Sub.dir"}},
      {"*e*", {"readme", "Zeta.txt", "_under.txt"}},
      {"*I*", {"Sub.dir"}},
      {"图层.*", {"图层.txt"}},
      {"??.txt", {"图层.txt"}},  // '?' is one character, not one byte
  };
  for (const Case& c : cases) EXPECT_EQ(c.names, Find(W(c.pattern))) << c.pattern;
}

TEST_F(FindFiles, FindDataDescribesTheEntry) {
  temp.Write("sized.bin", std::string(1234, 'x'));
  WIN32_FIND_DATAA data{};
  HANDLE search = FindFirstFileA(W("SIZED.BIN").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  EXPECT_STREQ("sized.bin", data.cFileName);  // the name as it is on disk
  EXPECT_STREQ("", data.cAlternateFileName);
  EXPECT_EQ(1234u, data.nFileSizeLow);
  EXPECT_EQ(0u, data.nFileSizeHigh);
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_NORMAL), data.dwFileAttributes);
  FindClose(search);

  // The same data is used again, so the attributes must be those of the folder and not left from
  // the file.
  search = FindFirstFileA(W("sub.DIR").c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_DIRECTORY), data.dwFileAttributes);
  FindClose(search);
}

TEST_F(FindFiles, Errors) {
  DWORD error = 0;
  // No match in an existing folder is ERROR_FILE_NOT_FOUND, while a missing folder is
  // ERROR_PATH_NOT_FOUND; a path ending in a separator names no entry and counts as the first.
  EXPECT_TRUE(Find(W("*.xyz"), &error).empty());
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), error);
  EXPECT_TRUE(Find(W("missing\\*.*"), &error).empty());
  EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), error);
  EXPECT_TRUE(Find(W("Sub.dir\\"), &error).empty());
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), error);

  WIN32_FIND_DATAA data{};
  EXPECT_FALSE(FindNextFileA(reinterpret_cast<HANDLE>(0x7FF0), &data));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(FindRoot, TheRootHasNoDotEntries) {
  Names names = Find("Z:\\*");
  // Must stop the test here, because front() on an empty vector is undefined.
  ASSERT_FALSE(names.empty());
  EXPECT_NE(".", names.front());
  // Finding "tmp" shows that Z: leads to the host's root folder.
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "tmp"));
}

}  // namespace
