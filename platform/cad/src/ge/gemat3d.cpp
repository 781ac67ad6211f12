// AcGeMatrix3d: products, inversion and the builders of translations, rotations, scalings, mirrorings and frames.
#include "gemat3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geline3d.h"
#include "gemath.h"
#include "geplane.h"
#include "gescl3d.h"

namespace {

// Sums into a separate matrix, so a caller may assign the result over either operand. On column
// points b acts first, then a.
AcGeMatrix3d product(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
  AcGeMatrix3d result;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a.entry[r][k] * b.entry[k][c];
      result.entry[r][c] = sum;
    }
  return result;
}

// Gauss-Jordan elimination with partial pivoting; false when a pivot is not larger than the tolerance.
bool invertInto(const AcGeMatrix3d& mat, AcGeMatrix3d& inv, double tol) {
  // The left half starts as the matrix and the right half as the identity. The row operations that
  // turn the left half into the identity turn the right half into the inverse.
  double work[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      work[r][c] = mat.entry[r][c];
      work[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    // The largest entry on or below the diagonal becomes the pivot, which limits rounding error
    // and copes with a zero on the diagonal.
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(work[r][col]) > std::fabs(work[pivot][col])) pivot = r;
    // The test is absolute and includes equality, so a tolerance of 0.0 still rejects an exact
    // zero before the division. inv has not been written at this point, and callers rely on it
    // being untouched on failure.
    if (std::fabs(work[pivot][col]) <= tol) return false;
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(work[pivot][c], work[col][c]);
    // Copied first because the loop overwrites work[col][col] with 1 on its way through the row.
    const double scale = work[col][col];
    for (int c = 0; c < 8; ++c) work[col][c] /= scale;
    // Rows above the pivot are cleared as well as those below, so no back substitution is needed.
    for (int r = 0; r < 4; ++r) {
      if (r == col || work[r][col] == 0.0) continue;
      // Must be a copy, since the subtraction turns work[r][col] itself to zero.
      const double factor = work[r][col];
      for (int c = 0; c < 8; ++c) work[r][c] -= factor * work[col][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) inv.entry[r][c] = work[r][c + 4];
  return true;
}

// Columns 0 to 2 hold the images of the axes and column 3 the translation; the bottom row is left
// out.
AcGeVector3d column(const AcGeMatrix3d& mat, int c) {
  return AcGeVector3d(mat.entry[0][c], mat.entry[1][c], mat.entry[2][c]);
}

// A linear map about a fixed point: x -> center + L (x - center).
AcGeMatrix3d& setLinearAbout(AcGeMatrix3d& mat, const double linear[3][3], const AcGePoint3d& center) {
  // Resets the bottom row to 0, 0, 0, 1; the loops below write only the upper three rows.
  mat.setToIdentity();
  for (int r = 0; r < 3; ++r) {
    double moved = 0.0;
    for (int c = 0; c < 3; ++c) {
      mat.entry[r][c] = linear[r][c];
      moved += linear[r][c] * center[c];
    }
    // The translation center - L center keeps the centre fixed. Scaling by 2 about (1, 0, 0) gives
    // moved = 2 and a translation of -1, so x = 1 maps to 2 - 1 = 1.
    mat.entry[r][3] = center[r] - moved;
  }
  return mat;
}

}  // namespace

const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

// leftSide takes effect after the present transformation. product finishes before the assignment,
// so the matrix may be passed to itself.
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& leftSide) { return *this = product(leftSide, *this); }

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& rightSide) { return *this = product(*this, rightSide); }

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& mat1, const AcGeMatrix3d& mat2) {
  return *this = product(mat1, mat2);
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& mat) const { return product(*this, mat); }

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& mat) { return postMultBy(mat); }

// Rejects only exactly zero pivots. A matrix that cannot be inverted stays unchanged, and the
// returned reference does not tell the two cases apart.
AcGeMatrix3d& AcGeMatrix3d::invert() {
  AcGeMatrix3d inv;
  if (invertInto(*this, inv, 0.0)) *this = inv;
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d inv(*this);
  return inv.invert();
}

// Hands back the matrix itself when a pivot is within the tolerance. A caller that has to know
// whether inversion worked needs the overload returning bool.
AcGeMatrix3d AcGeMatrix3d::inverse(const AcGeTol& tol) const {
  AcGeMatrix3d inv;
  return invertInto(*this, inv, tol.equalVector()) ? inv : *this;
}

// On false, inv keeps the value it had before the call.
bool AcGeMatrix3d::inverse(AcGeMatrix3d& inv, double tol) const { return invertInto(*this, inv, tol); }

// Runs the whole elimination for its verdict alone. The tolerance is compared with the pivots, not
// with the determinant.
bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  AcGeMatrix3d inv;
  return !invertInto(*this, inv, tol.equalVector());
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(entry[r][c], entry[c][r]);
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d t(*this);
  return t.transposeIt();
}

double AcGeMatrix3d::det() const {
  // Laplace expansion along the first row with 3x3 minors.
  auto minor3 = [this](int skipCol) {
    // Collects the three remaining columns in ascending order, which the alternating signs of the
    // expansion depend on.
    int cols[3], n = 0;
    for (int c = 0; c < 4; ++c)
      if (c != skipCol) cols[n++] = c;
    const auto& e = entry;
    return e[1][cols[0]] * (e[2][cols[1]] * e[3][cols[2]] - e[2][cols[2]] * e[3][cols[1]]) -
           e[1][cols[1]] * (e[2][cols[0]] * e[3][cols[2]] - e[2][cols[2]] * e[3][cols[0]]) +
           e[1][cols[2]] * (e[2][cols[0]] * e[3][cols[1]] - e[2][cols[1]] * e[3][cols[0]]);
  };
  double sum = 0.0;
  // Signs run +, -, +, - along the row. With a bottom row of 0, 0, 0, 1 the sum equals the
  // determinant of the 3x3 linear part.
  for (int c = 0; c < 4; ++c) sum += (c % 2 == 0 ? 1.0 : -1.0) * entry[0][c] * minor3(c);
  return sum;
}

// The same absolute tolerance applies to axis entries and translations, however large the
// coordinates are.
bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& mat, const AcGeTol& tol) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(entry[r][c] - mat.entry[r][c]) > tol.equalVector()) return false;
  return true;
}

// Accepts perpendicular axes of unequal length and of either handedness, so a mirroring such as
// diag(1, 1, -1) passes.
bool AcGeMatrix3d::isScaledOrtho(const AcGeTol& tol) const {
  // The bottom row is compared exactly; the tolerance covers only the axis columns.
  if (entry[3][0] != 0.0 || entry[3][1] != 0.0 || entry[3][2] != 0.0 || entry[3][3] != 1.0) return false;
  const AcGeVector3d x = column(*this, 0), y = column(*this, 1), z = column(*this, 2);
  // Zero columns go first, because a vector without a direction gives the perpendicular tests
  // nothing to judge.
  if (x.isZeroLength(tol) || y.isZeroLength(tol) || z.isZeroLength(tol)) return false;
  return x.isPerpendicularTo(y, tol) && y.isPerpendicularTo(z, tol) && z.isPerpendicularTo(x, tol);
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  if (!isScaledOrtho(tol)) return false;
  const double lx = column(*this, 0).length();
  // The permitted difference grows with the scale: with a tolerance of 1e-10 and an x axis 1000
  // long, the others may differ by 1e-7.
  return std::fabs(column(*this, 1).length() - lx) <= tol.equalVector() * lx &&
         std::fabs(column(*this, 2).length() - lx) <= tol.equalVector() * lx;
}

// Longest axis column, without the translation: scale factors 2, 3 and -5 give 5.
double AcGeMatrix3d::scale() const {
  return std::max({column(*this, 0).length(), column(*this, 1).length(), column(*this, 2).length()});
}

// Largest absolute entry of all sixteen. Translation and the bottom row count too, so the identity
// has norm 1 and a far translation dominates.
double AcGeMatrix3d::norm() const {
  double largest = 0.0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) largest = std::max(largest, std::fabs(entry[r][c]));
  return largest;
}

AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& vec) {
  entry[0][3] = vec.x;
  entry[1][3] = vec.y;
  entry[2][3] = vec.z;
  return *this;
}

AcGeVector3d AcGeMatrix3d::translation() const { return column(*this, 3); }

// Stores the axes as columns without normalising them or checking that they are perpendicular, so
// scaled or skewed frames are kept as given.
AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  setToIdentity();
  const AcGeVector3d axes[4] = {xAxis, yAxis, zAxis, origin.asVector()};
  for (int c = 0; c < 4; ++c)
    for (unsigned int r = 0; r < 3; ++r) entry[r][c] = axes[c][r];
  return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  origin = getCsOrigin();
  xAxis = getCsXAxis();
  yAxis = getCsYAxis();
  zAxis = getCsZAxis();
}

AcGePoint3d AcGeMatrix3d::getCsOrigin() const { return AcGePoint3d::kOrigin + column(*this, 3); }

AcGeVector3d AcGeMatrix3d::getCsXAxis() const { return column(*this, 0); }

AcGeVector3d AcGeMatrix3d::getCsYAxis() const { return column(*this, 1); }

AcGeVector3d AcGeMatrix3d::getCsZAxis() const { return column(*this, 2); }

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& vec) {
  setToIdentity();
  return setTranslation(vec);
}

// Builds c I + (1 - c) u uT + s [u]x, with [u]x the cross product matrix of the axis. A quarter
// turn about z gives rows (0, -1, 0) and (1, 0, 0), which take the x axis to the y axis.
AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  // The formula holds only for a unit axis; any other length would bring scaling into the
  // rotation.
  const AcGeVector3d u = axis.normal();
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  const double linear[3][3] = {
      {t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
      {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
      {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c},
  };
  return setLinearAbout(*this, linear, center);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center) {
  return setToScaling(AcGeScale3d(scale), center);
}

// A negative factor mirrors along its axis. A zero factor flattens the space, and invert() leaves
// such a matrix as it is.
AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeScale3d& scale, const AcGePoint3d& center) {
  const double linear[3][3] = {{scale.sx, 0.0, 0.0}, {0.0, scale.sy, 0.0}, {0.0, 0.0, scale.sz}};
  return setLinearAbout(*this, linear, center);
}

// Uses I - 2 n nT, which is a reflection only for a unit normal. For the plane z = 3 the z entry
// is -1 and the translation 3 + 3 = 6, so z = 1 maps to 5.
AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
  const AcGeVector3d n = plane.normal();
  double linear[3][3];
  for (unsigned int r = 0; r < 3; ++r)
    for (unsigned int c = 0; c < 3; ++c) linear[r][c] = (r == c ? 1.0 : 0.0) - 2.0 * n[r] * n[c];
  return setLinearAbout(*this, linear, plane.pointOnPlane());
}

// In space this reverses handedness, unlike the same mirroring in the plane, because three axes
// change sign.
AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& pnt) { return setToScaling(-1.0, pnt); }

// sin(kPi) is about 1.2e-16 and not zero, so entries that should vanish may carry a residue of
// that size. Compare results with a tolerance.
AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGeLine3d& line) {
  // Mirroring in a line is the half turn about it.
  return setToRotation(kPi, line.direction(), line.pointOnLine());
}

// Each point slides along projectDir until it meets the plane. With the plane z = 0 and direction
// (1, 0, 1), the point (0, 0, 2) goes to (-2, 0, 0).
AcGeMatrix3d& AcGeMatrix3d::setToProjection(const AcGePlane& projectionPlane, const AcGeVector3d& projectDir) {
  const AcGeVector3d n = projectionPlane.normal();
  // Divides the direction in the matrix below, so the length and sign of projectDir cancel out.
  // Only an exact zero takes the identity branch.
  const double along = n.dotProduct(projectDir);
  if (along == 0.0)
    return setToIdentity();  // a direction in the plane projects nowhere; the host answers the identity too
  double linear[3][3];
  for (unsigned int r = 0; r < 3; ++r)
    for (unsigned int c = 0; c < 3; ++c) linear[r][c] = (r == c ? 1.0 : 0.0) - projectDir[r] * n[c] / along;
  return setLinearAbout(*this, linear, projectionPlane.pointOnPlane());
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  AcGeMatrix3d from, to;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
  // The inverse expresses a point in the from frame, and to rebuilds it from the same coordinates
  // in the target frame. Swapping the factors would give a different map.
  return *this = to * from.inverse();
}

// The frame passes through the world origin and the normal may have any length. z cross x, in that
// order, makes it right-handed; normal (0, 0, 1) yields the identity.
AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  const AcGeVector3d z = normal.normal();
  const AcGeVector3d x = acgeArbitraryXAxis(z);
  return setCoordSystem(AcGePoint3d::kOrigin, x, z.crossProduct(x), z);
}

// Takes origin, u and v from the plane itself, so the axes can differ from those the overload for
// a bare normal derives.
AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
  AcGePoint3d origin;
  AcGeVector3d u, v;
  plane.getCoordSystem(origin, u, v);
  return setCoordSystem(origin, u, v, plane.normal());
}

// Builds the opposite map in this matrix first and then inverts it in place.
AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) { return setToPlaneToWorld(normal).invert(); }

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) { return setToPlaneToWorld(plane).invert(); }

// This and the builders below apply the matching setter to a temporary and return the result by
// value.
AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& vec) { return AcGeMatrix3d().setToTranslation(vec); }

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(const AcGeScale3d& scale, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) { return AcGeMatrix3d().setToMirroring(plane); }

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& pnt) { return AcGeMatrix3d().setToMirroring(pnt); }

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGeLine3d& line) { return AcGeMatrix3d().setToMirroring(line); }

AcGeMatrix3d AcGeMatrix3d::projection(const AcGePlane& projectionPlane, const AcGeVector3d& projectDir) {
  return AcGeMatrix3d().setToProjection(projectionPlane, projectDir);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis, toYAxis,
                                           toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) { return AcGeMatrix3d().setToWorldToPlane(normal); }

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) { return AcGeMatrix3d().setToWorldToPlane(plane); }

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) { return AcGeMatrix3d().setToPlaneToWorld(normal); }

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) { return AcGeMatrix3d().setToPlaneToWorld(plane); }

// Picks a repeatable x axis for a normal. When both |n.x| and |n.y| are below 1/64 the normal is
// close to world Z, so world Y is the helper; otherwise it is world Z. The helper is thus never
// parallel to the normal. Normal (0, 0, 1) gives (1, 0, 0), and (1, 0, 0) gives (0, 1, 0).
AcGeVector3d acgeArbitraryXAxis(const AcGeVector3d& normal) {
  const AcGeVector3d n = normal.normal();
  // Exactly representable in binary. Changing it would turn the x axis of every normal lying
  // between the old and new limits.
  const double arbitraryLimit = 1.0 / 64.0;
  const AcGeVector3d helper =
      std::fabs(n.x) < arbitraryLimit && std::fabs(n.y) < arbitraryLimit ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis;
  return helper.crossProduct(n).normal();
}
