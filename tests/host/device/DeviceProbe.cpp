// A plug-in for the host's end-to-end tests of the main plug-in's drawing helpers. Its command DEVICEONWIRE asks for
// a device symbol, an insertion point and a wire (a polyline), loads the symbol from the shipped template drawings,
// places it on the scheme's device layer, puts the wire on the scheme's data-wire layer and cuts the wire in two
// where it meets the symbol, the way the linking code will break a wire under a device.
#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbpl.h"
#include "rxdlinkr.h"

#include "ValmoBlk.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"

namespace {

const double kSymbolScale = 10.0;  // a symbol drawn in millimetres, on a plan at 1:100

// Where the wire meets the device: the cut points, empty when it does not cross the symbol.
AcArray<AcGePoint3d> Meetings(AcDbPolyline* wire, const AcDbObjectId& device) {
  AcArray<AcGePoint3d> cuts;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, device, AcDb::kForRead) != Acad::eOk) return cuts;
  AcGePoint3dArray points;
  wire->intersectWith(ref, AcDb::kOnBothOperands, points);
  ref->close();
  for (int i = 0; i < points.length(); ++i) cuts.append(points[i]);
  return cuts;
}

void CutWire(const AcDbObjectId& wireId, const AcDbObjectId& device, AcDbDatabase* db) {
  CValmoLayerOpr::SetEntLayer(wireId, CValmoLayerOpr::GetId("TW-数据线", 1, db));
  AcDbPolyline* wire = nullptr;
  if (acdbOpenObject(wire, wireId, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf("\nThe wire is not a polyline.");
    return;
  }
  const AcArray<AcGePoint3d> cuts = Meetings(wire, device);
  CString first, second;
  if (cuts.length() == 2 && CValmoEnt::makeTwoPolyline(wire, cuts, first, second) == 1) {
    wire->erase();
    acutPrintf("\nWire cut in two: %s and %s.", (LPCSTR)first, (LPCSTR)second);
  } else {
    acutPrintf("\nThe wire does not cross the symbol (%d meetings).", cuts.length());
  }
  wire->close();
}

void DeviceOnWire() {
  char name[133] = "";
  ads_point at, picked;
  ads_name wireName;
  if (acedGetString(0, "\nDevice symbol: ", name) != RTNORM ||
      acedGetPoint(nullptr, "\nInsertion point: ", at) != RTNORM ||
      acedEntSel("\nSelect wire: ", wireName, picked) != RTNORM)
    return;
  AcDbObjectId wireId;
  acdbGetObjectId(wireId, wireName);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, name, 0);
  if (symbol.isNull()) return;
  const AcDbObjectId device = CValmoBlk::InsertBlockReference(
      symbol, AcGePoint3d(at[0], at[1], at[2]), 0, AcGeScale3d(kSymbolScale, kSymbolScale, kSymbolScale), 0, 0);
  CValmoLayerOpr::SetEntLayer(device, CValmoLayerOpr::GetId("TW-设备", 1, db));
  CutWire(wireId, device, db);
}

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      acedRegCmds->addCommand("DEVICEPROBE", "DEVICEONWIRE", "DEVICEONWIRE", ACRX_CMD_MODAL, DeviceOnWire);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("DEVICEPROBE");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
