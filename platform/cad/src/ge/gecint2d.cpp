// AcGeCurveCurveInt2d: plane curve intersections, answered by the same curves in the plane z = 0 of space.
#include "gecint2d.h"

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d() = default;

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2, const AcGeTol& tol) {
  set(curve1, curve2, tol);
}

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d(const AcGeCurveCurveInt2d& src) { *this = src; }

AcGeCurveCurveInt2d& AcGeCurveCurveInt2d::operator=(const AcGeCurveCurveInt2d& src) {
  // The intersections are computed anew from the source's curves rather than copied, so those
  // curves must still exist.
  if (this != &src && src.mCurve1 && src.mCurve2) set(*src.mCurve1, *src.mCurve2, src.mTol);
  return *this;
}

AcGeCurveCurveInt2d::~AcGeCurveCurveInt2d() = default;

AcGeCurveCurveInt2d& AcGeCurveCurveInt2d::set(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                                              const AcGeTol& tol) {
  // Only the addresses are kept: both curves must outlive this object, and a later change to them
  // is not seen until set is called again.
  mCurve1 = &curve1;
  mCurve2 = &curve2;
  mTol = tol;
  mSpace1.reset(curve1.makeCurve3d());
  mSpace2.reset(curve2.makeCurve3d());
  mInt.set(*mSpace1, *mSpace2, AcGeVector3d(0.0, 0.0, 1.0), tol);
  return *this;
}

AcGePoint2d AcGeCurveCurveInt2d::intPoint(int intNum) const {
  // Both space curves lie in z = 0, so dropping z loses nothing; the numbering is that of the 3D
  // intersector.
  const AcGePoint3d p = mInt.intPoint(intNum);
  return AcGePoint2d(p.x, p.y);
}
