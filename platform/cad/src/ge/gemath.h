// Numeric helpers shared by the geometry sources: angle constants, angle reduction and curve root finding.
#pragma once

#include <cmath>

#include "gecurv3d.h"

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Parameters closer than this are one parameter.
constexpr double kParamTol = 1e-12;

// The angle brought into [0, 2pi).
inline double acgeAngle0To2Pi(double angle) {
  double a = std::fmod(angle, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}

// Safeguarded Newton on (C(t) - P) . C'(t) = 0 inside [lo, hi], starting from t.
double acgeRefineClosestParam(const AcGeCurve3d& curve, const AcGePoint3d& pnt, double t, double lo, double hi);
