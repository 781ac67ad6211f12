// Tests of CValmoPub's file helpers: module folders, the files of a real temporary folder, and the file-open and
// folder dialogs answered through the automation interface.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <aced.h>
#include <afxwin.h>
#include "TempDir.h"
#include "ValmoPub.h"
#include "pfautomation.h"
#include "pfmodule.h"
#include "pfpath.h"
#include "pftext.h"

namespace {

typedef std::vector<std::string> Names;

// The module that holds Korvel's code.
HINSTANCE KorvelModule() {
  CString (*function)() = &CValmoPub::GetCurPath;
  const void* address;
  std::memcpy(&address, &function, sizeof address);
  return PfModuleOfAddress(address);
}

Names ToNames(const CStringArray& ary) {
  Names names;
  for (int i = 0; i < ary.GetSize(); ++i) names.push_back((LPCSTR)ary[i]);
  return names;
}

// a.dwg, B.DWG, the hidden .c.dwg, read-only d.dwg, e.txt, the folder f.dwg with g.dwg in it, h.xdwg and xdwg.
class FolderOfDrawings : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.dwg", "B.DWG", ".c.dwg", "d.dwg", "e.txt", "f.dwg/g.dwg", "h.xdwg", "xdwg"})
      dir_.Write(name, "x");
    // A name that begins with a point is what makes a file hidden here.
    ASSERT_TRUE(GetFileAttributes(Path(".c.dwg").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(SetFileAttributes(Path("d.dwg").c_str(), FILE_ATTRIBUTE_READONLY));
  }

  std::string Path(const std::string& name) const { return dir_.WindowsFile(name); }
  Names Paths(const Names& names) const {
    Names paths;
    for (const std::string& name : names) paths.push_back(Path(name));
    return paths;
  }

  TempDir dir_;
};

}  // namespace

TEST(ValmoPubFiles, ModuleFolders) {
  const std::string programDir = PfWindowsPath(VALMO_PROGRAM_DIR);
  HINSTANCE korvel = KorvelModule();
  ASSERT_NE(nullptr, korvel);
  EXPECT_STREQ(programDir.c_str(), CValmoPub::GetCurPath());
  EXPECT_STREQ(programDir.c_str(), CValmoPub::GetModulePath(korvel));

  // The test program itself, by its handle and as the process's main module.
  char testProgram[MAX_PATH] = "";
  ASSERT_NE(0u, GetModuleFileName(NULL, testProgram, MAX_PATH));
  const std::string testName = testProgram;
  const std::string testDir = testName.substr(0, testName.rfind('\\'));
  EXPECT_STREQ(testDir.c_str(), CValmoPub::GetModulePath(NULL));
  EXPECT_STREQ(testDir.c_str(), CValmoPub::GetModulePath(AfxGetInstanceHandle()));

  // A handle that is no module has no file name to read.
  EXPECT_STREQ("", CValmoPub::GetModulePath(reinterpret_cast<HINSTANCE>(testProgram)));
}

TEST(ValmoPubFiles, ModulePathStepsOverDoubleByteCharacters) {
  // 乗 is 81 5C: its trail byte is a backslash, which must not be taken for the last separator.
  const std::filesystem::path library = "/lib/x86_64-linux-gnu/libz.so.1";
  if (!std::filesystem::exists(library)) GTEST_SKIP() << "no small library to load a copy of";
  TempDir dir;
  std::filesystem::copy_file(library, dir.HostFile(PfGbkToUtf8("乗.dll")));
  HMODULE module = LoadLibrary(dir.WindowsFile("乗.dll").c_str());
  ASSERT_NE(nullptr, module);
  EXPECT_STREQ(dir.WindowsPath().c_str(), CValmoPub::GetModulePath(module));
  FreeLibrary(module);
}

TEST_F(FolderOfDrawings, GetFilesInFolderByExtension) {
  const struct {
    const char* extension;
    Names files;
  } cases[] = {
      {"dwg", {"a.dwg", "B.DWG", "d.dwg"}},  // not the hidden file, nor the folder, nor "xdwg"
      {"DWG", {"a.dwg", "B.DWG", "d.dwg"}},
      {"txt", {"e.txt"}},
      {"xdwg", {"h.xdwg"}},
      {"wg", {}},
      {"", {"a.dwg", "B.DWG", "d.dwg", "e.txt", "h.xdwg", "xdwg"}},
  };
  for (const auto& c : cases) {
    CStringArray files;
    files.Add("stale");
    EXPECT_EQ(1, CValmoPub::GetFilesInFolder(dir_.WindowsPath().c_str(), c.extension, files));
    EXPECT_EQ(Paths(c.files), ToNames(files)) << "extension " << c.extension;
  }
}

TEST_F(FolderOfDrawings, DeleteAllFilesOnFolderKeepsHiddenReadOnlyAndFolders) {
  EXPECT_EQ(1, CValmoPub::DeleteAllFilesOnFolder(dir_.WindowsPath().c_str()));
  for (const char* gone : {"a.dwg", "B.DWG", "e.txt", "h.xdwg", "xdwg"}) EXPECT_FALSE(dir_.Exists(gone)) << gone;
  for (const char* kept : {".c.dwg", "d.dwg", "f.dwg/g.dwg"}) EXPECT_TRUE(dir_.Exists(kept)) << kept;
}

TEST(ValmoPubFiles, ExtensionsCompareByCharacters) {
  // 丏 (81 44) and 乨 (81 64) differ only in a trail byte that looks like 'D' and 'd'.
  TempDir dir;
  dir.Write(PfGbkToUtf8("k.丏"));
  dir.Write(PfGbkToUtf8("m.乨"));
  CStringArray files;
  EXPECT_EQ(1, CValmoPub::GetFilesInFolder(dir.WindowsPath().c_str(), "乨", files));
  EXPECT_EQ(Names{dir.WindowsFile("m.乨")}, ToNames(files));
}

TEST(ValmoPubFiles, FolderThatCannotBeSearched) {
  TempDir dir;
  const std::string missing = dir.WindowsFile("missing");
  for (const std::string& folder : {missing, std::string()}) {
    CStringArray files;
    files.Add("stale");
    EXPECT_EQ(0, CValmoPub::GetFilesInFolder(folder.c_str(), "dwg", files)) << folder;
    EXPECT_EQ(0, files.GetSize()) << folder;
    EXPECT_EQ(0, CValmoPub::DeleteAllFilesOnFolder(folder.c_str())) << folder;
  }
}

TEST(ValmoPubFiles, BrowseSelectFileOffersTheFilter) {
  const struct {
    int allFiles;
    Names filter;
  } cases[] = {
      {1, {"图纸(*.dwg)|*.dwg", "All Files(*.*)|*.*"}},
      {0, {"图纸(*.dwg)|*.dwg"}},
  };
  for (const auto& c : cases) {
    PfAutomationReset();
    PfAutomationPush(PF_ASK_OPENFILE, "打开图纸", "Z:\\tmp\\plan.dwg");
    CString path = "stale";
    EXPECT_EQ(1, CValmoPub::BrowseSelectFile(path, "打开图纸", "图纸", "dwg", "first.dwg", c.allFiles));
    EXPECT_STREQ("Z:\\tmp\\plan.dwg", path);
    const std::vector<PfRequest> requests = PfAutomationRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(PF_ASK_OPENFILE, requests[0].kind);
    EXPECT_EQ("打开图纸", requests[0].key);
    EXPECT_EQ("first.dwg", requests[0].text);
    EXPECT_EQ(c.filter, requests[0].choices) << "all files " << c.allFiles;
  }
  PfAutomationReset();
}

TEST(ValmoPubFiles, BrowseSelectFileCancelled) {
  PfAutomationReset();
  CString path = "stale";
  EXPECT_EQ(0, CValmoPub::BrowseSelectFile(path, "打开图纸", "图纸", "dwg", "", 1));
  EXPECT_TRUE(path.IsEmpty());
  PfAutomationReset();
}

TEST(ValmoPubFiles, BrowseFolderNeedsAFileSystemPath) {
  TempDir dir;
  const struct {
    std::string answer;  // empty: cancelled
    int chosen;
    std::string folder;
  } cases[] = {
      {dir.WindowsPath(), 1, dir.WindowsPath()},
      {"virtual:网上邻居", 0, ""},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    PfAutomationReset();
    if (!c.answer.empty()) PfAutomationPush(PF_ASK_BROWSEFOLDER, "请选择文件夹", c.answer);
    CString folder = "stale";
    EXPECT_EQ(c.chosen, CValmoPub::BrowseFolder(folder)) << c.answer;
    EXPECT_STREQ(c.folder.c_str(), folder) << c.answer;
    ASSERT_EQ(1u, PfAutomationRequests().size());
    EXPECT_EQ("请选择文件夹", PfAutomationRequests()[0].key);
  }
  PfAutomationReset();
}

TEST(ValmoPubFiles, BrowseFolderIsOwnedByTheHostFrame) {
  TempDir dir;
  const HWND frame = adsw_acadMainWnd();
  ASSERT_TRUE(IsWindowEnabled(frame));
  bool frameEnabledWhileAsked = true;
  PfAutomationReset();
  PfAutomationSetHandler([&](const PfRequest&, std::string& answer) {
    frameEnabledWhileAsked = IsWindowEnabled(frame) != FALSE;
    answer = dir.WindowsPath();
    return true;
  });
  CString folder;
  EXPECT_EQ(1, CValmoPub::BrowseFolder(folder));
  EXPECT_STREQ(dir.WindowsPath().c_str(), folder);
  EXPECT_FALSE(frameEnabledWhileAsked) << "the browser is modal to the host's frame";
  EXPECT_TRUE(IsWindowEnabled(frame));
  PfAutomationReset();
}

TEST(ValmoPubFiles, CleanupAcadMemStartsNothing) {
  EXPECT_EQ(1, CValmoPub::CleanupAcadMem());
  errno = 0;
  EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG));  // no child process, running or ended
  EXPECT_EQ(ECHILD, errno);
}
