// Events of the run-time system: a notifier of AcRxEventReactors (the editor is one, in the system registry under
// ACED_EDITOR_OBJ).
#pragma once

#include "rxclass.h"

class PF_API AcRxEventReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxEventReactor);
};

class PF_API AcRxEvent : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxEvent);
  virtual void addReactor(AcRxEventReactor* newObj) = 0;
  virtual void removeReactor(AcRxEventReactor* delObj) = 0;

 protected:
  AcRxEvent() = default;
};
