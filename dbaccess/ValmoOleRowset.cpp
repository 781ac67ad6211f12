// CValmoOleRowset: binding, moving, column text and row changes over one OLE DB rowset.
#include "ValmoOleRowset.h"

#include <mbstring.h>
#include <objbase.h>

#include <cstring>

#include "ValmoBlob.h"
#include "ValmoBlobRowset.h"

namespace {

// Long columns (memo, long binary) are bound in-line with at most this many bytes of value.
const ULONG kLongColumnBytes = 8192;
// Values in the exchange buffer take up multiples of 8 bytes, unlike the packed row buffer.
const size_t kExchangeAlign = 8;
// The largest number of decimal digits DBTYPE_NUMERIC can hold.
const BYTE kNumericPrecision = 38;
// Callers that describe their own record give no scale, so their numerics are bound with 12 digits
// after the point.
const BYTE kDescriptorScale = 12;
// The size of a DBTIMESTAMP: six 2-byte parts and a 4-byte fraction.
const WORD kTimestampSize = 16;
// The size of a DB_NUMERIC: precision, scale and sign at one byte each, then a 16-byte value.
const WORD kNumericSize = 19;

// Rounds up to the next multiple of 8: 11 gives 16, 16 stays 16 and 0 stays 0.
size_t AlignUp(size_t size) { return (size + kExchangeAlign - 1) / kExchangeAlign * kExchangeAlign; }

// Row values are packed and may start at any byte, so they are copied out instead of being read
// through a cast pointer that could be misaligned.
template <typename T>
T LoadAt(const BYTE* place) {
  T value;
  std::memcpy(&value, place, sizeof(T));
  return value;
}

template <typename T>
void StoreAt(BYTE* place, T value) {
  std::memcpy(place, &value, sizeof(T));
}

// The bytes an all-column binding gives a column, by the type it is bound as.
ULONG AllColumnSize(DBTYPE type, DBLENGTH columnSize) {
  // 4095 characters, which with the terminator fill exactly 8192 bytes.
  const DBLENGTH maxChars = kLongColumnBytes / sizeof(WCHAR) - 1;
  switch (type) {
    case DBTYPE_STR:
      // A 10-character column gets 11 bytes, the extra one for the terminator; a memo is cut to
      // 8191 bytes plus terminator.
      return (ULONG)(columnSize < kLongColumnBytes - 1 ? columnSize : kLongColumnBytes - 1) + 1;
    case DBTYPE_WSTR:
      // Sizes come in characters and leave in bytes: 10 characters need 22 bytes with the
      // terminator.
      return (ULONG)(columnSize < maxChars ? columnSize : maxChars) * sizeof(WCHAR) + sizeof(WCHAR);
    default:
      return (ULONG)(columnSize < kLongColumnBytes ? columnSize : kLongColumnBytes);
  }
}

void CopyColumnName(char* target, const OLECHAR* name) {
  std::memset(target, 0, sizeof(ValmoOleColumn::szColName));
  if (!name) return;
  int length = 0;
  while (name[length]) ++length;
  char converted[4 * sizeof(ValmoOleColumn::szColName)];
  // The buffer is four times the field, with one byte kept for the terminator. A name that still
  // does not fit makes the conversion return 0, and the column name stays empty.
  int bytes = WideCharToMultiByte(CP_ACP, 0, name, length, converted, (int)sizeof(converted) - 1, NULL, NULL);
  if (bytes < 0) bytes = 0;
  converted[bytes] = '\0';
  // Whole characters only, and always terminated.
  size_t used = 0;
  while (used < (size_t)bytes) {
    size_t charLength = IsDBCSLeadByte((BYTE)converted[used]) && used + 1 < (size_t)bytes ? 2 : 1;
    // One byte of the field is held back, and since the target was zeroed that byte ends the name.
    if (used + charLength > sizeof(ValmoOleColumn::szColName) - 1) break;
    used += charLength;
  }
  std::memcpy(target, converted, used);
}

}  // namespace

// CloseRowset runs at the start of every binding, the first one included, so these null values are
// what it must find on a new object.
CValmoOleRowset::CValmoOleRowset()
    : m_nColumns(0),
      m_pStatus(NULL),
      m_nOwnSize(0),
      m_pOwnBuffer(NULL),
      m_pRowBuffer(NULL),
      m_hRow(DB_NULL_HROW),
      m_hAccessor(DB_NULL_HACCESSOR),
      m_pRowset(NULL),
      m_pRowsetChange(NULL) {
  std::memset(m_Columns, 0, sizeof(m_Columns));
}

CValmoOleRowset::~CValmoOleRowset() { CloseRowset(); }

// --- binding ---

HRESULT CValmoOleRowset::BeginBinding(IRowset* pRowset, int count) {
  if (!pRowset) return E_POINTER;
  // Both argument checks come before CloseRowset, so a rejected call leaves the present binding
  // usable.
  if (count < 0 || count > VALMO_MAX_COLUMNS) return E_INVALIDARG;
  pRowset->AddRef();  // first, in case it is the rowset held now
  CloseRowset();
  m_pRowset = pRowset;
  m_nColumns = count;
  // Both vectors get their final size here. The bindings will hold pointers into m_Objects, which
  // a later resize would invalidate.
  m_Bindings.assign((size_t)count, DBBINDING());
  m_Objects.assign((size_t)count, DBOBJECT());
  // Ordinals count from 1, as 0 is the bookmark column. A caller's record therefore maps to the
  // first count columns in order; the all-column Initialize replaces these with the provider's own
  // ordinals.
  for (int i = 0; i < count; ++i) m_Bindings[i].iOrdinal = (DBORDINAL)(i + 1);
  return S_OK;
}

// These two codes exist only on our side: BindColumns shows the provider DBTYPE_IUNKNOWN in their
// place.
bool CValmoOleRowset::IsBlobColumn(int index) const {
  return m_Columns[index].wType == VALMO_BLOB_MEMORY || m_Columns[index].wType == VALMO_BLOB_FILE;
}

// Lays out the exchange buffer, creates the accessor and chooses the row buffer: the caller's record with its status
// array, or a buffer of our own (with the statuses after the values when ownStatuses).
HRESULT CValmoOleRowset::BindColumns(void* record, ULONG* status, bool ownStatuses) {
  // Data crosses two buffers. The provider reads and writes m_Exchange, where values, lengths and
  // statuses are aligned; callers see the packed row buffer. GetRowFromExchange and
  // PutRowToExchange copy between them. On a 64-bit build, a 4-byte column followed by an 11-byte
  // one puts the first value, length and status at 0, 8 and 16, and the second at 24, 40 and 48,
  // for a total of 56.
  size_t exchangeSize = 0;
  size_t rowSize = 0;
  for (int i = 0; i < m_nColumns; ++i) {
    const ValmoOleColumn& column = m_Columns[i];
    DBBINDING& binding = m_Bindings[i];
    bool blob = IsBlobColumn(i);
    // A BLOB crosses as a stream pointer, although its place in the row holds a whole slot of
    // wSize bytes.
    size_t valueSize = blob ? sizeof(ISequentialStream*) : column.wSize;
    binding.obValue = exchangeSize;
    exchangeSize += AlignUp(valueSize);
    binding.obLength = exchangeSize;
    exchangeSize += sizeof(DBLENGTH);
    binding.obStatus = exchangeSize;
    exchangeSize += AlignUp(sizeof(DBSTATUS));
    // The provider must not free or replace memory inside the buffer; it stays ours.
    binding.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
    binding.eParamIO = DBPARAMIO_NOTPARAM;
    binding.cbMaxLen = valueSize;
    if (blob) {
      m_Objects[i].dwFlags = 0;
      m_Objects[i].iid = IID_ISequentialStream;
      // The provider looks at this object to learn which interface it should hand out for the
      // column.
      binding.pObject = &m_Objects[i];
      binding.wType = DBTYPE_IUNKNOWN;
      binding.dwPart = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
    } else {
      binding.wType = column.wType;
      // The length place is laid out for these columns too but not requested; text is ended by its
      // terminator instead.
      binding.dwPart = DBPART_VALUE | DBPART_STATUS;
    }
    rowSize = (size_t)column.wOffset + column.wSize;
  }
  m_Exchange.assign(exchangeSize, 0);

  IAccessor* accessor = NULL;
  HRESULT hr = m_pRowset->QueryInterface(IID_IAccessor, (void**)&accessor);
  if (FAILED(hr)) return hr;
  hr = accessor->CreateAccessor(DBACCESSOR_ROWDATA, (DBCOUNTITEM)m_nColumns, m_Bindings.data(), exchangeSize,
                                &m_hAccessor, NULL);
  // The accessor handle belongs to the rowset and outlives this interface pointer; CloseRowset
  // gives it back.
  accessor->Release();
  if (FAILED(hr)) {
    // CloseRowset tests this value, so it must not see a handle that was never created.
    m_hAccessor = DB_NULL_HACCESSOR;
    return hr;
  }

  // The caller's record and status array are used in place, not copied, so they must outlive the
  // binding. A null status pointer is allowed.
  if (record) {
    m_pRowBuffer = (BYTE*)record;
    m_pStatus = status;
  } else {
    // The packed row may end at any byte; the statuses after it start at a ULONG boundary.
    size_t statusOffset = (rowSize + alignof(ULONG) - 1) / alignof(ULONG) * alignof(ULONG);
    // For a 15-byte row of two columns the statuses start at 16 and the buffer takes 24 bytes.
    size_t ownSize = ownStatuses ? statusOffset + sizeof(ULONG) * (size_t)m_nColumns : rowSize;
    m_nOwnSize = (int)ownSize;
    m_pOwnBuffer = new BYTE[ownSize > 0 ? ownSize : 1]();
    m_pRowBuffer = m_pOwnBuffer;
    m_pStatus = ownStatuses ? (ULONG*)(m_pOwnBuffer + statusOffset) : NULL;
  }
  for (int i = 0; i < m_nColumns; ++i) {
    // Slots are prepared once per binding, after the row buffer is known; ZeroDataBuffer leaves
    // them alone between fetches.
    if (IsBlobColumn(i)) ValmoBlobSlotBind(m_pRowBuffer + m_Columns[i].wOffset);
  }
  return S_OK;
}

HRESULT CValmoOleRowset::Initialize(IRowset* pRowset) {
  if (!pRowset) return E_POINTER;
  IColumnsInfo* info = NULL;
  HRESULT hr = pRowset->QueryInterface(IID_IColumnsInfo, (void**)&info);
  if (FAILED(hr)) return hr;
  DBORDINAL count = 0;
  DBCOLUMNINFO* infos = NULL;
  OLECHAR* names = NULL;
  hr = info->GetColumnInfo(&count, &infos, &names);
  info->Release();
  if (FAILED(hr)) return hr;
  // Too many columns are turned into -1, which BeginBinding rejects. The function does not return
  // at once because the column information must still be freed below.
  hr = BeginBinding(pRowset, count <= (DBORDINAL)VALMO_MAX_COLUMNS ? (int)count : -1);
  size_t offset = 0;
  for (int i = 0; SUCCEEDED(hr) && i < m_nColumns; ++i) {
    const DBCOLUMNINFO& source = infos[i];
    ValmoOleColumn& column = m_Columns[i];
    DBBINDING& binding = m_Bindings[i];
    CopyColumnName(column.szColName, source.pwszName);
    DBTYPE type = source.wType;
    ULONG size = 0;
    binding.bPrecision = source.bPrecision;
    // Dates are fetched as timestamps, so both kinds share one layout in the row.
    if (type == DBTYPE_DATE) {
      type = DBTYPE_DBTIMESTAMP;
      size = kTimestampSize;
    } else if (type == DBTYPE_DECIMAL || type == DBTYPE_VARNUMERIC || type == DBTYPE_NUMERIC) {
      // Three exact numeric types are read as one 19-byte form, at full precision but with the
      // column's own scale.
      type = DBTYPE_NUMERIC;
      size = kNumericSize;
      binding.bPrecision = kNumericPrecision;
    } else {
      size = AllColumnSize(type, source.ulColumnSize);
    }
    column.wType = type;
    column.wSize = (WORD)size;
    column.wScale = source.bScale;
    column.wOffset = (WORD)offset;
    // Taken from the provider because its list may begin with a bookmark at ordinal 0, which would
    // shift the numbering set by BeginBinding.
    binding.iOrdinal = source.iOrdinal;
    binding.bScale = source.bScale;
    offset += size;
    // Seven long columns of 8192 bytes take 57344 and fit; an eighth makes 65536 and is refused.
    if (offset > 0xFFFF) hr = E_INVALIDARG;  // the row buffer is addressed by 16-bit offsets
  }
  CoTaskMemFree(infos);
  CoTaskMemFree(names);
  if (FAILED(hr)) return hr;
  return BindColumns(NULL, NULL, true);
}

HRESULT CValmoOleRowset::Initialize(IRowset* pRowset, void* record, ULONG* status, int count,
                                    const unsigned short* types, const unsigned short* sizes) {
  HRESULT hr = BeginBinding(pRowset, count);
  if (FAILED(hr)) return hr;
  size_t offset = 0;
  for (int i = 0; i < count; ++i) {
    ValmoOleColumn& column = m_Columns[i];
    column.wType = types[i];
    column.wSize = sizes[i];
    column.wScale = kDescriptorScale;
    // Offsets are plain running sums: sizes 4, 11 and 8 give offsets 0, 4 and 15. The caller's
    // record must therefore be packed, without padding between fields.
    column.wOffset = (WORD)offset;
    if (column.wType == DBTYPE_NUMERIC) {
      m_Bindings[i].bPrecision = kNumericPrecision;
      m_Bindings[i].bScale = kDescriptorScale;
    }
    // The slot is loaded and stored as a whole struct, so a smaller field would spill into its
    // neighbour.
    if (IsBlobColumn(i) && column.wSize != VALMO_BLOB_SLOT_SIZE) return E_INVALIDARG;
    offset += column.wSize;
    if (offset > 0xFFFF) return E_INVALIDARG;
  }
  return BindColumns(record, status, false);
}

HRESULT CValmoOleRowset::Initialize(IRowset* pRowset, void* record, ULONG* status, int count,
                                    const Tw_Field_Desc* fields) {
  HRESULT hr = BeginBinding(pRowset, count);
  if (FAILED(hr)) return hr;
  size_t offset = 0;
  for (int i = 0; i < count; ++i) {
    ValmoOleColumn& column = m_Columns[i];
    // The size is taken from the descriptor for fixed-width types as well, since it also decides
    // where the next field starts.
    column.wSize = fields[i].wSize;
    column.wScale = kDescriptorScale;
    column.wOffset = (WORD)offset;
    switch (fields[i].wType) {
      case TW_TYPE_INTEGER:
        column.wType = DBTYPE_I4;
        break;
      case TW_TYPE_TEXT:
        column.wType = DBTYPE_STR;
        break;
      case TW_TYPE_DATETIME:
        column.wType = DBTYPE_DBTIMESTAMP;
        break;
      case TW_TYPE_REAL:
        column.wType = DBTYPE_R8;
        break;
      case TW_TYPE_NUMERIC:
        column.wType = DBTYPE_NUMERIC;
        m_Bindings[i].bPrecision = kNumericPrecision;
        m_Bindings[i].bScale = kDescriptorScale;
        break;
      default:
        return S_FALSE;  // a BLOB field is not bound through a descriptor
    }
    offset += column.wSize;
    if (offset > 0xFFFF) return E_INVALIDARG;
  }
  return BindColumns(record, status, false);
}

HRESULT CValmoOleRowset::EnableChange() {
  if (!m_pRowset) return E_POINTER;
  // Calling again is harmless: the interface is fetched once and kept until CloseRowset. Insert,
  // Modify and Delete return E_POINTER without it.
  if (m_pRowsetChange) return S_OK;
  return m_pRowset->QueryInterface(IID_IRowsetChange, (void**)&m_pRowsetChange);
}

// --- moving ---

HRESULT CValmoOleRowset::Move(DBROWOFFSET offset, bool restart, int fetch) {
  if (!m_pRowset) return E_POINTER;
  // The held row goes back first: m_hRow is about to be overwritten, and some rowsets refuse to
  // fetch while earlier rows are held.
  ReleaseCurrent();
  HRESULT hr;
  if (restart) {
    hr = m_pRowset->RestartPosition(DB_NULL_HCHAPTER);
    if (FAILED(hr)) return hr;
  }
  DBCOUNTITEM obtained = 0;
  HROW* rows = &m_hRow;
  // The offset counts from the position after the last row read. After row 3, offset 0 reads row
  // 4, and -2 steps back before row 2 and reads that, which is what MovePrev needs.
  hr = m_pRowset->GetNextRows(DB_NULL_HCHAPTER, offset, 1, &obtained, &rows);
  if (obtained == 0) m_hRow = DB_NULL_HROW;
  // Gives callers one end signal even if a provider reports plain success without a row.
  if (hr == S_OK && obtained == 0) hr = DB_S_ENDOFROWSET;
  // Without fetch the row is held but the buffers keep their old content; GetRowCount uses this to
  // walk the rows cheaply.
  if (hr != S_OK || !fetch) return hr;

  // Needed because GetRowFromExchange skips NULL columns, which would otherwise still show the
  // previous row's value.
  ZeroDataBuffer();
  std::fill(m_Exchange.begin(), m_Exchange.end(), 0);
  hr = m_pRowset->GetData(m_hRow, m_hAccessor, m_Exchange.data());
  // Must come before TrimDataBuffer, which ends the texts and reads the BLOB streams that this
  // call places in the row.
  if (SUCCEEDED(hr)) GetRowFromExchange();
  if (hr != S_OK) return hr;
  return TrimDataBuffer();
}

HRESULT CValmoOleRowset::MoveFirst(int fetch) { return Move(0, true, fetch); }

HRESULT CValmoOleRowset::MoveNext(int fetch) { return Move(0, false, fetch); }

// Back over the row just read and the one before it.
HRESULT CValmoOleRowset::MovePrev(int fetch) { return Move(-2, false, fetch); }

// Straight after a restart, a negative offset is counted from the end of the rowset, so -1 reads
// the last row.
HRESULT CValmoOleRowset::MoveLast(int fetch) { return Move(-1, true, fetch); }

// Relative to the position after the current row: 0 is the next row and -1 reads the current one
// again.
HRESULT CValmoOleRowset::MoveOffset(int offset, int fetch) { return Move(offset, false, fetch); }

int CValmoOleRowset::IsRowExist() const { return m_hRow != DB_NULL_HROW ? 1 : 0; }

int CValmoOleRowset::GetRowCount() {
  // Counts by visiting the rows, so the cost grows with the rowset and the former position is
  // lost: afterwards no row is held. A failure to reach the first row also gives 0.
  if (MoveFirst(0) != S_OK) return 0;
  int count = 1;
  while (MoveNext(0) == S_OK) ++count;
  return count;
}

int CValmoOleRowset::GetColumnIndex(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < m_nColumns; ++i) {
    // Ignores case and understands multibyte characters; of several equal names the first wins.
    // Names are filled in only by the all-column Initialize.
    if (_mbsicmp((const unsigned char*)m_Columns[i].szColName, (const unsigned char*)name) == 0) return i;
  }
  return -1;
}

BYTE* CValmoOleRowset::GetRowBuffer() const { return m_pRowBuffer; }

// --- column text ---

int CValmoOleRowset::GetColumnStringSize(int index) const {
  if (index < 0 || index >= m_nColumns) return 0;
  return ValmoColumnTextSize(m_Columns[index]);
}

void CValmoOleRowset::GetColumnString(int index, char* text) const {
  // On a bad index the text is left untouched, whereas a NULL column gives an empty string. There
  // is no size argument, so the caller must provide enough room.
  if (index < 0 || index >= m_nColumns || !text || !m_pRowBuffer) return;
  text[0] = '\0';
  if (m_pStatus && m_pStatus[index] == DBSTATUS_S_ISNULL) return;
  ValmoColumnToText(m_Columns[index], m_pRowBuffer + m_Columns[index].wOffset, text);
}

void CValmoOleRowset::SetColumnString(int index, const char* text) {
  if (index < 0 || index >= m_nColumns || !m_pRowBuffer) return;
  if (!text) text = "";
  BYTE* value = m_pRowBuffer + m_Columns[index].wOffset;
  // With a status array, empty text means NULL. Without one NULL cannot be expressed, and the
  // empty text goes through the normal conversion.
  if (text[0] == '\0' && m_pStatus) {
    std::memset(value, 0, m_Columns[index].wSize);
    m_pStatus[index] = DBSTATUS_S_ISNULL;
    return;
  }
  ValmoTextToColumn(m_Columns[index], text, value);
  // Clears an earlier NULL mark, which would make the provider ignore the new value. Only the row
  // buffer changes here; Insert or Modify sends it.
  if (m_pStatus) m_pStatus[index] = DBSTATUS_S_OK;
}

// --- row changes ---

HRESULT CValmoOleRowset::Insert() {
  if (!m_pRowsetChange) return E_POINTER;
  // The insert stores the new row's handle in m_hRow, so the old one must be released first. After
  // success the new row is current and can be modified or deleted.
  ReleaseCurrent();
  // Opens the streams inside the slots, and so has to run before PutRowToExchange copies their
  // pointers.
  HRESULT hr = PrepareBlobWrites();
  if (FAILED(hr)) return hr;
  PutRowToExchange();
  hr = m_pRowsetChange->InsertRow(DB_NULL_HCHAPTER, m_hAccessor, m_Exchange.data(), &m_hRow);
  ForgetBlobWrites();
  return hr;
}

HRESULT CValmoOleRowset::Modify() {
  if (m_hRow == DB_NULL_HROW || !m_pRowsetChange) return E_POINTER;
  HRESULT hr = PrepareBlobWrites();
  if (FAILED(hr)) return hr;
  PutRowToExchange();
  // Sends the bound columns together, not just those that were changed.
  hr = m_pRowsetChange->SetData(m_hRow, m_hAccessor, m_Exchange.data());
  ForgetBlobWrites();
  return hr;
}

HRESULT CValmoOleRowset::Delete() {
  if (m_hRow == DB_NULL_HROW || !m_pRowsetChange) return E_POINTER;
  // The handle is kept until the next move or close, so IsRowExist still returns 1 after a delete.
  return m_pRowsetChange->DeleteRows(DB_NULL_HCHAPTER, 1, &m_hRow, NULL);
}

void CValmoOleRowset::CloseRowset() {
  // Rows and accessor are returned while m_pRowset is still valid; the interfaces go next and the
  // memory last.
  ReleaseCurrent();
  if (m_pRowset && m_hAccessor != DB_NULL_HACCESSOR) {
    IAccessor* accessor = NULL;
    if (SUCCEEDED(m_pRowset->QueryInterface(IID_IAccessor, (void**)&accessor))) {
      accessor->ReleaseAccessor(m_hAccessor, NULL);
      accessor->Release();
    }
  }
  m_pStatus = NULL;
  m_pRowBuffer = NULL;
  m_hRow = DB_NULL_HROW;
  m_hAccessor = DB_NULL_HACCESSOR;
  m_nColumns = 0;
  m_nOwnSize = 0;
  if (m_pRowsetChange) m_pRowsetChange->Release();
  m_pRowsetChange = NULL;
  if (m_pRowset) m_pRowset->Release();
  m_pRowset = NULL;
  // Only our own buffer is freed. When the caller supplied the record this pointer is null, and
  // the record is merely forgotten.
  delete[] m_pOwnBuffer;
  m_pOwnBuffer = NULL;
  m_Exchange.clear();
  m_Bindings.clear();
  m_Objects.clear();
}

// --- the row buffer around a fetch ---

HRESULT CValmoOleRowset::ReleaseCurrent() {
  // Makes the call harmless when no row is held, as on a new or already closed object.
  if (m_hRow == DB_NULL_HROW || !m_pRowset) {
    m_hRow = DB_NULL_HROW;
    return S_OK;
  }
  HRESULT hr = m_pRowset->ReleaseRows(1, &m_hRow, NULL, NULL, NULL);
  m_hRow = DB_NULL_HROW;
  return hr;
}

void CValmoOleRowset::ZeroDataBuffer() {
  if (!m_pRowBuffer) return;
  for (int i = 0; i < m_nColumns; ++i) {
    // A slot carries state that must survive between fetches, so only plain values are cleared.
    if (!IsBlobColumn(i)) std::memset(m_pRowBuffer + m_Columns[i].wOffset, 0, m_Columns[i].wSize);
  }
  if (m_pStatus) std::memset(m_pStatus, 0, sizeof(ULONG) * (size_t)m_nColumns);
}

HRESULT CValmoOleRowset::TrimDataBuffer() {
  HRESULT result = S_OK;
  for (int i = 0; i < m_nColumns; ++i) {
    const ValmoOleColumn& column = m_Columns[i];
    BYTE* value = m_pRowBuffer + column.wOffset;
    if (column.wType == DBTYPE_STR && column.wSize > 0) {
      // Forces an end even when the value fills the field, so strlen cannot run on into the next
      // column.
      value[column.wSize - 1] = 0;
      // Fixed-width columns come padded with blanks: "AB" in a 10-character column is cut back to
      // two characters. Text made only of blanks becomes empty.
      for (size_t length = std::strlen((char*)value); length > 0 && value[length - 1] == ' '; --length)
        value[length - 1] = 0;
    } else if ((column.wType == DBTYPE_WSTR || column.wType == DBTYPE_BSTR) && column.wSize >= sizeof(WCHAR)) {
      // A 22-byte field holds 11 characters, so the terminator is forced at index 10 and 10 remain
      // for text.
      int chars = column.wSize / (int)sizeof(WCHAR);
      StoreAt<WCHAR>(value + (chars - 1) * sizeof(WCHAR), 0);
      int length = 0;
      while (length < chars && LoadAt<WCHAR>(value + length * sizeof(WCHAR)) != 0) ++length;
      for (; length > 0 && LoadAt<WCHAR>(value + (length - 1) * sizeof(WCHAR)) == u' '; --length)
        StoreAt<WCHAR>(value + (length - 1) * sizeof(WCHAR), 0);
    } else if (IsBlobColumn(i)) {
      // Every slot is read, so that no provider stream is left unreleased; the first failure is the result.
      HRESULT hr = ValmoBlobSlotRead(value, column.wType);
      if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
  }
  return result;
}

// --- the exchange buffer ---

void CValmoOleRowset::PutRowToExchange() {
  BYTE* exchange = m_Exchange.data();
  for (int i = 0; i < m_nColumns; ++i) {
    const DBBINDING& binding = m_Bindings[i];
    const BYTE* value = m_pRowBuffer + m_Columns[i].wOffset;
    if (IsBlobColumn(i)) {
      ValmoBlobSlot slot = LoadAt<ValmoBlobSlot>(value);
      // The pointer is passed without AddRef: the reference held by the slot is the one the
      // provider will release.
      StoreAt<ISequentialStream*>(exchange + binding.obValue, slot.pStream);
      StoreAt<DBLENGTH>(exchange + binding.obLength, slot.nLength);
      StoreAt<DBSTATUS>(exchange + binding.obStatus, slot.dwStatus);
      continue;
    }
    std::memcpy(exchange + binding.obValue, value, m_Columns[i].wSize);
    // Without a status array nothing can be marked NULL, so the columns are sent as present
    // values.
    DBSTATUS status = m_pStatus ? m_pStatus[i] : (DBSTATUS)DBSTATUS_S_OK;
    if (binding.iOrdinal == 0) status = DBSTATUS_S_IGNORE;  // the bookmark is the provider's, never written
    StoreAt<DBSTATUS>(exchange + binding.obStatus, status);
  }
}

void CValmoOleRowset::GetRowFromExchange() {
  const BYTE* exchange = m_Exchange.data();
  for (int i = 0; i < m_nColumns; ++i) {
    const DBBINDING& binding = m_Bindings[i];
    BYTE* value = m_pRowBuffer + m_Columns[i].wOffset;
    DBSTATUS status = LoadAt<DBSTATUS>(exchange + binding.obStatus);
    if (IsBlobColumn(i)) {
      ValmoBlobSlot slot = LoadAt<ValmoBlobSlot>(value);
      // The exchange bytes are a stream pointer only when the status is OK; for a NULL column they
      // must not be used as one.
      slot.pStream = status == DBSTATUS_S_OK ? LoadAt<ISequentialStream*>(exchange + binding.obValue) : NULL;
      slot.nLength = (ULONG)LoadAt<DBLENGTH>(exchange + binding.obLength);
      slot.dwStatus = status;
      StoreAt<ValmoBlobSlot>(value, slot);
      continue;
    }
    if (m_pStatus) m_pStatus[i] = status;
    // Truncated text is still copied, cut as it is, with the status telling the caller. For other
    // statuses the value stays zero from ZeroDataBuffer.
    if (status == DBSTATUS_S_OK || status == DBSTATUS_S_TRUNCATED)
      std::memcpy(value, exchange + binding.obValue, m_Columns[i].wSize);
  }
}

HRESULT CValmoOleRowset::PrepareBlobWrites() {
  for (int i = 0; i < m_nColumns; ++i) {
    if (!IsBlobColumn(i)) continue;
    // The row is processed column by column, so when one slot fails only the earlier ones can have
    // a stream waiting.
    HRESULT hr = ValmoBlobSlotOpenForWrite(m_pRowBuffer + m_Columns[i].wOffset, m_Columns[i].wType);
    if (FAILED(hr)) {
      // The streams made so far never reached the provider: they are ours to release.
      for (int j = 0; j < i; ++j) {
        if (IsBlobColumn(j)) ValmoBlobSlotReleaseStream(m_pRowBuffer + m_Columns[j].wOffset);
      }
      return hr;
    }
  }
  return S_OK;
}

// The provider releases the streams it was given, whatever the outcome; the slots only forget them.
void CValmoOleRowset::ForgetBlobWrites() {
  for (int i = 0; i < m_nColumns; ++i) {
    // Runs after failed writes as well: a pointer left in the slot could be released a second time
    // later.
    if (IsBlobColumn(i)) ValmoBlobSlotForgetStream(m_pRowBuffer + m_Columns[i].wOffset);
  }
}
