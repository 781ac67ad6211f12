// The tooltips_class32 class: a pop-up window that shows the text of the tool under the mouse. Its owner relays
// its mouse messages (TTM_RELAYEVENT); a move onto a tool of an active tooltip shows the tip at once below the
// pointer (there is no hover delay here), and leaving the tool or pressing a button hides it.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "commctrl.h"
#include "ctlcommon.h"

namespace {

// What AddTool keeps from a TOOLINFO. hwnd and id together identify the tool in FindTool. rect is
// in client coordinates of hwnd and is not consulted when flags holds TTF_IDISHWND, because id is
// then itself the window handle.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect = {};
  std::string text;
};

// A maxWidth of zero or less means one unwrapped line. shown is an index into tools, not a tool
// id, and -1 stands for no tip.
struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  int maxWidth = -1;
  int shown = -1;  // the tool whose tip is showing
  HFONT font = nullptr;
};

pfctl::StateTable<TipState>& Tips() {
  // Created on first use and never deleted, so a window message handled while the program exits
  // does not meet a destroyed table.
  static auto* table = new pfctl::StateTable<TipState>;
  return *table;
}

int FindTool(const TipState& state, const TOOLINFOA* info) {
  if (info == nullptr) return -1;
  for (size_t i = 0; i < state.tools.size(); ++i) {
    // Both values must match. AddTool does not look for an existing pair, so among duplicates the
    // one added first is found.
    if (state.tools[i].hwnd == info->hwnd && state.tools[i].id == info->uId) return (int)i;
  }
  return -1;
}

// A text given as a string resource id is read from the tool's module.
std::string ToolText(const TOOLINFOA* info) {
  // Missing or callback text is stored as an empty string, which Show treats as nothing to
  // display.
  if (info->lpszText == nullptr || info->lpszText == LPSTR_TEXTCALLBACKA) return std::string();
  if (IS_INTRESOURCE(info->lpszText)) {
    char buffer[1024] = {};
    // The buffer starts zeroed, so a resource that cannot be loaded gives an empty text. Longer
    // strings are cut to 1023 characters.
    LoadStringA(info->hinst, (UINT)(UINT_PTR)info->lpszText, buffer, sizeof buffer);
    return buffer;
  }
  return info->lpszText;
}

void Hide(HWND hTip) {
  TipState& state = Tips().Of(hTip);
  state.shown = -1;
  if (IsWindowVisible(hTip)) ShowWindow(hTip, SW_HIDE);
}

SIZE TextSize(HWND hTip, const TipState& state, const std::string& text) {
  HDC hdc = GetDC(hTip);
  HGDIOBJ previous = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  RECT rect = {0, 0, state.maxWidth > 0 ? state.maxWidth : 0x7FFF, 0};
  // DT_CALCRECT measures without drawing. With a positive maxWidth the text wraps and the height
  // grows; otherwise it stays on one line, and 0x7FFF is just a generous right edge. Paint must
  // choose the same wrapping flag, or the text would not fit the measured window.
  UINT format = DT_CALCRECT | DT_NOPREFIX | (state.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextA(hdc, text.c_str(), (int)text.size(), &rect, format);
  SelectObject(hdc, previous);
  ReleaseDC(hTip, hdc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void Show(HWND hTip, int tool, POINT screen) {
  TipState& state = Tips().Of(hTip);
  const std::string& text = state.tools[(size_t)tool].text;
  if (text.empty()) return Hide(hTip);
  // Further moves inside the same tool end here, so the tip stays where it first appeared instead
  // of following the pointer. The visibility test lets it come back if the window was hidden
  // without going through Hide.
  if (state.shown == tool && IsWindowVisible(hTip)) return;
  state.shown = tool;
  SetWindowTextA(hTip, text.c_str());
  SIZE size = TextSize(hTip, state, text);
  // The extra 8 and 4 are the margins that Paint takes off again: a text of 100 by 13 gets a
  // window of 108 by 17. SWP_NOACTIVATE keeps the user's window active while the tip appears.
  SetWindowPos(hTip, HWND_TOPMOST, screen.x, screen.y + 20, size.cx + 8, size.cy + 4, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(hTip, NULL, TRUE);
}

bool ToolContains(const Tool& tool, HWND hWnd, POINT client) {
  // A tool that is a whole window matches by handle alone, wherever in that window the pointer is.
  if (tool.flags & TTF_IDISHWND) return (HWND)tool.id == hWnd;
  return tool.hwnd == hWnd && PtInRect(&tool.rect, client);
}

void Relay(HWND hTip, const MSG* msg) {
  TipState& state = Tips().Of(hTip);
  if (msg == nullptr) return;
  if (msg->message != WM_MOUSEMOVE) {
    // The range spans presses, releases and double clicks of the left, right and middle buttons.
    // Other messages, such as keys, leave the tip as it is.
    bool button = msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK;
    if (button) Hide(hTip);
    return;
  }
  // Nothing needs hiding here, since TTM_ACTIVATE already hid the tip when it cleared active.
  if (!state.active) return;
  POINT client = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  // Tools are tried in the order they were added, so where two rectangles overlap the earlier tool
  // wins.
  for (size_t i = 0; i < state.tools.size(); ++i) {
    if (!ToolContains(state.tools[i], msg->hwnd, client)) continue;
    // The hit test needs coordinates relative to the window that got the message, while Show
    // places a top-level window in screen coordinates, hence the converted copy.
    POINT screen = client;
    ClientToScreen(msg->hwnd, &screen);
    return Show(hTip, (int)i, screen);
  }
  Hide(hTip);
}

void Paint(HWND hTip) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hTip, &ps);
  if (hdc == NULL) return;
  TipState& state = Tips().Of(hTip);
  RECT client;
  GetClientRect(hTip, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(hdc, &client, GetSysColorBrush(COLOR_INFOTEXT));
  HGDIOBJ previous = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
  // A paint can arrive when no tool is showing; the text is then empty and just the background and
  // frame are drawn.
  std::string text = state.shown >= 0 ? state.tools[(size_t)state.shown].text : std::string();
  RECT textRect = {client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
  DrawTextA(hdc, text.c_str(), (int)text.size(), &textRect,
            DT_NOPREFIX | (state.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(hdc, previous);
  EndPaint(hTip, &ps);
}

LRESULT AddTool(HWND hTip, const TOOLINFOA* info) {
  if (info == nullptr) return FALSE;
  TipState& state = Tips().Of(hTip);
  Tool tool;
  tool.flags = info->uFlags;
  tool.hwnd = info->hwnd;
  tool.id = info->uId;
  tool.rect = info->rect;
  // The text is copied into the tool, so the caller may release its string once the message
  // returns.
  tool.text = ToolText(info);
  state.tools.push_back(tool);
  return TRUE;
}

// A caller that names no buffer size gets at most the classic tooltip buffer of 80 characters.
const int kClassicTipRoom = 80;

// Copies a tool's text into the caller's buffer of `room` bytes, cut to fit and always terminated.
void CopyToolText(const Tool& tool, LPSTR out, WPARAM room) {
  // A size of 0, or one too large for an int, falls back to 80. TTM_GETTOOLINFOA passes 0 on
  // purpose, as its structure carries no buffer size.
  pfctl::CopyText(tool.text, out, room > 0 && room <= INT_MAX ? (int)room : kClassicTipRoom);
}

LRESULT CALLBACK TooltipProc(HWND hTip, UINT message, WPARAM wParam, LPARAM lParam) {
  TipState& state = Tips().Of(hTip);
  const TOOLINFOA* info = (const TOOLINFOA*)lParam;
  switch (message) {
    case TTM_ADDTOOLA:
      return AddTool(hTip, info);
    case TTM_DELTOOLA: {
      int found = FindTool(state, info);
      if (found < 0) return 0;
      // Hide comes before the erase because it resets shown to -1; afterwards the index would
      // refer to the next tool or lie past the end.
      if (state.shown == found) Hide(hTip);
      state.tools.erase(state.tools.begin() + found);
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      int found = FindTool(state, info);
      if (found >= 0) state.tools[(size_t)found].rect = info->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      int found = FindTool(state, info);
      if (found < 0) return 0;
      state.tools[(size_t)found].text = ToolText(info);
      if (state.shown == found) InvalidateRect(hTip, NULL, TRUE);
      return 0;
    }
    case TTM_GETTEXTA: {
      int found = FindTool(state, info);
      if (found >= 0) CopyToolText(state.tools[(size_t)found], ((TOOLINFOA*)lParam)->lpszText, wParam);
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      int found = FindTool(state, info);
      if (found < 0) return FALSE;
      TOOLINFOA* out = (TOOLINFOA*)lParam;
      out->uFlags = state.tools[(size_t)found].flags;
      out->rect = state.tools[(size_t)found].rect;
      CopyToolText(state.tools[(size_t)found], out->lpszText, 0);
      return TRUE;
    }
    case TTM_GETTOOLCOUNT:
      return (LRESULT)state.tools.size();
    case TTM_ACTIVATE:
      state.active = wParam != 0;
      if (!state.active) Hide(hTip);
      return 0;
    case TTM_RELAYEVENT:
      Relay(hTip, (const MSG*)lParam);
      return 0;
    case TTM_POP:
      Hide(hTip);
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      int previous = state.maxWidth;
      state.maxWidth = (int)lParam;
      return previous;
    }
    case TTM_GETMAXTIPWIDTH:
      return state.maxWidth;
    case TTM_SETDELAYTIME:
      return 0;  // tips show at once here
    case WM_NCHITTEST:
      // Mouse input passes through the tip to a window of the same thread beneath it, so the tip
      // does not take moves away from the tool it covers.
      return HTTRANSPARENT;
    case WM_SETFONT:
      // The font stays the caller's: it is stored as a bare handle and not deleted here.
      state.font = (HFONT)wParam;
      return 0;
    case WM_GETFONT:
      return (LRESULT)state.font;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so a separate erase would add nothing but
      // flicker.
      return 1;
    case WM_PAINT:
      Paint(hTip);
      return 0;
    case WM_NCDESTROY:
      Tips().Forget(hTip);
      return DefWindowProcA(hTip, message, wParam, lParam);
    default:
      return DefWindowProcA(hTip, message, wParam, lParam);
  }
}

// The initializer is there for its side effect: the class is registered during static
// initialization, before main runs.
const bool kRegistered = pfctl::RegisterControlClass(TOOLTIPS_CLASSA, TooltipProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
