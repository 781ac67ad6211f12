// AcGeCompositeCurve3d: curves end to end, each covering its own parameter range in turn.
#include "gecomp3d.h"

#include <algorithm>
#include <cmath>

#include "gemath.h"

// Joins a list of curves into one whose parameter starts at 0 and grows by each component's
// interval length. Evaluation turns a global parameter into a component and its local parameter;
// searches go back through localToGlobalParam. The composite owns its components: they enter
// through adopt() and are deleted by clear(). A new composite has none, and then evaluates to the
// origin.
AcGeCompositeCurve3d::AcGeCompositeCurve3d() = default;

AcGeCompositeCurve3d::AcGeCompositeCurve3d(const AcGeVoidPointerArray& curveList) { setCurveList(curveList); }

AcGeCompositeCurve3d::AcGeCompositeCurve3d(const AcGeCurve3dPtrArray& curveList) {
  for (AcGeCurve3d* curve : curveList)
    if (curve) adopt(static_cast<AcGeCurve3d*>(curve->copy()));
}

AcGeCompositeCurve3d::AcGeCompositeCurve3d(const AcGeVoidPointerArray& curveList, const AcGeIntArray& isOwnerOfCurves) {
  for (int i = 0; i < curveList.length(); ++i) {
    AcGeCurve3d* curve = static_cast<AcGeCurve3d*>(curveList[i]);
    if (!curve) continue;
    // A flag list shorter than the curve list means not owned for the rest: with flags {1} and
    // three curves, the first is taken over and the other two are copied.
    const bool owned = i < isOwnerOfCurves.length() && isOwnerOfCurves[i] != 0;
    adopt(owned ? curve : static_cast<AcGeCurve3d*>(curve->copy()));
  }
}

AcGeCompositeCurve3d::AcGeCompositeCurve3d(const AcGeCompositeCurve3d& src) : AcGeCurve3d(src) {
  for (const AcGeCurve3d* curve : src.mCurves) adopt(static_cast<AcGeCurve3d*>(curve->copy()));
}

AcGeCompositeCurve3d& AcGeCompositeCurve3d::operator=(const AcGeCompositeCurve3d& src) {
  if (this != &src) {
    // The copy is made before anything is given up, and after the swap its destructor deletes the
    // old components.
    AcGeCompositeCurve3d copyOfSrc(src);
    std::swap(mCurves, copyOfSrc.mCurves);
  }
  return *this;
}

AcGeCompositeCurve3d::~AcGeCompositeCurve3d() { clear(); }

void AcGeCompositeCurve3d::clear() {
  for (AcGeCurve3d* curve : mCurves) delete curve;
  mCurves.clear();
}

void AcGeCompositeCurve3d::adopt(AcGeCurve3d* curve) { mCurves.push_back(curve); }

bool AcGeCompositeCurve3d::isKindOf(AcGe::EntityId entType) const {
  return entType == AcGe::kCompositeCrv3d || AcGeCurve3d::isKindOf(entType);
}

AcGeCompositeCurve3d& AcGeCompositeCurve3d::setCurveList(const AcGeVoidPointerArray& curveList) {
  clear();
  for (void* item : curveList)
    if (item) adopt(static_cast<AcGeCurve3d*>(static_cast<AcGeCurve3d*>(item)->copy()));
  return *this;
}

// The pointers still belong to the composite, so the caller must not delete them, and they end
// with it.
void AcGeCompositeCurve3d::getCurveList(AcGeVoidPointerArray& curveList) const {
  curveList.setLogicalLength(0);
  for (AcGeCurve3d* curve : mCurves) curveList.append(curve);
}

// With i equal to numCurves() this is the total length, as getInterval uses it. Intervals 0 to 2
// and 5 to 8 start at 0 and 2 and total 5.
double AcGeCompositeCurve3d::componentStart(int i) const {
  double start = 0.0;
  for (int k = 0; k < i; ++k) {
    AcGeInterval interval;
    mCurves[k]->getInterval(interval);
    start += interval.length();
  }
  return start;
}

double AcGeCompositeCurve3d::globalToLocalParam(double param, int& segNum) const {
  segNum = 0;
  if (mCurves.empty()) return param;
  double start = 0.0;
  for (int i = 0; i < numCurves(); ++i) {
    AcGeInterval interval;
    mCurves[i]->getInterval(interval);
    segNum = i;
    // A joint belongs to the earlier component, and the last one also takes what lies beyond the
    // end. With intervals 0 to 2 and 5 to 8, global 2 is local 2 of the first, and global 3 is 5 +
    // (3 - 2) = 6 of the second.
    if (param <= start + interval.length() || i + 1 == numCurves()) return interval.lowerBound() + (param - start);
    start += interval.length();
  }
  return param;
}

double AcGeCompositeCurve3d::localToGlobalParam(double param, int segNum) const {
  if (segNum < 0 || segNum >= numCurves()) return param;
  AcGeInterval interval;
  mCurves[segNum]->getInterval(interval);
  return componentStart(segNum) + (param - interval.lowerBound());
}

AcGeEntity3d& AcGeCompositeCurve3d::transformBy(const AcGeMatrix3d& xfm) {
  for (AcGeCurve3d* curve : mCurves) curve->transformBy(xfm);
  return *this;
}

void AcGeCompositeCurve3d::getInterval(AcGeInterval& intrvl) const { intrvl.set(0.0, componentStart(numCurves())); }

AcGeCurve3d& AcGeCompositeCurve3d::reverseParam() {
  // Both steps are needed: reversing the order alone would leave each component running the old
  // way, and the ends would no longer meet.
  std::reverse(mCurves.begin(), mCurves.end());
  for (AcGeCurve3d* curve : mCurves) curve->reverseParam();
  return *this;
}

AcGePoint3d AcGeCompositeCurve3d::evalPoint(double param) const {
  if (mCurves.empty()) return AcGePoint3d::kOrigin;
  int seg = 0;
  const double local = globalToLocalParam(param, seg);
  return mCurves[seg]->evalPoint(local);
}

AcGePoint3d AcGeCompositeCurve3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(0);
  if (mCurves.empty()) return AcGePoint3d::kOrigin;
  int seg = 0;
  const double local = globalToLocalParam(param, seg);
  // Local and global parameters differ by a shift alone, so the component's derivatives hold for
  // the composite without scaling.
  return mCurves[seg]->evalPoint(local, numDeriv, derivArray);
}

AcGePoint3d AcGeCompositeCurve3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return evalPoint(paramOf(pnt, tol));
}

double AcGeCompositeCurve3d::paramOf(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  double best = 0.0, bestDist = -1.0;
  for (int i = 0; i < numCurves(); ++i) {
    const AcGePoint3d near = mCurves[i]->closestPointTo(pnt, tol);
    const double dist = near.distanceTo(pnt);
    // The strict comparison leaves a tie, such as a point at a joint, with the earlier component.
    if (bestDist < 0.0 || dist < bestDist) {
      bestDist = dist;
      best = localToGlobalParam(mCurves[i]->paramOf(near, tol), i);
    }
  }
  return best;
}

double AcGeCompositeCurve3d::length(double fromParam, double toParam, double tol) const {
  const double lo = std::min(fromParam, toParam), hi = std::max(fromParam, toParam);
  double total = 0.0;
  for (int i = 0; i < numCurves(); ++i) {
    AcGeInterval interval;
    mCurves[i]->getInterval(interval);
    const double start = componentStart(i), end = start + interval.length();
    // The asked range is clipped to each component. With intervals 0 to 2 and 5 to 8, the range 1
    // to 4 measures local 1 to 2 of the first and 5 to 7 of the second.
    const double a = std::max(lo, start), b = std::min(hi, end);
    if (b > a)
      total += mCurves[i]->length(interval.lowerBound() + (a - start), interval.lowerBound() + (b - start), tol);
  }
  return total;
}

// The fourth quarter of one component is the start of the next, so a joint is listed once: lengths
// 2 and 4 give 0, 0.5, 1, 1.5, 2, 3, 4, 5, 6.
void AcGeCompositeCurve3d::getBreakParams(AcGeDoubleArray& params) const {
  params.setLogicalLength(0);
  params.append(0.0);
  for (int i = 0; i < numCurves(); ++i) {
    AcGeInterval interval;
    mCurves[i]->getInterval(interval);
    const double start = componentStart(i);
    // Quarters of each component, so that sampling sees a bending component's shape.
    for (int q = 1; q <= 4; ++q) params.append(start + interval.length() * q / 4.0);
  }
}

AcGeCurve3d* AcGeCompositeCurve3d::restrictedCopy(double from, double to) const {
  AcGeVoidPointerArray pieces;
  AcGeIntArray owned;
  for (int i = 0; i < numCurves(); ++i) {
    AcGeInterval interval;
    mCurves[i]->getInterval(interval);
    const double start = componentStart(i), end = start + interval.length();
    const double a = std::max(from, start), b = std::min(to, end);
    if (b - a <= kParamTol) continue;
    // Cut off what lies before a, then, on the rest, what lies beyond b; a cut piece may be reparametrised.
    AcGeCurve3d* piece = static_cast<AcGeCurve3d*>(mCurves[i]->copy());
    if (a > start + kParamTol) {
      AcGeCurve3d* head = nullptr;
      AcGeCurve3d* rest = nullptr;
      mCurves[i]->getSplitCurves(interval.lowerBound() + (a - start), head, rest);
      delete head;
      delete piece;
      piece = rest;
    }
    if (piece && b < end - kParamTol) {
      AcGeCurve3d* kept = nullptr;
      AcGeCurve3d* tail = nullptr;
      // The cut is looked up by its point, taken from the uncut component, because the rest may
      // count its parameters differently.
      piece->getSplitCurves(piece->paramOf(mCurves[i]->evalPoint(interval.lowerBound() + (b - start))), kept, tail);
      delete tail;
      delete piece;
      piece = kept;
    }
    if (!piece) continue;
    pieces.append(piece);
    // The flag hands the piece over to the new composite, so it is neither copied nor deleted
    // here.
    owned.append(1);
  }
  return new AcGeCompositeCurve3d(pieces, owned);
}
