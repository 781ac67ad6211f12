// The BUTTON class: push and default push buttons, check boxes, radio buttons (automatic ones check themselves and
// clear the others of their group), group boxes and owner-drawn buttons, painted in the classic look.
#include <string>

#include "ctlcommon.h"

namespace {

// Turns mouse, keyboard and BM_ messages into check marks, a pressed look and BN_CLICKED for the
// parent. The state of each window is found by its handle through Buttons() and dropped at
// WM_NCDESTROY, while the kind of button is read from the style each time, so a style change takes
// effect at once. Mouse, space bar and BM_CLICK all end in Click, which settles the check marks
// before it notifies the parent. State changes merely invalidate the window; Paint draws it later.
struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // the mouse went down on the button and is captured
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

// The table is not deleted, so windows destroyed late during shutdown still find it.
pfctl::StateTable<ButtonState>& Buttons() {
  static auto* table = new pfctl::StateTable<ButtonState>;
  return *table;
}

DWORD TypeOf(HWND hWnd) { return pfctl::StyleOf(hWnd) & BS_TYPEMASK; }

bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Besides the dialog manager, ClearGroup relies on these codes to recognise radio buttons, so
// changing one affects how groups are cleared.
DWORD DialogCode(HWND hWnd) {
  DWORD type = TypeOf(hWnd);
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  // An owner-drawn button is never made the default: the dialog manager would restyle it into a push button.
  if (type == BS_PUSHBUTTON || type == BS_PUSHBOX) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadioType(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

// A checked radio button is the group's tab stop; the others are not, as Windows keeps them.
void SetCheck(HWND hWnd, UINT check) {
  DWORD type = TypeOf(hWnd);
  if (!IsCheckType(type) && !IsRadioType(type)) return;
  // Only the three-state kinds can hold the indeterminate state; for the others it becomes
  // checked.
  if (!(type == BS_3STATE || type == BS_AUTO3STATE) && check == BST_INDETERMINATE) check = BST_CHECKED;
  ButtonState& state = Buttons().Of(hWnd);
  // Without a change there is no repaint, and the tab stop is left alone too.
  if (state.check == check) return;
  state.check = check;
  if (IsRadioType(type)) {
    LONG style = GetWindowLongA(hWnd, GWL_STYLE);
    SetWindowLongA(hWnd, GWL_STYLE, check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
  InvalidateRect(hWnd, NULL, FALSE);
}

// The other automatic radio buttons of the group, from the previous WS_GROUP to the next one.
void ClearGroup(HWND hWnd) {
  HWND hParent = GetParent(hWnd);
  if (hParent == NULL) return;
  HWND first = hWnd;
  // Walks back to the sibling that starts the group, or to the first sibling if none has WS_GROUP.
  // With A (WS_GROUP), B, C and D (WS_GROUP), a click on C starts at A, clears A and B, and stops
  // at D.
  while (!(pfctl::StyleOf(first) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (prev == NULL) break;
    first = prev;
  }
  for (HWND other = first; other != NULL; other = GetWindow(other, GW_HWNDNEXT)) {
    // The first window usually has WS_GROUP itself and must not end the loop.
    if (other != first && (pfctl::StyleOf(other) & WS_GROUP)) break;
    // The dialog code covers BS_RADIOBUTTON as well as BS_AUTORADIOBUTTON, so both kinds are
    // cleared. The clicked button is left out, or it would lose the check it has just received.
    if (other != hWnd && (SendMessageA(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
      SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

void Click(HWND hWnd) {
  DWORD type = TypeOf(hWnd);
  UINT check = Buttons().Of(hWnd).check;
  if (type == BS_AUTOCHECKBOX) {
    SetCheck(hWnd, check ? BST_UNCHECKED : BST_CHECKED);
  } else if (type == BS_AUTO3STATE) {
    // The cycle runs from unchecked to checked to indeterminate and back to unchecked.
    SetCheck(hWnd, check == BST_UNCHECKED ? BST_CHECKED : check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
  } else if (type == BS_AUTORADIOBUTTON) {
    SetCheck(hWnd, BST_CHECKED);
    ClearGroup(hWnd);
  }
  // Sent last, so the parent's handler already reads the new check state, and nothing here touches
  // the window afterwards should the handler destroy it. For the kinds that are not automatic, the
  // parent has to set the check itself.
  pfctl::NotifyParent(hWnd, BN_CLICKED);
}

void SetPushed(HWND hWnd, bool pushed) {
  ButtonState& state = Buttons().Of(hWnd);
  // Mouse moves call this repeatedly; leaving early avoids a repaint for each of them.
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  InvalidateRect(hWnd, NULL, FALSE);
}

// --- Painting ---
std::string TextOf(HWND hWnd) {
  int length = GetWindowTextLengthA(hWnd);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(hWnd, &text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void DrawLabel(HDC hdc, HWND hWnd, RECT rect, UINT format) {
  std::string text = TextOf(hWnd);
  SetBkMode(hdc, TRANSPARENT);
  if (!IsWindowEnabled(hWnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(hdc, text.c_str(), (int)text.size(), &rect, format);
}

void DrawImage(HDC hdc, const ButtonState& state, RECT rect) {
  if (state.imageType == IMAGE_ICON) {
    // The position assumes an icon of 32 by 32: in a width of 100 it starts at 34.
    DrawIconEx(hdc, (rect.left + rect.right - 32) / 2, (rect.top + rect.bottom - 32) / 2, (HICON)state.image, 0, 0, 0,
               NULL, DI_NORMAL);
    return;
  }
  // Zeroed, so that nothing is copied if the size cannot be read.
  BITMAP bitmap = {};
  GetObjectA(state.image, sizeof bitmap, &bitmap);
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ previous = SelectObject(memory, state.image);
  BitBlt(hdc, (rect.left + rect.right - bitmap.bmWidth) / 2, (rect.top + rect.bottom - bitmap.bmHeight) / 2,
         bitmap.bmWidth, bitmap.bmHeight, memory, 0, 0, SRCCOPY);
  // The image must leave the memory DC before that is deleted, because a bitmap can be selected
  // into only one DC at a time.
  SelectObject(memory, previous);
  DeleteDC(memory);
}

void PaintPush(HWND hWnd, HDC hdc, const ButtonState& state, RECT client) {
  pfctl::ParentBrush(hWnd, hdc, WM_CTLCOLORBTN, COLOR_BTNFACE);
  // Set after ParentBrush, so the system colour holds whatever that call left in the DC.
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  bool isDefault = TypeOf(hWnd) == BS_DEFPUSHBUTTON;
  RECT rect = client;
  if (isDefault) {
    FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    // The default button's dark frame takes the outermost pixel, and everything else moves inside
    // it.
    InflateRect(&rect, -1, -1);
  }
  if (state.pushed) {
    FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(hdc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawFrameControl(hdc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  RECT content = rect;
  if (state.pushed) OffsetRect(&content, 1, 1);
  DWORD style = pfctl::StyleOf(hWnd);
  // An image is drawn only if the style asks for one and one has been set; otherwise the caption
  // appears.
  if ((style & (BS_BITMAP | BS_ICON)) && state.image != nullptr) {
    DrawImage(hdc, state, content);
  } else {
    DrawLabel(hdc, hWnd, content, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (state.focused) {
    RECT focus = rect;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(hdc, &focus);
  }
}

// The 13-pixel box or circle at the left, the text beside it.
void PaintCheck(HWND hWnd, HDC hdc, const ButtonState& state, RECT client, bool radio) {
  HBRUSH brush = pfctl::ParentBrush(hWnd, hdc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
  // The whole client area is filled because WM_ERASEBKGND erases nothing.
  FillRect(hdc, &client, brush);
  const int box = 13;
  DWORD style = pfctl::StyleOf(hWnd);
  bool boxRight = (style & BS_LEFTTEXT) != 0;
  // Centres the box vertically: in a height of 21 it starts at 4.
  int top = (client.top + client.bottom - box) / 2;
  RECT mark = {boxRight ? client.right - box : client.left, top, 0, top + box};
  // The right edge was left at zero above, since it depends on which side the box is.
  mark.right = mark.left + box;
  UINT frame = radio ? DFCS_BUTTONRADIO
               : (TypeOf(hWnd) == BS_3STATE || TypeOf(hWnd) == BS_AUTO3STATE) && state.check == BST_INDETERMINATE
                   ? DFCS_BUTTON3STATE
                   : DFCS_BUTTONCHECK;
  if (state.check != BST_UNCHECKED) frame |= DFCS_CHECKED;
  if (state.pushed) frame |= DFCS_PUSHED;
  if (!IsWindowEnabled(hWnd)) frame |= DFCS_INACTIVE;
  DrawFrameControl(hdc, &mark, DFC_BUTTON, frame);
  RECT text = client;
  if (boxRight) {
    text.right = mark.left - 4;
  } else {
    text.left = mark.right + 4;
  }
  DrawLabel(hdc, hWnd, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (state.focused) {
    RECT extent = text;
    std::string label = TextOf(hWnd);
    DrawTextA(hdc, label.c_str(), (int)label.size(), &extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    int height = extent.bottom - extent.top;
    // DT_CALCRECT measures from the top of the rectangle, so the focus frame is centred by hand
    // with a pixel to spare on each side. With a client height of 21 and a text height of 13 it
    // runs from 3 to 18.
    extent.top = (client.top + client.bottom - height) / 2 - 1;
    extent.bottom = extent.top + height + 2;
    extent.left -= 1;
    extent.right += 1;
    DrawFocusRect(hdc, &extent);
  }
}

// An etched frame whose top runs through the middle of the caption.
void PaintGroup(HWND hWnd, HDC hdc, RECT client) {
  HBRUSH brush = pfctl::ParentBrush(hWnd, hdc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
  std::string label = TextOf(hWnd);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(hdc, &metrics);
  RECT frame = client;
  // With a line height of 16 the frame starts 8 pixels down, level with the middle of the caption.
  frame.top += metrics.tmHeight / 2;
  DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
  if (label.empty()) return;
  RECT text = {client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
  RECT extent = text;
  DrawTextA(hdc, label.c_str(), (int)label.size(), &extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
  extent.left -= 2;
  extent.right += 2;
  // Wipes the frame's line behind the caption, so it has to come after DrawEdge and before the
  // text.
  FillRect(hdc, &extent, brush);
  DrawLabel(hdc, hWnd, text, DT_LEFT | DT_SINGLELINE | DT_TOP);
}

// The parent does all the drawing, in a DC where Paint has already selected the button's font. The
// action is ODA_DRAWENTIRE even if only focus or press changed, and without a parent nothing is
// drawn.
void PaintOwnerDraw(HWND hWnd, HDC hdc, const ButtonState& state, RECT client) {
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_BUTTON;
  item.CtlID = (UINT)GetDlgCtrlID(hWnd);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState =
      (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) | (IsWindowEnabled(hWnd) ? 0 : ODS_DISABLED);
  item.hwndItem = hWnd;
  item.hDC = hdc;
  item.rcItem = client;
  HWND hParent = GetParent(hWnd);
  if (hParent != NULL) SendMessageA(hParent, WM_DRAWITEM, item.CtlID, (LPARAM)&item);
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  // A copy, because painting can send messages to the parent, whose handlers may change the
  // button's state meanwhile.
  ButtonState state = Buttons().Of(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  HGDIOBJ previousFont = SelectObject(hdc, pfctl::FontOrSystem(state.font));
  DWORD type = TypeOf(hWnd);
  if (type == BS_OWNERDRAW) {
    PaintOwnerDraw(hWnd, hdc, state, client);
  } else if (type == BS_GROUPBOX) {
    PaintGroup(hWnd, hdc, client);
  } else if (IsCheckType(type) || IsRadioType(type)) {
    PaintCheck(hWnd, hdc, state, client, IsRadioType(type));
  } else {
    PaintPush(hWnd, hdc, state, client);
  }
  SelectObject(hdc, previousFont);
  EndPaint(hWnd, &ps);
}

bool Inside(HWND hWnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hWnd, &client);
  // The signed macros matter while the mouse is captured: left of or above the button the
  // coordinates are negative.
  POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return pt.x >= client.left && pt.x < client.right && pt.y >= client.top && pt.y < client.bottom;
}

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DialogCode(hWnd);
    case BM_GETCHECK:
      return Buttons().Of(hWnd).check;
    case BM_SETCHECK:
      SetCheck(hWnd, (UINT)wParam);
      return 0;
    case BM_GETSTATE: {
      const ButtonState& state = Buttons().Of(hWnd);
      return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
      SetPushed(hWnd, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLongA(hWnd, GWL_STYLE);
      // Only the low word, which holds the button styles, is replaced; the WS_ bits in the high
      // word stay.
      SetWindowLongA(hWnd, GWL_STYLE, (LONG)(((DWORD)style & 0xFFFF0000u) | (DWORD)LOWORD(wParam)));
      if (lParam) InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hWnd)) return 0;
      SetPushed(hWnd, true);
      SetPushed(hWnd, false);
      Click(hWnd);
      return 0;
    case BM_SETIMAGE: {
      ButtonState& state = Buttons().Of(hWnd);
      // The old handle is returned only if it is of the type now being set. No image is deleted
      // here, so its owner remains responsible for it.
      HANDLE previous = state.imageType == (UINT)wParam ? state.image : nullptr;
      state.image = (HANDLE)lParam;
      state.imageType = (UINT)wParam;
      InvalidateRect(hWnd, NULL, TRUE);
      return (LRESULT)previous;
    }
    case BM_GETIMAGE: {
      const ButtonState& state = Buttons().Of(hWnd);
      return state.imageType == (UINT)wParam ? (LRESULT)state.image : 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A double click also counts as a fresh press, so quick clicking loses no clicks; the extra
      // notification needs BS_NOTIFY.
      if (message == WM_LBUTTONDBLCLK && (pfctl::StyleOf(hWnd) & BS_NOTIFY))
        pfctl::NotifyParent(hWnd, BN_DOUBLECLICKED);
      // With the capture, moves and the release arrive here even when the mouse has left the
      // button.
      SetCapture(hWnd);
      Buttons().Of(hWnd).tracking = true;
      if (GetFocus() != hWnd && TypeOf(hWnd) != BS_GROUPBOX) SetFocus(hWnd);
      SetPushed(hWnd, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Dragging off the button lifts it, and dragging back presses it again.
      if (Buttons().Of(hWnd).tracking) SetPushed(hWnd, Inside(hWnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      ButtonState& state = Buttons().Of(hWnd);
      bool click = state.tracking && Inside(hWnd, lParam);
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
      // finds nothing left to cancel. Whether this is a click has been decided already.
      state.tracking = false;
      if (GetCapture() == hWnd) ReleaseCapture();
      SetPushed(hWnd, false);
      // Comes after the capture is released and the look restored, as the parent may open a dialog
      // in response.
      if (click) Click(hWnd);
      return 0;
    }
    case WM_CAPTURECHANGED: {
      // Another window took the mouse: the press is over without a click.
      ButtonState& state = Buttons().Of(hWnd);
      if (state.tracking) {
        state.tracking = false;
        SetPushed(hWnd, false);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetPushed(hWnd, true);
      return 0;
    case WM_KEYUP:
      // The release counts only if the button is still pressed; losing the focus in between clears
      // that and so drops the click.
      if (wParam == VK_SPACE && Buttons().Of(hWnd).pushed) {
        SetPushed(hWnd, false);
        Click(hWnd);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
      Buttons().Of(hWnd).focused = true;
      InvalidateRect(hWnd, NULL, FALSE);
      if (pfctl::StyleOf(hWnd) & BS_NOTIFY) pfctl::NotifyParent(hWnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      ButtonState& state = Buttons().Of(hWnd);
      state.focused = false;
      // Set directly instead of through SetPushed, as the button is repainted for the lost focus
      // anyway.
      state.pushed = false;
      InvalidateRect(hWnd, NULL, FALSE);
      if (pfctl::StyleOf(hWnd) & BS_NOTIFY) pfctl::NotifyParent(hWnd, BN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case WM_SETTEXT:
      return pfctl::SetTextAndRepaint(hWnd, message, wParam, lParam);
    case WM_SETFONT:
      return pfctl::SetFont(hWnd, Buttons().Of(hWnd).font, wParam, lParam);
    case WM_GETFONT:
      return (LRESULT)Buttons().Of(hWnd).font;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole button
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_NCDESTROY:
      // Windows may give the same handle to a later window, which must not inherit this state.
      Buttons().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

// The class is registered while static objects are initialised, so no other code has to call for
// it.
const bool kRegistered = pfctl::RegisterControlClass("BUTTON", ButtonProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
