// Messages and the queue: sent against posted, the order in which the loop takes them (posted, quit, paint), filters,
// keys translated into characters, and registered messages that agree between processes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "pfwindow.h"
#include "windows.h"

using namespace wintest;

namespace {

class Messages_ : public RecordingTest {};

// Looks through the whole record, so an entry from earlier in the test also counts. A test that
// wants to prove something happened just now clears the log first.
bool Logged(HWND hwnd, UINT msg) {
  for (const Received& r : Log()) {
    if (r.hwnd == hwnd && r.msg == msg) return true;
  }
  return false;
}

TEST_F(Messages_, SentMessagesRunAtOncePostedOnesWaitForTheLoop) {
  Window w(WS_POPUP, 0, 0, 10, 10);
  // Creating the window already sends it messages. Clearing the record leaves just those that the
  // calls below cause.
  Log().clear();
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 1, 2), 0);
  EXPECT_TRUE(Logged(w, WM_USER + 1));
  ASSERT_TRUE(PostMessage(w, WM_USER + 2, 3, 4));
  // Posting puts the message in the queue and returns; the window procedure has not seen it yet.
  EXPECT_FALSE(Logged(w, WM_USER + 2));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, (HWND)w);
  EXPECT_EQ(msg.message, (UINT)WM_USER + 2);
  EXPECT_EQ(msg.wParam, 3u);
  // Taking a message off the queue does not deliver it either. The window procedure runs in
  // DispatchMessage, which is why the log changes after that call.
  EXPECT_FALSE(Logged(w, WM_USER + 2));
  DispatchMessage(&msg);
  EXPECT_TRUE(Logged(w, WM_USER + 2));
  // Starts at a value the window procedure does not answer with, so the 0 checked below must have
  // been written by the call.
  DWORD_PTR result = 99;
  EXPECT_TRUE(SendMessageTimeout(w, WM_USER + 3, 0, 0, SMTO_NORMAL, 100, &result));
  EXPECT_EQ(result, 0u);
  HWND gone = CreateWindow(RecordingClass(), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Messages_, PeekFiltersByWindowAndRangeAndCanLeaveMessages) {
  Window a(WS_POPUP, 0, 0, 10, 10);
  Window b(WS_POPUP, 0, 0, 10, 10);
  Window child(WS_CHILD, 0, 0, 1, 1, a);
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  PostMessage(child, WM_USER + 3, 0, 0);
  // A message posted to the thread belongs to no window, so it comes out with a null hwnd.
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 4, 0, 0);
  MSG msg;
  // The message for a was posted first, yet b's comes out: the filter passes over earlier messages
  // and leaves them queued.
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_USER + 2);
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));  // still there after PM_NOREMOVE
  EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));  // thread messages only
  EXPECT_EQ(msg.message, (UINT)WM_USER + 4);
  EXPECT_EQ(msg.hwnd, nullptr);
  // With equal bounds the range admits a single message number. The child's message is taken here
  // although a's older one is still waiting.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, (HWND)child);
  ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));  // a window's filter takes its children's messages too
  EXPECT_EQ(msg.message, (UINT)WM_USER + 1);
  // Four messages were posted and four removed, so an unfiltered look must find nothing.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_THREAD_ID);
}

TEST_F(Messages_, TheLoopTakesPostedThenQuitThenPaint) {
  Window w(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  DrainQueue();
  // The three are raised in the reverse of the order expected below: paint, quit, posted. Taking
  // them in order of arrival would fail the test.
  InvalidateRect(w, nullptr, TRUE);
  PostQuitMessage(7);
  PostMessage(w, WM_USER + 5, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, (UINT)WM_USER + 5);
  // GetMessage returns zero for WM_QUIT, which ends an ordinary loop, but still fills msg; the
  // exit code 7 arrives in wParam.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_PAINT);
  EXPECT_EQ(msg.hwnd, (HWND)w);
  // WM_PAINT stays until the window is validated; DefWindowProc validates it.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_PAINT);
  DispatchMessage(&msg);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  // A hidden window gets none.
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, FALSE);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  RECT update;
  // Hiding withholds the paint message, not the update area: the full 20 by 20 client area is
  // still recorded as invalid.
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_TRUE(SameRect(update, Rect(0, 0, 20, 20)));
}

TEST_F(Messages_, UpdateAreaGrowsToTheBoxOfItsParts) {
  Window w(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  DrainQueue();
  // The box runs from the smaller left and top, 10 and 10, to the larger right and bottom, 70 and
  // 200. The window is 100 high, so 200 becomes 100.
  RECT a{10, 10, 20, 20}, b{50, 60, 70, 200};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, TRUE);
  RECT taken;
  BOOL erase = FALSE;
  ASSERT_TRUE(PfTakeUpdateRect(w, &taken, &erase));
  EXPECT_TRUE(SameRect(taken, Rect(10, 10, 70, 100)));  // clipped to the client area
  // Just the second InvalidateRect asked for erasing, and that is enough for the combined area.
  EXPECT_TRUE(erase);
  // Taking the rectangle also validates the window, so a second take finds nothing. This call also
  // leaves out the erase result.
  EXPECT_FALSE(PfTakeUpdateRect(w, &taken));
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  Log().clear();
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);  // paints at once, without the queue
  EXPECT_TRUE(Logged(w, WM_PAINT));
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
}

TEST_F(Messages_, KeysBecomeCharactersBeforeTheKeyGoesUp) {
  Window w(WS_POPUP, 0, 0, 10, 10);
  // Each case gives the modifier keys held down, the key pressed and the character expected.
  // Control with C gives 3, the letter's place in the alphabet.
  struct Case {
    std::vector<WPARAM> held;
    WPARAM key;
    WPARAM character;
  } cases[] = {
      {{}, 'A', 'a'}, {{VK_SHIFT}, 'A', 'A'}, {{VK_SHIFT}, '1', '!'}, {{}, VK_RETURN, '\r'}, {{VK_CONTROL}, 'C', 3}};
  for (const Case& c : cases) {
    for (WPARAM held : c.held) PfSetKeyDown(static_cast<int>(held), true);
    PostMessage(w, WM_KEYDOWN, c.key, 1);
    // In the lParam, the top two bits say that the key was down before and is now being released;
    // the low 1 is the repeat count.
    PostMessage(w, WM_KEYUP, c.key, 0xC0000001);
    std::vector<MSG> taken;
    MSG msg;
    // The limit of 10 ends the loop even if translation kept adding messages; three are expected.
    for (int i = 0; i < 10 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      // The key counts as down once its WM_KEYDOWN has been taken, not when it was posted. The
      // check after the loop shows the same for the release.
      if (msg.message == WM_KEYDOWN) {
        EXPECT_TRUE(GetKeyState(static_cast<int>(c.key)) & 0x8000);
      }
      // WM_KEYUP is already queued at this point, yet the character made here must come out before
      // it, as the checks on taken[1] and taken[2] demand.
      TranslateMessage(&msg);
      taken.push_back(msg);
    }
    // Released before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the modifier down for later tests.
    for (WPARAM held : c.held) PfSetKeyDown(static_cast<int>(held), false);
    ASSERT_EQ(taken.size(), 3u) << c.key;
    EXPECT_EQ(taken[1].message, (UINT)WM_CHAR);
    EXPECT_EQ(taken[1].wParam, c.character) << c.key;
    EXPECT_EQ(taken[2].message, (UINT)WM_KEYUP);
    EXPECT_FALSE(GetKeyState(static_cast<int>(c.key)) & 0x8000);
  }
}

TEST_F(Messages_, MousePositionAndButtonsFollowTheMessagesTaken) {
  Window w(WS_POPUP | WS_VISIBLE, 100, 200, 50, 50);
  PostMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
  POINT pt;
  GetCursorPos(&pt);
  // The message carries client coordinates and the cursor position is in screen coordinates: 100 +
  // 5 gives 105 and 200 + 6 gives 206.
  EXPECT_EQ(pt.x, 105);
  EXPECT_EQ(pt.y, 206);
  PostMessage(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);
  EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
  // The position is packed into one DWORD, x in the low 16 bits and y in the high 16 bits.
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(msg.pt.x, msg.pt.y)));
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), msg.time);
}

TEST_F(Messages_, RegisteredMessagesAgreeBetweenProcesses) {
  UINT first = RegisterWindowMessage("Valmo-Test-Message-A");
  // The same text in other letter case must give the same id.
  UINT again = RegisterWindowMessage("valmo-test-message-a");
  UINT other = RegisterWindowMessage("Valmo-Test-Message-B");
  // Registered messages take their ids from 0xC000 to 0xFFFF, apart from WM_USER and WM_APP
  // numbers.
  EXPECT_GE(first, 0xC000u);
  EXPECT_LE(first, 0xFFFFu);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  // A child process registers the texts in the other order and must get the same ids.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The letter case of the B text differs from the parent's too. The ids are sent back in this
    // order, so ids[0] belongs to B and ids[1] to A.
    UINT ids[2] = {RegisterWindowMessage("VALMO-TEST-MESSAGE-B"), RegisterWindowMessage("Valmo-Test-Message-A")};
    ssize_t written = write(pipeFds[1], ids, sizeof ids);
    // Leaves without running exit handlers or flushing the buffers copied from the parent, and
    // without returning into the test runner.
    _exit(written == sizeof ids ? 0 : 1);
  }
  // Without this the parent would itself hold a write end, and read would wait forever if the
  // child ended without writing.
  close(pipeFds[1]);
  UINT ids[2] = {0, 0};
  EXPECT_EQ(read(pipeFds[0], ids, sizeof ids), static_cast<ssize_t>(sizeof ids));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(ids[0], other);
  EXPECT_EQ(ids[1], first);
}

}  // namespace
