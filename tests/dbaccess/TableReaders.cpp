// The two table readers of the benchmarks; both fill the same packed record, row by row.
#include "TableReaders.h"

#include <ValmoDataBase.h>
#include <pftext.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The longest prefix of a GBK text that fits in limit bytes without splitting a double-byte character.
size_t GbkPrefixLength(const std::string& gbk, size_t limit) {
  size_t used = 0;
  while (used < gbk.size()) {
    size_t length = (unsigned char)gbk[used] >= 0x81 && used + 1 < gbk.size() ? 2 : 1;
    if (used + length > limit) break;
    used += length;
  }
  return used;
}

// Names are quoted: the code tables have columns called Desc.
std::string SelectText(const Tw_Table_Desc& table) {
  std::string sql = "SELECT ";
  for (int i = 0; i < table.nFieldCount; ++i) {
    sql += i ? ", \"" : "\"";
    sql.append(table.pFieldDesc[i].szFieldName, strnlen(table.pFieldDesc[i].szFieldName, TW_NAME_SIZE));
    sql += "\"";
  }
  sql += " FROM \"";
  sql.append(table.szTableName, strnlen(table.szTableName, TW_NAME_SIZE));
  return sql + "\"";
}

void ReadColumn(sqlite3_stmt* statement, int column, const Tw_Field_Desc& field, char* value) {
  if (sqlite3_column_type(statement, column) == SQLITE_NULL)
    return;  // the record keeps its zeros, as a NULL read through a binding without statuses does
  switch (field.wType) {
    case TW_TYPE_INTEGER: {
      int32_t number = sqlite3_column_int(statement, column);
      std::memcpy(value, &number, sizeof(number));
      break;
    }
    case TW_TYPE_REAL: {
      double number = sqlite3_column_double(statement, column);
      std::memcpy(value, &number, sizeof(number));
      break;
    }
    case TW_TYPE_TEXT: {
      const char* utf8 = (const char*)sqlite3_column_text(statement, column);
      std::string gbk = PfUtf8ToGbk(std::string_view(utf8, (size_t)sqlite3_column_bytes(statement, column)));
      std::memcpy(value, gbk.data(), GbkPrefixLength(gbk, (size_t)field.wSize - 1));
      break;
    }
    default:
      break;  // the code tables hold no other kinds
  }
}

}  // namespace

size_t RecordSize(const Tw_Table_Desc& table) {
  size_t size = 0;
  for (int i = 0; i < table.nFieldCount; ++i) size += table.pFieldDesc[i].wSize;
  return size;
}

bool ReadWithHollis(CValmoDataBase& db, const Tw_Table_Desc& table, std::vector<char>& records) {
  // Empty criteria: every row comes back, each fetch rewriting the record.
  std::vector<char> record(RecordSize(table), 0);
  CValmoOleRowset rowset;
  if (db.GetRowset(record.data(), &table, &rowset) != S_OK) return false;
  HRESULT hr = rowset.MoveFirst(1);
  for (; hr == S_OK; hr = rowset.MoveNext(1)) records.insert(records.end(), record.begin(), record.end());
  return hr == DB_S_ENDOFROWSET;
}

bool ReadWithSqlite(sqlite3* db, const Tw_Table_Desc& table, std::vector<char>& records) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, SelectText(table).c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
  std::vector<char> record(RecordSize(table), 0);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::fill(record.begin(), record.end(), 0);
    size_t offset = 0;
    for (int i = 0; i < table.nFieldCount; ++i) {
      ReadColumn(statement, i, table.pFieldDesc[i], record.data() + offset);
      offset += table.pFieldDesc[i].wSize;
    }
    records.insert(records.end(), record.begin(), record.end());
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}
