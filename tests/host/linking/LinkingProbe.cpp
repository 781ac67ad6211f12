// A plug-in for the end-to-end test of linking. Its commands do what the command plug-in's will, which has none yet:
// "rybz" chooses free placement (mode 0), opens its dialog and the block palette; "drawBlk", which a palette click
// sends, places the chosen block freely; "pmbx" draws wires until one is not completed. LINKPORTS prints where the
// core finds every device's ports, which the drawing itself does not hold.
#include <afxwin.h>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbapserv.h"
#include "dbobjptr.h"

#include "PaletteGlue.h"
#include "ValmoBlkRybzJig.h"
#include "ProbePortListing.h"
#include "ValmoDevPub.h"
#include "ValmoLinePub.h"
#include "ValmoLockDoc.h"
#include "ValmoPub.h"
#include "ValmoSysVar.h"
#include "ValmoXData.h"

namespace {

const int kFreeMode = 0;
const int kWiringMode = 10;

void chooseFreePlacement() {
  CValmoLockDoc lock;
  destroyDlgSelect();
  g_iCmdSelect = kFreeMode;
  showDlgSelect();
  insertBlockPalette();
}

// Every object snap on while the block is dragged, as for every placement; only free placement is at hand here.
void drawBlock() {
  CValmoLockDoc lock;
  CValmoSysVar snaps("OSMODE", "16383", 1);
  if (g_iCmdSelect == kFreeMode)
    g_BlkRybz();
  else
    acutPrintf("\n[drawBlk] layout mode %d is not free placement", g_iCmdSelect);
  destroyDlgSelect();
}

void drawWires() {
  CValmoLockDoc lock;
  g_iCmdSelect = kWiringMode;
  showDlgSelect();
  for (int drawn = 1; drawn != 0;) {
    CValmoLinePub* wire = new CValmoLinePub;
    drawn = wire->drawDevLine("");
    delete wire;
  }
  destroyDlgSelect();
}

class CLinkingProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("LINKINGPROBE", "rybz", "rybz", ACRX_CMD_MODAL, chooseFreePlacement);
    acedRegCmds->addCommand("LINKINGPROBE", "drawBlk", "drawBlk", ACRX_CMD_MODAL, drawBlock);
    acedRegCmds->addCommand("LINKINGPROBE", "pmbx", "pmbx", ACRX_CMD_MODAL, drawWires);
    acedRegCmds->addCommand("LINKINGPROBE", "LINKPORTS", "LINKPORTS", ACRX_CMD_MODAL, ProbePrintPorts);
    return result;
  }
  // The dialogs and the palette are Korvel's windows: they go before Korvel does.
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    g_iCmdSelect = kFreeMode;
    destroyDlgSelect();
    delPalette();
    acedRegCmds->removeGroup("LINKINGPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CLinkingProbeApp)
