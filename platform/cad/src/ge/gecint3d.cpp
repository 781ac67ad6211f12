// AcGeCurveCurveInt3d: meeting points and overlaps of two curves; exact for lines and arcs, by subdivision and
// Newton refinement for the others; composites answer from their components.
#include "gecint3d.h"

#include <algorithm>
#include <cmath>

#include "gearc3d.h"
#include "gecomp3d.h"
#include "gelent3d.h"
#include "gelnsg3d.h"
#include "gemath.h"
#include "geponc3d.h"

namespace {

using Hit = AcGeCurveCurveInt3d::Hit;
using Overlap = AcGeCurveCurveInt3d::Overlap;

// param1 and range1 belong to the curve passed first to the filling function. Recursing callers
// use a separate instance so they can remap parameters before merging.
struct Findings {
  std::vector<Hit> hits;
  std::vector<Overlap> overlaps;
};

// The cross product of two unit derivatives has the sine of their angle as its length, so
// directions within about 1e-7 radian count as tangent, whether they run the same way or opposite
// ways.
bool tangentAt(const AcGeCurve3d& c1, double s, const AcGeCurve3d& c2, double t) {
  AcGeVector3dArray d1, d2;
  c1.evalPoint(s, 1, d1);
  c2.evalPoint(t, 1, d2);
  const AcGeVector3d u = d1[0].normal(), v = d2[0].normal();
  return u.crossProduct(v).length() <= 1e-7;
}

void addHit(Findings& found, const AcGeCurve3d& c1, double s, const AcGeCurve3d& c2, double t, const AcGePoint3d& p,
            double mergeDistance) {
  for (const Hit& h : found.hits)
    if (h.point.distanceTo(p) <= mergeDistance) return;
  found.hits.push_back(Hit{s, t, p, tangentAt(c1, s, c2, t)});
}

void intersectLines(const AcGeLinearEnt3d& l1, const AcGeLinearEnt3d& l2, const AcGeTol& tol, Findings& found) {
  if (l1.isColinearTo(l2, tol)) {
    AcGeLinearEnt3d* common = nullptr;
    if (l1.overlap(l2, common, tol)) {
      Overlap ov;
      AcGeInterval range;
      common->getInterval(range);
      if (range.isBounded()) {
        const AcGePoint3d a = common->evalPoint(range.lowerBound()), b = common->evalPoint(range.upperBound());
        ov.range1.set(l1.paramOf(a), l1.paramOf(b));
        ov.range2.set(l2.paramOf(a), l2.paramOf(b));
      }
      found.overlaps.push_back(ov);
      delete common;
      return;
    }
    // Collinear pieces that only touch: their shared end.
    for (const AcGeLinearEnt3d* ent : {&l1, &l2}) {
      AcGePoint3d ends[2];
      // Both pieces' ends are tried, so a shared end turns up twice: for 0 to 1 and 1 to 2 on one
      // line, the first piece's end and the second's start both pass, and addHit keeps one.
      const bool hasEnds[2] = {ent->hasStartPoint(ends[0]), ent->hasEndPoint(ends[1])};
      for (int i = 0; i < 2; ++i)
        if (hasEnds[i] && l1.isOn(ends[i], tol) && l2.isOn(ends[i], tol))
          addHit(found, l1, l1.paramOf(ends[i]), l2, l2.paramOf(ends[i]), ends[i], tol.equalPoint());
    }
    return;
  }
  AcGePoint3d p;
  if (l1.intersectWith(l2, p, tol)) addHit(found, l1, l1.paramOf(p), l2, l2.paramOf(p), p, tol.equalPoint());
}

// The arc does the computing in either order; arcFirst decides which curve's parameter is stored
// as param1, so that the caller's order survives.
void intersectArcLine(const AcGeCircArc3d& arc, const AcGeLinearEnt3d& line, bool arcFirst, const AcGeTol& tol,
                      Findings& found) {
  int n = 0;
  AcGePoint3d p[2];
  arc.intersectWith(line, n, p[0], p[1], tol);
  for (int i = 0; i < n; ++i) {
    if (arcFirst)
      addHit(found, arc, arc.paramOf(p[i]), line, line.paramOf(p[i]), p[i], tol.equalPoint());
    else
      addHit(found, line, line.paramOf(p[i]), arc, arc.paramOf(p[i]), p[i], tol.equalPoint());
  }
}

// Parallel normals may also point opposite ways, so two arcs of one circle that run in opposite
// senses qualify; intersectArcs tells them apart with sameSense.
bool sameCircle(const AcGeCircArc3d& a, const AcGeCircArc3d& b, const AcGeTol& tol) {
  return a.center().isEqualTo(b.center(), tol) && std::fabs(a.radius() - b.radius()) <= tol.equalPoint() &&
         a.normal().isParallelTo(b.normal(), tol);
}

void intersectArcs(const AcGeCircArc3d& a1, const AcGeCircArc3d& a2, const AcGeTol& tol, Findings& found) {
  if (!sameCircle(a1, a2, tol)) {
    int n = 0;
    AcGePoint3d p[2];
    a1.intersectWith(a2, n, p[0], p[1], tol);
    for (int i = 0; i < n; ++i) addHit(found, a1, a1.paramOf(p[i]), a2, a2.paramOf(p[i]), p[i], tol.equalPoint());
    return;
  }
  // On one circle: compare the angular spans in the first arc's frame.
  const double sweep2 = a2.endAng() - a2.startAng();
  const bool sameSense = a1.normal().dotProduct(a2.normal()) > 0.0;
  // When the senses differ, the second arc's end is where it begins as seen along the first arc,
  // and its sweep runs upwards from there.
  const AcGePoint3d first2 = sameSense ? a2.startPoint() : a2.endPoint();
  const AcGeVector3d w = first2 - a1.center();
  const AcGeVector3d perp = a1.normal().crossProduct(a1.refVec());
  // The second arc's beginning becomes an angle of the first arc, within one turn from
  // a1.startAng(). With the first arc from 0 to pi and the second from 3pi/2 over a sweep of pi, b
  // is 3pi/2.
  double b = a1.startAng() + acgeAngle0To2Pi(std::atan2(w.dotProduct(perp), w.dotProduct(a1.refVec())) - a1.startAng());
  const double angleTol = a1.radius() > 0.0 ? tol.equalPoint() / a1.radius() : 0.0;
  // The second span can pass a full turn and re-enter the first, so it is also tried one turn
  // lower. In that example 3pi/2 to 5pi/2 misses 0 to pi, but -pi/2 to pi/2 shares 0 to pi/2. Two
  // long arcs can share a stretch in both passes, which gives two overlaps.
  for (double shift : {-kTwoPi, 0.0}) {
    const double lo = std::max(a1.startAng(), b + shift), hi = std::min(a1.endAng(), b + shift + sweep2);
    if (hi < lo - angleTol) continue;
    const AcGePoint3d pLo = a1.evalPoint(lo), pHi = a1.evalPoint(hi);
    // A shared span no longer than the tolerance is a touch at an end and counts as a hit, also
    // when lo lies slightly above hi.
    if (hi - lo <= angleTol) {
      addHit(found, a1, lo, a2, a2.paramOf(pLo), pLo, tol.equalPoint());
      continue;
    }
    Overlap ov;
    ov.range1.set(lo, hi);
    ov.range2.set(a2.paramOf(pLo), a2.paramOf(pHi));
    found.overlaps.push_back(ov);
  }
}

// Gauss-Newton on C1(s) - C2(t) = 0 within the curves' intervals.
bool refinePair(const AcGeCurve3d& c1, const AcGeCurve3d& c2, double& s, double& t, const AcGeInterval& r1,
                const AcGeInterval& r2, double acceptDistance) {
  AcGeVector3dArray d1, d2;
  for (int iter = 0; iter < 60; ++iter) {
    const AcGeVector3d f = c1.evalPoint(s, 1, d1) - c2.evalPoint(t, 1, d2);
    const AcGeVector3d a = d1[0], b = -d2[0];
    const double aa = a.dotProduct(a), ab = a.dotProduct(b), bb = b.dotProduct(b);
    const double fa = a.dotProduct(f), fb = b.dotProduct(f);
    // This determinant equals aa * bb times the squared sine of the angle between the tangents, so
    // the 1e-14 limit below stands for a sine of 1e-7, the same limit as in tangentAt.
    const double det = aa * bb - ab * ab;
    double ds, dt;
    if (std::fabs(det) > 1e-14 * aa * bb) {
      ds = -(bb * fa - ab * fb) / det;
      dt = -(aa * fb - ab * fa) / det;
    } else {
      // Parallel tangents: step along the first curve only.
      ds = aa > 0.0 ? -fa / aa : 0.0;
      dt = bb > 0.0 ? -(fb + ab * ds) / bb : 0.0;
    }
    s = std::clamp(s + ds, r1.lowerBound(), r1.upperBound());
    t = std::clamp(t + dt, r2.lowerBound(), r2.upperBound());
    if (std::fabs(ds) <= 1e-15 * (1.0 + std::fabs(s)) && std::fabs(dt) <= 1e-15 * (1.0 + std::fabs(t))) break;
  }
  // The iteration minimises distance and can also settle where the curves merely pass near each
  // other, so the remaining gap decides. s and t are changed even when the answer is false.
  return c1.evalPoint(s).distanceTo(c2.evalPoint(t)) <= acceptDistance;
}

// Closest approach of two segments, with u and v returned as fractions from 0 to 1. u is solved
// first and clamped, then v follows; if v falls outside its segment it is clamped and u is
// recomputed for that end. For p from (0,0) to (10,0) and q from (4,3) to (4,1), u is 0.4, v is
// 1.5 and becomes 1, and the distance is 1.
double segmentDistance(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& q0, const AcGePoint3d& q1,
                       double& u, double& v) {
  const AcGeVector3d d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const double a = d1.dotProduct(d1), e = d2.dotProduct(d2), f = d2.dotProduct(r);
  const double c = d1.dotProduct(r), b = d1.dotProduct(d2);
  const double denom = a * e - b * b;
  u = denom > 0.0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
  v = e > 0.0 ? (b * u + f) / e : 0.0;
  if (v < 0.0 || v > 1.0) {
    v = std::clamp(v, 0.0, 1.0);
    u = a > 0.0 ? std::clamp((b * v - c) / a, 0.0, 1.0) : 0.0;
  }
  return (p0 + d1 * u).distanceTo(q0 + d2 * v);
}

void intersectBySubdivision(const AcGeCurve3d& c1, const AcGeCurve3d& c2, const AcGeTol& tol, Findings& found) {
  AcGeInterval r1, r2;
  c1.getInterval(r1);
  c2.getInterval(r2);
  if (!r1.isBounded() || !r2.isBounded()) return;
  AcGePoint3dArray pts1, pts2;
  AcGeDoubleArray prm1, prm2;
  // The curves' rough size sets the chord tolerance of the sampling.
  c1.getSamplePoints(9, pts1);
  c2.getSamplePoints(9, pts2);
  double size = 0.0;
  for (const AcGePoint3d& p : pts1)
    for (const AcGePoint3d& q : pts2)
      size = std::max({size, p.distanceTo(pts1[0]), q.distanceTo(pts2[0]), p.distanceTo(q)});
  // Chords are to follow the curves to a thousandth of that size, so a size of 200 gives 0.2; the
  // floor keeps eps above zero when the samples coincide.
  const double eps = std::max(size * 1e-3, 1e-9);
  c1.getSamplePoints(r1.lowerBound(), r1.upperBound(), eps, pts1, prm1);
  c2.getSamplePoints(r2.lowerBound(), r2.upperBound(), eps, pts2, prm2);
  const double accept = std::max(tol.equalPoint(), 1e-9 * std::max(size, 1.0));
  for (int i = 0; i + 1 < pts1.length(); ++i)
    for (int j = 0; j + 1 < pts2.length(); ++j) {
      double u = 0.0, v = 0.0;
      // If each chord stays within eps of its curve, curves that meet have chords at most 2 eps
      // apart there; 4 eps leaves a margin, and pairs farther apart are not refined.
      if (segmentDistance(pts1[i], pts1[i + 1], pts2[j], pts2[j + 1], u, v) > 4.0 * eps) continue;
      double s = prm1[i] + u * (prm1[i + 1] - prm1[i]);
      double t = prm2[j] + v * (prm2[j + 1] - prm2[j]);
      // Several chord pairs near one meeting can converge to slightly different points, above all
      // where the curves are nearly tangent, so the merge distance is at least a hundred times the
      // accepted gap.
      if (refinePair(c1, c2, s, t, r1, r2, accept))
        addHit(found, c1, s, c2, t, c1.evalPoint(s), std::max(accept * 100.0, 1e-7 * size));
    }
}

void intersectCurves(const AcGeCurve3d& c1, const AcGeCurve3d& c2, const AcGeTol& tol, Findings& found);

// The intersections of a part with the other curve, the part's parameters first when partFirst, as the caller's were.
void intersectInOrder(const AcGeCurve3d& part, const AcGeCurve3d& other, bool partFirst, const AcGeTol& tol,
                      Findings& found) {
  if (partFirst)
    intersectCurves(part, other, tol, found);
  else
    intersectCurves(other, part, tol, found);
}

// An unbounded line is cut to the stretch that faces the other curve, then its parameters are mapped back.
void intersectWithUnboundedLine(const AcGeLinearEnt3d& line, const AcGeCurve3d& other, bool lineFirst,
                                const AcGeTol& tol, Findings& found) {
  AcGePoint3dArray samples;
  other.getSamplePoints(33, samples);
  if (samples.isEmpty()) return;
  const AcGeVector3d dir = line.direction();
  double lo = 1e300, hi = -1e300, size = 0.0;
  for (const AcGePoint3d& p : samples) {
    const double along = dir.dotProduct(p - line.pointOnLine());
    lo = std::min(lo, along);
    hi = std::max(hi, along);
    size = std::max(size, p.distanceTo(samples[0]));
  }
  // The margin covers bulges between samples and gives the stretch a length when the samples
  // project onto one spot. Samples from 2 to 5 along the line with size 4 give a stretch from -3
  // to 10.
  const double margin = size + 1.0;
  const AcGeLineSeg3d stretch(line.pointOnLine() + dir * (lo - margin), line.pointOnLine() + dir * (hi + margin));
  // Being a segment, the stretch is not cut again, and the pair ends in intersectBySubdivision,
  // which records hits but no overlaps, so just the hits are carried over.
  Findings local;
  intersectInOrder(stretch, other, lineFirst, tol, local);
  for (Hit h : local.hits) {
    (lineFirst ? h.param1 : h.param2) = line.paramOf(h.point);
    found.hits.push_back(h);
  }
}

// A composite answers from each component, its parameters mapped back.
void intersectComposite(const AcGeCompositeCurve3d& comp, const AcGeCurve3d& other, bool compFirst, const AcGeTol& tol,
                        Findings& found) {
  AcGeVoidPointerArray parts;
  comp.getCurveList(parts);
  for (int i = 0; i < parts.length(); ++i) {
    // The list holds the composite's own components, so nothing is deleted here. Where the part or
    // the other curve is itself a composite, the recursive call takes it apart.
    const AcGeCurve3d& part = *static_cast<const AcGeCurve3d*>(parts[i]);
    Findings local;
    intersectInOrder(part, other, compFirst, tol, local);
    for (Hit h : local.hits) {
      double& p = compFirst ? h.param1 : h.param2;
      p = comp.localToGlobalParam(p, i);
      bool known = false;
      // A meeting at a joint is found by both components that share it; the first one found stays.
      for (const Hit& k : found.hits) known = known || k.point.isEqualTo(h.point, tol);
      if (!known) found.hits.push_back(h);
    }
    for (Overlap ov : local.overlaps) {
      AcGeInterval& r = compFirst ? ov.range1 : ov.range2;
      r.set(comp.localToGlobalParam(r.lowerBound(), i), comp.localToGlobalParam(r.upperBound(), i));
      found.overlaps.push_back(ov);
    }
  }
}

// The order of the tests matters. Composites are taken apart first, so the rest deals with single
// curves; the exact pairs come next; a line that is not a segment is cut before the general
// method, which needs bounded intervals. Each static_cast rests on the isKindOf test before it.
void intersectCurves(const AcGeCurve3d& c1, const AcGeCurve3d& c2, const AcGeTol& tol, Findings& found) {
  if (c1.isKindOf(AcGe::kCompositeCrv3d))
    return intersectComposite(static_cast<const AcGeCompositeCurve3d&>(c1), c2, true, tol, found);
  if (c2.isKindOf(AcGe::kCompositeCrv3d))
    return intersectComposite(static_cast<const AcGeCompositeCurve3d&>(c2), c1, false, tol, found);
  const bool linear1 = c1.isKindOf(AcGe::kLinearEnt3d), linear2 = c2.isKindOf(AcGe::kLinearEnt3d);
  const bool arc1 = c1.isKindOf(AcGe::kCircArc3d), arc2 = c2.isKindOf(AcGe::kCircArc3d);
  if (linear1 && linear2)
    return intersectLines(static_cast<const AcGeLinearEnt3d&>(c1), static_cast<const AcGeLinearEnt3d&>(c2), tol, found);
  if (arc1 && linear2)
    return intersectArcLine(static_cast<const AcGeCircArc3d&>(c1), static_cast<const AcGeLinearEnt3d&>(c2), true, tol,
                            found);
  if (linear1 && arc2)
    return intersectArcLine(static_cast<const AcGeCircArc3d&>(c2), static_cast<const AcGeLinearEnt3d&>(c1), false, tol,
                            found);
  if (arc1 && arc2)
    return intersectArcs(static_cast<const AcGeCircArc3d&>(c1), static_cast<const AcGeCircArc3d&>(c2), tol, found);
  if (linear1 && !c1.isKindOf(AcGe::kLineSeg3d))
    return intersectWithUnboundedLine(static_cast<const AcGeLinearEnt3d&>(c1), c2, true, tol, found);
  if (linear2 && !c2.isKindOf(AcGe::kLineSeg3d))
    return intersectWithUnboundedLine(static_cast<const AcGeLinearEnt3d&>(c2), c1, false, tol, found);
  intersectBySubdivision(c1, c2, tol, found);
}

}  // namespace

AcGeCurveCurveInt3d::AcGeCurveCurveInt3d() = default;

AcGeCurveCurveInt3d::AcGeCurveCurveInt3d(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2,
                                         const AcGeVector3d& planeNormal, const AcGeTol& tol) {
  set(curve1, curve2, planeNormal, tol);
}

// The curves are kept by address, not copied, so they must outlive the queries that go back to
// them. The results are computed at once; after a change to a curve, set() has to be called again.
AcGeCurveCurveInt3d& AcGeCurveCurveInt3d::set(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2,
                                              const AcGeVector3d& planeNormal, const AcGeTol& tol) {
  mCurve1 = &curve1;
  mCurve2 = &curve2;
  mPlaneNormal = planeNormal;
  mTol = tol;
  compute();
  return *this;
}

void AcGeCurveCurveInt3d::compute() {
  Findings found;
  intersectCurves(*mCurve1, *mCurve2, mTol, found);
  // Hit numbers therefore count along the first curve, while overlaps keep the order in which they
  // were found.
  std::sort(found.hits.begin(), found.hits.end(), [](const Hit& a, const Hit& b) { return a.param1 < b.param1; });
  mHits = found.hits;
  mOverlaps = found.overlaps;
}

// The stored answers are swapped instead of computed anew. The hits are sorted again by the new
// first parameter, so an intNum may name another hit afterwards.
AcGeCurveCurveInt3d& AcGeCurveCurveInt3d::changeCurveOrder() {
  std::swap(mCurve1, mCurve2);
  for (Hit& h : mHits) std::swap(h.param1, h.param2);
  for (Overlap& ov : mOverlaps) std::swap(ov.range1, ov.range2);
  std::sort(mHits.begin(), mHits.end(), [](const Hit& a, const Hit& b) { return a.param1 < b.param1; });
  return *this;
}

void AcGeCurveCurveInt3d::getIntRanges(AcGeInterval& range1, AcGeInterval& range2) const {
  if (mCurve1) mCurve1->getInterval(range1);
  if (mCurve2) mCurve2->getInterval(range2);
}

// at() throws std::out_of_range for a number outside the list, here and in the other accessors
// that read a hit.
AcGePoint3d AcGeCurveCurveInt3d::intPoint(int intNum) const { return mHits.at(intNum).point; }

void AcGeCurveCurveInt3d::getIntParams(int intNum, double& param1, double& param2) const {
  param1 = mHits.at(intNum).param1;
  param2 = mHits.at(intNum).param2;
}

void AcGeCurveCurveInt3d::getPointOnCurve1(int intNum, AcGePointOnCurve3d& pntOnCrv) const {
  pntOnCrv.setCurve(*mCurve1);
  pntOnCrv.setParameter(mHits.at(intNum).param1);
}

void AcGeCurveCurveInt3d::getPointOnCurve2(int intNum, AcGePointOnCurve3d& pntOnCrv) const {
  pntOnCrv.setCurve(*mCurve2);
  pntOnCrv.setParameter(mHits.at(intNum).param2);
}

bool AcGeCurveCurveInt3d::isTangential(int intNum) const { return mHits.at(intNum).tangential; }

bool AcGeCurveCurveInt3d::isTransversal(int intNum) const { return !mHits.at(intNum).tangential; }

double AcGeCurveCurveInt3d::intPointTol(int) const { return mTol.equalPoint(); }

void AcGeCurveCurveInt3d::getOverlapRanges(int overlapNum, AcGeInterval& range1, AcGeInterval& range2) const {
  range1 = mOverlaps.at(overlapNum).range1;
  range2 = mOverlaps.at(overlapNum).range2;
}
