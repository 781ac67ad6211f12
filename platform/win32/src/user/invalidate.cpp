// Invalidation: each window's update area (kept as its bounding rectangle, as a region reduced to its box), taken by
// BeginPaint through PfTakeUpdateRect, and the backing-surface slot where GDI keeps what the window painted.
#include "windowtable.h"

#include <algorithm>

#include "pfwindow.h"

using namespace pfwin;

namespace {

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

RECT ClientBounds(const Window& window) {
  RECT client = ClientScreenRectOf(window);
  return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

void AddToUpdate(Window& window, const RECT* rect, bool erase) {
  RECT area = ClientBounds(window);
  if (rect) area = Intersect(area, *rect);
  if (IsEmpty(area)) return;
  if (window.hasUpdate) {
    window.update = RECT{std::min(window.update.left, area.left), std::min(window.update.top, area.top),
                         std::max(window.update.right, area.right), std::max(window.update.bottom, area.bottom)};
  } else {
    window.update = area;
    window.hasUpdate = true;
  }
  window.updateErase = window.updateErase || erase;
}

// Validating part of the area keeps its bounding box unless the part covers it whole (a box cannot have holes).
void RemoveFromUpdate(Window& window, const RECT* rect) {
  if (!window.hasUpdate) return;
  if (rect) {
    const RECT& u = window.update;
    if (!(rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)) return;
  }
  window.hasUpdate = false;
  window.updateErase = false;
  window.update = RECT{0, 0, 0, 0};
}

// A child's part of its parent's client rectangle, in the child's client coordinates.
RECT InChildCoordinates(HWND parent, HWND child, const RECT& rect) {
  RECT r = rect;
  MapWindowPoints(parent, child, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void InvalidateTree(HWND hWnd, const RECT* rect, bool erase, bool children) {
  WindowPtr window = Find(hWnd);
  if (!window) return;
  AddToUpdate(*window, rect, erase);
  if (!children) return;
  for (HWND child : std::vector<HWND>(window->children)) {
    if (rect) {
      RECT part = InChildCoordinates(hWnd, child, *rect);
      InvalidateTree(child, &part, erase, true);
    } else {
      InvalidateTree(child, nullptr, erase, true);
    }
  }
}

void ValidateTree(HWND hWnd, const RECT* rect, bool children) {
  WindowPtr window = Find(hWnd);
  if (!window) return;
  RemoveFromUpdate(*window, rect);
  if (!children) return;
  for (HWND child : std::vector<HWND>(window->children)) ValidateTree(child, nullptr, true);
}

// Children without WS_CLIPCHILDREN-style isolation repaint with their parent, as Windows repaints the children
// that an invalidated area covers.
bool IncludesChildren(const Window& window, UINT flags) {
  if (flags & RDW_NOCHILDREN) return false;
  if (flags & RDW_ALLCHILDREN) return true;
  return !(window.style & WS_CLIPCHILDREN);
}

}  // namespace

namespace pfwin {

void InvalidateClient(HWND hWnd, bool erase) { InvalidateTree(hWnd, nullptr, erase, true); }

}  // namespace pfwin

std::shared_ptr<void>& PfWindowSurfaceSlot(HWND hWnd) {
  if (WindowPtr window = Find(hWnd)) return window->surface;
  static thread_local std::shared_ptr<void> scratch;
  scratch.reset();
  return scratch;
}

BOOL PfTakeUpdateRect(HWND hWnd, RECT* rect, BOOL* erase) {
  WindowPtr window = Find(hWnd);
  if (rect) *rect = RECT{0, 0, 0, 0};
  if (erase) *erase = FALSE;
  if (!window || !window->hasUpdate) return FALSE;
  if (rect) *rect = window->update;
  if (erase) *erase = window->updateErase ? TRUE : FALSE;
  RemoveFromUpdate(*window, nullptr);
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  if (!hWnd) {  // the whole screen: every top-level window
    for (HWND top : std::vector<HWND>(TopLevelOrder())) InvalidateTree(top, nullptr, bErase, true);
    return TRUE;
  }
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
  if (!FindOrFail(hWnd)) return FALSE;
  return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE);
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  if (lpRect) *lpRect = window->hasUpdate ? window->update : RECT{0, 0, 0, 0};
  if (bErase && window->hasUpdate && window->updateErase) {
    // Erasing is not a request for the pixels: a window painted on demand is not painted for it.
    const bool painting = window->painting;
    window->painting = true;
    HDC dc = GetDC(hWnd);
    window->painting = painting;
    if (dc) {
      window->updateErase = false;
      SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      ReleaseDC(hWnd, dc);
    }
  }
  return window->hasUpdate ? TRUE : FALSE;
}

namespace {

// Paints the window now if it is invalid and visible, then its children, as UpdateWindow does (a window painted on
// demand waits until its pixels are asked for).
void PaintNow(HWND hWnd, bool children) {
  WindowPtr window = Find(hWnd);
  if (!window) return;
  if (window->hasUpdate && !window->paintOnDemand && IsVisibleChain(hWnd)) SendMessageA(hWnd, WM_PAINT, 0, 0);
  if (!children) return;
  for (HWND child : std::vector<HWND>(window->children)) PaintNow(child, true);
}

}  // namespace

BOOL PfSetPaintOnDemand(HWND hWnd, BOOL onDemand) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  window->paintOnDemand = onDemand != FALSE;
  return TRUE;
}

void PfPaintForPixels(HWND hWnd, BOOL onDemandOnly) {
  WindowPtr window = Find(hWnd);
  if (!window || !window->hasUpdate || window->painting || (onDemandOnly && !window->paintOnDemand) ||
      !IsVisibleChain(hWnd))
    return;
  window->painting = true;
  SendMessageA(hWnd, WM_PAINT, 0, 0);
  window->painting = false;
}

BOOL UpdateWindow(HWND hWnd) {
  if (!FindOrFail(hWnd)) return FALSE;
  PaintNow(hWnd, true);
  return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  if (!hWnd) hWnd = GetDesktopWindow();
  if (hWnd == GetDesktopWindow()) {
    for (HWND top : std::vector<HWND>(TopLevelOrder())) RedrawWindow(top, nullptr, nullptr, flags);
    return TRUE;
  }
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  RECT box;
  const RECT* rect = lprcUpdate;
  if (!rect && hrgnUpdate && GetRgnBox(hrgnUpdate, &box) != 0) rect = &box;
  bool children = IncludesChildren(*window, flags);
  if (flags & RDW_INVALIDATE) InvalidateTree(hWnd, rect, (flags & RDW_ERASE) != 0, children);
  if (flags & RDW_VALIDATE) ValidateTree(hWnd, rect, children && !rect);
  if (flags & RDW_UPDATENOW) PaintNow(hWnd, !(flags & RDW_NOCHILDREN));
  return TRUE;
}
