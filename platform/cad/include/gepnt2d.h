// AcGePoint2d: a position in the plane; differences of points are vectors.
#pragma once

#include "gevec2d.h"

// Stores a position in the plane as two public doubles and keeps positions apart from
// displacements by operator types: point minus point gives a vector, and point plus or minus a
// vector gives a point. The modifying operators, set and setToSum return *this, so calls can be
// chained. Equality operators go through isEqualTo with its default tolerance.
class AcGeMatrix2d;
class AcGeLine2d;

class PF_API AcGePoint2d {
 public:
  AcGePoint2d() = default;
  constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGePoint2d kOrigin;

  AcGePoint2d& setToProduct(const AcGeMatrix2d& mat, const AcGePoint2d& pnt);
  AcGePoint2d& transformBy(const AcGeMatrix2d& mat);
  AcGePoint2d& rotateBy(double angle, const AcGePoint2d& wrtPoint = AcGePoint2d::kOrigin);
  AcGePoint2d& mirror(const AcGeLine2d& line);
  AcGePoint2d& scaleBy(double scaleFactor, const AcGePoint2d& wrtPoint = AcGePoint2d::kOrigin);

  AcGePoint2d operator*(double scale) const { return AcGePoint2d(x * scale, y * scale); }
  // scale is taken by value, so p *= p.x still multiplies y by the old x.
  AcGePoint2d& operator*=(double scale) {
    x *= scale;
    y *= scale;
    return *this;
  }
  // scale must be non-zero; a zero gives infinities or NaNs.
  AcGePoint2d operator/(double scale) const { return AcGePoint2d(x / scale, y / scale); }
  AcGePoint2d& operator/=(double scale) {
    x /= scale;
    y /= scale;
    return *this;
  }
  AcGePoint2d operator+(const AcGeVector2d& v) const { return AcGePoint2d(x + v.x, y + v.y); }
  AcGePoint2d& operator+=(const AcGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  AcGePoint2d operator-(const AcGeVector2d& v) const { return AcGePoint2d(x - v.x, y - v.y); }
  AcGePoint2d& operator-=(const AcGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  // (5, 7) - (2, 3) gives the vector (3, 4), whose length, 5, is what distanceTo returns.
  AcGeVector2d operator-(const AcGePoint2d& p) const { return AcGeVector2d(x - p.x, y - p.y); }
  AcGePoint2d& setToSum(const AcGePoint2d& pnt, const AcGeVector2d& vec) { return *this = pnt + vec; }
  AcGeVector2d asVector() const { return AcGeVector2d(x, y); }

  double distanceTo(const AcGePoint2d& pnt) const { return (*this - pnt).length(); }
  bool isEqualTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  // Equality is by tolerance, which is not transitive, so it does not suit exact keys or hashing.
  bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }

  // Index 0 gives x and any other index gives y, with no range check.
  double operator[](unsigned int i) const { return i == 0 ? x : y; }
  double& operator[](unsigned int i) { return i == 0 ? x : y; }
  AcGePoint2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }

  double x = 0.0, y = 0.0;
};

inline AcGePoint2d operator*(double scale, const AcGePoint2d& pnt) { return pnt * scale; }
PF_API AcGePoint2d operator*(const AcGeMatrix2d& mat, const AcGePoint2d& pnt);
