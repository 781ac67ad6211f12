// Connecting to the design database through the service component and the Jet provider: the initialisation string,
// files that are missing or not databases, the account, the data-link dialog.
#include <gtest/gtest.h>
#include <pftext.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "JetTestDb.h"

namespace {

// Every database made from this starts with exactly one row. That gives the file-opening test its
// single name, and the lock test its final count of 3 after two more inserts.
const char kConnectionSchema[] = "CREATE TABLE T (id INTEGER, name VARCHAR(20)); INSERT INTO T VALUES (1, 'a');";

// Asks the data source for its path property through IDBProperties. This works before Initialize,
// so a test can check how a string was parsed without the file existing. The result is in the ANSI
// code page, to compare with the narrow literals of the cases.
std::string DataSourceOf(IDBInitialize* source) {
  TestComPtr<IDBProperties> properties;
  EXPECT_EQ(S_OK, source->QueryInterface(IID_IDBProperties, properties.OutVoid()));
  DBPROPID id = DBPROP_INIT_DATASOURCE;
  DBPROPIDSET wanted{&id, 1, DBPROPSET_DBINIT};
  ULONG count = 0;
  DBPROPSET* sets = nullptr;
  EXPECT_EQ(S_OK, properties->GetProperties(1, &wanted, &count, &sets));
  // The text is copied first, because clearing the variant frees the BSTR. The property array is
  // then freed before the set array, which holds the only pointer to it. Both arrays were
  // allocated by the provider and belong to the caller.
  std::string value = PfWideToAnsi(sets[0].rgProperties[0].vValue.bstrVal);
  VariantClear(&sets[0].rgProperties[0].vValue);
  CoTaskMemFree(sets[0].rgProperties);
  CoTaskMemFree(sets);
  return value;
}

// Creates a data source from the string but leaves it uninitialised, so no database is opened
// here. Failures are returned rather than asserted, since some tests expect them. The pointer
// behind source must be null on entry: GetDataSource reads it too, and would apply the string to
// an object already there.
HRESULT MakeDataSource(const std::string& initString, IDBInitialize** source) {
  TestComPtr<IDataInitialize> init;
  HRESULT hr =
      CoCreateInstance(CLSID_MSDAINITIALIZE, nullptr, CLSCTX_INPROC_SERVER, IID_IDataInitialize, init.OutVoid());
  if (FAILED(hr)) return hr;
  std::u16string wide = TestWide(initString);
  return init->GetDataSource(nullptr, CLSCTX_INPROC_SERVER, wide.c_str(), IID_IDBInitialize,
                             reinterpret_cast<IUnknown**>(source));
}

TEST(JetConnection, OpensTheFileTheAccessorNames) {
  JetTestDb db(kConnectionSchema);
  JetTestSession session(db.FilePathGbk());
  ASSERT_EQ(S_OK, session.opened);
  TestComPtr<IRowset> rows;
  ASSERT_EQ(S_OK, session.Execute("SELECT name FROM T", IID_IRowset, rows.OutUnknown()));
  // One row shows that the schema's own file was opened. A new, empty database would have no table
  // T, and Execute would already have failed.
  EXPECT_EQ(1u, ReadAllText(rows.Get()).size());
}

TEST(JetConnection, ReadsQuotedValuesOfTheInitialisationString) {
  // Quotes let a value contain semicolons, and a doubled quote of the enclosing kind stands for
  // one: 'it''s' becomes it's. Keywords and the provider name ignore case, blanks around an
  // unquoted value are dropped, and the last semicolon may be missing.
  struct Case {
    const char* initString;
    const char* dataSource;
  } cases[] = {
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"Z:\\a b\\x;y.mdb\";", "Z:\\a b\\x;y.mdb"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source='Z:\\it''s.mdb'", "Z:\\it's.mdb"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"say \"\"hi\"\".mdb\";User ID=Admin", "say \"hi\".mdb"},
      {" provider = microsoft.jet.oledb.4.0 ; data source =  Z:\\plain.mdb  ;", "Z:\\plain.mdb"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"Z:\\设计\\库.mdb\"", "Z:\\设计\\库.mdb"},
  };
  for (const Case& c : cases) {
    TestComPtr<IDBInitialize> source;
    ASSERT_EQ(S_OK, MakeDataSource(c.initString, source.Out())) << c.initString;
    EXPECT_EQ(c.dataSource, DataSourceOf(source.Get())) << c.initString;
  }
}

TEST(JetConnection, RejectsMalformedStringsAndUnknownProviders) {
  // The first string never closes its quote. The second is well formed, so it can fail only on its
  // provider.
  const char* cases[] = {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"Z:\\open.mdb",
                         "Provider=No.Such.Provider;Data Source=x.mdb"};
  for (const char* initString : cases) {
    TestComPtr<IDBInitialize> source;
    EXPECT_TRUE(FAILED(MakeDataSource(initString, source.Out()))) << initString;
    // A failure must leave the pointer null, so that the smart pointer has nothing to release.
    EXPECT_EQ(nullptr, source.Get());
  }
}

TEST(JetConnection, FailsOnAMissingFileWithoutCreatingIt) {
  TempDir dir;
  TestComPtr<IDBInitialize> source;
  // Here the folder is missing as well as the file; the second attempt lacks only the file.
  HRESULT hr = OpenDataSource(AccessorInitString(dir.WindowsFile("support\\TwDb.mdb")), source.Out());
  EXPECT_TRUE(FAILED(hr));
  hr = OpenDataSource(AccessorInitString(dir.WindowsFile("TwDb.mdb")), source.Out());
  EXPECT_TRUE(FAILED(hr));
  // SQLite's plain open creates an absent file, so a provider that opened with the defaults would
  // leave an empty database behind. These checks would catch it.
  EXPECT_FALSE(dir.Exists("TwDb.mdb"));
  EXPECT_FALSE(dir.Exists("support"));
}

TEST(JetConnection, FailsOnAFileThatIsNotADatabase) {
  TempDir dir;
  dir.Write("TwDb.mdb", "Standard Jet DB but not really");
  TestComPtr<IDBInitialize> source;
  EXPECT_TRUE(FAILED(OpenDataSource(AccessorInitString(dir.WindowsFile("TwDb.mdb")), source.Out())));
  // Failing is not enough: the contents must also survive byte for byte, or a mistyped path could
  // cost the user a file.
  EXPECT_EQ("Standard Jet DB but not really", dir.Read("TwDb.mdb"));
}

TEST(JetConnection, KnowsOnlyTheAdminAccountWithoutPassword) {
  JetTestDb db(kConnectionSchema);
  // The closing semicolon lets each account be appended as it is; the empty one adds nothing and
  // tests the defaults.
  std::string base = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + db.FilePathGbk() + "\";";
  // Each refusal has one cause: the third case has the right name with a password, the fourth an
  // empty password with the wrong name. The second shows that the name's case does not matter.
  struct Case {
    std::string account;
    bool opens;
  } cases[] = {{"", true},
               {"User ID=admin;Password=", true},
               {"User ID=Admin;Password=secret", false},
               {"User ID=Someone;Password=", false}};
  for (const Case& c : cases) {
    TestComPtr<IDBInitialize> source;
    EXPECT_EQ(c.opens, SUCCEEDED(OpenDataSource(base + c.account, source.Out()))) << c.account;
  }
}

TEST(JetConnection, GivesSessionsOnlyOnceInitialised) {
  JetTestDb db(kConnectionSchema);
  TestComPtr<IDBInitialize> source;
  ASSERT_EQ(S_OK, MakeDataSource(AccessorInitString(db.FilePathGbk()), source.Out()));
  TestComPtr<IDBCreateSession> sessions;
  // Without an open database there is nothing to make a session on, so the interface is refused
  // until Initialize succeeds. The same object grants it below.
  EXPECT_EQ(E_NOINTERFACE, source->QueryInterface(IID_IDBCreateSession, sessions.OutVoid()));
  ASSERT_EQ(S_OK, source->Initialize());
  // A second Initialize is reported as an error but does not undo the first: the query after it
  // still succeeds.
  EXPECT_EQ(DB_E_ALREADYINITIALIZED, source->Initialize());
  EXPECT_EQ(S_OK, source->QueryInterface(IID_IDBCreateSession, sessions.OutVoid()));
}

TEST(JetConnection, WritesTheInitialisationStringBack) {
  JetTestDb db(kConnectionSchema);
  TestComPtr<IDBInitialize> source;
  ASSERT_EQ(S_OK, OpenDataSource(AccessorInitString(db.FilePathGbk()), source.Out()));
  TestComPtr<IDataInitialize> init;
  ASSERT_EQ(S_OK,
            CoCreateInstance(CLSID_MSDAINITIALIZE, nullptr, CLSCTX_INPROC_SERVER, IID_IDataInitialize, init.OutVoid()));
  LPOLESTR text = nullptr;
  // The 1 asks for the password to be included, so that the string is complete enough to connect
  // with. The text is allocated for the caller, who copies it before freeing it.
  ASSERT_EQ(S_OK, init->GetInitializationString(source.Get(), 1, &text));
  std::string written = PfWideToAnsi(text);
  CoTaskMemFree(text);
  // Position 0 means the string starts with the provider, not merely that it contains it.
  EXPECT_EQ(0u, written.find("Provider=Microsoft.Jet.OLEDB.4.0;"));
  // The string opens the same file again.
  TestComPtr<IDBInitialize> again;
  EXPECT_EQ(S_OK, OpenDataSource(written, again.Out())) << written;
}

TEST(JetConnection, WaitsWhileAnotherProgramWritesTheFile) {
  JetTestDb db(kConnectionSchema);
  JetTestSession session(db.FilePathGbk());
  ASSERT_EQ(S_OK, session.opened);
  // A separate SQLite connection plays the other program. The session is opened before the lock is
  // taken, so only its INSERT has to wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(db.dir.HostFile("db.mdb").c_str(), &other));
  ASSERT_EQ(SQLITE_OK,
            sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO T VALUES (2, 'b')", nullptr, nullptr, nullptr));
  // The clock is read before the thread starts, so the commit comes at least 300 ms after this
  // moment. The limit of 250 ms below leaves some slack.
  auto start = std::chrono::steady_clock::now();
  std::thread writer([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(S_OK, session.Execute("INSERT INTO T VALUES (3, 'c')", IID_NULL, nullptr));
  auto waited = std::chrono::steady_clock::now() - start;
  // The thread still uses the other connection until it ends, so the join must come before the
  // close.
  writer.join();
  sqlite3_close(other);
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  // The schema's row, the other program's and the session's: neither write was lost.
  EXPECT_EQ("3", db.QueryText("SELECT count(*) FROM T"));
}

TEST(JetConnection, TheDataLinkDialogEndsAsCanceled) {
  TestComPtr<IDBPromptInitialize> prompt;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_DataLinks, nullptr, CLSCTX_INPROC_SERVER, IID_IDBPromptInitialize,
                                   prompt.OutVoid()));
  TestComPtr<IDBProperties> chosen;
  // Nobody is there to press a button, so the call has to return by itself. It reports what a
  // user's Cancel would, and callers must then expect no data source.
  EXPECT_EQ(DB_E_CANCELED, prompt->PromptDataSource(nullptr, nullptr, DBPROMPTOPTIONS_WIZARDSHEET, 0, nullptr, nullptr,
                                                    IID_IDBProperties, chosen.OutUnknown()));
  EXPECT_EQ(nullptr, chosen.Get());
}

}  // namespace
