// AcGeEllipArc3d: elliptic arcs in space, parametrised by the eccentric angle.
#include "geell3d.h"

#include <cmath>

#include "gearc3d.h"
#include "gemat3d.h"
#include "gemath.h"
#include "geplane.h"

// Holds an ellipse as a centre, two unit axes, two radii and a start and end angle, a point being
// centre + major cos a + minor sin a. The constructors that take arguments go through set, which
// normalises the axes and brings the end angle up to at least the start. The angles are the
// curve's parameters, so transformBy and reverseParam must change axes and angles together to keep
// the same points. Break parameters and restricted copies feed the shared searches and splitting
// of AcGeCurve3d.
AcGeEllipArc3d::AcGeEllipArc3d() = default;

AcGeEllipArc3d::AcGeEllipArc3d(const AcGeCircArc3d& arc) { set(arc); }

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& cent, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                               double majorRadius, double minorRadius) {
  set(cent, majorAxis, minorAxis, majorRadius, minorRadius);
}

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& cent, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                               double majorRadius, double minorRadius, double startAngle, double endAngle) {
  set(cent, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

bool AcGeEllipArc3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kEllipArc3d || AcGeCurve3d::isKindOf(entType);
}

// Drops the lengths of the vectors, since the radii carry the size. Perpendicularity is not
// enforced: the caller has to pass perpendicular axes.
AcGeEllipArc3d& AcGeEllipArc3d::setAxes(const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis) {
  mMajorAxis = majorAxis.normal();
  mMinorAxis = minorAxis.normal();
  return *this;
}

// Adds full turns to an end below the start, so an arc from 350 to 10 degrees is kept as 350 to
// 370. Equal angles stay an empty range, not a full turn.
AcGeEllipArc3d& AcGeEllipArc3d::setAngles(double startAngle, double endAngle) {
  mStartAng = startAngle;
  mEndAng = endAngle;
  while (mEndAng < mStartAng) mEndAng += kTwoPi;
  return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& majorAxis,
                                    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius) {
  return set(cent, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, kTwoPi);
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& majorAxis,
                                    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle) {
  mCenter = cent;
  mMajorRadius = majorRadius;
  mMinorRadius = minorRadius;
  setAxes(majorAxis, minorAxis);
  return setAngles(startAngle, endAngle);
}

// The minor axis is normal x refVec, a quarter turn on from the reference vector, so the circle's
// angles carry over unchanged.
AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGeCircArc3d& arc) {
  return set(arc.center(), arc.refVec(), arc.normal().crossProduct(arc.refVec()), arc.radius(), arc.radius(),
             arc.startAng(), arc.endAng());
}

AcGeEntity3d& AcGeEllipArc3d::transformBy(const AcGeMatrix3d& xfm) {
  // The radius vectors map onto conjugate ones, u and v; each point maps onto its image.
  const AcGePoint3d center = xfm * mCenter;
  const AcGeVector3d u = xfm * (mCenter + mMajorAxis * mMajorRadius) - center;
  const AcGeVector3d v = xfm * (mCenter + mMinorAxis * mMinorRadius) - center;
  // A shear or an unequal scaling leaves them oblique: turn the parameter by t0 to the principal axes.
  const double t0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
  // These are the points at t0 and a quarter turn later, which are perpendicular for this t0. For
  // u = (1, 0) and v = (1, 1), t0 is about 1.017 and the lengths become about 1.618 and 0.618.
  AcGeVector3d major = u * std::cos(t0) + v * std::sin(t0);
  AcGeVector3d minor = v * std::cos(t0) - u * std::sin(t0);
  double shift = t0;
  // Keeps the major radius the larger one. Taking the old minor as major and the negated old major
  // as minor is a further quarter turn, so it goes into shift as well.
  if (major.lengthSqrd() < minor.lengthSqrd()) {
    const AcGeVector3d oldMajor = major;
    major = minor;
    minor = -oldMajor;
    shift += kPi / 2.0;
  }
  mCenter = center;
  mMajorRadius = major.length();
  mMinorRadius = minor.length();
  // Angle a on the new axes is the old a + shift, so subtracting shift makes both ends name the
  // same points as before.
  mStartAng -= shift;
  mEndAng -= shift;
  return setAxes(major, minor);
}

void AcGeEllipArc3d::getInterval(AcGeInterval& intrvl) const { intrvl.set(mStartAng, mEndAng); }

AcGeCurve3d& AcGeEllipArc3d::reverseParam() {
  // With the minor axis reversed, angle a is the old angle -a.
  mMinorAxis.negate();
  // Adding a full turn to the negated range moves no point: 0 to 90 degrees becomes 270 to 360,
  // and 270 on the reversed axis is the old end at 90.
  const double start = kTwoPi - mEndAng, end = kTwoPi - mStartAng;
  mStartAng = start;
  mEndAng = end;
  return *this;
}

AcGePoint3d AcGeEllipArc3d::evalPoint(double param) const {
  return mCenter + mMajorAxis * (mMajorRadius * std::cos(param)) + mMinorAxis * (mMinorRadius * std::sin(param));
}

// Each derivative of sine and cosine is the same function a quarter turn ahead, so the k-th one is
// the ellipse without its centre at param + k * 90 degrees.
AcGePoint3d AcGeEllipArc3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(0);
  for (int k = 1; k <= numDeriv; ++k) {
    const double shifted = param + k * kPi / 2.0;
    derivArray.append(mMajorAxis * (mMajorRadius * std::cos(shifted)) +
                      mMinorAxis * (mMinorRadius * std::sin(shifted)));
  }
  return evalPoint(param);
}

// Judged by the angle swept, so a tiny arc whose ends nearly coincide is not taken for closed.
bool AcGeEllipArc3d::isClosed(const AcGeTol&) const { return mEndAng - mStartAng >= kTwoPi - kParamTol; }

bool AcGeEllipArc3d::isCircular(const AcGeTol& tol) const {
  return std::fabs(mMajorRadius - mMinorRadius) <= tol.equalPoint();
}

void AcGeEllipArc3d::getPlane(AcGePlane& plane) const { plane.set(mCenter, mMajorAxis, mMinorAxis); }

void AcGeEllipArc3d::getBreakParams(AcGeDoubleArray& params) const {
  // Quarter turns, so that samples see each vertex of the ellipse.
  params.setLogicalLength(0);
  params.append(mStartAng);
  // Starts at the first quarter turn above the start: a range of 0.5 to 2.0 gets the breaks 0.5,
  // 1.5708 and 2.0. The test against mStartAng guards against a rounded q that is not above it.
  for (double q = std::floor(mStartAng / (kPi / 2.0)) * (kPi / 2.0) + kPi / 2.0; q < mEndAng; q += kPi / 2.0)
    if (q > mStartAng) params.append(q);
  params.append(mEndAng);
}

// Keeps the axes and sets the angles directly, so a parameter means the same point on the piece as
// on the whole. from must not exceed to, and the caller owns the copy.
AcGeCurve3d* AcGeEllipArc3d::restrictedCopy(double from, double to) const {
  AcGeEllipArc3d* piece = new AcGeEllipArc3d(*this);
  piece->mStartAng = from;
  piece->mEndAng = to;
  return piece;
}
