// The COMBOBOX class: a simple, drop-down or drop-down-list combo box over the shared item list. The simple and
// drop-down kinds own an EDIT child (id PF_COMBO_EDIT_ID) whose changes become CBN_EDITCHANGE; the list has no
// window of its own here: dropping it down and closing it are the notifications and the state the parent sees.
// A drop-down box is as high as its selection field; the rest of the height it is given is its list's.
#include <algorithm>
#include <string>

#include "ctlcommon.h"
#include "ctlitems.h"
#include "pfdialog.h"

namespace {

struct ComboState {
  pfctl::ItemList items;
  int selected = -1;
  int droppedWidth = 0;      // 0: as wide as the combo box
  int listHeight = 0;        // of the height given to a drop-down box, what its list takes
  int fieldItemHeight = 0;   // the selection field's item height; 0: what the font needs
  int listItemHeight = 0;    // the list's item height; 0: what the font needs
  int horizontalExtent = 0;  // how far the list scrolls sideways
  bool dropped = false;
  bool settingEdit = false;  // the combo box writes its edit part itself: no CBN_EDITCHANGE
  HWND edit = nullptr;
  HFONT font = nullptr;
};

pfctl::StateTable<ComboState>& Combos() {
  static auto* table = new pfctl::StateTable<ComboState>;
  return *table;
}

DWORD KindOf(HWND hWnd) { return pfctl::StyleOf(hWnd) & 0x3; }

int ArrowWidth(HWND hWnd) { return KindOf(hWnd) == CBS_SIMPLE ? 0 : GetSystemMetrics(SM_CXVSCROLL); }

RECT EditRect(HWND hWnd) {
  RECT client;
  GetClientRect(hWnd, &client);
  client.right -= ArrowWidth(hWnd);
  return client;
}

// An item is as high as its font's line and a pixel above and below; the field adds its frame of three pixels a side.
const int kItemMargins = 2;
const int kFieldFrame = 6;
const int kMaxItemHeight = 255;

int FontItemHeight(HWND hWnd) { return pfctl::FontHeight(hWnd, Combos().Of(hWnd).font) + kItemMargins; }

int ItemHeight(HWND hWnd, int index) {
  const ComboState& state = Combos().Of(hWnd);
  const int set = index < 0 ? state.fieldItemHeight : state.listItemHeight;
  return set > 0 ? set : FontItemHeight(hWnd);
}

int FieldHeight(HWND hWnd) { return ItemHeight(hWnd, -1) + kFieldFrame; }

// Keeps a drop-down box at its selection field's height whatever height it is given.
void KeepFieldHeight(HWND hWnd, WINDOWPOS* pos) {
  if (KindOf(hWnd) == CBS_SIMPLE || (pos->flags & SWP_NOSIZE)) return;
  int field = FieldHeight(hWnd);
  if (pos->cy > field) Combos().Of(hWnd).listHeight = pos->cy - field;
  pos->cy = field;
}

// Gives the box its whole height again (field and list) so that the field takes what its font needs.
void ApplyFieldHeight(HWND hWnd) {
  if (KindOf(hWnd) == CBS_SIMPLE) return;
  ComboState& state = Combos().Of(hWnd);
  RECT window;
  GetWindowRect(hWnd, &window);
  int whole = window.bottom - window.top + state.listHeight;
  int field = FieldHeight(hWnd);
  state.listHeight = std::max(0, whole - field);
  SetWindowPos(hWnd, nullptr, 0, 0, window.right - window.left, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CreateEdit(HWND hWnd) {
  if (KindOf(hWnd) == CBS_DROPDOWNLIST) return;
  RECT rect = EditRect(hWnd);
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  Combos().Of(hWnd).edit =
      CreateWindowExA(0, "EDIT", "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, hWnd,
                      (HMENU)(INT_PTR)PF_COMBO_EDIT_ID, PfThisModuleHandle(), NULL);
}

void SetEditText(HWND hWnd, const char* text) {
  ComboState& state = Combos().Of(hWnd);
  if (state.edit == nullptr) {
    InvalidateRect(hWnd, NULL, TRUE);
    return;
  }
  state.settingEdit = true;
  SetWindowTextA(state.edit, text);
  state.settingEdit = false;
  SendMessageA(state.edit, EM_SETSEL, 0, -1);  // a chosen item's text is selected, as typing replaces it
}

LRESULT Select(HWND hWnd, int index) {
  ComboState& state = Combos().Of(hWnd);
  if (!state.items.Valid(index)) {
    state.selected = -1;
    SetEditText(hWnd, "");
    return CB_ERR;
  }
  state.selected = index;
  SetEditText(hWnd, state.items.At(index).text.c_str());
  InvalidateRect(hWnd, NULL, TRUE);
  return index;
}

void ShowDropDown(HWND hWnd, bool show) {
  ComboState& state = Combos().Of(hWnd);
  if (KindOf(hWnd) == CBS_SIMPLE || state.dropped == show) return;
  if (show) pfctl::NotifyParent(hWnd, CBN_DROPDOWN);
  state.dropped = show;
  if (!show) pfctl::NotifyParent(hWnd, CBN_CLOSEUP);
}

// The arrow keys pick the next or previous item, as they do in a closed combo box.
void KeyDown(HWND hWnd, WPARAM key) {
  ComboState& state = Combos().Of(hWnd);
  if (state.items.Count() == 0) return;
  int target = state.selected;
  if (key == VK_DOWN)
    target = std::min(state.items.Count() - 1, target + 1);
  else if (key == VK_UP)
    target = std::max(0, target - 1);
  else if (key == VK_F4)
    return ShowDropDown(hWnd, !state.dropped);
  else
    return;
  if (target == state.selected) return;
  Select(hWnd, target);
  pfctl::NotifyParent(hWnd, CBN_SELCHANGE);
}

void EditNotification(HWND hWnd, WORD code) {
  ComboState& state = Combos().Of(hWnd);
  if (code == EN_CHANGE && !state.settingEdit) {
    pfctl::NotifyParent(hWnd, CBN_EDITUPDATE);
    pfctl::NotifyParent(hWnd, CBN_EDITCHANGE);
  } else if (code == EN_SETFOCUS) {
    pfctl::NotifyParent(hWnd, CBN_SETFOCUS);
  } else if (code == EN_KILLFOCUS) {
    ShowDropDown(hWnd, false);
    pfctl::NotifyParent(hWnd, CBN_KILLFOCUS);
  }
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  ComboState& state = Combos().Of(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  FillRect(hdc, &client, pfctl::ParentBrush(hWnd, hdc, WM_CTLCOLOREDIT, COLOR_WINDOW));
  if (state.edit == nullptr && state.items.Valid(state.selected)) {
    HGDIOBJ previousFont = SelectObject(hdc, pfctl::FontOrSystem(state.font));
    SetBkMode(hdc, TRANSPARENT);
    RECT text = EditRect(hWnd);
    text.left += 2;
    const std::string& label = state.items.At(state.selected).text;
    DrawTextA(hdc, label.c_str(), (int)label.size(), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(hdc, previousFont);
  }
  if (ArrowWidth(hWnd) > 0) {
    RECT arrow = {client.right - ArrowWidth(hWnd), client.top, client.right, client.bottom};
    DrawFrameControl(hdc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (state.dropped ? DFCS_PUSHED : 0));
  }
  EndPaint(hWnd, &ps);
}

LRESULT TextMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState& state = Combos().Of(hWnd);
  if (state.edit != nullptr && message == WM_SETTEXT) {
    // Text set by the program is no edit by the user: no CBN_EDITCHANGE.
    state.settingEdit = true;
    LRESULT result = SendMessageA(state.edit, message, wParam, lParam);
    state.settingEdit = false;
    return result;
  }
  if (state.edit != nullptr) return SendMessageA(state.edit, message, wParam, lParam);
  if (message == WM_SETTEXT) {
    int found = state.items.Find(-1, (const char*)lParam, true);
    return found >= 0 ? (Select(hWnd, found), TRUE) : CB_ERR;
  }
  std::string text = state.items.Valid(state.selected) ? state.items.At(state.selected).text : std::string();
  if (message == WM_GETTEXTLENGTH) return (LRESULT)text.size();
  if (wParam == 0 || lParam == 0) return 0;
  size_t copied = std::min(text.size(), (size_t)wParam - 1);
  text.copy((char*)lParam, copied);
  ((char*)lParam)[copied] = '\0';
  return (LRESULT)copied;
}

LRESULT Added(HWND hWnd, int index) {
  if (index < 0) return CB_ERR;
  ComboState& state = Combos().Of(hWnd);
  if (state.selected >= index) ++state.selected;
  return index;
}

LRESULT CALLBACK ComboProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState& state = Combos().Of(hWnd);
  const int index = (int)(INT_PTR)wParam;
  switch (message) {
    case WM_CREATE:
      ApplyFieldHeight(hWnd);
      CreateEdit(hWnd);
      return 0;
    case WM_WINDOWPOSCHANGING:
      KeepFieldHeight(hWnd, (WINDOWPOS*)lParam);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case CB_ADDSTRING:
      return Added(hWnd, state.items.Add((const char*)lParam, (pfctl::StyleOf(hWnd) & CBS_SORT) != 0));
    case CB_INSERTSTRING:
      return Added(hWnd, state.items.Insert(index, (const char*)lParam));
    case CB_DELETESTRING:
      if (!state.items.Remove(index)) return CB_ERR;
      if (state.selected == index)
        state.selected = -1;
      else if (state.selected > index)
        --state.selected;
      return state.items.Count();
    case CB_RESETCONTENT:
      state.items.Clear();
      state.selected = -1;
      SetEditText(hWnd, "");
      return 0;  // CB_OKAY
    case CB_GETCOUNT:
      return state.items.Count();
    case CB_GETLBTEXT:
      return state.items.CopyText(index, (char*)lParam);
    case CB_GETLBTEXTLEN:
      return state.items.CopyText(index, nullptr);
    case CB_SETCURSEL:
      return Select(hWnd, index);
    case CB_GETCURSEL:
      return state.selected;
    case CB_FINDSTRING:
      return state.items.Find(index, (const char*)lParam, false);
    case CB_FINDSTRINGEXACT:
      return state.items.Find(index, (const char*)lParam, true);
    case CB_SELECTSTRING: {
      int found = state.items.Find(index, (const char*)lParam, false);
      return found >= 0 ? Select(hWnd, found) : CB_ERR;
    }
    case CB_GETITEMDATA:
      return state.items.Valid(index) ? (LRESULT)state.items.At(index).data : CB_ERR;
    case CB_SETITEMDATA:
      if (!state.items.Valid(index)) return CB_ERR;
      state.items.At(index).data = (ULONG_PTR)lParam;
      return 0;
    case CB_SETDROPPEDWIDTH:
      state.droppedWidth = std::max(0, index);
      return state.droppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT window;
      GetWindowRect(hWnd, &window);
      return state.droppedWidth != 0 ? state.droppedWidth : window.right - window.left;
    }
    case CB_SHOWDROPDOWN:
      ShowDropDown(hWnd, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state.dropped;
    case CB_SETITEMHEIGHT: {
      // wParam -1 is the selection field, whose height the box takes at once; any other the list's items.
      const int height = (int)lParam;
      if (height <= 0 || height > kMaxItemHeight) return CB_ERR;
      if (index == -1) {
        state.fieldItemHeight = height;
        ApplyFieldHeight(hWnd);
        InvalidateRect(hWnd, NULL, TRUE);
      } else {
        state.listItemHeight = height;
      }
      return 0;
    }
    case CB_GETITEMHEIGHT:
      return ItemHeight(hWnd, index == -1 ? -1 : 0);
    case CB_SETHORIZONTALEXTENT:
      state.horizontalExtent = std::max(0, index);
      return 0;
    case CB_GETHORIZONTALEXTENT:
      return state.horizontalExtent;
    case CB_GETEDITSEL:
      return state.edit != nullptr ? SendMessageA(state.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      if (state.edit == nullptr) return CB_ERR;
      SendMessageA(state.edit, EM_SETSEL, (WPARAM)(INT_PTR)(short)LOWORD(lParam), (LPARAM)(short)HIWORD(lParam));
      return TRUE;
    case CB_LIMITTEXT:
      if (state.edit == nullptr) return CB_ERR;
      SendMessageA(state.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return TextMessage(hWnd, message, wParam, lParam);
    case WM_COMMAND:
      if ((HWND)lParam == state.edit && state.edit != nullptr) EditNotification(hWnd, HIWORD(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      if (state.edit == nullptr && GetFocus() != hWnd) SetFocus(hWnd);
      ShowDropDown(hWnd, !state.dropped);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hWnd, wParam);
      return 0;
    case WM_SETFOCUS:
      if (state.edit != nullptr) {
        SetFocus(state.edit);
        SendMessageA(state.edit, EM_SETSEL, 0, -1);
      } else {
        pfctl::NotifyParent(hWnd, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS:
      if (state.edit == nullptr) {
        ShowDropDown(hWnd, false);
        pfctl::NotifyParent(hWnd, CBN_KILLFOCUS);
      }
      return 0;
    case WM_SIZE:
      if (state.edit != nullptr) {
        RECT rect = EditRect(hWnd);
        MoveWindow(state.edit, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
      }
      return 0;
    case WM_SETFONT:
      state.font = (HFONT)wParam;
      if (state.edit != nullptr) SendMessageA(state.edit, WM_SETFONT, wParam, lParam);
      ApplyFieldHeight(hWnd);
      if (lParam) InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case WM_GETFONT:
      return (LRESULT)state.font;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_NCDESTROY:
      Combos().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

const bool kRegistered = pfctl::RegisterControlClass("COMBOBOX", ComboProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
