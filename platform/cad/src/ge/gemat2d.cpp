// AcGeMatrix2d: plane transformations, built on the space matrix with the plane as z = 0.
#include "gemat2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geline2d.h"
#include "gemat3d.h"
#include "gemath.h"

namespace {

// Row and column 2 of the space matrix keep what the default constructor put there. kIdentity is
// built the same way, so they are those of the identity, and the determinant and inverse of the
// lifted matrix carry over to the plane. Plane entry [0][2], the x translation, lands in [0][3].
AcGeMatrix3d lift(const AcGeMatrix2d& m) {
  AcGeMatrix3d out;
  const int map[3] = {0, 1, 3};  // rows and columns of x, y and the translation in the space matrix
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.entry[map[r]][map[c]] = m.entry[r][c];
  return out;
}

// Undoes lift by discarding the z row and column. The result is only meaningful when the space
// matrix does not mix z into x and y.
AcGeMatrix2d drop(const AcGeMatrix3d& m) {
  AcGeMatrix2d out;
  const int map[3] = {0, 1, 3};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.entry[r][c] = m.entry[map[r]][map[c]];
  return out;
}

AcGePoint3d lift(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

}  // namespace

const AcGeMatrix2d AcGeMatrix2d::kIdentity;

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

// The translation sits in the last column, so points are columns and leftSide acts after the
// present transformation.
AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& leftSide) { return *this = leftSide * *this; }

// Here rightSide acts on a point first and the present transformation second.
AcGeMatrix2d& AcGeMatrix2d::postMultBy(const AcGeMatrix2d& rightSide) { return *this = *this * rightSide; }

// The product is complete before the assignment, so either argument may be this matrix.
AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& mat1, const AcGeMatrix2d& mat2) {
  return *this = mat1 * mat2;
}

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& mat) const { return drop(lift(*this) * lift(mat)); }

AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& mat) { return postMultBy(mat); }

// With tolerance 0.0 only a pivot of exactly zero counts as a failure, and the matrix then stays
// as it was without any signal.
AcGeMatrix2d& AcGeMatrix2d::invert() {
  AcGeMatrix3d inv;
  if (lift(*this).inverse(inv, 0.0)) *this = drop(inv);
  return *this;
}

AcGeMatrix2d AcGeMatrix2d::inverse() const {
  AcGeMatrix2d inv(*this);
  return inv.invert();
}

// Judges pivots against the tolerance, so a matrix reported singular here can still be changed by
// invert().
bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const { return lift(*this).isSingular(tol); }

// Starting c at r + 1 swaps each pair once; a full loop would swap every pair back.
AcGeMatrix2d& AcGeMatrix2d::transposeIt() {
  for (int r = 0; r < 3; ++r)
    for (int c = r + 1; c < 3; ++c) std::swap(entry[r][c], entry[c][r]);
  return *this;
}

AcGeMatrix2d AcGeMatrix2d::transpose() const {
  AcGeMatrix2d t(*this);
  return t.transposeIt();
}

double AcGeMatrix2d::det() const { return lift(*this).det(); }

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& mat, const AcGeTol& tol) const {
  return lift(*this).isEqualTo(lift(mat), tol);
}

// Takes the longer of the two axis columns and ignores translation: columns (3, 4) and (0, 2) give
// 5. A mirroring's sign is lost.
double AcGeMatrix2d::scale() const {
  return std::max(std::hypot(entry[0][0], entry[1][0]), std::hypot(entry[0][1], entry[1][1]));
}

AcGeMatrix2d& AcGeMatrix2d::setTranslation(const AcGeVector2d& vec) {
  entry[0][2] = vec.x;
  entry[1][2] = vec.y;
  return *this;
}

AcGeVector2d AcGeMatrix2d::translation() const { return AcGeVector2d(entry[0][2], entry[1][2]); }

// The axes become columns as given, neither normalised nor checked, so (1, 0) maps to origin + e0.
// The reset restores the bottom row to 0, 0, 1.
AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1) {
  setToIdentity();
  entry[0][0] = e0.x;
  entry[1][0] = e0.y;
  entry[0][1] = e1.x;
  entry[1][1] = e1.y;
  return setTranslation(origin.asVector());
}

void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const {
  origin.set(entry[0][2], entry[1][2]);
  e0.set(entry[0][0], entry[1][0]);
  e1.set(entry[0][1], entry[1][1]);
}

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& vec) {
  setToIdentity();
  return setTranslation(vec);
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center) {
  return *this = drop(AcGeMatrix3d::rotation(angle, AcGeVector3d(0.0, 0.0, 1.0), lift(center)));
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scale, const AcGePoint2d& center) {
  return *this = drop(AcGeMatrix3d::scaling(scale, lift(center)));
}

// Each point goes to 2 * pnt - point: mirroring (1, 0) in (3, 2) gives (5, 4).
AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& pnt) { return setToScaling(-1.0, pnt); }

// The axis has no z part, so the sine terms fall only in the z row and column, which drop
// discards.
AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGeLine2d& line) {
  // In the plane, mirroring in a line is the half turn about it in space.
  const AcGeVector2d dir = line.direction();
  return *this = drop(AcGeMatrix3d::rotation(kPi, AcGeVector3d(dir.x, dir.y, 0.0), lift(line.pointOnLine())));
}

AcGeMatrix2d& AcGeMatrix2d::setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                               const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                               const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
  AcGeMatrix2d from, to;
  from.setCoordSystem(fromOrigin, fromE0, fromE1);
  to.setCoordSystem(toOrigin, toE0, toE1);
  // Read right to left: the inverse turns a point into coordinates of the from frame, and to
  // places those in the target. The from axes must be independent for the inverse to exist.
  return *this = to * from.inverse();
}

// The static builders run the setter on a temporary and return a copy of it.
AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& vec) { return AcGeMatrix2d().setToTranslation(vec); }

AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center) {
  return AcGeMatrix2d().setToRotation(angle, center);
}

AcGeMatrix2d AcGeMatrix2d::scaling(double scale, const AcGePoint2d& center) {
  return AcGeMatrix2d().setToScaling(scale, center);
}

AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGePoint2d& pnt) { return AcGeMatrix2d().setToMirroring(pnt); }

AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGeLine2d& line) { return AcGeMatrix2d().setToMirroring(line); }

AcGeMatrix2d AcGeMatrix2d::alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                         const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                         const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
  return AcGeMatrix2d().setToAlignCoordSys(fromOrigin, fromE0, fromE1, toOrigin, toE0, toE1);
}
