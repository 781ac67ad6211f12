// The BLOB operations of CValmoDataBase: the BLOB column of the row with the record's key, moved whole between the
// database and a file or a memory block through a BLOB slot bound as the query's only column.
#include "ValmoDataBase.h"

#include <cstring>

#include "ValmoBlob.h"
#include "ValmoSqlText.h"

namespace {

const Tw_Field_Desc* FindBlobField(const Tw_Table_Desc* table) {
  for (int i = 0; i < table->nCreateCount; ++i) {
    if (table->pFieldDesc[i].wType == TW_TYPE_BLOB) return &table->pFieldDesc[i];
  }
  return NULL;
}

ValmoBlobSlot MakeSlot(void* data, ULONG bytes) {
  ValmoBlobSlot slot;
  std::memset(&slot, 0, sizeof(slot));
  slot.pData = data;
  slot.nBytes = bytes;
  return slot;
}

}  // namespace

// "SELECT blob FROM [T]" with the record's key, bound to the slot; refused without a key (it would take the first
// row of the table).
HRESULT CValmoDataBase::OpenBlobQuery(void* record, const Tw_Table_Desc* table, int updatable, WORD code, void* slot,
                                      CValmoOleRowset* rowset) {
  const Tw_Field_Desc* field = FindBlobField(table);
  if (!field) return VALMO_E_NOBLOBCOLUMN;
  ValmoSqlText sql;
  sql.AddText("SELECT ");
  sql.AddText(field->szFieldName, TW_NAME_SIZE);
  sql.AddText(" FROM ");
  sql.Add(Make_Table_Name(sql.Tail(), table, sql.Room()));
  int key = sql.Add(Make_Table_Index(sql.Tail(), (const char*)record, table, sql.Room()));
  if (sql.Failed() || key == 0) return E_INVALIDARG;
  unsigned short size = VALMO_BLOB_SLOT_SIZE;
  return m_db.QueryRowset(sql.Text(), updatable, rowset, 1, slot, NULL, &code, &size);
}

HRESULT CValmoDataBase::SaveFile(void* record, const Tw_Table_Desc* table, const char* path) {
  ValmoBlobSlot slot = MakeSlot((void*)path, 0);
  CValmoOleRowset rowset;
  HRESULT hr = OpenBlobQuery(record, table, 1, VALMO_BLOB_FILE, &slot, &rowset);
  if (FAILED(hr)) return hr;
  hr = rowset.MoveFirst(0);
  if (FAILED(hr)) return hr;
  return rowset.Modify();
}

HRESULT CValmoDataBase::LoadFile(void* record, const Tw_Table_Desc* table, const char* path) {
  ValmoBlobSlot slot = MakeSlot((void*)path, 0);
  CValmoOleRowset rowset;
  HRESULT hr = OpenBlobQuery(record, table, 0, VALMO_BLOB_FILE, &slot, &rowset);
  if (FAILED(hr)) return hr;
  return rowset.MoveFirst(1);
}

HRESULT CValmoDataBase::SaveBuffer(void* record, const Tw_Table_Desc* table, void* data, int size) {
  if (size < 0 || (size > 0 && !data)) return E_INVALIDARG;
  ValmoBlobSlot slot = MakeSlot(data, (ULONG)size);
  CValmoOleRowset rowset;
  HRESULT hr = OpenBlobQuery(record, table, 1, VALMO_BLOB_MEMORY, &slot, &rowset);
  if (FAILED(hr)) return hr;
  hr = rowset.MoveFirst(0);
  if (FAILED(hr)) return hr;
  return rowset.Modify();
}

HRESULT CValmoDataBase::LoadBuffer(void* record, const Tw_Table_Desc* table, void** data, int* size) {
  if (!data || !size) return E_POINTER;
  bool ownBlock = *data == NULL;
  if (!ownBlock && *size < 0) return E_INVALIDARG;
  ValmoBlobSlot slot = ownBlock ? MakeSlot(NULL, 0) : MakeSlot(*data, (ULONG)*size);
  CValmoOleRowset rowset;
  HRESULT hr = OpenBlobQuery(record, table, 0, VALMO_BLOB_MEMORY, &slot, &rowset);
  if (FAILED(hr)) return hr;
  hr = rowset.MoveFirst(1);
  if (FAILED(hr)) return hr;
  if (ownBlock) {
    *data = slot.pData;
    *size = (int)slot.nBytes;
    return S_OK;
  }
  return slot.dwStatus == DBSTATUS_S_TRUNCATED ? DB_S_ERRORSOCCURRED : hr;
}
