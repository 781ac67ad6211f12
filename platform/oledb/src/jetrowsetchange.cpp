// Writing through a base-table rowset: each row maps to its table row by SQLite's row id, and every change goes
// straight to the file (Jet's immediate update mode).
#include <sqlite3.h>

#include <cstring>

#include "jetconnection.h"
#include "jetconvert.h"
#include "jetrowset.h"
#include "jetsql.h"

namespace {

// Writes the consumer's buffered values to the table with parameterized statements. SetData and
// InsertRow collect column and value pairs through ReadBoundRow, build SQL whose marks stand in
// the same order as those pairs, run it with RunChange and read the stored row back with
// RefreshRow. DeleteRows needs no values and passes RunChange just the row id. Deleted rows are
// flagged rather than erased from result_.rows, because a row handle is a position in that list.
int BindValue(sqlite3_stmt* stmt, int index, const JetValue& value) {
  switch (value.kind) {
    case JetValue::Integer:
      return sqlite3_bind_int64(stmt, index, value.integer);
    case JetValue::Real:
      return sqlite3_bind_double(stmt, index, value.real);
    case JetValue::Text:
      return sqlite3_bind_text(stmt, index, value.bytes.data(), static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
    case JetValue::Blob:
      return sqlite3_bind_blob(stmt, index, value.bytes.data(), static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
    default:
      return sqlite3_bind_null(stmt, index);
  }
}

// Runs one change statement with the values bound in order and the row id (when given) last.
HRESULT RunChange(sqlite3* db, const std::string& sql, const std::vector<std::pair<size_t, JetValue>>& values,
                  const long long* rowid) {
  JetStatementHandle stmt;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, stmt.Out(), nullptr);
  if (rc != SQLITE_OK) return JetResultFromSqlite(db, rc, sql.c_str());
  // SQLite numbers parameters from 1. For "SET a = ?, b = ? WHERE _rowid_ = ?" the two values take
  // 1 and 2 and the row id takes 3.
  int index = 1;
  for (const auto& value : values) BindValue(stmt.Get(), index++, value.second);
  if (rowid) sqlite3_bind_int64(stmt.Get(), index, *rowid);
  rc = sqlite3_step(stmt.Get());
  return rc == SQLITE_DONE ? S_OK : JetResultFromSqlite(db, rc, sql.c_str());
}

}  // namespace

// A binding that fails does not stop the loop, so the later ones still get converted and can
// report a status. After a failure values may hold part of the row, and callers must not write it.
HRESULT JetRowset::ReadBoundRow(const Accessor& accessor, BYTE* data,
                                std::vector<std::pair<size_t, JetValue>>& values) {
  bool failed = false;
  for (const DBBINDING& binding : accessor.bindings) {
    long index = result_.IndexOfOrdinal(binding.iOrdinal);
    const JetColumn& column = result_.columns[index];
    if (column.bookmark) continue;  // the bookmark is the provider's, never written
    JetValue value;
    bool skip = false;
    DBSTATUS status = DBSTATUS_E_PERMISSIONDENIED;  // an expression column has nothing to write to
    if (!column.originColumn.empty()) status = JetConvertFromBinding(column, binding, data, value, skip);
    if (status != DBSTATUS_S_OK) {
      failed = true;
      if (binding.dwPart & DBPART_STATUS) std::memcpy(data + binding.obStatus, &status, sizeof status);
      continue;
    }
    // A skipped column stays out of the statement: an UPDATE leaves it unchanged and an INSERT
    // gives it its default.
    if (!skip) values.emplace_back(static_cast<size_t>(index), std::move(value));
  }
  return failed ? DB_E_ERRORSOCCURRED : S_OK;
}

HRESULT JetRowset::RefreshRow(JetRow& row) { return JetReadRow(connection_->Handle(), result_, row.rowid, row.values); }

STDMETHODIMP JetRowset::SetData(HROW hRow, HACCESSOR hAccessor, void* pData) {
  JetRow* row = FindRow(hRow);
  if (!row || !row->refs) return DB_E_BADROWHANDLE;
  if (row->deleted) return DB_E_DELETEDROW;
  Accessor* accessor = FindAccessor(hAccessor);
  if (!accessor) return DB_E_BADACCESSORHANDLE;
  if (!pData && !accessor->bindings.empty()) return E_INVALIDARG;
  std::vector<std::pair<size_t, JetValue>> values;
  HRESULT hr = ReadBoundRow(*accessor, static_cast<BYTE*>(pData), values);
  // With nothing to set this returns S_OK here, since an UPDATE with an empty SET list is not
  // valid SQL.
  if (FAILED(hr) || values.empty()) return hr;
  std::string sql = "UPDATE " + JetQuoteIdentifier(result_.table) + " SET ";
  for (size_t i = 0; i < values.size(); ++i)
    sql += (i ? ", " : "") + JetQuoteIdentifier(result_.columns[values[i].first].originColumn) + " = ?";
  sql += " WHERE _rowid_ = ?";
  hr = RunChange(connection_->Handle(), sql, values, &row->rowid);
  if (FAILED(hr)) return hr;
  // SQLite counts a matched row even if its new values equal the old ones, so zero means that no
  // row has this id.
  if (sqlite3_changes(connection_->Handle()) == 0) {
    row->deleted = true;  // someone else deleted it meanwhile
    return DB_E_DELETEDROW;
  }
  return RefreshRow(*row);
}

STDMETHODIMP JetRowset::InsertRow(HCHAPTER, HACCESSOR hAccessor, void* pData, HROW* phRow) {
  if (phRow) *phRow = DB_NULL_HROW;
  Accessor* accessor = FindAccessor(hAccessor);
  if (!accessor) return DB_E_BADACCESSORHANDLE;
  if (!pData && !accessor->bindings.empty()) return E_INVALIDARG;
  std::vector<std::pair<size_t, JetValue>> values;
  HRESULT hr = ReadBoundRow(*accessor, static_cast<BYTE*>(pData), values);
  if (FAILED(hr)) return hr;
  std::string sql = "INSERT INTO " + JetQuoteIdentifier(result_.table);
  // SQLite has no empty column list, so an insert without values needs this form.
  if (values.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    std::string names, marks;
    for (size_t i = 0; i < values.size(); ++i) {
      names += (i ? ", " : "") + JetQuoteIdentifier(result_.columns[values[i].first].originColumn);
      marks += i ? ", ?" : "?";
    }
    sql += " (" + names + ") VALUES (" + marks + ")";
  }
  hr = RunChange(connection_->Handle(), sql, values, nullptr);
  if (FAILED(hr)) return hr;
  JetRow row;
  // Must be read before anything else inserts on this connection, because SQLite keeps just the
  // latest id.
  row.rowid = sqlite3_last_insert_rowid(connection_->Handle());
  // Reading back picks up column defaults and conversions SQLite made while storing.
  hr = RefreshRow(row);
  if (FAILED(hr)) return hr;
  row.refs = phRow ? 1 : 0;
  result_.rows.push_back(std::move(row));
  // The handle is index + 1, so the first row of an empty rowset gets 1 and no row gets
  // DB_NULL_HROW, which is 0.
  if (phRow) *phRow = result_.rows.size();
  return S_OK;
}

// Rows are deleted one by one, and a failure does not undo earlier deletions. If the same handle
// comes twice, the second finds the deleted flag: good is 1 of 2 and the result is
// DB_S_ERRORSOCCURRED.
STDMETHODIMP JetRowset::DeleteRows(HCHAPTER, DBCOUNTITEM cRows, const HROW rghRows[], DBROWSTATUS rgRowStatus[]) {
  if (cRows && !rghRows) return E_INVALIDARG;
  DBCOUNTITEM good = 0;
  std::string sql = "DELETE FROM " + JetQuoteIdentifier(result_.table) + " WHERE _rowid_ = ?";
  for (DBCOUNTITEM i = 0; i < cRows; ++i) {
    JetRow* row = FindRow(rghRows[i]);
    DBROWSTATUS status = DBROWSTATUS_S_OK;
    if (!row || !row->refs) {
      status = DBROWSTATUS_E_INVALID;
    } else if (row->deleted) {
      status = DBROWSTATUS_E_DELETED;
    } else {
      HRESULT hr = RunChange(connection_->Handle(), sql, {}, &row->rowid);
      if (hr == DB_E_INTEGRITYVIOLATION)
        status = DBROWSTATUS_E_INTEGRITYVIOLATION;
      else if (FAILED(hr))
        status = DBROWSTATUS_E_FAIL;
      else if (sqlite3_changes(connection_->Handle()) == 0)
        status = DBROWSTATUS_E_DELETED;
      // A row already gone from the file is flagged too, though it does not count as good. After
      // other failures the row stays usable.
      if (status == DBROWSTATUS_S_OK || status == DBROWSTATUS_E_DELETED) row->deleted = true;
    }
    if (status == DBROWSTATUS_S_OK) ++good;
    if (rgRowStatus) rgRowStatus[i] = status;
  }
  if (good == cRows) return S_OK;
  return good == 0 ? DB_E_ERRORSOCCURRED : DB_S_ERRORSOCCURRED;
}
