// A plug-in for the end-to-end test of Korvel's editor helpers, whose commands call them as code built on Korvel
// would: XHOP hops every crossing of two wires, XUNHOP removes the hop at a picked point, XMOVE and XROTATE drag a
// device (named by its handle) about a base point, XCAT keeps a block category, XLIST lists the categories and
// scales, XSCALE sets and reads the drawing's scales. Each prints what the helper answered, tagged.
#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbapserv.h"
#include "dbobjptr.h"
#include "dbpl.h"
#include "dbsymutl.h"

#include "CrossingArcs.h"
#include "ValmoBlkSortRecord.h"
#include "ValmoDrag.h"
#include "ValmoPub.h"
#include "ValmoScale.h"
#include "ValmoXData.h"

namespace {

const char kCategory[] = "插座类";

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

void hop() {
  double halfLength = 0.0;
  if (acedGetReal("\nHalf length: ", &halfLength) != RTNORM) return;
  acutPrintf("\n[hop] %d", HopWireCrossings(halfLength));
}

// The wire under the point, as a pick would find it, and the point on it nearest to the one given.
void unhop() {
  ads_point at;
  if (acedGetPoint(nullptr, "\nPoint on the hop: ", at) != RTNORM) return;
  const ads_point low = {at[0] - 50, at[1] - 50, 0}, high = {at[0] + 50, at[1] + 50, 0};
  resbuf* filter = acutBuildList(RTDXF0, "LWPOLYLINE", 0);
  ads_name set;
  const int found = acedSSGet("C", low, high, filter, set);
  acutRelRb(filter);
  if (found != RTNORM) {
    acutPrintf("\n[unhop] no wire");
    return;
  }
  Adesk::Int32 length = 0;
  acedSSLength(set, &length);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name member;
    AcDbObjectId id;
    acedSSName(set, i, member);
    acdbGetObjectId(id, member);
    AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
    AcGePoint3d onWire;
    if (wire.openStatus() != Acad::eOk || wire->getClosestPointTo(AcGePoint3d(at[0], at[1], 0), onWire) != Acad::eOk)
      continue;
    acutPrintf("\n[unhop] %d", RemoveCrossingArc(wire, AcGePoint2d(onWire.x, onWire.y)));
  }
  acedSSFree(set);
}

// A device by its handle and a base point, as the dragging commands take them.
bool deviceAndBase(AcDbObjectId& id, AcGePoint3d& base) {
  char handle[133] = "";
  ads_point at;
  if (acedGetString(0, "\nDevice handle: ", handle) != RTNORM || !CValmoPub::HandleStrToObjectId(handle, id) ||
      acedGetPoint(nullptr, "\nBase point: ", at) != RTNORM)
    return false;
  base.set(at[0], at[1], at[2]);
  return true;
}

void move() {
  AcDbObjectId id;
  AcGePoint3d base, final;
  if (deviceAndBase(id, base)) acutPrintf("\n[move] %d", CValmoDrag::Move(final, id, "\n指定目标点：", base));
}

void rotate() {
  AcDbObjectId id;
  AcGePoint3d base, final;
  if (deviceAndBase(id, base)) acutPrintf("\n[rotate] %d", CValmoDrag::Rotate(final, id, "\n指定方向：", base));
}

void category() {
  AcDbDatabase* db = workingDb();
  acutPrintf("\n[category] create %d", CValmoBlkSortRecord::CreatXRecord(kCategory, db));
  acutPrintf("\n[category] add %d", CValmoBlkSortRecord::AddToXRecord("SOCKET", kCategory, db));
  acutPrintf("\n[category] add %d", CValmoBlkSortRecord::AddToXRecord("LAMP", kCategory, db));
  acutPrintf("\n[category] add again %d", CValmoBlkSortRecord::AddToXRecord("socket", kCategory, db));
  acutPrintf("\n[category] order %d", CValmoBlkSortRecord::OrderXRecordData(kCategory, "LAMP", 1, db));
}

void listCategories() {
  AcDbDatabase* db = workingDb();
  CStringArray categories;
  CValmoBlkSortRecord::GetXRecord(categories, db);
  for (int i = 0; i < categories.GetSize(); ++i) {
    CStringArray names;
    CValmoBlkSortRecord::GetXRecordData(names, categories[i], db);
    CString line = categories[i] + ":";
    for (int k = 0; k < names.GetSize(); ++k) line += " " + names[k];
    acutPrintf("\n[categories] %s", (LPCSTR)line);
  }
  acutPrintf("\n[categories] SOCKET in %s", (LPCSTR)CValmoBlkSortRecord::FindBlkSort("SOCKET", db));
  acutPrintf("\n[scales] %g %g", CValmoScale::GetDrawScale(db), CValmoScale::GetPlotScale(db));
}

void scale() {
  char drawing[133] = "", plot[133] = "";
  if (acedGetString(0, "\nDrawing scale: ", drawing) != RTNORM || acedGetString(0, "\nPlot scale: ", plot) != RTNORM)
    return;
  AcDbDatabase* db = workingDb();
  const AcDbObjectId modelSpace = acdbSymUtil()->blockModelSpaceId(db);
  CValmoXData::SetXData(modelSpace, VALMO_DRAW_SCALE_APP, drawing);
  CValmoXData::SetXData(modelSpace, VALMO_PLOT_SCALE_APP, plot);
  acutPrintf("\n[scale] %g %g", CValmoScale::GetDrawScale(db), CValmoScale::GetPlotScale(db));
}

class CHelpersProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("HELPERSPROBE", "XHOP", "XHOP", ACRX_CMD_MODAL, hop);
    acedRegCmds->addCommand("HELPERSPROBE", "XUNHOP", "XUNHOP", ACRX_CMD_MODAL, unhop);
    acedRegCmds->addCommand("HELPERSPROBE", "XMOVE", "XMOVE", ACRX_CMD_MODAL, move);
    acedRegCmds->addCommand("HELPERSPROBE", "XROTATE", "XROTATE", ACRX_CMD_MODAL, rotate);
    acedRegCmds->addCommand("HELPERSPROBE", "XCAT", "XCAT", ACRX_CMD_MODAL, category);
    acedRegCmds->addCommand("HELPERSPROBE", "XLIST", "XLIST", ACRX_CMD_MODAL, listCategories);
    acedRegCmds->addCommand("HELPERSPROBE", "XSCALE", "XSCALE", ACRX_CMD_MODAL, scale);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    acedRegCmds->removeGroup("HELPERSPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CHelpersProbeApp)
