// The TABLES schema rowset: the file's tables and views, ordered by type and name, as OLE DB lists them.
#include <oleauto.h>
#include <sqlite3.h>

#include <algorithm>

#include "jetconnection.h"
#include "jetprovider.h"
#include "jettext.h"

namespace {

// Builds the TABLES rowset in memory from sqlite_master. JetReadTables checks the restrictions
// first, then reads and sorts the entries, and filters them while making rows. Just the name and
// type columns get values; the other seven stay as default-constructed.
struct TableEntry {
  std::string name;
  std::string type;
};

JetColumn SchemaColumn(const char* name, DBORDINAL ordinal, DBTYPE type, DBLENGTH size) {
  JetColumn column;
  column.name = name;
  column.ordinal = ordinal;
  column.type = type;
  column.size = size;
  column.flags = DBCOLUMNFLAGS_ISNULLABLE | DBCOLUMNFLAGS_MAYBENULL;
  if (type != DBTYPE_WSTR) column.flags |= DBCOLUMNFLAGS_ISFIXEDLENGTH;
  return column;
}

// JetReadTables fills values by position in this list, where the index is the ordinal less 1:
// TABLE_NAME has ordinal 3 and is values[2]. Reordering the list means changing those indexes.
std::vector<JetColumn> TablesColumns() {
  return {SchemaColumn("TABLE_CATALOG", 1, DBTYPE_WSTR, 128), SchemaColumn("TABLE_SCHEMA", 2, DBTYPE_WSTR, 128),
          SchemaColumn("TABLE_NAME", 3, DBTYPE_WSTR, 128),    SchemaColumn("TABLE_TYPE", 4, DBTYPE_WSTR, 128),
          SchemaColumn("TABLE_GUID", 5, DBTYPE_GUID, 16),     SchemaColumn("DESCRIPTION", 6, DBTYPE_WSTR, 255),
          SchemaColumn("TABLE_PROPID", 7, DBTYPE_UI4, 4),     SchemaColumn("DATE_CREATED", 8, DBTYPE_DATE, 8),
          SchemaColumn("DATE_MODIFIED", 9, DBTYPE_DATE, 8)};
}

// A restriction is a text the column must equal; VT_EMPTY leaves the column free.
bool Restriction(ULONG count, const VARIANT rgRestrictions[], ULONG index, std::string& text, bool& given) {
  // The return value says whether the argument is valid, and given says whether to filter.
  // Restrictions beyond count are treated like VT_EMPTY.
  given = false;
  if (index >= count || rgRestrictions[index].vt == VT_EMPTY) return true;
  if (rgRestrictions[index].vt != VT_BSTR) return false;
  given = true;
  BSTR value = rgRestrictions[index].bstrVal;
  text = JetWideToUtf8(value, value ? SysStringLen(value) : 0);
  return true;
}

}  // namespace

HRESULT JetReadTables(const std::shared_ptr<JetConnection>& connection, ULONG cRestrictions,
                      const VARIANT rgRestrictions[], JetResult& result) {
  std::string catalog, schema, name, type;
  bool hasCatalog, hasSchema, hasName, hasType;
  if (!Restriction(cRestrictions, rgRestrictions, 0, catalog, hasCatalog) ||
      !Restriction(cRestrictions, rgRestrictions, 1, schema, hasSchema) ||
      !Restriction(cRestrictions, rgRestrictions, 2, name, hasName) ||
      !Restriction(cRestrictions, rgRestrictions, 3, type, hasType))
    return E_INVALIDARG;
  const char* sql = "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')";
  JetStatementHandle stmt;
  sqlite3* db = connection->Handle();
  int rc = sqlite3_prepare_v2(db, sql, -1, stmt.Out(), nullptr);
  if (rc != SQLITE_OK) return JetResultFromSqlite(db, rc, sql);
  std::vector<TableEntry> tables;
  while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
    std::string tableName = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0));
    std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 1));
    // Searching backwards from position 0 can match just at the start, so this is a prefix test:
    // sqlite_sequence becomes a SYSTEM TABLE.
    std::string tableType = kind == "view" ? "VIEW" : tableName.rfind("sqlite_", 0) == 0 ? "SYSTEM TABLE" : "TABLE";
    tables.push_back({tableName, tableType});
  }
  // The loop also ends on an error. The result has not been touched yet, so no partial list gets
  // out.
  if (rc != SQLITE_DONE) return JetResultFromSqlite(db, rc, sql);
  // Comparing the type texts puts SYSTEM TABLE before TABLE and TABLE before VIEW. Names sort
  // without regard to case within a type.
  std::sort(tables.begin(), tables.end(), [](const TableEntry& a, const TableEntry& b) {
    return a.type != b.type ? a.type < b.type : JetUpper(a.name) < JetUpper(b.name);
  });
  result = JetResult();
  result.columns = TablesColumns();
  // Returning after the columns are set gives the consumer a valid rowset with nine columns and no
  // rows instead of an error.
  if (hasCatalog || hasSchema) return S_OK;  // a Jet file has neither catalogs nor schemas
  for (const TableEntry& table : tables) {
    if (hasName && !JetEqualNoCase(table.name, name)) continue;
    // Unlike the name, the type must match exactly: "table" finds nothing, "TABLE" does.
    if (hasType && table.type != type) continue;
    JetRow row;
    row.values.resize(result.columns.size());
    row.values[2] = JetValue::FromText(table.name);
    row.values[3] = JetValue::FromText(table.type);
    result.rows.push_back(std::move(row));
  }
  return S_OK;
}
