// The msctls_updown32 class: a pair of arrow buttons that step a position within a range, asking the parent first
// (UDN_DELTAPOS), telling it after (WM_VSCROLL or WM_HSCROLL with SB_THUMBPOSITION), and keeping an integer in its
// buddy window's text (UDS_SETBUDDYINT).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commctrl.h"
#include "ctlcommon.h"

namespace {

// lower may be greater than upper, as it is by default; the pair then describes a range that
// counts downwards. pos is clamped whenever the range or the position is set, and base is either
// 10 or 16.
struct UpDownState {
  int lower = 100;  // the Windows default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
};

pfctl::StateTable<UpDownState>& UpDowns() {
  static auto* table = new pfctl::StateTable<UpDownState>;
  return *table;
}

int Clamp(const UpDownState& state, int pos) {
  // std::clamp needs its bounds in ascending order, which lower and upper need not be. With the
  // default 100 and 0, a position of 120 becomes 100 and -5 becomes 0.
  return std::clamp(pos, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

void WriteBuddy(HWND hWnd, const UpDownState& state) {
  if (state.buddy == nullptr || !(pfctl::StyleOf(hWnd) & UDS_SETBUDDYINT)) return;
  char text[32];
  if (state.base == 16) {
    // 255 is written as 0x00FF. ReadBuddy can read this back, because strtol accepts the 0x prefix
    // in base 16.
    std::snprintf(text, sizeof text, "0x%04X", (unsigned)state.pos);
  } else {
    std::snprintf(text, sizeof text, "%d", state.pos);
  }
  SetWindowTextA(state.buddy, text);
}

// The buddy's text as the position; false when it holds no number in range.
bool ReadBuddy(HWND hWnd, UpDownState& state) {
  // Without a buddy to consult, the stored position is the truth, so this counts as success.
  if (state.buddy == nullptr || !(pfctl::StyleOf(hWnd) & UDS_SETBUDDYINT)) return true;
  char text[64] = {};
  GetWindowTextA(state.buddy, text, sizeof text);
  std::string digits;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != ',') digits += *p;  // thousands separators
  }
  char* end = nullptr;
  long value = std::strtol(digits.c_str(), &end, state.base == 16 ? 16 : 10);
  // Rejects empty text, trailing characters as in "12a", and values that clamping would change: in
  // a range of 0 to 100, "150" clamps to 100 and fails. On failure pos keeps its last good value.
  if (digits.empty() || *end != '\0' || value != Clamp(state, (int)value)) return false;
  state.pos = (int)value;
  return true;
}

void Step(HWND hWnd, int delta) {
  UpDownState& state = UpDowns().Of(hWnd);
  // Picks up a number the user has typed into the buddy, so the step starts from there. The result
  // is ignored: unreadable text means stepping from the last good position.
  ReadBuddy(hWnd, state);
  NMUPDOWN notify = {};
  notify.hdr.hwndFrom = hWnd;
  notify.hdr.idFrom = (UINT_PTR)GetDlgCtrlID(hWnd);
  notify.hdr.code = UDN_DELTAPOS;
  notify.iPos = state.pos;
  notify.iDelta = delta;
  HWND parent = GetParent(hWnd);
  // A nonzero answer from the parent cancels the step before anything has changed. The parent may
  // also alter iDelta in the structure, which is why the target below is computed from notify and
  // not from delta.
  if (parent != nullptr && SendMessageA(parent, WM_NOTIFY, notify.hdr.idFrom, (LPARAM)&notify) != 0) return;
  // A positive delta means towards upper, whichever end is larger. With the default range of 100
  // down to 0, a delta of 1 at position 40 gives 39.
  int direction = state.upper >= state.lower ? 1 : -1;
  int target = state.pos + notify.iDelta * direction;
  int low = std::min(state.lower, state.upper), high = std::max(state.lower, state.upper);
  if (target < low || target > high) {
    // In a range of 0 to 10, stepping up from 10 gives 11: without UDS_WRAP it stays at 10, with
    // it the position becomes 0. Any overshoot lands exactly on the opposite end, not a remainder
    // beyond it.
    if (!(pfctl::StyleOf(hWnd) & UDS_WRAP))
      target = Clamp(state, target);
    else
      target = target < low ? high : low;
  }
  // Position and buddy text are updated before the parent is told, so a handler that queries
  // either one sees the new value.
  state.pos = target;
  WriteBuddy(hWnd, state);
  UINT scroll = (pfctl::StyleOf(hWnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  // The message has room for just the low 16 bits of the position; a parent using a wider range
  // has to ask with UDM_GETPOS32. It is sent even if clamping left the position unchanged.
  if (parent != nullptr) SendMessageA(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, state.pos), (LPARAM)hWnd);
  if (parent != nullptr) SendMessageA(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, state.pos), (LPARAM)hWnd);
}

// The first half (top, or left for UDS_HORZ) is the "up" button, which moves towards the upper end.
int DeltaAt(HWND hWnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hWnd, &client);
  // The right half gives 1 and the left half -1, in line with the right and left arrow keys in
  // UpDownProc.
  if (pfctl::StyleOf(hWnd) & UDS_HORZ) return GET_X_LPARAM(lParam) < client.right / 2 ? -1 : 1;
  return GET_Y_LPARAM(lParam) < client.bottom / 2 ? 1 : -1;
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  RECT client;
  GetClientRect(hWnd, &client);
  RECT first = client, second = client;
  bool horizontal = (pfctl::StyleOf(hWnd) & UDS_HORZ) != 0;
  if (horizontal) {
    // The split must stay the same as in DeltaAt, so that the button drawn under the pointer is
    // the one that acts.
    first.right = second.left = client.right / 2;
  } else {
    first.bottom = second.top = client.bottom / 2;
  }
  DrawFrameControl(hdc, &first, DFC_SCROLL, horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP);
  DrawFrameControl(hdc, &second, DFC_SCROLL, horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN);
  EndPaint(hWnd, &ps);
}

// UDS_ALIGNRIGHT / UDS_ALIGNLEFT: the control moves onto the buddy's right (left) edge, as tall as the buddy, and
// the buddy gives up the control's width.
void AlignWithBuddy(HWND hWnd, const UpDownState& state) {
  const DWORD style = pfctl::StyleOf(hWnd);
  if (state.buddy == nullptr || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  HWND parent = GetParent(hWnd);
  RECT buddy{}, own{};
  GetWindowRect(state.buddy, &buddy);
  GetWindowRect(hWnd, &own);
  // SetWindowPos takes a child's position relative to its parent, so the buddy's screen rectangle
  // is converted as two points. own stays in screen coordinates because only its width is used.
  MapWindowPoints(NULL, parent, reinterpret_cast<POINT*>(&buddy), 2);
  const int width = own.right - own.left;
  const int height = buddy.bottom - buddy.top;
  // For a buddy from 10 to 110 and a control 20 wide, the buddy keeps 80. Aligned right, it spans
  // 10 to 90 with the control at 90; aligned left, the control sits at 10 and the buddy starts at
  // 30. A buddy narrower than the control shrinks to 0.
  const int buddyWidth = std::max(0, int(buddy.right - buddy.left) - width);
  const bool right = (style & UDS_ALIGNRIGHT) != 0;
  const int buddyLeft = right ? buddy.left : buddy.left + width;
  SetWindowPos(state.buddy, NULL, buddyLeft, buddy.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(hWnd, NULL, right ? buddyLeft + buddyWidth : buddy.left, buddy.top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK UpDownProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  UpDownState& state = UpDowns().Of(hWnd);
  switch (message) {
    case WM_CREATE:
      // The automatic buddy is the sibling just before this control in the z-order, so it must
      // already exist when the control is created.
      if (pfctl::StyleOf(hWnd) & UDS_AUTOBUDDY) state.buddy = GetWindow(hWnd, GW_HWNDPREV);
      AlignWithBuddy(hWnd, state);
      WriteBuddy(hWnd, state);
      return 0;
    case UDM_SETRANGE:
      // The low word holds the upper end and the high word the lower. The casts to short keep
      // negative ends: 0xFFFF becomes -1.
      state.upper = (short)LOWORD(lParam);
      state.lower = (short)HIWORD(lParam);
      state.pos = Clamp(state, state.pos);
      return 0;
    case UDM_GETRANGE:
      return MAKELONG((short)state.upper, (short)state.lower);
    case UDM_SETRANGE32:
      state.lower = (int)wParam;
      state.upper = (int)lParam;
      state.pos = Clamp(state, state.pos);
      return 0;
    case UDM_GETRANGE32:
      if (wParam != 0) *(int*)wParam = state.lower;
      if (lParam != 0) *(int*)lParam = state.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int previous = state.pos;
      state.pos = Clamp(state, message == UDM_SETPOS ? (short)LOWORD(lParam) : (int)lParam);
      WriteBuddy(hWnd, state);
      return previous;
    }
    case UDM_GETPOS: {
      bool ok = ReadBuddy(hWnd, state);
      // The high word is an error flag: 1 means the buddy's text was not usable and the low word
      // is the last good position.
      return MAKELONG((short)state.pos, ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
      bool ok = ReadBuddy(hWnd, state);
      // The caller's flag reports failure, so it is the inverse of ReadBuddy's result. The pointer
      // may be null.
      if (lParam != 0) *(BOOL*)lParam = ok ? FALSE : TRUE;
      return state.pos;
    }
    case UDM_SETBUDDY: {
      HWND previous = state.buddy;
      state.buddy = (HWND)wParam;
      AlignWithBuddy(hWnd, state);
      WriteBuddy(hWnd, state);
      return (LRESULT)previous;
    }
    case UDM_GETBUDDY:
      return (LRESULT)state.buddy;
    case UDM_SETBASE: {
      // The refusal value 0 cannot be mistaken for a previous base, which is 10 or 16.
      if (wParam != 10 && wParam != 16) return 0;
      int previous = state.base;
      state.base = (int)wParam;
      WriteBuddy(hWnd, state);
      return previous;
    }
    case UDM_GETBASE:
      return state.base;
    case WM_LBUTTONDOWN:
    // The second of two quick clicks can arrive as a double click; handling it like a press keeps
    // that step from being lost.
    case WM_LBUTTONDBLCLK:
      Step(hWnd, DeltaAt(hWnd, lParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_RIGHT) Step(hWnd, 1);
      if (wParam == VK_DOWN || wParam == VK_LEFT) Step(hWnd, -1);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_NCDESTROY:
      UpDowns().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

const bool kRegistered = pfctl::RegisterControlClass(UPDOWN_CLASSA, UpDownProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
