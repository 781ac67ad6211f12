// The device block publisher: blocks made devices (and what is left when that fails), and the wiring of a
// layout's devices row by row, group by group, with decreasing rows and with places left empty.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <gescl3d.h>

#include "DevLinkTestSupport.h"
#include "ValmoBlk.h"
#include "ValmoBlockPub.h"
#include "ValmoDevKeys.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"
#include "ValmoPub.h"

namespace {

// The wire type handed to both linking forms, to the nearest-port link and to the wire drawn by
// hand, so that wires differ between tests only in what they join.
const char* const kCat6 = "六类双绞线";

// The helpers turn a drawing into values that compare easily: devices or points go down at known
// places, the publisher draws its wires, and the ends of those wires are read back as index pairs.
// The index in a pair is the position in the layout, so an expected set can be written straight
// from the row arithmetic.
class BlockPubTest : public WiringTest {
 protected:
  // Point i of a layout, 10000 apart along x.
  static AcGePoint3d At(int i) { return AcGePoint3d(10000.0 * i, 0, 0); }
  static AcArray<AcGePoint3d> Points(int n) {
    AcArray<AcGePoint3d> pts;
    for (int i = 0; i < n; ++i) pts.append(At(i));
    return pts;
  }
  // The drawn wires as the pairs of layout points they join, "i-j", sorted.
  static std::set<std::string> Joined() {
    // A set ignores drawing order, but two wires over the same pair count as one. Direction is
    // kept: a wire drawn from point 1 to point 0 gives "1-0" and does not match "0-1".
    std::set<std::string> pairs;
    for (const AcDbObjectId& wire : Wires()) {
      const AcGePoint3d start = Start(wire), end = End(wire);
      // Rounding lets a wire end at a device's port, off the layout point, and still count for
      // that point: an end at x = 9600 gives 0.96 and so 1. This holds while the port is less than
      // 5000 from its point.
      pairs.insert(std::to_string(int(std::lround(start.x / 10000))) + "-" +
                   std::to_string(int(std::lround(end.x / 10000))));
    }
    return pairs;
  }
  static AcDbObjectId Symbol(const char* name) {
    CString current;
    return CValmoBlk::loadBlk(current, name, 1);
  }
  static int References() {
    int references = 0;
    for (const AcDbObjectId& id : ModelSpace())
      references += AcDbObjectPointer<AcDbBlockReference>(id, AcDb::kForRead).openStatus() == Acad::eOk ? 1 : 0;
    return references;
  }

  static void LockLayer(const char* name) {
    const AcDbObjectId layer = CValmoLayerOpr::GetId(name, 1, acdbHostApplicationServices()->workingDatabase());
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_FALSE(layer.isNull());
    ASSERT_EQ(1, CValmoLayerOpr::SetLayerLock(name, true, acdbHostApplicationServices()->workingDatabase()));
  }
};

// One layout and the wires expected from it. With groups at 0 or more, the row fields are not
// used. In the rows form each row holds decrease fewer points than the one before: 4 per row with
// decrease 1 gives rows of 4, 3 and 2, which need 9 points.
struct WiringCase {
  const char* what;
  int points;
  int groups;  // -1: rows form
  int rows, perRow, decrease;
  int result;
  std::set<std::string> joined;
};

TEST_F(BlockPubTest, LayoutsAreWiredRowByRowAndGroupByGroup) {
  // Expected pairs follow from the row sizes. Five points in two groups give 2 per group and leave
  // point 4 over. Four rows from 3 with decrease 2 have sizes 3, 1, -1 and -3: the first takes
  // points 0 to 2, the second is point 3 alone and gets no wire, and the others take nothing.
  const WiringCase cases[] = {
      {"five points, two groups: the fifth unwired", 5, 2, 0, 0, 0, 1, {"0-1", "2-3"}},
      {"one chain for no groups", 4, 0, 0, 0, 0, 1, {"0-1", "1-2", "2-3"}},
      {"3 rows of 4 with decrease 1", 9, -1, 3, 4, 1, 1, {"0-1", "1-2", "2-3", "4-5", "5-6", "7-8"}},
      {"eight points are too few", 8, -1, 3, 4, 1, 0, {}},
      {"a row count below 0 holds none", 4, -1, 4, 3, 2, 1, {"0-1", "1-2"}},
      {"no rows left for the last points", 5, -1, 2, 2, 0, 1, {"0-1", "2-3"}},
  };
  for (const WiringCase& c : cases) {
    // Joined reads all the wires in the drawing, so those of the previous case must go first.
    for (const AcDbObjectId& wire : Wires()) CValmoPub::EarseEntity(wire);
    // Zero is a real group count, meaning one chain, so the rows form is marked by a negative
    // number.
    const int result = c.groups >= 0
                           ? CValmoBlockPub::batBlkAndBlkLink(Points(c.points), c.groups, CString(kCat6))
                           : CValmoBlockPub::batBlkAndBlkLink(Points(c.points), c.rows, c.perRow, c.decrease, kCat6);
    EXPECT_EQ(c.result, result) << c.what;
    EXPECT_EQ(c.joined, Joined()) << c.what;
  }
  // The last case leaves two wires. Without this clearing, the empty set expected below could not
  // show that the refused calls drew nothing.
  for (const AcDbObjectId& wire : Wires()) CValmoPub::EarseEntity(wire);
  EXPECT_EQ(0, CValmoBlockPub::batBlkAndBlkLink(Points(4), 2, CString())) << "groups need a wire type";
  EXPECT_EQ(0, CValmoBlockPub::batBlkAndBlkLink(AcArray<AcGePoint3d>(), 0, CString(kCat6)));
  EXPECT_TRUE(Joined().empty());
}

// A device that cannot be opened keeps its place in its row: no wire to or from it, and its neighbours are not
// joined across the gap.
TEST_F(BlockPubTest, DevicesAreWiredInTheirPlacesAndAGapStaysUnwired) {
  std::vector<AcDbObjectId> devices;
  AcArray<AcDbObjectId> ids;
  for (int i = 0; i < 6; ++i) {
    devices.push_back(PlaceByHand("接入交换机", At(i)));
    ids.append(devices.back());
  }
  // Erased only after its id is in the list, so the list keeps six entries with a dead one at
  // index 1. Both pairs of row 0, 0-1 and 1-2, need that device, so the row gets no wire, while
  // the call still returns 1.
  CValmoPub::EarseEntity(devices[1]);
  EXPECT_EQ(1, CValmoBlockPub::batBlkAndBlkLink(ids, 2, 3, 0, kCat6));
  EXPECT_EQ((std::set<std::string>{"3-4", "4-5"}), Joined()) << "row 0 is devices 0 to 2, row 1 devices 3 to 5";
  for (const AcDbObjectId& wire : Wires()) EXPECT_EQ(2u, Linked(wire).size()) << "linked at both ends";
  // Device 3 starts its row and has one neighbour; device 4 sits in the middle and has two.
  EXPECT_EQ(1u, Linked(devices[3]).size());
  EXPECT_EQ(2u, Linked(devices[4]).size());
  EXPECT_TRUE(Linked(devices[0]).empty());

  for (const AcDbObjectId& wire : Wires()) CValmoPub::EarseEntity(wire);
  EXPECT_EQ(1, CValmoBlockPub::batBlkAndBlkLink(ids, 2, CString(kCat6)));
  EXPECT_EQ((std::set<std::string>{"3-4", "4-5"}), Joined()) << "the same by groups";
}

TEST_F(BlockPubTest, InitBlkMakesABlockADeviceOrErasesIt) {
  // Neither the argument nor the member names a block here. This runs first, while the command
  // line must still be empty.
  CValmoBlockPub none;
  EXPECT_EQ(0, none.initBlk(AcDbObjectId::kNull, 1));
  EXPECT_EQ("", CommandLine()) << "nothing to say without a block";

  const AcDbObjectId block = InsertDevice("接入交换机", {0, 0, 0});
  CValmoBlockPub pub;
  pub.setDevName("接入交换机");
  pub.m_idBlk = block;
  EXPECT_EQ(1, pub.initBlk(AcDbObjectId::kNull, 1)) << "the block id member stands in for a null id";
  EXPECT_EQ("Valmo", AppText(block, "Valmo").substr(0, 5));

  const AcDbObjectId full = InsertDevice("接入交换机", {20000, 0, 0});
  // Prepares the block so that initBlk fails on it; the test cannot go on without that.
  ASSERT_TRUE(FillXData(full));
  CValmoBlockPub nowhere;
  nowhere.setDevName("接入交换机");
  EXPECT_EQ(0, nowhere.initBlk(full, 1));
  EXPECT_TRUE(IsErased(full));
  EXPECT_NE(std::string::npos, CommandLine().find("\n块数据设置错误!,块已删除！"));
}

// Blocks on a locked layer refuse every write: the device is not made, the designer is told, and no block without
// its data is left behind.
TEST_F(BlockPubTest, WritesRefusedOnALockedLayerAreReported) {
  // Inserted before the layer is locked, so that the refusal meets initBlk and not the
  // preparation.
  const AcDbObjectId block = InsertDevice("接入交换机", {0, 0, 0});
  LockLayer("0");
  CValmoBlockPub pub;
  pub.setDevName("接入交换机");
  EXPECT_EQ(0, pub.initBlk(block, 1));
  EXPECT_NE(std::string::npos, CommandLine().find("\n块数据设置错误!,块已删除！"));
  EXPECT_EQ("", AppText(block, "Valmo"));

  CValmoBlockPub placed;
  placed.setDevName("接入交换机");
  const AcDbObjectId id =
      placed.insertDevBlkByHand(Symbol("接入交换机"), {20000, 0, 0}, 0.0, AcGeScale3d(kScale, kScale, kScale), 1);
  EXPECT_TRUE(id.isNull());
  EXPECT_NE(std::string::npos, CommandLine().find("\n块数据设置错误!,块已删除！"));
  // The lock keeps the first block in the drawing, so a count of 2 would mean that the refused
  // insertion left its block behind.
  EXPECT_EQ(1, References()) << "only the block that was there";
}

// A copy is a new device of the source's kind: none of the source's links come with it.
TEST_F(BlockPubTest, CopiedDeviceIsANewDeviceWithoutTheSourcesLinks) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  const AcDbObjectId b = PlaceByHand("接入交换机", {10000, 0, 0});
  AcArray<AcDbObjectId> ids;
  ids.append(a);
  ids.append(b);
  // Zero groups make one chain, which for two devices is a single wire.
  CValmoBlockPub::batBlkAndBlkLink(ids, 0, CString(kCat6));
  ASSERT_EQ(1u, Linked(a).size());
  CValmoBlockPub copier;
  const AcDbObjectId copy = copier.copyDevBlock(a, AcGeMatrix3d::translation(AcGeVector3d(0, 30000, 0)), 1);
  ASSERT_FALSE(copy.isNull());
  EXPECT_TRUE(Position(copy).isEqualTo(AcGePoint3d(0, 30000, 0)));
  EXPECT_TRUE(Linked(copy).empty());
  EXPECT_NE(std::string::npos, AppText(copy, "Valmo").find("接入交换机"));
  // Compares the whole data text, since the device name in it is the same for both.
  EXPECT_NE(AppText(a, "Valmo"), AppText(copy, "Valmo")) << "a code of its own";
  EXPECT_EQ(1u, Linked(a).size());
  const AcDbObjectId wire = Wires()[0];
  EXPECT_TRUE(copier.copyDevBlock(wire, AcGeMatrix3d::kIdentity, 1).isNull()) << "a wire is no device block";
}

TEST_F(BlockPubTest, NearestPortsOfTwoDevicesAreJoined) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  const AcDbObjectId b = PlaceByHand("接入交换机", {10000, 0, 0});
  // An empty wire type gives a null id and must draw nothing.
  EXPECT_TRUE(CValmoBlockPub::linkBlkByNearestPort(a, b, CString()).isNull());
  const AcDbObjectId wire = CValmoBlockPub::linkBlkByNearestPort(a, b, kCat6);
  ASSERT_FALSE(wire.isNull());
  EXPECT_EQ((std::set<std::string>{Handle(a), Handle(b)}), Linked(wire));
  AcDbObjectPointer<AcDbPolyline> pLine(wire, AcDb::kForRead);
  AcGePoint3d start, end;
  pLine->getStartPoint(start);
  pLine->getEndPoint(end);
  // The x order shows that the wire runs between the facing sides: 0 < start < end < 10000. A wire
  // between the insertion points would start at 0 and end at 10000.
  EXPECT_LT(start.x, end.x);
  EXPECT_GT(start.x, 0.0) << "from a port of the first device's side toward the second";
  EXPECT_LT(end.x, 10000.0);
}

// A publisher whose linking joins its first port to a wire and then reports a failure.
class LinkFailsPub : public CValmoBlockPub {
 public:
  explicit LinkFailsPub(const AcDbObjectId& wire) : wire_(wire) {}
  int devLink() override {
    CString handle, wireHandle;
    CValmoPortDefPtr port;
    m_propDef.getProp(CValmoPropDef::kDevHandle, handle);
    CValmoPub::ObjectIdToHandleStr(wire_, wireHandle);
    // Stays 0 when port_0 cannot be fetched, so the test can tell a real link from a failure
    // before any linking.
    if (getOnePort("port_0", port)) linked = port->linkDev(handle, "port_0", wireHandle);
    return 0;
  }
  int linked = 0;

 private:
  AcDbObjectId wire_;
};

// A device whose linking failed is erased, and the wires it had linked no longer name it: a link is on both
// entities or on neither.
TEST_F(BlockPubTest, DeviceErasedForAFailedLinkLeavesNoLinkBehind) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  CValmoLinePub line;
  AcArray<AcGePoint3d> pts;
  pts.append(Position(a));
  // The free end lies where the second device will be inserted, so at first only the start is
  // linked, to the first device.
  pts.append(AcGePoint3d(20000, 0, 0));
  const AcDbObjectId wire = line.drawDevLine(kCat6, pts, 1);
  ASSERT_EQ(std::set<std::string>{Handle(a)}, Linked(wire));

  LinkFailsPub pub(wire);
  pub.setDevName("接入交换机");
  const AcDbObjectId b =
      pub.insertDevBlkByHand(Symbol("接入交换机"), {20000, 0, 0}, 0.0, AcGeScale3d(kScale, kScale, kScale), 1);
  ASSERT_EQ(1, pub.linked) << "the device had linked the wire before its linking failed";
  EXPECT_TRUE(b.isNull());
  EXPECT_NE(std::string::npos, CommandLine().find("\n块连接错误!,块已删除！"));
  EXPECT_EQ(std::set<std::string>{Handle(a)}, Linked(wire)) << "the wire's end is free again";
  // Index 1 is the wire's second end, the one the erased device had taken. Both its list of
  // handles and its count must be cleared, while the link at the first end stays.
  EXPECT_TRUE(Listed(wire, 1).empty());
  AcArray<AcGePoint3d> positions;
  AcArray<int> kinds, canLink, linked;
  ASSERT_EQ(1, CValmoDevPub::getAllPortInfoFromXData(wire, positions, kinds, canLink, linked));
  EXPECT_EQ(0, linked[1]) << "its count is back to none";
  EXPECT_EQ(std::set<std::string>{Handle(wire)}, Linked(a));
  EXPECT_EQ(1, References()) << "the new device is erased";
}

}  // namespace
