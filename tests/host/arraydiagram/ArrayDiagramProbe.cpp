// A plug-in for the end-to-end test of the rectangle array and the system diagram. Its commands do what the command
// plug-in's will, which has none yet: "jxbz" chooses the rectangle layout (mode 1), opens its dialog and the block
// palette; "drawBlk", which a palette click sends, runs the array placement of the mode; "ps" builds the system
// diagram. LINKPORTS prints where the core finds every device's ports, which the drawing itself does not hold.
#include <afxwin.h>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbapserv.h"
#include "dbobjptr.h"

#include "PaletteGlue.h"
#include "ValmoBlkRybzJig.h"
#include "ValmoCusEntityJig.h"
#include "ProbePortListing.h"
#include "ValmoDevPub.h"
#include "ValmoLockDoc.h"
#include "ValmoPlanToSys.h"
#include "ValmoPub.h"
#include "ValmoSysVar.h"
#include "ValmoXData.h"

namespace {

void chooseRectangle() {
  CValmoLockDoc lock;
  destroyDlgSelect();
  g_iCmdSelect = VALMO_MODE_JXBZ;
  showDlgSelect();
  insertBlockPalette();
}

// Every object snap on while the blocks are dragged, as for every placement.
void drawBlock() {
  CValmoLockDoc lock;
  CValmoSysVar snaps("OSMODE", "16383", 1);
  if (g_iCmdSelect != VALMO_MODE_RYBZ)
    g_BlkCusEnt();
  else
    g_BlkRybz();
  destroyDlgSelect();
}

void planToSystem() { g_PlanToSys(); }

class CArrayDiagramProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("ARRAYDIAGRAMPROBE", "jxbz", "jxbz", ACRX_CMD_MODAL, chooseRectangle);
    acedRegCmds->addCommand("ARRAYDIAGRAMPROBE", "drawBlk", "drawBlk", ACRX_CMD_MODAL, drawBlock);
    acedRegCmds->addCommand("ARRAYDIAGRAMPROBE", "ps", "ps", ACRX_CMD_MODAL, planToSystem);
    acedRegCmds->addCommand("ARRAYDIAGRAMPROBE", "LINKPORTS", "LINKPORTS", ACRX_CMD_MODAL, ProbePrintPorts);
    return result;
  }
  // The dialogs and the palette are Korvel's windows: they go before Korvel does.
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    g_iCmdSelect = VALMO_MODE_RYBZ;
    destroyDlgSelect();
    delPalette();
    acedRegCmds->removeGroup("ARRAYDIAGRAMPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CArrayDiagramProbeApp)
