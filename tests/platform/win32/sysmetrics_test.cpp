// The system's settings in the classic look, and the class brush that DefWindowProc erases with, seen in a picture
// of the window.
#include <gtest/gtest.h>

#include <vector>

#include "WindowTestSupport.h"
#include "pfcapture.h"
#include "windows.h"

using namespace wintest;

namespace {

// Compares the system's answers with each other and with the fixed values of the classic look. The
// settings tests ask for one fact by two routes, such as the work area and a metric, and pass
// records whose size field is right, short or wrong. The erase test goes from class registration
// through window creation to a pixel capture, so it sees the brush as painted. The cursor test
// changes state outside its own variables and has to lift the clip again before it ends.
TEST(SystemSettings, WorkAreaAndNonClientMetrics) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LT(work.bottom, GetSystemMetrics(SM_CYSCREEN));  // the task bar takes the rest
  // A maximised window hangs its frame outside the work area on both sides, so a 1280 wide area
  // with a frame of 4 gives 1288.
  EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), work.right + 2 * GetSystemMetrics(SM_CXFRAME));

  NONCLIENTMETRICS metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(metrics.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
  // The caption metric counts one pixel more than the record does: 18 in the record stands for a
  // metric of 19.
  EXPECT_EQ(metrics.iCaptionHeight + 1, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, "宋体");
  EXPECT_GT(metrics.lfCaptionFont.lfWeight, metrics.lfMessageFont.lfWeight);
  // The size of the record before iPaddedBorderWidth is accepted, as programs built for older systems pass it.
  NONCLIENTMETRICS older{};
  older.cbSize = sizeof older - sizeof(int);
  // A marker in the field beyond the stated size. It must survive the call, which shows that no
  // more than cbSize bytes are written.
  older.iPaddedBorderWidth = 77;
  EXPECT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, older.cbSize, &older, 0));
  EXPECT_EQ(older.iPaddedBorderWidth, 77);
  NONCLIENTMETRICS wrong{};
  // Twelve bytes match neither accepted size, so the call fails even though both size arguments
  // agree.
  wrong.cbSize = 12;
  EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 12, &wrong, 0));
  EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &wrong, 0));
}

TEST(SystemSettings, SystemColourBrushesAreSharedAndOfTheirColour) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_BTNFACE));
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_TRUE(face);
  // Asking twice gives the same handle, so the brush is shared and a caller must not delete it.
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  LOGBRUSH logBrush{};
  ASSERT_EQ(GetObject(face, sizeof logBrush, &logBrush), static_cast<int>(sizeof logBrush));
  EXPECT_EQ(logBrush.lbColor, RGB(212, 208, 200));
  EXPECT_EQ(GetSysColorBrush(999), nullptr);
}

TEST(SystemSettings, DefWindowProcErasesWithTheClassBrush) {
  WNDCLASS wc{};
  // With DefWindowProc as the class procedure itself, only default handling can have erased the
  // background.
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);  // a colour index plus one, as classes give it
  wc.lpszClassName = "WinTestFace";
  ASSERT_TRUE(RegisterClass(&wc));
  // The second class gives a real brush handle instead of an index, so both forms of hbrBackground
  // are covered.
  wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
  wc.lpszClassName = "WinTestBlue";
  ASSERT_TRUE(RegisterClass(&wc));
  {
    // The inner scope ends both Window objects before UnregisterClass, which refuses a class that
    // still has windows.
    Window parent(CreateWindow("WinTestFace", "", WS_POPUP | WS_VISIBLE, 40, 40, 30, 20, nullptr, nullptr,
                               GetModuleHandle(nullptr), nullptr));
    Window child(CreateWindow("WinTestBlue", "", WS_CHILD | WS_VISIBLE, 10, 5, 8, 8, parent, nullptr,
                              GetModuleHandle(nullptr), nullptr));
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(PfCapturePixels(parent, pixels, width, height));
    ASSERT_EQ(width, 30);
    ASSERT_EQ(height, 20);
    // Pixels are stored row by row, so (x, y) is at y * width + x. This is (1, 1), index 31, left
    // of and above the child.
    EXPECT_EQ(pixels[1 * width + 1], RGB(212, 208, 200));
    // Point (12, 8), index 252, lies in the child, which covers 10 to 17 across and 5 to 12 down.
    EXPECT_EQ(pixels[8 * width + 12], RGB(0, 0, 255));
    EXPECT_FALSE(GetUpdateRect(parent, nullptr, FALSE));  // the capture painted what was pending
  }
  UnregisterClass("WinTestFace", GetModuleHandle(nullptr));
  UnregisterClass("WinTestBlue", GetModuleHandle(nullptr));
}

}  // namespace

// The one screen: a window on it finds it, one off it finds it only when a default is asked for.
TEST(SystemSettings, TheScreenIsTheMonitorOfItsWindowsWithTheWorkArea) {
  HWND on = CreateWindowEx(0, "STATIC", "", WS_POPUP, 10, 10, 50, 20, nullptr, nullptr, nullptr, nullptr);
  // This window spans -500 to -450 and -500 to -480, so it does not touch the screen.
  HWND off = CreateWindowEx(0, "STATIC", "", WS_POPUP, -500, -500, 50, 20, nullptr, nullptr, nullptr, nullptr);
  HMONITOR screen = MonitorFromWindow(on, MONITOR_DEFAULTTONULL);
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(nullptr, MonitorFromWindow(off, MONITOR_DEFAULTTONULL));
  EXPECT_EQ(screen, MonitorFromWindow(off, MONITOR_DEFAULTTONEAREST));
  EXPECT_EQ(nullptr, MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY));
  MONITORINFO info;
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfo(screen, &info));
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(EqualRect(&work, &info.rcWork));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), info.rcMonitor.right);
  // The size field is checked on each call, so a record that was accepted before is now refused.
  info.cbSize = 0;
  EXPECT_FALSE(GetMonitorInfo(screen, &info));
  DestroyWindow(on);
  DestroyWindow(off);
}

namespace {

TEST(SystemVersion, IsWindowsXpAndTheCursorStaysInItsClip) {
  OSVERSIONINFO version = {};
  EXPECT_FALSE(GetVersionEx(&version));  // the size must be set
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionEx(&version));
  EXPECT_EQ(VER_PLATFORM_WIN32_NT, version.dwPlatformId);
  EXPECT_EQ(5u, version.dwMajorVersion);
  EXPECT_EQ(1u, version.dwMinorVersion);

  const RECT box{100, 100, 200, 150};
  ASSERT_TRUE(ClipCursor(&box));
  SetCursorPos(500, 10);
  POINT at{};
  GetCursorPos(&at);
  // The clip's right and bottom edges are exclusive: 500 is pulled back to 199, while 10 is raised
  // to the top edge, 100.
  EXPECT_EQ(199, at.x);
  EXPECT_EQ(100, at.y);
  RECT clip{};
  GetClipCursor(&clip);
  EXPECT_EQ(150, clip.bottom);
  // Null lifts the clip, so the same move now reaches 500. Without this the clip would outlast the
  // test.
  ASSERT_TRUE(ClipCursor(nullptr));
  SetCursorPos(500, 10);
  GetCursorPos(&at);
  EXPECT_EQ(500, at.x);
}

}  // namespace
