// Test databases through the sqlite3 C API, and whole files read for them.
#include "SqlFile.h"

#include <pftext.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

namespace {

// Runs SQL on a database file and gives results and failures alike as text, so that a test can
// compare them directly. Statements are converted from GBK to UTF-8 on the way in, columns back on
// the way out. Each call opens its own connection and closes it before returning.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_NULL) return "<null>";
  return PfUtf8ToGbk(std::string(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                 static_cast<size_t>(sqlite3_column_bytes(statement, column))));
}

}  // namespace

std::string SqlExec(const std::string& hostFile, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(hostFile.c_str(), &db) != SQLITE_OK) {
    // SQLite usually leaves a handle even when opening fails; it holds the message and still has
    // to be closed.
    const std::string message = db ? sqlite3_errmsg(db) : "cannot open " + hostFile;
    sqlite3_close(db);
    return message;
  }
  char* error = nullptr;
  const int rc = sqlite3_exec(db, PfGbkToUtf8(sql).c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  if (rc != SQLITE_OK && message.empty()) message = sqlite3_errstr(rc);
  // The message was allocated by SQLite and has been copied above.
  sqlite3_free(error);
  sqlite3_close(db);
  return message;
}

std::string SqlDump(const std::string& hostFile, const std::string& sql) {
  sqlite3* db = nullptr;
  // Opened read-only, a missing file is reported rather than created.
  if (sqlite3_open_v2(hostFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "<cannot open>";
  }
  sqlite3_stmt* statement = nullptr;
  std::string rows = "<error>";
  if (sqlite3_prepare_v2(db, PfGbkToUtf8(sql).c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    // From here the query counts as valid, and the "<error>" text goes.
    rows.clear();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      if (!rows.empty()) rows += "\n";
      // A row of the text a and a NULL gives "a|<null>".
      for (int i = 0; i < sqlite3_column_count(statement); ++i) rows += (i ? "|" : "") + ColumnText(statement, i);
    }
    if (rows.empty()) rows = "<none>";
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream source(path, std::ios::binary);
  std::stringstream bytes;
  bytes << source.rdbuf();
  return bytes.str();
}
