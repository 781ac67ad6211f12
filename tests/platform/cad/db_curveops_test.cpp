// Curve operations the drawing helpers stand on: acdbInters, intersections through block references, splitting
// bulged polylines, 2D polyline conversion in place, and hatch loops built from boundary edges.
#include <cmath>
#include <functional>
#include <initializer_list>

#include "PiConstant.h"
#include "acedads.h"
#include "adscodes.h"
#include "dbelipse.h"
#include "dbhatch.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "dbspline.h"
#include "dxf_fixture.h"
#include "gearc2d.h"
#include "gelnsg2d.h"
#include "geplane.h"
#include "pfdbaccess.h"

namespace {

// Each axis is checked apart with an absolute tolerance of 1e-7, so a miss names the axis that is
// off. The checks are not fatal: the test goes on after a mismatch.
void expectOpPoint(const AcGePoint3d& expected, const AcGePoint3d& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-7) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-7) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-7) << what;
}

// One call of acdbInters and its outcome. A teston of 1 keeps the crossing within both segments, 0
// treats them as endless lines. The field at holds x and y and is read just for RTNORM rows, so
// the zeros in the RTNONE rows are fillers and no claim about the result.
struct IntersCase {
  const char* what;
  double a0[3], a1[3], b0[3], b1[3];
  int teston;
  int result;
  double at[2];
};

TEST(AcdbInters, SegmentsAndLines) {
  const IntersCase cases[] = {
      {"crossing segments", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, RTNORM, {5, 0}},
      {"meeting at an end", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}, 1, RTNORM, {10, 0}},
      {"beyond a segment, bounded", {0, 0, 0}, {4, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, RTNONE, {0, 0}},
      {"beyond a segment, lines", {0, 0, 0}, {4, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0, RTNORM, {5, 0}},
      {"parallel", {0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}, 0, RTNONE, {0, 0}},
      {"collinear overlap has no single point", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {6, 0, 0}, 1, RTNONE, {0, 0}},
      {"skew in space", {0, 0, 0}, {4, 0, 0}, {2, -2, 1}, {2, 2, 1}, 0, RTNONE, {0, 0}},
  };
  for (const IntersCase& c : cases) {
    // Filled with -1, a value no row expects, so a call that reports RTNORM without writing the
    // point fails the comparisons below.
    ads_point result = {-1, -1, -1};
    EXPECT_EQ(c.result, acdbInters(c.a0, c.a1, c.b0, c.b1, c.teston, result)) << c.what;
    if (c.result == RTNORM) {
      EXPECT_NEAR(c.at[0], result[0], 1e-9) << c.what;
      EXPECT_NEAR(c.at[1], result[1], 1e-9) << c.what;
    }
  }
  const ads_point a = {0, 0, 0};
  ads_point result;
  // The same point is passed four times. The outcome has to be RTERROR and not RTNONE, which the
  // table keeps for valid input without a single crossing.
  EXPECT_EQ(RTERROR, acdbInters(a, a, a, a, 1, result)) << "a segment of no length has no direction";
}

AcGePoint3dArray Points(std::initializer_list<AcGePoint3d> pts) {
  AcGePoint3dArray out;
  for (const AcGePoint3d& p : pts) out.append(p);
  return out;
}

// The pairs in the table are asked in both directions and must give the same count, so the result
// may not depend on which curve is the caller. The curves are placed so that touching ends,
// missing chords and the unused half of a circle would change a count if handled wrongly.
TEST(IntersectWith, EveryKindOfCurveMeetsEveryOther) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  // The arc runs from (8,0) to (2,0), so both of its hits with the line are its own end points:
  // ends count as part of a curve.
  AcDbArc arc(AcGePoint3d(5, 0, 0), 3, 0, kPi);  // the upper half, ending on the line
  // The circle cuts y = 0 at 5 ± sqrt(21), about 0.42 and 9.58, both just inside the line's 0 to
  // 10.
  AcDbCircle circle(AcGePoint3d(5, 2, 0), AcGeVector3d(0, 0, 1), 5);
  // Half axes of 4 and 2: the ellipse meets the line at x = 1 and x = 9, and the 3D polyline at x
  // = 8, where y is about ±1.32.
  AcDbEllipse ellipse(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5);
  AcDbPolyline bulged;  // a half circle below (0,-2)-(10,-2), lowest at (5,-7)
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle, and a
  // positive one runs counter-clockwise. Going from left to right that puts the arc below its
  // chord: centre (5,-2), radius 5. The polyline stays open, so the chord is no edge of it; with
  // it the vertical would be met twice, and so would the circle, which passes y = -2 at x = 2 and
  // x = 8.
  bulged.addVertexAt(0, AcGePoint2d(0, -2), 1.0);
  bulged.addVertexAt(1, AcGePoint2d(10, -2));
  // At x = 2 this polyline touches the arc exactly at its left end (2,0), where the arc's tangent
  // is vertical too. The touch has to come out as one point, not as two near ones.
  AcGePoint3dArray p2Points = Points({AcGePoint3d(2, -5, 0), AcGePoint3d(2, 5, 0)});
  AcDb2dPolyline twoD(AcDb::k2dSimplePoly, p2Points);
  AcGePoint3dArray p3Points = Points({AcGePoint3d(8, -5, 0), AcGePoint3d(8, 5, 0)});
  AcDb3dPolyline threeD(AcDb::k3dSimplePoly, p3Points);
  // The fit points lie above, below and above the line, which gives two crossings of y = 0, while
  // x = 8 is passed once.
  AcDbSpline spline(Points({AcGePoint3d(0, 3, 0), AcGePoint3d(5, -3, 0), AcGePoint3d(10, 3, 0)}));
  AcDbLine vertical(AcGePoint3d(5, -10, 0), AcGePoint3d(5, 10, 0));
  struct Case {
    const char* what;
    const AcDbEntity* a;
    const AcDbEntity* b;
    int count;
  } cases[] = {
      {"line and arc", &line, &arc, 2},
      {"line and circle", &line, &circle, 2},
      {"line and ellipse", &line, &ellipse, 2},
      {"line and 2D polyline", &line, &twoD, 1},
      {"line and 3D polyline", &line, &threeD, 1},
      {"line and spline", &line, &spline, 2},
      {"arc and 2D polyline", &arc, &twoD, 1},
      {"ellipse and 3D polyline", &ellipse, &threeD, 2},
      {"2D and 3D polylines side by side", &twoD, &threeD, 0},
      {"bulged polyline and a vertical", &bulged, &vertical, 1},
      {"bulged polyline and circle", &bulged, &circle, 0},
      {"spline and 3D polyline", &spline, &threeD, 1},
  };
  for (const Case& c : cases) {
    AcGePoint3dArray points;
    ASSERT_EQ(Acad::eOk, c.a->intersectWith(c.b, AcDb::kOnBothOperands, points)) << c.what;
    EXPECT_EQ(c.count, points.length()) << c.what;
    // Emptied so that the next count belongs to the swapped call alone.
    points.removeAll();
    ASSERT_EQ(Acad::eOk, c.b->intersectWith(c.a, AcDb::kOnBothOperands, points)) << c.what;
    EXPECT_EQ(c.count, points.length()) << c.what << ", the other way";
  }
  AcGePoint3dArray low;
  bulged.intersectWith(&vertical, AcDb::kOnBothOperands, low);
  ASSERT_EQ(1, low.length());
  expectOpPoint(AcGePoint3d(5, -7, 0), low[0], "the bottom of the half circle");

  // The stub ends at x = 1 and the polyline stands at x = 2. Bounded on both sides there is no
  // hit; kExtendThis lengthens the calling line and leaves the argument as it is, which gives
  // (2,0,0).
  AcDbLine stub(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcGePoint3dArray points;
  stub.intersectWith(&twoD, AcDb::kOnBothOperands, points);
  EXPECT_EQ(0, points.length());
  stub.intersectWith(&twoD, AcDb::kExtendThis, points);
  ASSERT_EQ(1, points.length()) << "the line extended reaches the polyline";
  expectOpPoint(AcGePoint3d(2, 0, 0), points[0], "extended");

  // The line runs 5 above the polyline, so in space they never meet. With a plane given, both are
  // compared as projected onto it, and the point returned lies on the calling curve: hence z = 5
  // in the expected point and not the 0 of the polyline or the plane.
  AcDbLine raised(AcGePoint3d(0, 1, 5), AcGePoint3d(10, 1, 5));
  points.removeAll();
  raised.intersectWith(&twoD, AcDb::kOnBothOperands, points);
  EXPECT_EQ(0, points.length()) << "apart in space";
  raised.intersectWith(&twoD, AcDb::kOnBothOperands, AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1)), points);
  ASSERT_EQ(1, points.length()) << "seen from above";
  expectOpPoint(AcGePoint3d(2, 1, 5), points[0], "on the raised line");
}

// Checks that distance, parameter and point agree on a polyline with a straight and a curved part.
// Whole parameters fall on vertices, while distances follow the true arc length.
TEST(CurveDistances, TwoDimensionalPolylinesMeasureAlongArcs) {
  AcGePoint3dArray vertices = Points({AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)});
  AcGeDoubleArray bulges;
  bulges.append(0);
  bulges.append(1);
  bulges.append(0);
  // The second vertex carries bulge 1: a half circle from (10,0) to (10,10) around (10,5),
  // reaching (15,5) and 5π long. The top of the arc is therefore at 10 + 2.5π and the end at 10 +
  // 5π. The third bulge shapes nothing, as the polyline is open and no segment starts at its last
  // vertex.
  AcDb2dPolyline hook(AcDb::k2dSimplePoly, vertices, 0, false, 0, 0, &bulges);
  double dist = 0, param = 0;
  ASSERT_EQ(Acad::eOk, hook.getDistAtPoint(AcGePoint3d(15, 5, 0), dist));
  EXPECT_NEAR(10 + 2.5 * kPi, dist, 1e-9);
  AcGePoint3d pt;
  ASSERT_EQ(Acad::eOk, hook.getPointAtDist(10 + 5 * kPi, pt));
  expectOpPoint(AcGePoint3d(10, 10, 0), pt, "the end");
  ASSERT_EQ(Acad::eOk, hook.getParamAtDist(5, param));
  EXPECT_NEAR(0.5, param, 1e-9);
  // A point off the curve is an error; it is not moved to the nearest place on the polyline.
  EXPECT_EQ(Acad::eInvalidInput, hook.getDistAtPoint(AcGePoint3d(5, 5, 0), dist));
}

class BlockCurves : public DbTest {
 protected:
  // Block "S": a square of side 2 centred on the origin and a circle of radius 1 at (3, 0), plus a text.
  AcDbObjectId makeSymbol() {
    auto* square = new AcDbPolyline;
    square->addVertexAt(0, AcGePoint2d(-1, -1));
    square->addVertexAt(1, AcGePoint2d(1, -1));
    square->addVertexAt(2, AcGePoint2d(1, 1));
    square->addVertexAt(3, AcGePoint2d(-1, 1));
    square->setClosed(true);
    // The text stands on the insertion point, right in the path of several wires below, so their
    // counts also show that a text adds no crossings.
    return addBlock("S", {square, new AcDbCircle(AcGePoint3d(3, 0, 0), AcGeVector3d(0, 0, 1), 1.0),
                          new AcDbText(AcGePoint3d(0, 0, 0), "S", AcDbObjectId::kNull, 0.5, 0)});
  }
};

// The reference always sits at (10,10), which puts the unturned square at 9 to 11 on both axes and
// the circle around (13,10). The expected values follow from applying scale, then rotation, then
// this shift to the block's contents.
TEST_F(BlockCurves, WireMeetsASymbolWhereItsTransformPlacesIt) {
  const AcDbObjectId symbol = makeSymbol();
  // One placement of the symbol with one wire. The field first is a y for an upright wire and an x
  // for a level one.
  struct Case {
    const char* what;
    double rotation;
    AcGeScale3d scale;
    AcDbLine wire;
    int count;
    double first;  // the lowest coordinate along the wire
  } cases[] = {
      {"plain: the square's edges", 0, AcGeScale3d(1, 1, 1), AcDbLine(AcGePoint3d(10, 5, 0), AcGePoint3d(10, 15, 0)), 2,
       9},
      {"rotated a quarter: the circle above", kPi / 2, AcGeScale3d(1, 1, 1),
       AcDbLine(AcGePoint3d(5, 13, 0), AcGePoint3d(15, 13, 0)), 2, 9},
      {"mirrored: the circle on the left", 0, AcGeScale3d(-1, 1, 1),
       AcDbLine(AcGePoint3d(0, 10, 0), AcGePoint3d(20, 10, 0)), 4, 6},
      {"scaled twice", 0, AcGeScale3d(2, 2, 2), AcDbLine(AcGePoint3d(0, 10, 0), AcGePoint3d(20, 10, 0)), 4, 8},
      {"ending on the square's edge", 0, AcGeScale3d(1, 1, 1), AcDbLine(AcGePoint3d(10, 5, 0), AcGePoint3d(10, 9, 0)),
       1, 9},
      {"far from the symbol", 0, AcGeScale3d(1, 1, 1), AcDbLine(AcGePoint3d(30, 5, 0), AcGePoint3d(30, 15, 0)), 0,
       1e300},
  };
  for (Case& c : cases) {
    AcDbBlockReference ref(AcGePoint3d(10, 10, 0), symbol);
    ref.setRotation(c.rotation);
    ref.setScaleFactors(c.scale);
    AcGePoint3dArray points;
    ASSERT_EQ(Acad::eOk, c.wire.intersectWith(&ref, AcDb::kOnBothOperands, points)) << c.what;
    EXPECT_EQ(c.count, points.length()) << c.what;
    // Exact comparison is enough here, as both x values come from the same literals in the table.
    const bool vertical = c.wire.startPoint().x == c.wire.endPoint().x;
    // With no points found this start value remains, which is why the row for the far wire expects
    // 1e300.
    double lowest = 1e300;
    for (int i = 0; i < points.length(); ++i) lowest = std::min(lowest, vertical ? points[i].y : points[i].x);
    EXPECT_NEAR(c.first, lowest, 1e-9) << c.what;
    points.removeAll();
    ASSERT_EQ(Acad::eOk, ref.intersectWith(&c.wire, AcDb::kOnBothOperands, points)) << c.what;
    EXPECT_EQ(c.count, points.length()) << c.what << ", asked the other way";
  }
}

// A symbol that cannot be placed as its reference asks (a polyline scaled unevenly) has no curves to meet, however
// far the wire is.
TEST_F(BlockCurves, AnUnevenlyScaledSymbolIsRefused) {
  AcDbBlockReference ref(AcGePoint3d(10, 10, 0), makeSymbol());
  ref.setScaleFactors(AcGeScale3d(2, 1, 1));
  // Stretched, the symbol reaches no further than x = 18, so this wire at x = 50 could be ruled
  // out by extents alone. The refusal has to come before such a shortcut, or the caller would get
  // eOk with no points for a symbol whose curves cannot be worked out.
  const AcDbLine wire(AcGePoint3d(50, 5, 0), AcGePoint3d(50, 15, 0));
  AcGePoint3dArray points;
  EXPECT_EQ(Acad::eNotApplicable, wire.intersectWith(&ref, AcDb::kOnBothOperands, points));
  EXPECT_EQ(Acad::eNotApplicable, ref.intersectWith(&wire, AcDb::kOnBothOperands, points));
}

// The contents are measured after they are placed. Turning the block's own box would not do: it
// spans (-1,-1) to (4,1), and its corner (4,-1) would land 5 / sqrt(2), about 3.54, to the right
// of the insertion point, while the circle really ends at about 3.12.
TEST_F(BlockCurves, BestFitExtentsFollowTheContentsAsPlaced) {
  const AcDbObjectId symbol = makeSymbol();
  AcDbBlockReference ref(AcGePoint3d(10, 10, 0), symbol);
  ref.setRotation(kPi / 4);
  AcDbExtents extents;
  ASSERT_EQ(Acad::eOk, ref.geomExtentsBestFit(extents));
  // The square turned into a diamond reaches sqrt(2) from the insertion point; the circle's centre goes to
  // (10 + 3 / sqrt(2), 10 + 3 / sqrt(2)) and it reaches 1 beyond.
  const double c = 3 / std::sqrt(2.0);
  EXPECT_NEAR(10 - std::sqrt(2.0), extents.minPoint().x, 1e-9);
  EXPECT_NEAR(10 - std::sqrt(2.0), extents.minPoint().y, 1e-9);
  EXPECT_NEAR(10 + c + 1, extents.maxPoint().x, 1e-9);
  EXPECT_NEAR(10 + c + 1, extents.maxPoint().y, 1e-9);
}

// A reference measured again sees every change since: of its block's contents (a nested block's included), of the
// block's origin and of the reference itself; a new reference at the same place is the measure.
TEST_F(BlockCurves, ExtentsFollowEachChange) {
  // Receives the ids of the block's contents. Index 0 is the circle; a later step adds the line as
  // index 1, and the step after it relies on that.
  std::vector<AcDbObjectId> parts;
  const AcDbObjectId block = addBlock("C", {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0)}, &parts);
  const AcDbObjectId outer = addBlock("O", {new AcDbBlockReference(AcGePoint3d(5, 0, 0), block)});
  const AcDbObjectId refId = add(new AcDbBlockReference(AcGePoint3d(10, 10, 0), block));
  const AcDbObjectId outerId = add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), outer));
  // Measures the reference that lives in the drawing and closes it again, so the next step can
  // open it for write. It returns a value, so it uses EXPECT: a fatal ASSERT works just in
  // functions returning void.
  auto maxX = [](const AcDbObjectId& id) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(entity, id, AcDb::kForRead));
    AcDbExtents extents;
    EXPECT_EQ(Acad::eOk, entity->getGeomExtents(extents));
    entity->close();
    return extents.maxPoint().x;
  };
  // Builds a reference outside the drawing that was never measured before, so no earlier result
  // can hide in it. Position and block are enough to copy, since the references in this test keep
  // their default scale and rotation.
  auto fresh = [](const AcDbObjectId& from) {
    AcDbBlockReference* ref = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(ref, from, AcDb::kForRead));
    AcDbBlockReference copy(ref->position(), ref->blockTableRecord());
    ref->close();
    AcDbExtents extents;
    EXPECT_EQ(Acad::eOk, copy.getGeomExtents(extents));
    return extents.maxPoint().x;
  };
  // Changes an object through the normal open, write and close cycle. It returns nothing, so
  // ASSERT can stop it before a failed open hands a null pointer to the change.
  auto edit = [](const AcDbObjectId& id, const std::function<void(AcDbObject*)>& change) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(object, id, AcDb::kForWrite));
    change(object);
    object->close();
  };
  // The steps add up: each starts from the drawing the one before left, so their order is part of
  // the test. The field refMaxX is the right edge expected for the reference refId.
  struct Step {
    const char* what;
    std::function<void()> change;
    double refMaxX;
  };
  // Traced from the insertion at x = 10: radius 1 gives 11, radius 2 gives 12, the line to 7 gives
  // 17, and its erasure 12 again. An origin at -1 shifts the contents by +1 to 13, and moving the
  // reference to x = 20 ends at 20 + 1 + 2 = 23.
  const Step steps[] = {
      {"as made", [] {}, 11},
      {"the circle grown", [&] { edit(parts[0], [](AcDbObject* o) { AcDbCircle::cast(o)->setRadius(2); }); }, 12},
      {"a line added to the block",
       [&] {
         edit(block, [&](AcDbObject* o) {
           auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(7, 0, 0));
           AcDbObjectId lineId;
           // The append gives the line to the drawing but leaves it open, so it is closed here and
           // not deleted.
           EXPECT_EQ(Acad::eOk, AcDbBlockTableRecord::cast(o)->appendAcDbEntity(lineId, line));
           line->close();
           parts.push_back(lineId);
         });
       },
       17},
      {"the line erased", [&] { edit(parts[1], [](AcDbObject* o) { o->erase(); }); }, 12},
      {"the block's origin moved",
       [&] { edit(block, [](AcDbObject* o) { AcDbBlockTableRecord::cast(o)->setOrigin(AcGePoint3d(-1, 0, 0)); }); },
       13},
      {"the reference moved",
       [&] { edit(refId, [](AcDbObject* o) { AcDbBlockReference::cast(o)->setPosition(AcGePoint3d(20, 10, 0)); }); },
       23},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_DOUBLE_EQ(step.refMaxX, maxX(refId));
    // Compared exactly, not within a tolerance: a measurement repeated after a change must equal a
    // first one.
    EXPECT_EQ(fresh(refId), maxX(refId));
    // None of the steps touches the block O itself, so its reference must notice changes made one
    // level further down.
    EXPECT_EQ(fresh(outerId), maxX(outerId)) << "through the nested block";
  }
}

TEST(SplitCurves, BulgedSegmentsSplitIntoArcs) {
  // (0,0) -> (10,0), then a half circle bulging down to (20,0), with widths on the arc.
  AcDbPolyline pl;
  pl.addVertexAt(0, AcGePoint2d(0, 0));
  pl.addVertexAt(1, AcGePoint2d(10, 0), 1.0, 0.5, 0.5);
  pl.addVertexAt(2, AcGePoint2d(20, 0));
  AcGePoint3dArray at;
  at.append(AcGePoint3d(15, -5, 0));  // the bottom of the half circle
  AcDbVoidPtrArray pieces;
  // The half circle has its centre at (15,0) and radius 5. Cut at the bottom, it leaves the first
  // piece with (0,0), (10,0), (15,-5) and the second with (15,-5), (20,0), hence 3 and 2 vertices.
  ASSERT_EQ(Acad::eOk, pl.getSplitCurves(at, pieces));
  ASSERT_EQ(2, pieces.length());
  auto* first = AcDbPolyline::cast(static_cast<AcDbEntity*>(pieces[0]));
  auto* second = AcDbPolyline::cast(static_cast<AcDbEntity*>(pieces[1]));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  ASSERT_EQ(3u, first->numVerts());
  ASSERT_EQ(2u, second->numVerts());
  double bulge = 0, sw = 0, ew = 0;
  first->getBulgeAt(1, bulge);
  // Each half of the arc covers 90 degrees, and its bulge is the tangent of a quarter of that,
  // about 0.414. Halving the old bulge to 0.5 would be wrong.
  EXPECT_NEAR(std::tan(kPi / 8), bulge, 1e-9) << "a quarter circle";
  first->getWidthsAt(1, sw, ew);
  EXPECT_NEAR(0.5, sw, 1e-9);
  second->getBulgeAt(0, bulge);
  EXPECT_NEAR(std::tan(kPi / 8), bulge, 1e-9);
  double length = 0, end = 0;
  first->getEndParam(end);
  first->getDistAtParam(end, length);
  // The straight 10 plus a quarter of a circle of radius 5, which is 2.5π.
  EXPECT_NEAR(10 + 2.5 * kPi, length, 1e-9);
  AcGePoint3d mid;
  // Half the second arc's length leads to 45 degrees below the axis, about (18.54,-3.54). This
  // also shows that the piece bends the right way and starts at the cut.
  second->getPointAtDist(2.5 * kPi / 2, mid);
  expectOpPoint(AcGePoint3d(15 + 5 * std::cos(kPi / 4), -5 * std::sin(kPi / 4), 0), mid, "on the second arc");
  // The pieces belong to no drawing; the caller owns them and has to delete them.
  for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);
}

class PolylineConversion : public DbTest {};

TEST_F(PolylineConversion, ToAndFromTwoDimensionalKeepsTheIdAndTheShape) {
  // The values are chosen to be told apart after the round trip: widths 1 and 2 on the first
  // segment, a half circle on the second, an elevation and a colour.
  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(0, 0), 0.0, 1.0, 2.0);
  pl->addVertexAt(1, AcGePoint2d(10, 0), 1.0);
  pl->addVertexAt(2, AcGePoint2d(10, 10));
  pl->setElevation(3);
  pl->setColorIndex(3);
  const AcDbObjectId id = add(pl);

  AcDbPolyline* open = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(open, id, AcDb::kForWrite));
  AcDb2dPolyline* twoD = nullptr;
  // With true the new object takes over the id in the drawing. The old one drops out of the
  // database but still exists in memory, so it is deleted, while the new one comes back open and
  // is closed.
  ASSERT_EQ(Acad::eOk, open->convertTo(twoD, true));
  EXPECT_FALSE(open->isDBRO());
  delete open;
  EXPECT_EQ(id, twoD->objectId());
  twoD->close();

  AcDbEntity* entity = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, id, AcDb::kForWrite));
  ASSERT_NE(nullptr, AcDb2dPolyline::cast(entity));
  EXPECT_EQ(3, entity->colorIndex());
  EXPECT_EQ(3u, PfDbAccess::vertexIds(AcDb2dPolyline::cast(entity)).size());
  double area2d = 0;
  AcDb2dPolyline::cast(entity)->getArea(area2d);
  // Collected now, because the 2D polyline's vertices are separate entities with ids of their own,
  // and the polyline that lists them is gone after the conversion back.
  const std::vector<AcDbObjectId> vertexIds = PfDbAccess::vertexIds(AcDb2dPolyline::cast(entity));

  auto* back = new AcDbPolyline;
  // The call changes the pointer passed in: entity then points to back, so there is one object
  // left to close, and the old 2D polyline must not be touched again.
  ASSERT_EQ(Acad::eOk, back->convertFrom(entity, true));
  EXPECT_EQ(back, entity);
  EXPECT_EQ(id, back->objectId());
  ASSERT_EQ(3u, back->numVerts());
  double bulge = 0, sw = 0, ew = 0, area = 0;
  back->getBulgeAt(1, bulge);
  back->getWidthsAt(0, sw, ew);
  back->getArea(area);
  EXPECT_EQ(1.0, bulge);
  EXPECT_EQ(1.0, sw);
  EXPECT_EQ(2.0, ew);
  EXPECT_EQ(3.0, back->elevation());
  EXPECT_NEAR(area2d, area, 1e-9);
  back->close();
  for (const AcDbObjectId& vertex : vertexIds) EXPECT_TRUE(vertex.isErased()) << "the old vertices leave the drawing";

  // Opening by id once more shows that the id still leads to a polyline and that the close above
  // really released it.
  AcDbPolyline* reread = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(reread, id, AcDb::kForRead));
  reread->close();
}

TEST_F(PolylineConversion, SplineFitPolylineIsRefused) {
  AcGePoint3dArray points;
  points.append(AcGePoint3d(0, 0, 0));
  points.append(AcGePoint3d(5, 5, 0));
  points.append(AcGePoint3d(10, 0, 0));
  const AcDbObjectId id = add(new AcDb2dPolyline(AcDb::k2dCubicSplinePoly, points));
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, id, AcDb::kForWrite));
  // A polyline on the stack will do here because the conversion has to fail; a success would put
  // it into the drawing under the id.
  AcDbPolyline pl;
  EXPECT_EQ(Acad::eIllegalEntityType, pl.convertFrom(entity, true));
  // After the refusal the pointer, the id and the open state are unchanged, so the caller still
  // has to close the entity.
  EXPECT_EQ(id, entity->objectId());
  entity->close();
}

TEST(HatchEdges, RingSectorAndWholeRing) {
  // A quarter ring between radii 1 and 2, its edges given as a boundary tracer gives them: the outer arc runs
  // the same way as the inner one.
  AcGeLineSeg2d in(AcGePoint2d(2, 0), AcGePoint2d(1, 0));
  AcGeCircArc2d inner(AcGePoint2d(0, 0), 1, 0, kPi / 2);
  AcGeLineSeg2d out(AcGePoint2d(0, 1), AcGePoint2d(0, 2));
  AcGeCircArc2d outer(AcGePoint2d(0, 0), 2, 0, kPi / 2);
  // The edges travel as untyped pointers, and the list of types tells how to read each of them, so
  // both lists need the same order and length.
  AcGeVoidPointerArray edges;
  AcGeIntArray types;
  for (void* e :
       {static_cast<void*>(&in), static_cast<void*>(&inner), static_cast<void*>(&out), static_cast<void*>(&outer)})
    edges.append(e);
  for (int t : {AcDbHatch::kLine, AcDbHatch::kCirArc, AcDbHatch::kLine, AcDbHatch::kCirArc}) types.append(t);
  AcDbHatch sector;
  ASSERT_EQ(Acad::eOk, sector.appendLoop(AcDbHatch::kDefault, edges, types));
  double area = 0;
  ASSERT_EQ(Acad::eOk, sector.getArea(area));
  // A quarter of π(4 - 1). The outer arc has to be walked backwards, from (0,2) to (2,0), to close
  // the loop; added up in its given direction, the edges would yield π/4 + π = 5π/4.
  EXPECT_NEAR(3 * kPi / 4, area, 1e-9);

  // Two full circles in a single loop: each is closed by itself, so there are no ends to join, and
  // the smaller one must count as a hole.
  AcGeCircArc2d small(AcGePoint2d(0, 0), 1), large(AcGePoint2d(0, 0), 2);
  AcGeVoidPointerArray ring;
  ring.append(&small);
  ring.append(&large);
  AcGeIntArray arcs;
  arcs.append(AcDbHatch::kCirArc);
  arcs.append(AcDbHatch::kCirArc);
  AcDbHatch whole;
  ASSERT_EQ(Acad::eOk, whole.appendLoop(AcDbHatch::kDefault, ring, arcs));
  EXPECT_EQ(1, whole.numLoops());
  ASSERT_EQ(Acad::eOk, whole.getArea(area));
  EXPECT_NEAR(3 * kPi, area, 1e-9) << "the annulus";
  AcDbExtents extents;
  ASSERT_EQ(Acad::eOk, whole.getGeomExtents(extents));
  expectOpPoint(AcGePoint3d(-2, -2, 0), extents.minPoint(), "extents");
  Adesk::Int32 type = 0;
  AcGeVoidPointerArray back;
  AcGeIntArray backTypes;
  // The loop comes back as newly made edge objects in the order they were appended, so index 1 is
  // the large circle. The caller deletes them.
  ASSERT_EQ(Acad::eOk, whole.getLoopAt(0, type, back, backTypes));
  ASSERT_EQ(2, back.length());
  EXPECT_EQ(AcDbHatch::kCirArc, backTypes[1]);
  EXPECT_NEAR(2, static_cast<AcGeCircArc2d*>(back[1])->radius(), 1e-12);
  for (int i = 0; i < back.length(); ++i) delete static_cast<AcGeEntity2d*>(back[i]);
}

TEST_F(DbTest, HatchEdgesWrittenByAnotherProgramReadBack) {
  if (!pfHaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed";
  // The quarter ring between radii 1 and 2, its outer arc clockwise (stored with negated angles).
  TempDir dir;
  // The script writes to the host path it gets as its argument, and the drawing reads the same
  // file through its Windows path. What the script printed is kept to explain a missing file.
  const std::string out = pfRunPython(dir,
                                      "import sys, ezdxf\n"
                                      "doc = ezdxf.new('R2004')\n"
                                      "h = doc.modelspace().add_hatch()\n"
                                      "p = h.paths.add_edge_path()\n"
                                      "p.add_line((2, 0), (1, 0))\n"
                                      "p.add_arc((0, 0), 1, 0, 90, ccw=True)\n"
                                      "p.add_line((0, 1), (0, 2))\n"
                                      "p.add_arc((0, 0), 2, 0, 90, ccw=False)\n"
                                      "h.set_seed_points([(1.5, 0.5)])\n"
                                      "doc.saveas(sys.argv[1])\n",
                                      dir.HostFile("ring.dxf"));
  ASSERT_TRUE(dir.Exists("ring.dxf")) << out;
  ASSERT_EQ(Acad::eOk, db->readDwgFile(dir.WindowsFile("ring.dxf").c_str()));
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(model, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
  const std::vector<AcDbObjectId> ids = PfDbAccess::entities(model);
  model->close();
  ASSERT_EQ(1u, ids.size());
  AcDbHatch* hatch = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(hatch, ids[0], AcDb::kForRead));
  ASSERT_EQ(1, hatch->numLoops());
  const AcDbHatch::Loop& loop = PfDbAccess::loops(hatch)[0];
  ASSERT_EQ(4u, loop.edges.size());
  EXPECT_TRUE(loop.vertices.empty()) << "the seed point is no vertex";
  // The clockwise arc has to start where the second line ends and to end where the first line
  // starts; only then do the four edges form a closed loop.
  EXPECT_TRUE(loop.edges[3].start.isEqualTo(AcGePoint2d(0, 2)));
  EXPECT_TRUE(loop.edges[3].end.isEqualTo(AcGePoint2d(2, 0)));
  double area = 0;
  ASSERT_EQ(Acad::eOk, hatch->getArea(area));
  EXPECT_NEAR(3 * kPi / 4, area, 1e-9);
  hatch->close();
}

}  // namespace
