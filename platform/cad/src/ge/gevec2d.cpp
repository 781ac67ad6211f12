// AcGeVector2d and AcGePoint2d: transformation, angles, normalisation and the tolerance-aware tests.
#include "gevec2d.h"

#include <cmath>

#include "geline2d.h"
#include "gemat2d.h"
#include "gemath.h"
#include "gepnt2d.h"

// Implements 2D vectors and points, whose main difference is that matrices translate points but
// not vectors. Matrix operations end in each type's setToProduct. The direction tests normalise
// both vectors first, so their tolerance applies to the angle and not to the lengths; a vector
// within tolerance of zero normalises to the zero vector.
const AcGeVector2d AcGeVector2d::kIdentity(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);

AcGeVector2d& AcGeVector2d::setToProduct(const AcGeMatrix2d& mat, const AcGeVector2d& vec) {
  // transformBy passes this same vector as vec, so the input is copied before it is overwritten.
  const AcGeVector2d v = vec;
  return set(mat.entry[0][0] * v.x + mat.entry[0][1] * v.y, mat.entry[1][0] * v.x + mat.entry[1][1] * v.y);
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& mat) { return setToProduct(mat, *this); }

AcGeVector2d& AcGeVector2d::rotateBy(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Positive angles turn counterclockwise: (1,0) by a quarter turn becomes (0,1).
  return set(c * x - s * y, s * x + c * y);
}

AcGeVector2d& AcGeVector2d::mirror(const AcGeVector2d& line) {
  const AcGeVector2d d = line.normal();
  // Keeps the part along the line and flips the part across it: (3,1) about the X axis gives 2 * 3
  // * (1,0) - (3,1) = (3,-1). A zero line direction negates the vector.
  return *this = d * (2.0 * dotProduct(d)) - *this;
}

double AcGeVector2d::angle() const { return acgeAngle0To2Pi(std::atan2(y, x)); }

double AcGeVector2d::angleTo(const AcGeVector2d& vec) const {
  // The cross and dot products give a signed angle; dropping the sign leaves 0 to pi, whichever
  // vector comes first.
  return std::fabs(std::atan2(x * vec.y - y * vec.x, dotProduct(vec)));
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  if (isZeroLength(tol)) return kIdentity;
  return *this / length();
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) { return *this = normal(tol); }

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol, AcGe::ErrorCondition& flag) {
  // k0This tells the caller that the vector was too short and ends up as the zero vector.
  flag = isZeroLength(tol) ? AcGe::k0This : AcGe::kOk;
  return normalize(tol);
}

double AcGeVector2d::length() const { return std::sqrt(lengthSqrd()); }

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector2d::isParallelTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
  const AcGeVector2d a = normal(tol), b = vec.normal(tol);
  // This is the sine of the angle, so opposite directions count as parallel, and a zero vector is
  // parallel to everything.
  return std::fabs(a.x * b.y - a.y * b.x) <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
  // Opposite directions fail here, since the unit vectors then differ by length 2.
  return (normal(tol) - vec.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
  return std::fabs(normal(tol).dotProduct(vec.normal(tol))) <= tol.equalVector();
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
  return (*this - vec).length() <= tol.equalVector();
}

AcGeVector2d operator*(const AcGeMatrix2d& mat, const AcGeVector2d& vec) {
  AcGeVector2d result;
  return result.setToProduct(mat, vec);
}

const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);

AcGePoint2d& AcGePoint2d::setToProduct(const AcGeMatrix2d& mat, const AcGePoint2d& pnt) {
  const AcGePoint2d p = pnt;
  // The third column adds the translation. There is no division by a bottom row, so the matrix is
  // taken as affine.
  return set(mat.entry[0][0] * p.x + mat.entry[0][1] * p.y + mat.entry[0][2],
             mat.entry[1][0] * p.x + mat.entry[1][1] * p.y + mat.entry[1][2]);
}

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& mat) { return setToProduct(mat, *this); }

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& wrtPoint) {
  // The rotation works on a copy of the offset, so wrtPoint stays fixed: (2,1) about (1,1) by a
  // quarter turn gives (1,2).
  AcGeVector2d offset = *this - wrtPoint;
  return *this = wrtPoint + offset.rotateBy(angle);
}

AcGePoint2d& AcGePoint2d::mirror(const AcGeLine2d& line) { return transformBy(AcGeMatrix2d::mirroring(line)); }

AcGePoint2d& AcGePoint2d::scaleBy(double scaleFactor, const AcGePoint2d& wrtPoint) {
  return *this = wrtPoint + (*this - wrtPoint) * scaleFactor;
}

bool AcGePoint2d::isEqualTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return distanceTo(pnt) <= tol.equalPoint();
}

AcGePoint2d operator*(const AcGeMatrix2d& mat, const AcGePoint2d& pnt) {
  AcGePoint2d result;
  return result.setToProduct(mat, pnt);
}
