// The process's window table: window records, classes, and the helpers the window-manager sources share.
// Window procedures are always called with no lock held; records are touched by their own thread, as on Windows.
#pragma once

#include <windows.h>

#include "pfwindow.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pfwin {

struct WindowClass {
  std::string name;  // as registered (GBK)
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  WORD menuId = 0;      // when the menu is named by an integer id
  bool global = false;  // CS_GLOBALCLASS or a system class: found whatever the instance asked for
  std::vector<unsigned char> extra;
};

struct ScrollBarState {
  SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
  UINT disabledArrows = 0;
  bool shown = false;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;       // GWL_ID (a child's control id)
  HMENU menu = nullptr;  // a top-level window's menu bar
  HMENU systemMenu = nullptr;
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;
  HWND parent = nullptr;  // null for a top-level window
  HWND owner = nullptr;
  std::vector<HWND> children;       // z-order, topmost first
  RECT rect{};                      // relative to the parent's client area (the screen for a top-level window)
  RECT clientInsets{};              // the non-client widths on each side, as WM_NCCALCSIZE last answered
  RECT normalRect{};                // the restored position while minimised or maximised
  bool restoreToMaximized = false;  // minimised from the maximised state
  std::string text;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  DWORD threadId = 0;
  bool messageOnly = false;
  bool destroying = false;
  bool created = false;  // WM_NCCREATE answered
  bool hasUpdate = false;
  bool updateErase = false;
  bool paintOnDemand = false;     // painted when its pixels are asked for, not by the message loop or UpdateWindow
  bool painting = false;          // a WM_PAINT sent for its pixels is being handled
  RECT update{};                  // client coordinates
  ScrollBarState scroll[3];       // SB_HORZ, SB_VERT, and SB_CTL for a scroll-bar control
  std::shared_ptr<void> surface;  // GDI's backing surface
};

using WindowPtr = std::shared_ptr<Window>;

// The table's lock guards the maps (windows, classes, queues); never held while a procedure runs.
std::recursive_mutex& TableMutex();

// The record of one of this process's windows; null for anything else (the desktop, a foreign handle, a dead one).
WindowPtr Find(HWND hWnd);
// As Find, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
WindowPtr FindOrFail(HWND hWnd);
// Adds a record under a new handle; removes one.
HWND AddWindow(const WindowPtr& window);
void RemoveWindow(HWND hWnd);
// The process's top-level windows in z-order (topmost first), message-only ones excluded.
std::vector<HWND>& TopLevelOrder();
// All windows of the process (any order).
std::vector<HWND> AllWindows();

// The desktop window's fixed handle (the same in every process) and size.
HWND DesktopHandle();
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kTaskbarHeight = 30;

// Whether a handle carries this process's id, another's, or none (the desktop).
bool IsOwnHandle(HWND hWnd);
bool IsForeignHandle(HWND hWnd);
DWORD ProcessOfHandle(HWND hWnd);

// Classes.
std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom, HINSTANCE instance);

// Geometry helpers: the window rectangle in screen coordinates, the client rectangle in screen coordinates, and the
// offset of a child's coordinates (its parent's client origin on the screen).
RECT ScreenRectOf(const Window& window);
// The width of the window's frame alone (sizing, dialog or thin border), without caption, menu, edges or bars.
int FrameWidth(DWORD style, DWORD exStyle);
RECT ClientScreenRectOf(const Window& window);
POINT ClientOriginOf(HWND parent);
bool IsVisibleChain(HWND hWnd);

// Asks the window for its client area (WM_NCCALCSIZE; DefWindowProc answers by the style), as Windows does at
// creation and when the window's size or frame changes.
void RecalcClientArea(HWND hWnd, bool atCreation);

// The z-order list that holds the window (its parent's children or the top-level list).
std::vector<HWND>& SiblingsOf(const Window& window);

// Calls a window procedure (the window's current one) without holding the lock.
LRESULT CallProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Invalidation helpers for the window manager's own use.
void InvalidateClient(HWND hWnd, bool erase);

// Focus, capture and activation when a window goes away, hides or is minimised: the focus leaves it (for its
// parent, with WM_KILLFOCUS), and another top-level window is activated in its place; ForgetWindowState drops
// every reference to a destroyed window without messages.
void MoveFocusOutOf(HWND hWnd);
void ActivateAfterHiding(HWND hWnd);
void ForgetWindowState(HWND hWnd);

// Publication of top-level windows to other processes, and what this process can know and ask of another's
// (crossprocess.cpp).
void PublishWindow(HWND hWnd);
void UnpublishWindow(HWND hWnd);

struct ForeignWindow {
  HWND handle = nullptr;
  DWORD processId = 0;
  DWORD threadId = 0;
  std::string title;
  std::string className;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};
  HWND firstChild = nullptr;
};
// Other live processes' top-level windows, newest publication first.
std::vector<ForeignWindow> ForeignWindows();
bool FindForeignWindow(HWND hWnd, ForeignWindow& info);
BOOL ForeignSetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ForeignShowWindow(HWND hWnd, int cmd);
BOOL ForeignWindowFlag(HWND hWnd, DWORD styleBit);
BOOL ForeignActivate(HWND hWnd, bool foreground);
BOOL ForeignPostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A message sent to another process's window: WM_COPYDATA's data is copied, WM_GETTEXT(LENGTH) is answered from the
// published title; other messages carry their parameters as values. False when no answer came within the timeout.
bool ForeignSendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs, LRESULT& result);

// Timers of a destroyed window (timer.cpp).
void KillWindowTimers(HWND hWnd);
// Menus owned by a destroyed window (menu.cpp).
void DestroyWindowMenus(Window& window);

}  // namespace pfwin
