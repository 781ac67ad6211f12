// Modifying placed devices on a real drawing: two linked devices A and B of the shipped templates joined by a wire
// W, changed through the four modification commands with their selections and replies typed. Scaled and turned
// devices keep their wires on their ports; replaced wires are linked at both ends and the old one is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <aced.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <pfeditorinput.h>
#include <pfhostview.h>

#include "DevLinkTestSupport.h"
#include "DlgPmbx.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "TwPaletteSet.h"
#include "ValmoBlk.h"
#include "ValmoDevModify.h"
#include "ValmoDevPub.h"

// Its own namespace keeps this file's helpers apart from other tests compiled in the same batch.
namespace dev_modify_test {
namespace {

const char kDevice[] = "接入交换机";
const char kOldType[] = "DEFAULT";
const char kNewType[] = "六类双绞线";
const double kQuarterTurn = 1.5707963267948966;
const char kWindowAroundA[] = "-1000,-1000 1000,1000";

bool Near(const AcGePoint3d& p, const AcGePoint3d& q) { return p.distanceTo(q) < 1e-6; }

// Each whitespace-separated word of the text as one typed reply; "_" is an empty reply (Enter).
void Type(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(pos, end - pos);
    if (!word.empty()) PfEditorPushInput(word == "_" ? "" : word.c_str());
    pos = end + 1;
  }
}

class DevModifyTest : public WiredPairTest {
 protected:
  void SetUp() override {
    WiredPairTest::SetUp();
    g_CGloableVar.iniPath = dir.WindowsFile("sysconfig.ini").c_str();
    acedGetAcadDwgView();
    savedMode = g_iCmdSelect;
    PlacePair(kDevice, kOldType);
    CommandLine();
  }
  void TearDown() override {
    g_iCmdSelect = VALMO_MODE_PMBX;
    destroyDlgSelect();
    delPalette();
    g_iCmdSelect = savedMode;
    g_strCurBlkName.Empty();
    CWnd::DeleteTempMap();
    WiredPairTest::TearDown();
  }

  static AcGeScale3d ScaleOf(AcDbObjectId id) {
    AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
    return ref.openStatus() == Acad::eOk ? ref->scaleFactors() : AcGeScale3d(-1, -1, -1);
  }
  static double RotationOf(AcDbObjectId id) {
    AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
    return ref.openStatus() == Acad::eOk ? ref->rotation() : -1.0;
  }
  static bool PaletteShown() { return g_pBlockPaletteSet != nullptr && g_pBlockPaletteSet->IsVisible(); }

  // The wiring dialog open with its wire type chosen, as the designer leaves it before replacing wires.
  static void ChooseWireType(const char* type) {
    g_iCmdSelect = VALMO_MODE_PMBX;
    showDlgSelect();
    ASSERT_NE(nullptr, g_pDlgPmbx);
    g_strCurBlkName = type;
  }

  int savedMode = 0;
};

// --- Scale and rotation ---

struct BlockCase {
  const char* what;
  bool rotate;
  double rotationBefore;  // of A, radians
  const char* typed;      // selection and reply
  AcGeScale3d scale;      // of A afterwards
  double rotation;        // of A afterwards, radians
};

const BlockCase kBlockCases[] = {
    {"scale 2", false, 0.0, "W -1000,-1000 1000,1000 _ 2", AcGeScale3d(2, 2, 1), 0.0},
    {"scale 250 (larger than placed)", false, 0.0, "W -1000,-1000 1000,1000 _ 250", AcGeScale3d(250, 250, 1), 0.0},
    {"scale, empty reply", false, 0.0, "W -1000,-1000 1000,1000 _ _", AcGeScale3d(1, 1, 1), 0.0},
    {"scale, 0 and -3 refused, then 3", false, 0.0, "W -1000,-1000 1000,1000 _ 0 -3 3", AcGeScale3d(3, 3, 1), 0.0},
    {"rotate 90 degrees", true, 0.0, "W -1000,-1000 1000,1000 _ 90", AcGeScale3d(100, 100, 100), kQuarterTurn},
    {"rotate 90 degrees from 30", true, 0.5235987755982988, "W -1000,-1000 1000,1000 _ 90", AcGeScale3d(100, 100, 100),
     kQuarterTurn},
    {"rotate 45 degrees", true, 0.0, "W -1000,-1000 1000,1000 _ 45", AcGeScale3d(100, 100, 100), kQuarterTurn / 2},
    {"rotate, empty reply from 90", true, kQuarterTurn, "W -1000,-1000 1000,1000 _ _", AcGeScale3d(100, 100, 100), 0.0},
    {"rotate, 0 refused, then 180", true, 0.0, "W -1000,-1000 1000,1000 _ 0 180", AcGeScale3d(100, 100, 100),
     2 * kQuarterTurn},
};

TEST_F(DevModifyTest, ScaledOrTurnedDevicesKeepTheirWiresOnTheirPortsWithLinksIntact) {
  AcDbObjectPointer<AcDbEntity>(a, AcDb::kForWrite)->erase();
  AcDbObjectPointer<AcDbEntity>(w, AcDb::kForWrite)->erase();
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.what);
    // A fresh scene per case: A (turned as the case says), B and their wire.
    a = PlaceLinked(kDevice, AcGePoint3d(0, 0, 0), c.rotationBefore);
    w = DrawWire(kOldType, {AcGePoint3d(0, 0, 0), AcGePoint3d(6000, 0, 0)});
    ASSERT_EQ("A", EndAt(w, 0));
    const AcGePoint3d bEnd = End(w);
    Type(c.typed);
    CValmoDevModify modify;
    EXPECT_EQ(1, c.rotate ? modify.devBlkRorate() : modify.devBlkScale());
    EXPECT_EQ(0u, PfEditorPendingInput());
    const AcGeScale3d scale = ScaleOf(a);
    EXPECT_NEAR(c.scale.sx, scale.sx, 1e-9);
    EXPECT_NEAR(c.scale.sy, scale.sy, 1e-9);
    EXPECT_NEAR(c.scale.sz, scale.sz, 1e-9);
    EXPECT_NEAR(c.rotation, RotationOf(a), 1e-6);
    EXPECT_EQ("A", EndAt(w, 0));
    EXPECT_EQ("B", EndAt(w, 1));
    EXPECT_TRUE(Near(bEnd, End(w))) << "B's end stays where it was";
    EXPECT_FALSE(PaletteShown()) << "the palette goes once the change is made";
    const std::string line = CommandLine();
    EXPECT_NE(std::string::npos, line.find(c.rotate ? VALMO_MODIFY_ROTATE_TEXT : VALMO_MODIFY_SCALE_TEXT)) << line;
    EXPECT_NE(std::string::npos, line.find(c.rotate ? VALMO_MODIFY_ROTATE_PROMPT : VALMO_MODIFY_SCALE_PROMPT)) << line;
    AcDbObjectPointer<AcDbEntity>(a, AcDb::kForWrite)->erase();
    AcDbObjectPointer<AcDbEntity>(w, AcDb::kForWrite)->erase();
  }
}

// Two devices turned together: every selected one is changed, each with its own wire end.
TEST_F(DevModifyTest, EverySelectedDeviceIsTurnedAndEachKeepsItsWire) {
  Type("W -1000,-1000 7000,1000 _ 90");
  CValmoDevModify modify;
  EXPECT_EQ(1, modify.devBlkRorate()) << CommandLine();
  EXPECT_NEAR(kQuarterTurn, RotationOf(a), 1e-6);
  EXPECT_NEAR(kQuarterTurn, RotationOf(b), 1e-6);
  EXPECT_EQ("A", EndAt(w, 0));
  EXPECT_EQ("B", EndAt(w, 1));
  const char* look = std::getenv("VALMO_LOOK_DIR");  // to look at the picture
  ASSERT_TRUE(PfViewZoomExtents(db));
  EXPECT_TRUE(PfViewSavePng(
      (look != nullptr ? std::string(look) + "/modified-devices.png" : dir.HostFile("modified-devices.png")).c_str()));
}

TEST_F(DevModifyTest, CancelAtTheReplyLeavesTheDevicesAsTheyWereAndThePaletteShown) {
  const AcGePoint3d start = Start(w);
  for (bool rotate : {false, true}) {
    Type("W -1000,-1000 1000,1000 _");
    PfEditorPushCancel();
    CValmoDevModify modify;
    EXPECT_EQ(0, rotate ? modify.devBlkRorate() : modify.devBlkScale()) << rotate;
    EXPECT_NEAR(100.0, ScaleOf(a).sx, 1e-9);
    EXPECT_NEAR(0.0, RotationOf(a), 1e-9);
    EXPECT_TRUE(Near(start, Start(w)));
    EXPECT_TRUE(PaletteShown());
  }
}

// A selection that finds nothing ends every command with the error, whatever it was made of: nothing, or
// entities that carry no "Valmo" data (a plain symbol and a plain polyline) which the filter leaves out.
TEST_F(DevModifyTest, ASelectionWithoutDevicesEndsWithTheSelectionError) {
  const AcDbObjectId plainBlock = InsertDevice(kDevice, AcGePoint3d(0, 100000, 0));
  const AcDbObjectId plainLine = DrawPolyline({AcGePoint3d(-500, 100000, 0), AcGePoint3d(500, 100000, 0)});
  const char* const selections[] = {"_", "W -1000,99000 1000,101000 _"};
  for (const char* typed : selections) {
    for (int command = 0; command < 4; ++command) {
      SCOPED_TRACE(std::string(typed) + " command " + std::to_string(command));
      if (command == 3) ChooseWireType(kNewType);
      Type(typed);
      CValmoDevModify modify;
      const int result = command == 0   ? modify.devBlkDisplace()
                         : command == 1 ? modify.devBlkScale()
                         : command == 2 ? modify.devBlkRorate()
                                        : modify.devLineDisplace();
      EXPECT_EQ(0, result);
      EXPECT_EQ(0u, PfEditorPendingInput()) << "nothing is asked after the selection";
      EXPECT_NE(std::string::npos, CommandLine().find(VALMO_MODIFY_SELECT_ERROR));
    }
  }
  EXPECT_NEAR(100.0, ScaleOf(plainBlock).sx, 1e-9);
  EXPECT_EQ(2u, Points(plainLine).size());
  EXPECT_NE(nullptr, g_pDlgPmbx) << "the wiring dialog stays open";
}

TEST_F(DevModifyTest, BlockReplacementChangesNoDevice) {
  g_strCurBlkName = "无线接入点";
  Type("W -1000,-1000 7000,1000 _");
  CValmoDevModify modify;
  EXPECT_EQ(0, modify.devBlkDisplace());
  EXPECT_EQ(0u, PfEditorPendingInput());
  EXPECT_NEAR(100.0, ScaleOf(a).sx, 1e-9);
  EXPECT_EQ(std::string(kDevice), std::string(CValmoBlk::GetBlkRefName(a)));
  EXPECT_EQ("A", EndAt(w, 0));
  EXPECT_EQ("B", EndAt(w, 1));
  AcDbObjectId loaded;
  EXPECT_EQ(1, CValmoBlk::GetBlockId("无线接入点", loaded, acdbHostApplicationServices()->workingDatabase()))
      << "the palette's block is loaded";
  EXPECT_TRUE(PaletteShown());
}

// --- Wire replacement ---

TEST_F(DevModifyTest, AReplacedWireGivesWayToAWireOfTheChosenTypeLinkedAtBothEnds) {
  // A second wire with a bend, from B to a third device C far to the right.
  const AcDbObjectId c = PlaceLinked(kDevice, AcGePoint3d(12000, 0, 0));
  const AcDbObjectId bent = DrawWire(kOldType, {AcGePoint3d(6000, 0, 0), AcGePoint3d(12000, 0, 0)});
  {
    AcDbObjectPointer<AcDbPolyline> line(bent, AcDb::kForWrite);
    ASSERT_EQ(Acad::eOk, line->addVertexAt(1, AcGePoint2d(9000, 3000)));
  }
  const std::vector<AcGePoint3d> wVertices = Points(w), bentVertices = Points(bent);
  ChooseWireType(kNewType);
  Type("ALL _");
  CValmoDevModify modify;
  EXPECT_EQ(1, modify.devLineDisplace());
  EXPECT_TRUE(IsErased(w));
  EXPECT_TRUE(IsErased(bent));
  const std::vector<AcDbObjectId> wires = Wires();
  ASSERT_EQ(2u, wires.size());
  for (const AcDbObjectId& wire : wires) EXPECT_EQ(kNewType, WireType(wire));
  const AcDbObjectId newW = Points(wires[0]).size() == 2 ? wires[0] : wires[1];
  const AcDbObjectId newBent = newW == wires[0] ? wires[1] : wires[0];
  EXPECT_EQ(wVertices, Points(newW));
  EXPECT_EQ(bentVertices, Points(newBent));
  EXPECT_EQ("A", EndAt(newW, 0));
  EXPECT_EQ("B", EndAt(newW, 1));
  EXPECT_EQ("B", EndAt(newBent, 0));
  EXPECT_TRUE(ListsWire(c, newBent));
  for (const AcDbObjectId& device : {a, b, c}) {
    EXPECT_FALSE(ListsWire(device, w)) << "no device keeps the old wire";
    EXPECT_FALSE(ListsWire(device, bent));
  }
  EXPECT_EQ(nullptr, g_pDlgPmbx) << "the wiring dialog goes with the command";
  EXPECT_NE(std::string::npos, CommandLine().find(VALMO_MODIFY_LINE_TEXT));
}

TEST_F(DevModifyTest, AWireOfTheChosenTypeIsLeftAsItIs) {
  ChooseWireType(kOldType);
  Type("ALL _");
  CValmoDevModify modify;
  EXPECT_EQ(1, modify.devLineDisplace());
  EXPECT_FALSE(IsErased(w));
  EXPECT_EQ(std::vector<AcDbObjectId>{w}, Wires());
  EXPECT_EQ("A", EndAt(w, 0));
  EXPECT_EQ("B", EndAt(w, 1));
}

TEST_F(DevModifyTest, WithoutAWireTypeNothingIsAsked) {
  ChooseWireType("");
  Type("ALL _");
  CValmoDevModify modify;
  EXPECT_EQ(0, modify.devLineDisplace());
  EXPECT_EQ(2u, PfEditorPendingInput());
  EXPECT_NE(nullptr, g_pDlgPmbx);
  EXPECT_FALSE(IsErased(w));
  PfEditorClearInput();
}

}  // namespace
}  // namespace dev_modify_test
