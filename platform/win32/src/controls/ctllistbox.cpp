// The LISTBOX class: a single-selection list of texts with item data, sorted or in insertion order, scrolled by
// its top index; clicks and the arrow keys select, and LBS_NOTIFY reports selection changes and double clicks.
#include <algorithm>
#include <vector>

#include "ctlcommon.h"
#include "ctlitems.h"

namespace {

struct ListBoxState {
  pfctl::ItemList items;
  // Index into items, or -1 for no selection. Inserting and deleting must adjust it so that it
  // stays on the same text.
  int selected = -1;
  // Index of the first item drawn; positions, hit tests and scrolling all count from it.
  int top = 0;
  int itemHeight = 0;  // 0: not measured yet
  HFONT font = nullptr;
};

// The table is made on first use and never deleted, so it does not depend on the order in which
// static objects are set up or destroyed.
pfctl::StateTable<ListBoxState>& ListBoxes() {
  static auto* table = new pfctl::StateTable<ListBoxState>;
  return *table;
}

// Measures the font on first need and keeps the result. Setting itemHeight back to 0 is what
// forces a new measurement.
int ItemHeight(HWND hWnd, ListBoxState& state) {
  if (state.itemHeight == 0) state.itemHeight = pfctl::FontHeight(hWnd, state.font);
  return state.itemHeight;
}

// Items above the top one get negative coordinates. With top 3 and a height of 16, item 5 spans 32
// to 48.
RECT ItemRect(HWND hWnd, ListBoxState& state, int index) {
  RECT client;
  GetClientRect(hWnd, &client);
  int height = ItemHeight(hWnd, state);
  int top = (index - state.top) * height;
  return RECT{client.left, top, client.right, top + height};
}

int VisibleCount(HWND hWnd, ListBoxState& state) {
  RECT client;
  GetClientRect(hWnd, &client);
  // Counts whole items, leaving out one cut off at the bottom. The minimum of 1 keeps paging and
  // scrolling moving in a window lower than one item.
  return std::max(1, (client.bottom - client.top) / ItemHeight(hWnd, state));
}

// The item at a client point: the index in the low word, 1 in the high word when the point lies below the items.
LRESULT ItemFromPoint(HWND hWnd, int x, int y) {
  ListBoxState& state = ListBoxes().Of(hWnd);
  (void)x;
  if (state.items.Count() == 0) return MAKELONG(0, 1);
  // A negative y needs its own case because integer division rounds toward zero and would put it
  // on the top item. With top 2 and a height of 16, y 40 gives 2 + 2 = 4.
  int index = state.top + (y < 0 ? -1 : y / ItemHeight(hWnd, state));
  bool outside = index < 0 || index >= state.items.Count();
  // `outside` is settled before the clamp, so a point below the last item still reports that
  // item's index, with the high word set to 1.
  index = std::clamp(index, 0, state.items.Count() - 1);
  return MAKELONG(index, outside ? 1 : 0);
}

// Draws the visible items on the list's background: every one over the whole client area, or only those of
// `only`, leaving the rest of the list as it is.
void DrawItems(HWND hWnd, HDC hdc, ListBoxState& state, const std::vector<int>* only) {
  RECT client;
  GetClientRect(hWnd, &client);
  HBRUSH background = pfctl::ParentBrush(hWnd, hdc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
  if (only == nullptr) FillRect(hdc, &client, background);
  HGDIOBJ previousFont = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  SetBkMode(hdc, TRANSPARENT);
  // The parent can set a text colour in the DC while it answers WM_CTLCOLORLISTBOX, so the colour
  // is read after that and before the loop changes it.
  COLORREF normalText = GetTextColor(hdc);
  for (int index = state.top; index < state.items.Count(); ++index) {
    RECT rect = ItemRect(hWnd, state, index);
    // The test is on the top edge, so an item that is partly visible at the bottom is still drawn.
    if (rect.top >= client.bottom) break;
    if (only != nullptr && std::find(only->begin(), only->end(), index) == only->end()) continue;
    bool selected = index == state.selected;
    // A partial drawing has not filled the client area, so each item must clear its own background
    // here; otherwise the old highlight would remain under a deselected item.
    if (selected || only != nullptr) FillRect(hdc, &rect, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
    SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normalText);
    RECT textRect = {rect.left + 2, rect.top, rect.right, rect.bottom};
    const std::string& text = state.items.At(index).text;
    DrawTextA(hdc, text.c_str(), (int)text.size(), &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SelectObject(hdc, previousFont);
}

// A new selection is drawn at once, as Windows draws it, on the old and new items only: what else was drawn on
// the list (a drag's place mark) stays. Scrolling to it paints the whole list.
void Select(HWND hWnd, int index, bool byUser) {
  ListBoxState& state = ListBoxes().Of(hWnd);
  // Any index out of range means "no selection", which is how LB_SETCURSEL with -1 clears it.
  if (!state.items.Valid(index)) index = -1;
  const int previous = state.selected;
  const int previousTop = state.top;
  bool changed = previous != index;
  state.selected = index;
  if (index >= 0) {
    // Scrolls no further than needed to show the item. With top 0 and 5 visible items, selecting 7
    // gives top 7 - 5 + 1 = 3, so items 3 to 7 show.
    int visible = VisibleCount(hWnd, state);
    if (index < state.top) state.top = index;
    if (index >= state.top + visible) state.top = index - visible + 1;
  }
  if (state.top != previousTop || !IsWindowVisible(hWnd)) {
    InvalidateRect(hWnd, NULL, TRUE);
  } else if (changed) {
    // Either index may be -1; it matches no item in DrawItems, so only the other one is drawn.
    const std::vector<int> items = {previous, index};
    HDC hdc = GetDC(hWnd);
    DrawItems(hWnd, hdc, state, &items);
    ReleaseDC(hWnd, hdc);
  }
  // Sent last, when the state and the drawing are up to date, so a parent that asks for
  // LB_GETCURSEL in its handler gets the new index. Selections made by message pass byUser as
  // false and are not reported.
  if (changed && byUser && (pfctl::StyleOf(hWnd) & LBS_NOTIFY)) pfctl::NotifyParent(hWnd, LBN_SELCHANGE);
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  DrawItems(hWnd, hdc, ListBoxes().Of(hWnd), nullptr);
  EndPaint(hWnd, &ps);
}

// Works out a target within the list and leaves scrolling, drawing and notifying to Select. With
// no selection (-1), both Up and Down go to item 0. At either end the target equals the selection,
// so no change is reported.
void KeyDown(HWND hWnd, WPARAM key) {
  ListBoxState& state = ListBoxes().Of(hWnd);
  if (state.items.Count() == 0) return;
  int last = state.items.Count() - 1;
  int page = VisibleCount(hWnd, state);
  int target = state.selected;
  switch (key) {
    case VK_UP:
      target = std::max(0, target - 1);
      break;
    case VK_DOWN:
      target = std::min(last, target + 1);
      break;
    case VK_PRIOR:
      target = std::max(0, target - page);
      break;
    case VK_NEXT:
      target = std::min(last, target + page);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = last;
      break;
    default:
      return;
  }
  Select(hWnd, target, true);
}

void Scroll(HWND hWnd, WORD code) {
  ListBoxState& state = ListBoxes().Of(hWnd);
  int page = VisibleCount(hWnd, state);
  int top = state.top;
  if (code == SB_LINEUP) --top;
  if (code == SB_LINEDOWN) ++top;
  if (code == SB_PAGEUP) top -= page;
  if (code == SB_PAGEDOWN) top += page;
  // The highest top is the one that fills the last page: 20 items and a page of 6 allow 14. A list
  // shorter than a page stays at 0.
  state.top = std::clamp(top, 0, std::max(0, state.items.Count() - page));
  InvalidateRect(hWnd, NULL, TRUE);
}

// Finishes both kinds of insertion. An item placed at or before the selected one pushes it down,
// so the selection follows its text: selected 2 becomes 3 after an insertion at 1.
LRESULT Added(HWND hWnd, int index) {
  if (index < 0) return LB_ERR;
  ListBoxState& state = ListBoxes().Of(hWnd);
  if (state.selected >= index) ++state.selected;
  InvalidateRect(hWnd, NULL, TRUE);
  return index;
}

LRESULT CALLBACK ListBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBoxState& state = ListBoxes().Of(hWnd);
  // The cast brings back negative values such as -1, which callers pass in wParam to mean "at the
  // end", "from the start" or "none".
  const int index = (int)(INT_PTR)wParam;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
      return Added(hWnd, state.items.Add((const char*)lParam, (pfctl::StyleOf(hWnd) & LBS_SORT) != 0));
    case LB_INSERTSTRING:
      return Added(hWnd, state.items.Insert(index, (const char*)lParam));
    case LB_DELETESTRING:
      if (!state.items.Remove(index)) return LB_ERR;
      // Deleting the selected item leaves no selection; deleting one before it moves the index
      // down by one so that it keeps its text.
      if (state.selected == index)
        state.selected = -1;
      else if (state.selected > index)
        --state.selected;
      // Keeps top on an existing item after the list has shrunk, or at 0 when it is empty.
      state.top = std::min(state.top, std::max(0, state.items.Count() - 1));
      InvalidateRect(hWnd, NULL, TRUE);
      return state.items.Count();
    case LB_RESETCONTENT:
      state.items.Clear();
      state.selected = -1;
      state.top = 0;
      InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case LB_GETCOUNT:
      return state.items.Count();
    case LB_GETTEXT:
      // The -1 that CopyText gives for a bad index is the value of LB_ERR, so it is returned as it
      // is.
      return state.items.CopyText(index, (char*)lParam);
    case LB_GETTEXTLEN:
      return state.items.CopyText(index, nullptr);
    case LB_SETCURSEL:
      Select(hWnd, index, false);
      return state.items.Valid(index) ? index : LB_ERR;
    case LB_GETCURSEL:
      return state.selected;
    case LB_FINDSTRING:
      return state.items.Find(index, (const char*)lParam, false);
    case LB_FINDSTRINGEXACT:
      return state.items.Find(index, (const char*)lParam, true);
    case LB_SELECTSTRING: {
      int found = state.items.Find(index, (const char*)lParam, false);
      // When nothing matches, the present selection stays.
      if (found >= 0) Select(hWnd, found, false);
      return found;
    }
    case LB_GETITEMDATA:
      return state.items.Valid(index) ? (LRESULT)state.items.At(index).data : LB_ERR;
    case LB_SETITEMDATA:
      if (!state.items.Valid(index)) return LB_ERR;
      state.items.At(index).data = (ULONG_PTR)lParam;
      return 0;
    case LB_GETITEMRECT:
      if (!state.items.Valid(index) || lParam == 0) return LB_ERR;
      *(RECT*)lParam = ItemRect(hWnd, state, index);
      return 0;
    case LB_GETITEMHEIGHT:
      return ItemHeight(hWnd, state);
    case LB_SETITEMHEIGHT:
      // Zero must be refused: itemHeight uses it for "not measured", and heights are divisors
      // here.
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      state.itemHeight = LOWORD(lParam);
      InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case LB_GETTOPINDEX:
      return state.top;
    case LB_SETTOPINDEX:
      if (!state.items.Valid(index)) return LB_ERR;
      state.top = index;
      InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case LB_ITEMFROMPOINT:
      return ItemFromPoint(hWnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_LBUTTONDOWN: {
      // Focus is taken first, so the parent hears LBN_SETFOCUS before the LBN_SELCHANGE of the
      // same click.
      if (GetFocus() != hWnd) SetFocus(hWnd);
      LRESULT hit = ItemFromPoint(hWnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (HIWORD(hit) == 0) Select(hWnd, LOWORD(hit), true);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (pfctl::StyleOf(hWnd) & LBS_NOTIFY) pfctl::NotifyParent(hWnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hWnd, wParam);
      return 0;
    case WM_VSCROLL:
      Scroll(hWnd, LOWORD(wParam));
      return 0;
    case WM_SETFOCUS:
      if (pfctl::StyleOf(hWnd) & LBS_NOTIFY) pfctl::NotifyParent(hWnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (pfctl::StyleOf(hWnd) & LBS_NOTIFY) pfctl::NotifyParent(hWnd, LBN_KILLFOCUS);
      return 0;
    case WM_SETFONT:
      state.font = (HFONT)wParam;
      // Drops the old measurement, including a height set by LB_SETITEMHEIGHT, so the next use
      // measures the new font.
      state.itemHeight = 0;
      if (lParam) InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case WM_GETFONT:
      return (LRESULT)state.font;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole list
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window gets, so its state is dropped here. The `state`
      // reference must not be used after this.
      ListBoxes().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

// The constant exists for its initializer, which registers the window class while static objects
// are being set up.
const bool kRegistered = pfctl::RegisterControlClass("LISTBOX", ListBoxProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
