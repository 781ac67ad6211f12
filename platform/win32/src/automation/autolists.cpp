// The automation of lists, combo boxes, dragging and scrolling (pfautowin.h).
#include <cstring>

#include "controls/ctlcommon.h"
#include "pfautowin.h"

namespace {

// Compares the whole class name without regard to case, so a control registered under another name
// does not match, even if it behaves alike.
bool IsClass(HWND hWnd, const char* name) {
  char className[64] = {};
  GetClassNameA(hWnd, className, sizeof className);
  return lstrcmpiA(className, name) == 0;
}

BOOL ClickListItem(HWND hWnd, int index) {
  if (index < 0 || index >= (int)SendMessageA(hWnd, LB_GETCOUNT, 0, 0)) return FALSE;
  RECT client, item;
  GetClientRect(hWnd, &client);
  SendMessageA(hWnd, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&item);
  // An item even partly outside the client area is scrolled to the top, so that its centre can be
  // clicked.
  if (item.top < client.top || item.bottom > client.bottom) {
    SendMessageA(hWnd, LB_SETTOPINDEX, (WPARAM)index, 0);
    // Scrolling moved the item, so its old rectangle is out of date.
    SendMessageA(hWnd, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&item);
  }
  int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
  PfAutoMouse(hWnd, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  PfAutoMouse(hWnd, WM_LBUTTONUP, x, y, 0);
  return TRUE;
}

BOOL ChooseComboItem(HWND hWnd, int index) {
  if (index < 0 || index >= (int)SendMessageA(hWnd, CB_GETCOUNT, 0, 0)) return FALSE;
  SendMessageA(hWnd, CB_SHOWDROPDOWN, TRUE, 0);
  // Read before CB_SETCURSEL overwrites the selection.
  bool changed = SendMessageA(hWnd, CB_GETCURSEL, 0, 0) != index;
  SendMessageA(hWnd, CB_SETCURSEL, (WPARAM)index, 0);
  // CB_SETCURSEL does not notify the parent, so the notifications a user's choice would cause are
  // sent here.
  if (changed) pfctl::NotifyParent(hWnd, CBN_SELCHANGE);
  pfctl::NotifyParent(hWnd, CBN_SELENDOK);
  SendMessageA(hWnd, CB_SHOWDROPDOWN, FALSE, 0);
  return TRUE;
}

}  // namespace

// A third, indeterminate state counts as not checked.
BOOL PfAutoIsChecked(HWND hWnd) { return IsWindow(hWnd) && SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// -1 means either no selection or a window of neither class.
int PfAutoGetSelection(HWND hWnd) {
  if (IsClass(hWnd, "LISTBOX")) return (int)SendMessageA(hWnd, LB_GETCURSEL, 0, 0);
  if (IsClass(hWnd, "COMBOBOX")) return (int)SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
  return -1;
}

BOOL PfAutoSelectItem(HWND hWnd, int index) {
  if (IsClass(hWnd, "LISTBOX")) return ClickListItem(hWnd, index);
  if (IsClass(hWnd, "COMBOBOX")) return ChooseComboItem(hWnd, index);
  return FALSE;
}

BOOL PfAutoDrag(HWND hWnd, int fromX, int fromY, int toX, int toY, int steps) {
  if (!IsWindow(hWnd)) return FALSE;
  // With less than one step, the loop would send no move before the release.
  if (steps < 1) steps = 1;
  PfAutoMouse(hWnd, WM_LBUTTONDOWN, fromX, fromY, MK_LBUTTON);
  // Later points are given in hWnd's client coordinates and sent to whichever window holds the capture.
  auto sendAt = [&](UINT message, int x, int y, WPARAM keys) {
    // Looked up for each message, since a handler may take or release the capture during the drag.
    HWND target = GetCapture() != NULL ? GetCapture() : hWnd;
    POINT point = {x, y};
    MapWindowPoints(hWnd, target, &point, 1);
    PfAutoMouse(target, message, point.x, point.y, keys);
  };
  for (int step = 1; step <= steps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target: from 0 to 10 in
    // 4 steps gives 2, 5, 7, 10.
    sendAt(WM_MOUSEMOVE, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps, MK_LBUTTON);
  }
  sendAt(WM_LBUTTONUP, toX, toY, 0);
  return TRUE;
}

LRESULT PfAutoScroll(HWND hWnd, int bar, int code, int position) {
  // Any bar other than SB_HORZ counts as vertical.
  UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  return SendMessageA(hWnd, message, MAKEWPARAM(code, position), 0);
}
