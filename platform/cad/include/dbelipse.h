// AcDbEllipse: a full or partial ellipse given by centre, normal, major axis and radius ratio.
#pragma once

#include "dbcurve.h"

// Parameters run along the ellipse as P(t) = centre + cos t * major + sin t * minor (minor = ratio * normal x
// major); angles are measured in the ellipse's plane from the major axis, as the host distinguishes them.
class PF_API AcDbEllipse : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEllipse);
  AcDbEllipse();
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
              double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
  ~AcDbEllipse() override;

  AcGePoint3d center() const { return mCenter; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  AcGeVector3d normal() const { return mNormal; }
  AcGeVector3d majorAxis() const { return mMajorAxis; }
  AcGeVector3d minorAxis() const;
  double radiusRatio() const { return mRadiusRatio; }
  Acad::ErrorStatus setRadiusRatio(double ratio);
  double startAngle() const;
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const;
  Acad::ErrorStatus setEndAngle(double angle);
  Acad::ErrorStatus setStartParam(double param);
  Acad::ErrorStatus setEndParam(double param);
  double paramAtAngle(double angle) const;
  double angleAtParam(double param) const;
  Acad::ErrorStatus get(AcGePoint3d& center, AcGeVector3d& unitNormal, AcGeVector3d& majorAxis, double& radiusRatio,
                        double& startAngle, double& endAngle) const;
  // eInvalidInput for a ratio outside (0, 1], a zero axis or an axis not perpendicular to the normal.
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                        double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
  bool isNull() const { return mMajorAxis.isZeroLength(); }

  bool isClosed() const override;
  bool isPeriodic() const override { return isClosed(); }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  using AcDbCurve::getClosestPointTo;
  using AcDbCurve::getFirstDeriv;
  using AcDbCurve::getSecondDeriv;
  // The area of the ellipse, or of the sector closed by the chord for a partial one.
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getAcGeCurve(AcGeCurve3d*& pGeCurve) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  bool isPlanar() const override { return true; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& type) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  // From an ellipse given by conjugate semi-diameters u and v (P(t) = c + u cos t + v sin t), keeping t.
  Acad::ErrorStatus pfSetFromConjugate(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v,
                                       double startT, double endT);

  AcGePoint3d mCenter;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  AcGeVector3d mMajorAxis = AcGeVector3d(1, 0, 0);
  double mRadiusRatio = 1.0;
  double mStartParam = 0.0;
  double mEndParam = 6.28318530717958647692;
};
