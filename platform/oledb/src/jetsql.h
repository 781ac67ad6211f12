// Jet SQL as SQLite runs it: text comparisons without regard to case, Jet's double-quoted texts, and the shape of
// a query (a base-table query carries a bookmark and can be written through).
#pragma once

#include <string>

struct JetStatement {
  std::string sqlite;      // the text SQLite runs
  bool empty = false;      // nothing but blanks and comments
  bool baseTable = false;  // a SELECT over one table: no join, no aggregate, no grouping, no DISTINCT
  std::string table;       // that table, unbracketed
};

// For a base-table query the text SQLite runs selects the row id first, ahead of the caller's columns.
JetStatement JetTranslate(const std::string& jetSqlUtf8, bool allowBaseTable = true);

// An identifier as SQLite reads it, whatever it holds.
std::string JetQuoteIdentifier(const std::string& name);
