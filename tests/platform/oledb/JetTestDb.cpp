// Fixtures of the OLE DB tests: SQLite files made beside the provider and sessions opened through OLE DB.
#include "JetTestDb.h"

#include <gtest/gtest.h>
#include <pftext.h>
#include <sqlite3.h>

#include <cstring>

namespace {

// COM is initialised on the test thread, as the plug-in does at start-up.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitialize(nullptr); }
  void TearDown() override { CoUninitialize(); }
};
::testing::Environment* const comEnvironment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

}  // namespace

// The length -1 makes both calls count the terminator: "ab" gives n = 3, fills three units and is
// cut to two. When the conversion fails, n is 0 and the result is empty. CP_ACP means the text is
// read in the program's code page, which must therefore be GBK.
std::u16string TestWide(const std::string& gbk) {
  int n = MultiByteToWideChar(CP_ACP, 0, gbk.c_str(), -1, nullptr, 0);
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, gbk.c_str(), -1, &wide[0], n);
  wide.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
  return wide;
}

// A fatal assertion inside Exec returns from Exec alone, so a schema that fails is recorded as a
// test failure while construction carries on.
JetTestDb::JetTestDb(const char* schemaUtf8) { Exec(schemaUtf8); }

// Each call opens and closes its own connection, so no lock on the file outlives it. The text may
// hold several statements; sqlite3_exec stops at the first one that fails.
void JetTestDb::Exec(const char* sqlUtf8) const {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(dir.HostFile("db.mdb").c_str(), &db));
  char* error = nullptr;
  int rc = sqlite3_exec(db, sqlUtf8, nullptr, nullptr, &error);
  EXPECT_EQ(SQLITE_OK, rc) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The separate connection sees what has been committed to the file, not what the session has
// pending. A failed query, no row and a NULL all give "", so a test that must tell them apart
// counts with IS NULL.
std::string JetTestDb::QueryText(const char* sqlUtf8) const {
  sqlite3* db = nullptr;
  std::string text;
  if (sqlite3_open(dir.HostFile("db.mdb").c_str(), &db) != SQLITE_OK) return text;
  sqlite3_stmt* stmt = nullptr;
  // The text belongs to the statement, so it is copied into a string before the statement is
  // finalised.
  if (sqlite3_prepare_v2(db, sqlUtf8, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
      sqlite3_column_text(stmt, 0))
    text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  // Finalising a null statement does nothing.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return text;
}

// The quotes keep a semicolon in the path from ending the Data Source value.
std::string AccessorInitString(const std::string& pathGbk) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + pathGbk + "\";User ID=Admin;Password=";
}

HRESULT OpenDataSource(const std::string& initStringGbk, IDBInitialize** source) {
  *source = nullptr;
  TestComPtr<IDataInitialize> init;
  HRESULT hr =
      CoCreateInstance(CLSID_MSDAINITIALIZE, nullptr, CLSCTX_INPROC_SERVER, IID_IDataInitialize, init.OutVoid());
  if (FAILED(hr)) return hr;
  std::u16string wide = TestWide(initStringGbk);
  TestComPtr<IDBInitialize> made;
  hr = init->GetDataSource(nullptr, CLSCTX_INPROC_SERVER, wide.c_str(), IID_IDBInitialize, made.OutUnknown());
  if (FAILED(hr)) return hr;
  hr = made->Initialize();
  if (FAILED(hr)) return hr;
  *source = made.Get();
  // The local holder releases its reference on return, so the caller needs one of its own. On the
  // failing paths above, *source stays null.
  made.Get()->AddRef();
  return hr;
}

// A constructor cannot return a result, so opened keeps that of the first step that failed. Tests
// check it before using commands, which stays null unless the last step succeeds.
JetTestSession::JetTestSession(const std::string& pathGbk) {
  opened = OpenDataSource(AccessorInitString(pathGbk), source.Out());
  if (FAILED(opened)) return;
  TestComPtr<IDBCreateSession> sessions;
  opened = source->QueryInterface(IID_IDBCreateSession, sessions.OutVoid());
  if (SUCCEEDED(opened)) opened = sessions->CreateSession(nullptr, IID_IDBCreateCommand, commands.OutUnknown());
}

// Properties must be set before the command runs, because they decide what kind of rowset it
// makes. For a statement without rows, callers pass IID_NULL and a null rowset pointer.
HRESULT JetTestSession::Execute(const std::string& sqlGbk, REFIID riid, IUnknown** rowset, bool updatable,
                                DBROWCOUNT* affected) const {
  TestComPtr<ICommandText> command;
  HRESULT hr = commands->CreateCommand(nullptr, IID_ICommandText, command.OutUnknown());
  if (FAILED(hr)) return hr;
  if (updatable) {
    TestComPtr<ICommandProperties> properties;
    hr = command->QueryInterface(IID_ICommandProperties, properties.OutVoid());
    if (FAILED(hr)) return hr;
    DBPROP props[3] = {};
    DBPROPID ids[3] = {DBPROP_CANSCROLLBACKWARDS, DBPROP_IRowsetChange, DBPROP_UPDATABILITY};
    for (int i = 0; i < 3; ++i) {
      props[i].dwPropertyID = ids[i];
      // A required property makes the command fail when it cannot be met, instead of quietly
      // giving a read-only rowset.
      props[i].dwOptions = DBPROPOPTIONS_REQUIRED;
      // The first two properties are flags, and the third is a bit mask of the permitted changes,
      // hence VT_I4 for i = 2.
      props[i].vValue.vt = i < 2 ? VT_BOOL : VT_I4;
      if (i < 2)
        props[i].vValue.boolVal = VARIANT_TRUE;
      else
        props[i].vValue.lVal = DBPROPVAL_UP_CHANGE | DBPROPVAL_UP_DELETE | DBPROPVAL_UP_INSERT;
    }
    DBPROPSET set{props, 3, DBPROPSET_ROWSET};
    hr = properties->SetProperties(1, &set);
    if (FAILED(hr)) return hr;
  }
  std::u16string wide = TestWide(sqlGbk);
  hr = command->SetCommandText(DBGUID_DBSQL, wide.c_str());
  if (FAILED(hr)) return hr;
  return command->Execute(nullptr, riid, nullptr, affected, rowset);
}

// The columns come in the provider's order, with the bookmark, if there is one, among them. A
// failure gives an empty list.
std::vector<TestColumn> TestColumns(IUnknown* rowset) {
  std::vector<TestColumn> columns;
  TestComPtr<IColumnsInfo> info;
  if (FAILED(rowset->QueryInterface(IID_IColumnsInfo, info.OutVoid()))) return columns;
  DBORDINAL count = 0;
  DBCOLUMNINFO* entries = nullptr;
  OLECHAR* strings = nullptr;
  if (FAILED(info->GetColumnInfo(&count, &entries, &strings))) return columns;
  for (DBORDINAL i = 0; i < count; ++i) {
    std::string name = entries[i].pwszName ? PfGbkToUtf8(PfWideToAnsi(entries[i].pwszName)) : "";
    columns.push_back({name, entries[i].iOrdinal, entries[i].wType, entries[i].ulColumnSize, entries[i].dwFlags});
  }
  // The names point into the strings block, so both blocks are freed after the loop has copied
  // them.
  CoTaskMemFree(entries);
  CoTaskMemFree(strings);
  return columns;
}

DBBINDING TestBinding(const TestField& field, BYTE precision, BYTE scale) {
  // Zeroing leaves the pointer members null; a caller that binds an object sets pObject itself.
  DBBINDING binding{};
  binding.iOrdinal = field.ordinal;
  binding.obValue = field.value;
  binding.obLength = field.length;
  binding.obStatus = field.status;
  binding.dwPart = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
  binding.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
  binding.eParamIO = DBPARAMIO_NOTPARAM;
  binding.cbMaxLen = field.size;
  binding.wType = field.type;
  binding.bPrecision = precision;
  binding.bScale = scale;
  return binding;
}

// The handle belongs to the rowset that made it and cannot be used on another. It stays
// DB_NULL_HACCESSOR when the rowset has no IAccessor.
HACCESSOR MakeAccessor(IUnknown* rowset, const std::vector<DBBINDING>& bindings, HRESULT* result) {
  TestComPtr<IAccessor> accessor;
  HACCESSOR handle = DB_NULL_HACCESSOR;
  HRESULT hr = rowset->QueryInterface(IID_IAccessor, accessor.OutVoid());
  std::vector<DBBINDSTATUS> statuses(bindings.size());
  if (SUCCEEDED(hr))
    hr = accessor->CreateAccessor(DBACCESSOR_ROWDATA, bindings.size(), bindings.data(), 0, &handle, statuses.data());
  if (result) *result = hr;
  return handle;
}

std::vector<std::vector<std::string>> ReadAllText(IRowset* rowset) {
  std::vector<std::vector<std::string>> rows;
  std::vector<TestColumn> columns = TestColumns(rowset);
  const DBLENGTH width = 256;
  // One slot holds the text, its length and its status, and 4 bytes that keep the next slot
  // aligned. With 8-byte lengths that is 256 + 8 + 4 + 4 = 272, so the third column starts at 544
  // with its length at 800 and its status at 808.
  const size_t slot = width + sizeof(DBLENGTH) + sizeof(DBSTATUS) + 4;
  std::vector<DBBINDING> bindings;
  for (size_t i = 0; i < columns.size(); ++i) {
    DBBYTEOFFSET base = i * slot;
    bindings.push_back(TestBinding({columns[i].ordinal, DBTYPE_STR, width, base, base + width, base + width + 8}));
  }
  HACCESSOR accessor = MakeAccessor(rowset, bindings);
  std::vector<BYTE> buffer(columns.size() * slot);
  // Rows fetched earlier are read again, so the result does not depend on where the caller left
  // the rowset.
  rowset->RestartPosition(DB_NULL_HCHAPTER);
  for (;;) {
    HROW row = 0;
    // Passing the address of a handle of our own spares the provider from allocating an array that
    // would have to be freed.
    HROW* rowPointer = &row;
    DBCOUNTITEM got = 0;
    if (rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &got, &rowPointer) != S_OK || got != 1) break;
    // Clearing the buffer keeps text of the previous row from showing through.
    std::memset(buffer.data(), 0, buffer.size());
    rowset->GetData(row, accessor, buffer.data());
    std::vector<std::string> values;
    for (size_t i = 0; i < columns.size(); ++i) {
      DBSTATUS status;
      std::memcpy(&status, &buffer[i * slot + width + 8], sizeof status);
      values.push_back(status == DBSTATUS_S_ISNULL ? "<null>" : reinterpret_cast<const char*>(&buffer[i * slot]));
    }
    rows.push_back(values);
    rowset->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
  }
  TestComPtr<IAccessor> accessors;
  if (SUCCEEDED(rowset->QueryInterface(IID_IAccessor, accessors.OutVoid())))
    accessors->ReleaseAccessor(accessor, nullptr);
  return rows;
}
