// The SQL text builders of Hollis: every descriptor-based statement is composed here, bounded by the caller's
// buffer, with table names bracketed and text values quoted.
#include "TableSql.h"

#include <cstring>
#include <string>

namespace {

// Turns table descriptors, and packed records laid out by them, into statement text. The helpers
// build fragments of names, values and criteria as std::string; the exported builders walk the
// descriptor's fields, join the fragments and pass the result to CopyText or CopyClause, which
// fill the caller's buffer. Builders that take a record find a value by adding up the wSize of the
// fields before it, so descriptor order and record layout must agree. Nothing is kept between
// calls.
const char* const kAndSeparator = " AND ";
const char* const kListSeparator = ", ";

// strnlen stops at the array's end, since a name that fills all TW_NAME_SIZE bytes has no
// terminator.
std::string NameOf(const char* name) { return std::string(name, strnlen(name, TW_NAME_SIZE)); }

// False for a name that brackets cannot hold; the statement is refused rather than mangled.
bool BracketedTableName(const Tw_Table_Desc* table, std::string& bracketed) {
  std::string name = NameOf(table->szTableName);
  // A ']' inside the name would close the bracket early and turn the rest of the name into SQL.
  if (name.empty() || name.find(']') != std::string::npos) return false;
  bracketed = "[" + name + "]";
  return true;
}

// A missing field array or a count of zero or less becomes 0, so loops bounded by this result
// never touch pFieldDesc.
int UsedCount(const Tw_Table_Desc* table, int count) { return table->pFieldDesc != nullptr && count > 0 ? count : 0; }

// memcpy, because packed values may be unaligned: an integer after a 5-byte text starts at offset
// 5.
LONG IntegerAt(const char* value) {
  LONG number;
  memcpy(&number, value, sizeof(number));
  return number;
}

// The text of a field stops at its zero or at the end of its wSize bytes, whichever comes first.
std::string TextAt(const char* value, const Tw_Field_Desc& field) {
  return std::string(value, strnlen(value, field.wSize));
}

// Doubling keeps a quote inside the literal: O'Neil becomes 'O''Neil'.
std::string QuotedText(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';  // a GBK trail byte is never 0x27, so every quote byte is a quote
  }
  return quoted + "'";
}

bool IsIntegerField(const Tw_Field_Desc& field) { return field.wType == TW_TYPE_INTEGER; }

// "Col = 12" or "Col = 'text'", as every criterion is written.
std::string Criterion(const Tw_Field_Desc& field, const char* value) {
  std::string valueText = IsIntegerField(field) ? std::to_string(IntegerAt(value)) : QuotedText(TextAt(value, field));
  return NameOf(field.szFieldName) + " = " + valueText;
}

// An integer counts as set from 1 upwards, so 0 and negative numbers count as no value; a text
// counts as set unless it is empty.
bool HasValue(const Tw_Field_Desc& field, const char* value) {
  return IsIntegerField(field) ? IntegerAt(value) > 0 : !TextAt(value, field).empty();
}

// The caller starts with first = true and passes the same flag for the whole list, so the
// separator goes between items and not before the first.
void AppendJoined(std::string& sql, const std::string& item, const char* separator, bool& first) {
  if (!first) sql += separator;
  sql += item;
  first = false;
}

void ClearText(char* text, int textSize) {
  if (text != nullptr && textSize > 0) text[0] = '\0';
}

int Failed(char* text, int textSize) {
  ClearText(text, textSize);
  return TW_SQL_FAILED;
}

// Copies the whole statement or nothing: a statement cut short could still run and do something else.
int CopyText(const std::string& sql, char* text, int textSize) {
  // The size must stay below textSize to leave a byte for the zero: a buffer of 10 takes 9
  // characters.
  if (text == nullptr || textSize <= 0 || sql.size() >= static_cast<size_t>(textSize)) return Failed(text, textSize);
  memcpy(text, sql.c_str(), sql.size() + 1);
  return static_cast<int>(sql.size());
}

// A clause whose leading word stands only when at least one item follows; 0 and an empty text otherwise.
int CopyClause(const char* keyword, const std::string& items, char* text, int textSize) {
  if (items.empty()) {
    // Even the empty text needs one byte for its zero, so a buffer without room is a failure and
    // not an empty clause.
    if (text == nullptr || textSize <= 0) return TW_SQL_FAILED;
    text[0] = '\0';
    return 0;
  }
  return CopyText(keyword + items, text, textSize);
}

// wSize goes into the type as it is, terminator included: a field of wSize 24 holds up to 23 bytes
// of text and becomes VARCHAR(24).
std::string TextTypeWord(const Tw_Field_Desc& field) {
  const char* kind = (field.wFlags & TW_FLAG_FIXED_CHAR) ? " CHAR(" : " VARCHAR(";
  return kind + std::to_string(field.wSize) + ")";
}

bool IsKnownDatabase(ULONG dbType) {
  return dbType == TW_DB_SQLSERVER || dbType == TW_DB_ORACLE || dbType == TW_DB_ACCESS;
}

// Jet takes the SQL Server words DATETIME and IMAGE, so an Access table can hold dates and BLOBs too.
bool CreateTypeWord(ULONG dbType, const Tw_Field_Desc& field, std::string& word) {
  bool oracle = dbType == TW_DB_ORACLE;
  switch (field.wType) {
    case TW_TYPE_INTEGER:
      word = " INTEGER";
      break;
    case TW_TYPE_TEXT:
      word = TextTypeWord(field);
      break;
    case TW_TYPE_DATETIME:
      word = oracle ? " DATE" : " DATETIME";
      break;
    case TW_TYPE_REAL:
      word = " FLOAT";
      break;
    case TW_TYPE_NUMERIC:
      word = " NUMERIC(38, " + std::to_string(field.wScale) + ")";
      break;
    case TW_TYPE_BLOB:
      word = oracle ? " BLOB" : " IMAGE";
      break;
    default:
      return false;
  }
  // The word is chosen before the database kind is checked, so for an unknown kind it is filled in
  // but must not be used.
  return IsKnownDatabase(dbType);
}

bool CreateColumns(ULONG dbType, const Tw_Table_Desc* table, std::string& columns) {
  bool first = true;
  for (int i = 0; i < UsedCount(table, table->nCreateCount); ++i) {
    const Tw_Field_Desc& field = table->pFieldDesc[i];
    std::string typeWord;
    // One field of unknown type refuses the whole table, so no CREATE TABLE silently lacks a
    // column.
    if (!CreateTypeWord(dbType, field, typeWord)) return false;
    std::string column = NameOf(field.szFieldName) + typeWord;
    if (field.wFlags & TW_FLAG_NOT_NULL) column += " NOT NULL";
    AppendJoined(columns, column, kListSeparator, first);
  }
  // first is still true when no field was visited, which makes an empty column list a failure.
  return !first;
}

// Collects the key fields anywhere among the created columns, unlike Make_Table_Index, which stops
// at the first field that is no key. The text starts with a comma because it directly follows the
// last column; without key fields it is empty and the column list simply ends.
std::string PrimaryKeyConstraint(const Tw_Table_Desc* table) {
  std::string keys;
  bool first = true;
  for (int i = 0; i < UsedCount(table, table->nCreateCount); ++i) {
    const Tw_Field_Desc& field = table->pFieldDesc[i];
    if (field.wFlags & TW_FLAG_KEY) AppendJoined(keys, NameOf(field.szFieldName), kListSeparator, first);
  }
  if (keys.empty()) return std::string();
  return ", CONSTRAINT PK_" + NameOf(table->szTableName) + " PRIMARY KEY (" + keys + ")";
}

}  // namespace

HOLLIS_API int Make_Table_Name(char* text, const Tw_Table_Desc* table, int textSize) {
  std::string name;
  if (table == nullptr || !BracketedTableName(table, name)) return Failed(text, textSize);
  return CopyText(name, text, textSize);
}

HOLLIS_API int Make_Table_Select(char* text, const Tw_Table_Desc* table, int textSize) {
  std::string name;
  // The check for no fields also covers a null pFieldDesc, which the loop below relies on when it
  // indexes the array directly.
  if (table == nullptr || !BracketedTableName(table, name) || UsedCount(table, table->nFieldCount) == 0)
    return Failed(text, textSize);
  std::string columns;
  bool first = true;
  for (int i = 0; i < table->nFieldCount; ++i)
    AppendJoined(columns, NameOf(table->pFieldDesc[i].szFieldName), kListSeparator, first);
  return CopyText("SELECT " + columns + " FROM " + name, text, textSize);
}

HOLLIS_API int Make_Table_Create(ULONG dbType, char* text, const Tw_Table_Desc* table, int textSize) {
  std::string name;
  std::string columns;
  if (table == nullptr || !BracketedTableName(table, name) || !CreateColumns(dbType, table, columns))
    return Failed(text, textSize);
  return CopyText("CREATE TABLE " + name + " ( " + columns + PrimaryKeyConstraint(table) + " )", text, textSize);
}

// Walks the leading key fields, gathering them as criteria, until it meets the identity field.
// With a key A holding 5 and then an identity B holding 0, both 4 bytes wide, the text is "SELECT
// MAX(B) FROM [T] WHERE A = 5" and the result is 4, the offset of B. An identity field in first
// place gives a query without WHERE and the offset 0, so 0 is a success here.
HOLLIS_API int Make_Table_Ident(char* text, const char* record, const Tw_Table_Desc* table, int textSize) {
  std::string name;
  // Cleared at the start so that the early returns below leave an empty text behind.
  ClearText(text, textSize);
  if (record == nullptr || table == nullptr || !BracketedTableName(table, name)) return TW_IDENT_FAILED;
  std::string keys;
  bool first = true;
  int offset = 0;
  for (int i = 0; i < UsedCount(table, table->nFieldCount); ++i) {
    const Tw_Field_Desc& field = table->pFieldDesc[i];
    const char* value = record + offset;
    // Tested before the key flag, so a field carrying both flags is treated as the identity and
    // not as a criterion.
    if (field.wFlags & TW_FLAG_IDENTITY) {
      if (IntegerAt(value) > 0) return TW_IDENT_NOT_NEEDED;  // the caller supplied the value
      std::string sql = "SELECT MAX(" + NameOf(field.szFieldName) + ") FROM " + name;
      if (!keys.empty()) sql += " WHERE " + keys;
      // CopyText's failure code equals TW_IDENT_NOT_NEEDED, so it has to be translated before it
      // is returned.
      return CopyText(sql, text, textSize) < 0 ? TW_IDENT_FAILED : offset;
    }
    // An identity value is made only for an identity field that follows nothing but key fields.
    if (!(field.wFlags & TW_FLAG_KEY)) return TW_IDENT_NOT_NEEDED;
    // Key values are written even when unset, as in "A = 0"; Make_Table_Index leaves such keys
    // out.
    AppendJoined(keys, Criterion(field, value), kAndSeparator, first);
    offset += field.wSize;
  }
  return TW_IDENT_NOT_NEEDED;
}

HOLLIS_API int Make_Table_Index(char* text, const char* record, const Tw_Table_Desc* table, int textSize) {
  if (record == nullptr || table == nullptr) return Failed(text, textSize);
  std::string criteria;
  bool first = true;
  int offset = 0;
  for (int i = 0; i < UsedCount(table, table->nFieldCount); ++i) {
    const Tw_Field_Desc& field = table->pFieldDesc[i];
    if (!(field.wFlags & TW_FLAG_KEY)) break;  // only the leading run of key fields makes the key
    const char* value = record + offset;
    // An unset key is skipped but does not end the run: keys A, B, C holding 7, 0, 3 give " WHERE
    // A = 7 AND C = 3". The offset still moves past B, or C would be read from the wrong place.
    if (HasValue(field, value)) AppendJoined(criteria, Criterion(field, value), kAndSeparator, first);
    offset += field.wSize;
  }
  return CopyClause(" WHERE ", criteria, text, textSize);
}

HOLLIS_API int Make_Table_Where(char* text, const char* record, const Tw_Table_Desc* table, int textSize) {
  if (record == nullptr || table == nullptr) return Failed(text, textSize);
  std::string criteria;
  bool first = true;
  int offset = 0;
  for (int i = 0; i < UsedCount(table, table->nFieldCount); ++i) {
    const Tw_Field_Desc& field = table->pFieldDesc[i];
    const char* value = record + offset;
    // Advanced before the flag test, because fields that are no criterion take up record bytes
    // too.
    offset += field.wSize;
    if (!(field.wFlags & TW_FLAG_WHERE)) continue;
    bool evenEmpty = (field.wFlags & TW_FLAG_WHERE_EMPTY) != 0;
    // With TW_FLAG_WHERE_EMPTY an integer 0 is written as "C = 0", but a negative integer is left
    // out with or without the flag. A flagged text is written even when empty, as "C = ''".
    bool written = IsIntegerField(field) ? IntegerAt(value) > 0 || (evenEmpty && IntegerAt(value) == 0)
                                         : evenEmpty || HasValue(field, value);
    if (written) AppendJoined(criteria, Criterion(field, value), kAndSeparator, first);
  }
  return CopyClause(" WHERE ", criteria, text, textSize);
}

// The columns sort in descriptor order, and no direction is written, so the database's default
// applies.
HOLLIS_API int Make_Table_Order(char* text, const Tw_Table_Desc* table, int textSize) {
  if (table == nullptr) return Failed(text, textSize);
  std::string columns;
  bool first = true;
  for (int i = 0; i < UsedCount(table, table->nFieldCount); ++i) {
    const Tw_Field_Desc& field = table->pFieldDesc[i];
    if (field.wFlags & TW_FLAG_ORDER) AppendJoined(columns, NameOf(field.szFieldName), kListSeparator, first);
  }
  return CopyClause(" ORDER BY ", columns, text, textSize);
}
