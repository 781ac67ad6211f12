// AcGeNurbCurve3d: evaluation with derivatives, knot insertion, restriction, closing, and interpolation through fit
// points.
#include "genurb3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gelnsg3d.h"
#include "gemat3d.h"
#include "gemath.h"

namespace {

// A control point in homogeneous form (weighted coordinates and the weight).
struct Homogeneous {
  // Zero defaults let evalPoint use fresh elements as running sums.
  double x = 0.0, y = 0.0, z = 0.0, w = 0.0;

  Homogeneous() = default;
  // In weighted form a rational curve is an ordinary spline in four coordinates, so blending and
  // differentiation stay linear.
  Homogeneous(const AcGePoint3d& p, double weight) : x(p.x * weight), y(p.y * weight), z(p.z * weight), w(weight) {}
  // alpha 0 gives this point and 1 gives the other. The weight is blended as well, which is what
  // keeps a rational curve's shape.
  Homogeneous blend(const Homogeneous& other, double alpha) const {
    Homogeneous h;
    h.x = (1.0 - alpha) * x + alpha * other.x;
    h.y = (1.0 - alpha) * y + alpha * other.y;
    h.z = (1.0 - alpha) * z + alpha * other.z;
    h.w = (1.0 - alpha) * w + alpha * other.w;
    return h;
  }
  // Returns to ordinary coordinates, which needs a non-zero weight.
  AcGePoint3d point() const { return AcGePoint3d(x / w, y / w, z / w); }
};

// The non-zero basis functions of the span and their derivatives up to order n: ders[k][j] is the k-th derivative of
// basis function span - degree + j.
std::vector<std::vector<double>> basisDerivatives(const AcGeKnotVector& knots, int span, double u, int degree, int n) {
  // n is expected to lie between 0 and degree, and both callers keep to that. The knots read run
  // from span + 1 - degree to span + degree.
  const int p = degree;
  // One table with two uses: ndu[r][j] with r <= j holds basis values of degree j, and ndu[j][r]
  // with r < j holds the knot differences that the derivatives divide by.
  std::vector<std::vector<double>> ndu(p + 1, std::vector<double>(p + 1, 0.0));
  std::vector<double> left(p + 1), right(p + 1);
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      // Repeated knots can make the difference zero; such a quotient counts as 0 by the usual
      // spline convention. For degree 1 on knots 0, 0, 1, 1 at u = 0.25, the difference is 1 and
      // the two functions come out as 0.75 and 0.25.
      const double temp = ndu[j][r] != 0.0 ? ndu[r][j - 1] / ndu[j][r] : 0.0;
      ndu[r][j] = saved + right[r + 1] * temp;
      // Carries the other share of this term into the next function, so each quotient is computed
      // once.
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  std::vector<std::vector<double>> ders(n + 1, std::vector<double>(p + 1, 0.0));
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  // Two rows are enough because order k needs only the coefficients of order k - 1; s1 names the
  // previous row and s2 the current one.
  std::vector<std::vector<double>> a(2, std::vector<double>(p + 1, 0.0));
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= n; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = ndu[pk + 1][rk] != 0.0 ? a[s1][0] / ndu[pk + 1][rk] : 0.0;
        d = a[s2][0] * ndu[rk][pk];
      }
      // j1 and j2 keep the inner loop to functions that exist in the triangle; the two end terms
      // are handled separately before and after it.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = ndu[pk + 1][rk + j] != 0.0 ? (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j] : 0.0;
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = ndu[pk + 1][r] != 0.0 ? -a[s1][k - 1] / ndu[pk + 1][r] : 0.0;
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The loops above leave out the factor p! / (p - k)!. For degree 3 it is 3, 6 and 6 for the
  // first three orders.
  double factor = p;
  for (int k = 1; k <= n; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= factor;
    factor *= p - k;
  }
  return ders;
}

// Solves A x = b for three right-hand sides by Gaussian elimination with partial pivoting.
bool solveDense(std::vector<std::vector<double>> a, std::vector<AcGeVector3d>& rhs) {
  // The matrix is a private copy, while rhs is overwritten with the solution. After a false return
  // rhs may already be partly reduced.
  const int n = int(a.size());
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // An absolute limit on the best available pivot; below it the system is treated as having no
    // unique solution.
    if (std::fabs(a[pivot][col]) < 1e-14) return false;
    std::swap(a[pivot], a[col]);
    // The right-hand side has to move with its row, or the equations would be mismatched.
    std::swap(rhs[pivot], rhs[col]);
    for (int r = col + 1; r < n; ++r) {
      const double f = a[r][col] / a[col][col];
      if (f == 0.0) continue;
      for (int c = col; c < n; ++c) a[r][c] -= f * a[col][c];
      rhs[r] -= rhs[col] * f;
    }
  }
  // Works upwards from the last row, so the unknowns to the right of the diagonal are already
  // solved when they are subtracted.
  for (int r = n - 1; r >= 0; --r) {
    for (int c = r + 1; c < n; ++c) rhs[r] -= rhs[c] * a[r][c];
    rhs[r] /= a[r][r];
  }
  return true;
}

// Multiplying before dividing keeps every intermediate result a whole number: binomial(4, 2) runs
// 1, 3, 6.
double binomial(int n, int k) {
  double result = 1.0;
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}

}  // namespace

AcGeNurbCurve3d::AcGeNurbCurve3d() = default;

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                                 bool isPeriodic) {
  setDefinition(degree, knots, controlPoints, AcGeDoubleArray(), isPeriodic);
}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                                 const AcGeDoubleArray& weights, bool isPeriodic) {
  setDefinition(degree, knots, controlPoints, weights, isPeriodic);
}

// An undefined tangent is passed on as the zero vector, which interpolate reads as a free end. The
// result of the fit is not reported, so unsuitable points leave a default curve.
AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                                 const AcGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                                 const AcGeTol& fitTolerance) {
  setFitData(fitPoints, startTangentDefined ? startTangent : AcGeVector3d::kIdentity,
             endTangentDefined ? endTangent : AcGeVector3d::kIdentity, fitTolerance);
}

AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeTol& fitTolerance) {
  setFitData(3, fitPoints, fitTolerance);
}

// Degree 1 with knots 0, 0, 1, 1 runs from the start point at parameter 0 to the end point at 1.
AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGeLineSeg3d& linSeg) {
  const double knots[4] = {0.0, 0.0, 1.0, 1.0};
  AcGePoint3dArray points;
  points.append(linSeg.startPoint());
  points.append(linSeg.endPoint());
  setDefinition(1, AcGeKnotVector(4, knots), points, AcGeDoubleArray(), false);
}

// Replaces degree, knots, points and weights but leaves fit data alone, so the setFitData methods
// store theirs afterwards.
void AcGeNurbCurve3d::setDefinition(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                                    const AcGeDoubleArray& weights, bool isPeriodic) {
  mDegree = std::max(degree, 1);
  mKnots = knots;
  mControlPoints = controlPoints;
  // Weights whose count does not match the points are dropped, and an empty array stands for all
  // weights being 1.
  mWeights = weights.length() == controlPoints.length() ? weights : AcGeDoubleArray();
  mPeriodic = isPeriodic;
  const int n = controlPoints.length(), p = mDegree;
  // Only a periodic definition with one knot more than points is taken as a single period; any
  // other count is stored as given.
  if (!isPeriodic || knots.length() != n + 1 || n < p) return;
  // One period of knots: wrap the first degree control points and extend the knots by the period on both sides.
  const double period = knots[n] - knots[0];
  // For degree 2 and four points on knots 0 to 4 the period is 4, so -2, -1 go in front and 5, 6
  // behind. That makes 9 knots for 6 points, matching points + degree + 1, and the domain stays 0
  // to 4.
  AcGeKnotVector expanded(knots.tolerance());
  for (int i = p; i >= 1; --i) expanded.append(knots[n - i] - period);
  for (int i = 0; i <= n; ++i) expanded.append(knots[i]);
  for (int i = 1; i <= p; ++i) expanded.append(knots[i] + period);
  mKnots = expanded;
  for (int i = 0; i < p; ++i) {
    mControlPoints.append(controlPoints[i]);
    if (!mWeights.isEmpty()) mWeights.append(weights[i]);
  }
}

bool AcGeNurbCurve3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kNurbCurve3d || entType == AcGe::kSplineEnt3d || AcGeCurve3d::isKindOf(entType);
}

// Stored weights that are all exactly 1 still count as non-rational.
bool AcGeNurbCurve3d::isRational() const {
  for (double w : mWeights)
    if (w != 1.0) return true;
  return false;
}

// The domain starts at knot index degree, the first place where degree + 1 basis functions are
// available. A knot vector too short for that gives 0.
double AcGeNurbCurve3d::startParam() const { return mKnots.length() > mDegree ? mKnots[mDegree] : 0.0; }

// The index is the number of control points, which mirrors startParam from the other end.
double AcGeNurbCurve3d::endParam() const {
  const int n = mControlPoints.length();
  return n < mKnots.length() ? mKnots[n] : 0.0;
}

void AcGeNurbCurve3d::getInterval(AcGeInterval& intrvl) const { intrvl.set(startParam(), endParam()); }

// Returns a span index between the degree and the last control point index. Parameters outside the
// domain get an end span, so evaluation there continues the end polynomial.
int AcGeNurbCurve3d::findSpan(double param) const {
  const int n = mControlPoints.length() - 1, p = mDegree;
  // The half-open test used inside the domain never holds at its end, so this case steps back over
  // repeated knots. With cubic knots 0, 0, 0, 0, 1, 1, 1, 1, parameter 1 gives span 3.
  if (param >= mKnots[n + 1]) {
    int span = n;
    while (span > p && mKnots[span] >= mKnots[span + 1]) --span;
    return span;
  }
  // Steps forward over repeated start knots to a span that has some length.
  if (param <= mKnots[p]) {
    int span = p;
    while (span < n && mKnots[span] >= mKnots[span + 1]) ++span;
    return span;
  }
  int span = p;
  while (span < n && !(param >= mKnots[span] && param < mKnots[span + 1])) ++span;
  return span;
}

AcGePoint3d AcGeNurbCurve3d::evalPoint(double param) const {
  AcGeVector3dArray none;
  return evalPoint(param, 0, none);
}

AcGePoint3d AcGeNurbCurve3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(0);
  const int p = mDegree;
  // If the counts of knots and points do not fit the degree, the first control point or the origin
  // is returned and derivArray stays empty, whatever numDeriv was.
  if (mControlPoints.length() < p + 1 || mKnots.length() != mControlPoints.length() + p + 1)
    return mControlPoints.isEmpty() ? AcGePoint3d::kOrigin : mControlPoints.first();
  const int span = findSpan(param);
  const int nd = std::max(numDeriv, 0);
  // Weighted coordinates have no derivative above the degree, so higher entries of aw stay zero.
  // The quotient of a rational curve can still have one, which is why the later loop runs to nd.
  const auto ders = basisDerivatives(mKnots, span, param, p, std::min(nd, p));
  // Derivatives of the weighted coordinates and of the weight.
  std::vector<Homogeneous> aw(nd + 1);
  for (int k = 0; k <= std::min(nd, p); ++k)
    for (int j = 0; j <= p; ++j) {
      const Homogeneous cp(mControlPoints[span - p + j], weightAt(span - p + j));
      aw[k].x += ders[k][j] * cp.x;
      aw[k].y += ders[k][j] * cp.y;
      aw[k].z += ders[k][j] * cp.z;
      aw[k].w += ders[k][j] * cp.w;
    }
  // The rational derivatives: C(k) = (A(k) - sum binom(k, i) w(i) C(k - i)) / w.
  std::vector<AcGeVector3d> c(nd + 1);
  // Ascending order matters because each derivative uses the lower ones. For k = 2 this is (A2 - 2
  // w1 C1 - w2 C0) / w0.
  for (int k = 0; k <= nd; ++k) {
    AcGeVector3d v(aw[k].x, aw[k].y, aw[k].z);
    for (int i = 1; i <= k; ++i) v -= c[k - i] * (binomial(k, i) * aw[i].w);
    c[k] = v / aw[0].w;
  }
  for (int k = 1; k <= nd; ++k) derivArray.append(c[k]);
  return AcGePoint3d::kOrigin + c[0];
}

// The period is the length of the domain, and the argument is left untouched for a non-periodic
// curve.
bool AcGeNurbCurve3d::isPeriodic(double& period) const {
  if (!mPeriodic) return false;
  period = endParam() - startParam();
  return true;
}

// Moving the control points moves the curve for an affine map, so knots and weights stay as they
// are.
AcGeEntity3d& AcGeNurbCurve3d::transformBy(const AcGeMatrix3d& xfm) {
  for (AcGePoint3d& p : mControlPoints) p.transformBy(xfm);
  for (AcGePoint3d& p : mFitPoints) p.transformBy(xfm);
  mStartTangent.transformBy(xfm);
  mEndTangent.transformBy(xfm);
  return *this;
}

// Points, weights and fit points must turn round together with the knots. The end tangents trade
// places and change sign because travel now runs the other way.
AcGeCurve3d& AcGeNurbCurve3d::reverseParam() {
  mKnots.reverse();
  mControlPoints.reverse();
  mWeights.reverse();
  mFitPoints.reverse();
  std::swap(mStartTangent, mEndTangent);
  mStartTangent.negate();
  mEndTangent.negate();
  return *this;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::setControlPointAt(int idx, const AcGePoint3d& pnt) {
  mControlPoints[idx] = pnt;
  return *this;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::setWeightAt(int idx, double val) {
  // An empty array means unit weights, so it is filled with ones before a single weight can be
  // set.
  if (mWeights.isEmpty()) {
    mWeights.setLogicalLength(mControlPoints.length());
    mWeights.setAll(1.0);
  }
  mWeights[idx] = val;
  return *this;
}

void AcGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                                        AcGePoint3dArray& controlPoints, AcGeDoubleArray& weights) const {
  degree = mDegree;
  rational = isRational();
  periodic = mPeriodic;
  knots = mKnots;
  controlPoints = mControlPoints;
  // Weights that are all 1 are returned as an empty array, in agreement with the rational flag.
  weights = rational ? mWeights : AcGeDoubleArray();
}

bool AcGeNurbCurve3d::getFitPointAt(int index, AcGePoint3d& point) const {
  if (!mFitPoints.isValid(index)) return false;
  point = mFitPoints[index];
  return true;
}

bool AcGeNurbCurve3d::getFitTolerance(AcGeTol& fitTolerance) const {
  if (!hasFitData()) return false;
  fitTolerance = mFitTol;
  return true;
}

bool AcGeNurbCurve3d::getFitTangents(AcGeVector3d& startTangent, AcGeVector3d& endTangent) const {
  // One zero tangent beside a non-zero one is still returned and marks that end as free.
  if (!hasFitData() || (mStartTangent.isZeroLength() && mEndTangent.isZeroLength())) return false;
  startTangent = mStartTangent;
  endTangent = mEndTangent;
  return true;
}

bool AcGeNurbCurve3d::getFitData(AcGePoint3dArray& fitPoints, AcGeTol& fitTolerance, bool& tangentsExist,
                                 AcGeVector3d& startTangent, AcGeVector3d& endTangent) const {
  if (!hasFitData()) return false;
  fitPoints = mFitPoints;
  fitTolerance = mFitTol;
  // When no tangents exist, both tangent outputs keep the caller's values.
  tangentsExist = getFitTangents(startTangent, endTangent);
  return true;
}

bool AcGeNurbCurve3d::setFitData(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                                 const AcGeVector3d& endTangent, const AcGeTol& fitTol) {
  // Interpolation comes first, so points that cannot be fitted leave both the curve and its
  // earlier fit data as they were.
  if (!interpolate(3, fitPoints, startTangent, endTangent)) return false;
  mFitPoints = fitPoints;
  mFitTol = fitTol;
  mStartTangent = startTangent;
  mEndTangent = endTangent;
  return true;
}

bool AcGeNurbCurve3d::setFitData(int degree, const AcGePoint3dArray& fitPoints, const AcGeTol& fitTol) {
  if (!interpolate(degree, fitPoints, AcGeVector3d::kIdentity, AcGeVector3d::kIdentity)) return false;
  mFitPoints = fitPoints;
  mFitTol = fitTol;
  // Clears tangents from an earlier fit, which this curve no longer follows.
  mStartTangent = mEndTangent = AcGeVector3d::kIdentity;
  return true;
}

// Drops only the record of the fit; knots and control points, and so the shape, remain.
bool AcGeNurbCurve3d::purgeFitData() {
  if (!hasFitData()) return false;
  mFitPoints.setLogicalLength(0);
  mStartTangent = mEndTangent = AcGeVector3d::kIdentity;
  return true;
}

bool AcGeNurbCurve3d::interpolate(int degree, const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                                  const AcGeVector3d& endTangent) {
  // Chord-length parameters, in drawing units as the host's splines keep them; tangents are unit derivatives then.
  const int m = fitPoints.length();
  // Each parameter is the distance travelled along the chords: points 3 and then 4 apart get 0, 3
  // and 7.
  std::vector<double> params{0.0};
  for (int i = 1; i < m; ++i) params.push_back(params.back() + fitPoints[i].distanceTo(fitPoints[i - 1]));
  if (m < 2 || params.back() <= 0.0) return false;
  for (int i = 1; i < m; ++i)
    if (params[i] <= params[i - 1]) return false;  // repeated neighbouring points give no parameters

  const bool hasStart = !startTangent.isZeroLength(), hasEnd = !endTangent.isZeroLength();
  // Every fit point and every given tangent is one equation, and each equation needs one control
  // point.
  const int count = m + (hasStart ? 1 : 0) + (hasEnd ? 1 : 0);
  // Few conditions lower the degree: two points alone give a straight line, while two points with
  // both tangents allow a cubic.
  const int p = std::max(1, std::min(degree, count - 1));
  // Averaged knots over the parameters, an end parameter repeated where a tangent adds a condition.
  std::vector<double> averaged;
  if (hasStart) averaged.push_back(params.front());
  averaged.insert(averaged.end(), params.begin(), params.end());
  if (hasEnd) averaged.push_back(params.back());
  AcGeKnotVector knots;
  for (int i = 0; i <= p; ++i) knots.append(params.front());
  for (int j = 1; j <= count - p - 1; ++j) {
    // Averaging p consecutive parameters places the knots where the data lies, which keeps the
    // equations solvable. Five points at 0, 1, 2, 3, 4 with degree 3 have one inner knot, (1 + 2 +
    // 3) / 3 = 2.
    double sum = 0.0;
    for (int i = j; i < j + p; ++i) sum += averaged[i];
    knots.append(sum / p);
  }
  for (int i = 0; i <= p; ++i) knots.append(params.back());

  // A helper curve that exists so findSpan can be called before the control points are known; only
  // the number of placeholders matters.
  AcGeNurbCurve3d shape;
  AcGePoint3dArray placeholders;
  placeholders.setLogicalLength(count);
  shape.setDefinition(p, knots, placeholders, AcGeDoubleArray(), false);
  std::vector<std::vector<double>> rows;
  std::vector<AcGeVector3d> rhs;
  auto addRow = [&](double u, int derivOrder, const AcGeVector3d& value) {
    const int span = shape.findSpan(u);
    const auto ders = basisDerivatives(knots, span, u, p, derivOrder);
    // Only the p + 1 basis functions of the span are non-zero at u; the other coefficients stay 0.
    std::vector<double> row(count, 0.0);
    for (int j = 0; j <= p; ++j) row[span - p + j] = ders[derivOrder][j];
    rows.push_back(row);
    rhs.push_back(value);
  };
  // The rows follow the parameters, with each tangent equation beside its end point, so the
  // non-zero entries stay near the diagonal.
  addRow(params.front(), 0, fitPoints[0].asVector());
  // Only the direction of the tangent counts, since it is normalised first.
  if (hasStart) addRow(params.front(), 1, startTangent.normal());
  for (int i = 1; i + 1 < m; ++i) addRow(params[i], 0, fitPoints[i].asVector());
  if (hasEnd) addRow(params.back(), 1, endTangent.normal());
  addRow(params.back(), 0, fitPoints[m - 1].asVector());
  // The curve itself has not been changed yet, so a failure here leaves it intact.
  if (!solveDense(rows, rhs)) return false;

  AcGePoint3dArray controlPoints;
  // solveDense has replaced the right-hand sides with the control points, still in vector form.
  for (const AcGeVector3d& v : rhs) controlPoints.append(AcGePoint3d::kOrigin + v);
  setDefinition(p, knots, controlPoints, AcGeDoubleArray(), false);
  return true;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::insertKnot(double newKnot) {
  // Boehm's insertion on the homogeneous control points.
  const int p = mDegree;
  if (mKnots.length() != mControlPoints.length() + p + 1 || newKnot < startParam() || newKnot > endParam())
    return *this;
  const int k = findSpan(newKnot);
  AcGePoint3dArray points;
  AcGeDoubleArray weights;
  const bool rational = !mWeights.isEmpty();
  // Runs one past the old count. Points up to k - p are copied, those from k + 1 on are the old
  // ones shifted by one, and the p between them are blends of neighbours.
  for (int i = 0; i <= mControlPoints.length(); ++i) {
    Homogeneous h;
    if (i <= k - p)
      h = Homogeneous(mControlPoints[i], weightAt(i));
    else if (i >= k + 1)
      h = Homogeneous(mControlPoints[i - 1], weightAt(i - 1));
    else {
      const double denom = mKnots[i + p] - mKnots[i];
      // For degree 1 on knots 0, 0, 1, 1, inserting 0.25 gives alpha 0.25, so the new point lies a
      // quarter of the way along the segment.
      const double alpha = denom != 0.0 ? (newKnot - mKnots[i]) / denom : 0.0;
      const Homogeneous before(mControlPoints[i - 1], weightAt(i - 1)), after(mControlPoints[i], weightAt(i));
      h = before.blend(after, alpha);
    }
    points.append(h.point());
    weights.append(h.w);
  }
  AcGeKnotVector knots = mKnots;
  // Position k + 1 keeps the knots ascending, also when the new value equals a knot already there.
  knots.insertAt(k + 1, newKnot);
  mKnots = knots;
  mControlPoints = points;
  mWeights = rational ? weights : AcGeDoubleArray();
  return *this;
}

AcGeNurbCurve3d AcGeNurbCurve3d::clampedPart(double from, double to) const {
  // Knots are inserted into a copy, so the curve itself stays as it is. Both cuts have to lie in
  // the domain, where insertKnot accepts them.
  AcGeNurbCurve3d work(*this);
  // The fit points describe the whole curve and would not match a part of it.
  work.purgeFitData();
  const int p = mDegree;
  const double tol = mKnots.tolerance();
  // Snap the cut parameters to knots they nearly equal, then raise them to multiplicity p.
  for (double* cut : {&from, &to})
    for (double k : work.mKnots)
      if (std::fabs(k - *cut) <= tol) *cut = k;
  while (work.mKnots.multiplicityAt(from) < p) work.insertKnot(from);
  while (work.mKnots.multiplicityAt(to) < p) work.insertKnot(to);
  // The exact comparisons below work because each cut has been snapped to a knot or inserted as
  // one.
  int lastAtFrom = -1, firstAtTo = work.mKnots.length();
  for (int i = 0; i < work.mKnots.length(); ++i) {
    if (work.mKnots[i] == from) lastAtFrom = i;
    if (work.mKnots[i] == to && firstAtTo == work.mKnots.length()) firstAtTo = i;
  }
  AcGeKnotVector knots(mKnots.tolerance());
  AcGePoint3dArray points;
  AcGeDoubleArray weights;
  for (int i = 0; i <= p; ++i) knots.append(from);
  for (int i = lastAtFrom + 1; i < firstAtTo; ++i) knots.append(work.mKnots[i]);
  for (int i = 0; i <= p; ++i) knots.append(to);
  // At a knot of multiplicity p the curve passes through a control point, and these bounds pick
  // the two for the cuts. Cutting a cubic on 0, 0, 0, 0, 1, 1, 1, 1 from 0 to 0.5 gives lastAtFrom
  // 3 and firstAtTo 4, hence points 0 to 3 and 8 knots.
  for (int i = lastAtFrom - p; i <= firstAtTo - 1; ++i) {
    points.append(work.mControlPoints[i]);
    weights.append(work.weightAt(i));
  }
  AcGeNurbCurve3d part;
  part.setDefinition(p, knots, points, work.mWeights.isEmpty() ? AcGeDoubleArray() : weights, false);
  return part;
}

// The copy is allocated with new, so the caller has to delete it.
AcGeCurve3d* AcGeNurbCurve3d::restrictedCopy(double from, double to) const {
  return new AcGeNurbCurve3d(clampedPart(from, to));
}

// Cuts out the whole domain as a clamped curve, which keeps the shape but drops the fit data.
AcGeNurbCurve3d& AcGeNurbCurve3d::makeNonPeriodic() {
  if (mPeriodic) *this = clampedPart(startParam(), endParam());
  return *this;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::makeClosed() {
  if (isClosed() || mControlPoints.length() < 2) return *this;
  // Clamping puts the first and last control points on the curve's ends, which the joining segment
  // relies on.
  AcGeNurbCurve3d closed = clampedPart(startParam(), endParam());
  const int p = mDegree;
  const AcGePoint3d last = closed.mControlPoints.last(), first = closed.mControlPoints.first();
  const double end = closed.endParam();
  // The new span is as long as the gap or the old domain, whichever is greater. A domain of 0 to
  // 10 with a gap of 4 ends at 20, with a gap of 15 at 25.
  const double newEnd = end + std::max(last.distanceTo(first), end - closed.startParam());
  // Leave the end knot at multiplicity p (the curve still passes through the old end point), then a straight span.
  closed.mKnots.removeAt(closed.mKnots.length() - 1);
  // One knot removed and p + 1 added is a gain of p, matching the p control points appended below.
  for (int i = 0; i <= p; ++i) closed.mKnots.append(newEnd);
  for (int i = 1; i <= p; ++i) {
    // Evenly spaced points make the added piece a straight line at any degree; for a cubic they
    // sit at one third, two thirds and the start point.
    closed.mControlPoints.append(last + (first - last) * (double(i) / p));
    if (!closed.mWeights.isEmpty()) closed.mWeights.append(1.0);
  }
  // clampedPart dropped the fit data, so points and tolerance are copied back before this curve is
  // overwritten.
  closed.mFitPoints = mFitPoints;
  closed.mFitTol = mFitTol;
  *this = closed;
  return *this;
}

// Lists the domain ends and the distinct knots strictly between them, so no end appears twice. The
// extra knots of a periodic curve fall outside: knots -2 to 6 with domain 0 to 4 give 0, 1, 2, 3,
// 4.
void AcGeNurbCurve3d::getBreakParams(AcGeDoubleArray& params) const {
  params.setLogicalLength(0);
  const double lo = startParam(), hi = endParam();
  params.append(lo);
  AcGeDoubleArray distinct;
  mKnots.getDistinctKnots(distinct);
  for (double k : distinct)
    if (k > lo && k < hi) params.append(k);
  params.append(hi);
}
