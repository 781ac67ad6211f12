// The transaction manager of the host, as far as the graphics flush: what changed in the drawing is queued for
// the display and painted when the queue is flushed.
#pragma once

#include "rxobject.h"

class PF_API AcTransactionManager : public AcRxObject {
 public:
  // Marks the drawing window for painting at the next flush.
  void queueForGraphicsFlush();
  // Updates what was queued (and what changed since), as acedUpdateDisplay does; nothing while flushing is off.
  void flushGraphics();
  void enableGraphicsFlush(bool doEnable) { mEnabled = doEnable; }

 private:
  bool mEnabled = true;
};

// The host's one transaction manager; the helper the macro expands to is the host's own (pfhostobjects.h).
#define actrTransactionManager (pfTransactionManager())

#include "pfhostobjects.h"
