// AcGeInterval: a parameter range of a curve, bounded or unbounded at either end.
#pragma once

#include "gegbl.h"

// Keeps a range as two numbers with a flag for each end, and a number counts only while its flag
// is set. A default object holds 0.0 twice with both flags clear, which means unbounded and not
// the single value 0.
class PF_API AcGeInterval {
 public:
  // An unbounded interval.
  explicit AcGeInterval(double tol = 1e-12);
  AcGeInterval(double lower, double upper, double tol = 1e-12);
  AcGeInterval(bool boundedBelow, double bound, double tol = 1e-12);

  // Returns the stored number whatever the flag says, so ask isBoundedBelow() first.
  double lowerBound() const { return mLower; }
  double upperBound() const { return mUpper; }
  void getBounds(double& lower, double& upper) const {
    lower = mLower;
    upper = mUpper;
  }
  double length() const;
  double tolerance() const { return mTol; }

  AcGeInterval& set(double lower, double upper);
  AcGeInterval& set(bool boundedBelow, double bound);
  AcGeInterval& set();
  // Value and flag change together; the lower end is untouched.
  AcGeInterval& setUpper(double upper) {
    mUpper = upper;
    mBoundedAbove = true;
    return *this;
  }
  AcGeInterval& setLower(double lower) {
    mLower = lower;
    mBoundedBelow = true;
    return *this;
  }
  AcGeInterval& setTolerance(double tol) {
    mTol = tol;
    return *this;
  }

  bool isBounded() const { return mBoundedBelow && mBoundedAbove; }
  bool isBoundedAbove() const { return mBoundedAbove; }
  bool isBoundedBelow() const { return mBoundedBelow; }
  // Not the opposite of isBounded(): a range bounded only below answers false to both.
  bool isUnBounded() const { return !mBoundedBelow && !mBoundedAbove; }
  bool isSingleton() const;
  bool contains(double val) const;
  bool isEqualAtUpper(double val) const;
  bool isEqualAtLower(double val) const;

  bool operator==(const AcGeInterval& other) const;
  bool operator!=(const AcGeInterval& other) const { return !(*this == other); }

 private:
  double mLower = 0.0, mUpper = 0.0, mTol = 1e-12;
  bool mBoundedBelow = false, mBoundedAbove = false;
};
