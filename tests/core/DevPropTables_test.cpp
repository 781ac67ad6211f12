// The per-device property tables, named by the device's catalogue ID: reading names and values, adding rows (and
// the table when it is missing), deleting rows by name, and names that cannot address a table.
#include <gtest/gtest.h>

#include <string>

#include "CodeTableTestSupport.h"
#include "CodeTables.h"
#include "DevPropTables.h"

namespace {

// Checks the property functions from two sides: the rows in the database, read by SQL through Dump
// and Query, and the shared map g_DevPropTblMap, which loading and writing fill. The map holds one
// table at a time, so records are looked up right after the call they belong to. Most counts start
// from the fixture's table 7, which begins with two rows. Rows put in by Exec bypass the property
// functions, which shows when a CValmoDevPropTblScope keeps serving what it has read.
typedef CodeTableTest DevPropTableTest;

TEST_F(DevPropTableTest, NamesValuesAndLabelPlacesAreRead) {
  ASSERT_EQ(1, loadDevPropTbl("7"));
  ASSERT_EQ(2, g_DevPropTblMap.GetCount());
  ASSERT_NE(nullptr, g_DevPropTblMap.PLookup("端口数"));
  const tagTwDevPropDyn* record = g_DevPropTblMap.PLookup("安装位置")->value;
  EXPECT_STREQ("网络中心机房", record->PropValue);
  EXPECT_EQ(0.0, double(record->COORx));
  EXPECT_EQ(750.0, double(record->COORy));
  EXPECT_EQ(3, int(record->FONTID)) << "each label's place and font come with the value";

  // Had the second load added to the first, the map would hold at least three names: 端口数, 安装位置 and
  // 机柜.
  ASSERT_EQ(1, loadDevPropTbl("10"));
  EXPECT_EQ(2, g_DevPropTblMap.GetCount()) << "the map holds one table";
  EXPECT_NE(nullptr, g_DevPropTblMap.PLookup("机柜"));
}

TEST_F(DevPropTableTest, MissingTableOrNameTooLongReadsNothing) {
  // The map is filled first, so the count of 0 further down shows that a failed load empties it.
  ASSERT_EQ(1, loadDevPropTbl("7"));
  EXPECT_EQ(0, loadDevPropTbl("99"));
  EXPECT_EQ(0, g_DevPropTblMap.GetCount());
  const std::string columns =
      " (PropName VARCHAR(49), PropValue VARCHAR(49), COORx FLOAT, COORy FLOAT, FONTID INTEGER)";
  // Both tables exist, so the refusal of the 24-byte name is due to its length; the 23-byte name
  // is what a cut would have left.
  Exec("CREATE TABLE [123456789012345678901234]" + columns);
  Exec("CREATE TABLE [12345678901234567890123]" + columns);
  EXPECT_EQ(0, loadDevPropTbl("123456789012345678901234")) << "24 bytes: refused, not cut to another table";
  EXPECT_EQ(1, loadDevPropTbl("12345678901234567890123"));
}

TEST_F(DevPropTableTest, RowIsAddedToAnExistingTable) {
  ASSERT_EQ(1, writeDevPropTblRow("7", "颜色", "白色", 1.5, -2.25, 3));
  // The write passes five values; the table's sixth column stays null.
  EXPECT_EQ("颜色|白色|1.5|-2.25|3|<null>", Dump("SELECT * FROM [7] WHERE PropName = '颜色'"));
  EXPECT_EQ("3", Query("SELECT COUNT(*) FROM [7]"));
  ASSERT_NE(nullptr, g_DevPropTblMap.PLookup("颜色"));
  const tagTwDevPropDyn* record = g_DevPropTblMap.PLookup("颜色")->value;
  EXPECT_STREQ("白色", record->PropValue);
  EXPECT_EQ(1.5, double(record->COORx));
  EXPECT_EQ(-2.25, double(record->COORy));
  EXPECT_EQ(3, int(record->FONTID));
}

TEST_F(DevPropTableTest, MissingTableIsCreated) {
  ASSERT_EQ(1, writeDevPropTblRow("42", "高度", "1U", 0, 400, 1));
  EXPECT_EQ("高度|1U|0.0|400.0|1", Dump("SELECT * FROM [42]"));
  EXPECT_STREQ("1U", g_DevPropTblMap.PLookup("高度")->value->PropValue);
}

// Creating a table drops it first: a table that cannot be read for another reason keeps its rows.
TEST_F(DevPropTableTest, TableUnreadableForAnotherReasonIsKept) {
  // The table exists but lacks PropValue and the columns after it, so reading it fails without its
  // being missing.
  Exec("CREATE TABLE [43] (PropName VARCHAR(49), Other INTEGER); INSERT INTO [43] VALUES ('旧', 1);");
  EXPECT_EQ(0, writeDevPropTblRow("43", "高度", "1U", 0, 0, 1));
  EXPECT_EQ("旧|1", Dump("SELECT * FROM [43]"));
  EXPECT_EQ(0, g_DevPropTblMap.GetCount());
}

TEST_F(DevPropTableTest, LongTextsAreCutAtAWholeCharacterAndLongTableNamesRefused) {
  // 48 letters and a character of two bytes or more pass 49 bytes; a cut by bytes alone would
  // leave part of a character at the end.
  const std::string value = std::string(48, 'v') + "中";
  ASSERT_EQ(1, writeDevPropTblRow("7", "备注", value.c_str(), 0, 0, 0));
  EXPECT_EQ(std::string(48, 'v'), Query("SELECT PropValue FROM [7] WHERE PropName = '备注'"));
  EXPECT_EQ(0, writeDevPropTblRow("123456789012345678901234", "备注", "x", 0, 0, 0));
  // The 23-character prefix would find a table under the full name as well as under a cut one.
  EXPECT_EQ("<none>", Query("SELECT name FROM sqlite_master WHERE name LIKE '12345678901234567890123%'"));
}

TEST_F(DevPropTableTest, RowsAreDeletedByName) {
  ASSERT_EQ(1, deleteDevPropTblRow("7", "端口数"));
  EXPECT_EQ("安装位置", Dump("SELECT PropName FROM [7]"));
  EXPECT_EQ(1, deleteDevPropTblRow("7", "端口数")) << "no such row: nothing to do";
  EXPECT_EQ("安装位置", Dump("SELECT PropName FROM [7]"));
  EXPECT_EQ(0, deleteDevPropTblRow("99", "端口数"));
}

// Within one placement a table is read once: a row another program adds meanwhile is seen by the next placement;
// rows the system itself adds or deletes, and a table it creates, are seen at once.
TEST_F(DevPropTableTest, PlacementReadsEachTableOnceAndNeverServesWhatItChanged) {
  const std::string columns =
      " (PropName VARCHAR(49), PropValue VARCHAR(49), COORx FLOAT, COORy FLOAT, FONTID INTEGER)";
  {
    CValmoDevPropTblScope placement;
    // Both answers, found and missing, are fetched before the changes from outside, so the scope
    // has something to hold on to.
    ASSERT_EQ(1, loadDevPropTbl("7"));
    EXPECT_EQ(0, loadDevPropTbl("99"));
    Exec("INSERT INTO [7] (PropName, PropValue, COORx, COORy, FONTID) VALUES ('外来', 'x', 0, 0, 1)");
    Exec("CREATE TABLE [99]" + columns);
    ASSERT_EQ(1, loadDevPropTbl("7"));
    EXPECT_EQ(2, g_DevPropTblMap.GetCount()) << "read once for the placement";
    EXPECT_EQ(0, loadDevPropTbl("99")) << "a missing table too";
    {
      CValmoDevPropTblScope nested;
      ASSERT_EQ(1, loadDevPropTbl("7"));
      EXPECT_EQ(2, g_DevPropTblMap.GetCount()) << "a nested scope is the same placement";
    }
    ASSERT_EQ(1, writeDevPropTblRow("7", "颜色", "白色", 0, 0, 3));
    ASSERT_EQ(1, loadDevPropTbl("7"));
    // Two rows at the start, 外来 from outside and 颜色 make 4.
    EXPECT_EQ(4, g_DevPropTblMap.GetCount()) << "a table the system changed is read again";
    EXPECT_NE(nullptr, g_DevPropTblMap.PLookup("外来"));
    ASSERT_EQ(1, deleteDevPropTblRow("7", "颜色"));
    ASSERT_EQ(1, loadDevPropTbl("7"));
    EXPECT_EQ(nullptr, g_DevPropTblMap.PLookup("颜色"));
    ASSERT_EQ(1, writeDevPropTblRow("42", "高度", "1U", 0, 400, 1));
    ASSERT_EQ(1, loadDevPropTbl("42"));
    EXPECT_EQ(1, g_DevPropTblMap.GetCount()) << "a table the system created";
  }
  Exec("INSERT INTO [7] (PropName, PropValue, COORx, COORy, FONTID) VALUES ('次日', 'y', 0, 0, 1)");
  ASSERT_EQ(1, loadDevPropTbl("7"));
  EXPECT_NE(nullptr, g_DevPropTblMap.PLookup("次日")) << "the next placement reads the database anew";
  // Table 99 was created without rows, so 1 tells that it could be read, not that it holds
  // anything.
  EXPECT_EQ(1, loadDevPropTbl("99")) << "and finds the table made meanwhile";
}

}  // namespace
