// The backing surface of a window, kept by GDI in the window table's slot. Private to the library.
#pragma once

#include "gdiobject.h"

namespace pf {

// The window's surface, of the window rectangle's size, made or resized (content kept from the top left) as
// needed; null for a handle that is not a window.
std::shared_ptr<BitmapObject> WindowSurface(HWND hwnd);

}  // namespace pf
