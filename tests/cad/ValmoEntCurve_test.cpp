// Curve points and vertices, point tests, conversions to and between polylines, cutting and merging polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include <acedads.h>
#include <dbspline.h>

#include <pfdbaccess.h>
#include "DrawingTest.h"
#include "PiConstant.h"
#include "ValmoEnt.h"
#include "ValmoPub.h"

namespace {

// Exercises the curve side of CValmoEnt: reading points, testing positions, converting between
// curve classes, and cutting or joining polylines. Tests build their input with Pline, hand it to
// the drawing through Add, run one operation and read the result back with Vertices, which Text
// turns into one comparable string. A vertex's bulge describes the segment that starts there: it
// is the tangent of a quarter of the arc's angle, so 0 is straight, 1 a half circle, and a
// positive value turns counterclockwise. Besides the geometry, the tests pin down which source
// entities survive, which are erased and which id holds the result.
struct V {
  double x, y, bulge;
};

class EntCurve : public DrawingTest {
 protected:
  // The 1 asks for the entity to be closed after it is appended, so only the id may be used from
  // then on. The cutting tests pass 0 instead and keep working through the pointer until they
  // close it.
  AcDbObjectId Add(AcDbEntity* pEnt) { return CValmoEnt::AddEntityToModelSpace(pEnt, 1); }

  // The polyline belongs to no database yet: the caller either deletes it or appends it to the
  // drawing.
  AcDbPolyline* Pline(std::initializer_list<V> vertices, bool closed = false) {
    AcDbPolyline* pl = new AcDbPolyline;
    for (const V& v : vertices) pl->addVertexAt(pl->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
    pl->setClosed(closed);
    return pl;
  }

  // An id that does not open as a lightweight polyline gives an empty list, which shows up as a
  // mismatch in the text comparison.
  std::vector<V> Vertices(AcDbObjectId id) {
    std::vector<V> out;
    AcDbPolyline* pl = nullptr;
    if (acdbOpenObject(pl, id, AcDb::kForRead) != Acad::eOk) return out;
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint2d pt;
      double bulge = 0;
      pl->getPointAt(i, pt);
      pl->getBulgeAt(i, bulge);
      out.push_back({pt.x, pt.y, bulge});
    }
    pl->close();
    return out;
  }

  std::vector<V> Vertices(const CString& handle) {
    AcDbObjectId id;
    CValmoPub::HandleStrToObjectId(handle, id);
    return Vertices(id);
  }

  // Coordinates are printed with six significant digits, so 5.0000001 reads as 5, but a tiny
  // remainder such as 1e-17 does not read as 0. A bulge appears only as " b", for example "(5,0
  // b)"; its size and sign need a check of their own.
  static std::string Text(const std::vector<V>& vertices) {
    std::string text;
    char buffer[64];
    for (const V& v : vertices) {
      snprintf(buffer, sizeof buffer, "(%g,%g%s)", v.x, v.y, std::fabs(v.bulge) > 1e-12 ? " b" : "");
      text += buffer;
    }
    return text;
  }

  int ModelSpaceCount() {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
    int count = 0;
    // The listing can contain erased entities, which must not count.
    for (const AcDbObjectId& id : PfDbAccess::entities(space)) count += id.isErased() ? 0 : 1;
    space->close();
    return count;
  }
};

TEST_F(EntCurve, PointsOfClosedPolylinesRepeatTheirFirstVertex) {
  AcDbPolyline* square = Pline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
  AcArray<AcGePoint3d> points;
  // A leftover point that tells the two calls apart. GetPolylinePoints appends, giving 1 + 4 + 1 =
  // 6 points with the closing one equal to the first vertex and not to this point;
  // GetXLinePointArray clears the list and gives 4 + 1 = 5.
  points.append(AcGePoint3d(9, 9, 9));
  EXPECT_EQ(1, CValmoEnt::GetPolylinePoints(square, points));
  ASSERT_EQ(6, points.length());
  EXPECT_TRUE(points[5].isEqualTo(AcGePoint3d(0, 0, 0))) << "the polyline's first vertex, not the list's";
  EXPECT_EQ(1, CValmoEnt::GetXLinePointArray(square, points));
  EXPECT_EQ(5, points.length()) << "emptied first";
  AcArray<CValmoVertex> vertices;
  EXPECT_EQ(1, CValmoEnt::GetPLineVertexArray(square, vertices));
  EXPECT_EQ(4, vertices.length()) << "no closing repeat";
  delete square;

  AcGePoint3dArray fit;
  fit.append(AcGePoint3d(0, 0, 0));
  fit.append(AcGePoint3d(5, 5, 0));
  fit.append(AcGePoint3d(10, 0, 0));
  AcDbSpline spline(fit);
  // Makes sure the list is not empty beforehand: a spline is refused with 0, but the list is
  // cleared all the same.
  points.append(AcGePoint3d());
  EXPECT_EQ(0, CValmoEnt::GetXLinePointArray(&spline, points));
  EXPECT_EQ(0, points.length());

  AcDbLine line(AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0));
  AcArray<AcGePoint2d> flat;
  EXPECT_EQ(1, CValmoEnt::GetXLinePointArray(&line, flat));
  ASSERT_EQ(2, flat.length());
  EXPECT_EQ(AcGePoint2d(3, 4), flat[1]);
}

TEST_F(EntCurve, PointTests) {
  // For the segment from (0,0) to (10,0), the result is 1 at the start, 2 at the end, 3 between
  // them and 0 off the line. With extend set, 4 means beyond the end and 5 before the start. The
  // point at y 0.00005 still counts as the start, so the comparison has a tolerance, while (5,1)
  // stays 0 even when extended.
  struct Case {
    double x, y;
    int extend, expected;
  } cases[] = {
      {5, 0, 0, 3}, {12, 0, 0, 0}, {12, 0, 1, 4}, {-2, 0, 1, 5}, {0, 0.00005, 0, 1}, {10, 0, 0, 2}, {5, 1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, CValmoEnt::JudgePointOnLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0),
                                                      AcGePoint3d(c.x, c.y, 0), c.extend))
        << c.x << "," << c.y << " extend " << c.extend;

  // A middle vertex is redundant only if dropping it leaves the shape as it was. It lies on the
  // straight line in both calls, but in the second its bulge of 1 would be lost.
  EXPECT_EQ(
      1, CValmoEnt::JudgeIsRedundantPoint(CValmoVertex(AcGePoint3d(0, 0, 0), 0), CValmoVertex(AcGePoint3d(5, 0, 0), 0),
                                          CValmoVertex(AcGePoint3d(10, 0, 0), 0)));
  EXPECT_EQ(
      0, CValmoEnt::JudgeIsRedundantPoint(CValmoVertex(AcGePoint3d(0, 0, 0), 0), CValmoVertex(AcGePoint3d(5, 0, 0), 1),
                                          CValmoVertex(AcGePoint3d(10, 0, 0), 0)))
      << "the middle vertex starts an arc";

  // The second segment is a half circle around (10,5) with radius 5. It turns counterclockwise
  // from (10,0) to (10,10) and so passes through (15,5); the z of 3 in the query is ignored.
  AcDbPolyline* hook = Pline({{0, 0, 0}, {10, 0, 1}, {10, 10, 0}});
  EXPECT_EQ(1, CValmoEnt::JudgePtOnCurve(AcGePoint3d(15, 5, 3), hook)) << "on the arc, seen from above";
  EXPECT_EQ(0, CValmoEnt::JudgePtOnCurve(AcGePoint3d(5, 5, 0), hook));
  int closed = -1;
  // The return value says whether the curve could be examined; the answer itself is in the second
  // argument. An open curve therefore gives 1 with closed set to 0.
  EXPECT_EQ(1, CValmoEnt::JudgeCurveIsGeoClosed(hook, closed));
  EXPECT_EQ(0, closed);
  delete hook;
  // The ends lie 0.00001 apart, which counts as meeting although the closed flag is not set. The
  // area is the triangle 10 * 10 / 2 = 50 plus a sliver of 0.00005, well within the tolerance of
  // 1e-3.
  AcDbPolyline* loop = Pline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0.00001, 0}});
  const AcDbObjectId loopId = Add(loop);
  EXPECT_EQ(1, CValmoEnt::JudgeCurveIsGeoClosed(loopId, closed));
  EXPECT_EQ(1, closed) << "ends that meet close it";
  EXPECT_NEAR(50.0, CValmoEnt::GetCurveArea(loopId), 1e-3);
  EXPECT_EQ(0, CValmoEnt::JudgeCurveIsGeoClosed(AcDbObjectId::kNull, closed));
}

TEST_F(EntCurve, LinesArcsAndCirclesBecomePolylinesBesideThem) {
  // Expected bulges come from the arc angle: a quarter circle gives tan(90 / 4 degrees) = tan(pi /
  // 8). The arc from 3 pi / 2 to pi / 2 crosses zero, so its sweep has to be taken as pi, not -pi,
  // for a bulge of +1. A circle becomes two half circles of bulge 1 in a closed polyline.
  struct Case {
    const char* what;
    AcDbCurve* curve;
    double bulge;
    unsigned vertices;
    bool closed;
  } cases[] = {
      {"quarter arc", new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, kPi / 2), std::tan(kPi / 8), 2, false},
      {"arc over zero", new AcDbArc(AcGePoint3d(0, 0, 0), 2, 3 * kPi / 2, kPi / 2), 1.0, 2, false},
      {"line", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0)), 0.0, 2, false},
      {"circle", new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), 2), 1.0, 2, true},
  };
  for (Case& c : cases) {
    // Set before Add, which closes the curve; the new polyline has to take this colour over.
    c.curve->setColorIndex(5);
    const AcDbObjectId source = Add(c.curve);
    const AcDbObjectId made = CValmoEnt::ChangeEntToPline(source);
    ASSERT_FALSE(made.isNull()) << c.what;
    EXPECT_NE(source, made) << c.what;
    AcDbPolyline* pl = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pl, made, AcDb::kForRead)) << c.what;
    double bulge = 0;
    pl->getBulgeAt(0, bulge);
    EXPECT_NEAR(c.bulge, bulge, 1e-12) << c.what;
    EXPECT_EQ(c.vertices, pl->numVerts()) << c.what;
    EXPECT_EQ(c.closed, pl->isClosed()) << c.what;
    EXPECT_EQ(5, pl->colorIndex()) << c.what;
    EXPECT_EQ(PfDbAccess::modelSpaceId(db), pl->ownerId()) << c.what;
    pl->close();
    EXPECT_FALSE(source.isErased()) << c.what << ": the source stays";
  }
  // A curve that is already a lightweight polyline comes back under its own id, and the unchanged
  // count shows that no copy was made.
  const AcDbObjectId pline = Add(Pline({{0, 0, 0}, {1, 0, 0}}));
  const int before = ModelSpaceCount();
  EXPECT_EQ(pline, CValmoEnt::ChangeEntToPline(pline));
  EXPECT_EQ(before, ModelSpaceCount());
}

TEST_F(EntCurve, PolylinesChangeClassInPlace) {
  const AcDbObjectId id = Add(Pline({{0, 0, 0}, {10, 0, 1}, {10, 10, 0}}));
  // The object behind the id changes class while the id stays valid, so the same id is used for
  // the rest of the test.
  ASSERT_EQ(1, CValmoEnt::ConvertPlineTo2dPline(id));
  AcDb2dPolyline* p2d = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(p2d, id, AcDb::kForRead));
  AcArray<CValmoVertex> vertices;
  EXPECT_EQ(1, CValmoEnt::GetPLineVertexArray(p2d, vertices));
  ASSERT_EQ(3, vertices.length());
  EXPECT_EQ(1.0, vertices[1].m_dBulge);
  // The reader has to be closed before the calls below, which need to open the polyline for write.
  p2d->close();
  EXPECT_EQ(0, CValmoEnt::ConvertPlineTo2dPline(id)) << "no longer a lightweight polyline";

  EXPECT_EQ(0, CValmoEnt::RemoveCurveVertexAt(id, 3)) << "past the last vertex";
  EXPECT_EQ(1, CValmoEnt::RemoveCurveVertexAt(id, 2));
  ASSERT_EQ(1, CValmoEnt::Convert2dPlineToPline(id));
  // Vertex 1 keeps its bulge although, with vertex 2 removed, no segment starts there any more.
  EXPECT_EQ("(0,0)(10,0 b)", Text(Vertices(id)));
  EXPECT_EQ(0, CValmoEnt::RemoveCurveVertexAt(id, 2));
  EXPECT_EQ(1, CValmoEnt::RemoveCurveVertexAt(id, 1));
  EXPECT_EQ("(0,0)", Text(Vertices(id)));

  AcDbObjectId last;
  // The conversions replaced the object in place, so the polyline is still the newest entity.
  EXPECT_EQ(1, CValmoEnt::GetLastEntObjectId(last));
  EXPECT_EQ(id, last);
}

TEST_F(EntCurve, VertexIndicesOfAnOldPolylineCountItsRemainingVertices) {
  const AcDbObjectId id = Add(Pline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  ASSERT_EQ(1, CValmoEnt::ConvertPlineTo2dPline(id));
  EXPECT_EQ(1, CValmoEnt::RemoveCurveVertexAt(id, 0));
  // The vertices of an old-style polyline are objects of their own, and a removed one is only
  // erased. Index 0 must skip it: the first call removes (0,0), the second (1,0), leaving (2,0)
  // and (3,0).
  EXPECT_EQ(1, CValmoEnt::RemoveCurveVertexAt(id, 0)) << "the first vertex is the one after the removed one";
  EXPECT_EQ(0, CValmoEnt::RemoveCurveVertexAt(id, 2)) << "two vertices remain";
  EXPECT_EQ(0, CValmoEnt::RemoveCurveVertexAt(id, -1));
  ASSERT_EQ(1, CValmoEnt::Convert2dPlineToPline(id));
  EXPECT_EQ("(2,0)(3,0)", Text(Vertices(id)));
}

TEST_F(EntCurve, CuttingAPolylineInTwo) {
  // With two cut points, the stretch between them belongs to neither piece. Their order must not
  // matter, whether they share a segment or not: (10,5) and (5,0) drop the corner (10,0) along
  // with the middle. With a single cut point, both pieces contain it.
  struct Case {
    const char* what;
    std::vector<AcGePoint3d> cuts;
    const char* first;
    const char* second;
  } cases[] = {
      {"in order", {AcGePoint3d(4, 0, 0), AcGePoint3d(6, 0, 0)}, "(0,0)(4,0)", "(6,0)(10,0)(10,10)"},
      {"reversed on one segment", {AcGePoint3d(6, 0, 0), AcGePoint3d(4, 0, 0)}, "(0,0)(4,0)", "(6,0)(10,0)(10,10)"},
      {"on two segments, later first", {AcGePoint3d(10, 5, 0), AcGePoint3d(5, 0, 0)}, "(0,0)(5,0)", "(10,5)(10,10)"},
      {"one cut point", {AcGePoint3d(10, 5, 0)}, "(0,0)(10,0)(10,5)", "(10,5)(10,10)"},
  };
  for (Case& c : cases) {
    AcDbPolyline* pl = Pline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    pl->setColorIndex(3);
    // The 0 leaves the polyline open, since makeTwoPolyline works on the open object and must not
    // close it.
    CValmoEnt::AddEntityToModelSpace(pl, 0);
    AcArray<AcGePoint3d> cuts;
    for (const AcGePoint3d& pt : c.cuts) cuts.append(pt);
    CString first, second;
    ASSERT_EQ(1, CValmoEnt::makeTwoPolyline(pl, cuts, first, second)) << c.what;
    EXPECT_EQ(c.first, Text(Vertices(first))) << c.what;
    EXPECT_EQ(c.second, Text(Vertices(second))) << c.what;
    EXPECT_EQ(3u, pl->numVerts()) << c.what << ": the polyline is unchanged";
    // Closing returns eOk only if the polyline is still open here.
    EXPECT_EQ(Acad::eOk, pl->close()) << c.what << ": still open for its caller";
    AcDbPolyline* piece = nullptr;
    AcDbObjectId pieceId;
    CValmoPub::HandleStrToObjectId(first, pieceId);
    ASSERT_EQ(Acad::eOk, acdbOpenObject(piece, pieceId, AcDb::kForRead));
    EXPECT_EQ(3, piece->colorIndex()) << c.what;
    piece->close();
  }
}

TEST_F(EntCurve, CutPiecesKeepArcsWidthsAndElevation) {
  AcDbPolyline* pl = Pline({{0, 0, 0}, {10, 0, 1}, {20, 0, 0}});
  pl->setWidthsAt(1, 0.5, 0.5);
  pl->setElevation(7);
  CValmoEnt::AddEntityToModelSpace(pl, 0);
  // Taken after the polyline was appended, so the comparison below notices only entities left
  // behind by the failed cut.
  const int before = ModelSpaceCount();
  AcArray<AcGePoint3d> off;
  off.append(AcGePoint3d(5, 5, 0));
  // Placeholder text that shows that a failed call leaves the output handles alone.
  CString first = "unchanged", second = "unchanged";
  EXPECT_EQ(0, CValmoEnt::makeTwoPolyline(pl, off, first, second)) << "no cut point on it";
  EXPECT_EQ(before, ModelSpaceCount()) << "and no copy of it either";
  EXPECT_EQ("unchanged", std::string(first));

  AcArray<AcGePoint3d> bottom;
  // The lowest point of the half circle from (10,0) to (20,0), which has centre (15,0) and radius
  // 5; its z matches the elevation. The cut gives (0,0), (10,0), (15,-5) and (15,-5), (20,0), with
  // a quarter arc on either side of it.
  bottom.append(AcGePoint3d(15, -5, 7));
  ASSERT_EQ(1, CValmoEnt::makeTwoPolyline(pl, bottom, first, second));
  pl->close();
  const std::vector<V> a = Vertices(first), b = Vertices(second);
  ASSERT_EQ(3u, a.size());
  ASSERT_EQ(2u, b.size());
  EXPECT_NEAR(std::tan(kPi / 8), a[1].bulge, 1e-9) << "the arc is cut into two quarter arcs";
  EXPECT_NEAR(std::tan(kPi / 8), b[0].bulge, 1e-9);
  AcDbObjectId id;
  CValmoPub::HandleStrToObjectId(second, id);
  AcDbPolyline* piece = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(piece, id, AcDb::kForRead));
  double sw = 0, ew = 0;
  piece->getWidthsAt(0, sw, ew);
  EXPECT_EQ(0.5, sw);
  EXPECT_EQ(7.0, piece->elevation());
  piece->close();
}

TEST_F(EntCurve, MergingCurvesEndToEnd) {
  const AcDbObjectId l1 = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId l2 = Add(new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0)));
  AcArray<AcDbObjectId> ids;
  ids.append(l1);
  ids.append(l2);
  // Plain lines are merged into a new polyline and stay in the drawing, unlike the polylines
  // below, where the first one takes in the others and these are erased.
  AcArray<AcDbObjectId> merged = CValmoEnt::MergerCurve(ids, 0.001);
  ASSERT_EQ(1, merged.length());
  EXPECT_EQ("(0,0)(1,0)(2,0)", Text(Vertices(merged[0]))) << "the joint once";
  EXPECT_FALSE(l1.isErased());
  EXPECT_FALSE(l2.isErased());

  // The arc and the last line touch the path end to end: they are turned, and the arc keeps its side.
  const AcDbObjectId a = Add(Pline({{0, 0, 0}, {5, 0, 0}}));
  // The path arrives at (5,0), where this piece ends, so it must be run backwards. Reversing it
  // swaps its ends and negates the bulge, from 1 to -1, which keeps the arc on the same side.
  const AcDbObjectId b = Add(Pline({{10, 0, 1}, {5, 0, 0}}));  // a half circle from (10,0) back to (5,0)
  const AcDbObjectId c = Add(Pline({{10, 5, 0}, {10, 0, 0}}));
  ids.removeAll();
  ids.append(a);
  ids.append(b);
  ids.append(c);
  merged = CValmoEnt::MergerCurve(ids, 0.001);
  ASSERT_EQ(1, merged.length());
  EXPECT_EQ(a, merged[0]);
  const std::vector<V> path = Vertices(a);
  EXPECT_EQ("(0,0)(5,0 b)(10,0)(10,5)", Text(path));
  EXPECT_NEAR(-1.0, path[1].bulge, 1e-12) << "run backwards, the half circle turns the other way";
  EXPECT_TRUE(b.isErased());
  EXPECT_TRUE(c.isErased());
}

TEST_F(EntCurve, JoiningNamesThePolylineThatHoldsTheOthers) {
  // A half circle ending where the second piece starts (given backwards) and a third piece: one polyline.
  const AcDbObjectId a = Add(Pline({{0, 0, 1}, {10, 0, 0}}));
  // Only this straight piece has to be turned, so the half circle of the first polyline keeps its
  // bulge of +1.
  const AcDbObjectId b = Add(Pline({{20, 0, 0}, {10, 0, 0}}));
  const AcDbObjectId c = Add(Pline({{20, 0, 0}, {20, 8, 0}}));
  AcDbObjectId joined;
  ASSERT_EQ(1, CValmoEnt::ConnectThreeCurves(a, b, c, joined));
  EXPECT_EQ(a, joined);
  EXPECT_EQ("(0,0 b)(10,0)(20,0)(20,8)", Text(Vertices(joined)));
  EXPECT_NEAR(1.0, Vertices(joined)[0].bulge, 1e-12) << "the arc keeps its side";
  EXPECT_TRUE(b.isErased());
  EXPECT_TRUE(c.isErased());

  // Ends apart: nothing joins, and the result says so instead of naming the last entity.
  const AcDbObjectId d = Add(Pline({{0, 50, 0}, {10, 50, 0}}));
  const AcDbObjectId e = Add(Pline({{11, 50, 0}, {20, 50, 0}}));
  // The output still holds the id from the successful join above, so the call has to clear it when
  // nothing is joined.
  EXPECT_EQ(0, CValmoEnt::ConnectTwoCurves(d, e, joined));
  EXPECT_TRUE(joined.isNull());
  EXPECT_FALSE(d.isErased());
  EXPECT_FALSE(e.isErased());
  EXPECT_EQ(0, CValmoEnt::ConnectTwoCurves(d, d, joined)) << "a polyline is not joined to itself";
  // The line starts exactly where d ends, so distance cannot be the reason for the refusal; its
  // class is.
  const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(10, 50, 0), AcGePoint3d(11, 50, 0)));
  EXPECT_EQ(0, CValmoEnt::ConnectTwoCurves(d, line, joined)) << "only polylines are joined";
  EXPECT_FALSE(line.isErased());

  ASSERT_EQ(1, CValmoEnt::GetLastEntObjectId(joined));
  EXPECT_EQ(line, joined);
}

}  // namespace
