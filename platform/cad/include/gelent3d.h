// AcGeLinearEnt3d: what lines and segments share (a point, a direction, intersections, parallelism).
#pragma once

#include "gecurv3d.h"

class AcGeLine3d;
class AcGePlanarEnt;
class AcGePlane;

class PF_API AcGeLinearEnt3d : public AcGeCurve3d {
 public:
  bool isKindOf(AcGe::EntityId entType) const override;
  AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
  AcGeCurve3d& reverseParam() override;
  using AcGeCurve3d::evalPoint;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  using AcGeCurve3d::isOn;
  bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  bool isOn(const AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;

  // One point where both (bounded where they are bounded) meet; false for parallel, skew or missing ones.
  bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& intPt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool intersectWith(const AcGePlanarEnt& plane, AcGePoint3d& intPnt, const AcGeTol& tol = AcGeContext::gTol) const;
  // The common part of two collinear entities, as a new entity the caller deletes.
  bool overlap(const AcGeLinearEnt3d& line, AcGeLinearEnt3d*& overlap, const AcGeTol& tol = AcGeContext::gTol) const;

  bool isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGePlanarEnt& plane, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isColinearTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePlane perpPlane(const AcGePoint3d& pnt) const;

  AcGePoint3d pointOnLine() const { return mPoint; }
  // Unit length.
  AcGeVector3d direction() const;
  void getLine(AcGeLine3d& line) const;

 protected:
  AcGeLinearEnt3d() = default;
  AcGeLinearEnt3d(const AcGePoint3d& pnt, const AcGeVector3d& vec) : mPoint(pnt), mVec(vec) {}

  // The point is mPoint + t * mVec; segments keep t in [0, 1], lines are unbounded.
  virtual bool isBounded() const { return false; }
  virtual double clampParam(double t) const { return t; }
  double unboundedParamOf(const AcGePoint3d& pnt) const;

  AcGePoint3d mPoint;
  AcGeVector3d mVec{1.0, 0.0, 0.0};
};
