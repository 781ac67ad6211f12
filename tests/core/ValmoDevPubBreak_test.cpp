// Wires under devices: a device placed on a wire splits it where it crosses it, the pieces linked to the device
// and to what the wire was linked to; wires it does not cross, and wires without a type, stay as they are.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <acutads.h>
#include <dbobjptr.h>
#include <dbpl.h>

#include "DevLinkTestSupport.h"
#include "ValmoDevPub.h"
#include "ValmoXData.h"

namespace {

class BreakTest : public WiringTest {
 protected:
  static std::set<std::string> Handles(const std::vector<AcDbObjectId>& ids) {
    std::set<std::string> handles;
    for (const AcDbObjectId& id : ids) handles.insert(Handle(id));
    return handles;
  }
};

// A device set on the middle of a wire between A and B: two pieces of the wire's type, A to the device and the
// device to B, each linked at both ends and recorded on all three devices; the old wire is gone from every record.
TEST_F(BreakTest, DeviceOnTheMiddleOfAWireSplitsItIntoLinkedPieces) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  const AcDbObjectId b = PlaceByHand("接入交换机", {20000, 0, 0});
  const AcDbObjectId old = DrawWire(kWireType, {Position(a), Position(b)});
  ASSERT_EQ((std::set<std::string>{Handle(a), Handle(b)}), Linked(old));
  const AcDbObjectId c = PlaceByHand("接入交换机", {10000, 0, 0});
  ASSERT_FALSE(c.isNull());
  EXPECT_EQ(1, CValmoDevPub::breakLineUnderBlk(c));

  EXPECT_TRUE(IsErased(old));
  const std::vector<AcDbObjectId> pieces = Wires();
  ASSERT_EQ(2u, pieces.size());
  const AcDbObjectId first = Start(pieces[0]).x < Start(pieces[1]).x ? pieces[0] : pieces[1];
  const AcDbObjectId second = first == pieces[0] ? pieces[1] : pieces[0];
  for (const AcDbObjectId& piece : pieces) EXPECT_EQ(kWireType, WireType(piece));
  EXPECT_EQ((std::set<std::string>{Handle(a), Handle(c)}), Linked(first));
  EXPECT_EQ((std::set<std::string>{Handle(c), Handle(b)}), Linked(second));
  EXPECT_EQ(std::set<std::string>{Handle(first)}, Linked(a)) << "A lists the piece, not the old wire";
  EXPECT_EQ(std::set<std::string>{Handle(second)}, Linked(b));
  EXPECT_EQ(Handles(pieces), Linked(c)) << "the block took both pieces: it was not held open meanwhile";
  AcDbObjectPointer<AcDbPolyline> pFirst(first, AcDb::kForRead);
  AcGePoint3d end;
  pFirst->getEndPoint(end);
  EXPECT_LT(end.x, 10000.0 - 100.0) << "the stretch under the device is gone";
  EXPECT_EQ(std::string::npos, CommandLine().find("打断块下线在拆分线时有错误发生!"));
}

// A wire ending inside the device is crossed once: that point ends the first piece and starts the second.
TEST_F(BreakTest, WireEndingInsideTheDeviceIsCutOnce) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  const AcDbObjectId old = DrawWire(kWireType, {Position(a), AcGePoint3d(10100, 100, 0)});
  const AcDbObjectId c = PlaceByHand("接入交换机", {10000, 0, 0}, 0);
  EXPECT_EQ(1, CValmoDevPub::breakLineUnderBlk(c));
  EXPECT_TRUE(IsErased(old));
  const std::vector<AcDbObjectId> pieces = Wires();
  ASSERT_EQ(2u, pieces.size());
  const AcDbObjectId first = Start(pieces[0]).x < Start(pieces[1]).x ? pieces[0] : pieces[1];
  const AcDbObjectId second = first == pieces[0] ? pieces[1] : pieces[0];
  EXPECT_EQ((std::set<std::string>{Handle(a), Handle(c)}), Linked(first));
  EXPECT_EQ(std::set<std::string>{Handle(c)}, Linked(second)) << "the rest lies on the device";
  EXPECT_EQ(std::set<std::string>{Handle(first)}, Linked(a));
  AcDbObjectPointer<AcDbPolyline> pFirst(first, AcDb::kForRead);
  AcGePoint3d end;
  pFirst->getEndPoint(end);
  EXPECT_LT(end.x, 10000.0) << "the first piece ends at the device's edge: " << Vertices(first);
}

// What the device does not cross stays as it was: another device, a wire lying inside its box, a wire that has no
// type; each wire not split is reported.
TEST_F(BreakTest, WhatTheDeviceDoesNotCrossStays) {
  const AcDbObjectId inside = DrawWire(kWireType, {{9500, -250, 0}, {9600, -200, 0}}, 0);
  const AcDbObjectId untyped = DrawPolyline({{9000, 200, 0}, {11000, 200, 0}});
  ASSERT_TRUE(SetApp(untyped, "Valmo", acutBuildList(1000, "编码", 0)));
  const std::string insideData = AppsText(inside);
  const AcDbObjectId c = PlaceByHand("接入交换机", {10000, 0, 0}, 0);
  EXPECT_EQ(1, CValmoDevPub::breakLineUnderBlk(c));
  EXPECT_FALSE(IsErased(inside));
  EXPECT_EQ(insideData, AppsText(inside));
  EXPECT_EQ("(9500,-250)(9600,-200)", Vertices(inside));
  EXPECT_FALSE(IsErased(untyped));
  EXPECT_EQ("(9000,200)(11000,200)", Vertices(untyped));
  const std::string shown = CommandLine();
  const size_t once = shown.find("打断块下线在拆分线时有错误发生!");
  ASSERT_NE(std::string::npos, once) << shown;
  EXPECT_NE(std::string::npos, shown.find("打断块下线在拆分线时有错误发生!", once + 1)) << "once for each wire";
}

// A wire whose type the catalogue lacks, the question for that type declined: its pieces cannot be written, so the
// wire stays whole, linked to A and B as before, with no piece left behind, and the break is reported.
TEST_F(BreakTest, AWireWhosePiecesCannotBeMadeStaysWithItsLinks) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  const AcDbObjectId b = PlaceByHand("接入交换机", {20000, 0, 0});
  const AcDbObjectId old = DrawWire(kWireType, {Position(a), Position(b)});
  CString coding;
  ASSERT_TRUE(CValmoXData::GetXdataByPos(old, "Valmo", coding, 1));
  ASSERT_TRUE(SetApp(old, "Valmo", acutBuildList(1000, (LPCSTR)coding, 1000, "无此线型", 0)));
  const AcDbObjectId c = PlaceByHand("接入交换机", {10000, 0, 0});
  ASSERT_FALSE(c.isNull());
  const std::vector<std::string> before = {AppsText(a), AppsText(b), AppsText(old), AppsText(c)};
  const size_t entities = ModelSpace().size();

  EXPECT_EQ(1, CValmoDevPub::breakLineUnderBlk(c));
  EXPECT_FALSE(IsErased(old));
  EXPECT_EQ(std::vector<AcDbObjectId>{old}, Wires());
  EXPECT_EQ(entities, ModelSpace().size()) << "no piece is left in the drawing";
  EXPECT_EQ(before, (std::vector<std::string>{AppsText(a), AppsText(b), AppsText(old), AppsText(c)}))
      << "every link stays on both ends";
  EXPECT_EQ((std::set<std::string>{Handle(a), Handle(b)}), Linked(old));
  EXPECT_NE(std::string::npos, CommandLine().find("打断块下线在拆分线时有错误发生!"));
}

TEST_F(BreakTest, DevicesAlongALineAreChainedInSelectionOrder) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  const AcDbObjectId b = PlaceByHand("接入交换机", {10000, 0, 0});
  const AcDbObjectId c = PlaceByHand("接入交换机", {20000, 0, 0});
  InsertDevice("接入交换机", {30000, 0, 0});  // a block that is no device
  const AcDbObjectId line = DrawPolyline({{-1000, 0, 0}, {31000, 0, 0}});
  EXPECT_EQ(1, CValmoDevPub::linkBlkDevUnderPolyLine(line, kWireType));
  EXPECT_EQ(2u, Wires().size());
  EXPECT_EQ(1u, Linked(a).size());
  EXPECT_EQ(2u, Linked(b).size());
  EXPECT_EQ(1u, Linked(c).size());
  EXPECT_EQ(1,
            CValmoDevPub::linkBlkDevUnderPolyLine(AcGePoint3d(-1000, -1000, 0), AcGePoint3d(1000, 1000, 0), kWireType));
  EXPECT_EQ(2u, Wires().size()) << "one device makes no wire";
}

}  // namespace
