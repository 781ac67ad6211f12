// A database file for each test, written and read with the sqlite3 C API beside the code under test.
#include "DbTestSupport.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Gives each test COM and direct sqlite3 access to its database files, packs wire records, and
// redirects the platform log through an environment variable for as long as an object lives. Exec
// and Query open and close a connection of their own on each call, so they work on the file itself
// and share nothing with the accessor that Open returns.
LogCapture::LogCapture(const std::string& hostFile) : file_(hostFile) {
  const char* saved = std::getenv("PLATFORM_LOG_FILE");
  hadValue_ = saved != nullptr;
  savedValue_ = saved ? saved : "";
  setenv("PLATFORM_LOG_FILE", file_.c_str(), 1);
}

LogCapture::~LogCapture() {
  if (hadValue_)
    setenv("PLATFORM_LOG_FILE", savedValue_.c_str(), 1);
  else
    unsetenv("PLATFORM_LOG_FILE");
}

std::string LogCapture::Text() const {
  std::ifstream file(file_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

WireRecord MakeWire(const std::string& name, const std::string& kind, double width, LONG count) {
  WireRecord record;
  std::memset(&record, 0, sizeof(record));
  // Copying one byte less than the field leaves a zero from the memset as terminator, so a name
  // keeps at most 49 bytes and a kind 19.
  std::strncpy(record.Name, name.c_str(), sizeof(record.Name) - 1);
  std::strncpy(record.Kind, kind.c_str(), sizeof(record.Kind) - 1);
  record.Width = width;
  record.Count = count;
  return record;
}

void DbTest::SetUp() {
  CoInitialize(NULL);
  PfAutomationReset();
}

void DbTest::TearDown() {
  PfAutomationReset();
  CoUninitialize();
}

void DbTest::Exec(const std::string& sql, const std::string& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(dir.HostFile(file).c_str(), &db));
  char* error = nullptr;
  int rc = sqlite3_exec(db, PfGbkToUtf8(sql).c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it, and the assertion waits until the
  // connection is closed, because a failing ASSERT returns at once.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(SQLITE_OK, rc) << message;
}

std::string DbTest::Query(const std::string& sql, const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dir.HostFile(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // sqlite3 can hand back a connection even when opening fails, so it is closed here too.
    sqlite3_close(db);
    return "<cannot open>";
  }
  sqlite3_stmt* statement = nullptr;
  std::string result = "<error>";
  if (sqlite3_prepare_v2(db, PfGbkToUtf8(sql).c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    if (sqlite3_step(statement) != SQLITE_ROW)
      result = "<none>";
    else if (sqlite3_column_type(statement, 0) == SQLITE_NULL)
      result = "<null>";
    else
      result = PfUtf8ToGbk(
          std::string((const char*)sqlite3_column_blob(statement, 0), (size_t)sqlite3_column_bytes(statement, 0)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

std::unique_ptr<CValmoDataBase> DbTest::Open(const std::string& file) {
  setDataBasePara(CString(dir.WindowsFile(file).c_str()));
  return std::unique_ptr<CValmoDataBase>(CValmoDataBase::GetDatabaseAccessor());
}
