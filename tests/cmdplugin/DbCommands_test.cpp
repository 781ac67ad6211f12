// The commands of S_Command read from copies of the design database: separators, rows without blocks, the default
// group, repeated names, the table's 256 entries, texts too long for the reading buffer, no database, and the
// handler, which places the row's block whatever the case the command was typed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <accmd.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>
#include <pfautomation.h>
#include <pfcommandline.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>

#include "DbCommands.h"
#include "FixedCommands.h"
#include "PaletteGlue.h"
#include "SabrinTestSupport.h"
#include "ValmoDataBase.h"
#include "ValmoPub.h"

// Its own namespace keeps this file's helpers apart from other tests compiled in the same batch.
namespace db_commands_test {
namespace {

const char kDevice[] = "接入交换机";

std::string dbRepeat(const char* piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class DbCommandsTest : public SabrinDatabaseTest {
 protected:
  void TearDown() override {
    removeCommands();
    SabrinDatabaseTest::TearDown();
  }

  // S_Command holds exactly these rows (name, BlockName, GroupName), in this order.
  void Rows(const std::vector<std::vector<std::string>>& rows) {
    std::string sql = "BEGIN; DELETE FROM S_Command;";
    int id = 1;
    for (const auto& r : rows)
      sql += "INSERT INTO S_Command (ID, Name, BlockName, GroupName) VALUES (" + std::to_string(id++) + ", '" + r[0] +
             "', '" + r[1] + "', '" + r[2] + "');";
    Exec(sql + "COMMIT;");
  }

  static std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (const DbCmdEntry& e : g_dbCmdTable)
      if (e.handler != nullptr) entries.push_back(std::string(e.group) + "/" + e.name);
    return entries;
  }
  static std::string BlockOf(const char* name) {
    CString block;
    return g_cmdBlockMap.Lookup(name, block) ? std::string(block) : "<none>";
  }
};

// Separators and rows without a block are no commands; a row without a group lands in "Valmo"; a repeated name is
// registered per row and maps to the block of its last row. Removal takes the groups and the fixed group away.
TEST_F(DbCommandsTest, RowsBecomeCommandsOfTheirGroups) {
  Rows({{"--", "BLKA", "G1"},
        {"noblock", "", ""},
        {"cmdA", "BLKA", ""},
        {"cmdB", "BLKB", "GRP2"},
        {"cmdA", "BLKC", ""},
        {"--", "", ""}});
  readDbCommandRows();
  EXPECT_EQ((std::vector<std::string>{"Valmo/cmdA", "GRP2/cmdB", "Valmo/cmdA"}), Entries());
  EXPECT_EQ("BLKC", BlockOf("cmdA"));
  EXPECT_EQ("BLKB", BlockOf("cmdB"));
  EXPECT_EQ("<none>", BlockOf("--"));
  registerDbCommands();
  registerFixedCommands();
  AcEdCommand* b = acedRegCmds->lookupGlobalCmd("cmdB");
  ASSERT_NE(nullptr, b);
  EXPECT_STREQ("GRP2", b->groupName());
  EXPECT_EQ(ACRX_CMD_USEPICKSET, b->commandFlags());
  EXPECT_EQ(&dbCommandHandler, b->functionAddr());
  ASSERT_NE(nullptr, acedRegCmds->lookupGlobalCmd("cmdA"));
  EXPECT_STREQ("Valmo", acedRegCmds->lookupGlobalCmd("cmdA")->groupName());
  EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd("--"));
  removeCommands();
  for (const char* name : {"cmdA", "cmdB", "drawBlk"}) EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd(name)) << name;
  EXPECT_EQ(0, g_cmdBlockMap.GetCount());
  EXPECT_TRUE(Entries().empty());
}

// 256 usable rows fill the table; of 257 the last is left out; separators among them take no entry.
TEST_F(DbCommandsTest, TheTableTakes256Commands) {
  for (int usable : {256, 257}) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < usable; ++i) {
      if (i % 50 == 0) rows.push_back({"--", "", ""});
      rows.push_back({"c" + std::to_string(i), "B" + std::to_string(i), ""});
    }
    Rows(rows);
    readDbCommandRows();
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(256u, entries.size()) << usable;
    EXPECT_EQ("Valmo/c255", entries.back());
    EXPECT_EQ("B255", BlockOf("c255"));
    EXPECT_EQ("<none>", BlockOf("c256"));
    EXPECT_EQ(256, g_cmdBlockMap.GetCount());
  }
}

// A name, block or group of 64 bytes or more skips its row, in ASCII and in GBK (two bytes a character), and so
// does a name longer than its column, which arrives cut; the rows after them are read.
TEST_F(DbCommandsTest, TextsLongerThanTheBufferSkipTheirRows) {
  const std::string cn31 = dbRepeat("块", 31);
  Rows({{dbRepeat("n", 31), "B1", ""},
        {dbRepeat("n", 40), "B2", ""},
        {cn31, cn31, ""},
        {"cn32", dbRepeat("块", 32), ""},
        {"cn63", dbRepeat("块", 63), ""},
        {"b63", dbRepeat("b", 63), ""},
        {"b64", dbRepeat("b", 64), ""},
        {"grp", "B3", dbRepeat("g", 64)},
        {"grpcn", "B4", cn31},
        {"last", "B5", ""}});
  readDbCommandRows();
  EXPECT_EQ((std::vector<std::string>{"Valmo/" + dbRepeat("n", 31), "Valmo/" + cn31, "Valmo/b63", cn31 + "/grpcn",
                                      "Valmo/last"}),
            Entries());
  EXPECT_EQ(cn31, BlockOf(cn31.c_str()));
  EXPECT_EQ(dbRepeat("b", 63), BlockOf("b63"));
  for (const char* skipped : {"cn32", "cn63", "b64", "grp"}) EXPECT_EQ("<none>", BlockOf(skipped)) << skipped;
}

// Without a database: Hollis's message box, Sabrin's line on the command line, and no database command.
TEST_F(DbCommandsTest, WithoutADatabaseNothingIsRead) {
  Rows({{"cmdA", "BLKA", ""}});
  readDbCommandRows();
  ASSERT_EQ(1u, Entries().size());
  setDataBasePara(CString(dir.WindowsFile("missing.mdb").c_str()));
  PfAutomationReset();
  readDbCommandRows();
  EXPECT_TRUE(Entries().empty());
  const std::vector<PfRequest> asked = PfAutomationRequests();
  ASSERT_EQ(1u, asked.size());
  EXPECT_NE(std::string::npos, asked[0].text.find("missing.mdb失败,请查找原因后再连接!"));
  EXPECT_NE(std::string::npos, Said().find("读取命令，块名时，连接数据出错!")) << Said();
}

// The database named for everyone is the one under the folder of the module holding Sabrin's code.
TEST_F(DbCommandsTest, ReadingPointsHollisAtTheDatabaseBesideSabrin) {
  readDbCommands();
  EXPECT_EQ(CValmoPub::GetModulePath(PfThisModuleHandle()) + "\\support\\TwDb.mdb", CValmoDataBase::m_csDatabase);
}

// A database command typed in any case places its block as a palette click does, in the layout mode chosen last.
TEST_F(DbCommandsTest, TheHandlerPlacesTheRowsBlockWhateverTheCase) {
  LoadPlacementTables();
  Rows({{"PlaceSwitch", kDevice, "SWITCHES"}, {"other", "没有这个块", ""}});
  readDbCommandRows();
  registerDbCommands();
  registerFixedCommands();
  const int savedMode = g_iCmdSelect;
  g_iCmdSelect = VALMO_MODE_RYBZ;
  for (const char* typed : {"PlaceSwitch", "PLACESWITCH", "placeswitch"}) {
    g_strCurBlkName.Empty();
    PfEditorClearInput();
    PfEditorPushInput(typed);
    PfEditorPushInput("1000,1000");
    PfEditorPushCancel();
    ASSERT_NE(nullptr, acedRegCmds->lookupGlobalCmd(typed));
    PfRunCommand(typed);
    EXPECT_EQ(kDevice, std::string(g_strCurBlkName)) << typed;
  }
  size_t placed = 0;
  AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
    placed += ref.openStatus() == Acad::eOk;
  }
  delete it;
  EXPECT_EQ(3u, placed);
  CString block;
  for (const char* reported : {"PLACESWITCH", "placeSwitch"}) {
    block.Empty();
    EXPECT_TRUE(findDbCommandBlock(reported, block)) << reported;
    EXPECT_EQ(kDevice, std::string(block)) << reported;
  }
  EXPECT_FALSE(findDbCommandBlock("PLACESWITCHES", block));
  g_iCmdSelect = savedMode;
  delPalette();
}

}  // namespace
}  // namespace db_commands_test
