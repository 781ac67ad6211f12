// The input-point monitor, which follows the cursor in a drawing's point prompts; for now the per-document record
// that holds each drawing's monitor.
#pragma once

#include <AcApDMgr.h>

#include "KorvelExport.h"

class TwInputPointMonitor;

// What the plug-in keeps for each open drawing.
class CDocData {
 public:
  CDocData() : m_pInputPointMonitor(nullptr) {}

  // The drawing's monitor, null until one attaches to it.
  TwInputPointMonitor* m_pInputPointMonitor;
};

extern KORVEL_API AcApDataManager<CDocData> g_DocDataMgr;
