// Keys, mouse and cursor without devices: the key state and the cursor position are kept from the input messages the
// program takes from its queue (and from what the automation records), the standard cursors are fixed handles.
#include "messagequeue.h"

#include <array>
#include <mutex>

#include "pflog.h"
#include "pfwindow.h"
#include "windowtable.h"

using namespace pfwin;

namespace {

// One instance serves the whole process and `mutex` guards its fields. The mutex is not recursive,
// so a function that holds it must release it before calling another one that locks it, such as
// PfSetCursorScreenPos.
struct InputDevices {
  std::mutex mutex;
  // Indexed by virtual-key code; the mouse buttons have their entries here too, under VK_LBUTTON
  // and its siblings.
  std::array<BYTE, 256> keys{};  // 0x80 down, 0x01 toggled
  POINT cursor{0, 0};
  bool clipped = false;
  RECT clip{0, 0, 0, 0};  // screen rectangle the cursor is confined to while `clipped`
  HCURSOR current = nullptr;
  // Starts at 0 and is moved by ShowCursor alone, which returns the new value.
  int showCount = 0;
  // The one window waiting for WM_MOUSELEAVE, or null; a later TrackMouseEvent for another window
  // takes its place.
  HWND leaveTracked = nullptr;
};

InputDevices& Devices() {
  // Allocated once and not destroyed, so calls made while static objects are being torn down still
  // find it.
  static auto* devices = new InputDevices;
  return *devices;
}

void SetKey(InputDevices& devices, int vk, bool down) {
  BYTE& key = devices.keys[static_cast<size_t>(vk & 0xFF)];
  // The held bit is tested before it is set, so auto-repeat does not toggle again. From 0x00 a
  // press gives 0x81, a repeat keeps 0x81, the release gives 0x01, and the next press gives 0x80.
  if (down && !(key & 0x80)) key ^= 0x01;  // each press toggles, as Caps Lock shows
  key = static_cast<BYTE>(down ? (key | 0x80) : (key & ~0x80));
}

// The left/right keys move the generic key with them.
void SetKeyWithGeneric(InputDevices& devices, int vk, bool down) {
  SetKey(devices, vk, down);
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      SetKey(devices, VK_SHIFT, down);
      break;
    case VK_LCONTROL:
    case VK_RCONTROL:
      SetKey(devices, VK_CONTROL, down);
      break;
    case VK_LMENU:
    case VK_RMENU:
      SetKey(devices, VK_MENU, down);
      break;
    default:
      break;
  }
}

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

void NoteButton(InputDevices& devices, UINT msg) {
  switch (msg) {
    // A double-click message arrives in place of the second button-down, so it has to count as a
    // press as well.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetKey(devices, VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP:
      SetKey(devices, VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      SetKey(devices, VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP:
      SetKey(devices, VK_RBUTTON, false);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      SetKey(devices, VK_MBUTTON, true);
      break;
    case WM_MBUTTONUP:
      SetKey(devices, VK_MBUTTON, false);
      break;
    default:
      break;
  }
}

// The standard cursors, one fixed handle each.
const WORD kStandardCursors[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                                 32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};
struct StandardCursor {
  int unused;
};
StandardCursor gStandardCursors[sizeof kStandardCursors / sizeof kStandardCursors[0]];

}  // namespace

namespace pfwin {

POINT CurrentCursorPos() {
  std::lock_guard<std::mutex> guard(Devices().mutex);
  return Devices().cursor;
}

void NoteInputMessage(const MSG& msg) {
  // Carries the window to notify out of the locked block, so that the message is posted after the
  // mutex is released.
  HWND leaveFrom = nullptr;
  {
    InputDevices& devices = Devices();
    std::lock_guard<std::mutex> guard(devices.mutex);
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
      SetKeyWithGeneric(devices, static_cast<int>(msg.wParam), true);
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
      SetKeyWithGeneric(devices, static_cast<int>(msg.wParam), false);
    // Key messages are finished here. Wheel messages are too: their lParam holds screen
    // coordinates, and the client-to-screen conversion below would shift them.
    if (!IsMouseMessage(msg.message) || msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) return;
    NoteButton(devices, msg.message);
    // The first mouse message for another window means that the tracked one was left. Clearing the
    // field makes the notice one-shot: the program has to call TrackMouseEvent again for the next.
    if (devices.leaveTracked && devices.leaveTracked != msg.hwnd) {
      leaveFrom = devices.leaveTracked;
      devices.leaveTracked = nullptr;
    }
  }
  POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  // Must stay outside the block above, because PfSetCursorScreenPos locks the same mutex. If the
  // conversion fails, the cursor stays where it was.
  if (msg.hwnd && ClientToScreen(msg.hwnd, &pt)) PfSetCursorScreenPos(pt);
  if (leaveFrom) PostMessageA(leaveFrom, WM_MOUSELEAVE, 0, 0);
}

}  // namespace pfwin

void PfSetKeyDown(int virtualKey, bool down) {
  std::lock_guard<std::mutex> guard(Devices().mutex);
  SetKeyWithGeneric(Devices(), virtualKey, down);
}

void PfSetCursorScreenPos(POINT pt) {
  std::lock_guard<std::mutex> guard(Devices().mutex);
  RECT area{0, 0, kScreenWidth, kScreenHeight};
  if (Devices().clipped) area = Devices().clip;
  // The right and bottom edges are exclusive, hence the -1. With a clip of {10, 10, 20, 20} the
  // point (50, 5) becomes (19, 10).
  pt.x = std::max<LONG>(area.left, std::min<LONG>(pt.x, area.right - 1));
  pt.y = std::max<LONG>(area.top, std::min<LONG>(pt.y, area.bottom - 1));
  Devices().cursor = pt;
}

BOOL ClipCursor(const RECT* lpRect) {
  POINT cursor;
  {
    std::lock_guard<std::mutex> guard(Devices().mutex);
    InputDevices& devices = Devices();
    // Lifted first, so a null rectangle, or one that is ignored below, leaves the cursor free on
    // the whole screen.
    devices.clipped = false;
    if (lpRect != nullptr) {
      // Cut to the screen; a rectangle that misses it confines to nothing and is ignored, as Windows does.
      RECT clip{std::max<LONG>(lpRect->left, 0), std::max<LONG>(lpRect->top, 0),
                std::min<LONG>(lpRect->right, kScreenWidth), std::min<LONG>(lpRect->bottom, kScreenHeight)};
      if (clip.left < clip.right && clip.top < clip.bottom) {
        devices.clip = clip;
        devices.clipped = true;
      }
    }
    cursor = devices.cursor;
  }
  // Setting the cursor to its own position pulls it inside the new clip at once; the copy was
  // taken under the lock, which is released by now.
  PfSetCursorScreenPos(cursor);
  return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect) {
  if (!lpRect) return FALSE;
  std::lock_guard<std::mutex> guard(Devices().mutex);
  *lpRect = Devices().clipped ? Devices().clip : RECT{0, 0, kScreenWidth, kScreenHeight};
  return TRUE;
}

SHORT GetKeyState(int nVirtKey) {
  std::lock_guard<std::mutex> guard(Devices().mutex);
  BYTE key = Devices().keys[static_cast<size_t>(nVirtKey & 0xFF)];
  // Moves the held bit 0x80 to the sign bit of the SHORT, so a held key reads as negative, and
  // keeps the toggle in bit 0: 0x81 becomes 0x8001.
  return static_cast<SHORT>(((key & 0x80) ? 0x8000 : 0) | (key & 0x01));
}

SHORT GetAsyncKeyState(int vKey) {
  std::lock_guard<std::mutex> guard(Devices().mutex);
  BYTE key = Devices().keys[static_cast<size_t>(vKey & 0xFF)];
  // Reads the same table as GetKeyState but leaves the toggle bit out, so the low bit is 0 here.
  return static_cast<SHORT>((key & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* lpKeyState) {
  if (!lpKeyState) return FALSE;
  std::lock_guard<std::mutex> guard(Devices().mutex);
  // Copies 256 bytes, so the caller's buffer must be at least that long.
  std::copy(Devices().keys.begin(), Devices().keys.end(), lpKeyState);
  return TRUE;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = CurrentCursorPos();
  return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
  PfSetCursorScreenPos(POINT{X, Y});
  return TRUE;
}

HCURSOR SetCursor(HCURSOR hCursor) {
  std::lock_guard<std::mutex> guard(Devices().mutex);
  HCURSOR old = Devices().current;
  Devices().current = hCursor;
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard<std::mutex> guard(Devices().mutex);
  return Devices().current;
}

int ShowCursor(BOOL bShow) {
  std::lock_guard<std::mutex> guard(Devices().mutex);
  return bShow ? ++Devices().showCount : --Devices().showCount;
}

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (hInstance) {
    return static_cast<HCURSOR>(LoadImageA(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
  }
  if (IS_INTRESOURCE(lpCursorName)) {
    WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
    for (size_t i = 0; i < sizeof kStandardCursors / sizeof kStandardCursors[0]; ++i) {
      // The handle is the address of the entry with the same index as the id, so loading an id
      // twice gives equal handles. The two arrays must therefore keep the same length and order.
      if (kStandardCursors[i] == id) return reinterpret_cast<HCURSOR>(&gStandardCursors[i]);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
  if (!lpEventTrack || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (lpEventTrack->dwFlags & TME_HOVER) PfLog("TrackMouseEvent: hovering is not tracked without a pointing device");
  // Without TME_LEAVE there is nothing to record: a request for hovering alone fails, while
  // hovering together with leaving goes on and succeeds for the leaving part.
  if (!(lpEventTrack->dwFlags & TME_LEAVE)) return (lpEventTrack->dwFlags & TME_HOVER) ? FALSE : TRUE;
  std::lock_guard<std::mutex> guard(Devices().mutex);
  InputDevices& devices = Devices();
  if (lpEventTrack->dwFlags & TME_CANCEL) {
    // Cancelling for a window that is not the tracked one leaves the other window's request in
    // place.
    if (devices.leaveTracked == lpEventTrack->hwndTrack) devices.leaveTracked = nullptr;
  } else {
    devices.leaveTracked = lpEventTrack->hwndTrack;
  }
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }
