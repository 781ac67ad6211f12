// AcGeLineSeg3d: the segment between two points, parametrised from 0 at the start to 1 at the end.
#pragma once

#include "gelent3d.h"

class PF_API AcGeLineSeg3d : public AcGeLinearEnt3d {
 public:
  AcGeLineSeg3d();
  AcGeLineSeg3d(const AcGePoint3d& pnt, const AcGeVector3d& vec);
  AcGeLineSeg3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kLineSeg3d; }
  AcGeEntity3d* copy() const override { return new AcGeLineSeg3d(*this); }
  void getInterval(AcGeInterval& intrvl) const override;

  AcGePoint3d startPoint() const { return mPoint; }
  AcGePoint3d endPoint() const { return mPoint + mVec; }
  AcGePoint3d midPoint() const { return mPoint + mVec * 0.5; }
  using AcGeLinearEnt3d::length;
  double length() const { return mVec.length(); }
  // The plane through the midpoint perpendicular to the segment.
  void getBisector(AcGePlane& plane) const;

  AcGeLineSeg3d& set(const AcGePoint3d& pnt, const AcGeVector3d& vec);
  AcGeLineSeg3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

 protected:
  bool isBounded() const override { return true; }
  double clampParam(double t) const override;
  AcGeCurve3d* restrictedCopy(double from, double to) const override;
};
