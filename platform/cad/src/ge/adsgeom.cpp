// The list interface's point arithmetic: distance, angle and polar point, as the host computes them.
#include <cmath>

#include "acutads.h"

double acutDistance(const ads_point p1, const ads_point p2) {
  return std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]) +
                   (p2[2] - p1[2]) * (p2[2] - p1[2]));
}

// The angle of the direction from p1 to p2 on the XY plane, from 0 up to 2 pi.
double acutAngle(const ads_point p1, const ads_point p2) {
  const double angle = std::atan2(p2[1] - p1[1], p2[0] - p1[0]);
  return angle < 0.0 ? angle + 2.0 * M_PI : angle;
}

void acutPolar(const ads_point pt, double angle, double dist, ads_point result) {
  result[0] = pt[0] + dist * std::cos(angle);
  result[1] = pt[1] + dist * std::sin(angle);
  result[2] = pt[2];
}
