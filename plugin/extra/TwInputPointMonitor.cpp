// The input-point monitor: the per-document records, which live while the module is mapped.
#include "TwInputPointMonitor.h"

// Leaves the document manager when the module is unmapped.
AcApDataManager<CDocData> g_DocDataMgr;
