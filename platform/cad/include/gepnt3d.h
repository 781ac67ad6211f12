// AcGePoint3d: a position in space; differences of points are vectors.
#pragma once

#include "gevec3d.h"

// Stores a position in space as three public doubles, with inline arithmetic that separates
// positions from displacements: subtracting two points gives an AcGeVector3d, and adding a vector
// to a point gives a point. Planes link it to the 2d types, through the constructor and set that
// take a plane and a 2d point, and through convert2d for the other direction. The compound
// operators change the point in place and return *this, while the binary ones leave their operands
// alone.
class AcGeMatrix3d;
class AcGePlane;
class AcGePlanarEnt;
class AcGePoint2d;

class PF_API AcGePoint3d {
 public:
  AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The point of the plane at the 2d parameter.
  AcGePoint3d(const AcGePlanarEnt& plane, const AcGePoint2d& pnt);

  static const AcGePoint3d kOrigin;

  AcGePoint3d& setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
  AcGePoint3d& transformBy(const AcGeMatrix3d& mat);
  AcGePoint3d& rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin);
  AcGePoint3d& mirror(const AcGePlane& plane);
  AcGePoint3d& scaleBy(double scaleFactor, const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin);
  AcGePoint2d convert2d(const AcGePlanarEnt& plane) const;
  // Projection onto the plane along the given direction; orthoProject projects along the plane's normal.
  AcGePoint3d project(const AcGePlane& plane, const AcGeVector3d& vec) const;
  AcGePoint3d orthoProject(const AcGePlane& plane) const;

  // Scales the coordinates, and so scales about the origin: (1, 2, 3) * 2 is (2, 4, 6). scaleBy
  // accepts another centre.
  AcGePoint3d operator*(double scale) const { return AcGePoint3d(x * scale, y * scale, z * scale); }
  AcGePoint3d& operator*=(double scale) {
    x *= scale;
    y *= scale;
    z *= scale;
    return *this;
  }
  // scale must be non-zero, as the three divisions are not guarded.
  AcGePoint3d operator/(double scale) const { return AcGePoint3d(x / scale, y / scale, z / scale); }
  AcGePoint3d& operator/=(double scale) {
    x /= scale;
    y /= scale;
    z /= scale;
    return *this;
  }
  AcGePoint3d operator+(const AcGeVector3d& v) const { return AcGePoint3d(x + v.x, y + v.y, z + v.z); }
  AcGePoint3d& operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return AcGePoint3d(x - v.x, y - v.y, z - v.z); }
  AcGePoint3d& operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return AcGeVector3d(x - p.x, y - p.y, z - p.z); }
  // The sum is built as a temporary before the assignment, so pnt may be this same point.
  AcGePoint3d& setToSum(const AcGePoint3d& pnt, const AcGeVector3d& vec) { return *this = pnt + vec; }
  AcGeVector3d asVector() const { return AcGeVector3d(x, y, z); }

  // Goes through the difference vector: from (0, 0, 0) to (1, 2, 2) the distance is 3.
  double distanceTo(const AcGePoint3d& pnt) const { return (*this - pnt).length(); }
  bool isEqualTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }

  // Index 0 gives x, 1 gives y and anything else gives z; an index of 3 is not rejected.
  double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
  double& operator[](unsigned int i) { return i == 0 ? x : i == 1 ? y : z; }
  AcGePoint3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }
  AcGePoint3d& set(const AcGePlanarEnt& plane, const AcGePoint2d& pnt);

  // The initialisers make a default-constructed point (0, 0, 0).
  double x = 0.0, y = 0.0, z = 0.0;
};

// Lets the factor stand on the left by forwarding to the member operator.
inline AcGePoint3d operator*(double scale, const AcGePoint3d& pnt) { return pnt * scale; }
PF_API AcGePoint3d operator*(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
