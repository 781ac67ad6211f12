// AcDbCircle and AcDbArc: parameter = angle in the OCS; mirrors reverse an arc's sense, non-uniform scaling needs an
// ellipse.
#include <algorithm>

#include "dbelipse.h"
#include "dbents.h"
#include "dxf/dxfread.h"
#include "gearc3d.h"
#include "geplane.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Implements circles and arcs on shared helpers that place a point at an angle measured from the
// OCS X axis belonging to the normal. Centres are held in world coordinates and converted to the
// OCS only for DXF. A circle's parameter runs from 0 to 2 pi; an arc stores two normalised angles,
// and sweep() turns them into a rising range that may pass 2 pi. transformBy refuses a transform
// that would not keep the curve round, while getTransformedCopy then builds an ellipse. Several
// helpers use the normal as it is, so it has to be of unit length.
PF_DEFINE_BUILTIN(AcDbCircle, AcDbCurve, "CIRCLE")
PF_DEFINE_BUILTIN(AcDbArc, AcDbCurve, "ARC")

namespace {

// With centre (1, 2, 0), normal +Z, radius 2 and angle pi/2 this gives (1, 4, 0). The angle needs
// no normalising, since sine and cosine repeat.
AcGePoint3d pointAtAngle(const AcGePoint3d& c, const AcGeVector3d& n, double r, double angle) {
  return c + pfOcsXAxis(n) * (r * std::cos(angle)) + pfOcsYAxis(n) * (r * std::sin(angle));
}

// The angle of a point about the centre in the OCS, in [0, 2 pi); false when it is at the centre.
bool angleOf(const AcGePoint3d& c, const AcGeVector3d& n, const AcGePoint3d& p, double& angle) {
  const AcGeVector3d v = p - c;
  const double x = v.dotProduct(pfOcsXAxis(n)), y = v.dotProduct(pfOcsYAxis(n));
  // Also true for a point straight above or below the centre, as the part along the normal has
  // dropped out. The output angle is then left unchanged.
  if (std::hypot(x, y) == 0.0) return false;
  // atan2 gives values from -pi to pi; a point on the negative Y axis comes out as -pi/2 and
  // becomes 3 pi/2.
  angle = pfNormalizeAngle(std::atan2(y, x));
  return true;
}

// Splits the offset into a part along the normal and a part in the plane and tests each against
// the tolerance. With centre 0 and radius 5, (3, 4, 0) passes: the height is 0 and the in-plane
// length 5.
bool isOnCircle(const AcGePoint3d& c, const AcGeVector3d& n, double r, const AcGePoint3d& p) {
  const AcGeVector3d v = p - c;
  const double off = v.dotProduct(n.normal());
  const double inPlane = (v - n.normal() * off).length();
  return std::fabs(off) <= kPfPointTol && std::fabs(inPlane - r) <= kPfPointTol;
}

// Drops the point into the circle's plane and scales it to the radius: with centre 0, normal +Z
// and radius 5, (6, 8, 3) becomes (6, 8, 0) and then (3, 4, 0).
AcGePoint3d nearestOnCircle(const AcGePoint3d& c, const AcGeVector3d& n, double r, const AcGePoint3d& p) {
  AcGeVector3d v = p - c;
  v -= n.normal() * v.dotProduct(n.normal());
  // On the circle's axis all points of the circle are equally near and v has no direction to
  // normalise, so the point at angle 0 stands for them.
  if (v.isZeroLength()) return pointAtAngle(c, n, r, 0.0);
  return c + v.normal() * r;
}

// The world-axis extremes of a circle: C +- r * (the axis projected into the plane).
void addCircleExtremes(AcDbExtents& extents, const AcGePoint3d& c, const AcGeVector3d& n, double r, double startAngle,
                       double sweep) {
  for (int axis = 0; axis < 3; ++axis) {
    AcGeVector3d e(axis == 0, axis == 1, axis == 2);
    AcGeVector3d d = e - n * e.dotProduct(n);
    // The axis is parallel to the normal, so the circle has no extent along it and there is no
    // direction to normalise.
    if (d.isZeroLength()) continue;
    d.normalize();
    for (int sign = -1; sign <= 1; sign += 2) {
      const AcGePoint3d p = c + d * (r * sign);
      double angle = 0.0;
      // Fails only when the point coincides with the centre, as with a zero radius.
      if (!angleOf(c, n, p, angle)) continue;
      // Measuring from the start angle makes arcs across angle 0 work. For a start of 270 degrees
      // and a sweep of 180, the extreme at 0 lies 90 on and is added, the one at 180 lies 270 on
      // and is not. The small slack keeps an extreme that falls on the arc's end.
      if (pfNormalizeAngle(angle - startAngle) <= sweep + 1e-12) extents.addPoint(p);
    }
  }
}

// Thickness extrudes the circle along its normal: the box of the top face joins the box of the bottom one.
void addThickness(AcDbExtents& extents, const AcGeVector3d& n, double thickness) {
  if (thickness == 0.0) return;
  // The box is copied before it is moved, so the original still covers the bottom face. A negative
  // thickness moves the copy the other way.
  AcDbExtents top = extents;
  top.transformBy(AcGeMatrix3d::translation(n * thickness));
  extents.addExt(top);
}

// The derivative by the angle in radians, so its length is the radius and not 1; it points towards
// growing angles.
AcGeVector3d firstDerivAt(const AcGeVector3d& n, double r, double angle) {
  return pfOcsXAxis(n) * (-r * std::sin(angle)) + pfOcsYAxis(n) * (r * std::cos(angle));
}

// Points from the curve back to the centre, again with the radius as its length.
AcGeVector3d secondDerivAt(const AcGeVector3d& n, double r, double angle) {
  return pfOcsXAxis(n) * (-r * std::cos(angle)) - pfOcsYAxis(n) * (r * std::sin(angle));
}

// The AcDbCircle subclass that both the circle and the arc write; the centre is kept in the OCS.
void writeCircleFields(AcDbDxfFiler* filer, const AcGePoint3d& c, const AcGeVector3d& n, double r, double thickness) {
  // The marker must come first, because the reader finds the fields by subclass name.
  filer->writeString(AcDb::kDxfSubclass, "AcDbCircle");
  if (thickness != 0.0) filer->writeDouble(AcDb::kDxfThickness, thickness);
  filer->writePoint3d(AcDb::kDxfXCoord, pfWorldToOcs(n) * c);
  filer->writeDouble(AcDb::kDxfReal, r);
  filer->writeVector3d(AcDb::kDxfNormalX, n);
}

// One item of the AcDbCircle subclass; false when the item is not one of its fields.
bool takeCircleField(const resbuf& item, AcGePoint3d& ocsCenter, AcGeVector3d& n, double& r, double& thickness) {
  // The centre stays in the OCS here because the normal that defines the OCS is written after it
  // (210 after 10). The callers convert it once all fields are in.
  switch (item.restype) {
    case 39:
      thickness = item.resval.rreal;
      return true;
    case 10:
      ocsCenter = pfItemPoint(item);
      return true;
    case 40:
      r = item.resval.rreal;
      return true;
    case 210:
      n = pfItemVector(item).normal();
      return true;
    default:
      return false;
  }
}

// The images of two perpendicular radii are conjugate half-diameters of the ellipse and need not
// be perpendicular themselves. Stretching X by 2 turns radius 3 in the XY plane into (6, 0, 0) and
// (0, 3, 0). The caller owns the ellipse; null means that no ellipse could be set from the two
// vectors.
AcDbEllipse* ellipseImage(const AcDbCurve& source, const AcGePoint3d& c, const AcGeVector3d& n, double r, double startT,
                          double endT, const AcGeMatrix3d& xform) {
  const PfPlaneImage image = pfPlaneImage(xform, n);
  auto* ellipse = new AcDbEllipse;
  if (PfDbAccess::setFromConjugate(ellipse, xform * c, image.xImage * r, image.yImage * r, startT, endT) != Acad::eOk) {
    delete ellipse;
    return nullptr;
  }
  ellipse->setPropertiesFrom(&source);
  return ellipse;
}

}  // namespace

AcDbCircle::AcDbCircle() = default;
// A zero normal has no direction and falls back to +Z; others are brought to unit length, which
// the helpers need.
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : mCenter(center), mRadius(radius), mNormal(normal.isZeroLength() ? AcGeVector3d(0, 0, 1) : normal.normal()) {}
AcDbCircle::~AcDbCircle() = default;

AcRxObject* AcDbCircle::clone() const { return PfDbAccess::notifyCopied(this, new AcDbCircle(*this)); }

// The macro supplies the return statement, here and in the other setters, so code placed after it
// would not run.
Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) { PF_SET_FIELD(mCenter, center); }

Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
  if (radius <= 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mRadius, radius);
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

Acad::ErrorStatus AcDbCircle::setThickness(double thickness) { PF_SET_FIELD(mThickness, thickness); }

double AcDbCircle::circumference() const { return kPfTwoPi * mRadius; }

Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const {
  param = kPfTwoPi;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const {
  point = pointAtAngle(mCenter, mNormal, mRadius, param);
  return Acad::eOk;
}

// The distance test is needed as well, since angleOf gives an angle for points well off the circle
// too. The parameter found lies in [0, 2 pi), so the closing point yields 0 and not 2 pi.
Acad::ErrorStatus AcDbCircle::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  if (!isOnCircle(mCenter, mNormal, mRadius, point) || !angleOf(mCenter, mNormal, point, param))
    return Acad::eInvalidInput;
  return Acad::eOk;
}

// Distance is arc length, angle times radius: parameter pi on radius 2 gives 2 pi.
Acad::ErrorStatus AcDbCircle::getDistAtParam(double param, double& dist) const {
  if (param < -kPfPointTol || param > kPfTwoPi + kPfPointTol) return Acad::eInvalidInput;
  dist = param * mRadius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtDist(double dist, double& param) const {
  // The radius test also guards the division below.
  if (mRadius <= 0.0 || dist < -kPfPointTol || dist > circumference() + kPfPointTol) return Acad::eInvalidInput;
  param = dist / mRadius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  firstDeriv = firstDerivAt(mNormal, mRadius, param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  secDeriv = secondDerivAt(mNormal, mRadius, param);
  return Acad::eOk;
}

// A closed curve has no ends to extend, so the flag has no name and plays no part.
Acad::ErrorStatus AcDbCircle::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve, bool) const {
  pointOnCurve = nearestOnCircle(mCenter, mNormal, mRadius, givenPnt);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getArea(double& area) const {
  area = kPfPi * mRadius * mRadius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getAcGeCurve(AcGeCurve3d*& pGeCurve) const {
  // The OCS X axis is passed as the reference direction, so angles on the new curve equal this
  // circle's parameters. The caller owns the curve.
  pGeCurve = new AcGeCircArc3d(mCenter, mNormal, pfOcsXAxis(mNormal), mRadius, 0.0, kPfTwoPi);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  // Taken from the old normal, before any field changes. Both refusals below come before the first
  // change, so a failed call leaves the circle as it was.
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  if (!image.uniform) return Acad::eCannotScaleNonUniformly;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mCenter.transformBy(xform);
  mRadius *= image.scale;
  mThickness *= image.scale;
  mNormal = image.normal;
  xDataTransformBy(xform);
  return Acad::eOk;
}

// A transform that keeps the circle round takes the base class route and gives the same kind of
// entity; others give an ellipse over the full parameter range.
Acad::ErrorStatus AcDbCircle::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const {
  if (pfPlaneImage(xform, mNormal).uniform) return AcDbEntity::getTransformedCopy(xform, pEnt);
  pEnt = ellipseImage(*this, mCenter, mNormal, mRadius, 0.0, kPfTwoPi, xform);
  return pEnt != nullptr ? Acad::eOk : Acad::eCannotScaleNonUniformly;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  // A sweep of 2 pi lets all the extremes through.
  addCircleExtremes(extents, mCenter, mNormal, mRadius, 0.0, kPfTwoPi);
  addThickness(extents, mNormal, mThickness);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& type) const {
  return pfPlanar(mCenter, mNormal, plane, type);
}

Acad::ErrorStatus AcDbCircle::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  writeCircleFields(filer, mCenter, mNormal, mRadius, mThickness);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbCircle::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // Starts from the present centre, so a record without groups 10 and 210 leaves it where it was.
  AcGePoint3d ocsCenter = pfWorldToOcs(mNormal) * mCenter;
  es = pfReadSubclass(filer, "AcDbCircle",
                      [&](const resbuf& item) { takeCircleField(item, ocsCenter, mNormal, mRadius, mThickness); });
  // Must follow the reading, because only now is the normal final.
  mCenter = pfOcsToWorld(mNormal) * ocsCenter;
  return es;
}

AcDbArc::AcDbArc() = default;

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : mCenter(center),
      mRadius(radius),
      mStartAngle(pfNormalizeAngle(startAngle)),
      mEndAngle(pfNormalizeAngle(endAngle)) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : mCenter(center),
      mRadius(radius),
      mStartAngle(pfNormalizeAngle(startAngle)),
      mEndAngle(pfNormalizeAngle(endAngle)),
      mNormal(normal.isZeroLength() ? AcGeVector3d(0, 0, 1) : normal.normal()) {}

AcDbArc::~AcDbArc() = default;

AcRxObject* AcDbArc::clone() const { return PfDbAccess::notifyCopied(this, new AcDbArc(*this)); }

// Counter-clockwise angle from start to end: 350 to 10 degrees gives 20. Equal angles mean a full
// circle, so the result is never 0.
double AcDbArc::sweep() const {
  const double sweep = pfNormalizeAngle(mEndAngle - mStartAngle);
  return sweep == 0.0 ? kPfTwoPi : sweep;
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center) { PF_SET_FIELD(mCenter, center); }

Acad::ErrorStatus AcDbArc::setRadius(double radius) {
  if (radius <= 0.0) return Acad::eInvalidInput;
  PF_SET_FIELD(mRadius, radius);
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle) { PF_SET_FIELD(mStartAngle, pfNormalizeAngle(angle)); }

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) { PF_SET_FIELD(mEndAngle, pfNormalizeAngle(angle)); }

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

Acad::ErrorStatus AcDbArc::setThickness(double thickness) { PF_SET_FIELD(mThickness, thickness); }

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const {
  param = mStartAngle;
  return Acad::eOk;
}

// May exceed 2 pi: an arc from 350 to 10 degrees ends at parameter 370 degrees, not 10. Parameters
// therefore rise along the whole arc.
Acad::ErrorStatus AcDbArc::getEndParam(double& param) const {
  param = mStartAngle + sweep();
  return Acad::eOk;
}

// Unlike the circle, the arc refuses parameters outside its range, apart from the tolerance.
Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const {
  if (param < mStartAngle - kPfPointTol || param > mStartAngle + sweep() + kPfPointTol) return Acad::eInvalidInput;
  point = pointAtAngle(mCenter, mNormal, mRadius, param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  double angle = 0.0;
  if (!isOnCircle(mCenter, mNormal, mRadius, point) || !angleOf(mCenter, mNormal, point, angle))
    return Acad::eInvalidInput;
  // For an arc from 350 to 10 degrees, a point at 5 has offset 15 and so gets parameter 365.
  double offset = pfNormalizeAngle(angle - mStartAngle);
  // A point just before the start (by rounding) is the start point.
  if ((kPfTwoPi - offset) * mRadius <= kPfPointTol) offset = 0.0;
  // The angle is multiplied by the radius so that the tolerance is a length along the curve,
  // whatever the radius.
  if ((offset - sweep()) * mRadius > kPfPointTol) return Acad::eInvalidInput;
  // A point accepted just beyond the end is pulled back to the end parameter.
  param = mStartAngle + std::min(offset, sweep());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getDistAtParam(double param, double& dist) const {
  if (param < mStartAngle - kPfPointTol || param > mStartAngle + sweep() + kPfPointTol) return Acad::eInvalidInput;
  dist = (param - mStartAngle) * mRadius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtDist(double dist, double& param) const {
  // The distance counts from the arc's start and may be at most its length, sweep times radius.
  if (mRadius <= 0.0 || dist < -kPfPointTol || dist > sweep() * mRadius + kPfPointTol) return Acad::eInvalidInput;
  param = mStartAngle + dist / mRadius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  firstDeriv = firstDerivAt(mNormal, mRadius, param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  secDeriv = secondDerivAt(mNormal, mRadius, param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                             bool extend) const {
  const AcGePoint3d onCircle = nearestOnCircle(mCenter, mNormal, mRadius, givenPnt);
  double angle = 0.0;
  angleOf(mCenter, mNormal, onCircle, angle);
  // With extend the whole circle counts as the curve, so the nearest point on it is the answer
  // even outside the arc.
  if (extend || pfNormalizeAngle(angle - mStartAngle) <= sweep()) {
    pointOnCurve = onCircle;
    return Acad::eOk;
  }
  const AcGePoint3d start = pointAtAngle(mCenter, mNormal, mRadius, mStartAngle);
  const AcGePoint3d end = pointAtAngle(mCenter, mNormal, mRadius, mStartAngle + sweep());
  // Outside the sweep the nearer end wins, and a tie goes to the start. For an arc from 0 to 90
  // degrees, a point in the plane at 200 gets the end.
  pointOnCurve = givenPnt.distanceTo(start) <= givenPnt.distanceTo(end) ? start : end;
  return Acad::eOk;
}

// The area between the arc and its chord: a half circle gives pi r squared / 2, and for a full
// sweep the sine vanishes and the whole disc remains.
Acad::ErrorStatus AcDbArc::getArea(double& area) const {
  const double s = sweep();
  area = 0.5 * mRadius * mRadius * (s - std::sin(s));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  double from = mStartAngle;
  const double end = mStartAngle + sweep();
  // Runs one pass more than there are parameters; the last pass makes the piece that reaches the
  // arc's end. Without parameters the result is one copy of the arc.
  for (int i = 0; i <= params.length(); ++i) {
    double to = end;
    if (i < params.length()) {
      // Skips cuts at the ends and cuts not beyond the previous one, so parameters must come in
      // ascending order to count. A piece of no length must not arise, as its equal angles would
      // read as a full circle.
      if (params[i] <= from + 1e-12 || params[i] >= end - 1e-12) continue;
      to = params[i];
    }
    // Copying the arc carries its other properties over to each piece; the caller owns the pieces.
    auto* piece = new AcDbArc(*this);
    piece->mStartAngle = pfNormalizeAngle(from);
    piece->mEndAngle = pfNormalizeAngle(to);
    curveSegments.append(piece);
    from = to;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getAcGeCurve(AcGeCurve3d*& pGeCurve) const {
  pGeCurve = new AcGeCircArc3d(mCenter, mNormal, pfOcsXAxis(mNormal), mRadius, mStartAngle, mStartAngle + sweep());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  if (!image.uniform) return Acad::eCannotScaleNonUniformly;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The angles depend on OCS axes that change with the normal, so the end points are carried
  // through the transform and measured again. They must be computed before the fields change.
  AcGePoint3d start = xform * pointAtAngle(mCenter, mNormal, mRadius, mStartAngle);
  AcGePoint3d end = xform * pointAtAngle(mCenter, mNormal, mRadius, mStartAngle + sweep());
  // An arc runs counter-clockwise about its normal. Mirroring 0 to 90 degrees across the Y axis
  // puts the ends at 180 and 90; if the normal stays +Z, the swap gives 90 to 180 instead of the
  // 270-degree remainder.
  if (image.reversed) std::swap(start, end);
  mCenter.transformBy(xform);
  mRadius *= image.scale;
  mThickness *= image.scale;
  mNormal = image.normal;
  // Needs the new centre and normal, so it comes after both are set.
  angleOf(mCenter, mNormal, start, mStartAngle);
  angleOf(mCenter, mNormal, end, mEndAngle);
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const {
  if (pfPlaneImage(xform, mNormal).uniform) return AcDbEntity::getTransformedCopy(xform, pEnt);
  pEnt = ellipseImage(*this, mCenter, mNormal, mRadius, mStartAngle, mStartAngle + sweep(), xform);
  return pEnt != nullptr ? Acad::eOk : Acad::eCannotScaleNonUniformly;
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  // The ends are added by themselves because an arc may contain no extreme strictly between them.
  // Thickness comes last, since it copies the box built so far.
  extents.addPoint(pointAtAngle(mCenter, mNormal, mRadius, mStartAngle));
  extents.addPoint(pointAtAngle(mCenter, mNormal, mRadius, mStartAngle + sweep()));
  addCircleExtremes(extents, mCenter, mNormal, mRadius, mStartAngle, sweep());
  addThickness(extents, mNormal, mThickness);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& type) const {
  return pfPlanar(mCenter, mNormal, plane, type);
}

Acad::ErrorStatus AcDbArc::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  writeCircleFields(filer, mCenter, mNormal, mRadius, mThickness);
  // The angles form a second section after the circle's fields, and dxfInFields reads the two in
  // the same order.
  filer->writeString(AcDb::kDxfSubclass, "AcDbArc");
  filer->writeAngle(AcDb::kDxfAngle, mStartAngle);
  filer->writeAngle(AcDb::DxfCode(51), mEndAngle);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  AcGePoint3d ocsCenter = pfWorldToOcs(mNormal) * mCenter;
  // Serves both sections: circle fields are tried first, and what is left over can be one of the
  // two angles.
  auto take = [&](const resbuf& item) {
    if (takeCircleField(item, ocsCenter, mNormal, mRadius, mThickness)) return;
    if (item.restype == 50)
      mStartAngle = pfNormalizeAngle(item.resval.rreal);
    else if (item.restype == 51)
      mEndAngle = pfNormalizeAngle(item.resval.rreal);
  };
  pfReadSubclass(filer, "AcDbCircle", take);
  es = pfReadSubclass(filer, "AcDbArc", take);
  mCenter = pfOcsToWorld(mNormal) * ocsCenter;
  return es;
}
