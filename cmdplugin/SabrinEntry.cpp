// Sabrin's entry point for the host: for now the module only lets the host unload it and works in every
// document; its commands are registered here once the command tables exist.
#include "rxdlinkr.h"

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  if (msg == AcRx::kInitAppMsg) {
    acrxDynamicLinker->unlockApplication(pkt);
    acrxDynamicLinker->registerAppMDIAware(pkt);
  }
  return AcRx::kRetOK;
}
