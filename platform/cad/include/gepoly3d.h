// AcGePolyline3d: the chain of straight segments through a list of points, parameter i at point i.
#pragma once

#include "gecurv3d.h"

// Represents a chain of straight segments as a curve, holding just the array of its points and
// overriding the curve interface for evaluation, closest point, parameter and length. Whole
// parameters fall on the points, so with four points the parameter 1.5 lies on the segment between
// points 1 and 2.
class PF_API AcGePolyline3d : public AcGeCurve3d {
 public:
  AcGePolyline3d();
  explicit AcGePolyline3d(const AcGePoint3dArray& points);

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kPolyline3d; }
  // The copy is allocated with new and the caller must delete it.
  AcGeEntity3d* copy() const override { return new AcGePolyline3d(*this); }
  AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
  void getInterval(AcGeInterval& intrvl) const override;
  AcGeCurve3d& reverseParam() override;
  using AcGeCurve3d::evalPoint;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;

  int numFitPoints() const { return mPoints.length(); }
  // idx counts from 0 to numFitPoints() - 1.
  AcGePoint3d fitPointAt(int idx) const { return mPoints[idx]; }
  AcGePolyline3d& setFitPointAt(int idx, const AcGePoint3d& point);

 protected:
  void getBreakParams(AcGeDoubleArray& params) const override;
  // One sample per span is enough because each span is straight.
  int samplesPerSpan() const override { return 1; }
  AcGeCurve3d* restrictedCopy(double from, double to) const override;

 private:
  AcGePoint3dArray mPoints;
};
