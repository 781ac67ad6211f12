// Column descriptions as Jet reports them: text as WSTR with its length in characters, INTEGER as I4, dates as DATE.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "jettext.h"
#include "jetvalue.h"

namespace {

// Fills in a JetColumn's type, size, precision and flags from either of two sources.
// JetDescribeDeclaredType looks up the first word of a declaration in the TypeWords table and
// refines the entry with the numbers in parentheses. JetDescribeFromValues needs no declaration
// and picks a type wide enough for the values it is given. JetBookmarkColumn builds the fixed
// description of the bookmark column. The first two change a column the caller supplies and leave
// its unrelated flags alone.
struct TypeWord {
  DBTYPE type;
  DBLENGTH size;  // 0: from the "(n)" of the declaration
  DBCOLUMNFLAGS flags;
  BYTE precision;
};

const DBLENGTH kLongSize = 1073741823;  // Jet's size of memo and OLE object columns
// Serves as the length of a declaration that gives none, and as the least size of a text column
// described from its values.
const DBLENGTH kDefaultTextSize = 255;

// The keys are upper case and a single run of letters and digits, because the lookup upper-cases
// the word and ends it at the first other character. A key with a space could not match; "double
// precision" is found as DOUBLE.
const std::map<std::string, TypeWord>& TypeWords() {
  const DBCOLUMNFLAGS fixed = DBCOLUMNFLAGS_ISFIXEDLENGTH;
  const DBCOLUMNFLAGS lng = DBCOLUMNFLAGS_ISLONG;
  // Sizes count characters for WSTR and bytes for the other types: NUMERIC takes the 19 bytes of a
  // DB_NUMERIC and BOOL the 2 of a VARIANT_BOOL. The map is built on the first call and then
  // shared.
  static const std::map<std::string, TypeWord> words = {{"CHAR", {DBTYPE_WSTR, 0, fixed, 0}},
                                                        {"CHARACTER", {DBTYPE_WSTR, 0, fixed, 0}},
                                                        {"NCHAR", {DBTYPE_WSTR, 0, fixed, 0}},
                                                        {"VARCHAR", {DBTYPE_WSTR, 0, 0, 0}},
                                                        {"NVARCHAR", {DBTYPE_WSTR, 0, 0, 0}},
                                                        {"TEXT", {DBTYPE_WSTR, 0, 0, 0}},
                                                        {"STRING", {DBTYPE_WSTR, 0, 0, 0}},
                                                        {"ALPHANUMERIC", {DBTYPE_WSTR, 0, 0, 0}},
                                                        {"MEMO", {DBTYPE_WSTR, kLongSize, lng, 0}},
                                                        {"LONGTEXT", {DBTYPE_WSTR, kLongSize, lng, 0}},
                                                        {"LONGCHAR", {DBTYPE_WSTR, kLongSize, lng, 0}},
                                                        {"NOTE", {DBTYPE_WSTR, kLongSize, lng, 0}},
                                                        {"NTEXT", {DBTYPE_WSTR, kLongSize, lng, 0}},
                                                        {"CLOB", {DBTYPE_WSTR, kLongSize, lng, 0}},
                                                        {"INTEGER", {DBTYPE_I4, 4, fixed, 10}},
                                                        {"INT", {DBTYPE_I4, 4, fixed, 10}},
                                                        {"LONG", {DBTYPE_I4, 4, fixed, 10}},
                                                        {"INTEGER4", {DBTYPE_I4, 4, fixed, 10}},
                                                        {"COUNTER", {DBTYPE_I4, 4, fixed, 10}},
                                                        {"AUTOINCREMENT", {DBTYPE_I4, 4, fixed, 10}},
                                                        {"IDENTITY", {DBTYPE_I4, 4, fixed, 10}},
                                                        {"SMALLINT", {DBTYPE_I2, 2, fixed, 5}},
                                                        {"SHORT", {DBTYPE_I2, 2, fixed, 5}},
                                                        {"INTEGER2", {DBTYPE_I2, 2, fixed, 5}},
                                                        {"TINYINT", {DBTYPE_UI1, 1, fixed, 3}},
                                                        {"BYTE", {DBTYPE_UI1, 1, fixed, 3}},
                                                        {"INTEGER1", {DBTYPE_UI1, 1, fixed, 3}},
                                                        {"BIGINT", {DBTYPE_I8, 8, fixed, 19}},
                                                        {"INT8", {DBTYPE_I8, 8, fixed, 19}},
                                                        {"REAL", {DBTYPE_R4, 4, fixed, 7}},
                                                        {"SINGLE", {DBTYPE_R4, 4, fixed, 7}},
                                                        {"FLOAT4", {DBTYPE_R4, 4, fixed, 7}},
                                                        {"IEEESINGLE", {DBTYPE_R4, 4, fixed, 7}},
                                                        {"FLOAT", {DBTYPE_R8, 8, fixed, 15}},
                                                        {"DOUBLE", {DBTYPE_R8, 8, fixed, 15}},
                                                        {"FLOAT8", {DBTYPE_R8, 8, fixed, 15}},
                                                        {"NUMBER", {DBTYPE_R8, 8, fixed, 15}},
                                                        {"IEEEDOUBLE", {DBTYPE_R8, 8, fixed, 15}},
                                                        {"NUMERIC", {DBTYPE_NUMERIC, 19, fixed, 18}},
                                                        {"DECIMAL", {DBTYPE_NUMERIC, 19, fixed, 18}},
                                                        {"DEC", {DBTYPE_NUMERIC, 19, fixed, 18}},
                                                        {"MONEY", {DBTYPE_CY, 8, fixed, 19}},
                                                        {"CURRENCY", {DBTYPE_CY, 8, fixed, 19}},
                                                        {"DATETIME", {DBTYPE_DATE, 8, fixed, 0}},
                                                        {"DATE", {DBTYPE_DATE, 8, fixed, 0}},
                                                        {"TIME", {DBTYPE_DATE, 8, fixed, 0}},
                                                        {"TIMESTAMP", {DBTYPE_DATE, 8, fixed, 0}},
                                                        {"BIT", {DBTYPE_BOOL, 2, fixed, 0}},
                                                        {"YESNO", {DBTYPE_BOOL, 2, fixed, 0}},
                                                        {"LOGICAL", {DBTYPE_BOOL, 2, fixed, 0}},
                                                        {"LOGICAL1", {DBTYPE_BOOL, 2, fixed, 0}},
                                                        {"BOOLEAN", {DBTYPE_BOOL, 2, fixed, 0}},
                                                        {"GUID", {DBTYPE_GUID, 16, fixed, 0}},
                                                        {"UNIQUEIDENTIFIER", {DBTYPE_GUID, 16, fixed, 0}},
                                                        {"BINARY", {DBTYPE_BYTES, 0, fixed, 0}},
                                                        {"VARBINARY", {DBTYPE_BYTES, 0, 0, 0}},
                                                        {"IMAGE", {DBTYPE_BYTES, kLongSize, lng, 0}},
                                                        {"LONGBINARY", {DBTYPE_BYTES, kLongSize, lng, 0}},
                                                        {"OLEOBJECT", {DBTYPE_BYTES, kLongSize, lng, 0}},
                                                        {"GENERAL", {DBTYPE_BYTES, kLongSize, lng, 0}},
                                                        {"BLOB", {DBTYPE_BYTES, kLongSize, lng, 0}}};
  return words;
}

// The "(a)" or "(a, b)" after the type word; -1 when absent.
void ReadTypeArguments(const std::string& text, size_t from, long& first, long& second) {
  // Both stay -1 without a parenthesis, which lets the caller tell an absent argument from a
  // written 0.
  first = second = -1;
  size_t open = text.find('(', from);
  if (open == std::string::npos) return;
  char* end = nullptr;
  // For "(10, 2)" this reads 10 and stops at the comma, after which 2 is read. Text that is not a
  // number, as in "(max)", gives 0.
  first = std::strtol(text.c_str() + open + 1, &end, 10);
  while (*end == ' ') ++end;
  if (*end == ',') second = std::strtol(end + 1, nullptr, 10);
}

}  // namespace

// Returns false for an empty or unknown type word before anything is written, so the column is
// then unchanged and can still be described another way.
bool JetDescribeDeclaredType(const std::string& declaredType, JetColumn& column) {
  size_t start = 0;
  while (start < declaredType.size() && std::isspace(static_cast<unsigned char>(declaredType[start]))) ++start;
  // The word ends at the first character that is not a letter or digit, so "varchar(20)" gives
  // "varchar", and the arguments are searched for from there.
  size_t end = start;
  while (end < declaredType.size() && (std::isalnum(static_cast<unsigned char>(declaredType[end])))) ++end;
  auto found = TypeWords().find(JetUpper(declaredType.substr(start, end - start)));
  if (found == TypeWords().end()) return false;
  const TypeWord& word = found->second;
  long first = -1, second = -1;
  ReadTypeArguments(declaredType, end, first, second);
  column.type = word.type;
  // Clears the two flags that depend on the type before adding the new ones, so that nothing stays
  // from an earlier description; the other flags are kept.
  column.flags = (column.flags & ~(DBCOLUMNFLAGS_ISFIXEDLENGTH | DBCOLUMNFLAGS_ISLONG)) | word.flags;
  column.precision = word.precision;
  column.scale = 0;
  column.size = word.size;
  // A table size of 0 takes the declared length: VARCHAR(50) gets 50, while TEXT and VARCHAR(0)
  // get 255. Types with a size of their own ignore the argument, so INTEGER(11) stays at 4 bytes.
  if (word.size == 0) column.size = first > 0 ? static_cast<DBLENGTH>(first) : kDefaultTextSize;
  // True for the CHAR family and false for VARCHAR and MEMO, whose rows lack the fixed-length
  // flag.
  column.fixedText = column.type == DBTYPE_WSTR && (word.flags & DBCOLUMNFLAGS_ISFIXEDLENGTH) != 0;
  if (column.type == DBTYPE_NUMERIC) {
    // 38 digits is the most a DB_NUMERIC holds; outside 1 to 38 the table's 18 stays. The
    // precision must be set before the scale, which is checked against it: NUMERIC(10,2) gives 10
    // and 2, but NUMERIC(5,7) gives 5 and scale 0.
    if (first > 0 && first <= 38) column.precision = static_cast<BYTE>(first);
    if (second >= 0 && second <= column.precision) column.scale = static_cast<BYTE>(second);
  }
  return true;
}

// Scans all values first and then picks one type by precedence: text, then blob, then real, then
// integer. So 1 and 2.5 together give R8, and a single text value makes the whole column WSTR.
void JetDescribeFromValues(const std::vector<const JetValue*>& values, JetColumn& column) {
  bool anyReal = false, anyText = false, anyBlob = false, wide = false;
  DBLENGTH longest = 0;
  for (const JetValue* value : values) {
    switch (value->kind) {
      case JetValue::Integer:
        // One integer outside the 32-bit range, such as 3000000000, is enough to make an integer
        // column I8.
        wide = wide || value->integer < INT32_MIN || value->integer > INT32_MAX;
        break;
      case JetValue::Real:
        anyReal = true;
        break;
      case JetValue::Text:
        anyText = true;
        // Measured after conversion to UTF-16, because the column size counts wide characters and
        // not UTF-8 bytes: "é" is two bytes but adds 1.
        longest = std::max<DBLENGTH>(longest, JetUtf8ToWide(value->bytes).size());
        break;
      case JetValue::Blob:
        anyBlob = true;
        break;
      // NULL sets no flag, so the other values decide the type.
      case JetValue::Null:
        break;
    }
  }
  // Both flags are cleared up front and set again below according to the type chosen.
  column.flags &= ~(DBCOLUMNFLAGS_ISFIXEDLENGTH | DBCOLUMNFLAGS_ISLONG);
  if (anyText) {
    column.type = DBTYPE_WSTR;
    // 255 is a floor and not a limit: a longest text of 10 gives 255, one of 300 gives 300.
    column.size = std::max(longest, kDefaultTextSize);
  } else if (anyBlob) {
    column.type = DBTYPE_BYTES;
    column.size = kLongSize;
    column.flags |= DBCOLUMNFLAGS_ISLONG;
  } else if (anyReal) {
    column.type = DBTYPE_R8;
    column.size = 8;
    column.precision = 15;
  } else {
    // Aggregates of an empty table give NULL; Jet types COUNT and MAX(id) as long integers.
    column.type = wide ? DBTYPE_I8 : DBTYPE_I4;
    // Size and precision follow the type: 8 bytes and 19 digits for I8, 4 bytes and 10 digits for
    // I4.
    column.size = wide ? 8 : 4;
    column.precision = wide ? 19 : 10;
  }
  // Numbers have a fixed width; text and blobs vary, so they stay without the flag.
  if (column.type != DBTYPE_WSTR && column.type != DBTYPE_BYTES) column.flags |= DBCOLUMNFLAGS_ISFIXEDLENGTH;
}

JetColumn JetBookmarkColumn() {
  JetColumn column;
  // OLE DB reserves ordinal 0 for the bookmark; ordinary columns count from 1.
  column.ordinal = 0;
  column.type = DBTYPE_I4;
  column.size = 4;
  column.precision = 10;
  column.bookmark = true;
  column.flags = DBCOLUMNFLAGS_ISBOOKMARK | DBCOLUMNFLAGS_ISFIXEDLENGTH;
  return column;
}
