// The MS C runtime's path and string functions, the shell's path helpers and the kernel's ANSI string functions,
// on paths whose GBK characters have '\' as trail byte.
#include <crtms.h>
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "TempDir.h"

namespace {

// "乗" is 81 5C in GBK: its trail byte is '\'.
const std::string kTrailBackslash = "\x81\x5C";

// Runs a function that edits its argument in place on a private copy, so the table's path stays as
// it was. snprintf cuts and terminates at MAX_PATH, and the return builds the string before the
// buffer goes out of scope.
std::string Apply(BOOL (*function)(LPSTR), const std::string& path, BOOL* result = nullptr) {
  char buffer[MAX_PATH];
  snprintf(buffer, sizeof buffer, "%s", path.c_str());
  BOOL value = function(buffer);
  if (result) *result = value;
  return buffer;
}

}  // namespace

// Each piece keeps its punctuation (the colon, the closing separator, the dot), so the four joined
// give the path back. Only a dot after the last separator starts an extension: "a.b\name" has
// none, and "file.tar.gz" splits at its last dot. In the 81 5C row, a search byte by byte would
// take the trail byte for a separator and cut the character in two.
TEST(CrtPaths, SplitPath) {
  struct Case {
    std::string path, drive, dir, fname, ext;
  } cases[] = {
      {"Z:\\support\\Template\\Layer.dwg", "Z:", "\\support\\Template\\", "Layer", ".dwg"},
      {"Z:\\a.b\\name", "Z:", "\\a.b\\", "name", ""},
      {"file.tar.gz", "", "", "file.tar", ".gz"},
      {"Z:/x/y.txt", "Z:", "/x/", "y", ".txt"},
      {"Z:\\图层\\" + kTrailBackslash + ".txt", "Z:", "\\图层\\", kTrailBackslash, ".txt"},
      {"\\\\", "", "\\\\", "", ""},
  };
  for (const Case& c : cases) {
    // _splitpath is told no sizes, so each buffer must have the runtime's maximum for its piece.
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path.c_str(), drive, dir, fname, ext);
    EXPECT_EQ(c.drive, drive) << c.path;
    EXPECT_EQ(c.dir, dir) << c.path;
    EXPECT_EQ(c.fname, fname) << c.path;
    EXPECT_EQ(c.ext, ext) << c.path;
  }
}

// The reverse of SplitPath, but forgiving: a missing colon, separator or dot is added and a
// present one is not doubled. Null and empty parts add nothing, and "a/" keeps its forward slash.
TEST(CrtPaths, MakePath) {
  const std::string trailDir = "\\" + kTrailBackslash;  // outlives the table that points into it
  struct Case {
    const char *drive, *dir, *fname, *ext;
    std::string path;
  } cases[] = {
      {"Z:", "\\support", "Layer", "dwg", "Z:\\support\\Layer.dwg"},
      {"Z", "\\support\\", "Layer", ".dwg", "Z:\\support\\Layer.dwg"},
      {"", "", "name", "", "name"},
      {nullptr, "a/", "b", nullptr, "a/b"},
      // A folder ending in a double-byte character whose trail byte is '\' still needs its separator.
      {"Z:", trailDir.c_str(), "x", "txt", "Z:\\" + kTrailBackslash + "\\x.txt"},
  };
  for (const Case& c : cases) {
    char path[_MAX_PATH];
    _makepath(path, c.drive, c.dir, c.fname, c.ext);
    EXPECT_EQ(c.path, path);
  }
}

TEST(CrtPaths, FullPath) {
  char buffer[_MAX_PATH];
  // "." is dropped, ".." takes "share" away with it, and the forward slashes become backslashes.
  EXPECT_STREQ("Z:\\usr\\lib", _fullpath(buffer, "Z:/usr/./share/../lib", _MAX_PATH));
  // The result has ten characters and a terminator, so five bytes cannot hold it.
  EXPECT_EQ(nullptr, _fullpath(buffer, "Z:\\usr\\lib", 5));  // does not fit
  // With a null buffer the function allocates the result and the size of 0 sets no limit; the
  // caller frees it. The path has no drive, so the expected "Z:" is the current one.
  char* allocated = _fullpath(nullptr, "\\tmp", 0);
  ASSERT_NE(nullptr, allocated);
  EXPECT_STREQ("Z:\\tmp", allocated);
  free(allocated);
}

TEST(CrtPaths, Access) {
  TempDir temp;
  temp.Write("rw.txt");
  temp.Write("ro.txt");
  ASSERT_TRUE(SetFileAttributesA(temp.WindowsFile("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  // The mode adds 4 for reading and 2 for writing; 0 asks only whether the file exists. "RW.TXT"
  // has to find "rw.txt", as names match without regard to case.
  EXPECT_EQ(0, _access(temp.WindowsFile("RW.TXT").c_str(), 6));
  EXPECT_EQ(0, _access(temp.WindowsFile("ro.txt").c_str(), 4));
  EXPECT_EQ(-1, _access(temp.WindowsFile("ro.txt").c_str(), 2));
  EXPECT_EQ(EACCES, errno);
  EXPECT_EQ(-1, _access(temp.WindowsFile("none").c_str(), 0));
  EXPECT_EQ(ENOENT, errno);
}

TEST(CrtStrings, NumbersAndCase) {
  char buffer[72];
  struct Case {
    long long value;
    int radix;
    const char* text;
  } cases[] = {
      {-42, 10, "-42"}, {255, 16, "ff"}, {-1, 16, "ffffffff"}, {5, 2, "101"}, {-2147483647 - 1, 10, "-2147483648"},
  };
  for (const Case& c : cases) {
    // int and LONG both have 32 bits here, so one expected text serves both calls. Only radix 10
    // writes a minus sign: -1 in radix 16 is the bit pattern, eight f's here and sixteen from
    // _i64toa below.
    EXPECT_STREQ(c.text, _itoa(int(c.value), buffer, c.radix));
    EXPECT_STREQ(c.text, _ltoa(LONG(c.value), buffer, c.radix));
  }
  EXPECT_STREQ("-1", _i64toa(-1, buffer, 10));
  EXPECT_STREQ("ffffffffffffffff", _i64toa(-1, buffer, 16));

  EXPECT_EQ(0, _stricmp("Layer", "LAYER"));
  EXPECT_LT(_stricmp("_", "A"), 0);  // compared in lower case, as the MS runtime does: '_' < 'a'
  // The count ends the comparison before 'x' meets 'y'.
  EXPECT_EQ(0, _strnicmp("ABCx", "abcy", 3));
  char text[] = "MiXeD";
  // Both functions rewrite the array and return it, so _strupr starts from the lowered text.
  EXPECT_STREQ("mixed", _strlwr(text));
  EXPECT_STREQ("MIXED", _strupr(text));
}

TEST(ShellPaths, ExistenceAndFolders) {
  TempDir temp;
  temp.Write("f.txt");
  EXPECT_TRUE(PathFileExistsA(temp.WindowsFile("F.TXT").c_str()));
  EXPECT_FALSE(PathFileExistsA(temp.WindowsFile("g.txt").c_str()));
  // The answer for a folder is the attribute bit, not TRUE, so a comparison with TRUE would fail.
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, PathIsDirectoryA(temp.WindowsPath().c_str()));
  EXPECT_FALSE(PathIsDirectoryA(temp.WindowsFile("f.txt").c_str()));
}

TEST(ShellPaths, Editing) {
  struct Case {
    std::string path, removed;
    BOOL result;
  } cases[] = {
      {"Z:\\a\\b.txt", "Z:\\a", TRUE},
      {"Z:\\a", "Z:\\", TRUE},
      {"Z:\\", "Z:\\", FALSE},
      {"name", "", TRUE},
      {"Z:\\图层\\" + kTrailBackslash, "Z:\\图层", TRUE},
  };
  for (const Case& c : cases) {
    BOOL result;
    // The result tells whether anything was removed: a bare root has nothing to give up and
    // answers FALSE, while a lone name is removed entirely.
    EXPECT_EQ(c.removed, Apply(PathRemoveFileSpecA, c.path, &result)) << c.path;
    EXPECT_EQ(c.result, result) << c.path;
  }
  char path[MAX_PATH] = "Z:\\a";
  // The return value points at the terminator: four characters and the added separator make 5. The
  // second call finds the separator there, adds nothing and returns the same place.
  EXPECT_EQ(path + 5, PathAddBackslashA(path));
  EXPECT_STREQ("Z:\\a\\", path);
  EXPECT_EQ(path + 5, PathAddBackslashA(path));
  std::string trail = "Z:\\" + kTrailBackslash;
  snprintf(path, sizeof path, "%s", trail.c_str());
  // The last byte is already '\', but as half of a character, so a separator must still be added.
  PathAddBackslashA(path);
  EXPECT_EQ(trail + "\\", path);

  EXPECT_STREQ(kTrailBackslash.c_str(), PathFindFileNameA(trail.c_str()));
  EXPECT_STREQ(".dwg", PathFindExtensionA("Z:\\a.b\\c.dwg"));
  EXPECT_STREQ("", PathFindExtensionA("Z:\\a.b\\c"));
  char combined[MAX_PATH];
  EXPECT_STREQ("Z:\\a\\c", PathCombineA(combined, "Z:\\a\\b", "..\\c"));
}

// Only a '-' and digits at the very start count, and reading stops at the first other character. A
// blank or '+' therefore gives 0, and "0x10" gives the 0 before its 'x'.
TEST(ShellStrings, LeadingDecimalDigits) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"123", 123}, {"-45x", -45}, {"12.9", 12}, {"abc", 0}, {"", 0}, {" 7", 0}, {"+7", 0}, {"0x10", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, StrToIntA(c.text)) << c.text;
}

TEST(AnsiStrings, CopyAndCompare) {
  char buffer[5];
  // The count includes the terminator: 5 leaves room for four characters.
  lstrcpynA(buffer, "abcdefgh", 5);
  EXPECT_STREQ("abcd", buffer);
  EXPECT_EQ(4, lstrlenA(buffer));
  EXPECT_EQ(0, lstrlenA(nullptr));
  EXPECT_EQ(0, lstrcmpiA("Korvel.ARX", "korvel.arx"));
  EXPECT_LT(lstrcmpA("a", "b"), 0);
}
