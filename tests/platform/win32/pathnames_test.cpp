// Path names: full paths, the current folder, the temporary folder and file names, short and long forms.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"

namespace {

std::string FullPath(const char* path, std::string* filePart = nullptr) {
  char buffer[MAX_PATH];
  char* part = nullptr;
  DWORD length = GetFullPathNameA(path, MAX_PATH, buffer, &part);
  if (length == 0 || length >= MAX_PATH) return "<failed>";
  if (filePart) *filePart = part ? part : "<none>";
  return buffer;
}

std::string CurrentFolder() {
  char buffer[MAX_PATH];
  DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  return length > 0 && length < MAX_PATH ? buffer : "<failed>";
}

// Changes the current folder for a scope and restores it at the end, since the folder is shared by
// the whole process. Declare it after the TempDir it enters, so that it leaves the folder before
// the TempDir is destroyed.
class InFolder {
 public:
  explicit InFolder(const std::string& windows) : saved_(CurrentFolder()) {
    EXPECT_TRUE(SetCurrentDirectoryA(windows.c_str()));
  }
  ~InFolder() { SetCurrentDirectoryA(saved_.c_str()); }

 private:
  std::string saved_;
};

}  // namespace

TEST(PathNames, FullPathsAreMadeLexically) {
  TempDir temp;
  InFolder in(temp.WindowsPath());
  // The folder x in the second case is never made: the dots are resolved in the text alone.
  // Slashes turn into backslashes, and doubled ones become one.
  struct Case {
    const char* path;
    std::string full;
    const char* part;
  } cases[] = {
      {"a.txt", temp.WindowsFile("a.txt"), "a.txt"}, {".\\x\\..\\b", temp.WindowsFile("b"), "b"},
      {"/usr//lib/", "Z:\\usr\\lib\\", "<none>"},    {"\\", "Z:\\", "<none>"},
      {"C:\\Data\\..\\x.dwg", "C:\\x.dwg", "x.dwg"},  // no disk is asked: other drives are formed too
      {"Z:\\tmp\\*.dwg", "Z:\\tmp\\*.dwg", "*.dwg"}, {"Z:\\图层\\乗", "Z:\\图层\\乗", "乗"},
  };
  for (const Case& c : cases) {
    std::string part;
    EXPECT_EQ(c.full, FullPath(c.path, &part)) << c.path;
    EXPECT_EQ(c.part, part) << c.path;
  }
}

TEST(PathNames, BuffersTooSmallGiveTheSizeNeeded) {
  char small[4];
  // The path has 10 characters, so 11 bytes with the terminator are asked for; the buffer has 4.
  EXPECT_EQ(std::string("Z:\\usr\\lib").size() + 1, GetFullPathNameA("Z:\\usr\\lib", 4, small, nullptr));
  DWORD needed = GetCurrentDirectoryA(0, nullptr);
  EXPECT_EQ(CurrentFolder().size() + 1, needed);
}

TEST(PathNames, CurrentFolder) {
  TempDir temp;
  temp.MakeFolder("Sub");
  temp.Write("file");
  InFolder in(temp.WindowsPath());
  EXPECT_EQ(temp.WindowsPath(), CurrentFolder());
  // A relative name in other letter case must find Sub. The next check uses the host's own view,
  // which shows that the process really moved and the folder's true spelling was used.
  EXPECT_TRUE(SetCurrentDirectoryA("SUB"));
  EXPECT_EQ(temp.HostFile("Sub"), std::filesystem::current_path().string());
  // A name that exists but is a file gives another error than a name that does not exist.
  EXPECT_FALSE(SetCurrentDirectoryA(temp.WindowsFile("file").c_str()));
  EXPECT_EQ(DWORD(ERROR_DIRECTORY), GetLastError());
  EXPECT_FALSE(SetCurrentDirectoryA(temp.WindowsFile("none").c_str()));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(PathNames, TempPathFollowsTmpdir) {
  char buffer[MAX_PATH];
  {
    ScopedEnv tmpdir("TMPDIR", "/var/tmp/");
    EXPECT_EQ(std::string("Z:\\var\\tmp\\"), std::string(buffer, GetTempPathA(MAX_PATH, buffer)));
  }
  // With the variable removed, the folder falls back to /tmp. The earlier setting ended with its
  // block.
  ScopedEnv unset("TMPDIR", nullptr);
  EXPECT_EQ(std::string("Z:\\tmp\\"), std::string(buffer, GetTempPathA(MAX_PATH, buffer)));
}

TEST(PathNames, TempFileNames) {
  TempDir temp;
  char name[MAX_PATH];
  // Number 0 asks for a free number to be chosen and the file to be made. Just the first three
  // characters of the prefix are used, so "valmo" becomes "val".
  UINT number = GetTempFileNameA(temp.WindowsPath().c_str(), "valmo", 0, name);
  ASSERT_NE(0u, number);
  char expected[MAX_PATH];
  snprintf(expected, sizeof expected, "%s\\val%X.TMP", temp.WindowsPath().c_str(), number);
  EXPECT_STREQ(expected, name);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(name));  // made, empty
  // The folder now ends in a backslash, which must be accepted. The first file still exists, so
  // its number cannot come up again.
  UINT second = GetTempFileNameA((temp.WindowsPath() + "\\").c_str(), "valmo", 0, name);
  EXPECT_NE(number, second);

  // With a number of its own the name is only formed (low 16 bits), and nothing is made.
  EXPECT_EQ(0xBEEFu, GetTempFileNameA("Z:\\none", "图层管理", 0x1BEEF, name));
  // 0x1BEEF keeps its low 16 bits, BEEF. The prefix is cut after three characters, not three
  // bytes, so no multibyte character is split.
  EXPECT_STREQ("Z:\\none\\图层管BEEF.TMP", name);
  // Number 0 has to make a file, so here the missing folder matters, unlike in the call above.
  EXPECT_EQ(0u, GetTempFileNameA("Z:\\none", "x", 0, name));
  EXPECT_EQ(DWORD(ERROR_DIRECTORY), GetLastError());
}

TEST(PathNames, ShortAndLongFormsAreThePathItself) {
  TempDir temp;
  temp.Write("Long Folder Name/file.txt");
  std::string path = temp.WindowsFile("long folder name\\FILE.TXT");
  char buffer[MAX_PATH];
  EXPECT_EQ(path.size(), GetShortPathNameA(path.c_str(), buffer, MAX_PATH));
  // The answer keeps the caller's spelling, not the one on disk, but the last check shows that the
  // file must exist.
  EXPECT_EQ(path, buffer);
  EXPECT_EQ(path.size(), GetLongPathNameA(path.c_str(), buffer, MAX_PATH));
  EXPECT_EQ(0u, GetShortPathNameA(temp.WindowsFile("none").c_str(), buffer, MAX_PATH));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
}
