// AcGePointOnCurve3d: a point of a curve together with its parameter.
#pragma once

#include "gepnt3d.h"

class AcGeCurve3d;

class PF_API AcGePointOnCurve3d {
 public:
  AcGePointOnCurve3d() = default;
  explicit AcGePointOnCurve3d(const AcGeCurve3d& crv);
  AcGePointOnCurve3d(const AcGeCurve3d& crv, double param);

  const AcGeCurve3d* curve() const { return mCurve; }
  double parameter() const { return mParam; }
  AcGePoint3d point() const;
  AcGePoint3d point(double param);
  AcGeVector3d deriv(int order) const;

  AcGePointOnCurve3d& setCurve(const AcGeCurve3d& crv);
  AcGePointOnCurve3d& setParameter(double param);

 private:
  const AcGeCurve3d* mCurve = nullptr;  // not owned; the caller keeps the curve alive
  double mParam = 0.0;
};
