// The rows of one query, read at once from SQLite, with their columns as Jet describes them; a base-table query
// also keeps each row's id so that the rowset can write it back.
#pragma once

#include <string>
#include <vector>

#include "jetsql.h"
#include "jetvalue.h"

struct sqlite3;
struct sqlite3_stmt;

struct JetRow {
  JetRowValues values;  // one per column, the bookmark first when there is one
  long long rowid = 0;
  bool deleted = false;
  ULONG refs = 0;
};

struct JetResult {
  std::vector<JetColumn> columns;
  std::vector<JetRow> rows;
  bool bookmarks = false;
  std::string table;  // the base table; empty when the rows cannot be written back

  // Index into columns of an ordinal, or -1.
  long IndexOfOrdinal(DBORDINAL ordinal) const;
};

// Steps a prepared query to its end. A base-table statement selects the row id first (JetTranslate).
HRESULT JetReadResult(sqlite3* db, sqlite3_stmt* stmt, const JetStatement& statement, JetResult& result);
// Reads one row of the base table again by its id, after an insert or a change.
HRESULT JetReadRow(sqlite3* db, const JetResult& result, long long rowid, JetRowValues& values);
