// The rows of one query: the OLE DB rowset, the binding of its columns to a row buffer, the current row, moving
// through the rows, column values as text, and inserting, updating and deleting rows.
#pragma once

#include <oledb.h>
#include <windows.h>

#include <vector>

#include "HollisExport.h"
#include "TwTableDesc.h"
#include "ValmoColumnText.h"

// The column table has this many entries; a binding of more columns fails with E_INVALIDARG.
const int VALMO_MAX_COLUMNS = 256;

// Moves return 0 when a row was moved to (and read), a positive code when there was none (DB_S_ENDOFROWSET) or a
// column could not be converted (DB_S_ERRORSOCCURRED), a failure otherwise: callers loop while the result is 0.
class HOLLIS_API CValmoOleRowset {
 public:
  CValmoOleRowset();
  virtual ~CValmoOleRowset();
  // A rowset owns its row handle, accessor and interfaces; it is filled in place, never copied.
  CValmoOleRowset(const CValmoOleRowset&) = delete;
  CValmoOleRowset& operator=(const CValmoOleRowset&) = delete;

  // Every column the provider reports (its bookmark first when it has one), into a buffer the rowset owns.
  HRESULT Initialize(IRowset* pRowset);
  // Columns 1..count bound with explicit OLE DB types (or the BLOB codes of ValmoBlob.h) and sizes.
  HRESULT Initialize(IRowset* pRowset, void* record, ULONG* status, int count, const unsigned short* types,
                     const unsigned short* sizes);
  // Columns 1..count bound as the first count field descriptors say; 1 for a BLOB field.
  HRESULT Initialize(IRowset* pRowset, void* record, ULONG* status, int count, const Tw_Field_Desc* fields);

  HRESULT EnableChange();

  HRESULT MoveFirst(int fetch);
  HRESULT MoveNext(int fetch);
  HRESULT MovePrev(int fetch);
  HRESULT MoveLast(int fetch);
  HRESULT MoveOffset(int offset, int fetch);

  int IsRowExist() const;
  // Counts by moving: afterwards the rowset stands after its last row.
  int GetRowCount();
  int GetColumnIndex(const char* name) const;
  BYTE* GetRowBuffer() const;

  // Bytes GetColumnString may write for the column, terminator included; 0 for an index out of range.
  int GetColumnStringSize(int index) const;
  // The value as text; never more than GetColumnStringSize(index) bytes. An index out of range leaves text alone.
  void GetColumnString(int index, char* text) const;
  void SetColumnString(int index, const char* text);

  HRESULT Insert();
  HRESULT Modify();
  HRESULT Delete();
  void CloseRowset();

 protected:
  HRESULT ReleaseCurrent();
  void ZeroDataBuffer();
  HRESULT TrimDataBuffer();

 private:
  HRESULT BeginBinding(IRowset* pRowset, int count);
  HRESULT BindColumns(void* record, ULONG* status, bool ownStatuses);
  HRESULT Move(DBROWOFFSET offset, bool restart, int fetch);
  void PutRowToExchange();
  void GetRowFromExchange();
  HRESULT PrepareBlobWrites();
  void ForgetBlobWrites();
  bool IsBlobColumn(int index) const;

 public:
  int m_nColumns;
  ValmoOleColumn m_Columns[VALMO_MAX_COLUMNS];
  ULONG* m_pStatus;
  int m_nOwnSize;
  BYTE* m_pOwnBuffer;
  BYTE* m_pRowBuffer;
  HROW m_hRow;
  HACCESSOR m_hAccessor;
  IRowset* m_pRowset;
  IRowsetChange* m_pRowsetChange;

 private:
  // The provider reads and writes an aligned buffer of our own (values, lengths, statuses), copied to and from the
  // row buffer and the status array, so that a caller's packed record and its status array stay apart.
  std::vector<BYTE> m_Exchange;
  std::vector<DBBINDING> m_Bindings;
  std::vector<DBOBJECT> m_Objects;
};
