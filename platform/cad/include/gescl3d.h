// AcGeScale3d: three scale factors along the axes, as block references carry them.
#pragma once

#include "gemat3d.h"

// Holds one factor per axis and combines scales component by component, without building a matrix.
// The compound operators and the product setters are written in terms of the binary products, so a
// change to those carries through to them. Matrices come in through extractScale and removeScale,
// and a scale goes out to one through the conversion operator.
class PF_API AcGeScale3d {
 public:
  AcGeScale3d() = default;
  explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  constexpr AcGeScale3d(double xFactor, double yFactor, double zFactor) : sx(xFactor), sy(yFactor), sz(zFactor) {}

  static const AcGeScale3d kIdentity;

  AcGeScale3d operator*(const AcGeScale3d& s) const { return AcGeScale3d(sx * s.sx, sy * s.sy, sz * s.sz); }
  // The product is complete before it is assigned, so s may be this same object.
  AcGeScale3d& operator*=(const AcGeScale3d& s) { return *this = *this * s; }
  // Factors multiply axis by axis, so this gives the same result as postMultBy: (1, 2, 3) with (2,
  // 2, 2) is (2, 4, 6) either way.
  AcGeScale3d& preMultBy(const AcGeScale3d& left) { return *this = left * *this; }
  AcGeScale3d& postMultBy(const AcGeScale3d& right) { return *this = *this * right; }
  AcGeScale3d& setToProduct(const AcGeScale3d& s1, const AcGeScale3d& s2) { return *this = s1 * s2; }
  AcGeScale3d operator*(double factor) const { return AcGeScale3d(sx * factor, sy * factor, sz * factor); }
  AcGeScale3d& operator*=(double factor) { return *this = *this * factor; }
  AcGeScale3d& setToProduct(const AcGeScale3d& s, double factor) { return *this = s * factor; }
  // Takes reciprocals, (2, 4, 1) becoming (0.5, 0.25, 1); each factor must be non-zero.
  AcGeScale3d inverse() const { return AcGeScale3d(1.0 / sx, 1.0 / sy, 1.0 / sz); }
  AcGeScale3d& invert() { return *this = inverse(); }

  bool isProportional(const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeScale3d& s) const { return isEqualTo(s); }
  bool operator!=(const AcGeScale3d& s) const { return !isEqualTo(s); }
  bool isEqualTo(const AcGeScale3d& scale, const AcGeTol& tol = AcGeContext::gTol) const;

  double operator[](unsigned int i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
  double& operator[](unsigned int i) { return i == 0 ? sx : i == 1 ? sy : sz; }
  AcGeScale3d& set(double xFactor, double yFactor, double zFactor) {
    sx = xFactor;
    sy = yFactor;
    sz = zFactor;
    return *this;
  }

  // Not explicit, so a scale can be passed directly where an AcGeMatrix3d is expected.
  operator AcGeMatrix3d() const;
  // The column lengths of the matrix's axes; removeScale divides them out of the matrix.
  AcGeScale3d& extractScale(const AcGeMatrix3d& mat);
  // Takes the matrix by non-const reference because it is modified along with this scale.
  AcGeScale3d& removeScale(AcGeMatrix3d& mat);

  // Default factors of 1 leave whatever they multiply unchanged.
  double sx = 1.0, sy = 1.0, sz = 1.0;
};

inline AcGeScale3d operator*(double factor, const AcGeScale3d& s) { return s * factor; }
