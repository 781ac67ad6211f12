// AcGeCurve2d: the parametric curve in the plane and the queries every plane curve answers.
#pragma once

#include "geent2d.h"
#include "geintrvl.h"
#include "gept2dar.h"
#include "gevc2dar.h"

// Gives plane curves their common queries by way of an equivalent curve in space. A concrete class
// supplies that curve through makeCurve3d, and its own reverseParam; the evaluation, distance and
// length queries are not virtual, so a class shapes their answers through the curve it makes.
class AcGeCurve3d;
class AcGePointOnCurve2d;

class PF_API AcGeCurve2d : public AcGeEntity2d {
 public:
  bool isKindOf(AcGe::EntityId entType) const override;

  void getInterval(AcGeInterval& intrvl) const;
  void getInterval(AcGeInterval& intrvl, AcGePoint2d& start, AcGePoint2d& end) const;
  virtual AcGeCurve2d& reverseParam() = 0;

  // The space curve must run on the same parameter as the plane one: AcGeCircArc2d passes its
  // start angle here to get its start point, 0 for the default circle.
  AcGePoint2d evalPoint(double param) const;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const;
  AcGePoint2d closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  void getClosestPointTo(const AcGePoint2d& pnt, AcGePointOnCurve2d& pntOnCrv,
                         const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  bool isOn(const AcGePoint2d& pnt, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
  // The default tol is read from gTol at each call, so it follows later changes to gTol.
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
  bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
  bool hasStartPoint(AcGePoint2d& startPnt) const;
  bool hasEndPoint(AcGePoint2d& endPnt) const;
  void getSamplePoints(int numSample, AcGePoint2dArray& pointArray) const;

  // The same curve in the plane z = 0 of space, new; the plane queries answer from it.
  virtual AcGeCurve3d* makeCurve3d() const = 0;

 protected:
  AcGeCurve2d() = default;
};
