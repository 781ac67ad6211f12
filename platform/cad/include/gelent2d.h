// AcGeLinearEnt2d: what plane lines and segments share (a point, a direction, intersections, parallelism).
#pragma once

#include "gecurv2d.h"

class AcGeLine2d;

class PF_API AcGeLinearEnt2d : public AcGeCurve2d {
 public:
  bool isKindOf(AcGe::EntityId entType) const override;
  AcGeEntity2d& transformBy(const AcGeMatrix2d& xfm) override;
  AcGeCurve2d& reverseParam() override;

  // One point where both (bounded where they are bounded) meet; false for parallel or missing ones.
  bool intersectWith(const AcGeLinearEnt2d& line, AcGePoint2d& intPnt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isColinearTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  void getPerpLine(const AcGePoint2d& pnt, AcGeLine2d& perpLine) const;

  AcGePoint2d pointOnLine() const { return mPoint; }
  // Unit length.
  AcGeVector2d direction() const { return mVec.normal(); }
  void getLine(AcGeLine2d& line) const;

  AcGeCurve3d* makeCurve3d() const override;

 protected:
  AcGeLinearEnt2d() = default;
  AcGeLinearEnt2d(const AcGePoint2d& pnt, const AcGeVector2d& vec) : mPoint(pnt), mVec(vec) {}
  virtual bool isBounded() const { return false; }

  AcGePoint2d mPoint;
  AcGeVector2d mVec{1.0, 0.0};
};
