// Every code table of the design database read through Hollis with the main plug-in's descriptor gives, byte for
// byte, the records that the sqlite3 C API reads from the same file.
#include "CodeTables.h"
#include "DbTestSupport.h"
#include "TableReaders.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CodeTableTest : public DbTest, public ::testing::WithParamInterface<const Tw_Table_Desc*> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    std::ifstream source(VALMO_PROGRAM_DIR "/support/TwDb.mdb", std::ios::binary);
    ASSERT_TRUE(source) << "the design database has not been built";
    std::stringstream bytes;
    bytes << source.rdbuf();
    dir.Write("TwDb.mdb", bytes.str());
  }
};

TEST_P(CodeTableTest, HollisReadsWhatTheFileHolds) {
  const Tw_Table_Desc& table = *GetParam();
  std::vector<char> direct;
  sqlite3* file = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(dir.HostFile("TwDb.mdb").c_str(), &file, SQLITE_OPEN_READONLY, nullptr));
  const bool readDirect = ReadWithSqlite(file, table, direct);
  sqlite3_close(file);
  ASSERT_TRUE(readDirect);
  ASSERT_FALSE(direct.empty()) << "the sample catalogue fills every code table";

  std::unique_ptr<CValmoDataBase> db = Open("TwDb.mdb");
  ASSERT_TRUE(db);
  std::vector<char> hollis;
  ASSERT_TRUE(ReadWithHollis(*db, table, hollis));
  EXPECT_EQ(direct.size() / RecordSize(table), hollis.size() / RecordSize(table));
  EXPECT_TRUE(direct == hollis);
}

std::string TableName(const ::testing::TestParamInfo<const Tw_Table_Desc*>& info) { return info.param->szTableName; }

INSTANTIATE_TEST_SUITE_P(SampleCatalogue, CodeTableTest, ::testing::ValuesIn(g_CodeTableDescs), TableName);

}  // namespace
