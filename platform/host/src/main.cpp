// acad.exe, the CAD host: opens a drawing, loads the plug-ins that acad.rx lists, runs a script or the terminal's
// commands on the command line, and ends by unloading the plug-ins.
#include <string>
#include <vector>

#include "aced.h"
#include "acestext.h"
#include "dbapserv.h"
#include "gdiplus.h"
#include "hoststartup.h"
#include "pfcommandline.h"
#include "pfdrawingchanges.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"
#include "pfhostcommands.h"
#include "pfhostview.h"
#include "pftext.h"
#include "pfwindow.h"
#include "rxdlinkr.h"
#include "windows.h"

namespace {

// The drawing named on the command line, else a new one (without a name); a drawing that cannot be read is
// reported and a new drawing takes its place, the file left as it was.
AcDbDatabase* openDrawing(const std::string& name, std::string& opened) {
  opened.clear();
  if (!name.empty()) {
    auto* db = new AcDbDatabase(false, false);
    const Acad::ErrorStatus es = db->readDwgFile(name.c_str());
    if (es == Acad::eOk) {
      opened = name;
      return db;
    }
    delete db;
    PfEditorWrite("\nThe drawing " + name + " cannot be opened: " + acadErrorStatusText(es) + ".\n");
  }
  return new AcDbDatabase(true, false);
}

// GDI+ runs for the whole life of the host, as the original starts it: plug-ins draw with it without starting it.
class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&mToken, &input, nullptr) != Gdiplus::Ok) mToken = 0;
  }
  ~GdiplusSession() {
    if (mToken != 0) Gdiplus::GdiplusShutdown(mToken);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

 private:
  ULONG_PTR mToken = 0;
};

// Commands until QUIT or the end of input; at the end of input unsaved changes are asked about as QUIT asks (a
// terminal is read again after Ctrl-D for the answer), and the session goes on when the designer cancels.
// No commands once the drawing is closed (CLOSE): there is nothing left to work on, nor to save.
bool drawingOpen() { return acDocManager->documentCount() > 0; }

void runSession(bool terminal) {
  for (;;) {
    do PfPumpHostMessages();  // posted messages and other processes' requests, between commands
    while (!PfHostQuitRequested() && drawingOpen() && PfCommandLineStep());
    if (PfHostQuitRequested() || !drawingOpen() ||
        !PfDrawingHasUnsavedChanges(acdbHostApplicationServices()->workingDatabase()))
      return;
    if (terminal) readTerminal();
    PfRunCommand("QUIT");
    if (PfHostQuitRequested()) return;
  }
}

// Holds the publication of window changes for its lifetime.
class WindowPublicationHold {
 public:
  WindowPublicationHold() { PfHoldWindowPublication(TRUE); }
  ~WindowPublicationHold() { PfHoldWindowPublication(FALSE); }
  WindowPublicationHold(const WindowPublicationHold&) = delete;
  WindowPublicationHold& operator=(const WindowPublicationHold&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
  const GdiplusSession gdiplus;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(PfUtf8ToGbk(argv[i]));
  for (const std::string& argument : environmentArguments()) arguments.push_back(argument);
  const HostOptions options = parseHostOptions(arguments);
  for (const std::string& error : options.errors) PfEditorWrite(error + "\n");

  const std::string folder = hostFolder();
  registerHost(folder);
  if (options.registerOnly) return 0;
  setSupportPath(options, folder);
  acedGetAcadFrame();
  PfHostRegisterCommands();  // before the plug-ins, whose command groups are then searched first

  std::string opened;
  AcDbDatabase* db = openDrawing(options.drawing, opened);
  AcApDocument* doc = PfHostAccess::openDocument(acDocManager, db, opened.c_str());
  PfViewZoomExtents(db);
  {
    // The plug-ins build their windows (toolbars grow a button at a time): other processes see each finished.
    const WindowPublicationHold hold;
    loadListedPlugins();
    PfHostAccess::broadcast(acrxDynamicLinker, AcRx::kLoadDwgMsg);  // the plug-ins meet the open drawing
    PfViewKeepPictureSize();  // with the plug-ins' toolbars docked; a palette docked later does not shrink pictures
  }

  // What the session starts with is saved as far as the designer is concerned: only later changes are asked about.
  PfMarkDrawingSaved(db);
  int result = 0;
  if (!options.script.empty() && !readScript(options.script)) {
    PfEditorWrite("\nThe script " + options.script + " cannot be read.\n");
    result = 1;
  } else {
    if (options.script.empty()) readTerminal();
    runSession(options.script.empty());
  }

  PfHostAccess::broadcast(acrxDynamicLinker, AcRx::kUnloadDwgMsg);
  PfHostAccess::broadcast(acrxDynamicLinker, AcRx::kQuitMsg);
  PfHostAccess::unloadAll(acrxDynamicLinker);
  PfHostAccess::closeDocument(acDocManager, doc);
  delete db;
  PfDestroyHostWindows();
  return result;
}
