// The editor's side that only the host's own code reaches: telling the editor reactors, the input point
// monitors and input context reactors of a document, the command stack of the process, and what a jig recorded.
#pragma once

#include <vector>

#include "accmd.h"
#include "aced.h"
#include "acedinpt.h"
#include "dbjig.h"
#include "pfhostobjects.h"

// The input point manager of a document (each document has its own); null for null. Plug-ins reach it through
// AcApDocument::inputPointManager().
PF_API AcEdInputPointManager* pfInputPointManager(const AcApDocument* pDoc);

class PfEditorAccess {
 public:
  // Tells each editor reactor, safe against reactors added or removed meanwhile.
  template <class Notify>
  static void notify(AcEditor* editor, Notify notify) {
    editor->pfNotify(notify);
  }
  static bool hasReactor(const AcEditor* editor, const AcRxEventReactor* reactor) {
    return editor->pfHasReactor(reactor);
  }

  // The last additional tooltip text the monitors gave (empty when none).
  static const std::string& tooltip(const AcEdInputPointManager* manager) { return manager->pfTooltip(); }
  // Tells every monitor of a point the cursor reached in the document.
  static void monitor(AcEdInputPointManager* manager, AcApDocument* document, const AcGePoint3d& rawPoint,
                      const AcArray<AcDbObjectId>& aperture) {
    manager->pfMonitor(document, rawPoint, aperture);
  }
  // Tells the input context reactors that a selection or a pick ended.
  static void endSSGet(AcEdInputPointManager* manager, Acad::PromptStatus status, const AcArray<AcDbObjectId>& ss) {
    manager->pfEndSSGet(status, ss);
  }
  static void endEntsel(AcEdInputPointManager* manager, Acad::PromptStatus status, const AcDbObjectId& picked,
                        const AcGePoint3d& point, const char* keyword) {
    manager->pfEndEntsel(status, picked, point, keyword);
  }

  // The command stack of this process (for the system registry).
  static AcEdCommandStack* commandStack() { return AcEdCommandStack::pfInstance(); }
  // Its commands, group by group in search order.
  static std::vector<const AcEdCommand*> commands();

  // How many times the host showed the jig's entity during its last drag.
  static int updates(const AcEdJig& jig) { return jig.pfUpdates(); }
};
