// One open database file of the Jet provider: an SQLite connection that never creates the file and waits while
// another process writes to it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "jetpool.h"

struct sqlite3;
struct sqlite3_stmt;

class JetConnection {
 public:
  // Opens an existing database; E_FAIL (with the reason in the platform log) for a missing file or one that is not a
  // database, as Jet answers. A pooled connection comes from the process's pool when one of the file waits there,
  // and goes back to it when released.
  static HRESULT Open(const std::string& hostPath, bool pooled, std::shared_ptr<JetConnection>& connection);
  ~JetConnection();
  JetConnection(const JetConnection&) = delete;
  JetConnection& operator=(const JetConnection&) = delete;

  sqlite3* Handle() const { return db_; }
  const std::string& Path() const { return path_; }

  // Runs a statement without results (BEGIN, COMMIT...); the OLE DB result of the step.
  HRESULT Run(const char* sql);

 private:
  JetConnection(sqlite3* db, std::string path, const JetFileState& file, bool pooled);
  static int NoteCommit(void* connection);

  sqlite3* db_;
  std::string path_;
  JetFileState file_;  // the file as it was opened
  bool pooled_;
  bool committed_ = false;  // the file has changed through this connection since it was opened
};

// The OLE DB result for a failed SQLite call, with SQLite's message in the platform log.
HRESULT JetResultFromSqlite(sqlite3* db, int rc, const char* doing);

// A prepared statement, finalised when it goes.
class JetStatementHandle {
 public:
  JetStatementHandle() = default;
  ~JetStatementHandle();
  JetStatementHandle(const JetStatementHandle&) = delete;
  JetStatementHandle& operator=(const JetStatementHandle&) = delete;
  sqlite3_stmt* Get() const { return stmt_; }
  sqlite3_stmt** Out() { return &stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};
