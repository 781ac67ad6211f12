// What the drawing window does with a double-click and a right-click of the mouse.
#pragma once

#include "gepnt3d.h"
#include "windef.h"

// Opens the entity under the point for reading and hands it to the double-click extension of its class, when
// double-click editing is on.
void pfDrawingDoubleClick(const AcGePoint3d& point);
// Shows the shortcut menu of the applications' contexts at the window's pixel: the default menu with an empty
// pickfirst set, else the object menus of the selected objects' classes; a chosen item reaches its context.
void pfDrawingRightClick(HWND view, POINT client);
