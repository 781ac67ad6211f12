// Where a curve whose parameters run from 0 to end is cut: 0, the given parameters strictly inside, sorted, end.
#pragma once

#include <algorithm>
#include <vector>

#include "gedblar.h"

inline std::vector<double> pfSplitCuts(const AcGeDoubleArray& params, double end) {
  std::vector<double> cuts;
  for (int i = 0; i < params.length(); ++i)
    if (params[i] > 1e-12 && params[i] < end - 1e-12) cuts.push_back(params[i]);
  std::sort(cuts.begin(), cuts.end());
  cuts.insert(cuts.begin(), 0.0);
  cuts.push_back(end);
  return cuts;
}
