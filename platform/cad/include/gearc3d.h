// AcGeCircArc3d: a circular arc or full circle in space, parametrised by the angle from its reference vector.
#pragma once

#include "gecurv3d.h"

class AcGeLinearEnt3d;
class AcGePlane;

class PF_API AcGeCircArc3d : public AcGeCurve3d {
 public:
  // The unit circle in the XY plane.
  AcGeCircArc3d();
  AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);
  // An end angle below the start angle is taken one turn later.
  AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec, double radius,
                double startAngle = 0.0, double endAngle = 2.0 * 3.14159265358979323846);
  // The arc from startPoint through pnt to endPoint.
  AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint);

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kCircArc3d; }
  AcGeEntity3d* copy() const override { return new AcGeCircArc3d(*this); }
  // A mirroring keeps the arc's points and its sense of travel; the normal flips to suit. A matrix that does
  // not keep circles round (unequal scaling, shear) maps no arc onto an arc: the radius follows the reference vector.
  AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
  void getInterval(AcGeInterval& intrvl) const override;
  AcGeCurve3d& reverseParam() override;
  using AcGeCurve3d::evalPoint;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

  // Points where the arc meets the linear entity (bounded where it is bounded); numInt is 0, 1 or 2.
  bool intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // Points where two coplanar arcs meet; false (numInt 0) for separate planes, or for one and the same circle.
  bool intersectWith(const AcGeCircArc3d& arc, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // Inside the full circle's disc (the point projected into its plane).
  bool isInside(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  void getPlane(AcGePlane& plane) const;

  AcGePoint3d center() const { return mCenter; }
  AcGeVector3d normal() const { return mNormal; }
  AcGeVector3d refVec() const { return mRefVec; }
  double radius() const { return mRadius; }
  double startAng() const { return mStartAng; }
  double endAng() const { return mEndAng; }
  AcGePoint3d startPoint() const { return evalPoint(mStartAng); }
  AcGePoint3d endPoint() const { return evalPoint(mEndAng); }

  AcGeCircArc3d& setCenter(const AcGePoint3d& cent) {
    mCenter = cent;
    return *this;
  }
  AcGeCircArc3d& setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec);
  AcGeCircArc3d& setRadius(double radius) {
    mRadius = radius;
    return *this;
  }
  AcGeCircArc3d& setAngles(double startAngle, double endAngle);
  AcGeCircArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);
  AcGeCircArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec, double radius,
                     double startAngle, double endAngle);
  AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint);

 protected:
  AcGeCurve3d* restrictedCopy(double from, double to) const override;

 private:
  // The angle of the point's projection, counted from the reference vector about the normal, in [0, 2pi).
  double angleOfPoint(const AcGePoint3d& pnt) const;
  // The angle moved into the arc's turn, [start, start + 2pi).
  double intoTurn(double angle) const;
  AcGeVector3d perpVec() const { return mNormal.crossProduct(mRefVec); }

  AcGePoint3d mCenter;
  AcGeVector3d mNormal{0.0, 0.0, 1.0};
  AcGeVector3d mRefVec{1.0, 0.0, 0.0};
  double mRadius = 1.0;
  double mStartAng = 0.0;
  double mEndAng = 2.0 * 3.14159265358979323846;
};
