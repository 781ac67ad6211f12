// AcGeCompositeCurve3d: consecutive curves joined end to end into one curve, its parameter running through each in
// turn.
#pragma once

#include <vector>

#include "gecurv3d.h"
#include "geintarr.h"
#include "gevptar.h"

class PF_API AcGeCompositeCurve3d : public AcGeCurve3d {
 public:
  AcGeCompositeCurve3d();
  // The curves (AcGeCurve3d*) are copied; the caller keeps its own.
  explicit AcGeCompositeCurve3d(const AcGeVoidPointerArray& curveList);
  explicit AcGeCompositeCurve3d(const AcGeCurve3dPtrArray& curveList);
  // A non-zero flag hands that curve to the composite, which deletes it; a zero flag has it copied.
  AcGeCompositeCurve3d(const AcGeVoidPointerArray& curveList, const AcGeIntArray& isOwnerOfCurves);
  AcGeCompositeCurve3d(const AcGeCompositeCurve3d& src);
  AcGeCompositeCurve3d& operator=(const AcGeCompositeCurve3d& src);
  ~AcGeCompositeCurve3d() override;

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kCompositeCrv3d; }
  AcGeEntity3d* copy() const override { return new AcGeCompositeCurve3d(*this); }
  AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
  void getInterval(AcGeInterval& intrvl) const override;
  AcGeCurve3d& reverseParam() override;
  using AcGeCurve3d::evalPoint;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;

  // Pointers to the composite's own curves; they stay the composite's.
  void getCurveList(AcGeVoidPointerArray& curveList) const;
  AcGeCompositeCurve3d& setCurveList(const AcGeVoidPointerArray& curveList);
  int numCurves() const { return int(mCurves.size()); }
  // The component holding the composite parameter, and the parameter within it; and back.
  double globalToLocalParam(double param, int& segNum) const;
  double localToGlobalParam(double param, int segNum) const;

 protected:
  void getBreakParams(AcGeDoubleArray& params) const override;
  AcGeCurve3d* restrictedCopy(double from, double to) const override;

 private:
  void clear();
  void adopt(AcGeCurve3d* curve);
  double componentStart(int i) const;

  std::vector<AcGeCurve3d*> mCurves;  // owned
};
