// Curve queries (lines, arcs, circles, lightweight polylines with bulges), transforms under mirrors and non-uniform
// scaling, explode of polylines and block references, and extents.
#include <cmath>

#include "PiConstant.h"
#include "db_fixture.h"
#include "dbelipse.h"
#include "dbpl.h"
#include "geplane.h"

namespace {

// Checks curve geometry against values worked out by hand: parameters, distances, areas,
// transforms, exploding, intersections and extents. Many tests build shapes on the stack or share
// hook(), a line followed by a half circle; the BlockGeometry tests insert one small block in
// different ways. Scalars are mostly held to kTol and points to the wider tolerance in
// expectPoint. Objects returned by hook(), explode and getTransformedCopy belong to the test,
// which deletes them.
constexpr double kTol = 1e-9;

// Compares each coordinate on its own and does not stop the test, so one wrong point can show up
// to three misses, each labelled with what.
void expectPoint(const AcGePoint3d& expected, const AcGePoint3d& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-7) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-7) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-7) << what;
}

// (0,0) -> (10,0) straight, then a half circle bulging to (15,5) up to (10,10).
AcDbPolyline* hook() {
  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(0, 0));
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means 180 degrees, and a
  // positive sign means counterclockwise. It belongs to the segment that starts at this vertex:
  // chord 10, radius 5, centre (10, 5).
  pl->addVertexAt(1, AcGePoint2d(10, 0), 1.0);
  pl->addVertexAt(2, AcGePoint2d(10, 10));
  return pl;
}

TEST(CurveQueries, LightweightPolylineWithBulge) {
  AcDbPolyline* pl = hook();
  double param = 0, dist = 0, area = 0;
  AcGePoint3d pt;
  ASSERT_EQ(Acad::eOk, pl->getEndParam(param));
  // Parameters count segments: three vertices on an open polyline run from 0 to 2, and 1.5 is
  // halfway along the second segment.
  EXPECT_EQ(2.0, param);
  ASSERT_EQ(Acad::eOk, pl->getPointAtParam(1.5, pt));
  expectPoint(AcGePoint3d(15, 5, 0), pt, "middle of the arc");
  ASSERT_EQ(Acad::eOk, pl->getDistAtParam(1.5, dist));
  // The straight part is 10 long and the half circle 5 pi, so its middle lies 2.5 pi further on.
  EXPECT_NEAR(10 + 2.5 * kPi, dist, kTol);
  // 5 pi / 4 is a quarter of the arc's length, hence parameter 1.25.
  ASSERT_EQ(Acad::eOk, pl->getParamAtDist(10 + 5 * kPi / 4, param));
  EXPECT_NEAR(1.25, param, kTol);
  ASSERT_EQ(Acad::eOk, pl->getParamAtPoint(AcGePoint3d(15, 5, 0), param));
  EXPECT_NEAR(1.5, param, kTol);
  ASSERT_EQ(Acad::eOk, pl->getDistAtPoint(AcGePoint3d(4, 0, 0), dist));
  EXPECT_NEAR(4.0, dist, kTol);
  // A point off the curve is an error here, not snapped to the nearest place; a parameter beyond
  // the end is refused too.
  EXPECT_EQ(Acad::eInvalidInput, pl->getParamAtPoint(AcGePoint3d(5, 5, 0), param));
  EXPECT_EQ(Acad::eInvalidInput, pl->getPointAtParam(2.5, pt));
  ASSERT_EQ(Acad::eOk, pl->getPointAtDist(10 + 5 * kPi, pt));
  expectPoint(AcGePoint3d(10, 10, 0), pt, "the end");
  ASSERT_EQ(Acad::eOk, pl->getClosestPointTo(AcGePoint3d(20, 5, 0), pt));
  expectPoint(AcGePoint3d(15, 5, 0), pt, "closest on the arc");
  ASSERT_EQ(Acad::eOk, pl->getClosestPointTo(AcGePoint3d(-3, 1, 0), pt));
  expectPoint(AcGePoint3d(0, 0, 0), pt, "clamped to the start");
  // With extension the first segment runs on backwards along y = 0, so the point drops straight
  // down to (-3, 0) instead of stopping at the start.
  ASSERT_EQ(Acad::eOk, pl->getClosestPointTo(AcGePoint3d(-3, 1, 0), pt, true));
  expectPoint(AcGePoint3d(-3, 0, 0), pt, "on the extension");
  AcGeVector3d d;
  ASSERT_EQ(Acad::eOk, pl->getFirstDeriv(0.5, d));
  // The derivative is taken by parameter, not by length: one unit of parameter covers the whole
  // segment of 10.
  EXPECT_TRUE(d.isEqualTo(AcGeVector3d(10, 0, 0)));
  ASSERT_EQ(Acad::eOk, pl->getArea(area));
  // The chord from (10, 10) back to the start closes a triangle of 10 * 10 / 2 = 50, and the half
  // disc adds 25 pi / 2.
  EXPECT_NEAR(50 + 12.5 * kPi, area, kTol) << "triangle closed by a chord, plus the half disc";
  EXPECT_EQ(AcDbPolyline::kArc, pl->segType(1));
  // The last vertex of an open polyline starts no segment, so it counts as a point.
  EXPECT_EQ(AcDbPolyline::kPoint, pl->segType(2));
  double bulge = 0;
  EXPECT_EQ(Acad::eOutOfRange, pl->getBulgeAt(3, bulge));
  delete pl;
}

TEST(CurveQueries, LinesArcsAndCircles) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  double param = 0;
  ASSERT_EQ(Acad::eOk, line.getEndParam(param));
  // A line's parameter is the distance from its start, so the 3-4-5 line ends at 5.
  EXPECT_EQ(5.0, param);
  AcGePoint3d pt;
  ASSERT_EQ(Acad::eOk, line.getPointAtDist(2.5, pt));
  expectPoint(AcGePoint3d(1.5, 2, 0), pt, "line middle");
  ASSERT_EQ(Acad::eOk, line.getClosestPointTo(AcGePoint3d(6, 8, 0), pt));
  expectPoint(AcGePoint3d(3, 4, 0), pt, "clamped");
  ASSERT_EQ(Acad::eOk, line.getClosestPointTo(AcGePoint3d(6, 8, 0), pt, true));
  expectPoint(AcGePoint3d(6, 8, 0), pt, "extended");

  AcDbArc arc(AcGePoint3d(1, 1, 0), 2.0, 3 * kPi / 2, kPi / 2);  // the end angle is one turn later
  ASSERT_EQ(Acad::eOk, arc.getEndParam(param));
  EXPECT_NEAR(5 * kPi / 2, param, kTol);
  ASSERT_EQ(Acad::eOk, arc.getParamAtPoint(AcGePoint3d(3, 1, 0), param));
  // (3, 1) lies at angle 0, which is reported as 2 pi because the arc's range runs from 3 pi / 2
  // to 5 pi / 2.
  EXPECT_NEAR(2 * kPi, param, kTol);
  EXPECT_EQ(Acad::eInvalidInput, arc.getParamAtPoint(AcGePoint3d(-1, 1, 0), param)) << "on the circle, off the arc";
  double dist = 0;
  ASSERT_EQ(Acad::eOk, arc.getDistAtPoint(AcGePoint3d(1, 3, 0), dist));
  // From the start at 270 degrees to 90 degrees is half a turn: pi times radius 2.
  EXPECT_NEAR(2 * kPi, dist, kTol);
  double area = 0;
  ASSERT_EQ(Acad::eOk, arc.getArea(area));
  EXPECT_NEAR(2 * kPi, area, kTol) << "half disc of radius 2";

  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
  EXPECT_TRUE(circle.isClosed());
  ASSERT_EQ(Acad::eOk, circle.getPointAtParam(kPi / 2, pt));
  expectPoint(AcGePoint3d(0, 2, 0), pt, "circle quarter");
  ASSERT_EQ(Acad::eOk, circle.getArea(area));
  EXPECT_NEAR(4 * kPi, area, kTol);
}

TEST(Transforms, MirrorKeepsTheArcsPlaneAndReversesItsSense) {
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi / 2);
  // The plane x = 0, so only the sign of x changes.
  AcGeMatrix3d mirror = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)));
  ASSERT_EQ(Acad::eOk, arc.transformBy(mirror));
  // An arc runs counterclockwise about its normal. Keeping the normal after a mirror means
  // swapping the ends: 0 to 90 degrees becomes 90 to 180.
  EXPECT_TRUE(arc.normal().isEqualTo(AcGeVector3d(0, 0, 1)));
  EXPECT_NEAR(kPi / 2, arc.startAngle(), kTol);
  EXPECT_NEAR(kPi, arc.endAngle(), kTol);
  AcGePoint3d start, end;
  arc.getStartPoint(start);
  arc.getEndPoint(end);
  expectPoint(AcGePoint3d(0, 1, 0), start, "image of the old end");
  expectPoint(AcGePoint3d(-1, 0, 0), end, "image of the old start");

  // Mirrored through its own plane, the arc keeps its points and faces the other way.
  AcDbArc flat(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi / 2);
  ASSERT_EQ(Acad::eOk,
            flat.transformBy(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1)))));
  EXPECT_TRUE(flat.normal().isEqualTo(AcGeVector3d(0, 0, -1)));
  flat.getStartPoint(start);
  flat.getEndPoint(end);
  // Counterclockwise about -z looks clockwise from above, so the same quarter now starts at its
  // old end.
  expectPoint(AcGePoint3d(0, 1, 0), start, "flipped normal: start");
  expectPoint(AcGePoint3d(1, 0, 0), end, "flipped normal: end");

  AcDbPolyline* pl = hook();
  ASSERT_EQ(Acad::eOk, pl->transformBy(mirror));
  double bulge = 0;
  pl->getBulgeAt(1, bulge);
  // The vertices keep their order, so the arc turns the other way and only the bulge's sign
  // changes.
  EXPECT_EQ(-1.0, bulge);
  AcGePoint3d middle;
  pl->getPointAtParam(1.5, middle);
  expectPoint(AcGePoint3d(-15, 5, 0), middle, "mirrored arc of the polyline");
  delete pl;
}

TEST(Transforms, NonUniformScaleTurnsCirclesAndArcsIntoEllipses) {
  const AcGeMatrix3d stretch = AcGeMatrix3d::scaling(AcGeScale3d(2, 1, 1));
  AcDbCircle circle(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 0, 1), 1.0);
  // A circle cannot hold an ellipse, so changing it in place is refused; getTransformedCopy may
  // return an object of another class.
  EXPECT_EQ(Acad::eCannotScaleNonUniformly, circle.transformBy(stretch));
  AcDbEntity* copy = nullptr;
  ASSERT_EQ(Acad::eOk, circle.getTransformedCopy(stretch, copy));
  auto* ellipse = AcDbEllipse::cast(copy);
  ASSERT_NE(nullptr, ellipse);
  expectPoint(AcGePoint3d(2, 0, 0), ellipse->center(), "centre");
  // The radius of 1 becomes 2 along x and stays 1 along y, which gives the ratio 0.5.
  EXPECT_NEAR(2.0, ellipse->majorAxis().length(), kTol);
  EXPECT_TRUE(ellipse->majorAxis().isParallelTo(AcGeVector3d(1, 0, 0)));
  EXPECT_NEAR(0.5, ellipse->radiusRatio(), kTol);
  EXPECT_TRUE(ellipse->isClosed());
  delete copy;

  AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi / 2);
  ASSERT_EQ(Acad::eOk, arc.getTransformedCopy(stretch, copy));
  ellipse = AcDbEllipse::cast(copy);
  ASSERT_NE(nullptr, ellipse);
  AcGePoint3d start, end, middle;
  ellipse->getStartPoint(start);
  ellipse->getEndPoint(end);
  double startParam = 0, endParam = 0;
  ellipse->getStartParam(startParam);
  ellipse->getEndParam(endParam);
  ellipse->getPointAtParam((startParam + endParam) / 2, middle);
  expectPoint(AcGePoint3d(2, 0, 0), start, "arc start stretched");
  expectPoint(AcGePoint3d(0, 1, 0), end, "arc end stretched");
  // The middle parameter is 45 degrees, giving (2 cos 45, sin 45), the stretched image of the
  // arc's own middle.
  expectPoint(AcGePoint3d(std::sqrt(2.0), std::sqrt(0.5), 0), middle, "arc middle stretched");
  delete copy;
}

class BlockGeometry : public DbTest {
 protected:
  // Block "B": a unit line along x and a circle of radius 1 at (2, 0).
  AcDbObjectId makeBlock() {
    // The explode tests rely on this order: piece 0 comes from the line and piece 1 from the
    // circle.
    return addBlock("B", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                          new AcDbCircle(AcGePoint3d(2, 0, 0), AcGeVector3d(0, 0, 1), 1.0)});
  }
};

TEST_F(BlockGeometry, ReferenceExplodesIntoTransformedCopies) {
  const AcDbObjectId block = makeBlock();
  auto* ref = new AcDbBlockReference(AcGePoint3d(10, 10, 0), block);
  ref->setRotation(kPi / 2);
  ref->setScaleFactors(AcGeScale3d(2, 2, 2));
  const AcDbObjectId refId = add(ref);

  AcDbBlockReference* open = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(open, refId, AcDb::kForRead));
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(Acad::eOk, open->explode(pieces));
  ASSERT_EQ(2, pieces.length());
  auto* line = AcDbLine::cast(static_cast<AcDbEntity*>(pieces[0]));
  auto* circle = AcDbCircle::cast(static_cast<AcDbEntity*>(pieces[1]));
  ASSERT_NE(nullptr, line);
  ASSERT_NE(nullptr, circle);
  expectPoint(AcGePoint3d(10, 10, 0), line->startPoint(), "line start");
  // Block points are scaled, then turned, then moved: (1, 0) becomes (2, 0), then (0, 2), then
  // (10, 12). The circle's centre goes from (2, 0) to (10, 14) the same way.
  expectPoint(AcGePoint3d(10, 12, 0), line->endPoint(), "line end");
  expectPoint(AcGePoint3d(10, 14, 0), circle->center(), "circle centre");
  EXPECT_NEAR(2.0, circle->radius(), kTol);
  // The pieces are not in the database, so nothing else frees them and the loop below must.
  EXPECT_FALSE(line->isDBRO());
  for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);

  AcDbExtents extents;
  ASSERT_EQ(Acad::eOk, open->getGeomExtents(extents));
  // The circle spans x from 8 to 12 and y from 12 to 16; the line's start brings the lower edge
  // down to 10.
  expectPoint(AcGePoint3d(8, 10, 0), extents.minPoint(), "extents min");
  expectPoint(AcGePoint3d(12, 16, 0), extents.maxPoint(), "extents max");
  open->close();

  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(record, block, AcDb::kForRead));
  AcDbObjectIdArray refs;
  // The record can list the references that insert it; the one added above is the only one.
  record->getBlockReferenceIds(refs);
  ASSERT_EQ(1, refs.length());
  EXPECT_EQ(refId, refs[0]);
  EXPECT_FALSE(record->hasAttributeDefinitions());
  record->close();
}

TEST_F(BlockGeometry, StretchedReferenceExplodesCirclesIntoEllipsesAndMirrorsAsNegativeScale) {
  const AcDbObjectId block = makeBlock();
  AcDbBlockReference ref(AcGePoint3d(0, 0, 0), block);
  ref.setScaleFactors(AcGeScale3d(2, 1, 1));
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(Acad::eOk, ref.explode(pieces));
  ASSERT_EQ(2, pieces.length());
  // A 2:1 stretch turns the circle into an ellipse, even for a reference that was never added to a
  // database.
  EXPECT_STREQ("AcDbEllipse", static_cast<AcDbEntity*>(pieces[1])->isA()->name());
  for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);

  AcDbBlockReference mirrored(AcGePoint3d(5, 0, 0), block);
  ASSERT_EQ(Acad::eOk,
            mirrored.transformBy(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)))));
  expectPoint(AcGePoint3d(-5, 0, 0), mirrored.position(), "mirrored position");
  EXPECT_TRUE(mirrored.normal().isEqualTo(AcGeVector3d(0, 0, 1)));
  // The mirror is kept as a negative x scale, with the normal and rotation unchanged, rather than
  // as a flipped normal.
  EXPECT_NEAR(-1.0, mirrored.scaleFactors().sx, kTol);
  EXPECT_NEAR(1.0, mirrored.scaleFactors().sy, kTol);
  EXPECT_NEAR(0.0, mirrored.rotation(), kTol);
  const AcGePoint3d tip = mirrored.blockTransform() * AcGePoint3d(1, 0, 0);
  // The block point (1, 0) is scaled to (-1, 0) and then moved by -5.
  expectPoint(AcGePoint3d(-6, 0, 0), tip, "block point through the new transform");
}

TEST_F(BlockGeometry, AttributesFromDefinitionsFollowTheReference) {
  const AcDbObjectId block = makeBlock();
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(record, block, AcDb::kForWrite));
  auto* definition = new AcDbAttributeDefinition(AcGePoint3d(1, 1, 0), "默认", "TAG", "Prompt");
  definition->setHeight(0.5);
  // A tag may not contain a space; the refused call leaves "TAG" in place, as the attribute shows
  // below.
  EXPECT_EQ(Acad::eInvalidInput, definition->setTag("A B"));
  ASSERT_EQ(Acad::eOk, record->appendAcDbEntity(definition));
  EXPECT_TRUE(record->hasAttributeDefinitions());
  definition->close();
  record->close();

  auto* ref = new AcDbBlockReference(AcGePoint3d(10, 0, 0), block);
  ref->setScaleFactors(AcGeScale3d(2, 2, 2));
  const AcDbObjectId refId = add(ref);
  ASSERT_EQ(Acad::eOk, acdbOpenObject(ref, refId, AcDb::kForWrite));
  auto* attribute = new AcDbAttribute;
  ASSERT_EQ(Acad::eOk, attribute->setAttributeFromBlock(definition, ref->blockTransform()));
  AcDbObjectId attId;
  ASSERT_EQ(Acad::eOk, ref->appendAttribute(attId, attribute));
  // Closed here because an object open for write cannot be opened again, and the test reopens it
  // by id later.
  attribute->close();
  // (1, 1) is doubled and moved by 10 along x; the height grows from 0.5 to 1 in the same way.
  expectPoint(AcGePoint3d(12, 2, 0), attribute->position(), "placed by the block transform");
  EXPECT_NEAR(1.0, attribute->height(), kTol);
  EXPECT_STREQ("TAG", attribute->tagConst());

  ASSERT_EQ(Acad::eOk, ref->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0))));
  AcDbObjectIterator* it = ref->attributeIterator();
  ASSERT_FALSE(it->done());
  EXPECT_EQ(attId, it->objectId());
  // The caller owns the iterator.
  delete it;
  ref->close();
  AcDbAttribute* moved = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(moved, attId, AcDb::kForRead));
  // Only the reference was transformed, yet the attribute went from (12, 2) to (12, 7) with it.
  expectPoint(AcGePoint3d(12, 7, 0), moved->position(), "moved with its reference");
  EXPECT_EQ(refId, moved->ownerId());
  moved->close();
}

TEST(Explode, PolylineIntoLinesAndArcs) {
  AcDbPolyline* pl = hook();
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(Acad::eOk, pl->explode(pieces));
  ASSERT_EQ(2, pieces.length());
  auto* arc = AcDbArc::cast(static_cast<AcDbEntity*>(pieces[1]));
  ASSERT_NE(nullptr, arc);
  // With a bulge of 1 the chord is a diameter, so the centre is the middle of (10, 0) and (10,
  // 10).
  expectPoint(AcGePoint3d(10, 5, 0), arc->center(), "arc centre");
  EXPECT_NEAR(5.0, arc->radius(), kTol);
  AcGePoint3d start;
  arc->getStartPoint(start);
  expectPoint(AcGePoint3d(10, 0, 0), start, "counterclockwise from the segment start");
  EXPECT_STREQ("AcDbLine", static_cast<AcDbEntity*>(pieces[0])->isA()->name());
  for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);

  AcDbExtents extents;
  ASSERT_EQ(Acad::eOk, pl->getGeomExtents(extents));
  expectPoint(AcGePoint3d(0, 0, 0), extents.minPoint(), "min");
  // The vertices reach only x = 10; the arc's centre plus its radius gives 15.
  expectPoint(AcGePoint3d(15, 10, 0), extents.maxPoint(), "max, the arc's bulge included");
  delete pl;
}

TEST(Intersections, CurvesMeetWithAndWithoutExtension) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
  AcDbCircle circle(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
  AcGePoint3dArray points;
  ASSERT_EQ(Acad::eOk, line.intersectWith(&circle, AcDb::kOnBothOperands, points));
  // The circle crosses the x axis at 3 and 7, and the segment ends at 4. Extending the line, as
  // done next, brings in 7 as well.
  ASSERT_EQ(1, points.length());
  expectPoint(AcGePoint3d(3, 0, 0), points[0], "within the segment");
  // intersectWith adds to the array, so earlier results must be cleared or the next count would
  // include them.
  points.removeAll();
  ASSERT_EQ(Acad::eOk, line.intersectWith(&circle, AcDb::kExtendThis, points));
  EXPECT_EQ(2, points.length()) << "the line extended";

  AcDbPolyline* pl = hook();
  AcDbLine vertical(AcGePoint3d(12, -10, 0), AcGePoint3d(12, 20, 0));
  points.removeAll();
  ASSERT_EQ(Acad::eOk, pl->intersectWith(&vertical, AcDb::kOnBothOperands, points));
  ASSERT_EQ(2, points.length());
  // x = 12 passes 2 from the arc's centre, so the crossings lie sqrt(25 - 4) above and below y =
  // 5. The absolute value accepts either one first.
  EXPECT_NEAR(std::sqrt(21.0), std::fabs(points[0].y - 5), 1e-7);
  delete pl;

  AcDbLine high(AcGePoint3d(0, 1, 5), AcGePoint3d(4, 1, 5));
  AcDbLine low(AcGePoint3d(2, -3, 0), AcGePoint3d(2, 3, 0));
  points.removeAll();
  ASSERT_EQ(Acad::eOk, high.intersectWith(&low, AcDb::kOnBothOperands, points));
  EXPECT_EQ(0, points.length()) << "they do not meet in space";
  ASSERT_EQ(Acad::eOk, high.intersectWith(&low, AcDb::kOnBothOperands,
                                          AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1)), points));
  // Projected onto the plane z = 0 the lines cross at (2, 1); the point returned keeps the height
  // of the line that was asked, z = 5.
  ASSERT_EQ(1, points.length());
  expectPoint(AcGePoint3d(2, 1, 5), points[0], "seen from above, on this line");
  AcDbPoint dot;
  EXPECT_EQ(Acad::eNotApplicable, line.intersectWith(&dot, AcDb::kOnBothOperands, points));
}

// A closed polyline at an elevation, one vertex repeated: the points come segment by segment, a corner once.
TEST(Intersections, PolylinesMeetAlongTheirSegmentsInOrder) {
  AcDbPolyline square;
  // The repeated (10, 0) makes a segment of no length, which must add no point of its own.
  const double corners[][2] = {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (unsigned int i = 0; i < 5; ++i) square.addVertexAt(i, AcGePoint2d(corners[i][0], corners[i][1]));
  square.setClosed(true);
  square.setElevation(2);
  AcDbLine across(AcGePoint3d(5, 15, 2), AcGePoint3d(5, -5, 2));
  AcGePoint3dArray points;
  ASSERT_EQ(Acad::eOk, square.intersectWith(&across, AcDb::kOnBothOperands, points));
  ASSERT_EQ(2, points.length());
  // The order follows the square's segments, bottom edge before top, although the line across runs
  // from top to bottom.
  expectPoint(AcGePoint3d(5, 0, 2), points[0], "the first segment first");
  expectPoint(AcGePoint3d(5, 10, 2), points[1], "then the top");
  AcDbLine throughCorner(AcGePoint3d(5, 15, 2), AcGePoint3d(15, 5, 2));
  points.removeAll();
  ASSERT_EQ(Acad::eOk, across.intersectWith(&square, AcDb::kOnBothOperands, points));
  EXPECT_EQ(2, points.length()) << "asked the other way";
  points.removeAll();
  ASSERT_EQ(Acad::eOk, square.intersectWith(&throughCorner, AcDb::kOnBothOperands, points));
  // The line x + y = 20 touches the square only at (10, 10), where the right and top edges both
  // find it.
  ASSERT_EQ(1, points.length()) << "both segments meet it at the corner";
  expectPoint(AcGePoint3d(10, 10, 2), points[0], "the corner");
}

TEST(Extents, GrowByPointsAndBoxes) {
  AcDbExtents extents;
  extents.addPoint(AcGePoint3d(1, 2, 3));
  extents.addPoint(AcGePoint3d(-1, 5, 0));
  AcDbExtents other(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 1, 1));
  extents.addExt(other);
  extents.addExt(AcDbExtents());  // an empty box adds nothing
  // Each coordinate grows on its own: the two points span (-1, 2, 0) to (1, 5, 3), and the box
  // pulls y down to 0 and x up to 4.
  expectPoint(AcGePoint3d(-1, 0, 0), extents.minPoint(), "min");
  expectPoint(AcGePoint3d(4, 5, 3), extents.maxPoint(), "max");
  // A minimum above the maximum is refused.
  EXPECT_EQ(Acad::eInvalidExtents, other.set(AcGePoint3d(1, 1, 1), AcGePoint3d(0, 0, 0)));
}

}  // namespace
