// Curve-curve intersections: crossing, tangent, missing and overlapping lines, arcs, ellipses, NURBS and composites.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "PiConstant.h"
#include "gearc2d.h"
#include "gearc3d.h"
#include "gecint2d.h"
#include "gecint3d.h"
#include "gecomp3d.h"
#include "geell3d.h"
#include "geline3d.h"
#include "gelnsg2d.h"
#include "gelnsg3d.h"
#include "genurb3d.h"

namespace {

// Height of a unit circle at x = 0.5, and half its chord at y = 0.5: the root of 1 - 0.25, about
// 0.866.
const double kHalfRoot3 = std::sqrt(3.0) / 2;

using P = AcGePoint3d;
using CurvePtr = std::unique_ptr<AcGeCurve3d>;

CurvePtr seg(P a, P b) { return std::make_unique<AcGeLineSeg3d>(a, b); }

// Unbounded, unlike seg: the two points only fix where the line runs, so it can meet curves beyond
// them.
CurvePtr line(P a, P b) { return std::make_unique<AcGeLine3d>(a, b); }

CurvePtr circle(P c, double r) { return std::make_unique<AcGeCircArc3d>(c, AcGeVector3d::kZAxis, r); }

// Angles are in radians, counter-clockwise from the X axis as seen from +Z.
CurvePtr arc(P c, double r, double start, double end) {
  return std::make_unique<AcGeCircArc3d>(c, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, r, start, end);
}

// A quadratic whose end knots are repeated three times, so it starts at the first control point
// and ends at the last. It works out to x = 2t, y = 4t(1 - t): the middle control point at height
// 2 is not reached, and the peak is (1,1,0) at t = 0.5.
CurvePtr archCurve() {
  AcGeDoubleArray knots;
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
  AcGePoint3dArray points;
  points.append(P(0, 0, 0));
  points.append(P(1, 2, 0));
  points.append(P(2, 0, 0));
  return std::make_unique<AcGeNurbCurve3d>(2, AcGeKnotVector(knots), points);
}

// A closed chain of four sides, counter-clockwise from the origin. The list points at local
// segments, which is possible because the composite keeps copies and so outlives them.
CurvePtr square() {
  AcGeLineSeg3d a(P(0, 0, 0), P(2, 0, 0)), b(P(2, 0, 0), P(2, 2, 0)), c(P(2, 2, 0), P(0, 2, 0)),
      d(P(0, 2, 0), P(0, 0, 0));
  AcGeCurve3dPtrArray list;
  for (AcGeCurve3d* s : std::initializer_list<AcGeCurve3d*>{&a, &b, &c, &d}) list.append(s);
  return std::make_unique<AcGeCompositeCurve3d>(list);
}

// One row of the table below. The points may be listed in any order, a shared stretch is counted
// in overlaps and not as points, and the tangential flag applies to every point of the row.
struct IntersectCase {
  const char* name;
  std::function<CurvePtr()> first, second;
  std::vector<P> points;
  int overlaps;
  bool tangential;
};

TEST(AcGeCurveCurveInt3d, FindsTheMeetingPoints) {
  // Serves two cases: the 45 degree point of the unit circle, and the arch at height 0.5, where
  // 4t(1 - t) = 0.5 gives x = 1 - r and 1 + r.
  const double r = std::sqrt(0.5);
  const IntersectCase cases[] = {
      {"crossing segments",
       [] { return seg(P(0, 0, 0), P(2, 2, 0)); },
       [] { return seg(P(0, 2, 0), P(2, 0, 0)); },
       {P(1, 1, 0)},
       0,
       false},
      {"segments short of each other",
       [] { return seg(P(0, 0, 0), P(1, 0, 0)); },
       [] { return seg(P(2, -1, 0), P(2, 1, 0)); },
       {},
       0,
       false},
      {"their lines",
       [] { return line(P(0, 0, 0), P(1, 0, 0)); },
       [] { return line(P(2, -1, 0), P(2, 1, 0)); },
       {P(2, 0, 0)},
       0,
       false},
      {"skew lines",
       [] { return line(P(0, 0, 0), P(1, 0, 0)); },
       [] { return line(P(0, 0, 1), P(0, 1, 1)); },
       {},
       0,
       false},
      {"overlapping collinear segments",
       [] { return seg(P(0, 0, 0), P(2, 0, 0)); },
       [] { return seg(P(1, 0, 0), P(3, 0, 0)); },
       {},
       1,
       false},
      {"collinear segments end to end",
       [] { return seg(P(0, 0, 0), P(1, 0, 0)); },
       [] { return seg(P(1, 0, 0), P(2, 0, 0)); },
       {P(1, 0, 0)},
       0,
       true},
      {"line tangent to a circle",
       [] { return line(P(-3, 1, 0), P(3, 1, 0)); },
       [] { return circle(P(0, 0, 0), 1); },
       {P(0, 1, 0)},
       0,
       true},
      {"line through a circle",
       [] { return line(P(-3, 0, 0), P(3, 0, 0)); },
       [] { return circle(P(0, 0, 0), 1); },
       {P(-1, 0, 0), P(1, 0, 0)},
       0,
       false},
      {"line through a quarter arc",
       [] { return line(P(-3, -3, 0), P(3, 3, 0)); },
       [] { return arc(P(0, 0, 0), 1, 0, kPi / 2); },
       {P(r, r, 0)},
       0,
       false},
      {"segment ending inside a circle",
       [] { return seg(P(0, 0, 0), P(0, 5, 0)); },
       [] { return circle(P(0, 0, 0), 2); },
       {P(0, 2, 0)},
       0,
       false},
      {"line piercing the plane of an arc",
       [] { return line(P(0, 1, -1), P(0, 1, 1)); },
       [] { return circle(P(0, 0, 0), 1); },
       {P(0, 1, 0)},
       0,
       false},
      {"circles crossing twice",
       [] { return circle(P(0, 0, 0), 1); },
       [] { return circle(P(1, 0, 0), 1); },
       {P(0.5, kHalfRoot3, 0), P(0.5, -kHalfRoot3, 0)},
       0,
       false},
      {"circles touching outside",
       [] { return circle(P(0, 0, 0), 1); },
       [] { return circle(P(2, 0, 0), 1); },
       {P(1, 0, 0)},
       0,
       true},
      {"circles touching inside",
       [] { return circle(P(1, 0, 0), 1); },
       [] { return circle(P(0, 0, 0), 2); },
       {P(2, 0, 0)},
       0,
       true},
      {"circles apart", [] { return circle(P(0, 0, 0), 1); }, [] { return circle(P(3, 0, 0), 1); }, {}, 0, false},
      {"arcs of one circle overlapping",
       [] { return arc(P(0, 0, 0), 1, 0, kPi); },
       [] { return arc(P(0, 0, 0), 1, kPi / 2, 3 * kPi / 2); },
       {},
       1,
       false},
      {"arcs of one circle end to end",
       [] { return arc(P(0, 0, 0), 1, 0, kPi / 2); },
       [] { return arc(P(0, 0, 0), 1, kPi / 2, kPi); },
       {P(0, 1, 0)},
       0,
       true},
      {"arcs in crossing planes",
       [] { return arc(P(0, 0, 0), 1, 0, 2 * kPi); },
       [] { return std::make_unique<AcGeCircArc3d>(P(0, 0, 0), AcGeVector3d::kXAxis, 1.0); },
       {P(0, 1, 0), P(0, -1, 0)},
       0,
       false},
      {"NURBS arch and a line",
       [] { return archCurve(); },
       [] { return line(P(-1, 0.5, 0), P(3, 0.5, 0)); },
       {P(1 - r, 0.5, 0), P(1 + r, 0.5, 0)},
       0,
       false},
      {"NURBS arch touching a line",
       [] { return archCurve(); },
       [] { return seg(P(-1, 1, 0), P(3, 1, 0)); },
       {P(1, 1, 0)},
       0,
       true},
      {"ellipse and its major axis",
       [] {
         // Semi-axes 2 along X and 1 along Y, so the segment along X leaves through the two major
         // vertices.
         return std::make_unique<AcGeEllipArc3d>(P(0, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 2.0, 1.0);
       },
       [] { return seg(P(-5, 0, 0), P(5, 0, 0)); },
       {P(-2, 0, 0), P(2, 0, 0)},
       0,
       false},
      {"square crossed by a segment",
       [] { return square(); },
       [] { return seg(P(-1, 1, 0), P(3, 1, 0)); },
       {P(2, 1, 0), P(0, 1, 0)},
       0,
       false},
      {"square and its diagonal, through two joints",
       [] { return square(); },
       [] { return line(P(-1, -1, 0), P(3, 3, 0)); },
       {P(0, 0, 0), P(2, 2, 0)},
       0,
       false},
      {"square and a circle round a corner",
       [] { return square(); },
       [] { return circle(P(2, 2, 0), 1); },
       {P(2, 1, 0), P(1, 2, 0)},
       0,
       false},
  };
  for (const IntersectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row builds its own pair, which stays alive to the end of the pass because the
    // parameters are evaluated on these curves below.
    const CurvePtr first = c.first(), second = c.second();
    const AcGeCurveCurveInt3d intersection(*first, *second);
    // The exact count is what catches duplicates: the diagonal passes through two corners of the
    // square, where two sides meet, and each corner must be reported once. It also stops the test
    // before results are compared against the wrong number of points.
    ASSERT_EQ(int(c.points.size()), intersection.numIntPoints());
    EXPECT_EQ(c.overlaps, intersection.overlapCount());
    // Where curves touch, the point is only as sharp as the square root of the rounding error.
    const double near = c.tangential ? 1e-6 : 1e-9;
    // Searches all results for each expected point, so the order of the results does not matter.
    // As the expected points of a row lie far apart, an equal count means that no result is left
    // over.
    for (const P& expected : c.points) {
      bool found = false;
      for (int i = 0; i < intersection.numIntPoints(); ++i)
        found = found || intersection.intPoint(i).distanceTo(expected) < near;
      EXPECT_TRUE(found) << expected.x << ", " << expected.y << ", " << expected.z;
    }
    for (int i = 0; i < intersection.numIntPoints(); ++i) {
      double p1 = 0.0, p2 = 0.0;
      intersection.getIntParams(i, p1, p2);
      // The parameters must lead back to the reported point on both curves. This holds to 1e-9
      // even for tangent rows, whose points may themselves be off by up to 1e-6 from the exact
      // place.
      EXPECT_LT(first->evalPoint(p1).distanceTo(intersection.intPoint(i)), 1e-9);
      EXPECT_LT(second->evalPoint(p2).distanceTo(intersection.intPoint(i)), 1e-9);
      // Collinear segments and arcs of one circle that meet end to end count as tangential too,
      // since their directions agree at the joint.
      EXPECT_EQ(c.tangential, intersection.isTangential(i));
    }
  }
}

TEST(AcGeCurveCurveInt3d, OverlapRangesOnBothCurves) {
  // The segments share x from 1 to 2 but run in opposite directions. On the first that is 0.5 to
  // 1. On the second x = 2 lies at (3 - 2) / 2 = 0.5 and x = 1 at 1, so its range has the same
  // numbers though it is run the other way.
  const AcGeLineSeg3d a(P(0, 0, 0), P(2, 0, 0)), b(P(3, 0, 0), P(1, 0, 0));
  const AcGeCurveCurveInt3d intersection(a, b);
  ASSERT_EQ(1, intersection.overlapCount());
  AcGeInterval r1, r2;
  intersection.getOverlapRanges(0, r1, r2);
  EXPECT_NEAR(0.5, r1.lowerBound(), 1e-12);
  EXPECT_NEAR(1.0, r1.upperBound(), 1e-12);
  EXPECT_NEAR(0.5, r2.lowerBound(), 1e-12);
  EXPECT_NEAR(1.0, r2.upperBound(), 1e-12);
}

TEST(AcGeCurveCurveInt2d, PlaneCurves) {
  const AcGeLineSeg2d chord(AcGePoint2d(-2, 0.5), AcGePoint2d(2, 0.5));
  const AcGeCircArc2d upper(AcGePoint2d(0, 0), 1.0, 0.0, kPi);
  const AcGeCurveCurveInt2d intersection(chord, upper);
  ASSERT_EQ(2, intersection.numIntPoints());
  // Here the order is checked: the points follow the chord from left to right.
  EXPECT_TRUE(intersection.intPoint(0).isEqualTo(AcGePoint2d(-kHalfRoot3, 0.5)));
  EXPECT_TRUE(intersection.intPoint(1).isEqualTo(AcGePoint2d(kHalfRoot3, 0.5)));
  // The other half of the same circle. The chord crosses the circle only at y = 0.5, so nothing is
  // left within these angles.
  const AcGeCircArc2d lower(AcGePoint2d(0, 0), 1.0, kPi, 2 * kPi);
  EXPECT_EQ(0, AcGeCurveCurveInt2d(chord, lower).numIntPoints());
}

TEST(AcGeCircArc3d, IntersectWithHonoursBoundsAndTolerance) {
  const AcGeCircArc3d upper(P(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.0, 0.0, kPi);
  // Set to a value no call would report, so that the call has to write the count itself.
  int n = -1;
  P p1, p2;
  // The line meets the circle at (1,0,0) and (-1,0,0), exactly the two ends of the half circle,
  // and ends count as part of the arc.
  EXPECT_TRUE(upper.intersectWith(AcGeLine3d(P(0, 0, 0), P(1, 0, 0)), n, p1, p2));
  EXPECT_EQ(2, n);
  // Misses on both counts: the segment runs below the upper half, and it stops at x = 0.5, short
  // of the circle at about 0.866. The count is then written as 0.
  EXPECT_FALSE(upper.intersectWith(AcGeLineSeg3d(P(-0.5, -0.5, 0), P(0.5, -0.5, 0)), n, p1, p2));
  EXPECT_EQ(0, n);
  // A line passing 1e-7 outside the circle misses it, unless the tolerance is wider.
  const AcGeLine3d nearMiss(P(0, 1 + 1e-7, 0), P(1, 1 + 1e-7, 0));
  EXPECT_FALSE(upper.intersectWith(nearMiss, n, p1, p2));
  AcGeTol loose;
  loose.setEqualPoint(1e-6);
  EXPECT_TRUE(upper.intersectWith(nearMiss, n, p1, p2, loose));
  // Within the wider tolerance the line counts as touching, which gives a single point instead of
  // two close together.
  EXPECT_EQ(1, n);

  const AcGeLineSeg3d s1(P(0, 0, 0), P(2, 0, 0)), s2(P(1, -1, 0), P(1, 1, 0));
  P at;
  EXPECT_TRUE(s1.intersectWith(s2, at));
  EXPECT_TRUE(at.isEqualTo(P(1, 0, 0)));
  // The lines would meet at (3,0,0), but the first segment ends at x = 2 and is not extended.
  EXPECT_FALSE(s1.intersectWith(AcGeLineSeg3d(P(3, -1, 0), P(3, 1, 0)), at));
}

}  // namespace
