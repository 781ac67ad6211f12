// Resource pooling of data sources made through the service component: released connections wait for the next data
// source of the file, hold no lock, never serve a file that was replaced, and never carry a transaction over.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "JetTestDb.h"

namespace {

const char kPoolingSchema[] = "CREATE TABLE T (id INTEGER, name VARCHAR(20)); INSERT INTO T VALUES (1, 'a');";

// How many of the process's open files are this file. A pooled connection keeps its file open, as a pooled Jet
// connection keeps the database open on the original.
int OpenHandles(const std::string& hostPath) {
  struct stat wanted;
  if (stat(hostPath.c_str(), &wanted) != 0) return -1;
  int count = 0;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return -1;
  while (dirent* entry = readdir(fds)) {
    struct stat info;
    if (entry->d_name[0] != '.' && fstatat(dirfd(fds), entry->d_name, &info, 0) == 0 && info.st_dev == wanted.st_dev &&
        info.st_ino == wanted.st_ino)
      ++count;
  }
  closedir(fds);
  return count;
}

// The one value of a query without a bookmark (an aggregate).
std::string Value(const JetTestSession& session, const std::string& sql) {
  TestComPtr<IRowset> rows;
  HRESULT hr = session.Execute(sql, IID_IRowset, rows.OutUnknown());
  if (FAILED(hr)) return "<failed>";
  auto values = ReadAllText(rows.Get());
  return values.size() == 1 && values[0].size() == 1 ? values[0][0] : "<rows>";
}

std::string ValueOnce(const std::string& pathGbk, const std::string& sql) {
  JetTestSession session(pathGbk);
  if (FAILED(session.opened)) return "not opened";
  return Value(session, sql);
}

// Whether another program can write the file at once, without waiting for a lock.
bool WritableAtOnce(const std::string& hostPath) {
  sqlite3* other = nullptr;
  bool written = sqlite3_open(hostPath.c_str(), &other) == SQLITE_OK &&
                 sqlite3_exec(other, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(other);
  return written;
}

void MakeDatabase(const std::string& hostPath, const char* name) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(hostPath.c_str(), &db));
  std::string sql =
      std::string("CREATE TABLE T (id INTEGER, name VARCHAR(20)); INSERT INTO T VALUES (1, '") + name + "');";
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
  sqlite3_close(db);
}

std::string FileBytes(const std::string& hostPath) {
  std::ifstream file(hostPath, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(JetPooling, ReleasedConnectionsServeTheNextDataSourceOfTheFile) {
  JetTestDb db(kPoolingSchema);
  const std::string host = db.dir.HostFile("db.mdb");
  int open = 0;
  {
    JetTestSession session(db.FilePathGbk());
    ASSERT_EQ(S_OK, session.opened);
    open = OpenHandles(host);
    EXPECT_EQ(2, open) << "the data source's and the session's";
  }
  EXPECT_EQ(open, OpenHandles(host)) << "released, the connections wait in the pool";
  {
    JetTestSession again(db.FilePathGbk());
    ASSERT_EQ(S_OK, again.opened);
    EXPECT_EQ(open, OpenHandles(host)) << "the waiting connections were taken, none was opened";
    EXPECT_EQ("a", Value(again, "SELECT max(name) FROM T"));
  }
  // A data source made without the services is not pooled: its file is closed when it goes.
  {
    CLSID jet;
    ASSERT_EQ(S_OK, CLSIDFromProgID(u"Microsoft.Jet.OLEDB.4.0", &jet));
    TestComPtr<IDBInitialize> direct;
    ASSERT_EQ(S_OK, CoCreateInstance(jet, nullptr, CLSCTX_INPROC_SERVER, IID_IDBInitialize, direct.OutVoid()));
    TestComPtr<IDataInitialize> services;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_MSDAINITIALIZE, nullptr, CLSCTX_INPROC_SERVER, IID_IDataInitialize,
                                     services.OutVoid()));
    std::u16string initString = TestWide(AccessorInitString(db.FilePathGbk()));
    IUnknown* given = direct.Get();
    ASSERT_EQ(S_OK, services->GetDataSource(nullptr, CLSCTX_INPROC_SERVER, initString.c_str(), IID_IDBInitialize,
                                            &given));  // only gives the string's properties to the data source
    ASSERT_EQ(S_OK, direct->Initialize());
    EXPECT_EQ(open + 1, OpenHandles(host));
  }
  EXPECT_EQ(open, OpenHandles(host));
  EXPECT_TRUE(WritableAtOnce(host)) << "an idle connection holds no lock";
}

TEST(JetPooling, AReplacedFileIsNeverServedByAStaleConnection) {
  // Each way leaves a database "b" at the path of database "a". Both are made by the same statements, so that
  // SQLite's change counter alone cannot tell them apart.
  struct Way {
    const char* name;
    std::function<void(const TempDir&)> replace;
  } ways[] = {
      {"renamed over it",
       [](const TempDir& dir) {
         MakeDatabase(dir.HostFile("new.mdb"), "b");
         ASSERT_EQ(0, std::rename(dir.HostFile("new.mdb").c_str(), dir.HostFile("db.mdb").c_str()));
       }},
      {"deleted and made again",
       [](const TempDir& dir) {
         ASSERT_EQ(0, unlink(dir.HostFile("db.mdb").c_str()));
         MakeDatabase(dir.HostFile("db.mdb"), "b");
       }},
      {"rewritten in place",
       [](const TempDir& dir) {
         MakeDatabase(dir.HostFile("new.mdb"), "b");
         std::string bytes = FileBytes(dir.HostFile("new.mdb"));
         ASSERT_EQ(FileBytes(dir.HostFile("db.mdb")).size(), bytes.size());
         std::ofstream(dir.HostFile("db.mdb"), std::ios::binary | std::ios::in | std::ios::out) << bytes;
       }},
  };
  for (const Way& way : ways) {
    TempDir dir;
    MakeDatabase(dir.HostFile("db.mdb"), "a");
    ASSERT_EQ("a", ValueOnce(dir.WindowsFile("db.mdb"), "SELECT max(name) FROM T")) << way.name;
    ASSERT_EQ(2, OpenHandles(dir.HostFile("db.mdb"))) << way.name;
    way.replace(dir);
    EXPECT_EQ("b", ValueOnce(dir.WindowsFile("db.mdb"), "SELECT max(name) FROM T")) << way.name;
  }
}

TEST(JetPooling, APooledConnectionSeesTablesThatOthersMakeAndDrop) {
  JetTestDb db(kPoolingSchema);
  const std::string host = db.dir.HostFile("db.mdb");
  ASSERT_EQ("a", ValueOnce(db.FilePathGbk(), "SELECT max(name) FROM T"));  // the schema is parsed, then pooled
  // Changed while the connections wait in the pool, then while a data source holds them again.
  db.Exec("CREATE TABLE U (id INTEGER); INSERT INTO U VALUES (7);");
  JetTestSession session(db.FilePathGbk());
  ASSERT_EQ(S_OK, session.opened);
  EXPECT_EQ("7", Value(session, "SELECT max(id) FROM U"));
  {
    JetTestSession again(db.FilePathGbk());  // releases its connections, parsed with U, to the pool
    EXPECT_EQ("1", Value(again, "SELECT count(*) FROM U"));
  }
  JetTestSession pooled(db.FilePathGbk());
  ASSERT_EQ(S_OK, pooled.opened);
  ASSERT_EQ(4, OpenHandles(host)) << "two sessions, the second on pooled connections";
  db.Exec("DROP TABLE U; CREATE TABLE V (id INTEGER); INSERT INTO V VALUES (8);");
  EXPECT_EQ("8", Value(pooled, "SELECT max(id) FROM V"));
  TestComPtr<IRowset> dropped;
  EXPECT_EQ(DB_E_NOTABLE, pooled.Execute("SELECT count(*) FROM U", IID_IRowset, dropped.OutUnknown()));
  TestComPtr<IOpenRowset> open;
  ASSERT_EQ(S_OK, pooled.Commands()->QueryInterface(IID_IOpenRowset, open.OutVoid()));
  std::u16string name = u"U";
  DBID table{};
  table.eKind = DBKIND_NAME;
  table.uName.pwszName = &name[0];
  TestComPtr<IRowset> rows;
  EXPECT_EQ(DB_E_NOTABLE, open->OpenRowset(nullptr, &table, nullptr, IID_IRowset, 0, nullptr, rows.OutUnknown()));
}

TEST(JetPooling, ATransactionLeftOpenIsRolledBackAndNotCarriedOver) {
  struct Way {
    const char* name;
    std::function<void(const JetTestSession&)> begin;
  } ways[] = {
      {"ITransactionLocal",
       [](const JetTestSession& session) {
         TestComPtr<ITransactionLocal> transaction;
         ASSERT_EQ(S_OK, session.Commands()->QueryInterface(IID_ITransactionLocal, transaction.OutVoid()));
         ASSERT_EQ(S_OK, transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr));
       }},
      {"a BEGIN statement",
       [](const JetTestSession& session) { ASSERT_EQ(S_OK, session.Execute("BEGIN", IID_NULL, nullptr)); }},
  };
  for (const Way& way : ways) {
    JetTestDb db(kPoolingSchema);
    {
      JetTestSession session(db.FilePathGbk());
      ASSERT_EQ(S_OK, session.opened);
      way.begin(session);
      ASSERT_EQ(S_OK, session.Execute("INSERT INTO T VALUES (2, 'b')", IID_NULL, nullptr)) << way.name;
    }
    EXPECT_TRUE(WritableAtOnce(db.dir.HostFile("db.mdb"))) << way.name;
    EXPECT_EQ("1", db.QueryText("SELECT count(*) FROM T")) << way.name;
    JetTestSession next(db.FilePathGbk());
    ASSERT_EQ(S_OK, next.opened);
    EXPECT_EQ("1", Value(next, "SELECT count(*) FROM T")) << way.name;
    TestComPtr<ITransactionLocal> transaction;
    ASSERT_EQ(S_OK, next.Commands()->QueryInterface(IID_ITransactionLocal, transaction.OutVoid()));
    EXPECT_EQ(S_OK, transaction->StartTransaction(ISOLATIONLEVEL_READCOMMITTED, 0, nullptr, nullptr)) << way.name;
  }
}

}  // namespace
