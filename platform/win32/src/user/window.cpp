// Creating and destroying windows, with the messages in Windows' order, and the window data of
// Get/SetWindowLong(Ptr), texts and ids.
#include "windowtable.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "hooks.h"
#include "pflog.h"

using namespace pfwin;

// Builds window records, sends the messages of their life and takes them apart again.
// CreateWindowExA fills a Window, registers it in the shared table and z-order, then sends
// messages whose handlers may already destroy it, so the handle is looked up again along the way.
// DestroyWindow marks the whole subtree, sends WM_DESTROY from the top down and frees records from
// the bottom up. The Get/Set calls read the same records: negative indexes name fields, other
// offsets go through the bounds check in ReadExtra. The thread id returned here is stored at
// creation and compared before destruction.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

namespace {

// Where a window of CW_USEDEFAULT goes: cascading from the top left of the work area, as Windows places them.
POINT NextDefaultPosition() {
  // The offset repeats after ten windows: with a step of 23 the first lands at 0, the tenth at 207
  // and the eleventh at 0 again.
  static int cascade = 0;
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  POINT pt{step * (cascade % 10), step * (cascade % 10)};
  ++cascade;
  return pt;
}

// Only x and cx are tested for CW_USEDEFAULT; y and cy are then replaced whatever they hold.
// Windows that are not overlapped get 0 instead of a computed place or size.
void ResolveDefaults(bool overlapped, int& x, int& y, int& cx, int& cy) {
  if (!overlapped) {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
    return;
  }
  if (x == CW_USEDEFAULT) {
    POINT pt = NextDefaultPosition();
    x = pt.x;
    y = pt.y;
  }
  if (cx == CW_USEDEFAULT) {
    // Uses x after it was resolved, so windows further along the cascade get smaller. On a screen
    // 1024 wide, an x of 46 gives 768 - 23 = 745.
    cx = kScreenWidth * 3 / 4 - x / 2;
    cy = (kScreenHeight - kTaskbarHeight) * 3 / 4 - y / 2;
  }
}

// The styles Windows adds: an overlapped window always has a caption and clips its siblings.
DWORD EffectiveStyle(DWORD style) {
  // WS_OVERLAPPED has no bit of its own, so an overlapped window is known by lacking both other
  // bits.
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  return style;
}

// A dialog modal frame brings the raised edge to any window, while a dialog or thick frame brings
// it only to one that is not a child.
DWORD EffectiveExStyle(DWORD style, DWORD exStyle) {
  if ((exStyle & WS_EX_DLGMODALFRAME) || (!(style & WS_CHILD) && (style & (WS_DLGFRAME | WS_THICKFRAME))))
    exStyle |= WS_EX_WINDOWEDGE;
  return exStyle;
}

// The front of a sibling list is the top of the z-order. A new topmost window goes to the very
// front, another top-level window just below the topmost block.
void LinkIntoZOrder(const Window& window) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  std::vector<HWND>& siblings = SiblingsOf(window);
  if (window.parent) {
    siblings.push_back(window.handle);  // children are created at the bottom: the tab order is creation order
    return;
  }
  auto at = siblings.begin();
  if (!(window.exStyle & WS_EX_TOPMOST)) {
    // With [T1, T2, A, B], T1 and T2 being topmost, a normal window is inserted at index 2, giving
    // [T1, T2, new, A, B].
    at = std::find_if(siblings.begin(), siblings.end(), [](HWND other) {
      WindowPtr w = Find(other);
      return !w || !(w->exStyle & WS_EX_TOPMOST);
    });
  }
  siblings.insert(at, window.handle);
}

void UnlinkFromZOrder(const Window& window) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  std::vector<HWND>& siblings = SiblingsOf(window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
}

// The message is synchronous and its handler may destroy the window, so callers must look the
// handle up again before going on.
void NotifyParent(const Window& window, UINT event) {
  if (!(window.style & WS_CHILD) || (window.exStyle & WS_EX_NOPARENTNOTIFY) || !window.parent) return;
  SendMessageA(window.parent, WM_PARENTNOTIFY, MAKEWPARAM(event, window.id), reinterpret_cast<LPARAM>(window.handle));
}

// WM_DESTROY goes to the window first and then to its children, as they are destroyed.
void SendDestroy(HWND hWnd) {
  WindowPtr window = Find(hWnd);
  if (!window) return;
  SendMessageA(hWnd, WM_DESTROY, 0, 0);
  // Copied after WM_DESTROY, so children the handler has just created are included, and handlers
  // that alter the list cannot disturb the loop.
  std::vector<HWND> children = window->children;
  for (HWND child : children) SendDestroy(child);
}

// WM_NCDESTROY goes to the children first; then the record is removed.
void FreeWindow(HWND hWnd) {
  WindowPtr window = Find(hWnd);
  if (!window) return;
  // Each child takes itself out of its sibling list while it is freed, so the loop needs a copy.
  std::vector<HWND> children = window->children;
  for (HWND child : children) FreeWindow(child);
  SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
  // Timers, state and menus go only after WM_NCDESTROY, whose handler may still use them.
  // RemoveWindow comes last, since lookups by handle work until then.
  KillWindowTimers(hWnd);
  ForgetWindowState(hWnd);
  DestroyWindowMenus(*window);
  UnlinkFromZOrder(*window);
  // The window is already unlinked here, so republishing the parent shows it without this child.
  if (!window->parent)
    UnpublishWindow(hWnd);
  else
    PublishWindow(window->parent);
  // Callers such as DestroyWindow still hold the record, so the surface is released here and does
  // not wait for the last reference.
  window->surface.reset();
  RemoveWindow(hWnd);
}

// Handles are collected first because DestroyWindow changes the top-level order. Each
// DestroyWindow call in turn handles the windows owned by that one.
void DestroyOwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (HWND hWnd : TopLevelOrder()) {
    WindowPtr window = Find(hWnd);
    if (window && window->owner == owner && !window->destroying) owned.push_back(hWnd);
  }
  for (HWND hWnd : owned) DestroyWindow(hWnd);
}

// Flags the whole subtree before the first WM_DESTROY, so a handler that calls DestroyWindow on
// itself or a child gets TRUE at once and starts no second teardown.
void MarkDestroying(HWND hWnd) {
  WindowPtr window = Find(hWnd);
  if (!window) return;
  window->destroying = true;
  for (HWND child : window->children) MarkDestroying(child);
}

// A numeric resource id wins over a name; a class with neither has no menu.
HMENU ClassMenu(const WindowClass& cls) {
  if (cls.menuId) return LoadMenuA(cls.instance, MAKEINTRESOURCEA(cls.menuId));
  if (!cls.menuName.empty()) return LoadMenuA(cls.instance, cls.menuName.c_str());
  return nullptr;
}

// Ends a creation that a procedure refused.
HWND AbandonCreation(HWND hWnd, bool created) {
  // A window that reached WM_CREATE goes through the full DestroyWindow with WM_DESTROY. One
  // refused earlier only gets WM_NCDESTROY from FreeWindow.
  if (created) {
    DestroyWindow(hWnd);
  } else {
    FreeWindow(hWnd);
  }
  return nullptr;
}

}  // namespace

// Failures before AddWindow leave nothing to undo. After it the handle is live and any message may
// destroy the window; the local shared pointer keeps the record readable, and the repeated Find
// calls tell whether the handle still exists.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  std::shared_ptr<WindowClass> cls = FindClass(lpClassName, hInstance);
  if (!cls) {
    PfLog("CreateWindowEx: no window class \"%s\"", IS_INTRESOURCE(lpClassName) ? "#atom" : lpClassName);
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // Neither special handle is stored as a parent. Both become null, so WS_CHILD with either one
  // fails the next check.
  bool messageOnly = hWndParent == HWND_MESSAGE;
  if (messageOnly || hWndParent == GetDesktopWindow()) hWndParent = nullptr;
  if ((dwStyle & WS_CHILD) && !hWndParent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  if (hWndParent && !Find(hWndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto window = std::make_shared<Window>();
  window->cls = cls;
  window->proc = cls->proc;
  window->instance = hInstance;
  window->style = EffectiveStyle(dwStyle) & ~WS_VISIBLE;  // shown at the end, as Windows does
  window->exStyle = EffectiveExStyle(dwStyle, dwExStyle);
  window->messageOnly = messageOnly;
  // The size fixed here is the bound ReadExtra checks against, and the bytes start at zero.
  window->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  window->threadId = GetCurrentThreadId();
  // For a child, hMenu carries the control id. Other windows take it as their menu, or load the
  // class menu when it is null.
  if (dwStyle & WS_CHILD) {
    window->parent = hWndParent;
    window->id = reinterpret_cast<LONG_PTR>(hMenu);
  } else {
    // An owner is always a root window: a dialog created with a button as its parent is owned by
    // the window that contains the button.
    window->owner = hWndParent ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
    window->menu = hMenu ? hMenu : ClassMenu(*cls);
  }
  bool overlapped = !(dwStyle & (WS_CHILD | WS_POPUP));
  ResolveDefaults(overlapped, X, Y, nWidth, nHeight);
  // Negative sizes count as 0: an X of 10 with a width of -5 gives a right edge of 10.
  window->rect = RECT{X, Y, X + std::max(nWidth, 0), Y + std::max(nHeight, 0)};
  window->normalRect = window->rect;
  HWND hWnd = AddWindow(window);
  LinkIntoZOrder(*window);

  // Carries the resolved position but the styles as the caller passed them. The record is already
  // filled, so changes a handler makes here do not move the window.
  CREATESTRUCTA cs{lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
                   lpWindowName, lpClassName, dwExStyle};
  if (pfhooks::RefusedCreation(hWnd, &cs)) return AbandonCreation(hWnd, false);
  if (!Find(hWnd)) return nullptr;
  if (!SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) return AbandonCreation(hWnd, false);
  if (!Find(hWnd)) return nullptr;
  window->created = true;
  RecalcClientArea(hWnd, true);
  if (!Find(hWnd)) return nullptr;
  if (SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) return AbandonCreation(hWnd, true);
  if (!Find(hWnd)) return nullptr;
  RECT client;
  GetClientRect(hWnd, &client);
  SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
  NotifyParent(*window, WM_CREATE);
  if (!Find(hWnd)) return nullptr;
  if (window->parent) PublishWindow(window->parent);  // its child count
  if (!window->parent && !window->messageOnly) PublishWindow(hWnd);
  if (dwStyle & WS_VISIBLE) {
    int show = (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (dwStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(hWnd, show);
  }
  return Find(hWnd) ? hWnd : nullptr;
}

// Destroying a top-level window also destroys the windows it owns, before its own WM_DESTROY is
// sent.
BOOL DestroyWindow(HWND hWnd) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  // A nested call during teardown succeeds without doing anything.
  if (window->destroying) return TRUE;
  if (window->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);  // only the window's own thread may destroy it
    return FALSE;
  }
  NotifyParent(*window, WM_DESTROY);
  // If the parent's handler destroyed the window, the goal is reached, hence TRUE.
  if (!Find(hWnd)) return TRUE;
  // Hidden before the subtree is marked, so the position messages arrive while the window is still
  // complete.
  if (window->style & WS_VISIBLE) {
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
  MarkDestroying(hWnd);
  if (!window->parent) {
    ActivateAfterHiding(hWnd);
    DestroyOwnedWindows(hWnd);
  }
  SendDestroy(hWnd);
  FreeWindow(hWnd);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) {
  // The desktop and foreign windows are answered before the table lookup, each by its own test.
  if (hWnd == GetDesktopWindow()) return TRUE;
  if (IsForeignHandle(hWnd)) return PfIsForeignWindow(hWnd);
  return Find(hWnd) != nullptr;
}

namespace {

// Extra window bytes (cbWndExtra) at a non-negative offset; false when the value would not fit.
template <typename T>
bool ReadExtra(const Window& window, int offset, T& value) {
  // With 12 extra bytes, a 4-byte LONG at offset 8 fits exactly, while an 8-byte LONG_PTR there
  // would need 16 and fails.
  if (offset < 0 || static_cast<size_t>(offset) + sizeof(T) > window.extra.size()) return false;
  // Copying bytes allows offsets that are not aligned for T.
  std::memcpy(&value, window.extra.data() + offset, sizeof(T));
  return true;
}

// The bounds check in ReadExtra also covers the write, since both use the same offset and type. On
// failure nothing is changed.
template <typename T>
bool SwapExtra(Window& window, int offset, T value, T& old) {
  if (!ReadExtra(window, offset, old)) return false;
  std::memcpy(window.extra.data() + offset, &value, sizeof(T));
  return true;
}

void ChangeStyle(HWND hWnd, Window& window, int index, DWORD value) {
  DWORD& field = index == GWL_STYLE ? window.style : window.exStyle;
  STYLESTRUCT change{field, value};
  // The handler may edit styleNew, so the value stored is the one it leaves in the structure, not
  // the argument.
  SendMessageA(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  field = change.styleNew;
  SendMessageA(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  if (!window.parent) PublishWindow(hWnd);
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  switch (nIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    case GWL_STYLE:
      // The cast to LONG sign-extends: a style of 0x80000000 comes back as 0xFFFFFFFF80000000 in
      // 64 bits.
      return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->exStyle);
    case GWLP_USERDATA:
      return window->userData;
    case GWLP_ID:
      return window->id;
    default:
      break;
  }
  LONG_PTR value = 0;
  if (!ReadExtra(*window, nIndex, value)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return value;
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  LONG_PTR old = 0;
  SetLastError(NO_ERROR);  // a previous value of 0 is told from a failure by the last error, as on Windows
  switch (nIndex) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(window->proc);
      window->proc = reinterpret_cast<WNDPROC>(dwNewLong);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(window->instance);
      window->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
      return old;
    case GWLP_HWNDPARENT:  // changes the owner of a top-level window
      old = reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
      if (!window->parent) window->owner = reinterpret_cast<HWND>(dwNewLong);
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
      // Read before ChangeStyle, which overwrites the field and runs handlers.
      old = static_cast<LONG>(nIndex == GWL_STYLE ? window->style : window->exStyle);
      ChangeStyle(hWnd, *window, nIndex, static_cast<DWORD>(dwNewLong));
      return old;
    case GWLP_USERDATA:
      old = window->userData;
      window->userData = dwNewLong;
      return old;
    case GWLP_ID:
      old = window->id;
      window->id = dwNewLong;
      return old;
    default:
      break;
  }
  if (!SwapExtra(*window, nIndex, dwNewLong, old)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return old;
}

// The 32-bit forms: the window's 32-bit values and extra bytes; a pointer-sized index fails, as on 64-bit Windows.
LONG GetWindowLongA(HWND hWnd, int nIndex) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWLP_ID:
    case GWLP_USERDATA:
      return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
    default:
      break;
  }
  LONG value = 0;
  if (!ReadExtra(*window, nIndex, value)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return value;
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, static_cast<DWORD>(dwNewLong)));
    case GWLP_ID:
    case GWLP_USERDATA:
      // The value is sign-extended over the whole pointer-sized field, so -1 is also read back as
      // -1 by GetWindowLongPtrA.
      return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
    default:
      break;
  }
  LONG old = 0;
  SetLastError(NO_ERROR);
  if (!SwapExtra(*window, nIndex, dwNewLong, old)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return old;
}

// Reaches only the extra bytes. A failed read leaves value at 0, which is returned.
WORD GetWindowWord(HWND hWnd, int nIndex) {
  WindowPtr window = FindOrFail(hWnd);
  WORD value = 0;
  if (window && !ReadExtra(*window, nIndex, value)) SetLastError(ERROR_INVALID_INDEX);
  return value;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The window procedure handles the text, so a control can treat it in its own way, and its
  // answer decides the result.
  return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  // Terminated before the handle is checked, so the caller's buffer holds an empty string even on
  // failure.
  lpString[0] = '\0';
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(
      SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetDlgCtrlID(HWND hWnd) {
  WindowPtr window = FindOrFail(hWnd);
  // Only a child's id is a control id; other windows give 0.
  if (!window || !(window->style & WS_CHILD)) return 0;
  return static_cast<int>(window->id);
}
