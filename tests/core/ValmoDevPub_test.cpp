// The device object: its handle, its ports in MFC's map order with their positions, kinds and properties, the
// propagation of port values, and ports that live exactly as long as a device or a caller holds them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <pfeditorinput.h>

#include "DrawingTest.h"
#include "ValmoDevPub.h"
#include "ValmoPub.h"

namespace {

// Built from the device's own format constant, so the names here are the ones the port code uses;
// index 10 gives "port_10".
CString PortName(int index) {
  CString name;
  name.Format(CValmoPortDef::kPortNameFormat, index);
  return name;
}

// A port at the point, of the kind, with the capacity and linked count given (none when negative).
CValmoPortDefPtr MakePort(AcGePoint3d pt, const char* kind, int canLink = 1, int linked = 0) {
  // The raw pointer goes straight into a counted one, so the port is freed when its last holder
  // lets go and the tests never delete one themselves.
  CValmoPortDefPtr port(new CValmoPortDef);
  port->setPortPos(pt);
  // A null kind leaves the property missing altogether, which is a different case from a property
  // holding an empty text.
  if (kind) port->m_propDef.setProp(CValmoPropDef::kPortInOut, kind, 0);
  CString text;
  // The same text buffer serves both numbers. A negative number is formatted but never stored, so
  // MakePort(pt, "1", 2, -1) yields a port with capacity "2" and no linked count at all.
  text.Format("%d", canLink);
  if (canLink >= 0) port->m_propDef.setProp(CValmoPortDef::kPortCanLinkDevNum, text, 0);
  text.Format("%d", linked);
  if (linked >= 0) port->m_propDef.setProp(CValmoPortDef::kPortLinkedDevNum, text, 0);
  return port;
}

// The result of getAllPort is not needed: a device without ports adds nothing to the list, and the
// vector comes back empty. The order is the map's own, so comparisons against it check order as
// well as content.
std::vector<std::string> Names(const CValmoDevPub& dev) {
  CStringArray names;
  CValmoPortDefArray ports;
  dev.getAllPort(names, ports);
  std::vector<std::string> texts;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) texts.push_back((LPCSTR)names[i]);
  return texts;
}

// Gives "absent" when the property was never set, so a test can tell a value that was not written
// from one written as an empty text or as "0".
std::string Value(const CValmoPortDef* port, const char* name) {
  CString text;
  return port->m_propDef.getProp(name, text) ? std::string(text) : std::string("absent");
}

// A port that counts how many of its kind are alive.
class CountedPort : public CValmoPortDef {
 public:
  // Only this constructor counts up. The implicit copy constructor would not, though the copy's
  // destructor would still count down, so a test that copies a port must copy it into a plain
  // CValmoPortDef.
  CountedPort() { ++alive; }
  // The base destructor is virtual, so deleting through a CValmoPortDef pointer, as the counted
  // pointers do, still reaches this line.
  ~CountedPort() override { --alive; }
  static int alive;
};
// The counter is shared by the whole program run, hence the reset at the start of the test that
// uses it.
int CountedPort::alive = 0;

class ValmoDevPubTest : public CommandLineDrawingTest {};

TEST_F(ValmoDevPubTest, TheEntityConstructorNamesTheDeviceAndTheMovingEnd) {
  const AcDbObjectId id = AddPoint();
  CString handle;
  CValmoPub::ObjectIdToHandleStr(id, handle);
  CValmoDevPub dev(id, 7);
  CString text;
  EXPECT_EQ(1, dev.m_propDef.getProp(CValmoPropDef::kDevHandle, text));
  EXPECT_EQ(handle, text);
  EXPECT_EQ(1, dev.m_propDef.getProp(CValmoDevPub::kLinePortMoving, text));
  EXPECT_STREQ("7", text);

  // With a null id there is no handle to store, so the property is left out instead of being set
  // empty. The moving end is stored even when it is 0, which makes it the single property counted
  // below.
  CValmoDevPub unnamed(AcDbObjectId::kNull, 0);
  EXPECT_EQ(0, unnamed.m_propDef.getProp(CValmoPropDef::kDevHandle, text));
  EXPECT_EQ(1, unnamed.m_propDef.getProp(CValmoDevPub::kLinePortMoving, text));
  EXPECT_STREQ("0", text);
  EXPECT_EQ(1, unnamed.m_propDef.getPropCount());
}

TEST_F(ValmoDevPubTest, ADeviceWithoutPortsAnswersNothing) {
  CValmoDevPub dev;
  // Starting from -1 shows that getPortNum writes 0 itself even when it returns 0.
  int count = -1;
  EXPECT_EQ(0, dev.getPortNum(count));
  EXPECT_EQ(0, count);
  CStringArray names;
  // This entry must survive the failing calls: they leave the caller's list as it was and do not
  // clear it. The point (9,9,9) below serves the same purpose for a single position.
  names.Add("kept");
  CValmoPortDefArray ports;
  EXPECT_EQ(0, dev.getAllPort(names, ports));
  EXPECT_EQ(1, names.GetSize());
  AcArray<AcGePoint3d> points;
  EXPECT_EQ(0, dev.getAllPortCoor(points, ""));
  EXPECT_EQ(0, dev.getAllPropVal(CValmoPropDef::kPortInOut, names));
  AcGePoint3d pt(9, 9, 9);
  EXPECT_EQ(0, dev.getOnePortCoor("port_0", pt));
  EXPECT_TRUE(pt.isEqualTo(AcGePoint3d(9, 9, 9)));
  EXPECT_EQ(0, dev.devLink()) << "a device without ports has nothing to link";
  EXPECT_EQ(1, dev.readDateBase());
}

TEST_F(ValmoDevPubTest, PortsComeInMfcMapOrder) {
  CValmoDevPub dev;
  // Each port carries its own index as its x coordinate, so a position read back later tells which
  // port it came from.
  for (int i = 0; i < 12; ++i) dev.setOnePort(PortName(i), MakePort(AcGePoint3d(i, 0, 0), "2"));
  // As the writers make them, port_0 first; linking and the port applications follow this order.
  const std::vector<std::string> expected = {"port_0",  "port_1", "port_2", "port_3", "port_10", "port_4",
                                             "port_11", "port_5", "port_6", "port_7", "port_8",  "port_9"};
  // An MFC map is walked by hash bucket, so the order is neither numeric nor that of insertion. It
  // depends on the hash, the table size and the order in which the names went in; changing any of
  // them can move ports around.
  EXPECT_EQ(expected, Names(dev));
  int count = 0;
  EXPECT_EQ(1, dev.getPortNum(count));
  EXPECT_EQ(12, count);

  // Positions follow the same order.
  AcArray<AcGePoint3d> points;
  ASSERT_EQ(1, dev.getAllPortCoor(points, ""));
  ASSERT_EQ(12, points.length());
  // For example, the fifth point must have x = 10, which turns back into "port_10", the fifth
  // expected name. Callers may therefore pair names and positions by index.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(PortName((int)points[i].x), expected[(size_t)i].c_str());
}

TEST_F(ValmoDevPubTest, SettingPortsByListsNeedsListsOfOneLength) {
  CValmoDevPub dev;
  CStringArray names;
  names.Add("port_0");
  names.Add("port_1");
  CValmoPortDefArray ports;
  ports.Add(MakePort(AcGePoint3d(1, 0, 0), "0"));
  // Two names against one port: the lengths are compared before anything is stored, so not even
  // port_0 is set.
  EXPECT_EQ(0, dev.setAllPort(names, ports));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"端口与属性数量不一致!"));
  EXPECT_TRUE(Names(dev).empty());

  ports.Add(MakePort(AcGePoint3d(2, 0, 0), "1"));
  EXPECT_EQ(1, dev.setAllPort(names, ports));
  EXPECT_EQ((std::vector<std::string>{"port_0", "port_1"}), Names(dev));
  CValmoPortDefPtr port;
  ASSERT_EQ(1, dev.getOnePort("port_1", port));
  // Pointers are compared, not contents: a change made through the caller's list is seen by the
  // device as well.
  EXPECT_EQ(ports[1].get(), port.get()) << "the device holds the port itself";

  dev.setOnePort("port_1", MakePort(AcGePoint3d(5, 0, 0), "1"));
  AcGePoint3d pt;
  ASSERT_EQ(1, dev.getOnePortCoor("port_1", pt));
  EXPECT_TRUE(pt.isEqualTo(AcGePoint3d(5, 0, 0))) << "a port of the same name is replaced";
  // A null port is refused and does not remove or blank the one already stored under that name.
  EXPECT_EQ(0, dev.setOnePort("port_1", nullptr));
  EXPECT_EQ(1, dev.getOnePortCoor("port_1", pt));
  // A failed lookup must leave the caller's pointer alone. It still refers to the first port_1,
  // which the device has replaced but this test keeps alive.
  CValmoPortDefPtr untouched = port;
  EXPECT_EQ(0, dev.getOnePort("port_9", untouched));
  EXPECT_EQ(port.get(), untouched.get());
}

TEST_F(ValmoDevPubTest, PositionsAreFilteredByKind) {
  CValmoDevPub dev;
  dev.setOnePort("port_0", MakePort(AcGePoint3d(1, 0, 0), "0"));
  dev.setOnePort("port_1", MakePort(AcGePoint3d(2, 0, 0), "1"));
  dev.setOnePort("port_2", MakePort(AcGePoint3d(3, 0, 0), "1"));
  // The kind "11" guards against matching by part of the text: the filter "1" must pass over this
  // port, and only the empty filter returns it.
  dev.setOnePort("port_3", MakePort(AcGePoint3d(4, 0, 0), "11"));
  // A port whose position was never set is not skipped; it is reported at the origin, hence the
  // (0,0) in the expected lists.
  CValmoPortDefPtr unplaced(new CValmoPortDef);
  unplaced->m_propDef.setProp(CValmoPropDef::kPortInOut, "1", 0);
  dev.setOnePort("port_4", unplaced);
  const struct {
    const char* filter;
    std::string expected;
  } cases[] = {{"1", "(2,0) (3,0) (0,0)"}, {"0", "(1,0)"}, {"", "(1,0) (2,0) (3,0) (4,0) (0,0)"}, {"2", ""}};
  for (const auto& c : cases) {
    AcArray<AcGePoint3d> points;
    // The result is 1 even for the filter "2", which matches no port. It says that the device has
    // ports, not that a position was found, so callers have to look at the length.
    EXPECT_EQ(1, dev.getAllPortCoor(points, c.filter)) << c.filter;
    std::string text;
    for (int i = 0; i < points.length(); ++i)
      text += (i ? " (" : "(") + std::to_string((int)points[i].x) + "," + std::to_string((int)points[i].y) + ")";
    EXPECT_EQ(c.expected, text) << c.filter;
  }
}

TEST_F(ValmoDevPubTest, APortsKindCapacityAndLinks) {
  CValmoDevPub dev;
  dev.setOnePort("full", MakePort(AcGePoint3d::kOrigin, "2", 3, 1));
  dev.setOnePort("noLinks", MakePort(AcGePoint3d::kOrigin, "1", 2, -1));
  dev.setOnePort("noCapacity", MakePort(AcGePoint3d::kOrigin, "0", -1, 0));
  dev.setOnePort("noKind", MakePort(AcGePoint3d::kOrigin, nullptr, 4, 2));
  // The "?" and -9 marks show which outputs were written. Without a capacity nothing is delivered,
  // not even the kind the port has. Without a linked count the kind and capacity are already
  // filled in when the call returns 0. A missing kind is no failure: the call returns 1 and leaves
  // the caller's text alone. After a 0 the outputs may thus be half filled.
  const struct {
    const char* port;
    int result;
    const char* kind;
    int canLink;
    int linked;
  } cases[] = {
      {"full", 1, "2", 3, 1},   {"noLinks", 0, "1", 2, -9}, {"noCapacity", 0, "?", -9, -9},
      {"noKind", 1, "?", 4, 2}, {"absent", 0, "?", -9, -9},
  };
  for (const auto& c : cases) {
    CString kind = "?";
    int canLink = -9, linked = -9;
    EXPECT_EQ(c.result, dev.getPortMemoryData(c.port, kind, canLink, linked)) << c.port;
    EXPECT_STREQ(c.kind, kind) << c.port;
    EXPECT_EQ(c.canLink, canLink) << c.port;
    EXPECT_EQ(c.linked, linked) << c.port;
  }
}

TEST_F(ValmoDevPubTest, PortPropertiesAreSetOnlyOnPortsThatExist) {
  CValmoDevPub dev;
  dev.setOnePort("port_0", MakePort(AcGePoint3d::kOrigin, "0"));
  dev.setOnePort("port_1", MakePort(AcGePoint3d::kOrigin, "1"));
  CStringArray handles;
  handles.Add("1A");
  handles.Add("2B");
  // The last argument decides what happens to values already there. With 1 both handles are kept,
  // the later one in front, giving 2B, 1A; with 0 each handle replaces the one before, and only 2B
  // remains.
  EXPECT_EQ(1, dev.setOnePortOnePropValue("port_0", CValmoPropDef::kPortLinkDevices, handles, 1));
  EXPECT_EQ(1, dev.setOnePortOnePropValue("port_1", CValmoPropDef::kPortLinkDevices, handles, 0));
  // Setting a property on an unknown port also returns 1, so the result does not reveal a wrong
  // name; reading from such a port does return 0.
  EXPECT_EQ(1, dev.setOnePortOnePropValue("port_7", CValmoPropDef::kPortLinkDevices, handles, 0));
  EXPECT_EQ((std::vector<std::string>{"port_0", "port_1"}), Names(dev)) << "no port is made for an unknown name";

  CStringArray read;
  read.Add("before");
  EXPECT_EQ(1, dev.getOnePortOnePropValue("port_0", CValmoPropDef::kPortLinkDevices, read));
  // Values are appended after what the list held: "before", then the two handles of port_0.
  ASSERT_EQ(3, read.GetSize());
  EXPECT_STREQ("2B", read[1]);
  EXPECT_EQ(0, dev.getOnePortOnePropValue("port_7", CValmoPropDef::kPortLinkDevices, read));

  CStringArray all;
  EXPECT_EQ(1, dev.getAllPropVal(CValmoPropDef::kPortLinkDevices, all));
  std::vector<std::string> texts;
  for (INT_PTR i = 0; i < all.GetSize(); ++i) texts.push_back((LPCSTR)all[i]);
  EXPECT_EQ((std::vector<std::string>{"2B", "1A", "2B"}), texts) << "port by port in map order";
}

class DoubledOutput : public CValmoDevPub {
 public:
  // The first argument is the input port's value, the second the entry of the values list for that
  // output. With 10 and 2.5 this gives 22.5, where the base class gives 7.5.
  double retOutPortValue(double a, double b) override { return 2 * a + b; }
};

TEST_F(ValmoDevPubTest, PortValuesPassFromTheInputToTheOutputs) {
  CValmoDevPub dev;
  dev.setOnePort("in", MakePort(AcGePoint3d::kOrigin, "0"));
  dev.setOnePort("out1", MakePort(AcGePoint3d::kOrigin, "1"));
  dev.setOnePort("out2", MakePort(AcGePoint3d::kOrigin, "1"));
  CValmoPortDefPtr in, out1, out2;
  dev.getOnePort("in", in);
  dev.getOnePort("out1", out1);
  dev.getOnePort("out2", out2);
  in->m_propDef.setProp(CValmoDevPub::kPortValueOne, "10", 0);
  CStringArray outs;
  outs.Add("out1");
  outs.Add("out2");
  AcArray<double> values;
  values.append(2.5);
  // One value for two outputs: the call writes nothing at all, not even to out1, which does have a
  // value.
  dev.calPortVal("in", outs, values);
  EXPECT_EQ("absent", Value(out1, CValmoDevPub::kPortValueOne)) << "lists of different lengths";
  values.append(4);
  dev.calPortVal("in", outs, values);
  // 10 - 2.5 is 7.5, and the fraction is cut off, not rounded. The second output gets 10 - 4 = 6.
  EXPECT_EQ("7", Value(out1, CValmoDevPub::kPortValueOne));
  EXPECT_EQ("6", Value(out2, CValmoDevPub::kPortValueOne));

  DoubledOutput doubled;
  // The ports are shared with the first device, so the "7" already in out1 is overwritten by 22.5
  // cut to "22". The list still names out2, which this device lacks; out1 gets its value all the
  // same.
  doubled.setOnePort("in", in);
  doubled.setOnePort("out1", out1);
  doubled.calPortVal("in", outs, values);
  EXPECT_EQ("22", Value(out1, CValmoDevPub::kPortValueOne)) << "a device kind computes its own outputs";
}

TEST_F(ValmoDevPubTest, SpecialPortValuesFindTheirPortsByKind) {
  CValmoDevPub dev;
  for (int i = 0; i < 3; ++i) dev.setOnePort(PortName(i), MakePort(AcGePoint3d::kOrigin, i == 1 ? "0" : "1"));
  CValmoPortDefPtr in;
  dev.getOnePort("port_1", in);
  in->m_propDef.setProp(CValmoDevPub::kPortValueOne, "8", 0);
  AcArray<double> values;
  values.append(3);
  values.append(5);
  // No names are passed: the port of kind "0" is taken as the input and those of kind "1" as
  // outputs, which receive the values in map order. So port_0 gets 8 - 3 = 5 and port_2 gets 8 - 5
  // = 3.
  dev.calSpecilPortVal(values);
  CValmoPortDefPtr port0, port2;
  dev.getOnePort("port_0", port0);
  dev.getOnePort("port_2", port2);
  EXPECT_EQ("5", Value(port0, CValmoDevPub::kPortValueOne));
  EXPECT_EQ("3", Value(port2, CValmoDevPub::kPortValueOne));

  // An input, a port without a kind and an output: the walk stops at the kindless port, so the output, which would
  // otherwise receive 8 - 3, keeps no value.
  CValmoDevPub kindless;
  kindless.setOnePort("port_0", MakePort(AcGePoint3d::kOrigin, "0"));
  kindless.setOnePort("port_1", MakePort(AcGePoint3d::kOrigin, nullptr));
  kindless.setOnePort("port_2", MakePort(AcGePoint3d::kOrigin, "1"));
  CValmoPortDefPtr start, output;
  kindless.getOnePort("port_0", start);
  kindless.getOnePort("port_2", output);
  start->m_propDef.setProp(CValmoDevPub::kPortValueOne, "8", 0);
  // Emptied so that one value stands against one output; otherwise a mismatch in number could be
  // what keeps the output without a value.
  values.setLogicalLength(0);
  values.append(3);
  kindless.calSpecilPortVal(values);
  EXPECT_EQ("absent", Value(output, CValmoDevPub::kPortValueOne)) << "a port without a kind stops it";
  EXPECT_EQ("8", Value(start, CValmoDevPub::kPortValueOne));
}

// Values past the range of a long keep their whole part; values that are no number leave the port untouched.
TEST_F(ValmoDevPubTest, PortValuesOutsideTheIntegerRangeAreWrittenWhole) {
  // With the input at 10, the first case gives 10 + 1e20, where the 10 is lost in a double's
  // precision and the whole part has 21 digits. 2.9 leaves 7.1, cut to "7"; 10.5 leaves -0.5,
  // which must come out as "0" and not "-0".
  struct Case {
    double d;
    const char* expected;
  } cases[] = {
      {-1e20, "100000000000000000000"}, {2.9, "7"}, {10.5, "0"}, {std::numeric_limits<double>::infinity(), "absent"},
      {std::nan(""), "absent"},
  };
  for (const Case& c : cases) {
    CValmoDevPub dev;
    dev.setOnePort("in", MakePort(AcGePoint3d::kOrigin, "0"));
    dev.setOnePort("out", MakePort(AcGePoint3d::kOrigin, "1"));
    CValmoPortDefPtr in, out;
    dev.getOnePort("in", in);
    dev.getOnePort("out", out);
    in->m_propDef.setProp(CValmoDevPub::kPortValueOne, "10", 0);
    CStringArray outs;
    outs.Add("out");
    AcArray<double> values;
    values.append(c.d);
    dev.calPortVal("in", outs, values);
    EXPECT_EQ(c.expected, Value(out, CValmoDevPub::kPortValueOne)) << "10 - " << c.d;
  }
}

TEST_F(ValmoDevPubTest, EmptyingReturnsTheObjectToItsFirstState) {
  CValmoDevPub dev;
  // Points, properties and ports are kept separately, so each is filled here to show that emptying
  // reaches all three.
  dev.m_aryPts.append(AcGePoint3d(1, 1, 0));
  dev.m_propDef.setProp(CValmoPropDef::kDevName, "交换机", 0);
  dev.setOnePort("port_0", MakePort(AcGePoint3d::kOrigin, "0"));
  EXPECT_EQ(1, dev.emptyPropValue());
  EXPECT_EQ(0, dev.m_aryPts.length());
  EXPECT_EQ(0, dev.m_propDef.getPropCount());
  EXPECT_TRUE(Names(dev).empty());
}

TEST_F(ValmoDevPubTest, PortsLiveWhileADeviceOrACallerHoldsThem) {
  CountedPort::alive = 0;
  CValmoPortDefPtr kept;
  {
    CValmoDevPub first;
    CValmoDevPub second;
    // The same raw pointer is handed to two devices. This works because the count lives in the
    // port itself; two owners with counts of their own would each delete it.
    CountedPort* shared = new CountedPort;
    first.setOnePort("port_0", shared);
    second.setOnePort("port_3", shared);
    first.setOnePort("port_1", new CountedPort);
    first.setOnePort("port_2", new CountedPort);
    EXPECT_EQ(3, CountedPort::alive);
    // The new port is built before the old one is let go, so the number alive rises to four for a
    // moment and returns to three.
    first.setOnePort("port_2", new CountedPort);
    EXPECT_EQ(3, CountedPort::alive) << "a replaced port is released";

    CStringArray names;
    CValmoPortDefArray ports;
    first.getAllPort(names, ports);
    // Emptying drops only the device's hold on its ports, so a list fetched earlier stays usable.
    // Once that list is cleared too, port_1 and port_2 go and the shared port remains.
    first.emptyPropValue();
    EXPECT_EQ(3, CountedPort::alive) << "the caller's list holds them";
    ports.RemoveAll();
    EXPECT_EQ(1, CountedPort::alive) << "the second device holds the shared one";
    second.getOnePort("port_3", kept);
  }
  EXPECT_EQ(1, CountedPort::alive);
  // Copying into the base type leaves the counter alone, so releasing the last pointer below must
  // bring it to zero.
  CValmoPortDef copy(*kept);
  kept = nullptr;
  EXPECT_EQ(0, CountedPort::alive);
  EXPECT_EQ(1, copy.m_propDef.emptyPropValue()) << "the copy's shared properties outlive the port";

  {
    // Here nothing empties the device first: its destructor alone has to release the ports.
    CValmoDevPub dev;
    dev.setOnePort("port_0", new CountedPort);
    dev.setOnePort("port_1", new CountedPort);
  }
  EXPECT_EQ(0, CountedPort::alive) << "released with the device";
}

}  // namespace
