// Shared set-up of the code-table tests: COM, a fresh drawing with the command line captured, a copy of the
// installation's design database (or a fixture made from its schema) that Hollis is pointed at, and the code-table
// maps emptied before and after each test. Texts are GBK and converted to UTF-8 at the sqlite3 calls.
#pragma once

#include <string>

#include <afx.h>
#include <dbid.h>

#include "DrawingTest.h"
#include "TempDir.h"

// Empties every code-table map (they are process globals).
void ClearCodeTableMaps();
// Reads the installation's settings file into g_CGloableVar (the caller saves and restores the settings): its
// result.
int ReadInstalledSettings();
// The block table record of a block reference; null when it cannot be opened as one.
AcDbObjectId BlockRecordOf(AcDbObjectId ref);
// The entity's handle as text.
CString HandleText(AcDbObjectId id);

class CodeTableTest : public CommandLineDrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A database of the schema's tables, all empty, in place of the copy of the design database.
  void UseEmptyFixture();
  // Hollis is pointed at a file of the test's folder that does not exist.
  void UseMissingDatabase();

  // SQL on the current database file; ADD_FAILURE on an error.
  void Exec(const std::string& sql);
  // The first column of the first row as text ("<null>" for NULL, "<none>" without a row, "<error>").
  std::string Query(const std::string& sql);
  // What the command line showed since the last call (alerts included), GBK.
  static std::string CommandLine();
  // Every row of the query, columns joined by '|', rows by '\n'.
  std::string Dump(const std::string& sql);

  TempDir dir;
  std::string file = "TwDb.mdb";
};
