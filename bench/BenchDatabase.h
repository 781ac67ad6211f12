// The database the benchmarks read: a copy of the installation's design database in a temporary folder, with a
// generated table of many rows (integers, reals and Chinese texts) added to it.
#pragma once

#include <TwTableDesc.h>

#include <string>

#include "TempDir.h"

// The generated table: ID, Name, Note, COORx, COORy, FONTID, shaped like the per-device property tables.
extern const Tw_Table_Desc kGeneratedTable;

class BenchDatabase {
 public:
  // Throws std::runtime_error when the design database is missing or the table cannot be written.
  BenchDatabase(const std::string& designDatabase, int generatedRows);

  const std::string& HostPath() const { return hostPath_; }        // for sqlite3_open_v2 (UTF-8)
  const std::string& WindowsPath() const { return windowsPath_; }  // for setDataBasePara (GBK)

 private:
  TempDir dir_;
  std::string hostPath_;
  std::string windowsPath_;
};
