// ACDBLCLKEDITPE.ARX, the host's double-click editing module: while it is loaded, a double-click in the drawing
// hands the entity under the mouse to the AcDbDoubleClickEdit extension of its class. Applications that edit on
// double-click load it themselves.
#include "pfhostmouse.h"
#include "rxdlinkr.h"

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      PfSetDoubleClickEditing(true);
      break;
    case AcRx::kUnloadAppMsg:
      PfSetDoubleClickEditing(false);
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
