// Helpers of the window-manager tests: a window class whose procedure records the messages it gets, windows that
// destroy themselves, and a private runtime folder for the windows published to other processes.
#pragma once

#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows.h"

namespace wintest {

struct Received {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message the recording class's windows receive, in order.
inline std::vector<Received>& Log() {
  static std::vector<Received> log;
  return log;
}

// The messages of the log among `wanted`, in order.
inline std::vector<UINT> Messages(const std::vector<UINT>& wanted, HWND only = nullptr) {
  std::vector<UINT> out;
  for (const Received& r : Log()) {
    if (only && r.hwnd != only) continue;
    for (UINT w : wanted) {
      if (r.msg == w) out.push_back(r.msg);
    }
  }
  return out;
}

// The last WM_CREATE's record, copied while it was valid.
inline CREATESTRUCT& LastCreate() {
  static CREATESTRUCT cs;
  return cs;
}

inline LRESULT CALLBACK RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Received{hWnd, msg, wParam, lParam});
  if (msg == WM_CREATE) LastCreate() = *reinterpret_cast<const CREATESTRUCT*>(lParam);
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

inline const char* RecordingClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.cbWndExtra = 16;
    wc.lpszClassName = "WinTestRecorder";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return "WinTestRecorder";
}

// A window destroyed at the end of the scope (if it still exists).
class Window {
 public:
  explicit Window(HWND hwnd = nullptr) : hwnd_(hwnd) {}
  Window(DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, const char* title = "", DWORD exStyle = 0,
         UINT id = 0)
      : hwnd_(CreateWindowEx(exStyle, RecordingClass(), title, style, x, y, cx, cy, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandle(nullptr), nullptr)) {}
  ~Window() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  operator HWND() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// Empties the thread's queue (bounded), so that a test starts with nothing pending.
inline void DrainQueue() {
  MSG msg;
  for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
  }
}

// A test that starts with the recording class registered, nothing queued and nothing logged, and leaves the queue
// empty.
class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingClass();
    DrainQueue();
    Log().clear();
  }
  void TearDown() override { DrainQueue(); }
};

inline RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace wintest
