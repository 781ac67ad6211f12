// Tests of the curve vertex readers, the copies of old-style polylines into lightweight ones and the vertex-by-
// vertex comparison of curves, on a drawing written by ezdxf with polylines of every poly type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <acedads.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include "EntityDrawingTest.h"
#include "TempDir.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"

namespace {

// Loads the drawing afresh for each test, so a test may change widths or reload the database
// without touching the others. Entities are looked up by layer name.
class CurveVertices : public EntityDrawingTest {
 protected:
  void SetUp() override {
    EntityDrawingTest::SetUp();
    LoadFixture("polylines.dxf");
  }

  // Returns the entity open for read, and the caller has to close it. If the lookup fails or the
  // entity is not a T, the expectation fails and the pointer stays null, which is why several
  // callers check it before use.
  template <class T>
  T* OpenOnLayer(const char* layer) {
    T* entity = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(entity, IdOnLayer(layer), AcDb::kForRead)) << layer;
    return entity;
  }
};

TEST_F(CurveVertices, EachPolyTypeGivesItsOwnVertices) {
  struct Case {
    const char* layer;
    bool read;
    const char* points;
  };
  const Case cases[] = {
      {"P2D_SIMPLE", true, "(0,0,0) (10,0,0) (10,10,0)"},
      {"P2D_CLOSED", true, "(0,0,0) (10,0,0) (10,10,0) (0,10,0)"},
      // curve fitting: the added vertices too
      {"P2D_FITCURVE", true, "(0,0,0) (5,-2,0) (10,0,0) (12,5,0) (10,10,0)"},
      // spline fitting: the frame's control points, not the fitted vertices
      {"P2D_QUAD", true, "(0,0,0) (5,0,0) (5,10,0) (10,10,0)"},
      {"P2D_CUBIC", true, "(0,0,0) (5,0,0) (5,10,0) (10,10,0)"},
      {"P3D_SIMPLE", true, "(0,0,0) (10,0,5) (10,10,10)"},
      {"P3D_QUAD", true, "(0,0,0) (5,0,2) (5,10,4) (10,10,6)"},
      {"P3D_CUBIC", true, "(0,0,0) (5,0,2) (5,10,4) (10,10,6)"},
      {"LW_OPEN", true, "(0,0,0) (10,0,0) (10,10,0) (0,10,0)"},
      {"LINE", true, "(0,0,0) (10,0,0)"},
      {"ARC", false, ""},
  };
  for (const Case& c : cases) {
    AcArray<AcGePoint3d> points;
    points.append(AcGePoint3d(99, 99, 99));  // emptied first
    // For the arc the call returns false and the point put in beforehand is gone as well, so a
    // failed read yields an empty list and not stale points.
    EXPECT_EQ(c.read, CValmoPub::getVertexArray(IdOnLayer(c.layer), points)) << c.layer;
    EXPECT_EQ(c.points, PointsText(points)) << c.layer;
  }
}

TEST_F(CurveVertices, SavedDrawingKeepsPolyTypesAndVertexKinds) {
  const char* layers[] = {"P2D_SIMPLE", "P2D_CLOSED", "P2D_FITCURVE", "P2D_QUAD",
                          "P2D_CUBIC",  "P3D_SIMPLE", "P3D_QUAD",     "P3D_CUBIC"};
  // The readings are taken before saving, because the reload below goes into the same database and
  // leaves nothing to compare with.
  std::vector<std::string> before;
  for (const char* layer : layers) {
    AcArray<AcGePoint3d> points;
    CValmoPub::getVertexArray(IdOnLayer(layer), points);
    before.push_back(PointsText(points));
  }
  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.HostFile("saved.dxf").c_str()));
  ASSERT_EQ(Acad::eOk, db->dxfIn(dir.HostFile("saved.dxf").c_str()));
  for (size_t i = 0; i < before.size(); ++i) {
    AcArray<AcGePoint3d> points;
    // The id is looked up by layer again after the reload instead of being kept from the first
    // loop.
    CValmoPub::getVertexArray(IdOnLayer(layers[i]), points);
    EXPECT_EQ(before[i], PointsText(points)) << layers[i];
  }
  // The points cannot show whether the poly type survived: the quadratic and the cubic polyline
  // have the same four control points. The type is therefore checked directly.
  AcDb2dPolyline* cubic = OpenOnLayer<AcDb2dPolyline>("P2D_CUBIC");
  EXPECT_EQ(AcDb::k2dCubicSplinePoly, cubic->polyType());
  cubic->close();
  AcDb2dPolyline* fitted = OpenOnLayer<AcDb2dPolyline>("P2D_FITCURVE");
  EXPECT_EQ(AcDb::k2dFitCurvePoly, fitted->polyType());
  fitted->close();
  AcDb3dPolyline* quad = OpenOnLayer<AcDb3dPolyline>("P3D_QUAD");
  EXPECT_EQ(AcDb::k3dQuadSplinePoly, quad->polyType());
  quad->close();
}

// A width goes to the vertices that carry the drawn shape: all of a curve-fitted polyline, the frame of a spline-fitted
// one; the fitted vertices of a spline are made again from the frame.
TEST_F(CurveVertices, WidthsGoToTheVerticesThatCarryThem) {
  const struct {
    const char* layer;
    // The spline rows have eight vertices: four fitted ones, which keep 0, followed by the four
    // control points, which take the width of 2.
    const char* widths;  // per vertex, in vertex order
  } cases[] = {
      {"P2D_SIMPLE", "2 2 2"},
      {"P2D_FITCURVE", "2 2 2 2 2"},
      {"P2D_CUBIC", "0 0 0 0 2 2 2 2"},
      {"P2D_QUAD", "0 0 0 0 2 2 2 2"},
  };
  for (const auto& c : cases) {
    AcDb2dPolyline* pline = nullptr;
    // Opened for write because its vertices are changed, and closed at the end of each round,
    // after the vertices have been read back.
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pline, IdOnLayer(c.layer), AcDb::kForWrite));
    EXPECT_EQ(1, CValmoEnt::Set2dPolylineWidth(pline, 2.0)) << c.layer;
    std::string widths;
    AcDbObjectIterator* it = pline->vertexIterator();
    for (; !it->done(); it->step()) {
      AcDb2dVertex* vertex = nullptr;
      ASSERT_EQ(Acad::eOk, acdbOpenObject(vertex, it->objectId(), AcDb::kForRead));
      EXPECT_EQ(vertex->startWidth(), vertex->endWidth());
      // Widths are cut to whole numbers, so 2.0 is written as 2. The equality check before it lets
      // the start width stand for both ends.
      widths += (widths.empty() ? "" : " ") + std::to_string(int(vertex->startWidth()));
      vertex->close();
    }
    // The iterator was allocated for the caller, who has to delete it; closing the polyline does
    // not release it.
    delete it;
    pline->close();
    EXPECT_EQ(c.widths, widths) << c.layer;
  }
  EXPECT_EQ(0, CValmoEnt::Set2dPolylineWidth(nullptr, 1.0));
  // Vertices that are no objects of a database cannot be reached by id.
  AcGePoint3dArray corners;
  corners.append(AcGePoint3d(0, 0, 0));
  corners.append(AcGePoint3d(1, 0, 0));
  AcDb2dPolyline loose(AcDb::k2dSimplePoly, corners);
  EXPECT_EQ(0, CValmoEnt::Set2dPolylineWidth(&loose, 1.0));
}

// Unlike getVertexArray, which accepts a line, this reader refuses lines as well as arcs. 3D
// polylines are read but have straight segments only, so their bulges are all 0.
TEST_F(CurveVertices, StructuresCarryBulgesOfPolylinesOnly) {
  struct Case {
    const char* layer;
    bool read;
    std::vector<double> bulges;
  };
  const Case cases[] = {
      {"P2D_SIMPLE", true, {0, 0.5, 0}},
      {"P2D_FITCURVE", true, {0.2, 0.1, 0.2, 0.1, 0}},
      {"P3D_CUBIC", true, {0, 0, 0, 0}},
      {"LW_RING", true, {0, 1, 0, 0, 0}},
      {"LINE", false, {}},
      {"ARC", false, {}},
  };
  for (const Case& c : cases) {
    // Opened as the common base class, since the table mixes polylines with a line and an arc.
    AcDbCurve* curve = OpenOnLayer<AcDbCurve>(c.layer);
    ASSERT_NE(nullptr, curve);
    AcArray<CURVE_VERTEX> vertices;
    EXPECT_EQ(c.read, CValmoPub::getVertexStructArray(curve, vertices)) << c.layer;
    curve->close();
    std::vector<double> bulges;
    for (int i = 0; i < vertices.length(); ++i) bulges.push_back(vertices[i].bulge);
    EXPECT_EQ(c.bulges, bulges) << c.layer;
  }
}

TEST_F(CurveVertices, EmptyLightweightPolylineHasNoVertices) {
  AcDbPolyline empty;
  AcArray<AcGePoint3d> points;
  // No vertices is a valid answer here: the call succeeds with an empty list, whereas an entity
  // that cannot be read gives false.
  EXPECT_TRUE(CValmoPub::getVertexArray(&empty, points));
  EXPECT_EQ(0, points.length());
}

TEST_F(CurveVertices, OldStylePolylinesCopyIntoLightweightOnes) {
  struct Case {
    const char* layer;
    // The expected points have z 0 even where the source rises, as P3D_SIMPLE does through 0, 5
    // and 10: a lightweight polyline keeps only x and y per vertex. Spline-fitted sources are
    // copied by their control points.
    const char* points;
    bool closed;
  };
  const Case cases[] = {
      {"P2D_SIMPLE", "(0,0,0) (10,0,0) (10,10,0)", false},
      {"P2D_CLOSED", "(0,0,0) (10,0,0) (10,10,0) (0,10,0)", true},
      {"P2D_CUBIC", "(0,0,0) (5,0,0) (5,10,0) (10,10,0)", false},
      {"P3D_SIMPLE", "(0,0,0) (10,0,0) (10,10,0)", false},
      {"P3D_QUAD", "(0,0,0) (5,0,0) (5,10,0) (10,10,0)", false},
  };
  for (const Case& c : cases) {
    AcDbPolyline target;
    AcDbCurve* source = OpenOnLayer<AcDbCurve>(c.layer);
    ASSERT_NE(nullptr, source);
    // The cast gives null for an entity of another class, so it picks the matching copy function.
    // This works only while the table holds nothing but 2D and 3D old-style polylines.
    const bool copied = AcDb2dPolyline::cast(source) ? CValmoPub::Poly2dToLWPoly(AcDb2dPolyline::cast(source), &target)
                                                     : CValmoPub::Poly3dToLWPoly(AcDb3dPolyline::cast(source), &target);
    source->close();
    EXPECT_TRUE(copied) << c.layer;
    AcArray<AcGePoint3d> points;
    CValmoPub::getVertexArray(&target, points);
    EXPECT_EQ(c.points, PointsText(points)) << c.layer;
    EXPECT_EQ(c.closed, target.isClosed()) << c.layer;
  }
  AcDbPolyline target;
  AcDb2dPolyline* simple = OpenOnLayer<AcDb2dPolyline>("P2D_SIMPLE");
  CValmoPub::Poly2dToLWPoly(simple, &target);
  simple->close();
  double bulge = 0;
  // Vertex 1 starts the segment from (10, 0) to (10, 10); its bulge of 0.5 must arrive at the same
  // index, or the arc would move to another segment.
  target.getBulgeAt(1, bulge);
  EXPECT_EQ(0.5, bulge);
}

TEST_F(CurveVertices, PolylineOutsideTheDrawingIsNotCopied) {
  // Its vertices are not in the database yet: the iterator yields them as entities.
  AcGePoint3dArray corners;
  corners.append(AcGePoint3d(0, 0, 0));
  corners.append(AcGePoint3d(1, 0, 0));
  AcDb2dPolyline loose(AcDb::k2dSimplePoly, corners);
  AcDbPolyline target;
  EXPECT_FALSE(CValmoPub::Poly2dToLWPoly(&loose, &target));
  // The refusal comes before anything is added, so the target is not left with part of the copy.
  EXPECT_EQ(0u, target.numVerts());
  AcDb3dPolyline loose3d(AcDb::k3dSimplePoly, corners);
  EXPECT_FALSE(CValmoPub::Poly3dToLWPoly(&loose3d, &target));
  AcArray<AcGePoint3d> points;
  EXPECT_FALSE(CValmoPub::getVertexArray(&loose, points));
}

// Whatever the stored direction, the result runs counterclockwise and leaves out the repeated
// closing vertex. The list is emptied by each call, as the second ring gives four points and not
// eight.
TEST_F(CurveVertices, LightweightRingGivesEachVertexOnceCounterClockwise) {
  ads_name ring;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(ring, IdOnLayer("LW_RING")));
  CValmoPub pub;
  AcArray<AcGePoint3d> points;
  EXPECT_EQ(1, pub.GetMPolyLineVertex(ring, points));
  EXPECT_EQ("(0,0,0) (10,0,0) (10,10,0) (0,10,0)", PointsText(points));
  ads_name shifted;  // clockwise in the drawing: reversed
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(shifted, IdOnLayer("LW_RING_SHIFTED")));
  EXPECT_EQ(1, pub.GetMPolyLineVertex(shifted, points));
  // The reversed ring still covers the same square but begins at (0, 10), so callers must not
  // expect a fixed first corner.
  EXPECT_EQ("(0,10,0) (0,0,0) (10,0,0) (10,10,0)", PointsText(points));
  ads_name line;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(line, IdOnLayer("LINE")));
  EXPECT_EQ(0, pub.GetMPolyLineVertex(line, points));
  // A pair of zeros names no entity. The call returns 0, and the list that held four points
  // earlier has been emptied by then.
  ads_name none = {0, 0};
  EXPECT_EQ(0, pub.GetMPolyLineVertex(none, points));
  EXPECT_EQ(0, points.length());
}

TEST_F(CurveVertices, CurvesOverlapWhenTheyRunThroughTheSameVertices) {
  struct Case {
    const char* first;
    const char* second;
    // Neither the starting vertex nor the direction matters, but being closed does. Arcs and
    // old-style 3D polylines give false even against themselves, so false does not prove that two
    // curves differ.
    bool overlap;
  };
  const Case cases[] = {
      {"LW_RING", "LW_RING_SHIFTED", true},  // the same ring from another vertex, the other way round
      {"LW_RING_SHIFTED", "LW_RING", true},
      {"LW_RING", "LW_OPEN", false},  // closed against open
      {"LINE", "LINE", true},
      {"LINE", "LW_OPEN", false},
      {"LINE", "ARC", false},
      {"ARC", "LINE", false},  // a curve of another kind overlaps nothing
      {"ARC", "ARC", false},
      {"P3D_SIMPLE", "P3D_SIMPLE", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.overlap, CValmoPub::CheckIf2CurveCompleteOverlap(IdOnLayer(c.first), IdOnLayer(c.second), 0.001))
        << c.first << " " << c.second;
  EXPECT_FALSE(CValmoPub::CheckIf2CurveCompleteOverlap(IdOnLayer("LINE"), AcDbObjectId::kNull, 0.001));
  // Both entities are closed again, whatever the answer.
  AcDbEntity* line = nullptr;
  // Opening for write fails while an entity is still open for read, so success here shows that the
  // comparisons closed the line, including the one whose second id was null.
  EXPECT_EQ(Acad::eOk, acdbOpenObject(line, IdOnLayer("LINE"), AcDb::kForWrite));
  line->close();
}

}  // namespace
