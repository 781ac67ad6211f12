// The dialog tests' set-up, and their design database: a copy of the staged one, read back with the sqlite3 C API.
#include "UiTestSupport.h"

#include <objbase.h>
#include <pfautomation.h>
#include <pfautowin.h>
#include <pftext.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "CodeTables.h"
#include "ValmoDataBase.h"

namespace {

const char kCopy[] = "TwDb.mdb";

std::string ReadFile(const std::string& path) {
  std::ifstream source(path, std::ios::binary);
  std::stringstream bytes;
  bytes << source.rdbuf();
  return bytes.str();
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_NULL) return "<null>";
  return PfUtf8ToGbk(std::string((const char*)sqlite3_column_blob(statement, column),
                                 (size_t)sqlite3_column_bytes(statement, column)));
}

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
  const std::string design = ReadFile(VALMO_PROGRAM_DIR "/support/TwDb.mdb");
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

void DesignDbDialogTest::Exec(const std::string& sql) {
  sqlite3* sqlite = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(dir.HostFile(kCopy).c_str(), &sqlite));
  char* error = nullptr;
  const int rc = sqlite3_exec(sqlite, PfGbkToUtf8(sql).c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(sqlite);
  ASSERT_EQ(SQLITE_OK, rc) << message;
}

std::string DesignDbDialogTest::Dump(const std::string& sql) {
  sqlite3* sqlite = nullptr;
  if (sqlite3_open_v2(dir.HostFile(kCopy).c_str(), &sqlite, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(sqlite);
    return "<cannot open>";
  }
  sqlite3_stmt* statement = nullptr;
  std::string rows = "<error>";
  if (sqlite3_prepare_v2(sqlite, PfGbkToUtf8(sql).c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    rows.clear();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      if (!rows.empty()) rows += "\n";
      for (int i = 0; i < sqlite3_column_count(statement); ++i) rows += (i ? "|" : "") + ColumnText(statement, i);
    }
    if (rows.empty()) rows = "<none>";
  }
  sqlite3_finalize(statement);
  sqlite3_close(sqlite);
  return rows;
}

std::string DialogTest::CommandLine() { return PfUtf8ToGbk(PfEditorTakeCapture()); }

std::string DialogTest::ItemText(HWND hDlg, int id) { return PfAutoGetText(PfAutoFindControl(hDlg, id)); }

int DialogTest::ComboIndex(HWND hCombo, const std::string& text) {
  return (int)::SendMessage(hCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text.c_str());
}
