// AcGeLine2d: the unbounded line in the plane through a point along a vector.
#pragma once

#include "gelent2d.h"

class PF_API AcGeLine2d : public AcGeLinearEnt2d {
 public:
  AcGeLine2d();
  AcGeLine2d(const AcGePoint2d& pnt, const AcGeVector2d& vec);
  AcGeLine2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);

  static const AcGeLine2d kXAxis;
  static const AcGeLine2d kYAxis;

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kLine2d; }
  AcGeEntity2d* copy() const override { return new AcGeLine2d(*this); }

  AcGeLine2d& set(const AcGePoint2d& pnt, const AcGeVector2d& vec);
  AcGeLine2d& set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);
};
