// The code-table tests' database files, written and read with the sqlite3 C API beside the code under test.
#include "CodeTableTestSupport.h"

#include <objbase.h>
#include <pfeditorinput.h>
#include <pfautomation.h>
#include <pftext.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "CodeTables.h"
#include "ValmoDataBase.h"

namespace {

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

void ClearCodeTableMaps() {
  g_LeaderSetMap.RemoveAll();
  g_LeaderPropMap.RemoveAll();
  g_LeaderMethodMap.RemoveAll();
  g_LeaderSpecMap.RemoveAll();
  g_LaySiteMap.RemoveAll();
  g_LoopIdMap.RemoveAll();
  g_DevGradeMap.RemoveAll();
  g_DevDimMap.RemoveAll();
  g_DevTblMap.RemoveAll();
  g_DevPortInfoTblMap.RemoveAll();
  g_FacInfoTblMap.RemoveAll();
  g_ScaleMap.RemoveAll();
  g_LayerMgrMap.RemoveAll();
  g_DevStateMap.RemoveAll();
  g_CommonDevPropMap.RemoveAll();
  g_DevPropTblMap.RemoveAll();
  g_FloorMap.RemoveAll();
  g_ModelMap.RemoveAll();
  g_ClassMap.RemoveAll();
  g_TypeMap.RemoveAll();
  g_FontMap.RemoveAll();
}

void CodeTableTest::SetUp() {
  CommandLineDrawingTest::SetUp();
  CoInitialize(NULL);
  PfAutomationReset();
  ClearCodeTableMaps();
  const std::string design = ReadFile(VALMO_PROGRAM_DIR "/support/TwDb.mdb");
  ASSERT_FALSE(design.empty()) << "the design database has not been built";
  dir.Write(file, design);
  setDataBasePara(CString(dir.WindowsFile(file).c_str()));
}

void CodeTableTest::TearDown() {
  ClearCodeTableMaps();
  PfAutomationReset();
  CoUninitialize();
  CommandLineDrawingTest::TearDown();
}

void CodeTableTest::UseEmptyFixture() {
  file = "fixture.mdb";
  Exec(ReadFile(VALMO_TEST_SOURCE_DIR "/../support/TwDb/schema.sql"));
  setDataBasePara(CString(dir.WindowsFile(file).c_str()));
}

void CodeTableTest::UseMissingDatabase() {
  file = "missing.mdb";
  setDataBasePara(CString(dir.WindowsFile(file).c_str()));
}

void CodeTableTest::Exec(const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(dir.HostFile(file).c_str(), &db));
  char* error = nullptr;
  const int rc = sqlite3_exec(db, PfGbkToUtf8(sql).c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(SQLITE_OK, rc) << message;
}

std::string CodeTableTest::Dump(const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dir.HostFile(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "<cannot open>";
  }
  sqlite3_stmt* statement = nullptr;
  std::string rows = "<error>";
  if (sqlite3_prepare_v2(db, PfGbkToUtf8(sql).c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    rows.clear();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      if (!rows.empty()) rows += "\n";
      for (int i = 0; i < sqlite3_column_count(statement); ++i) rows += (i ? "|" : "") + ColumnText(statement, i);
    }
    if (rows.empty()) rows = "<none>";
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

std::string CodeTableTest::Query(const std::string& sql) {
  const std::string rows = Dump(sql);
  const size_t end = rows.find_first_of("|\n");
  return end == std::string::npos ? rows : rows.substr(0, end);
}

std::string CodeTableTest::CommandLine() { return PfUtf8ToGbk(PfEditorTakeCapture()); }
