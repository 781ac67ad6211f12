// Entities beyond the basic curves: old-style polylines with vertex entities, splines, hatches, multi-line texts.
#include <cmath>
#include <cstring>

#include "PiConstant.h"
#include "acedads.h"
#include "acutads.h"
#include "db_fixture.h"
#include "dbhatch.h"
#include "dbmtext.h"
#include "dbspline.h"
#include "geplane.h"

namespace {

class Entities : public DbTest {};

// Follows the vertices from memory into the drawing. Before the append the iterator hands out the
// objects themselves; afterwards the vertices have ids, are opened through the polyline and name
// it as their owner.
TEST_F(Entities, TwoDPolylineVerticesEnterTheDatabaseWithIt) {
  auto* pl = new AcDb2dPolyline;
  ASSERT_EQ(Acad::eOk, pl->appendVertex(new AcDb2dVertex(AcGePoint3d(0, 0, 0))));
  // The bulge belongs to the segment that starts here: a half circle from (4,0) to (4,4) around
  // (4,2) with radius 2, which reaches x = 6.
  ASSERT_EQ(Acad::eOk, pl->appendVertex(new AcDb2dVertex(AcGePoint3d(4, 0, 0), 1.0)));
  ASSERT_EQ(Acad::eOk, pl->appendVertex(new AcDb2dVertex(AcGePoint3d(4, 4, 0))));
  pl->makeClosed();
  AcDbObjectIterator* it = pl->vertexIterator();
  int inMemory = 0;
  for (; !it->done(); it->step()) inMemory += it->entity() != nullptr ? 1 : 0;
  delete it;
  EXPECT_EQ(3, inMemory) << "handed out in memory before the polyline is in a drawing";

  const AcDbObjectId id = add(pl);
  AcDb2dPolyline* open = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(open, id, AcDb::kForWrite));
  it = open->vertexIterator();
  int count = 0;
  for (; !it->done(); it->step()) {
    AcDb2dVertex* vertex = nullptr;
    ASSERT_EQ(Acad::eOk, open->openVertex(vertex, it->objectId(), AcDb::kForRead));
    EXPECT_EQ(id, vertex->ownerId());
    vertex->close();
    ++count;
  }
  delete it;
  EXPECT_EQ(3, count);
  double end = 0, area = 0;
  open->getEndParam(end);
  // Closing adds a segment from the last vertex to the first, so three vertices give the
  // parameters 0 to 3.
  EXPECT_EQ(3.0, end);
  AcGePoint3d middle;
  // Parameter 1.5 is halfway along the second segment, the outermost point of the arc.
  ASSERT_EQ(Acad::eOk, open->getPointAtParam(1.5, middle));
  EXPECT_NEAR(6.0, middle.x, 1e-9) << "the bulge of the second vertex";
  ASSERT_EQ(Acad::eOk, open->getArea(area));
  // The triangle holds 4 · 4 / 2 = 8 and the half circle adds π · 2² / 2 = 2π.
  EXPECT_NEAR(8 + 2 * kPi, area, 1e-9);
  // The shift runs along the polyline's normal, so it must show up as elevation.
  ASSERT_EQ(Acad::eOk, open->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5))));
  EXPECT_NEAR(5.0, open->elevation(), 1e-12);
  open->close();
}

TEST(ThreeDPolyline, StraightSegmentsInSpace) {
  AcGePoint3dArray points;
  points.append(AcGePoint3d(0, 0, 0));
  points.append(AcGePoint3d(3, 4, 0));
  points.append(AcGePoint3d(3, 4, 12));
  // The segments are 5 and 12 long. Parameter 1.5 therefore lies at 5 + 6 = 11, and a point 3 up
  // the second segment has parameter 1 + 3/12 = 1.25.
  AcDb3dPolyline pl(AcDb::k3dSimplePoly, points);
  double dist = 0, param = 0;
  ASSERT_EQ(Acad::eOk, pl.getDistAtParam(1.5, dist));
  EXPECT_NEAR(11.0, dist, 1e-12);
  ASSERT_EQ(Acad::eOk, pl.getParamAtPoint(AcGePoint3d(3, 4, 3), param));
  EXPECT_NEAR(1.25, param, 1e-12);
  AcDbExtents extents;
  ASSERT_EQ(Acad::eOk, pl.getGeomExtents(extents));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(3, 4, 12)));
  AcDbVoidPtrArray pieces;
  // One line comes out for each segment, and the caller deletes them.
  ASSERT_EQ(Acad::eOk, pl.explode(pieces));
  EXPECT_EQ(2, pieces.length());
  for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);
}

TEST(Spline, FitPointsControlDataAndTransforms) {
  AcGePoint3dArray fits;
  fits.append(AcGePoint3d(0, 0, 0));
  fits.append(AcGePoint3d(1, 1, 0));
  fits.append(AcGePoint3d(2, 0, 0));
  fits.append(AcGePoint3d(3, 1, 0));
  AcDbSpline spline(fits);
  EXPECT_TRUE(spline.hasFitData());
  EXPECT_EQ(3, spline.degree());
  double param = 0;
  // The curve passes through its fit points, so each of them must have a parameter; a control
  // point need not lie on the curve.
  for (int i = 0; i < fits.length(); ++i)
    EXPECT_EQ(Acad::eOk, spline.getParamAtPoint(fits[i], param)) << "passes through fit point " << i;
  AcGePoint3d start, end;
  spline.getStartPoint(start);
  spline.getEndPoint(end);
  EXPECT_TRUE(end.isEqualTo(AcGePoint3d(3, 1, 0)));

  ASSERT_EQ(Acad::eOk, spline.transformBy(AcGeMatrix3d::scaling(AcGeScale3d(2, 1, 1))));
  spline.getEndPoint(end);
  EXPECT_NEAR(6.0, end.x, 1e-9) << "a spline takes any affine transform";

  AcGePoint3dArray points;
  points.append(AcGePoint3d(0, 0, 0));
  points.append(AcGePoint3d(1, 2, 0));
  points.append(AcGePoint3d(3, 2, 0));
  AcGeDoubleArray knots, weights;
  // The number of knots has to be points + degree + 1, here 3 + 2 + 1 = 6. Repeated three times at
  // each end, they make the curve a single quadratic Bézier from the first point to the last. The
  // empty weights fit a spline that is not rational.
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
  AcDbSpline bezier(2, false, false, false, points, knots, weights);
  AcGePoint3d mid;
  // The middle weighs the points 1/4, 1/2 and 1/4: x = 0.5 · 1 + 0.25 · 3 = 1.25 and y = 0.5 · 2 +
  // 0.25 · 2 = 1.5.
  ASSERT_EQ(Acad::eOk, bezier.getPointAtParam(0.5, mid));
  EXPECT_NEAR(1.25, mid.x, 1e-12);
  EXPECT_NEAR(1.5, mid.y, 1e-12);
  // Five knots no longer fit three points of degree 2, so the data is refused.
  knots.removeLast();
  EXPECT_EQ(Acad::eInvalidInput, bezier.setNurbsData(2, false, false, false, points, knots, weights));
}

TEST(Hatch, LoopsAreaAndMirror) {
  AcDbHatch hatch;
  AcGePoint2dArray square, hole;
  for (const auto& p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10), AcGePoint2d(0, 10)})
    square.append(p);
  for (const auto& p : {AcGePoint2d(2, 2), AcGePoint2d(4, 2), AcGePoint2d(4, 4), AcGePoint2d(2, 4)}) hole.append(p);
  AcGeDoubleArray noBulges, bulges;
  // The second vertex starts the right edge, which becomes a half circle of radius 5 bulging
  // outwards and adding 12.5π. The empty list used for the hole means straight edges.
  for (double b : {0.0, 1.0, 0.0, 0.0}) bulges.append(b);
  ASSERT_EQ(Acad::eOk, hatch.appendLoop(AcDbHatch::kExternal, square, bulges));
  ASSERT_EQ(Acad::eOk, hatch.appendLoop(AcDbHatch::kDefault, hole, noBulges));
  double area = 0;
  ASSERT_EQ(Acad::eOk, hatch.getArea(area));
  // Square plus half circle minus the hole of 2 by 2. Both loops run counter-clockwise, so the
  // hole must be recognised by lying inside and not by its direction.
  EXPECT_NEAR(100 + 12.5 * kPi - 4, area, 1e-9);

  ASSERT_EQ(Acad::eOk,
            hatch.transformBy(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)))));
  Adesk::Int32 type = 0;
  AcGePoint2dArray vertices;
  AcGeDoubleArray back;
  ASSERT_EQ(Acad::eOk, hatch.getLoopAt(0, type, vertices, back));
  // The mirror at x = 0 turns the vertex (10,0) into (-10,0) and has to reverse the sign of the
  // bulge as well; otherwise the arc would cut into the square and change the area.
  EXPECT_EQ(-10.0, vertices[1].x);
  EXPECT_EQ(-1.0, back[1]);
  ASSERT_EQ(Acad::eOk, hatch.getArea(area));
  EXPECT_NEAR(100 + 12.5 * kPi - 4, area, 1e-9) << "a mirror keeps the area";
  // Stretched unevenly, a circular arc is no longer one and a bulge cannot describe it, so the
  // hatch refuses what the spline accepts.
  EXPECT_EQ(Acad::eCannotScaleNonUniformly, hatch.transformBy(AcGeMatrix3d::scaling(AcGeScale3d(1, 2, 1))));
}

TEST_F(Entities, LongMultilineTextSurvivesAnEntityList) {
  auto* mtext = new AcDbMText;
  // The 300 letters make the text longer than one 250-byte item, "\\P" starts a new paragraph, and
  // the characters after it take more than one byte each, so a byte lost or changed on the way
  // shows up in the comparison.
  const std::string text = std::string(300, 'a') + "\\P" + "第二行";
  mtext->setContents(text.c_str());
  mtext->setLocation(AcGePoint3d(1, 2, 0));
  const AcDbObjectId id = add(mtext);
  ads_name name;
  acdbGetAdsName(name, id);
  resbuf* list = acdbEntGet(name);
  int chunks = 0;
  for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext) chunks += rb->restype == 3 ? 1 : 0;
  EXPECT_EQ(1, chunks) << "250 bytes in a 3 item, the rest in the 1 item";
  // The list goes back unaltered, so the modification has to join the 3 item and the 1 item into
  // the same text again.
  ASSERT_EQ(RTNORM, acdbEntMod(list));
  acutRelRb(list);
  ASSERT_EQ(Acad::eOk, acdbOpenObject(mtext, id, AcDb::kForRead));
  // The contents come as a string the caller releases.
  char* back = mtext->contents();
  EXPECT_EQ(text, back);
  acutDelString(back);
  // A text height of 2.5 for the first line and 5/3 of that for the step to the second. The long
  // run of letters stays one line, as no width was set to wrap it.
  EXPECT_NEAR(2.5 * (1 + 5.0 / 3.0), mtext->actualHeight(), 1e-9) << "two lines";
  mtext->close();
}

}  // namespace

TEST_F(Entities, PropertiesSetBeforeAppendingAreKept) {
  // The current colour is set to 5 so that it differs from the colour 1 given to the first line;
  // the two results then show where each colour came from.
  db->setCecolor([] {
    AcCmColor c;
    c.setColorIndex(5);
    return c;
  }());
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // Set while the line is still outside the drawing. The append may fill in what was left open,
  // such as the layer, but must not overwrite these.
  line->setColorIndex(1);
  line->setLineWeight(AcDb::kLnWt050);
  const AcDbObjectId set = add(line);
  const AcDbObjectId plain = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, set, AcDb::kForRead));
  EXPECT_EQ(1, entity->colorIndex()) << "the colour given before the append";
  EXPECT_EQ(AcDb::kLnWt050, entity->lineWeight());
  EXPECT_EQ(db->clayer(), entity->layerId()) << "the layer nobody set is the current one";
  entity->close();
  ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, plain, AcDb::kForRead));
  EXPECT_EQ(5, entity->colorIndex()) << "the drawing's current colour";
  entity->close();
}

// A reference that would make a block contain itself, directly or through another block, is refused when it is
// placed and when it is turned to another block; the blocks keep what they held, and their extents can be taken.
TEST_F(Entities, AReferenceThatWouldMakeABlockContainItselfIsRefused) {
  const AcDbObjectId inner = addBlock("INNER", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))});
  const AcDbObjectId outer = addBlock("OUTER", {new AcDbBlockReference(AcGePoint3d(5, 0, 0), inner)});
  const AcDbObjectId other = addBlock("OTHER", {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1)});
  const struct {
    const char* name;
    AcDbObjectId into, of;
  } placed[] = {{"itself", inner, inner}, {"through another", inner, outer}};
  // Both attempts place the reference in INNER: once to INNER itself, once to OUTER, which already
  // contains INNER.
  for (const auto& c : placed) {
    SCOPED_TRACE(c.name);
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(block, c.into, AcDb::kForWrite));
    auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), c.of);
    EXPECT_EQ(Acad::eSelfReference, block->appendAcDbEntity(reference));
    // Still just the line that INNER was made with: the refused reference was not added.
    EXPECT_EQ(1u, PfDbAccess::entities(block).size());
    block->close();
    // The drawing did not take the reference, so it still belongs to the test.
    delete reference;
  }
  // INNER holds a reference to OTHER: turned to OUTER, it would close a circle; to OTHER again, it is taken.
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, inner, AcDb::kForWrite));
  AcDbObjectId turnedId;
  auto* toOther = new AcDbBlockReference(AcGePoint3d(0, 0, 0), other);
  ASSERT_EQ(Acad::eOk, block->appendAcDbEntity(turnedId, toOther));
  toOther->close();
  block->close();
  AcDbBlockReference* turned = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(turned, turnedId, AcDb::kForWrite));
  EXPECT_EQ(Acad::eSelfReference, turned->setBlockTableRecord(outer));
  EXPECT_EQ(Acad::eSelfReference, turned->setBlockTableRecord(inner));
  // Both refusals must leave the reference on the block it had.
  EXPECT_EQ(other, turned->blockTableRecord());
  turned->close();
  AcDbBlockReference* placedOuter = nullptr;
  const AcDbObjectId placedId = add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), outer));
  ASSERT_EQ(Acad::eOk, acdbOpenObject(placedOuter, placedId, AcDb::kForRead));
  AcDbExtents extents;
  // Measuring goes down through the nested blocks, so it can end only if none of them contains
  // itself. INNER sits at x = 5 in OUTER, and both its line to (1,1) and OTHER's circle of radius
  // 1 reach one further, to 6.
  EXPECT_EQ(Acad::eOk, placedOuter->getGeomExtents(extents));
  EXPECT_NEAR(6.0, extents.maxPoint().x, 1e-9);
  placedOuter->close();
}
