// AcGePlanarEnt: a parametrised plane (origin and two axes) with point tests, projections and line intersections.
#pragma once

#include "geent3d.h"
#include "gepnt2d.h"

// Gives planar entities a shared frame, an origin and two axis vectors, and declares the queries
// that run on it: mapping between (u, v) and space, projection, distance, and relations to lines
// and other planes. Construction and setFrame are protected, so outside code cannot build or
// reassign a bare frame through them. It reads the frame back through get or getCoordSystem, and
// changes it through transformBy.
class AcGeLinearEnt3d;

class PF_API AcGePlanarEnt : public AcGeEntity3d {
 public:
  bool isKindOf(AcGe::EntityId entType) const override;
  AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
  bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;

  // The point at origin + u * uAxis + v * vAxis.
  AcGePoint3d evalPoint(const AcGePoint2d& param) const;
  // The (u, v) of the point's projection onto the plane.
  AcGePoint2d paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint3d& pnt) const;
  bool intersectWith(const AcGeLinearEnt3d& linEnt, AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGePlanarEnt& otherPlnEnt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCoplanarTo(const AcGePlanarEnt& otherPlnEnt, const AcGeTol& tol = AcGeContext::gTol) const;

  // Returns the frame's origin, which is the point with parameters (0, 0).
  AcGePoint3d pointOnPlane() const { return mOrigin; }
  AcGeVector3d normal() const;
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const;
  // Forwards to getCoordSystem, so both names report the same frame.
  void get(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const {
    getCoordSystem(origin, uAxis, vAxis);
  }

 protected:
  AcGePlanarEnt();
  AcGePlanarEnt(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
  void setFrame(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

  // No normal is stored beside the axes, so a change of frame has no second copy to keep in step.
  AcGePoint3d mOrigin;
  AcGeVector3d mUAxis;
  AcGeVector3d mVAxis;
};
