// A plug-in for the end-to-end tests of Korvel's device model. DEVWIRE makes the last polyline a wire of a type,
// DEVPLACE inserts a symbol at the scale product on the device layer and writes it as a new device, DEVSHOW reads
// every device and wire of model space back and prints its data and ports, and DEVLOCK locks a layer.
#include <cstdio>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbobjptr.h"

#include "GloableVar.h"
#include "ValmoBlk.h"
#include "ValmoDevPub.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

const char* const kDeviceLayer = "TW-设备";

// Shared by wires and devices, as CValmoLinePub passes as a CValmoDevPub. writeFirstData takes no
// arguments, so the name and the handle that ties the data to its entity must be in dev before the
// call.
int writeNew(CValmoDevPub& dev, const AcDbObjectId& id, const char* name) {
  dev.m_strDevName = name;
  dev.m_propDef.setProp(CValmoPropDef::kDevHandle, handleOf(id), 0);
  return dev.writeFirstData();
}

void makeWire() {
  char type[133] = "";
  ads_name last;
  AcDbObjectId id;
  // The order matters: a cancelled prompt ends the command before anything is looked up, and
  // acdbEntLast fills last before it is converted to an id. The newest entity is taken whatever
  // its type, so the polyline must be drawn just before this command.
  if (acedGetString(0, "\nWire type: ", type) != RTNORM || acdbEntLast(last) != RTNORM ||
      acdbGetObjectId(id, last) != Acad::eOk)
    return;
  CValmoLinePub wire;
  const int written = writeNew(wire, id, type);
  acutPrintf("\n[wire %s] %s written=%d", (LPCSTR)handleOf(id), type, written);
}

void placeDevice() {
  char name[133] = "";
  ads_point at;
  if (acedGetString(0, "\nSymbol: ", name) != RTNORM || acedGetPoint(nullptr, "\nInsertion point: ", at) != RTNORM)
    return;
  CString current;
  // Loaded only after both prompts are answered, so a cancel leaves the drawing as it was.
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, name, 0);
  if (symbol.isNull()) return;
  // One factor for all three axes keeps the symbol's proportions: settings of 2, 1 and 50 give
  // 100, and a symbol 3 units wide is drawn 300 wide.
  const double scale = g_CGloableVar.devScale * g_CGloableVar.blkScale * g_CGloableVar.tuZiScale;
  const AcDbObjectId device = CValmoBlk::InsertBlockReference(symbol, AcGePoint3d(at[0], at[1], at[2]), 0,
                                                              AcGeScale3d(scale, scale, scale), 0, 0);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  CValmoLayerOpr::SetEntLayer(device, CValmoLayerOpr::GetId(kDeviceLayer, 1, db));
  CValmoDevPub dev;
  const int written = writeNew(dev, device, name);
  acutPrintf("\n[place %s] %s written=%d", (LPCSTR)handleOf(device), name, written);
}

// names and ports run in parallel: entry i of both is the same port. Kind and link counts are
// asked from the device by name, the position from the port definition.
void showPorts(const CValmoDevPub& dev) {
  CStringArray names;
  CValmoPortDefArray ports;
  dev.getAllPort(names, ports);
  for (int i = 0; i < names.GetSize(); ++i) {
    CString kind;
    // Starting at -1 makes a value that getPortMemoryData leaves unset stand out in the output.
    int canLink = -1, linked = -1;
    AcGePoint3d at;
    dev.getPortMemoryData(names[i], kind, canLink, linked);
    ports[i]->getPortPos(at);
    acutPrintf("\n  %s kind=%s cap=%d linked=%d at=%.2f,%.2f", (LPCSTR)names[i], (LPCSTR)kind, canLink, linked, at.x,
               at.y);
  }
}

// Reads into a fresh object, so nothing is left over from the command that wrote the data. The
// read result is printed, not tested: properties and ports follow even after a failed read.
void showDevice(const AcDbObjectId& id) {
  CValmoDevPub dev;
  const int read = dev.readData(id);
  CString name, devId, count;
  dev.m_propDef.getProp(CValmoPropDef::kDevName, name);
  dev.m_propDef.getProp("DevId", devId);
  dev.m_propDef.getProp(CValmoPropDef::kPortNum, count);
  acutPrintf("\n[device %s] %s read=%d DevId=%s PortNum=%s", (LPCSTR)handleOf(id), (LPCSTR)name, read, (LPCSTR)devId,
             (LPCSTR)count);
  showPorts(dev);
}

void showDevices() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, db, AcDb::kForRead);
  if (space.openStatus() != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) != Acad::eOk) return;
  // Ids are gathered first and model space is closed before showDevice reads the entities, so the
  // block record is not held open meanwhile.
  AcDbObjectIdArray devices;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    // Entities without "Valmo" extended data are plain drawing and are skipped.
    if (it->getEntityId(id) == Acad::eOk && !CValmoXData::GetXData(id, "Valmo").IsEmpty()) devices.append(id);
  }
  // The caller owns the iterator that newIterator hands out.
  delete it;
  space.close();
  for (int i = 0; i < devices.length(); ++i) showDevice(devices[i]);
}

void lockLayer() {
  char name[133] = "";
  if (acedGetString(0, "\nLayer to lock: ", name) != RTNORM) return;
  const int locked = CValmoLayerOpr::SetLayerLock(name, true, acdbHostApplicationServices()->workingDatabase());
  acutPrintf("\n[lock %s] %d", name, locked);
}

class CDevicesProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("DEVICESPROBE", "DEVWIRE", "DEVWIRE", ACRX_CMD_MODAL, makeWire);
    acedRegCmds->addCommand("DEVICESPROBE", "DEVPLACE", "DEVPLACE", ACRX_CMD_MODAL, placeDevice);
    acedRegCmds->addCommand("DEVICESPROBE", "DEVSHOW", "DEVSHOW", ACRX_CMD_MODAL, showDevices);
    acedRegCmds->addCommand("DEVICESPROBE", "DEVLOCK", "DEVLOCK", ACRX_CMD_MODAL, lockLayer);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    // Drops all four commands at once, before their functions leave memory with the module.
    acedRegCmds->removeGroup("DEVICESPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CDevicesProbeApp)
