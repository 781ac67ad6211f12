// Greying, hiding and the layer commands on small drawings: colours by layer, by block and explicit, greyed
// entities met again, locked layers, dimensions hidden and shown twice over, and layers moved, opened and deleted.
#include <gtest/gtest.h>

#include <acutads.h>
#include <adscodes.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <pfeditorinput.h>

#include <string>
#include <vector>

#include "MapCommands.h"
#include "SabrinTestSupport.h"
#include "ValmoXData.h"

namespace {

const char kAlreadyGrey[] = "图纸已经变灰!";

int mapCountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string mapOldCor(int color) { return "1001:oldCor 1070:" + std::to_string(color); }

using MapCommandsTest = SabrinDrawingTest;

// Explicit colours, by layer (256) and by block (0), on lines, texts and a block with an attribute: all grey with
// their colours recorded, all given back with the record removed, so that a second greying works again.
TEST_F(MapCommandsTest, GreyingRecordsEachColourAndRestoringGivesItBackOnce) {
  MakeLayer("WALL");
  const std::vector<std::pair<AcDbObjectId, int>> entities = {
      {AddLine(0, "WALL", 1), 1},   {AddLine(100, "WALL", 256), 256},           {AddLine(200, "0", 0), 0},
      {AddText(300, "WALL", 5), 5}, {AddBlockWithAttribute(400, "WALL", 3), 3}, {AddDimension(500, "WALL"), 256}};
  for (int round = 0; round < 2; ++round) {
    setMapCol();
    if (round == 0) SavePicture("cmdplugin_greyed");
    for (const auto& e : entities) {
      EXPECT_EQ(253, ColorOf(e.first)) << round;
      EXPECT_EQ(mapOldCor(e.second), App(e.first, VALMO_APP_OLDCOR)) << round;
    }
    EXPECT_EQ(0, mapCountOf(Said(), kAlreadyGrey)) << "nothing was grey yet, round " << round;
    restoreMapCol();
    for (const auto& e : entities) {
      EXPECT_EQ(e.second, ColorOf(e.first)) << round;
      EXPECT_EQ("", App(e.first, VALMO_APP_OLDCOR)) << round;
    }
  }
  SavePicture("cmdplugin_restored");
}

// Greying a drawing in which some entities are grey already: the others are greyed, the grey ones keep the colour
// first recorded, and the message comes once.
TEST_F(MapCommandsTest, GreyingAgainKeepsTheFirstRecordAndFinishesTheRest) {
  const AcDbObjectId first = AddLine(0, "0", 1);
  const AcDbObjectId middle = AddLine(100, "0", 2);
  const AcDbObjectId last = AddLine(200, "0", 4);
  setMapCol();
  Said();
  const AcDbObjectId added = AddLine(300, "0", 6);
  setMapCol();
  EXPECT_EQ(1, mapCountOf(Said(), kAlreadyGrey));
  EXPECT_EQ(mapOldCor(1), App(first, VALMO_APP_OLDCOR));
  EXPECT_EQ(mapOldCor(2), App(middle, VALMO_APP_OLDCOR));
  EXPECT_EQ(mapOldCor(4), App(last, VALMO_APP_OLDCOR));
  EXPECT_EQ(mapOldCor(6), App(added, VALMO_APP_OLDCOR));
  EXPECT_EQ(253, ColorOf(added));
  restoreMapCol();
  EXPECT_EQ(1, ColorOf(first));
  EXPECT_EQ(2, ColorOf(middle));
  EXPECT_EQ(6, ColorOf(added));
}

// An entity on a locked layer cannot be written: it keeps its colour, gets no record and is not counted as grey;
// unlocked, it is greyed and restored as the others.
TEST_F(MapCommandsTest, LockedLayersAreLeftAsTheyAre) {
  MakeLayer("LOCKED", true);
  const AcDbObjectId locked = AddLine(0, "LOCKED", 1);
  const AcDbObjectId free = AddLine(100, "0", 2);
  setMapCol();
  EXPECT_EQ(1, ColorOf(locked));
  EXPECT_EQ("", App(locked, VALMO_APP_OLDCOR));
  EXPECT_EQ(253, ColorOf(free));
  SetLayerLocked("LOCKED", false);
  setMapCol();
  EXPECT_EQ(1, mapCountOf(Said(), kAlreadyGrey));
  EXPECT_EQ(253, ColorOf(locked));
  SetLayerLocked("LOCKED", true);
  restoreMapCol();
  EXPECT_EQ(253, ColorOf(locked)) << "locked again before the restore";
  EXPECT_EQ(mapOldCor(1), App(locked, VALMO_APP_OLDCOR));
  EXPECT_EQ(2, ColorOf(free));
  SetLayerLocked("LOCKED", false);
  restoreMapCol();
  EXPECT_EQ(1, ColorOf(locked));
}

// Dimensions go to "hideEnt" with their layers recorded, the layer frozen, locked and off; hiding twice keeps the
// first record, and showing brings each back to its own layer and removes the record.
TEST_F(MapCommandsTest, HidingTwiceAndShowingBringsEachDimensionBackToItsLayer) {
  MakeLayer("DIM");
  const AcDbObjectId onDim = AddDimension(0, "DIM");
  const AcDbObjectId onZero = AddDimension(200, "0");
  const AcDbObjectId line = AddLine(400, "DIM", 1);
  hideDim();
  hideDim();
  SavePicture("cmdplugin_hidden");
  EXPECT_EQ(VALMO_LAYER_HIDEENT, LayerOf(onDim));
  EXPECT_EQ(VALMO_LAYER_HIDEENT, LayerOf(onZero));
  EXPECT_EQ("1001:oldLayer 1000:DIM", App(onDim, VALMO_APP_OLDLAYER));
  EXPECT_EQ("1001:oldLayer 1000:0", App(onZero, VALMO_APP_OLDLAYER));
  EXPECT_EQ("DIM", LayerOf(line));
  bool locked = false, frozen = false, off = false;
  ASSERT_TRUE(LayerStates(VALMO_LAYER_HIDEENT, locked, frozen, off));
  EXPECT_TRUE(locked && frozen && off);
  showDim();
  EXPECT_EQ("DIM", LayerOf(onDim));
  EXPECT_EQ("0", LayerOf(onZero));
  EXPECT_EQ("", App(onDim, VALMO_APP_OLDLAYER));
  EXPECT_EQ("", App(onZero, VALMO_APP_OLDLAYER));
  ASSERT_TRUE(LayerStates(VALMO_LAYER_HIDEENT, locked, frozen, off));
  EXPECT_FALSE(locked || frozen);
  EXPECT_TRUE(off);
  hideDim();
  EXPECT_EQ(VALMO_LAYER_HIDEENT, LayerOf(onDim)) << "hidden again after showing";
  showDim();
  EXPECT_EQ("DIM", LayerOf(onDim));
  SavePicture("cmdplugin_shown");
}

// A dimension put on "hideEnt" by hand has no record: showing leaves it there. Without "hideEnt" showing does
// nothing and creates no layer.
TEST_F(MapCommandsTest, ShowingLeavesWhatItDidNotHide) {
  const AcDbObjectId dim = AddDimension(0, "0");
  showDim();
  EXPECT_FALSE(HasLayer(VALMO_LAYER_HIDEENT));
  MakeLayer(VALMO_LAYER_HIDEENT);
  const AcDbObjectId byHand = AddDimension(200, VALMO_LAYER_HIDEENT);
  showDim();
  EXPECT_EQ(VALMO_LAYER_HIDEENT, LayerOf(byHand));
  EXPECT_EQ("0", LayerOf(dim));
}

// hbtc: the two names as typed; an empty or unknown name, or a cancel, moves nothing.
TEST_F(MapCommandsTest, MovingBetweenLayersTellsWhetherItWorked) {
  MakeLayer("A");
  MakeLayer("B");
  const struct {
    std::vector<const char*> typed;  // null: Esc
    const char* said;
    const char* layerAfter;
  } cases[] = {
      {{"", "B"}, "命令没执行成功!", "A"},
      {{"A", ""}, "命令没执行成功!", "A"},
      {{"A", "NOSUCH"}, "命令没执行成功!", "A"},
      {{nullptr}, "", "A"},
      {{"A", nullptr}, "", "A"},
      {{"A", "B"}, "命令执行成功!", "B"},
  };
  for (const auto& c : cases) {
    const AcDbObjectId line = AddLine(0, "A", 1);
    PfEditorClearInput();
    for (const char* typed : c.typed) typed ? PfEditorPushInput(typed) : PfEditorPushCancel();
    hbtc();
    const std::string said = Said();
    if (*c.said) {
      EXPECT_NE(std::string::npos, said.find(std::string("\n") + c.said)) << said;
    } else {
      EXPECT_EQ(std::string::npos, said.find("命令")) << said;
    }
    if (std::string(c.said) == "命令执行成功!") {
      EXPECT_EQ(std::string::npos, said.find("没执行")) << said;
    }
    EXPECT_EQ(c.layerAfter, LayerOf(line)) << c.typed[0];
  }
}

// kqbc turns every layer on; zkxc only the layers of the picked entities.
TEST_F(MapCommandsTest, LayersOfPickedEntitiesAreTurnedOn) {
  MakeLayer("A", false, false, true);
  MakeLayer("B", false, false, true);
  MakeLayer("C", false, false, true);
  const AcDbObjectId a = AddLine(0, "A");
  const AcDbObjectId b = AddLine(100, "B");
  PfEditorPushPick(a, AcGePoint3d(0, 0, 0));
  PfEditorPushPick(b, AcGePoint3d(100, 0, 0));
  PfEditorPushInput("");
  zkxc();
  bool locked, frozen, off;
  for (const char* name : {"A", "B"}) {
    ASSERT_TRUE(LayerStates(name, locked, frozen, off));
    EXPECT_FALSE(off) << name;
  }
  ASSERT_TRUE(LayerStates("C", locked, frozen, off));
  EXPECT_TRUE(off);
  kqbc();
  ASSERT_TRUE(LayerStates("C", locked, frozen, off));
  EXPECT_FALSE(off);
}

// scxc on entities of two layers (two picked on the second): both layers go with all their entities, once each,
// and another layer stays; the current layer loses its entities but stays, and is named on the command line.
TEST_F(MapCommandsTest, DeletingLayersTakesTheirEntitiesAndKeepsTheCurrentOne) {
  MakeLayer("A");
  MakeLayer("B");
  MakeLayer("C");
  MakeLayer("CUR");
  SetCurrentLayer("CUR");
  const AcDbObjectId a1 = AddLine(0, "A"), a2 = AddText(100, "A");
  const AcDbObjectId b1 = AddLine(200, "B"), b2 = AddBlockWithAttribute(300, "B");
  const AcDbObjectId c1 = AddLine(400, "C"), cur = AddLine(500, "CUR");
  for (const AcDbObjectId& id : {a1, b1, b2, cur}) PfEditorPushPick(id, AcGePoint3d(0, 0, 0));
  PfEditorPushInput("");
  Said();
  scxc();
  const std::string said = Said();
  EXPECT_NE(std::string::npos, said.find("删除")) << "its prompt says that layers are deleted: " << said;
  for (const AcDbObjectId& id : {a1, a2, b1, b2, cur}) EXPECT_TRUE(Erased(id));
  EXPECT_FALSE(Erased(c1));
  EXPECT_FALSE(HasLayer("A"));
  EXPECT_FALSE(HasLayer("B"));
  EXPECT_TRUE(HasLayer("C"));
  EXPECT_TRUE(HasLayer("CUR"));
  EXPECT_EQ(1, mapCountOf(said, "CUR")) << said;
  EXPECT_EQ(0, mapCountOf(said, "图层 A")) << said;
  SavePicture("cmdplugin_scxc");
}

// A layer whose entities cannot all be erased, or that a block definition still uses, is kept and named; its other
// entities are erased all the same.
TEST_F(MapCommandsTest, DeletingKeepsALayerStillInUse) {
  MakeLayer("LOCKED", true);
  MakeLayer("INBLOCK");
  const AcDbObjectId locked = AddLine(0, "LOCKED");
  const AcDbObjectId outside = AddLine(100, "INBLOCK");
  const AcDbObjectId inside = AddEntityInBlock("INBLOCK");
  PfEditorPushPick(locked, AcGePoint3d(0, 0, 0));
  PfEditorPushPick(outside, AcGePoint3d(100, 0, 0));
  PfEditorPushInput("");
  Said();
  scxc();
  const std::string said = Said();
  EXPECT_FALSE(Erased(locked));
  EXPECT_TRUE(Erased(outside));
  EXPECT_FALSE(Erased(inside));
  EXPECT_TRUE(HasLayer("LOCKED"));
  EXPECT_TRUE(HasLayer("INBLOCK"));
  EXPECT_EQ(1, mapCountOf(said, "图层 LOCKED")) << said;
  EXPECT_EQ(1, mapCountOf(said, "图层 INBLOCK")) << said;
  EXPECT_EQ("INBLOCK", LayerOf(inside));
}

// xd prints the extended data of the first entity picked; a cancelled pick prints nothing.
TEST_F(MapCommandsTest, XdPrintsThePickedEntitysData) {
  const AcDbObjectId line = AddLine(0, "0", 1);
  setMapCol();
  Said();
  PfEditorPushCancel();
  xd();
  EXPECT_EQ(std::string::npos, Said().find("oldCor"));
  PfEditorPushPick(line, AcGePoint3d(0, 0, 0));
  PfEditorPushInput("");
  xd();
  const std::string said = Said();
  EXPECT_NE(std::string::npos, said.find("oldCor")) << said;
  EXPECT_NE(std::string::npos, said.find("1070")) << said;
}

}  // namespace
