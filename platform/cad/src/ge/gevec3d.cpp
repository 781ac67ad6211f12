// AcGeVector3d: products, rotation, normalisation and the tolerance-aware tests.
#include "gevec3d.h"

#include <cmath>

#include "gemat3d.h"
#include "gemath.h"
#include "geplanar.h"
#include "gevec2d.h"

// Implements 3D vector algebra on top of a few basic operations. Matrix operations end in
// setToProduct, which leaves out translation, and the direction tests compare normalised vectors
// so that length plays no part. Conversions to and from a plane use its raw axes, so 2D components
// count in axis lengths.
const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

AcGeVector3d::AcGeVector3d(const AcGePlanarEnt& plane, const AcGeVector2d& vec) {
  AcGePoint3d origin;
  AcGeVector3d u, v;
  // The origin is fetched because the call returns it, but a direction does not depend on it.
  plane.getCoordSystem(origin, u, v);
  *this = u * vec.x + v * vec.y;
}

AcGeVector3d& AcGeVector3d::setToProduct(const AcGeMatrix3d& mat, const AcGeVector3d& vec) {
  const AcGeVector3d v = vec;  // vec may be this vector
  // The fourth column is not read, so a matrix that just translates leaves a vector as it was.
  for (unsigned int r = 0; r < 3; ++r)
    (*this)[r] = mat.entry[r][0] * v.x + mat.entry[r][1] * v.y + mat.entry[r][2] * v.z;
  return *this;
}

AcGeVector3d& AcGeVector3d::setToProduct(const AcGeVector3d& vec, double scale) { return *this = vec * scale; }

AcGeVector3d& AcGeVector3d::setToSum(const AcGeVector3d& v1, const AcGeVector3d& v2) { return *this = v1 + v2; }

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& mat) { return setToProduct(mat, *this); }

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

AcGeVector3d& AcGeVector3d::mirror(const AcGeVector3d& normalToPlane) {
  const AcGeVector3d n = normalToPlane.normal();
  // Takes away twice the part along the normal: (1,2,3) mirrored with normal Z gives (1,2,-3). A
  // zero normal changes nothing.
  return *this -= n * (2.0 * dotProduct(n));
}

AcGeVector2d AcGeVector3d::convert2d(const AcGePlanarEnt& plane) const {
  // Plane coordinates are measured from the plane's origin, so both ends of the vector are
  // converted and the difference cancels that origin.
  const AcGePoint2d end = (AcGePoint3d::kOrigin + *this).convert2d(plane);
  const AcGePoint2d start = AcGePoint3d::kOrigin.convert2d(plane);
  return end - start;
}

AcGeVector3d AcGeVector3d::perpVector() const {
  const double arbitraryLimit = 1.0 / 64.0;
  // Close to the Z axis, the product with Z would almost vanish, so Y is used instead: (0,0,1)
  // gives (1,0,0). The limit applies to the raw components and so suits unit vectors. The result
  // is not normalised.
  if (std::fabs(x) < arbitraryLimit && std::fabs(y) < arbitraryLimit) return kYAxis.crossProduct(*this);
  return kZAxis.crossProduct(*this);
}

double AcGeVector3d::angleTo(const AcGeVector3d& vec) const {
  // atan2 of |cross| and dot keeps precision near 0 and pi, where acos does not.
  return std::atan2(crossProduct(vec).length(), dotProduct(vec));
}

double AcGeVector3d::angleTo(const AcGeVector3d& vec, const AcGeVector3d& refVec) const {
  const double angle = angleTo(vec);
  // refVec decides from which side the turn is seen. From X to Y it is pi/2 with refVec Z, and 3
  // pi/2 with -Z. Parallel vectors have a zero cross product and take the direct angle.
  if (refVec.dotProduct(crossProduct(vec)) >= 0.0) return angle;
  return kTwoPi - angle;
}

double AcGeVector3d::angleOnPlane(const AcGePlanarEnt& plane) const {
  // The angle is measured from the U axis in plane coordinates, so it matches the real angle when
  // the axes are perpendicular and equally long.
  const AcGeVector2d inPlane = convert2d(plane);
  return inPlane.angle();
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  // Very short vectors give the zero vector instead of a division by almost nothing; the direction
  // tests depend on this.
  if (isZeroLength(tol)) return kIdentity;
  return *this / length();
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) { return *this = normal(tol); }

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol, AcGe::ErrorCondition& flag) {
  flag = isZeroLength(tol) ? AcGe::k0This : AcGe::kOk;
  return normalize(tol);
}

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isParallelTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
  return normal(tol).crossProduct(vec.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
  return (normal(tol) - vec.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
  // This is the cosine of the angle, so a zero vector counts as perpendicular to everything.
  return std::fabs(normal(tol).dotProduct(vec.normal(tol))) <= tol.equalVector();
}

AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& planeNormal) const {
  const AcGeVector3d n = planeNormal.normal();
  return *this - n * dotProduct(n);
}

unsigned int AcGeVector3d::largestElement() const {
  const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  // Ties go to the lower index, so (2,-2,1) gives 0.
  if (ax >= ay && ax >= az) return 0;
  return ay >= az ? 1 : 2;
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
  return (*this - vec).length() <= tol.equalVector();
}

AcGeVector3d operator*(const AcGeMatrix3d& mat, const AcGeVector3d& vec) {
  AcGeVector3d result;
  return result.setToProduct(mat, vec);
}
