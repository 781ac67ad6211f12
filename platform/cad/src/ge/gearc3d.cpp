// AcGeCircArc3d: circular arcs in space, their closest points, and their intersections with lines and other arcs.
#include "gearc3d.h"

#include <algorithm>
#include <cmath>

#include "gelent3d.h"
#include "geline3d.h"
#include "gemat3d.h"
#include "gemath.h"
#include "geplane.h"

namespace {

// Keeps the candidates that lie on both entities, dropping a second one equal to the first.
template <class OnFirst, class OnSecond>
bool keepCommon(const AcGePoint3d* candidates, int count, OnFirst onFirst, OnSecond onSecond, int& numInt,
                AcGePoint3d& p1, AcGePoint3d& p2, const AcGeTol& tol) {
  // Survivors fill p1, then p2, in candidate order; a point beyond numInt keeps whatever the
  // caller had in it.
  numInt = 0;
  for (int i = 0; i < count; ++i) {
    if (!onFirst(candidates[i]) || !onSecond(candidates[i])) continue;
    // Two candidates that fall together within tol count as one intersection.
    if (numInt == 1 && candidates[i].isEqualTo(p1, tol)) continue;
    (numInt == 0 ? p1 : p2) = candidates[i];
    ++numInt;
  }
  return numInt > 0;
}

}  // namespace

AcGeCircArc3d::AcGeCircArc3d() = default;

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius) {
  set(cent, nrm, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle) {
  set(cent, nrm, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint) {
  set(startPoint, pnt, endPoint);
}

bool AcGeCircArc3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kCircArc3d || AcGeCurve3d::isKindOf(entType);
}

AcGeCircArc3d& AcGeCircArc3d::setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec) {
  mNormal = normal.normal();
  // The reference vector is kept in the arc's plane.
  const AcGeVector3d inPlane = refVec - mNormal * mNormal.dotProduct(refVec);
  // A reference vector parallel to the normal leaves nothing in the plane, so some perpendicular
  // of the normal takes its place and angle 0 still has a direction.
  mRefVec = inPlane.isZeroLength() ? mNormal.perpVector().normal() : inPlane.normal();
  return *this;
}

// Keeps the end angle from lying below the start by adding whole turns: 270 to 90 degrees is
// stored as 270 to 450. Stored angles may therefore exceed 2 pi, which intoTurn allows for.
AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAngle, double endAngle) {
  mStartAng = startAngle;
  mEndAng = endAngle;
  while (mEndAng < mStartAng) mEndAng += kTwoPi;
  return *this;
}

// A full circle from 0 to 2 pi; where it starts follows from the perpendicular chosen for the
// normal.
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius) {
  return set(cent, nrm, nrm.perpVector(), radius, 0.0, kTwoPi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle) {
  mCenter = cent;
  mRadius = radius;
  setAxes(nrm, refVec);
  return setAngles(startAngle, endAngle);
}

// Example: (1,0,0), (0,1,0), (-1,0,0) give the centre (0,0,0), radius 1, normal +Z, and angles
// from 0 to pi.
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint) {
  const AcGeVector3d a = startPoint - pnt, b = endPoint - pnt;
  const AcGeVector3d axb = a.crossProduct(b);
  if (axb.isZeroLength()) return *this;  // collinear points define no arc; the arc stays as it was
  // The circumcentre of the three points.
  const AcGeVector3d toCenter = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb) / (2.0 * axb.lengthSqrd());
  mCenter = pnt + toCenter;
  mRadius = toCenter.length();
  // Travelling start -> pnt -> end turns right-handedly about this normal.
  setAxes((pnt - startPoint).crossProduct(endPoint - pnt), startPoint - mCenter);
  // The reference vector was just set to point at startPoint, so the arc starts at angle 0 and the
  // end angle is its sweep.
  mStartAng = 0.0;
  mEndAng = angleOfPoint(endPoint);
  // An end angle that comes out as 0 is taken as a full turn rather than an empty arc.
  if (mEndAng <= 0.0) mEndAng = kTwoPi;
  return *this;
}

AcGeEntity3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& xfm) {
  // Map the two radius vectors and rebuild the normal from them, so that every arc point maps onto its image.
  const AcGePoint3d center = xfm * mCenter;
  // Both images must be taken before any member is overwritten, since they use the old centre and
  // radius. The angles need no change because they are measured from the mapped reference vector.
  const AcGeVector3d ref = xfm * (mCenter + mRefVec * mRadius) - center;
  const AcGeVector3d perp = xfm * (mCenter + perpVec() * mRadius) - center;
  mCenter = center;
  // Only the reference direction sets the new radius, so the matrix has to scale the arc's plane
  // evenly.
  mRadius = ref.length();
  // The cross product makes a mirror flip the normal: with x negated, reference X and
  // perpendicular Y map to -X and Y, and +Z becomes -Z.
  mNormal = ref.crossProduct(perp).normal();
  mRefVec = ref.normal();
  return *this;
}

void AcGeCircArc3d::getInterval(AcGeInterval& intrvl) const { intrvl.set(mStartAng, mEndAng); }

AcGeCurve3d& AcGeCircArc3d::reverseParam() {
  // The normal flips: angle a about the new normal is angle -a about the old one.
  mNormal.negate();
  // Angles are taken from 2 pi and the ends swap, with the reference vector kept. An arc from 30
  // to 120 degrees becomes 240 to 330, and its new start is the old end point.
  const double start = kTwoPi - mEndAng, end = kTwoPi - mStartAng;
  mStartAng = start;
  mEndAng = end;
  return *this;
}

// The parameter is an angle in radians from the reference vector and is not limited to the arc's
// interval.
AcGePoint3d AcGeCircArc3d::evalPoint(double param) const {
  return mCenter + (mRefVec * std::cos(param) + perpVec() * std::sin(param)) * mRadius;
}

AcGePoint3d AcGeCircArc3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(0);
  for (int k = 1; k <= numDeriv; ++k) {
    // Each derivative of a circle is its radius vector turned another quarter turn, so the k-th
    // one needs only a shift of k * pi/2.
    const double shifted = param + k * kPi / 2.0;
    derivArray.append((mRefVec * std::cos(shifted) + perpVec() * std::sin(shifted)) * mRadius);
  }
  return evalPoint(param);
}

// Both dot products ignore the offset along the normal, so a point off the plane gets the angle of
// its projection.
double AcGeCircArc3d::angleOfPoint(const AcGePoint3d& pnt) const {
  const AcGeVector3d w = pnt - mCenter;
  return acgeAngle0To2Pi(std::atan2(w.dotProduct(perpVec()), w.dotProduct(mRefVec)));
}

// Brings an angle into the turn that begins at the start angle, so that it can be compared with
// mEndAng. With a start of 270 degrees, 10 degrees becomes 370.
double AcGeCircArc3d::intoTurn(double angle) const { return mStartAng + acgeAngle0To2Pi(angle - mStartAng); }

double AcGeCircArc3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
  const AcGeVector3d w = pnt - mCenter;
  const AcGeVector3d inPlane = w - mNormal * mNormal.dotProduct(w);
  if (inPlane.isZeroLength()) return mStartAng;  // the axis: every point is as near; the start answers
  const double angle = intoTurn(angleOfPoint(pnt));
  if (angle <= mEndAng) return angle;
  // The projection falls outside the sweep, so the nearer end point answers; on a tie it is the
  // start.
  return pnt.distanceTo(startPoint()) <= pnt.distanceTo(endPoint()) ? mStartAng : mEndAng;
}

AcGePoint3d AcGeCircArc3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return evalPoint(paramOf(pnt, tol));
}

double AcGeCircArc3d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * mRadius;
}

bool AcGeCircArc3d::isClosed(const AcGeTol&) const { return mEndAng - mStartAng >= kTwoPi - kParamTol; }

// The caller owns the new arc. The angles are stored as given, without the adjustment of
// setAngles, so from must not exceed to.
AcGeCurve3d* AcGeCircArc3d::restrictedCopy(double from, double to) const {
  AcGeCircArc3d* piece = new AcGeCircArc3d(*this);
  piece->mStartAng = from;
  piece->mEndAng = to;
  return piece;
}

// Tests the distance from the axis alone: the arc's sweep and the height above its plane play no
// part, and a point on the circle itself is not inside.
bool AcGeCircArc3d::isInside(const AcGePoint3d& pnt, const AcGeTol&) const {
  const AcGeVector3d w = pnt - mCenter;
  return (w - mNormal * mNormal.dotProduct(w)).length() < mRadius;
}

void AcGeCircArc3d::getPlane(AcGePlane& plane) const { plane.set(mCenter, mRefVec, perpVec()); }

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
  // Set first so that every early return reports no intersections.
  numInt = 0;
  AcGePlane plane;
  getPlane(plane);
  AcGePoint3d candidates[2];
  int count = 0;
  if (!line.isOn(plane, tol)) {
    // Crossing the plane: at most the one point where it pierces it.
    if (!line.intersectWith(plane, candidates[0], tol)) return false;
    count = std::fabs(candidates[0].distanceTo(mCenter) - mRadius) <= tol.equalPoint() ? 1 : 0;
  } else {
    const AcGeVector3d dir = line.direction();
    // The foot of the perpendicular from the centre onto the line. It relies on dir having unit
    // length, as do the steps by half below.
    const AcGePoint3d foot = line.pointOnLine() + dir * dir.dotProduct(mCenter - line.pointOnLine());
    const double h = foot.distanceTo(mCenter);
    if (h > mRadius + tol.equalPoint()) return false;
    // Testing for a tangent first leaves h clearly below the radius, so the root below is of a
    // positive number.
    if (std::fabs(h - mRadius) <= tol.equalPoint()) {
      candidates[count++] = foot;  // tangent
    } else {
      // Half the chord by Pythagoras: radius 5 and h 3 give 4 to each side of the foot.
      const double half = std::sqrt(mRadius * mRadius - h * h);
      candidates[count++] = foot - dir * half;
      candidates[count++] = foot + dir * half;
    }
  }
  // A point is on the arc when it is its own closest point, which checks the radius, the plane and
  // the sweep at once. The candidates come from the full circle and the unbounded line, so this
  // filter is what applies the limits of both.
  auto onArc = [&](const AcGePoint3d& p) { return closestPointTo(p, tol).isEqualTo(p, tol); };
  auto onLine = [&](const AcGePoint3d& p) { return line.isOn(p, tol); };
  return keepCommon(candidates, count, onArc, onLine, numInt, p1, p2, tol);
}

bool AcGeCircArc3d::intersectWith(const AcGeCircArc3d& arc, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
  numInt = 0;
  AcGePlane plane, otherPlane;
  getPlane(plane);
  arc.getPlane(otherPlane);
  AcGePoint3d candidates[4];
  int count = 0;
  if (!plane.isCoplanarTo(otherPlane, tol)) {
    AcGeLine3d common;
    if (!plane.intersectWith(otherPlane, common, tol)) return false;  // parallel planes
    // Where the full circles meet the planes' common line, kept when on both arcs below.
    AcGeCircArc3d fullCircle(mCenter, mNormal, mRadius);
    int n = 0;
    // Only this arc's circle is cut with the common line; whether a point also lies on the other
    // arc is left to keepCommon.
    fullCircle.intersectWith(common, n, candidates[0], candidates[1], tol);
    count = n;
  } else {
    const AcGeVector3d between = arc.mCenter - mCenter;
    const double d = between.length();
    if (d <= tol.equalPoint() && std::fabs(arc.mRadius - mRadius) <= tol.equalPoint())
      return false;  // one and the same circle: they overlap rather than meet
    // No meeting point when the circles are too far apart, one lies within the other, or they
    // share a centre; the last also keeps the division by d below valid.
    if (d > mRadius + arc.mRadius + tol.equalPoint() || d < std::fabs(mRadius - arc.mRadius) - tol.equalPoint() ||
        d <= tol.equalPoint())
      return false;
    const AcGeVector3d u = between / d, v = mNormal.crossProduct(u);
    // Distance from this centre, along u, to the chord through both intersections. Two circles of
    // radius 5 with centres 6 apart give a = 3 and h = 4.
    const double a = (d * d + mRadius * mRadius - arc.mRadius * arc.mRadius) / (2.0 * d);
    const double hSqrd = mRadius * mRadius - a * a;
    const bool tangent = std::fabs(d - (mRadius + arc.mRadius)) <= tol.equalPoint() ||
                         std::fabs(d - std::fabs(mRadius - arc.mRadius)) <= tol.equalPoint() || hSqrd <= 0.0;
    if (tangent) {
      // The sign of a picks the side: when this circle touches a larger one from within, the point
      // lies away from the other centre. Radii 1 and 3 at distance 2 give a = -1.
      candidates[count++] = mCenter + u * std::copysign(mRadius, a);
    } else {
      const double h = std::sqrt(hSqrd);
      candidates[count++] = mCenter + u * a + v * h;
      candidates[count++] = mCenter + u * a - v * h;
    }
  }
  auto onThis = [&](const AcGePoint3d& p) { return closestPointTo(p, tol).isEqualTo(p, tol); };
  auto onOther = [&](const AcGePoint3d& p) { return arc.closestPointTo(p, tol).isEqualTo(p, tol); };
  return keepCommon(candidates, count, onThis, onOther, numInt, p1, p2, tol);
}
