// The code-table writers: the managed layers of the working drawing, wire types written back to DevSet, catalogue
// rows for new wire types and their IDs, and the wire annotation text.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CodeTableTestSupport.h"
#include "CodeTables.h"
#include "ValmoLayerOpr.h"

namespace {

// --- Managed layers ---

class ManagedLayerTest : public CodeTableTest {
 protected:
  // The layer's colour index, or -1 when the drawing has no such layer.
  int LayerColor(const char* name) {
    AcDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return -1;
    AcDbLayerTableRecord* layer = nullptr;
    // The outcome is kept so the table is closed whether or not the layer exists. An object left
    // open here could block a later open for write.
    const bool open = table->getAt(name, layer, AcDb::kForRead) == Acad::eOk;
    table->close();
    if (!open) return -1;
    const int color = layer->color().colorIndex();
    layer->close();
    return color;
  }

  // The map takes over the record and frees it when the entry is replaced or removed. Filling the
  // map by hand lets a test choose ids and isLoad values the sample does not have.
  static void AddLayerRecord(int id, const std::string& name, const char* isLoad) {
    tagTwLayerMgr* record = new tagTwLayerMgr;
    record->id = id;
    strcpy(record->layName, name.c_str());
    strcpy(record->isLoad, isLoad);
    g_LayerMgrMap.SetAt(id, record);
  }
};

TEST_F(ManagedLayerTest, SampleLayersAreCreatedInIdOrderAndExistingOnesKept) {
  // Made beforehand with colour 1, which is no multiple of ten, so recolouring by position would
  // be noticed.
  ASSERT_EQ(1, CValmoLayerOpr::CreateLayer("TW-设备", 1, db));
  ASSERT_EQ(1, loadLayerMgrMap());
  ASSERT_EQ(1, createManagedLayers());
  EXPECT_EQ(1, LayerColor("TW-设备")) << "an existing layer is left as it is";
  // The colour is ten times the position: 10 at position 1, 20 at position 2, and so on to 60 at
  // position 6.
  EXPECT_EQ(10, LayerColor("TW-数据线"));
  EXPECT_EQ(20, LayerColor("TW-语音线"));
  EXPECT_EQ(50, LayerColor("TWText"));
  EXPECT_EQ(60, LayerColor("TW-标注"));
  EXPECT_EQ(-1, LayerColor("TW-房间")) << "isLoad F";
}

// Positions count the layers to create in ascending id order; "F" takes no position, any other value does.
TEST_F(ManagedLayerTest, ColoursFollowThePositionWithinOneTo255) {
  // Ids go in from 60 down to 0, so ascending order has to come from the code and not from the
  // order of insertion. L58 is the "F" layer and L4 has an empty isLoad, which still counts as a
  // layer to create.
  for (int id = 60; id >= 0; id -= 2) AddLayerRecord(id, "L" + std::to_string(id), id == 58 ? "F" : id == 4 ? "" : "T");
  ASSERT_EQ(1, createManagedLayers());
  const struct {
    const char* layer;
    int color;
  } cases[] = {{"L0", 7}, {"L2", 10}, {"L4", 20}, {"L50", 250}, {"L52", 5}, {"L56", 25}, {"L58", -1}, {"L60", 35}};
  // L0 is at position 0, where ten times the position would be 0, not a plain colour, so 7 is
  // used. L50 is at position 25 and gets 250; L52 at 26 would be 260 and wraps by 255 to 5; L56 at
  // 28 gives 280 - 255 = 25. L60 is at 29, since L58 takes no position: 290 - 255 = 35. Had L58
  // counted, L60 would be 45.
  for (const auto& c : cases) EXPECT_EQ(c.color, LayerColor(c.layer)) << c.layer;
}

TEST_F(ManagedLayerTest, EmptyTableCreatesNothing) {
  // The set-up emptied the map and nothing was loaded, so 0 here means there was nothing to
  // create.
  EXPECT_EQ(0, createManagedLayers());
  EXPECT_EQ(-1, LayerColor("TW-设备"));
}

// --- Wire types written back ---

class SaveLeaderSetTest : public CodeTableTest {
 protected:
  // Sets the name, line type and a width of 0.4; the remaining texts stay empty, which is why the
  // saved row ends in "|||". The record is meant to be handed to the map, which frees it.
  static tagTwDevSet* Wire(const char* name, const char* type) {
    tagTwDevSet* record = new tagTwDevSet;
    strcpy(record->Name, name);
    strcpy(record->Type, type);
    strcpy(record->Wid, "0.4");
    return record;
  }
  // The rows the tests do not touch, in a fixed order so that two dumps can be compared as text.
  std::string Others() { return Dump("SELECT * FROM DevSet WHERE Name NOT IN ('电源线', '测试线') ORDER BY Name"); }
  // The database file's change counter: SQLite adds one for every transaction that writes the file.
  unsigned FileChangeCounter() {
    // The counter is the four bytes at offset 24 of the SQLite header, highest byte first: 00 00
    // 01 02 reads as 258. The cast to unsigned char matters, as a byte of 0x80 or more could
    // otherwise be sign-extended and spoil the higher bits.
    const std::string bytes = dir.Read(file).substr(24, 4);
    unsigned counter = 0;
    for (char byte : bytes) counter = counter << 8 | (unsigned char)byte;
    return counter;
  }
};

TEST_F(SaveLeaderSetTest, ChangedRowsAreUpdatedByNameAndNewOnesInserted) {
  ASSERT_EQ(1, loadLeaderSetMap());
  const std::string others = Others();
  const int rows = std::stoi(Query("SELECT COUNT(*) FROM DevSet"));
  // Edits the record inside the map, which is how a change made in the session looks to the save.
  strcpy(g_LeaderSetMap["电源线"]->Type, "DOT2");
  g_LeaderSetMap.SetAt("测试线", Wire("测试线", "Continuous"));
  ASSERT_EQ(1, saveLeaderSetMap());
  EXPECT_EQ("电源线|DOT2|0.3|6|NH-RVV-3×1.5-JDG20-CC|TW-电源线", Dump("SELECT * FROM DevSet WHERE Name = '电源线'"));
  EXPECT_EQ("测试线|Continuous|0.4|||", Dump("SELECT * FROM DevSet WHERE Name = '测试线'"));
  EXPECT_EQ(others, Others());
  // One row more, not two: the changed wire was updated in place and only the new one was
  // inserted.
  EXPECT_EQ(std::to_string(rows + 1), Query("SELECT COUNT(*) FROM DevSet"));
}

// All or nothing: one row refused leaves the table as it was, and the designer is told.
TEST_F(SaveLeaderSetTest, AFailedRowLeavesTheTableAsItWasAndIsReported) {
  ASSERT_EQ(1, loadLeaderSetMap());
  const std::string all = Dump("SELECT * FROM DevSet ORDER BY Name");
  // The trigger refuses just the one bad insert. The changed row and the other new row would be
  // accepted on their own, so an unchanged table proves they were rolled back.
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON DevSet WHEN NEW.Name = '坏线' BEGIN SELECT RAISE(ABORT, 'no'); END;");
  strcpy(g_LeaderSetMap["电源线"]->Type, "DOT2");
  g_LeaderSetMap.SetAt("测试线", Wire("测试线", "Continuous"));
  g_LeaderSetMap.SetAt("坏线", Wire("坏线", "Continuous"));
  EXPECT_EQ(0, saveLeaderSetMap());
  EXPECT_EQ(all, Dump("SELECT * FROM DevSet ORDER BY Name"));
  EXPECT_NE(std::string::npos, CommandLine().find("导线设置写回数据库时出错")) << CommandLine();
}

// What another program changed meanwhile stays: only the rows, and in them the columns, changed here are written.
TEST_F(SaveLeaderSetTest, OnlyWhatThisSessionChangedIsWritten) {
  ASSERT_EQ(1, loadLeaderSetMap());
  // Two rows are named below and a third is needed to remove.
  ASSERT_GE(g_LeaderSetMap.GetCount(), 3);
  // Made after the load, so the map still holds the old values. Writing whole records back would
  // undo these updates.
  Exec("UPDATE DevSet SET Type = 'DASHED', Col = '1' WHERE Name = '电源线'");  // another program
  Exec("UPDATE DevSet SET Wid = '0.9' WHERE Name = '六类双绞线'");
  const std::string removed = Query("SELECT Name FROM DevSet WHERE Name NOT IN ('电源线', '六类双绞线') LIMIT 1");
  const std::string untouched =
      "SELECT * FROM DevSet WHERE Name NOT IN ('电源线', '六类双绞线', '测试线', '" + removed + "') ORDER BY Name";
  const std::string before = Dump(untouched);
  strcpy(g_LeaderSetMap["六类双绞线"]->Col, "2");  // here: another column of a row the other program changed
  // Removing a loaded entry counts as a change too: the save deletes its row.
  g_LeaderSetMap.RemoveKey(removed.c_str());
  g_LeaderSetMap.SetAt("测试线", Wire("测试线", "Continuous"));
  ASSERT_EQ(1, saveLeaderSetMap());
  EXPECT_EQ("DASHED|1", Dump("SELECT Type, Col FROM DevSet WHERE Name = '电源线'"));
  // The width comes from the other program and the colour from here, merged in one row.
  EXPECT_EQ("0.9|2", Dump("SELECT Wid, Col FROM DevSet WHERE Name = '六类双绞线'"));
  EXPECT_EQ("<none>", Query("SELECT Name FROM DevSet WHERE Name = '" + removed + "'"));
  EXPECT_EQ("Continuous", Query("SELECT Type FROM DevSet WHERE Name = '测试线'"));
  EXPECT_EQ(before, Dump(untouched));
}

// A text too long for its field is cut when read; that cut text never reaches the table.
TEST_F(SaveLeaderSetTest, ATextCutAtLoadIsNeverWrittenBack) {
  // Far beyond the 254 bytes the field holds, so the record in the map differs from the row from
  // the moment it is loaded.
  const std::string longType(5000, 'T');
  Exec("UPDATE DevSet SET Type = '" + longType + "' WHERE Name = '电源线'");
  ASSERT_EQ(1, loadLeaderSetMap());
  // Another column of the same row is changed, so the row must be written. Type has to be compared
  // with the text as loaded, not with the table, or the cut version would count as a change.
  strcpy(g_LeaderSetMap["电源线"]->Wid, "0.7");
  ASSERT_EQ(1, saveLeaderSetMap());
  EXPECT_EQ(longType + "|0.7", Dump("SELECT Type, Wid FROM DevSet WHERE Name = '电源线'"));
}

// One commit for all the changes, none when nothing changed.
TEST_F(SaveLeaderSetTest, ChangesAreWrittenInOneCommit) {
  ASSERT_EQ(1, loadLeaderSetMap());
  // Read after loading, so the differences below count the saves alone.
  const unsigned start = FileChangeCounter();
  ASSERT_EQ(1, saveLeaderSetMap());
  EXPECT_EQ(start, FileChangeCounter()) << "nothing changed, nothing written";
  strcpy(g_LeaderSetMap["电源线"]->Type, "DOT2");
  strcpy(g_LeaderSetMap["六类双绞线"]->Wid, "0.5");
  g_LeaderSetMap.SetAt("测试线", Wire("测试线", "Continuous"));
  ASSERT_EQ(1, saveLeaderSetMap());
  // Two updates and an insert raise the counter by 1; a commit for each row would raise it by 3.
  EXPECT_EQ(start + 1, FileChangeCounter());
  EXPECT_EQ("DOT2|0.5|Continuous", Dump("SELECT (SELECT Type FROM DevSet WHERE Name = '电源线'), (SELECT Wid FROM "
                                        "DevSet WHERE Name = '六类双绞线'), (SELECT Type FROM DevSet WHERE Name = "
                                        "'测试线')"));
  // A save must also renew what later saves compare with, or the same three changes would go out
  // again.
  ASSERT_EQ(1, saveLeaderSetMap());
  EXPECT_EQ(start + 1, FileChangeCounter()) << "what was written is not written again";
}

// An apply writes the columns it changed over the row as it is now; what it wrote is not written again at the end.
TEST_F(SaveLeaderSetTest, AnApplyWritesOnlyItsChangedColumnsOverTheRowAsItIsNow) {
  ASSERT_EQ(1, loadLeaderSetMap());
  Exec("UPDATE DevSet SET DevDimId = '别处的标注' WHERE Name = '电源线'");  // another program
  // A copy, so the map keeps the loaded values while the apply is written; the map's record is
  // replaced after it succeeds.
  tagTwDevSet applied = *g_LeaderSetMap["电源线"];
  strcpy(applied.Wid, "0.7");
  ASSERT_EQ(1, saveLeaderSet(applied));
  // 0.7 is the apply's own change, while the annotation is the other program's, although the copy
  // still carried the older text.
  EXPECT_EQ("电源线|DASHDOT|0.7|6|别处的标注|TW-电源线", Dump("SELECT * FROM DevSet WHERE Name = '电源线'"));
  *g_LeaderSetMap["电源线"] = applied;
  const unsigned start = FileChangeCounter();
  // The map's annotation is now older than the table's. It was not changed here, so this save must
  // leave it alone.
  ASSERT_EQ(1, saveLeaderSetMap());
  EXPECT_EQ(start, FileChangeCounter()) << "the apply is not written again";
  EXPECT_EQ("", CommandLine());
}

// An apply the table refuses says so and keeps the change for the write at the end, which names what it could not
// write.
TEST_F(SaveLeaderSetTest, ARefusedApplyIsSaidAndWrittenAtTheEnd) {
  ASSERT_EQ(1, loadLeaderSetMap());
  // Refuses every update of the table, so both the single apply and the save at the end fail until
  // the trigger is dropped.
  Exec("CREATE TRIGGER refuse BEFORE UPDATE ON DevSet BEGIN SELECT RAISE(ABORT, 'no'); END;");
  tagTwDevSet applied = *g_LeaderSetMap["电源线"];
  strcpy(applied.Wid, "0.7");
  EXPECT_EQ(0, saveLeaderSet(applied));
  EXPECT_NE(std::string::npos, CommandLine().find("导线设置\"电源线\"未能写入数据库")) << CommandLine();
  *g_LeaderSetMap["电源线"] = applied;
  // The map holds the change although the table refused it, so the save tries again and names the
  // wire in its message.
  EXPECT_EQ(0, saveLeaderSetMap());
  EXPECT_NE(std::string::npos, CommandLine().find("导线设置写回数据库时出错：电源线 的修改")) << CommandLine();
  Exec("DROP TRIGGER refuse");
  // Succeeds because neither refusal marked the change as written; otherwise this save would find
  // nothing to do and the width would stay old.
  ASSERT_EQ(1, saveLeaderSetMap());
  EXPECT_EQ("0.7", Query("SELECT Wid FROM DevSet WHERE Name = '电源线'"));
}

TEST_F(SaveLeaderSetTest, EmptyMapWritesNothingAndNoDatabaseFails) {
  const std::string all = Dump("SELECT * FROM DevSet ORDER BY Name");
  // The map is empty because nothing was loaded, which must not be taken as every row having been
  // removed.
  EXPECT_EQ(1, saveLeaderSetMap());
  EXPECT_EQ(all, Dump("SELECT * FROM DevSet ORDER BY Name"));
  UseMissingDatabase();
  // A database that cannot be opened is a failure even when there is nothing to write.
  EXPECT_EQ(0, saveLeaderSetMap());
}

// --- Catalogue rows ---

class CatalogueTest : public CodeTableTest {
 protected:
  // The caller keeps ownership of a record passed to insertDevTblRow, so each test deletes its
  // own, also after a refused insert.
  static tagTwDevTbl* Device(const char* name) {
    tagTwDevTbl* record = new tagTwDevTbl;
    strcpy(record->ProName, name);
    return record;
  }
  std::string Rows() { return Query("SELECT COUNT(*) FROM InDoorDevTbl"); }
};

TEST_F(CatalogueTest, NewRowTakesTheNextId) {
  tagTwDevTbl* row = Device("配电箱");
  // The new ID is one past the largest in the table, here 10 + 1, and is written back into the
  // record through the pointer.
  ASSERT_EQ(1, insertDevTblRow(&row));
  EXPECT_EQ(11, row->ID);
  EXPECT_EQ("配电箱", Query("SELECT ProName FROM InDoorDevTbl WHERE ID = 11"));
  delete row;
}

TEST_F(CatalogueTest, FirstRowOfAnEmptyTableIsOne) {
  Exec("DELETE FROM InDoorDevTbl");
  tagTwDevTbl* row = Device("配电箱");
  ASSERT_EQ(1, insertDevTblRow(&row));
  EXPECT_EQ(1, row->ID);
  EXPECT_EQ("1|配电箱", Dump("SELECT ID, ProName FROM InDoorDevTbl"));
  delete row;
}

TEST_F(CatalogueTest, IdPastTheLargestInt32IsRefused) {
  // With 2147483647 taken, the next ID would be 2147483648, which the record's int cannot hold.
  // The insert must be refused before it wraps to a negative number.
  Exec("INSERT INTO InDoorDevTbl (ID, ProName) VALUES (" + std::to_string(INT_MAX) + ", '末尾')");
  const std::string rows = Rows();
  tagTwDevTbl* row = Device("配电箱");
  EXPECT_EQ(0, insertDevTblRow(&row));
  EXPECT_EQ(rows, Rows());
  delete row;
}

TEST_F(CatalogueTest, RefusedInsertIsAlerted) {
  // The ID can be worked out as usual here; it is the database that refuses the row, and that
  // failure is shown to the designer.
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON InDoorDevTbl BEGIN SELECT RAISE(ABORT, 'no'); END;");
  tagTwDevTbl* row = Device("配电箱");
  EXPECT_EQ(0, insertDevTblRow(&row));
  EXPECT_NE(std::string::npos, CommandLine().find("同步设备数据库时出错！"));
  delete row;
}

TEST_F(CatalogueTest, DevicesAreFoundByName) {
  ASSERT_EQ(1, loadDevTblMap());
  ASSERT_EQ(1, loadLeaderSetMap());
  CString id = "old";
  EXPECT_EQ(1, findDevTblId("核心交换机", id));
  EXPECT_STREQ("7", id);
  // The name is neither a device nor a wire type. The variable still holds "7" from the call
  // before, so a failed search has to clear it.
  EXPECT_EQ(0, findDevTblId("未知设备", id));
  EXPECT_TRUE(id.IsEmpty());
}

TEST_F(CatalogueTest, WireTypeIsAddedOnceThenFoundByItsName) {
  ASSERT_EQ(1, loadDevTblMap());
  ASSERT_EQ(1, loadLeaderSetMap());
  CString id;
  // Wire types are the fallback: this name is missing from the devices but present in the wire
  // map, so the search adds a catalogue row and succeeds with its new ID.
  ASSERT_EQ(1, findDevTblId("电源线", id));
  EXPECT_STREQ("11", id);
  EXPECT_EQ("11|电源线|电源线|||线|系统自动同步线设备", Dump("SELECT * FROM InDoorDevTbl WHERE ProName = '电源线'"));
  // The row is also put in the map in memory, so the second search below finds it without a reload
  // or another insert.
  ASSERT_NE(nullptr, g_DevTblMap.PLookup("11"));

  CString again;
  ASSERT_EQ(1, findDevTblId("电源线", again));
  EXPECT_STREQ("11", again);
  EXPECT_EQ("1", Query("SELECT COUNT(*) FROM InDoorDevTbl WHERE ProName = '电源线'"));
}

TEST_F(CatalogueTest, WireTypeTooLongForTheCatalogueIsNotAdded) {
  const std::string name = std::string(48, 'w') + "线";  // 50 bytes; ProName holds 49
  // The wire map's own name field takes all 50 bytes, so the name is a known wire type and the
  // catalogue's limit is what stops it.
  g_LeaderSetMap.SetAt(name.c_str(), new tagTwDevSet);
  strcpy(g_LeaderSetMap[name.c_str()]->Name, name.c_str());
  const std::string rows = Rows();
  CString id = "old";
  EXPECT_EQ(0, findDevTblId(name.c_str(), id));
  EXPECT_TRUE(id.IsEmpty());
  // Not even a shortened row may be added: the full name would not match it, and the next search
  // would add another.
  EXPECT_EQ(rows, Rows());
  EXPECT_EQ(0, g_DevTblMap.GetCount());
}

TEST_F(CatalogueTest, EntryWithoutRecordIsAlerted) {
  // An entry with a null record stands for a damaged map. The search must report it and give up
  // instead of reading through the pointer.
  g_DevTblMap.SetAt("3", nullptr);
  CString id;
  EXPECT_EQ(0, findDevTblId("电源线", id));
  EXPECT_NE(std::string::npos, CommandLine().find("设备表取值错误"));
}

// --- Wire annotation text ---

TEST(WireAnnotation, GradeLeadsUnlessPlainOrEmpty) {
  // The grade and its hyphen are left out when it is empty or 普通. The tube diameter follows the
  // laying method with no hyphen, so "SC" and "32" give "SC32" and an empty diameter leaves "SC".
  const struct {
    const char* grade;
    const char* tubeDia;
    const char* text;
  } cases[] = {
      {"ZR", "32", "ZR-GJFJV-12-12芯-SC32-FC"}, {"普通", "32", "GJFJV-12-12芯-SC32-FC"},
      {"", "32", "GJFJV-12-12芯-SC32-FC"},      {"NH", "", "NH-GJFJV-12-12芯-SC-FC"},
      {"", "", "GJFJV-12-12芯-SC-FC"},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so no text carries over from the one before.
    struLeaderDimSpec dim;
    dim.leaderType = "GJFJV-12";
    dim.gradeDesc = c.grade;
    dim.wireMethod = "SC";
    dim.laySite = "FC";
    dim.tubeDia = c.tubeDia;
    dim.specDesc = "12芯";
    EXPECT_STREQ(c.text, g_RetDevDim(&dim)) << c.grade << "/" << c.tubeDia;
  }
}

}  // namespace
