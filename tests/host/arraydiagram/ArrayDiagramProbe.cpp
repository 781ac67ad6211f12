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

CString handleOf(const AcDbObjectId& id) {
  CString handle;
  CValmoPub::ObjectIdToHandleStr(id, handle);
  return handle;
}

// The devices and wires of model space: every entity with "Valmo" data.
AcDbObjectIdArray devicesOfModelSpace() {
  AcDbObjectIdArray devices;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space.openStatus() != Acad::eOk || space->newIterator(it) != Acad::eOk) return devices;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) == Acad::eOk && !CValmoXData::GetXData(id, "Valmo").IsEmpty()) devices.append(id);
  }
  delete it;
  return devices;
}

// "[ports TAG] HANDLE port_i x y" for every port of every device and wire, as the core reads it back.
void printPorts() {
  char tag[133] = "";
  if (acedGetString(0, "\nTag: ", tag) != RTNORM) return;
  const AcDbObjectIdArray devices = devicesOfModelSpace();
  for (int i = 0; i < devices.length(); ++i) {
    CValmoDevPub dev;
    CStringArray names;
    CValmoPortDefArray ports;
    if (!dev.readData(devices[i]) || !dev.getAllPort(names, ports)) {
      acutPrintf("\n[ports %s] %s unreadable", tag, (LPCSTR)handleOf(devices[i]));
      continue;
    }
    for (int k = 0; k < names.GetSize(); ++k) {
      AcGePoint3d at;
      if (ports[k]->getPortPos(at))
        acutPrintf("\n[ports %s] %s %s %.6f %.6f", tag, (LPCSTR)handleOf(devices[i]), (LPCSTR)names[k], at.x, at.y);
    }
  }
}

class CArrayDiagramProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("ARRAYDIAGRAMPROBE", "jxbz", "jxbz", ACRX_CMD_MODAL, chooseRectangle);
    acedRegCmds->addCommand("ARRAYDIAGRAMPROBE", "drawBlk", "drawBlk", ACRX_CMD_MODAL, drawBlock);
    acedRegCmds->addCommand("ARRAYDIAGRAMPROBE", "ps", "ps", ACRX_CMD_MODAL, planToSystem);
    acedRegCmds->addCommand("ARRAYDIAGRAMPROBE", "LINKPORTS", "LINKPORTS", ACRX_CMD_MODAL, printPorts);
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
