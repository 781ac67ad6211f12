// The entry to the host's graphics system.
#pragma once

#include "gs.h"

class CView;

// The graphics-system manager of the drawing view (the current one for null); null while no drawing is open or
// for a view that is not the host's drawing view.
PF_API AcGsManager* acgsGetGsManager(CView* pView = nullptr);
