// The display that GDI draws for: its size and the surface of the screen itself. Private to the library.
#pragma once

#include "gdiobject.h"

namespace pf {

// The desktop's size, as the system metrics give it, at 96 dots per inch.
inline int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
inline int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
constexpr int kScreenDpi = 96;

// The screen's own surface, which CreateDC("DISPLAY") and GetDC(NULL) draw on.
std::shared_ptr<BitmapObject> ScreenSurface();

// A new DC of the given kind on a surface, with the default objects selected; at the handle `reuse` when one is given
// (see ReuseGdiHandle).
HDC NewDc(DcObject::Kind kind, std::shared_ptr<BitmapObject> surface, const RECT& bounds, POINT origin, HWND hwnd,
          HDC reuse = nullptr);

}  // namespace pf
