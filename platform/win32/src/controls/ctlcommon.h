// What the basic control classes share: their per-window state, their font, the notifications to the parent and
// the colours the parent chooses (WM_CTLCOLOR*).
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "pfmodule.h"
#include "windialog.h"
#include "windows.h"

namespace pfctl {

// Per-window state of one control class. Entries are stable while the window lives (the map holds nodes).
template <typename State>
class StateTable {
 public:
  State& Of(HWND hWnd) {
    std::lock_guard<std::mutex> guard(mutex_);
    return states_[hWnd];
  }
  void Forget(HWND hWnd) {
    std::lock_guard<std::mutex> guard(mutex_);
    states_.erase(hWnd);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, State> states_;
};

// WM_COMMAND to the parent with the control's id and the notification code.
inline void NotifyParent(HWND hWnd, WORD code) {
  HWND hParent = GetParent(hWnd);
  if (hParent != NULL) SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), code), (LPARAM)hWnd);
}

// Asks the parent for the background brush and sets the DC's colours; the control's defaults when the parent
// answers none.
inline HBRUSH ParentBrush(HWND hWnd, HDC hdc, UINT ctlColorMessage, int defaultBackground) {
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(defaultBackground));
  HWND hParent = GetParent(hWnd);
  HBRUSH brush = hParent != NULL ? (HBRUSH)SendMessageA(hParent, ctlColorMessage, (WPARAM)hdc, (LPARAM)hWnd) : NULL;
  return brush != NULL ? brush : GetSysColorBrush(defaultBackground);
}

// The font a control draws with: the one WM_SETFONT gave, else the system font.
inline HFONT FontOrSystem(HFONT font) { return font != nullptr ? font : (HFONT)GetStockObject(SYSTEM_FONT); }

// WM_SETFONT on a control that only keeps the font: it repaints when lParam asks.
inline LRESULT SetFont(HWND hWnd, HFONT& font, WPARAM wParam, LPARAM lParam) {
  font = (HFONT)wParam;
  if (lParam) InvalidateRect(hWnd, NULL, TRUE);
  return 0;
}

// WM_SETTEXT on a control that shows its window text: the text is stored as any window's, then shown.
inline LRESULT SetTextAndRepaint(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProcA(hWnd, message, wParam, lParam);
  InvalidateRect(hWnd, NULL, TRUE);
  return result;
}

// The height of a line of text in the control's font.
inline int FontHeight(HWND hWnd, HFONT font) {
  HDC hdc = GetDC(hWnd);
  HGDIOBJ previous = SelectObject(hdc, FontOrSystem(font));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(hdc, &metrics);
  SelectObject(hdc, previous);
  ReleaseDC(hWnd, hdc);
  return std::max(1, (int)metrics.tmHeight);
}

// Copies a text into a caller's buffer of `room` bytes, cut to fit, with its terminator.
inline void CopyText(const std::string& text, LPSTR out, int room) {
  if (out == nullptr || room <= 0) return;
  size_t count = std::min(text.size(), (size_t)room - 1);
  text.copy(out, count);
  out[count] = '\0';
}

inline DWORD StyleOf(HWND hWnd) { return (DWORD)GetWindowLongA(hWnd, GWL_STYLE); }

// Registers a control class for every module at static initialisation.
inline bool RegisterControlClass(const char* name, WNDPROC proc, HCURSOR cursor) {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hInstance = PfThisModuleHandle();
  wc.hCursor = cursor;
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

}  // namespace pfctl
