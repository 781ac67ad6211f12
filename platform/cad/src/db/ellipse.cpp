// AcDbEllipse: parameter t along centre + cos t * major + sin t * minor; lengths by numeric integration.
#include <algorithm>

#include "dbelipse.h"
#include "dxf/dxfread.h"
#include "geell3d.h"
#include "geplane.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"

// Models an ellipse or elliptical arc by its centre, unit normal, major axis vector, radius ratio
// and a parameter range; the minor axis is derived whenever it is needed. Parameters are not true
// angles, so the angle methods convert through angleAtParam() and paramAtAngle(). The setters keep
// the end above the start by no more than a full turn, and the queries for points, distances and
// extents rely on that order. Transforms go through pfSetFromConjugate(), which finds new axes for
// an image whose old ones may no longer be perpendicular.
PF_DEFINE_BUILTIN(AcDbEllipse, AcDbCurve, "ELLIPSE")

namespace {

// Composite Simpson over the speed |P'(t)|; enough steps for the point tolerance on drawing-sized ellipses.
double arcLength(const AcGeVector3d& major, const AcGeVector3d& minor, double from, double to) {
  // Uses 2048 steps for a full turn but at least 64, and clears the lowest bit because Simpson's
  // rule needs an even count. A quarter turn gets 512 steps; a sweep of 0.1 gives 32 and is raised
  // to 64.
  const int steps = std::max(64, int(std::fabs(to - from) / kPfTwoPi * 2048)) & ~1;
  const double h = (to - from) / steps;
  auto speed = [&](double t) { return (major * -std::sin(t) + minor * std::cos(t)).length(); };
  double sum = speed(from) + speed(to);
  // The ends have weight 1, odd steps 4 and even steps 2.
  for (int i = 1; i < steps; ++i) sum += speed(from + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
  return sum * h / 3.0;
}

}  // namespace

AcDbEllipse::AcDbEllipse() = default;

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle) {
  set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

AcDbEllipse::~AcDbEllipse() = default;

AcRxObject* AcDbEllipse::clone() const { return PfDbAccess::notifyCopied(this, new AcDbEllipse(*this)); }

// The normal is a unit vector perpendicular to the major axis, so the cross product is as long as
// the major axis and the ratio scales it to the minor radius.
AcGeVector3d AcDbEllipse::minorAxis() const { return mNormal.crossProduct(mMajorAxis) * mRadiusRatio; }

// Direction of the point at a parameter, as seen from the centre. With a ratio of 0.5 the
// parameter pi/4 gives atan(0.5), about 0.464; a parameter one turn higher gives that angle plus 2
// pi, because the rounding below adds whole turns.
double AcDbEllipse::angleAtParam(double param) const {
  const double angle = std::atan2(mRadiusRatio * std::sin(param), std::cos(param));
  // Keep the angle in the same turn as the parameter.
  return angle + std::floor((param - angle) / kPfTwoPi + 0.5) * kPfTwoPi;
}

// Inverse of angleAtParam(): with a ratio of 0.5 an angle of about 0.464 leads back to pi/4, again
// in the same turn as the argument.
double AcDbEllipse::paramAtAngle(double angle) const {
  const double param = std::atan2(std::sin(angle), mRadiusRatio * std::cos(angle));
  return param + std::floor((angle - param) / kPfTwoPi + 0.5) * kPfTwoPi;
}

double AcDbEllipse::startAngle() const { return angleAtParam(mStartParam); }

double AcDbEllipse::endAngle() const { return angleAtParam(mEndParam); }

// Moves the start and keeps the end at the same place on the ellipse. The end is raised by whole
// turns until it lies above the start: a start of 3 pi/2 with an end of pi/2 stores the end as 5
// pi/2.
Acad::ErrorStatus AcDbEllipse::setStartParam(double param) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const double sweepEnd = mEndParam;
  mStartParam = pfNormalizeAngle(param);
  double end = pfNormalizeAngle(sweepEnd);
  while (end <= mStartParam) end += kPfTwoPi;
  mEndParam = end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndParam(double param) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // An end that falls on the start is raised by a turn, which makes the ellipse closed rather than
  // empty.
  double end = pfNormalizeAngle(param);
  while (end <= mStartParam) end += kPfTwoPi;
  mEndParam = end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) { return setStartParam(paramAtAngle(angle)); }

Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) { return setEndParam(paramAtAngle(angle)); }

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mCenter = center;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
  // A ratio above 1 would make the minor axis the longer one.
  if (ratio <= 0.0 || ratio > 1.0) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mRadiusRatio = ratio;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::get(AcGePoint3d& center, AcGeVector3d& unitNormal, AcGeVector3d& majorAxis,
                                   double& radiusRatio, double& startAngle, double& endAngle) const {
  center = mCenter;
  unitNormal = mNormal;
  majorAxis = mMajorAxis;
  radiusRatio = mRadiusRatio;
  startAngle = this->startAngle();
  endAngle = this->endAngle();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
  // The ratio may exceed 1 by rounding and is cut back to 1 below. Everything is checked before
  // the first field changes, so a refused call leaves the ellipse as it was.
  if (radiusRatio <= 0.0 || radiusRatio > 1.0 + 1e-12 || majorAxis.isZeroLength() || unitNormal.isZeroLength() ||
      !majorAxis.isPerpendicularTo(unitNormal, AcGeTol()))
    return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mCenter = center;
  mNormal = unitNormal.normal();
  mMajorAxis = majorAxis;
  mRadiusRatio = std::min(radiusRatio, 1.0);
  // Decided on the angles as given, since normalizing takes 0 and 2 pi to the same value and
  // rounding could then leave a tiny arc in place of the whole ellipse. Equal angles also mean a
  // whole ellipse.
  const bool full = std::fabs(endAngle - startAngle) >= kPfTwoPi - 1e-12 || endAngle == startAngle;
  mStartParam = pfNormalizeAngle(paramAtAngle(startAngle));
  if (full) {
    mEndParam = mStartParam + kPfTwoPi;
  } else {
    double end = pfNormalizeAngle(paramAtAngle(endAngle));
    while (end <= mStartParam) end += kPfTwoPi;
    mEndParam = end;
  }
  return Acad::eOk;
}

// Takes the curve centre + u cos t + v sin t, where u and v need not be perpendicular, and finds
// its true axes by turning the parameter through theta. For u = (1,0) and v = (1,1) theta is about
// 1.017, and the axes come out about 1.618 and 0.618 long, a ratio of about 0.382.
Acad::ErrorStatus AcDbEllipse::pfSetFromConjugate(const AcGePoint3d& center, const AcGeVector3d& u,
                                                  const AcGeVector3d& v, double startT, double endT) {
  const AcGeVector3d cross = u.crossProduct(v);
  // Parallel or zero vectors flatten the curve to a line or a point, which has no normal.
  if (cross.isZeroLength()) return Acad::eDegenerateGeometry;
  double theta = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
  AcGeVector3d major = u * std::cos(theta) + v * std::sin(theta);
  AcGeVector3d minor = u * -std::sin(theta) + v * std::cos(theta);
  if (minor.length() > major.length()) {
    // A further quarter turn swaps the two axes and keeps their sense of rotation, so the normal
    // taken from u and v still fits.
    theta += kPfPi / 2;
    major = u * std::cos(theta) + v * std::sin(theta);
    minor = u * -std::sin(theta) + v * std::cos(theta);
  }
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mCenter = center;
  mNormal = cross.normal();
  mMajorAxis = major;
  mRadiusRatio = std::min(1.0, minor.length() / major.length());
  // A whole turn is recognised before normalizing, which would reduce it to 0.
  const double sweep = std::fabs(endT - startT) >= kPfTwoPi - 1e-12 ? kPfTwoPi : pfNormalizeAngle(endT - startT);
  // The point at t in terms of u and v lies at t - theta in terms of the new axes, so the start
  // shifts and the sweep stays.
  mStartParam = pfNormalizeAngle(startT - theta);
  mEndParam = mStartParam + (sweep == 0.0 ? kPfTwoPi : sweep);
  return Acad::eOk;
}

bool AcDbEllipse::isClosed() const { return mEndParam - mStartParam >= kPfTwoPi - 1e-12; }

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const {
  param = mStartParam;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const {
  param = mEndParam;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const {
  // The small margin admits parameters that rounding has put just outside the range.
  if (param < mStartParam - 1e-9 || param > mEndParam + 1e-9) return Acad::eInvalidInput;
  point = mCenter + mMajorAxis * std::cos(param) + minorAxis() * std::sin(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  const AcGeVector3d v = point - mCenter;
  const double a = mMajorAxis.length();
  const double b = a * mRadiusRatio;
  // Dividing each component by its own radius turns the ellipse into a unit circle, on which the
  // angle is the parameter.
  const double t = std::atan2(v.dotProduct(minorAxis().normal()) / b, v.dotProduct(mMajorAxis.normal()) / a);
  // Brings the parameter into the turn that begins at the start; if that overshoots the end and
  // one turn less still fits the range, the lower value is used.
  double candidate = mStartParam + pfNormalizeAngle(t - mStartParam);
  if (mEndParam - candidate < -1e-9 && candidate - kPfTwoPi >= mStartParam - 1e-9) candidate -= kPfTwoPi;
  const AcGePoint3d on = mCenter + mMajorAxis * std::cos(candidate) + minorAxis() * std::sin(candidate);
  // Catches points off the curve or out of its plane, which the parameter alone would not reveal.
  if (on.distanceTo(point) > kPfPointTol) return Acad::eInvalidInput;
  if (candidate > mEndParam + 1e-9) {
    // Just before the start by rounding: the start point.
    if ((kPfTwoPi - (candidate - mStartParam)) * a > kPfPointTol) return Acad::eInvalidInput;
    candidate = mStartParam;
  }
  param = std::min(candidate, mEndParam);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getDistAtParam(double param, double& dist) const {
  if (param < mStartParam - 1e-9 || param > mEndParam + 1e-9) return Acad::eInvalidInput;
  dist = arcLength(mMajorAxis, minorAxis(), mStartParam, param);
  return Acad::eOk;
}

// Halves the range 60 times, which works because the length grows with the parameter. Each round
// integrates from the start again, so this costs far more than getDistAtParam().
Acad::ErrorStatus AcDbEllipse::getParamAtDist(double dist, double& param) const {
  const double total = arcLength(mMajorAxis, minorAxis(), mStartParam, mEndParam);
  if (dist < -kPfPointTol || dist > total + kPfPointTol) return Acad::eInvalidInput;
  double lo = mStartParam, hi = mEndParam;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (arcLength(mMajorAxis, minorAxis(), mStartParam, mid) < dist ? lo : hi) = mid;
  }
  param = 0.5 * (lo + hi);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  firstDeriv = mMajorAxis * -std::sin(param) + minorAxis() * std::cos(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  secDeriv = mMajorAxis * -std::cos(param) - minorAxis() * std::sin(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                                 bool extend) const {
  // With extend set, the search covers the whole ellipse instead of the arc.
  const double from = extend ? 0.0 : mStartParam;
  const double to = extend ? kPfTwoPi : mEndParam;
  auto at = [&](double t) { return mCenter + mMajorAxis * std::cos(t) + minorAxis() * std::sin(t); };
  // The distance can have several local minima, so a coarse scan picks the right valley first. On
  // a full turn the samples lie half a degree apart.
  const int samples = 720;
  double best = from;
  for (int i = 0; i <= samples; ++i) {
    const double t = from + (to - from) * i / samples;
    if (at(t).distanceTo(givenPnt) < at(best).distanceTo(givenPnt)) best = t;
  }
  // Golden-section refinement around the best sample.
  double lo = std::max(from, best - (to - from) / samples), hi = std::min(to, best + (to - from) / samples);
  for (int i = 0; i < 80; ++i) {
    // Each round keeps about 0.618 of the interval.
    const double m1 = lo + (hi - lo) * 0.381966, m2 = hi - (hi - lo) * 0.381966;
    if (at(m1).distanceTo(givenPnt) < at(m2).distanceTo(givenPnt))
      hi = m2;
    else
      lo = m1;
  }
  pointOnCurve = at(0.5 * (lo + hi));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getArea(double& area) const {
  const double a = mMajorAxis.length();
  const double b = a * mRadiusRatio;
  const double sweep = mEndParam - mStartParam;
  // An open arc is closed by its chord: sector less triangle. Radii 2 and 1 over a quarter turn
  // give 0.5 * 2 * (pi/2 - 1), about 0.571.
  area = isClosed() ? kPfPi * a * b : 0.5 * a * b * (sweep - std::sin(sweep));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getAcGeCurve(AcGeCurve3d*& pGeCurve) const {
  const double a = mMajorAxis.length();
  // Allocated for the caller, who has to delete it.
  pGeCurve = new AcGeEllipArc3d(mCenter, mMajorAxis.normal(), minorAxis().normal(), a, a * mRadiusRatio, mStartParam,
                                mEndParam);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The images of the two axes may be of any length and no longer perpendicular, so they are
  // passed on as a conjugate pair. For a mirror, -v with the negated, swapped range runs through
  // the same points, since cos(-t) = cos t and (-v) sin(-t) = v sin t.
  const AcGeVector3d u = pfTransformVector(xform, mMajorAxis);
  const AcGeVector3d v = pfTransformVector(xform, minorAxis());
  const AcGePoint3d center = xform * mCenter;
  // A mirror keeps the plane's normal: the image is traced the other way, from the image of the end.
  const Acad::ErrorStatus es = xform.det() < 0 ? pfSetFromConjugate(center, u, -v, -mEndParam, -mStartParam)
                                               : pfSetFromConjugate(center, u, v, mStartParam, mEndParam);
  if (es == Acad::eOk) xDataTransformBy(xform);
  return es;
}

// The box needs the two ends and the points where the curve turns back along x, y or z.
Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  AcGePoint3d p;
  getPointAtParam(mStartParam, p);
  extents.addPoint(p);
  getPointAtParam(mEndParam, p);
  extents.addPoint(p);
  const AcGeVector3d minor = minorAxis();
  for (int axis = 0; axis < 3; ++axis) {
    // Along one axis the curve is extreme where the tangent of t equals minor over major, and
    // again half a turn on. For a major axis along x and a minor along y, x gives 0 and pi, y
    // gives pi/2 and 3 pi/2.
    const double t0 = std::atan2(minor[axis], mMajorAxis[axis]);
    for (double t : {t0, t0 + kPfPi}) {
      // Measured from the start, so an extreme counts only if the arc passes through it.
      const double offset = pfNormalizeAngle(t - mStartParam);
      if (offset <= mEndParam - mStartParam + 1e-12)
        extents.addPoint(mCenter + mMajorAxis * std::cos(t) + minor * std::sin(t));
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePlane& plane, AcDb::Planarity& type) const {
  return pfPlanar(mCenter, mNormal, plane, type);
}

Acad::ErrorStatus AcDbEllipse::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbEllipse");
  filer->writePoint3d(AcDb::kDxfXCoord, mCenter);
  filer->writeVector3d(AcDb::DxfCode(11), mMajorAxis);
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  filer->writeDouble(AcDb::kDxfReal, mRadiusRatio);
  // Groups 41 and 42 hold parameters, not the angles that startAngle() and endAngle() return.
  filer->writeDouble(AcDb::DxfCode(41), mStartParam);
  filer->writeDouble(AcDb::DxfCode(42), mEndParam);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  return pfReadSubclass(filer, "AcDbEllipse", [&](const resbuf& item) {
    switch (item.restype) {
      case 10:
        mCenter = pfItemPoint(item);
        break;
      case 11:
        mMajorAxis = pfItemVector(item);
        break;
      case 210:
        // Brought to unit length because minorAxis() takes its length from the cross product with
        // this normal.
        mNormal = pfItemVector(item).normal();
        break;
      case 40:
        mRadiusRatio = item.resval.rreal;
        break;
      case 41:
        mStartParam = item.resval.rreal;
        break;
      case 42:
        mEndParam = item.resval.rreal;
        break;
      default:
        break;
    }
  });
}
