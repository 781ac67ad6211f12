// LAYER_INF: one layer of the layer scheme, the value type of the key-to-layer map.
#pragma once

#include <afx.h>
#include "KorvelExport.h"

struct KORVEL_API LAYER_INF {
  LAYER_INF();

  CString strName;
  int iColor;  // colour index
  CString strLineType;
  int iLineWeight;  // AcDb::LineWeight
  int bFrozen;
  int bLocked;
  int bOff;
  int bPlottable;
  CString strSpare;
};
