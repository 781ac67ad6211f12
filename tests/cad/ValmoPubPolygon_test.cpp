// Points in polygons, overlaps of point lists, detection windows and moving a wire's end vertex.
#include <gtest/gtest.h>

#include <initializer_list>

#include "DrawingTest.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"

namespace {

AcArray<AcGePoint3d> Points(std::initializer_list<std::pair<double, double>> xy) {
  AcArray<AcGePoint3d> pts;
  for (const auto& p : xy) pts.append(AcGePoint3d(p.first, p.second, 0));
  return pts;
}

// With x0 < x1 and y0 < y1 the corners run counterclockwise from the lower left. The first corner
// is not repeated, so the closing edge is implied; cases that need the repeated point spell out
// five points.
AcArray<AcGePoint3d> Square(double x0, double y0, double x1, double y1) {
  return Points({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

TEST(PtInPolyline, InsideOutsideAndBorder) {
  struct Case {
    const char* what;
    AcArray<AcGePoint3d> polygon;
    double x, y;
    // -1 means strictly inside, 0 on an edge or a vertex, and 1 outside.
    int expected;
  } cases[] = {
      {"centre", Square(0, 0, 10, 10), 5, 5, -1},
      {"right of it", Square(0, 0, 10, 10), 15, 5, 1},
      {"on an edge", Square(0, 0, 10, 10), 10, 5, 0},
      {"a vertex", Square(0, 0, 10, 10), 0, 0, 0},
      {"centre, first point repeated", Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 5, 5, -1},
      {"outside, first point repeated", Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 15, 5, 1},
      {"edge, first point repeated", Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 10, 5, 0},
      {"in the notch of an L", Points({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}), 7, 7, 1},
      {"in the foot of an L", Points({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}), 8, 2, -1},
      // Every edge has an end hidden from this point: it sees no edge to splice into, and is still outside.
      {"outside, seeing no whole edge", Points({{0, 4}, {-6, 1}, {-1, -4}, {-2, -3}, {1, -6}}), -3, -8, 1},
  };
  for (Case& c : cases) {
    // Taken before the call because the list is passed as a modifiable object. A closing point
    // added or dropped by the callee would change the length; the coordinates themselves are not
    // compared.
    const int size = c.polygon.length();
    EXPECT_EQ(c.expected, CValmoPub::PtInPolyline(c.polygon, AcGePoint3d(c.x, c.y, 0), -1.0)) << c.what;
    EXPECT_EQ(size, c.polygon.length()) << c.what << ": the caller's list is left as it was";
  }
  // The square is 10 by 10, so 100.0 is its true area. The -1.0 in the loop above stands for an
  // area that the caller does not supply, and both ways must give the same answer.
  AcArray<AcGePoint3d> square = Square(0, 0, 10, 10);
  EXPECT_EQ(-1, CValmoPub::PtInPolyline(square, AcGePoint3d(5, 5, 0), 100.0)) << "with the area given";
}

TEST(PolygonOverlap, PointsEdgesAndRelations) {
  AcArray<AcGePoint3d> a = Square(0, 0, 10, 10);
  AcArray<AcGePoint3d> far = Square(20, 0, 30, 10);
  EXPECT_EQ(0, CValmoPub::MPtVSMPolyInters(a, far, -1.0, 1)) << "disjoint";
  // The bars share only the region from (4, 4) to (6, 6), and its corners are vertices of neither
  // bar. A test of vertices alone therefore misses the overlap, and the last argument, 1 instead
  // of 0, brings in the edges.
  AcArray<AcGePoint3d> across = Square(0, 4, 10, 6);
  AcArray<AcGePoint3d> down = Square(4, 0, 6, 10);
  EXPECT_EQ(0, CValmoPub::MPtVSMPolyInters(across, down, -1.0, 0)) << "a cross: no vertex in the other";
  EXPECT_EQ(1, CValmoPub::MPtVSMPolyInters(across, down, -1.0, 1)) << "but the edges cross";
  // Here the vertices of the small square lie in the big one, so the vertex test is enough and the
  // last argument can stay 0.
  AcArray<AcGePoint3d> small = Square(2, 2, 4, 4);
  EXPECT_EQ(1, CValmoPub::MPtVSMPolyInters(small, a, -1.0, 0));

  struct Case {
    const char* what;
    AcArray<AcGePoint3d> a, b;
    // The result tells the relation of A to B: -2 apart, -1 touching only along the border, 0
    // crossing, 1 B within A, 2 A within B, 3 the same outline. The sign alone separates lists
    // that share some interior from those that do not.
    int expected;
  } cases[] = {
      {"apart", Square(0, 0, 1, 1), Square(5, 5, 6, 6), -2},
      {"A within B", Square(2, 2, 4, 4), Square(0, 0, 10, 10), 2},
      {"two points within B", Points({{2, 2}, {3, 3}}), Square(0, 0, 10, 10), 2},
      {"B within A", Square(0, 0, 10, 10), Square(2, 2, 4, 4), 1},
      {"a cross", Square(0, 4, 10, 6), Square(4, 0, 6, 10), 0},
      {"the same square", Square(0, 0, 10, 10), Square(0, 0, 10, 10), 3},
      {"sharing an edge, side by side", Square(0, 0, 10, 10), Square(10, 0, 20, 10), -1},
  };
  for (Case& c : cases) EXPECT_EQ(c.expected, CValmoPub::MPtVSMPolyIntersEx(c.a, c.b, -1.0)) << c.what;
}

TEST(DetectionWindow, CornersUnlessTheModeSaysNone) {
  AcArray<AcGePoint3d> corners;
  // Mode 2 still reports success but adds no corners, so a caller cannot take the return value 1
  // as proof that the list was filled.
  EXPECT_EQ(1, CValmoPub::makeExtentPoint(AcGePoint3d(5, 5, 2), corners, 2, 1, 2));
  EXPECT_EQ(0, corners.length());
  // The sizes 2 and 1 are half extents: around (5, 5) x runs from 3 to 7 and y from 4 to 6. The z
  // of the centre is carried over to the corners.
  EXPECT_EQ(1, CValmoPub::makeExtentPoint(AcGePoint3d(5, 5, 2), corners, 2, 1, 0));
  ASSERT_EQ(4, corners.length());
  EXPECT_TRUE(corners[0].isEqualTo(AcGePoint3d(3, 4, 2)));
  EXPECT_TRUE(corners[2].isEqualTo(AcGePoint3d(7, 6, 2)));
  AcArray<AcGePoint2d> flat;
  // The point already in the list tells appending from replacing: one plus four corners gives 5,
  // while the second conversion leaves just the 4.
  flat.append(AcGePoint2d(9, 9));
  CValmoPub::Tran3dPointListTo2d(corners, flat);
  EXPECT_EQ(5, flat.length()) << "appended";
  CValmoPub::PtArray3dTo2d(corners, flat);
  EXPECT_EQ(4, flat.length()) << "emptied first";
}

class WireEnds : public DrawingTest {
 protected:
  CString Wire(std::initializer_list<std::pair<double, double>> xy) {
    AcArray<AcGePoint3d> pts = Points(xy);
    return CValmoEnt::creatPolyLine(pts);
  }
  // A negative index counts back from the end, so -1 reads the last vertex. The polyline is closed
  // again before returning, since one left open for read would block the next move from opening it
  // for write.
  AcGePoint3d Vertex(const CString& handle, int index) {
    AcDbObjectId id;
    CValmoPub::HandleStrToObjectId(handle, id);
    AcDbPolyline* pl = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(pl, id, AcDb::kForRead));
    AcGePoint3d pt;
    // numVerts is unsigned, so the negative index wraps round in the sum and still lands right:
    // with three vertices, 3 plus -1 gives index 2.
    pl->getPointAt(index < 0 ? pl->numVerts() + index : index, pt);
    pl->close();
    return pt;
  }
};

TEST_F(WireEnds, TheNearerEndMoves) {
  const CString wire = Wire({{0, 0}, {10, 0}, {20, 0}});
  // The third argument chooses the end and the second is where it goes. (1, 0) is 1 away from the
  // start and 19 from the far end, so vertex 0 moves and the last vertex must stay.
  EXPECT_EQ(1, CValmoPub::movePolyLinePoint(wire, AcGePoint3d(-1, 1, 0), AcGePoint3d(1, 0, 0)));
  EXPECT_TRUE(Vertex(wire, 0).isEqualTo(AcGePoint3d(-1, 1, 0)));
  EXPECT_TRUE(Vertex(wire, -1).isEqualTo(AcGePoint3d(20, 0, 0)));
  // With no third point given, the end beside the new position moves: (21, 1) is about 1.4 from
  // (20, 0).
  EXPECT_EQ(1, CValmoPub::movePolyLinePoint(wire, AcGePoint3d(21, 1, 0)));
  EXPECT_TRUE(Vertex(wire, -1).isEqualTo(AcGePoint3d(21, 1, 0)));

  const CString even = Wire({{0, 0}, {10, 0}});
  EXPECT_EQ(1, CValmoPub::movePolyLinePoint(even, AcGePoint3d(5, 5, 0), AcGePoint3d(5, 0, 0)));
  EXPECT_TRUE(Vertex(even, -1).isEqualTo(AcGePoint3d(5, 5, 0))) << "equally far: the end moves";
  EXPECT_TRUE(Vertex(even, 0).isEqualTo(AcGePoint3d(0, 0, 0)));

  const AcDbObjectId line =
      CValmoEnt::CreateLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 0, 0, 256, nullptr, nullptr);
  CString lineHandle;
  CValmoPub::ObjectIdToHandleStr(line, lineHandle);
  // An entity that exists but is no polyline gets its own code, 3, and keeps its geometry, as the
  // unchanged end point shows.
  EXPECT_EQ(3, CValmoPub::movePolyLinePoint(lineHandle, AcGePoint3d(5, 5, 0)));
  AcDbLine* pLine = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pLine, line, AcDb::kForRead));
  EXPECT_TRUE(pLine->endPoint().isEqualTo(AcGePoint3d(1, 0, 0)));
  pLine->close();
  // Both handles lead to no entity and give 0: the first is valid hexadecimal that belongs to
  // nothing in the drawing, the second cannot be read as a handle at all.
  EXPECT_EQ(0, CValmoPub::movePolyLinePoint("FFFFF", AcGePoint3d()));
  EXPECT_EQ(0, CValmoPub::movePolyLinePoint("not-hex", AcGePoint3d()));
}

}  // namespace
