// The host's view, file and application commands: ZOOM, REDRAW (both transparent), LINETYPE (load), SAVE, SAVEAS,
// QSAVE, CLOSE, PNGOUT (a picture of model space, also transparent: during a drag it shows the drag) and ARX
// (plug-ins).
#include <algorithm>
#include <cmath>
#include <string>

#include "aced.h"
#include "acedads.h"
#include "acestext.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "dxf/dxfwrite.h"
#include "hostcommands.h"
#include "pfdrawingchanges.h"
#include "pfeditoraccess.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfhostobjects.h"
#include "pfhostview.h"
#include "pfpath.h"
#include "rxdlinkr.h"

using hostcmd::cancelled;
using hostcmd::getPoint;

namespace {

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// A file name typed at the prompt: RTNORM, RTNONE (Enter) or a failure, reported when the name is too long for the
// command line.
int getFileName(const std::string& prompt, char* name) {
  const int status = acedGetString(1, prompt.c_str(), name);
  if (status == RTINPUTTRUNCATED) PfEditorWrite("\nThe file name is too long.");
  cancelled(status);
  return status;
}

void zoomWindow(const AcGePoint3d& a, const AcGePoint3d& b) {
  const double width = std::fabs(b.x - a.x), height = std::fabs(b.y - a.y);
  if (width <= 0.0 && height <= 0.0) return;
  PfViewSet(AcGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, 0), std::max(height, width * 3.0 / 4.0));
}

void cmdZoom() {
  acedInitGet(0, "All Center Extents Window");
  AcGePoint3d corner;
  int status = getPoint(nullptr,
                        "\nSpecify corner of window, enter a scale factor (nX or nXP), or\n"
                        "[All/Center/Extents/Window] <Extents>: ",
                        corner);
  char keyword[32] = "Extents";
  if (status == RTKWORD) acedGetInput(keyword);
  if (status == RTCAN) return;
  const std::string option = status == RTNORM ? "Window-corner" : keyword;
  if (option == "All" || option == "Extents") {
    PfViewZoomExtents(drawing());
  } else if (option == "Center") {
    AcGePoint3d center;
    if (getPoint(nullptr, "\nSpecify center point: ", center) != RTNORM) return;
    double height = PfViewHeight();
    ads_point from = {center.x, center.y, center.z};
    acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    status = acedGetDist(from, "\nEnter magnification or height: ", &height);
    if (cancelled(status) || (status != RTNORM && status != RTNONE)) return;
    PfViewSet(center, height);
  } else {
    if (option == "Window" && getPoint(nullptr, "\nSpecify first corner: ", corner) != RTNORM) return;
    AcGePoint3d other;
    if (getPoint(&corner, "\nSpecify opposite corner: ", other) != RTNORM) return;
    zoomWindow(corner, other);
  }
  acedUpdateDisplay();
}

void cmdRedraw() { acedUpdateDisplay(); }

void cmdLinetype() {
  for (;;) {
    acedInitGet(0, "Load");
    char option[32] = "";
    int status = acedGetKword("\nEnter an option [Load]: ", option);
    if (cancelled(status) || status != RTNORM) return;
    char names[256] = "";
    status = acedGetString(0, "\nEnter linetype(s) to load: ", names);
    if (cancelled(status) || status != RTNORM) return;
    char file[256] = "";
    status = getFileName("\nEnter name of linetype file <acad.lin>: ", file);
    if (status != RTNORM && status != RTNONE) return;
    const std::string fileName = file[0] != '\0' ? file : "acad.lin";
    const Acad::ErrorStatus es = drawing()->loadLineTypeFile(names, fileName.c_str());
    if (es == Acad::eOk)
      PfEditorWrite(std::string("\nLinetype ") + names + " loaded.");
    else
      PfEditorWrite(std::string("\nLinetype ") + names + " not loaded: " + acadErrorStatusText(es) + ".");
  }
}

// Saves the drawing under the name as DXF and tells the editor reactors; false (reported) when it failed.
bool saveDrawing(const std::string& name) {
  AcDbDatabase* db = drawing();
  PfEditorAccess::notify(pfEditor(), [&](AcEditorReactor* reactor) { reactor->beginSave(db, name.c_str()); });
  const Acad::ErrorStatus es = db->saveAs(name.c_str());
  if (es != Acad::eOk) {
    std::string host;
    const bool readOnly = PfHostPath(name.c_str(), host) && pfIsReadOnlyFile(host);
    PfEditorWrite("\nThe drawing cannot be saved as " + name + ": " +
                  (readOnly ? std::string("the file is read-only") : acadErrorStatusText(es)) + ".");
    return false;
  }
  PfEditorAccess::notify(pfEditor(), [&](AcEditorReactor* reactor) { reactor->saveComplete(db, name.c_str()); });
  return true;
}

void cmdSaveAs() {
  const char* current = "";
  drawing()->getFilename(current);
  const std::string shown = current;
  char name[512] = "";
  const int status = getFileName("\nSave drawing as <" + shown + ">: ", name);
  if (status != RTNORM && status != RTNONE) return;
  const std::string target = name[0] != '\0' ? name : shown;
  if (target.empty()) {
    PfEditorWrite("\nThe drawing has no name yet.");
    return;
  }
  saveDrawing(target);
}

void cmdQsave() { hostcmd::quickSave(); }

void cmdPngout() {
  char name[512] = "";
  const int status = getFileName("\nEnter file name: ", name);
  if (status != RTNORM || name[0] == '\0') return;
  std::string host;
  if (!PfHostPath(name, host)) {
    PfEditorWrite(std::string("\nInvalid file name ") + name + ".");
    return;
  }
  PfViewSavePng(host.c_str());
}

// CLOSE: the current drawing closes without being saved (the document manager's reactors hear it go); the host
// reads no more commands once no drawing is open. A session command: it holds no lock on the drawing it closes.
void cmdClose() {
  AcApDocument* doc = acDocManager->curDocument();
  if (doc == nullptr) return;
  PfHostAccess::closeDocument(acDocManager, doc);
  PfEditorWrite("\nThe drawing is closed.");
}

// ARX: lists, loads and unloads plug-in applications.
void cmdArx() {
  acedInitGet(0, "? Load Unload");
  char option[16] = "";
  int status = acedGetKword("\nEnter an option [?/Load/Unload]: ", option);
  if (cancelled(status) || status != RTNORM) return;
  if (std::string(option) == "?") {
    PfEditorWrite("\nLoaded ObjectARX applications:");
    for (const std::string& name : PfHostAccess::loadedModules(acrxDynamicLinker)) PfEditorWrite("\n" + name);
    return;
  }
  char name[512] = "";
  status = getFileName("\nEnter ObjectARX file name: ", name);
  if (status != RTNORM || name[0] == '\0') return;
  if (std::string(option) == "Load") {
    if (acrxDynamicLinker->loadModule(name, true)) PfEditorWrite(std::string("\n") + name + " successfully loaded.");
  } else if (acrxDynamicLinker->unloadModule(name, true)) {
    PfEditorWrite(std::string("\n") + name + " successfully unloaded.");
  }
}

}  // namespace

bool hostcmd::quickSave() {
  const char* current = "";
  drawing()->getFilename(current);
  if (current == nullptr || *current == '\0') {
    cmdSaveAs();  // a drawing without a name asks for one
    return !PfDrawingHasUnsavedChanges(drawing());
  }
  return saveDrawing(current);
}

const std::vector<HostCommand> kFileCommands = {
    {"ARX", cmdArx},
    {"ZOOM", cmdZoom, ACRX_CMD_TRANSPARENT},
    {"REDRAW", cmdRedraw, ACRX_CMD_TRANSPARENT},
    {"LINETYPE", cmdLinetype},
    {"SAVE", cmdSaveAs},
    {"SAVEAS", cmdSaveAs},
    {"QSAVE", cmdQsave},
    {"CLOSE", cmdClose, ACRX_CMD_SESSION},
    {"PNGOUT", cmdPngout, ACRX_CMD_TRANSPARENT},
};
