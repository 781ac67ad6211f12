// The per-device property tables: one table per catalogue device, named by its ID, holding the names, values and
// label places of the device's properties.
#include "DevPropTables.h"

#include <oledberr.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CodeTables.h"
#include "TwFieldText.h"
#include "ValmoDataBase.h"

namespace {

// The descriptor of the device's table over its first count columns. A name that a descriptor cannot hold whole
// is refused: cut, it would name another device's table.
bool makeDevPropDesc(const CString& table, int count, Tw_Table_Desc& desc) {
  if (table.IsEmpty() || table.GetLength() > TW_DEVPROP_TABLE_NAME_MAX) return false;
  memset(&desc, 0, sizeof(desc));
  memcpy(desc.szTableName, (const char*)table, table.GetLength());
  desc.nFieldCount = count;
  desc.nCreateCount = count;
  desc.pFieldDesc = g_DevPropDynFields;
  return true;
}

bool fitsPropName(const CString& name) { return name.GetLength() < int(sizeof(tagTwDevPropDyn::PropName)); }

// What a table gave within the open placement: its rows, or that it could not be read.
struct CReadTable {
  bool bRead = false;
  std::vector<tagTwDevPropDyn> rows;
};

int g_iScopeDepth = 0;
std::map<std::string, CReadTable> g_readTables;

void fillPropTblMap(const std::vector<tagTwDevPropDyn>& rows) {
  for (const tagTwDevPropDyn& row : rows) {
    tagTwDevPropDyn* record = new tagTwDevPropDyn(row);
    g_DevPropTblMap.SetAt(record->PropName, record);
  }
}

// Whether the database holds the table. A device kind may have no property table (a wire type that the catalogue
// took over never has one): asking the table list first keeps that answer from being a failed query. When the list
// cannot be read, the table is tried as it is.
bool holdsTable(CValmoDataBase& db, const CString& table) {
  CValmoOleRowset tables;
  if (db.m_db.GetSchemaRowset(VALMO_SCHEMA_TABLES, &tables) != S_OK) return true;
  const int column = tables.GetColumnIndex("TABLE_NAME");
  if (column < 0) return true;
  std::vector<char> name(size_t(tables.GetColumnStringSize(column)) + 1);
  for (HRESULT hr = tables.MoveFirst(1); hr == S_OK; hr = tables.MoveNext(1)) {
    name[0] = '\0';
    tables.GetColumnString(column, name.data());
    if (table.CompareNoCase(name.data()) == 0) return true;
  }
  return false;
}

// Reads the table into g_DevPropTblMap; the rows as read, in reading order.
int readDevPropTbl(const CString& table, std::vector<tagTwDevPropDyn>& rows) {
  Tw_Table_Desc desc;
  // Names, values and each label's place and font: the labels of a placed device are written from them.
  if (!makeDevPropDesc(table, TW_DEVPROP_WRITE_COUNT, desc)) return 0;
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db || !holdsTable(*db, table)) return 0;
  tagTwDevPropDyn binding;
  CValmoOleRowset rowset;
  if (FAILED(db->GetRowset(&binding, &desc, &rowset))) return 0;
  for (HRESULT hr = rowset.MoveFirst(1); hr == S_OK; hr = rowset.MoveNext(1)) rows.push_back(binding);
  rowset.CloseRowset();
  fillPropTblMap(rows);
  return 1;
}

// A changed table is read again at its next load.
void forgetTable(const CString& table) { g_readTables.erase(std::string((const char*)table)); }

}  // namespace

CValmoDevPropTblScope::CValmoDevPropTblScope() { ++g_iScopeDepth; }

CValmoDevPropTblScope::~CValmoDevPropTblScope() {
  if (--g_iScopeDepth == 0) g_readTables.clear();
}

int loadDevPropTbl(CString table) {
  g_DevPropTblMap.RemoveAll();
  if (g_iScopeDepth == 0) {
    std::vector<tagTwDevPropDyn> rows;
    return readDevPropTbl(table, rows);
  }
  const std::string key((const char*)table);
  auto found = g_readTables.find(key);
  if (found == g_readTables.end()) {
    CReadTable& read = g_readTables[key];
    read.bRead = readDevPropTbl(table, read.rows) != 0;
    return read.bRead ? 1 : 0;
  }
  if (!found->second.bRead) return 0;
  fillPropTblMap(found->second.rows);
  return 1;
}

int writeDevPropTblRow(CString table, CString propName, CString propValue, double x, double y, int fontId) {
  forgetTable(table);
  Tw_Table_Desc desc;
  if (!makeDevPropDesc(table, TW_DEVPROP_WRITE_COUNT, desc)) return 0;
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return 0;
  std::unique_ptr<tagTwDevPropDyn> record(new tagTwDevPropDyn);
  {
    tagTwDevPropDyn probe;
    CValmoOleRowset rowset;
    const HRESULT hr = db->GetRowset(&probe, &desc, &rowset);
    // Creating drops the table first: only a table the provider reports missing is made anew.
    if (hr == DB_E_NOTABLE) {
      if (FAILED(db->CreateTable(&desc))) return 0;
    } else if (FAILED(hr)) {
      return 0;
    }
  }
  copyFieldText(record->PropName, sizeof(record->PropName), propName);
  copyFieldText(record->PropValue, sizeof(record->PropValue), propValue);
  record->COORx = x;
  record->COORy = y;
  record->FONTID = fontId;
  if (FAILED(db->Insert(record.get(), &desc))) return 0;
  const CString key = record->PropName;
  g_DevPropTblMap.SetAt(key, record.release());
  return 1;
}

int deleteDevPropTblRow(CString table, CString propName) {
  forgetTable(table);
  Tw_Table_Desc desc;
  if (!makeDevPropDesc(table, TW_DEVPROP_READ_COUNT, desc) || !fitsPropName(propName)) return 0;
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return 0;
  tagTwDevPropDyn record;
  {
    CValmoOleRowset rowset;
    if (FAILED(db->GetRowset(&record, &desc, &rowset))) return 0;
  }
  copyFieldText(record.PropName, sizeof(record.PropName), propName);
  const HRESULT found = db->IsQueryExist(&record, &desc);
  if (FAILED(found)) return 0;
  if (found != S_OK) return 1;
  if (FAILED(db->Delete(&record, &desc))) return 0;
  g_DevPropTblMap.RemoveKey(propName);
  return 1;
}
