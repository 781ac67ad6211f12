// Window geometry: frames by style with the classic metrics, client rectangles, coordinate mapping, SetWindowPos
// with its WM_WINDOWPOSCHANGING/CHANGED, ShowWindow with minimising and maximising, and hit testing.
#include "windowtable.h"

#include <algorithm>

#include "pfwindow.h"

using namespace pfwin;

namespace {

// Turns window styles into frame widths, insets and rectangles, and applies all position and
// visibility changes made here through SetWindowPos. ShowWindow lets ChangeState alter the style
// bits and choose a target, and SetWindowPos then stores the rectangle, recalculates the client
// insets and sends the messages. The record's rect is relative to the parent's client area for a
// child, clientInsets is relative to rect, and normalRect keeps the place to restore to. Handlers
// may destroy the window or alter the request, so both are checked again after messages. Hit
// testing reads the same rectangles from the top of the z-order down.
bool HasThickFrame(DWORD style) {
  return (style & WS_THICKFRAME) && (style & (WS_DLGFRAME | WS_BORDER)) != WS_DLGFRAME;
}

bool HasDialogFrame(DWORD style, DWORD exStyle) {
  return (exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_THICKFRAME));
}

// A window that is neither child nor popup has at least a thin frame, even without WS_BORDER.
bool HasThinFrame(DWORD style) { return (style & WS_BORDER) || !(style & (WS_CHILD | WS_POPUP)); }

// Adds to four thicknesses rather than shrinking a rectangle, so calls for several edges add up.
void Inset(RECT& insets, int by) {
  insets.left += by;
  insets.top += by;
  insets.right += by;
  insets.bottom += by;
}

}  // namespace

// The first matching frame wins and widths are not added: a sizable window with WS_BORDER gets
// only the thick frame's width. The one value serves all four sides.
int pfwin::FrameWidth(DWORD style, DWORD exStyle) {
  if (HasThickFrame(style)) return GetSystemMetrics(SM_CXFRAME);
  if (HasDialogFrame(style, exStyle)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (HasThinFrame(style)) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// Sums the thickness of each side. With a frame of 4, a caption of 19, a menu of 19 and a client
// edge of 2, the left, right and bottom are 6 and the top is 4 + 19 + 19 + 2 = 44.
RECT PfNonClientInsets(DWORD style, DWORD exStyle, BOOL hasMenu) {
  RECT insets{0, 0, 0, 0};
  Inset(insets, FrameWidth(style, exStyle));
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain border
  // must not count as a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  if (hasMenu) insets.top += GetSystemMetrics(SM_CYMENU);
  if (exStyle & WS_EX_CLIENTEDGE) Inset(insets, GetSystemMetrics(SM_CXEDGE));
  if (exStyle & WS_EX_STATICEDGE) Inset(insets, GetSystemMetrics(SM_CXBORDER));
  if (style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return insets;
}

// Lets the window procedure choose the client area and stores it as insets from the window's
// edges, so a plain move needs no new calculation.
void pfwin::RecalcClientArea(HWND hWnd, bool atCreation) {
  WindowPtr window = Find(hWnd);
  if (!window) return;
  RECT proposed = window->rect;
  NCCALCSIZE_PARAMS params{};
  WINDOWPOS position{
      hWnd, nullptr, proposed.left, proposed.top, proposed.right - proposed.left, proposed.bottom - proposed.top, 0};
  params.rgrc[0] = params.rgrc[1] = proposed;
  params.rgrc[2] = proposed;
  params.lppos = &position;
  // With FALSE the message carries a single RECT, with TRUE the whole structure. Both forms write
  // the answer to rgrc[0], which is read below.
  if (atCreation) {
    SendMessageA(hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params.rgrc[0]));
  } else {
    SendMessageA(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  }
  if (!Find(hWnd)) return;
  const RECT& client = params.rgrc[0];
  LONG width = proposed.right - proposed.left, height = proposed.bottom - proposed.top;
  // Each inset is limited to the space left by the one before, so the client area never gets a
  // negative size. In a window 100 wide, an answer with left 30 and right 20 gives insets of 30
  // and min(80, 70) = 70, a client width of 0.
  LONG left = std::min(std::max<LONG>(client.left - proposed.left, 0), width);
  LONG top = std::min(std::max<LONG>(client.top - proposed.top, 0), height);
  LONG right = std::min(std::max<LONG>(proposed.right - client.right, 0), width - left);
  LONG bottom = std::min(std::max<LONG>(proposed.bottom - client.bottom, 0), height - top);
  window->clientInsets = RECT{left, top, right, bottom};
}

// The distance from the window's outer corner to its client corner, taken from two screen
// rectangles. An unknown handle gives (0, 0).
POINT PfClientOrigin(HWND hWnd) {
  WindowPtr window = Find(hWnd);
  if (!window) return POINT{0, 0};
  RECT outer = ScreenRectOf(*window);
  RECT client = ClientScreenRectOf(*window);
  return POINT{client.left - outer.left, client.top - outer.top};
}

// The inverse of taking insets off a window: with insets of 6, 44, 6 and 6, a client rectangle of
// 0, 0, 200, 100 becomes -6, -44, 206, 106.
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Scroll bars are not counted, as Windows does not count them here.
  RECT insets = PfNonClientInsets(dwStyle & ~(WS_VSCROLL | WS_HSCROLL), dwExStyle, bMenu);
  lpRect->left -= insets.left;
  lpRect->top -= insets.top;
  lpRect->right += insets.right;
  lpRect->bottom += insets.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  if (hWnd == GetDesktopWindow()) {
    *lpRect = RECT{0, 0, kScreenWidth, kScreenHeight};
    return TRUE;
  }
  ForeignWindow foreign;
  // A foreign handle that is not found falls through to the table lookup below, which decides the
  // result.
  if (IsForeignHandle(hWnd) && FindForeignWindow(hWnd, foreign)) {
    *lpRect = foreign.rect;
    return TRUE;
  }
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  *lpRect = ScreenRectOf(*window);
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  if (hWnd == GetDesktopWindow()) {
    *lpRect = RECT{0, 0, kScreenWidth, kScreenHeight};
    return TRUE;
  }
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  // Only the size is taken from the screen rectangle; the result always starts at (0, 0).
  RECT client = ClientScreenRectOf(*window);
  *lpRect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

namespace {

// Null and the desktop both stand for the screen, with origin (0, 0), which MapWindowPoints relies
// on. On false, origin is not set.
bool ClientOrigin(HWND hWnd, POINT& origin) {
  if (!hWnd || hWnd == GetDesktopWindow()) {
    origin = POINT{0, 0};
    return true;
  }
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return false;
  origin = ClientOriginOf(hWnd);
  return true;
}

}  // namespace

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  POINT origin;
  // ClientOrigin accepts null as the screen, so null is refused separately here. The point is left
  // unchanged on failure.
  if (!lpPoint || !ClientOrigin(hWnd, origin) || !hWnd) return FALSE;
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  POINT origin;
  // Null is refused here too, although ClientOrigin would accept it.
  if (!lpPoint || !ClientOrigin(hWnd, origin) || !hWnd) return FALSE;
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

// The offset added, packed as Windows does: low word horizontal, high word vertical.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT from, to;
  if (!ClientOrigin(hWndFrom, from) || !ClientOrigin(hWndTo, to)) return 0;
  // An offset of 0 is a valid result, so the last error is cleared to tell it from a failure.
  SetLastError(NO_ERROR);
  // From an origin of (100, 50) to one of (130, 20) the offset is (-30, 30), so the point (5, 5)
  // becomes (-25, 35).
  LONG dx = from.x - to.x;
  LONG dy = from.y - to.y;
  // A null array moves nothing, but the offset is still returned.
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// --- SetWindowPos ---

namespace {

// A handle without a record counts as not topmost.
bool IsTopmost(HWND hWnd) {
  WindowPtr window = Find(hWnd);
  return window && (window->exStyle & WS_EX_TOPMOST);
}

// Moves the window in its siblings' list; topmost top-level windows stay above the others.
void Reorder(Window& window, HWND insertAfter) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  std::vector<HWND>& siblings = SiblingsOf(window);
  // Removed first, so the positions found below do not count the window itself.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
  bool topLevel = window.parent == nullptr;
  // The topmost bit is settled before a place is chosen, because the choices below depend on it.
  if (topLevel && insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
  if (topLevel && insertAfter == HWND_NOTOPMOST) window.exStyle &= ~WS_EX_TOPMOST;
  if (topLevel && insertAfter == HWND_BOTTOM) window.exStyle &= ~WS_EX_TOPMOST;
  auto firstNonTopmost = [&]() {
    return std::find_if(siblings.begin(), siblings.end(), [](HWND other) { return !IsTopmost(other); });
  };
  if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(window.handle);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    // Children have no topmost group, so they go straight to the front.
    bool aboveAll = !topLevel || (window.exStyle & WS_EX_TOPMOST);
    siblings.insert(aboveAll ? siblings.begin() : firstNonTopmost(), window.handle);
  } else {
    auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
    // An insertAfter that is not among the siblings leaves the iterator at the end, which puts the
    // window at the bottom.
    if (at != siblings.end()) ++at;
    // Keeps a normal window out of the topmost block. In [T1, T2, A], placing it after T1 gives
    // index 1, which is raised to 2.
    if (topLevel && !(window.exStyle & WS_EX_TOPMOST)) at = std::max(at, firstNonTopmost());
    siblings.insert(at, window.handle);
  }
}

// Turns requests that change nothing into flags, so the later steps can trust the flags alone. A
// window already at (10, 10) that is moved there gets SWP_NOMOVE, and showing a visible window
// loses SWP_SHOWWINDOW.
void NormaliseFlags(const Window& window, WINDOWPOS& wp) {
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;
  if (wp.x == window.rect.left && wp.y == window.rect.top) wp.flags |= SWP_NOMOVE;
  if (wp.cx == window.rect.right - window.rect.left && wp.cy == window.rect.bottom - window.rect.top)
    wp.flags |= SWP_NOSIZE;
  if ((wp.flags & SWP_SHOWWINDOW) && (window.style & WS_VISIBLE)) wp.flags &= ~SWP_SHOWWINDOW;
  if ((wp.flags & SWP_HIDEWINDOW) && !(window.style & WS_VISIBLE)) wp.flags &= ~SWP_HIDEWINDOW;
}

void ApplyPosition(Window& window, const WINDOWPOS& wp) {
  RECT& rect = window.rect;
  // Saved before the corner moves, since right and bottom are rebuilt from it: 10, 10, 110, 60
  // moved to (20, 20) without resizing becomes 20, 20, 120, 70.
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!(wp.flags & SWP_NOMOVE)) {
    rect.left = wp.x;
    rect.top = wp.y;
  }
  if (!(wp.flags & SWP_NOSIZE)) {
    width = wp.cx;
    height = wp.cy;
  }
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  // The parked or maximised rectangle must not overwrite the one to restore to, so the style bits
  // have to be right before this runs.
  if (!(window.style & (WS_MINIMIZE | WS_MAXIMIZE))) window.normalRect = rect;
}

}  // namespace

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  if (IsForeignHandle(hWnd)) return ForeignSetWindowPos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags);
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
  NormaliseFlags(*window, wp);
  if (!(wp.flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!Find(hWnd)) return FALSE;
    // The handler may have changed position, size or flags, so they are normalised again. From
    // here on wp counts, not the arguments.
    NormaliseFlags(*window, wp);
  }
  RECT before = window->rect;
  ApplyPosition(*window, wp);
  if (!(wp.flags & SWP_NOZORDER)) Reorder(*window, wp.hwndInsertAfter);
  if (wp.flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (wp.flags & SWP_HIDEWINDOW) {
    // The focus leaves while the window is still marked visible.
    MoveFocusOutOf(hWnd);
    window->style &= ~WS_VISIBLE;
  }
  bool resized = !(wp.flags & SWP_NOSIZE) && (before.right - before.left != window->rect.right - window->rect.left ||
                                              before.bottom - before.top != window->rect.bottom - window->rect.top);
  // Done before WM_WINDOWPOSCHANGED, so its handler sees the new client area.
  if (resized || (wp.flags & SWP_FRAMECHANGED)) RecalcClientArea(hWnd, false);
  if (!Find(hWnd)) return FALSE;
  // A move alone invalidates nothing; only showing, a frame change or a new size does.
  if (!(wp.flags & SWP_NOREDRAW) && ((wp.flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || resized))
    InvalidateClient(hWnd, true);
  // Under SWP_NOMOVE or SWP_NOSIZE these fields may hold unrelated values, so the final geometry
  // is filled in for the handler.
  wp.x = window->rect.left;
  wp.y = window->rect.top;
  wp.cx = window->rect.right - window->rect.left;
  wp.cy = window->rect.bottom - window->rect.top;
  SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // The change was already applied, so a window destroyed by this last message still counts as
  // success.
  if (!Find(hWnd)) return TRUE;
  if (!window->parent && !(wp.flags & SWP_NOACTIVATE) && (window->style & WS_VISIBLE) &&
      !(window->exStyle & WS_EX_NOACTIVATE)) {
    SetActiveWindow(hWnd);
  }
  if (wp.flags & SWP_HIDEWINDOW) ActivateAfterHiding(hWnd);
  // A child's change is published through its root window.
  if (!window->parent)
    PublishWindow(hWnd);
  else if (WindowPtr root = Find(GetAncestor(hWnd, GA_ROOT)))
    PublishWindow(root->handle);
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// --- Showing, minimising and maximising ---

namespace {

// The maximised rectangle: the parent's client area (the work area for a top-level window), with the frame
// pushed outside it, as WM_GETMINMAXINFO proposes it.
RECT MaximisedRect(HWND hWnd, const Window& window) {
  RECT area{0, 0, kScreenWidth, kScreenHeight - kTaskbarHeight};
  if (window.parent) GetClientRect(window.parent, &area);
  int frame = FrameWidth(window.style, window.exStyle);
  MINMAXINFO info{};
  // With an area of 1024 by 740 at (0, 0) and a frame of 4, the proposal is 1032 by 748 at (-4,
  // -4), which puts the frame just off the edges.
  info.ptMaxSize = POINT{area.right - area.left + 2 * frame, area.bottom - area.top + 2 * frame};
  info.ptMaxPosition = POINT{area.left - frame, area.top - frame};
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  // The handler may replace the proposal. Only the maximum size and position are read back; the
  // tracking sizes are passed for information.
  SendMessageA(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
              info.ptMaxPosition.y + info.ptMaxSize.y};
}

// Windows parks a minimised top-level window far outside the screen.
RECT MinimisedRect(const Window& window) {
  int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  // A minimised child stays at the corner of its parent's client area.
  if (window.parent) return RECT{0, 0, cx, cy};
  return RECT{-32000, -32000, -32000 + cx, -32000 + cy};
}

bool Minimising(int cmd) {
  return cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE || cmd == SW_FORCEMINIMIZE;
}

// SW_SHOWMINIMIZED counts as activating while SW_MINIMIZE does not, so the two minimising commands
// take different flags in ShowWindow.
bool Activates(int cmd) {
  return cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA && cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE &&
         cmd != SW_FORCEMINIMIZE && cmd != SW_HIDE;
}

// Changes the minimised/maximised state; returns the flags and rectangle SetWindowPos is to apply.
UINT ChangeState(HWND hWnd, Window& window, int cmd, RECT& target) {
  bool wasMin = window.style & WS_MINIMIZE, wasMax = window.style & WS_MAXIMIZE;
  target = window.rect;
  if (Minimising(cmd)) {
    // Already minimised: geometry stays as it is and restoreToMaximized keeps what the first
    // minimising recorded.
    if (wasMin) return SWP_NOSIZE | SWP_NOMOVE;
    window.restoreToMaximized = wasMax;
    // Set before SetWindowPos runs, so ApplyPosition leaves normalRect alone when it stores the
    // parked position.
    window.style = (window.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    target = MinimisedRect(window);
    MoveFocusOutOf(hWnd);
    return SWP_FRAMECHANGED;
  }
  if (cmd == SW_SHOWMAXIMIZED) {
    if (wasMax) return SWP_NOSIZE | SWP_NOMOVE;
    window.style &= ~WS_MINIMIZE;
    // Asked for before WS_MAXIMIZE is set, so a WM_GETMINMAXINFO handler still sees the window as
    // not maximised.
    target = MaximisedRect(hWnd, window);
    window.style |= WS_MAXIMIZE;
    return SWP_FRAMECHANGED;
  }
  bool restores = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWDEFAULT;
  // Commands such as SW_SHOW and SW_SHOWNA keep a minimised or maximised window as it is.
  if (!restores || (!wasMin && !wasMax)) return SWP_NOSIZE | SWP_NOMOVE;
  window.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  // Only SW_RESTORE returns a minimised window to its maximised state; SW_SHOWNORMAL goes straight
  // to normalRect.
  if (wasMin && window.restoreToMaximized && cmd == SW_RESTORE) {
    target = MaximisedRect(hWnd, window);
    window.style |= WS_MAXIMIZE;
  } else {
    target = window.normalRect;
  }
  window.restoreToMaximized = false;
  return SWP_FRAMECHANGED;
}

}  // namespace

// The result tells whether the window was visible before, not whether the call succeeded, so
// showing a hidden window returns FALSE.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  if (IsForeignHandle(hWnd)) return ForeignShowWindow(hWnd, nCmdShow);
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  if (nCmdShow < 0 || nCmdShow > SW_MAX) {
    SetLastError(ERROR_INVALID_SHOWWIN_COMMAND);
    return FALSE;
  }
  bool wasVisible = window->style & WS_VISIBLE;
  if (nCmdShow == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  if (!wasVisible) {
    SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
    if (!Find(hWnd)) return FALSE;
  }
  RECT target;
  // SWP_SHOWWINDOW is always requested; SetWindowPos drops it again when the window is already
  // visible.
  UINT flags = ChangeState(hWnd, *window, nCmdShow, target) | SWP_SHOWWINDOW;
  bool activate = Activates(nCmdShow) && !window->parent;
  // Without activation the window also keeps its z-order, so the HWND_TOP passed below has no
  // effect. This includes every child.
  if (!activate) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  SetWindowPos(hWnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top, flags);
  // A minimised window keeps WS_VISIBLE, so SetWindowPos does not treat it as hidden and
  // activation has to be passed on here.
  if (Find(hWnd) && Minimising(nCmdShow)) ActivateAfterHiding(hWnd);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  if (IsForeignHandle(hWnd)) return ForeignWindowFlag(hWnd, WS_VISIBLE);
  return IsVisibleChain(hWnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd) {
  if (IsForeignHandle(hWnd)) return ForeignWindowFlag(hWnd, WS_MINIMIZE);
  WindowPtr window = Find(hWnd);
  return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd) {
  if (IsForeignHandle(hWnd)) return ForeignWindowFlag(hWnd, WS_MAXIMIZE);
  WindowPtr window = Find(hWnd);
  return window && (window->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL OpenIcon(HWND hWnd) {
  if (!IsIconic(hWnd)) return FALSE;
  // This can lead back to the maximised state if the window was maximised before it was minimised.
  ShowWindow(hWnd, SW_RESTORE);
  return TRUE;
}

// Minimises the window despite its name; nothing is destroyed.
BOOL CloseWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  ShowWindow(hWnd, SW_MINIMIZE);
  return TRUE;
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window || !lpwndpl) return FALSE;
  lpwndpl->flags = window->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  // Minimised is tested first. A hidden window is reported by its size state, never as SW_HIDE.
  lpwndpl->showCmd = (window->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                     : (window->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL;
  lpwndpl->ptMinPosition = POINT{-1, -1};
  lpwndpl->ptMaxPosition = POINT{-1, -1};
  lpwndpl->rcNormalPosition = window->normalRect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window || !lpwndpl) return FALSE;
  // For a minimised or maximised window this rectangle is only remembered and takes effect when it
  // is restored; otherwise the window moves there at once.
  window->normalRect = lpwndpl->rcNormalPosition;
  bool minMax = window->style & (WS_MINIMIZE | WS_MAXIMIZE);
  if (!minMax) {
    const RECT& r = lpwndpl->rcNormalPosition;
    SetWindowPos(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hWnd, static_cast<int>(lpwndpl->showCmd));
  return TRUE;
}

// --- Hit testing ---

namespace {

// The right and bottom edges are outside: a rectangle from 0 to 10 contains 9 but not 10, so
// adjoining windows never both claim a point, and an empty rectangle contains none.
bool Contains(const RECT& rect, POINT pt) {
  return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

// The deepest visible, enabled window under the point in a z-ordered list, asking each its WM_NCHITTEST.
HWND HitIn(const std::vector<HWND>& list, POINT pt) {
  // Iterates over a copy because a WM_NCHITTEST handler may create, destroy or reorder windows.
  for (HWND hWnd : std::vector<HWND>(list)) {
    WindowPtr window = Find(hWnd);
    if (!window || !(window->style & WS_VISIBLE) || window->messageOnly) continue;
    if (!Contains(ScreenRectOf(*window), pt)) continue;
    if ((window->style & WS_DISABLED) && window->parent) continue;  // the parent answers for a disabled child
    // Children are searched only inside the client area, where they are visible, and before the
    // window itself is asked.
    if (!(window->style & WS_MINIMIZE) && Contains(ClientScreenRectOf(*window), pt)) {
      if (HWND child = HitIn(window->children, pt)) return child;
    }
    LRESULT hit = SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    // A transparent answer passes the point on to the next window below in the same list.
    if (hit == HTTRANSPARENT) continue;
    return hWnd;
  }
  return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT Point) { return HitIn(TopLevelOrder(), Point); }

// Looks only at direct children, from the top of the z-order, and sends no messages. The point and
// each child's rect are both in the parent's client coordinates. A point outside the client area
// gives null, and one that no child claims gives the parent.
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
  WindowPtr parent = FindOrFail(hwnd);
  if (!parent) return nullptr;
  RECT client;
  GetClientRect(hwnd, &client);
  if (!Contains(client, pt)) return nullptr;
  for (HWND hChild : parent->children) {
    WindowPtr child = Find(hChild);
    if (!child || !Contains(child->rect, pt)) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT)) continue;
    return hChild;
  }
  return hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) { return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL); }

HWND RealChildWindowFromPoint(HWND hwndParent, POINT ptParentClientCoords) {
  WindowPtr parent = FindOrFail(hwndParent);
  if (!parent) return nullptr;
  // Converted because ScreenRectOf and WM_NCHITTEST both work in screen coordinates.
  POINT screen = ptParentClientCoords;
  ClientToScreen(hwndParent, &screen);
  for (HWND hChild : parent->children) {
    WindowPtr child = Find(hChild);
    if (!child || !(child->style & WS_VISIBLE) || !Contains(ScreenRectOf(*child), screen)) continue;
    // A child that answers HTTRANSPARENT, such as a group box, is skipped in favour of the one
    // below it.
    if (SendMessageA(hChild, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) continue;
    return hChild;
  }
  return hwndParent;
}
