// NURBS curves: evaluation and derivatives, interpolation through fit points, periodic and closed curves, splitting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ge_expect.h"
#include "gemat3d.h"
#include "genurb3d.h"

namespace {

// Keeps the order given, which matters because control points and weights are matched by position.
AcGePoint3dArray pointsOf(std::initializer_list<AcGePoint3d> points) {
  AcGePoint3dArray a;
  for (const AcGePoint3d& p : points) a.append(p);
  return a;
}

// The 1e-9 is the tolerance within which the vector treats two knots as equal.
AcGeKnotVector knotsOf(std::initializer_list<double> knots) {
  AcGeDoubleArray a;
  for (double k : knots) a.append(k);
  return AcGeKnotVector(a, 1e-9);
}

// A quadratic Bezier arch: C(t) = (2t, 4t(1 - t)).
AcGeNurbCurve3d arch() {
  // Three control points of degree 2 need 3 + 2 + 1 = 6 knots. Repeating each end knot three times
  // makes the curve start at the first control point and end at the last.
  return AcGeNurbCurve3d(2, knotsOf({0, 0, 0, 1, 1, 1}), pointsOf({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}));
}

TEST(AcGeNurbCurve3d, EvaluatesPolynomialAndRationalCurves) {
  const AcGeNurbCurve3d bezier = arch();
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.0})
    expectPoint(AcGePoint3d(2 * t, 4 * t * (1 - t), 0), bezier.evalPoint(t), 1e-12);
  AcGeVector3dArray derivs;
  // The array holds derivatives alone, not the point: derivs[0] is the first and derivs[1] the
  // second. For the arch they are (2, 4 - 8t) and (0, -8), so t = 0.25 gives (2, 2) and (0, -8).
  bezier.evalPoint(0.25, 2, derivs);
  ASSERT_EQ(2, derivs.length());
  EXPECT_TRUE(derivs[0].isEqualTo(AcGeVector3d(2, 2, 0)));
  EXPECT_TRUE(derivs[1].isEqualTo(AcGeVector3d(0, -8, 0)));

  // The rational quarter circle: every point at distance 1 from the centre.
  AcGeDoubleArray weights;
  // The middle weight is the cosine of 45 degrees, half the angle of the arc. With equal weights
  // the curve would be a parabola, off the circle between its ends.
  weights.append(1.0);
  weights.append(std::sqrt(0.5));
  weights.append(1.0);
  const AcGeNurbCurve3d quarter(2, knotsOf({0, 0, 0, 1, 1, 1}), pointsOf({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), weights);
  EXPECT_TRUE(quarter.isRational());
  // Steps of 0.125 are exact in binary, so t reaches exactly 1.0 and the end point is checked too.
  for (double t = 0.0; t <= 1.0; t += 0.125)
    EXPECT_NEAR(1.0, quarter.evalPoint(t).distanceTo(AcGePoint3d::kOrigin), 1e-12);
  expectPoint(AcGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), quarter.evalPoint(0.5), 1e-12);
  // Its derivative is tangent to the circle, against a difference quotient.
  quarter.evalPoint(0.3, 1, derivs);
  // A central difference with a step of 1e-6 has an error far below the 1e-6 allowed when
  // comparing. The array still held the arch's derivatives, so the call above must overwrite
  // derivs[0] rather than append to it.
  const AcGeVector3d quotient = (quarter.evalPoint(0.3 + 1e-6) - quarter.evalPoint(0.3 - 1e-6)) / 2e-6;
  EXPECT_TRUE(derivs[0].isEqualTo(quotient, vectorTol(1e-6)));
  // The circle is centred on the origin, so the point taken as a vector is the radius, and a
  // tangent is perpendicular to it.
  EXPECT_NEAR(0.0, derivs[0].dotProduct(quarter.evalPoint(0.3).asVector()), 1e-12);
}

TEST(AcGeNurbCurve3d, InterpolatesFitPoints) {
  const AcGePoint3dArray fit = pointsOf({{0, 0, 0}, {3, 4, 0}, {7, 3, 1}, {9, -2, 0}, {12, 0, 2}});
  const AcGeNurbCurve3d free(fit);
  EXPECT_EQ(3, free.degree());
  EXPECT_TRUE(free.hasFitData());
  // Measuring the distance to the curve avoids having to know at which parameter each fit point is
  // reached.
  for (const AcGePoint3d& p : fit) EXPECT_LT(free.distanceTo(p), 1e-9);
  expectPoint(fit[0], free.startPoint());
  expectPoint(fit.last(), free.endPoint());

  const AcGeVector3d startTangent(0, 1, 0), endTangent(1, 0, 0);
  const AcGeNurbCurve3d tangent(fit, startTangent, endTangent);
  for (const AcGePoint3d& p : fit) EXPECT_LT(tangent.distanceTo(p), 1e-9);
  AcGeVector3dArray derivs;
  tangent.evalPoint(tangent.startParam(), 1, derivs);
  // Just the direction is compared, since the length of the derivative depends on how the curve is
  // parameterised.
  EXPECT_TRUE(derivs[0].isCodirectionalTo(startTangent, vectorTol(1e-9)));
  tangent.evalPoint(tangent.endParam(), 1, derivs);
  EXPECT_TRUE(derivs[0].isCodirectionalTo(endTangent, vectorTol(1e-9)));

  AcGePoint3dArray readFit;
  AcGeTol readTol;
  // Starts false so that the check below proves getFitData set it.
  bool tangentsExist = false;
  AcGeVector3d s, e;
  ASSERT_TRUE(tangent.getFitData(readFit, readTol, tangentsExist, s, e));
  EXPECT_TRUE(tangentsExist);
  EXPECT_EQ(fit.length(), readFit.length());
  EXPECT_TRUE(s.isEqualTo(startTangent));

  // Two points make a straight curve; one point makes none.
  AcGeNurbCurve3d line;
  EXPECT_TRUE(line.setFitData(3, pointsOf({{0, 0, 0}, {4, 0, 0}})));
  // (1, 0, 0) is on the segment but is not a fit point, so the curve has to be straight between
  // its ends.
  EXPECT_LT(line.distanceTo({1, 0, 0}), 1e-12);
  EXPECT_FALSE(line.setFitData(3, pointsOf({{1, 1, 1}})));
}

TEST(AcGeNurbCurve3d, PeriodicCurvesCloseSmoothly) {
  // One period of uniform knots over four control points: a closed cubic loop.
  const AcGeNurbCurve3d loop(3, knotsOf({0, 1, 2, 3, 4}), pointsOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}), true);
  // Starts at 0 so that the period must come from isPeriodic. The knots run from 0 to 4, which
  // makes it 4.
  double period = 0.0;
  ASSERT_TRUE(loop.isPeriodic(period));
  EXPECT_DOUBLE_EQ(4.0, period);
  EXPECT_TRUE(loop.isClosed());
  AcGeVector3dArray atStart, atEnd;
  // Start and end must agree in position and in the first and second derivatives, as a cubic with
  // single knots is that smooth even across the seam.
  expectPoint(loop.evalPoint(0.0, 2, atStart), loop.evalPoint(4.0, 2, atEnd));
  EXPECT_TRUE(atStart[0].isEqualTo(atEnd[0], vectorTol(1e-9)));
  EXPECT_TRUE(atStart[1].isEqualTo(atEnd[1], vectorTol(1e-9)));
  // Uniform cubic, the control points wrapping round: at knot 2, (P2 + 4 P3 + P0) / 6.
  expectPoint(AcGePoint3d(4.0 / 6, 20.0 / 6, 0), loop.evalPoint(2.0));
  // The loop keeps inside the control polygon and touches none of its corners.
  EXPECT_GT(loop.distanceTo({0, 0, 0}), 0.5);
}

TEST(AcGeNurbCurve3d, MakeClosedAddsASpanBackToTheStart) {
  // The arch runs from (0, 0, 0) to (2, 0, 0), so it begins open, and makeClosed changes it in
  // place.
  AcGeNurbCurve3d curve = arch();
  ASSERT_FALSE(curve.isClosed());
  curve.makeClosed();
  EXPECT_TRUE(curve.isClosed());
  const AcGeNurbCurve3d original = arch();
  for (double t : {0.2, 0.5, 0.8}) EXPECT_LT(curve.distanceTo(original.evalPoint(t)), 1e-9);
  // The arch alone comes no nearer to this point than about 0.87, so without the added span the
  // check would fail.
  EXPECT_LT(curve.distanceTo({1, 0, 0}), 1e-9);  // on the closing span
}

TEST(AcGeNurbCurve3d, SplitsAndReverses) {
  const AcGeNurbCurve3d curve(pointsOf({{0, 0, 0}, {2, 3, 0}, {5, 1, 0}, {8, 4, 1}}));
  const double mid = curve.startParam() + 0.37 * (curve.endParam() - curve.startParam());
  AcGeCurve3d* head = nullptr;
  AcGeCurve3d* tail = nullptr;
  curve.getSplitCurves(mid, head, tail);
  ASSERT_TRUE(head && tail);
  // The caller owns both pieces. The pointers take them over for deletion, while head and tail
  // stay usable until the test ends.
  std::unique_ptr<AcGeCurve3d> h(head), t(tail);
  AcGePoint3d p;
  head->hasEndPoint(p);
  expectPoint(curve.evalPoint(mid), p);
  tail->hasStartPoint(p);
  expectPoint(curve.evalPoint(mid), p);
  // The pieces keep the curve's own parameters and points.
  for (double u : {0.1, 0.3}) {
    // Both fractions are below the 0.37 of the split, so these parameters belong to the head.
    const double param = curve.startParam() + u * (curve.endParam() - curve.startParam());
    expectPoint(curve.evalPoint(param), head->evalPoint(param));
  }
  expectPoint(curve.evalPoint(curve.endParam() - 0.01), tail->evalPoint(curve.endParam() - 0.01));
  // Passing mid to both pieces works because each keeps the parameters of the whole curve; the two
  // lengths must then add up to the full one.
  EXPECT_NEAR(curve.length(curve.startParam(), curve.endParam()),
              head->length(curve.startParam(), mid) + tail->length(mid, curve.endParam()), 1e-9);

  // A copy is reversed so that the original remains for comparison.
  AcGeNurbCurve3d reversed(curve);
  reversed.reverseParam();
  expectPoint(curve.endPoint(), reversed.startPoint());
  expectPoint(curve.startPoint(), reversed.endPoint());
  // Reversing changes the parameter at which this point is reached, so the distance is checked
  // instead of evaluating at mid.
  EXPECT_LT(reversed.distanceTo(curve.evalPoint(mid)), 1e-9);
}

TEST(AcGeNurbCurve3d, ClosestPointIsNoFartherThanAnySample) {
  const AcGeNurbCurve3d curve(pointsOf({{0, 0, 0}, {2, 3, 0}, {5, -1, 0}, {8, 4, 1}, {9, 0, 0}}));
  const AcGePoint3d queries[] = {{4, 4, 0}, {-2, -2, 0}, {10, 2, 0}, {3, 0, 5}};
  for (const AcGePoint3d& q : queries) {
    // Sampling can only overestimate the true minimum distance, so the closest point must do at
    // least as well as the best of the 20001 samples. An answer stuck at a merely local minimum
    // would be caught here.
    double best = 1e300;
    for (int i = 0; i <= 20000; ++i)
      best = std::min(
          best,
          curve.evalPoint(curve.startParam() + (curve.endParam() - curve.startParam()) * i / 20000).distanceTo(q));
    EXPECT_LE(curve.closestPointTo(q).distanceTo(q), best + 1e-12);
  }
  AcGeNurbCurve3d moved(curve);
  moved.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 10)));
  // The same parameter is used on both curves, so the transform must move the curve without
  // changing its parameterisation.
  expectPoint(curve.evalPoint(1.5) + AcGeVector3d(0, 0, 10), moved.evalPoint(1.5));
}

}  // namespace
