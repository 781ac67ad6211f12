// Array layouts on real drawings: each layout mode's drag placed and wired as its open dialog says, the replies
// typed at the curve modes' drag, the palette block changed during a drag, a dialog closed during a drag, the
// ways a layout ends, and a picture of a rectangle drag.
#include <gtest/gtest.h>

#include <acutads.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <aced.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>
#include <pfcapture.h>
#include <pfeditorinput.h>
#include <pfhostview.h>

#include "CodeTables.h"
#include "DevLinkTestSupport.h"
#include "DlgHxjb.h"
#include "DlgJxbz.h"
#include "DlgLdjb.h"
#include "DlgSxbz.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "TempDir.h"
#include "TwValmoCusEntity.h"
#include "ValmoCusEntGrid.h"
#include "ValmoCusEntityJig.h"
#include "ValmoLinePub.h"

// Its own namespace keeps this file's helpers apart from other tests compiled in the same batch.
namespace cus_entity_jig_test {
namespace {

const char kDevice[] = "接入交换机";
const char kOtherDevice[] = "核心交换机";
const char kLayoutWireType[] = "DEFAULT";
const char kNotFound[] = u8"没找到对应块!";
const char kCountPrompt[] = u8"请给出欲布置的设备数量";
const char kWallPrompt[] = u8"请给出欲布置的设备离墙的距离";
const char kBadCount[] = u8"沿线欲布置的设备数量需要一个大于零的整数！";

// The command line's input, one line at a time; each step's action runs just before its line is read, as the
// designer changes the palette or a dialog between two cursor moves.
struct Step {
  std::string line;
  std::function<void()> before;
};
std::vector<Step> gSteps;
size_t gNextStep = 0;

bool nextLine(std::string& line) {
  if (gNextStep >= gSteps.size()) return false;
  Step& step = gSteps[gNextStep++];
  if (step.before) step.before();
  line = step.line;
  return true;
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string PointText(const AcGePoint3d& pt) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f,%.0f)", std::round(pt.x) + 0.0, std::round(pt.y) + 0.0);
  return text;
}

struct Device {
  AcDbObjectId id;
  AcGePoint3d position;
  double rotation;
  AcGeScale3d scale;
  std::string block;
};

class LayoutJigTest : public DevLinkTest {
 protected:
  void SetUp() override {
    DevLinkTest::SetUp();
    ASSERT_EQ(1, loadLayerMgrMap());
    g_CGloableVar.iniPath = dir.WindowsFile("sysconfig.ini").c_str();
    g_CGloableVar.linkInWindow = 1;
    g_CGloableVar.breakLine = 0;
    acedGetAcadDwgView();
    PfViewSet(AcGePoint3d(3000, 1500, 0), 8000.0);
    savedMode = g_iCmdSelect;
    g_strCurBlkName = kDevice;
    PfEditorClearInput();
    PfEditorStartCapture();
  }
  void TearDown() override {
    PfEditorStopCapture();
    PfEditorSetLineSource(nullptr);
    gSteps.clear();
    for (int mode : {VALMO_MODE_JXBZ, VALMO_MODE_SXJB, VALMO_MODE_LDJB, VALMO_MODE_HXJB}) {
      g_iCmdSelect = mode;
      destroyDlgSelect();
    }
    delPalette();
    g_iCmdSelect = savedMode;
    g_strCurBlkName.Empty();
    CWnd::DeleteTempMap();
    DevLinkTest::TearDown();
  }

  // Opens the mode's dialog as a layout command does and lets the case set it.
  static void OpenDialog(int mode) {
    g_iCmdSelect = mode;
    showDlgSelect();
  }

  // Runs the layout command with the steps typed one after another; the input ends after the last (as Esc).
  static void Run(std::vector<Step> steps) {
    gSteps = std::move(steps);
    gNextStep = 0;
    PfEditorSetLineSource(nextLine);
    g_BlkCusEnt();
    PfEditorSetLineSource(nullptr);
  }

  // The device references of model space, in drawing order.
  static std::vector<Device> Devices() {
    std::vector<Device> found;
    for (const AcDbObjectId& id : ModelSpace()) {
      AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
      if (ref.openStatus() != Acad::eOk) continue;
      AcDbBlockTableRecordPointer record(ref->blockTableRecord(), AcDb::kForRead);
      const char* name = nullptr;
      record->getName(name);
      found.push_back({id, ref->position(), ref->rotation(), ref->scaleFactors(), name != nullptr ? name : ""});
    }
    return found;
  }

  static std::vector<std::string> Positions(const std::vector<Device>& devices) {
    std::vector<std::string> pts;
    for (const Device& d : devices) pts.push_back(PointText(d.position));
    return pts;
  }

  // Each wire as the positions of the two devices it is linked to, "(x,y)-(x,y)" in drawing order of the devices;
  // a wire not linked to exactly two devices that list it back shows as "?".
  static std::vector<std::string> WireEnds(const std::vector<Device>& devices) {
    std::map<std::string, const Device*> byHandle;
    for (const Device& d : devices) byHandle[Handle(d.id)] = &d;
    std::vector<std::string> ends;
    for (const AcDbObjectId& wire : Wires()) {
      std::vector<const Device*> linked;
      for (const std::string& h : Linked(wire))
        if (byHandle.count(h) && Linked(byHandle[h]->id).count(Handle(wire))) linked.push_back(byHandle[h]);
      ends.push_back(linked.size() == 2 ? PointText(linked[0]->position) + "-" + PointText(linked[1]->position) : "?");
    }
    return ends;
  }

  static Acad::ErrorStatus Erase(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForWrite);
    return ent.openStatus() == Acad::eOk ? ent->erase() : ent.openStatus();
  }

  static void DrawLine(const AcGePoint3d& from, const AcGePoint3d& to) {
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                      AcDb::kForWrite);
    AcDbLine* line = new AcDbLine(from, to);
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(id, line));
    line->close();
  }

  TempDir dir;
  int savedMode = 0;
};

std::vector<std::string> Sorted(std::vector<std::string> items) {
  std::sort(items.begin(), items.end());
  return items;
}

// Every mode's accepted drag: the devices where the preview showed them, at the scale product, turned as the
// dialog or the curve says, and wired as the dialog asks.
TEST_F(LayoutJigTest, EachModePlacesAndWiresTheDevicesItPreviewed) {
  const double quarter = 1.5707963;
  const struct Case {
    const char* what;
    int mode;
    std::function<void()> dialog;
    std::vector<Step> steps;
    std::vector<std::string> positions;  // sorted
    double rotation;
    std::vector<std::string> wires;  // sorted
  } cases[] = {
      {"rectangle wired along rows",
       VALMO_MODE_JXBZ,
       [] {
         g_pDlgJxbz->m_nRowNum = 2, g_pDlgJxbz->m_nColNum = 3, g_pDlgJxbz->m_nLinkMode = 1;
         g_pDlgJxbz->m_strLineName = kLayoutWireType;
       },
       {{"0,0", nullptr}, {"~1000,1000", nullptr}, {"~4000,2000", nullptr}, {"6000,2000", nullptr}},
       {"(1000,500)", "(1000,1500)", "(3000,500)", "(3000,1500)", "(5000,500)", "(5000,1500)"},
       0,
       {"(1000,1500)-(3000,1500)", "(1000,500)-(3000,500)", "(3000,1500)-(5000,1500)", "(3000,500)-(5000,500)"}},
      {"rectangle wired along columns",
       VALMO_MODE_JXBZ,
       [] {
         g_pDlgJxbz->m_nRowNum = 2, g_pDlgJxbz->m_nColNum = 3, g_pDlgJxbz->m_nLinkMode = 2;
         g_pDlgJxbz->m_strLineName = kLayoutWireType;
       },
       {{"0,0", nullptr}, {"~6000,2000", nullptr}, {"6000,2000", nullptr}},
       {"(1000,500)", "(1000,1500)", "(3000,500)", "(3000,1500)", "(5000,500)", "(5000,1500)"},
       0,
       {"(1000,500)-(1000,1500)", "(3000,500)-(3000,1500)", "(5000,500)-(5000,1500)"}},
      {"rectangle unwired, turned a quarter",
       VALMO_MODE_JXBZ,
       [] {
         g_pDlgJxbz->m_nRowNum = 1, g_pDlgJxbz->m_nColNum = 2, g_pDlgJxbz->m_nLinkMode = 0;
         g_pDlgJxbz->m_dBlkRot = 1;
       },
       {{"0,0", nullptr}, {"4000,2000", nullptr}},
       {"(1000,1000)", "(3000,1000)"},
       quarter,
       {}},
      {"two points, a chain",
       VALMO_MODE_LDJB,
       [] {
         g_pDlgLdjb->m_bBlkNum = 1, g_pDlgLdjb->m_nBlkNum = 4, g_pDlgLdjb->m_nBlkSide = 1;
         g_pDlgLdjb->m_nBlkRot = 1, g_pDlgLdjb->m_bLinkLine = 1, g_pDlgLdjb->m_strLineName = kLayoutWireType;
       },
       {{"0,0", nullptr}, {"~2000,0", nullptr}, {"6000,0", nullptr}},
       {"(0,0)", "(2000,0)", "(4000,0)", "(6000,0)"},
       quarter,
       {"(0,0)-(2000,0)", "(2000,0)-(4000,0)", "(4000,0)-(6000,0)"}},
      {"arc, a chain",
       VALMO_MODE_HXJB,
       [] {
         g_pDlgHxjb->m_bBlkNum = 1, g_pDlgHxjb->m_nBlkNum = 3, g_pDlgHxjb->m_nBlkSide = 1;
         g_pDlgHxjb->m_dBlkRot = 0, g_pDlgHxjb->m_bLinkLine = 1, g_pDlgHxjb->m_strLineName = kLayoutWireType;
       },
       {{"-3000,0", nullptr}, {"3000,0", nullptr}, {"~100,2000", nullptr}, {"0,3000", nullptr}},
       {"(-3000,0)", "(0,3000)", "(3000,0)"},
       0,
       {"(-3000,0)-(0,3000)", "(0,3000)-(3000,0)"}},
  };
  for (const Case& c : cases) {
    OpenDialog(c.mode);
    c.dialog();
    Run(c.steps);
    const std::vector<Device> devices = Devices();
    EXPECT_EQ(Sorted(c.positions), Sorted(Positions(devices))) << c.what;
    for (const Device& d : devices) {
      EXPECT_NEAR(c.rotation, d.rotation, 1e-6) << c.what;
      EXPECT_TRUE(d.scale.isEqualTo(AcGeScale3d(kScale, kScale, kScale))) << c.what;
      EXPECT_EQ(kDevice, d.block) << c.what;
    }
    EXPECT_EQ(Sorted(c.wires), Sorted(WireEnds(devices))) << c.what;
    EXPECT_EQ(1, g_CGloableVar.linkInWindow) << c.what;
    for (const Device& d : devices) ASSERT_EQ(Acad::eOk, Erase(d.id));
    for (const AcDbObjectId& w : Wires()) ASSERT_EQ(Acad::eOk, Erase(w));
    destroyDlgSelect();
  }
}

// A fan of four rows of four, each row one fewer: rows of 4, 3, 2 and 1 devices, wired within each row only.
TEST_F(LayoutJigTest, AFanWiresEachRowAlone) {
  OpenDialog(VALMO_MODE_SXJB);
  g_pDlgSxbz->m_nRowNum = 4, g_pDlgSxbz->m_nBlkNumPerRow = 4, g_pDlgSxbz->m_nMinsPerRow = 1;
  g_pDlgSxbz->m_bMinsPerRow = 1, g_pDlgSxbz->m_nBlkSide = 0, g_pDlgSxbz->m_bNoLinkLine = 0;
  g_pDlgSxbz->m_strLineName = kLayoutWireType;
  Run({{"-30000,0", nullptr}, {"30000,0", nullptr}, {"0,30000", nullptr}, {"~0,8000", nullptr}, {"0,10000", nullptr}});
  const std::vector<Device> devices = Devices();
  // Rows strictly between the inner radius (the cursor's 10000) and the arc's 30000.
  std::map<long, int> perRadius;
  for (const Device& d : devices) ++perRadius[std::lround(d.position.distanceTo(AcGePoint3d::kOrigin))];
  const std::map<long, int> expected = {{14000, 4}, {18000, 3}, {22000, 2}, {26000, 1}};
  EXPECT_EQ(expected, perRadius);
  std::map<std::string, const Device*> byHandle;
  for (const Device& d : devices) byHandle[Handle(d.id)] = &d;
  const std::vector<AcDbObjectId> wires = Wires();
  EXPECT_EQ(6u, wires.size());
  for (const AcDbObjectId& w : wires) {
    std::vector<double> radii;
    for (const std::string& h : Linked(w))
      if (byHandle.count(h)) radii.push_back(byHandle[h]->position.distanceTo(AcGePoint3d::kOrigin));
    ASSERT_EQ(2u, radii.size()) << Vertices(w);
    EXPECT_NEAR(radii[0], radii[1], 1e-6);
  }
}

// Beside a line from (0,0) to (6000,0): the devices go to the cursor's side, at half the block's height (times
// the scale product) plus the wall distance; "R" puts them on the line; a count typed in mode 6 spreads them again.
// Each reply ends one drag and the next shows the prompt again; the cursor's samples print nothing.
TEST_F(LayoutJigTest, TheCurveModesTakeTheCountTheWallDistanceAndRAtTheDragsPrompt) {
  DrawLine(AcGePoint3d(0, 0, 0), AcGePoint3d(6000, 0, 0));
  const struct Case {
    const char* what;
    int mode;
    std::vector<std::string> replies;  // between the pick and the accepting point
    double side;                       // the accepting point's y
    std::vector<double> xs;
    int offset;   // the devices' distance from the line: 0 on it, 1 the block's, 2 that and a wall distance of 30
    int refused;  // replies refused with the count's message, or (wall distances) the host's
  } cases[] = {
      {"one device, above", VALMO_MODE_YXDB, {}, 2000, {3000}, 1, 0},
      {"one device, below", VALMO_MODE_YXDB, {}, -2000, {3000}, 1, 0},
      {"one device on the line", VALMO_MODE_YXDB, {"R"}, 2000, {3000}, 0, 0},
      {"one device, count ignored", VALMO_MODE_YXDB, {"3"}, 2000, {3000}, 1, 0},
      {"one device off a wall", VALMO_MODE_YQDB, {"30"}, -2000, {3000}, 2, 0},
      {"two by default", VALMO_MODE_YXJB, {}, 2000, {0, 6000}, 1, 0},
      {"a typed count", VALMO_MODE_YXJB, {"4"}, 2000, {0, 2000, 4000, 6000}, 1, 0},
      {"counts refused", VALMO_MODE_YXJB, {"0", "abc", "-3"}, 2000, {0, 6000}, 1, 3},
      {"count and R", VALMO_MODE_YXJB, {"3", "R"}, -2000, {0, 3000, 6000}, 0, 0},
      {"even off a wall", VALMO_MODE_YQJB, {"30"}, 2000, {0, 6000}, 2, 0},
      {"a wall distance refused", VALMO_MODE_YQJB, {"abc"}, 2000, {0, 6000}, 1, 1},
  };
  double blockOffset = 0;  // taken from the first case
  for (const Case& c : cases) {
    g_iCmdSelect = c.mode;
    std::vector<Step> steps = {{"3000,0", nullptr}, {"~3000,100", nullptr}, {"~2900,1500", nullptr}};
    for (const std::string& reply : c.replies) {
      steps.push_back({reply, nullptr});
      steps.push_back({"~3100,1000", nullptr});
    }
    char accept[32];
    std::snprintf(accept, sizeof accept, "3000,%.0f", c.side);
    steps.push_back({"~" + std::string(accept), nullptr});
    steps.push_back({accept, nullptr});
    PfEditorTakeCapture();
    Run(steps);
    const std::string said = PfEditorTakeCapture();
    const std::vector<Device> devices = Devices();
    ASSERT_EQ(c.xs.size(), devices.size()) << c.what;
    if (blockOffset == 0) blockOffset = std::fabs(devices[0].position.y);
    ASSERT_GT(blockOffset, 0) << c.what;
    const double offset = c.offset == 0 ? 0 : blockOffset + (c.offset == 2 ? 30 * kScale : 0);
    for (size_t i = 0; i < devices.size(); ++i) {
      EXPECT_NEAR(c.xs[i], devices[i].position.x, 1e-6) << c.what;
      EXPECT_NEAR(c.side > 0 ? offset : -offset, devices[i].position.y, 1e-6) << c.what;
      EXPECT_NEAR(0, devices[i].rotation, 1e-6) << c.what;
    }
    EXPECT_TRUE(Wires().empty()) << c.what;
    const bool wall = c.mode == VALMO_MODE_YQDB || c.mode == VALMO_MODE_YQJB;
    EXPECT_EQ(int(c.replies.size()) + 1, Occurrences(said, wall ? kWallPrompt : kCountPrompt)) << c.what << said;
    EXPECT_EQ(c.refused, Occurrences(said, wall ? "Invalid input." : kBadCount)) << c.what;
    for (const Device& d : devices) ASSERT_EQ(Acad::eOk, Erase(d.id));
  }
}

// The curve pick: Enter asks again (the palette's second blank arrives as one), a pick that hits nothing or no
// curve, or Esc, ends the layout.
TEST_F(LayoutJigTest, AnEmptyPickAsksAgainInBothCurveModes) {
  DrawLine(AcGePoint3d(0, 0, 0), AcGePoint3d(6000, 0, 0));
  {
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                      AcDb::kForWrite);
    AcDbText* text = new AcDbText(AcGePoint3d(-5000, 0, 0), "TEXT", AcDbObjectId::kNull, 300, 0);
    ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(text));
    text->close();
  }
  const struct {
    const char* what;
    int mode;
    std::vector<Step> steps;
    size_t devices;
    int pickPrompts;
  } cases[] = {
      {"Enter, then a pick", VALMO_MODE_YXDB, {{"", nullptr}, {"3000,0", nullptr}, {"3000,2000", nullptr}}, 1u, 3},
      {"a pick on nothing", VALMO_MODE_YXDB, {{"3000,9000", nullptr}, {"3000,0", nullptr}}, 0u, 1},
      {"Esc", VALMO_MODE_YXDB, {{"\x1b", nullptr}, {"3000,0", nullptr}}, 0u, 1},
      {"Enter along a curve", VALMO_MODE_YXJB, {{"", nullptr}, {"3000,0", nullptr}, {"3000,2000", nullptr}}, 2u, 3},
      {"a pick on nothing along a curve", VALMO_MODE_YXJB, {{"3000,9000", nullptr}, {"3000,0", nullptr}}, 0u, 1},
      {"a pick on a text", VALMO_MODE_YXDB, {{"-4900,100", nullptr}, {"3000,0", nullptr}}, 0u, 1},
  };
  for (const auto& c : cases) {
    g_iCmdSelect = c.mode;
    PfEditorTakeCapture();
    Run(c.steps);
    const std::string said = PfEditorTakeCapture();
    const std::vector<Device> devices = Devices();
    EXPECT_EQ(c.devices, devices.size()) << c.what;
    EXPECT_EQ(c.pickPrompts, Occurrences(said, u8"请拾取布置设备的直线、弧线、圆<退出>")) << c.what << said;
    EXPECT_EQ(1, g_CGloableVar.linkInWindow) << c.what;
    for (const Device& d : devices) ASSERT_EQ(Acad::eOk, Erase(d.id));
  }
}

// A block chosen in the palette during a drag is looked up once a pass: found, the preview and the devices take
// it; not found, one alert in the pass however many samples follow, and the drag keeps its block.
TEST_F(LayoutJigTest, APaletteBlockChosenDuringADragIsLookedUpOnce) {
  const struct {
    const char* chosen;
    const char* placed;
    int alerts;
  } cases[] = {{kOtherDevice, kOtherDevice, 0}, {"没有这个块", kDevice, 1}};
  for (const auto& c : cases) {
    OpenDialog(VALMO_MODE_JXBZ);
    g_pDlgJxbz->m_nRowNum = 1, g_pDlgJxbz->m_nColNum = 2, g_pDlgJxbz->m_nLinkMode = 0;
    g_strCurBlkName = kDevice;
    CValmoCusEntJxbz jig;
    AcDbObjectId previewed, placedWith;
    std::string said;
    gSteps = {{"0,0", nullptr},
              {"~1000,1000", nullptr},
              {"~2000,1000", [&] { g_strCurBlkName = c.chosen; }},
              {"~3000,1000", nullptr},
              {"~3500,1500", nullptr},
              {"4000,2000",
               [&] {
                 said = PfEditorTakeCapture();
                 previewed = jig.m_pCusEnt->getBlkRef(0)->blockTableRecord();
                 placedWith = jig.m_idBlk;
               }},
              // The next pass looks the name up once more, at its start only.
              {"0,0", nullptr},
              {"~500,500", nullptr},
              {"~700,700", nullptr}};
    gNextStep = 0;
    PfEditorTakeCapture();
    PfEditorSetLineSource(nextLine);
    jig.layBlkjxbz();
    PfEditorSetLineSource(nullptr);
    EXPECT_EQ(c.alerts, Occurrences(said, kNotFound)) << c.chosen;
    EXPECT_EQ(c.alerts, Occurrences(PfEditorTakeCapture(), kNotFound)) << c.chosen << ", the next pass";
    EXPECT_EQ(placedWith, previewed) << c.chosen;
    const std::vector<Device> devices = Devices();
    ASSERT_EQ(2u, devices.size()) << c.chosen;
    for (const Device& d : devices) {
      EXPECT_EQ(c.placed, d.block) << c.chosen;
      ASSERT_EQ(Acad::eOk, Erase(d.id));
    }
  }
}

// A dialog closed during the drag: the samples after it keep the preview, the accepting point places nothing and
// the layout ends without asking for another base point.
TEST_F(LayoutJigTest, ADialogClosedDuringADragPlacesNothingAndEndsTheLayout) {
  const struct {
    const char* what;
    int mode;
    std::vector<std::string> base;
  } cases[] = {
      {"rectangle", VALMO_MODE_JXBZ, {"0,0"}},
      {"fan", VALMO_MODE_SXJB, {"-3000,0", "3000,0", "0,3000"}},
      {"two points", VALMO_MODE_LDJB, {"0,0"}},
      {"arc", VALMO_MODE_HXJB, {"-3000,0", "3000,0"}},
  };
  for (const auto& c : cases) {
    OpenDialog(c.mode);
    std::vector<Step> steps;
    for (const std::string& pt : c.base) steps.push_back({pt, nullptr});
    steps.push_back({"~500,1000", nullptr});
    steps.push_back({"~600,1200", [] { destroyDlgSelect(); }});
    steps.push_back({"~700,1500", nullptr});
    steps.push_back({"800,1800", nullptr});
    steps.push_back({"0,0", nullptr});  // a next pass's base point, never asked for
    Run(steps);
    EXPECT_TRUE(Devices().empty()) << c.what;
    EXPECT_TRUE(Wires().empty()) << c.what;
    EXPECT_EQ(steps.size() - 1, gNextStep) << c.what;
    EXPECT_EQ(1, g_CGloableVar.linkInWindow) << c.what;
  }
}

// Without a block to place no pass starts: nothing is asked and the dialog stays open; a mode without a layout
// only switches the window search off and on.
TEST_F(LayoutJigTest, NoPassStartsWithoutABlock) {
  const struct {
    const char* what;
    int mode;
    const char* block;
    int alerts;
  } cases[] = {{"none chosen", VALMO_MODE_JXBZ, "", 0},
               {"unknown", VALMO_MODE_JXBZ, "没有这个块", 1},
               {"free placement's mode", VALMO_MODE_RYBZ, kDevice, 0},
               {"wiring mode", VALMO_MODE_PMBX, kDevice, 0}};
  for (const auto& c : cases) {
    g_iCmdSelect = c.mode;
    g_strCurBlkName = c.block;
    PfEditorTakeCapture();
    Run({{"0,0", nullptr}, {"4000,2000", nullptr}});
    const std::string said = PfEditorTakeCapture();
    EXPECT_EQ(0u, gNextStep) << c.what;
    EXPECT_EQ(c.alerts, Occurrences(said, kNotFound)) << c.what;
    EXPECT_TRUE(Devices().empty()) << c.what;
    EXPECT_EQ(1, g_CGloableVar.linkInWindow) << c.what;
    if (c.mode == VALMO_MODE_JXBZ) {
      EXPECT_NE(nullptr, g_pDlgJxbz) << c.what;
    }
  }
}

// The rectangle's preview shows over the drawing during the drag and is gone when the drag is cancelled.
TEST_F(LayoutJigTest, ARectangleDragShowsItsPreviewUntilItEnds) {
  OpenDialog(VALMO_MODE_JXBZ);
  g_pDlgJxbz->m_nRowNum = 3, g_pDlgJxbz->m_nColNum = 4, g_pDlgJxbz->m_nLinkMode = 1;
  HWND view = acedGetAcadDwgView()->GetSafeHwnd();
  std::vector<COLORREF> before, during, after;
  int width = 0, height = 0;
  const char* look = std::getenv("VALMO_LOOK_DIR");  // to look at the picture
  const std::string picture =
      look != nullptr ? std::string(look) + "/layout-drag.png" : dir.HostFile("layout-drag.png");
  PfCapturePixels(view, before, width, height);
  Run({{"0,0", nullptr}, {"~2000,1000", nullptr}, {"~6000,3000", nullptr}, {"\x1b", [&] {
                                                                              PfCapturePixels(view, during, width,
                                                                                              height);
                                                                              PfSaveWindowPng(view, picture.c_str());
                                                                            }}});
  PfCapturePixels(view, after, width, height);
  int changed = 0;
  for (size_t i = 0; i < before.size() && i < during.size(); ++i) changed += before[i] != during[i];
  EXPECT_GT(changed, 12 * 40);
  EXPECT_EQ(before, after);
  EXPECT_TRUE(Devices().empty());
}

// Along a circle each device is turned along the circle where it stands, not all as the last one.
TEST_F(LayoutJigTest, DevicesAlongACurveAreEachTurnedAlongIt) {
  {
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                      AcDb::kForWrite);
    AcDbCircle* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3000);
    ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(circle));
    circle->close();
  }
  g_iCmdSelect = VALMO_MODE_YXJB;
  Run({{"3000,0", nullptr}, {"~6000,100", nullptr}, {"4", nullptr}, {"~6000,0", nullptr}, {"6000,0", nullptr}});
  const std::vector<Device> devices = Devices();
  ASSERT_EQ(4u, devices.size());
  const double radius = devices[0].position.distanceTo(AcGePoint3d::kOrigin);
  EXPECT_GT(std::fabs(radius - 3000), 1);
  for (const Device& d : devices) {
    EXPECT_NEAR(radius, d.position.distanceTo(AcGePoint3d::kOrigin), 1e-6);
    // Turned along the tangent: a quarter from the radius, either way round.
    const double radial = std::atan2(d.position.y, d.position.x);
    const double off = std::remainder(d.rotation - radial, M_PI);
    EXPECT_NEAR(M_PI / 2, std::fabs(off), 1e-6) << PointText(d.position) << " " << d.rotation;
  }
}

// With the settings' wire breaking on, a wire under a new device is cut there; off, it stays whole.
TEST_F(LayoutJigTest, WiresUnderTheDevicesAreCutWhenTheSettingsAsk) {
  for (int breakLine : {1, 0}) {
    AcArray<AcGePoint3d> across;
    across.append(AcGePoint3d(1000, -3000, 0));
    across.append(AcGePoint3d(1000, 5000, 0));
    CValmoLinePub line;
    const AcDbObjectId crossed = line.drawDevLine(kLayoutWireType, across, 1);
    ASSERT_TRUE(crossed.isValid());
    g_CGloableVar.breakLine = breakLine;
    OpenDialog(VALMO_MODE_JXBZ);
    g_pDlgJxbz->m_nRowNum = 1, g_pDlgJxbz->m_nColNum = 1, g_pDlgJxbz->m_nLinkMode = 0;
    Run({{"0,0", nullptr}, {"2000,2000", nullptr}});
    const std::vector<Device> devices = Devices();
    ASSERT_EQ(1u, devices.size()) << breakLine;
    EXPECT_EQ(breakLine != 0, IsErased(crossed)) << breakLine;
    EXPECT_EQ(breakLine != 0 ? 2u : 1u, Wires().size()) << breakLine;
    ASSERT_EQ(Acad::eOk, Erase(devices[0].id));
    for (const AcDbObjectId& w : Wires()) ASSERT_EQ(Acad::eOk, Erase(w));
  }
}

}  // namespace
}  // namespace cus_entity_jig_test
