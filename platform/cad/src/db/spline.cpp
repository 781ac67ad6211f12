// AcDbSpline: the curve queries and transforms answered by its NURBS curve.
#include <algorithm>

#include "dbspline.h"
#include "dxf/dxfread.h"
#include "geknotvc.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"

// Represents a spline entity as one NURBS curve, mCurve, plus a closed flag, mClosed. A definition
// comes in as fit points or as control points with knots and weights, and a DXF read gathers its
// groups and ends in one of the same two setters. The parameter, distance and derivative queries
// test isNull() first, then pass the work to mCurve and turn its answer into an error status. The
// editing methods call assertWriteEnabled() before they change the curve. DXF output takes its
// values from getNurbsData(), so a change there also changes what is written.
PF_DEFINE_BUILTIN(AcDbSpline, AcDbCurve, "SPLINE")

AcDbSpline::AcDbSpline() = default;

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance) {
  AcGeTol tol;
  // A tolerance of zero or less counts as not given: 0.01 is used as it is, 0 becomes the global
  // point tolerance.
  tol.setEqualPoint(fitTolerance > 0 ? fitTolerance : AcGeContext::gTol.equalPoint());
  // Degree is order minus one, so order 4 gives a cubic. The max() turns order 1 or less into
  // degree 1 instead of 0 or a negative degree.
  mCurve.setFitData(std::max(1, order - 1), fitPoints, tol);
}

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                       const AcGeVector3d& endTangent, int, double fitTolerance) {
  AcGeTol tol;
  tol.setEqualPoint(fitTolerance > 0 ? fitTolerance : AcGeContext::gTol.equalPoint());
  mCurve.setFitData(fitPoints, startTangent, endTangent, tol);
}

// Goes through the checks of setNurbsData(); input that fails them leaves mCurve as its default
// constructor made it.
AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol,
                       double knotTol) {
  setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

AcDbSpline::~AcDbSpline() = default;

// The copy is handed to notifyCopied() together with its source, and the caller gets what that
// returns.
AcRxObject* AcDbSpline::clone() const { return PfDbAccess::notifyCopied(this, new AcDbSpline(*this)); }

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
  if (index < 0 || index >= numControlPoints()) return Acad::eInvalidIndex;
  point = mCurve.controlPointAt(index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setControlPointAt(int index, const AcGePoint3d& point) {
  if (index < 0 || index >= numControlPoints()) return Acad::eInvalidIndex;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mCurve.setControlPointAt(index, point);
  // Once a control point moves, the curve no longer follows from its fit points. Left in place,
  // they would still be reported by getFitData() and written to DXF.
  mCurve.purgeFitData();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                           AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const {
  AcGeKnotVector knotVector;
  mCurve.getDefinitionData(degree, rational, periodic, knotVector, controlPoints, weights);
  // The knots are appended one by one, so entries already in the caller's array would otherwise
  // stay in front of them.
  knots.removeAll();
  for (int i = 0; i < knotVector.length(); ++i) knots.append(knotVector[i]);
  // isClosed() also counts a curve whose geometry closes, so this can be true while mClosed is
  // false.
  closed = isClosed();
  // Neither tolerance is read from the curve: these are the present global point tolerance and the
  // value setNurbsData() falls back to for knots.
  controlPtTol = AcGeContext::gTol.equalPoint();
  knotTol = 1e-9;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double, double knotTol) {
  // An open curve needs points + degree + 1 knots, so 4 points of degree 3 need 8. A periodic one
  // is given with one knot more than it has points, 5 for 4 points, whatever the degree.
  const int expectedKnots = periodic ? controlPoints.length() + 1 : controlPoints.length() + degree + 1;
  // A curve of degree n needs at least n + 1 control points. Weights are counted only for a
  // rational curve, since they are not used otherwise. All this runs before the write check, so
  // refused input leaves the entity unchanged.
  if (degree < 1 || controlPoints.length() <= degree || knots.length() != expectedKnots ||
      (rational && weights.length() != controlPoints.length()))
    return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const AcGeKnotVector knotVector(knots, knotTol > 0 ? knotTol : 1e-9);
  // The whole curve is replaced rather than edited, so nothing of the former definition is carried
  // over.
  mCurve = rational ? AcGeNurbCurve3d(degree, knotVector, controlPoints, weights, periodic)
                    : AcGeNurbCurve3d(degree, knotVector, controlPoints, periodic);
  mClosed = closed;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
  return mCurve.getFitPointAt(index, point) ? Acad::eOk : Acad::eInvalidIndex;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         bool& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const {
  AcGeTol tol;
  // Having no fit data is an ordinary state, for instance after setControlPointAt(). degree and
  // fitTolerance are then left untouched.
  if (!mCurve.getFitData(fitPoints, tol, tangentsExist, startTangent, endTangent)) return Acad::eNotApplicable;
  degree = mCurve.degree();
  fitTolerance = tol.equalPoint();
  return Acad::eOk;
}

// The unnamed int has no effect here: the points, the two tangents and the tolerance define the
// curve, and a refusal by mCurve is returned as eInvalidInput.
Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  AcGeTol tol;
  tol.setEqualPoint(fitTolerance > 0 ? fitTolerance : AcGeContext::gTol.equalPoint());
  return mCurve.setFitData(fitPoints, startTangent, endTangent, tol) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbSpline::purgeFitData() {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  return mCurve.purgeFitData() ? Acad::eOk : Acad::eNotApplicable;
}

// The stored flag answers first; the geometry is asked only when the curve is not null.
bool AcDbSpline::isClosed() const { return mClosed || (!isNull() && mCurve.isClosed()); }

bool AcDbSpline::isPeriodic() const {
  double period = 0.0;
  return !isNull() && mCurve.isPeriodic(period);
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  param = mCurve.startParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  param = mCurve.endParam();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const {
  // The margin of 1e-9 absorbs rounding in a caller's arithmetic: on a range of 0 to 1, 1 + 5e-10
  // is accepted and 1.001 is refused.
  if (isNull() || param < mCurve.startParam() - 1e-9 || param > mCurve.endParam() + 1e-9) return Acad::eInvalidInput;
  point = mCurve.evalPoint(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  const double candidate = mCurve.paramOf(point);
  // A parameter alone does not show that the point lies on the curve, so the candidate is
  // evaluated again and must land within kPfPointTol. param is set only after that.
  if (mCurve.evalPoint(candidate).distanceTo(point) > kPfPointTol) return Acad::eInvalidInput;
  param = candidate;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getDistAtParam(double param, double& dist) const {
  if (isNull() || param < mCurve.startParam() - 1e-9 || param > mCurve.endParam() + 1e-9) return Acad::eInvalidInput;
  // Distance is measured along the curve from its start parameter, so the start itself gives 0.
  // getParamAtDist() is the inverse and measures from the same place.
  dist = mCurve.length(mCurve.startParam(), param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtDist(double dist, double& param) const {
  // The total length is worked out on each call, and kPfPointTol is allowed at both ends so that a
  // distance summed from pieces may overshoot slightly.
  if (isNull() || dist < -kPfPointTol || dist > mCurve.length(mCurve.startParam(), mCurve.endParam()) + kPfPointTol)
    return Acad::eInvalidInput;
  param = mCurve.paramAtLength(mCurve.startParam(), dist);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  AcGeVector3dArray derivs;
  mCurve.evalPoint(param, 1, derivs);
  // derivs holds derivatives only, as the point itself is the return value: the first is at index
  // 0, the second at index 1.
  if (derivs.length() < 1) return Acad::eNotApplicable;
  firstDeriv = derivs[0];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  AcGeVector3dArray derivs;
  mCurve.evalPoint(param, 2, derivs);
  if (derivs.length() < 2) return Acad::eNotApplicable;
  secDeriv = derivs[1];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve, bool) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  pointOnCurve = mCurve.closestPointTo(givenPnt);
  return Acad::eOk;
}

// The caller receives a new copy and must delete it; changes to the copy do not reach the entity.
// A null curve gives a null pointer and an error.
Acad::ErrorStatus AcDbSpline::getAcGeCurve(AcGeCurve3d*& pGeCurve) const {
  pGeCurve = isNull() ? nullptr : new AcGeNurbCurve3d(mCurve);
  return pGeCurve != nullptr ? Acad::eOk : Acad::eDegenerateGeometry;
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mCurve.transformBy(xform);
  // The extended data is transformed with the same matrix so that it stays in step with the curve.
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& extents) const {
  if (isNull()) return Acad::eInvalidExtents;
  extents = AcDbExtents();
  AcGePoint3dArray samples;
  // The box is built from points on the curve, 64 for each control point, so 10 control points ask
  // for 640 samples. The control points themselves are not used, because they can lie well outside
  // the curve. The max() keeps the sample count above zero.
  mCurve.getSamplePoints(64 * std::max(1, numControlPoints()), samples);
  for (int i = 0; i < samples.length(); ++i) extents.addPoint(samples[i]);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbSpline");
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  AcGePoint3dArray points;
  AcGeDoubleArray knots, weights;
  double pointTol = 0, knotTol = 0;
  getNurbsData(degree, rational, closed, periodic, points, knots, weights, pointTol, knotTol);
  // The flags are one sum: closed 1, periodic 2, rational 4, and 8 in every case. A closed
  // rational curve that is not periodic gives 1 + 4 + 8 = 13.
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16((closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0) | 8));
  filer->writeInt16(AcDb::DxfCode(71), Adesk::Int16(degree));
  filer->writeInt16(AcDb::DxfCode(72), Adesk::Int16(knots.length()));
  filer->writeInt16(AcDb::DxfCode(73), Adesk::Int16(points.length()));
  filer->writeInt16(AcDb::DxfCode(74), Adesk::Int16(numFitPoints()));
  for (int i = 0; i < knots.length(); ++i) filer->writeDouble(AcDb::kDxfReal, knots[i]);
  for (int i = 0; i < points.length(); ++i) {
    filer->writePoint3d(AcDb::kDxfXCoord, points[i]);
    // A weight belongs to the point written just before it; dxfInFields() pairs the two lists by
    // their order.
    if (rational) filer->writeDouble(AcDb::DxfCode(41), weights[i]);
  }
  for (int i = 0; i < numFitPoints(); ++i) {
    AcGePoint3d fit;
    mCurve.getFitPointAt(i, fit);
    filer->writePoint3d(AcDb::DxfCode(11), fit);
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbSpline::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  int flags = 0, degree = 3;
  AcGePoint3dArray points, fits;
  AcGeDoubleArray knots, weights;
  // Knots, weights and points come as repeated groups, so they are collected first and set
  // together afterwards: setNurbsData() can check their counts only when the lists are complete.
  es = pfReadSubclass(filer, "AcDbSpline", [&](const resbuf& item) {
    switch (item.restype) {
      case 70:
        flags = item.resval.rint;
        break;
      case 71:
        degree = item.resval.rint;
        break;
      case 40:
        knots.append(item.resval.rreal);
        break;
      case 10:
        points.append(pfItemPoint(item));
        break;
      case 41:
        weights.append(item.resval.rreal);
        break;
      case 11:
        fits.append(pfItemPoint(item));
        break;
      default:
        break;
    }
  });
  // Control points take precedence when both kinds are present. Fit points are used only without
  // them, and at least two are needed; the tolerance of 0.0 makes setFitData() take the global
  // one.
  if (points.length() > 0)
    setNurbsData(degree, (flags & 4) != 0, (flags & 1) != 0, (flags & 2) != 0, points, knots, weights);
  else if (fits.length() > 1)
    setFitData(fits, degree, 0.0, AcGeVector3d(0, 0, 0), AcGeVector3d(0, 0, 0));
  return es;
}
