// Fixtures of the OLE DB tests: a real SQLite database file in a temporary folder, a session on it opened the way
// the database library opens one, and small helpers that run SQL and read rows through accessors.
#pragma once

#include <msdasc.h>

#include <string>
#include <vector>

#include "TempDir.h"

// Holds one reference; released when it goes.
template <typename T>
class TestComPtr {
 public:
  TestComPtr() = default;
  ~TestComPtr() { Reset(); }
  TestComPtr(const TestComPtr&) = delete;
  TestComPtr& operator=(const TestComPtr&) = delete;
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T** Out() {
    Reset();
    return &p_;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  IUnknown** OutUnknown() { return reinterpret_cast<IUnknown**>(Out()); }

 private:
  T* p_ = nullptr;
};

std::u16string TestWide(const std::string& gbk);

// A database file "db.mdb" made with SQLite from UTF-8 SQL (the design database is made the same way).
class JetTestDb {
 public:
  explicit JetTestDb(const char* schemaUtf8);
  void Exec(const char* sqlUtf8) const;              // straight through SQLite, beside the provider
  std::string QueryText(const char* sqlUtf8) const;  // the first column of the first row, as UTF-8
  std::string FilePathGbk() const { return dir.WindowsFile("db.mdb"); }
  TempDir dir;
};

// The initialisation string the database accessor builds for a file.
std::string AccessorInitString(const std::string& pathGbk);

// IDataInitialize::GetDataSource for IDBInitialize, then Initialize; the first failing result.
HRESULT OpenDataSource(const std::string& initStringGbk, IDBInitialize** source);

// A connected session, as the library's connection holds one.
class JetTestSession {
 public:
  explicit JetTestSession(const std::string& pathGbk);
  HRESULT Execute(const std::string& sqlGbk, REFIID riid, IUnknown** rowset, bool updatable = false,
                  DBROWCOUNT* affected = nullptr) const;
  IDBCreateCommand* Commands() const { return commands.Get(); }
  HRESULT opened = E_FAIL;
  TestComPtr<IDBInitialize> source;
  TestComPtr<IDBCreateCommand> commands;
};

struct TestColumn {
  std::string name;  // UTF-8; "" for a column without a name
  DBORDINAL ordinal;
  DBTYPE type;
  DBLENGTH size;
  DBCOLUMNFLAGS flags;
};
std::vector<TestColumn> TestColumns(IUnknown* rowset);

// Every row, every column (bookmark included) as DBTYPE_STR text in GBK; NULL reads as "<null>".
std::vector<std::vector<std::string>> ReadAllText(IRowset* rowset);

// One binding of a test accessor: the value at offset, length and status after it.
struct TestField {
  DBORDINAL ordinal;
  DBTYPE type;
  DBLENGTH size;
  DBBYTEOFFSET value;
  DBBYTEOFFSET length;
  DBBYTEOFFSET status;
};
DBBINDING TestBinding(const TestField& field, BYTE precision = 0, BYTE scale = 0);
HACCESSOR MakeAccessor(IUnknown* rowset, const std::vector<DBBINDING>& bindings, HRESULT* result = nullptr);
