// What the control-library tests share: the dialog templates of grid_resources.cpp, a modeless dialog that records
// the notifications of its controls, and a fixture that leaves no windows or automation answers behind.
#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>
#include <pfautowin.h>
#include <pfcapture.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The controls dialog: buttons of each kind, entry boxes and combo boxes.
const int IDD_GRID_CONTROLS = 600;
const int IDC_PUSH = 1201;
const int IDC_DEFPUSH = 1202;
const int IDC_CHECK = 1203;
const int IDC_AUTOCHECK = 1204;
const int IDC_RADIO = 1205;
const int IDC_IMAGE = 1206;
const int IDC_NUMBER = 1210;
const int IDC_NUMBER_COMBO = 1211;
const int IDC_WIDE_COMBO = 1212;
const int IDC_OTHER = 1213;

// The resizable dialog: three edit boxes.
const int IDD_GRID_SIZING = 601;
const int IDC_LEFT = 1301;
const int IDC_RIGHT = 1302;
const int IDC_BOTTOM = 1303;

// The grid host: an empty dialog the grid tests place a grid control on.
const int IDD_GRID_HOST = 602;

// A modeless dialog whose WM_COMMAND notifications are recorded (control id, code) before the usual handling.
template <typename Base>
class Recording : public Base {
 public:
  using Base::Base;
  std::vector<std::pair<int, int>> commands;
  int Count(int id, int code) const {
    int count = 0;
    for (const auto& command : commands) count += command.first == id && command.second == code ? 1 : 0;
    return count;
  }
  // Called for every recorded command; a test may act from inside a notification.
  std::function<void(int id, int code)> onCommand;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    if (onCommand) onCommand(LOWORD(wParam), HIWORD(wParam));
    return Base::OnCommand(wParam, lParam);
  }
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PfAutomationReset();
    PfAutoRemoveDialogHandlers();
  }
  void TearDown() override {
    PfAutoPumpMessages();
    PfAutomationReset();
    CWnd::DeleteTempMap();
  }

  // A window's client area as painted now, composed from its top-level window.
  struct Shot {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The bounding box of the pixels of one colour; empty when there are none.
    RECT BoxOf(COLORREF colour) const {
      RECT box = {width, height, 0, 0};
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (At(x, y) != colour) continue;
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
      }
      return box.right > box.left ? box : RECT{0, 0, 0, 0};
    }
  };
  static Shot ClientShot(HWND hWnd) {
    HWND top = hWnd;
    while (::GetParent(top) != NULL) top = ::GetParent(top);
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(PfCapturePixels(top, pixels, width, height));
    POINT origin = {0, 0};
    ::ClientToScreen(hWnd, &origin);
    RECT window, client;
    ::GetWindowRect(top, &window);
    ::GetClientRect(hWnd, &client);
    Shot shot;
    shot.width = client.right;
    shot.height = client.bottom;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        int px = origin.x - window.left + x, py = origin.y - window.top + y;
        bool inside = px >= 0 && py >= 0 && px < width && py < height;
        shot.pixels.push_back(inside ? pixels[static_cast<size_t>(py) * width + px] : CLR_INVALID);
      }
    }
    return shot;
  }

  // The colour of a client pixel of a window, as painted now.
  static COLORREF PixelOf(HWND hWnd, int x, int y) {
    HWND top = hWnd;
    while (::GetParent(top) != NULL) top = ::GetParent(top);
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(PfCapturePixels(top, pixels, width, height));
    POINT point = {x, y};
    ::ClientToScreen(hWnd, &point);
    RECT window;
    ::GetWindowRect(top, &window);
    int px = point.x - window.left, py = point.y - window.top;
    if (px < 0 || py < 0 || px >= width || py >= height) return CLR_INVALID;
    return pixels[static_cast<size_t>(py) * width + px];
  }
};
