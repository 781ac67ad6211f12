// AcGeCircArc2d: a circular arc or full circle in the plane, counter-clockwise unless made clockwise.
#pragma once

#include "gecurv2d.h"

class AcGeLinearEnt2d;
class AcGeCircArc3d;

class PF_API AcGeCircArc2d : public AcGeCurve2d {
 public:
  // The unit circle.
  AcGeCircArc2d();
  AcGeCircArc2d(const AcGePoint2d& cent, double radius);
  // Angles run from refVec, counter-clockwise or (isClockWise) clockwise; an end below the start is one turn later.
  AcGeCircArc2d(const AcGePoint2d& cent, double radius, double startAngle, double endAngle,
                const AcGeVector2d& refVec = AcGeVector2d(1.0, 0.0), bool isClockWise = false);
  // The arc from startPoint through pnt to endPoint.
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint);
  // bulgeFlag: bulge is the arc's greatest distance from the chord; otherwise the tangent of a quarter of the
  // included angle. A positive bulge turns counter-clockwise.
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge, bool bulgeFlag = true);

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
  AcGeEntity2d* copy() const override { return new AcGeCircArc2d(*this); }
  // A mirroring keeps the arc's points and its sense of travel, turning a counter-clockwise arc clockwise.
  AcGeEntity2d& transformBy(const AcGeMatrix2d& xfm) override;
  AcGeCurve2d& reverseParam() override;
  AcGeCurve3d* makeCurve3d() const override;

  bool intersectWith(const AcGeLinearEnt2d& line, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool intersectWith(const AcGeCircArc2d& arc, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool isInside(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;

  AcGePoint2d center() const { return mCenter; }
  double radius() const { return mRadius; }
  double startAng() const { return mStartAng; }
  double endAng() const { return mEndAng; }
  bool isClockWise() const { return mClockWise; }
  AcGeVector2d refVec() const { return mRefVec; }
  AcGePoint2d startPoint() const { return evalPoint(mStartAng); }
  AcGePoint2d endPoint() const { return evalPoint(mEndAng); }

  AcGeCircArc2d& setCenter(const AcGePoint2d& cent) {
    mCenter = cent;
    return *this;
  }
  AcGeCircArc2d& setRadius(double radius) {
    mRadius = radius;
    return *this;
  }
  AcGeCircArc2d& setAngles(double startAng, double endAng);
  AcGeCircArc2d& setToComplement();
  AcGeCircArc2d& setRefVec(const AcGeVector2d& vec) {
    mRefVec = vec.normal();
    return *this;
  }
  AcGeCircArc2d& set(const AcGePoint2d& cent, double radius);
  AcGeCircArc2d& set(const AcGePoint2d& cent, double radius, double ang1, double ang2,
                     const AcGeVector2d& refVec = AcGeVector2d(1.0, 0.0), bool isClockWise = false);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge, bool bulgeFlag = true);

 private:
  void setFrom3d(const AcGeCircArc3d& arc);

  AcGePoint2d mCenter;
  double mRadius = 1.0;
  double mStartAng = 0.0;
  double mEndAng = 2.0 * 3.14159265358979323846;
  AcGeVector2d mRefVec{1.0, 0.0};
  bool mClockWise = false;
};
