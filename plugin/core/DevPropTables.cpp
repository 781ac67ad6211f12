// The per-device property tables: one table per catalogue device, named by its ID, holding the names, values and
// label places of the device's properties.
#include <oledberr.h>

#include <cstring>
#include <memory>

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

}  // namespace

int loadDevPropTbl(CString table) {
  g_DevPropTblMap.RemoveAll();
  Tw_Table_Desc desc;
  // Names, values and each label's place and font: the labels of a placed device are written from them.
  if (!makeDevPropDesc(table, TW_DEVPROP_WRITE_COUNT, desc)) return 0;
  std::unique_ptr<CValmoDataBase> db(CValmoDataBase::GetDatabaseAccessor());
  if (!db) return 0;
  tagTwDevPropDyn binding;
  CValmoOleRowset rowset;
  if (FAILED(db->GetRowset(&binding, &desc, &rowset))) return 0;
  for (HRESULT hr = rowset.MoveFirst(1); hr == S_OK; hr = rowset.MoveNext(1)) {
    tagTwDevPropDyn* record = new tagTwDevPropDyn(binding);
    g_DevPropTblMap.SetAt(record->PropName, record);
  }
  rowset.CloseRowset();
  return 1;
}

int writeDevPropTblRow(CString table, CString propName, CString propValue, double x, double y, int fontId) {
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
