// AcGePointOnCurve2d: a point of a plane curve together with its parameter.
#pragma once

#include "gepnt2d.h"

class AcGeCurve2d;

class PF_API AcGePointOnCurve2d {
 public:
  AcGePointOnCurve2d() = default;
  explicit AcGePointOnCurve2d(const AcGeCurve2d& crv);
  AcGePointOnCurve2d(const AcGeCurve2d& crv, double param);

  const AcGeCurve2d* curve() const { return mCurve; }
  double parameter() const { return mParam; }
  AcGePoint2d point() const;
  AcGePoint2d point(double param);

  AcGePointOnCurve2d& setCurve(const AcGeCurve2d& crv);
  AcGePointOnCurve2d& setParameter(double param);

 private:
  const AcGeCurve2d* mCurve = nullptr;  // not owned; the caller keeps the curve alive
  double mParam = 0.0;
};
