// Reading devices and wires back from their extended data: ports and the link data as linking lays them out (a
// link recorded on both entities), malformed link lists and port names, port entries without their capacity or
// count, wires read under every setting, the removal of a listed link, and reads that leave the entity untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <adslib.h>

#include "DevLinkTestSupport.h"
#include "ValmoDevPub.h"
#include "ValmoLayerOpr.h"

namespace {

// Port positions are kept as text to six decimals.
bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-6; }

std::string texts(const CStringArray& values) {
  std::string text;
  for (int i = 0; i < values.GetSize(); ++i) text += (i ? "," : "") + std::string((const char*)values[i]);
  return text;
}

class DevReadTest : public DevLinkTest {
 protected:
  void SetUp() override {
    DevLinkTest::SetUp();
    device = Place("核心交换机", AcGePoint3d(5000, 5000, 0));
    ASSERT_FALSE(device.isNull());
    wire = Wire({{0, 0, 0}, {3000, 0, 0}, {4300, 4866.67, 0}});
    ASSERT_FALSE(wire.isNull());
    devHandle = Handle(device);
    wireHandle = Handle(wire);
  }

  // A link between the device's port and the wire's end, written on both as linking writes it: a link record
  // (handle, port name, kind) on each, and the other's handle after the linked count in each port entry.
  void Link(const char* devPort, int devKind, const char* wirePort, int wireKind) {
    ASSERT_TRUE(
        SetApp(device, "PortLinkDevices", acutBuildList(1000, wireHandle.c_str(), 1000, wirePort, 1070, wireKind, 0)));
    ASSERT_TRUE(
        SetApp(wire, "PortLinkDevices", acutBuildList(1000, devHandle.c_str(), 1000, devPort, 1070, devKind, 0)));
    ASSERT_TRUE(SetApp(device, devPort, acutBuildList(1070, devKind, 1070, 1, 1070, 1, 1000, wireHandle.c_str(), 0)));
    ASSERT_TRUE(SetApp(wire, wirePort, acutBuildList(1070, wireKind, 1070, 1, 1070, 1, 1000, devHandle.c_str(), 0)));
  }

  static std::string Prop(const CValmoDevPub& dev, const std::string& name) {
    CStringArray values;
    return dev.m_propDef.getProp(name.c_str(), values) ? texts(values) : "<none>";
  }
  static std::string PortProp(const CValmoDevPub& dev, const char* port, const char* name) {
    CStringArray values;
    return dev.getOnePortOnePropValue(port, name, values) ? texts(values) : "<none>";
  }

  AcDbObjectId device;
  AcDbObjectId wire;
  std::string devHandle;
  std::string wireHandle;
};

TEST_F(DevReadTest, LinkedDeviceAndWireReadBackWithTheLinksOfEachPort) {
  Link("port_1", 0, "port_1", 2);
  CValmoDevPub dev;
  ASSERT_EQ(1, dev.readData(device));
  EXPECT_EQ(wireHandle, Prop(dev, "PortLinkDevices"));
  EXPECT_EQ("port_1", Prop(dev, wireHandle));
  EXPECT_EQ("2", Prop(dev, wireHandle + "port_1"));
  EXPECT_EQ(wireHandle, PortProp(dev, "port_1", "PortLinkDevices"));
  EXPECT_EQ("<none>", PortProp(dev, "port_0", "PortLinkDevices"));
  CString kind;
  int canLink = 0, linked = 0;
  ASSERT_EQ(1, dev.getPortMemoryData("port_1", kind, canLink, linked));
  EXPECT_EQ("0/1/1", std::string((const char*)kind) + "/" + std::to_string(canLink) + "/" + std::to_string(linked));
  EXPECT_EQ("核心交换机", Prop(dev, "DevName"));
  EXPECT_EQ("12", Prop(dev, "PortNum"));
  EXPECT_EQ("系统平面图标识", Prop(dev, "平面设备"));

  CValmoDevPub line;
  ASSERT_EQ(1, line.readData(wire));
  EXPECT_EQ(devHandle, PortProp(line, "port_1", "PortLinkDevices"));
  EXPECT_EQ("port_1", Prop(line, devHandle));
  EXPECT_EQ("0", Prop(line, devHandle + "port_1"));

  // The linked port of the device where it now lies, and the kinds the wire records for given handles.
  AcGePoint3d at, expected;
  ASSERT_EQ(1, dev.getOnePortCoor("port_1", expected));
  ASSERT_EQ(1, CValmoDevPub::getLinkedDevCoorByPortName(devHandle.c_str(), "port_1", at));
  EXPECT_TRUE(near(at, expected));
  AcArray<CString> handles;
  handles.append(devHandle.c_str());
  handles.append("FFFF");
  AcArray<int> kinds;
  ASSERT_EQ(1, CValmoDevPub::getLinkedDevPerPort(wireHandle.c_str(), handles, kinds));
  ASSERT_EQ(1, kinds.length()) << "an unrecorded handle adds nothing";
  EXPECT_EQ(0, kinds[0]);
}

TEST_F(DevReadTest, DeviceWithoutLinksReadsWithNoLinkProperties) {
  CValmoDevPub dev;
  ASSERT_EQ(1, dev.readData(device));
  EXPECT_EQ("<none>", Prop(dev, "PortLinkDevices"));
  int ports = 0;
  ASSERT_EQ(1, dev.getPortNum(ports));
  EXPECT_EQ(12, ports);
}

// Two records of one handle: the later port name wins, the handle is listed twice, latest first.
TEST_F(DevReadTest, LaterRecordOfAHandleWins) {
  ASSERT_TRUE(SetApp(device, "PortLinkDevices",
                     acutBuildList(1000, wireHandle.c_str(), 1000, "port_0", 1070, 2, 1000, wireHandle.c_str(), 1000,
                                   "port_1", 1070, 2, 0)));
  CValmoDevPub dev;
  ASSERT_EQ(1, dev.readData(device));
  EXPECT_EQ("port_1", Prop(dev, wireHandle));
  EXPECT_EQ(wireHandle + "," + wireHandle, Prop(dev, "PortLinkDevices"));
}

// A link list that breaks off or holds an item of another type fails the read instead of being read past.
TEST_F(DevReadTest, MalformedLinkListsFailTheRead) {
  const std::string h = "2A";
  const struct {
    const char* what;
    resbuf* items;
  } cases[] = {
      {"ends after a handle", acutBuildList(1000, h.c_str(), 0)},
      {"ends after a port name", acutBuildList(1000, h.c_str(), 1000, "port_0", 0)},
      {"a number for a port name", acutBuildList(1000, h.c_str(), 1070, 0, 1070, 2, 0)},
      {"a real for a kind", acutBuildList(1000, h.c_str(), 1000, "port_0", 1040, 2.0, 0)},
      {"a number for a handle", acutBuildList(1070, 7, 1000, h.c_str(), 1000, "port_0", 1070, 2, 0)},
      {"a second triple cut short", acutBuildList(1000, h.c_str(), 1000, "port_0", 1070, 2, 1000, h.c_str(), 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SetApp(device, "PortLinkDevices", c.items));
    AcArray<CString> handles, ports;
    AcArray<int> kinds;
    EXPECT_EQ(0, CValmoDevPub::getAllLinkedDevInfoFromXData(devHandle.c_str(), handles, ports, kinds));
    EXPECT_EQ(handles.length(), ports.length());
    EXPECT_EQ(handles.length(), kinds.length());
    CValmoDevPub dev;
    EXPECT_EQ(0, dev.readData(device));
  }
}

TEST_F(DevReadTest, PortEntryWithoutCapacityOrCountReadsOneAndZero) {
  ASSERT_TRUE(SetApp(device, "port_3", acutBuildList(1070, 1, 0)));
  ASSERT_TRUE(SetApp(device, "port_4", acutBuildList(1070, 1, 1070, 3, 0)));
  AcArray<AcGePoint3d> pts;
  AcArray<int> kinds, canLink, linked;
  ASSERT_EQ(1, CValmoDevPub::getAllPortInfoFromXData(device, pts, kinds, canLink, linked));
  ASSERT_EQ(12, canLink.length());
  ASSERT_EQ(12, linked.length());
  EXPECT_EQ(1, canLink[3]);
  EXPECT_EQ(0, linked[3]);
  EXPECT_EQ(3, canLink[4]);
  EXPECT_EQ(0, linked[4]);
  CValmoDevPub dev;
  EXPECT_EQ(1, dev.readData(device));
}

TEST_F(DevReadTest, PortNamesWithoutAnIndexOfZeroOrMoreAreRefused) {
  CValmoDevPub dev;
  ASSERT_EQ(1, dev.readData(device));
  AcGePoint3d last;
  ASSERT_EQ(1, dev.getOnePortCoor("port_11", last));
  AcGePoint3d at;
  ASSERT_EQ(1, CValmoDevPub::getLinkedDevCoorByPortName(devHandle.c_str(), "port_11", at));
  EXPECT_TRUE(near(at, last));
  for (const char* name : {"port_12", "port_x", "port_", "port_-1", "port11", "port_1x", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(0, CValmoDevPub::getLinkedDevCoorByPortName(devHandle.c_str(), name, at));
  }
}

// Written under one setting of port kinds and read under any: each end keeps its name, its place and its kind.
TEST_F(DevReadTest, WireReadsBackUnderEverySetting) {
  const char* const startKinds[] = {"0", "1", "2"};
  for (int written = 0; written < 3; ++written) {
    g_CGloableVar.portInOutProp = written;
    const AcDbObjectId id = DrawPolyline({{100, 100, 0}, {900, 100, 0}, {900, 700, 0}});
    CValmoDevPub line;
    ASSERT_EQ(1, WriteDevice(line, id, "六类双绞线"));
    for (int reading = 0; reading < 4; ++reading) {
      SCOPED_TRACE(std::to_string(written) + " read under " + std::to_string(reading));
      g_CGloableVar.portInOutProp = reading;
      CValmoDevPub again;
      ASSERT_EQ(1, again.readData(id));
      AcGePoint3d start, end;
      ASSERT_EQ(1, again.getOnePortCoor("port_0", start));
      ASSERT_EQ(1, again.getOnePortCoor("port_1", end));
      EXPECT_TRUE(start.isEqualTo(AcGePoint3d(100, 100, 0)));
      EXPECT_TRUE(end.isEqualTo(AcGePoint3d(900, 700, 0)));
      EXPECT_EQ(startKinds[written], PortProp(again, "port_0", "PortInOut"));
    }
  }
}

// Reads never write: a device on a locked layer reads and keeps its data, its detection window included.
TEST_F(DevReadTest, ReadingLeavesTheEntityAsItWas) {
  ASSERT_TRUE(SetApp(device, "端口侦测范围", acutBuildList(1040, 1.0, 1040, 2.0, 0)));
  Link("port_0", 0, "port_0", 2);
  const AcDbObjectId layer = CValmoLayerOpr::GetId("TW-设备", 1, db);
  ASSERT_EQ(1, CValmoLayerOpr::SetEntLayer(device, layer));
  ASSERT_EQ(1, CValmoLayerOpr::SetLayerLock("TW-设备", true, db));
  const std::string before = AppsText(device);
  CValmoDevPub dev;
  ASSERT_EQ(1, dev.readData(device));
  AcGePoint3d at;
  ASSERT_EQ(1, CValmoDevPub::getLinkedDevCoorByPortName(devHandle.c_str(), "port_0", at));
  AcArray<CString> linked;
  AcArray<CString>* list = &linked;
  ASSERT_EQ(1, CValmoDevPub::getLinkedDevPerPort(devHandle.c_str(), "port_0", list));
  EXPECT_EQ(before, AppsText(device));
  EXPECT_EQ(1, linked.length());
}

TEST_F(DevReadTest, DeviceWithoutItsCatalogueIdDoesNotRead) {
  ASSERT_TRUE(SetApp(device, "DevId", nullptr));
  CValmoDevPub dev;
  dev.m_propDef.setProp("DevHandle", devHandle.c_str(), 0);
  EXPECT_EQ(1, dev.getDevRelXData());
  EXPECT_EQ(0, dev.readAllXData());
}

// A handle leaves a port entry with its linked count lowered, never below 0; a link record goes whole.
TEST_F(DevReadTest, ListedLinksAreRemoved) {
  ASSERT_TRUE(SetApp(device, "port_0", acutBuildList(1070, 0, 1070, 2, 1070, 1, 1000, "AA", 1000, "BB", 0)));
  EXPECT_EQ(1, CValmoDevPub::delSpecValueInXData(device, "port_0", "AA", 0));
  EXPECT_EQ("port_0|1070:0|1070:2|1070:0|1000:BB", AppText(device, "port_0"));
  EXPECT_EQ(1, CValmoDevPub::delSpecValueInXData(device, "port_0", "BB", 0));
  EXPECT_EQ("port_0|1070:0|1070:2|1070:0", AppText(device, "port_0")) << "the count stays at 0";
  EXPECT_EQ(0, CValmoDevPub::delSpecValueInXData(device, "port_0", "CC", 0)) << "not listed";
  EXPECT_EQ(0, CValmoDevPub::delSpecValueInXData(device, "port_99", "AA", 0)) << "no such application";

  ASSERT_TRUE(SetApp(device, "PortLinkDevices",
                     acutBuildList(1000, "AA", 1000, "port_1", 1070, 2, 1000, "BB", 1000, "port_0", 0)));
  EXPECT_EQ(1, CValmoDevPub::delSpecValueInXData(device, "PortLinkDevices", "BB", 2));
  EXPECT_EQ("PortLinkDevices|1000:AA|1000:port_1|1070:2|1000:BB|1000:port_0", AppText(device, "PortLinkDevices"))
      << "fewer items than asked follow: nothing changes";
  EXPECT_EQ(1, CValmoDevPub::delSpecValueInXData(device, "PortLinkDevices", "AA", 2));
  EXPECT_EQ("PortLinkDevices|1000:BB|1000:port_0", AppText(device, "PortLinkDevices"));

  // The form on an entity the caller opened for read leaves it open for read.
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, device, AcDb::kForRead));
  EXPECT_EQ(1, CValmoDevPub::delSpecValueInXData(ent, "PortLinkDevices", "BB", 1));
  EXPECT_TRUE(ent->isReadEnabled());
  EXPECT_FALSE(ent->isWriteEnabled());
  ent->close();
  EXPECT_EQ("", AppText(device, "PortLinkDevices"));
}

}  // namespace
