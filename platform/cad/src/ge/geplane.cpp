// AcGePlanarEnt and AcGePlane: plane frames, plane coordinates, projections and plane intersections.
#include "geplane.h"

#include <cmath>

#include "gelent3d.h"
#include "geline3d.h"
#include "gemat3d.h"

// Keeps a plane as an origin and two axis vectors, and derives the unit normal from their cross
// product whenever it is needed. Distances, closest points, parallel tests and intersections work
// from that normal, while evalPoint and paramOf work from the raw axes, which may be skewed or of
// any length. The other ways to define a plane (a normal, three points, four coefficients) are
// turned into such a frame and end in setFrame. Parallel or zero axes give a zero normal.
AcGePlanarEnt::AcGePlanarEnt() : mUAxis(1.0, 0.0, 0.0), mVAxis(0.0, 1.0, 0.0) {}

AcGePlanarEnt::AcGePlanarEnt(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
    : mOrigin(origin), mUAxis(uAxis), mVAxis(vAxis) {}

void AcGePlanarEnt::setFrame(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  mOrigin = origin;
  mUAxis = uAxis;
  mVAxis = vAxis;
}

bool AcGePlanarEnt::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kPlanarEnt || entType == AcGe::kSurface || AcGeEntity3d::isKindOf(entType);
}

AcGeEntity3d& AcGePlanarEnt::transformBy(const AcGeMatrix3d& xfm) {
  // The axis ends go through the matrix as points while mOrigin still holds its old value.
  // Subtracting the moved origin then cancels any translation and leaves scale and skew in the
  // axes.
  const AcGePoint3d uEnd = xfm * (mOrigin + mUAxis), vEnd = xfm * (mOrigin + mVAxis);
  mOrigin.transformBy(xfm);
  mUAxis = uEnd - mOrigin;
  mVAxis = vEnd - mOrigin;
  return *this;
}

bool AcGePlanarEnt::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return distanceTo(pnt) <= tol.equalPoint();
}

AcGePoint3d AcGePlanarEnt::evalPoint(const AcGePoint2d& param) const {
  return mOrigin + mUAxis * param.x + mVAxis * param.y;
}

AcGePoint2d AcGePlanarEnt::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
  // The axes need not be orthogonal or of unit length: solve the 2x2 normal equations.
  const AcGeVector3d w = pnt - mOrigin;
  // Dotting with the axes drops the part of w that is off the plane. With U = (2,0,0), V = (1,1,0)
  // and w = (3,1,0): uu 4, uv 2, vv 2, uw 6, vw 4, det 4, which gives (1,1), and U + V is w again.
  const double uu = mUAxis.dotProduct(mUAxis), uv = mUAxis.dotProduct(mVAxis), vv = mVAxis.dotProduct(mVAxis);
  const double uw = mUAxis.dotProduct(w), vw = mVAxis.dotProduct(w);
  const double det = uu * vv - uv * uv;
  if (det == 0.0) return AcGePoint2d::kOrigin;
  return AcGePoint2d((uw * vv - vw * uv) / det, (vw * uu - uw * uv) / det);
}

AcGePoint3d AcGePlanarEnt::closestPointTo(const AcGePoint3d& pnt, const AcGeTol&) const {
  const AcGeVector3d n = normal();
  return pnt - n * n.dotProduct(pnt - mOrigin);
}

double AcGePlanarEnt::distanceTo(const AcGePoint3d& pnt) const { return std::fabs(normal().dotProduct(pnt - mOrigin)); }

bool AcGePlanarEnt::intersectWith(const AcGeLinearEnt3d& linEnt, AcGePoint3d& pnt, const AcGeTol& tol) const {
  return linEnt.intersectWith(*this, pnt, tol);
}

bool AcGePlanarEnt::isParallelTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol) const {
  return linEnt.direction().isPerpendicularTo(normal(), tol);
}

bool AcGePlanarEnt::isParallelTo(const AcGePlanarEnt& otherPlnEnt, const AcGeTol& tol) const {
  return normal().isParallelTo(otherPlnEnt.normal(), tol);
}

bool AcGePlanarEnt::isPerpendicularTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol) const {
  return linEnt.direction().isParallelTo(normal(), tol);
}

// The parallel test ignores which way the normals face, so planes facing opposite ways can be
// coplanar. Once they are parallel, one point of the other plane is enough.
bool AcGePlanarEnt::isCoplanarTo(const AcGePlanarEnt& otherPlnEnt, const AcGeTol& tol) const {
  return isParallelTo(otherPlnEnt, tol) && isOn(otherPlnEnt.mOrigin, tol);
}

AcGeVector3d AcGePlanarEnt::normal() const { return mUAxis.crossProduct(mVAxis).normal(); }

void AcGePlanarEnt::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const {
  origin = mOrigin;
  axis1 = mUAxis;
  axis2 = mVAxis;
}

const AcGePlane AcGePlane::kXYPlane(AcGePoint3d(0.0, 0.0, 0.0), AcGeVector3d(1.0, 0.0, 0.0),
                                    AcGeVector3d(0.0, 1.0, 0.0));
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d(0.0, 0.0, 0.0), AcGeVector3d(0.0, 1.0, 0.0),
                                    AcGeVector3d(0.0, 0.0, 1.0));
// Z comes before X so that U x V gives +Y; the other order would turn the normal round.
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d(0.0, 0.0, 0.0), AcGeVector3d(0.0, 0.0, 1.0),
                                    AcGeVector3d(1.0, 0.0, 0.0));

AcGePlane::AcGePlane() = default;

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
    : AcGePlanarEnt(origin, uAxis, vAxis) {}

AcGePlane::AcGePlane(const AcGePoint3d& uPnt, const AcGePoint3d& origin, const AcGePoint3d& vPnt) {
  set(uPnt, origin, vPnt);
}

AcGePlane::AcGePlane(double a, double b, double c, double d) { set(a, b, c, d); }

bool AcGePlane::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kPlane || AcGePlanarEnt::isKindOf(entType);
}

double AcGePlane::signedDistanceTo(const AcGePoint3d& pnt) const { return normal().dotProduct(pnt - mOrigin); }

bool AcGePlane::intersectWith(const AcGePlane& otherPln, AcGeLine3d& resultLine, const AcGeTol& tol) const {
  const AcGeVector3d n1 = normal(), n2 = otherPln.normal();
  const AcGeVector3d dir = n1.crossProduct(n2);
  // Both normals are of unit length, so the length of dir is the sine of the angle between the
  // planes. Coincident planes fail here too, and resultLine stays untouched.
  if (dir.isZeroLength(tol)) return false;
  // The point of the line nearest to the origin solves both plane equations and dir . p = 0.
  const double d1 = n1.dotProduct(mOrigin.asVector()), d2 = n2.dotProduct(otherPln.mOrigin.asVector());
  // For z = 2 and x = 3, dir is (0,1,0), d1 is 2 and d2 is 3, so p is (3,0,2). The division makes
  // up for dir not being a unit vector.
  const AcGeVector3d p = (n2.crossProduct(dir) * d1 + dir.crossProduct(n1) * d2) / dir.lengthSqrd();
  resultLine.set(AcGePoint3d::kOrigin + p, dir.normal());
  return true;
}

void AcGePlane::getCoefficients(double& a, double& b, double& c, double& d) const {
  const AcGeVector3d n = normal();
  a = n.x;
  b = n.y;
  c = n.z;
  d = -n.dotProduct(mOrigin.asVector());
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  const AcGeVector3d n = normal.normal();
  const AcGeVector3d u = acgeArbitraryXAxis(n);
  // With u perpendicular to n, this order of the cross product makes U x V point along n.
  setFrame(origin, u, n.crossProduct(u));
  return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  setFrame(origin, uAxis, vAxis);
  return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& uPnt, const AcGePoint3d& origin, const AcGePoint3d& vPnt) {
  setFrame(origin, uPnt - origin, vPnt - origin);
  return *this;
}

AcGePlane& AcGePlane::set(double a, double b, double c, double d) {
  const AcGeVector3d n(a, b, c);
  const double lenSqrd = n.lengthSqrd();
  // The origin is the foot of the perpendicular from the world origin. For 0, 0, 2, -6 the factor
  // is 6 / 4 = 1.5 and the point (0,0,3). With a, b and c all zero, the divisor 1 avoids dividing
  // by zero.
  return set(AcGePoint3d::kOrigin + n * (-d / (lenSqrd > 0.0 ? lenSqrd : 1.0)), n);
}
