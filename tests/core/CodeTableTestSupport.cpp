// The code-table tests' database files, written and read with the sqlite3 C API beside the code under test.
#include "CodeTableTestSupport.h"

#include <objbase.h>
#include <pfautomation.h>
#include <pfeditorinput.h>
#include <pfpath.h>
#include <pftext.h>

#include "CodeTables.h"
#include "GloableVar.h"
#include "SqlFile.h"
#include "ValmoDataBase.h"
#include "ValmoPub.h"
#include "dbents.h"
#include "dbobjptr.h"

// Gives the code-table tests a database file they own and keeps the global maps from leaking
// between them. SetUp copies the design database into the test's folder and points the code under
// test at it; Exec, Dump and Query then open the same file directly, so a test can change or
// inspect it independently of the code. The member file names the current database for both sides,
// so it must be changed before any SQL runs and before setDataBasePara is called.
int ReadInstalledSettings() {
  g_CGloableVar.iniPath = PfWindowsPath(VALMO_PROGRAM_DIR "/support/sysconfig.ini").c_str();
  return g_CGloableVar.readSysConfig();
}

AcDbObjectId BlockRecordOf(AcDbObjectId ref) {
  // The smart pointer closes the reference on return, so callers hold only an ID and may open the
  // object again.
  AcDbObjectPointer<AcDbBlockReference> pRef(ref, AcDb::kForRead);
  return pRef.openStatus() == Acad::eOk ? pRef->blockTableRecord() : AcDbObjectId::kNull;
}

CString HandleText(AcDbObjectId id) {
  CString handle;
  CValmoPub::ObjectIdToHandleStr(id, handle);
  return handle;
}

void ClearCodeTableMaps() {
  g_LeaderSetMap.RemoveAll();
  // Cleared together with the wire map: it is global too, and would otherwise outlast the entries
  // it was taken from.
  CLeaderSetBaseline::Clear();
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
  // Read whole and written to the test's folder, so that tests may drop tables or add triggers
  // without touching the built database.
  const std::string design = ReadWholeFile(VALMO_PROGRAM_DIR "/support/TwDb.mdb");
  ASSERT_FALSE(design.empty()) << "the design database has not been built";
  dir.Write(file, design);
  setDataBasePara(CString(dir.WindowsFile(file).c_str()));
}

void CodeTableTest::TearDown() {
  // The maps go first, while COM and the drawing are still up, undoing the set-up in reverse.
  ClearCodeTableMaps();
  PfAutomationReset();
  CoUninitialize();
  CommandLineDrawingTest::TearDown();
}

void CodeTableTest::UseEmptyFixture() {
  file = "fixture.mdb";
  // Running the schema against the new name creates the file; the name must already be changed, or
  // the SQL would hit the design copy.
  Exec(ReadWholeFile(VALMO_TEST_SOURCE_DIR "/../support/TwDb/schema.sql"));
  setDataBasePara(CString(dir.WindowsFile(file).c_str()));
}

void CodeTableTest::UseMissingDatabase() {
  file = "missing.mdb";
  setDataBasePara(CString(dir.WindowsFile(file).c_str()));
}

// The assertion ends this helper, not the calling test, which carries on after a failed statement.
void CodeTableTest::Exec(const std::string& sql) { ASSERT_EQ("", SqlExec(dir.HostFile(file), sql)); }

std::string CodeTableTest::Dump(const std::string& sql) { return SqlDump(dir.HostFile(file), sql); }

std::string CodeTableTest::Query(const std::string& sql) {
  const std::string rows = Dump(sql);
  // Cuts at the first column or row separator: "11|x" gives "11". A value that itself contains one
  // of them comes back shortened, so use Dump for such text.
  const size_t end = rows.find_first_of("|\n");
  return end == std::string::npos ? rows : rows.substr(0, end);
}

// Converted to GBK so that the tests' Chinese literals can be searched for in it.
std::string CodeTableTest::CommandLine() { return PfUtf8ToGbk(PfEditorTakeCapture()); }
