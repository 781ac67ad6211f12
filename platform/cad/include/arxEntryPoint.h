// The application wrapper of a plug-in that works in the editor: its start-up and unload are those of
// AcRxDbxApp, whose class map it shares.
#pragma once

#include "dbxEntryPoint.h"

class AcRxArxApp : public AcRxDbxApp {
 public:
  AcRxArxApp() = default;
};
