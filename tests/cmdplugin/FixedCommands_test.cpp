// The fixed group: its 42 registrations with their flags, and drawBlk as the palette sends it ("drawBlk" and two
// blanks) in every layout mode, with the mode's dialog open and without: placing starts in spite of the Enter that
// the second blank gives, the snap modes are all on while it places and back afterwards, the dialog is closed.
#include <gtest/gtest.h>

#include <acutads.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <accmd.h>
#include <aced.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>
#include <pfcommandline.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>

#include "DlgHxjb.h"
#include "DlgJxbz.h"
#include "DlgLdjb.h"
#include "DlgPmbx.h"
#include "DlgRybz.h"
#include "DlgSxbz.h"
#include "FixedCommands.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "SabrinTestSupport.h"
#include "ValmoSysVar.h"

// Its own namespace keeps this file's helpers apart from other tests compiled in the same batch.
namespace fixed_commands_test {
namespace {

const char kFixedCommandsDevice[] = "接入交换机";

// The command line's input in chunks; each chunk's action runs just before it is read.
struct FixedChunk {
  std::string typed;
  std::function<void()> before;
};
std::vector<FixedChunk> gFixedChunks;
size_t gFixedNext = 0;

bool fixedReadChunk(std::string& text) {
  if (gFixedNext >= gFixedChunks.size()) return false;
  FixedChunk& chunk = gFixedChunks[gFixedNext++];
  if (chunk.before) chunk.before();
  text = chunk.typed;
  return true;
}

class FixedCommandsTest : public SabrinDatabaseTest {
 protected:
  void SetUp() override {
    SabrinDatabaseTest::SetUp();
    savedMode = g_iCmdSelect;
    registerFixedCommands();
  }
  void TearDown() override {
    PfCommandLineSetReader(nullptr);
    gFixedChunks.clear();
    acedRegCmds->removeGroup(VALMO_FIXED_GROUP);
    for (int mode : {VALMO_MODE_RYBZ, VALMO_MODE_JXBZ, VALMO_MODE_SXJB, VALMO_MODE_LDJB, VALMO_MODE_HXJB}) {
      g_iCmdSelect = mode;
      destroyDlgSelect();
    }
    delPalette();
    g_iCmdSelect = savedMode;
    g_strCurBlkName.Empty();
    CWnd::DeleteTempMap();
    SabrinDatabaseTest::TearDown();
  }

  // Types the chunks one after another on the command line; the input ends after the last (as Esc).
  static void Type(std::vector<FixedChunk> chunks) {
    gFixedChunks = std::move(chunks);
    gFixedNext = 0;
    PfCommandLineSetReader(fixedReadChunk);
    while (PfCommandLineStep()) {
    }
    PfCommandLineSetReader(nullptr);
  }

  // The block references of model space.
  size_t Devices() const {
    size_t count = 0;
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* ent = nullptr;
      if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
      count += ent->isKindOf(AcDbBlockReference::desc());
      ent->close();
    }
    delete it;
    return count;
  }

  static int Osmode() {
    int value = -1;
    CValmoSysVar::Get("OSMODE", value);
    return value;
  }

  int savedMode = 0;
};

// The names in the order of the fixed table, and which of them may not run inside another command.
TEST_F(FixedCommandsTest, FortyTwoCommandsAreRegisteredWithTheirFlags) {
  const char* const names[] = {"BlkPalette",
                               "makeBlkBmp",
                               "makeCmdDb",
                               "setMapCol",
                               "restoreMapCol",
                               "hideDim",
                               "showDim",
                               "insTK",
                               "xd",
                               "drawBlk",
                               "devBlkDisplace",
                               "devLineDisplace",
                               "devBlkScale",
                               "devBlkRorate",
                               "rybz",
                               "jxbz",
                               "sxjb",
                               "ldjb",
                               "yxdb",
                               "yxjb",
                               "yqdb",
                               "yqjb",
                               "hxjb",
                               "pmbx",
                               "closeLayer",
                               "closeOtherLayer",
                               "freezeLayer",
                               "freezeOtherLayer",
                               "lockLayer",
                               "lockOtherLayer",
                               "restoreLayer",
                               "hbtc",
                               "kqbc",
                               "zkxc",
                               "scxc",
                               "tcgl",
                               "createroom",
                               "setScale",
                               "ps",
                               "delAtt",
                               "port",
                               "test"};
  const std::vector<std::string> modal = {"drawBlk",     "devBlkDisplace", "devLineDisplace",
                                          "devBlkScale", "devBlkRorate",   "rybz",
                                          "jxbz",        "sxjb",           "ldjb",
                                          "yxdb",        "yxjb",           "yqdb",
                                          "yqjb",        "hxjb",           "pmbx",
                                          "createroom"};
  ASSERT_EQ(42u, sizeof names / sizeof names[0]);
  int transparent = 0;
  for (int i = 0; i < VALMO_FIXED_CMD_COUNT; ++i) {
    EXPECT_STREQ(names[i], g_fixedCmdTable[i].name) << "row " << i + 1;
    AcEdCommand* cmd = acedRegCmds->lookupGlobalCmd(names[i]);
    ASSERT_NE(nullptr, cmd) << names[i];
    EXPECT_STREQ(VALMO_FIXED_GROUP, cmd->groupName()) << names[i];
    EXPECT_STREQ(names[i], cmd->globalName()) << names[i];
    EXPECT_STREQ(names[i], cmd->localName()) << names[i];
    EXPECT_EQ(g_fixedCmdTable[i].handler, cmd->functionAddr()) << names[i];
    const bool isModal = std::find(modal.begin(), modal.end(), names[i]) != modal.end();
    EXPECT_EQ(isModal ? 0 : ACRX_CMD_TRANSPARENT, cmd->commandFlags()) << names[i];
    transparent += !isModal;
  }
  EXPECT_EQ(26, transparent);
  EXPECT_EQ(&insertBlockPalette, g_fixedCmdTable[0].handler);
  acedRegCmds->removeGroup(VALMO_FIXED_GROUP);
  EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd("drawBlk"));
}

// drawBlk as the palette sends it, in each layout mode, with the mode's dialog set as the case says or not opened
// at all (the array placements open it with its defaults themselves; free placement ends after one device).
TEST_F(FixedCommandsTest, DrawBlkPlacesInEveryModeAfterThePalettesSecondBlank) {
  LoadPlacementTables();
  const struct Case {
    const char* what;
    int mode;
    std::function<void()> dialog;  // null: no dialog opened before
    std::vector<std::string> typed;
    int placed;  // -1: at least one
  } cases[] = {
      {"free, dialog", VALMO_MODE_RYBZ, [] {}, {"500,500 ", "3000,500 "}, 2},
      {"free, no dialog", VALMO_MODE_RYBZ, nullptr, {"500,500 "}, 1},
      {"rectangle, dialog",
       VALMO_MODE_JXBZ,
       [] { g_pDlgJxbz->m_nRowNum = 1, g_pDlgJxbz->m_nColNum = 2, g_pDlgJxbz->m_nLinkMode = 0; },
       {"0,0 ", "4000,2000 "},
       2},
      {"rectangle, no dialog", VALMO_MODE_JXBZ, nullptr, {"0,0 ", "4000,2000 "}, -1},
      {"fan, dialog",
       VALMO_MODE_SXJB,
       [] {
         g_pDlgSxbz->m_nRowNum = 4, g_pDlgSxbz->m_nBlkNumPerRow = 4, g_pDlgSxbz->m_nMinsPerRow = 1;
         g_pDlgSxbz->m_bMinsPerRow = 1, g_pDlgSxbz->m_nBlkSide = 0, g_pDlgSxbz->m_bNoLinkLine = 1;
       },
       {"-30000,0 ", "30000,0 ", "0,30000 ", "~0,8000 ", "0,10000 "},
       10},
      {"fan, no dialog", VALMO_MODE_SXJB, nullptr, {"-30000,0 ", "30000,0 ", "0,30000 ", "~0,8000 ", "0,10000 "}, -1},
      {"two points, dialog",
       VALMO_MODE_LDJB,
       [] { g_pDlgLdjb->m_bBlkNum = 1, g_pDlgLdjb->m_nBlkNum = 4, g_pDlgLdjb->m_bLinkLine = 0; },
       {"0,0 ", "~2000,0 ", "6000,0 "},
       4},
      {"two points, no dialog", VALMO_MODE_LDJB, nullptr, {"0,0 ", "~2000,0 ", "6000,0 "}, -1},
      {"arc, dialog",
       VALMO_MODE_HXJB,
       [] { g_pDlgHxjb->m_bBlkNum = 1, g_pDlgHxjb->m_nBlkNum = 3, g_pDlgHxjb->m_bLinkLine = 0; },
       {"-3000,0 ", "3000,0 ", "~100,2000 ", "0,3000 "},
       3},
      {"arc, no dialog", VALMO_MODE_HXJB, nullptr, {"-3000,0 ", "3000,0 ", "~100,2000 ", "0,3000 "}, -1},
      {"one on a curve", VALMO_MODE_YXDB, nullptr, {"5000,-20000 ", "~5000,-19000 ", "5000,-19000 "}, 1},
      {"even along a curve", VALMO_MODE_YXJB, nullptr, {"1500,-20000 ", "~1500,-19000 ", "1500,-19000 "}, 2},
      {"one off a wall", VALMO_MODE_YQDB, nullptr, {"7000,-20000 ", "~7000,-19000 ", "30 ", "7000,-19000 "}, 1},
      {"even off a wall", VALMO_MODE_YQJB, nullptr, {"8500,-20000 ", "~8500,-19000 ", "30 ", "8500,-19000 "}, 2},
  };
  AddLine(0, "0", 256);  // a stand-in wall for the curve modes, moved to y -20000 below
  {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    AcDbObjectId id;
    it->getEntityId(id);
    delete it;
    AcDbObjectPointer<AcDbLine> line(id, AcDb::kForWrite);
    line->setStartPoint(AcGePoint3d(0, -20000, 0));
    line->setEndPoint(AcGePoint3d(10000, -20000, 0));
  }
  for (const Case& c : cases) {
    const size_t before = Devices();
    g_strCurBlkName = kFixedCommandsDevice;
    g_iCmdSelect = c.mode;
    if (c.dialog) {
      showDlgSelect();
      c.dialog();
    }
    CValmoSysVar snaps("OSMODE", 37, 0);
    int osmodeWhilePlacing = -1;
    std::vector<FixedChunk> chunks = {{"drawBlk  ", nullptr}};
    for (const std::string& typed : c.typed) chunks.push_back({typed, [&] { osmodeWhilePlacing = Osmode(); }});
    Said();
    Type(chunks);
    const std::string said = Said();
    const int placed = int(Devices() - before);
    if (c.placed < 0) {
      EXPECT_GE(placed, 1) << c.what;
    } else {
      EXPECT_EQ(c.placed, placed) << c.what;
    }
    EXPECT_EQ(std::string::npos, said.find("Unknown command")) << c.what << "\n" << said;
    if (!c.typed.empty()) {
      EXPECT_EQ(VALMO_DRAWBLK_OSMODE, osmodeWhilePlacing) << c.what;
    }
    EXPECT_EQ(37, Osmode()) << c.what;
    EXPECT_EQ(nullptr, g_pDlgRybz) << c.what;
    EXPECT_EQ(nullptr, g_pDlgJxbz) << c.what;
    EXPECT_EQ(nullptr, g_pDlgSxbz) << c.what;
    EXPECT_EQ(nullptr, g_pDlgLdjb) << c.what;
    EXPECT_EQ(nullptr, g_pDlgHxjb) << c.what;
  }
  SavePicture("cmdplugin_drawblk");
}

// pmbx closes the dialog of the layout in force before the wiring dialog opens, and its own when wiring ends;
// the layout's dialog would otherwise stay behind, read by nothing.
TEST_F(FixedCommandsTest, WiringClosesTheLayoutDialogFirst) {
  Type({{"jxbz ", nullptr}});
  ASSERT_NE(nullptr, g_pDlgJxbz);
  bool wiringDialogOpen = false;
  Type({{"pmbx ", nullptr}, {"\x1b", [&] { wiringDialogOpen = g_pDlgPmbx != nullptr; }}});
  EXPECT_TRUE(wiringDialogOpen);
  EXPECT_EQ(nullptr, g_pDlgJxbz);
  EXPECT_EQ(nullptr, g_pDlgPmbx);
  EXPECT_EQ(VALMO_MODE_PMBX, g_iCmdSelect);
}

// The layer buttons act on the current layer or on all the others, as their names say.
TEST_F(FixedCommandsTest, LayerCommandsActOnTheCurrentOrTheOtherLayers) {
  MakeLayer("A");
  MakeLayer("B");
  MakeLayer("CUR");
  SetCurrentLayer("CUR");
  const struct {
    const char* command;
    bool curLocked, curFrozen, curOff, otherLocked, otherFrozen, otherOff;
  } cases[] = {
      {"closeOtherLayer ", false, false, false, false, false, true},
      {"closeLayer ", false, false, true, false, false, false},
      {"lockOtherLayer ", false, false, false, true, false, false},
      {"lockLayer ", true, false, false, false, false, false},
      {"freezeOtherLayer ", false, false, false, false, true, false},
  };
  for (const auto& c : cases) {
    for (const char* name : {"A", "B", "CUR"}) MakeLayer(name);
    Type({{c.command, nullptr}});
    bool locked, frozen, off;
    ASSERT_TRUE(LayerStates("CUR", locked, frozen, off));
    EXPECT_EQ(c.curLocked, locked) << c.command;
    EXPECT_EQ(c.curFrozen, frozen) << c.command;
    EXPECT_EQ(c.curOff, off) << c.command;
    for (const char* name : {"A", "B"}) {
      ASSERT_TRUE(LayerStates(name, locked, frozen, off));
      EXPECT_EQ(c.otherLocked, locked) << c.command << name;
      EXPECT_EQ(c.otherFrozen, frozen) << c.command << name;
      EXPECT_EQ(c.otherOff, off) << c.command << name;
    }
  }
}

// Freezing the layer being drawn on is refused by the host; the designer is told why instead of seeing nothing.
TEST_F(FixedCommandsTest, FreezingTheCurrentLayerSaysWhyItStaysThawed) {
  MakeLayer("CUR");
  SetCurrentLayer("CUR");
  PfEditorStartCapture();
  Type({{"freezeLayer ", nullptr}});
  const std::string said = PfEditorTakeCapture();
  PfEditorStopCapture();
  bool locked, frozen, off;
  ASSERT_TRUE(LayerStates("CUR", locked, frozen, off));
  EXPECT_FALSE(frozen);
  EXPECT_NE(std::string::npos, said.find(u8"当前图层不能冻结")) << said;
}

}  // namespace
}  // namespace fixed_commands_test
