// Running Jet SQL on SQLite: the statement is rewritten, prepared and run; a query is read into a rowset that can
// be written through when it selects from one base table and the caller asked for changes.
#include <pflog.h>
#include <pftext.h>
#include <sqlite3.h>

#include <cctype>

#include "jetconnection.h"
#include "jetprovider.h"
#include "jetsql.h"
#include "jettext.h"

namespace {

bool OnlyBlanksLeft(const char* tail) {
  for (; tail && *tail; ++tail)
    if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') return false;
  return true;
}

// Whether the name is a table of the file (a view or an unknown name is not). The connection's schema answers
// without a statement; only a name it does not know (a table another connection may have made since) is looked up
// in the file.
bool IsStoredTable(sqlite3* db, const std::string& name) {
  if (JetUpper(name.substr(0, 7)) != "SQLITE_" &&
      sqlite3_table_column_metadata(db, "main", name.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) ==
          SQLITE_OK)
    return true;
  JetStatementHandle stmt;
  const char* sql = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE";
  if (sqlite3_prepare_v2(db, sql, -1, stmt.Out(), nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(stmt.Get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(stmt.Get()) == SQLITE_ROW;
}

// Prepares the translated statement; a query over a view, or over a table without row ids, is a plain query.
HRESULT Prepare(sqlite3* db, const std::string& sqlUtf8, JetStatement& statement, JetStatementHandle& stmt) {
  statement = JetTranslate(sqlUtf8);
  if (statement.empty) return DB_E_NOCOMMAND;
  if (statement.baseTable && !IsStoredTable(db, statement.table)) statement = JetTranslate(sqlUtf8, false);
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db, statement.sqlite.c_str(), -1, stmt.Out(), &tail);
  if (rc != SQLITE_OK && statement.baseTable) {
    statement = JetTranslate(sqlUtf8, false);
    rc = sqlite3_prepare_v2(db, statement.sqlite.c_str(), -1, stmt.Out(), &tail);
  }
  if (rc != SQLITE_OK) return JetResultFromSqlite(db, rc, statement.sqlite.c_str());
  if (!stmt.Get()) return DB_E_NOCOMMAND;
  if (!OnlyBlanksLeft(tail)) {
    PfLog("Microsoft.Jet.OLEDB.4.0: Characters found after end of SQL statement: %s", PfUtf8ToGbk(sqlUtf8).c_str());
    return DB_E_ERRORSINCOMMAND;
  }
  if (sqlite3_bind_parameter_count(stmt.Get()) > 0) {
    PfLog("Microsoft.Jet.OLEDB.4.0: No value given for one or more required parameters.");
    return DB_E_PARAMNOTOPTIONAL;
  }
  return S_OK;
}

bool ChangesRows(const std::string& sqlUtf8) {
  size_t start = sqlUtf8.find_first_not_of(" \t\r\n(");
  std::string word = JetUpper(sqlUtf8.substr(start == std::string::npos ? 0 : start, 6));
  return word == "INSERT" || word == "UPDATE" || word == "DELETE";
}

}  // namespace

JetProperties JetRowsetProperties() {
  JetProperties properties;
  const GUID& rowset = DBPROPSET_ROWSET;
  properties.SupportBool(rowset, DBPROP_IRowset, true);
  properties.SupportBool(rowset, DBPROP_CANSCROLLBACKWARDS, true);
  properties.SupportBool(rowset, DBPROP_CANFETCHBACKWARDS, true);
  properties.SupportBool(rowset, DBPROP_CANHOLDROWS, true);
  properties.SupportBool(rowset, DBPROP_BOOKMARKS, false);
  properties.SupportBool(rowset, DBPROP_IRowsetChange, false);
  properties.SupportLong(rowset, DBPROP_UPDATABILITY, 0);
  return properties;
}

HRESULT JetExecute(const std::shared_ptr<JetConnection>& connection, const std::string& sqlUtf8,
                   const JetProperties& rowsetProperties, REFIID riid, DBROWCOUNT* pcRowsAffected,
                   IUnknown** ppRowset) {
  sqlite3* db = connection->Handle();
  JetStatement statement;
  JetStatementHandle stmt;
  HRESULT hr = Prepare(db, sqlUtf8, statement, stmt);
  if (FAILED(hr)) return hr;
  if (sqlite3_column_count(stmt.Get()) == 0) {
    int rc = sqlite3_step(stmt.Get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return JetResultFromSqlite(db, rc, statement.sqlite.c_str());
    if (pcRowsAffected) *pcRowsAffected = ChangesRows(sqlUtf8) ? sqlite3_changes(db) : DB_COUNTUNAVAILABLE;
    return S_OK;
  }
  JetResult result;
  hr = JetReadResult(db, stmt.Get(), statement, result);
  if (FAILED(hr) || riid == IID_NULL) return hr;
  bool wantsChange = rowsetProperties.GetBool(DBPROPSET_ROWSET, DBPROP_IRowsetChange) ||
                     rowsetProperties.GetLong(DBPROPSET_ROWSET, DBPROP_UPDATABILITY) != 0;
  bool required = rowsetProperties.IsRequired(DBPROPSET_ROWSET, DBPROP_IRowsetChange);
  if (wantsChange && !statement.baseTable && required) {
    PfLog("Microsoft.Jet.OLEDB.4.0: the query cannot be updated: %s", PfUtf8ToGbk(sqlUtf8).c_str());
    return DB_E_ERRORSOCCURRED;
  }
  return JetCreateRowset(connection, std::move(result), wantsChange && statement.baseTable, riid, ppRowset);
}
