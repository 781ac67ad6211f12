// Window DCs and pictures of windows: GetDC and GetWindowDC origins, BeginPaint's clip to the update area,
// erasing with the class brush, a window composed with its children in z-order, read back and saved as PNG, and
// windows painted on demand.
#include <gtest/gtest.h>

#include <pfcapture.h>
#include <pfwindow.h>
#include <windows.h>

#include "TempDir.h"

namespace {

// Windows of this class fill their client area with the colour kept in GWLP_USERDATA when they paint.
LRESULT CALLBACK FillProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);  // the DC's clip keeps this to the update area
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* FillClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = FillProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "GdiTestFill";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return "GdiTestFill";
}

// A class that paints nothing itself: DefWindowProc erases with the class brush.
const char* BrushClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(0, 200, 200));
    wc.lpszClassName = "GdiTestBrush";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return "GdiTestBrush";
}

// Counts the WM_PAINT messages of windows of the fill class.
int paints = 0;

LRESULT CALLBACK CountingFillProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) ++paints;
  return FillProc(hwnd, msg, wParam, lParam);
}

const char* CountingFillClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = CountingFillProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "GdiTestCountingFill";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return "GdiTestCountingFill";
}

class GdiWindow : public ::testing::Test {
 protected:
  HWND Make(const char* cls, DWORD style, int x, int y, int w, int h, HWND parent, COLORREF color) {
    HWND hwnd = CreateWindowEx(0, cls, "", style, x, y, w, h, parent, nullptr, GetModuleHandle(nullptr), nullptr);
    if (hwnd) SetWindowLongPtr(hwnd, GWLP_USERDATA, color);
    if (!parent) tops_.push_back(hwnd);
    return hwnd;
  }
  void TearDown() override {
    for (HWND hwnd : tops_) DestroyWindow(hwnd);
  }
  struct Picture {
    std::vector<COLORREF> pixels;
    int width = 0;
    int height = 0;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  };
  Picture Capture(HWND hwnd) {
    Picture picture;
    EXPECT_TRUE(PfCapturePixels(hwnd, picture.pixels, picture.width, picture.height));
    return picture;
  }
  std::vector<HWND> tops_;
};

TEST_F(GdiWindow, ChildrenAreComposedInZOrderAndCutToTheParent) {
  HWND parent = Make(FillClass(), WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, RGB(0, 255, 0));
  ASSERT_TRUE(parent);
  Make(FillClass(), WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, RGB(255, 0, 0));
  HWND later = Make(FillClass(), WS_CHILD | WS_VISIBLE, 40, 40, 50, 50, parent, RGB(0, 0, 255));
  Make(FillClass(), WS_CHILD, 120, 10, 30, 30, parent, RGB(255, 255, 0));                // hidden
  Make(FillClass(), WS_CHILD | WS_VISIBLE, 180, 130, 50, 50, parent, RGB(128, 0, 128));  // half outside
  Picture picture = Capture(parent);
  ASSERT_EQ(picture.width, 200);
  ASSERT_EQ(picture.height, 150);
  EXPECT_EQ(picture.At(20, 20), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(45, 45), RGB(255, 0, 0)) << "a new child goes below its siblings, as dialog controls do";
  EXPECT_EQ(picture.At(100, 100), RGB(0, 255, 0));
  EXPECT_EQ(picture.At(130, 20), RGB(0, 255, 0)) << "a hidden child is not drawn";
  EXPECT_EQ(picture.At(199, 149), RGB(128, 0, 128));

  SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(Capture(parent).At(45, 45), RGB(0, 0, 255)) << "raised above its sibling";

  TempDir dir;
  ASSERT_TRUE(PfSaveWindowPng(parent, dir.HostFile("window.png").c_str()));
  EXPECT_EQ(dir.Read("window.png").substr(1, 3), "PNG");
  HBITMAP bitmap = PfCaptureWindow(parent);
  ASSERT_TRUE(bitmap);
  BITMAP bm{};
  GetObject(bitmap, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 200);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  DeleteObject(bitmap);
}

TEST_F(GdiWindow, GroupBoxesShowWhatLiesUnderThem) {
  HWND parent = Make(FillClass(), WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, RGB(0, 255, 0));
  ASSERT_TRUE(parent);
  // Made first, so above the red child that it frames, as a group box listed before its controls is.
  HWND group = CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 150, 100, parent, nullptr,
                              GetModuleHandle(nullptr), nullptr);
  ASSERT_TRUE(group);
  Make(FillClass(), WS_CHILD | WS_VISIBLE, 30, 40, 20, 20, parent, RGB(255, 0, 0));

  Picture picture = Capture(parent);
  EXPECT_EQ(picture.At(40, 50), RGB(255, 0, 0)) << "the framed control shows through the group box";
  EXPECT_EQ(picture.At(100, 60), RGB(0, 255, 0)) << "the group box paints no inside";
  EXPECT_NE(picture.At(10, 60), RGB(0, 255, 0)) << "but its frame";
}

TEST_F(GdiWindow, BeginPaintDrawsOnlyTheUpdateArea) {
  HWND hwnd = Make(FillClass(), WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, RGB(0, 255, 0));
  UpdateWindow(hwnd);
  SetWindowLongPtr(hwnd, GWLP_USERDATA, RGB(255, 255, 0));
  RECT part{5, 5, 15, 10};
  InvalidateRect(hwnd, &part, FALSE);
  Picture picture = Capture(hwnd);
  EXPECT_EQ(picture.At(5, 5), RGB(255, 255, 0));
  EXPECT_EQ(picture.At(14, 9), RGB(255, 255, 0));
  EXPECT_EQ(picture.At(15, 9), RGB(0, 255, 0));
  EXPECT_EQ(picture.At(30, 20), RGB(0, 255, 0));
}

TEST_F(GdiWindow, WindowsWithoutPaintingShowTheirClassBrush) {
  HWND hwnd = Make(BrushClass(), WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
  Picture picture = Capture(hwnd);
  EXPECT_EQ(picture.At(10, 10), RGB(0, 200, 200));
}

TEST_F(GdiWindow, ClientDcStartsAtTheClientAreaAndWindowDcAtTheFrame) {
  HWND hwnd = Make(FillClass(), WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 120, 90, nullptr, RGB(0, 0, 0));
  ValidateRect(hwnd, nullptr);
  POINT client = PfClientOrigin(hwnd);
  ASSERT_GT(client.y, 0) << "a caption lies above the client area";
  HDC dc = GetDC(hwnd);
  ASSERT_TRUE(dc);
  EXPECT_EQ(WindowFromDC(dc), hwnd);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(SetPixel(dc, -1, -1, RGB(255, 0, 0)), CLR_INVALID) << "outside the client area";
  EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
  HDC whole = GetWindowDC(hwnd);
  SetPixel(whole, 0, 0, RGB(0, 0, 255));
  ReleaseDC(hwnd, whole);
  Picture picture = Capture(hwnd);
  EXPECT_EQ(picture.At(client.x, client.y), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(ReleaseDC(hwnd, dc), 0) << "released already";
}

// As Windows' cache of common DCs does, a released window DC's handle comes back with the next GetDC, however often a
// program asks; until then it is no DC at all.
TEST_F(GdiWindow, GetDcHandsOutTheReleasedHandleAgain) {
  HWND hwnd = Make(FillClass(), WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, RGB(0, 0, 0));
  HDC first = GetDC(hwnd);
  ASSERT_TRUE(first);
  SetTextColor(first, RGB(1, 2, 3));
  ASSERT_EQ(ReleaseDC(hwnd, first), 1);
  EXPECT_EQ(GetTextColor(first), CLR_INVALID) << "released";
  for (int i = 0; i < 1000; i++) {
    HDC again = GetDC(hwnd);
    ASSERT_EQ(again, first);
    ASSERT_EQ(ReleaseDC(hwnd, again), 1);
  }
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0)) << "a DC handed out again starts afresh";
  HDC second = GetDC(hwnd);
  EXPECT_NE(second, dc) << "two DCs in use are two handles";
  SetPixel(second, 1, 1, RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0)) << "both draw on the window";
  ReleaseDC(hwnd, second);
  ReleaseDC(hwnd, dc);
}

TEST_F(GdiWindow, TheScreenDcDrawsOnTheDesktop) {
  HDC screen = GetDC(nullptr);
  ASSERT_TRUE(screen);
  SetPixel(screen, 5, 5, RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(screen, 5, 5), RGB(1, 2, 3));
  RECT box{};
  GetClipBox(screen, &box);
  EXPECT_EQ(box.right, GetDeviceCaps(screen, HORZRES));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

// A window painted on demand keeps its update area through the message loop and UpdateWindow; a picture of it or
// a DC of it has it paint first, once.
TEST_F(GdiWindow, AWindowPaintedOnDemandPaintsWhenItsPixelsAreAskedFor) {
  HWND parent = Make(FillClass(), WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, RGB(0, 255, 0));
  HWND lazy = Make(CountingFillClass(), WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, parent, RGB(255, 0, 0));
  ASSERT_TRUE(PfSetPaintOnDemand(lazy, TRUE));
  UpdateWindow(parent);
  paints = 0;
  InvalidateRect(lazy, nullptr, FALSE);
  UpdateWindow(lazy);
  RedrawWindow(lazy, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(paints, 0) << "no WM_PAINT from the loop or UpdateWindow";
  EXPECT_TRUE(GetUpdateRect(lazy, nullptr, FALSE)) << "the update area is kept";

  Picture picture = Capture(parent);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(picture.At(20, 20), RGB(255, 0, 0));
  EXPECT_FALSE(GetUpdateRect(lazy, nullptr, FALSE));
  Capture(lazy);
  EXPECT_EQ(paints, 1) << "nothing left to paint";

  SetWindowLongPtr(lazy, GWLP_USERDATA, RGB(0, 0, 255));
  InvalidateRect(lazy, nullptr, FALSE);
  HDC dc = GetDC(lazy);
  EXPECT_EQ(paints, 2) << "painted before its DC is handed out";
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 255));
  ReleaseDC(lazy, dc);

  // Painted as any other window again once it is no longer on demand.
  ASSERT_TRUE(PfSetPaintOnDemand(lazy, FALSE));
  InvalidateRect(lazy, nullptr, FALSE);
  UpdateWindow(lazy);
  EXPECT_EQ(paints, 3);
}

}  // namespace
