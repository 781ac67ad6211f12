// What the GDI+ and image viewer tests share: GDI+ started for the test program, the fixture images as Windows
// paths in WCHAR text, and a plain window to draw on whose own painting leaves the pixels alone.
#pragma once

#include <gdiplus.h>
#include <pfcapture.h>
#include <pfpath.h>
#include <windows.h>

#include <string>
#include <vector>

namespace gdiptest {

inline std::u16string Wide(const std::string& gbk) {
  int length = MultiByteToWideChar(CP_ACP, 0, gbk.c_str(), -1, nullptr, 0);
  std::u16string wide(static_cast<size_t>(length > 0 ? length : 1), u'\0');
  MultiByteToWideChar(CP_ACP, 0, gbk.c_str(), -1, &wide[0], length);
  wide.resize(wide.size() - 1);
  return wide;
}

inline std::string FixtureHost(const std::string& name) {
  return std::string(VALMO_TEST_SOURCE_DIR) + "/platform/gdiplus/fixtures/" + name;
}
inline std::string FixtureWindows(const std::string& name) { return PfWindowsPath(FixtureHost(name)); }
inline std::u16string Fixture(const std::string& name) { return Wide(FixtureWindows(name)); }

// GDI+ started for one scope.
class Started {
 public:
  Started() {
    Gdiplus::GdiplusStartupInput input;
    status_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  ~Started() {
    if (status_ == Gdiplus::Ok) Gdiplus::GdiplusShutdown(token_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

 private:
  ULONG_PTR token_ = 0;
  Gdiplus::Status status_;
};

inline LRESULT CALLBACK CanvasProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) return 1;
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

// A visible top-level window with a client area of the given size that paints nothing itself.
class Canvas {
 public:
  Canvas(int clientWidth, int clientHeight, DWORD style = WS_POPUP | WS_VISIBLE) {
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = CanvasProc;
      wc.hInstance = GetModuleHandle(nullptr);
      wc.lpszClassName = "GdipTestCanvas";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    RECT rect = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    hwnd_ = CreateWindowEx(0, "GdipTestCanvas", "", style, 10, 10, rect.right - rect.left, rect.bottom - rect.top,
                           nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
    UpdateWindow(hwnd_);
  }
  ~Canvas() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  operator HWND() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// The client area's pixels as COLORREF values, read back through a memory DC.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> values;
  COLORREF At(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
};

inline Pixels ClientPixels(HWND hwnd) {
  Pixels pixels;
  RECT client;
  GetClientRect(hwnd, &client);
  pixels.width = client.right;
  pixels.height = client.bottom;
  HDC window = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(window);
  HBITMAP bitmap = CreateCompatibleBitmap(window, pixels.width, pixels.height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, pixels.width, pixels.height, window, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  int width = 0, height = 0;
  PfBitmapPixels(bitmap, pixels.values, width, height);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, window);
  return pixels;
}

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0),
               kBlack = RGB(0, 0, 0);

}  // namespace gdiptest
