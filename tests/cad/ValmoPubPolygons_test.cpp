// Tests of CValmoPub's point lists, polygons and curve queries, and the point helpers they stand on.
#include <gtest/gtest.h>

#include <memory>

#include <dbelipse.h>
#include <dbents.h>
#include <dbpl.h>
#include "DrawingTest.h"
#include "ValmoPub.h"

namespace {

AcArray<AcGePoint3d> Points(std::initializer_list<AcGePoint3d> pts) {
  AcArray<AcGePoint3d> ary;
  for (const AcGePoint3d& pt : pts) ary.append(pt);
  return ary;
}

// Coordinates are cut to whole numbers and z is dropped, so this suits only lists whose points
// differ in the integer part of x or y.
std::string Text(const AcArray<AcGePoint3d>& ary) {
  std::string text;
  for (int i = 0; i < ary.length(); ++i)
    text += "(" + std::to_string(int(ary[i].x)) + "," + std::to_string(int(ary[i].y)) + ")";
  return text;
}

TEST(ValmoPubLines, CrossingOfLinesAndSegments) {
  double x = 0, y = 0;
  // The two diagonals of a square of side 2 meet in its centre, (1, 1).
  EXPECT_EQ(1, CValmoPub::JudgeCross(0, 0, 2, 2, 0, 2, 2, 0, x, y));
  EXPECT_DOUBLE_EQ(1.0, x);
  EXPECT_DOUBLE_EQ(1.0, y);
  // Both lines have the direction (1, 1), so they are parallel and there is no crossing to report.
  EXPECT_EQ(0, CValmoPub::JudgeCross(0, 0, 1, 1, 0, 1, 1, 2, x, y));
  EXPECT_EQ(0, CValmoPub::JudgeIntersect(0, 0, 1, 0, 2, -1, 2, 1, x, y));  // the lines meet beyond the first
  EXPECT_EQ(1, CValmoPub::JudgeIntersect(0, 0, 2, 0, 2, -1, 2, 1, x, y));  // meeting at an end
  EXPECT_EQ(0, CValmoPub::JudgeIntersect(0, 0, 2, 0, 1, 0, 3, 0, x, y));   // collinear never meet
  // The third point must lie between the first two. (5, 0) is on the same straight line but beyond
  // (4, 0), so it fails.
  EXPECT_TRUE(CValmoPub::IsPointAsLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(1, 0, 0)));
  EXPECT_FALSE(CValmoPub::IsPointAsLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(5, 0, 0)));
}

TEST(ValmoPubPoints, TolerancesOfTheComparisons) {
  // Only x and y are compared, as a z difference of 5 does not matter. The tolerance itself is
  // excluded: points exactly 0.001 apart count as different.
  EXPECT_EQ(1, CValmoPub::Is2PtEqualEx(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 5), 0.001));
  EXPECT_EQ(0, CValmoPub::Is2PtEqualEx(AcGePoint3d(0, 0, 0), AcGePoint3d(0.001, 0, 0), 0.001));
  const double a[3] = {0, 0, 0}, b[3] = {2e-7, 0, 0};
  EXPECT_FALSE(CValmoPub::PointEq(a, b));
  // Unlike the point comparison above, this limit is included: 0.0001 still counts as zero.
  EXPECT_TRUE(CValmoPub::IsZeroLowPrecision(0.0001));
  EXPECT_FALSE(CValmoPub::IsZeroLowPrecision(0.00011));
  // The first argument is the number of values that follow and takes no part in the comparison.
  EXPECT_EQ(5.0, CValmoPub::MaxValue(3, 1.0, 5.0, 2.0));
  EXPECT_EQ(1.0, CValmoPub::MinValue(3, 4.0, 1.0, 2.0));
  AcGePoint3d pt(1, 1, 1);
  // The vector gives only the direction and the second argument the distance. Its length of 2 is
  // ignored, so z goes from 1 to 4 and not to 7.
  CValmoPub::movePoint3d(AcGeVector3d(0, 0, 2), 3, pt);
  EXPECT_TRUE(pt.isEqualTo(AcGePoint3d(1, 1, 4)));
}

TEST(ValmoPubPolygons, AreaOrientationAndCleaning) {
  AcArray<AcGePoint3d> square = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_DOUBLE_EQ(1.0, CValmoPub::CalcMPtArea(square));
  AcArray<AcGePoint3d> same = square;
  // Flag 0 asks for counterclockwise order, which the square already has, so nothing moves. Flag 1
  // asks for clockwise and reverses the whole list, which also changes the first point from (0, 0)
  // to (0, 1).
  CValmoPub::MPointSort(same, 0);
  EXPECT_EQ(Text(square), Text(same));
  CValmoPub::MPointSort(same, 1);
  EXPECT_EQ("(0,1)(1,1)(1,0)(0,0)", Text(same));
  // The area stays positive after the reversal, so it cannot be used to tell the orientation.
  EXPECT_DOUBLE_EQ(1.0, CValmoPub::CalcMPtArea(same));

  // Only a point equal to its neighbour is dropped. The last (0, 0) repeats the first but is not
  // next to it, so a closed outline stays closed.
  AcArray<AcGePoint3d> doubled = Points({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}});
  CValmoPub::DelRedundancyPt(doubled);
  EXPECT_EQ("(0,0)(1,0)(0,0)", Text(doubled));

  int iIndex = 0;
  // The probe is 0.00001 away from the vertex at index 1, well within the tolerance of 0.001.
  AcGePoint3d probe(1, 0.00001, 0);
  EXPECT_TRUE(CValmoPub::AcGePoint3dArrayFindEx(square, probe, iIndex, 0.001, 0));
  EXPECT_EQ(1, iIndex);
  // The last argument is the index where the search starts. From 2 onwards the match at 1 is
  // passed over, and the index is set to -1 rather than left at its earlier value.
  EXPECT_FALSE(CValmoPub::AcGePoint3dArrayFindEx(square, probe, iIndex, 0.001, 2));
  EXPECT_EQ(-1, iIndex);
}

TEST(ValmoPubPolygons, PolylinesFromPointsAndFrames) {
  // Closing adds the first point again as a vertex, so three points give four. The polyline
  // belongs to no database, which leaves the caller to delete it.
  std::unique_ptr<AcDbPolyline> closed(CValmoPub::CreatePline(Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), 1));
  ASSERT_TRUE(closed);
  EXPECT_EQ(4u, closed->numVerts());
  // The last point is only 0.005 from the first, which counts as closed already, so no fourth
  // vertex is added.
  std::unique_ptr<AcDbPolyline> near(CValmoPub::CreatePline(Points({{0, 0, 0}, {1, 0, 0}, {0, 0.005, 0}}), 1));
  EXPECT_EQ(3u, near->numVerts());

  AcArray<AcGePoint3d> frame = Points({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  int iEdge = 0;
  // The second point, (10, 4), lies on the side from (10, 0) to (10, 10). Sides are numbered from
  // 1, which makes this one number 2.
  EXPECT_TRUE(CValmoPub::IsCurveTouchFrame(AcGePoint3d(5, 5, 0), AcGePoint3d(10, 4, 0), frame, iEdge));
  EXPECT_EQ(2, iEdge);
  // A frame of fewer than four points is refused, not read past its end.
  AcArray<AcGePoint3d> shortFrame = Points({{0, 0, 0}, {10, 0, 0}});
  // A value that is no side number shows that a refused frame leaves the output untouched.
  iEdge = 7;
  EXPECT_FALSE(CValmoPub::IsCurveTouchFrame(AcGePoint3d(5, 0, 0), AcGePoint3d(5, 0, 0), shortFrame, iEdge));
  EXPECT_EQ(7, iEdge);

  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  // The order is by position along the curve from its start point, here the same as rising x.
  AcArray<AcGePoint3d> onLine = Points({{9, 0, 0}, {1, 0, 0}, {5, 0, 0}});
  EXPECT_EQ(1, CValmoPub::SortPtsOnCurve(&line, onLine));
  EXPECT_EQ("(1,0)(5,0)(9,0)", Text(onLine));
}

TEST(ValmoPubPolygons, KindsOfEntities) {
  AcDbAttributeDefinition attdef;
  AcDbEllipse ellipse;
  // Kinds without a number of their own, such as the ellipse, give -1.
  EXPECT_EQ(7, CValmoPub::JudgeType(&attdef));
  EXPECT_EQ(-1, CValmoPub::JudgeType(&ellipse));
  AcDbLine line;
  AcDbPolyline pline;
  EXPECT_EQ(1, CValmoPub::JudgeType(&line));
  EXPECT_EQ(4, CValmoPub::JudgeType(&pline));
  pline.addVertexAt(0, AcGePoint2d(0, 0));
  pline.addVertexAt(1, AcGePoint2d(1, 0));
  pline.setConstantWidth(0.5);
  pline.setElevation(3.0);
  double dStart = 0, dEnd = 0, dZ = 0;
  CValmoPub::GetPlineWidth(&pline, dStart, dEnd);
  EXPECT_EQ(0.5, dStart);
  // For an entity that is not a polyline the width is overwritten with -1, so the 0.5 read just
  // before does not linger.
  CValmoPub::GetPlineWidth(&line, dStart, dEnd);
  EXPECT_EQ(-1.0, dEnd);
  CValmoPub::GetPlineElevation(&pline, dZ);
  EXPECT_EQ(3.0, dZ);
}

class ValmoPubEntityReads : public DrawingTest {};

TEST_F(ValmoPubEntityReads, ExtentsLayerColourAndIdLists) {
  AcGePoint3d ptMin, ptMax;
  const AcDbObjectId id = AddPoint(4.0);
  EXPECT_TRUE(CValmoPub::GetMinMaxPt(id, ptMin, ptMax));
  EXPECT_TRUE(ptMin.isEqualTo(AcGePoint3d(4, 0, 0)));
  EXPECT_FALSE(CValmoPub::GetMinMaxPt(AcDbObjectId(), ptMin, ptMax));

  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead));
  // Starts at a value that is no colour number, so the 7 below must have been written by the call.
  int iColor = -5;
  CValmoPub::getEntLayerColor(pEnt, iColor);
  pEnt->close();
  EXPECT_EQ(7, iColor);

  const AcDbObjectId other = AddPoint(5.0);
  // The id stands twice in the list and once in the removal list. Only its first occurrence goes,
  // leaving the other point and then the second occurrence.
  AcArray<AcDbObjectId> ids, remove;
  ids.append(id);
  ids.append(other);
  ids.append(id);
  remove.append(id);
  CValmoPub::DelSubIdArray(ids, remove);
  ASSERT_EQ(2, ids.length());
  EXPECT_EQ(other, ids[0]);
  EXPECT_EQ(id, ids[1]);
}

}  // namespace
