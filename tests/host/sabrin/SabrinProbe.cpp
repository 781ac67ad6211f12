// A plug-in for the end-to-end tests of the command plug-in. "LINKPORTS" prints where the core finds every device's
// ports, which the drawing does not hold; "PLANDIMS" adds the plan's two dimensions. "FRAMEICON" writes the big icon on
// the host's frame and the icon 220 of Sabrin.arx to two pictures, for a test in another process, which cannot see a
// window's icon.
#include <afxwin.h>

#include <string>

#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "pfcapture.h"
#include "pfpath.h"
#include "windows.h"

#include "ProbePortListing.h"

namespace {

// Writes the icon's colour bitmap to the picture; its size, or "none" when there is no icon to write.
CString sabrinProbeWriteIcon(HICON icon, const CString& hostFile) {
  ICONINFO info = {};
  if (icon == NULL || !GetIconInfo(icon, &info) || info.hbmColor == NULL) return "none";
  BITMAP bitmap = {};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  const BOOL written = PfSaveBitmapPng(info.hbmColor, hostFile);
  DeleteObject(info.hbmColor);
  if (info.hbmMask != NULL) DeleteObject(info.hbmMask);
  CString size;
  size.Format("%ldx%ld%s", (long)bitmap.bmWidth, (long)bitmap.bmHeight, written ? "" : " unwritten");
  return size;
}

// Asks for a folder (Z:\...); writes frame-icon.png and sabrin-220.png there and prints the frame's handle with
// both sizes.
void sabrinProbeFrameIcon() {
  char folder[260] = "";
  if (acedGetString(0, "\nFolder: ", folder) != RTNORM) return;
  std::string host;
  if (!PfHostPath(folder, host)) return;
  HWND frame = adsw_acadMainWnd();
  const HICON shown = (HICON)SendMessageA(frame, WM_GETICON, ICON_BIG, 0);
  const HMODULE sabrin = GetModuleHandleA("Sabrin.arx");
  const HICON own = sabrin == NULL ? NULL : LoadIconA(sabrin, MAKEINTRESOURCEA(220));
  const CString shownSize = sabrinProbeWriteIcon(shown, (host + "/frame-icon.png").c_str());
  const CString ownSize = sabrinProbeWriteIcon(own, (host + "/sabrin-220.png").c_str());
  acutPrintf("\n[frameicon] %p frame %s sabrin %s", (void*)frame, (LPCSTR)shownSize, (LPCSTR)ownSize);
}

// Adds a dimension of the floor's extent to model space on layer "DIM" (made when missing).
void sabrinProbeAddDimension(AcDbDatabase* db, double rotation, const AcGePoint3d& from, const AcGePoint3d& to,
                             const AcGePoint3d& line) {
  AcDbRotatedDimension* dimension = new AcDbRotatedDimension(rotation, from, to, line, "", AcDbObjectId::kNull);
  dimension->setDatabaseDefaults(db);
  dimension->setLayer("DIM");
  AcDbBlockTable* table = NULL;
  AcDbBlockTableRecord* space = NULL;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk || space->appendAcDbEntity(dimension) != Acad::eOk) {
    delete dimension;
  } else {
    dimension->close();
  }
  if (space != NULL) space->close();
}

// "PLANDIMS": the two dimensions of the 14000 x 8000 floor that the plan's drawing file cannot bring, as the host
// keeps a DIMENSION it reads as an entity of unknown kind.
void sabrinProbePlanDimensions() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* layers = NULL;
  if (db->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return;
  if (!layers->has("DIM")) {
    AcDbLayerTableRecord* layer = new AcDbLayerTableRecord;
    layer->setName("DIM");
    AcCmColor cyan;
    cyan.setColorIndex(4);
    layer->setColor(cyan);
    if (layers->add(layer) == Acad::eOk) {
      layer->close();
    } else {
      delete layer;
    }
  }
  layers->close();
  sabrinProbeAddDimension(db, 0.0, AcGePoint3d(0, 0, 0), AcGePoint3d(14000, 0, 0), AcGePoint3d(0, -1000, 0));
  sabrinProbeAddDimension(db, 1.5707963267948966, AcGePoint3d(0, 0, 0), AcGePoint3d(0, 8000, 0),
                          AcGePoint3d(-1000, 0, 0));
}

class CSabrinProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("SABRINPROBE", "LINKPORTS", "LINKPORTS", ACRX_CMD_MODAL, ProbePrintPorts);
    acedRegCmds->addCommand("SABRINPROBE", "FRAMEICON", "FRAMEICON", ACRX_CMD_MODAL, sabrinProbeFrameIcon);
    acedRegCmds->addCommand("SABRINPROBE", "PLANDIMS", "PLANDIMS", ACRX_CMD_MODAL, sabrinProbePlanDimensions);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    acedRegCmds->removeGroup("SABRINPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CSabrinProbeApp)
