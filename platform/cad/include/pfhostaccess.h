// The host program's side of the objects it runs: documents opened and closed and their lock stacks, the support
// path, the plug-in modules it broadcasts to and unloads, the pages of its tabbed dialogs, and its message loop.
#pragma once

#include <string>
#include <vector>
#include "acdocman.h"
#include "aduiTabChildDialog.h"
#include "dbapserv.h"
#include "rxdlinkr.h"

class PfHostAccess {
 public:
  // A drawing opened (the manager keeps the document, not the database) and closed.
  static AcApDocument* openDocument(AcApDocManager* manager, AcDbDatabase* pDb, const char* fileName) {
    return manager->pfOpenDocument(pDb, fileName);
  }
  static Acad::ErrorStatus closeDocument(AcApDocManager* manager, AcApDocument* pDoc) {
    return manager->pfCloseDocument(pDoc);
  }
  // The document manager's lock stack of a document.
  static std::vector<AcAp::DocLockMode>& locks(AcApDocument* pDoc) { return pDoc->pfLocks(); }
  static std::vector<bool>& locksOfApplication(AcApDocument* pDoc) { return pDoc->pfLocksOfApplication(); }

  // The support folders (Windows form), searched in order by findFile.
  static void setSupportPath(AcDbHostApplicationServices* services, const std::vector<std::string>& folders) {
    services->pfSetSupportPath(folders);
  }
  static const std::vector<std::string>& supportPath(const AcDbHostApplicationServices* services) {
    return services->pfSupportPath();
  }

  // The initialised modules' file names, in loading order.
  static std::vector<std::string> loadedModules(const AcRxDynamicLinker* linker) { return linker->pfLoadedModules(); }
  // Sends a message to every initialised module in loading order (kLoadDwgMsg, kQuitMsg, ...).
  static void broadcast(AcRxDynamicLinker* linker, AcRx::AppMsgCode msg, void* pkt = nullptr) {
    linker->pfBroadcast(msg, pkt);
  }
  // Sends a message to the initialised module of that file name (its path is not compared); false when none is.
  static bool sendToModule(AcRxDynamicLinker* linker, const char* fileName, AcRx::AppMsgCode msg, void* pkt) {
    return linker->pfSendToModule(fileName, msg, pkt);
  }
  // Unloads every module, newest first, whether locked or not: the host ends.
  static void unloadAll(AcRxDynamicLinker* linker) { linker->pfUnloadAll(); }

  // Makes a page of a tabbed dialog from its template in its application's resources, as AddTab gave them.
  static BOOL createPage(CAdUiTabChildDialog* page, HINSTANCE hResources, UINT resId, CWnd* pMainDialog,
                         const RECT& area) {
    return page->pfCreatePage(hResources, resId, pMainDialog, area);
  }
};

// The host's message loop: what the hooks let through goes to the dialog manager of a modeless dialog it belongs to
// (Tab, Enter, Esc, arrows) or is translated and dispatched, until the queue is empty.
PF_API void PfPumpHostMessages();
