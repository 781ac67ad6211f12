// Tests of CGeo: angle normalising, turns and acute angles, point tests, areas, list helpers, coordinate
// conversion and the conversion of drawing curves (mirrored arcs included) to geometric curves.
#include <gtest/gtest.h>

#include <dbapserv.h>
#include <dbelipse.h>
#include <dbents.h>
#include <dbpl.h>
#include <dbspline.h>
#include <gecomp3d.h>
#include <geell3d.h>
#include <geintrvl.h>
#include <genurb3d.h>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Geo.h"

namespace {

const double kPi = 3.14159265358979323846;
// Used for angles, areas and 2D coordinates. ExpectPoint has its own looser 1e-7, because points
// on converted curves gather more rounding.
const double kEps = 1e-9;

// Appends one point at a time, so that a test can write its input as a braced list and still pass
// the array type that CGeo takes.
AcArray<AcGePoint3d> Points3d(const std::vector<AcGePoint3d>& pts) {
  AcArray<AcGePoint3d> out;
  for (const AcGePoint3d& p : pts) out.append(p);
  return out;
}

AcArray<AcGePoint2d> Points2d(const std::vector<AcGePoint2d>& pts) {
  AcArray<AcGePoint2d> out;
  for (const AcGePoint2d& p : pts) out.append(p);
  return out;
}

template <class T>
AcArray<T> List(const std::vector<T>& values) {
  AcArray<T> out;
  for (const T& v : values) out.append(v);
  return out;
}

// Copies the list into a std::vector, so that one EXPECT_EQ compares length, order and values and
// prints both lists when they differ.
template <class T>
std::vector<T> Values(const AcArray<T>& list) {
  return std::vector<T>(list.begin(), list.end());
}

// Checks each axis by itself, so a point may be off by up to tol on all three at once. A NaN
// coordinate fails, since it is near nothing.
void ExpectPoint(const AcGePoint3d& expected, const AcGePoint3d& actual, double tol = 1e-7) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

// Measures the length of the difference, so a vector of the right direction but the wrong length
// fails too. GetNormal is therefore held to unit vectors.
void ExpectVector(const AcGeVector3d& expected, const AcGeVector3d& actual) {
  EXPECT_LT((expected - actual).length(), 1e-9) << actual.x << "," << actual.y << "," << actual.z;
}

// The length check comes first and must be an ASSERT: it leaves this helper before the loop could
// index past a shorter result. The calling test itself runs on.
void ExpectPoints(const std::vector<AcGePoint3d>& expected, const AcArray<AcGePoint3d>& actual) {
  ASSERT_EQ(int(expected.size()), actual.length());
  for (size_t i = 0; i < expected.size(); ++i) ExpectPoint(expected[i], actual[int(i)]);
}

// ---- Angles ----

struct NormaliserCase {
  // Each normaliser must keep the plain double(double) signature to fit in this table.
  double (*fix)(double);
  // Upper bound of the result, itself excluded: the range is [0, period).
  double period;
};

// Two conditions pin the result down: it lies in [0, period), and it differs from the input by a
// whole number of periods. For FixAngleHalfPI, -1.0 must give about 0.5708, since (-1 - 0.5708) /
// 1.5708 = -1.
TEST(CGeoAngles, NormalisersLandInTheirPeriodAndKeepTheDirection) {
  const NormaliserCase normalisers[] = {
      {CGeo::FixAngle, 2 * kPi}, {CGeo::FixAnglePI, kPi}, {CGeo::FixAngleHalfPI, kPi / 2}};
  // The tiny negative inputs guard the open upper end. In doubles -1e-17 + 2 * kPi rounds to
  // exactly 2 * kPi, so a normaliser that just adds a period would return the period itself and
  // fail the EXPECT_LT.
  const double inputs[] = {0.0,    1.0,     -1.0,   2 * kPi, -2 * kPi, 7.5 * kPi, -7.5 * kPi,
                           1e-300, -1e-300, -1e-17, 1e6,     -1e6,     1e15};
  for (const NormaliserCase& n : normalisers) {
    for (double in : inputs) {
      const double out = n.fix(in);
      EXPECT_GE(out, 0.0) << in;
      EXPECT_LT(out, n.period) << in;
      // The result differs from the input by whole periods.
      const double turns = (in - out) / n.period;
      EXPECT_NEAR(turns, std::round(turns), 1e-6) << in;
    }
  }
}

TEST(CGeoAngles, NormalisersKnownValues) {
  EXPECT_NEAR(1.5 * kPi, CGeo::FixAngle(-kPi / 2), kEps);
  // Compared exactly: a full turn has to come back as 0 and not as a value just under 2 * kPi,
  // which would mean nearly the same direction but sort at the other end.
  EXPECT_EQ(0.0, CGeo::FixAngle(2 * kPi));
  EXPECT_NEAR(kPi / 2, CGeo::FixAnglePI(1.5 * kPi), kEps);
  EXPECT_NEAR(kPi / 4, CGeo::FixAngleHalfPI(-kPi / 4), kEps);
}

// EXPECT_EQ also catches a NaN that is passed through, because NaN compares unequal to everything,
// 0.0 included.
TEST(CGeoAngles, NonFiniteAnglesGiveZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double in : {inf, -inf, nan}) {
    EXPECT_EQ(0.0, CGeo::FixAngle(in));
    EXPECT_EQ(0.0, CGeo::FixAnglePI(in));
    EXPECT_EQ(0.0, CGeo::FixAngleHalfPI(in));
    EXPECT_EQ(0.0, CGeo::FixAngleOrtho(in));
  }
}

// Quadrants are open below and closed above: kPi / 2 still belongs to the first and gives 0, while
// kPi / 2 + 0.01 gives kPi / 2. Angles are brought into one turn first, so -0.01 counts as just
// under 2 * kPi and gives 1.5 * kPi. The angle 0 gives 0 and not the start of the last quadrant.
TEST(CGeoAngles, OrthoTakesTheStartOfTheQuadrantClosedAtItsUpperEnd) {
  const struct {
    double in, out;
  } cases[] = {{0.0, 0.0},          {kPi / 2, 0.0},   {kPi / 2 + 0.01, kPi / 2},     {kPi, kPi / 2},
               {kPi + 0.01, kPi},   {1.5 * kPi, kPi}, {1.5 * kPi + 0.01, 1.5 * kPi}, {-0.01, 1.5 * kPi},
               {2 * kPi + 0.1, 0.0}};
  for (const auto& c : cases) EXPECT_NEAR(c.out, CGeo::FixAngleOrtho(c.in), kEps) << c.in;
}

// The walk goes from o to x and then to next, seen with Z up, so 1 stands for a counter-clockwise
// turn. The last two cases both have a zero cross product: going straight on to (2,0) counts as 1,
// doubling back to (-1,0) as 0. The sign of the cross product alone can't tell them apart.
TEST(CGeoAngles, ClockWiseIsOneForLeftTurnsAndGoingOn) {
  const AcGePoint3d o(0, 0, 0), x(1, 0, 0);
  const struct {
    AcGePoint3d next;
    int expected;
  } cases[] = {{{1, 1, 0}, 1}, {{1, -1, 0}, 0}, {{2, 0, 0}, 1}, {{-1, 0, 0}, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, CGeo::ClockWise(o, x, c.next)) << c.next.x << "," << c.next.y;
}

// The three-point form measures at the middle point, between the lines o-x and x-p. For p = (2,1)
// the second line runs along (1,1), which gives 45 degrees; for (0,1) it runs along (-1,1), and
// the 135 degrees fold back to 45. A line running straight back gives 0, not kPi.
TEST(CGeoAngles, AcuteAngleBetweenLines) {
  const AcGePoint3d o(0, 0, 0), x(1, 0, 0);
  EXPECT_NEAR(kPi / 4, CGeo::Angle(o, x, AcGePoint3d(2, 1, 0)), kEps);
  EXPECT_NEAR(kPi / 4, CGeo::Angle(o, x, AcGePoint3d(0, 1, 0)), kEps);
  EXPECT_NEAR(kPi / 2, CGeo::Angle(o, x, AcGePoint3d(1, 5, 0)), kEps);
  EXPECT_NEAR(0.0, CGeo::Angle(o, x, AcGePoint3d(-3, 0, 0)), kEps);
  // Four points: the lines need not meet.
  EXPECT_NEAR(kPi / 3, CGeo::Angle(o, x, AcGePoint3d(5, 5, 0), AcGePoint3d(5 - 0.5, 5 + std::sqrt(0.75), 0)), kEps);
  // The first line has no length and so no direction; the answer is then 0 instead of an undefined
  // angle.
  EXPECT_NEAR(0.0, CGeo::Angle(o, o, AcGePoint3d(5, 5, 0), AcGePoint3d(6, 7, 0)), kEps);
}

// ---- Point tests ----

TEST(CGeoAngles, DirectionOfTwoPointsAndPolarPoints) {
  // Angles run counter-clockwise from the X axis in [0, 2 * kPi) and ignore z: from (1,1,7) to
  // (2,2,5) the offsets are 1 and 1, hence kPi / 4. To (2,0) they are 1 and -1, hence 1.75 * kPi
  // and not -kPi / 4.
  const struct {
    AcGePoint3d to;
    double angle;
  } cases[] = {
      {AcGePoint3d(3, 1, 0), 0.0},        {AcGePoint3d(2, 2, 5), kPi / 4},
      {AcGePoint3d(1, 3, 0), kPi / 2},    {AcGePoint3d(-1, 1, 0), kPi},
      {AcGePoint3d(1, -1, 0), 1.5 * kPi}, {AcGePoint3d(2, 0, 0), 1.75 * kPi},  // below the X axis: no negative angles
  };
  // The z of 7 differs from that of each target, so a result that took z into account would show.
  // For the same reason the distance handed to Polar is measured between the flattened points; the
  // 3D distance would overshoot.
  const AcGePoint3d from(1, 1, 7);
  for (const auto& c : cases) {
    EXPECT_NEAR(c.angle, CGeo::Angle(from, c.to), kEps) << c.to.x << "," << c.to.y;
    // Going back the same way from the start along that direction reaches the end point in the XY plane.
    const AcGePoint3d reached = CGeo::Polar(from, c.angle, CGeo::Pt3d2Pt2d(from).distanceTo(CGeo::Pt3d2Pt2d(c.to)));
    EXPECT_NEAR(c.to.x, reached.x, kEps);
    EXPECT_NEAR(c.to.y, reached.y, kEps);
    EXPECT_EQ(7.0, reached.z) << "the polar point keeps the base point's z";
  }
  // A negative distance goes the opposite way: from x = 1 along angle 0 by -2 ends at x = -1.
  ExpectPoint(AcGePoint3d(-1, 1, 7), CGeo::Polar(from, 0.0, -2.0));
}

// The points are sqrt(9 + 16) = 5 apart in the XY plane and sqrt(9 + 16 + 49) = sqrt(74), about
// 8.6, in space. A distance equal to the tolerance counts as the same point, so 5.0 passes in 2D
// and fails in 3D.
TEST(CGeoPoints, CompareWithToleranceInclusive) {
  const ads_point a = {0, 0, 0};
  const ads_point b = {3, 4, 7};
  EXPECT_EQ(1, CGeo::CmpSdsPt2d(a, b, 5.0));
  EXPECT_EQ(0, CGeo::CmpSdsPt2d(a, b, 4.999));
  EXPECT_EQ(0, CGeo::CmpSdsPt3d(a, b, 5.0));
  EXPECT_EQ(1, CGeo::CmpSdsPt3d(a, b, std::sqrt(74.0)));
}

// With tolerance 0 even a point exactly on the segment is refused, because its deviation of 0 is
// not below 0; callers have to pass a positive tolerance. The point (5,0,0) lies on the endless
// line but past the end b, and is refused too.
TEST(CGeoPoints, PtInLineIsStrict) {
  const AcGePoint3d a(0, 0, 0), b(4, 0, 0);
  EXPECT_EQ(0, CGeo::ptInLine(AcGePoint3d(2, 0, 0), a, b, 0.0));
  EXPECT_EQ(1, CGeo::ptInLine(AcGePoint3d(2, 0, 0), a, b, 1e-9));
  EXPECT_EQ(0, CGeo::ptInLine(AcGePoint3d(5, 0, 0), a, b, 1e-3));
  EXPECT_EQ(0, CGeo::ptInLine(AcGePoint3d(2, 1, 0), a, b, 1e-3));
}

TEST(CGeoPoints, PointInRectIsStrictAndIgnoresZ) {
  const AcDbExtents ext(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0));
  const struct {
    AcGePoint3d p;
    double tol;
    int expected;
  } cases[] = {{{5, 2, 99}, 0.0, 1},    {{10, 2, 0}, 0.0, 0},       {{5, 0, 0}, 0.0, 0},
               {{10.05, 2, 0}, 0.1, 1}, {{-0.05, 5.05, 0}, 0.1, 1}, {{5, 5.2, 0}, 0.1, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, CGeo::PointInRect(c.p, ext, c.tol)) << c.p.x << "," << c.p.y;
}

TEST(CGeoPoints, TangencyPointsFromOutsideTheCircle) {
  const AcGeCircArc3d circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0);
  AcGePoint3d t1, t2;
  // For radius 1 and distance 2 the chord through both tangency points cuts the axis at r * r / d
  // = 0.5, and their height is sqrt(1 - 0.25). The order matters: t1 is the one on the left when
  // looking from the point to the centre with the circle's normal pointing up.
  ASSERT_EQ(1, CGeo::GetTangencyPoint(circle, AcGePoint3d(2, 0, 0), t1, t2));
  ExpectPoint(AcGePoint3d(0.5, -std::sqrt(0.75), 0), t1);
  ExpectPoint(AcGePoint3d(0.5, std::sqrt(0.75), 0), t2);

  // Seen from the other side of the plane the two points trade places.
  const AcGeCircArc3d flipped(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0);
  ASSERT_EQ(1, CGeo::GetTangencyPoint(flipped, AcGePoint3d(2, 0, 0), t1, t2));
  ExpectPoint(AcGePoint3d(0.5, std::sqrt(0.75), 0), t1);
}

// The second point lies 1e-7 outside and still counts as on the circle, so the test for outside
// works with a tolerance. The centre is the extreme case: its distance is 0, which could not serve
// as a divisor.
TEST(CGeoPoints, NoTangencyPointsFromOnOrInsideTheCircle) {
  const AcGeCircArc3d circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0);
  for (const AcGePoint3d& p : {AcGePoint3d(1, 0, 0), AcGePoint3d(1 + 1e-7, 0, 0), AcGePoint3d(0, 0, 0)}) {
    // Odd, distinct starting values show that a failed call leaves both outputs as they were.
    AcGePoint3d t1(7, 7, 7), t2(8, 8, 8);
    EXPECT_EQ(0, CGeo::GetTangencyPoint(circle, p, t1, t2));
    ExpectPoint(AcGePoint3d(7, 7, 7), t1);
    ExpectPoint(AcGePoint3d(8, 8, 8), t2);
  }
}

// The mirror plane is spanned by a line and a further direction. The X axis with Z gives the plane
// y = 0, so y = 2 turns into -2.
TEST(CGeoPoints, MirrorInAPlane) {
  const AcGePoint3d p(1, 2, 3);
  ExpectPoint(AcGePoint3d(1, -2, 3),
              CGeo::Mirror(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0), p, AcGeVector3d(0, 0, 1)));
  // This overload takes a base point and a direction where the other takes two points. X and Y
  // through (0,0,1) span the plane z = 1, so z = 3 goes to 2 * 1 - 3 = -1. The direction (0,2,0)
  // shows that unit length is not required.
  ExpectPoint(AcGePoint3d(1, 2, -1),
              CGeo::Mirror(AcGePoint3d(0, 0, 1), AcGeVector3d(1, 0, 0), p, AcGeVector3d(0, 2, 0)));
  // Parallel directions span no plane: the point stays.
  ExpectPoint(p, CGeo::Mirror(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), p, AcGeVector3d(3, 0, 0)));
}

// ---- Areas and regions ----

TEST(CGeoAreas, TriangleByHeron) {
  // Sides 3, 4 and 5 give s = 6 and sqrt(6 * 3 * 2 * 1) = 6. The next triangle has base 1 and
  // height 1; its slanted third corner changes nothing.
  EXPECT_NEAR(6.0, CGeo::GetTrigonArea(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(0, 4, 0)), kEps);
  EXPECT_NEAR(0.5, CGeo::GetTrigonArea(AcGePoint2d(0, 0), AcGePoint2d(1, 0), AcGePoint2d(7, 1)), kEps);
  // Points on one line need care with this formula: rounding can push the product slightly below
  // zero, and its square root would be NaN. The exact comparison demands a true 0 here.
  EXPECT_EQ(0.0, CGeo::GetTrigonArea(AcGePoint2d(0, 0), AcGePoint2d(1, 1), AcGePoint2d(3, 3)));
  EXPECT_EQ(0.0, CGeo::GetTrigonArea(AcGePoint2d(0, 0), AcGePoint2d(0, 0), AcGePoint2d(0, 0)));
}

// The outline closes itself, so the first point is not repeated at the end. The second one runs
// clockwise and would have the signed area -6; the result is positive for either sense. Two points
// enclose nothing.
TEST(CGeoAreas, OutlineAreaIn2d) {
  EXPECT_NEAR(1.0, CGeo::GetArea(Points2d({{0, 0}, {1, 0}, {1, 1}, {0, 1}})), kEps);
  EXPECT_NEAR(6.0, CGeo::GetArea(Points2d({{0, 0}, {0, 4}, {3, 0}})), kEps);
  EXPECT_EQ(0.0, CGeo::GetArea(Points2d({{0, 0}, {5, 5}})));
}

// Neither the length of the normal nor its sense may scale or flip the result: (0,0,5) and
// (0,0,-1) both give 1.
TEST(CGeoAreas, PlanarOutlineAreaWithNormal) {
  const auto square = Points3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_NEAR(1.0, CGeo::GetArea(square, AcGeVector3d(0, 0, 1)), kEps);
  EXPECT_NEAR(1.0, CGeo::GetArea(square, AcGeVector3d(0, 0, 5)), kEps);
  EXPECT_NEAR(1.0, CGeo::GetArea(square, AcGeVector3d(0, 0, -1)), kEps);
  // Outlines in the other coordinate planes and in a tilted plane (z = y, a sqrt(2) by 1 rectangle).
  EXPECT_NEAR(2.0, CGeo::GetArea(Points3d({{3, 0, 0}, {3, 2, 0}, {3, 2, 1}, {3, 0, 1}}), AcGeVector3d(1, 0, 0)), kEps);
  EXPECT_NEAR(2.0, CGeo::GetArea(Points3d({{0, 3, 0}, {2, 3, 0}, {2, 3, 1}, {0, 3, 1}}), AcGeVector3d(0, -1, 0)), kEps);
  // The shadow of this outline on the XY plane is the unit square. Dividing its area 1 by the z
  // part of the unit normal, 1 / sqrt(2), gives the true area sqrt(2).
  EXPECT_NEAR(std::sqrt(2.0),
              CGeo::GetArea(Points3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}), AcGeVector3d(0, -1, 1)), kEps);
}

// A zero or NaN normal defines no plane. The exact comparison with 0.0 also makes sure that no NaN
// spreads into the area.
TEST(CGeoAreas, DegenerateOutlinesHaveNoArea) {
  const auto square = Points3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_EQ(0.0, CGeo::GetArea(square, AcGeVector3d(0, 0, 0)));
  EXPECT_EQ(0.0, CGeo::GetArea(square, AcGeVector3d(std::nan(""), 0, 0)));
  EXPECT_EQ(0.0, CGeo::GetArea(Points3d({{0, 0, 0}, {1, 0, 0}}), AcGeVector3d(0, 0, 1)));
}

// The edge belongs to the region: (1.0, 0.3) counts as inside. With fewer than three points the
// answer is 0, even for a point that coincides with a vertex under a tolerance of 1.0.
TEST(CGeoAreas, PointInRegion2dByTriangleFan) {
  const auto square = Points2d({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_EQ(1, CGeo::PointInRegion(AcGePoint2d(0.5, 0.5), square, 1e-9));
  EXPECT_EQ(1, CGeo::PointInRegion(AcGePoint2d(1.0, 0.3), square, 1e-9));
  EXPECT_EQ(0, CGeo::PointInRegion(AcGePoint2d(2, 2), square, 1e-9));
  EXPECT_EQ(0, CGeo::PointInRegion(AcGePoint2d(0, 0), Points2d({{0, 0}, {1, 1}}), 1.0));
}

// Unlike the 2D form this one is no test of the interior. It picks the vertex nearest to the point
// and checks only the edge that leads from the previous vertex to it.
TEST(CGeoAreas, PointInRegion3dOnTheEdgeEndingAtTheNearestPoint) {
  const auto square = Points3d({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  // Nearest to (4,0): the edge (0,0)-(4,0) ends there.
  EXPECT_EQ(1, CGeo::PointInRegion(AcGePoint3d(3, 0, 0), square, 1e-9));
  // Nearest to (0,0), index 0: the closing edge from (0,4).
  EXPECT_EQ(1, CGeo::PointInRegion(AcGePoint3d(0, 1, 0), square, 1e-9));
  // On an edge, but not the one ending at its nearest point.
  EXPECT_EQ(0, CGeo::PointInRegion(AcGePoint3d(4, 1, 0), square, 1e-9));
  // The centre is equally far from all four corners, so whichever counts as nearest, the edge
  // checked is 2 away and the answer is 0.
  EXPECT_EQ(0, CGeo::PointInRegion(AcGePoint3d(2, 2, 0), square, 1e-9));
  EXPECT_EQ(0, CGeo::PointInRegion(AcGePoint3d(0, 0, 0), Points3d({{0, 0, 0}, {1, 0, 0}}), 1.0));
}

// ---- Lists ----

TEST(CGeoLists, ExtremesAndEmptyLists) {
  EXPECT_EQ(7.5, CGeo::GetMax(List<double>({2, 7.5, -3})));
  EXPECT_EQ(-3.0, CGeo::GetMin(List<double>({2, 7.5, -3})));
  EXPECT_EQ(9, CGeo::GetMax(List<int>({-4, 9, 9, 1})));
  EXPECT_EQ(-4, CGeo::GetMin(List<int>({-4, 9, 9, 1})));
  // A single negative value shows that the search starts from the first element; starting from 0
  // would return 0 here.
  EXPECT_EQ(-2.0, CGeo::GetMax(List<double>({-2})));
  // An empty list gives 0, which can't be told from a list whose extreme really is 0. Callers who
  // care must check the length first.
  EXPECT_EQ(0.0, CGeo::GetMax(AcArray<double>()));
  EXPECT_EQ(0.0, CGeo::GetMin(AcArray<double>()));
  EXPECT_EQ(0, CGeo::GetMax(AcArray<int>()));
  EXPECT_EQ(0, CGeo::GetMin(AcArray<int>()));
}

// The list is shortened in place and the return value is its new length.
TEST(CGeoLists, DelSameKeepsFirstOccurrencesInOrder) {
  AcArray<int> ints = List<int>({3, 1, 3, 2, 1});
  EXPECT_EQ(3, CGeo::DelSame(ints));
  EXPECT_EQ(std::vector<int>({3, 1, 2}), Values(ints));

  // 1.05 and 0.95 both lie within 0.1 of the kept 1.0 and go; 2.2 is 0.2 away from 2.0 and stays.
  AcArray<double> reals = List<double>({1.0, 2.0, 1.05, 0.95, 2.2});
  EXPECT_EQ(3, CGeo::DelSame(reals, 0.1));
  EXPECT_EQ(std::vector<double>({1.0, 2.0, 2.2}), Values(reals));

  // The 3D form counts z: (1,0,5) stays beside (1,0,0), while (0,0,0.01) is close enough to the
  // first point to go.
  AcArray<AcGePoint3d> pts = Points3d({{0, 0, 0}, {1, 0, 0}, {0, 0, 0.01}, {1, 0, 5}});
  EXPECT_EQ(3, CGeo::DelSame(pts, 0.1));
  ExpectPoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 5}}, pts);

  // The 2D form looks at x and y only; the strict comparison keeps points exactly tol apart.
  AcArray<AcGePoint2d> flat = Points2d({{0, 0}, {0.1, 0}, {0, 0.05}});
  EXPECT_EQ(2, CGeo::DelSame(flat, 0.1));
  EXPECT_EQ(0.1, flat[1].x);
}

// The second argument is a flag: 0 sorts downwards, any other value tried here, 1 or 5, upwards.
// Equal values are kept, as the two 4s show.
TEST(CGeoLists, BubbleSortBothWays) {
  AcArray<double> reals = List<double>({2, 5, 1});
  CGeo::Sort(reals, 1);
  EXPECT_EQ(std::vector<double>({1, 2, 5}), Values(reals));
  CGeo::Sort(reals, 0);
  EXPECT_EQ(std::vector<double>({5, 2, 1}), Values(reals));
  AcArray<int> ints = List<int>({4, -1, 4, 0, 9, -7});
  CGeo::Sort(ints, 5);
  EXPECT_EQ(std::vector<int>({-7, -1, 0, 4, 4, 9}), Values(ints));
}

// The distances from the base are 5, 3, 1 and 9. The second point differs from the base in z
// alone, so the distance has to be the spatial one.
TEST(CGeoLists, SortPtByDistanceFromBase) {
  AcArray<AcGePoint3d> pts = Points3d({{5, 0, 0}, {0, 0, 3}, {-1, 0, 0}, {0, 9, 0}});
  CGeo::SortPt(pts, AcGePoint3d(0, 0, 0));
  ExpectPoints({{-1, 0, 0}, {0, 0, 3}, {5, 0, 0}, {0, 9, 0}}, pts);
}

// The sort key is the projection on the direction. Along X the keys are 3, -1, 0, 7 and -4, and
// the y values play no part.
TEST(CGeoLists, SortAlongADirection) {
  const std::vector<AcGePoint3d> input = {{3, 0, 0}, {-1, 5, 0}, {0, 0, 0}, {7, 1, 0}, {-4, 0, 0}};
  AcArray<AcGePoint3d> pts = Points3d(input);
  CGeo::Sort(pts, AcGeVector3d(1, 0, 0));
  ExpectPoints({{-4, 0, 0}, {-1, 5, 0}, {0, 0, 0}, {3, 0, 0}, {7, 1, 0}}, pts);

  pts = Points3d(input);
  // A negative direction reverses the order; its length of 2 has no influence.
  CGeo::Sort(pts, AcGeVector3d(-2, 0, 0));
  ExpectPoints({{7, 1, 0}, {3, 0, 0}, {0, 0, 0}, {-1, 5, 0}, {-4, 0, 0}}, pts);

  // Along the diagonal; the points off the line sort by their projections.
  AcArray<AcGePoint2d> flat = Points2d({{2, 2}, {0, 3}, {-1, -1}, {4, 0}});
  CGeo::Sort(flat, AcGeVector2d(1, 1));
  // (2,2) and (4,0) project onto the same point: their order is kept.
  const std::vector<AcGePoint2d> expected = {{-1, -1}, {0, 3}, {2, 2}, {4, 0}};
  ASSERT_EQ(4, flat.length());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(flat[i].isEqualTo(expected[size_t(i)])) << i;

  pts = Points3d(input);
  // A zero vector gives no direction to sort by, so the list must come back in its original order.
  CGeo::Sort(pts, AcGeVector3d(0, 0, 0));
  ExpectPoints(input, pts);
}

// There are two overloads: one returns the nearest point, the other returns its index and writes
// the point to its first argument. They settle ties differently, so one can't simply replace the
// other.
TEST(CGeoLists, NearPointTiesAndEmptyLists) {
  const AcGePoint3d p(1, 0, 0);
  AcGePoint3d out(9, 9, 9);
  const auto apart = Points3d({{0, 0, 0}, {5, 0, 0}});
  ExpectPoint(AcGePoint3d(0, 0, 0), CGeo::NearPoint(apart, p));
  EXPECT_EQ(0, CGeo::NearPoint(out, apart, p));
  ExpectPoint(AcGePoint3d(0, 0, 0), out);

  // Equally near: the point form keeps the first, the index form takes the last.
  const auto tie = Points3d({{0, 0, 0}, {2, 0, 0}});
  ExpectPoint(AcGePoint3d(0, 0, 0), CGeo::NearPoint(tie, p));
  EXPECT_EQ(1, CGeo::NearPoint(out, tie, p));
  ExpectPoint(AcGePoint3d(2, 0, 0), out);

  out.set(9, 9, 9);
  // With an empty list the index form returns -1 and leaves the output alone. The point form has
  // no way to report this and returns the origin, which looks like a real point.
  EXPECT_EQ(-1, CGeo::NearPoint(out, AcArray<AcGePoint3d>(), p));
  ExpectPoint(AcGePoint3d(9, 9, 9), out);
  ExpectPoint(AcGePoint3d::kOrigin, CGeo::NearPoint(AcArray<AcGePoint3d>(), p));
}

// The farthest pair is decided narrowly: (10,0.5) to (-3,0) is sqrt(169.25), just over the 13 from
// (10,0). The nearest pair is 0.5 apart. In both results the point that stands earlier in the list
// comes out first.
TEST(CGeoLists, FarthestAndNearestPairs) {
  const auto pts = Points3d({{0, 0, 0}, {10, 0, 0}, {1, 1, 0}, {10, 0.5, 0}, {-3, 0, 0}});
  AcGePoint3d a, b;
  CGeo::GetMaxDis(pts, a, b);
  ExpectPoint(AcGePoint3d(10, 0.5, 0), a);
  ExpectPoint(AcGePoint3d(-3, 0, 0), b);
  CGeo::GetMinDis(pts, a, b);
  ExpectPoint(AcGePoint3d(10, 0, 0), a);
  ExpectPoint(AcGePoint3d(10, 0.5, 0), b);

  // Too few points, or all on one spot, leave the outputs alone.
  const AcGePoint3d keepA(7, 7, 7), keepB(8, 8, 8);
  for (const auto& list : {Points3d({{1, 2, 3}}), Points3d({{1, 1, 1}, {1, 1, 1}})}) {
    a = keepA, b = keepB;
    CGeo::GetMaxDis(list, a, b);
    ExpectPoint(keepA, a);
    ExpectPoint(keepB, b);
  }
  a = keepA, b = keepB;
  CGeo::GetMinDis(Points3d({{1, 2, 3}}), a, b);
  ExpectPoint(keepA, a);
  ExpectPoint(keepB, b);
}

// The distances from the base are 3, 1, 4 and 1; of the two nearest the earlier one, (1,0,0), is
// returned.
TEST(CGeoLists, FarthestAndNearestFromBase) {
  const AcGePoint3d base(1, 1, 0);
  const auto pts = Points3d({{4, 1, 0}, {1, 0, 0}, {1, 5, 0}, {1, 2, 0}});
  ExpectPoint(AcGePoint3d(1, 5, 0), CGeo::GetMaxDis(base, pts));
  ExpectPoint(AcGePoint3d(1, 0, 0), CGeo::GetMinDis(base, pts));
  // A point lying on the base has distance 0, which does not count as farthest, so the origin
  // comes back here and not (1,1,0).
  ExpectPoint(AcGePoint3d::kOrigin, CGeo::GetMaxDis(base, Points3d({{1, 1, 0}})));
  ExpectPoint(AcGePoint3d::kOrigin, CGeo::GetMaxDis(base, AcArray<AcGePoint3d>()));
  ExpectPoint(AcGePoint3d::kOrigin, CGeo::GetMinDis(base, AcArray<AcGePoint3d>()));
}

// ---- World and user coordinates ----

class CGeoUcs : public ::testing::Test {
 protected:
  // W2U, U2W and GetNormal take no drawing as argument and read the working database. Each test
  // therefore gets a fresh one, and the former is remembered before it is replaced.
  void SetUp() override {
    previous = acdbHostApplicationServices()->workingDatabase();
    db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    // User X along world Y, user Y along world -X, origin at (10, 0, 0).
    ASSERT_EQ(Acad::eOk, db->setUcs(AcGePoint3d(10, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0)));
  }
  // Runs before the member db is destroyed, so the host is never left with a pointer to a deleted
  // drawing. It also repairs the null that some tests set.
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(previous); }

  // Only remembered in order to be put back; the fixture does not own it.
  AcDbDatabase* previous = nullptr;
  std::unique_ptr<AcDbDatabase> db;
};

// Worked through: (9,2,3) minus the origin (10,0,0) is (-1,2,3). Its dot product with user X
// (0,1,0) is 2, with user Y (-1,0,0) it is 1, and z stays 3.
TEST_F(CGeoUcs, WorldToUserAndBack) {
  ExpectPoint(AcGePoint3d(2, 1, 3), CGeo::W2U(AcGePoint3d(9, 2, 3)));
  ExpectPoint(AcGePoint3d(9, 2, 3), CGeo::U2W(AcGePoint3d(2, 1, 3)));
  const AcGePoint2d user = CGeo::W2U(AcGePoint2d(9, 2));
  EXPECT_NEAR(2.0, user.x, kEps);
  EXPECT_NEAR(1.0, user.y, kEps);
  const AcGePoint2d world = CGeo::U2W(AcGePoint2d(2, 1));
  EXPECT_NEAR(9.0, world.x, kEps);
  EXPECT_NEAR(2.0, world.y, kEps);
}

TEST_F(CGeoUcs, NormalOfThePaperSpaceUcs) {
  ExpectVector(AcGeVector3d(0, 0, 1), CGeo::GetNormal());
  // The model-space UCS set above plays no part.
  ASSERT_EQ(Acad::eOk, db->setPucs(AcGePoint3d(5, 5, 5), AcGeVector3d(0, 3, 0), AcGeVector3d(0, 0, 2)));
  // (0,3,0) x (0,0,2) is (6,0,0), which must be brought to unit length. Swapping the axes, as in
  // the next case, turns the normal round: (0,1,0) x (1,0,0) = (0,0,-1).
  ExpectVector(AcGeVector3d(1, 0, 0), CGeo::GetNormal());
  ASSERT_EQ(Acad::eOk, db->setPucs(AcGePoint3d(), AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0)));
  ExpectVector(AcGeVector3d(0, 0, -1), CGeo::GetNormal());
  // Without a working database there is no paper-space UCS to read, and world Z is the answer.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  ExpectVector(AcGeVector3d(0, 0, 1), CGeo::GetNormal());
}

// The fixture's drawing still exists with its UCS, but it is no longer the working one, so the
// points must pass through unchanged.
TEST_F(CGeoUcs, WithoutADrawingThePointIsKept) {
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  ExpectPoint(AcGePoint3d(9, 2, 3), CGeo::W2U(AcGePoint3d(9, 2, 3)));
  ExpectPoint(AcGePoint3d(2, 1, 3), CGeo::U2W(AcGePoint3d(2, 1, 3)));
}

// ---- Drawing curves ----

// The geometric curve runs where the drawing curve runs, in the same sense: same ends, and points sampled on
// either lie on the other.
void ExpectSameCurve(const AcDbCurve& db, const AcGeCurve3d& ge) {
  AcGePoint3d dbStart, dbEnd, geStart, geEnd;
  ASSERT_EQ(Acad::eOk, db.getStartPoint(dbStart));
  ASSERT_EQ(Acad::eOk, db.getEndPoint(dbEnd));
  ASSERT_TRUE(ge.hasStartPoint(geStart));
  ASSERT_TRUE(ge.hasEndPoint(geEnd));
  ExpectPoint(dbStart, geStart);
  ExpectPoint(dbEnd, geEnd);
  double from = 0, to = 0;
  ASSERT_EQ(Acad::eOk, db.getStartParam(from));
  ASSERT_EQ(Acad::eOk, db.getEndParam(to));
  AcGeInterval interval;
  ge.getInterval(interval);
  // The two curves may be parametrised differently, so points at equal fractions are not compared
  // with each other. Each sample is instead measured against the other curve. Both directions are
  // needed: a curve that covers only part of the other, or strays beyond it, could pass one of
  // them.
  for (double f : {0.2, 0.5, 0.7}) {
    AcGePoint3d onDb;
    ASSERT_EQ(Acad::eOk, db.getPointAtParam(from + f * (to - from), onDb));
    EXPECT_LT(ge.distanceTo(onDb), 1e-7) << f;
    const AcGePoint3d onGe = ge.evalPoint(interval.lowerBound() + f * (interval.upperBound() - interval.lowerBound()));
    AcGePoint3d closest;
    ASSERT_EQ(Acad::eOk, db.getClosestPointTo(onGe, closest));
    EXPECT_LT(closest.distanceTo(onGe), 1e-7) << f;
  }
}

// The converter returns a raw pointer that the caller has to delete; the unique_ptr does so at the
// end of the test.
std::unique_ptr<AcGeCurve3d> Convert(const AcDbCurve& curve) {
  return std::unique_ptr<AcGeCurve3d>(CGeo::ConvertDbCurveToGeCurve(&curve));
}

TEST(CGeoCurves, LineBecomesASegment) {
  const AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, -2, 3));
  auto ge = Convert(line);
  ASSERT_TRUE(ge);
  EXPECT_EQ(AcGe::kLineSeg3d, ge->type());
  ExpectSameCurve(line, *ge);
}

TEST(CGeoCurves, ArcsAndCirclesKeepTheirNormal) {
  // With the normal (0,0,-1) the arbitrary axis rule of AutoCAD puts the object's X axis on world
  // -X. Start angles measured from world X would then give an arc in the wrong place, which the
  // end points reveal.
  for (const AcGeVector3d& normal : {AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, -1), AcGeVector3d(1, 1, 1).normal()}) {
    const AcDbArc arc(AcGePoint3d(5, 1, 0), normal, 2.0, 0.3, 2.0);
    auto geArc = Convert(arc);
    ASSERT_TRUE(geArc);
    ASSERT_EQ(AcGe::kCircArc3d, geArc->type());
    // An arc drawn backwards about the opposite normal covers the same points, so the normal is
    // checked separately.
    EXPECT_TRUE(static_cast<AcGeCircArc3d*>(geArc.get())->normal().isEqualTo(normal));
    ExpectSameCurve(arc, *geArc);

    // An arc whose end angle lies below its start angle runs through angle 0.
    const AcDbArc across(AcGePoint3d(0, 0, 0), normal, 1.0, 5.5, 0.5);
    auto geAcross = Convert(across);
    ASSERT_TRUE(geAcross);
    ExpectSameCurve(across, *geAcross);

    const AcDbCircle circle(AcGePoint3d(-2, 3, 1), normal, 1.5);
    auto geCircle = Convert(circle);
    ASSERT_TRUE(geCircle);
    ASSERT_EQ(AcGe::kCircArc3d, geCircle->type());
    EXPECT_TRUE(static_cast<AcGeCircArc3d*>(geCircle.get())->normal().isEqualTo(normal));
    ExpectSameCurve(circle, *geCircle);
  }
}

TEST(CGeoCurves, EllipsesFullPartialAndMirrored) {
  // The last case starts at 5.0 and ends at 1.0, so it passes through parameter 0. In the mirrored
  // case the parameter runs the other way round as seen from above.
  const struct {
    AcGeVector3d normal;
    double ratio, start, end;
  } cases[] = {{{0, 0, 1}, 0.5, 0.0, 2 * kPi},
               {{0, 0, 1}, 0.5, 0.4, 2.5},
               {{0, 0, -1}, 0.3, 1.0, 5.0},
               {{0, 0, 1}, 0.6, 5.0, 1.0}};
  for (const auto& c : cases) {
    // The major axis (4,3,0) has length 5, and the minor radius is that times the ratio, such as
    // 2.5 for 0.5. The axis has to be perpendicular to the normal, which holds for both Z and -Z.
    const AcDbEllipse ellipse(AcGePoint3d(1, 2, 0), c.normal, AcGeVector3d(4, 3, 0), c.ratio, c.start, c.end);
    auto ge = Convert(ellipse);
    ASSERT_TRUE(ge);
    ASSERT_EQ(AcGe::kEllipArc3d, ge->type());
    const auto* arc = static_cast<AcGeEllipArc3d*>(ge.get());
    EXPECT_NEAR(5.0, arc->majorRadius(), kEps);
    EXPECT_NEAR(5.0 * c.ratio, arc->minorRadius(), kEps);
    ExpectSameCurve(ellipse, *ge);
  }
}

TEST(CGeoCurves, SplinesFromControlDataAndFitPoints) {
  const AcGePoint3dArray controls = Points3d({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}, {6, 1, 0}});
  // The number of knots is the number of control points plus the degree plus one: 5 + 3 + 1 = 9.
  // Fourfold knots at both ends make the curve start and end on its outer control points.
  const AcGeDoubleArray knots = List<double>({0, 0, 0, 0, 0.5, 1, 1, 1, 1});
  const AcDbSpline plain(3, false, false, false, controls, knots, AcGeDoubleArray());
  auto gePlain = Convert(plain);
  ASSERT_TRUE(gePlain);
  ASSERT_EQ(AcGe::kNurbCurve3d, gePlain->type());
  EXPECT_FALSE(static_cast<AcGeNurbCurve3d*>(gePlain.get())->isRational());
  ExpectSameCurve(plain, *gePlain);

  // A quarter of the unit circle as a rational quadratic.
  const AcDbSpline rational(2, true, false, false, Points3d({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                            List<double>({0, 0, 0, 1, 1, 1}), List<double>({1, std::sqrt(0.5), 1}));
  auto geRational = Convert(rational);
  ASSERT_TRUE(geRational);
  EXPECT_TRUE(static_cast<AcGeNurbCurve3d*>(geRational.get())->isRational());
  ExpectSameCurve(rational, *geRational);
  // Shows that the weights were taken over. With all weights equal the curve would be a parabola,
  // whose middle (0.75, 0.75) lies about 1.06 from the origin and not 1.
  EXPECT_NEAR(1.0, geRational->evalPoint(0.37).asVector().length(), 1e-9);

  // A spline made from fit points must pass on the fit points themselves as well as the shape, and
  // the converted curve has to run through each of them.
  const AcGePoint3dArray fit = Points3d({{0, 0, 0}, {2, 1, 0}, {4, -1, 0}, {6, 0, 0}});
  const AcDbSpline fitted(fit, AcGeVector3d(1, 1, 0), AcGeVector3d(1, -1, 0));
  auto geFitted = Convert(fitted);
  ASSERT_TRUE(geFitted);
  const auto* nurb = static_cast<AcGeNurbCurve3d*>(geFitted.get());
  ASSERT_TRUE(nurb->hasFitData());
  EXPECT_EQ(4, nurb->numFitPoints());
  for (const AcGePoint3d& p : fit) EXPECT_LT(geFitted->distanceTo(p), 1e-7);
  ExpectSameCurve(fitted, *geFitted);

  // A default spline has no control points to build a curve from, so the result is null; callers
  // must check for it.
  const AcDbSpline empty;
  EXPECT_EQ(nullptr, CGeo::ConvertDbCurveToGeCurve(&empty));
}

// The caller owns the polyline. Bulge i shapes the segment that starts at vertex i, and a list
// shorter than the points is filled up with 0, which means straight segments.
AcDbPolyline* MakePolyline(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges, bool closed) {
  auto* pl = new AcDbPolyline;
  for (size_t i = 0; i < pts.size(); ++i) pl->addVertexAt(unsigned(i), pts[i], i < bulges.size() ? bulges[i] : 0.0);
  pl->setClosed(closed);
  return pl;
}

TEST(CGeoCurves, PolylinesBecomeSegmentsOrComposites) {
  std::unique_ptr<AcDbPolyline> square(MakePolyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, true));
  auto geSquare = Convert(*square);
  ASSERT_TRUE(geSquare);
  ASSERT_EQ(AcGe::kCompositeCrv3d, geSquare->type());
  const auto* composite = static_cast<AcGeCompositeCurve3d*>(geSquare.get());
  // Four vertices give four segments only because the polyline is closed; the last one leads back
  // to the first vertex.
  ASSERT_EQ(4, composite->numCurves());
  AcGeVoidPointerArray parts;
  composite->getCurveList(parts);
  for (void* part : parts) EXPECT_EQ(AcGe::kLineSeg3d, static_cast<AcGeCurve3d*>(part)->type());
  ExpectSameCurve(*square, *geSquare);

  // One segment alone is returned as a plain curve and not as a composite of one, so callers have
  // to look at type() before they cast.
  std::unique_ptr<AcDbPolyline> single(MakePolyline({{1, 1}, {4, 5}}, {}, false));
  auto geSingle = Convert(*single);
  ASSERT_TRUE(geSingle);
  EXPECT_EQ(AcGe::kLineSeg3d, geSingle->type());
  ExpectSameCurve(*single, *geSingle);

  // A bulge makes an arc; mirrored polylines (normal -Z) keep their sense.
  for (const AcGeVector3d& normal : {AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, -1)}) {
    // A bulge is the tangent of a quarter of the sweep: 1.0 gives 4 * atan(1), a half circle of
    // radius 2 over the chord of 4.
    std::unique_ptr<AcDbPolyline> bulged(MakePolyline({{0, 0}, {4, 0}, {4, 3}}, {1.0, 0.0}, false));
    // The vertices stay the same in the polyline's own plane, but with the normal -Z that plane's
    // X axis is world -X, so (4,0) now lies at (-4,0). The counter-clockwise sense of a positive
    // bulge also refers to the normal.
    bulged->setNormal(normal);
    auto geBulged = Convert(*bulged);
    ASSERT_TRUE(geBulged);
    ASSERT_EQ(AcGe::kCompositeCrv3d, geBulged->type());
    ExpectSameCurve(*bulged, *geBulged);

    // A negative bulge runs clockwise about the normal: -0.5 sweeps about 106 degrees, with radius
    // 4 * 1.25 / 2 = 2.5.
    std::unique_ptr<AcDbPolyline> arcOnly(MakePolyline({{0, 0}, {4, 0}}, {-0.5}, false));
    arcOnly->setNormal(normal);
    auto geArcOnly = Convert(*arcOnly);
    ASSERT_TRUE(geArcOnly);
    EXPECT_EQ(AcGe::kCircArc3d, geArcOnly->type());
    ExpectSameCurve(*arcOnly, *geArcOnly);
  }

  // One vertex makes no segment, so there is nothing to convert. A null curve is answered the same
  // way, with null.
  std::unique_ptr<AcDbPolyline> lone(MakePolyline({{1, 1}}, {}, false));
  EXPECT_EQ(nullptr, CGeo::ConvertDbCurveToGeCurve(lone.get()));
  EXPECT_EQ(nullptr, CGeo::ConvertDbCurveToGeCurve(nullptr));
}

}  // namespace
