// LAYER_INF: a fresh layer of the scheme is layer "0" as a new drawing has it.
#include "LayerInf.h"

#include <acdb.h>

LAYER_INF::LAYER_INF()
    : strName("0"),
      iColor(7),
      strLineType("Continuous"),
      iLineWeight(AcDb::kLnWtByLwDefault),
      bFrozen(0),
      bLocked(0),
      bOff(0),
      bPlottable(1) {}
