// AcGeCurveCurveInt3d: the points where two curves in space meet, and the parameter ranges where they overlap.
#pragma once

#include <vector>

#include "gecurv3d.h"
#include "geintrvl.h"

class AcGePointOnCurve3d;

class PF_API AcGeCurveCurveInt3d {
 public:
  AcGeCurveCurveInt3d();
  // The curves are referred to, not copied: they must outlive this object.
  AcGeCurveCurveInt3d(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2,
                      const AcGeVector3d& planeNormal = AcGeVector3d::kIdentity,
                      const AcGeTol& tol = AcGeContext::gTol);

  const AcGeCurve3d* curve1() const { return mCurve1; }
  const AcGeCurve3d* curve2() const { return mCurve2; }
  void getIntRanges(AcGeInterval& range1, AcGeInterval& range2) const;
  AcGeVector3d planeNormal() const { return mPlaneNormal; }
  AcGeTol tolerance() const { return mTol; }

  // Isolated meeting points, ordered along the first curve; overlaps are reported apart.
  int numIntPoints() const { return int(mHits.size()); }
  AcGePoint3d intPoint(int intNum) const;
  void getIntParams(int intNum, double& param1, double& param2) const;
  void getPointOnCurve1(int intNum, AcGePointOnCurve3d& pntOnCrv) const;
  void getPointOnCurve2(int intNum, AcGePointOnCurve3d& pntOnCrv) const;
  bool isTangential(int intNum) const;
  bool isTransversal(int intNum) const;
  double intPointTol(int intNum) const;
  int overlapCount() const { return int(mOverlaps.size()); }
  void getOverlapRanges(int overlapNum, AcGeInterval& range1, AcGeInterval& range2) const;

  AcGeCurveCurveInt3d& set(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2,
                           const AcGeVector3d& planeNormal = AcGeVector3d::kIdentity,
                           const AcGeTol& tol = AcGeContext::gTol);
  AcGeCurveCurveInt3d& changeCurveOrder();

  struct Hit {
    double param1, param2;
    AcGePoint3d point;
    bool tangential;
  };
  struct Overlap {
    AcGeInterval range1, range2;
  };

 private:
  void compute();

  const AcGeCurve3d* mCurve1 = nullptr;
  const AcGeCurve3d* mCurve2 = nullptr;
  AcGeVector3d mPlaneNormal;
  AcGeTol mTol;
  std::vector<Hit> mHits;
  std::vector<Overlap> mOverlaps;
};
