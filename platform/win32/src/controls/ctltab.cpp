// The SysTabControl32 class: one row of tabs, the chosen one raised over the page frame; a click on another tab
// asks the parent (TCN_SELCHANGING, which may refuse) and tells it (TCN_SELCHANGE).
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl.h"
#include "ctlcommon.h"

namespace {

struct Tab {
  std::string text;
  // The caller's own value, stored and returned untouched through TCIF_PARAM. It stays 0 when an
  // insert does not supply one.
  LPARAM data = 0;
};

// One control's tabs and selection. Both current and focus are indexes into tabs, with -1 for
// none, so inserting or deleting in front of the chosen tab has to shift current to keep it on the
// same tab.
struct TabState {
  std::vector<Tab> tabs;
  int current = -1;
  int focus = -1;
  HFONT font = nullptr;
};

pfctl::StateTable<TabState>& TabControls() {
  static auto* table = new pfctl::StateTable<TabState>;
  return *table;
}

const int kPadding = 6;  // each side of a tab's text

// Six pixels more than the font: a height of 13 gives a row of 19.
int RowHeight(HWND hWnd, const TabState& state) { return pfctl::FontHeight(hWnd, state.font) + 6; }

// Measures the tabs afresh from text and font on each call, so painting, hit testing and
// TCM_GETITEMRECT agree without a cache to keep current. With text widths 30 and 50 and a row of
// 19, the rectangles are {2, 2, 44, 21} and {44, 2, 106, 21}. There is one rectangle per tab, in
// the same order, and no wrapping at the client's right edge.
std::vector<RECT> TabRects(HWND hWnd, const TabState& state) {
  HDC hdc = GetDC(hWnd);
  HGDIOBJ previous = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  std::vector<RECT> rects;
  int left = 2, height = RowHeight(hWnd, state);
  for (const Tab& tab : state.tabs) {
    SIZE size = {0, 0};
    GetTextExtentPoint32A(hdc, tab.text.c_str(), (int)tab.text.size(), &size);
    rects.push_back(RECT{left, 2, left + size.cx + 2 * kPadding, 2 + height});
    left = rects.back().right;
  }
  SelectObject(hdc, previous);
  ReleaseDC(hWnd, hdc);
  return rects;
}

// Sends synchronously, so the header may live on the stack. Pass a null answer when the reply does
// not matter. Without a parent the answer is 0, which Choose takes as consent.
void Notify(HWND hWnd, UINT code, LRESULT* answer) {
  NMHDR header = {hWnd, (UINT_PTR)GetDlgCtrlID(hWnd), code};
  HWND parent = GetParent(hWnd);
  LRESULT result = parent != nullptr ? SendMessageA(parent, WM_NOTIFY, header.idFrom, (LPARAM)&header) : 0;
  if (answer != nullptr) *answer = result;
}

// The path for changes that the parent may refuse, used by clicks and TCM_SETCURFOCUS. Choosing
// the current tab again sends nothing.
void Choose(HWND hWnd, int index) {
  TabState& state = TabControls().Of(hWnd);
  if (index == state.current) return;
  LRESULT refused = 0;
  // Sent while current still names the old tab, so a parent asking TCM_GETCURSEL sees the tab
  // being left. By TCN_SELCHANGE it sees the new one.
  Notify(hWnd, TCN_SELCHANGING, &refused);
  if (refused) return;
  state.current = state.focus = index;
  InvalidateRect(hWnd, NULL, TRUE);
  Notify(hWnd, TCN_SELCHANGE, nullptr);
}

// PtInRect leaves out the right and bottom edges, so a point on the border shared by two tabs
// belongs to the right-hand one only. The chosen tab's enlarged outline does not count.
int HitTest(HWND hWnd, POINT point) {
  std::vector<RECT> rects = TabRects(hWnd, TabControls().Of(hWnd));
  for (size_t i = 0; i < rects.size(); ++i) {
    if (PtInRect(&rects[i], point)) return (int)i;
  }
  return -1;
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  TabState& state = TabControls().Of(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  std::vector<RECT> rects = TabRects(hWnd, state);
  RECT page = client;
  // The frame starts exactly where the row of tabs ends, the same sum TCM_ADJUSTRECT uses. The two
  // must change together.
  page.top = 2 + RowHeight(hWnd, state);
  DrawEdge(hdc, &page, EDGE_RAISED, BF_RECT);
  HGDIOBJ previous = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT tab = rects[i];
    // The growth makes the chosen tab cover the frame's two-pixel top edge, so it looks joined to
    // the page. {44, 2, 106, 21} becomes {42, 0, 108, 23} over a frame starting at 21. This works
    // only because the frame is drawn before the tabs.
    if ((int)i == state.current) InflateRect(&tab, 2, 2);
    FillRect(hdc, &tab, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(hdc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    const std::string& text = state.tabs[i].text;
    DrawTextA(hdc, text.c_str(), (int)text.size(), &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(hdc, previous);
  EndPaint(hWnd, &ps);
}

LRESULT CALLBACK TabProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TabState& state = TabControls().Of(hWnd);
  // Read for every message, but it is a tab index only for those that carry one in wParam. Other
  // cases must not use index or valid.
  const int index = (int)(INT_PTR)wParam;
  const bool valid = index >= 0 && index < (int)state.tabs.size();
  switch (message) {
    case TCM_GETITEMCOUNT:
      return (LRESULT)state.tabs.size();
    case TCM_INSERTITEMA: {
      const TCITEMA* item = (const TCITEMA*)lParam;
      if (item == nullptr || index < 0) return -1;
      // An index past the end appends: 9 with three tabs inserts at 3, and that real position is
      // returned.
      int at = std::min(index, (int)state.tabs.size());
      Tab tab;
      if ((item->mask & TCIF_TEXT) && item->pszText != nullptr) tab.text = item->pszText;
      if (item->mask & TCIF_PARAM) tab.data = item->lParam;
      state.tabs.insert(state.tabs.begin() + at, tab);
      // With no tab chosen, the first one becomes current, and the parent is not notified.
      // Otherwise an insert at or before the current tab moves it along: current 1 with an insert
      // at 0 becomes 2.
      if (state.current < 0)
        state.current = state.focus = 0;
      else if (state.current >= at && state.tabs.size() > 1)
        ++state.current;
      InvalidateRect(hWnd, NULL, TRUE);
      return at;
    }
    case TCM_GETITEMA: {
      TCITEMA* item = (TCITEMA*)lParam;
      if (!valid || item == nullptr) return FALSE;
      if (item->mask & TCIF_TEXT) pfctl::CopyText(state.tabs[(size_t)index].text, item->pszText, item->cchTextMax);
      if (item->mask & TCIF_PARAM) item->lParam = state.tabs[(size_t)index].data;
      return TRUE;
    }
    case TCM_SETITEMA: {
      const TCITEMA* item = (const TCITEMA*)lParam;
      if (!valid || item == nullptr) return FALSE;
      // A null text pointer leaves the old text in place, even with TCIF_TEXT set.
      if ((item->mask & TCIF_TEXT) && item->pszText != nullptr) state.tabs[(size_t)index].text = item->pszText;
      if (item->mask & TCIF_PARAM) state.tabs[(size_t)index].data = item->lParam;
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    }
    case TCM_DELETEITEM:
      if (!valid) return FALSE;
      state.tabs.erase(state.tabs.begin() + index);
      // Deleting the chosen tab leaves none chosen and sends no notification. Deleting an earlier
      // one shifts the index: current 2 becomes 1 after tab 0 goes.
      if (state.current == index)
        state.current = -1;
      else if (state.current > index)
        --state.current;
      state.focus = state.current;
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS:
      state.tabs.clear();
      state.current = state.focus = -1;
      InvalidateRect(hWnd, NULL, TRUE);
      return TRUE;
    case TCM_GETITEMRECT: {
      if (!valid || lParam == 0) return FALSE;
      *(RECT*)lParam = TabRects(hWnd, state)[(size_t)index];
      return TRUE;
    }
    case TCM_GETCURSEL:
      return state.current;
    case TCM_SETCURSEL: {
      if (!valid) return -1;
      int previous = state.current;
      // Set directly, not through Choose, so the parent is neither asked nor told. The reply is
      // the former index, or -1 if there was none.
      state.current = state.focus = index;
      InvalidateRect(hWnd, NULL, TRUE);
      return previous;
    }
    case TCM_GETCURFOCUS:
      return state.focus;
    case TCM_SETCURFOCUS:
      // Unlike TCM_SETCURSEL this goes through Choose, so the parent can refuse.
      if (valid) Choose(hWnd, index);
      return 0;
    case TCM_HITTEST: {
      TCHITTESTINFO* info = (TCHITTESTINFO*)lParam;
      if (info == nullptr) return -1;
      int hit = HitTest(hWnd, info->pt);
      info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
      return hit;
    }
    case TCM_ADJUSTRECT: {
      RECT* rect = (RECT*)lParam;
      if (rect == nullptr) return 0;
      // The page frame is 2 pixels wide and lies under the row of tabs; TRUE asks the other way round.
      int sign = wParam ? -1 : 1;
      // With a row of 19, top is 21. A window rectangle {0, 0, 200, 100} then yields the page area
      // {2, 23, 198, 98}, and TRUE turns that back into the first.
      int top = 2 + RowHeight(hWnd, state);
      rect->left += sign * 2;
      rect->right -= sign * 2;
      rect->bottom -= sign * 2;
      rect->top += sign * (top + 2);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int hit = HitTest(hWnd, point);
      if (hit >= 0) {
        state.focus = hit;
        Choose(hWnd, hit);
      }
      return 0;
    }
    case WM_SETFONT:
      return pfctl::SetFont(hWnd, state.font, wParam, lParam);
    case WM_GETFONT:
      return (LRESULT)state.font;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_NCDESTROY:
      // The state reference taken at the top must not be used after this call.
      TabControls().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

const bool kRegistered = pfctl::RegisterControlClass(WC_TABCONTROLA, TabProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
