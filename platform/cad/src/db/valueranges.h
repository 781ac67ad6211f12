// The values a drawing can hold where a kind has a fixed list or range: lineweights and merge styles.
#pragma once

#include <algorithm>
#include <iterator>

#include "acdb.h"

// The host's fixed list of lineweights, with by layer, by block and the default.
inline bool pfIsLineWeight(int weight) {
  static const int kWeights[] = {AcDb::kLnWtByLwDefault,
                                 AcDb::kLnWtByBlock,
                                 AcDb::kLnWtByLayer,
                                 0,
                                 5,
                                 9,
                                 13,
                                 15,
                                 18,
                                 20,
                                 25,
                                 30,
                                 35,
                                 40,
                                 50,
                                 53,
                                 60,
                                 70,
                                 80,
                                 90,
                                 100,
                                 106,
                                 120,
                                 140,
                                 158,
                                 200,
                                 211};
  return std::find(std::begin(kWeights), std::end(kWeights), weight) != std::end(kWeights);
}

inline bool pfIsMergeStyle(int style) { return style >= AcDb::kDrcNotApplicable && style <= AcDb::kDrcUnmangleName; }
