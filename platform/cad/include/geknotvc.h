// AcGeKnotVector: the ascending knot values of a spline, with the tolerance that tells two knots apart.
#pragma once

#include "gedblar.h"
#include "gegbl.h"
#include "geintarr.h"

class PF_API AcGeKnotVector {
 public:
  // Knots closer than the tolerance count as one knot of higher multiplicity.
  explicit AcGeKnotVector(double tol = 1e-9);
  AcGeKnotVector(int size, const double source[], double tol = 1e-9);
  AcGeKnotVector(const AcGeDoubleArray& dblArray, double tol = 1e-9);

  double& operator[](int i) { return mKnots[i]; }
  double operator[](int i) const { return mKnots[i]; }
  bool isEqualTo(const AcGeKnotVector& other) const;

  double startParam() const;
  double endParam() const;
  // How often the knot at index i (or the value knot) occurs, within the tolerance.
  int multiplicityAt(int i) const;
  int multiplicityAt(double param) const;
  bool isOn(double knot) const;
  // The number of non-empty spans between distinct knots.
  int numIntervals() const;
  void getDistinctKnots(AcGeDoubleArray& knots, AcGeIntArray* multiplicity = nullptr) const;
  bool contains(double param) const;

  AcGeKnotVector& reverse();
  AcGeKnotVector& removeAt(int i) {
    mKnots.removeAt(i);
    return *this;
  }
  AcGeKnotVector& removeSubArray(int startIndex, int endIndex) {
    mKnots.removeSubArray(startIndex, endIndex);
    return *this;
  }
  AcGeKnotVector& insertAt(int i, double u, int multiplicity = 1);
  // Inserts the value after the last knot not greater than it.
  AcGeKnotVector& insert(double u);
  int append(double val) { return mKnots.append(val); }
  AcGeKnotVector& setRange(double lower, double upper);

  double tolerance() const { return mTol; }
  AcGeKnotVector& setTolerance(double tol) {
    mTol = tol;
    return *this;
  }
  int length() const { return mKnots.length(); }
  int logicalLength() const { return mKnots.logicalLength(); }
  bool isEmpty() const { return mKnots.isEmpty(); }
  AcGeKnotVector& setLogicalLength(int n) {
    mKnots.setLogicalLength(n);
    return *this;
  }
  const double* getPtr() const { return mKnots.asArrayPtr(); }
  const double* asArrayPtr() const { return mKnots.asArrayPtr(); }
  const double* begin() const { return mKnots.begin(); }
  const double* end() const { return mKnots.end(); }
  AcGeKnotVector& set(int size, const double source[], double tol = 1e-9);

 private:
  AcGeDoubleArray mKnots;
  double mTol = 1e-9;
};
