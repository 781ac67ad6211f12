// AcGeVector3d: a direction and magnitude in space, with the host's tolerance-aware comparisons.
#pragma once

#include "gegbl.h"

class AcGeMatrix3d;
class AcGePlanarEnt;
class AcGeVector2d;

class PF_API AcGeVector3d {
 public:
  AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The vector of the plane's axes scaled by the 2d vector's components.
  AcGeVector3d(const AcGePlanarEnt& plane, const AcGeVector2d& vec);

  static const AcGeVector3d kIdentity;  // the zero vector, as the host names it
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  AcGeVector3d& setToProduct(const AcGeMatrix3d& mat, const AcGeVector3d& vec);
  AcGeVector3d& setToProduct(const AcGeVector3d& vec, double scale);
  AcGeVector3d& setToSum(const AcGeVector3d& v1, const AcGeVector3d& v2);
  AcGeVector3d& transformBy(const AcGeMatrix3d& mat);
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  AcGeVector3d& mirror(const AcGeVector3d& normalToPlane);
  AcGeVector2d convert2d(const AcGePlanarEnt& plane) const;

  AcGeVector3d operator*(double scale) const { return AcGeVector3d(x * scale, y * scale, z * scale); }
  AcGeVector3d& operator*=(double scale) {
    x *= scale;
    y *= scale;
    z *= scale;
    return *this;
  }
  AcGeVector3d operator/(double scale) const { return AcGeVector3d(x / scale, y / scale, z / scale); }
  AcGeVector3d& operator/=(double scale) {
    x /= scale;
    y /= scale;
    z /= scale;
    return *this;
  }
  AcGeVector3d operator+(const AcGeVector3d& v) const { return AcGeVector3d(x + v.x, y + v.y, z + v.z); }
  AcGeVector3d& operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return AcGeVector3d(x - v.x, y - v.y, z - v.z); }
  AcGeVector3d& operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  AcGeVector3d operator-() const { return AcGeVector3d(-x, -y, -z); }
  AcGeVector3d& negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
  }

  // An arbitrary perpendicular, chosen by the host's arbitrary-axis rule.
  AcGeVector3d perpVector() const;
  // In [0, pi].
  double angleTo(const AcGeVector3d& vec) const;
  // In [0, 2pi): the angle from this vector to vec turning right-handedly about refVec.
  double angleTo(const AcGeVector3d& vec, const AcGeVector3d& refVec) const;
  double angleOnPlane(const AcGePlanarEnt& plane) const;

  // A zero-length vector (within tol.equalVector()) normalises to the zero vector.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  AcGeVector3d& normalize(const AcGeTol& tol, AcGe::ErrorCondition& flag);
  double length() const;
  double lengthSqrd() const { return x * x + y * y + z * z; }
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return AcGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }
  // The component of this vector perpendicular to planeNormal.
  AcGeVector3d orthoProject(const AcGeVector3d& planeNormal) const;
  // The index (0, 1, 2) of the component of largest magnitude.
  unsigned int largestElement() const;

  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }
  bool isEqualTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;

  double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
  double& operator[](unsigned int i) { return i == 0 ? x : i == 1 ? y : z; }
  AcGeVector3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }

  double x = 0.0, y = 0.0, z = 0.0;
};

inline AcGeVector3d operator*(double scale, const AcGeVector3d& vec) { return vec * scale; }
PF_API AcGeVector3d operator*(const AcGeMatrix3d& mat, const AcGeVector3d& vec);
