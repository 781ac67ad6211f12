// The plane curves: AcGeCurve2d answers from the same curve in the plane z = 0; lines, segments and arcs.
#include "gecurv2d.h"

#include <cmath>
#include <memory>

#include "gearc2d.h"
#include "gearc3d.h"
#include "geline2d.h"
#include "geline3d.h"
#include "gelnsg2d.h"
#include "gelnsg3d.h"
#include "gemat2d.h"
#include "gemat3d.h"
#include "gemath.h"
#include "geponc2d.h"

namespace {

AcGePoint3d lift(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

AcGeVector3d lift(const AcGeVector2d& v) { return AcGeVector3d(v.x, v.y, 0.0); }

AcGePoint2d flat(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

AcGeVector2d flat(const AcGeVector3d& v) { return AcGeVector2d(v.x, v.y); }

// Row and column 2 of the plane matrix, which hold the translation, go to row and column 3 of the
// space matrix. Its z row and column keep their identity values, so z = 0 stays z = 0.
AcGeMatrix3d lift(const AcGeMatrix2d& m) {
  AcGeMatrix3d out;
  const int map[3] = {0, 1, 3};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.entry[map[r]][map[c]] = m.entry[r][c];
  return out;
}

}  // namespace

AcGeEntity2d::~AcGeEntity2d() = default;

// Each class below accepts its own kind and then asks its base, so the chain ends here with the
// entity's exact type.
bool AcGeEntity2d::isKindOf(AcGe::EntityId entType) const { return entType == AcGe::kEntity2d || entType == type(); }

// This and the next three methods build a matrix and leave the work to transformBy, the one method
// a derived class has to supply for them.
AcGeEntity2d& AcGeEntity2d::translateBy(const AcGeVector2d& translateVec) {
  return transformBy(AcGeMatrix2d::translation(translateVec));
}

AcGeEntity2d& AcGeEntity2d::rotateBy(double angle, const AcGePoint2d& wrtPoint) {
  return transformBy(AcGeMatrix2d::rotation(angle, wrtPoint));
}

AcGeEntity2d& AcGeEntity2d::mirror(const AcGeLine2d& line) { return transformBy(AcGeMatrix2d::mirroring(line)); }

AcGeEntity2d& AcGeEntity2d::scaleBy(double scaleFactor, const AcGePoint2d& wrtPoint) {
  return transformBy(AcGeMatrix2d::scaling(scaleFactor, wrtPoint));
}

bool AcGeCurve2d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kCurve2d || AcGeEntity2d::isKindOf(entType);
}

void AcGeCurve2d::getInterval(AcGeInterval& intrvl) const {
  // makeCurve3d() returns a new curve that the caller must delete; the temporary unique_ptr does
  // so at the end of the statement. The queries below follow the same pattern. Nothing is cached,
  // so a changed plane curve needs no refresh, at the cost of an allocation for each call.
  std::unique_ptr<AcGeCurve3d>(makeCurve3d())->getInterval(intrvl);
}

void AcGeCurve2d::getInterval(AcGeInterval& intrvl, AcGePoint2d& start, AcGePoint2d& end) const {
  AcGePoint3d s, e;
  std::unique_ptr<AcGeCurve3d>(makeCurve3d())->getInterval(intrvl, s, e);
  // An unbounded side has no end point, so the caller's start or end is left as it was.
  if (intrvl.isBoundedBelow()) start = flat(s);
  if (intrvl.isBoundedAbove()) end = flat(e);
}

AcGePoint2d AcGeCurve2d::evalPoint(double param) const {
  return flat(std::unique_ptr<AcGeCurve3d>(makeCurve3d())->evalPoint(param));
}

AcGePoint2d AcGeCurve2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const {
  AcGeVector3dArray derivs;
  const AcGePoint3d p = std::unique_ptr<AcGeCurve3d>(makeCurve3d())->evalPoint(param, numDeriv, derivs);
  derivArray.setLogicalLength(0);
  for (const AcGeVector3d& d : derivs) derivArray.append(flat(d));
  return flat(p);
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return flat(std::unique_ptr<AcGeCurve3d>(makeCurve3d())->closestPointTo(lift(pnt), tol));
}

void AcGeCurve2d::getClosestPointTo(const AcGePoint2d& pnt, AcGePointOnCurve2d& pntOnCrv, const AcGeTol& tol) const {
  // The result refers to this curve by address, so the curve must outlive it.
  pntOnCrv.setCurve(*this);
  pntOnCrv.setParameter(paramOf(pnt, tol));
}

double AcGeCurve2d::distanceTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return closestPointTo(pnt, tol).distanceTo(pnt);
}

double AcGeCurve2d::paramOf(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return std::unique_ptr<AcGeCurve3d>(makeCurve3d())->paramOf(lift(pnt), tol);
}

bool AcGeCurve2d::isOn(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return distanceTo(pnt, tol) <= tol.equalPoint();
}

bool AcGeCurve2d::isOn(const AcGePoint2d& pnt, double& param, const AcGeTol& tol) const {
  // param is written for a point on the curve and left alone otherwise.
  if (!isOn(pnt, tol)) return false;
  param = paramOf(pnt, tol);
  return true;
}

double AcGeCurve2d::length(double fromParam, double toParam, double tol) const {
  return std::unique_ptr<AcGeCurve3d>(makeCurve3d())->length(fromParam, toParam, tol);
}

bool AcGeCurve2d::isClosed(const AcGeTol& tol) const {
  return std::unique_ptr<AcGeCurve3d>(makeCurve3d())->isClosed(tol);
}

bool AcGeCurve2d::hasStartPoint(AcGePoint2d& startPnt) const {
  AcGePoint3d p;
  if (!std::unique_ptr<AcGeCurve3d>(makeCurve3d())->hasStartPoint(p)) return false;
  startPnt = flat(p);
  return true;
}

bool AcGeCurve2d::hasEndPoint(AcGePoint2d& endPnt) const {
  AcGePoint3d p;
  if (!std::unique_ptr<AcGeCurve3d>(makeCurve3d())->hasEndPoint(p)) return false;
  endPnt = flat(p);
  return true;
}

void AcGeCurve2d::getSamplePoints(int numSample, AcGePoint2dArray& pointArray) const {
  AcGePoint3dArray points;
  std::unique_ptr<AcGeCurve3d>(makeCurve3d())->getSamplePoints(numSample, points);
  pointArray.setLogicalLength(0);
  for (const AcGePoint3d& p : points) pointArray.append(flat(p));
}

bool AcGeLinearEnt2d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kLinearEnt2d || AcGeCurve2d::isKindOf(entType);
}

AcGeEntity2d& AcGeLinearEnt2d::transformBy(const AcGeMatrix2d& xfm) {
  // The end has to be computed before mPoint moves. Taking mVec as the difference of two moved
  // points cancels the translation: a shift by (5,0) turns point (0,0) and vector (1,0) into (5,0)
  // and still (1,0).
  const AcGePoint2d end = xfm * (mPoint + mVec);
  mPoint.transformBy(xfm);
  mVec = end - mPoint;
  return *this;
}

AcGeCurve2d& AcGeLinearEnt2d::reverseParam() {
  // A segment must start at its old end: (0,0) with vector (4,0) becomes (4,0) with vector (-4,0).
  // A line without ends keeps its point and just turns round.
  if (isBounded()) mPoint += mVec;
  mVec.negate();
  return *this;
}

bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& line, AcGePoint2d& intPnt, const AcGeTol& tol) const {
  std::unique_ptr<AcGeCurve3d> a(makeCurve3d()), b(line.makeCurve3d());
  AcGePoint3d p;
  // The casts hold because the linear classes here build an AcGeLine3d or an AcGeLineSeg3d.
  // Segments stay bounded, so a crossing beyond their ends does not count.
  if (!static_cast<AcGeLinearEnt3d&>(*a).intersectWith(static_cast<AcGeLinearEnt3d&>(*b), p, tol)) return false;
  intPnt = flat(p);
  return true;
}

bool AcGeLinearEnt2d::isParallelTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
  return mVec.isParallelTo(line.mVec, tol);
}

bool AcGeLinearEnt2d::isPerpendicularTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
  return mVec.isPerpendicularTo(line.mVec, tol);
}

bool AcGeLinearEnt2d::isColinearTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
  // The test uses the unbounded line through this entity, so a segment's ends do not limit it and
  // two separate segments on one line are colinear.
  return isParallelTo(line, tol) && AcGeLine2d(mPoint, mVec).isOn(line.mPoint, tol);
}

void AcGeLinearEnt2d::getPerpLine(const AcGePoint2d& pnt, AcGeLine2d& perpLine) const {
  perpLine.set(pnt, mVec.perpVector());
}

void AcGeLinearEnt2d::getLine(AcGeLine2d& line) const { line.set(mPoint, mVec); }

// This gives the unbounded form; AcGeLineSeg2d overrides it, and through it the inherited queries
// respect the segment's ends.
AcGeCurve3d* AcGeLinearEnt2d::makeCurve3d() const { return new AcGeLine3d(lift(mPoint), lift(mVec)); }

const AcGeLine2d AcGeLine2d::kXAxis(AcGePoint2d(0.0, 0.0), AcGeVector2d(1.0, 0.0));
const AcGeLine2d AcGeLine2d::kYAxis(AcGePoint2d(0.0, 0.0), AcGeVector2d(0.0, 1.0));

AcGeLine2d::AcGeLine2d() = default;

AcGeLine2d::AcGeLine2d(const AcGePoint2d& pnt, const AcGeVector2d& vec) : AcGeLinearEnt2d(pnt, vec) {}

AcGeLine2d::AcGeLine2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) : AcGeLinearEnt2d(pnt1, pnt2 - pnt1) {}

bool AcGeLine2d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kLine2d || AcGeLinearEnt2d::isKindOf(entType);
}

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& pnt, const AcGeVector2d& vec) {
  mPoint = pnt;
  mVec = vec;
  return *this;
}

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) { return set(pnt1, pnt2 - pnt1); }

AcGeLineSeg2d::AcGeLineSeg2d() = default;

AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& pnt, const AcGeVector2d& vec) : AcGeLinearEnt2d(pnt, vec) {}

AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) : AcGeLinearEnt2d(pnt1, pnt2 - pnt1) {}

bool AcGeLineSeg2d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kLineSeg2d || AcGeLinearEnt2d::isKindOf(entType);
}

AcGeCurve3d* AcGeLineSeg2d::makeCurve3d() const { return new AcGeLineSeg3d(lift(mPoint), lift(mVec)); }

void AcGeLineSeg2d::getBisector(AcGeLine2d& line) const { line.set(midPoint(), mVec.perpVector()); }

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& pnt, const AcGeVector2d& vec) {
  mPoint = pnt;
  mVec = vec;
  return *this;
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) { return set(pnt1, pnt2 - pnt1); }

AcGeCircArc2d::AcGeCircArc2d() = default;

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& cent, double radius) { set(cent, radius); }

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& cent, double radius, double startAngle, double endAngle,
                             const AcGeVector2d& refVec, bool isClockWise) {
  set(cent, radius, startAngle, endAngle, refVec, isClockWise);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint) {
  set(startPoint, pnt, endPoint);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge, bool bulgeFlag) {
  set(startPoint, endPoint, bulge, bulgeFlag);
}

bool AcGeCircArc2d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kCircArc2d || AcGeCurve2d::isKindOf(entType);
}

// Keeps the end angle at or above the start, as the sweep is their difference: 3pi/2 to pi/2 is
// stored as 3pi/2 to 5pi/2. Equal angles stay an empty sweep, and a sweep above one turn is not
// reduced.
AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAng, double endAng) {
  mStartAng = startAng;
  mEndAng = endAng;
  while (mEndAng < mStartAng) mEndAng += kTwoPi;
  return *this;
}

// The rest of the circle runs from the old end to the old start one turn later: 0 to pi/2 becomes
// pi/2 to 2pi.
AcGeCircArc2d& AcGeCircArc2d::setToComplement() { return setAngles(mEndAng, mStartAng + kTwoPi); }

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& cent, double radius) { return set(cent, radius, 0.0, kTwoPi); }

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& cent, double radius, double ang1, double ang2,
                                  const AcGeVector2d& refVec, bool isClockWise) {
  mCenter = cent;
  mRadius = radius;
  mRefVec = refVec.normal();
  mClockWise = isClockWise;
  return setAngles(ang1, ang2);
}

void AcGeCircArc2d::setFrom3d(const AcGeCircArc3d& arc) {
  // Keep the X axis as the reference where the arc lies flat, measuring angles in the arc's own sense.
  mCenter = flat(arc.center());
  mRadius = arc.radius();
  mClockWise = arc.normal().z < 0.0;
  mRefVec = AcGeVector2d(1.0, 0.0);
  const AcGeVector2d toStart = flat(arc.startPoint()) - mCenter;
  const double startAngle = acgeAngle0To2Pi(std::atan2(toStart.y, toStart.x));
  // In a clockwise arc angles grow the other way, so the sign turns. A clockwise arc that starts
  // straight above its centre has startAngle pi/2 and gets mStartAng 3pi/2, which makeCurve3d()
  // places at the top again with its downward normal.
  mStartAng = mClockWise ? acgeAngle0To2Pi(-startAngle) : startAngle;
  mEndAng = mStartAng + (arc.endAng() - arc.startAng());
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint) {
  const AcGeVector2d a = startPoint - pnt, b = endPoint - pnt;
  // The cross product divided by both lengths is the sine of the angle at pnt, so the test does
  // not depend on the size of the figure. Coinciding points give 0 <= 0 and are turned away too.
  if (std::fabs(a.x * b.y - a.y * b.x) <= AcGeContext::gTol.equalVector() * a.length() * b.length())
    return *this;  // collinear points define no arc; the arc stays as it was
  setFrom3d(AcGeCircArc3d(lift(startPoint), lift(pnt), lift(endPoint)));
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                                  bool bulgeFlag) {
  const AcGeVector2d chord = endPoint - startPoint;
  const double chordLength = chord.length();
  // With bulgeFlag the bulge is the arc's height over the chord; without it, a ratio to half the
  // chord. A ratio of 1 on a chord of 4 gives a height of 2, a semicircle.
  const double sagitta = bulgeFlag ? bulge : bulge * chordLength / 2.0;
  if (chordLength == 0.0 || sagitta == 0.0) return *this;  // a straight or empty chord defines no arc
  // A counter-clockwise arc passes to the right of its chord.
  const AcGeVector2d right(chord.y / chordLength, -chord.x / chordLength);
  // For a chord from (0,0) to (4,0) and height 2 the middle point is (2,-2), which makes the arc
  // counter-clockwise. A negative bulge puts it on the left and the arc runs clockwise.
  return set(startPoint, startPoint + chord * 0.5 + right * sagitta, endPoint);
}

AcGeCurve3d* AcGeCircArc2d::makeCurve3d() const {
  return new AcGeCircArc3d(lift(mCenter), AcGeVector3d(0.0, 0.0, mClockWise ? -1.0 : 1.0), lift(mRefVec), mRadius,
                           mStartAng, mEndAng);
}

AcGeEntity2d& AcGeCircArc2d::transformBy(const AcGeMatrix2d& xfm) {
  std::unique_ptr<AcGeCurve3d> arc(makeCurve3d());
  arc->transformBy(lift(xfm));
  const AcGeCircArc3d& moved = static_cast<const AcGeCircArc3d&>(*arc);
  mCenter = flat(moved.center());
  mRadius = moved.radius();
  mClockWise = moved.normal().z < 0.0;
  // The angles are not read back: they are measured from the reference vector, and it is the
  // vector that moves.
  mRefVec = flat(moved.refVec()).normal();
  return *this;
}

AcGeCurve2d& AcGeCircArc2d::reverseParam() {
  // The sense turns: angle a in the new sense is angle -a in the old one.
  mClockWise = !mClockWise;
  // Start and end trade places as their signs turn, and the added turn keeps angles between 0 and
  // 2pi in that range. Counter-clockwise 0 to pi/2 becomes clockwise 3pi/2 to 2pi, the same points
  // in reverse.
  const double start = kTwoPi - mEndAng, end = kTwoPi - mStartAng;
  mStartAng = start;
  mEndAng = end;
  return *this;
}

bool AcGeCircArc2d::intersectWith(const AcGeLinearEnt2d& line, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  std::unique_ptr<AcGeCurve3d> arc(makeCurve3d()), lin(line.makeCurve3d());
  AcGePoint3d q1, q2;
  const bool found =
      static_cast<AcGeCircArc3d&>(*arc).intersectWith(static_cast<AcGeLinearEnt3d&>(*lin), intn, q1, q2, tol);
  // Points beyond the count found keep the caller's values, so intn has to be read before p1 and
  // p2.
  p1 = intn > 0 ? flat(q1) : p1;
  p2 = intn > 1 ? flat(q2) : p2;
  return found;
}

bool AcGeCircArc2d::intersectWith(const AcGeCircArc2d& arc, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  std::unique_ptr<AcGeCurve3d> a(makeCurve3d()), b(arc.makeCurve3d());
  AcGePoint3d q1, q2;
  const bool found = static_cast<AcGeCircArc3d&>(*a).intersectWith(static_cast<AcGeCircArc3d&>(*b), intn, q1, q2, tol);
  p1 = intn > 0 ? flat(q1) : p1;
  p2 = intn > 1 ? flat(q2) : p2;
  return found;
}

// The whole disc counts, whatever the arc's angles, and a point on the circle itself is not
// inside.
bool AcGeCircArc2d::isInside(const AcGePoint2d& pnt, const AcGeTol&) const { return pnt.distanceTo(mCenter) < mRadius; }

// The curve is held by address and not owned, so a later change to it shows in point().
AcGePointOnCurve2d::AcGePointOnCurve2d(const AcGeCurve2d& crv) : mCurve(&crv) {}

AcGePointOnCurve2d::AcGePointOnCurve2d(const AcGeCurve2d& crv, double param) : mCurve(&crv), mParam(param) {}

AcGePoint2d AcGePointOnCurve2d::point() const { return mCurve ? mCurve->evalPoint(mParam) : AcGePoint2d::kOrigin; }

// The given parameter is stored, so later calls of point() without one stay at the new place.
AcGePoint2d AcGePointOnCurve2d::point(double param) {
  mParam = param;
  return point();
}

// The parameter is kept and now applies to the new curve, so callers set the curve and then the
// parameter.
AcGePointOnCurve2d& AcGePointOnCurve2d::setCurve(const AcGeCurve2d& crv) {
  mCurve = &crv;
  return *this;
}

AcGePointOnCurve2d& AcGePointOnCurve2d::setParameter(double param) {
  mParam = param;
  return *this;
}
