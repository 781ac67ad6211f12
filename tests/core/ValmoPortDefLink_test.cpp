// Port linking on real drawings: a wire end and a device port in each other's windows are joined, the wire end
// moved onto the port, and the link recorded four times; kinds, capacities, blocks against blocks and wires against
// wires, the nearest-port and window stages, the records written once, links to erased wires passed over, and a
// link that cannot be written whole left on neither entity.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <acutads.h>

#include "DevLinkTestSupport.h"
#include "GloableVar.h"
#include "PortSearchScope.h"
#include "ValmoBlockPub.h"
#include "ValmoDevPub.h"
#include "ValmoPortDef.h"
#include "ValmoPub.h"

namespace {

bool NearPort(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-6; }

std::string LinkPortName(int i) { return "port_" + std::to_string(i); }

// The chain with the items appended at its end.
resbuf* AppendTo(resbuf* chain, resbuf* items) {
  resbuf* last = chain;
  while (last->rbnext != NULL) last = last->rbnext;
  last->rbnext = items;
  return chain;
}

using PortLinkTest = DevLinkTest;

// The one port's search, as devLink runs it for that port: its result.
int LinkPort(const AcDbObjectId& id, const char* port) {
  CValmoDevPub dev;
  CValmoPortDefPtr pPort;
  if (!dev.readData(id) || !dev.getOnePort(port, pPort)) return -1;
  return dev.devLink(port, *pPort);
}

// A wire ending at or near one port of a device, searched from the wire or from the device. The wire's points
// are given from the port's position; its end (port_1) is the end near the device.
TEST_F(PortLinkTest, WireEndsLinkToPortsOfAnotherKindWithinTheWindows) {
  const struct {
    const char* what;
    const char* device;
    int port;
    std::vector<AcGeVector3d> wire;
    bool fromWire;
    int inWindow;
    int wireKinds;  // the setting of port kinds the wire is written under
    bool linked;
  } cases[] = {
      {"end on an input port, from the wire", "单口信息插座", 0, {{-2700, 0, 0}, {0, 0, 0}}, true, 1, 2, true},
      {"end on an input port, from the device", "单口信息插座", 0, {{-2700, 0, 0}, {0, 0, 0}}, false, 1, 2, true},
      {"end on the port, nearest port alone, from the wire",
       "单口信息插座",
       0,
       {{-2700, 0, 0}, {0, 0, 0}},
       true,
       0,
       2,
       true},
      {"end on the port, nearest port alone, from the device",
       "单口信息插座",
       0,
       {{-2700, 0, 0}, {0, 0, 0}},
       false,
       0,
       2,
       true},
      {"end inside the device goes onto its port", "单口信息插座", 0, {{-2700, 0, 0}, {300, 0, 0}}, true, 1, 2, true},
      {"end inside the device, nearest port alone", "单口信息插座", 0, {{-2700, 0, 0}, {300, 0, 0}}, true, 0, 2, true},
      {"end inside off the port is left to the wire's search",
       "单口信息插座",
       0,
       {{-2700, 0, 0}, {300, 0, 0}},
       false,
       1,
       2,
       false},
      {"end short of the device, window stage, from the wire",
       "单口信息插座",
       0,
       {{-2700, 0, 0}, {-200, 0, 0}},
       true,
       1,
       2,
       true},
      {"end short of the device, no window stage, from the wire",
       "单口信息插座",
       0,
       {{-2700, 0, 0}, {-200, 0, 0}},
       true,
       0,
       2,
       false},
      {"end in the device's window of its own size",
       "单口信息插座",
       0,
       {{-2700, 0, 0}, {-200, 0, 0}},
       false,
       1,
       2,
       true},
      {"end in the device's window, no window stage",
       "单口信息插座",
       0,
       {{-2700, 0, 0}, {-200, 0, 0}},
       false,
       0,
       2,
       false},
      {"end beyond the device's own window", "单口信息插座", 0, {{-2700, 0, 0}, {-400, 0, 0}}, false, 1, 2, false},
      {"end beyond the device's window, in the wire's",
       "单口信息插座",
       0,
       {{-2700, 0, 0}, {-400, 0, 0}},
       true,
       1,
       2,
       true},
      {"output port and a wire end of both kinds", "接入交换机", 1, {{2400, 0, 0}, {0, 0, 0}}, true, 1, 2, true},
      {"output port, from the device", "接入交换机", 1, {{2400, 0, 0}, {0, 0, 0}}, false, 1, 2, true},
      {"two ports of both kinds never link", "核心交换机", 10, {{0, 2600, 0}, {0, 0, 0}}, true, 1, 2, false},
      {"an input end at an input port never links", "单口信息插座", 0, {{-2700, 0, 0}, {0, 0, 0}}, true, 1, 1, false},
      {"an output end at an input port", "单口信息插座", 0, {{-2700, 0, 0}, {0, 0, 0}}, true, 1, 0, true},
  };
  double x = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x += kCaseSpacing;
    const AcDbObjectId device = Place(c.device, AcGePoint3d(x, 0, 0));
    ASSERT_FALSE(device.isNull());
    const AcGePoint3d port = PortAt(device, c.port);
    g_CGloableVar.portInOutProp = c.wireKinds;
    const AcDbObjectId wire = Wire({port + c.wire[0], port + c.wire[1]});
    g_CGloableVar.portInOutProp = 2;
    ASSERT_FALSE(wire.isNull());
    g_CGloableVar.linkInWindow = c.inWindow;
    EXPECT_EQ(1, LinkAll(c.fromWire ? wire : device));
    g_CGloableVar.linkInWindow = 1;
    if (c.linked) {
      EXPECT_EQ("1111", Records(device, LinkPortName(c.port).c_str(), wire, "port_1"));
      EXPECT_EQ(1, LinkedCount(device, LinkPortName(c.port).c_str()));
      EXPECT_EQ(1, LinkedCount(wire, "port_1"));
      EXPECT_TRUE(NearPort(End(wire), port)) << "the wire end lies on the port";
    } else {
      EXPECT_EQ("", AppText(device, "PortLinkDevices"));
      EXPECT_EQ("", AppText(wire, "PortLinkDevices"));
      EXPECT_TRUE(NearPort(End(wire), port + c.wire[1])) << "the wire end stays";
    }
    EXPECT_EQ(-1, LinkedCount(wire, "port_0")) << "the far end stays free";
  }
}

// A port at its capacity takes no more: the next wire goes to the device's free port, then nothing is left; the
// searches run again add nothing.
TEST_F(PortLinkTest, FullPortsGiveWayToFreeOnesAndTakeNoMore) {
  const AcDbObjectId outlet = Place("双口信息插座", AcGePoint3d(0, 0, 0));
  const AcGePoint3d port0 = PortAt(outlet, 0), port1 = PortAt(outlet, 1);
  // Each wire runs into the outlet to its middle, across its side near port 0.
  const AcGePoint3d middle = port0 + AcGeVector3d(300, 0, 0);
  const AcDbObjectId a = Wire({port0 + AcGeVector3d(-2700, 0, 0), middle});
  const AcDbObjectId b = Wire({port0 + AcGeVector3d(-2700, -300, 0), middle});
  const AcDbObjectId c = Wire({port0 + AcGeVector3d(-2700, -600, 0), middle});
  EXPECT_EQ(1, LinkAll(a));
  EXPECT_EQ("1111", Records(outlet, "port_0", a, "port_1"));
  EXPECT_EQ(1, LinkAll(b));
  EXPECT_EQ("1111", Records(outlet, "port_1", b, "port_1"));
  EXPECT_TRUE(NearPort(End(b), port1)) << "moved onto the free port";
  EXPECT_EQ(1, LinkAll(c));
  EXPECT_EQ("0000", Records(outlet, "port_0", c, "port_1"));
  EXPECT_EQ("0000", Records(outlet, "port_1", c, "port_1"));
  EXPECT_TRUE(NearPort(End(c), middle)) << "a wire that finds no room stays";

  const std::string before = AppsText(outlet) + AppsText(a) + AppsText(b);
  EXPECT_EQ(1, LinkAll(outlet));
  EXPECT_EQ(1, LinkAll(a));
  EXPECT_EQ(0, LinkPort(a, "port_1")) << "a full port returns at once";
  EXPECT_EQ(before, AppsText(outlet) + AppsText(a) + AppsText(b));
}

TEST_F(PortLinkTest, BlocksNeverLinkToBlocksNorWiresToWires) {
  const AcDbObjectId first = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId second = Place("接入交换机", AcGePoint3d(-700, 0, 0));  // its output ports on the outlet's input
  EXPECT_EQ(1, LinkAll(first));
  EXPECT_EQ(1, LinkAll(second));
  EXPECT_EQ("", AppText(first, "PortLinkDevices"));
  EXPECT_EQ("", AppText(second, "PortLinkDevices"));

  const AcDbObjectId w1 = Wire({{50000, 0, 0}, {53000, 0, 0}});
  const AcDbObjectId w2 = Wire({{53000, 0, 0}, {56000, 0, 0}});
  EXPECT_EQ(1, LinkAll(w1));
  EXPECT_EQ(1, LinkAll(w2));
  EXPECT_EQ("", AppText(w1, "PortLinkDevices"));
  EXPECT_EQ("", AppText(w2, "PortLinkDevices"));
}

// The block's port stops at a wire whose other end already serves a port of its own kind.
TEST_F(PortLinkTest, AnInputIsNotJoinedToAnInputThroughOneWire) {
  const AcDbObjectId a = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId b = Place("单口信息插座", AcGePoint3d(6000, 0, 0));
  const AcDbObjectId wire = Wire({PortAt(a, 0), PortAt(b, 0)});
  EXPECT_EQ(1, LinkAll(a));
  ASSERT_EQ("1111", Records(a, "port_0", wire, "port_0"));
  AcArray<int> kinds;
  ASSERT_EQ(1, CValmoPortDef::getOtherPortLinkDevPortProp(Handle(wire).c_str(), "port_1", kinds));
  ASSERT_EQ(1, kinds.length());
  EXPECT_EQ(0, kinds[0]);
  EXPECT_EQ(1, LinkAll(b));
  EXPECT_EQ("0000", Records(b, "port_0", wire, "port_1"));
}

// The kinds a wire records for what is linked at its other end: in the order that end lists them, live entities
// only, nothing for a listed handle without a record; a wire without that end or with broken records is not read.
TEST_F(PortLinkTest, TheKindsAtAWiresOtherEndComeFromItsRecords) {
  const AcDbObjectId a = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId b = Place("接入交换机", AcGePoint3d(6000, 0, 0));
  const AcDbObjectId gone = Place("单口信息插座", AcGePoint3d(12000, 0, 0));
  const std::string ha = Handle(a), hb = Handle(b), hGone = Handle(gone);
  ASSERT_EQ(1, CValmoPub::EarseEntity(gone));
  const struct {
    const char* what;
    std::vector<std::string> listed;  // at port_1
    bool brokenRecords;
    int result;
    std::vector<int> kinds;
  } cases[] = {
      {"in listing order", {hb, ha}, false, 1, {1, 0}},
      {"an erased entity is passed over", {hGone, ha}, false, 1, {0}},
      {"a handle without a record gives nothing", {ha, "FFFFF"}, false, 1, {0}},
      {"records that break off", {ha}, true, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AcDbObjectId wire = Wire({AcGePoint3d(0, 50000, 0), AcGePoint3d(3000, 50000, 0)});
    ASSERT_FALSE(wire.isNull());
    resbuf* port = acutBuildList(1070, short(2), 1070, short(1), 1070, short(c.listed.size()), 0);
    for (const std::string& h : c.listed) port = AppendTo(port, acutBuildList(1000, h.c_str(), 0));
    ASSERT_TRUE(SetApp(wire, "port_1", port));
    resbuf* records = acutBuildList(1000, hGone.c_str(), 1000, "port_0", 1070, short(0), 1000, ha.c_str(), 1000,
                                    "port_0", 1070, short(0), 1000, hb.c_str(), 1000, "port_3", 1070, short(1), 0);
    if (c.brokenRecords) records = AppendTo(records, acutBuildList(1000, hb.c_str(), 1000, "port_4", 0));
    ASSERT_TRUE(SetApp(wire, "PortLinkDevices", records));
    AcArray<int> kinds;
    EXPECT_EQ(c.result, CValmoPortDef::getOtherPortLinkDevPortProp(Handle(wire).c_str(), "port_0", kinds));
    EXPECT_EQ(c.kinds, std::vector<int>(kinds.asArrayPtr(), kinds.asArrayPtr() + kinds.length()));
  }
  AcArray<int> kinds;
  const AcDbObjectId bare = DrawPolyline({AcGePoint3d(0, 60000, 0), AcGePoint3d(3000, 60000, 0)});
  EXPECT_EQ(0, CValmoPortDef::getOtherPortLinkDevPortProp(Handle(bare).c_str(), "port_0", kinds)) << "no such end";
  EXPECT_EQ(0, CValmoPortDef::getOtherPortLinkDevPortProp("ZZZ", "port_0", kinds)) << "no such entity";
}

// A row wired centre to centre, as the array layouts draw it: the start goes onto the first switch's output, then the
// end, nearer that start than its own place, still takes the next switch's input.
TEST_F(PortLinkTest, AWireFromOneDeviceToTheNextCentreLinksBothEnds) {
  for (int inWindow : {0, 1}) {
    SCOPED_TRACE(inWindow);
    const double y = 5000.0 * inWindow;
    Place("接入交换机", AcGePoint3d(0, y, 0));
    const AcDbObjectId next = Place("接入交换机", AcGePoint3d(1500, y, 0));
    const AcDbObjectId wire = Wire({{0, y, 0}, {1500, y, 0}});
    g_CGloableVar.linkInWindow = inWindow;
    EXPECT_EQ(1, LinkAll(wire));
    g_CGloableVar.linkInWindow = 1;
    EXPECT_EQ(1, LinkedCount(wire, "port_0"));
    EXPECT_EQ("1111", Records(next, "port_0", wire, "port_1"));
    EXPECT_TRUE(NearPort(End(wire), PortAt(next, 0))) << "the end lies on the input";
  }
}

// A port's table kept for a placement follows the links written to it: a port taken by one wire is full for the
// next, as when each search reads the device afresh.
TEST_F(PortLinkTest, APortTableKeptForAPlacementSeesItsPortTaken) {
  for (bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "tables kept" : "read afresh");
    const double y = kept ? 20000.0 : 0.0;
    const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, y, 0));
    const AcGePoint3d port = PortAt(outlet, 0);
    const AcDbObjectId first = Wire({port + AcGeVector3d(-2700, 0, 0), port});
    const AcDbObjectId second = Wire({port + AcGeVector3d(-2700, 300, 0), port});
    std::unique_ptr<CValmoPortTableScope> scope(kept ? new CValmoPortTableScope : nullptr);
    EXPECT_EQ(1, LinkAll(first));
    EXPECT_EQ(1, LinkAll(second));
    EXPECT_EQ(std::vector<std::string>{Handle(first)}, Listed(outlet, 0));
    EXPECT_EQ(1, LinkedCount(outlet, "port_0"));
    EXPECT_EQ("", AppText(second, "PortLinkDevices")) << "the second wire finds the port full";
  }
}

// Ports as text: position, kind, capacity and linked count of each.
std::string PortsText(const AcArray<AcGePoint3d>& pts, const AcArray<int>& kinds, const AcArray<int>& canLink,
                      const AcArray<int>& linked) {
  std::string text;
  for (int i = 0; i < pts.length(); ++i) {
    char line[160];
    std::snprintf(line, sizeof line, "%.6f,%.6f %d %d %d\n", pts[i].x, pts[i].y, i < kinds.length() ? kinds[i] : -1,
                  i < canLink.length() ? canLink[i] : -1, i < linked.length() ? linked[i] : -1);
    text += line;
  }
  return text;
}

// Devices placed while a port table scope lives hand it the tables of what they wrote: each is what reading the
// device back gives, before the wiring and after it.
TEST_F(PortLinkTest, APlacementsOwnTablesAreWhatItsDevicesReadBackAs) {
  const char* const kinds[] = {"接入交换机", "单口信息插座", "双口信息插座", "接入交换机"};
  CValmoPortTableScope scope;
  AcArray<AcDbObjectId> ids;
  for (int i = 0; i < 4; ++i) ids.append(PlaceByHand(kinds[i], AcGePoint3d(3000.0 * i, 0, 0)));
  const auto expectReadBack = [&](const char* when) {
    for (int i = 0; i < ids.length(); ++i) {
      SCOPED_TRACE(std::string(when) + " " + kinds[i]);
      CValmoPortTable own;
      const CValmoPortTable* pKept = CValmoPortTableScope::read(ids[i], true, own);
      ASSERT_NE(nullptr, pKept);
      AcArray<AcGePoint3d> pts;
      AcArray<int> kinds, canLink, linked;
      ASSERT_EQ(1, CValmoDevPub::getAllPortInfoFromXData(ids[i], pts, kinds, canLink, linked));
      EXPECT_FALSE(pts.isEmpty());
      EXPECT_EQ(PortsText(pts, kinds, canLink, linked),
                PortsText(pKept->aryPts, pKept->aryKinds, pKept->aryCanLink, pKept->aryLinked));
    }
  };
  expectReadBack("placed");
  ASSERT_EQ(1, CValmoBlockPub::batBlkAndBlkLink(ids, 1, CString(kWireType)));
  EXPECT_EQ(1, LinkedCount(ids[1], "port_0")) << "the outlet's input took a wire";
  expectReadBack("wired");
}

// Records equal to one held are not written again; records of two ports of one entity both stay.
TEST_F(PortLinkTest, LinkRecordsAndPortEntriesHoldEachLinkOnce) {
  const AcDbObjectId outlet = Place("双口信息插座", AcGePoint3d(0, 0, 0));
  CValmoPortDef port;
  EXPECT_EQ(1, port.upDateLinkDevInfo("2AB", "port_0", 2, outlet));
  EXPECT_EQ(1, port.upDateLinkDevInfo("2AB", "port_0", 2, outlet));
  EXPECT_EQ(1, port.upDateLinkDevInfo("2AB", "port_1", 2, outlet));
  EXPECT_EQ("PortLinkDevices|1000:2AB|1000:port_0|1070:2|1000:2AB|1000:port_1|1070:2",
            AppText(outlet, "PortLinkDevices"));
  EXPECT_EQ(0, port.upDateLinkDevInfo("", "port_0", 2, outlet));
  EXPECT_EQ(0, port.upDateLinkDevInfo("2AB", "", 2, outlet));

  EXPECT_EQ(1, port.upDatePortLinkInfo(outlet, "port_0", 1, "2AB"));
  EXPECT_EQ(1, port.upDatePortLinkInfo(outlet, "port_0", 2, "2AB")) << "listed: no change";
  EXPECT_EQ("port_0|1070:0|1070:1|1070:1|1000:2AB", AppText(outlet, "port_0"));
  EXPECT_EQ(1, port.upDatePortLinkInfo(outlet, "port_7", 1, "2AB")) << "no such entry: nothing to do";
  EXPECT_EQ("", AppText(outlet, "port_7"));
  EXPECT_EQ(0, port.upDatePortLinkInfo(outlet, "port_1", 1, ""));

  Lock({outlet});
  const std::string before = AppsText(outlet);
  EXPECT_EQ(0, port.upDatePortLinkInfo(outlet, "port_1", 1, "2AC")) << "an entity that refuses the write";
  EXPECT_EQ(0, port.upDateLinkDevInfo("2AC", "port_0", 2, outlet));
  EXPECT_EQ(before, AppsText(outlet));
}

// A link whose writes cannot all be made (an entity on a locked layer refuses every write) is on neither entity,
// and a wire end moved for it is back where it was.
TEST_F(PortLinkTest, ALinkThatCannotBeWrittenWholeIsOnNeitherEntity) {
  const struct {
    const char* what;
    bool lockDevice;
    AcGeVector3d end;  // the wire's end from the port
    bool fromWire;
  } cases[] = {
      {"device locked, the wire's end moved for the link", true, {300, 0, 0}, true},
      {"device locked, the end on its port", true, {0, 0, 0}, true},
      {"wire locked, its end cannot move", false, {-200, 0, 0}, false},
      {"wire locked, its end on the port, the device written first", false, {0, 0, 0}, false},
  };
  double x = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x += kCaseSpacing;
    const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(x, 0, 0));
    const AcGePoint3d port = PortAt(outlet, 0);
    const AcDbObjectId wire = Wire({port + AcGeVector3d(-2700, 0, 0), port + c.end});
    ASSERT_FALSE(wire.isNull());
    Lock({c.lockDevice ? outlet : wire});
    const std::string before = AppsText(outlet) + AppsText(wire);
    EXPECT_EQ(0, c.fromWire ? LinkPort(wire, "port_1") : LinkPort(outlet, "port_0"));
    EXPECT_EQ(before, AppsText(outlet) + AppsText(wire));
    EXPECT_TRUE(NearPort(End(wire), port + c.end)) << "the wire end is where it was";
  }
}

TEST_F(PortLinkTest, DirectLinksAreWrittenWholeOrNotAtAll) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcDbObjectId wire = Wire({{-3000, 0, 0}, {-300, 0, 0}});
  EXPECT_EQ(1, CValmoPortDef::linkDev(outlet, "port_0", 0, 1, wire, "port_1", 2, 1));
  EXPECT_EQ("1111", Records(outlet, "port_0", wire, "port_1"));

  const AcDbObjectId other = Place("单口信息插座", AcGePoint3d(20000, 0, 0));
  const AcDbObjectId locked = Wire({{17000, 0, 0}, {19700, 0, 0}});
  Lock({locked});
  const std::string before = AppsText(other);
  EXPECT_EQ(0, CValmoPortDef::linkDev(other, "port_0", 0, 1, locked, "port_1", 2, 1));
  EXPECT_EQ(before, AppsText(other)) << "the record written on the first is taken back";

  // The last write fails (the wire's entry holds a handle where its count belongs): the three before it go back.
  const AcDbObjectId third = Place("单口信息插座", AcGePoint3d(40000, 0, 0));
  const AcDbObjectId odd = Wire({{37000, 0, 0}, {39700, 0, 0}});
  ASSERT_TRUE(SetApp(odd, "port_1", acutBuildList(1070, short(2), 1070, short(1), 1000, "FFFFF", 0)));
  const std::string both = AppsText(third) + AppsText(odd);
  EXPECT_EQ(0, CValmoPortDef::linkDev(third, "port_0", 0, 1, odd, "port_1", 2, 1));
  EXPECT_EQ(both, AppsText(third) + AppsText(odd));

  // The same once the device holds a link: its list of records and its port's count go back as they were.
  const AcDbObjectId good = Wire({{37000, 3000, 0}, {39700, 3000, 0}});
  ASSERT_EQ(1, CValmoPortDef::linkDev(third, "port_0", 0, 1, good, "port_1", 2, 1));
  const std::string linked = AppsText(third) + AppsText(odd);
  EXPECT_EQ(0, CValmoPortDef::linkDev(third, "port_0", 0, 2, odd, "port_1", 2, 1));
  EXPECT_EQ(linked, AppsText(third) + AppsText(odd));
}

// The lookups of the system diagram: the live entities linked at ports of a kind, or at one port.
TEST_F(PortLinkTest, LinkedEntitiesAreLookedUpByKindAndByPort) {
  const AcDbObjectId sw = Place("接入交换机", AcGePoint3d(0, 0, 0));
  const AcDbObjectId in = Wire({PortAt(sw, 0) + AcGeVector3d(-3000, 0, 0), PortAt(sw, 0)});
  const AcDbObjectId out = Wire({PortAt(sw, 3) + AcGeVector3d(3000, 0, 0), PortAt(sw, 3)});
  EXPECT_EQ(1, LinkAll(in));
  EXPECT_EQ(1, LinkAll(out));
  const AcArray<AcDbObjectId> inputs = CValmoPortDef::getDevPortLinkDev(sw, CString("0"));
  ASSERT_EQ(1, inputs.length());
  EXPECT_EQ(in, inputs[0]);
  const AcArray<AcDbObjectId> outputs = CValmoPortDef::getDevPortLinkDev(sw, CString("1"));
  ASSERT_EQ(1, outputs.length());
  EXPECT_EQ(out, outputs[0]);
  EXPECT_EQ(0, CValmoPortDef::getDevPortLinkDev(sw, CString("2")).length());
  EXPECT_EQ(0, CValmoPortDef::getDevPortLinkDev(AcDbObjectId::kNull, CString("0")).length());
  const AcArray<AcDbObjectId> atThree = CValmoPortDef::getDevPortLinkDev(sw, 3);
  ASSERT_EQ(1, atThree.length());
  EXPECT_EQ(out, atThree[0]);
  EXPECT_EQ(0, CValmoPortDef::getDevPortLinkDev(sw, 4).length());
  EXPECT_EQ(0, CValmoPortDef::getDevPortLinkDev(sw, 40).length()) << "no such entry";

  ASSERT_EQ(1, CValmoPub::EarseEntity(out));
  EXPECT_EQ(0, CValmoPortDef::getDevPortLinkDev(sw, CString("1")).length()) << "an erased wire is passed over";
  EXPECT_EQ(0, CValmoPortDef::getDevPortLinkDev(sw, 3).length());
}

// An erased wire stays in the records of the devices it was linked to, but no reader lists it and its port takes a
// new wire.
TEST_F(PortLinkTest, AnErasedWireIsPassedOverAndItsPortTakesANewOne) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  const AcGePoint3d port = PortAt(outlet, 0);
  const AcDbObjectId old = Wire({port + AcGeVector3d(-3000, 0, 0), port});
  EXPECT_EQ(1, LinkAll(old));
  ASSERT_EQ("1111", Records(outlet, "port_0", old, "port_1"));
  const std::string oldHandle = Handle(old);
  ASSERT_EQ(1, CValmoPub::EarseEntity(old));

  AcArray<AcGePoint3d> pts;
  AcArray<int> kinds, canLink, linked;
  ASSERT_EQ(1, CValmoDevPub::getAllPortInfoFromXData(outlet, pts, kinds, canLink, linked));
  EXPECT_EQ(0, linked[0]);
  AcArray<CString> listed;
  AcArray<CString>* list = &listed;
  ASSERT_EQ(1, CValmoDevPub::getLinkedDevPerPort(Handle(outlet).c_str(), "port_0", list));
  EXPECT_EQ(0, listed.length());
  AcArray<CString> handles, ports;
  ASSERT_EQ(1, CValmoDevPub::getAllLinkedDevInfoFromXData(Handle(outlet).c_str(), handles, ports, kinds));
  EXPECT_EQ(0, handles.length());
  CValmoDevPub dev;
  ASSERT_EQ(1, dev.readData(outlet));
  CStringArray values;
  EXPECT_EQ(0, dev.getOnePortOnePropValue("port_0", "PortLinkDevices", values));
  EXPECT_EQ(0, dev.m_propDef.getProp("PortLinkDevices", values));

  const AcDbObjectId fresh = Wire({port + AcGeVector3d(0, -3000, 0), port + AcGeVector3d(100, 0, 0)});
  EXPECT_EQ(1, LinkAll(fresh));
  EXPECT_EQ("1111", Records(outlet, "port_0", fresh, "port_1"));
  EXPECT_EQ(1, LinkedCount(outlet, "port_0")) << "the count matches the live handles listed";
  EXPECT_NE(std::string::npos, AppText(outlet, "port_0").find("|1000:" + oldHandle + "|"))
      << "the erased wire stays listed";
}

}  // namespace
