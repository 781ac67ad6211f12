// AcGeCurveCurveInt2d: the points where two plane curves meet, and the parameter ranges where they overlap.
#pragma once

#include <memory>

#include "gecint3d.h"
#include "gecurv2d.h"

// Answers where two plane curves meet or overlap by passing the questions to an intersection in
// space, mInt. Counts, parameters, tangency and overlap ranges come back from it unchanged, while
// intPoint has to turn its result into a plane point. The object keeps bare pointers to the
// caller's two curves and owns two space curves besides.
class PF_API AcGeCurveCurveInt2d {
 public:
  AcGeCurveCurveInt2d();
  // The curves are referred to, not copied: they must outlive this object.
  AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2, const AcGeTol& tol = AcGeContext::gTol);
  // Copying needs its own code: the unique_ptr members cannot be copied, and a plain copy of mInt
  // would still point at the curves src was using.
  AcGeCurveCurveInt2d(const AcGeCurveCurveInt2d& src);
  AcGeCurveCurveInt2d& operator=(const AcGeCurveCurveInt2d& src);
  ~AcGeCurveCurveInt2d();

  const AcGeCurve2d* curve1() const { return mCurve1; }
  const AcGeCurve2d* curve2() const { return mCurve2; }
  AcGeTol tolerance() const { return mTol; }

  int numIntPoints() const { return mInt.numIntPoints(); }
  AcGePoint2d intPoint(int intNum) const;
  // The index goes to mInt as given, with no range check here.
  void getIntParams(int intNum, double& param1, double& param2) const { mInt.getIntParams(intNum, param1, param2); }
  bool isTangential(int intNum) const { return mInt.isTangential(intNum); }
  bool isTransversal(int intNum) const { return mInt.isTransversal(intNum); }
  double intPointTol(int intNum) const { return mInt.intPointTol(intNum); }
  int overlapCount() const { return mInt.overlapCount(); }
  void getOverlapRanges(int overlapNum, AcGeInterval& range1, AcGeInterval& range2) const {
    mInt.getOverlapRanges(overlapNum, range1, range2);
  }

  AcGeCurveCurveInt2d& set(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                           const AcGeTol& tol = AcGeContext::gTol);

 private:
  const AcGeCurve2d* mCurve1 = nullptr;
  const AcGeCurve2d* mCurve2 = nullptr;
  AcGeTol mTol;
  // Declared before mInt, so they are destroyed after it; mInt refers to its curves without owning
  // them.
  std::unique_ptr<AcGeCurve3d> mSpace1, mSpace2;
  AcGeCurveCurveInt3d mInt;
};
