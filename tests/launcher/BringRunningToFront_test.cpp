// bringRunningToFront against another process: a copy of this test program runs as "acad.exe" with a minimised
// frame titled as the command plug-in titles AutoCAD's; the launcher finds it through the process snapshot and
// the cross-process windows, and shows it maximised. A frame without the product title stays as it is.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LauncherApp.h"
#include "TempDir.h"

namespace {

const char kFrontProbeStop[] = "VALMO_FRONT_PROBE_STOP";
const char kFrontProbeTitle[] = "VALMO_FRONT_PROBE_TITLE";

// Starts a copy of this program as acad.exe showing a minimised frame with the title; it runs until stop exists.
void FrontStartHost(const TempDir& dir, const std::string& title) {
  namespace fs = std::filesystem;
  fs::create_directories(dir.HostFile("host"));
  fs::copy_file("/proc/self/exe", dir.HostFile("host/acad.exe"));
  const std::string command = std::string(kFrontProbeStop) + "=" + dir.HostFile("stop") + " " + kFrontProbeTitle +
                              "='" + title + "' '" + dir.HostFile("host/acad.exe") +
                              "' --gtest_also_run_disabled_tests --gtest_filter=BringRunningToFront.DISABLED_Host"
                              " >/dev/null 2>&1 &";
  ASSERT_EQ(0, system(command.c_str()));
}

HWND FrontWaitForWindow(const std::string& title) {
  for (int i = 0; i < 1000; ++i) {
    HWND window = ::FindWindowA(NULL, title.c_str());
    if (window != NULL) return window;
    Sleep(10);
  }
  return NULL;
}

bool FrontWaitUntilZoomed(HWND window) {
  for (int i = 0; i < 300; ++i) {
    if (::IsZoomed(window)) return true;
    Sleep(10);
  }
  return false;
}

}  // namespace

// The other process, run by the tests below.
TEST(BringRunningToFront, DISABLED_Host) {
  const char* stop = getenv(kFrontProbeStop);
  const char* title = getenv(kFrontProbeTitle);
  ASSERT_TRUE(stop && title);
  HWND frame =
      ::CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, NULL, NULL, NULL, NULL);
  ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, NULL, NULL, NULL);
  ::ShowWindow(frame, SW_MINIMIZE);
  for (int i = 0; i < 3000 && !std::filesystem::exists(stop); ++i) {
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    Sleep(10);
  }
  ::DestroyWindow(frame);
}

TEST(BringRunningToFront, ShowsTheRunningSystemsFrameMaximised) {
  TempDir dir;
  const std::string title = "ZelvanTessaly- 20100101 - [Drawing1.dwg] " + dir.HostPath();
  FrontStartHost(dir, title);
  HWND frame = FrontWaitForWindow(title);
  ASSERT_NE(nullptr, frame);
  for (int i = 0; i < 300 && !::IsIconic(frame); ++i) Sleep(10);
  ASSERT_TRUE(::IsIconic(frame));
  bringRunningToFront();
  EXPECT_TRUE(FrontWaitUntilZoomed(frame));
  dir.Write("stop");
}

TEST(BringRunningToFront, LeavesAFrameWithoutTheProductTitleAlone) {
  TempDir dir;
  const std::string title = "AutoCAD 2004 - [Drawing1.dwg] " + dir.HostPath();
  FrontStartHost(dir, title);
  HWND frame = FrontWaitForWindow(title);
  ASSERT_NE(nullptr, frame);
  for (int i = 0; i < 300 && !::IsIconic(frame); ++i) Sleep(10);
  bringRunningToFront();
  EXPECT_FALSE(FrontWaitUntilZoomed(frame));
  EXPECT_TRUE(::IsIconic(frame));
  dir.Write("stop");
}
