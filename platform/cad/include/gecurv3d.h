// AcGeCurve3d: the parametric curve in space and the queries every curve answers (evaluation, closest point, length).
#pragma once

#include "acarray.h"
#include "gedblar.h"
#include "geent3d.h"
#include "geintrvl.h"
#include "gept3dar.h"
#include "gevc3dar.h"

class AcGePointOnCurve3d;

class PF_API AcGeCurve3d : public AcGeEntity3d {
 public:
  bool isKindOf(AcGe::EntityId entType) const override;

  virtual void getInterval(AcGeInterval& intrvl) const = 0;
  void getInterval(AcGeInterval& intrvl, AcGePoint3d& start, AcGePoint3d& end) const;
  // The same point set traversed the other way; the interval is kept where the curve's kind allows.
  virtual AcGeCurve3d& reverseParam() = 0;

  virtual AcGePoint3d evalPoint(double param) const = 0;
  // The point and its first numDeriv derivatives with respect to the parameter.
  virtual AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const = 0;

  // The nearest point of the curve within its interval; a line is unbounded and so answers from its whole length.
  virtual AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  void getClosestPointTo(const AcGePoint3d& pnt, AcGePointOnCurve3d& pntOnCrv,
                         const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  // The parameter of the curve's point nearest to pnt.
  virtual double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;

  bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  bool isOn(const AcGePoint3d& pnt, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isOn(double param, const AcGeTol& tol = AcGeContext::gTol) const;

  // Arc length between two parameters, in either order.
  virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
  // The parameter reached by walking the given length from datumParam.
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = AcGeContext::gTol.equalPoint()) const;

  virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
  virtual bool isPeriodic(double& period) const;
  bool hasStartPoint(AcGePoint3d& startPnt) const;
  bool hasEndPoint(AcGePoint3d& endPnt) const;

  // numSample points evenly spaced in parameter, the ends included.
  void getSamplePoints(int numSample, AcGePoint3dArray& pointArray) const;
  // Points close enough together that the chords stay within approxEps of the curve.
  void getSamplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& pointArray,
                       AcGeDoubleArray& paramArray) const;

  // Two new curves on either side of param; a piece is null when param lies at or beyond that end.
  virtual void getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const;

 protected:
  AcGeCurve3d() = default;

  // Parameters where the curve's definition changes (knots, joins); numeric searches sample between them.
  virtual void getBreakParams(AcGeDoubleArray& params) const;
  virtual int samplesPerSpan() const { return 16; }
  // A copy of the curve restricted to [from, to]; null where the kind cannot be restricted.
  virtual AcGeCurve3d* restrictedCopy(double from, double to) const;

  double closestParam(const AcGePoint3d& pnt) const;
};

typedef AcArray<AcGeCurve3d*> AcGeCurve3dPtrArray;
