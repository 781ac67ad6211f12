// Regions from closed curves (refused for loops that cross or touch themselves), and 2D and 3D polylines split
// into polylines of their own kind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "db_fixture.h"
#include "dbelipse.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "dbregion.h"
#include "dbspline.h"

namespace {

// Feeds closed, open, flat, twisted and self-crossing curves to AcDbRegion::createFromCurves and
// compares the status, the number of regions and, for polylines and the circle, the area. It then
// splits old-style 2D and 3D polylines and measures the pieces. Loops are written as short corner
// lists that a helper turns into polylines, with bulges for arcs. Results arrive as arrays of
// untyped pointers owned by the caller, so they are cast before use and released through a shared
// helper, while the input curves stay with the test.
std::unique_ptr<AcDbPolyline> Polyline(std::initializer_list<AcGePoint3d> corners, bool closed,
                                       std::initializer_list<double> bulges = {}) {
  auto polyline = std::make_unique<AcDbPolyline>();
  unsigned int i = 0;
  for (const AcGePoint3d& p : corners) {
    // Corners without a bulge of their own get 0, a straight segment. A bulge belongs to the
    // segment that starts at its vertex, and is the tangent of a quarter of the arc's angle: 1
    // means 180 degrees.
    const double bulge = i < bulges.size() ? bulges.begin()[i] : 0.0;
    polyline->addVertexAt(i++, AcGePoint2d(p.x, p.y), bulge);
  }
  polyline->setClosed(closed);
  return polyline;
}

void deleteAll(AcDbVoidPtrArray& entities) {
  // The array holds void pointers and frees nothing itself. The cast back to AcDbEntity lets the
  // virtual destructor run; emptying the array afterwards lets it be filled again without stale
  // pointers.
  for (int i = 0; i < entities.length(); ++i) delete static_cast<AcDbEntity*>(entities[i]);
  entities.setLogicalLength(0);
}

TEST(Regions, SimpleClosedLoopsBoundRegions) {
  struct Case {
    const char* what;
    std::unique_ptr<AcDbCurve> curve;
    Acad::ErrorStatus status;
    double area;
  };
  // The ring is a right triangle, 4 * 4 / 2 = 8, closed by repeating its first corner although its
  // flag is false. Two half circles on a chord of 2 have radius 1 and together enclose pi. The
  // figure eight crosses itself at (5, 5), the touching corner (5, 0) lies on the bottom edge, and
  // the spike runs up to y = 15 and back to 12 over the same line.
  Case cases[] = {
      {"rectangle", Polyline({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, true), Acad::eOk, 50.0},
      {"ring closed by its last vertex", Polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}}, false), Acad::eOk, 8.0},
      {"two half circles", Polyline({{0, 0, 0}, {2, 0, 0}}, true, {1, 1}), Acad::eOk, M_PI},
      {"circle", std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0), Acad::eOk, M_PI},
      {"figure eight", Polyline({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, true), Acad::eInvalidInput, 0},
      {"corner touching an edge", Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 0, 0}, {0, 10, 0}}, true),
       Acad::eInvalidInput, 0},
      {"spike turning back", Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 15, 0}, {10, 12, 0}, {0, 10, 0}}, true),
       Acad::eInvalidInput, 0},
      {"open", Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false), Acad::eInvalidInput, 0},
      {"flat", Polyline({{0, 0, 0}, {10, 0, 0}}, true), Acad::eInvalidInput, 0},
  };
  for (Case& c : cases) {
    AcDbVoidPtrArray curves, regions;
    // The array only borrows the curve, which stays with the case's unique_ptr; the regions alone
    // are deleted below.
    curves.append(c.curve.get());
    EXPECT_EQ(c.status, AcDbRegion::createFromCurves(curves, regions)) << c.what;
    // This must stop the test on a mismatch, because regions[0] is read next.
    ASSERT_EQ(c.status == Acad::eOk ? 1 : 0, regions.length()) << c.what;
    if (c.status == Acad::eOk) {
      double area = 0;
      EXPECT_EQ(Acad::eOk, static_cast<AcDbRegion*>(regions[0])->getArea(area));
      EXPECT_NEAR(c.area, area, 1e-9) << c.what;
    }
    deleteAll(regions);
  }
  AcDbVoidPtrArray none, regions;
  EXPECT_EQ(Acad::eInvalidInput, AcDbRegion::createFromCurves(none, regions));
}

TEST(Regions, NonPlanarLoopsMakeNone) {
  AcGePoint3dArray corners;
  for (const AcGePoint3d& p :
       {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 5), AcGePoint3d(0, 10, 0)})
    corners.append(p);
  // The other corners lie in the plane z = 0 and only (10, 10, 5) leaves it. The loop is closed,
  // so closure is not what gets it refused.
  AcDb3dPolyline twisted(AcDb::k3dSimplePoly, corners, true);
  AcDbVoidPtrArray curves, regions;
  curves.append(&twisted);
  EXPECT_EQ(Acad::eInvalidInput, AcDbRegion::createFromCurves(curves, regions));
  EXPECT_EQ(0, regions.length());
}

TEST(Regions, ClosedSplinesBoundRegionsWhenTheyDoNotCrossThemselves) {
  struct Case {
    const char* what;
    std::initializer_list<AcGePoint3d> fit;
    Acad::ErrorStatus status;
  };
  const Case cases[] = {
      {"round", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, Acad::eOk},
      {"figure eight", {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}}, Acad::eInvalidInput},
      {"open", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, Acad::eInvalidInput},
  };
  for (const Case& c : cases) {
    AcGePoint3dArray fit;
    for (const AcGePoint3d& p : c.fit) fit.append(p);
    // A spline counts as closed here when its last fit point repeats the first; the open case
    // lacks that repeat.
    AcDbSpline spline(fit);
    AcDbVoidPtrArray curves, regions;
    curves.append(&spline);
    EXPECT_EQ(c.status, AcDbRegion::createFromCurves(curves, regions)) << c.what;
    EXPECT_EQ(c.status == Acad::eOk ? 1 : 0, regions.length()) << c.what;
    deleteAll(regions);
  }
}

class PolylineSplits : public DbTest {};

TEST_F(PolylineSplits, OldStylePolylinesSplitIntoTheirOwnKind) {
  AcGePoint3dArray corners;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)}) corners.append(p);
  AcGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(1.0);
  // The second bulge turns the segment from (10, 0) to (10, 10) into a half circle. The elevation
  // of 2.0 is why the split points and the expected ends have z = 2.
  AcDbObjectId id2d = add(new AcDb2dPolyline(AcDb::k2dSimplePoly, corners, 2.0, false, 0, 0, &bulges));
  AcDb2dPolyline* poly2d = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(poly2d, id2d, AcDb::kForRead));
  AcGePoint3dArray at;
  at.append(AcGePoint3d(5, 0, 2));
  at.append(AcGePoint3d(10, 0, 2));
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(Acad::eOk, poly2d->getSplitCurves(at, pieces));
  poly2d->close();
  // Two split points give three pieces: (0, 0) to (5, 0), (5, 0) to (10, 0), and the arc. The
  // second point falls exactly on a vertex and must not produce an empty piece.
  ASSERT_EQ(3, pieces.length());
  auto* last = AcDb2dPolyline::cast(static_cast<AcDbEntity*>(pieces[2]));
  ASSERT_NE(nullptr, last);
  AcGePoint3d start, end;
  last->getStartPoint(start);
  last->getEndPoint(end);
  EXPECT_TRUE(start.isEqualTo(AcGePoint3d(10, 0, 2)));
  EXPECT_TRUE(end.isEqualTo(AcGePoint3d(10, 10, 2)));
  double length = 0, endParam = 0;
  last->getEndParam(endParam);
  // The distance at the end parameter is the whole length: pi times radius 5, about 15.7, where a
  // straight piece would measure 10.
  last->getDistAtParam(endParam, length);
  EXPECT_NEAR(5 * M_PI, length, 1e-9);  // the half circle stays a half circle
  deleteAll(pieces);

  // The second segment now climbs from (10, 0, 0) to (10, 10, 4). Parameters count segments, so
  // 0.5 is (5, 0, 0) and 1.5 is (10, 5, 2), the ends of the middle piece.
  corners[2].z = 4;
  AcDb3dPolyline poly3d(AcDb::k3dSimplePoly, corners);
  AcGeDoubleArray params;
  params.append(0.5);
  params.append(1.5);
  ASSERT_EQ(Acad::eOk, poly3d.getSplitCurves(params, pieces));
  ASSERT_EQ(3, pieces.length());
  auto* middle = AcDb3dPolyline::cast(static_cast<AcDbEntity*>(pieces[1]));
  ASSERT_NE(nullptr, middle);
  middle->getStartPoint(start);
  middle->getEndPoint(end);
  EXPECT_TRUE(start.isEqualTo(AcGePoint3d(5, 0, 0)));
  EXPECT_TRUE(end.isEqualTo(AcGePoint3d(10, 5, 2)));
  deleteAll(pieces);
}

}  // namespace
