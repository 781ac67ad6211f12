// Opening the design database as Jet does: an existing file only, read-write where the file allows it, waiting on
// a busy database, and SQLite's failures turned into OLE DB results.
#include "jetconnection.h"

#include <oledb.h>
#include <pflog.h>
#include <pftext.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

const int kBusyTimeoutMs = 15000;

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

HRESULT JetConnection::Open(const std::string& hostPath, std::shared_ptr<JetConnection>& connection) {
  if (!IsRegularFile(hostPath)) {
    PfLog("Microsoft.Jet.OLEDB.4.0: Could not find file '%s'.", PfUtf8ToGbk(hostPath).c_str());
    return E_FAIL;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(hostPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    PfLog("Microsoft.Jet.OLEDB.4.0: cannot open '%s': %s", PfUtf8ToGbk(hostPath).c_str(),
          db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return E_FAIL;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 0);
  // SQLite reads the header lazily: a file that is not a database shows itself at the first read. The schema
  // version is read from the header alone; the schema itself is parsed by the first statement that needs it.
  rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    PfLog("Microsoft.Jet.OLEDB.4.0: Unrecognized database format '%s' (%s).", PfUtf8ToGbk(hostPath).c_str(),
          sqlite3_errmsg(db));
    sqlite3_close(db);
    return E_FAIL;
  }
  connection.reset(new JetConnection(db, hostPath));
  return S_OK;
}

JetConnection::~JetConnection() { sqlite3_close(db_); }

HRESULT JetConnection::Run(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? S_OK : JetResultFromSqlite(db_, rc, sql);
}

HRESULT JetResultFromSqlite(sqlite3* db, int rc, const char* doing) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  PfLog("Microsoft.Jet.OLEDB.4.0: %s: %s", PfUtf8ToGbk(doing ? doing : "").c_str(), PfUtf8ToGbk(message).c_str());
  std::string text = message ? message : "";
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
