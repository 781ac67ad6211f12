// The launcher's splash timer and the search for the running system's window, in the test program: the splash
// waits for the start-up event or the time bound (an unsigned difference, so the tick count's wrap does no harm),
// then closes within one tick; a real modal splash ends on its timer; the AutoCAD frame with the product title is
// shown and raised.
#include <gtest/gtest.h>

#include <pfautomation.h>
#include <pfautowin.h>

#include <chrono>
#include <string>
#include <thread>

#include "LauncherApp.h"
#include "Resource.h"
#include "SplashDlg.h"

namespace {

class SplashTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(launcherSplash().Create(IDD_SPLASH));
    g_hStartupEvent = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(nullptr, g_hStartupEvent);
  }
  void TearDown() override {
    if (launcherSplash().GetSafeHwnd() != NULL) launcherSplash().DestroyWindow();
    if (g_hStartupEvent != NULL) ::CloseHandle(g_hStartupEvent);
    g_hStartupEvent = NULL;
  }
  static bool SplashOpen() { return launcherSplash().GetSafeHwnd() != NULL; }
};

}  // namespace

TEST_F(SplashTimerTest, ClosesAtTheFirstTickAfterTheEvent) {
  g_dwSplashStartTick = 5000;
  splashTimerProc(NULL, WM_TIMER, FERROW_SPLASH_TIMER_ID, 5030);
  splashTimerProc(NULL, WM_TIMER, FERROW_SPLASH_TIMER_ID, 5000 + 60000);
  EXPECT_TRUE(SplashOpen());
  EXPECT_NE(nullptr, g_hStartupEvent);
  ::SetEvent(g_hStartupEvent);
  splashTimerProc(NULL, WM_TIMER, FERROW_SPLASH_TIMER_ID, 5060);
  EXPECT_FALSE(SplashOpen());
  EXPECT_EQ(nullptr, g_hStartupEvent);
}

TEST_F(SplashTimerTest, TheTimeBoundHoldsAcrossTheTicksWrap) {
  struct BoundCase {
    DWORD start;
    DWORD now;
    bool closes;
  };
  const BoundCase cases[] = {
      {1000, 1000, false},
      {1000, 61000, false},  // 60000 ms exactly still waits
      {1000, 61001, true},
      {0xFFFFFFF0u, 0xFFFFFFF0u + 60000u, false},  // wrapped: 0x0000EA50
      {0xFFFFFFF0u, 0xFFFFFFF0u + 60001u, true},
      {0xFFFF0000u, 0x00001000u, true},
      {0xFFFFF000u, 0x00000010u, false},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.start << " -> " << c.now);
    if (!SplashOpen()) {
      ASSERT_TRUE(launcherSplash().Create(IDD_SPLASH));
    }
    if (g_hStartupEvent == NULL) g_hStartupEvent = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    g_dwSplashStartTick = c.start;
    splashTimerProc(NULL, WM_TIMER, FERROW_SPLASH_TIMER_ID, c.now);
    EXPECT_EQ(!c.closes, SplashOpen());
    EXPECT_EQ(!c.closes, g_hStartupEvent != NULL);
  }
}

TEST(SplashModal, EndsOnItsTimerOnceTheEventIsSet) {
  // The splash runs modally until its program ends it.
  PfAutomationPush(PF_ASK_DIALOG, "#" + std::to_string(IDD_SPLASH), PF_DIALOG_RUN);
  g_hStartupEvent = ::CreateEvent(NULL, TRUE, FALSE, NULL);
  HANDLE event = g_hStartupEvent;
  g_dwSplashStartTick = ::GetTickCount();
  const UINT_PTR timer = ::SetTimer(NULL, FERROW_SPLASH_TIMER_ID, FERROW_SPLASH_TIMER_PERIOD, splashTimerProc);
  ASSERT_NE(0u, timer);
  using Clock = std::chrono::steady_clock;
  Clock::time_point set;
  std::thread plugin([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    set = Clock::now();
    ::SetEvent(event);
  });
  const Clock::time_point start = Clock::now();
  launcherSplash().DoModal();
  const Clock::time_point ended = Clock::now();
  plugin.join();
  EXPECT_EQ(0u, PfAutomationPendingCount());
  EXPECT_GE(ended, set);  // not cancelled, not ended before the event
  EXPECT_LT(ended - start, std::chrono::seconds(30));
  EXPECT_EQ(nullptr, g_hStartupEvent);
  EXPECT_FALSE(::KillTimer(NULL, timer));  // the timer is gone
}

namespace {

// A top-level window of this process with a child, as the AutoCAD frame is.
class FrameWindowTest : public ::testing::Test {
 protected:
  HWND MakeFrame(const char* title, bool withChild) {
    HWND frame = ::CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, NULL, NULL,
                                   NULL, NULL);
    if (withChild) ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, NULL, NULL, NULL);
    frames_.push_back(frame);
    return frame;
  }
  void TearDown() override {
    for (HWND frame : frames_) ::DestroyWindow(frame);
  }
  std::vector<HWND> frames_;
};

}  // namespace

TEST_F(FrameWindowTest, TheFrameWithTheProductTitleIsShownAndRaised) {
  HWND frame = MakeFrame("ZelvanTessaly- 20100101 - [Drawing1.dwg]", true);
  HWND other = MakeFrame("Notepad", true);
  ::ShowWindow(frame, SW_MINIMIZE);
  ASSERT_EQ(other, ::GetTopWindow(NULL));
  EXPECT_FALSE(findSystemWindowProc(frame, (LPARAM)::GetCurrentProcessId()));
  EXPECT_TRUE(::IsZoomed(frame));
  EXPECT_EQ(frame, ::GetTopWindow(NULL));
  EXPECT_FALSE(::GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(FrameWindowTest, OtherWindowsAreSkipped) {
  struct SkipCase {
    const char* label;
    const char* title;
    bool withChild;
    DWORD processOffset;
  };
  const SkipCase cases[] = {{"another process's", "ZelvanTessaly- 20100101", true, 1},
                            {"no child window", "ZelvanTessaly- 20100101", false, 0},
                            {"no product title", "AutoCAD 2006 - [Drawing1.dwg]", true, 0}};
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.label);
    HWND frame = MakeFrame(c.title, c.withChild);
    ::ShowWindow(frame, SW_MINIMIZE);
    EXPECT_TRUE(findSystemWindowProc(frame, (LPARAM)(::GetCurrentProcessId() + c.processOffset)));
    EXPECT_TRUE(::IsIconic(frame));
  }
  // A frame that is not minimised keeps its size.
  HWND normal = MakeFrame("ZelvanTessaly- 20100101", true);
  EXPECT_FALSE(findSystemWindowProc(normal, (LPARAM)::GetCurrentProcessId()));
  EXPECT_FALSE(::IsZoomed(normal));
  EXPECT_FALSE(::IsIconic(normal));
}
