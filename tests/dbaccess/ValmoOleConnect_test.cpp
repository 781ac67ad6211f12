// Tests of the OLE DB connection on real database files: commands and existence tests, texts too long for the
// provider, reconnecting and handing a connection over, table structure and schema rowsets, and the data-link dialog.
#include "DbTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The path stands in double quotes so that a semicolon in it does not end the Data Source value.
std::string InitString(const std::string& windowsPath) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + windowsPath + "\";";
}

// Works on the bare connection with its own initialisation string, so neither the static settings
// nor the failure message of the accessor takes part.
class ConnectTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec(TEST_SCHEMA TEST_WIRES);
    ASSERT_EQ(S_OK, db.Connect(InitString(dir.WindowsFile("test.mdb")).c_str()));
  }

  CValmoOleDatabase db;
};

TEST_F(ConnectTest, CommandsRunAndExistenceIsAPositiveCodeWhenNothingMatches) {
  EXPECT_EQ(S_OK, db.ExecuteCommand("INSERT INTO Wire (Name, Count) VALUES ('跳线', 1)"));
  EXPECT_EQ("1", Query("SELECT Count FROM Wire WHERE Name = '跳线'"));
  EXPECT_EQ(S_OK, db.ExecuteCommand("SELECT Name FROM Wire WHERE Count > 100")) << "rows or not, a SELECT runs";
  EXPECT_EQ(S_OK, db.IsQueryExist("SELECT Name FROM Wire WHERE Count = 1"));
  // No match is a positive code and a bad statement a negative one, so the three outcomes can be
  // told apart.
  EXPECT_EQ(DB_S_ENDOFROWSET, db.IsQueryExist("SELECT Name FROM Wire WHERE Count > 100"));
  EXPECT_LT(db.ExecuteCommand("SELECT Missing FROM Nowhere"), 0);
  EXPECT_LT(db.ExecuteCommand(""), 0);
}

TEST_F(ConnectTest, TextTooLongForTheProviderFailsInsteadOfBeingCut) {
  struct Case {
    size_t padding;
    bool fits;
  };
  // "INSERT INTO Wire (Name) VALUES ('" is 33 characters, "')" two more, and the terminator one.
  const Case cases[] = {{VALMO_SQL_CHARS - 36, true}, {VALMO_SQL_CHARS - 35, false}};
  for (const Case& c : cases) {
    std::string name(c.padding, 'x');
    std::string sql = "INSERT INTO Wire (Name) VALUES ('" + name + "')";
    HRESULT hr = db.ExecuteCommand(sql.c_str());
    EXPECT_EQ(c.fits ? S_OK : VALMO_E_TEXTTOOLONG, hr) << c.padding;
    // The refused statement must not have run at all, so no row of that length is found.
    EXPECT_EQ(c.fits ? name : "<none>",
              Query("SELECT Name FROM Wire WHERE length(Name) = " + std::to_string(c.padding)));
  }
  // The path alone fills the limit, so with the provider's name in front the string is certainly
  // too long.
  std::string longPath(VALMO_INITSTRING_CHARS, 'a');
  EXPECT_EQ(VALMO_E_TEXTTOOLONG, db.Connect(InitString(longPath).c_str()));
  // The connection made in SetUp is gone as well: a Connect that fails does not fall back on the
  // earlier one.
  EXPECT_EQ(0, db.IsConnected());
}

TEST_F(ConnectTest, ASecondConnectDropsTheFirst) {
  // Holds a table that test.mdb lacks and has no Wire, so the two queries below tell which file is
  // connected.
  Exec("CREATE TABLE Other (X INTEGER); INSERT INTO Other VALUES (7);", "other.mdb");
  ASSERT_EQ(S_OK, db.Connect(InitString(dir.WindowsFile("other.mdb")).c_str()));
  EXPECT_EQ(S_OK, db.IsQueryExist("SELECT X FROM Other"));
  EXPECT_LT(db.IsQueryExist("SELECT Name FROM Wire"), 0);

  EXPECT_LT(db.Connect(InitString(dir.WindowsFile("missing.mdb")).c_str()), 0);
  EXPECT_EQ(0, db.IsConnected()) << "a failed connect keeps nothing";
  EXPECT_EQ(nullptr, db.m_pCreateSession);
}

TEST_F(ConnectTest, AConnectionIsHandedOverNotShared) {
  CValmoOleDatabase taken(std::move(db));
  EXPECT_EQ(0, db.IsConnected());
  // An object whose connection was taken answers with an error and can still be called.
  EXPECT_EQ(E_POINTER, db.ExecuteCommand("SELECT Name FROM Wire"));
  EXPECT_EQ(S_OK, taken.IsQueryExist("SELECT Name FROM Wire"));

  CValmoOleDatabase again;
  // Assignment hands over in the same way as construction: the source is left unconnected.
  again = std::move(taken);
  EXPECT_EQ(0, taken.IsConnected());
  EXPECT_EQ(S_OK, again.IsQueryExist("SELECT Name FROM Wire"));
  again.CloseConnect();
  EXPECT_EQ(0, again.IsConnected());
}

TEST_F(ConnectTest, ProviderAndLoginPropertiesConnectToo) {
  CValmoOleDatabase byProvider;
  std::string path = dir.WindowsFile("test.mdb");
  ASSERT_EQ(S_OK, byProvider.Connect("Microsoft.Jet.OLEDB.4.0", path.c_str(), "", "Admin", ""));
  EXPECT_EQ(S_OK, byProvider.IsQueryExist("SELECT Name FROM Wire"));
  // Called on an object that is already connected. The unknown provider fails the call.
  EXPECT_LT(byProvider.Connect("No.Such.Provider", path.c_str(), "", "", ""), 0);
  // A login text too long to convert whole fails the connect instead of logging in with an empty one.
  const std::string longUser(VALMO_INITSTRING_CHARS, 'u');
  EXPECT_EQ(VALMO_E_TEXTTOOLONG, byProvider.Connect("Microsoft.Jet.OLEDB.4.0", path.c_str(), "", longUser.c_str(), ""));
  EXPECT_EQ(0, byProvider.IsConnected());
}

TEST_F(ConnectTest, TableStructureAndRawRowsets) {
  // GetTableStructure is given no array size, so the caller has to provide room for all columns;
  // Wire needs four of these eight.
  Tw_Field_Desc fields[8];
  std::memset(fields, 0, sizeof(fields));
  ASSERT_EQ(4, db.GetTableStructure("Wire", fields));
  EXPECT_STREQ("Name", fields[0].szFieldName);
  EXPECT_EQ(DBTYPE_WSTR, fields[0].wType);
  // The size is in bytes: 49 characters of two bytes each make 98.
  EXPECT_EQ(49 * 2, fields[0].wSize);
  EXPECT_EQ(DBTYPE_R8, fields[2].wType);
  EXPECT_EQ(DBTYPE_I4, fields[3].wType);
  // An unknown table gives -1, so a result must be checked before it is used as a column count.
  EXPECT_EQ(-1, db.GetTableStructure("Nowhere", fields));

  IRowset* raw = nullptr;
  ASSERT_EQ(S_OK, db.OpenRowset("Wire", &raw));
  CValmoOleRowset rowset;
  // The rowset keeps a reference of its own, so the one from OpenRowset has to be released here
  // and the rowset still works afterwards.
  ASSERT_EQ(S_OK, rowset.Initialize(raw));
  raw->Release();
  EXPECT_EQ(3, rowset.GetRowCount());
}

TEST_F(ConnectTest, SchemaRowsetListsTablesForTheKnownKinds) {
  CValmoOleRowset rowset;
  // A kind that is not supported is answered with S_FALSE, a success code, and leaves no rowset;
  // only S_OK means that there is something to read.
  EXPECT_EQ(S_FALSE, db.GetSchemaRowset(4, &rowset));
  EXPECT_EQ(nullptr, rowset.m_pRowset);
  ASSERT_EQ(S_OK, db.GetSchemaRowset(VALMO_SCHEMA_TABLES, &rowset));
  int nameColumn = rowset.GetColumnIndex("TABLE_NAME");
  ASSERT_LE(0, nameColumn);
  std::string names;
  for (HRESULT hr = rowset.MoveFirst(1); hr == S_OK; hr = rowset.MoveNext(1)) {
    // The size must include the terminator, because the buffer gets no spare byte and is read as a
    // C string.
    std::vector<char> name((size_t)rowset.GetColumnStringSize(nameColumn));
    rowset.GetColumnString(nameColumn, name.data());
    // The separator after each name lets the search for "Wire;" reject a longer name that merely
    // begins with Wire.
    names += std::string(name.data()) + ";";
  }
  EXPECT_NE(std::string::npos, names.find("Wire;")) << names;
  EXPECT_NE(std::string::npos, names.find("Doc;")) << names;
}

TEST_F(ConnectTest, TheDataLinkDialogEndsAsACancel) {
  // With nobody to answer the dialog it counts as cancelled, which is a failure here and leaves
  // the object unconnected.
  EXPECT_LT(db.SelectConnect(NULL), 0);
  EXPECT_EQ(0, db.IsConnected());
  char initString[4096] = "unchanged";
  EXPECT_EQ(0, SelectDataSource(NULL, initString));
  char parts[5][64];
  // Filled without any terminator, so an empty string afterwards proves that each of the five
  // buffers was written even though the dialog was cancelled.
  std::memset(parts, 'x', sizeof(parts));
  EXPECT_EQ(0, SelectDataSource(NULL, parts[0], parts[1], parts[2], parts[3], parts[4]));
  for (const char* part : parts) EXPECT_STREQ("", part);
}

}  // namespace
