// The wire dialogs' tests: the wire maps of the design database copy, and the dialogs' pictures.
#include "WireDialogTestSupport.h"

#include <pfautowin.h>
#include <pfcapture.h>

#include <strings.h>

#include <filesystem>

#include "CodeTables.h"
#include "PaletteGlue.h"

namespace {

// Adds the global wire maps to the design database fixture, with helpers that work a dialog's
// controls. The maps load after the base SetUp has pointed the program at the copy, and are
// emptied before the base TearDown. A map added to LoadWireMaps also needs its line here, or its
// entries outlive the test.
void ClearWireMaps() {
  g_LeaderSetMap.RemoveAll();
  g_LeaderPropMap.RemoveAll();
  g_LeaderMethodMap.RemoveAll();
  g_LeaderSpecMap.RemoveAll();
  g_LaySiteMap.RemoveAll();
  g_LoopIdMap.RemoveAll();
  g_DevGradeMap.RemoveAll();
  g_DevDimMap.RemoveAll();
}

}  // namespace

void WireDialogTest::SetUp() {
  DesignDbDialogTest::SetUp();
  LoadWireMaps();
  g_strCurBlkName.Empty();
  g_bMouseOverDlg = 0;
}

void WireDialogTest::TearDown() {
  ClearWireMaps();
  g_strCurBlkName.Empty();
  g_bMouseOverDlg = 0;
  DesignDbDialogTest::TearDown();
}

void WireDialogTest::LoadWireMaps() {
  // A failed assertion leaves only this function: later maps stay unloaded, while the caller
  // carries on.
  ASSERT_EQ(1, loadLeaderSetMap());
  ASSERT_EQ(1, loadLeaderPropMap());
  ASSERT_EQ(1, loadLeaderMethodMap());
  ASSERT_EQ(1, loadLeaderSpecMap());
  ASSERT_EQ(1, loadLaySiteMap());
  ASSERT_EQ(1, loadLoopIdMap());
  ASSERT_EQ(1, loadDevGradeMap());
  ASSERT_EQ(1, loadDevDimMap());
}

HWND WireDialogTest::Item(HWND hDlg, int id) { return PfAutoFindControl(hDlg, id); }

void WireDialogTest::Click(HWND hDlg, int id) { PfAutoClick(Item(hDlg, id)); }

bool WireDialogTest::Checked(HWND hDlg, int id) { return PfAutoIsChecked(Item(hDlg, id)) != FALSE; }

std::vector<std::string> WireDialogTest::ListItems(HWND hList) {
  char className[32] = "";
  ::GetClassNameA(hList, className, sizeof(className));
  // List and combo boxes use different message numbers; any class other than ComboBox is treated
  // as a list box.
  const bool combo = strcasecmp(className, "ComboBox") == 0;
  const int count = (int)::SendMessage(hList, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) {
    // The message carries no buffer size, so an item may have at most 511 bytes plus its zero.
    char text[512] = "";
    ::SendMessage(hList, combo ? CB_GETLBTEXT : LB_GETTEXT, i, (LPARAM)text);
    items.push_back(text);
  }
  return items;
}

int WireDialogTest::ListIndex(HWND hList, const std::string& text) {
  return (int)::SendMessage(hList, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text.c_str());
}

void WireDialogTest::SavePng(HWND hWnd, const std::string& name) {
  // Resolves the link to the running program, so the folder does not depend on the working
  // directory.
  const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  EXPECT_TRUE(PfSaveWindowPng(hWnd, (folder + "/" + name).c_str()));
}
