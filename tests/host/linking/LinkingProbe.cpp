// A plug-in for the end-to-end test of linking, beside Sabrin, whose commands place and wire the devices: LINKPORTS
// prints where the core finds every device's ports, which the drawing itself does not hold.
#include <afxwin.h>

#include "accmd.h"
#include "arxEntryPoint.h"

#include "PaletteGlue.h"
#include "ProbePortListing.h"

namespace {

class CLinkingProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("LINKINGPROBE", "LINKPORTS", "LINKPORTS", ACRX_CMD_MODAL, ProbePrintPorts);
    return result;
  }
  // The dialogs and the palette are Korvel's windows: they go before Korvel does.
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    g_iCmdSelect = VALMO_MODE_RYBZ;
    destroyDlgSelect();
    delPalette();
    acedRegCmds->removeGroup("LINKINGPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CLinkingProbeApp)
