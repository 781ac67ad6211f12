// A geometry tolerance of one value for points and vectors, for comparing computed geometry.
#pragma once

#include <getol.h>

inline AcGeTol GeTolerance(double value) {
  AcGeTol tol;
  tol.setEqualPoint(value);
  tol.setEqualVector(value);
  return tol;
}
