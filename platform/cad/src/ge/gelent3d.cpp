// AcGeLinearEnt3d, AcGeLine3d and AcGeLineSeg3d: lines and segments in space.
#include "gelent3d.h"

#include <algorithm>
#include <cmath>

#include "geline3d.h"
#include "gelnsg3d.h"
#include "gemat3d.h"
#include "gemath.h"
#include "geplane.h"

// Represents a line or segment as a point and a vector, parameter t standing for point + t *
// vector. The vector keeps its length, so a segment runs from 0 to 1 and a distance must be
// divided by that length to become a parameter. Projection first treats the entity as an infinite
// line and then passes the result through clampParam, which holds a segment to its ends. The
// intersection and overlap tests likewise solve for infinite lines and apply the bounds
// afterwards.
bool AcGeLinearEnt3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kLinearEnt3d || AcGeCurve3d::isKindOf(entType);
}

AcGeEntity3d& AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& xfm) {
  // The far end is mapped while mPoint still has its old value. Taking the difference of the two
  // images leaves any translation out of the vector.
  const AcGePoint3d end = xfm * (mPoint + mVec);
  mPoint.transformBy(xfm);
  mVec = end - mPoint;
  return *this;
}

// A segment has to start from its old end to cover the same points, so t becomes 1 - t. A line
// keeps its point, and t becomes -t.
AcGeCurve3d& AcGeLinearEnt3d::reverseParam() {
  if (isBounded()) mPoint += mVec;
  mVec.negate();
  return *this;
}

AcGePoint3d AcGeLinearEnt3d::evalPoint(double param) const { return mPoint + mVec * param; }

// The first derivative is the constant vector and the higher ones are zero, but numDeriv entries
// are still delivered.
AcGePoint3d AcGeLinearEnt3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(0);
  for (int i = 1; i <= numDeriv; ++i) derivArray.append(i == 1 ? mVec : AcGeVector3d::kIdentity);
  return evalPoint(param);
}

// Projects onto the infinite line. From the origin with vector (4, 0, 0), the point (6, 1, 0)
// gives 24 / 16 = 1.5, which a segment then clamps to 1. A zero vector gives 0 rather than a
// division by zero.
double AcGeLinearEnt3d::unboundedParamOf(const AcGePoint3d& pnt) const {
  const double lenSqrd = mVec.lengthSqrd();
  return lenSqrd > 0.0 ? (pnt - mPoint).dotProduct(mVec) / lenSqrd : 0.0;
}

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol&) const {
  return evalPoint(clampParam(unboundedParamOf(pnt)));
}

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
  return clampParam(unboundedParamOf(pnt));
}

// The speed is constant, so no integration is needed and the tolerance goes unused. The parameters
// are not clamped to the entity's bounds.
double AcGeLinearEnt3d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * mVec.length();
}

bool AcGeLinearEnt3d::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return closestPointTo(pnt, tol).isEqualTo(pnt, tol);
}

bool AcGeLinearEnt3d::isOn(const AcGePlane& plane, const AcGeTol& tol) const {
  return plane.isOn(mPoint, tol) && mVec.isPerpendicularTo(plane.normal(), tol);
}

// Within the entity's bounds, the bounds widened by the point tolerance.
static bool withinBounds(double t, double vecLength, const AcGeTol& tol, bool bounded) {
  if (!bounded) return true;
  // Turns the distance tolerance into a parameter: 0.01 on a vector of length 2 allows 0.005
  // beyond each end.
  const double slack = vecLength > 0.0 ? tol.equalPoint() / vecLength : 0.0;
  return t >= -slack && t <= 1.0 + slack;
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& intPt, const AcGeTol& tol) const {
  // Parallel directions would bring denom, the squared length of the cross product, to zero or
  // near it. Lines on top of each other are also refused here; overlap deals with those.
  if (mVec.isZeroLength(tol) || line.mVec.isZeroLength(tol) || mVec.isParallelTo(line.mVec, tol)) return false;
  const AcGeVector3d w = mPoint - line.mPoint;
  const double a = mVec.dotProduct(mVec), b = mVec.dotProduct(line.mVec), c = line.mVec.dotProduct(line.mVec);
  const double d = mVec.dotProduct(w), e = line.mVec.dotProduct(w);
  const double denom = a * c - b * b;
  // s and t are the parameters where the two infinite lines come closest. A vector (2, 0, 0) from
  // the origin and a vector (0, 4, 0) from (1, -1, 0) give s = 32 / 64 = 0.5 and t = 16 / 64 =
  // 0.25, both at (1, 0, 0).
  const double s = (b * e - c * d) / denom;
  const double t = (a * e - b * d) / denom;
  const AcGePoint3d onThis = evalPoint(s), onOther = line.evalPoint(t);
  if (!onThis.isEqualTo(onOther, tol)) return false;  // skew lines
  if (!withinBounds(s, std::sqrt(a), tol, isBounded()) || !withinBounds(t, std::sqrt(c), tol, line.isBounded()))
    return false;
  intPt = onThis;
  return true;
}

// A line lying in the plane counts as no intersection, just like a parallel one. The separate test
// for zero protects the division, whatever the tolerance.
bool AcGeLinearEnt3d::intersectWith(const AcGePlanarEnt& plane, AcGePoint3d& intPnt, const AcGeTol& tol) const {
  const AcGeVector3d n = plane.normal();
  const double along = n.dotProduct(mVec);
  if (mVec.isPerpendicularTo(n, tol) || along == 0.0) return false;
  const double t = n.dotProduct(plane.pointOnPlane() - mPoint) / along;
  if (!withinBounds(t, mVec.length(), tol, isBounded())) return false;
  intPnt = evalPoint(t);
  return true;
}

// On success, overlap points to a new object which the caller owns; on failure it is null.
bool AcGeLinearEnt3d::overlap(const AcGeLinearEnt3d& line, AcGeLinearEnt3d*& overlap, const AcGeTol& tol) const {
  overlap = nullptr;
  if (!isColinearTo(line, tol)) return false;
  if (!isBounded() && !line.isBounded()) {
    overlap = new AcGeLine3d(mPoint, mVec);
    return true;
  }
  // Here only the other entity is bounded, and it lies on this line, so all of it is shared.
  if (!isBounded()) {
    overlap = static_cast<AcGeLinearEnt3d*>(line.copy());
    return true;
  }
  double lo = 0.0, hi = 1.0;
  if (line.isBounded()) {
    // Measures the other segment in this one's parameters, with min and max because it may run the
    // opposite way. On a segment from 0 to 10, one from 15 to 5 has t0 = 1.5 and t1 = 0.5, so the
    // overlap is 0.5 to 1, or 5 to 10. An unbounded other line leaves 0 to 1 as it was.
    const double t0 = unboundedParamOf(line.evalPoint(0.0)), t1 = unboundedParamOf(line.evalPoint(1.0));
    lo = std::max(lo, std::min(t0, t1));
    hi = std::min(hi, std::max(t0, t1));
  }
  if (evalPoint(hi).distanceTo(evalPoint(lo)) <= tol.equalPoint() || hi < lo)
    return false;  // disjoint, or touching at a single point
  overlap = new AcGeLineSeg3d(evalPoint(lo), evalPoint(hi));
  return true;
}

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
  return mVec.isParallelTo(line.mVec, tol);
}

bool AcGeLinearEnt3d::isParallelTo(const AcGePlanarEnt& plane, const AcGeTol& tol) const {
  return mVec.isPerpendicularTo(plane.normal(), tol);
}

bool AcGeLinearEnt3d::isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
  return mVec.isPerpendicularTo(line.mVec, tol);
}

bool AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
  if (!isParallelTo(line, tol)) return false;
  // Once the directions agree, one point is enough: the other entity's base point must coincide
  // with its projection here. Bounds are ignored, so two separate segments on one line are
  // colinear.
  const AcGePoint3d foot = mPoint + mVec * unboundedParamOf(line.mPoint);
  return foot.isEqualTo(line.mPoint, tol);
}

AcGePlane AcGeLinearEnt3d::perpPlane(const AcGePoint3d& pnt) const { return AcGePlane(pnt, mVec); }

AcGeVector3d AcGeLinearEnt3d::direction() const { return mVec.normal(); }

void AcGeLinearEnt3d::getLine(AcGeLine3d& line) const { line.set(mPoint, mVec); }

// The axis vectors have unit length, so on these lines a parameter equals the distance from the
// origin.
const AcGeLine3d AcGeLine3d::kXAxis(AcGePoint3d(0.0, 0.0, 0.0), AcGeVector3d(1.0, 0.0, 0.0));
const AcGeLine3d AcGeLine3d::kYAxis(AcGePoint3d(0.0, 0.0, 0.0), AcGeVector3d(0.0, 1.0, 0.0));
const AcGeLine3d AcGeLine3d::kZAxis(AcGePoint3d(0.0, 0.0, 0.0), AcGeVector3d(0.0, 0.0, 1.0));

AcGeLine3d::AcGeLine3d() = default;

AcGeLine3d::AcGeLine3d(const AcGePoint3d& pnt, const AcGeVector3d& vec) : AcGeLinearEnt3d(pnt, vec) {}

// Parameter 0 falls on pnt1 and parameter 1 on pnt2.
AcGeLine3d::AcGeLine3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) : AcGeLinearEnt3d(pnt1, pnt2 - pnt1) {}

bool AcGeLine3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kLine3d || AcGeLinearEnt3d::isKindOf(entType);
}

// Unbounded on both sides, so code that needs end points must test the interval first.
void AcGeLine3d::getInterval(AcGeInterval& intrvl) const { intrvl.set(); }

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& pnt, const AcGeVector3d& vec) {
  mPoint = pnt;
  mVec = vec;
  return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) { return set(pnt1, pnt2 - pnt1); }

AcGeLineSeg3d::AcGeLineSeg3d() = default;

AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& pnt, const AcGeVector3d& vec) : AcGeLinearEnt3d(pnt, vec) {}

AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) : AcGeLinearEnt3d(pnt1, pnt2 - pnt1) {}

bool AcGeLineSeg3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kLineSeg3d || AcGeLinearEnt3d::isKindOf(entType);
}

void AcGeLineSeg3d::getInterval(AcGeInterval& intrvl) const { intrvl.set(0.0, 1.0); }

// The plane passes through the middle of the segment with the segment's vector as its normal.
void AcGeLineSeg3d::getBisector(AcGePlane& plane) const { plane.set(midPoint(), mVec); }

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& pnt, const AcGeVector3d& vec) {
  mPoint = pnt;
  mVec = vec;
  return *this;
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) { return set(pnt1, pnt2 - pnt1); }

double AcGeLineSeg3d::clampParam(double t) const { return std::clamp(t, 0.0, 1.0); }

// The piece is a new segment with its own range of 0 to 1, so parameters of the original do not
// carry over to it. The caller owns it.
AcGeCurve3d* AcGeLineSeg3d::restrictedCopy(double from, double to) const {
  return new AcGeLineSeg3d(evalPoint(from), evalPoint(to));
}
