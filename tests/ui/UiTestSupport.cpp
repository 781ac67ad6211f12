// The dialog tests' set-up, and their design database: a copy of the staged one, read back with the sqlite3 C API.
#include "UiTestSupport.h"

#include <objbase.h>
#include <pfautomation.h>
#include <pfautowin.h>
#include <pftext.h>

#include "CodeTables.h"
#include "SqlFile.h"
#include "ValmoDataBase.h"

namespace {

// Gives each dialog test clean dialog automation and, for database tests, its own copy of the
// staged design database. SetUp writes the copy into the test's directory, points the program at
// its Windows path, then loads two global maps from it. Exec and Dump reach the same copy through
// its host path, and TearDown undoes the steps from derived to base.
const char kCopy[] = "TwDb.mdb";

}  // namespace

void DialogTest::SetUp() {
  CommandLineDrawingTest::SetUp();
  PfAutomationReset();
  PfAutoRemoveDialogHandlers();
}

void DialogTest::TearDown() {
  PfAutoRemoveDialogHandlers();
  PfAutomationReset();
  CWnd::DeleteTempMap();
  CommandLineDrawingTest::TearDown();
}

void DesignDbDialogTest::SetUp() {
  DialogTest::SetUp();
  CoInitialize(NULL);
  const std::string design = ReadWholeFile(VALMO_PROGRAM_DIR "/support/TwDb.mdb");
  // A fatal failure here skips the test body but not TearDown, so CoUninitialize still pairs with
  // the CoInitialize above.
  ASSERT_FALSE(design.empty()) << "the design database has not been built";
  dir.Write(kCopy, design);
  setDataBasePara(CString(dir.WindowsFile(kCopy).c_str()));
  ASSERT_EQ(1, loadDevTblMap());
  ASSERT_EQ(1, loadFacInfoTblMap());
}

void DesignDbDialogTest::TearDown() {
  g_DevTblMap.RemoveAll();
  g_FacInfoTblMap.RemoveAll();
  CoUninitialize();
  DialogTest::TearDown();
}

void DesignDbDialogTest::Exec(const std::string& sql) { ASSERT_EQ("", SqlExec(dir.HostFile(kCopy), sql)); }

std::string DesignDbDialogTest::Dump(const std::string& sql) { return SqlDump(dir.HostFile(kCopy), sql); }

std::string DialogTest::CommandLine() { return PfUtf8ToGbk(PfEditorTakeCapture()); }

std::string DialogTest::ItemText(HWND hDlg, int id) { return PfAutoGetText(PfAutoFindControl(hDlg, id)); }

int DialogTest::ComboIndex(HWND hCombo, const std::string& text) {
  // Start index -1 searches the whole list from its first item; the message ignores case.
  return (int)::SendMessage(hCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text.c_str());
}
