// AcGeTol: the two tolerances of the geometry library, for comparing points and for comparing vectors.
#pragma once

#include "pfapi.h"

class PF_API AcGeTol {
 public:
  AcGeTol() = default;

  double equalPoint() const { return mEqualPoint; }
  double equalVector() const { return mEqualVector; }
  void setEqualPoint(double tol) { mEqualPoint = tol; }
  void setEqualVector(double tol) { mEqualVector = tol; }

 private:
  double mEqualPoint = 1e-10;
  double mEqualVector = 1e-10;
};
