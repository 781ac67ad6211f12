// AcGeEntity3d's shared transformations, AcGeInterval and AcGePointOnCurve3d.
#include "geent3d.h"

#include <cmath>
#include <limits>

#include "gecurv3d.h"
#include "geintrvl.h"
#include "gemat3d.h"
#include "geponc3d.h"

// Provides the small shared parts on which the curve code rests. The entity's move, turn, mirror
// and scale calls each build a matrix and pass it to transformBy, so a concrete type has only that
// one to write. An interval carries a flag for each side saying whether it is bounded, and its
// comparisons allow for its own tolerance. A point on a curve is a curve pointer with a parameter,
// evaluated anew at each request.
AcGeEntity3d::~AcGeEntity3d() = default;

// End of the chain: a derived type tests its own id and then asks its base, down to here.
bool AcGeEntity3d::isKindOf(AcGe::EntityId entType) const { return entType == AcGe::kEntity3d || entType == type(); }

AcGeEntity3d& AcGeEntity3d::translateBy(const AcGeVector3d& translateVec) {
  return transformBy(AcGeMatrix3d::translation(translateVec));
}

AcGeEntity3d& AcGeEntity3d::rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint) {
  return transformBy(AcGeMatrix3d::rotation(angle, vec, wrtPoint));
}

AcGeEntity3d& AcGeEntity3d::mirror(const AcGePlane& plane) { return transformBy(AcGeMatrix3d::mirroring(plane)); }

AcGeEntity3d& AcGeEntity3d::scaleBy(double scaleFactor, const AcGePoint3d& wrtPoint) {
  return transformBy(AcGeMatrix3d::scaling(scaleFactor, wrtPoint));
}

AcGeInterval::AcGeInterval(double tol) : mTol(tol) {}

AcGeInterval::AcGeInterval(double lower, double upper, double tol) : mTol(tol) { set(lower, upper); }

AcGeInterval::AcGeInterval(bool boundedBelow, double bound, double tol) : mTol(tol) { set(boundedBelow, bound); }

double AcGeInterval::length() const { return isBounded() ? mUpper - mLower : std::numeric_limits<double>::infinity(); }

// Accepts the bounds in either order: set(5, 2) gives 2 to 5.
AcGeInterval& AcGeInterval::set(double lower, double upper) {
  mLower = std::fmin(lower, upper);
  mUpper = std::fmax(lower, upper);
  mBoundedBelow = mBoundedAbove = true;
  return *this;
}

// One bound serves as the lower or the upper one according to the flag, and the other side is
// open. Both fields get the value, so the flags must be consulted to know which one counts.
AcGeInterval& AcGeInterval::set(bool boundedBelow, double bound) {
  mBoundedBelow = boundedBelow;
  mBoundedAbove = !boundedBelow;
  mLower = mUpper = bound;
  return *this;
}

AcGeInterval& AcGeInterval::set() {
  mBoundedBelow = mBoundedAbove = false;
  mLower = mUpper = 0.0;
  return *this;
}

bool AcGeInterval::isSingleton() const { return isBounded() && mUpper - mLower <= mTol; }

bool AcGeInterval::contains(double val) const {
  return (!mBoundedBelow || val >= mLower - mTol) && (!mBoundedAbove || val <= mUpper + mTol);
}

bool AcGeInterval::isEqualAtUpper(double val) const { return mBoundedAbove && std::fabs(val - mUpper) <= mTol; }

bool AcGeInterval::isEqualAtLower(double val) const { return mBoundedBelow && std::fabs(val - mLower) <= mTol; }

// Only the bounds in force are compared, using this interval's tolerance and not the other's.
bool AcGeInterval::operator==(const AcGeInterval& other) const {
  if (mBoundedBelow != other.mBoundedBelow || mBoundedAbove != other.mBoundedAbove) return false;
  return (!mBoundedBelow || std::fabs(mLower - other.mLower) <= mTol) &&
         (!mBoundedAbove || std::fabs(mUpper - other.mUpper) <= mTol);
}

// Keeps the address, not a copy, so the curve must outlive this object.
AcGePointOnCurve3d::AcGePointOnCurve3d(const AcGeCurve3d& crv) : mCurve(&crv) {}

AcGePointOnCurve3d::AcGePointOnCurve3d(const AcGeCurve3d& crv, double param) : mCurve(&crv), mParam(param) {}

AcGePoint3d AcGePointOnCurve3d::point() const { return mCurve ? mCurve->evalPoint(mParam) : AcGePoint3d::kOrigin; }

// Moves the stored parameter too, so later calls to point() and deriv() refer to the new place.
AcGePoint3d AcGePointOnCurve3d::point(double param) {
  mParam = param;
  return point();
}

// Order 1 is the tangent, stored at index 0. Without a curve, for an order below 1, or if the
// curve supplies too few derivatives, the result is the zero vector.
AcGeVector3d AcGePointOnCurve3d::deriv(int order) const {
  if (!mCurve || order < 1) return AcGeVector3d::kIdentity;
  AcGeVector3dArray derivs;
  mCurve->evalPoint(mParam, order, derivs);
  return derivs.length() >= order ? derivs[order - 1] : AcGeVector3d::kIdentity;
}

AcGePointOnCurve3d& AcGePointOnCurve3d::setCurve(const AcGeCurve3d& crv) {
  mCurve = &crv;
  return *this;
}

AcGePointOnCurve3d& AcGePointOnCurve3d::setParameter(double param) {
  mParam = param;
  return *this;
}
