// Fetching from a Jet rowset: positions, row handles, accessors, column information and reading values.
#include "jetrowset.h"

#include <cstring>

#include "jetconvert.h"
#include "jettext.h"

namespace {

// Serves a result already in memory to an OLE DB consumer. GetNextRows moves a position over the
// rows and hands out counted handles, CreateAccessor keeps checked bindings, and GetData brings a
// row handle and an accessor handle together to convert values into the consumer's buffer. Both
// kinds of handle are an index plus one, so rows and accessors must keep their places: deleted
// rows are only marked and skipped, and released accessors leave an empty slot. Column information
// comes from the same columns that the bindings are checked against.
HRESULT RowsOutcome(DBCOUNTITEM good, DBCOUNTITEM bad) {
  if (bad == 0) return S_OK;
  return good == 0 ? DB_E_ERRORSOCCURRED : DB_S_ERRORSOCCURRED;
}

// A null or truncated value still counts as delivered; the consumer learns of it from the status.
bool IsErrorStatus(DBSTATUS status) {
  return status != DBSTATUS_S_OK && status != DBSTATUS_S_ISNULL && status != DBSTATUS_S_TRUNCATED;
}

// The consumer chooses the offsets, which need not be aligned for these types, so the parts are
// copied bytewise. Parts that were not bound are left untouched.
void WriteParts(const DBBINDING& binding, BYTE* data, DBSTATUS status, DBLENGTH length) {
  if (binding.dwPart & DBPART_LENGTH) std::memcpy(data + binding.obLength, &length, sizeof length);
  if (binding.dwPart & DBPART_STATUS) std::memcpy(data + binding.obStatus, &status, sizeof status);
}

}  // namespace

JetRowset::JetRowset(std::shared_ptr<JetConnection> connection, JetResult result, bool writable)
    : connection_(std::move(connection)), result_(std::move(result)), writable_(writable) {}

STDMETHODIMP JetRowset::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  // IUnknown is answered through one fixed base, so that the object shows the same identity
  // pointer each time, as COM requires.
  if (riid == IID_IUnknown || riid == IID_IRowset) return JetAnswer(static_cast<IRowset*>(this), ppv);
  if (riid == IID_IAccessor) return JetAnswer(static_cast<IAccessor*>(this), ppv);
  if (riid == IID_IColumnsInfo) return JetAnswer(static_cast<IColumnsInfo*>(this), ppv);
  // A read-only rowset does not admit to IRowsetChange, so a consumer can tell by asking whether
  // rows can be changed.
  if (riid == IID_IRowsetChange && writable_) return JetAnswer(static_cast<IRowsetChange*>(this), ppv);
  return E_NOINTERFACE;
}

// Handle 1 is rows[0]. Only the range is checked here; whether the row is still referenced or has
// been deleted is for the callers to test.
JetRow* JetRowset::FindRow(HROW row) {
  if (row == DB_NULL_HROW || row > result_.rows.size()) return nullptr;
  return &result_.rows[row - 1];
}

JetRowset::Accessor* JetRowset::FindAccessor(HACCESSOR accessor) {
  if (accessor == DB_NULL_HACCESSOR || accessor > accessors_.size()) return nullptr;
  Accessor& found = accessors_[accessor - 1];
  // A slot whose count has fallen to 0 belongs to a released accessor and is treated as if the
  // handle did not exist.
  return found.refs ? &found : nullptr;
}

// ---- Positions and row handles -------------------------------------------------------------------------------------

HRESULT JetRowset::MovePosition(DBROWOFFSET offset) {
  // position_ lies between rows: at 2, the next row forward is rows[2] and the next one backward
  // is rows[1].
  const size_t count = result_.rows.size();
  // From the start, a negative offset counts back from the end: with 5 rows, -2 goes to 5 and then
  // to 3. Deleted rows are not counted as steps in either direction.
  if (offset < 0 && atStart_) position_ = count;
  for (; offset > 0; --offset) {
    while (position_ < count && result_.rows[position_].deleted) ++position_;
    // One step too many is the end of the rowset, more is a bad start. With 3 rows and the
    // position at 0, an offset of 4 fails with 1 step left and gives DB_S_ENDOFROWSET; an offset
    // of 5 fails with 2 left and gives DB_E_BADSTARTPOSITION.
    if (position_ >= count) return offset > 1 ? DB_E_BADSTARTPOSITION : DB_S_ENDOFROWSET;
    ++position_;
  }
  for (; offset < 0; ++offset) {
    while (position_ > 0 && result_.rows[position_ - 1].deleted) --position_;
    if (position_ == 0) return offset < -1 ? DB_E_BADSTARTPOSITION : DB_S_ENDOFROWSET;
    --position_;
  }
  return S_OK;
}

STDMETHODIMP JetRowset::GetNextRows(HCHAPTER, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained,
                                    HROW** prghRows) {
  if (!pcRowsObtained || !prghRows) return E_INVALIDARG;
  *pcRowsObtained = 0;
  // Asking for no rows leaves the position and atStart_ alone, whatever the offset.
  if (cRows == 0) return S_OK;
  HRESULT moved = MovePosition(lRowsOffset);
  // Has to be read before atStart_ is cleared below. On a fresh rowset of 5 rows, none deleted, a
  // count of -2 at offset 0 gives handles 5 and 4.
  bool fromEnd = atStart_ && cRows < 0;
  atStart_ = false;
  // Compared with S_OK because DB_S_ENDOFROWSET is a success code too, yet there is nothing to
  // fetch after it.
  if (moved != S_OK) return moved;
  if (fromEnd) position_ = result_.rows.size();
  std::vector<HROW> fetched;
  const size_t count = result_.rows.size();
  DBROWCOUNT wanted = cRows < 0 ? -cRows : cRows;
  while (static_cast<DBROWCOUNT>(fetched.size()) < wanted) {
    if (cRows > 0) {
      while (position_ < count && result_.rows[position_].deleted) ++position_;
      if (position_ >= count) break;
      fetched.push_back(++position_);  // the handle of row i is i + 1
    } else {
      while (position_ > 0 && result_.rows[position_ - 1].deleted) --position_;
      if (position_ == 0) break;
      // Going backward the row is rows[position_ - 1], whose handle is position_ itself, so the
      // handle is taken before the step.
      fetched.push_back(position_--);
    }
  }
  if (!fetched.empty()) {
    HROW* handles = *prghRows;
    // The consumer may bring its own array; only when it passes null is one allocated, which it
    // then has to free.
    if (!handles) {
      handles = static_cast<HROW*>(CoTaskMemAlloc(fetched.size() * sizeof(HROW)));
      if (!handles) return E_OUTOFMEMORY;
      *prghRows = handles;
    }
    for (size_t i = 0; i < fetched.size(); ++i) {
      handles[i] = fetched[i];
      // Each fetch adds a reference, so a row fetched twice has to be released twice.
      ++result_.rows[fetched[i] - 1].refs;
    }
  }
  *pcRowsObtained = fetched.size();
  // Fewer rows than asked for still come with their handles; the code only tells that the end was
  // reached.
  return static_cast<DBROWCOUNT>(fetched.size()) < wanted ? DB_S_ENDOFROWSET : S_OK;
}

// Setting atStart_ again lets the next negative offset or count start from the end. Handles
// already given out stay valid.
STDMETHODIMP JetRowset::RestartPosition(HCHAPTER) {
  position_ = 0;
  atStart_ = true;
  return S_OK;
}

STDMETHODIMP JetRowset::AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                                   DBROWSTATUS rgRowStatus[]) {
  if (cRows && !rghRows) return E_INVALIDARG;
  DBCOUNTITEM good = 0;
  for (DBCOUNTITEM i = 0; i < cRows; ++i) {
    JetRow* row = FindRow(rghRows[i]);
    // A handle in range whose row has no references is invalid: a released row cannot be revived
    // here, only fetched again.
    DBROWSTATUS status = !row || !row->refs ? DBROWSTATUS_E_INVALID : DBROWSTATUS_S_OK;
    if (status == DBROWSTATUS_S_OK) {
      ++good;
      ++row->refs;
    }
    if (rgRefCounts) rgRefCounts[i] = row ? row->refs : 0;
    if (rgRowStatus) rgRowStatus[i] = status;
  }
  return RowsOutcome(good, cRows - good);
}

STDMETHODIMP JetRowset::ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS[], DBREFCOUNT rgRefCounts[],
                                    DBROWSTATUS rgRowStatus[]) {
  if (cRows && !rghRows) return E_INVALIDARG;
  DBCOUNTITEM good = 0;
  for (DBCOUNTITEM i = 0; i < cRows; ++i) {
    JetRow* row = FindRow(rghRows[i]);
    // Checking the count first keeps the unsigned refs from wrapping below 0 when a row is
    // released too often. A deleted row can still be released.
    DBROWSTATUS status = !row || !row->refs ? DBROWSTATUS_E_INVALID : DBROWSTATUS_S_OK;
    if (status == DBROWSTATUS_S_OK) {
      ++good;
      --row->refs;
    }
    if (rgRefCounts) rgRefCounts[i] = row ? row->refs : 0;
    if (rgRowStatus) rgRowStatus[i] = status;
  }
  return RowsOutcome(good, cRows - good);
}

// ---- Reading values ------------------------------------------------------------------------------------------------

STDMETHODIMP JetRowset::GetData(HROW hRow, HACCESSOR hAccessor, void* pData) {
  JetRow* row = FindRow(hRow);
  // The handle is judged before the deletion mark, so a consumer that still holds a row deleted
  // meanwhile hears DB_E_DELETEDROW and not that its handle is bad.
  if (!row || !row->refs) return DB_E_BADROWHANDLE;
  if (row->deleted) return DB_E_DELETEDROW;
  Accessor* accessor = FindAccessor(hAccessor);
  if (!accessor) return DB_E_BADACCESSORHANDLE;
  if (accessor->bindings.empty()) return DB_E_NULLACCESSORNOTSUPPORTED;
  if (!pData) return E_INVALIDARG;
  BYTE* data = static_cast<BYTE*>(pData);
  DBCOUNTITEM bad = 0;
  for (const DBBINDING& binding : accessor->bindings) {
    // The index cannot be -1 here, since CheckBinding refused such ordinals when the accessor was
    // made.
    long index = result_.IndexOfOrdinal(binding.iOrdinal);
    DBLENGTH length = 0;
    DBSTATUS status = JetConvertToBinding(result_.columns[index], row->values[index], binding, data, length);
    WriteParts(binding, data, status, length);
    // A value that fails does not stop the others; its own status tells which one it was.
    if (IsErrorStatus(status)) ++bad;
  }
  return RowsOutcome(accessor->bindings.size() - bad, bad);
}

// ---- Accessors -----------------------------------------------------------------------------------------------------

DBBINDSTATUS JetRowset::CheckBinding(const DBBINDING& binding) const {
  if (result_.IndexOfOrdinal(binding.iOrdinal) < 0) return DBBINDSTATUS_BADORDINAL;
  // At least one part must be bound, and no bit beyond value, length and status may be set.
  if (binding.dwPart == 0 || (binding.dwPart & ~(DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS)))
    return DBBINDSTATUS_BADBINDINFO;
  if (binding.dwMemOwner != DBMEMOWNER_CLIENTOWNED) return DBBINDSTATUS_BADBINDINFO;
  if (!JetCanConvert(binding.wType)) return DBBINDSTATUS_UNSUPPORTEDCONVERSION;
  if (binding.wType == DBTYPE_IUNKNOWN && !JetBindsStream(binding)) return DBBINDSTATUS_NOINTERFACE;
  return DBBINDSTATUS_OK;
}

STDMETHODIMP JetRowset::CreateAccessor(DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings,
                                       const DBBINDING rgBindings[], DBLENGTH, HACCESSOR* phAccessor,
                                       DBBINDSTATUS rgStatus[]) {
  if (!phAccessor) return E_INVALIDARG;
  *phAccessor = DB_NULL_HACCESSOR;
  if (cBindings && !rgBindings) return E_INVALIDARG;
  if (dwAccessorFlags & DBACCESSOR_PASSBYREF) return DB_E_BYREFACCESSORNOTSUPPORTED;
  if (!(dwAccessorFlags & DBACCESSOR_ROWDATA) || (dwAccessorFlags & DBACCESSOR_PARAMETERDATA))
    return DB_E_BADACCESSORFLAGS;
  // Every binding is checked even after one has failed, so that rgStatus is complete; the accessor
  // is made only if all of them pass.
  bool failed = false;
  for (DBCOUNTITEM i = 0; i < cBindings; ++i) {
    DBBINDSTATUS status = CheckBinding(rgBindings[i]);
    if (rgStatus) rgStatus[i] = status;
    failed = failed || status != DBBINDSTATUS_OK;
  }
  if (failed) return DB_E_ERRORSOCCURRED;
  Accessor accessor;
  accessor.flags = dwAccessorFlags;
  accessor.bindings.assign(rgBindings, rgBindings + cBindings);
  // The creator's reference; without it FindAccessor would take the new slot for a released one.
  accessor.refs = 1;
  accessors_.push_back(accessor);
  *phAccessor = accessors_.size();
  return S_OK;
}

STDMETHODIMP JetRowset::AddRefAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
  Accessor* accessor = FindAccessor(hAccessor);
  if (!accessor) return DB_E_BADACCESSORHANDLE;
  ++accessor->refs;
  if (pcRefCount) *pcRefCount = accessor->refs;
  return S_OK;
}

STDMETHODIMP JetRowset::ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
  Accessor* accessor = FindAccessor(hAccessor);
  if (!accessor) return DB_E_BADACCESSORHANDLE;
  // Only the bindings go. The slot stays so that later handles keep their meaning: after releasing
  // handle 1 of three, handle 3 is still accessors_[2].
  if (--accessor->refs == 0) accessor->bindings.clear();
  if (pcRefCount) *pcRefCount = accessor->refs;
  return S_OK;
}

STDMETHODIMP JetRowset::GetBindings(HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags, DBCOUNTITEM* pcBindings,
                                    DBBINDING** prgBindings) {
  if (!pdwAccessorFlags || !pcBindings || !prgBindings) return E_INVALIDARG;
  *pcBindings = 0;
  *prgBindings = nullptr;
  Accessor* accessor = FindAccessor(hAccessor);
  if (!accessor) return DB_E_BADACCESSORHANDLE;
  *pdwAccessorFlags = accessor->flags;
  // An accessor without bindings is valid, and is answered with a count of 0 and no array.
  if (accessor->bindings.empty()) return S_OK;
  size_t bytes = accessor->bindings.size() * sizeof(DBBINDING);
  *prgBindings = static_cast<DBBINDING*>(CoTaskMemAlloc(bytes));
  if (!*prgBindings) return E_OUTOFMEMORY;
  // This copies the pObject pointers as well; the loop below replaces each with a copy of its own,
  // so that the caller does not free the accessor's.
  std::memcpy(*prgBindings, accessor->bindings.data(), bytes);
  for (size_t i = 0; i < accessor->bindings.size(); ++i) {
    // The copy's object description is the caller's to free, as GetBindings hands it out.
    if (!accessor->bindings[i].pObject) continue;
    auto* object = static_cast<DBOBJECT*>(CoTaskMemAlloc(sizeof(DBOBJECT)));
    *object = *accessor->bindings[i].pObject;
    (*prgBindings)[i].pObject = object;
  }
  *pcBindings = accessor->bindings.size();
  return S_OK;
}

// ---- Column information --------------------------------------------------------------------------------------------

STDMETHODIMP JetRowset::GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) {
  if (!pcColumns || !prgInfo || !ppStringsBuffer) return E_INVALIDARG;
  *pcColumns = 0;
  *prgInfo = nullptr;
  *ppStringsBuffer = nullptr;
  const std::vector<JetColumn>& columns = result_.columns;
  if (columns.empty()) return S_OK;
  std::u16string strings;
  // Offsets are kept and not pointers, because the text may move in memory while names are added.
  // A bookmark followed by Id and Name gives the offsets 0, 0 and 3, and 8 characters with the
  // terminators.
  std::vector<size_t> nameOffsets;
  for (const JetColumn& column : columns) {
    nameOffsets.push_back(strings.size());
    if (!column.bookmark) strings += JetUtf8ToWide(column.name) + u'\0';
  }
  auto* info = static_cast<DBCOLUMNINFO*>(CoTaskMemAlloc(columns.size() * sizeof(DBCOLUMNINFO)));
  auto* buffer = static_cast<OLECHAR*>(CoTaskMemAlloc((strings.size() + 1) * sizeof(OLECHAR)));
  // Either allocation may have failed alone; CoTaskMemFree accepts null, so both can be freed
  // without asking which.
  if (!info || !buffer) {
    CoTaskMemFree(info);
    CoTaskMemFree(buffer);
    return E_OUTOFMEMORY;
  }
  std::memcpy(buffer, strings.c_str(), (strings.size() + 1) * sizeof(OLECHAR));
  for (size_t i = 0; i < columns.size(); ++i) {
    const JetColumn& column = columns[i];
    DBCOLUMNINFO& entry = info[i];
    std::memset(&entry, 0, sizeof entry);
    // All names point into the one buffer, so the caller frees just two blocks, and must keep the
    // buffer as long as it uses the names.
    entry.pwszName = column.bookmark ? nullptr : buffer + nameOffsets[i];
    entry.iOrdinal = column.ordinal;
    entry.dwFlags = column.flags;
    entry.ulColumnSize = column.size;
    entry.wType = column.type;
    // 0xFF is OLE DB's mark for a precision or scale that does not apply to the column.
    entry.bPrecision = column.precision ? column.precision : 0xFF;
    entry.bScale = (column.type == DBTYPE_NUMERIC || column.type == DBTYPE_DECIMAL) ? column.scale : 0xFF;
    // MapColumnIDs recognises the bookmark by this same pair of GUID and number, so the two places
    // must change together.
    if (column.bookmark) {
      entry.columnid.eKind = DBKIND_GUID_PROPID;
      entry.columnid.uGuid.guid = DBCOL_SPECIALCOL;
      entry.columnid.uName.ulPropid = 2;
    } else {
      entry.columnid.eKind = DBKIND_NAME;
      entry.columnid.uName.pwszName = entry.pwszName;
    }
  }
  *pcColumns = columns.size();
  *prgInfo = info;
  *ppStringsBuffer = buffer;
  return S_OK;
}

STDMETHODIMP JetRowset::MapColumnIDs(DBORDINAL cColumnIDs, const DBID rgColumnIDs[], DBORDINAL rgColumns[]) {
  if (cColumnIDs && (!rgColumnIDs || !rgColumns)) return E_INVALIDARG;
  DBORDINAL good = 0;
  for (DBORDINAL i = 0; i < cColumnIDs; ++i) {
    rgColumns[i] = static_cast<DBORDINAL>(-1);  // DB_INVALIDCOLUMN
    const DBID& id = rgColumnIDs[i];
    // Names are compared without regard to case, and the first match wins when several columns
    // share a name. An id that matches nothing keeps the invalid ordinal set above.
    for (const JetColumn& column : result_.columns) {
      bool matches = column.bookmark
                         ? id.eKind == DBKIND_GUID_PROPID && id.uGuid.guid == DBCOL_SPECIALCOL && id.uName.ulPropid == 2
                         : id.eKind == DBKIND_NAME && id.uName.pwszName &&
                               JetEqualNoCase(JetWideToUtf8(id.uName.pwszName), column.name);
      if (matches) {
        rgColumns[i] = column.ordinal;
        ++good;
        break;
      }
    }
  }
  return RowsOutcome(good, cColumnIDs - good);
}

HRESULT JetCreateRowset(std::shared_ptr<JetConnection> connection, JetResult result, bool writable, REFIID riid,
                        IUnknown** ppRowset) {
  JetRowset* rowset = new JetRowset(std::move(connection), std::move(result), writable);
  HRESULT hr = rowset->QueryInterface(riid, reinterpret_cast<void**>(ppRowset));
  // Drops the creator's reference. If QueryInterface succeeded, the caller's reference keeps the
  // rowset alive; if riid was refused, this was the last one and the rowset goes.
  rowset->Release();
  return hr;
}
