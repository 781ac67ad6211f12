// A plug-in for the end-to-end test of entity flashing: PROBEFLASH asks for an entity's handle and a time in
// milliseconds and flashes the entity in red through Korvel's exported RadianceEnts; PROBEFLASHING prints how many
// entities still flash.
#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "rxdlinkr.h"

#include "RadianceManager.h"

namespace {

constexpr int kRed = 1;

void Flash() {
  char handle[64] = "";
  int duration = 0;
  ads_name name;
  if (acedGetString(0, "\nHandle: ", handle) != RTNORM || acedGetInt("\nMilliseconds: ", &duration) != RTNORM) return;
  if (acdbHandEnt(handle, name) != RTNORM) {
    acutPrintf("\nNo entity has the handle %s.", handle);
    return;
  }
  acutPrintf("\nFlash %d.", RadianceEnts(name, 0, kRed, nullptr, 0.0, duration));
}

void Flashing() { acutPrintf("\nFlashing: %d.", int(g_radianceManager.records.GetSize())); }

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      acedRegCmds->addCommand("FLASHPROBE", "PROBEFLASH", "PROBEFLASH", ACRX_CMD_MODAL, Flash);
      acedRegCmds->addCommand("FLASHPROBE", "PROBEFLASHING", "PROBEFLASHING", ACRX_CMD_MODAL, Flashing);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("FLASHPROBE");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
