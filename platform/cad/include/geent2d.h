// AcGeEntity2d: the root of the geometry library's entities in the plane (kind tests, copy, transformation).
#pragma once

#include "gepnt2d.h"

// Gives plane entities one abstract base: a concrete class must supply type, copy, transformBy and
// isOn, while the four named movements are non-virtual and shared.
class AcGeMatrix2d;
class AcGeLine2d;

class PF_API AcGeEntity2d {
 public:
  // Virtual because copy() hands out base pointers, and deleting one must run the derived
  // destructor.
  virtual ~AcGeEntity2d();

  virtual bool isKindOf(AcGe::EntityId entType) const;
  virtual AcGe::EntityId type() const = 0;
  virtual AcGeEntity2d* copy() const = 0;
  virtual AcGeEntity2d& transformBy(const AcGeMatrix2d& xfm) = 0;
  virtual bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;

  AcGeEntity2d& translateBy(const AcGeVector2d& translateVec);
  AcGeEntity2d& rotateBy(double angle, const AcGePoint2d& wrtPoint = AcGePoint2d::kOrigin);
  AcGeEntity2d& mirror(const AcGeLine2d& line);
  AcGeEntity2d& scaleBy(double scaleFactor, const AcGePoint2d& wrtPoint = AcGePoint2d::kOrigin);

 protected:
  // Protected, so that outside code cannot assign through base references and slice the entity.
  AcGeEntity2d() = default;
  AcGeEntity2d(const AcGeEntity2d&) = default;
  AcGeEntity2d& operator=(const AcGeEntity2d&) = default;
};
