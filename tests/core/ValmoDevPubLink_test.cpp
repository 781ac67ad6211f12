// Device linking and moving on real drawings: a moved block brings the wire ends linked to its ports, a wire moved
// whole or at one end is unlinked there and relinks where its ends now lie, an erased block leaves no record on its
// wires, and an unlink that cannot be written whole is taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <gemat3d.h>

#include "DevLinkTestSupport.h"
#include "ValmoDevPub.h"
#include "ValmoPub.h"

namespace {

bool NearMoved(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-6; }

using DevMoveTest = DevLinkTest;

// The reactor's call after an editing command: the device object built with the moving code, then devMove.
int Moved(const AcDbObjectId& id, int code, int relink = 1, int erase = 0) {
  CValmoDevPub dev(id, code);
  return dev.devMove(relink, erase);
}

// An access switch with a wire into its input (port 0) and one out of its first output (port 1).
TEST_F(DevMoveTest, AMovedBlockBringsTheWireEndsLinkedToItsPorts) {
  const struct {
    const char* what;
    AcGeMatrix3d (*move)(const AcGePoint3d& at);
  } cases[] = {
      {"moved", [](const AcGePoint3d&) { return AcGeMatrix3d::translation(AcGeVector3d(1500, 800, 0)); }},
      {"rotated a quarter",
       [](const AcGePoint3d& at) { return AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis, at); }},
      {"rotated a half about a far point",
       [](const AcGePoint3d& at) {
         return AcGeMatrix3d::rotation(M_PI, AcGeVector3d::kZAxis, at + AcGeVector3d(2000, 1000, 0));
       }},
      {"scaled twice", [](const AcGePoint3d& at) { return AcGeMatrix3d::scaling(2.0, at); }},
  };
  double x = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x += kCaseSpacing;
    const AcGePoint3d at(x, 0, 0);
    const AcDbObjectId sw = Place("接入交换机", at);
    ASSERT_FALSE(sw.isNull());
    const AcDbObjectId in = Wire({PortAt(sw, 0) + AcGeVector3d(-3000, 0, 0), PortAt(sw, 0)});
    const AcDbObjectId out = Wire({PortAt(sw, 1) + AcGeVector3d(3000, 0, 0), PortAt(sw, 1)});
    EXPECT_EQ(1, LinkAll(in));
    EXPECT_EQ(1, LinkAll(out));
    ASSERT_EQ("1111", Records(sw, "port_0", in, "port_1"));
    ASSERT_EQ("1111", Records(sw, "port_1", out, "port_1"));
    const AcGePoint3d inStart = Start(in), outStart = Start(out);

    Transform(sw, c.move(at));
    EXPECT_EQ(1, Moved(sw, 1));
    EXPECT_TRUE(NearMoved(End(in), PortAt(sw, 0)));
    EXPECT_TRUE(NearMoved(End(out), PortAt(sw, 1)));
    EXPECT_TRUE(NearMoved(Start(in), inStart)) << "the far ends stay";
    EXPECT_TRUE(NearMoved(Start(out), outStart));
    EXPECT_EQ("1111", Records(sw, "port_0", in, "port_1"));
    EXPECT_EQ("1111", Records(sw, "port_1", out, "port_1"));
    EXPECT_EQ(1, LinkedCount(sw, "port_0"));
    EXPECT_EQ(1, LinkedCount(in, "port_1"));
  }
}

// Outlets A and B joined by a wire; outlets C and D elsewhere. The wire is moved whole, or at its start (the code
// 7) or its end (8): the moved ends leave their devices and take the ones they now lie on; the others stay.
TEST_F(DevMoveTest, AMovedWireIsUnlinkedWhereItMovedAndRelinksWhereItsEndsLie) {
  const struct {
    const char* what;
    int code;
    bool start, end;  // the ends moved
  } cases[] = {
      {"moved whole", 6, true, true},
      {"start dragged", 7, true, false},
      {"end dragged", 8, false, true},
      {"not moved", 0, false, false},
  };
  const AcGeVector3d away(0, 60000, 0);
  double x = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x += kCaseSpacing;
    const AcDbObjectId a = Place("单口信息插座", AcGePoint3d(x, 0, 0));
    const AcDbObjectId b = Place("单口信息插座", AcGePoint3d(x + 6000, 0, 0));
    const AcDbObjectId cc = Place("单口信息插座", AcGePoint3d(x, 0, 0) + away);
    const AcDbObjectId d = Place("单口信息插座", AcGePoint3d(x + 6000, 0, 0) + away);
    const AcDbObjectId wire = Wire({PortAt(a, 0), PortAt(b, 0)});
    EXPECT_EQ(1, LinkAll(wire));
    ASSERT_EQ("1111", Records(a, "port_0", wire, "port_0"));
    ASSERT_EQ("1111", Records(b, "port_0", wire, "port_1"));

    if (c.start) MoveEnd(wire, true, PortAt(cc, 0));
    if (c.end) MoveEnd(wire, false, PortAt(d, 0));
    EXPECT_EQ(1, Moved(wire, c.code));
    EXPECT_EQ(c.start ? "0000" : "1111", Records(a, "port_0", wire, "port_0"));
    EXPECT_EQ(c.end ? "0000" : "1111", Records(b, "port_0", wire, "port_1"));
    EXPECT_EQ(c.start ? "1111" : "0000", Records(cc, "port_0", wire, "port_0"));
    EXPECT_EQ(c.end ? "1111" : "0000", Records(d, "port_0", wire, "port_1"));
    EXPECT_EQ(c.start ? 0 : 1, LinkedCount(a, "port_0"));
    EXPECT_EQ(1, LinkedCount(wire, "port_0"));
    EXPECT_EQ(1, LinkedCount(wire, "port_1"));
  }
}

TEST_F(DevMoveTest, AnErasedBlockLeavesNoRecordOnItsWires) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId wire = Wire({PortAt(outlet, 0) + AcGeVector3d(-3000, 0, 0), PortAt(outlet, 0)});
  EXPECT_EQ(1, LinkAll(wire));
  ASSERT_EQ("1111", Records(outlet, "port_0", wire, "port_1"));
  const std::string device = AppsText(outlet);
  EXPECT_EQ(1, Moved(outlet, 1, 0, 1));
  EXPECT_EQ("1010", Records(outlet, "port_0", wire, "port_1")) << "only the device, going, keeps its records";
  EXPECT_EQ(0, LinkedCount(wire, "port_1"));
  EXPECT_EQ("", AppText(wire, "PortLinkDevices"));
  EXPECT_EQ(device, AppsText(outlet));

  // The freed wire end takes the device set in its place.
  ASSERT_EQ(1, CValmoPub::EarseEntity(outlet));
  const AcDbObjectId again = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  EXPECT_EQ(1, LinkAll(wire));
  EXPECT_EQ("1111", Records(again, "port_0", wire, "port_1"));
}

// A device's port whose wire was erased takes a new wire when the device is moved and searched again.
TEST_F(DevMoveTest, AMovedBlockRelinksThePortWhoseWireWasErased) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId old = Wire({PortAt(outlet, 0) + AcGeVector3d(-3000, 0, 0), PortAt(outlet, 0)});
  EXPECT_EQ(1, LinkAll(old));
  ASSERT_EQ(1, CValmoPub::EarseEntity(old));
  Transform(outlet, AcGeMatrix3d::translation(AcGeVector3d(0, 5000, 0)));
  const AcDbObjectId fresh = Wire({PortAt(outlet, 0) + AcGeVector3d(-3000, 0, 0), PortAt(outlet, 0)});
  EXPECT_EQ(1, Moved(outlet, 1));
  EXPECT_EQ("1111", Records(outlet, "port_0", fresh, "port_1"));
  EXPECT_EQ(1, LinkedCount(outlet, "port_0"));
}

// Handles listed on a port for linking without a window are linked to it wherever they lie, until it is full.
TEST_F(DevMoveTest, HandlesListedOnAPortAreLinkedWithoutAWindow) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId far1 = Wire({{-90000, 0, 0}, {-80000, 0, 0}});
  const AcDbObjectId far2 = Wire({{-90000, 5000, 0}, {-80000, 5000, 0}});
  CValmoDevPub dev;
  ASSERT_EQ(1, dev.readData(outlet));
  CStringArray handles;
  handles.Add(Handle(far2).c_str());
  handles.Add(Handle(far1).c_str());  // the texts form lists them in reverse: far1 first
  ASSERT_EQ(1, dev.setOnePortOnePropValue("port_0", CValmoDevPub::kPortNoLinkHandle, handles, 1));
  EXPECT_EQ(1, dev.devLink());
  EXPECT_EQ("1111", Records(outlet, "port_0", far1, "port_0"));
  EXPECT_TRUE(NearMoved(Start(far1), PortAt(outlet, 0))) << "the wire's end is brought to the port";
  EXPECT_EQ("0000", Records(outlet, "port_0", far2, "port_0")) << "the port was full";

  AcArray<CString> none;
  CValmoDevPub bare;
  EXPECT_EQ(0, bare.adjustNoLinkDev(none)) << "a device without ports";
}

// An entity on a locked layer refuses every write: the unlink is taken back and nothing is half-removed.
TEST_F(DevMoveTest, AnUnlinkThatCannotBeWrittenWholeIsTakenBack) {
  const struct {
    const char* what;
    bool lockWire;
    int code, erase;
    const char* message;
  } cases[] = {
      {"erased block, its wire locked", true, 1, 1, "删除端口连接设备数据时出错!"},
      {"wire moved whole, its device locked", false, 6, 0, "删除端口连接设备数据时出错!"},
      {"wire dragged at its end, its device locked", false, 8, 0, "删除端口连接设备数据时出错!"},
  };
  double x = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x += kCaseSpacing;
    const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(x, 0, 0));
    const AcDbObjectId wire = Wire({PortAt(outlet, 0) + AcGeVector3d(-3000, 0, 0), PortAt(outlet, 0)});
    EXPECT_EQ(1, LinkAll(wire));
    ASSERT_EQ("1111", Records(outlet, "port_0", wire, "port_1"));
    Lock({c.lockWire ? wire : outlet});
    const std::string before = AppsText(outlet) + AppsText(wire);
    CommandLine();
    EXPECT_EQ(0, Moved(c.lockWire ? outlet : wire, c.code, 1 - c.erase, c.erase));
    EXPECT_EQ(before, AppsText(outlet) + AppsText(wire));
    EXPECT_NE(std::string::npos, CommandLine().find(c.message));
  }
}

}  // namespace
