// AcGeLine3d: the unbounded line through a point along a vector.
#pragma once

#include "gelent3d.h"

// Makes the concrete unbounded line out of AcGeLinearEnt3d, which holds the point and vector and
// evaluates them. It leaves isBounded and clampParam as inherited, so a parameter such as -5 is
// used unchanged, where a segment would clamp it.
class PF_API AcGeLine3d : public AcGeLinearEnt3d {
 public:
  // The X axis.
  AcGeLine3d();
  AcGeLine3d(const AcGePoint3d& pnt, const AcGeVector3d& vec);
  AcGeLine3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

  static const AcGeLine3d kXAxis;
  static const AcGeLine3d kYAxis;
  static const AcGeLine3d kZAxis;

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kLine3d; }
  AcGeEntity3d* copy() const override { return new AcGeLine3d(*this); }
  void getInterval(AcGeInterval& intrvl) const override;

  AcGeLine3d& set(const AcGePoint3d& pnt, const AcGeVector3d& vec);
  AcGeLine3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);
};
