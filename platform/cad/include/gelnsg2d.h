// AcGeLineSeg2d: the plane segment between two points, parametrised from 0 at the start to 1 at the end.
#pragma once

#include "gelent2d.h"

class PF_API AcGeLineSeg2d : public AcGeLinearEnt2d {
 public:
  AcGeLineSeg2d();
  AcGeLineSeg2d(const AcGePoint2d& pnt, const AcGeVector2d& vec);
  AcGeLineSeg2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
  AcGeEntity2d* copy() const override { return new AcGeLineSeg2d(*this); }
  AcGeCurve3d* makeCurve3d() const override;

  AcGePoint2d startPoint() const { return mPoint; }
  AcGePoint2d endPoint() const { return mPoint + mVec; }
  AcGePoint2d midPoint() const { return mPoint + mVec * 0.5; }
  using AcGeCurve2d::length;
  double length() const { return mVec.length(); }
  // The perpendicular line through the midpoint.
  void getBisector(AcGeLine2d& line) const;

  AcGeLineSeg2d& set(const AcGePoint2d& pnt, const AcGeVector2d& vec);
  AcGeLineSeg2d& set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);

 protected:
  bool isBounded() const override { return true; }
};
