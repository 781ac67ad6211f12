// AcGeCurve3d: the numeric answers every curve shares (closest point, length, walking a length, sampling, splitting).
#include "gecurv3d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "gemath.h"
#include "geponc3d.h"

namespace {

// Five-point Gauss-Legendre nodes and weights on [-1, 1].
const double kGaussNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
// Each weight belongs to the node at the same index, so the two arrays must keep the same order.
// The weights add up to 2, the length of [-1, 1].
const double kGaussWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                 0.2369268850561891};

// Maps the nodes from [-1, 1] onto [a, b] and scales the sum by half the width. For f = 1 on [0,
// 4], half is 2, the weights sum to 2 and the result is 4. The rule is exact for polynomials up to
// degree 9.
double gauss(const std::function<double(double)>& f, double a, double b) {
  const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
  double sum = 0.0;
  for (int i = 0; i < 5; ++i) sum += kGaussWeights[i] * f(mid + half * kGaussNodes[i]);
  return sum * half;
}

// Takes the caller's one-panel estimate in whole and compares it with the sum over two halves; if
// they disagree, each half recurses with half the tolerance. The half estimates are passed down as
// the next whole, so no panel is integrated twice. At depth 0 the finer sum is accepted whatever
// the difference.
double adaptiveGauss(const std::function<double(double)>& f, double a, double b, double whole, double tol, int depth) {
  const double mid = 0.5 * (a + b);
  const double left = gauss(f, a, mid), right = gauss(f, mid, b);
  if (depth <= 0 || std::fabs(left + right - whole) <= tol) return left + right;
  return adaptiveGauss(f, a, mid, left, tol * 0.5, depth - 1) + adaptiveGauss(f, mid, b, right, tol * 0.5, depth - 1);
}

}  // namespace

bool AcGeCurve3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kCurve3d || AcGeEntity3d::isKindOf(entType);
}

// An unbounded side leaves its point argument untouched, so check the interval before using start
// or end.
void AcGeCurve3d::getInterval(AcGeInterval& intrvl, AcGePoint3d& start, AcGePoint3d& end) const {
  getInterval(intrvl);
  if (intrvl.isBoundedBelow()) start = evalPoint(intrvl.lowerBound());
  if (intrvl.isBoundedAbove()) end = evalPoint(intrvl.upperBound());
}

// The default is a single span from end to end. A curve with corners or vertices inside its range
// needs more breaks, since closestParam, length and the adaptive sampling all treat one span as
// one smooth piece.
void AcGeCurve3d::getBreakParams(AcGeDoubleArray& params) const {
  AcGeInterval interval;
  getInterval(interval);
  params.setLogicalLength(0);
  params.append(interval.lowerBound());
  params.append(interval.upperBound());
}

// A curve type without its own version yields no pieces, so getSplitCurves hands back null
// pointers for it.
AcGeCurve3d* AcGeCurve3d::restrictedCopy(double, double) const { return nullptr; }

// Samples every span, then refines around each local minimum of the sampled distances, because a
// curve can have several near points and a single Newton start could settle on the wrong one.
double AcGeCurve3d::closestParam(const AcGePoint3d& pnt) const {
  AcGeDoubleArray breaks;
  getBreakParams(breaks);
  std::vector<double> samples;
  for (int span = 0; span + 1 < breaks.length(); ++span) {
    const int count = samplesPerSpan();
    // Stops short of the span's end, which is the next span's first sample; only the last break is
    // added separately. Breaks 0, 1, 2 with 4 samples per span give 0, 0.25 up to 1.75, then 2.
    for (int j = 0; j < count; ++j) samples.push_back(breaks[span] + (breaks[span + 1] - breaks[span]) * j / count);
  }
  samples.push_back(breaks.last());

  auto distSqrd = [&](double t) { return (evalPoint(t) - pnt).lengthSqrd(); };
  std::vector<double> dist(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) dist[i] = distSqrd(samples[i]);

  double best = samples[0], bestDist = dist[0];
  for (size_t i = 0; i < samples.size(); ++i) {
    // Ties count as minima, so a flat run of equal distances is still examined. The neighbouring
    // samples then bracket the refinement, cut off at either end of the curve.
    const bool localMin = (i == 0 || dist[i] <= dist[i - 1]) && (i + 1 == samples.size() || dist[i] <= dist[i + 1]);
    if (!localMin) continue;
    const double lo = samples[i == 0 ? 0 : i - 1], hi = samples[std::min(i + 1, samples.size() - 1)];
    const double t = acgeRefineClosestParam(*this, pnt, samples[i], lo, hi);
    const double d = distSqrd(t);
    if (d < bestDist) {
      best = t;
      bestDist = d;
    }
    // The sample itself also competes, so the answer is never farther away than the best sample,
    // even if the refinement ends at a worse parameter.
    if (dist[i] < bestDist) {
      best = samples[i];
      bestDist = dist[i];
    }
  }
  return best;
}

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol&) const {
  return evalPoint(closestParam(pnt));
}

void AcGeCurve3d::getClosestPointTo(const AcGePoint3d& pnt, AcGePointOnCurve3d& pntOnCrv, const AcGeTol& tol) const {
  pntOnCrv.setCurve(*this);
  pntOnCrv.setParameter(paramOf(pnt, tol));
}

double AcGeCurve3d::distanceTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return closestPointTo(pnt, tol).distanceTo(pnt);
}

double AcGeCurve3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const { return closestParam(pnt); }

bool AcGeCurve3d::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return distanceTo(pnt, tol) <= tol.equalPoint();
}

// param is written only when the point lies on the curve.
bool AcGeCurve3d::isOn(const AcGePoint3d& pnt, double& param, const AcGeTol& tol) const {
  if (!isOn(pnt, tol)) return false;
  param = paramOf(pnt, tol);
  return true;
}

bool AcGeCurve3d::isOn(double param, const AcGeTol& tol) const {
  AcGeInterval interval;
  getInterval(interval);
  return (!interval.isBoundedBelow() || param >= interval.lowerBound() - tol.equalPoint()) &&
         (!interval.isBoundedAbove() || param <= interval.upperBound() + tol.equalPoint());
}

// Integrates the speed, the length of the first derivative. The parameters are sorted first, so
// the result is not negative whichever way round they come.
double AcGeCurve3d::length(double fromParam, double toParam, double tol) const {
  const double lo = std::min(fromParam, toParam), hi = std::max(fromParam, toParam);
  auto speed = [this](double t) {
    AcGeVector3dArray derivs;
    evalPoint(t, 1, derivs);
    return derivs[0].length();
  };
  AcGeDoubleArray breaks;
  getBreakParams(breaks);
  // Cutting at the breaks keeps corners out of the integration panels. The breaks are taken in the
  // order given, so getBreakParams must return them ascending.
  std::vector<double> cuts{lo};
  for (double b : breaks)
    if (b > lo && b < hi) cuts.push_back(b);
  cuts.push_back(hi);
  const double tolerance = std::max(tol, 1e-12);
  double total = 0.0;
  for (size_t i = 0; i + 1 < cuts.size(); ++i)
    total += adaptiveGauss(speed, cuts[i], cuts[i + 1], gauss(speed, cuts[i], cuts[i + 1]), tolerance, 24);
  return total;
}

// Finds the parameter by Newton steps on the walked length, held inside a bracket from lo, where
// too little has been walked, to hi, where enough has. Walking backwards, lo is numerically above
// hi, hence the factor dir in the comparisons.
double AcGeCurve3d::paramAtLength(double datumParam, double length, bool posParamDir, double tol) const {
  const double dir = posParamDir ? 1.0 : -1.0;
  AcGeInterval interval;
  getInterval(interval);
  AcGeVector3dArray derivs;
  evalPoint(datumParam, 1, derivs);
  const double startSpeed = derivs[0].length();
  // With zero speed on a curve that is not bounded at both ends, the estimate of the far end below
  // could divide by zero.
  if (length <= 0.0 || (startSpeed == 0.0 && !interval.isBounded())) return datumParam;

  double lo = datumParam;
  double hi;
  if (posParamDir && interval.isBoundedAbove())
    hi = interval.upperBound();
  else if (!posParamDir && interval.isBoundedBelow())
    hi = interval.lowerBound();
  else
    hi = datumParam + dir * (2.0 * length / startSpeed + 1.0);
  // The curve ends before the length is used up, so the answer stops at its end. The parameter
  // named length hides the method, hence this->.
  if (this->length(datumParam, hi, tol) <= length) return hi;

  // First guess as if the speed were constant. A tiny speed gives a huge guess, which the bracket
  // test in the loop replaces by the midpoint.
  double t = datumParam + dir * length / std::max(startSpeed, 1e-300);
  for (int iter = 0; iter < 100; ++iter) {
    if (!((t - lo) * dir > 0.0 && (hi - t) * dir > 0.0)) t = 0.5 * (lo + hi);
    // Measured ten times finer than tol, so that integration error does not decide the test that
    // follows.
    const double walked = this->length(datumParam, t, tol * 0.1);
    if (std::fabs(walked - length) <= tol) break;
    (walked < length ? lo : hi) = t;
    // The walked length grows at the rate of the speed: with 10 wanted, 8 walked and a speed of 4,
    // the step is 0.5.
    evalPoint(t, 1, derivs);
    const double speed = derivs[0].length();
    t = speed > 0.0 ? t + dir * (length - walked) / speed : 0.5 * (lo + hi);
  }
  return t;
}

bool AcGeCurve3d::isClosed(const AcGeTol& tol) const {
  AcGeInterval interval;
  getInterval(interval);
  if (!interval.isBounded()) return false;
  return evalPoint(interval.lowerBound()).isEqualTo(evalPoint(interval.upperBound()), tol);
}

// Any closed curve counts as periodic, with its whole interval as the period; period stays
// untouched otherwise.
bool AcGeCurve3d::isPeriodic(double& period) const {
  if (!isClosed()) return false;
  AcGeInterval interval;
  getInterval(interval);
  period = interval.length();
  return true;
}

bool AcGeCurve3d::hasStartPoint(AcGePoint3d& startPnt) const {
  AcGeInterval interval;
  getInterval(interval);
  if (!interval.isBoundedBelow()) return false;
  startPnt = evalPoint(interval.lowerBound());
  return true;
}

bool AcGeCurve3d::hasEndPoint(AcGePoint3d& endPnt) const {
  AcGeInterval interval;
  getInterval(interval);
  if (!interval.isBoundedAbove()) return false;
  endPnt = evalPoint(interval.upperBound());
  return true;
}

// Spaces the points evenly in parameter, not in distance, with both ends included: 5 points on [0,
// 10] fall at 0, 2.5, 5, 7.5 and 10. One point means the start alone, which also avoids dividing
// by zero.
void AcGeCurve3d::getSamplePoints(int numSample, AcGePoint3dArray& pointArray) const {
  pointArray.setLogicalLength(0);
  AcGeInterval interval;
  getInterval(interval);
  if (numSample <= 0 || !interval.isBounded()) return;
  if (numSample == 1) {
    pointArray.append(evalPoint(interval.lowerBound()));
    return;
  }
  for (int i = 0; i < numSample; ++i)
    pointArray.append(evalPoint(interval.lowerBound() + interval.length() * i / (numSample - 1)));
}

void AcGeCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& pointArray,
                                  AcGeDoubleArray& paramArray) const {
  pointArray.setLogicalLength(0);
  paramArray.setLogicalLength(0);
  const double eps = std::max(approxEps, 1e-9);
  // Halves a piece until its middle lies within eps of the chord or the depth runs out. Only the
  // end b is stored, so neighbouring pieces do not repeat their joint; the very first point is
  // therefore added before any call.
  std::function<void(double, double, int)> refine = [&](double a, double b, int depth) {
    const double mid = 0.5 * (a + b);
    const AcGePoint3d pa = evalPoint(a), pb = evalPoint(b), pm = evalPoint(mid);
    const AcGeVector3d chord = pb - pa;
    const double chordLen = chord.length();
    // The cross product over the chord length is the middle's distance from the chord line: for a
    // chord of 4 with the middle 1 above it, 4 / 4 = 1. Without a chord, the distance from the
    // start serves instead.
    const double sag = chordLen > 0.0 ? (pm - pa).crossProduct(chord).length() / chordLen : pm.distanceTo(pa);
    if (depth > 0 && sag > eps) {
      refine(a, mid, depth - 1);
      refine(mid, b, depth - 1);
      return;
    }
    pointArray.append(pb);
    paramArray.append(b);
  };
  AcGeDoubleArray breaks;
  getBreakParams(breaks);
  std::vector<double> cuts{fromParam};
  for (double b : breaks)
    if ((b - fromParam) * (toParam - b) > 0.0) cuts.push_back(b);
  cuts.push_back(toParam);
  if (toParam < fromParam)
    std::sort(cuts.begin() + 1, cuts.end() - 1, std::greater<double>());
  else
    std::sort(cuts.begin() + 1, cuts.end() - 1);
  pointArray.append(evalPoint(fromParam));
  paramArray.append(fromParam);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    // Four quarters at least, so that a span bending back on itself is not taken for a straight one.
    for (int q = 0; q < 4; ++q)
      refine(cuts[i] + (cuts[i + 1] - cuts[i]) * q / 4, cuts[i] + (cuts[i + 1] - cuts[i]) * (q + 1) / 4, 16);
  }
}

// The caller owns the pieces. A parameter within kParamTol of an end, or beyond it, leaves the
// piece on that side null and makes the other the whole curve.
void AcGeCurve3d::getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const {
  piece1 = piece2 = nullptr;
  AcGeInterval interval;
  getInterval(interval);
  if (!interval.isBounded()) return;
  const double lo = interval.lowerBound(), hi = interval.upperBound();
  if (param > lo + kParamTol) piece1 = restrictedCopy(lo, std::min(param, hi));
  if (param < hi - kParamTol) piece2 = restrictedCopy(std::max(param, lo), hi);
}

// Looks for the parameter where the offset from pnt is perpendicular to the tangent. slope returns
// half the derivative of the squared distance and, through dslope, half the second derivative; lo
// and hi must enclose t.
double acgeRefineClosestParam(const AcGeCurve3d& curve, const AcGePoint3d& pnt, double t, double lo, double hi) {
  AcGeVector3dArray derivs;
  auto slope = [&](double s, double& dslope) {
    const AcGePoint3d p = curve.evalPoint(s, 2, derivs);
    const AcGeVector3d offset = p - pnt;
    dslope = derivs[0].lengthSqrd() + offset.dotProduct(derivs[1]);
    return offset.dotProduct(derivs[0]);
  };
  for (int iter = 0; iter < 60 && hi - lo > kParamTol * (1.0 + std::fabs(t)); ++iter) {
    double dslope = 0.0;
    const double g = slope(t, dslope);
    if (g == 0.0) break;
    // The distance falls towards the side where the slope is negative.
    (g > 0.0 ? hi : lo) = t;
    // A Newton step is trusted only where the distance curves upwards and the step stays inside
    // the bracket; otherwise the bracket is halved. With t = 1, g = 2 and dslope = 8, next is
    // 0.75.
    const double next = dslope > 0.0 ? t - g / dslope : 0.5 * (lo + hi);
    if (std::fabs(next - t) <= 1e-15 * (1.0 + std::fabs(t))) break;
    t = next > lo && next < hi ? next : 0.5 * (lo + hi);
  }
  return t;
}
