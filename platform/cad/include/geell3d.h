// AcGeEllipArc3d: an elliptic arc or full ellipse in space, parametrised by the eccentric angle from its major axis.
#pragma once

#include "gecurv3d.h"

// Describes an ellipse by a centre, two axis directions, two radii and a start and end angle in
// radians, and fills in the pure virtuals that AcGeCurve3d leaves open. The curve parameter is the
// stored angle itself, so the end points come from evaluating the two angles with evalPoint.
// Nothing derived is kept beside these fields, so a setter has no cached value to refresh.
class AcGeCircArc3d;
class AcGePlane;

class PF_API AcGeEllipArc3d : public AcGeCurve3d {
 public:
  // The unit circle in the XY plane.
  AcGeEllipArc3d();
  explicit AcGeEllipArc3d(const AcGeCircArc3d& arc);
  AcGeEllipArc3d(const AcGePoint3d& cent, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                 double majorRadius, double minorRadius);
  // An end angle below the start angle is taken one turn later.
  AcGeEllipArc3d(const AcGePoint3d& cent, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);

  bool isKindOf(AcGe::EntityId entType) const override;
  AcGe::EntityId type() const override { return AcGe::kEllipArc3d; }
  // The members are plain values, so the new object shares nothing with this one. The return type
  // is the entity base, so a caller who needs the ellipse's own methods has to cast.
  AcGeEntity3d* copy() const override { return new AcGeEllipArc3d(*this); }
  // Keeps every point's image at its parameter, up to a turn of the parameter onto the new principal axes.
  AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
  void getInterval(AcGeInterval& intrvl) const override;
  AcGeCurve3d& reverseParam() override;
  using AcGeCurve3d::evalPoint;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

  bool isCircular(const AcGeTol& tol = AcGeContext::gTol) const;
  void getPlane(AcGePlane& plane) const;

  AcGePoint3d center() const { return mCenter; }
  double minorRadius() const { return mMinorRadius; }
  double majorRadius() const { return mMajorRadius; }
  AcGeVector3d minorAxis() const { return mMinorAxis; }
  AcGeVector3d majorAxis() const { return mMajorAxis; }
  // The order of the product sets the side: major (1,0,0) and minor (0,1,0) give (0,0,1), and
  // swapping the axes or negating one of them flips the result.
  AcGeVector3d normal() const { return mMajorAxis.crossProduct(mMinorAxis).normal(); }
  double startAng() const { return mStartAng; }
  double endAng() const { return mEndAng; }
  // With radii 4 and 2 and angles 0 and pi/2, the start lies 4 along the major axis from the
  // centre and the end 2 along the minor axis.
  AcGePoint3d startPoint() const { return evalPoint(mStartAng); }
  AcGePoint3d endPoint() const { return evalPoint(mEndAng); }

  AcGeEllipArc3d& setCenter(const AcGePoint3d& cent) {
    mCenter = cent;
    return *this;
  }
  // Only the extent along mMinorAxis changes; the axes and angles stay, so each parameter keeps
  // its eccentric angle.
  AcGeEllipArc3d& setMinorRadius(double rad) {
    mMinorRadius = rad;
    return *this;
  }
  AcGeEllipArc3d& setMajorRadius(double rad) {
    mMajorRadius = rad;
    return *this;
  }
  AcGeEllipArc3d& setAxes(const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis);
  AcGeEllipArc3d& setAngles(double startAngle, double endAngle);
  AcGeEllipArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                      double majorRadius, double minorRadius);
  AcGeEllipArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle, double endAngle);
  AcGeEllipArc3d& set(const AcGeCircArc3d& arc);

 protected:
  void getBreakParams(AcGeDoubleArray& params) const override;
  AcGeCurve3d* restrictedCopy(double from, double to) const override;

 private:
  AcGePoint3d mCenter;
  // Size belongs to the radii alone. An axis stored with another length would scale the points a
  // second time, so code that writes these fields must normalise first.
  AcGeVector3d mMajorAxis{1.0, 0.0, 0.0};  // unit length
  AcGeVector3d mMinorAxis{0.0, 1.0, 0.0};  // unit length
  double mMajorRadius = 1.0;
  double mMinorRadius = 1.0;
  // The default range is one full turn. The end may exceed 2 pi: a start of 3pi/2 with an end of
  // pi/2 is held as an end of 5pi/2, a sweep of pi.
  double mStartAng = 0.0;
  double mEndAng = 2.0 * 3.14159265358979323846;
};
