// Tests against the design database of the installation (a copy of support\TwDb.mdb): code tables read through the
// descriptors the main plug-in uses, packed reals, a per-device property table, the identity query of the
// catalogue and the buffers the command reader needs.
#include "CodeTables.h"
#include "DbTestSupport.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the accessor against a copy of the design database and checks its results against Query,
// which reads the same file through sqlite3. The fixture's SetUp copies the file into the test's
// own folder and opens the copy, so inserts, updates and deletes do not reach the installed
// database. Rows are read either into packed records, whose values are then taken out by byte
// offset, or column by column from the rowset.
const char* const kDesignDatabase = VALMO_PROGRAM_DIR "/support/TwDb.mdb";

template <typename T>
T At(const std::vector<char>& record, size_t offset) {
  // The bytes are copied because packed fields need not be aligned: a double at offset 54 could
  // not be read portably through a cast pointer.
  T value;
  std::memcpy(&value, record.data() + offset, sizeof(T));
  return value;
}

class DesignDatabaseTest : public DbTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, so that COM is initialised before Open makes the accessor.
    DbTest::SetUp();
    std::ifstream source(kDesignDatabase, std::ios::binary);
    // GTEST_SKIP returns from SetUp and the test body is then not run, so no test meets the null
    // db.
    if (!source) GTEST_SKIP() << "the design database has not been built: " << kDesignDatabase;
    std::stringstream bytes;
    bytes << source.rdbuf();
    dir.Write("TwDb.mdb", bytes.str());
    db = Open("TwDb.mdb");
    ASSERT_TRUE(db);
  }

  // The text is pasted in after FROM, so a caller may add a WHERE clause to the table name.
  std::string Count(const std::string& table) { return Query("SELECT COUNT(*) FROM " + table, "TwDb.mdb"); }

  std::unique_ptr<CValmoDataBase> db;
};

TEST_F(DesignDatabaseTest, CodeTablesReadEveryRowAsTheLoadersDo) {
  std::vector<char> record(50 + 255, 0);  // criteria empty: every row comes back
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->GetRowset(record.data(), &g_LoopIdDesc, &rowset));
  int rows = 0;
  for (HRESULT hr = rowset.MoveFirst(1); hr == S_OK; hr = rowset.MoveNext(1), ++rows) {
    char code[256];
    char desc[256];
    // GetColumnString is given no buffer length, so the size is checked before the copy.
    ASSERT_LE(rowset.GetColumnStringSize(1), (int)sizeof(desc));
    rowset.GetColumnString(0, code);
    rowset.GetColumnString(1, desc);
    EXPECT_EQ(Query("SELECT [Desc] FROM LoopId WHERE Code = '" + std::string(code) + "'", "TwDb.mdb"), desc);
    EXPECT_STREQ(code, record.data()) << "the record holds the same row";
  }
  // The loop ends on any result other than S_OK, so this comparison is what reveals a read that
  // stopped early.
  EXPECT_EQ(Count("LoopId"), std::to_string(rows));
}

// The all-column binding packs the row (here a bookmark and a 255-byte name); the statuses that follow it must
// still be aligned for ULONG.
TEST_F(DesignDatabaseTest, StatusesAfterAnOddSizedPackedRowAreAligned) {
  std::ifstream file(VALMO_TEST_SOURCE_DIR "/dbaccess/fixtures/sql-misaligned-status.sql");
  std::string sql;
  std::getline(file, sql);
  // A fixture file that cannot be read leaves the text empty and is caught here as well.
  ASSERT_EQ("SELECT Name FROM DevSet", sql);
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset(sql.c_str(), &rowset, 0, 0, NULL, NULL, (const Tw_Field_Desc*)NULL));
  ASSERT_NE(nullptr, rowset.m_pStatus);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(rowset.m_pStatus) % alignof(ULONG));
  int rows = 0;
  for (HRESULT hr = rowset.MoveFirst(1); hr == S_OK; hr = rowset.MoveNext(1), ++rows) {
    // Column 0 is the bookmark, so Name and its status have index 1.
    EXPECT_EQ((ULONG)DBSTATUS_S_OK, rowset.m_pStatus[1]);
    char name[256];
    rowset.GetColumnString(1, name);
    EXPECT_EQ(name, Query("SELECT Name FROM DevSet WHERE Name = '" + std::string(name) + "'", "TwDb.mdb"));
  }
  EXPECT_EQ(Count("DevSet"), std::to_string(rows));
}

TEST_F(DesignDatabaseTest, PackedRealsAreReadAtTheirOffsets) {
  // The record is 74 bytes end to end: a LONG at 0, a text at 4, doubles at 54 and 62, and a LONG
  // at 70. A struct with natural alignment would have its doubles at 56 and 64.
  std::vector<char> record(4 + 50 + 8 + 8 + 4, 0);
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->GetRowset(record.data(), &g_DevStateDesc, " WHERE ID = 2", &rowset));
  ASSERT_EQ(S_OK, rowset.MoveFirst(1));
  EXPECT_EQ(2, At<LONG>(record, 0));
  EXPECT_EQ("利旧", std::string(record.data() + 4));
  EXPECT_DOUBLE_EQ(0.0, At<double>(record, 54));
  EXPECT_DOUBLE_EQ(-1800.0, At<double>(record, 62));
  EXPECT_EQ(3, At<LONG>(record, 70));

  // A per-device property table named by the device's ID.
  const Tw_Table_Desc table7 = {"7", 5, 5, g_DevPropDynFields};
  std::vector<char> prop(50 + 50 + 8 + 8 + 4, 0);
  CValmoOleRowset props;
  ASSERT_EQ(S_OK, db->GetRowset(prop.data(), &table7, &props));
  EXPECT_EQ(2, props.GetRowCount());
  ASSERT_EQ(S_OK, props.MoveFirst(1));
  std::string name = prop.data();
  // The value starts at 108, after two texts of 50 bytes and a double. It is looked up by the name
  // just read, so it does not matter which of the two rows comes first.
  EXPECT_DOUBLE_EQ(std::stod(Query("SELECT COORy FROM [7] WHERE PropName = '" + name + "'", "TwDb.mdb")),
                   At<double>(prop, 108));
}

TEST_F(DesignDatabaseTest, WireTypesInsertOnceAndAreUpdatedByName) {
  // Fields are 255 bytes apart: the name is at 0 and the type at 255, and the rest stay empty.
  std::vector<char> record(6 * 255, 0);
  std::strcpy(record.data(), "测试线");
  std::strcpy(record.data() + 255, "Continuous");
  ASSERT_EQ(S_OK, db->Insert(record.data(), &g_DevSetDesc));
  EXPECT_EQ("Continuous", Query("SELECT Type FROM DevSet WHERE Name = '测试线'", "TwDb.mdb"));
  EXPECT_LT(db->Insert(record.data(), &g_DevSetDesc), 0) << "the name is the table's primary key";
  std::strcpy(record.data() + 255, "DOT2");
  ASSERT_EQ(S_OK, db->SetFromKey(record.data(), &g_DevSetDesc)) << "the name is the descriptor's key";
  EXPECT_EQ("DOT2", Query("SELECT Type FROM DevSet WHERE Name = '测试线'", "TwDb.mdb"));
  // The count of 1 relies on the design database having no DOT2 row before the test.
  EXPECT_EQ(Count("DevSet WHERE Type = 'DOT2'"), "1") << "no other row was written";
  ASSERT_EQ(S_OK, db->Delete(record.data(), &g_DevSetDesc));
  EXPECT_EQ("<none>", Query("SELECT Type FROM DevSet WHERE Name = '测试线'", "TwDb.mdb"));
}

TEST_F(DesignDatabaseTest, CatalogueMaximumAndCommandColumnsAsText) {
  CValmoOleRowset maximum;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("select MAX(id) from InDoorDevTbl", &maximum, 0, 0, NULL, NULL,
                                       (const Tw_Field_Desc*)NULL));
  ASSERT_EQ(S_OK, maximum.MoveFirst(1));
  // The text is read back as a C string, so the reported size has to include the terminator.
  std::vector<char> text((size_t)maximum.GetColumnStringSize(0));
  maximum.GetColumnString(0, text.data());
  EXPECT_EQ(Query("SELECT MAX(ID) FROM InDoorDevTbl", "TwDb.mdb"), text.data());

  CValmoOleRowset commands;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("select [name],[BlockName],[GroupName] from S_Command", &commands, 0, 0, NULL,
                                       NULL, (const Tw_Field_Desc*)NULL));
  ASSERT_EQ(S_OK, commands.MoveFirst(1));
  // Three selected columns and the bookmark make 4, which is why the first selected one has index
  // 1 below.
  EXPECT_EQ(4, commands.m_nColumns) << "the bookmark comes first";
  EXPECT_EQ(1, commands.GetColumnIndex("name"));
  EXPECT_EQ(Count("S_Command"), std::to_string(commands.GetRowCount()));
}

}  // namespace
