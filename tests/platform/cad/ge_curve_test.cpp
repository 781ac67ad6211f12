// Curves: closest points with and without extension, parameters, lengths, splitting, arcs under mirroring, composites.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "PiConstant.h"
#include "ge_expect.h"
#include "gearc2d.h"
#include "gearc3d.h"
#include "gecomp3d.h"
#include "geell3d.h"
#include "geline2d.h"
#include "geline3d.h"
#include "gelnsg2d.h"
#include "gelnsg3d.h"
#include "gemat2d.h"
#include "gemat3d.h"
#include "geplane.h"
#include "gepoly3d.h"
#include "geponc2d.h"
#include "geponc3d.h"
#include "gescl3d.h"

namespace {

using P = AcGePoint3d;

// The nearest of many evenly spread curve points: what a correct closest point may not be farther than.
double bruteForceDistance(const AcGeCurve3d& curve, const AcGePoint3d& p) {
  // The curve must have a bounded interval, since the samples are spread evenly from its lower to
  // its upper bound, both ends included. Every sample lies on the curve, so the result can only be
  // equal to or larger than the true distance, apart from rounding.
  AcGeInterval interval;
  curve.getInterval(interval);
  double best = 1e300;
  const int n = 20000;
  for (int i = 0; i <= n; ++i)
    best = std::min(best, curve.evalPoint(interval.lowerBound() + interval.length() * i / n).distanceTo(p));
  return best;
}

// One row of the table below. The factory returns a raw pointer to a new curve, which the caller
// must delete; building through a function lets each row choose its own curve class.
struct ClosestCase {
  const char* name;
  std::function<AcGeCurve3d*()> make;
  AcGePoint3d query, expected;
};

TEST(AcGeCurve3d, ClosestPointWithAndWithoutExtension) {
  // Coordinate of the 45 degree point on a unit circle, about 0.7071.
  const double h = std::sqrt(0.5);
  const ClosestCase cases[] = {
      {"segment, beyond its start", [] { return new AcGeLineSeg3d(P(0, 0, 0), P(10, 0, 0)); }, {-5, 3, 0}, {0, 0, 0}},
      {"line through that segment", [] { return new AcGeLine3d(P(0, 0, 0), P(10, 0, 0)); }, {-5, 3, 0}, {-5, 0, 0}},
      {"segment, inside", [] { return new AcGeLineSeg3d(P(0, 0, 0), P(10, 0, 0)); }, {4, 3, 7}, {4, 0, 0}},
      {"quarter arc, beyond its start",
       [] {
         // The query lies at -45 degrees, outside the sweep of 0 to 90, so the nearer arc end is
         // expected instead of the foot on the circle.
         return new AcGeCircArc3d({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, kPi / 2);
       },
       {1, -1, 0},
       {1, 0, 0}},
      {"full circle of that arc",
       [] {
         return new AcGeCircArc3d({0, 0, 0}, {0, 0, 1}, 1.0);
       },
       {1, -1, 0},
       {h, -h, 0}},
      {"arc, point above its plane",
       [] {
         // The query drops to (0,1,0) in the arc's plane and then moves out radially to the radius
         // of 2.
         return new AcGeCircArc3d({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.0, kPi);
       },
       {0, 1, 5},
       {0, 2, 0}},
      {"arc ending past angle zero",
       [] {
         // Runs from 270 degrees through zero to 90, so the start angle is larger than the end
         // angle and angle 0 must still count as inside.
         return new AcGeCircArc3d({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 3 * kPi / 2, kPi / 2);
       },
       {2, 0, 0},
       {1, 0, 0}},
      {"ellipse, off the minor vertex",
       [] {
         return new AcGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 1.0);
       },
       {0, 3, 0},
       {0, 1, 0}},
      {"elliptic quarter, beyond its ends",
       [] {
         // The ends are (2,0) and (0,1), at distances of about 3.61 and 4 from the query, so the
         // start point wins although the query lies on the minor axis.
         return new AcGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 1.0, 0.0, kPi / 2);
       },
       {0, -3, 0},
       {2, 0, 0}},
      {"polyline",
       [] {
         AcGePoint3dArray pts;
         pts.append({0, 0, 0});
         pts.append({2, 0, 0});
         pts.append({2, 2, 0});
         return new AcGePolyline3d(pts);
       },
       {3, 1, 0},
       {2, 1, 0}},
  };
  for (const ClosestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes ownership of the curve the factory made.
    std::unique_ptr<AcGeCurve3d> curve(c.make());
    const AcGePoint3d near = curve->closestPointTo(c.query);
    expectPoint(c.expected, near);
    EXPECT_TRUE(curve->isOn(near, AcGeTol()));
    // For a point off the curve, paramOf gives the parameter of its closest point, so evaluating
    // it must lead back to the same place. getClosestPointTo below is held to the same answer.
    expectPoint(near, curve->evalPoint(curve->paramOf(c.query)));
    AcGePointOnCurve3d onCurve;
    curve->getClosestPointTo(c.query, onCurve);
    expectPoint(near, onCurve.point());
  }
}

TEST(AcGeCurve3d, ClosestPointOnAnEllipseIsNoFartherThanAnySample) {
  // A thin ellipse, ten to one, turned by 45 degrees and cut to the parameters 0.3 to 5.0, so that
  // neither symmetry with the axes nor a full turn makes the search easier.
  const AcGeEllipArc3d ellipse({1, 2, 0}, AcGeVector3d(1, 1, 0), AcGeVector3d(-1, 1, 0), 5.0, 0.5, 0.3, 5.0);
  const AcGePoint3d queries[] = {{0, 0, 0}, {1, 2, 0}, {6, 6, 1}, {-3, 1, -2}, {1.2, 2.1, 0}};  // {1, 2, 0}: its centre
  for (const AcGePoint3d& q : queries) {
    // Distances are compared, not points, because the nearest point need not be unique: from the
    // centre both minor vertices, at pi/2 and 3pi/2, are 0.5 away and inside the range.
    const double d = ellipse.closestPointTo(q).distanceTo(q);
    EXPECT_LE(d, bruteForceDistance(ellipse, q) + 1e-12);
  }
}

TEST(AcGeCurve3d, IsOnTakesTheGivenTolerance) {
  const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  EXPECT_TRUE(seg.isOn({5, 0, 0}));
  // The default tolerance is finer than 1e-6, so this offset is already off the segment; the
  // looser 1e-5 below accepts it.
  EXPECT_FALSE(seg.isOn({5, 1e-6, 0}));
  AcGeTol loose;
  loose.setEqualPoint(1e-5);
  EXPECT_TRUE(seg.isOn({5, 1e-6, 0}, loose));
  // The tolerance does not extend the segment noticeably: 0.1 past the end is far more than 1e-5.
  // The same point is on the unbounded line tested next.
  EXPECT_FALSE(seg.isOn({10.1, 0, 0}, loose));
  EXPECT_TRUE(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)).isOn({10.1, 0, 0}));
  const AcGeCircArc3d arc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, kPi / 2);
  EXPECT_TRUE(arc.isOn({std::sqrt(0.5), std::sqrt(0.5), 0}));
  EXPECT_FALSE(arc.isOn({-1, 0, 0}));
  double param = 0.0;
  // This overload also reports the parameter, which for an arc is the angle.
  EXPECT_TRUE(arc.isOn({0, 1, 0}, param));
  EXPECT_NEAR(kPi / 2, param, 1e-12);
}

TEST(AcGeCurve3d, LengthsAndWalkingALength) {
  const AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  EXPECT_NEAR(5.0, seg.length(), 1e-12);
  EXPECT_NEAR(2.5, seg.length(0.25, 0.75), 1e-12);
  // A segment's parameter runs from 0 to 1 whatever its length, so walking 2 units along a length
  // of 5 ends at 0.4.
  EXPECT_NEAR(0.4, seg.paramAtLength(0.0, 2.0), 1e-12);
  const AcGeCircArc3d arc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.0, kPi);
  EXPECT_NEAR(2 * kPi, arc.length(0.0, kPi), 1e-12);
  // On radius 2 a length of pi spans an angle of pi/2.
  EXPECT_NEAR(kPi / 2, arc.paramAtLength(0.0, kPi), 1e-9);
  // Circumference of the ellipse with semi-axes 2 and 1.
  const AcGeEllipArc3d ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 1.0);
  EXPECT_NEAR(9.688448220547675, ellipse.length(0.0, 2 * kPi), 1e-9);
  // By symmetry a quarter of the circumference ends at the minor vertex. The walk is inverted from
  // a length, so its tolerance is wider than that of the length itself.
  const double quarter = ellipse.paramAtLength(0.0, 9.688448220547675 / 4);
  EXPECT_NEAR(kPi / 2, quarter, 1e-7);
}

TEST(AcGeCurve3d, SplitsIntoPiecesThatMeetAtTheParameter) {
  std::unique_ptr<AcGeCurve3d> curves[] = {
      std::make_unique<AcGeLineSeg3d>(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)),
      std::make_unique<AcGeCircArc3d>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 1.0, 0.0,
                                      kPi),
      std::make_unique<AcGeEllipArc3d>(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2.0, 1.0),
  };
  for (const auto& curve : curves) {
    AcGeInterval interval;
    curve->getInterval(interval);
    // Split at 30 percent, away from the middle, so that exchanged pieces would not pass by
    // symmetry. On the segment this is (1.2,0,0).
    const double mid = interval.lowerBound() + 0.3 * interval.length();
    AcGeCurve3d* head = nullptr;
    AcGeCurve3d* tail = nullptr;
    // Both pieces are new curves that the caller owns and deletes.
    curve->getSplitCurves(mid, head, tail);
    ASSERT_TRUE(head && tail);
    AcGePoint3d headEnd, tailStart, start, end;
    ASSERT_TRUE(head->hasEndPoint(headEnd) && tail->hasStartPoint(tailStart));
    curve->hasStartPoint(start);
    curve->hasEndPoint(end);
    expectPoint(curve->evalPoint(mid), headEnd);
    expectPoint(curve->evalPoint(mid), tailStart);
    AcGePoint3d p;
    head->hasStartPoint(p);
    expectPoint(start, p);
    tail->hasEndPoint(p);
    expectPoint(end, p);
    delete head;
    delete tail;
    // At the end there is nothing after.
    curve->getSplitCurves(interval.upperBound(), head, tail);
    // Before this call head and tail still held the deleted addresses, so the split must write
    // both of them, the tail as null. Only the head is left to delete.
    EXPECT_TRUE(head != nullptr && tail == nullptr);
    delete head;
  }
}

TEST(AcGeCircArc3d, MirroringKeepsTheArcAndFlipsTheNormal) {
  AcGeCircArc3d arc({1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.0, kPi / 2);
  const AcGeMatrix3d mirror = AcGeMatrix3d::mirroring(AcGePlane({0, 0, 0}, AcGeVector3d(1, 0, 0)));
  // The images have to be taken before transformBy, which changes the arc in place. The start
  // (3,0,0) goes to (-3,0,0) and the end (1,2,0) to (-1,2,0).
  const AcGePoint3d start = mirror * arc.startPoint(), end = mirror * arc.endPoint();
  const AcGePoint3d mid = mirror * arc.evalPoint(kPi / 4);
  arc.transformBy(mirror);
  expectPoint(start, arc.startPoint());
  expectPoint(end, arc.endPoint());
  expectPoint(mid, arc.evalPoint(kPi / 4));
  // Mirroring reverses the turning sense. The angles still increase from start to end, so the
  // normal has to flip for the same sweep to trace the mirrored points.
  EXPECT_TRUE(arc.normal().isEqualTo(AcGeVector3d(0, 0, -1)));
  EXPECT_NEAR(kPi / 2, arc.endAng() - arc.startAng(), 1e-12);
  expectPoint(AcGePoint3d(-1, 0, 0), arc.center());
}

TEST(AcGeEllipArc3d, UnequalScalingKeepsThePointsOnPrincipalAxes) {
  AcGeEllipArc3d ellipse(P(1, 0, 0), AcGeVector3d(1, 1, 0), AcGeVector3d(-1, 1, 0), 2.0, 1.0, 0.5, 4.0);
  // Tripling y takes the axis directions (1,1) and (-1,1) to (1,3) and (-1,3), whose dot product
  // is 8. They are no longer perpendicular, so the ellipse has to find new principal axes.
  const AcGeMatrix3d stretch = AcGeMatrix3d::scaling(AcGeScale3d(1, 3, 1), P(0, 0, 0));
  AcGePoint3d images[5];
  // Five points over the whole range, from 0.5 to 0.5 + 3.5 = 4.0, taken before the ellipse
  // changes.
  for (int i = 0; i < 5; ++i) images[i] = stretch * ellipse.evalPoint(0.5 + 3.5 * i / 4);
  ellipse.transformBy(stretch);
  EXPECT_TRUE(ellipse.majorAxis().isPerpendicularTo(ellipse.minorAxis(), vectorTol(1e-12)));
  EXPECT_GE(ellipse.majorRadius(), ellipse.minorRadius());
  expectPoint(images[0], ellipse.startPoint());
  expectPoint(images[4], ellipse.endPoint());
  // The inner images are only required to lie on the curve, not at their old parameters, since new
  // axes can shift the parameters.
  for (const AcGePoint3d& image : images) EXPECT_TRUE(ellipse.isOn(image));
}

TEST(AcGeCircArc3d, ThreePointArcsAndReversal) {
  // The points are start, a point passed on the way, and end. Their order sets the normal: this
  // one turns counter-clockwise about +Z, the reversed order below about -Z.
  AcGeCircArc3d ccw({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  expectPoint(AcGePoint3d(0, 0, 0), ccw.center());
  EXPECT_NEAR(1.0, ccw.radius(), 1e-12);
  EXPECT_TRUE(ccw.normal().isEqualTo(AcGeVector3d(0, 0, 1)));
  EXPECT_TRUE(ccw.isOn({0, 1, 0}));
  // On the full circle but outside the arc's half.
  EXPECT_FALSE(ccw.isOn({0, -1, 0}));
  const AcGeCircArc3d cw({-1, 0, 0}, {0, 1, 0}, {1, 0, 0});
  EXPECT_TRUE(cw.normal().isEqualTo(AcGeVector3d(0, 0, -1)));
  expectPoint(AcGePoint3d(-1, 0, 0), cw.startPoint());
  EXPECT_TRUE(cw.isOn({0, 1, 0}));

  // Reversal swaps the ends but covers the same points, so the middle point must stay on the arc.
  ccw.reverseParam();
  expectPoint(AcGePoint3d(-1, 0, 0), ccw.startPoint());
  expectPoint(AcGePoint3d(1, 0, 0), ccw.endPoint());
  EXPECT_TRUE(ccw.isOn({0, 1, 0}));
}

TEST(AcGeCircArc2d, SenseUnderMirroringAndFromBulges) {
  AcGeCircArc2d arc(AcGePoint2d(0, 0), 1.0, 0.0, kPi / 2);
  EXPECT_FALSE(arc.isClockWise());
  // Mirrors in the Y axis: the quarter from (1,0) to (0,1) becomes one from (-1,0) to (0,1), which
  // is run clockwise.
  arc.mirror(AcGeLine2d(AcGePoint2d(0, 0), AcGeVector2d(0, 1)));
  EXPECT_TRUE(arc.isClockWise());
  EXPECT_TRUE(arc.startPoint().isEqualTo(AcGePoint2d(-1, 0)));
  EXPECT_TRUE(arc.endPoint().isEqualTo(AcGePoint2d(0, 1)));
  EXPECT_TRUE(arc.isOn(AcGePoint2d(-std::sqrt(0.5), std::sqrt(0.5))));
  AcGePointOnCurve2d near;
  arc.getClosestPointTo(AcGePoint2d(1, 1), near);  // beyond the end of the mirrored quarter
  EXPECT_TRUE(near.point().isEqualTo(AcGePoint2d(0, 1)));
  EXPECT_NEAR(arc.endAng(), near.parameter(), 1e-12);

  // A bulge of 1 is a half circle, counter-clockwise, so below the chord from (0,0) to (2,0).
  const AcGeCircArc2d half(AcGePoint2d(0, 0), AcGePoint2d(2, 0), 1.0, false);
  EXPECT_TRUE(half.center().isEqualTo(AcGePoint2d(1, 0)));
  EXPECT_NEAR(1.0, half.radius(), 1e-12);
  EXPECT_FALSE(half.isClockWise());
  EXPECT_TRUE(half.isOn(AcGePoint2d(1, -1)));
  EXPECT_TRUE(half.startPoint().isEqualTo(AcGePoint2d(0, 0)));
  // Given as a height of 0.5 above the chord, turning clockwise.
  const AcGeCircArc2d low(AcGePoint2d(0, 0), AcGePoint2d(2, 0), -0.5, true);
  EXPECT_TRUE(low.isClockWise());
  EXPECT_TRUE(low.isOn(AcGePoint2d(1, 0.5)));
  // With half a chord of 1 and a height of 0.5, the radius is (1 + 0.25) / (2 * 0.5) = 1.25.
  EXPECT_NEAR(1.25, low.radius(), 1e-12);
}

TEST(AcGeCompositeCurve3d, ChainsItsCurves) {
  const AcGePoint3d corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  AcGeLineSeg3d sides[4];
  AcGeVoidPointerArray list;
  // The list holds addresses, which set supplies by returning the segment itself. The modulo leads
  // the last side back to the first corner, which makes the chain closed.
  for (int i = 0; i < 4; ++i) list.append(&sides[i].set(corners[i], corners[(i + 1) % 4]));
  AcGeCompositeCurve3d square(list);
  sides[0].set(AcGePoint3d(5, 5, 5), AcGePoint3d(6, 6, 6));  // the composite holds copies
  EXPECT_EQ(4, square.numCurves());
  EXPECT_TRUE(square.isClosed());
  EXPECT_NEAR(4.0, square.length(0.0, 4.0), 1e-12);
  // Each side takes up one unit of the composite's parameter, so 1.5 is halfway along the second
  // side.
  expectPoint(AcGePoint3d(1, 0.5, 0), square.evalPoint(1.5));
  expectPoint(AcGePoint3d(1, 0.25, 0), square.closestPointTo({3, 0.25, 0}));
  // The nearest point is (0,0.5,0), halfway down the fourth side, hence 3 + 0.5.
  EXPECT_NEAR(3.5, square.paramOf({-1, 0.5, 0}), 1e-12);
  int seg = -1;
  EXPECT_NEAR(0.5, square.globalToLocalParam(2.5, seg), 1e-12);
  EXPECT_EQ(2, seg);

  AcGeCurve3d* head = nullptr;
  AcGeCurve3d* tail = nullptr;
  square.getSplitCurves(1.5, head, tail);
  ASSERT_TRUE(head && tail);
  // The upper parameter lies far past the end and must be limited to it, which leaves one whole
  // side and half of the next.
  EXPECT_NEAR(1.5, head->length(0.0, 1e9), 1e-12);
  AcGePoint3d p;
  tail->hasStartPoint(p);
  expectPoint(AcGePoint3d(1, 0.5, 0), p);
  delete head;
  delete tail;

  square.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 2)));
  expectPoint(AcGePoint3d(0, 0, 2), square.evalPoint(0.0));
}

TEST(AcGeLinearEnt3d, OverlapOfCollinearSegments) {
  // The second segment runs backwards, from 3 to 1. The common part is expected in the direction
  // of the first, from 1 to 2, and belongs to the caller.
  const AcGeLineSeg3d a(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)), b(AcGePoint3d(3, 0, 0), AcGePoint3d(1, 0, 0));
  const AcGeLineSeg3d apart(AcGePoint3d(3, 0, 0), AcGePoint3d(4, 0, 0));
  AcGeLinearEnt3d* common = nullptr;
  ASSERT_TRUE(a.overlap(b, common));
  AcGePoint3d s, e;
  common->hasStartPoint(s);
  common->hasEndPoint(e);
  expectPoint(AcGePoint3d(1, 0, 0), s);
  expectPoint(AcGePoint3d(2, 0, 0), e);
  delete common;
  EXPECT_FALSE(a.overlap(apart, common));
  // Without an overlap the pointer is reset to null; until then it held the address deleted above.
  EXPECT_EQ(nullptr, common);
}

}  // namespace
