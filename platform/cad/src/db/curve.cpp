// AcDbCurve: the queries built on each curve class's own parameterisation.
#include <algorithm>

#include "dbcurve.h"
#include "geplane.h"
#include "ocs.h"
#include "rxbuiltin.h"

// Gives the base answers to a curve's queries in terms of its parameter. The primitive queries,
// such as parameter range, point at parameter and parameter at point, refuse with eNotApplicable
// here. The composite ones turn a point or distance into a parameter first and then ask the
// matching by-parameter query, so a class that answers the primitives gets the composites from
// them. An error from the first step is passed back unchanged.
PF_DEFINE_BUILTIN_NO_CONS(AcDbCurve, AcDbEntity)

AcDbCurve::AcDbCurve() = default;
AcDbCurve::~AcDbCurve() = default;

bool AcDbCurve::isClosed() const { return false; }

bool AcDbCurve::isPeriodic() const { return false; }

Acad::ErrorStatus AcDbCurve::getStartParam(double&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getEndParam(double&) const { return Acad::eNotApplicable; }

// If the start parameter is refused, the second step is skipped and the caller's point is left as
// it was.
Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
  double param = 0.0;
  const Acad::ErrorStatus es = getStartParam(param);
  return es != Acad::eOk ? es : getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
  double param = 0.0;
  const Acad::ErrorStatus es = getEndParam(param);
  return es != Acad::eOk ? es : getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double, AcGePoint3d&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d&, double&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getDistAtParam(double, double&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getParamAtDist(double, double&) const { return Acad::eNotApplicable; }

// Goes from point to parameter to distance; the 0.0 is a placeholder that is not passed on when
// the first step fails.
Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
  double param = 0.0;
  const Acad::ErrorStatus es = getParamAtPoint(point, param);
  return es != Acad::eOk ? es : getDistAtParam(param, dist);
}

Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& point) const {
  double param = 0.0;
  const Acad::ErrorStatus es = getParamAtDist(dist, param);
  return es != Acad::eOk ? es : getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(double, AcGeVector3d&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const {
  double param = 0.0;
  const Acad::ErrorStatus es = getParamAtPoint(point, param);
  return es != Acad::eOk ? es : getFirstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDbCurve::getSecondDeriv(double, AcGeVector3d&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secDeriv) const {
  double param = 0.0;
  const Acad::ErrorStatus es = getParamAtPoint(point, param);
  return es != Acad::eOk ? es : getSecondDeriv(param, secDeriv);
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, bool) const {
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& givenPnt, const AcGeVector3d& normal,
                                               AcGePoint3d& pointOnCurve, bool extend) const {
  // Seen along the normal: for a curve in a plane, the point is moved along the normal into that plane.
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  // A zero vector gives no direction to move the point along.
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  // Without a single plane there is nothing to project onto, so the normal is ignored and the
  // plain closest point is given.
  if (getPlane(plane, planarity) != Acad::eOk || planarity == AcDb::kNonPlanar)
    return getClosestPointTo(givenPnt, pointOnCurve, extend);
  // A direction lying in the plane, such as (1,0,0) for the plane z = 0, does not meet it at one
  // point.
  if (plane.normal().isPerpendicularTo(normal)) return Acad::eInvalidInput;
  // For the plane z = 0 and normal (0,0,1), the point (3,4,7) is searched from (3,4,0).
  return getClosestPointTo(givenPnt.project(plane, normal), pointOnCurve, extend);
}

Acad::ErrorStatus AcDbCurve::getArea(double&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&) const {
  return Acad::eNotApplicable;
}

// One point without a parameter fails the whole call before curveSegments is touched.
Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const {
  AcGeDoubleArray params;
  for (int i = 0; i < points.length(); ++i) {
    double param = 0.0;
    const Acad::ErrorStatus es = getParamAtPoint(points[i], param);
    if (es != Acad::eOk) return es;
    params.append(param);
  }
  // The points may come in any order: parameters 2.5 and 0.5 are passed on as 0.5 and 2.5. The
  // length test also keeps params[0] from being taken of an empty array.
  if (params.length() > 1) std::sort(&params[0], &params[0] + params.length());
  return getSplitCurves(params, curveSegments);
}

// The pointer is cleared even though the call refuses, so the caller is not left with an old
// value.
Acad::ErrorStatus AcDbCurve::getAcGeCurve(AcGeCurve3d*& pGeCurve) const {
  pGeCurve = nullptr;
  return Acad::eNotApplicable;
}
