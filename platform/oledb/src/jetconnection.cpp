// Opening the design database as Jet does: an existing database file only, read-write where the file allows it,
// waiting on a busy database (once for a file another program keeps locked), and SQLite's failures turned into
// OLE DB results. Connections of data sources that the OLE DB
// services made come from, and go back to, the process's pool.
#include "jetconnection.h"

#include <oledb.h>
#include <pflog.h>
#include <pftext.h>
#include <sqlite3.h>

#include <cstdlib>
#include <mutex>
#include <set>

namespace {

const int kBusyTimeoutMs = 15000;

// The files that another program held locked when they were last opened. Such a file is not waited for again
// until it opens: a program that starts makes many connections in a row, and one wait is all a lock is worth.
class LockedFiles {
 public:
  bool Contains(const std::string& path) {
    std::lock_guard<std::mutex> hold(mutex_);
    return paths_.count(path) != 0;
  }
  void Note(const std::string& path, bool locked) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (locked)
      paths_.insert(path);
    else
      paths_.erase(path);
  }

 private:
  std::mutex mutex_;
  std::set<std::string> paths_;
};

// An object of the library, not of the heap: the provider is unloaded with the last module using it.
LockedFiles& lockedFiles() {
  static LockedFiles files;
  return files;
}

int ReadFirstValue(void* value, int columns, char** texts, char**) {
  if (columns > 0 && texts[0]) *static_cast<long*>(value) = std::strtol(texts[0], nullptr, 10);
  return 0;
}

// What every connection of the provider is given when it opens; a pooled connection is given it again when taken.
void ApplySettings(sqlite3* db) {
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 0);
}

}  // namespace

HRESULT JetConnection::Open(const std::string& hostPath, bool pooled, std::shared_ptr<JetConnection>& connection) {
  JetFileState file;
  if (!JetReadFileState(hostPath, file)) {
    PfLog("Microsoft.Jet.OLEDB.4.0: Could not find file '%s'.", PfUtf8ToGbk(hostPath).c_str());
    return E_FAIL;
  }
  if (pooled) {
    if (sqlite3* db = JetConnectionPool::Process().Take(hostPath, file, JetConnectionPool::Clock::now())) {
      ApplySettings(db);
      connection.reset(new JetConnection(db, hostPath, file, true));
      return S_OK;
    }
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(hostPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    PfLog("Microsoft.Jet.OLEDB.4.0: cannot open '%s': %s", PfUtf8ToGbk(hostPath).c_str(),
          db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return E_FAIL;
  }
  // SQLite reads the header lazily: a file that is not a database shows itself at the first read. The schema
  // version is read from the header alone; the schema itself is parsed by the first statement that needs it.
  const bool lockedBefore = lockedFiles().Contains(hostPath);
  sqlite3_busy_timeout(db, lockedBefore ? 0 : kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 0);
  long schemaVersion = 0;
  rc = sqlite3_exec(db, "PRAGMA schema_version", ReadFirstValue, &schemaVersion, nullptr);
  const bool locked = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
  lockedFiles().Note(hostPath, locked);
  if (locked) {
    if (lockedBefore)
      PfLog("Microsoft.Jet.OLEDB.4.0: Could not use '%s'; file already in use (still locked by another program).",
            PfUtf8ToGbk(hostPath).c_str());
    else
      PfLog(
          "Microsoft.Jet.OLEDB.4.0: Could not use '%s'; file already in use (locked by another program; waited "
          "%d s).",
          PfUtf8ToGbk(hostPath).c_str(), kBusyTimeoutMs / 1000);
    sqlite3_close(db);
    return E_FAIL;
  }
  // A file of no tables at all (an empty one among them) is no database that Jet made: every one of those holds
  // its system tables.
  if (rc != SQLITE_OK || schemaVersion == 0) {
    PfLog("Microsoft.Jet.OLEDB.4.0: Unrecognized database format '%s' (%s).", PfUtf8ToGbk(hostPath).c_str(),
          rc != SQLITE_OK ? sqlite3_errmsg(db) : "no tables");
    sqlite3_close(db);
    return E_FAIL;
  }
  ApplySettings(db);
  // A file replaced while it was being opened may not be the one whose state was read: such a connection is closed
  // when released.
  JetFileState opened;
  bool keep = pooled && JetReadFileState(hostPath, opened) && opened.SameFile(file);
  connection.reset(new JetConnection(db, hostPath, file, keep));
  return S_OK;
}

JetConnection::JetConnection(sqlite3* db, std::string path, const JetFileState& file, bool pooled)
    : db_(db), path_(std::move(path)), file_(file), pooled_(pooled) {
  if (pooled_) sqlite3_commit_hook(db_, &JetConnection::NoteCommit, this);
}

int JetConnection::NoteCommit(void* connection) {
  static_cast<JetConnection*>(connection)->committed_ = true;
  return 0;  // the commit goes on
}

JetConnection::~JetConnection() {
  if (!pooled_) {
    sqlite3_close_v2(db_);
    return;
  }
  sqlite3_commit_hook(db_, nullptr, nullptr);
  // The pool keys a connection by the state in which it leaves the file: the state it was opened in, unless it
  // changed the file itself. A connection of a file that the path no longer names is not worth keeping.
  JetFileState left = file_;
  if (committed_ && !(JetReadFileState(path_, left) && left.SameFile(file_))) {
    sqlite3_close_v2(db_);
    return;
  }
  JetConnectionPool::Process().Give(path_, left, db_, JetConnectionPool::Clock::now());
}

HRESULT JetConnection::Run(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? S_OK : JetResultFromSqlite(db_, rc, sql);
}

HRESULT JetResultFromSqlite(sqlite3* db, int rc, const char* doing) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  std::string text = message ? message : "";
  // A missing table is how a caller learns that a table is not there (a kind without a property table): an
  // answer, not a failure of the provider.
  const bool noTable = (rc & 0xFF) == SQLITE_ERROR && text.rfind("no such table", 0) == 0;
  const std::string kNoTable = "no such table: ";
  if (noTable)
    PfLog("Microsoft.Jet.OLEDB.4.0: the table %s does not exist (DB_E_NOTABLE)",
          PfUtf8ToGbk(text.size() > kNoTable.size() ? text.substr(kNoTable.size()) : "").c_str());
  else
    PfLog("Microsoft.Jet.OLEDB.4.0: %s: %s", PfUtf8ToGbk(doing ? doing : "").c_str(), PfUtf8ToGbk(message).c_str());
  switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT:
      return DB_E_INTEGRITYVIOLATION;
    case SQLITE_NOMEM:
      return E_OUTOFMEMORY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return DB_SEC_E_PERMISSIONDENIED;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return E_FAIL;
    case SQLITE_ERROR:
      if (text.rfind("no such table", 0) == 0) return DB_E_NOTABLE;
      // Jet takes an unknown name for a parameter that was not given.
      if (text.rfind("no such column", 0) == 0) return DB_E_PARAMNOTOPTIONAL;
      if (text.find("syntax error") != std::string::npos || text.find("incomplete input") != std::string::npos)
        return DB_E_ERRORSINCOMMAND;
      if (text.find("already exists") != std::string::npos) return DB_E_DUPLICATETABLEID;
      return DB_E_ERRORSINCOMMAND;
    default:
      return E_FAIL;
  }
}

JetStatementHandle::~JetStatementHandle() { sqlite3_finalize(stmt_); }
