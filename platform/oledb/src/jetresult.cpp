// Reading query results out of SQLite into rows and describing their columns.
#include "jetresult.h"

#include <sqlite3.h>

#include "jetconnection.h"

namespace {

// Turns a prepared SQLite statement into rows and columns held in memory. Columns are described
// from their declared types before the first step, the rows are then copied out, and columns still
// without a type are described from the values read. A base-table result has the row id in front
// as a bookmark, which shifts the other columns by one. The origin names kept with the columns let
// JetReadRow fetch one row again later.
JetValue ValueAt(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return JetValue::FromInteger(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return JetValue::FromReal(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      // The text is fetched before its size because fetching may convert it to UTF-8, and the size
      // must be that of the converted text. Passing the size also keeps zero characters inside the
      // text.
      return JetValue::FromText(std::string(text, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
      const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
      // SQLite gives a null pointer for an empty blob, and std::string may not be built from one.
      return JetValue::FromBlob(std::string(data ? data : "", sqlite3_column_bytes(stmt, i)));
    }
    default:
      return JetValue();
  }
}

// Whatever cannot be looked up, such as an expression without table or origin, counts as nullable.
bool ColumnIsNotNull(sqlite3* db, const char* table, const char* column) {
  int notNull = 0;
  if (!table || !column) return false;
  if (sqlite3_table_column_metadata(db, nullptr, table, column, nullptr, nullptr, &notNull, nullptr, nullptr) !=
      SQLITE_OK)
    return false;
  return notNull != 0;
}

// Describes the statement's columns (after the row id of a base-table statement); types come from the declared
// types, or later from the values for expressions.
std::vector<bool> DescribeColumns(sqlite3* db, sqlite3_stmt* stmt, int first, bool writable, JetResult& result) {
  std::vector<bool> undeclared;
  // Ordinals of real columns start at 1; 0 belongs to the bookmark.
  DBORDINAL ordinal = 1;
  for (int i = first; i < sqlite3_column_count(stmt); ++i, ++ordinal) {
    JetColumn column;
    column.ordinal = ordinal;
    const char* name = sqlite3_column_name(stmt, i);
    column.name = name ? name : "";
    const char* declared = sqlite3_column_decltype(stmt, i);
    const char* origin = sqlite3_column_origin_name(stmt, i);
    const char* table = sqlite3_column_table_name(stmt, i);
    bool described = declared && JetDescribeDeclaredType(declared, column);
    undeclared.push_back(!described);
    column.flags |= ColumnIsNotNull(db, table, origin) ? 0 : (DBCOLUMNFLAGS_ISNULLABLE | DBCOLUMNFLAGS_MAYBENULL);
    // An expression has no origin, so it is not marked writable and its originColumn stays empty,
    // which JetReadRow relies on.
    if (writable && origin) {
      column.originColumn = origin;
      column.flags |= DBCOLUMNFLAGS_WRITE;
    }
    result.columns.push_back(column);
  }
  return undeclared;
}

void DescribeUndeclared(const std::vector<bool>& undeclared, JetResult& result) {
  // The flags leave out the bookmark, while columns and values include it: with a bookmark,
  // undeclared[0] speaks of columns[1].
  size_t offset = result.bookmarks ? 1 : 0;
  for (size_t c = 0; c < undeclared.size(); ++c) {
    if (!undeclared[c]) continue;
    std::vector<const JetValue*> values;
    for (const JetRow& row : result.rows) values.push_back(&row.values[c + offset]);
    JetDescribeFromValues(values, result.columns[c + offset]);
  }
}

}  // namespace

long JetResult::IndexOfOrdinal(DBORDINAL ordinal) const {
  if (!bookmarks && ordinal == 0) return -1;
  // With a bookmark ordinal 3 is index 3; without one it is index 2.
  DBORDINAL index = bookmarks ? ordinal : ordinal - 1;
  return index < columns.size() ? static_cast<long>(index) : -1;
}

HRESULT JetReadResult(sqlite3* db, sqlite3_stmt* stmt, const JetStatement& statement, JetResult& result) {
  result = JetResult();
  result.bookmarks = statement.baseTable;
  if (statement.baseTable) {
    result.table = statement.table;
    result.columns.push_back(JetBookmarkColumn());
  }
  int first = statement.baseTable ? 1 : 0;
  std::vector<bool> undeclared = DescribeColumns(db, stmt, first, statement.baseTable, result);
  int count = sqlite3_column_count(stmt);
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return JetResultFromSqlite(db, rc, sqlite3_sql(stmt));
    JetRow row;
    row.values.reserve(static_cast<size_t>(count - first) + (statement.baseTable ? 1 : 0));
    if (statement.baseTable) {
      // Column 0 of a base-table statement is the row id. It is kept as rowid for writing back and
      // also as the bookmark's value.
      row.rowid = sqlite3_column_int64(stmt, 0);
      row.values.push_back(JetValue::FromInteger(row.rowid));
    }
    for (int i = first; i < count; ++i) row.values.push_back(ValueAt(stmt, i));
    result.rows.push_back(std::move(row));
  }
  // Has to wait until the last row is read, since the types are drawn from the values of all rows.
  DescribeUndeclared(undeclared, result);
  return S_OK;
}

HRESULT JetReadRow(sqlite3* db, const JetResult& result, long long rowid, JetRowValues& values) {
  std::string sql = "SELECT ";
  for (size_t c = 1; c < result.columns.size(); ++c) {
    const JetColumn& column = result.columns[c];
    // A column without an origin is selected as NULL to hold its place, so that the later columns
    // keep their positions.
    sql += column.originColumn.empty() ? std::string("NULL") : JetQuoteIdentifier(column.originColumn);
    sql += ", ";
  }
  // The closing NULL takes up the last comma: columns a and b give SELECT a, b, NULL, with the
  // names quoted. It is not read back.
  sql += "NULL FROM " + JetQuoteIdentifier(result.table) + " WHERE _rowid_ = ?";
  JetStatementHandle stmt;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, stmt.Out(), nullptr);
  if (rc != SQLITE_OK) return JetResultFromSqlite(db, rc, sql.c_str());
  sqlite3_bind_int64(stmt.Get(), 1, rowid);
  rc = sqlite3_step(stmt.Get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? DB_E_DELETEDROW : JetResultFromSqlite(db, rc, sql.c_str());
  // The caller's values are replaced only once a row has been found; on any failure they stay as
  // they were.
  values.clear();
  values.push_back(JetValue::FromInteger(rowid));
  // The row id is not selected here, so column c of the result is column c - 1 of the statement.
  for (size_t c = 1; c < result.columns.size(); ++c) values.push_back(ValueAt(stmt.Get(), static_cast<int>(c - 1)));
  return S_OK;
}
