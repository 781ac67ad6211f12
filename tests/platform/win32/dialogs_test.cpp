// Message boxes, the common file dialogs and the folder browser without a desktop: what they record and log, how
// the automation queue answers them, their defaults, and the results and buffers Windows gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LiteralBytes.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "commdlg.h"
#include "pfautomation.h"
#include "pftext.h"
#include "shlobj.h"
#include "windows.h"

namespace {

// The answer queue and the record of requests outlive a single test, so both are cleared before
// and after each one. Otherwise a leftover answer could be taken by the next test's dialog.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { PfAutomationReset(); }
  void TearDown() override { PfAutomationReset(); }

  PfRequest LastRequest() {
    std::vector<PfRequest> record = PfAutomationRequests();
    // With nothing recorded, a default request makes the caller's comparison fail, where back() on
    // an empty vector would be undefined.
    return record.empty() ? PfRequest() : record.back();
  }

  TempDir dir_;
};

// The file-open dialog as the file helpers prepare it: the old structure size, no owner.
struct OpenDialog {
  // Points into the two members below, so an OpenDialog has to stay where it was built: the
  // pointers in a copy would still lead to the first object.
  OPENFILENAME ofn;
  char file[MAX_PATH] = "";
  // Pairs of label and pattern, each ended by a null, with an empty string closing the list. The
  // nulls inside are why the length cannot be left to a plain C string.
  std::string filter = Bytes("Drawing(*.dwg)\0*.dwg\0All Files(*.*)\0*.*\0\0");

  explicit OpenDialog(const char* title, const char* initial = "") {
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = 76;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // The initial text is the name the dialog proposes, and the same buffer later receives the
    // chosen path. It must fit in MAX_PATH with its terminator.
    std::strcpy(file, initial);
  }
};

}  // namespace

TEST_F(Dialogs, MessageBoxWithoutAnAnswerTakesItsDefaultButton) {
  struct Case {
    UINT type;
    int expected;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button: the first
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3 | MB_ICONERROR, IDCONTINUE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, MessageBox(nullptr, "text", "caption", c.type)) << c.type;
  SetLastError(0);
  // Button sets end at 6 (MB_CANCELTRYCONTINUE), so 7 names none. The call returns 0, which is no
  // button's ID, and sets the error.
  EXPECT_EQ(0, MessageBox(nullptr, "text", "caption", 7));
  EXPECT_EQ(1158u, GetLastError());  // ERROR_INVALID_MSGBOX_STYLE
}

TEST_F(Dialogs, MessageBoxIsAnsweredByCaptionAndRecorded) {
  // Answers are found by caption and not simply taken from the front. The box "other" passes over
  // the first entry and takes "cancel", the box "错误4" then gets its IDNO, and IDYES is left for
  // the last box, which has only an OK button.
  PfAutomationPush(PF_ASK_MESSAGEBOX, "错误4", "IDNO");
  PfAutomationPush(PF_ASK_MESSAGEBOX, "", "cancel");
  PfAutomationPush(PF_ASK_MESSAGEBOX, "", "IDYES");
  EXPECT_EQ(IDCANCEL, MessageBoxA(nullptr, "first", "other", MB_OKCANCEL));  // the empty key answers any caption
  EXPECT_EQ(IDNO, MessageBox(nullptr, "请确认IP地址的格式为:xxx.xxx.xxx.xxx!", "错误4", MB_YESNO));
  PfRequest asked = LastRequest();
  EXPECT_EQ(PF_ASK_MESSAGEBOX, asked.kind);
  EXPECT_EQ("请确认IP地址的格式为:xxx.xxx.xxx.xxx!", asked.text);
  EXPECT_EQ((std::vector<std::string>{"IDYES", "IDNO"}), asked.choices);
  // An answer that is not a button of the box is used up, and the default taken.
  EXPECT_EQ(IDOK, MessageBoxEx(nullptr, "text", "错误4", MB_OK, 9));
  EXPECT_EQ(0u, PfAutomationPendingCount());
}

TEST_F(Dialogs, MessageBoxCaptionAndTextGoToTheLogInUtf8) {
  // Must be set before the box is shown. The box gets its texts in the ANSI code page, so the u8
  // literals below are found only if the log converted them.
  ScopedEnv log("PLATFORM_LOG_FILE", dir_.HostFile("platform.log").c_str());
  MessageBox(nullptr, "文件不存在", "文件错误", MB_OK | MB_ICONERROR);
  std::string logged = dir_.Read("platform.log");
  EXPECT_NE(std::string::npos, logged.find(u8"文件错误")) << logged;
  EXPECT_NE(std::string::npos, logged.find(u8"文件不存在")) << logged;
  EXPECT_NE(std::string::npos, logged.find("IDOK")) << logged;
}

TEST_F(Dialogs, OpenDialogRecordsItsFiltersAndReturnsTheChosenPath) {
  dir_.Write(u8"图纸/Plan.DWG", "x");
  OpenDialog dialog("选择图纸", "a.dwg");
  // The answer is spelled "plan.dwg" while the file is "Plan.DWG", so the path returned shows
  // whether the name on disk was looked up.
  PfAutomationPush(PF_ASK_OPENFILE, "选择图纸", dir_.WindowsFile("图纸\\plan.dwg"));
  ASSERT_TRUE(GetOpenFileName(&dialog.ofn));
  std::string chosen = dir_.WindowsFile("图纸\\Plan.DWG");  // spelled as on disk
  EXPECT_EQ(chosen, dialog.file);
  // Both offsets count from the start of the path: "Plan.DWG" is its last 8 bytes, and the
  // extension, without its dot, the last 3.
  EXPECT_EQ(chosen.size() - 8, dialog.ofn.nFileOffset);
  EXPECT_EQ(chosen.size() - 3, dialog.ofn.nFileExtension);
  PfRequest asked = LastRequest();
  EXPECT_EQ(PF_ASK_OPENFILE, asked.kind);
  EXPECT_EQ("a.dwg", asked.text);
  EXPECT_EQ((std::vector<std::string>{"Drawing(*.dwg)|*.dwg", "All Files(*.*)|*.*"}), asked.choices);
}

TEST_F(Dialogs, FileDialogsCancelFailAndRefuseAsWindowsDoes) {
  OpenDialog unanswered("打开");
  // An empty queue means cancel. FALSE together with an extended error of 0 is how a caller tells
  // a cancelled dialog from one that failed.
  EXPECT_FALSE(GetOpenFileName(&unanswered.ofn));
  EXPECT_EQ(0u, CommDlgExtendedError());
  EXPECT_STREQ("", unanswered.file);

  OpenDialog badSize("打开");
  // Neither the old size of 76 nor the current sizeof, so the dialog is refused before it asks
  // anything.
  badSize.ofn.lStructSize = 60;
  EXPECT_FALSE(GetOpenFileName(&badSize.ofn));
  EXPECT_EQ(static_cast<DWORD>(CDERR_STRUCTSIZE), CommDlgExtendedError());

  OpenDialog small("打开");
  small.ofn.nMaxFile = 10;
  PfAutomationPush(PF_ASK_OPENFILE, "", "Z:\\tmp\\long-enough-name.dwg");
  EXPECT_FALSE(GetOpenFileName(&small.ofn));
  EXPECT_EQ(static_cast<DWORD>(FNERR_BUFFERTOOSMALL), CommDlgExtendedError());
  WORD needed = 0;
  // On this failure the first two bytes of the file buffer hold the size needed, not text: 27
  // characters and the terminator make 28. memcpy reads them without assuming the char array is
  // aligned for a WORD.
  std::memcpy(&needed, small.file, sizeof needed);
  EXPECT_EQ(std::strlen("Z:\\tmp\\long-enough-name.dwg") + 1, needed);

  // A file that must exist is asked for again until an answer exists.
  dir_.Write("there.dwg");
  OpenDialog mustExist("打开");
  mustExist.ofn.Flags |= OFN_FILEMUSTEXIST;
  // The first answer names a file that does not exist and is used up; the dialog then asks again
  // and takes the second.
  PfAutomationPush(PF_ASK_OPENFILE, "", dir_.WindowsFile("missing.dwg"));
  PfAutomationPush(PF_ASK_OPENFILE, "", dir_.WindowsFile("there.dwg"));
  ASSERT_TRUE(GetOpenFileName(&mustExist.ofn));
  EXPECT_EQ(dir_.WindowsFile("there.dwg"), mustExist.file);
}

TEST_F(Dialogs, SaveDialogAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  dir_.Write("old.ini", "x");
  struct Case {
    const char* typed;
    const char* replaceAnswer;  // the answer to the replace question, if one is asked
    bool chosen;
    const char* expected;
  } cases[] = {
      {"new", nullptr, true, "new.ini"},  // relative to the initial folder, extension added
      {"old", "IDYES", true, "old.ini"},
      {"old.ini", "IDNO", false, ""},
      {"old.ini", nullptr, false, ""},  // the question's default is No
  };
  for (const Case& c : cases) {
    // Drops answers that an earlier row left unused, so they cannot decide this one.
    PfAutomationReset();
    OpenDialog dialog("保存设置");
    dialog.ofn.lStructSize = sizeof(OPENFILENAME);
    dialog.ofn.lpstrDefExt = "ini";
    std::string folder = dir_.WindowsPath();
    dialog.ofn.lpstrInitialDir = folder.c_str();
    PfAutomationPush(PF_ASK_SAVEFILE, "保存设置", c.typed);
    // The question about replacing is a message box with the dialog's title as caption, so its
    // answer is queued under that title but as another kind. Refusing to replace leads back to the
    // dialog, which finds no further name and is cancelled.
    if (c.replaceAnswer) PfAutomationPush(PF_ASK_MESSAGEBOX, "保存设置", c.replaceAnswer);
    EXPECT_EQ(c.chosen, GetSaveFileName(&dialog.ofn) != FALSE) << c.typed;
    // The buffer began empty, and a cancelled dialog must leave it so.
    EXPECT_EQ(c.chosen ? dir_.WindowsFile(c.expected) : "", dialog.file) << c.typed;
  }
}

TEST_F(Dialogs, FolderBrowserGivesAFolderOrAVirtualItem) {
  dir_.MakeFolder(u8"工程/图纸");
  char buffer[MAX_PATH];
  std::memset(buffer, 0, sizeof buffer);
  BROWSEINFO info;
  std::memset(&info, 0, sizeof info);
  // One buffer serves twice: the browser puts the display name in it, and SHGetPathFromIDList then
  // writes the full path over that.
  info.pszDisplayName = buffer;
  info.lpszTitle = "请选择文件夹";
  // The closing separator of the answer must not show up in the path returned below.
  PfAutomationPush(PF_ASK_BROWSEFOLDER, "请选择文件夹", dir_.WindowsFile("工程\\图纸\\"));
  LPITEMIDLIST folder = SHBrowseForFolder(&info);
  ASSERT_NE(nullptr, folder);
  EXPECT_STREQ("图纸", buffer);
  ASSERT_TRUE(SHGetPathFromIDList(folder, buffer));
  EXPECT_EQ(dir_.WindowsFile("工程\\图纸"), buffer);
  // The item list belongs to the caller, who has to free it after the path is read.
  ILFree(folder);

  std::memset(buffer, 0, sizeof buffer);
  PfAutomationPush(PF_ASK_BROWSEFOLDER, "", "virtual:网络");
  LPITEMIDLIST network = SHBrowseForFolder(&info);
  ASSERT_NE(nullptr, network);
  // A virtual item has a name but no place in the file system, so there is no path to get.
  EXPECT_FALSE(SHGetPathFromIDList(network, buffer));
  EXPECT_STREQ("网络", buffer);  // the display name stays in the buffer
  ILFree(network);

  // Refused answers: a folder that does not exist, a virtual item when only folders are wanted.
  std::memset(buffer, 0, sizeof buffer);
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PfAutomationPush(PF_ASK_BROWSEFOLDER, "", dir_.WindowsFile("nowhere"));
  PfAutomationPush(PF_ASK_BROWSEFOLDER, "", "virtual:网络");
  EXPECT_EQ(nullptr, SHBrowseForFolder(&info));
  EXPECT_STREQ("", buffer);
  EXPECT_EQ(0u, PfAutomationPendingCount());
  // The first two calls asked once each. The third asked three times: for "nowhere", for the
  // virtual item, and once more with the queue empty.
  EXPECT_EQ(2u + 3u, PfAutomationRequests().size());  // asked again after each refusal, then cancelled
}

// The callback hears the browser's window and preselects through it; "IDOK" takes the preselected folder.
int CALLBACK PreselectFolder(HWND hwnd, UINT message, LPARAM, LPARAM data) {
  // TRUE says that the data is a path string and not an item list. The selection can be set only
  // from this message on, when the browser's window exists.
  if (message == BFFM_INITIALIZED) SendMessage(hwnd, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

TEST_F(Dialogs, FolderBrowserOffersTheFolderItsCallbackPreselects) {
  dir_.MakeFolder(u8"工程");
  // info.lParam keeps a bare pointer to this text, so the string must live until the last call
  // that uses info.
  const std::string preselected = dir_.WindowsFile("工程");
  char buffer[MAX_PATH] = "";
  BROWSEINFO info;
  std::memset(&info, 0, sizeof info);
  info.lpszTitle = "选择文件夹";
  info.lpfn = PreselectFolder;
  info.lParam = (LPARAM)preselected.c_str();
  PfAutomationPush(PF_ASK_BROWSEFOLDER, "选择文件夹", "IDOK");
  LPITEMIDLIST folder = SHBrowseForFolder(&info);
  ASSERT_NE(nullptr, folder);
  ASSERT_TRUE(SHGetPathFromIDList(folder, buffer));
  EXPECT_EQ(preselected, buffer);
  ILFree(folder);
  const std::vector<PfRequest> asked = PfAutomationRequests();
  ASSERT_EQ(1u, asked.size());
  // The preselected folder is recorded as the one choice offered, so a handler could see what
  // "IDOK" would take.
  EXPECT_EQ(std::vector<std::string>{preselected}, asked[0].choices);

  // Another folder may still be chosen; no answer cancels.
  PfAutomationPush(PF_ASK_BROWSEFOLDER, "", dir_.WindowsPath());
  // The same info is used again, so the callback preselects once more, but the path in the queue
  // wins. The last call finds the queue empty and returns null despite the preselection.
  folder = SHBrowseForFolder(&info);
  ASSERT_NE(nullptr, folder);
  ASSERT_TRUE(SHGetPathFromIDList(folder, buffer));
  EXPECT_EQ(dir_.WindowsPath(), buffer);
  ILFree(folder);
  EXPECT_EQ(nullptr, SHBrowseForFolder(&info));
}

TEST_F(Dialogs, FolderBrowserIsModalToItsOwner) {
  HWND owner = CreateWindowEx(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(IsWindow(owner));
  BROWSEINFO info;
  std::memset(&info, 0, sizeof info);
  info.hwndOwner = owner;
  int asked = 0;
  // Starts as true, so the check below also fails if the handler is never called.
  bool ownerEnabledWhileAsked = true;
  // The handler runs while the browser is open, the only moment at which the owner's state can be
  // seen. It holds references to locals of this test and therefore must be removed before they go.
  PfAutomationSetHandler([&](const PfRequest&, std::string& answer) {
    ++asked;
    ownerEnabledWhileAsked = IsWindowEnabled(owner) != FALSE;
    answer = dir_.WindowsPath();
    return true;
  });
  LPITEMIDLIST folder = SHBrowseForFolder(&info);
  ASSERT_NE(nullptr, folder);
  ILFree(folder);
  EXPECT_EQ(1, asked);
  EXPECT_FALSE(ownerEnabledWhileAsked);
  EXPECT_TRUE(IsWindowEnabled(owner)) << "enabled again when the browser ends";

  // An owner that was disabled already stays so.
  EnableWindow(owner, FALSE);
  // Without a handler or a queued answer the browser is cancelled, so this also covers the way out
  // without a choice. Enabling the owner regardless of its earlier state would fail the check
  // below.
  PfAutomationSetHandler(nullptr);
  EXPECT_EQ(nullptr, SHBrowseForFolder(&info));
  EXPECT_FALSE(IsWindowEnabled(owner));
  DestroyWindow(owner);
  PfAutomationReset();
}

TEST_F(Dialogs, SpecialFoldersMapToTheUsersHostFolders) {
  // Both variables point into the temporary folder, so the test neither depends on nor changes the
  // real user's folders.
  ScopedEnv home("HOME", dir_.HostPath().c_str());
  ScopedEnv config("XDG_CONFIG_HOME", dir_.HostFile("config").c_str());
  // Made in advance so that the first query answers S_OK; the missing "Documents" shows the other
  // case.
  dir_.MakeFolder("config");
  char path[MAX_PATH] = "untouched";
  EXPECT_EQ(S_OK, SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path));
  EXPECT_EQ(dir_.WindowsFile("config"), path);
  // S_FALSE means a known folder that does not exist yet. The query does not create it; the TRUE
  // passed to SHGetSpecialFolderPath below does.
  EXPECT_EQ(S_FALSE, SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path));
  EXPECT_FALSE(dir_.Exists("Documents"));
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
  EXPECT_EQ(dir_.WindowsFile("Documents"), path);
  EXPECT_TRUE(dir_.Exists("Documents"));
  // An ID without a host folder behind it is an error, unlike a known folder that is only missing.
  EXPECT_EQ(E_INVALIDARG, SHGetFolderPath(nullptr, 0x0014 /* fonts */, nullptr, SHGFP_TYPE_CURRENT, path));
}
