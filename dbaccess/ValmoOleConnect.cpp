// CValmoOleDatabase: connecting by an initialisation string or by provider and login, SQL commands, query rowsets,
// tables and schema rowsets, and local transactions.
#include "ValmoOleConnect.h"

#include <msdasc.h>
#include <objbase.h>

#include <cstring>
#include <string>

#include "ValmoComPtr.h"
#include "ValmoOleText.h"

namespace {

// Wraps one OLE DB session and turns ANSI arguments into wide-character provider calls. Both
// Connect overloads end in ConnectDataSource, which fills the two pointers that the remaining work
// depends on: m_pCreateSession for the data source and m_pCreateCommand for the session. SQL text
// passes through CreateCommandText, and query results pass from ExecuteQuery into a
// CValmoOleRowset that takes its own reference. Tables and schema data are read through separate
// short-lived sessions made from m_pCreateSession. A transaction belongs to the session behind
// m_pCreateCommand, so it covers the commands but not those extra sessions.
const LONG kUpdatability = DBPROPVAL_UP_CHANGE | DBPROPVAL_UP_DELETE | DBPROPVAL_UP_INSERT;

// A required property with an empty column id and an empty value.
DBPROP RequiredProperty(DBPROPID id) {
  // DBPROP is a plain struct, so without the memset its column id and status would hold stack
  // garbage that the provider reads.
  DBPROP property;
  std::memset(&property, 0, sizeof(property));
  property.dwPropertyID = id;
  // A required property that the provider cannot honour is reported as an error, where an optional
  // one could be passed over.
  property.dwOptions = DBPROPOPTIONS_REQUIRED;
  VariantInit(&property.vValue);
  return property;
}

DBPROP BoolProperty(DBPROPID id) {
  DBPROP property = RequiredProperty(id);
  // An Automation boolean is true as VARIANT_TRUE, which is -1, not as 1.
  property.vValue.vt = VT_BOOL;
  property.vValue.boolVal = VARIANT_TRUE;
  return property;
}

// An ANSI text as a BSTR value; failed (with an empty value) when the text cannot be converted whole.
DBPROP TextProperty(DBPROPID id, const char* text, HRESULT& failed) {
  DBPROP property = RequiredProperty(id);
  std::u16string wide;
  const HRESULT hr = ValmoAnsiToWide(text ? text : "", VALMO_INITSTRING_CHARS, wide);
  if (FAILED(hr)) {
    // Written only on failure, so several calls can share one variable: a later text that converts
    // well does not erase an earlier error.
    failed = hr;
    wide.clear();
  }
  property.vValue.vt = VT_BSTR;
  // The variant owns this string; whoever receives the property must call VariantClear on it.
  property.vValue.bstrVal = SysAllocString((const OLECHAR*)wide.c_str());
  return property;
}

// Copies a provider's column name into a 24-byte name field, whole characters only.
void CopyFieldName(char* target, const WCHAR* name) {
  std::memset(target, 0, TW_NAME_SIZE);
  std::string ansi = ValmoWideToAnsi(name);
  size_t used = 0;
  while (used < ansi.size()) {
    // A lead byte and its trail byte count as one character of two bytes. With 23 bytes used and a
    // two-byte character next, 25 exceeds 24, so the copy stops at 23 and no half character is
    // stored.
    size_t charLength = IsDBCSLeadByte((BYTE)ansi[used]) && used + 1 < ansi.size() ? 2 : 1;
    if (used + charLength > (size_t)TW_NAME_SIZE) break;
    used += charLength;
  }
  std::memcpy(target, ansi.data(), used);
}

}  // namespace

CValmoOleDatabase::CValmoOleDatabase() : m_pCreateSession(NULL), m_pCreateCommand(NULL), m_pTransaction(NULL) {}

// Releasing does not call Commit, so work that must be kept has to be committed before the object
// goes away.
CValmoOleDatabase::~CValmoOleDatabase() { CloseConnect(); }

// The members must be null before TakeConnection runs, because it starts by closing whatever they
// point to.
CValmoOleDatabase::CValmoOleDatabase(CValmoOleDatabase&& other)
    : m_pCreateSession(NULL), m_pCreateCommand(NULL), m_pTransaction(NULL) {
  TakeConnection(other);
}

CValmoOleDatabase& CValmoOleDatabase::operator=(CValmoOleDatabase&& other) {
  TakeConnection(other);
  return *this;
}

void CValmoOleDatabase::TakeConnection(CValmoOleDatabase& other) {
  // Without this test a self-assignment would release the connection and then copy back the nulls
  // that CloseConnect left.
  if (&other == this) return;
  CloseConnect();
  // The references change owner without AddRef, which is why the other object's pointers must be
  // cleared below; otherwise both destructors would release them.
  m_pCreateSession = other.m_pCreateSession;
  m_pCreateCommand = other.m_pCreateCommand;
  m_pTransaction = other.m_pTransaction;
  other.m_pCreateSession = NULL;
  other.m_pCreateCommand = NULL;
  other.m_pTransaction = NULL;
}

int CValmoOleDatabase::IsConnected() const { return m_pCreateSession && m_pCreateCommand ? 1 : 0; }

// Goes from the dependent objects back to the data source: transaction, session, then source. Each
// pointer is nulled after its release, so calling this repeatedly, or after a partly failed
// connect, does no harm.
void CValmoOleDatabase::CloseConnect() {
  if (m_pTransaction) m_pTransaction->Release();
  m_pTransaction = NULL;
  if (m_pCreateCommand) m_pCreateCommand->Release();
  m_pCreateCommand = NULL;
  if (m_pCreateSession) m_pCreateSession->Release();
  m_pCreateSession = NULL;
}

// --- connecting ---

// Initialises the data source and opens the session; on failure nothing stays held.
HRESULT CValmoOleDatabase::ConnectDataSource(IDBInitialize* source) {
  HRESULT hr = source->Initialize();
  if (FAILED(hr)) return hr;
  // This is another interface of the same data source object, so it keeps the source alive after
  // the caller's own pointer is gone.
  hr = source->QueryInterface(IID_IDBCreateSession, (void**)&m_pCreateSession);
  if (FAILED(hr)) {
    m_pCreateSession = NULL;
    return hr;
  }
  // The object returned is the session itself, seen through its command-creating interface;
  // StartTransaction later asks the same object for its transaction interface.
  hr = m_pCreateSession->CreateSession(NULL, IID_IDBCreateCommand, (IUnknown**)&m_pCreateCommand);
  if (FAILED(hr)) {
    m_pCreateCommand = NULL;
    CloseConnect();
  }
  return hr;
}

HRESULT CValmoOleDatabase::Connect(const char* initString) {
  // The old connection is closed before the new arguments are examined, so a failed Connect leaves
  // the object not connected.
  CloseConnect();
  std::u16string wide;
  HRESULT hr = ValmoAnsiToWide(initString, VALMO_INITSTRING_CHARS, wide);
  if (FAILED(hr)) return hr;
  ValmoComPtr<IDataInitialize> services;
  hr = CoCreateInstance(CLSID_MSDAINITIALIZE, NULL, CLSCTX_INPROC_SERVER, IID_IDataInitialize, services.OutVoid());
  if (FAILED(hr)) return hr;
  ValmoComPtr<IDBInitialize> source;
  hr = services->GetDataSource(NULL, CLSCTX_INPROC_SERVER, (LPCOLESTR)wide.c_str(), IID_IDBInitialize,
                               source.OutUnknown());
  // The data source holds its own reference count and does not need the object that created it.
  services.Reset();
  if (FAILED(hr)) return hr;
  return ConnectDataSource(source.Get());
}

HRESULT CValmoOleDatabase::Connect(const char* provider, const char* server, const char* database, const char* user,
                                   const char* password) {
  CloseConnect();
  std::u16string progId;
  HRESULT hr = ValmoAnsiToWide(provider, VALMO_INITSTRING_CHARS, progId);
  if (FAILED(hr)) return hr;
  CLSID clsid;
  // The provider is given by its registered ProgID, and an unregistered one fails here before any
  // login text is converted.
  hr = CLSIDFromProgID((LPCOLESTR)progId.c_str(), &clsid);
  if (FAILED(hr)) return hr;
  ValmoComPtr<IDBInitialize> source;
  hr = CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IDBInitialize, source.OutVoid());
  if (FAILED(hr)) return hr;

  HRESULT textFailed = S_OK;
  // The order matters: the prompt property must stay at index 0, since its value is filled in by
  // index below.
  DBPROP properties[5] = {
      RequiredProperty(DBPROP_INIT_PROMPT), TextProperty(DBPROP_INIT_DATASOURCE, server, textFailed),
      TextProperty(DBPROP_INIT_CATALOG, database, textFailed), TextProperty(DBPROP_AUTH_USERID, user, textFailed),
      TextProperty(DBPROP_AUTH_PASSWORD, password, textFailed)};
  if (FAILED(textFailed)) {
    // The texts that did convert still own their strings, so they are freed on this path too;
    // clearing the empty prompt value is harmless.
    for (DBPROP& property : properties) VariantClear(&property.vValue);
    return textFailed;  // a text cut short would log in as someone else, or open another file
  }
  properties[0].vValue.vt = VT_I2;
  // Wrong or incomplete login data then comes back as an error from Initialize instead of opening
  // a provider dialog.
  properties[0].vValue.iVal = DBPROMPT_NOPROMPT;
  DBPROPSET set = {properties, 5, DBPROPSET_DBINIT};
  ValmoComPtr<IDBProperties> settable;
  if (SUCCEEDED(source->QueryInterface(IID_IDBProperties, settable.OutVoid())))
    settable->SetProperties(1, &set);  // the provider reports what it cannot take when it initialises
  // SetProperties does not take over the variants, so the strings are freed here whatever it
  // returned, and before the slower Initialize call.
  for (DBPROP& property : properties) VariantClear(&property.vValue);
  return ConnectDataSource(source.Get());
}

// --- commands ---

HRESULT CValmoOleDatabase::CreateCommandText(const char* sql, ICommandText** command) {
  *command = NULL;
  // Not being connected is reported as E_POINTER. On success the caller receives the only
  // reference to the command; on any failure it receives null.
  if (!m_pCreateCommand) return E_POINTER;
  std::u16string wide;
  HRESULT hr = ValmoAnsiToWide(sql, VALMO_SQL_CHARS, wide);
  if (FAILED(hr)) return hr;
  ValmoComPtr<ICommand> plain;
  hr = m_pCreateCommand->CreateCommand(NULL, IID_ICommand, plain.OutUnknown());
  if (FAILED(hr)) return hr;
  ValmoComPtr<ICommandText> text;
  hr = plain->QueryInterface(IID_ICommandText, text.OutVoid());
  if (FAILED(hr)) return hr;
  // DBGUID_DBSQL tells the provider to read the text in its own SQL dialect.
  hr = text->SetCommandText(DBGUID_DBSQL, (LPCOLESTR)wide.c_str());
  if (FAILED(hr)) return hr;
  *command = text.Detach();
  return hr;
}

HRESULT CValmoOleDatabase::ExecuteCommand(const char* sql) {
  ValmoComPtr<ICommandText> command;
  HRESULT hr = CreateCommandText(sql, command.Out());
  if (FAILED(hr)) return hr;
  // IID_NULL asks for no rowset, so rows that the statement might yield are not returned.
  return command->Execute(NULL, IID_NULL, NULL, NULL, NULL);
}

// The answer is the result of fetching a single row: S_OK when there is one, DB_S_ENDOFROWSET when
// the rowset is empty. Both count as success for FAILED and SUCCEEDED, so callers must compare
// with S_OK.
HRESULT CValmoOleDatabase::IsQueryExist(const char* sql) {
  ValmoComPtr<ICommandText> command;
  HRESULT hr = CreateCommandText(sql, command.Out());
  if (FAILED(hr)) return hr;
  ValmoComPtr<IRowset> rowset;
  hr = command->Execute(NULL, IID_IRowset, NULL, NULL, rowset.OutUnknown());
  if (FAILED(hr)) return hr;
  if (!rowset) return DB_S_ENDOFROWSET;  // a statement without rows has none to find
  rowset->RestartPosition(DB_NULL_HCHAPTER);
  HROW row = DB_NULL_HROW;
  // Pointing at a local handle makes the provider write there; a null pointer would make it
  // allocate an array that we had to free.
  HROW* rows = &row;
  DBCOUNTITEM obtained = 0;
  hr = rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &obtained, &rows);
  // Row handles are counted separately from the rowset and have to be given back while it is still
  // open.
  if (obtained > 0) rowset->ReleaseRows(obtained, rows, NULL, NULL, NULL);
  return hr;
}

// Runs a query for a rowset that can scroll back and, when asked, change its rows.
HRESULT CValmoOleDatabase::ExecuteQuery(const char* sql, int updatable, IRowset** rowset) {
  *rowset = NULL;
  ValmoComPtr<ICommandText> command;
  HRESULT hr = CreateCommandText(sql, command.Out());
  if (FAILED(hr)) return hr;
  ValmoComPtr<ICommandProperties> settable;
  hr = command->QueryInterface(IID_ICommandProperties, settable.OutVoid());
  if (FAILED(hr)) return hr;
  // Backward scrolling comes first because a read-only query sends only the first entry, while an
  // updatable one sends the set of three.
  DBPROP properties[3] = {BoolProperty(DBPROP_CANSCROLLBACKWARDS), BoolProperty(DBPROP_IRowsetChange),
                          RequiredProperty(DBPROP_UPDATABILITY)};
  properties[2].vValue.vt = VT_I4;
  properties[2].vValue.lVal = kUpdatability;
  DBPROPSET set = {properties, updatable ? 3u : 1u, DBPROPSET_ROWSET};
  hr = settable->SetProperties(1, &set);
  // A provider that refuses a required property stops the query here, before the statement runs.
  if (FAILED(hr)) return hr;
  return command->Execute(NULL, IID_IRowset, NULL, NULL, (IUnknown**)rowset);
}

HRESULT CValmoOleDatabase::QueryRowset(const char* sql, CValmoOleRowset* rowset, int updatable, int count, void* record,
                                       ULONG* status, const Tw_Field_Desc* fields) {
  if (!rowset) return E_POINTER;
  // Closed up front, so after a failed query the caller does not go on reading rows of the
  // previous one.
  rowset->CloseRowset();
  ValmoComPtr<IRowset> result;
  HRESULT hr = ExecuteQuery(sql, updatable, result.Out());
  if (FAILED(hr)) return hr;
  // With a count of 0 the record, status and field arguments are ignored. A statement that gives
  // no rowset leaves result null, and Initialize then returns E_POINTER although the statement has
  // run.
  hr = count ? rowset->Initialize(result.Get(), record, status, count, fields) : rowset->Initialize(result.Get());
  // The test is for S_OK and not SUCCEEDED because Initialize returns S_FALSE for a field type it
  // cannot bind; that value goes back to the caller and changes are not enabled.
  if (hr == S_OK && updatable) return rowset->EnableChange();
  return hr;
}

// Here types and sizes are parallel arrays of count entries holding the binding types themselves.
// BLOB columns can be bound this way, whereas the descriptor overload gives up on them with
// S_FALSE.
HRESULT CValmoOleDatabase::QueryRowset(const char* sql, int updatable, CValmoOleRowset* rowset, int count, void* record,
                                       ULONG* status, const unsigned short* types, const unsigned short* sizes) {
  if (!rowset) return E_POINTER;
  rowset->CloseRowset();
  ValmoComPtr<IRowset> result;
  HRESULT hr = ExecuteQuery(sql, updatable, result.Out());
  if (FAILED(hr)) return hr;
  hr = count ? rowset->Initialize(result.Get(), record, status, count, types, sizes) : rowset->Initialize(result.Get());
  if (hr == S_OK && updatable) return rowset->EnableChange();
  return hr;
}

// --- tables and schema ---

HRESULT CValmoOleDatabase::OpenSessionRowset(const char* table, IRowset** rowset) {
  *rowset = NULL;
  if (!m_pCreateSession) return E_POINTER;
  std::u16string wide;
  HRESULT hr = ValmoAnsiToWide(table, VALMO_TABLENAME_CHARS, wide);
  if (FAILED(hr)) return hr;
  ValmoComPtr<IOpenRowset> session;
  // A second session on the same data source, so a transaction begun by StartTransaction does not
  // cover what is read here.
  hr = m_pCreateSession->CreateSession(NULL, IID_IOpenRowset, session.OutUnknown());
  if (FAILED(hr)) return hr;
  DBID tableId;
  std::memset(&tableId, 0, sizeof(tableId));
  tableId.eKind = DBKIND_NAME;
  // The id only borrows the text, so wide must stay alive and unchanged until OpenRowset returns.
  tableId.uName.pwszName = (LPOLESTR)&wide[0];
  DBPROP property = BoolProperty(DBPROP_CANSCROLLBACKWARDS);
  DBPROPSET set = {&property, 1, DBPROPSET_ROWSET};
  return session->OpenRowset(NULL, &tableId, NULL, IID_IRowset, 1, &set, (IUnknown**)rowset);
}

HRESULT CValmoOleDatabase::OpenRowset(const char* table, IRowset** rowset) {
  // Checked here because OpenSessionRowset writes null through the pointer before anything else.
  if (!rowset) return E_POINTER;
  return OpenSessionRowset(table, rowset);
}

int CValmoOleDatabase::GetTableStructure(const char* table, Tw_Field_Desc* fields) {
  ValmoComPtr<IRowset> rowset;
  if (FAILED(OpenSessionRowset(table, rowset.Out()))) return -1;
  ValmoComPtr<IColumnsInfo> info;
  if (FAILED(rowset->QueryInterface(IID_IColumnsInfo, info.OutVoid()))) return -1;
  DBORDINAL count = 0;
  DBCOLUMNINFO* columns = NULL;
  OLECHAR* names = NULL;
  if (FAILED(info->GetColumnInfo(&count, &columns, &names))) return -1;
  for (DBORDINAL i = 0; i < count; ++i) {
    Tw_Field_Desc& field = fields[i];
    const DBCOLUMNINFO& column = columns[i];
    CopyFieldName(field.szFieldName, column.pwszName);
    // The provider counts wide columns in characters: 50 characters are reported as 100 bytes,
    // without room for a terminator.
    DBLENGTH size = column.wType == DBTYPE_WSTR ? column.ulColumnSize * 2 : column.ulColumnSize;
    field.wType = column.wType;
    field.wScale = column.bScale;
    // Memo and long binary columns can report sizes far above 16 bits; those are stored as 65535
    // instead of wrapping round to a small number.
    field.wSize = (WORD)(size < 0xFFFF ? size : 0xFFFF);
    field.wFlags = (column.dwFlags & DBCOLUMNFLAGS_ISNULLABLE) ? 2 : 0;
  }
  // The column names point into the second block, so both are freed only after the loop has copied
  // them.
  CoTaskMemFree(columns);
  CoTaskMemFree(names);
  return (int)count;
}

HRESULT CValmoOleDatabase::GetSchemaRowset(ULONG kind, CValmoOleRowset* rowset) {
  if (!rowset) return E_POINTER;
  rowset->CloseRowset();
  const OLECHAR* tableType = kind == VALMO_SCHEMA_TABLES          ? u"TABLE"
                             : kind == VALMO_SCHEMA_SYSTEM_TABLES ? u"SYSTEM TABLE"
                             : kind == VALMO_SCHEMA_ALL_TABLES    ? u"TABLE,SYSTEM TABLE"
                                                                  : nullptr;
  // An unknown kind is no error code but S_FALSE, and by now the caller's rowset has been closed.
  if (!tableType) return S_FALSE;
  if (!m_pCreateSession) return E_POINTER;
  ValmoComPtr<IOpenRowset> session;
  HRESULT hr = m_pCreateSession->CreateSession(NULL, IID_IOpenRowset, session.OutUnknown());
  if (FAILED(hr)) return hr;
  ValmoComPtr<IDBSchemaRowset> schema;
  hr = session->QueryInterface(IID_IDBSchemaRowset, schema.OutVoid());
  if (FAILED(hr)) return hr;
  // The tables schema takes its restrictions by position: catalog, schema, table name, table type.
  // The first three stay empty and so do not narrow the list.
  VARIANT restrictions[4];
  for (VARIANT& restriction : restrictions) VariantInit(&restriction);
  restrictions[3].vt = VT_BSTR;
  restrictions[3].bstrVal = SysAllocString(tableType);
  ValmoComPtr<IRowset> result;
  hr = schema->GetRowset(NULL, DBSCHEMA_TABLES, 4, restrictions, IID_IRowset, 0, NULL, result.OutUnknown());
  VariantClear(&restrictions[3]);
  if (SUCCEEDED(hr)) hr = rowset->Initialize(result.Get());
  return hr;
}

// --- transactions ---

HRESULT CValmoOleDatabase::StartTransaction() {
  // Transactions do not nest: starting one while another is open rolls back the earlier work, and
  // the result of that rollback is not reported.
  if (m_pTransaction) AbortTransaction();
  if (!m_pCreateCommand) return E_POINTER;
  // Asked of the session that creates the commands, so statements run through ExecuteCommand and
  // the queries belong to the transaction.
  HRESULT hr = m_pCreateCommand->QueryInterface(IID_ITransactionLocal, (void**)&m_pTransaction);
  if (FAILED(hr)) {
    m_pTransaction = NULL;
    return hr;
  }
  hr = m_pTransaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, NULL, NULL);
  if (FAILED(hr)) {
    // m_pTransaction is non-null only while a transaction is open; Commit and Abort rely on that,
    // so a failed start must not leave it set.
    m_pTransaction->Release();
    m_pTransaction = NULL;
  }
  return hr;
}

HRESULT CValmoOleDatabase::CommitTransaction() {
  if (!m_pTransaction) return E_POINTER;
  // FALSE means not retaining: no new transaction follows automatically, and later commands run
  // outside one until StartTransaction is called again.
  HRESULT hr = m_pTransaction->Commit(FALSE, XACTTC_SYNC, 0);
  m_pTransaction->Release();
  m_pTransaction = NULL;
  return hr;
}

HRESULT CValmoOleDatabase::AbortTransaction() {
  if (!m_pTransaction) return E_POINTER;
  HRESULT hr = m_pTransaction->Abort(NULL, FALSE, FALSE);
  // Dropped whatever Abort returned, so the next StartTransaction begins from a fresh interface.
  m_pTransaction->Release();
  m_pTransaction = NULL;
  return hr;
}
