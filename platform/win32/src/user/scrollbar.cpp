// Scroll bars of a window (SB_HORZ, SB_VERT: shown and hidden with their range, shrinking the client area, as
// WS_HSCROLL/WS_VSCROLL do) and of a scroll-bar control (SB_CTL): range, page, position and disabled arrows.
#include "windowtable.h"

#include <algorithm>

#include "pfwindow.h"

using namespace pfwin;

namespace {

// Refuses SB_BOTH too, so a caller that accepts it must deal with it before coming here. The
// pointer leads into the window's own record, so the caller has to keep its WindowPtr while using
// it.
ScrollBarState* BarOf(Window& window, int bar) {
  if (bar < SB_HORZ || bar > SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &window.scroll[bar];
}

// The last position at which a full page still fits: the range 0..99 with page 10 gives 99 - 9 =
// 90. Pages 0 and 1 both allow nMax itself, and a page as large as the range leaves only nMin.
int MaxPosition(const SCROLLINFO& info) {
  int page = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
  return std::max(info.nMin, info.nMax - page);
}

// The order matters: the page is limited by the corrected range, and both positions by
// MaxPosition, which reads range and page. With 0..99 and page 200 the page becomes 100,
// MaxPosition becomes 0, and so both positions end at 0.
void Clamp(SCROLLINFO& info) {
  if (info.nMax < info.nMin) info.nMax = info.nMin;
  UINT span = static_cast<UINT>(info.nMax - info.nMin) + 1;
  if (info.nPage > span) info.nPage = span;
  info.nPos = std::min(std::max(info.nPos, info.nMin), MaxPosition(info));
  info.nTrackPos = std::min(std::max(info.nTrackPos, info.nMin), MaxPosition(info));
}

// SB_CTL has no style bit, hence 0.
DWORD StyleOf(int bar) { return bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : 0; }

// Draws one bar of a window in its non-client strip: the track, the two arrow buttons and the thumb at the
// position within the range.
void DrawBar(HDC hdc, RECT strip, bool vertical, const SCROLLINFO& info) {
  FillRect(hdc, &strip, GetSysColorBrush(COLOR_SCROLLBAR));
  int arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  RECT first = strip, second = strip;
  if (vertical) {
    first.bottom = first.top + arrow;
    second.top = second.bottom - arrow;
  } else {
    first.right = first.left + arrow;
    second.left = second.right - arrow;
  }
  DrawFrameControl(hdc, &first, DFC_SCROLL, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
  DrawFrameControl(hdc, &second, DFC_SCROLL, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
  int track = vertical ? second.top - first.bottom : second.left - first.right;
  // Widened before the subtraction, because the range 0..0x7FFFFFFF has one more step than an int
  // can hold.
  long long span = (long long)info.nMax - info.nMin + 1;
  // Without room between the buttons, without a page, or with a page that covers the whole range
  // there is no thumb; track and buttons are already drawn by then.
  if (track <= 0 || span <= 0 || info.nPage == 0 || info.nPage >= span) return;
  // The thumb takes the page's share of the track but at least 8 pixels, and its offset is scaled
  // over what the track has left. Track 100, range 0..99, page 10 and position 45 give length 10,
  // travel 90 and offset 90 * 45 / 90 = 45.
  int length = std::max(8, (int)(track * (long long)info.nPage / span));
  // At least 1, since the next line divides by it.
  int travel = std::max(1, MaxPosition(info) - info.nMin);
  int at = (int)((long long)(track - length) * (info.nPos - info.nMin) / travel);
  RECT thumb = strip;
  if (vertical) {
    thumb.top = first.bottom + at;
    thumb.bottom = thumb.top + length;
  } else {
    thumb.left = first.right + at;
    thumb.right = thumb.left + length;
  }
  FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
}

// The window's shown bars, and the corner between them, in its non-client area.
void DrawWindowBars(HWND hWnd, const Window& window) {
  // The style bits decide what is drawn, not the bar's shown flag.
  bool horizontal = (window.style & WS_HSCROLL) != 0, vertical = (window.style & WS_VSCROLL) != 0;
  if (!horizontal && !vertical) return;
  POINT origin = PfClientOrigin(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  // GetClientRect counts from the client corner while the window DC counts from the window's
  // corner, so the rectangle is shifted. The client area excludes the bars, so the vertical strip
  // starts at its right edge and the horizontal one at its bottom edge.
  OffsetRect(&client, origin.x, origin.y);
  int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  HDC hdc = GetWindowDC(hWnd);
  if (hdc == nullptr) return;
  if (vertical)
    DrawBar(hdc, RECT{client.right, client.top, client.right + barWidth, client.bottom}, true,
            window.scroll[SB_VERT].info);
  if (horizontal)
    DrawBar(hdc, RECT{client.left, client.bottom, client.right, client.bottom + barHeight}, false,
            window.scroll[SB_HORZ].info);
  if (horizontal && vertical) {
    RECT corner = {client.right, client.bottom, client.right + barWidth, client.bottom + barHeight};
    FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  ReleaseDC(hWnd, hdc);
}

// Shows or hides a window's bar; the client area changes with it.
void ShowBar(HWND hWnd, Window& window, int bar, bool show) {
  // A scroll-bar control is a window of its own, so the whole window is shown or hidden.
  if (bar == SB_CTL) {
    ShowWindow(hWnd, show ? SW_SHOWNA : SW_HIDE);
    return;
  }
  // Recorded before the early return, so the flag is right even when the style bit already
  // matches.
  window.scroll[bar].shown = show;
  DWORD style = show ? (window.style | StyleOf(bar)) : (window.style & ~StyleOf(bar));
  if (style == window.style) return;
  window.style = style;
  // The new style must be stored first: SWP_FRAMECHANGED makes the window work out its client area
  // again. The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE. The bars are drawn
  // afterwards, from the new client rectangle.
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  DrawWindowBars(hWnd, window);
}

// A bar hidden because its page covers the range still counts: SetScrollInfo leaves a trace in
// fMask, so its values can be read back.
bool HasBar(const Window& window, int bar) {
  if (bar == SB_CTL) return true;
  return (window.style & StyleOf(bar)) || window.scroll[bar].info.fMask != 0;
}

}  // namespace

// Merges the fields named by the mask into the stored state and returns the position after
// clamping. A failure returns 0, which can also be a real position.
int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  WindowPtr window = FindOrFail(hwnd);
  if (!window || !lpsi) return 0;
  ScrollBarState* state = BarOf(*window, nBar);
  if (!state) return 0;
  SCROLLINFO& info = state->info;
  UINT mask = lpsi->fMask;
  if (mask & SIF_RANGE) {
    info.nMin = lpsi->nMin;
    info.nMax = lpsi->nMax;
  }
  if (mask & SIF_PAGE) info.nPage = lpsi->nPage;
  if (mask & SIF_POS) info.nPos = lpsi->nPos;
  info.fMask |= mask & SIF_ALL;  // remembers that the bar was set up
  // Runs after every field is in place, so a position sent along with a new range is checked
  // against the new range. A change of range or page alone can move the position too.
  Clamp(info);
  if (mask & (SIF_RANGE | SIF_PAGE)) {
    // A bar is needed when there is somewhere to scroll: 0..9 with page 4 reaches position 6,
    // while page 10 leaves only 0 and hides the bar.
    bool needed = info.nMin < MaxPosition(info) || (info.nMin != info.nMax && info.nPage == 0);
    // With SIF_DISABLENOSCROLL a bar that is not needed stays visible with its arrows disabled
    // instead of vanishing, so the client area keeps its size.
    if (mask & SIF_DISABLENOSCROLL) {
      state->disabledArrows = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
      if (!state->shown && nBar != SB_CTL) ShowBar(hwnd, *window, nBar, true);
    } else if (nBar != SB_CTL) {
      ShowBar(hwnd, *window, nBar, needed);
    }
  }
  if (redraw) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  if (nBar != SB_CTL) DrawWindowBars(hwnd, *window);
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
  // Only the fields asked for in fMask are written; the others keep what the caller had in them.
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
  // Read before SetScrollInfo overwrites it, since the caller gets the old position. The mask is
  // SIF_POS alone, so the zero range and page in the record are not applied.
  int previous = state->info.nPos;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  return previous;
}

int GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hWnd, nBar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  // Subtracted in 64 bits, because an int would overflow: -2000000000 to 2000000000 is 4000000000
  // apart and is refused. A maximum below the minimum passes here and is raised to the minimum by
  // Clamp.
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
  // Either pointer may be null, and a failed query writes zeros.
  if (lpMinPos) *lpMinPos = ok ? info.nMin : 0;
  if (lpMaxPos) *lpMaxPos = ok ? info.nMax : 0;
  return ok;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  // Handled before BarOf, which would refuse SB_BOTH.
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
    // SB_BOTH means the window's two own bars and leaves the control's state alone.
    bool chosen = static_cast<int>(wSBflags) == bar || (wSBflags == SB_BOTH && bar != SB_CTL);
    if (!chosen) continue;
    // Compared before the new value is stored; the function returns TRUE only when some chosen bar
    // really changed.
    changed = changed || window->scroll[bar].disabledArrows != wArrows;
    window->scroll[bar].disabledArrows = wArrows;
  }
  // A control is enabled or disabled as a window as well; it stays enabled while at least one
  // arrow works.
  if (wSBflags == SB_CTL) EnableWindow(hWnd, wArrows != ESB_DISABLE_BOTH);
  return changed ? TRUE : FALSE;
}
