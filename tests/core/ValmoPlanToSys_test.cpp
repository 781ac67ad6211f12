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
#include <pfeditorinput.h>
#include <pfcapture.h>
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

namespace {

const char* const S = "接入交换机";  // port_0 in, port_1 to port_8 out on the right
const char* const F = "楼层配线架";  // port_0, port_1 in; port_2 to port_7 out on the right, port_8 to port_13 on top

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

}  // namespace
