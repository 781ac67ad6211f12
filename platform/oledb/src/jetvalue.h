// One stored value as SQLite keeps it, and one column of a result as the Jet provider describes it.
#pragma once

#include <oledb.h>

#include <cstdint>
#include <string>
#include <vector>

struct JetValue {
  enum Kind { Null, Integer, Real, Text, Blob };
  Kind kind = Null;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;  // UTF-8 text or BLOB bytes

  static JetValue FromInteger(int64_t v) {
    JetValue value;
    value.kind = Integer;
    value.integer = v;
    return value;
  }
  static JetValue FromReal(double v) {
    JetValue value;
    value.kind = Real;
    value.real = v;
    return value;
  }
  static JetValue FromText(std::string text) {
    JetValue value;
    value.kind = Text;
    value.bytes = std::move(text);
    return value;
  }
  static JetValue FromBlob(std::string data) {
    JetValue value;
    value.kind = Blob;
    value.bytes = std::move(data);
    return value;
  }
};

struct JetColumn {
  std::string name;  // UTF-8; empty for the bookmark
  DBORDINAL ordinal = 0;
  DBTYPE type = DBTYPE_WSTR;
  DBLENGTH size = 0;
  BYTE precision = 0;
  BYTE scale = 0;
  DBCOLUMNFLAGS flags = 0;
  bool bookmark = false;
  bool fixedText = false;    // CHAR(n): Jet pads the value with blanks to n characters
  std::string originColumn;  // the table's column a base-table rowset writes to; empty for expressions
};

// Describes a column from its declared SQL type (Jet's type words and their SQLite spellings).
bool JetDescribeDeclaredType(const std::string& declaredType, JetColumn& column);
// Describes a column without a declared type (an expression) from the values it holds.
void JetDescribeFromValues(const std::vector<const JetValue*>& values, JetColumn& column);
// The bookmark column of a base-table rowset: ordinal 0, four bytes, the row's id.
JetColumn JetBookmarkColumn();

typedef std::vector<JetValue> JetRowValues;
