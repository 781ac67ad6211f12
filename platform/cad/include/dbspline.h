// AcDbSpline: a NURBS curve entity, kept as control data, with the fit data it was made from when there is any.
#pragma once

#include "dbcurve.h"
#include "genurb3d.h"

// Stores one NURBS curve as a drawing entity. The shape can be given as fit points or as degree,
// knots, control points and weights, and either way it is held in a single AcGeNurbCurve3d, which
// the inline queries read directly. The curve queries take parameters of that same curve, so a
// parameter obtained from one of them can be passed to another. The closed flag is the one piece
// of state kept beside the curve.
class PF_API AcDbSpline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSpline);
  AcDbSpline();
  // Through fit points (order 4: cubic), with free or given end tangents.
  AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
  AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
             int order = 4, double fitTolerance = 0.0);
  // A non-periodic NURBS curve has as many knots as control points plus degree plus one: a cubic
  // (degree 3) with 4 control points takes 8.
  AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
             const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol = 0.0,
             double knotTol = 0.0);
  ~AcDbSpline() override;

  int degree() const { return mCurve.degree(); }
  bool isRational() const { return mCurve.isRational(); }
  // Emptiness is read from the control point count, not from a flag, so it follows whatever mCurve
  // holds at the moment.
  bool isNull() const { return mCurve.numControlPoints() == 0; }
  int numControlPoints() const { return mCurve.numControlPoints(); }
  Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
  Acad::ErrorStatus setControlPointAt(int index, const AcGePoint3d& point);
  // The arguments stand in the same order as those of setNurbsData, so the values read here can be
  // edited and handed back.
  Acad::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                 AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots, AcGeDoubleArray& weights,
                                 double& controlPtTol, double& knotTol) const;
  Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                 const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                 const AcGeDoubleArray& weights, double controlPtTol = 0.0, double knotTol = 0.0);
  bool hasFitData() const { return mCurve.hasFitData(); }
  int numFitPoints() const { return mCurve.numFitPoints(); }
  Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
  // tangentsExist has no counterpart in setFitData, which takes both tangent vectors without a
  // flag.
  Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance, bool& tangentsExist,
                               AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;
  // Takes a degree where the fit point constructors take an order, which is one higher: a cubic is
  // 3 here and 4 there.
  Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                               const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
  Acad::ErrorStatus purgeFitData();

  // Parameters are those of the NURBS curve (its knot range).
  bool isClosed() const override;
  bool isPeriodic() const override;
  // With knots 0, 0, 0, 0, 2, 2, 2, 2 a cubic runs from 0 to 2, whatever its length.
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  // Parameter and arc length are in general not proportional on a NURBS curve, so convert with
  // this and getParamAtDist instead of scaling.
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  using AcDbCurve::getClosestPointTo;
  using AcDbCurve::getFirstDeriv;
  using AcDbCurve::getSecondDeriv;
  Acad::ErrorStatus getAcGeCurve(AcGeCurve3d*& pGeCurve) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  // Hands out the member itself, not a copy: the reference shows later edits and must not outlive
  // the entity.
  const AcGeNurbCurve3d& pfCurve() const { return mCurve; }

  AcGeNurbCurve3d mCurve;
  // Held apart from mCurve, so assigning a new curve alone leaves it unchanged.
  bool mClosed = false;
};
