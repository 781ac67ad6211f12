// AcGeVector2d: a direction and magnitude in the plane, with the host's tolerance-aware comparisons.
#pragma once

#include "gegbl.h"

// Stores a displacement in the plane as two public doubles, with inline arithmetic and declared
// operations for rotation, mirroring, normalising and comparing directions. Unlike a point, it has
// no position: sums and differences of vectors are again vectors. Tests for equality, length and
// direction take an AcGeTol that defaults to AcGeContext::gTol, so a caller working at another
// precision must pass its own. Modifying calls return *this for chaining.
class AcGeMatrix2d;

class PF_API AcGeVector2d {
 public:
  AcGeVector2d() = default;
  constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGeVector2d kIdentity;  // the zero vector
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  AcGeVector2d& setToProduct(const AcGeMatrix2d& mat, const AcGeVector2d& vec);
  // The scaled copy is made before the assignment, so vec may be this same vector.
  AcGeVector2d& setToProduct(const AcGeVector2d& vec, double scale) { return *this = vec * scale; }
  AcGeVector2d& setToSum(const AcGeVector2d& v1, const AcGeVector2d& v2) { return *this = v1 + v2; }
  AcGeVector2d& transformBy(const AcGeMatrix2d& mat);
  AcGeVector2d& rotateBy(double angle);
  // Mirror in the line through the origin along this direction.
  AcGeVector2d& mirror(const AcGeVector2d& line);

  AcGeVector2d operator*(double scale) const { return AcGeVector2d(x * scale, y * scale); }
  AcGeVector2d& operator*=(double scale) {
    x *= scale;
    y *= scale;
    return *this;
  }
  // scale must be non-zero; a zero gives infinities or NaNs.
  AcGeVector2d operator/(double scale) const { return AcGeVector2d(x / scale, y / scale); }
  AcGeVector2d& operator/=(double scale) {
    x /= scale;
    y /= scale;
    return *this;
  }
  AcGeVector2d operator+(const AcGeVector2d& v) const { return AcGeVector2d(x + v.x, y + v.y); }
  AcGeVector2d& operator+=(const AcGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return AcGeVector2d(x - v.x, y - v.y); }
  AcGeVector2d& operator-=(const AcGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  AcGeVector2d operator-() const { return AcGeVector2d(-x, -y); }
  // Reverses the vector in place, where unary minus returns a reversed copy.
  AcGeVector2d& negate() {
    x = -x;
    y = -y;
    return *this;
  }

  // The vector turned a quarter turn counter-clockwise.
  AcGeVector2d perpVector() const { return AcGeVector2d(-y, x); }
  // In [0, 2pi): the direction measured from the X axis.
  double angle() const;
  // In [0, pi].
  double angleTo(const AcGeVector2d& vec) const;

  // Const, so it hands back the result and leaves this vector as it was; normalize changes the
  // vector itself.
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // This overload also reports through flag, which the caller must supply; tol has no default
  // here.
  AcGeVector2d& normalize(const AcGeTol& tol, AcGe::ErrorCondition& flag);
  double length() const;
  // Avoids a square root, so it is the cheaper choice for comparing lengths, provided the limit is
  // squared too: (3, 4) gives 25 for a length of 5.
  double lengthSqrd() const { return x * x + y * y; }
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  // Zero for perpendicular vectors: (3, 4) with its perpVector (-4, 3) gives -12 + 12.
  double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }

  // Compares within the default tolerance, so vectors that differ slightly can count as equal.
  bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }
  bool isEqualTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;

  double operator[](unsigned int i) const { return i == 0 ? x : y; }
  // Returns a reference, so v[1] = 2 writes y; any index other than 0 also reaches y.
  double& operator[](unsigned int i) { return i == 0 ? x : y; }
  AcGeVector2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }

  // Starts as the zero vector, which has no direction.
  double x = 0.0, y = 0.0;
};

inline AcGeVector2d operator*(double scale, const AcGeVector2d& vec) { return vec * scale; }
PF_API AcGeVector2d operator*(const AcGeMatrix2d& mat, const AcGeVector2d& vec);
