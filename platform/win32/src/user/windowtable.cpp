// The window table: handles of this process's windows, the top-level z-order, and the geometry helpers shared by
// the window-manager sources. A handle carries its process id in its high half, so that every process can tell its
// own windows from another's (and a handle means the same window in every process).
#include "windowtable.h"

#include <pthread.h>
#include <unistd.h>

#include <unordered_map>

namespace pfwin {

namespace {

constexpr uintptr_t kFirstSerial = 0x10020;
constexpr uintptr_t kSerialStep = 4;
constexpr uintptr_t kDesktopHandle = 0x10010;

struct Table {
  std::unordered_map<uintptr_t, WindowPtr> windows;
  std::vector<HWND> topLevel;
  uintptr_t nextSerial = kFirstSerial;
  pid_t pid = 0;
};

// This process's id, asked of the kernel once and again after a fork: every window look-up compares it, and a
// system call per look-up made windows slow to find.
pid_t g_pid = 0;

void ForgetPid() { g_pid = 0; }

pid_t CurrentPid() {
  static const bool watched = pthread_atfork(nullptr, nullptr, ForgetPid) == 0;
  if (g_pid == 0 || !watched) g_pid = getpid();
  return g_pid;
}

Table& TheTable() {
  static Table* table = new Table;  // never destroyed: windows may still be destroyed during exit
  // A forked child starts with no windows of its own.
  const pid_t pid = CurrentPid();
  if (table->pid != pid) {
    table->windows.clear();
    table->topLevel.clear();
    table->pid = pid;
  }
  return *table;
}

uintptr_t HandleValue(HWND hWnd) { return reinterpret_cast<uintptr_t>(hWnd); }

}  // namespace

std::recursive_mutex& TableMutex() {
  static std::recursive_mutex* mutex = new std::recursive_mutex;
  return *mutex;
}

DWORD ProcessOfHandle(HWND hWnd) { return static_cast<DWORD>(HandleValue(hWnd) >> 32); }

bool IsOwnHandle(HWND hWnd) { return hWnd && ProcessOfHandle(hWnd) == static_cast<DWORD>(CurrentPid()); }

bool IsForeignHandle(HWND hWnd) {
  DWORD pid = ProcessOfHandle(hWnd);
  return pid != 0 && pid != static_cast<DWORD>(CurrentPid());
}

HWND DesktopHandle() { return reinterpret_cast<HWND>(kDesktopHandle); }

WindowPtr Find(HWND hWnd) {
  if (!IsOwnHandle(hWnd)) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  Table& table = TheTable();
  auto it = table.windows.find(HandleValue(hWnd));
  return it == table.windows.end() ? nullptr : it->second;
}

WindowPtr FindOrFail(HWND hWnd) {
  WindowPtr window = Find(hWnd);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

HWND AddWindow(const WindowPtr& window) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  Table& table = TheTable();
  uintptr_t value = (static_cast<uintptr_t>(table.pid) << 32) | table.nextSerial;
  table.nextSerial += kSerialStep;
  if (table.nextSerial > 0xFFFFFFF0u) table.nextSerial = kFirstSerial;  // a process this long-lived reuses serials
  window->handle = reinterpret_cast<HWND>(value);
  table.windows[value] = window;
  return window->handle;
}

void RemoveWindow(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  TheTable().windows.erase(HandleValue(hWnd));
}

std::vector<HWND>& TopLevelOrder() { return TheTable().topLevel; }

std::vector<HWND> AllWindows() {
  std::lock_guard<std::recursive_mutex> guard(TableMutex());
  std::vector<HWND> all;
  for (auto& entry : TheTable().windows) all.push_back(entry.second->handle);
  return all;
}

std::vector<HWND>& SiblingsOf(const Window& window) {
  if (window.parent) {
    if (WindowPtr parent = Find(window.parent)) return parent->children;
  }
  return TopLevelOrder();
}

POINT ClientOriginOf(HWND parent) {
  WindowPtr window = Find(parent);
  if (!window) return POINT{0, 0};
  RECT client = ClientScreenRectOf(*window);
  return POINT{client.left, client.top};
}

RECT ScreenRectOf(const Window& window) {
  RECT rect = window.rect;
  if (window.parent) {
    POINT origin = ClientOriginOf(window.parent);
    rect.left += origin.x;
    rect.right += origin.x;
    rect.top += origin.y;
    rect.bottom += origin.y;
  }
  return rect;
}

RECT ClientScreenRectOf(const Window& window) {
  RECT rect = ScreenRectOf(window);
  if (window.style & WS_MINIMIZE) return RECT{rect.left, rect.top, rect.left, rect.top};  // an icon has no client area
  const RECT& insets = window.clientInsets;
  rect.left += insets.left;
  rect.top += insets.top;
  rect.right -= insets.right;
  rect.bottom -= insets.bottom;
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  return rect;
}

bool IsVisibleChain(HWND hWnd) {
  for (WindowPtr window = Find(hWnd); window; window = Find(window->parent)) {
    if (!(window->style & WS_VISIBLE)) return false;
    if (!window->parent) return true;
  }
  return false;
}

LRESULT CallProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowPtr window = Find(hWnd);
  if (!window || !window->proc) return 0;
  WNDPROC proc = window->proc;
  return proc(hWnd, msg, wParam, lParam);
}

}  // namespace pfwin

HWND GetDesktopWindow() { return pfwin::DesktopHandle(); }
