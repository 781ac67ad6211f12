// Point arithmetic of the host's utility functions.
#include <cmath>

#include "acutads.h"

double acutDistance(const ads_point p1, const ads_point p2)
{
    return std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]) +
                     (p2[2] - p1[2]) * (p2[2] - p1[2]));
}
