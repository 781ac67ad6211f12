// The host's side of mouse editing in the drawing window: double-click editing, which the host's module
// "ACDBLCLKEDITPE.ARX" switches on while it is loaded, and the mapping between drawing points and the window's
// pixels that mouse input in scripts and tests goes through.
#pragma once

#include "gepnt3d.h"
#include "windef.h"

// Only the double-click editing module calls this: on at its initialisation, off at its unload.
PF_API void PfSetDoubleClickEditing(bool enabled);
PF_API bool PfDoubleClickEditing();
// A drawing point (WCS, plan view) as a pixel of the drawing window's client area, and back.
PF_API POINT PfViewWorldToClient(const AcGePoint3d& world);
PF_API AcGePoint3d PfViewClientToWorld(POINT client);
