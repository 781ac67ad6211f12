// AcDbLine: a segment whose parameter is the distance from its start point.
#include "dbents.h"
#include "dxf/dxfread.h"
#include "gelnsg3d.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Keeps a segment as two end points plus a normal and a thickness, and computes its curve answers
// from these fields with nothing cached. Converting between parameter and distance is therefore
// only a range check, from 0 to the length with kPfPointTol allowed at both ends. Splitting relies
// on getPointAtParam, and finding a parameter relies on getClosestPointTo. Transforming and DXF
// input rewrite the same four fields.
PF_DEFINE_BUILTIN(AcDbLine, AcDbCurve, "LINE")

AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : mStart(start), mEnd(end) {}
AcDbLine::~AcDbLine() = default;

AcRxObject* AcDbLine::clone() const { return PfDbAccess::notifyCopied(this, new AcDbLine(*this)); }

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& pt) { PF_SET_FIELD(mStart, pt); }

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& pt) { PF_SET_FIELD(mEnd, pt); }

Acad::ErrorStatus AcDbLine::setThickness(double thickness) { PF_SET_FIELD(mThickness, thickness); }

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

Acad::ErrorStatus AcDbLine::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const {
  param = mStart.distanceTo(mEnd);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const {
  const double length = mStart.distanceTo(mEnd);
  if (param < -kPfPointTol || param > length + kPfPointTol) return Acad::eInvalidInput;
  point = length > 0 ? mStart + (mEnd - mStart) * (param / length) : mStart;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  AcGePoint3d nearest;
  getClosestPointTo(point, nearest);
  // A point off the line is refused; one within the tolerance gets the parameter of its nearest
  // point, not of itself.
  if (nearest.distanceTo(point) > kPfPointTol) return Acad::eInvalidInput;
  param = mStart.distanceTo(nearest);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const {
  if (param < -kPfPointTol || param > mStart.distanceTo(mEnd) + kPfPointTol) return Acad::eInvalidInput;
  dist = param;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtDist(double dist, double& param) const {
  if (dist < -kPfPointTol || dist > mStart.distanceTo(mEnd) + kPfPointTol) return Acad::eInvalidInput;
  param = dist;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getFirstDeriv(double, AcGeVector3d& firstDeriv) const {
  // Since the parameter is a distance, the derivative is the unit direction, the same at every
  // parameter.
  firstDeriv = (mEnd - mStart).normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getSecondDeriv(double, AcGeVector3d& secDeriv) const {
  secDeriv = AcGeVector3d(0, 0, 0);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                              bool extend) const {
  const AcGeVector3d dir = mEnd - mStart;
  const double lengthSqrd = dir.lengthSqrd();
  // Coincident ends give no direction to project on, and the division below would be by zero.
  if (lengthSqrd == 0.0) {
    pointOnCurve = mStart;
    return Acad::eOk;
  }
  // Projects the point on the direction, as a fraction of the length. From (0,0,0) to (10,0,0),
  // the point (12,3,0) gives 120 / 100 = 1.2: clamped to 1 it yields the end point, extended it
  // yields (12,0,0).
  double t = (givenPnt - mStart).dotProduct(dir) / lengthSqrd;
  if (!extend) t = std::min(1.0, std::max(0.0, t));
  pointOnCurve = mStart + dir * t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getArea(double& area) const {
  area = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  const double length = mStart.distanceTo(mEnd);
  AcGePoint3d from = mStart;
  for (int i = 0; i <= params.length(); ++i) {
    AcGePoint3d to = mEnd;
    if (i < params.length()) {
      // A cut at either end would leave a piece of almost no length, so it is passed over; with no
      // cuts left the result is one copy of the whole line.
      if (params[i] <= kPfPointTol || params[i] >= length - kPfPointTol) continue;
      getPointAtParam(params[i], to);
    }
    auto* piece = new AcDbLine(*this);
    piece->mStart = from;
    piece->mEnd = to;
    curveSegments.append(piece);
    from = to;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getAcGeCurve(AcGeCurve3d*& pGeCurve) const {
  // The curve is newly allocated and belongs to the caller.
  pGeCurve = new AcGeLineSeg3d(mStart, mEnd);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mStart.transformBy(xform);
  mEnd.transformBy(xform);
  // The image is taken from the old normal, so it must be computed before mNormal is replaced; its
  // scale keeps the thickness in proportion.
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  mNormal = image.normal;
  mThickness *= image.scale;
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  extents.addPoint(mStart);
  extents.addPoint(mEnd);
  // Thickness sweeps the segment along the normal, so the two swept ends count too; a negative
  // thickness works alike.
  if (mThickness != 0.0) {
    extents.addPoint(mStart + mNormal * mThickness);
    extents.addPoint(mEnd + mNormal * mThickness);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbLine");
  if (mThickness != 0.0) filer->writeDouble(AcDb::kDxfThickness, mThickness);
  filer->writePoint3d(AcDb::kDxfXCoord, mStart);
  filer->writePoint3d(AcDb::DxfCode(11), mEnd);
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* filer) {
  // The base class reads its fields first, because the items are taken from the filer in order.
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  return pfReadSubclass(filer, "AcDbLine", [&](const resbuf& item) {
    switch (item.restype) {
      case 39:
        mThickness = item.resval.rreal;
        break;
      case 10:
        mStart = pfItemPoint(item);
        break;
      case 11:
        mEnd = pfItemPoint(item);
        break;
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      default:
        break;
    }
  });
}
