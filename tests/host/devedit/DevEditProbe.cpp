// A plug-in for the end-to-end test of editing devices and wires. Its commands do what the command plug-in's will,
// which has none yet: EEPLACE places a catalogue device at the scale product on the device layer and writes it as a
// new device, EEWIRE makes the last polyline a wire of a type, and EEPORTS opens the connection-point dialog for a
// symbol of the drawing through the core's g_MakeDevPort.
#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbapserv.h"
#include "dbents.h"

#include "GloableVar.h"
#include "PaletteGlue.h"
#include "ValmoBlk.h"
#include "ValmoDevPub.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"
#include "ValmoPub.h"

namespace {

const char* const kDeviceLayer = "TW-设备";

int writeNewDevice(CValmoDevPub& dev, const AcDbObjectId& id, const char* name) {
  dev.m_strDevName = name;
  dev.m_propDef.setProp(CValmoPropDef::kDevHandle, handleOf(id), 0);
  return dev.writeFirstData();
}

void placeDevice() {
  char name[133] = "";
  ads_point at;
  if (acedGetString(0, "\nSymbol: ", name) != RTNORM || acedGetPoint(nullptr, "\nInsertion point: ", at) != RTNORM)
    return;
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, name, 0);
  if (symbol.isNull()) {
    acutPrintf("\n[place] %s not found", name);
    return;
  }
  const double scale = g_CGloableVar.devScale * g_CGloableVar.blkScale * g_CGloableVar.tuZiScale;
  const AcDbObjectId device = CValmoBlk::InsertBlockReference(symbol, AcGePoint3d(at[0], at[1], at[2]), 0,
                                                              AcGeScale3d(scale, scale, scale), 0, 0);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  CValmoLayerOpr::SetEntLayer(device, CValmoLayerOpr::GetId(kDeviceLayer, 1, db));
  CValmoDevPub dev;
  const int written = writeNewDevice(dev, device, name);
  acutPrintf("\n[place %s] %s written=%d", (LPCSTR)handleOf(device), name, written);
}

void makeWire() {
  char type[133] = "";
  ads_name last;
  AcDbObjectId id;
  if (acedGetString(0, "\nWire type: ", type) != RTNORM || acdbEntLast(last) != RTNORM ||
      acdbGetObjectId(id, last) != Acad::eOk)
    return;
  CValmoLinePub wire;
  const int written = writeNewDevice(wire, id, type);
  acutPrintf("\n[wire %s] %s written=%d", (LPCSTR)handleOf(id), type, written);
}

void makePorts() {
  char name[133] = "";
  if (acedGetString(0, "\nSymbol: ", name) != RTNORM) return;
  AcDbObjectId symbol;
  if (!CValmoBlk::GetBlockId(name, symbol, acdbHostApplicationServices()->workingDatabase())) {
    acutPrintf("\n[ports] %s not found", name);
    return;
  }
  AcArray<AcDbObjectId> ids;
  ids.append(symbol);
  acutPrintf("\n[ports] %s confirmed=%d", name, g_MakeDevPort(ids));
}

class CDevEditProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("DEVEDITPROBE", "EEPLACE", "EEPLACE", ACRX_CMD_MODAL, placeDevice);
    acedRegCmds->addCommand("DEVEDITPROBE", "EEWIRE", "EEWIRE", ACRX_CMD_MODAL, makeWire);
    acedRegCmds->addCommand("DEVEDITPROBE", "EEPORTS", "EEPORTS", ACRX_CMD_MODAL, makePorts);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    acedRegCmds->removeGroup("DEVEDITPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CDevEditProbeApp)
