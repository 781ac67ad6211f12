// The system diagram drawn from linked plans: the system blocks on their grid at the builder's scale, their cross
// references with the plan blocks, the wires from each parent's output port to its child's input by layout mode
// with their links at both ends, the settings' plan mode around it all, and the command through its mode dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <accmd.h>
#include <aced.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <pfautowin.h>
#include <pfcapture.h>
#include <pfeditorinput.h>
#include <pfhostview.h>

#include "CodeTables.h"
#include "DlgPSysModeSel.h"
#include "GloableVar.h"
#include "SysDiagramTestSupport.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoPlanToSys.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

// Its own namespace keeps this file's helpers apart from other tests compiled in the same batch.
namespace plan_to_sys_test {
namespace {

const char* const S = "接入交换机";  // port_0 in, port_1 to port_8 out on the right
const char* const P = "数据配线架";  // port_0 to port_5 in, port_6 to port_11 out on the right
const char* const F = "楼层配线架";  // port_0 in on top, port_1 out on the left edge, port_2 out on the right

std::string Dev(char name, const char* kind) { return std::string(1, name) + ":" + kind; }

class PlanToSysTest : public SysDiagramTest {
 protected:
  void SetUp() override {
    SysDiagramTest::SetUp();
    ASSERT_EQ(1, loadLayerMgrMap());
    g_CGloableVar.iniPath = dir.WindowsFile("sysconfig.ini").c_str();
  }

  // The diagram of the selected plan devices drawn step by step from the base point.
  static int Draw(CValmoPlanToSys& builder, const AcArray<AcDbObjectId>& selected, const AcGePoint3d& base) {
    builder.m_ptBase = base;
    if (!builder.initDevTree(selected) || !builder.insertSysBlk() || !builder.initSysBlk()) return 0;
    return builder.linkSysBlk();
  }
  static AcGePoint3d Position(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbBlockReference> pRef(id, AcDb::kForRead);
    return pRef.openStatus() == Acad::eOk ? pRef->position() : AcGePoint3d(1e99, 1e99, 0);
  }
  static AcDbObjectId SysOf(const AcDbObjectId& plan) { return FromHandle(KeyValue(plan, VALMO_SYSBLK_HANDLE_APP)); }
  static std::string Typed(const AcGePoint3d& pt) { return std::to_string(pt.x) + "," + std::to_string(pt.y); }
  // The answers that select the plan of a case at the origin by a window.
  static void PushWindowSelection(const AcGePoint3d& origin) {
    for (const std::string& item : {std::string("W"), Typed(origin + AcGeVector3d(-3000, -3000, 0)),
                                    Typed(origin + AcGeVector3d(15000, 3000, 0)), std::string("")})
      PfEditorPushInput(item.c_str());
  }
  // "ps" with the answers pushed; what the command line showed. However it ends, the plan mode is back at 1.
  std::string RunCommand() {
    CommandLine();
    g_PlanToSys();
    const std::string printed = CommandLine();
    PfEditorClearInput();
    EXPECT_EQ(1, g_CGloableVar.planMode);
    return printed;
  }
  static bool Has(const std::vector<std::string>& records, const std::string& record) {
    return std::find(records.begin(), records.end(), record) != records.end();
  }
  // The shape of a wire from its start P to its end C: each vertex 'P' (at P), 'B' (the bend (P.x, C.y)) or 'C'.
  static std::string Shape(const AcDbObjectId& wire) {
    const std::vector<AcGePoint3d> pts = Points(wire);
    if (pts.size() < 2) return std::to_string(pts.size()) + " vertices";
    const AcGePoint3d p = pts.front(), c = pts.back(), bend(p.x, c.y, 0);
    std::string shape;
    for (const AcGePoint3d& pt : pts) {
      const AcGePoint2d flat(pt.x, pt.y);
      shape += flat.isEqualTo(AcGePoint2d(p.x, p.y))         ? 'P'
               : flat.isEqualTo(AcGePoint2d(bend.x, bend.y)) ? 'B'
               : flat.isEqualTo(AcGePoint2d(c.x, c.y))       ? 'C'
                                                             : '?';
    }
    return shape;
  }
  // The wire listed at the system block's port, null for none.
  static AcDbObjectId WireAt(const AcDbObjectId& sys, int port) {
    AcArray<CString> handles;
    AcArray<CString>* pHandles = &handles;
    const std::string name = "port_" + std::to_string(port);
    if (!CValmoDevPub::getLinkedDevPerPort(Handle(sys).c_str(), name.c_str(), pHandles) || handles.length() != 1)
      return AcDbObjectId::kNull;
    return FromHandle((const char*)handles[0]);
  }
};

TEST_F(PlanToSysTest, ChainsOfFourMakeTheirDiagramRowByRowCrossReferencedAndWired) {
  std::vector<std::string> devices;
  std::vector<std::string> links;
  for (int i = 0; i < 12; ++i) devices.push_back(Dev(char('A' + i), S));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      links.push_back(std::string(1, char('A' + 4 * r + c)) + "1>" + std::string(1, char('A' + 4 * r + c + 1)) + "0");
  const Plan plan = MakePlan(devices, links);
  CValmoPlanToSys builder;
  builder.initParam(300, 400, VALMO_DEVTREE_MODE_UP, 0, 0, 0, 0, 0);
  const AcGePoint3d base(10000, -50000, 0);
  ASSERT_EQ(1, Draw(builder, plan.all(), base));

  EXPECT_EQ(12u, SystemBlocks().size());
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(std::string(1, char('A' + i)));
    const AcDbObjectId planId = plan[char('A' + i)], sys = SysOf(planId);
    ASSERT_FALSE(sys.isNull());
    const AcGePoint3d at = Position(sys);
    EXPECT_NEAR(base.x + 600 + 1800 * (i % 4), at.x, 1e-6);
    EXPECT_NEAR(base.y + 300 + 1600 * (i / 4), at.y, 1e-6);
    EXPECT_EQ(Handle(planId), KeyValue(sys, VALMO_PLANBLK_HANDLE_APP));
    EXPECT_EQ(KeyValue(planId, "DevId"), KeyValue(sys, "DevId"));
    EXPECT_EQ("", AppText(sys, CValmoDevKeys::kPlanDev)) << "a system-diagram device";
    EXPECT_NE("", AppText(planId, CValmoDevKeys::kPlanDev)) << "the plan device stays one";
  }
  EXPECT_EQ(1, g_CGloableVar.planMode);

  const std::vector<AcDbObjectId> wires = SystemWires();
  ASSERT_EQ(9u, wires.size());
  for (const std::string& link : links) {
    SCOPED_TRACE(link);
    const AcDbObjectId parent = SysOf(plan[link[0]]), child = SysOf(plan[link[3]]);
    const AcDbObjectId wire = WireAt(parent, 1);
    ASSERT_FALSE(wire.isNull());
    EXPECT_EQ("PPBC", Shape(wire));
    EXPECT_LT(Points(wire).front().distanceTo(PortAt(parent, 1)), 1e-3) << "ports are kept to six decimals";
    EXPECT_LT(Points(wire).back().distanceTo(PortAt(child, 0)), 1e-3);
    EXPECT_EQ("1111", Records(parent, "port_1", wire, "port_0"));
    EXPECT_EQ("1111", Records(child, "port_0", wire, "port_1"));
    EXPECT_TRUE(Has(LinkRecords(wire), Handle(parent) + "|port_1|1")) << "the parent's port keeps its kind";
    EXPECT_TRUE(Has(LinkRecords(wire), Handle(child) + "|port_0|0"));
    CString type;
    CValmoXData::GetXdataByPos(wire, CString("Valmo"), type, 2);
    EXPECT_EQ(std::string(kWireType), (const char*)type) << "the plan's wire type";
  }

  const char* look = std::getenv("VALMO_LOOK_DIR");  // to look at the picture
  const std::string picture = look ? std::string(look) + "/system-diagram.png" : dir.HostFile("system-diagram.png");
  PfViewSet(AcGePoint3d(base.x + 3300, base.y + 1900, 0), 5000.0);
  EXPECT_TRUE(PfSaveWindowPng(acedGetAcadDwgView()->GetSafeHwnd(), picture.c_str()));
}

// The plan's blocks carry the plan's scale (100); the diagram's cells are as large as its own blocks, so the gap
// between neighbours is the spacing plus half the other extent, whatever the builder's scale.
TEST_F(PlanToSysTest, CellsAreAsLargeAsTheSystemBlocksAtTheBuildersScale) {
  const float deviceScales[] = {10.0f, 5.0f, 20.0f};  // scale products 100, 50, 200
  int index = 0;
  for (float deviceScale : deviceScales) {
    SCOPED_TRACE(deviceScale);
    const AcGePoint3d origin(0, kCaseSpacing * index++, 0);
    const Plan plan = MakePlan({Dev('A', S), Dev('B', S), Dev('C', S)}, {"A1>B0", "A2>C0"}, origin);
    g_CGloableVar.devScale = deviceScale;
    CValmoPlanToSys builder;
    builder.initParam(300, 400, VALMO_DEVTREE_MODE_UP, 0, 0, 0, 0, 0);
    ASSERT_EQ(1, Draw(builder, plan.all(), origin + AcGeVector3d(0, -50000, 0)));
    const AcDbObjectId a = SysOf(plan['A']), b = SysOf(plan['B']), c = SysOf(plan['C']);
    double w = 0, h = 0;
    ASSERT_EQ(1, CValmoEnt::getWidthAndHeightFromBlkRef(a, w, h));
    EXPECT_NEAR(1200.0 * deviceScale / 10, w, 1e-6) << "the block drawn at the builder's scale";
    EXPECT_NEAR(w + 300 + h / 2, Position(b).x - Position(a).x, 1e-6);
    EXPECT_NEAR(h + 400 + w / 2, Position(c).y - Position(b).y, 1e-6);
    EXPECT_NEAR(w / 2, Position(a).x - (origin.x + 0), 1e-6);
  }
}

struct RouteCase {
  const char* what;
  int mode;
  const char* parent;
  int inputs;
  int children;
  std::vector<std::string> shapes;  // wire k's shape
};

// Wire k leaves the parent's output port "port_" + (inputs + k), which it is linked to, and takes the route of the
// layout mode; no wire is left with fewer than two vertices.
TEST_F(PlanToSysTest, WiresLeaveTheirOwnOutputPortsByTheRouteOfTheMode) {
  const RouteCase cases[] = {
      {"upwards, ports on the right edge", VALMO_DEVTREE_MODE_UP, S, 1, 2, {"PPBC", "PPBC"}},
      {"the last-column mode routes as upwards", VALMO_DEVTREE_MODE_LASTCOL, S, 1, 2, {"PPBC", "PPBC"}},
      {"symmetric, one child", VALMO_DEVTREE_MODE_SYMMETRIC, S, 1, 1, {"PPC"}},
      {"symmetric, two children", VALMO_DEVTREE_MODE_SYMMETRIC, S, 1, 2, {"PPBC", "PPBC"}},
      {"symmetric, three children all bent", VALMO_DEVTREE_MODE_SYMMETRIC, S, 1, 3, {"PPBC", "PPBC", "PPBC"}},
      {"symmetric, a port off the right edge routes as upwards",
       VALMO_DEVTREE_MODE_SYMMETRIC,
       F,
       1,
       2,
       {"PBC", "PPBC"}},
      {"outputs taken by name from port_6, not in the port map's order (port_10 first)",
       VALMO_DEVTREE_MODE_UP,
       P,
       6,
       3,
       {"PPBC", "PPBC", "PPBC"}},
  };
  int index = 0;
  size_t drawn = 0;
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> devices = {Dev('A', c.parent)};
    std::vector<std::string> links;
    const int inputs = c.inputs;
    for (int k = 0; k < c.children; ++k) {
      devices.push_back(Dev(char('B' + k), S));
      links.push_back("A" + std::to_string(inputs + k) + ">" + std::string(1, char('B' + k)) + "0");
    }
    const AcGePoint3d origin(0, kCaseSpacing * index++, 0);
    const Plan plan = MakePlan(devices, links, origin);
    CValmoPlanToSys builder;
    builder.initParam(300, 400, c.mode, 0, 0, 0, 0, 0);
    ASSERT_EQ(1, Draw(builder, plan.all(), origin + AcGeVector3d(0, -50000, 0)));
    const AcDbObjectId parent = SysOf(plan['A']);
    for (int k = 0; k < c.children; ++k) {
      SCOPED_TRACE(k);
      const AcDbObjectId wire = WireAt(parent, inputs + k), child = SysOf(plan[char('B' + k)]);
      ASSERT_FALSE(wire.isNull());
      EXPECT_EQ(c.shapes[k], Shape(wire));
      EXPECT_LT(Points(wire).front().distanceTo(PortAt(parent, inputs + k)), 1e-3);
      EXPECT_LT(Points(wire).back().distanceTo(PortAt(child, 0)), 1e-3);
      EXPECT_EQ("1111", Records(parent, ("port_" + std::to_string(inputs + k)).c_str(), wire, "port_0"));
      EXPECT_EQ("1111", Records(child, "port_0", wire, "port_1"));
    }
    EXPECT_EQ(drawn + c.children, SystemWires().size()) << "one wire per child";
    drawn = SystemWires().size();
  }
}

enum Answer { kCancelDialog, kSelection, kCancelSelection, kCancelBasePoint, kChildLink, kParentLink };

struct CommandCase {
  const char* what;
  Answer answer;
  std::string blocks;   // the plan devices with a system block, by letter
  const char* picked;   // the device whose system block goes to the layer of "其它", "" for none
  std::string shapes;   // every system wire's shape, in drawing order
  const char* printed;  // a text the command line shows, "" for none
};

// "ps" as the designer runs it: the mode dialog answered (向上, 行距 300, 列距 400, a link box), then the selection
// or pick and the base point. Whatever way it ends, the plan mode is back at 1.
TEST_F(PlanToSysTest, TheCommandTakesTheDialogsChoicesAndEveryWayOutRestoresThePlanMode) {
  const CommandCase cases[] = {
      {"cancelled at the dialog", kCancelDialog, "", "", "", ""},
      {"the selection diagram", kSelection, "ABCD", "", "PPBC PPBC PPBC", VALMO_PLANTOSYS_SELECT_DEVS},
      {"the selection cancelled", kCancelSelection, "", "", "", VALMO_PLANTOSYS_SELECT_FAILED},
      {"the base point refused", kCancelBasePoint, "", "", "", VALMO_PLANTOSYS_BASE_POINT},
      {"child links from a picked device", kChildLink, "BCD", "B", "PPBC PPBC", VALMO_PLANTOSYS_PICK_ROOT},
      {"parent links up to a picked device", kParentLink, "ABC", "C", "PC PC", VALMO_PLANTOSYS_PICK_ROOT},
  };
  int index = 0;
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    const AcGePoint3d origin(0, kCaseSpacing * index++, 0);
    const Plan plan =
        MakePlan({Dev('A', S), Dev('B', S), Dev('C', S), Dev('D', S)}, {"A1>B0", "B1>C0", "C1>D0"}, origin);
    const size_t blocksBefore = SystemBlocks().size(), wiresBefore = SystemWires().size();
    PfAutoOnNextDialog("#257", [&c](HWND hDlg) {
      if (c.answer == kCancelDialog) {
        PfAutoClick(PfAutoFindControl(hDlg, IDCANCEL));
        return;
      }
      PfAutoClick(PfAutoFindControl(hDlg, IDC_PSYSMODE_UP));
      PfAutoSetText(PfAutoFindControl(hDlg, IDC_PSYSMODE_ROWDIS), "300");
      PfAutoSetText(PfAutoFindControl(hDlg, IDC_PSYSMODE_COLDIS), "400");
      if (c.answer == kChildLink) PfAutoClick(PfAutoFindControl(hDlg, IDC_PSYSMODE_CHILDLINK));
      if (c.answer == kParentLink) PfAutoClick(PfAutoFindControl(hDlg, IDC_PSYSMODE_PARENTLINK));
      PfAutoClick(PfAutoFindControl(hDlg, IDOK));
    });
    const std::string basePoint = Typed(origin + AcGeVector3d(0, -50000, 0));
    switch (c.answer) {
      case kCancelDialog:
        break;
      case kSelection:
      case kCancelBasePoint:
        PushWindowSelection(origin);
        if (c.answer == kSelection)
          PfEditorPushInput(basePoint.c_str());
        else
          PfEditorPushCancel();
        break;
      case kCancelSelection:
        PfEditorPushCancel();
        break;
      case kChildLink:
      case kParentLink: {
        const char picked = c.picked[0];
        PfEditorPushPick(plan[picked], Position(plan[picked]));
        PfEditorPushInput(basePoint.c_str());
        break;
      }
    }
    const std::string printed = RunCommand();
    if (*c.printed) {
      EXPECT_NE(std::string::npos, printed.find(c.printed)) << printed;
    }
    std::string blocks;
    for (const auto& device : plan.devices)
      if (!KeyValue(device.second, VALMO_SYSBLK_HANDLE_APP).empty()) blocks += device.first;
    EXPECT_EQ(c.blocks, blocks);
    EXPECT_EQ(blocksBefore + c.blocks.size(), SystemBlocks().size());
    const std::vector<AcDbObjectId> wires = SystemWires();
    std::string shapes;
    for (size_t i = wiresBefore; i < wires.size(); ++i) shapes += (shapes.empty() ? "" : " ") + Shape(wires[i]);
    EXPECT_EQ(c.shapes, shapes);
    if (c.answer == kSelection) {
      EXPECT_NEAR(1200 + 300 + 300, Position(SysOf(plan['B'])).x - Position(SysOf(plan['A'])).x, 1e-6)
          << "the dialog's 行距";
    }
    for (const char letter : c.blocks) {
      const AcDbObjectId sys = SysOf(plan[letter]);
      const bool picked = std::string(c.picked).find(letter) != std::string::npos;
      AcDbObjectPointer<AcDbEntity> pEnt(sys, AcDb::kForRead);
      ASSERT_EQ(Acad::eOk, pEnt.openStatus());
      const CString other = CValmoLayerOpr::GetName(VALMO_PLANTOSYS_PICKED_LAYER_KEY, 0, nullptr);
      char* layer = pEnt->layer();
      EXPECT_EQ(picked, other == layer) << letter << " on " << layer;
      acutDelString(layer);
    }
  }
}

struct SheetCase {
  const char* what;
  bool sheet;                  // "图幅" ticked
  const char *width, *height;  // typed into "图幅宽：" and "图幅高：" when ticked
  double spanX, spanY;         // from the first system block's position to the last's; 0 when none is drawn
  const char* printed;         // a text the command line shows, "" for none
};

// "图幅" ticked lays the diagram out on the sheet: its blocks (1200 x 600, two columns, three rows) fill the width
// and height typed, whatever the spacings; a sheet too small for the blocks side by side draws nothing and says
// how large it must be. Unticked, the spacings hold.
TEST_F(PlanToSysTest, TheSheetSizeBoxLaysTheDiagramOutOnTheSheet) {
  const SheetCase cases[] = {
      {"the spacings", false, "", "", 1200 + 300 + 600 / 2, 2 * (600 + 400 + 1200 / 2), ""},
      {"a sheet", true, "5000", "3000", 5000 - 1200, 3000 - 600, ""},
      {"a sheet as large as the blocks", true, "2400", "1800", 1200, 1200, ""},
      {"a sheet too narrow", true, "2000", "3000", 0, 0, "图幅宽必须大于2400.00,高必须大于1800.00"},
      {"a sheet too low", true, "5000", "1000", 0, 0, "图幅宽必须大于2400.00,高必须大于1800.00"},
  };
  int index = 0;
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.what);
    const AcGePoint3d origin(0, kCaseSpacing * index++, 0);
    const Plan plan =
        MakePlan({Dev('A', S), Dev('B', S), Dev('C', S), Dev('D', S)}, {"A1>B0", "A2>C0", "A3>D0"}, origin);
    const size_t blocksBefore = SystemBlocks().size();
    PfAutoOnNextDialog("#257", [&c](HWND hDlg) {
      PfAutoClick(PfAutoFindControl(hDlg, IDC_PSYSMODE_UP));
      PfAutoSetText(PfAutoFindControl(hDlg, IDC_PSYSMODE_ROWDIS), "300");
      PfAutoSetText(PfAutoFindControl(hDlg, IDC_PSYSMODE_COLDIS), "400");
      if (c.sheet) {
        PfAutoClick(PfAutoFindControl(hDlg, IDC_PSYSMODE_TUFU));
        PfAutoSetText(PfAutoFindControl(hDlg, IDC_PSYSMODE_SHEETWID), c.width);
        PfAutoSetText(PfAutoFindControl(hDlg, IDC_PSYSMODE_SHEETHEI), c.height);
      }
      PfAutoClick(PfAutoFindControl(hDlg, IDOK));
    });
    PushWindowSelection(origin);
    PfEditorPushInput(Typed(origin + AcGeVector3d(0, -50000, 0)).c_str());
    const std::string printed = RunCommand();
    if (*c.printed) {
      EXPECT_NE(std::string::npos, printed.find(c.printed)) << printed;
    }
    const std::vector<AcDbObjectId> blocks = SystemBlocks();
    if (c.spanX == 0) {
      EXPECT_EQ(blocksBefore, blocks.size()) << "nothing drawn";
      continue;
    }
    ASSERT_EQ(blocksBefore + 4, blocks.size());
    double minX = 1e99, maxX = -1e99, minY = 1e99, maxY = -1e99;
    for (size_t i = blocksBefore; i < blocks.size(); ++i) {
      const AcGePoint3d at = Position(blocks[i]);
      minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
      minY = std::min(minY, at.y), maxY = std::max(maxY, at.y);
    }
    EXPECT_NEAR(c.spanX, maxX - minX, 1e-6);
    EXPECT_NEAR(c.spanY, maxY - minY, 1e-6);
    char kept[32] = "";
    ::GetPrivateProfileStringA("planToSys", "tufu", "<none>", kept, sizeof kept, g_CGloableVar.iniPath);
    EXPECT_STREQ("<none>", kept) << "the choice is not kept";
  }
}

TEST_F(PlanToSysTest, ASecondDiagramIsDrawnAndThePlanRefersToItAndAnUnlinkedPickDrawsNothing) {
  const Plan plan = MakePlan({Dev('A', S), Dev('B', S), Dev('C', S)}, {"A1>B0", "A2>C0"});
  std::vector<AcGePoint3d> first;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    CValmoPlanToSys builder;
    builder.initParam(300, 400, VALMO_DEVTREE_MODE_SYMMETRIC, 0, 0, 0, 0, 0);
    const AcGeVector3d shift(0, -50000.0 * (run + 1), 0);
    ASSERT_EQ(1, Draw(builder, plan.all(), AcGePoint3d::kOrigin + shift));
    EXPECT_EQ(3u * (run + 1), SystemBlocks().size());
    EXPECT_EQ(2u * (run + 1), SystemWires().size());
    for (const char letter : std::string("ABC")) {
      const AcDbObjectId sys = SysOf(plan[letter]);
      if (run == 0) first.push_back(Position(sys) - shift);
      EXPECT_TRUE(first[letter - 'A'].isEqualTo(Position(sys) - shift)) << letter << ": the same tree again";
      EXPECT_EQ(Handle(plan[letter]), KeyValue(sys, VALMO_PLANBLK_HANDLE_APP));
    }
  }
  const Plan lone = MakePlan({Dev('X', S)}, {}, AcGePoint3d(0, kCaseSpacing, 0));
  CValmoPlanToSys builder;
  ASSERT_EQ(1, builder.buildDevTree(lone['X'], VALMO_DEVTREE_OUTPUT_SIDE));
  EXPECT_EQ(1, builder.insertSysBlk());
  EXPECT_EQ(6u, SystemBlocks().size()) << "a device without links gets no block";
  EXPECT_EQ("", KeyValue(lone['X'], VALMO_SYSBLK_HANDLE_APP));
}

// A device reached twice has one system block, wired from the parent that reached it first.
TEST_F(PlanToSysTest, ADiamondDrawsOneBlockPerDeviceAndOneWirePerTreeEdge) {
  const Plan plan =
      MakePlan({Dev('A', S), Dev('B', S), Dev('C', S), Dev('D', P)}, {"A1>B0", "A2>C0", "B1>D0", "C1>D1"});
  CValmoPlanToSys builder;
  builder.initParam(300, 400, VALMO_DEVTREE_MODE_UP, 0, 0, 0, 0, 0);
  ASSERT_EQ(1, Draw(builder, plan.all(), AcGePoint3d(0, -50000, 0)));
  EXPECT_EQ(4u, SystemBlocks().size());
  EXPECT_EQ(3u, SystemWires().size());
  EXPECT_EQ("1111", Records(SysOf(plan['D']), "port_0", WireAt(SysOf(plan['B']), 1), "port_1"));
  EXPECT_TRUE(WireAt(SysOf(plan['D']), 1).isNull()) << "no second wire into the device reached again";
}

// A patch panel has six inputs, and a plan link arrives at whichever lay nearest: the child is wired all the same,
// from its parent's output to its system block's input.
TEST_F(PlanToSysTest, AChildLinkedAtAnInputOtherThanTheFirstIsWiredToo) {
  const Plan plan = MakePlan({Dev('A', S), Dev('D', P), Dev('E', P)}, {"A1>D3", "A2>E5"});
  CValmoPlanToSys builder;
  builder.initParam(300, 400, VALMO_DEVTREE_MODE_UP, 0, 0, 0, 0, 0);
  ASSERT_EQ(1, Draw(builder, plan.all(), AcGePoint3d(0, -50000, 0)));
  EXPECT_EQ(3u, SystemBlocks().size());
  EXPECT_EQ(2u, SystemWires().size());
  EXPECT_EQ("1111", Records(SysOf(plan['D']), "port_0", WireAt(SysOf(plan['A']), 1), "port_1"));
  EXPECT_EQ("1111", Records(SysOf(plan['E']), "port_0", WireAt(SysOf(plan['A']), 2), "port_1"));
}

}  // namespace
}  // namespace plan_to_sys_test
