// Ports: position and copies, the name of the port at a point, the devices around a port, and the connection
// points drawn by hand on a symbol's block, kept in the drawing's linear units.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <acutads.h>
#include <dbobjptr.h>

#include "DrawingTest.h"
#include "ValmoPortDef.h"

namespace {

// Joins the points with single spaces, and an empty array gives an empty text. %g keeps six
// significant digits, so comparisons through this text tolerate rounding below that; tests that
// need exact doubles compare the coordinates themselves.
std::string PortPointsText(const AcArray<AcGePoint3d>& points) {
  std::string text;
  // Room for the longest point: %g writes at most 13 characters a number, as in -1.23457e+308, so
  // three numbers with the space, brackets, commas and terminator need 45.
  char buffer[96];
  for (int i = 0; i < points.length(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%s(%g,%g,%g)", i ? " " : "", points[i].x, points[i].y, points[i].z);
    text += buffer;
  }
  return text;
}

AcArray<AcGePoint3d> Points(std::initializer_list<AcGePoint3d> points) {
  AcArray<AcGePoint3d> array;
  for (const AcGePoint3d& pt : points) array.append(pt);
  return array;
}

// The y value has seven decimals: -3.1234567 is stored as -3.123457, and that rounded value is
// what comes back, not the one passed in.
TEST(ValmoPortDef, APositionIsKeptToSixDecimals) {
  CValmoPortDefPtr port(new CValmoPortDef);
  ASSERT_EQ(1, port->setPortPos(AcGePoint3d(1.25, -3.1234567, 7)));
  CStringArray texts;
  port->m_propDef.getProp(CValmoPropDef::kPortCoor, texts);
  ASSERT_EQ(3, texts.GetSize());
  EXPECT_STREQ("-3.123457", texts[1]);
  AcGePoint3d pt;
  ASSERT_EQ(1, port->getPortPos(pt));
  EXPECT_DOUBLE_EQ(1.25, pt.x);
  EXPECT_DOUBLE_EQ(-3.123457, pt.y);
  EXPECT_DOUBLE_EQ(7, pt.z);
}

// Read back, a position is exactly what its texts say, whether or not the text is the written value itself; a text
// changed where it stands is read as it now is.
TEST(ValmoPortDef, APositionReadsAsTheTextsItKeeps) {
  // 1e-7 vanishes at six decimals and -233.33333333333337 is cut, so a position read back can
  // differ from the one set. The expected value is therefore taken from the stored text and not
  // from d.
  const double values[] = {600.0, -1234.5, -0.0, 0.1, 1e-7, 123456.1234565, -233.33333333333337};
  for (double d : values) {
    CValmoPortDefPtr port(new CValmoPortDef);
    ASSERT_EQ(1, port->setPortPos(AcGePoint3d(d, -d, 2 * d)));
    CStringArray texts;
    port->m_propDef.getProp(CValmoPropDef::kPortCoor, texts);
    ASSERT_EQ(3, texts.GetSize());
    AcGePoint3d pt;
    ASSERT_EQ(1, port->getPortPos(pt));
    for (unsigned i = 0; i < 3; ++i) {
      EXPECT_EQ(std::atof(texts[int(i)]), pt[i]) << texts[int(i)];
      // EXPECT_EQ holds -0.0 and 0.0 equal, so the sign of a zero needs its own check.
      EXPECT_EQ(std::signbit(std::atof(texts[int(i)])), std::signbit(pt[i])) << texts[int(i)];
    }
    CValmoPropValArray kept;
    port->m_propDef.getProp(CValmoPropDef::kPortCoor, kept);
    // The array fetched holds the port's own value objects, so this changes the stored text
    // without a call to setPortPos or setProp. The position was already read once above, so a
    // result remembered from that read would fail here.
    kept[1]->setPropVal("5.5");
    ASSERT_EQ(1, port->getPortPos(pt));
    EXPECT_EQ(5.5, pt.y);
  }
}

TEST(ValmoPortDef, PositionsOfTwoOrThreeTextsAreRead) {
  const struct {
    std::vector<const char*> texts;
    int result;
    AcGePoint3d expected;
  } cases[] = {
      {{"1", "2"}, 1, AcGePoint3d(1, 2, 0)},
      {{"1", "2", "3"}, 1, AcGePoint3d(1, 2, 3)},
      {{"1"}, 0, AcGePoint3d(9, 9, 9)},
      {{"1", "2", "3", "4"}, 0, AcGePoint3d(9, 9, 9)},
      {{}, 0, AcGePoint3d(9, 9, 9)},
      // Each text is read as the C runtime's atof reads it.
      {{" 12.5", "+4", "7abc"}, 1, AcGePoint3d(12.5, 4, 7)},
      {{"1e2", "0x10", "-0.000001"}, 1, AcGePoint3d(100, 16, -0.000001)},
      {{"123456789.123457", "-98765.432109", "abc"}, 1, AcGePoint3d(123456789.123457, -98765.432109, 0)},
  };
  for (const auto& c : cases) {
    // The property is filled directly because setPortPos writes three texts, while these cases
    // also need none, one, two or four.
    CValmoPortDefPtr port(new CValmoPortDef);
    CValmoPropValArray values;
    for (const char* text : c.texts) {
      values.Add(new CValmoPropVal);
      values[values.GetUpperBound()]->setPropVal(text);
    }
    port->m_propDef.setProp(CValmoPropDef::kPortCoor, values, 0);
    // A sentinel: with a count other than two or three the call returns 0 and must leave all three
    // nines in place. With two texts z becomes 0 instead of staying 9.
    AcGePoint3d pt(9, 9, 9);
    EXPECT_EQ(c.result, port->getPortPos(pt)) << c.texts.size();
    // Exactly the double the text names: a port is found again by its position.
    EXPECT_EQ(c.expected.x, pt.x) << c.texts.size();
    EXPECT_EQ(c.expected.y, pt.y) << c.texts.size();
    EXPECT_EQ(c.expected.z, pt.z) << c.texts.size();
  }
}

// The copy constructor takes both the application name and the shared properties, while assignment
// leaves the target's own name. A property written through one copy is seen through the others.
TEST(ValmoPortDef, CopiesShareTheProperties) {
  CValmoPortDefPtr port(new CValmoPortDef);
  std::strcpy(port->m_szAppName, "Other");
  port->setPortPos(AcGePoint3d(1, 2, 3));
  CValmoPortDef copy(*port);
  EXPECT_STREQ("Other", copy.m_szAppName);
  copy.m_propDef.setProp(CValmoPropDef::kPortInOut, "2", 0);
  CString kind;
  EXPECT_EQ(1, port->m_propDef.getProp(CValmoPropDef::kPortInOut, kind));
  EXPECT_STREQ("2", kind);

  CValmoPortDef assigned;
  assigned = *port;
  EXPECT_STREQ(CValmoPortDef::kDevApp, assigned.m_szAppName) << "assignment takes only the properties";
  AcGePoint3d pt;
  EXPECT_EQ(1, assigned.getPortPos(pt));
  EXPECT_TRUE(pt.isEqualTo(AcGePoint3d(1, 2, 3)));
  port = nullptr;  // the copies keep the shared properties alive
  EXPECT_EQ(1, copy.getPortPos(pt));
}

// Points 2 and 3 coincide, so the lookup must stop at the first match and give port_2. On a miss
// it returns 0 and the name keeps its earlier value, so callers have to test the result.
TEST(ValmoPortDef, ThePortAtAPointIsNamedByItsIndex) {
  const AcArray<AcGePoint3d> points = Points({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {20, 5, 0}});
  CString name = "none";
  int index = -1;
  EXPECT_EQ(1, CValmoPortDef::getPortNameByCoor(points, AcGePoint3d(20, 5, 0), name, index));
  EXPECT_STREQ("port_2", name);
  EXPECT_EQ(2, index);
  EXPECT_EQ(0, CValmoPortDef::getPortNameByCoor(points, AcGePoint3d(20, 6, 0), name, index));
  EXPECT_STREQ("port_2", name);
}

// Gives each test an empty block definition to hold the point lists, which are stored as extended
// data on the block record itself, one list per application name.
class HandDrawnPortsTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    AcDbBlockTablePointer table(db, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord;
    block->setName("新设备");
    ASSERT_EQ(Acad::eOk, table->add(record, block));
    // Once added, the record belongs to the drawing, so it is closed here and not deleted. Tests
    // open it again through its id, which they could not do while it stayed open for write.
    block->close();
  }

  // Gives the result code, a space, then the points, so a failed read that yields nothing is "0 "
  // with the space kept. The array is new on each call because reading appends.
  std::string Read(const char* app) {
    AcArray<AcGePoint3d> points;
    const int result = CValmoPortDef::getDevPortByHand(record, points, app);
    return std::to_string(result) + " " + PortPointsText(points);
  }

  AcDbObjectId record;
};

TEST_F(HandDrawnPortsTest, PointsAreKeptAsDistancesInTheDrawingsUnits) {
  db->setLunits(2);
  // Two decimals in decimal units, so -12.5 is stored as -12.50. The texts depend on these
  // settings, hence each is set before writing.
  db->setLuprec(2);
  const AcArray<AcGePoint3d> inputs = Points({{-12.5, 4, 9}, {3.25, -0.5, 0}});
  ASSERT_EQ(1, CValmoPortDef::addDevPortByHand(record, inputs, CValmoPortDef::kInputPointsApp));
  EXPECT_EQ("1001:" + std::string(CValmoPortDef::kInputPointsApp) + " 1000:-12.50 1000:4.00 1000:3.25 1000:-0.50",
            XDataText(record, CValmoPortDef::kInputPointsApp));
  EXPECT_TRUE(IsRegistered(db, CValmoPortDef::kInputPointsApp));
  EXPECT_EQ("1 (-12.5,4,0) (3.25,-0.5,0)", Read(CValmoPortDef::kInputPointsApp)) << "z is not kept";

  // Architectural units write feet and inches, and read back the same.
  db->setLunits(4);
  // In architectural units precision 1 means halves of an inch: 30 becomes 2'-6" and 6.5 becomes
  // 0'-6 1/2".
  db->setLuprec(1);
  ASSERT_EQ(1, CValmoPortDef::addDevPortByHand(record, Points({{30, 6.5, 0}}), CValmoPortDef::kOutputPointsApp));
  EXPECT_EQ("1001:" + std::string(CValmoPortDef::kOutputPointsApp) + " 1000:2'-6\" 1000:0'-6 1/2\"",
            XDataText(record, CValmoPortDef::kOutputPointsApp));
  EXPECT_EQ("1 (30,6.5,0)", Read(CValmoPortDef::kOutputPointsApp));

  AcArray<AcGePoint3d> all;
  all.append(AcGePoint3d(1, 1, 1));
  // With no application name both lists are read. The inputs were written as decimals but still
  // parse under architectural units; the reverse fails, as the last check shows.
  EXPECT_EQ(1, CValmoPortDef::getDevPortByHand(record, all));
  EXPECT_EQ("(1,1,1) (-12.5,4,0) (3.25,-0.5,0) (30,6.5,0)", PortPointsText(all)) << "inputs, then outputs, appended";
  db->setLunits(2);
  EXPECT_EQ("0 ", Read(CValmoPortDef::kOutputPointsApp)) << "feet and inches are no decimal distance";
}

TEST_F(HandDrawnPortsTest, ReadingRefusesAbsentAndBrokenLists) {
  EXPECT_EQ("0 ", Read(CValmoPortDef::kInputPointsApp));
  // Extended data can only be attached under a registered application name, so this precedes the
  // first setXData.
  RegisterApp("坏点");
  {
    AcDbObjectPointer<AcDbBlockTableRecord> block(record, AcDb::kForWrite);
    resbuf* chain = acutBuildList(1001, "坏点", 1000, "1", 1000, "2", 1000, "3", 0);
    block->setXData(chain);
    // setXData copies the chain, so the caller still has to free it. The block closes at the end
    // of this scope, before Read opens it.
    acutRelRb(chain);
  }
  // A failed read can still have appended points: the pair 1,2 is delivered before the lone 3
  // makes the result 0. Callers must check the result before using the array.
  EXPECT_EQ("0 (1,2,0)", Read("坏点")) << "an incomplete pair, after the complete one";
  {
    AcDbObjectPointer<AcDbBlockTableRecord> block(record, AcDb::kForWrite);
    resbuf* chain = acutBuildList(1001, "坏点", 1000, "1", 1000, "abc", 0);
    block->setXData(chain);
    acutRelRb(chain);
  }
  EXPECT_EQ("0 ", Read("坏点")) << "a text that is no distance";
  AcArray<AcGePoint3d> points;
  EXPECT_EQ(0, CValmoPortDef::getDevPortByHand(AcDbObjectId::kNull, points, "坏点"));
}

TEST_F(HandDrawnPortsTest, DeletingAPointStoresTheShortenedList) {
  db->setLunits(2);
  db->setLuprec(4);
  const AcArray<AcGePoint3d> points = Points({{1, 2, 0}, {3, 4, 0}, {1, 2, 0}});
  ASSERT_EQ(1, CValmoPortDef::addDevPortByHand(record, points, CValmoPortDef::kInputPointsApp));
  EXPECT_EQ(0, CValmoPortDef::delDevPortByHand(record, AcGePoint3d(3, 5, 0), CValmoPortDef::kInputPointsApp));
  EXPECT_EQ("1 (1,2,0) (3,4,0) (1,2,0)", Read(CValmoPortDef::kInputPointsApp));
  // The z of 7 does not prevent a match, since stored points have only x and y. One call removes
  // one point, so the second (1,2) survives until the next call.
  EXPECT_EQ(1, CValmoPortDef::delDevPortByHand(record, AcGePoint3d(1, 2, 7), CValmoPortDef::kInputPointsApp));
  EXPECT_EQ("1 (3,4,0) (1,2,0)", Read(CValmoPortDef::kInputPointsApp)) << "the first of equal points goes";
  EXPECT_EQ(1, CValmoPortDef::delDevPortByHand(record, AcGePoint3d(1, 2, 0), CValmoPortDef::kInputPointsApp));
  EXPECT_EQ(1, CValmoPortDef::delDevPortByHand(record, AcGePoint3d(3, 4, 0), CValmoPortDef::kInputPointsApp));
  EXPECT_EQ("", XDataText(record, CValmoPortDef::kInputPointsApp)) << "the last point takes the list with it";
  EXPECT_EQ(0, CValmoPortDef::delDevPortByHand(record, AcGePoint3d(3, 4, 0), CValmoPortDef::kInputPointsApp));
}

TEST_F(HandDrawnPortsTest, StoringNoPointsRemovesTheList) {
  ASSERT_EQ(1, CValmoPortDef::addDevPortByHand(record, Points({{1, 2, 0}}), CValmoPortDef::kOutputPointsApp));
  // An empty array counts as success and clears the application's data, so a later read reports 0,
  // just as for a block that never had points.
  EXPECT_EQ(1, CValmoPortDef::addDevPortByHand(record, AcArray<AcGePoint3d>(), CValmoPortDef::kOutputPointsApp));
  EXPECT_EQ("", XDataText(record, CValmoPortDef::kOutputPointsApp));
  EXPECT_EQ("0 ", Read(CValmoPortDef::kOutputPointsApp));
}

class PortSearchTest : public DrawingTest {};

// Both conditions must hold: the point made with 50 has the right application but lies out of
// reach, and the one made with 6 is near but carries another application's data.
TEST_F(PortSearchTest, DevicesAroundAPortAreThoseOfItsApplication) {
  RegisterApp(CValmoPortDef::kDevApp);
  RegisterApp("Other");
  const AcDbObjectId near = AddPoint(5);
  const AcDbObjectId far = AddPoint(50);
  const AcDbObjectId other = AddPoint(6);
  for (const auto& [id, app] :
       {std::pair{near, CValmoPortDef::kDevApp}, std::pair{far, CValmoPortDef::kDevApp}, std::pair{other, "Other"}}) {
    AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForWrite);
    resbuf* chain = acutBuildList(1001, app, 1000, "x", 0);
    ent->setXData(chain);
    acutRelRb(chain);
  }
  CValmoPortDefPtr port(new CValmoPortDef);
  AcArray<AcDbObjectId> ids;
  EXPECT_EQ(1, port->getDevAroundPt(AcGePoint3d(0, 0, 0), ids, 10, 10));
  ASSERT_EQ(1, ids.length());
  EXPECT_EQ(near, ids[0]);
  // The search goes by the name held in the port at the time of the call, so changing it switches
  // the same search to the other device.
  std::strcpy(port->m_szAppName, "Other");
  // Emptied so that the count below reflects the second search alone.
  ids.setLogicalLength(0);
  EXPECT_EQ(1, port->getDevAroundPt(AcGePoint3d(0, 0, 0), ids, 10, 10));
  ASSERT_EQ(1, ids.length());
  EXPECT_EQ(other, ids[0]);
}

}  // namespace
