// The database accessor of every deliverable: the process-wide connection settings, connected accessors on request,
// and the descriptor-driven table operations over its connection m_db; BLOB columns move through files or memory.
#pragma once

#include <afx.h>
#include <oledb.h>
#include <windows.h>

#include "HollisExport.h"
#include "TwTableDesc.h"
#include "ValmoOleConnect.h"
#include "ValmoOleRowset.h"

// The database file that every later GetDatabaseAccessor connects to, for the whole process.
HOLLIS_API void setDataBasePara(CString path);

// Table operations return the COM result of the last step: negative on failure, 0 on success, positive when no row
// was found. An operation whose statement would select rows by an empty criterion or key (every row) refuses with
// E_INVALIDARG; a statement that cannot be built (too long, a descriptor without fields) fails with E_INVALIDARG too.
class HOLLIS_API CValmoDataBase {
 public:
  CValmoDataBase();
  virtual ~CValmoDataBase();
  // The connection is handed over explicitly (m_db.TakeConnection), never copied.
  CValmoDataBase(const CValmoDataBase&) = delete;
  CValmoDataBase& operator=(const CValmoDataBase&) = delete;

  // A new accessor connected to m_csDatabase, owned by the caller; NULL on failure. The first failure after a
  // connection that succeeded (or since the start) is shown in a message box naming the database, later ones are
  // only logged.
  static CValmoDataBase* GetDatabaseAccessor();

  HRESULT Connect(ULONG dbType, const char* initString);
  HRESULT CreateTable(const Tw_Table_Desc* table);
  HRESULT Insert(void* record, const Tw_Table_Desc* table);
  HRESULT Delete(void* record, const Tw_Table_Desc* table);
  HRESULT GetFromKey(void* record, const Tw_Table_Desc* table);
  HRESULT SetFromKey(void* record, const Tw_Table_Desc* table);
  HRESULT IsQueryExist(void* record, const Tw_Table_Desc* table);
  HRESULT GetRowset(void* record, const Tw_Table_Desc* table, CValmoOleRowset* rowset);
  HRESULT GetRowset(void* record, const Tw_Table_Desc* table, const char* tail, CValmoOleRowset* rowset);
  HRESULT GetServerTime(DBTIMESTAMP* time);

  // The BLOB column (the first field of type 6 among the first nCreateCount) of the row with the record's key,
  // to and from a file or a memory block. VALMO_E_NOBLOBCOLUMN when the table has none.
  HRESULT SaveFile(void* record, const Tw_Table_Desc* table, const char* path);
  // A failure to write the file is the result.
  HRESULT LoadFile(void* record, const Tw_Table_Desc* table, const char* path);
  HRESULT SaveBuffer(void* record, const Tw_Table_Desc* table, void* data, int size);
  // With *data null: a new block of task memory (the caller frees it with CoTaskMemFree) and its size. With a block
  // of *size bytes: filled, and DB_S_ERRORSOCCURRED when the value was longer and had to be cut.
  HRESULT LoadBuffer(void* record, const Tw_Table_Desc* table, void** data, int* size);

  static DWORD m_dwDbType;
  static CString m_csServer;
  static CString m_csDatabase;
  static CString m_csLoginUser;
  static CString m_csLoginPswd;
  static CString m_csUserName;

  CValmoOleDatabase m_db;

 private:
  HRESULT MakeIdentity(void* record, const Tw_Table_Desc* table);
  HRESULT OpenBlobQuery(void* record, const Tw_Table_Desc* table, int updatable, WORD code, void* slot,
                        CValmoOleRowset* rowset);
};
