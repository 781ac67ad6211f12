// One connection to a database through OLE DB (an initialised data source and one session): connecting, running
// SQL text, opening query results as rowsets, local transactions and schema information; and the data-link dialog.
#pragma once

#include <oledb.h>
#include <windows.h>

#include "HollisExport.h"
#include "TwTableDesc.h"
#include "ValmoOleRowset.h"

// Wide-character room for the texts passed to the provider, terminator included; a longer text fails with
// VALMO_E_TEXTTOOLONG instead of being cut.
const int VALMO_INITSTRING_CHARS = 4096;
const int VALMO_SQL_CHARS = 8192;
const int VALMO_TABLENAME_CHARS = 256;
const HRESULT VALMO_E_TEXTTOOLONG = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);

// Kinds of GetSchemaRowset.
const ULONG VALMO_SCHEMA_TABLES = 1;
const ULONG VALMO_SCHEMA_SYSTEM_TABLES = 2;
const ULONG VALMO_SCHEMA_ALL_TABLES = 3;

// Results are the COM result of the first step that failed or of the last step: negative on failure, 0 on success,
// positive (DB_S_ENDOFROWSET) when a fetch found no row. COM must be initialised on the calling thread.
class HOLLIS_API CValmoOleDatabase {
 public:
  CValmoOleDatabase();
  virtual ~CValmoOleDatabase();
  // A connection owns its interfaces; it is handed over explicitly (TakeConnection or a move), never copied.
  CValmoOleDatabase(const CValmoOleDatabase&) = delete;
  CValmoOleDatabase& operator=(const CValmoOleDatabase&) = delete;
  CValmoOleDatabase(CValmoOleDatabase&& other);
  CValmoOleDatabase& operator=(CValmoOleDatabase&& other);

  // Closes this connection and takes over the other's data source, session and transaction; the other is left
  // not connected.
  void TakeConnection(CValmoOleDatabase& other);
  // 1 when a data source and a session are held.
  int IsConnected() const;

  void CloseConnect();
  HRESULT Connect(const char* initString);
  HRESULT Connect(const char* provider, const char* server, const char* database, const char* user,
                  const char* password);
  // The data-link dialog; cancelling it returns the provider's cancel result.
  HRESULT SelectConnect(HWND parent);

  HRESULT ExecuteCommand(const char* sql);
  // 0 when the query gives a row, DB_S_ENDOFROWSET when none.
  HRESULT IsQueryExist(const char* sql);
  // With a count of 0 every column is bound into a buffer of the rowset's own; otherwise the first count fields.
  HRESULT QueryRowset(const char* sql, CValmoOleRowset* rowset, int updatable, int count, void* record, ULONG* status,
                      const Tw_Field_Desc* fields);
  HRESULT QueryRowset(const char* sql, int updatable, CValmoOleRowset* rowset, int count, void* record, ULONG* status,
                      const unsigned short* types, const unsigned short* sizes);
  // The table as a raw rowset that the caller releases.
  HRESULT OpenRowset(const char* table, IRowset** rowset);
  // The table's columns into fields (which must hold them all): the column count, or -1.
  int GetTableStructure(const char* table, Tw_Field_Desc* fields);
  HRESULT GetSchemaRowset(ULONG kind, CValmoOleRowset* rowset);

  HRESULT StartTransaction();
  HRESULT CommitTransaction();
  HRESULT AbortTransaction();

  IDBCreateSession* m_pCreateSession;
  IDBCreateCommand* m_pCreateCommand;
  ITransactionLocal* m_pTransaction;

 private:
  HRESULT ConnectDataSource(IDBInitialize* source);
  HRESULT CreateCommandText(const char* sql, ICommandText** command);
  HRESULT OpenSessionRowset(const char* table, IRowset** rowset);
  HRESULT ExecuteQuery(const char* sql, int updatable, IRowset** rowset);
};

// The data-link dialog without keeping a connection: 1 and the chosen source's initialisation string (4096 bytes),
// 0 on cancel or failure.
HOLLIS_API int SelectDataSource(HWND parent, char initString[4096]);
// 1 and the chosen source's provider, data source, catalog, user and password (64 bytes each), 0 otherwise.
HOLLIS_API int SelectDataSource(HWND parent, char provider[64], char dataSource[64], char catalog[64], char user[64],
                                char password[64]);
