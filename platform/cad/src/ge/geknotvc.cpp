// AcGeKnotVector: knot values with multiplicities counted within the knot tolerance.
#include "geknotvc.h"

#include <cmath>

// Keeps a list of knot values together with the tolerance within which two of them count as the
// same. The ends, the distinct knots and the interval count rely on the values being ascending,
// and nothing here sorts them. The editing methods work on the list in place: insert finds the
// place that keeps the order, while insertAt leaves that to the caller.
AcGeKnotVector::AcGeKnotVector(double tol) : mTol(tol) {}

AcGeKnotVector::AcGeKnotVector(int size, const double source[], double tol) { set(size, source, tol); }

AcGeKnotVector::AcGeKnotVector(const AcGeDoubleArray& dblArray, double tol) : mKnots(dblArray), mTol(tol) {}

AcGeKnotVector& AcGeKnotVector::set(int size, const double source[], double tol) {
  mTol = tol;
  mKnots.setLogicalLength(0);
  for (int i = 0; i < size; ++i) mKnots.append(source[i]);
  return *this;
}

bool AcGeKnotVector::isEqualTo(const AcGeKnotVector& other) const {
  if (length() != other.length()) return false;
  for (int i = 0; i < length(); ++i)
    if (std::fabs(mKnots[i] - other.mKnots[i]) > mTol) return false;
  return true;
}

double AcGeKnotVector::startParam() const { return mKnots.isEmpty() ? 0.0 : mKnots.first(); }

double AcGeKnotVector::endParam() const { return mKnots.isEmpty() ? 0.0 : mKnots.last(); }

// Counts by the value found at i, not by position, so each copy of a repeated knot gives the same
// answer; an invalid index gives 0.
int AcGeKnotVector::multiplicityAt(int i) const { return mKnots.isValid(i) ? multiplicityAt(mKnots[i]) : 0; }

int AcGeKnotVector::multiplicityAt(double param) const {
  int count = 0;
  for (double k : mKnots)
    if (std::fabs(k - param) <= mTol) ++count;
  return count;
}

bool AcGeKnotVector::isOn(double knot) const { return multiplicityAt(knot) > 0; }

int AcGeKnotVector::numIntervals() const {
  AcGeDoubleArray distinct;
  getDistinctKnots(distinct);
  return distinct.isEmpty() ? 0 : distinct.length() - 1;
}

// Compares each knot with the first of its group, so a group cannot creep: with tolerance 0.1, the
// knots 0, 0.08, 0.16 give 0 and 0.16. Knots 0 0 0 1 2 2 2 give 0, 1, 2 with multiplicities 3, 1,
// 3, hence two intervals.
void AcGeKnotVector::getDistinctKnots(AcGeDoubleArray& knots, AcGeIntArray* multiplicity) const {
  knots.setLogicalLength(0);
  if (multiplicity) multiplicity->setLogicalLength(0);
  for (double k : mKnots) {
    if (!knots.isEmpty() && std::fabs(k - knots.last()) <= mTol) {
      if (multiplicity) ++multiplicity->last();
      continue;
    }
    knots.append(k);
    if (multiplicity) multiplicity->append(1);
  }
}

bool AcGeKnotVector::contains(double param) const {
  return !mKnots.isEmpty() && param >= startParam() - mTol && param <= endParam() + mTol;
}

AcGeKnotVector& AcGeKnotVector::reverse() {
  // The mirrored knots over the same range.
  const double sum = startParam() + endParam();
  mKnots.reverse();
  // Restores ascending order after the reversal: 0, 0, 1, 3 has the sum 3 and becomes 0, 2, 3, 3.
  for (double& k : mKnots) k = sum - k;
  return *this;
}

AcGeKnotVector& AcGeKnotVector::insertAt(int i, double u, int multiplicity) {
  for (int m = 0; m < multiplicity; ++m) mKnots.insertAt(i, u);
  return *this;
}

// Goes in after any equal knots, so the list stays ascending.
AcGeKnotVector& AcGeKnotVector::insert(double u) {
  int at = 0;
  while (at < mKnots.length() && mKnots[at] <= u) ++at;
  mKnots.insertAt(at, u);
  return *this;
}

// Start and span are read before the loop, which overwrites the first knot. Moving 0, 1, 4 to the
// range 0 to 2 turns 1 into 0.5. An empty or zero-width vector is left as it is, since span is the
// divisor.
AcGeKnotVector& AcGeKnotVector::setRange(double lower, double upper) {
  const double start = startParam(), span = endParam() - start;
  if (span <= 0.0) return *this;
  for (double& k : mKnots) k = lower + (k - start) * (upper - lower) / span;
  return *this;
}
