// The rowset of the Jet provider: rows read at once, fetched forwards and backwards through row handles, read into
// the consumer's buffers through accessors, and for a base-table query written back (insert, change, delete).
#pragma once

#include <memory>
#include <vector>

#include "comobject.h"
#include "jetprovider.h"

class JetRowset final : public IRowset,
                        public IAccessor,
                        public IColumnsInfo,
                        public IRowsetChange,
                        public JetRefCounted {
 public:
  JetRowset(std::shared_ptr<JetConnection> connection, JetResult result, bool writable);

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  JET_REFCOUNT_METHODS

  // IRowset
  STDMETHODIMP AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                          DBROWSTATUS rgRowStatus[]) override;
  STDMETHODIMP GetData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
  STDMETHODIMP GetNextRows(HCHAPTER hReserved, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained,
                           HROW** prghRows) override;
  STDMETHODIMP ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS rgRowOptions[],
                           DBREFCOUNT rgRefCounts[], DBROWSTATUS rgRowStatus[]) override;
  STDMETHODIMP RestartPosition(HCHAPTER hReserved) override;

  // IAccessor
  STDMETHODIMP AddRefAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override;
  STDMETHODIMP CreateAccessor(DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings, const DBBINDING rgBindings[],
                              DBLENGTH cbRowSize, HACCESSOR* phAccessor, DBBINDSTATUS rgStatus[]) override;
  STDMETHODIMP GetBindings(HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags, DBCOUNTITEM* pcBindings,
                           DBBINDING** prgBindings) override;
  STDMETHODIMP ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override;

  // IColumnsInfo
  STDMETHODIMP GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) override;
  STDMETHODIMP MapColumnIDs(DBORDINAL cColumnIDs, const DBID rgColumnIDs[], DBORDINAL rgColumns[]) override;

  // IRowsetChange
  STDMETHODIMP DeleteRows(HCHAPTER hReserved, DBCOUNTITEM cRows, const HROW rghRows[],
                          DBROWSTATUS rgRowStatus[]) override;
  STDMETHODIMP SetData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
  STDMETHODIMP InsertRow(HCHAPTER hReserved, HACCESSOR hAccessor, void* pData, HROW* phRow) override;

 private:
  struct Accessor {
    DBACCESSORFLAGS flags = 0;
    std::vector<DBBINDING> bindings;
    DBREFCOUNT refs = 0;
  };

  JetRow* FindRow(HROW row);
  Accessor* FindAccessor(HACCESSOR accessor);
  DBBINDSTATUS CheckBinding(const DBBINDING& binding) const;
  // Moves the next fetch position by offset visible rows; DB_S_ENDOFROWSET or DB_E_BADSTARTPOSITION at the ends.
  HRESULT MovePosition(DBROWOFFSET offset);
  // The values of the accessor's columns read from the consumer's buffer; DB_E_ERRORSOCCURRED with statuses set.
  HRESULT ReadBoundRow(const Accessor& accessor, BYTE* data, std::vector<std::pair<size_t, JetValue>>& values);
  HRESULT RefreshRow(JetRow& row);

  std::shared_ptr<JetConnection> connection_;
  JetResult result_;
  bool writable_;
  size_t position_ = 0;              // the next row fetched forwards is rows[position_] (skipping deleted rows)
  bool atStart_ = true;              // after RestartPosition a backward move counts from the end
  std::vector<Accessor> accessors_;  // handle = index + 1; released accessors keep their slot
};
