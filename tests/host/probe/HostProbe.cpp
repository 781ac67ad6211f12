// A plug-in for the host's end-to-end tests: it reports the application messages and the editor's command
// notifications on the command line, and adds the command PICKLAYER, which makes the entities of a layer (found by
// a filtered selection of the whole drawing) the pickfirst set that the next editing command works on.
#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "rxdlinkr.h"

namespace {

class ProbeReactor : public AcEditorReactor {
 public:
  void commandWillStart(const char* cmd) override { acutPrintf("\n[willStart %s]", cmd); }
  void commandEnded(const char* cmd) override { acutPrintf("\n[ended %s]", cmd); }
  void commandCancelled(const char* cmd) override { acutPrintf("\n[cancelled %s]", cmd); }
};

ProbeReactor* reactor = nullptr;

void pickLayer() {
  char layer[64] = "";
  if (acedGetString(0, "\nLayer to pick: ", layer) != RTNORM) return;
  resbuf filter{};
  filter.restype = 8;
  filter.resval.rstring = layer;
  ads_name ss;
  if (acedSSGet("X", nullptr, nullptr, &filter, ss) != RTNORM) {
    acutPrintf("\nNothing on layer %s.", layer);
    return;
  }
  Adesk::Int32 length = 0;
  acedSSLength(ss, &length);
  acedSSSetFirst(ss, nullptr);
  acedSSFree(ss);
  acutPrintf("\n%d picked on layer %s.", int(length), layer);
}

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      reactor = new ProbeReactor;
      acedEditor->addReactor(reactor);
      acedRegCmds->addCommand("HOSTPROBE", "PICKLAYER", "PICKLAYER", ACRX_CMD_MODAL, pickLayer);
      acutPrintf("\n[probe loaded]");
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("HOSTPROBE");
      acedEditor->removeReactor(reactor);
      delete reactor;
      reactor = nullptr;
      acutPrintf("\n[probe unloaded]\n");
      break;
    case AcRx::kLoadDwgMsg:
      acutPrintf("\n[probe drawing loaded]");
      break;
    case AcRx::kUnloadDwgMsg:
      acutPrintf("\n[probe drawing unloaded]");
      break;
    case AcRx::kQuitMsg:
      acutPrintf("\n[probe quit]");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
