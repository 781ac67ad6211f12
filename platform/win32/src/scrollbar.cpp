// Scroll bars of a window (SB_HORZ, SB_VERT: shown and hidden with their range, shrinking the client area, as
// WS_HSCROLL/WS_VSCROLL do) and of a scroll-bar control (SB_CTL): range, page, position and disabled arrows.
#include "windowtable.h"

#include <algorithm>

using namespace pfwin;

namespace {

// Keeps the state of each window's three bars in window.scroll, indexed by the bar number, and
// answers the scroll calls from it. SetScrollInfo is the one place that stores range, page and
// position; SetScrollPos and SetScrollRange pass through it, so their values are clamped too. The
// Get calls share GetScrollInfo in the same way. For window bars the WS_HSCROLL and WS_VSCROLL
// style bits must follow the shown state, which ShowBar takes care of. A bar number outside
// SB_HORZ to SB_CTL yields null and ERROR_INVALID_PARAMETER.
ScrollBarState* BarOf(Window& window, int bar) {
  if (bar < SB_HORZ || bar > SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &window.scroll[bar];
}

// The last position still shows a full page: range 0 to 99 with page 10 gives 99 - 9 = 90. A page
// of 0 leaves nMax reachable, and the result never falls below nMin.
int MaxPosition(const SCROLLINFO& info) {
  int page = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
  return std::max(info.nMin, info.nMax - page);
}

// The order matters: the range is put right first, then the page is cut to the range, and only
// then are the positions limited, because MaxPosition depends on both.
void Clamp(SCROLLINFO& info) {
  if (info.nMax < info.nMin) info.nMax = info.nMin;
  // Both ends count, so 0 to 99 spans 100 positions.
  UINT span = static_cast<UINT>(info.nMax - info.nMin) + 1;
  if (info.nPage > span) info.nPage = span;
  info.nPos = std::min(std::max(info.nPos, info.nMin), MaxPosition(info));
  info.nTrackPos = std::min(std::max(info.nTrackPos, info.nMin), MaxPosition(info));
}

DWORD StyleOf(int bar) { return bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : 0; }

// Shows or hides a window's bar; the client area changes with it.
void ShowBar(HWND hWnd, Window& window, int bar, bool show) {
  if (bar == SB_CTL) {
    ShowWindow(hWnd, show ? SW_SHOWNA : SW_HIDE);
    return;
  }
  // Recorded before the style comparison, so the flag is right even when the style already matches
  // and the function returns early.
  window.scroll[bar].shown = show;
  DWORD style = show ? (window.style | StyleOf(bar)) : (window.style & ~StyleOf(bar));
  if (style == window.style) return;
  window.style = style;
  // SWP_FRAMECHANGED makes the window work out its client area again; position, size and order
  // stay as they are.
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A window bar counts as present when its style bit is set or when SetScrollInfo has ever stored
// something for it, so a bar hidden for lack of range can still be queried.
bool HasBar(const Window& window, int bar) {
  if (bar == SB_CTL) return true;
  return (window.style & StyleOf(bar)) || window.scroll[bar].info.fMask != 0;
}

}  // namespace

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  WindowPtr window = FindOrFail(hwnd);
  if (!window || !lpsi) return 0;
  ScrollBarState* state = BarOf(*window, nBar);
  if (!state) return 0;
  SCROLLINFO& info = state->info;
  // Fields whose mask bit is missing keep their stored values, and Clamp then fits old and new
  // values together.
  UINT mask = lpsi->fMask;
  if (mask & SIF_RANGE) {
    info.nMin = lpsi->nMin;
    info.nMax = lpsi->nMax;
  }
  if (mask & SIF_PAGE) info.nPage = lpsi->nPage;
  if (mask & SIF_POS) info.nPos = lpsi->nPos;
  info.fMask |= mask & SIF_ALL;  // remembers that the bar was set up
  Clamp(info);
  if (mask & (SIF_RANGE | SIF_PAGE)) {
    // With range 0 to 99, page 100 gives a last position of 0, so there is nothing to scroll; page
    // 10 gives 90 and the bar is needed.
    bool needed = info.nMin < MaxPosition(info) || (info.nMin != info.nMax && info.nPage == 0);
    // With SIF_DISABLENOSCROLL an unneeded bar stays visible with its arrows disabled; without it
    // the bar is hidden.
    if (mask & SIF_DISABLENOSCROLL) {
      state->disabledArrows = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
      if (!state->shown && nBar != SB_CTL) ShowBar(hwnd, *window, nBar, true);
    } else if (nBar != SB_CTL) {
      ShowBar(hwnd, *window, nBar, needed);
    }
  }
  if (redraw) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  return info.nPos;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  WindowPtr window = FindOrFail(hwnd);
  if (!window || !lpsi) return FALSE;
  ScrollBarState* state = BarOf(*window, nBar);
  if (!state) return FALSE;
  if (!HasBar(*window, nBar)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return FALSE;
  }
  const SCROLLINFO& info = state->info;
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = info.nMin;
    lpsi->nMax = info.nMax;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = info.nPage;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = info.nPos;
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = info.nTrackPos;
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  ScrollBarState* state = BarOf(*window, nBar);
  if (!state) return 0;
  int previous = state->info.nPos;
  // Only SIF_POS is set, so range and page stay and the bar is neither shown nor hidden. The
  // position is still clamped.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  return previous;
}

int GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hWnd, nBar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  // Widened to 64 bits because the difference of two ints can overflow an int, as with -2000000000
  // and 2000000000.
  if (static_cast<long long>(nMaxPos) - nMinPos > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
    return FALSE;
  }
  if (!FindOrFail(hWnd)) return FALSE;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  BOOL ok = GetScrollInfo(hWnd, nBar, &info);
  // Both outputs are optional, and on failure they are set to 0 instead of being left untouched.
  if (lpMinPos) *lpMinPos = ok ? info.nMin : 0;
  if (lpMaxPos) *lpMaxPos = ok ? info.nMax : 0;
  return ok;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  if (wBar == SB_BOTH) {
    ShowBar(hWnd, *window, SB_HORZ, bShow);
    ShowBar(hWnd, *window, SB_VERT, bShow);
    return TRUE;
  }
  if (!BarOf(*window, wBar)) return FALSE;
  ShowBar(hWnd, *window, wBar, bShow);
  return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  bool changed = false;
  for (int bar = SB_HORZ; bar <= SB_CTL; ++bar) {
    // SB_BOTH covers the horizontal and vertical bars but not the control.
    bool chosen = static_cast<int>(wSBflags) == bar || (wSBflags == SB_BOTH && bar != SB_CTL);
    if (!chosen) continue;
    changed = changed || window->scroll[bar].disabledArrows != wArrows;
    window->scroll[bar].disabledArrows = wArrows;
  }
  if (wSBflags == SB_CTL) EnableWindow(hWnd, wArrows != ESB_DISABLE_BOTH);
  return changed ? TRUE : FALSE;
}
