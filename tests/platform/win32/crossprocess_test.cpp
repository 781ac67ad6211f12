// Another process's top-level window, as the launcher finds the host's frame: a forked child creates a titled window
// with a child and runs its message loop (bounded in time); this process finds it, reads it, shows it maximised,
// raises it, sends it copied data and closes it. Changes made under a publication hold are written once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "WindowTestSupport.h"
#include "pfwindow.h"
#include "windows.h"

using namespace wintest;

namespace {

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    LRESULT sum = static_cast<LRESULT>(copy->dwData);
    for (DWORD i = 0; i < copy->cbData; ++i)
      sum += static_cast<unsigned char>(static_cast<const char*>(copy->lpData)[i]);
    return sum;
  }
  if (msg == WM_USER + 9) return static_cast<LRESULT>(wParam * 2);
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The child: a frame titled `title` with one child window, then its loop for at most ten seconds.
[[noreturn]] void RunPeer(const std::string& title, int readyFd) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = "WinTestPeer";
  RegisterClass(&wc);
  HWND frame = CreateWindow("WinTestPeer", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
  CreateWindow("WinTestPeer", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, nullptr, nullptr, nullptr);
  char ready = frame ? 1 : 0;
  if (write(readyFd, &ready, 1) != 1) _exit(2);
  SetTimer(nullptr, 0, 10000, nullptr);  // the bound: a timer message ends the loop
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && !msg.hwnd) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  _exit(IsWindow(frame) ? 1 : 0);
}

struct Search {
  DWORD pid;
  std::string title;
  HWND found = nullptr;
};

// As the launcher's enumeration does: a window of the process, with a child, whose title holds the text.
BOOL CALLBACK FindPeer(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid || !GetWindow(hwnd, GW_CHILD)) return TRUE;
  char title[260];
  GetWindowText(hwnd, title, sizeof title);
  if (!strstr(title, search->title.c_str())) return TRUE;
  search->found = hwnd;
  return FALSE;
}

// Waits (bounded) until the peer's published state shows what was asked, pumping this process's own loop.
template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

TEST(CrossProcess, FindShowRaiseSendAndCloseAnotherProcesssWindow) {
  std::string title = "Tessaly peer " + std::to_string(getpid());
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    RunPeer(title, fds[1]);
  }
  close(fds[1]);
  char ready = 0;
  ASSERT_EQ(read(fds[0], &ready, 1), 1);
  close(fds[0]);
  ASSERT_EQ(ready, 1);

  Search search{static_cast<DWORD>(child), "peer " + std::to_string(getpid())};
  EXPECT_FALSE(EnumWindows(FindPeer, reinterpret_cast<LPARAM>(&search)));  // the callback stopped it
  HWND peer = search.found;
  ASSERT_TRUE(peer);
  EXPECT_TRUE(PfIsForeignWindow(peer));
  EXPECT_TRUE(IsWindow(peer));
  EXPECT_TRUE(IsWindowVisible(peer));
  EXPECT_EQ(FindWindow(nullptr, title.c_str()), peer);
  EXPECT_EQ(GetWindowTextLength(peer), static_cast<int>(title.size()));
  char className[32];
  EXPECT_EQ(GetClassName(peer, className, sizeof className), 11);
  EXPECT_STREQ(className, "WinTestPeer");
  RECT rect;
  ASSERT_TRUE(GetWindowRect(peer, &rect));
  EXPECT_TRUE(SameRect(rect, Rect(10, 10, 410, 310)));

  // Shown minimised, then maximised, as the launcher does with a minimised frame.
  ShowWindow(peer, SW_SHOWMINIMIZED);
  EXPECT_TRUE(WaitFor([&] { return IsIconic(peer) != FALSE; }));
  ShowWindow(peer, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(WaitFor([&] { return IsZoomed(peer) != FALSE; }));
  EXPECT_TRUE(SetWindowPos(peer, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(SetWindowPos(peer, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(SetForegroundWindow(peer));

  // Sent messages come back with the peer's answer; WM_COPYDATA's bytes are copied across.
  EXPECT_EQ(SendMessage(peer, WM_USER + 9, 21, 0), 42);
  const char data[] = {1, 2, 3, 4};
  COPYDATASTRUCT copy{100, sizeof data, const_cast<char*>(data)};
  EXPECT_EQ(SendMessage(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 110);

  ASSERT_TRUE(PostMessage(peer, WM_CLOSE, 0, 0));
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(peer); }));
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // A dead process's window is no window.
  EXPECT_FALSE(IsWindow(peer));
  EXPECT_FALSE(PostMessage(peer, WM_USER, 0, 0));
}

}  // namespace

namespace {

// What other processes read of the window: its published record ("" when there is none).
std::string PublishedRecord(HWND hwnd) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  FILE* file = std::fopen((std::string(PfWindowRuntimeFolder()) + "/windows/" + name + ".win").c_str(), "rb");
  if (!file) return "";
  std::string text;
  char buffer[1024];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace

// A burst of changes under a hold is written once: a held window keeps its record until the hold ends or the
// process looks at its messages; a new title goes out at once.
TEST(CrossProcess, HeldChangesArePublishedOnceReleasedOrWhenMessagesAreRead) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "WinTestHeld";
  RegisterClass(&wc);
  HWND frame = CreateWindow("WinTestHeld", "held", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr,
                            nullptr, nullptr);
  ASSERT_NE(nullptr, frame);
  const auto rect = [&] {
    const std::string record = PublishedRecord(frame);
    const size_t at = record.find("rect=");
    return at == std::string::npos ? record : record.substr(at, record.find('\n', at) - at);
  };
  ASSERT_EQ("rect=10,10,410,310", rect());

  PfHoldWindowPublication(TRUE);
  SetWindowPos(frame, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowPos(frame, nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ("rect=10,10,410,310", rect());
  PfHoldWindowPublication(FALSE);
  EXPECT_EQ("rect=30,30,430,330", rect());

  PfHoldWindowPublication(TRUE);
  SetWindowPos(frame, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ("rect=30,30,430,330", rect());
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_EQ("rect=40,40,440,340", rect());
  SetWindowPos(frame, nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowText(frame, "renamed");
  EXPECT_NE(std::string::npos, PublishedRecord(frame).find("rect=50,50,450,350"));
  PfHoldWindowPublication(FALSE);
  DestroyWindow(frame);
  EXPECT_EQ("", PublishedRecord(frame));
}
