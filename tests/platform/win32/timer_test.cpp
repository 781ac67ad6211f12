// Timers through the message loop: WM_TIMER after the posted messages, coalesced however late the loop is, timer
// procedures called by DispatchMessage, and timers that end with KillTimer or with their window.
#include <gtest/gtest.h>

#include <vector>

#include "WindowTestSupport.h"
#include "windows.h"

using namespace wintest;

namespace {

class Timers : public RecordingTest {};

// Pumps the loop until `done` or the time bound.
template <typename Done>
void PumpUntil(Done done, DWORD boundMs = 2000) {
  DWORD start = GetTickCount();
  MSG msg;
  while (!done() && GetTickCount() - start < boundMs) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessage(&msg);
    } else {
      Sleep(1);
    }
  }
}

int CountTimers(HWND hwnd, UINT_PTR id) {
  int count = 0;
  for (const Received& r : Log()) count += r.hwnd == hwnd && r.msg == WM_TIMER && r.wParam == id;
  return count;
}

TEST_F(Timers, WindowTimerComesAfterPostedMessagesAndCoalesces) {
  Window w(WS_POPUP, 0, 0, 10, 10);
  ASSERT_EQ(SetTimer(w, 42, 20, nullptr), 42u);
  Sleep(120);  // six periods pass without a loop
  PostMessage(w, WM_USER + 1, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_USER + 1);  // posted messages first
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_TIMER);
  EXPECT_EQ(msg.wParam, 42u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));  // one message, however late
  DispatchMessage(&msg);
  EXPECT_EQ(CountTimers(w, 42), 1);
  PumpUntil([&] { return CountTimers(w, 42) >= 3; });
  EXPECT_GE(CountTimers(w, 42), 3);
  ASSERT_TRUE(KillTimer(w, 42));
  EXPECT_FALSE(KillTimer(w, 42));
  Sleep(40);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

std::vector<UINT_PTR> gTicks;
void CALLBACK RecordTick(HWND, UINT msg, UINT_PTR id, DWORD) {
  if (msg == WM_TIMER) gTicks.push_back(id);
}

TEST_F(Timers, ThreadTimerCallsItsProcedureThroughDispatch) {
  gTicks.clear();
  UINT_PTR id = SetTimer(nullptr, 7766, 30, RecordTick);
  ASSERT_NE(id, 0u);
  DWORD start = GetTickCount();
  MSG msg;
  // GetMessage waits for the timer rather than spinning.
  while (gTicks.size() < 2 && GetTickCount() - start < 2000 && GetMessage(&msg, nullptr, 0, 0)) {
    EXPECT_EQ(msg.message, (UINT)WM_TIMER);
    EXPECT_EQ(msg.hwnd, nullptr);
    DispatchMessage(&msg);
  }
  ASSERT_EQ(gTicks.size(), 2u);
  EXPECT_EQ(gTicks[0], id);
  EXPECT_GE(GetTickCount() - start, 55u);  // two periods of 30 ms, give or take the clock's grain
  ASSERT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Timers, SameIdReplacesAndDestroyingTheWindowEndsItsTimers) {
  Window w(WS_POPUP, 0, 0, 10, 10);
  SetTimer(w, 1, 10000, nullptr);
  SetTimer(w, 1, 10, nullptr);  // replaces the long one
  PumpUntil([&] { return CountTimers(w, 1) >= 1; }, 1000);
  EXPECT_EQ(CountTimers(w, 1), 1);
  HWND gone = CreateWindow(RecordingClass(), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  SetTimer(gone, 2, 10, nullptr);
  DestroyWindow(gone);
  Sleep(30);
  MSG msg;
  bool fromGone = false;
  for (int i = 0; i < 100 && PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE); ++i)
    fromGone = fromGone || msg.hwnd == gone;
  EXPECT_FALSE(fromGone);
  EXPECT_FALSE(KillTimer(gone, 2));
}

}  // namespace
