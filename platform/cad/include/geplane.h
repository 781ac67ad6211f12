// AcGePlane: an unbounded plane, from a point and a normal, a point and two axes, three points, or coefficients.
#pragma once

#include "geplanar.h"

class AcGeLine3d;

class PF_API AcGePlane : public AcGePlanarEnt {
 public:
  AcGePlane();
  // The axes come from the host's arbitrary-axis rule for the normal.
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
  // uPnt - origin and vPnt - origin are the axes.
  AcGePlane(const AcGePoint3d& uPnt, const AcGePoint3d& origin, const AcGePoint3d& vPnt);
  // a*x + b*y + c*z + d = 0.
  AcGePlane(double a, double b, double c, double d);

  static const AcGePlane kXYPlane;
  static const AcGePlane kYZPlane;
  static const AcGePlane kZXPlane;

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kPlane; }
  AcGeEntity3d* copy() const override { return new AcGePlane(*this); }

  // Positive on the side the normal points to.
  double signedDistanceTo(const AcGePoint3d& pnt) const;
  bool intersectWith(const AcGePlane& otherPln, AcGeLine3d& resultLine, const AcGeTol& tol = AcGeContext::gTol) const;
  using AcGePlanarEnt::intersectWith;
  void getCoefficients(double& a, double& b, double& c, double& d) const;

  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
  AcGePlane& set(const AcGePoint3d& uPnt, const AcGePoint3d& origin, const AcGePoint3d& vPnt);
  AcGePlane& set(double a, double b, double c, double d);
};
