// AcGeNurbCurve3d: a non-uniform rational B-spline in space, from control data or through fit points.
#pragma once

#include "gecurv3d.h"
#include "geknotvc.h"

class AcGeLineSeg3d;

class PF_API AcGeNurbCurve3d : public AcGeCurve3d {
 public:
  AcGeNurbCurve3d();
  // Knots numbering controlPoints + degree + 1, or for a periodic curve controlPoints + 1 (one period).
  AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                  bool isPeriodic = false);
  AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                  const AcGeDoubleArray& weights, bool isPeriodic = false);
  // A cubic through the fit points; a tangent that is not defined is left free.
  AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                  bool startTangentDefined = true, bool endTangentDefined = true,
                  const AcGeTol& fitTolerance = AcGeContext::gTol);
  explicit AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeTol& fitTolerance = AcGeContext::gTol);
  explicit AcGeNurbCurve3d(const AcGeLineSeg3d& linSeg);

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kNurbCurve3d; }
  AcGeEntity3d* copy() const override { return new AcGeNurbCurve3d(*this); }
  AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
  void getInterval(AcGeInterval& intrvl) const override;
  AcGeCurve3d& reverseParam() override;
  using AcGeCurve3d::evalPoint;
  // De Boor's evaluation; parameters beyond the interval extend the end spans.
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  bool isPeriodic(double& period) const override;

  // Spline data.
  int degree() const { return mDegree; }
  int order() const { return mDegree + 1; }
  bool isRational() const;
  int numKnots() const { return mKnots.length(); }
  const AcGeKnotVector& knots() const { return mKnots; }
  double knotAt(int idx) const { return mKnots[idx]; }
  int numControlPoints() const { return mControlPoints.length(); }
  AcGePoint3d controlPointAt(int idx) const { return mControlPoints[idx]; }
  AcGeNurbCurve3d& setControlPointAt(int idx, const AcGePoint3d& pnt);
  int numWeights() const { return isRational() ? mWeights.length() : 0; }
  double weightAt(int idx) const { return mWeights.isEmpty() ? 1.0 : mWeights[idx]; }
  AcGeNurbCurve3d& setWeightAt(int idx, double val);
  double startParam() const;
  double endParam() const;
  AcGePoint3d startPoint() const { return evalPoint(startParam()); }
  AcGePoint3d endPoint() const { return evalPoint(endParam()); }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                         AcGePoint3dArray& controlPoints, AcGeDoubleArray& weights) const;

  // Fit data: setting it rebuilds the curve by interpolation through the points.
  bool hasFitData() const { return !mFitPoints.isEmpty(); }
  int numFitPoints() const { return mFitPoints.length(); }
  bool getFitPointAt(int index, AcGePoint3d& point) const;
  bool getFitTolerance(AcGeTol& fitTolerance) const;
  bool getFitTangents(AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;
  bool getFitData(AcGePoint3dArray& fitPoints, AcGeTol& fitTolerance, bool& tangentsExist, AcGeVector3d& startTangent,
                  AcGeVector3d& endTangent) const;
  // Zero tangents are left free. False, and the curve unchanged, for fewer than two distinct points.
  bool setFitData(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                  const AcGeTol& fitTol = AcGeContext::gTol);
  bool setFitData(int degree, const AcGePoint3dArray& fitPoints, const AcGeTol& fitTol = AcGeContext::gTol);
  bool purgeFitData();

  // Closes an open curve with a straight span from its end back to its start.
  AcGeNurbCurve3d& makeClosed();
  // The same curve, clamped at the ends of its interval and no longer periodic.
  AcGeNurbCurve3d& makeNonPeriodic();
  AcGeNurbCurve3d& insertKnot(double newKnot);

 protected:
  void getBreakParams(AcGeDoubleArray& params) const override;
  int samplesPerSpan() const override { return 12; }
  AcGeCurve3d* restrictedCopy(double from, double to) const override;

 private:
  void setDefinition(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                     const AcGeDoubleArray& weights, bool isPeriodic);
  bool interpolate(int degree, const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                   const AcGeVector3d& endTangent);
  int findSpan(double param) const;
  // This curve restricted to [from, to] and clamped there.
  AcGeNurbCurve3d clampedPart(double from, double to) const;

  int mDegree = 1;
  AcGeKnotVector mKnots;
  AcGePoint3dArray mControlPoints;
  AcGeDoubleArray mWeights;  // empty for a non-rational curve
  bool mPeriodic = false;

  AcGePoint3dArray mFitPoints;
  AcGeTol mFitTol;
  AcGeVector3d mStartTangent;
  AcGeVector3d mEndTangent;
};
