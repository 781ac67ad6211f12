// DCs of windows: GetDC (client area), GetWindowDC (whole window), BeginPaint/EndPaint with the update area and
// WM_ERASEBKGND, ReleaseDC. They draw on the window's backing surface, clipped to the window.
#include <pfwindow.h>

#include <mutex>
#include <vector>

#include "gdi/gdidisplay.h"
#include "gdi/raster.h"
#include "gdi/windowsurface.h"

namespace pf {

std::shared_ptr<BitmapObject> WindowSurface(HWND hwnd) {
  RECT window{};
  if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &window)) return nullptr;
  int width = std::max<LONG>(window.right - window.left, 0), height = std::max<LONG>(window.bottom - window.top, 0);
  std::shared_ptr<void>& slot = PfWindowSurfaceSlot(hwnd);
  auto surface = std::static_pointer_cast<BitmapObject>(slot);
  if (!surface) {
    surface = NewBitmapObject(width, height, false);
    surface->canvas.Resize(width, height, 0xFFFFFF);
    slot = surface;
  } else if (surface->canvas.width != width || surface->canvas.height != height) {
    Canvas resized;
    resized.Resize(width, height, 0xFFFFFF);
    for (int y = 0; y < std::min(height, surface->canvas.height); ++y)
      for (int x = 0; x < std::min(width, surface->canvas.width); ++x) resized.At(x, y) = surface->canvas.At(x, y);
    surface->canvas = std::move(resized);
  }
  return surface;
}

}  // namespace pf

using namespace pf;

namespace {

// Windows hands out window DCs from a small cache of common DCs: a program that asks for one over and over sees the
// same few handles (and MFC finds its temporary CDC for them again instead of piling up new ones until idle time).
// A released handle stays invalid until a later GetDC hands it out again, the last released first.
class CommonDcs {
 public:
  void Put(HDC hdc) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (released_.size() < kCached) released_.push_back(hdc);
  }
  HDC Take() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (released_.empty()) return nullptr;
    HDC hdc = released_.back();
    released_.pop_back();
    return hdc;
  }

 private:
  static constexpr size_t kCached = 8;
  std::mutex mutex_;
  std::vector<HDC> released_;
};

CommonDcs& Cache() {
  static CommonDcs* cache = new CommonDcs;  // never destroyed: DCs may be released during exit
  return *cache;
}

HDC WindowDc(HWND hWnd, bool clientArea) {
  if (!hWnd)
    return NewDc(DcObject::Kind::Display, ScreenSurface(), RECT{0, 0, ScreenWidth(), ScreenHeight()}, POINT{0, 0},
                 nullptr, Cache().Take());
  auto surface = WindowSurface(hWnd);
  if (!surface) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RECT bounds{0, 0, surface->canvas.width, surface->canvas.height};
  POINT origin{0, 0};
  if (clientArea) {
    origin = PfClientOrigin(hWnd);
    RECT client{};
    GetClientRect(hWnd, &client);
    bounds = Intersect(bounds, RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
  }
  return NewDc(DcObject::Kind::Window, surface, bounds, origin, hWnd, Cache().Take());
}

}  // namespace

// A window painted on demand paints what is invalid before its pixels are handed out.
HDC GetDC(HWND hWnd) {
  if (hWnd) PfPaintForPixels(hWnd, TRUE);
  return WindowDc(hWnd, true);
}

HDC GetWindowDC(HWND hWnd) {
  if (hWnd) PfPaintForPixels(hWnd, TRUE);
  return WindowDc(hWnd, false);
}

int ReleaseDC(HWND hWnd, HDC hDC) {
  auto dc = GdiObjectAs<DcObject>(hDC);
  if (!dc || dc->kind == DcObject::Kind::Memory || dc->hwnd != hWnd) return 0;
  RemoveGdiHandle(hDC);
  if (dc->kind == DcObject::Kind::Window || dc->kind == DcObject::Kind::Display) Cache().Put(hDC);
  return 1;
}

HWND WindowFromDC(HDC hDC) {
  auto dc = GdiObjectAs<DcObject>(hDC);
  return dc ? dc->hwnd : nullptr;
}

// The update area becomes the DC's clip region; the background is erased first when the invalidation asked for it
// (fErase tells the window whether WM_ERASEBKGND left the erasing to it).
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HDC hdc = hWnd ? WindowDc(hWnd, true) : nullptr;
  if (!hdc || !hWnd) {
    if (hdc) ReleaseDC(hWnd, hdc);
    return nullptr;
  }
  RECT update{};
  BOOL erase = FALSE;
  PfTakeUpdateRect(hWnd, &update, &erase);
  HRGN clip = CreateRectRgnIndirect(&update);
  SelectClipRgn(hdc, clip);
  DeleteObject(clip);
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = hdc;
  lpPaint->rcPaint = update;
  lpPaint->fErase = FALSE;
  if (erase) lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}
