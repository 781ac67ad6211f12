// Drawing wires: point by point at the editor's prompts (Enter ends, Esc drops, another wire type chosen in the
// palette starts again), from a list of points with and without links, from an existing polyline, and copied.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <gemat3d.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>

#include "CodeTables.h"
#include "DevLinkTestSupport.h"
#include "PaletteGlue.h"
#include "ValmoDevKeys.h"
#include "ValmoLinePub.h"

namespace {

const char* const kDrawCat6 = "六类双绞线";  // Wid 0.35, colour 4
const char* const kPower = "电源线";         // Wid 0.3

// Typed points go into the editor's queue through Type, DrawByHand runs the wiring command over
// them, and the helpers read the result back from the drawing. The wire type comes from the global
// g_strCurBlkName, so SetUp saves it and TearDown puts it back for the tests that follow.
class WireDrawTest : public WiringTest {
 protected:
  void SetUp() override {
    WiringTest::SetUp();
    savedName = g_strCurBlkName;
    g_strCurBlkName = kDrawCat6;
  }
  void TearDown() override {
    // Cleared after every test, because the source set in the mid-wire test would otherwise still
    // answer prompts in later ones.
    PfEditorSetLineSource(nullptr);
    g_strCurBlkName = savedName;
    WiringTest::TearDown();
  }
  static void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) PfEditorPushInput(line);
  }
  static int DrawByHand() {
    CValmoLinePub wire;
    return wire.drawDevLine("");
  }
  // Opening an entity of another class as AcDbPolyline fails, which makes the open status the type
  // test. Polylines without wire data count too, so a leftover of a dropped wire shows up.
  static int Polylines() {
    int n = 0;
    for (const AcDbObjectId& id : ModelSpace())
      n += AcDbObjectPointer<AcDbPolyline>(id, AcDb::kForRead).openStatus() == Acad::eOk ? 1 : 0;
    return n;
  }
  // Gives -1 when the segment's start and end widths differ, so a tapered segment fails a
  // comparison with a real width.
  static double Width(const AcDbObjectId& id, unsigned segment) {
    AcDbObjectPointer<AcDbPolyline> pLine(id, AcDb::kForRead);
    double start = -1, end = -1;
    pLine->getWidthsAt(segment, start, end);
    return start == end ? start : -1;
  }
  static AcGePoint3d PortAt(const AcDbObjectId& id, const char* port) {
    CValmoDevPub dev;
    AcGePoint3d pt(-1, -1, -1);
    if (dev.readData(id)) dev.getOnePortCoor(port, pt);
    return pt;
  }
  CString savedName;
};

TEST_F(WireDrawTest, ThreeClickedPointsAndEnterMakeOneWireOfTheChosenType) {
  g_CGloableVar.lineWidByScale = 0;
  Type({"0,0", "3000,0", "3000,2000", ""});
  EXPECT_EQ(1, DrawByHand());
  const std::vector<AcDbObjectId> wires = Wires();
  ASSERT_EQ(1u, wires.size());
  EXPECT_EQ("(0,0)(3000,0)(3000,2000)", Vertices(wires[0]));
  EXPECT_EQ(kDrawCat6, WireType(wires[0]));
  EXPECT_DOUBLE_EQ(0.35, Width(wires[0], 0));
  EXPECT_DOUBLE_EQ(0.35, Width(wires[0], 1)) << "the width holds on every segment";
  EXPECT_TRUE(AcGePoint3d(0, 0, 0).isEqualTo(PortAt(wires[0], "port_0")));
  EXPECT_TRUE(AcGePoint3d(3000, 2000, 0).isEqualTo(PortAt(wires[0], "port_1")));
  const std::string shown = CommandLine();
  EXPECT_NE(std::string::npos, shown.find("\n指定起点:")) << shown;
  EXPECT_NE(std::string::npos, shown.find("\n指定下一点:")) << shown;
}

// What the designer gives instead of a point ends the wire with nothing drawn.
TEST_F(WireDrawTest, NoWireWithoutTwoPoints) {
  const int before = ModelSpace().size();
  Type({"0,0", ""});
  EXPECT_EQ(0, DrawByHand()) << "Enter at the first next point ends the wiring command";
  // Three points would be enough for a wire, so it is the cancel alone that drops it.
  Type({"0,0", "3000,0", "3000,2000"});
  PfEditorPushCancel();
  EXPECT_EQ(0, DrawByHand()) << "Esc drops the unfinished wire";
  EXPECT_EQ(before, ModelSpace().size());
  EXPECT_TRUE(DrawWire(kDrawCat6, {{0, 0, 0}}, 1).isNull());
  EXPECT_TRUE(DrawWire(kDrawCat6, {}, 0).isNull());
  EXPECT_EQ(before, ModelSpace().size()) << "a list of fewer than two points adds nothing";
}

// The palette's wire type changes while the designer is asked for a point: the wire drawn so far goes and a new
// one of the new type is asked for from its start.
TEST_F(WireDrawTest, AnotherWireTypeChosenMidWireStartsAgainInThatType) {
  Type({"0,0", "1000,0"});
  // Static, so the lambda can use it without a capture; the separate assignment refills it if the
  // test runs again in the same process.
  static std::vector<std::string> later;
  later = {"2000,0", "5000,5000", "6000,5000", ""};
  PfEditorSetLineSource([](std::string& line) {
    if (later.empty()) return false;
    // Four lines left means the first call, made after the two queued points: the type changes
    // just then, and "2000,0" answers a prompt of the wire being dropped. The remaining lines give
    // the new wire's start, its second point and Enter.
    if (later.size() == 4) g_strCurBlkName = kPower;
    line = later.front();
    later.erase(later.begin());
    return true;
  });
  EXPECT_EQ(1, DrawByHand());
  const std::vector<AcDbObjectId> wires = Wires();
  ASSERT_EQ(1u, wires.size());
  EXPECT_EQ("(5000,5000)(6000,5000)", Vertices(wires[0]));
  EXPECT_EQ(kPower, WireType(wires[0]));
  EXPECT_EQ(1, Polylines()) << "the first wire is gone";
  const std::string shown = CommandLine();
  // First and last occurrence differ only if the prompt was shown at least twice; with no prompt
  // at all both are npos and the check fails.
  EXPECT_NE(shown.find("指定起点:"), shown.rfind("指定起点:")) << "the start is asked again";
}

TEST_F(WireDrawTest, WidthFollowsTheScaleProductWhenAsked) {
  tagTwDevSet* type = nullptr;
  ASSERT_TRUE(g_LeaderSetMap.Lookup(kDrawCat6, type));
  // Lookup hands out a pointer to the table's own entry, so this changes the width DrawWire works
  // with below.
  strcpy(type->Wid, "1");
  g_CGloableVar.devScale = 2.0f;
  g_CGloableVar.blkScale = 1.0;
  // The product is 2 x 1 x 100 = 200, which turns the type's width 1 into 200 when lineWidByScale
  // is 1.
  g_CGloableVar.tuZiScale = 100.0;
  for (int byScale : {0, 1}) {
    g_CGloableVar.lineWidByScale = byScale;
    const AcDbObjectId wire = DrawWire(kDrawCat6, {{0, 1000.0 * byScale, 0}, {3000, 1000.0 * byScale, 0}}, 0);
    ASSERT_FALSE(wire.isNull());
    EXPECT_DOUBLE_EQ(byScale ? 200.0 : 1.0, Width(wire, 0)) << byScale;
  }
  CValmoLinePub unknown;
  // The colour of a new wire object is -1, so finding it afterwards shows that the failed lookup
  // wrote nothing to it.
  unknown.m_strDevName = "无此线型";
  EXPECT_EQ(0, unknown.initLineParam());
  EXPECT_EQ(-1, unknown.m_iColor) << "an unknown type keeps the attributes";
}

// A wire from points between two devices: link flag 0 writes its data and links nothing, 1 links both ends, the
// records on both sides.
TEST_F(WireDrawTest, PointListWireLinksItsEndsOnlyWhenAsked) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  const AcDbObjectId b = PlaceByHand("接入交换机", {10000, 0, 0});
  const AcDbObjectId unlinked = DrawWire(kDrawCat6, {Position(a), Position(b)}, 0);
  ASSERT_FALSE(unlinked.isNull());
  EXPECT_EQ(kDrawCat6, WireType(unlinked));
  EXPECT_TRUE(Linked(unlinked).empty());
  EXPECT_TRUE(Linked(a).empty());
  EXPECT_TRUE(Linked(b).empty());

  // A second pair 20000 away, so the links counted here cannot come from the first wire or its
  // devices.
  const AcDbObjectId c = PlaceByHand("接入交换机", {0, 20000, 0});
  const AcDbObjectId d = PlaceByHand("接入交换机", {10000, 20000, 0});
  const AcDbObjectId linked = DrawWire(kDrawCat6, {Position(c), Position(d)}, 1);
  ASSERT_FALSE(linked.isNull());
  EXPECT_EQ((std::set<std::string>{Handle(c), Handle(d)}), Linked(linked));
  EXPECT_EQ(std::vector<std::string>{Handle(c)}, Listed(linked, 0));
  EXPECT_EQ(std::vector<std::string>{Handle(d)}, Listed(linked, 1));
  EXPECT_EQ(std::set<std::string>{Handle(linked)}, Linked(c));
  EXPECT_EQ(std::set<std::string>{Handle(linked)}, Linked(d));
}

TEST_F(WireDrawTest, ExistingFormMakesOnlyLightweightPolylinesWires) {
  g_CGloableVar.lineWidByScale = 0;
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  // A colour other than the cable type's 4, so that a change by drawDevLine would show.
  line->setColorIndex(1);
  AcDbObjectId lineId;
  {
    // The inner scope closes the model space record before drawDevLine runs, and close() releases
    // the new line; left open for write, either would refuse to be opened again.
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
    ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(lineId, line));
    line->close();
  }
  CValmoLinePub wire;
  wire.drawDevLine(kDrawCat6, Handle(lineId).c_str(), 1);
  EXPECT_EQ("", AppsText(lineId)) << "no data";
  AcDbObjectPointer<AcDbLine> after(lineId, AcDb::kForRead);
  ASSERT_EQ(Acad::eOk, after.openStatus());
  EXPECT_EQ(1, after->colorIndex()) << "nor the type's attributes";

  // The same call on a polyline, with link flag 0: it keeps its id and takes on the type's data
  // and width.
  const AcDbObjectId pline = DrawPolyline({{0, 5000, 0}, {3000, 5000, 0}});
  CValmoLinePub adopted;
  adopted.drawDevLine(kPower, Handle(pline).c_str(), 0);
  EXPECT_EQ(kPower, WireType(pline));
  EXPECT_DOUBLE_EQ(0.3, Width(pline, 0));
}

// A polyline whose wire data cannot be written (its extended data have no room left) is not left behind as a
// wire nobody can link.
TEST_F(WireDrawTest, PolylineWhoseDataCannotBeWrittenIsErased) {
  const AcDbObjectId id = DrawPolyline({{0, 0, 0}, {3000, 0, 0}});
  ASSERT_TRUE(FillXData(id));
  CValmoLinePub wire;
  wire.drawDevLine(kDrawCat6, Handle(id).c_str(), 1);
  // Erasing is expected even though the polyline existed before the call and was not drawn by it.
  EXPECT_TRUE(IsErased(id));
  EXPECT_TRUE(Wires().empty());
}

// A copy is a new wire of the source's type where the matrix puts it; the source keeps its own links.
TEST_F(WireDrawTest, CopyIsANewWireOfTheSourcesType) {
  const AcDbObjectId a = PlaceByHand("接入交换机", {0, 0, 0});
  const AcDbObjectId b = PlaceByHand("接入交换机", {10000, 0, 0});
  const AcDbObjectId source = DrawWire(kPower, {Position(a), Position(b)}, 1);
  ASSERT_EQ(2u, Linked(source).size());
  const std::string sourceVertices = Vertices(source);
  CValmoLinePub copier;
  // Moves the copy 20000 up, clear of both devices, so its ends meet nothing to link to.
  copier.copyDevLine(source, AcGeMatrix3d::translation(AcGeVector3d(0, 20000, 0)));
  const std::vector<AcDbObjectId> wires = Wires();
  ASSERT_EQ(2u, wires.size());
  // Does not rely on the order in which Wires lists the two.
  const AcDbObjectId copy = wires[0] == source ? wires[1] : wires[0];
  EXPECT_EQ(kPower, WireType(copy));
  EXPECT_NE(Handle(source), Handle(copy));
  EXPECT_TRUE(Linked(copy).empty()) << "no device lies at the copy's ends";
  EXPECT_EQ(2u, Linked(source).size());
  EXPECT_EQ(sourceVertices, Vertices(source));
  AcDbObjectPointer<AcDbPolyline> pCopy(copy, AcDb::kForRead);
  AcGePoint3d start;
  pCopy->getStartPoint(start);
  AcDbObjectPointer<AcDbPolyline> pSource(source, AcDb::kForRead);
  AcGePoint3d sourceStart;
  pSource->getStartPoint(sourceStart);
  EXPECT_TRUE(start.isEqualTo(sourceStart + AcGeVector3d(0, 20000, 0)));
}

}  // namespace
