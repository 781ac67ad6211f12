// AcGeEntity3d: the root of the geometry library's entities in space (kind tests, copy, transformation).
#pragma once

#include "gepnt3d.h"

class AcGeMatrix3d;
class AcGePlane;

class PF_API AcGeEntity3d {
 public:
  virtual ~AcGeEntity3d();

  virtual bool isKindOf(AcGe::EntityId entType) const;
  virtual AcGe::EntityId type() const = 0;
  // A new entity equal to this one; the caller deletes it.
  virtual AcGeEntity3d* copy() const = 0;
  virtual AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) = 0;
  virtual bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;

  AcGeEntity3d& translateBy(const AcGeVector3d& translateVec);
  AcGeEntity3d& rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin);
  AcGeEntity3d& mirror(const AcGePlane& plane);
  AcGeEntity3d& scaleBy(double scaleFactor, const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin);

 protected:
  AcGeEntity3d() = default;
  AcGeEntity3d(const AcGeEntity3d&) = default;
  AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
