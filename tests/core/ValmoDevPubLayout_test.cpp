// Port layout and device coding on symbols inserted from the shipped templates at the settings' scale product,
// with a copy of the design database: the catalogue's layouts (sides, quarter turns, truncated sizes, window
// kinds, system-diagram devices), connection points drawn on a symbol (scaled and turned with the reference), the
// two ends of a wire under each "PortInOutProp ", the port coding, the window application and the device code.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <dbents.h>
#include <dbpl.h>
#include <pfautomation.h>
#include <pfautowin.h>
#include <pfpath.h>

#include "CodeTableTestSupport.h"
#include "CodeTables.h"
#include "GloableVar.h"
#include "ValmoBlk.h"
#include "ValmoBtnBlkView.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// Wide enough for expected values written with two decimals, such as 4866.67 for 4866.666..., and
// far below the distance between two ports.
const double kTol = 0.01;

// What one layout call gives back: the three port lists and the two sizes of the detection window.
// The sizes start at -1, which no case here expects, so a size left unset is noticed.
struct Ports {
  AcArray<AcGePoint3d> in, out, inOut;
  double size1 = -1, size2 = -1;
};

struct Box {
  AcGePoint3d min, max;
  double cx() const { return (min.x + max.x) / 2; }
  double cy() const { return (min.y + max.y) / 2; }
};

// Two decimals, for failure messages and for comparing whole lists as text; points that differ by
// less than that may read the same.
std::string Text(const AcGePoint3d& pt) {
  char text[80];
  snprintf(text, sizeof(text), "(%.2f, %.2f)", pt.x, pt.y);
  return text;
}

std::string Text(const AcArray<AcGePoint3d>& pts) {
  std::string text;
  for (int i = 0; i < pts.length(); ++i) text += (i ? " " : "") + Text(pts[i]);
  return text;
}

// Each test lays ports on a symbol or wire of the drawing from the device and port tables, using
// the settings in g_CGloableVar. SetUp fills those maps and settings, so tests that add table rows
// have to load the maps again.
class PortLayoutTest : public CodeTableTest {
 protected:
  void SetUp() override {
    CodeTableTest::SetUp();
    // Saved before ReadInstalledSettings fills the global settings; TearDown puts this copy back
    // even when one of the checks below fails.
    saved = g_CGloableVar;
    ASSERT_EQ(1, ReadInstalledSettings());
    ASSERT_EQ(1, loadScaleMap());
    ASSERT_EQ(1, loadDevTblMap());
    ASSERT_EQ(1, loadDevPortInfoTblMap());
    ASSERT_EQ(1, loadLeaderSetMap());
    // The first factor is converted to double so that the whole product is computed in double.
    // With the sample settings it is 100: a symbol that measures 60 at a factor of 5 measures 1200
    // at this product.
    scale = double(g_CGloableVar.devScale) * g_CGloableVar.blkScale * g_CGloableVar.tuZiScale;
    ASSERT_GT(scale, 0.0);
  }
  void TearDown() override {
    // Restores all settings at once, including those a test sets itself, such as portInOutProp, so
    // no test depends on the one before it.
    g_CGloableVar = saved;
    CodeTableTest::TearDown();
  }

  // A template symbol placed as the device publisher places it: at the scale product unless scaled otherwise.
  AcDbObjectId Place(const char* name, AcGePoint3d at, double rotation = 0.0, double sx = 0.0, double sy = 0.0) {
    AcDbObjectId record;
    // A block already in the drawing is reused; only a missing one is loaded from the templates.
    if (!CValmoBlk::GetBlockId(name, record, db)) {
      CString current;
      record = CValmoBlk::loadBlk(current, name, 0);
    }
    EXPECT_FALSE(record.isNull()) << name;
    // A factor of 0 means that none was given, and the scale product takes its place. The z factor
    // is the product in either case.
    const AcGeScale3d factors(sx ? sx : scale, sy ? sy : scale, scale);
    return CValmoBlk::InsertBlockReference(record, at, rotation, factors, 0, 0);
  }
  // The extents of the entity as placed, aligned with the axes, so for a turned symbol they are
  // the box around the turned shape.
  static Box Extents(AcDbObjectId id) {
    Box box;
    EXPECT_EQ(1, CValmoEnt::GetEntsExtents(id, box.min, box.max));
    return box;
  }
  // The ids are looked up by name, so the tests do not depend on how the catalogue numbers its
  // kinds.
  static CString IdOf(const char* name) {
    CString id;
    EXPECT_EQ(1, findDevTblId(name, id)) << name;
    return id;
  }
  // A device kind of the copy of the database with a port layout of its own (columns In, Out, InOut of sides 1-4).
  CString AddKind(const std::string& id, const std::vector<std::string>& in, const std::vector<std::string>& out,
                  const std::vector<std::string>& inOut) {
    // The row is the id followed by twelve columns: sides 1 to 4 of the inputs, then of the
    // outputs, then of the in-and-outs. Each list therefore needs exactly four entries, with an
    // empty text for a side that is not used.
    std::string row = "'" + id + "'";
    for (const auto* column : {&in, &out, &inOut})
      for (const std::string& count : *column) row += ", '" + count + "'";
    Exec("INSERT INTO DevPortInfoTbl VALUES (" + row + ")");
    // The id serves twice, as the id of the device kind and as the key of its layout row.
    Exec("INSERT INTO InDoorDevTbl (ID, ProName, Tag, PortInfoId, FactoryCode, Type, Note) VALUES (" + id +
         ", '试验设备" + id + "', 'T', '" + id + "', '', '', '')");
    // Both maps were filled in SetUp, before these rows existed, so they are loaded again.
    EXPECT_EQ(1, loadDevTblMap());
    EXPECT_EQ(1, loadDevPortInfoTblMap());
    return id.c_str();
  }
  // Without a result pointer the layout is expected to succeed; with one, the caller gets the
  // return value and judges it, as the tests for unknown kinds do.
  static Ports Lay(AcDbObjectId id, const CString& devId, int* result = nullptr) {
    Ports ports;
    // The last argument is 0, so no connection points are asked for. The dialog test calls
    // makeDevPortCoor itself with 1.
    const int got = CValmoDevPub::makeDevPortCoor(HandleText(id), devId, ports.in, ports.out, ports.inOut, ports.size1,
                                                  ports.size2, 0);
    if (result != nullptr) {
      *result = got;
    } else {
      EXPECT_EQ(1, got);
    }
    return ports;
  }
  // The first vertex is the wire's start and the second its end, which is what the port numbers of
  // a wire go by.
  static AcDbObjectId Wire(AcGePoint3d from, AcGePoint3d to) {
    AcDbPolyline* pline = new AcDbPolyline;
    pline->addVertexAt(0, AcGePoint2d(from.x, from.y));
    pline->addVertexAt(1, AcGePoint2d(to.x, to.y));
    return CValmoEnt::AddEntityToModelSpace(pline, 1);
  }

  CGloableVar saved;
  double scale = 0.0;
};

// Compares x and y only; z takes no part in the layouts tested here.
void ExpectPoint(const AcGePoint3d& expected, const AcGePoint3d& actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, kTol) << what << ": " << Text(actual);
  EXPECT_NEAR(expected.y, actual.y, kTol) << what << ": " << Text(actual);
}

void ExpectPoints(const std::vector<AcGePoint3d>& expected, const AcArray<AcGePoint3d>& actual,
                  const std::string& what) {
  // Guards the indexing below. A wrong count ends only this helper, and the calling test goes on
  // with its other checks.
  ASSERT_EQ(int(expected.size()), actual.length()) << what << ": " << Text(actual);
  for (size_t i = 0; i < expected.size(); ++i) ExpectPoint(expected[i], actual[int(i)], what + " " + std::to_string(i));
}

// --- The catalogue's port layout ---

TEST_F(PortLayoutTest, CoreSwitchAtFiveThousandGetsTheCataloguesTwelvePorts) {
  // The symbol is 1400 by 800 and centred on the insertion point, so it spans x 4300 to 5700 and y
  // 4600 to 5400.
  const AcDbObjectId core = Place("核心交换机", AcGePoint3d(5000, 5000, 0));
  const Ports ports = Lay(core, IdOf("核心交换机"));
  // n ports cut their side into n + 1 equal parts. Two inputs on a height of 800 stand 266.67
  // apart, the first at 4600 + 266.67 = 4866.67; eight outputs stand 800 / 9 = 88.89 apart, from
  // 4688.89 on.
  ExpectPoints({{4300, 4866.67, 0}, {4300, 5133.33, 0}}, ports.in, "inputs on the left");
  ASSERT_EQ(8, ports.out.length()) << Text(ports.out);
  EXPECT_NEAR(4688.89, ports.out[0].y, kTol) << "outputs from the far end of the side";
  EXPECT_NEAR(5311.11, ports.out[7].y, kTol);
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(5700, ports.out[k].x, kTol) << "outputs on the right";
    if (k > 0) {
      EXPECT_NEAR(ports.out[k - 1].y + 88.89, ports.out[k].y, kTol) << "evenly spaced";
    }
  }
  // The width of 1400 in three parts gives steps of 466.67: 4300 + 466.67 = 4766.67, then 5233.33.
  ExpectPoints({{4766.67, 5400, 0}, {5233.33, 5400, 0}}, ports.inOut, "in-and-outs on top, far end first");
  const Box box = Extents(core);
  EXPECT_DOUBLE_EQ(std::trunc(box.max.y - box.min.y), ports.size1) << "no window kind fits: the height";
  EXPECT_DOUBLE_EQ(std::trunc(box.max.x - box.min.x), ports.size2) << "and the width";

  // The other form of the call gives one list for all ports. The position in it is the port
  // number, so the order of the three kinds matters.
  AcArray<AcGePoint3d> all;
  double size1 = 0, size2 = 0;
  ASSERT_EQ(1, CValmoDevPub::makeDevPortCoor(HandleText(core), IdOf("核心交换机"), all, size1, size2));
  // A copy of the inputs to append to, which leaves the lists in ports as they are.
  AcArray<AcGePoint3d> ordered(ports.in);
  ordered.append(ports.out).append(ports.inOut);
  EXPECT_EQ(Text(ordered), Text(all)) << "port order: inputs, outputs, in-and-outs";
}

// Sides are numbered 1 left, 2 top, 3 right and 4 bottom, the same order as the columns of a
// layout row.
struct SideCase {
  int side;
  const char* edge;
};

class PortLayoutSide : public PortLayoutTest, public ::testing::WithParamInterface<SideCase> {};

// 2 inputs, 1 output and 1 in-and-out on one side of a symbol 60 by 30: four places a fifth of the side apart,
// inputs first, the in-and-out at the far end and the output before it.
TEST_P(PortLayoutSide, InputsFirstThenOutputsAndInOutsFromTheFarEnd) {
  const int side = GetParam().side;
  std::vector<std::string> in(4, ""), out(4, ""), inOut(4, "");
  // Side numbers start at 1 and the columns at 0. The remaining columns stay empty, so all four
  // ports share this one side.
  in[side - 1] = "2", out[side - 1] = "1", inOut[side - 1] = "1";
  const CString kind = AddKind("91", in, out, inOut);
  // At a factor of 5 both measures divide evenly by five, into 12 and 6, so the cut to whole units
  // does not affect the places.
  const AcDbObjectId ref = Place("接入交换机", AcGePoint3d(100, 200, 0), 0, 5, 5);
  const Box box = Extents(ref);
  ASSERT_NEAR(60, box.max.x - box.min.x, 1e-9);
  ASSERT_NEAR(30, box.max.y - box.min.y, 1e-9);
  std::vector<AcGePoint3d> places;
  // The places in port order along the side. On the left they are 6, 12, 18 and 24 above the lower
  // corner: the inputs take the first two, the output the third and the in-and-out the last.
  for (int k = 1; k <= 4; ++k) {
    if (side == 1) places.push_back(AcGePoint3d(box.min.x, box.min.y + 6 * k, 0));
    if (side == 2) places.push_back(AcGePoint3d(box.max.x - 12 * k, box.max.y, 0));
    if (side == 3) places.push_back(AcGePoint3d(box.max.x, box.max.y - 6 * k, 0));
    if (side == 4) places.push_back(AcGePoint3d(box.max.x - 12 * k, box.min.y, 0));
  }
  const Ports ports = Lay(ref, kind);
  ExpectPoints({places[0], places[1]}, ports.in, GetParam().edge);
  ExpectPoints({places[2]}, ports.out, GetParam().edge);
  ExpectPoints({places[3]}, ports.inOut, GetParam().edge);
}

INSTANTIATE_TEST_SUITE_P(Sides, PortLayoutSide,
                         ::testing::Values(SideCase{1, "left, upward"}, SideCase{2, "top, leftward"},
                                           SideCase{3, "right, downward"}, SideCase{4, "bottom, leftward"}));

// The side is the column of the layout row and the rotation is in radians.
struct TurnCase {
  int side;
  double rotation;
  const char* edge;  // where the side's port lands on the turned symbol
};

class PortLayoutTurn : public PortLayoutTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PortLayoutTurn, QuarterTurnsMoveTheSides) {
  std::vector<std::string> in(4, ""), none(4, "");
  // A single input, so the edge it lands on tells where the whole side has moved.
  in[GetParam().side - 1] = "1";
  const CString kind = AddKind("92", in, none, none);
  const AcDbObjectId ref = Place("接入交换机", AcGePoint3d(0, 0, 0), GetParam().rotation);
  const Box box = Extents(ref);
  const Ports ports = Lay(ref, kind);
  ASSERT_EQ(1, ports.in.length());
  const std::string edge = GetParam().edge;
  // Only the coordinate across the edge is checked; where along the edge the port stands is left
  // open.
  const AcGePoint3d& pt = ports.in[0];
  if (edge == "left") {
    EXPECT_NEAR(box.min.x, pt.x, kTol) << Text(pt);
  }
  if (edge == "top") {
    EXPECT_NEAR(box.max.y, pt.y, kTol) << Text(pt);
  }
  if (edge == "right") {
    EXPECT_NEAR(box.max.x, pt.x, kTol) << Text(pt);
  }
  if (edge == "bottom") {
    EXPECT_NEAR(box.min.y, pt.y, kTol) << Text(pt);
  }
}

// The angles are not whole quarter turns, yet the sides move by whole ones: side 1 stands left at
// 0, on top at 2.0, right at 3.5 and at the bottom at 5.0. Side 4 at 2.0 shows that the others
// move along with it.
INSTANTIATE_TEST_SUITE_P(Rotations, PortLayoutTurn,
                         ::testing::Values(TurnCase{1, 0.0, "left"}, TurnCase{1, 2.0, "top"}, TurnCase{4, 2.0, "left"},
                                           TurnCase{1, 3.5, "right"}, TurnCase{1, 5.0, "bottom"},
                                           // A quarter turn exactly lies below the system's bound, so the sides stay.
                                           TurnCase{1, 1.5707963267948966, "left"},
                                           TurnCase{2, 1.5707963267948966, "top"}));

TEST_F(PortLayoutTest, SizesAreTakenInWholeUnits) {
  // 19.8 wide and 9.9 high: spaced and sized as 19 by 9.
  const CString kind = AddKind("93", {"3", "", "", ""}, {"", "1", "", ""}, {"", "", "", ""});
  // The symbol is 12 by 6 at a factor of 1, so 1.65 gives measures with a fraction that can be cut
  // off.
  const AcDbObjectId ref = Place("接入交换机", AcGePoint3d(0, 0, 0), 0, 1.65, 1.65);
  const Box box = Extents(ref);
  ASSERT_NEAR(19.8, box.max.x - box.min.x, 1e-9);
  ASSERT_NEAR(9.9, box.max.y - box.min.y, 1e-9);
  const Ports ports = Lay(ref, kind);
  // Three ports make four parts of 9 / 4 = 2.25. With the uncut height of 9.9 the step would be
  // 2.475, well outside the tolerance.
  ExpectPoints({{box.min.x, box.min.y + 2.25, 0}, {box.min.x, box.min.y + 4.5, 0}, {box.min.x, box.min.y + 6.75, 0}},
               ports.in, "a quarter of 9 apart");
  ExpectPoints({{box.max.x - 9.5, box.max.y, 0}}, ports.out, "half of 19 from the right");
  EXPECT_EQ(3.0, ports.size1) << "ports on the left and top: 9 over the most ports on a side";
  // The window divides in whole numbers, so 19 / 2 gives 9, while the port on the same side stands
  // at 9.5.
  EXPECT_EQ(9.0, ports.size2) << "half of 19 in whole units";
}

// Each list holds the counts for sides 1 to 4, and size1 and size2 are the window expected for
// that combination.
struct WindowCase {
  std::vector<std::string> in, out, inOut;
  double size1, size2;
  const char* what;
};

class PortWindow : public PortLayoutTest, public ::testing::WithParamInterface<WindowCase> {};

// The symbol is 1200 wide and 600 high at the sample's scale product; the sizes divide whole numbers.
TEST_P(PortWindow, KindOfWindowFollowsTheSidesInUse) {
  const WindowCase& c = GetParam();
  const CString kind = AddKind("94", c.in, c.out, c.inOut);
  const AcDbObjectId ref = Place("接入交换机", AcGePoint3d(0, 0, 0));
  const Box box = Extents(ref);
  // The expected sizes below hold only for this 1200 by 600 symbol, so other settings or another
  // template fail here first.
  ASSERT_NEAR(1200, box.max.x - box.min.x, 1e-9);
  ASSERT_NEAR(600, box.max.y - box.min.y, 1e-9);
  const Ports ports = Lay(ref, kind);
  EXPECT_EQ(c.size1, ports.size1) << c.what;
  EXPECT_EQ(c.size2, ports.size2) << c.what;
}

// An empty column leaves a side unused, while "0" marks it as used without giving it a port. In
// the first case 600 / 7 is 85.71 and becomes 85. The last case uses the two opposite sides and
// gets the full height and width.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PortWindow,
    ::testing::Values(
        WindowCase{{"7", "", "", ""}, {"", "1", "", ""}, {"", "", "", ""}, 85, 600, "left and top: 600/7, 1200/2"},
        WindowCase{{"0", "", "", ""}, {"", "1", "", ""}, {"", "", "", ""}, 600, 600, "a 0 column is in use"},
        WindowCase{{"", "", "2", ""}, {"", "", "", "4"}, {"", "", "", ""}, 600, 150, "right and bottom"},
        WindowCase{{"1", "2", "", "4"}, {"", "", "", ""}, {"", "", "", ""}, 300, 150, "left, top and bottom inputs"},
        WindowCase{{"2", "", "", ""}, {"", "", "2", ""}, {"", "", "", ""}, 600, 1200, "any other: height, width"}));

TEST_F(PortLayoutTest, SystemDiagramDeviceHasInputsLeftAndOutputsRight) {
  const AcDbObjectId core = Place("核心交换机", AcGePoint3d(0, 0, 0));
  // The mark goes on the placed symbol before the layout is read; the kind and its table rows are
  // the same as in the plan, where this device also has two in-and-outs.
  ASSERT_EQ(1, CValmoXData::SetXdata(core, CValmoDevKeys::kSysDev, CValmoDevKeys::kPlanSysMark));
  const Box box = Extents(core);
  const Ports ports = Lay(core, IdOf("核心交换机"));
  ASSERT_EQ(2, ports.in.length());
  ASSERT_EQ(8, ports.out.length());
  EXPECT_EQ(0, ports.inOut.length()) << "the in-and-outs of the plan are left out";
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(box.min.x, ports.in[i].x, kTol);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(box.max.x, ports.out[i].x, kTol);
}

TEST_F(PortLayoutTest, KindOrLayoutUnknownToTheCatalogueGivesNoPorts) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  // Starts at -1, so a 0 afterwards is known to come from the call.
  int result = -1;
  Lay(outlet, "999", &result);
  EXPECT_EQ(0, result) << "no such kind";
  // Kind 95 exists but refers to layout 88, for which there is no row. Only the device map is
  // loaded again, since the layout table has not changed.
  Exec(
      "INSERT INTO InDoorDevTbl (ID, ProName, Tag, PortInfoId, FactoryCode, Type, Note) VALUES "
      "(95, '无端口设备', 'T', '88', '', '', '')");
  ASSERT_EQ(1, loadDevTblMap());
  Lay(outlet, "95", &result);
  EXPECT_EQ(0, result) << "its layout row is missing";
}

// --- Connection points drawn on the symbol ---

// The shipped floor cabinet carries one input at the middle of its top edge and outputs at the middle of its sides;
// its detection window is half the placed symbol's extents.
TEST_F(PortLayoutTest, ShippedFloorCabinetTakesItsConnectionPoints) {
  const AcDbObjectId cabinet = Place("楼层配线架", AcGePoint3d(5000, 5000, 0));
  const Ports ports = Lay(cabinet, IdOf("楼层配线架"));
  const double unit = scale;  // a millimetre of the symbol on the plan
  // In symbol units the input is at (0, 6) and the outputs are at (-4, 0) and (4, 0). With a unit
  // of 100 that makes (5000, 5600), (4600, 5000) and (5400, 5000).
  ExpectPoints({{5000, 5000 + 6 * unit, 0}}, ports.in, "input");
  ExpectPoints({{5000 - 4 * unit, 5000, 0}, {5000 + 4 * unit, 5000, 0}}, ports.out, "outputs");
  EXPECT_EQ(0, ports.inOut.length());
  AcGePoint3d low, high;
  // These extents already include the reference's scale, so half of them is the window with no
  // further factor.
  ASSERT_EQ(1, CValmoEnt::GetBlkRefExtents(cabinet, low, high, 0));
  EXPECT_NEAR((high.x - low.x) / 2, ports.size1, 1e-6) << "half the placed symbol, not scaled again";
  EXPECT_NEAR((high.y - low.y) / 2, ports.size2, 1e-6);
}

struct PlacedCase {
  double rotation, factor;  // the reference's scale in scale products
};

// The same cabinet as above, placed turned and at other scales; the expected points come from its
// transform and not from written numbers.
class HandDrawnPorts : public PortLayoutTest, public ::testing::WithParamInterface<PlacedCase> {};

// Each point stands where the reference's own transform takes the symbol's point (the symbol is drawn about its
// centre).
TEST_P(HandDrawnPorts, FollowTheReferencesScaleAndRotation) {
  const PlacedCase& c = GetParam();
  const AcDbObjectId core =
      Place("楼层配线架", AcGePoint3d(5000, 5000, 0), c.rotation, c.factor * scale, c.factor * scale);
  // Read in a block of its own that closes the reference again, so it is not held open while Lay
  // works on the same symbol.
  AcGeMatrix3d transform;
  {
    AcDbBlockReference* pRef = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRef, core, AcDb::kForRead));
    transform = pRef->blockTransform();
    pRef->close();
  }
  const Ports ports = Lay(core, IdOf("楼层配线架"));
  // A quarter turn at one scale product takes the input (0, 6) to (-600, 0) from the insertion
  // point, which is (4400, 5000).
  ExpectPoints({AcGePoint3d(0, 6, 0).transformBy(transform)}, ports.in, "input");
  ExpectPoints({AcGePoint3d(-4, 0, 0).transformBy(transform), AcGePoint3d(4, 0, 0).transformBy(transform)}, ports.out,
               "outputs");
}

INSTANTIATE_TEST_SUITE_P(Placements, HandDrawnPorts,
                         ::testing::Values(PlacedCase{0, 1}, PlacedCase{1.5707963267948966, 1},
                                           PlacedCase{3.141592653589793, 1}, PlacedCase{0.5, 1}, PlacedCase{0, 2},
                                           PlacedCase{2.0, 0.75}));

TEST_F(PortLayoutTest, ReadingNeverAsksForConnectionPoints) {
  // Kind 96 has an empty layout key, and the outlet has no connection points either, so there is
  // nothing to lay ports from.
  Exec(
      "INSERT INTO InDoorDevTbl (ID, ProName, Tag, PortInfoId, FactoryCode, Type, Note) VALUES "
      "(96, '未定义设备', 'T', '', '', '', '')");
  ASSERT_EQ(1, loadDevTblMap());
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  int result = -1;
  Lay(outlet, "96", &result);
  EXPECT_EQ(0, result) << "neither connection points nor a layout";
  // The kind lacks all ports, which is the very case that opens the dialog for a new device; a
  // plain reading must return without it.
  EXPECT_TRUE(PfAutomationRequests().empty()) << "no dialog was opened";
}

struct AskCase {
  const char* answer;
  bool drawPoints;  // the designer puts connection points on the symbol before the answer
  int result;
};

// Runs the connection point dialog without a user: a handler answers the request and can first
// click a point into the preview.
class ConnectionPointDialog : public PortLayoutTest, public ::testing::WithParamInterface<AskCase> {
 protected:
  // Clicks the open dialog's preview on the symbol's point (block coordinates), as the designer does once zoomed
  // in on it: the view is centred on the point, so the click lands on it to well within the tolerance.
  static void ClickSymbolPoint(const std::string& key, const AcGePoint3d& pt) {
    // A failing check here ends only this helper; the handler still answers, so the dialog is
    // closed in either case.
    ASSERT_EQ("#264", key);
    CWnd* control = CWnd::FromHandlePermanent(PfAutoFindControl(PfAutoFindDialog(264), 257));
    auto* preview = DYNAMIC_DOWNCAST(CValmoBtnBlkView, control);
    ASSERT_NE(nullptr, preview);
    ASSERT_NE(nullptr, preview->view());
    // The camera stands one unit above the point and looks straight down at a field 0.001 wide and
    // high, so the centre of the control shows the wanted point.
    preview->view()->setView(pt + AcGeVector3d::kZAxis, pt, AcGeVector3d::kYAxis, 1e-3, 1e-3);
    CRect client;
    preview->GetClientRect(&client);
    // Press and release at the same pixel, in this order, make one click.
    PfAutoMouse(preview->m_hWnd, WM_LBUTTONDOWN, client.Width() / 2, client.Height() / 2, MK_LBUTTON);
    PfAutoMouse(preview->m_hWnd, WM_LBUTTONUP, client.Width() / 2, client.Height() / 2, 0);
  }
};

// A new device of a kind with neither connection points nor a layout asks for the points; only the points the
// dialog leaves on the symbol give it ports.
TEST_P(ConnectionPointDialog, IsOfferedForANewDevice) {
  const AskCase& c = GetParam();
  Exec(
      "INSERT INTO InDoorDevTbl (ID, ProName, Tag, PortInfoId, FactoryCode, Type, Note) VALUES "
      "(96, '未定义设备', 'T', '', '', '', '')");
  ASSERT_EQ(1, loadDevTblMap());
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(1000, 1000, 0));
  // The handler runs while makeDevPortCoor waits on its dialog, so it has to be set before that
  // call. Requests other than dialogs are declined with false.
  PfAutomationSetHandler([&](const PfRequest& request, std::string& answer) {
    if (request.kind != PF_ASK_DIALOG) return false;
    if (c.drawPoints) ClickSymbolPoint(request.key, AcGePoint3d(-3, 0, 0));
    // The dialog saves its points with 确定 (258); the command IDOK it ignores.
    answer = std::string(c.answer) == "IDOK" ? "258" : c.answer;
    return true;
  });
  Ports ports;
  // The closing 1 allows the question, which is why Lay with its fixed 0 is not used here.
  EXPECT_EQ(c.result, CValmoDevPub::makeDevPortCoor(HandleText(outlet), "96", ports.in, ports.out, ports.inOut,
                                                    ports.size1, ports.size2, 1));
  const std::vector<PfRequest> asked = PfAutomationRequests();
  // One dialog and no second one, also when it was cancelled or left without points.
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ("#264", asked[0].key);
  if (c.result == 1) {
    const Box box = Extents(outlet);
    ExpectPoints({{box.min.x, box.cy(), 0}}, ports.in, "the point drawn at the symbol's left");
  }
}

// The three answers: saved with a point gives ports, saved without a point gives none, and
// cancelled after a click gives none either, because the clicked point is dropped.
INSTANTIATE_TEST_SUITE_P(Answers, ConnectionPointDialog,
                         ::testing::Values(AskCase{"IDOK", true, 1}, AskCase{"IDOK", false, 0},
                                           AskCase{"IDCANCEL", true, 0}));

// --- Wires ---

struct WireCase {
  int setting;
  std::vector<int> in, out, inOut;  // 0 the start, 1 the end
  const char* startKind;
  const char* endKind;
};

class WirePorts : public PortLayoutTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(WirePorts, StartIsPortZeroUnderEverySetting) {
  const WireCase& c = GetParam();
  g_CGloableVar.portInOutProp = c.setting;
  const AcGePoint3d ends[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(3000, 0, 0)};
  const AcDbObjectId wire = Wire(ends[0], ends[1]);
  const CString kind = IdOf("六类双绞线");
  const Ports ports = Lay(wire, kind);
  // Turns the end numbers of a case into the points themselves.
  auto expected = [&](const std::vector<int>& which) {
    std::vector<AcGePoint3d> pts;
    for (int i : which) pts.push_back(ends[i]);
    return pts;
  };
  ExpectPoints(expected(c.in), ports.in, "inputs");
  ExpectPoints(expected(c.out), ports.out, "outputs");
  ExpectPoints(expected(c.inOut), ports.inOut, "in-and-outs");
  EXPECT_EQ(50.0, ports.size1);
  EXPECT_EQ(50.0, ports.size2);

  AcArray<AcGePoint3d> all;
  double size1 = 0, size2 = 0;
  ASSERT_EQ(1, CValmoDevPub::makeDevPortCoor(HandleText(wire), kind, all, size1, size2));
  // Setting 3 gives neither end a port, so there is no order or coding to check.
  if (c.startKind == nullptr) {
    EXPECT_EQ(0, all.length());
    return;
  }
  // A device lists its inputs first, but a wire keeps start before end even under setting 1, where
  // the start is the output.
  ExpectPoints({ends[0], ends[1]}, all, "port order: start, end");

  CValmoDevPub dev(wire, 0);
  // The coding works from these counts and not from the points, so they are taken over from the
  // layout just made.
  dev.m_propDef.setProp(CValmoPropDef::kPortNum, "2", 0);
  dev.m_propDef.setProp(CValmoDevKeys::kPortInNum, std::to_string(ports.in.length()).c_str(), 0);
  dev.m_propDef.setProp(CValmoDevKeys::kPortOutNum, std::to_string(ports.out.length()).c_str(), 0);
  CStringArray names, props, kinds;
  ASSERT_EQ(1, dev.makeDevPortCoding(names, props, kinds));
  ASSERT_EQ(2, names.GetSize());
  EXPECT_EQ("port_0", std::string(names[0]));
  EXPECT_EQ(c.startKind, std::string(kinds[0])) << "the start's kind";
  EXPECT_EQ(c.endKind, std::string(kinds[1])) << "the end's kind";
}

// Setting 0 makes the start the input and the end the output, 1 swaps them, 2 makes both
// in-and-outs and 3 gives none.
INSTANTIATE_TEST_SUITE_P(Settings, WirePorts,
                         ::testing::Values(WireCase{0, {0}, {1}, {}, "0", "1"}, WireCase{1, {1}, {0}, {}, "1", "0"},
                                           WireCase{2, {}, {}, {0, 1}, "2", "2"},
                                           WireCase{3, {}, {}, {}, nullptr, nullptr}));

// --- Port coding ---

TEST_F(PortLayoutTest, PortCodingGivesInputsOutputsThenInOuts) {
  CValmoDevPub dev;
  // No count is given for the in-and-outs; they are what remains, 12 - 2 - 8 = 2, and get the last
  // two numbers.
  dev.m_propDef.setProp(CValmoPropDef::kPortNum, "12", 0);
  dev.m_propDef.setProp(CValmoDevKeys::kPortInNum, "2", 0);
  dev.m_propDef.setProp(CValmoDevKeys::kPortOutNum, "8", 0);
  CStringArray names, props, kinds;
  AcArray<int> canLink, linked;
  names.Add("kept");
  ASSERT_EQ(1, dev.makeDevPortCoding(names, props, kinds, canLink, linked));
  ASSERT_EQ(13, names.GetSize()) << "appended to what the lists hold";
  std::string all;
  // names already held one entry, so its ports start at index 1, while kinds was empty and starts
  // at 0.
  for (int i = 0; i < kinds.GetSize(); ++i) all += std::string(names[i + 1]) + "=" + std::string(kinds[i]) + " ";
  EXPECT_EQ(
      "port_0=0 port_1=0 port_2=1 port_3=1 port_4=1 port_5=1 port_6=1 port_7=1 port_8=1 port_9=1 port_10=2 "
      "port_11=2 ",
      all);
  ASSERT_EQ(12, canLink.length());
  ASSERT_EQ(12, linked.length());
  // A newly coded port may be linked and is not linked yet.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(1, canLink[i]);
    EXPECT_EQ(0, linked[i]);
  }
}

TEST_F(PortLayoutTest, PortCountOf999TakesThePointCount) {
  CValmoDevPub dev;
  // 999 is not taken as a number of ports; the two points appended below decide, so two names come
  // out.
  dev.m_propDef.setProp(CValmoPropDef::kPortNum, "999", 0);
  dev.m_propDef.setProp(CValmoDevKeys::kPortInNum, "1", 0);
  dev.m_propDef.setProp(CValmoDevKeys::kPortOutNum, "1", 0);
  dev.m_aryPts.append(AcGePoint3d(0, 0, 0));
  dev.m_aryPts.append(AcGePoint3d(1, 0, 0));
  CStringArray names, props, kinds;
  ASSERT_EQ(1, dev.makeDevPortCoding(names, props, kinds));
  EXPECT_EQ(2, names.GetSize());
}

TEST_F(PortLayoutTest, PortCodingNeedsTheThreeCounts) {
  CValmoDevPub dev;
  dev.m_propDef.setProp(CValmoPropDef::kPortNum, "3", 0);
  // The output count is left out on purpose. The coding then fails and adds nothing to the lists.
  dev.m_propDef.setProp(CValmoDevKeys::kPortInNum, "1", 0);
  CStringArray names, props, kinds;
  EXPECT_EQ(0, dev.makeDevPortCoding(names, props, kinds));
  EXPECT_EQ(0, names.GetSize());
}

// --- Detection window and device code ---

TEST_F(PortLayoutTest, WindowIsWrittenAsTheDevicesApplication) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  ASSERT_EQ(1, CValmoDevPub::adjustDevPortSize(HandleText(outlet), 300, 150.5));
  // A second write with other sizes, so the text below shows which of the two remained.
  ASSERT_EQ(1, CValmoDevPub::adjustDevPortSize(HandleText(outlet), 200, 100.25));
  EXPECT_EQ("1001:端口侦测范围 1040:200.000000 1040:100.250000", XDataText(outlet, "端口侦测范围"))
      << "replaced, not appended";
  // No object of the drawing has this handle, and the call reports that with 0.
  EXPECT_EQ(0, CValmoDevPub::adjustDevPortSize("FFFFF", 1, 1));
}

TEST_F(PortLayoutTest, DeviceCodeIsTheTimeInTheCLocaleThenTheHandle) {
  const AcDbObjectId outlet = Place("单口信息插座", AcGePoint3d(0, 0, 0));
  CValmoDevPub dev(outlet, 0);
  const std::string code = (LPCSTR)dev.makeDevCoding();
  // Seven groups: the year, the month's name, four two-digit fields, and after the percent sign
  // whatever follows, which must be the handle.
  const std::regex form("(\\d{4}):([A-Za-z]+):(\\d{2}):(\\d{2}):(\\d{2}):(\\d{2}):%(.*)");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(code, parts, form)) << code;
  const time_t now = time(nullptr);
  char month[32];
  strftime(month, sizeof(month), "%B", localtime(&now));  // the tests run in the C locale
  EXPECT_EQ(month, parts[2].str());
  EXPECT_EQ(std::string(HandleText(outlet)), parts[7].str());

  // Built on no entity, so the code must end right at the percent sign.
  CValmoDevPub anonymous;
  EXPECT_EQ('%', std::string(anonymous.makeDevCoding()).back()) << "no handle: the time alone";
}

}  // namespace
