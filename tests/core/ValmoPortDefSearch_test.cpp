// The nearest free port of a placed device, as its extended data describe it: the least linked port nearest to a
// point or to where a wire crosses the device, never a full port or one of an excluded kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <acutads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <pfpath.h>

#include "CodeTableTestSupport.h"
#include "CodeTables.h"
#include "GloableVar.h"
#include "ValmoBlk.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoPortDef.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

struct PortState {
  int kind, canLink, linked;
};

// The shipped floor cabinet, whose symbol carries one input and two output connection points, placed at the scale
// product with its ports' states written as the device writer and the linking leave them.
class NearestPortTest : public CodeTableTest {
 protected:
  void SetUp() override {
    CodeTableTest::SetUp();
    saved = g_CGloableVar;
    ASSERT_EQ(1, ReadInstalledSettings());
    ASSERT_EQ(1, loadDevTblMap());
    ASSERT_EQ(1, loadDevPortInfoTblMap());
    const double scale = double(g_CGloableVar.devScale) * g_CGloableVar.blkScale * g_CGloableVar.tuZiScale;
    CString current;
    const AcDbObjectId record = CValmoBlk::loadBlk(current, "楼层配线架", 0);
    ASSERT_FALSE(record.isNull());
    device = CValmoBlk::InsertBlockReference(record, AcGePoint3d(5000, 5000, 0), 0.0, AcGeScale3d(scale, scale, scale),
                                             0, 0);
    ASSERT_FALSE(device.isNull());
    ASSERT_EQ(1, findDevTblId("楼层配线架", devId));
    AcGePoint3d low, high;
    ASSERT_EQ(1, CValmoEnt::GetEntsExtents(device, low, high));
    scaleWidth = high.x - low.x;
  }
  void TearDown() override {
    g_CGloableVar = saved;
    CodeTableTest::TearDown();
  }

  void Write(const char* app, resbuf* items) {
    CValmoXData::RegApp(app, db);
    ASSERT_EQ(1, CValmoXData::SetXdata(device, CString(app), items, 1));
  }
  // The device's data with these port states; the ports' positions, as the reader gives them.
  AcArray<AcGePoint3d> SetPorts(const std::vector<PortState>& ports) {
    Write(CValmoPropDef::kPortNum, acutBuildList(1070, short(ports.size()), 0));
    Write(CValmoDevKeys::kDevId, acutBuildList(1000, (LPCSTR)devId, 0));
    for (size_t i = 0; i < ports.size(); ++i) {
      CString name;
      name.Format(CValmoPortDef::kPortNameFormat, int(i));
      Write(name,
            acutBuildList(1070, short(ports[i].kind), 1070, short(ports[i].canLink), 1070, short(ports[i].linked), 0));
    }
    AcArray<AcGePoint3d> positions;
    AcArray<int> kinds, canLink, linked;
    EXPECT_EQ(1, CValmoDevPub::getAllPortInfoFromXData(device, positions, kinds, canLink, linked));
    EXPECT_EQ(int(ports.size()), positions.length());
    return positions;
  }
  // The index of the port chosen for the point, -1 for none.
  int Chosen(const AcArray<AcGePoint3d>& positions, AcGePoint3d pt, std::vector<int> excluded = {}) {
    AcArray<int> kinds;
    for (int kind : excluded) kinds.append(kind);
    AcGePoint3d found(-1, -1, -1);
    if (!CValmoPortDef::getMinDisPos(found, pt, device, kinds)) return -1;
    for (int i = 0; i < positions.length(); ++i)
      if (positions[i].isEqualTo(found)) return i;
    return -2;
  }

  CGloableVar saved;
  AcDbObjectId device;
  CString devId;
  double scaleWidth = 0.0;  // the placed symbol's width
};

// Port 0 is the input at the top of the symbol, ports 1 and 2 the outputs at its left and right.
TEST_F(NearestPortTest, TheLeastLinkedFreePortNearestToThePointIsChosen) {
  const AcGeVector3d right(0.4 * scaleWidth, 0, 0);
  const struct {
    const char* what;
    std::vector<PortState> ports;
    int near;  // the port the point lies beside
    AcGeVector3d shift;
    std::vector<int> excluded;
    int expected;
  } cases[] = {
      {"all free: the nearest", {{0, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 1, {}, {}, 1},
      {"a linked port gives way to the nearer unlinked one", {{0, 2, 1}, {1, 1, 0}, {1, 1, 0}}, 0, right, {}, 2},
      {"among equally linked ports, the nearest", {{0, 2, 1}, {1, 2, 1}, {1, 2, 1}}, 2, {}, {}, 2},
      {"a full port is never taken", {{0, 1, 0}, {1, 1, 1}, {1, 1, 0}}, 1, {}, {}, 0},
      {"an excluded kind is never taken", {{0, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 1, {}, {1}, 0},
      {"nothing free", {{0, 1, 1}, {1, 2, 2}, {1, 1, 3}}, 0, {}, {}, -1},
      {"every kind excluded", {{0, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 0, {}, {0, 1, 2}, -1},
  };
  for (const auto& c : cases) {
    const AcArray<AcGePoint3d> positions = SetPorts(c.ports);
    ASSERT_EQ(3, positions.length()) << c.what;
    ASSERT_LT(positions[1].x, positions[2].x);
    EXPECT_EQ(c.expected, Chosen(positions, positions[c.near] + c.shift + AcGeVector3d(1, 1, 0), c.excluded)) << c.what;
  }
}

TEST_F(NearestPortTest, AWireCrossingTheDeviceTakesThePortNearestToACrossing) {
  const AcArray<AcGePoint3d> positions = SetPorts({{0, 1, 0}, {1, 1, 0}, {1, 1, 0}});
  AcGePoint3d low, high;
  ASSERT_EQ(1, CValmoEnt::GetEntsExtents(device, low, high));
  // A straight wire into the device from the left, at the height of the left output.
  const double y = positions[1].x < positions[2].x ? positions[1].y : positions[2].y;
  const int left = positions[1].x < positions[2].x ? 1 : 2;
  auto* pline = new AcDbPolyline;
  pline->addVertexAt(0, AcGePoint2d(low.x - 500, y));
  pline->addVertexAt(1, AcGePoint2d((low.x + high.x) / 2, y));
  const AcDbObjectId wire = CValmoEnt::AddEntityToModelSpace(pline, 1);
  AcGePoint3d found;
  ASSERT_EQ(1, CValmoPortDef::getMinDisPos(found, wire, device, AcArray<int>()));
  EXPECT_TRUE(found.isEqualTo(positions[left]));

  auto* away = new AcDbPolyline;
  away->addVertexAt(0, AcGePoint2d(low.x - 500, high.y + 500));
  away->addVertexAt(1, AcGePoint2d(low.x - 100, high.y + 500));
  EXPECT_EQ(0, CValmoPortDef::getMinDisPos(found, CValmoEnt::AddEntityToModelSpace(away, 1), device, AcArray<int>()))
      << "a wire that misses the device";
  EXPECT_EQ(0, CValmoPortDef::getMinDisPos(found, AddPoint(), device, AcArray<int>())) << "no curve";
}

}  // namespace
