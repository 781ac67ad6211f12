// AcDbCurve: the queries every curve entity answers by parameter, distance along it and point.
#pragma once

#include "dbmain.h"
#include "gedblar.h"
#include "gept3dar.h"

class AcGeCurve3d;

class PF_API AcDbCurve : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbCurve);
  ~AcDbCurve() override;

  virtual bool isClosed() const;
  virtual bool isPeriodic() const;
  virtual Acad::ErrorStatus getStartParam(double& param) const;
  virtual Acad::ErrorStatus getEndParam(double& param) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  // eInvalidInput for a parameter outside the curve.
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  // eInvalidInput for a point that is not on the curve (within the point tolerance).
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
  virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const;
  virtual Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secDeriv) const;
  // The nearest point of the curve, or of its extension when extend is set (lines and arcs extend).
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                              bool extend = false) const;
  // The nearest point seen along normal (the curve and the point projected on the plane of normal).
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, const AcGeVector3d& normal,
                                              AcGePoint3d& pointOnCurve, bool extend = false) const;
  // The area enclosed by the curve, closed by a straight segment when it is open.
  virtual Acad::ErrorStatus getArea(double& area) const;
  // New curves outside the database, cut at the sorted parameters (or points) inside the curve.
  virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const;
  virtual Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const;
  // The equivalent geometric curve in world coordinates (caller deletes); eNotApplicable where there is none.
  virtual Acad::ErrorStatus getAcGeCurve(AcGeCurve3d*& pGeCurve) const;

 protected:
  AcDbCurve();
};
