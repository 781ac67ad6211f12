// What the geometry tests compare with: points coordinate by coordinate, and a vector tolerance.
#pragma once

#include <gtest/gtest.h>

#include "gepnt3d.h"
#include "getol.h"

inline void expectPoint(const AcGePoint3d& expected, const AcGePoint3d& actual, double tol = 1e-9) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

// A tolerance that compares vectors within the given distance.
inline AcGeTol vectorTol(double tol) {
  AcGeTol t;
  t.setEqualVector(tol);
  return t;
}
