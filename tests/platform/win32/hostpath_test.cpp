// Windows paths resolved to host paths: drive Z:, separators, case-insensitive components, GBK names, the limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "pfpath.h"
#include "pftext.h"
#include "winerror.h"

namespace {

// Changes the process's current folder for one test.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& host) : saved_(std::filesystem::current_path().string()) {
    EXPECT_EQ(0, chdir(host.c_str()));
  }
  ~CurrentFolder() {
    if (chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot restore the current folder";
  }

 private:
  std::string saved_;
};

std::string HostOf(const std::string& windows, DWORD* error = nullptr) {
  std::string host;
  DWORD code = 0;
  bool ok = PfHostPath(windows.c_str(), host, &code);
  if (error) *error = code;
  return ok ? host : "<failed>";
}

}  // namespace

TEST(TextEdges, GbkAndUtf8RoundTrip) {
  EXPECT_EQ("\xCD\xBC\xB2\xE3\xB9\xDC\xC0\xED.txt", PfUtf8ToGbk(u8"图层管理.txt"));
  EXPECT_EQ(std::string(u8"图层管理.txt"), PfGbkToUtf8("图层管理.txt"));
  // Code page 936 has the euro sign at 0x80.
  EXPECT_EQ(std::string(u8"€"), PfGbkToUtf8("\x80"));
}

TEST(TextEdges, InvalidBytesBecomeReplacementCharacters) {
  EXPECT_EQ(
      "a\xEF\xBF\xBD"
      "b",
      PfGbkToUtf8("a\xFF"
                  "b"));                             // U+FFFD
  EXPECT_EQ("x\xEF\xBF\xBD", PfGbkToUtf8("x\xB1"));  // a lead byte cut off at the end
  EXPECT_EQ("a?(b", PfUtf8ToGbk("a\xC3(b"));         // the cut sequence only
  EXPECT_EQ("?", PfUtf8ToGbk("\xF0\x9F\x98\x80"));   // U+1F600 has no GBK form
}

TEST(HostPath, MapsDriveZAndBothSeparators) {
  struct Case {
    const char* windows;
    const char* host;
  } cases[] = {
      {"Z:\\", "/"},
      {"z:\\usr\\lib", "/usr/lib"},
      {"Z:/usr/lib/", "/usr/lib"},
      {"\\usr\\.\\share\\..\\lib", "/usr/lib"},
      {"\\", "/"},
      {"Z:\\usr\\..\\..\\..", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.host, HostOf(c.windows)) << c.windows;
}

TEST(HostPath, RejectsOtherDrivesNetworkPathsAndBadNames) {
  struct Case {
    const char* windows;
    DWORD error;
  } cases[] = {
      {"C:\\Windows", ERROR_PATH_NOT_FOUND},
      {"\\\\server\\share\\x", 53 /* ERROR_BAD_NETPATH */},
      {"Z:\\tmp\\a|b", ERROR_INVALID_NAME},
      {"Z:\\tmp\\*.txt", ERROR_INVALID_NAME},
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    DWORD error = 0;
    EXPECT_EQ("<failed>", HostOf(c.windows, &error)) << c.windows;
    EXPECT_EQ(c.error, error) << c.windows;
  }
}

TEST(HostPath, MatchesMissingComponentsWithoutRegardToCase) {
  TempDir temp;
  temp.Write("Support/Template/Layer.DWG");
  EXPECT_EQ(temp.HostFile("Support/Template/Layer.DWG"), HostOf(temp.WindowsFile("SUPPORT\\template\\layer.dwg")));
  // What does not exist is kept as given, so that it can be created.
  EXPECT_EQ(temp.HostFile("Support/New/File.txt"), HostOf(temp.WindowsFile("support\\New\\File.txt")));
}

TEST(HostPath, ExactNameWinsOverOtherCase) {
  TempDir temp;
  temp.Write("abc");
  temp.Write("ABC");
  EXPECT_EQ(temp.HostFile("abc"), HostOf(temp.WindowsFile("abc")));
  EXPECT_EQ(temp.HostFile("ABC"), HostOf(temp.WindowsFile("ABC")));
}

TEST(HostPath, GbkNamesAreUtf8OnDisk) {
  TempDir temp;
  // "乗" is 81 5C in GBK: its trail byte is '\', which must not split the name. "乤" is 81 61 ('a').
  temp.Write(u8"图层/乗乤.TXT");
  EXPECT_EQ(temp.HostFile(u8"图层/乗乤.TXT"), HostOf(temp.WindowsFile("图层\\乗乤.txt")));
  EXPECT_EQ(temp.HostFile(u8"图层/乗乤.TXT"), HostOf(temp.WindowsFile("图层/乗乤.TXT")));
}

TEST(HostPath, RelativePathsStartAtTheCurrentFolder) {
  TempDir temp;
  temp.Write("Sub/File.txt");
  CurrentFolder current(temp.HostFile("Sub"));
  EXPECT_EQ(temp.HostFile("Sub/File.txt"), HostOf("file.txt"));
  EXPECT_EQ(temp.HostFile("Sub/File.txt"), HostOf("Z:file.txt"));
  EXPECT_EQ(temp.HostFile("Sub/File.txt"), HostOf("..\\sub\\.\\FILE.TXT"));
}

TEST(HostPath, TrailingDotsAndBlanksOfTheLastNameAreDropped) {
  TempDir temp;
  temp.Write("name");
  EXPECT_EQ(temp.HostFile("name"), HostOf(temp.WindowsFile("name. .")));
}

TEST(HostPath, PathsOverTheWindowsLimitFail) {
  TempDir temp;
  std::string base = temp.WindowsPath() + "\\";
  std::string longest = base + std::string(MAX_PATH - 1 - base.size(), 'a');  // 259 characters: allowed
  std::string host;
  DWORD error = 0;
  EXPECT_TRUE(PfHostPath(longest.c_str(), host, &error));
  EXPECT_FALSE(PfHostPath((longest + "a").c_str(), host, &error));
  EXPECT_EQ(ERROR_FILENAME_EXCED_RANGE, error);

  // A relative path counts with the current folder it is taken from.
  CurrentFolder current(temp.HostPath());
  EXPECT_FALSE(PfHostPath(std::string(MAX_PATH - base.size(), 'b').c_str(), host, &error));
  EXPECT_EQ(ERROR_FILENAME_EXCED_RANGE, error);
}

TEST(WindowsPath, FromHostPaths) {
  EXPECT_EQ("Z:\\", PfWindowsPath("/"));
  EXPECT_EQ("Z:\\tmp\\图层", PfWindowsPath(u8"/tmp//图层/"));
  TempDir temp;
  CurrentFolder current(temp.HostPath());
  EXPECT_EQ(temp.WindowsFile("x"), PfWindowsPath("x"));
}
