// AcGePolyline3d: straight segments through points, parameter i at the i-th point.
#include "gepoly3d.h"

#include <algorithm>
#include <cmath>

#include "gelnsg3d.h"
#include "gemat3d.h"

// Treats a list of points as a curve on which parameter i + t lies at fraction t of segment i,
// however long that segment is. Evaluation, closest point search, length and partial copies all
// rely on this numbering. With n points the range runs from 0 to n - 1.
AcGePolyline3d::AcGePolyline3d() = default;

AcGePolyline3d::AcGePolyline3d(const AcGePoint3dArray& points) : mPoints(points) {}

bool AcGePolyline3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kPolyline3d || entType == AcGe::kSplineEnt3d || AcGeCurve3d::isKindOf(entType);
}

AcGeEntity3d& AcGePolyline3d::transformBy(const AcGeMatrix3d& xfm) {
  for (AcGePoint3d& p : mPoints) p.transformBy(xfm);
  return *this;
}

void AcGePolyline3d::getInterval(AcGeInterval& intrvl) const { intrvl.set(0.0, std::max(0, mPoints.length() - 1)); }

AcGeCurve3d& AcGePolyline3d::reverseParam() {
  // Parameter t becomes (n - 1) - t; with four points, 0.5 turns into 2.5.
  mPoints.reverse();
  return *this;
}

AcGePoint3d AcGePolyline3d::evalPoint(double param) const {
  AcGeVector3dArray none;
  return evalPoint(param, 0, none);
}

AcGePoint3d AcGePolyline3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(0);
  if (mPoints.isEmpty()) return AcGePoint3d::kOrigin;
  if (mPoints.length() == 1) {
    // One point has no direction, so each requested derivative is a zero vector; an empty polyline
    // returns above with no derivatives.
    for (int k = 1; k <= numDeriv; ++k) derivArray.append(AcGeVector3d::kIdentity);
    return mPoints[0];
  }
  // The upper limit keeps seg + 1 valid: with four points, parameter 3 is the end of segment 2.
  // Parameters outside the range extend the first or last segment in a straight line.
  const int seg = std::clamp(int(std::floor(param)), 0, mPoints.length() - 2);
  const AcGeVector3d span = mPoints[seg + 1] - mPoints[seg];
  for (int k = 1; k <= numDeriv; ++k) derivArray.append(k == 1 ? span : AcGeVector3d::kIdentity);
  return mPoints[seg] + span * (param - seg);
}

double AcGePolyline3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
  if (mPoints.length() < 2) return 0.0;
  double best = 0.0, bestDist = -1.0;
  for (int i = 0; i + 1 < mPoints.length(); ++i) {
    const AcGeLineSeg3d seg(mPoints[i], mPoints[i + 1]);
    const double t = seg.paramOf(pnt);
    const double dist = seg.evalPoint(t).distanceTo(pnt);
    // The negative start value lets the first segment in, and the strict comparison keeps the
    // earliest segment on a tie.
    if (bestDist < 0.0 || dist < bestDist) {
      bestDist = dist;
      best = i + t;
    }
  }
  return best;
}

AcGePoint3d AcGePolyline3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return evalPoint(paramOf(pnt, tol));
}

double AcGePolyline3d::length(double fromParam, double toParam, double) const {
  const double lo = std::min(fromParam, toParam), hi = std::max(fromParam, toParam);
  double total = 0.0;
  for (int i = 0; i + 1 < mPoints.length(); ++i) {
    // Each segment adds its length times the share of its parameter range that is covered. For
    // lengths 3 and 4, from 0.5 to 1.5 gives 1.5 + 2 = 3.5.
    const double a = std::max(lo, double(i)), b = std::min(hi, double(i + 1));
    if (b > a) total += (b - a) * mPoints[i].distanceTo(mPoints[i + 1]);
  }
  return total;
}

AcGePolyline3d& AcGePolyline3d::setFitPointAt(int idx, const AcGePoint3d& point) {
  mPoints[idx] = point;
  return *this;
}

void AcGePolyline3d::getBreakParams(AcGeDoubleArray& params) const {
  params.setLogicalLength(0);
  // At least two values are reported: an empty or one-point polyline gives 0, 0.
  for (int i = 0; i < std::max(2, mPoints.length()); ++i) params.append(std::min(i, std::max(0, mPoints.length() - 1)));
}

AcGeCurve3d* AcGePolyline3d::restrictedCopy(double from, double to) const {
  AcGePoint3dArray points;
  points.append(evalPoint(from));
  // Vertices strictly between the two ends are copied, so an end that falls on a vertex is not
  // doubled: from 0.5 to 2 gives the points at 0.5, 1 and 2. The caller receives a new object.
  for (int i = int(std::floor(from)) + 1; i < to; ++i)
    if (i > from) points.append(mPoints[i]);
  points.append(evalPoint(to));
  return new AcGePolyline3d(points);
}
