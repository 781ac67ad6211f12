// CValmoEnt entity properties: lineweights between millimetres and the host's lineweight codes.
#include "ValmoEnt.h"

namespace {

// Each row: the largest width in millimetres that still rounds to the code.
struct LineWeightStep {
  double dUpTo;
  // When true, a width equal to dUpTo still belongs to this row; when false it falls to the next,
  // so -0.99 itself gives kLnWt000.
  bool bInclusive;
  AcDb::LineWeight code;
};

// The rows must stay in ascending order of dUpTo, because the lookup takes the first one that
// fits. The first three sit just above -3, -2 and -1, so those special values survive small
// floating-point errors.
const LineWeightStep kSteps[] = {
    {-2.99, true, AcDb::kLnWtByLwDefault}, {-1.99, true, AcDb::kLnWtByBlock}, {-0.99, false, AcDb::kLnWtByLayer},
    {0.00001, false, AcDb::kLnWt000},      {0.05, true, AcDb::kLnWt005},      {0.09, true, AcDb::kLnWt009},
    {0.13, true, AcDb::kLnWt013},          {0.15, true, AcDb::kLnWt015},      {0.18, true, AcDb::kLnWt018},
    {0.2, true, AcDb::kLnWt020},           {0.25, true, AcDb::kLnWt025},      {0.3, true, AcDb::kLnWt030},
    {0.35, true, AcDb::kLnWt035},          {0.4, true, AcDb::kLnWt040},       {0.5, true, AcDb::kLnWt050},
    {0.53, true, AcDb::kLnWt053},          {0.6, true, AcDb::kLnWt060},       {0.7, true, AcDb::kLnWt070},
    {0.8, true, AcDb::kLnWt080},           {0.9, true, AcDb::kLnWt090},       {1.0, true, AcDb::kLnWt100},
    {1.06, true, AcDb::kLnWt106},          {1.2, true, AcDb::kLnWt120},       {1.4, true, AcDb::kLnWt140},
    {1.58, true, AcDb::kLnWt158},          {2.0, true, AcDb::kLnWt200},
};

}  // namespace

// Widths between two steps round up: 0.06 is past 0.05, fits under 0.09 and gives kLnWt009.
AcDb::LineWeight CValmoEnt::DoubleToLnWeight(double dWidth) {
  for (const LineWeightStep& step : kSteps)
    if (step.bInclusive ? dWidth <= step.dUpTo : dWidth < step.dUpTo) return step.code;
  // Everything above 2.0 ends here, however large.
  return AcDb::kLnWt211;
}
