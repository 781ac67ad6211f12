// DefWindowProc: what Windows does for a message a window procedure leaves to it (texts, hit tests, erasing with the
// class brush, closing, system commands, cursors, activation) and CallWindowProc for subclassing.
#include "windowtable.h"

#include <algorithm>
#include <cstring>

#include "pfwindow.h"

using namespace pfwin;

namespace {

// Half-open test: the left and top edges belong to the rectangle, the right and bottom do not, so
// neighbouring areas never both claim a pixel.
bool Contains(const RECT& rect, LONG x, LONG y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Where on the frame: corners and edges of a sizing frame, else the border.
LRESULT FrameHit(const Window& window, const RECT& outer, LONG x, LONG y) {
  // A maximized window, or one without a sizing frame, has no edges to drag, so its whole frame
  // answers HTBORDER.
  if (!(window.style & WS_THICKFRAME) || (window.style & WS_MAXIMIZE)) return HTBORDER;
  // Corner zones reach further along an edge than the frame is thick. With a caption of 19 and a
  // frame of 4, the outermost 4 pixels of an edge count as a corner for the first 23 pixels from
  // its end.
  int corner = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  bool left = x < outer.left + GetSystemMetrics(SM_CXFRAME), right = x >= outer.right - GetSystemMetrics(SM_CXFRAME);
  bool top = y < outer.top + GetSystemMetrics(SM_CYFRAME), bottom = y >= outer.bottom - GetSystemMetrics(SM_CYFRAME);
  bool nearLeft = x < outer.left + corner, nearRight = x >= outer.right - corner;
  bool nearTop = y < outer.top + corner, nearBottom = y >= outer.bottom - corner;
  // Corners go before the plain edges, because a point in a corner zone also meets an edge test
  // and would otherwise size in one direction only.
  if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
  if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
  if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
  if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  if (top) return HTTOP;
  return HTBOTTOM;
}

// Buttons are measured from the right end. With a button width of 18 and a right edge of 200,
// close starts at 182, maximize at 162 and minimize covers 144 to 161. The minimize slot stays
// there even when the window has no maximize box.
LRESULT CaptionHit(const Window& window, const RECT& caption, LONG x) {
  int button = GetSystemMetrics(SM_CXSIZE);
  if (window.style & WS_SYSMENU) {
    if (x >= caption.right - button) return HTCLOSE;
    if (!(window.exStyle & WS_EX_TOOLWINDOW) && x < caption.left + button) return HTSYSMENU;
    int right = caption.right - button - 2;
    if ((window.style & WS_MAXIMIZEBOX) && x >= right - button) return HTMAXBUTTON;
    if ((window.style & WS_MINIMIZEBOX) && x >= right - 2 * button && x < right - button) return HTMINBUTTON;
  }
  return HTCAPTION;
}

// Tests run from the outside in, and the later ones rely on the earlier: once the client area and
// the frame are ruled out, what remains can only be scroll bars, caption, menu bar or leftover
// border.
LRESULT HitTest(const Window& window, LONG x, LONG y) {
  RECT outer = ScreenRectOf(window);
  if (!Contains(outer, x, y)) return HTNOWHERE;
  if (window.style & WS_MINIMIZE) return HTCAPTION;
  RECT client = ClientScreenRectOf(window);
  if (Contains(client, x, y)) return HTCLIENT;
  int frame = FrameWidth(window.style, window.exStyle);
  RECT inner{outer.left + frame, outer.top + frame, outer.right - frame, outer.bottom - frame};
  if (!Contains(inner, x, y)) return FrameHit(window, outer, x, y);
  // These tests compare with the client edges alone, because the client area has already given up
  // the room for the scroll bars. The corner where both bars meet is HTSIZE.
  if ((window.style & WS_VSCROLL) && x >= client.right && y >= client.top && y < client.bottom) return HTVSCROLL;
  if ((window.style & WS_HSCROLL) && y >= client.bottom && x >= client.left && x < client.right) return HTHSCROLL;
  if ((window.style & WS_HSCROLL) && (window.style & WS_VSCROLL) && x >= client.right && y >= client.bottom)
    return HTSIZE;
  int captionBottom = inner.top;
  // WS_CAPTION is made of two style bits, so the whole mask is compared; a window with only
  // WS_BORDER must not pass as captioned.
  if ((window.style & WS_CAPTION) == WS_CAPTION) {
    captionBottom += GetSystemMetrics((window.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (y < captionBottom) return CaptionHit(window, RECT{inner.left, inner.top, inner.right, captionBottom}, x);
  }
  if (window.menu && !window.parent && y < captionBottom + GetSystemMetrics(SM_CYMENU)) return HTMENU;
  return HTBORDER;
}

// The size counts the terminating zero. With "Notepad" and a size of 5, "Note" plus the zero is
// written and 4 is returned. A null buffer or zero size writes nothing, which also keeps size - 1
// from wrapping around.
LRESULT CopyText(const Window& window, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  size_t length = std::min<size_t>(window.text.size(), size - 1);
  std::memcpy(out, window.text.data(), length);
  out[length] = '\0';
  return static_cast<LRESULT>(length);
}

// The class brush may be a system colour index plus one, as WNDCLASS allows.
HBRUSH ClassBrush(const Window& window) {
  HBRUSH brush = window.cls->background;
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(brush);
  // COLOR_WINDOW is 5, so a class that stores 6 gets the brush of colour 5. Zero stays a null
  // brush, which EraseBackground takes as nothing to erase with.
  if (value > 0 && value <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

// Returning 0 tells the sender that the background is still not erased; 1 says it has been filled.
LRESULT EraseBackground(HWND hWnd, const Window& window, HDC dc) {
  HBRUSH brush = ClassBrush(window);
  if (!brush || !dc) return 0;
  RECT client;
  GetClientRect(hWnd, &client);
  FillRect(dc, &client, brush);
  return 1;
}

// Sets the text and background colours on the control's DC and returns the brush for the rest of
// it. The brush belongs to the system, so the receiver must not delete it.
LRESULT ControlColour(HDC dc, UINT msg) {
  bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  if (msg == WM_CTLCOLORSCROLLBAR) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
  SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

LRESULT SetCursorFor(HWND hWnd, const Window& window, WPARAM wParam, LPARAM lParam) {
  if (window.parent && (window.style & WS_CHILD)) {
    // The parent is asked first, and a nonzero answer ends the matter. If it answers FALSE, the
    // child goes on and its own choice replaces a cursor the parent's default handling may have
    // set.
    if (SendMessageA(window.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  }
  // Hit codes can be negative, such as HTERROR, so the low word is read as a signed value.
  short hit = static_cast<short>(LOWORD(lParam));
  if (hit == HTCLIENT) {
    // A class without a cursor leaves the present one alone, for windows that set their own while
    // the mouse moves.
    if (window.cls->cursor) SetCursor(window.cls->cursor);
    return FALSE;
  }
  (void)hWnd;
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
      break;
    case HTTOP:
    case HTBOTTOM:
      SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      SetCursor(LoadCursorA(nullptr, IDC_SIZENESW));
      break;
    default:
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      break;
  }
  return FALSE;
}

// WM_MOVE and WM_SIZE come from here, so a window procedure that keeps WM_WINDOWPOSCHANGED to
// itself receives neither for that change.
void SendSizeAndMove(HWND hWnd, const Window& window, const WINDOWPOS& wp) {
  if (!(wp.flags & SWP_NOMOVE)) {
    POINT origin = ClientOriginOf(hWnd);
    // A child reports its position within the parent's client area: an origin of (120, 90) under a
    // parent origin of (100, 50) gives (20, 40). Without a parent the values stay in screen
    // coordinates.
    POINT parentOrigin = window.parent ? ClientOriginOf(window.parent) : POINT{0, 0};
    SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(origin.x - parentOrigin.x, origin.y - parentOrigin.y));
  }
  // A changed frame can alter the client area while the outer size stays the same, so
  // SWP_FRAMECHANGED sends WM_SIZE in spite of SWP_NOSIZE.
  if (!(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_FRAMECHANGED)) {
    RECT client;
    GetClientRect(hWnd, &client);
    WPARAM kind = (window.style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (window.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
    SendMessageA(hWnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  }
}

LRESULT SystemCommand(HWND hWnd, WPARAM wParam) {
  // The low four bits are for the system's internal use and may be set, so 0xF063 must still match
  // SC_CLOSE, 0xF060.
  switch (wParam & 0xFFF0) {
    case SC_CLOSE:
      // Closing goes through WM_CLOSE and not straight to DestroyWindow, so the window procedure
      // can still refuse it.
      SendMessageA(hWnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(hWnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hWnd, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(hWnd, SW_RESTORE);
      break;
    default:
      break;
  }
  return 0;
}

// Validates the update area, as BeginPaint/EndPaint do (erasing the background when it was asked for).
void Paint(HWND hWnd) {
  // Without this validation the update area would remain and WM_PAINT would keep coming.
  PAINTSTRUCT ps;
  if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
}

LRESULT SetIcon(HWND hWnd, Window& window, WPARAM kind, LPARAM icon) {
  // A kind other than ICON_BIG uses the small slot. The old handle is read before the slot is
  // overwritten and goes back to the caller; neither icon is destroyed here.
  HICON& slot = kind == ICON_BIG ? window.iconBig : window.iconSmall;
  HICON old = slot;
  slot = reinterpret_cast<HICON>(icon);
  InvalidateRect(hWnd, nullptr, FALSE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT NcCreate(HWND hWnd, Window& window, LPARAM lParam) {
  const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
  // The name may be an atom or integer id instead of a pointer, and reading that as a string would
  // crash; such a name leaves the text as it was.
  if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) window.text = cs->lpszName;
  window.scroll[SB_HORZ].shown = (window.style & WS_HSCROLL) != 0;
  window.scroll[SB_VERT].shown = (window.style & WS_VSCROLL) != 0;
  (void)hWnd;
  // FALSE here would make window creation fail.
  return TRUE;
}

// The client area that the style leaves: frame, caption, menu bar, edges and scroll bars come off the proposed
// window rectangle.
LRESULT CalcClientArea(const Window& window, WPARAM calcValidRects, LPARAM lParam) {
  RECT* rect =
      calcValidRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  if (!rect) return 0;
  // For a child window the menu field of creation carries a control id, so no menu bar height is
  // taken off.
  RECT insets = PfNonClientInsets(window.style, window.exStyle, window.menu != nullptr && !(window.style & WS_CHILD));
  rect->left += insets.left;
  rect->top += insets.top;
  // The left edge has already moved, so the clamp gives an empty area and not an inverted one: a
  // width of 10 with insets of 4 and 20 ends as left 4, right 4.
  rect->right = std::max(rect->left, rect->right - insets.right);
  rect->bottom = std::max(rect->top, rect->bottom - insets.bottom);
  return 0;
}

// Windows turns redrawing off by taking WS_VISIBLE away without hiding anything, and back on by setting it.
LRESULT SetRedraw(HWND hWnd, Window& window, bool redraw) {
  // Nothing is invalidated here, so a caller that turns redrawing on again must ask for the
  // repaint itself.
  window.style = redraw ? (window.style | WS_VISIBLE) : (window.style & ~WS_VISIBLE);
  if (!window.parent) PublishWindow(hWnd);
  return 0;
}

// An ANSI window gets a double-byte character as two WM_CHAR messages, lead byte first.
LRESULT ImeCharacter(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  // The value 0x82A0 is posted as 0x82 and then 0xA0. The order matters, since the receiver joins
  // the trail byte to the lead byte before it.
  if (wParam > 0xFF) PostMessageA(hWnd, WM_CHAR, HIBYTE(LOWORD(wParam)), lParam);
  PostMessageA(hWnd, WM_CHAR, LOBYTE(LOWORD(wParam)), lParam);
  return 0;
}

}  // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WindowPtr window = Find(hWnd);
  if (!window) return 0;
  switch (Msg) {
    case WM_NCCREATE:
      return NcCreate(hWnd, *window, lParam);
    case WM_NCCALCSIZE:
      return CalcClientArea(*window, wParam, lParam);
    case WM_NCHITTEST:
      // The macros keep the sign, which matters for screen coordinates left of or above the
      // primary monitor.
      return HitTest(*window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_SETTEXT:
      window->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (!window->parent) PublishWindow(hWnd);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(*window, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
      return EraseBackground(hWnd, *window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_SETCURSOR:
      return SetCursorFor(hWnd, *window, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
      SendSizeAndMove(hWnd, *window, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(hWnd, wParam);
    case WM_SYSKEYDOWN:
      // Alt+F4 takes the same path as the close button: WM_SYSCOMMAND, then WM_CLOSE, then
      // DestroyWindow, and the window procedure can step in at each message.
      if (wParam == VK_F4) SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which is activated without receiving the
      // focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_MOUSEACTIVATE:
      if (window->parent && (window->style & WS_CHILD)) {
        // The parent may decide for its child; a zero answer counts as no decision.
        if (LRESULT answer = SendMessageA(window->parent, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
      }
      return 1;  // MA_ACTIVATE
    case WM_CANCELMODE:
      // Capture held by another window is left alone.
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_SETICON:
      return SetIcon(hWnd, *window, wParam, lParam);
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? window->iconBig : window->iconSmall);
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_NOTIFYFORMAT:
      return 1;  // NFR_ANSI
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return ControlColour(reinterpret_cast<HDC>(wParam), Msg);
    case WM_SETREDRAW:
      return SetRedraw(hWnd, *window, wParam != 0);
    case WM_IME_CHAR:
      return ImeCharacter(hWnd, wParam, lParam);
    case WM_CONTEXTMENU:
    case WM_HELP:
    case WM_MOUSEWHEEL:
      // An unhandled message climbs from child to parent until a window procedure deals with it or
      // a window that is not a child is reached.
      if (window->parent && (window->style & WS_CHILD)) return SendMessageA(window->parent, Msg, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

// A null procedure gives 0 instead of a crash. A subclassing procedure uses this to hand on what
// it does not handle itself.
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}
