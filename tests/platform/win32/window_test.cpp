// The window table: the messages of creation and destruction in Windows' order, client rectangles by style, z-order
// and hit testing, showing, minimising and maximising, focus and activation, window data and relations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "pfwindow.h"
#include "windows.h"

using namespace wintest;

namespace {

// Drives windows through the public calls and checks both the state they report and the messages
// their procedures received. Most tests build windows of the recording class, clear the shared log
// once the setup is done, act, and compare what was logged since. One log serves the windows of a
// test, so the order between different windows can be checked too. Creation order matters, because
// it decides z-order, activation and focus. The expected rectangles rest on the classic metrics
// and a screen 1280 wide.
class Windows : public RecordingTest {};

TEST_F(Windows, CreationSendsNcCreateCreateSizeMoveThenShows) {
  Window top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, nullptr, "Top");
  ASSERT_TRUE(top);
  // Only the listed messages are compared, so others may arrive between them without failing the
  // test.
  std::vector<UINT> order = Messages(
      {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS}, top);
  std::vector<UINT> expected = {WM_NCCREATE,   WM_CREATE,           WM_SIZE,     WM_MOVE,
                                WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS};
  EXPECT_EQ(order, expected);
  // The create message's record carries the requested geometry and title.
  EXPECT_EQ(LastCreate().x, 10);
  EXPECT_EQ(LastCreate().cy, 200);
  EXPECT_STREQ(LastCreate().lpszName, "Top");
  EXPECT_TRUE(IsWindowVisible(top));
  EXPECT_EQ(GetActiveWindow(), (HWND)top);
  EXPECT_EQ(GetFocus(), (HWND)top);
  char title[16];
  // The length returned leaves out the terminator.
  EXPECT_EQ(GetWindowText(top, title, sizeof title), 3);
  EXPECT_STREQ(title, "Top");
}

TEST_F(Windows, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND parent = CreateWindowEx(0, RecordingClass(), "P", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandle(nullptr), nullptr);
  Window child(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, "C", 0, 7);
  HWND grandchild =
      CreateWindowEx(0, RecordingClass(), "G", WS_CHILD, 0, 0, 5, 5, child, nullptr, GetModuleHandle(nullptr), nullptr);
  // For a WS_POPUP window the parent argument names an owner, not a parent, so this window is
  // outside the child tree but is still destroyed with it.
  HWND owned = CreateWindowEx(0, RecordingClass(), "O", WS_POPUP, 0, 0, 5, 5, parent, nullptr, GetModuleHandle(nullptr),
                              nullptr);
  ASSERT_TRUE(parent && child && grandchild && owned);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(parent));
  // Window and message are kept together because the order across windows is what is tested.
  std::vector<std::pair<HWND, UINT>> seen;
  for (const Received& r : Log()) {
    if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) seen.emplace_back(r.hwnd, r.msg);
  }
  // WM_DESTROY travels down the tree while the children still exist, and WM_NCDESTROY comes back
  // up, so a parent gets its last message after its children. The owned window has finished both
  // before its owner hears of anything.
  std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY},        {owned, WM_NCDESTROY},  // owned windows go first
      {parent, WM_DESTROY},       {(HWND)child, WM_DESTROY},   {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {(HWND)child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(Windows, CreationFailsWhenTheProcedureRefuses) {
  // Static, because a lambda that captures cannot be converted to a plain window procedure.
  static UINT refuse;
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // The two messages refuse with different values: WM_NCCREATE with FALSE, WM_CREATE with -1.
    // Zero from WM_CREATE would let creation go on.
    if (m == refuse) return m == WM_CREATE ? -1 : FALSE;
    return DefWindowProc(h, m, w, l);
  };
  wc.hInstance = GetModuleHandle(nullptr);
  wc.lpszClassName = "WinTestRefuser";
  ASSERT_TRUE(RegisterClass(&wc));
  for (UINT message : {UINT(WM_NCCREATE), UINT(WM_CREATE)}) {
    refuse = message;
    EXPECT_EQ(
        CreateWindow("WinTestRefuser", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandle(nullptr), nullptr),
        nullptr);
  }
  // Success here also shows that neither refused creation left a window behind, since a class with
  // windows cannot be unregistered.
  EXPECT_TRUE(UnregisterClass("WinTestRefuser", GetModuleHandle(nullptr)));
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANNOT_FIND_WND_CLASS);
  // A WS_CHILD window needs a parent, and leaving it out has an error code of its own, distinct
  // from an unknown class.
  EXPECT_EQ(CreateWindow(RecordingClass(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_TLW_WITH_WSCHILD);
}

struct ClientCase {
  const char* name;
  DWORD style;
  DWORD exStyle;
  // The origin is 0, 0 in client coordinates, so right and bottom are the size. The overlapped
  // window gives 200 - 2 * 4 = 192 and 100 - 2 * 4 - 19 = 73. Client edge with scroll bars gives
  // 200 - 2 * 2 - 16 = 180 and 100 - 2 * 2 - 16 = 80.
  RECT client;  // of a 200 x 100 window
};

// Classic metrics: frame 4, dialog frame 3, border 1, caption 19, client edge 2, scroll bars 16.
const ClientCase kClientCases[] = {
    {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {0, 0, 192, 73}},
    {"caption only", WS_POPUP | WS_CAPTION, 0, {0, 0, 194, 75}},
    {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {0, 0, 194, 94}},
    {"thin border", WS_POPUP | WS_BORDER, 0, {0, 0, 198, 98}},
    {"bare popup", WS_POPUP, 0, {0, 0, 200, 100}},
    {"modal dialog frame", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {0, 0, 194, 75}},
    {"client edge and scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, {0, 0, 180, 80}},
    {"child with border", WS_CHILD | WS_BORDER, WS_EX_STATICEDGE, {0, 0, 196, 96}},
    {"tool window", WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW, {0, 0, 192, 77}},
};

TEST_F(Windows, ClientRectangleFollowsTheStyle) {
  Window host(WS_POPUP, 0, 0, 400, 400);
  for (const ClientCase& c : kClientCases) {
    // Only styles with WS_CHILD get the host as parent; the others are made as top-level windows.
    Window w(c.style, 5, 5, 200, 100, (c.style & WS_CHILD) ? (HWND)host : nullptr, "", c.exStyle);
    ASSERT_TRUE(w) << c.name;
    RECT client;
    ASSERT_TRUE(GetClientRect(w, &client));
    EXPECT_TRUE(SameRect(client, c.client)) << c.name << ": " << client.right << "x" << client.bottom;
    // AdjustWindowRectEx undoes it (scroll bars are not counted there, as on Windows).
    RECT adjusted = client;
    DWORD bars = c.style & (WS_VSCROLL | WS_HSCROLL);
    // The bars are added by hand before the frame. With client edge and bars, 180 + 16 = 196, and
    // the edge of 2 on each side brings it back to 200.
    adjusted.right += (bars & WS_VSCROLL) ? 16 : 0;
    adjusted.bottom += (bars & WS_HSCROLL) ? 16 : 0;
    // The extended style is read back from the window, so bits changed at creation would be
    // counted as well.
    ASSERT_TRUE(AdjustWindowRectEx(&adjusted, c.style, FALSE, GetWindowLong(w, GWL_EXSTYLE)));
    // Only the extent is compared, because the adjusted rectangle starts at the frame's negative
    // offset and not at 0.
    EXPECT_EQ(adjusted.right - adjusted.left, 200) << c.name;
    EXPECT_EQ(adjusted.bottom - adjusted.top, 100) << c.name;
  }
}

// A window may take more non-client room than its style gives, as control bars do for their borders.
LRESULT CALLBACK WideBorderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCALCSIZE) {
    // The form of lParam depends on wParam: nonzero means an NCCALCSIZE_PARAMS whose first
    // rectangle counts, zero means a bare RECT. Either way the window rectangle comes in and the
    // client rectangle goes out in the same place.
    RECT* rect = w ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(l)->rgrc[0] : reinterpret_cast<RECT*>(l);
    // The border width is kept in the window's user data, so a test can change it without another
    // procedure.
    LONG border = static_cast<LONG>(GetWindowLongPtr(h, GWLP_USERDATA));
    rect->left += border;
    rect->top += border;
    rect->right -= border;
    rect->bottom -= border;
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(Windows, ClientAreaIsWhatNcCalcSizeAnswers) {
  Window w(WS_POPUP, 0, 0, 100, 50);
  // The procedure is replaced after creation, so the client area in force was still worked out by
  // the recording class.
  SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WideBorderProc));
  SetWindowLongPtr(w, GWLP_USERDATA, 6);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_TRUE(SameRect(client, Rect(0, 0, 100, 50)));  // asked again only when the frame changes
  // Nothing moves or changes size here; SWP_FRAMECHANGED alone makes the window ask WM_NCCALCSIZE
  // again.
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetClientRect(w, &client);
  // Six is taken from each side: 100 - 12 = 88 and 50 - 12 = 38.
  EXPECT_TRUE(SameRect(client, Rect(0, 0, 88, 38)));
  POINT origin = PfClientOrigin(w);
  EXPECT_EQ(origin.x, 6);
  SetWindowLongPtr(w, GWLP_USERDATA, 80);  // more than the window has: the client area is empty, not inverted
  // The new size makes the window ask again without SWP_FRAMECHANGED. The answer has left at 80
  // and right at 120 - 80 = 40, which must be reported as empty.
  MoveWindow(w, 0, 0, 120, 60, FALSE);
  GetClientRect(w, &client);
  EXPECT_TRUE(SameRect(client, Rect(0, 0, 0, 0)));
}

TEST_F(Windows, CoordinatesMapThroughParentsClientAreas) {
  Window top(WS_OVERLAPPEDWINDOW, 100, 50, 300, 200);
  Window child(WS_CHILD | WS_BORDER, 10, 20, 50, 40, top);
  POINT pt{0, 0};
  ASSERT_TRUE(ClientToScreen(child, &pt));
  // top's client origin (104, 73), child's frame 1.
  EXPECT_EQ(pt.x, 100 + 4 + 10 + 1);
  // The 23 is the frame of 4 plus the caption of 19.
  EXPECT_EQ(pt.y, 50 + 23 + 20 + 1);
  ASSERT_TRUE(ScreenToClient(top, &pt));
  // Back in top's client coordinates, 115 - 104 = 11 and 94 - 73 = 21: the child's position plus
  // its border.
  EXPECT_EQ(pt.x, 11);
  EXPECT_EQ(pt.y, 21);
  POINT points[2] = {{0, 0}, {5, 5}};
  // The result packs the offset that was added, horizontal in the low word and vertical in the
  // high word, so 5 becomes 16 across.
  int offset = MapWindowPoints(child, top, points, 2);
  EXPECT_EQ(points[1].x, 16);
  EXPECT_EQ(LOWORD(offset), 11);
  EXPECT_EQ(HIWORD(offset), 21);
  RECT rect;
  GetWindowRect(child, &rect);
  // The window rectangle includes the border, so it starts at 104 + 10 = 114 and 73 + 20 = 93, one
  // less than the client origin.
  EXPECT_TRUE(SameRect(rect, Rect(114, 93, 164, 133)));
}

TEST_F(Windows, ZOrderAndHitTesting) {
  Window back(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, "back");
  Window front(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, "front");
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), (HWND)front);  // the later window is on top
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), (HWND)back);
  ASSERT_TRUE(BringWindowToTop(back));
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), (HWND)back);
  // GW_HWNDNEXT steps downwards in z-order, so front now lies directly below back.
  EXPECT_EQ(GetWindow(back, GW_HWNDNEXT), (HWND)front);
  // A topmost window stays above, even when the other is raised.
  ASSERT_TRUE(SetWindowPos(front, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  BringWindowToTop(back);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), (HWND)front);
  EXPECT_TRUE(GetWindowLong(front, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Leaving the topmost group also clears the style bit that entering it had set.
  SetWindowPos(front, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLong(front, GWL_EXSTYLE) & WS_EX_TOPMOST);

  // Children: creation order is z-order (first on top); hidden and disabled children are passed over.
  Window a(WS_CHILD | WS_VISIBLE, 0, 0, 40, 40, back, "a", 0, 1);
  Window b(WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, back, "b", 0, 2);
  BringWindowToTop(back);
  EXPECT_EQ(GetWindow(back, GW_CHILD), (HWND)a);
  // Both children cover (30, 30), a from 0 to 39 and b from 20 to 59. The first one made wins, the
  // reverse of top-level windows.
  EXPECT_EQ(WindowFromPoint(POINT{30, 30}), (HWND)a);
  EXPECT_EQ(ChildWindowFromPoint(back, POINT{30, 30}), (HWND)a);
  EnableWindow(a, FALSE);
  // A disabled child lets the point through to the sibling below it, not straight to the parent.
  EXPECT_EQ(WindowFromPoint(POINT{30, 30}), (HWND)b);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(POINT{30, 30}), (HWND)back);
  EXPECT_EQ(ChildWindowFromPoint(back, POINT{50, 50}), (HWND)b);  // hidden children still count here
  // Point (50, 50) lies in b alone. With b skipped the answer is the parent itself, and null is
  // kept for points outside the parent, as below.
  EXPECT_EQ(ChildWindowFromPointEx(back, POINT{50, 50}, CWP_SKIPINVISIBLE), (HWND)back);
  EXPECT_EQ(ChildWindowFromPoint(back, POINT{500, 500}), nullptr);
}

TEST_F(Windows, HitTestNamesTheFrameParts) {
  // The window covers 100 to 399 across and 100 to 299 down. With a frame of 4, the scroll bar of
  // 16 takes 380 to 395, so 390 hits it, and the bottom frame takes 296 to 299, so 298 hits that.
  Window w(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 100, 100, 300, 200);
  struct {
    POINT pt;
    LRESULT hit;
  } cases[] = {{{101, 200}, HTLEFT},   {{101, 101}, HTTOPLEFT}, {{200, 110}, HTCAPTION}, {{395, 110}, HTCLOSE},
               {{200, 200}, HTCLIENT}, {{390, 200}, HTVSCROLL}, {{200, 298}, HTBOTTOM},  {{50, 50}, HTNOWHERE}};
  for (const auto& c : cases) {
    // WM_NCHITTEST takes screen coordinates, so the points are not relative to the window.
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.hit) << c.pt.x << "," << c.pt.y;
  }
}

TEST_F(Windows, ShowMinimiseMaximiseRestore) {
  Window w(WS_OVERLAPPEDWINDOW, 30, 40, 300, 200);
  // ShowWindow returns whether the window was visible before the call, not whether it succeeded.
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));  // it was hidden
  EXPECT_TRUE(ShowWindow(w, SW_SHOW));
  Log().clear();
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  RECT rect;
  GetWindowRect(w, &rect);
  // The work area is 1280 by 994 here, and the frame of 4 reaches past it on each side.
  EXPECT_TRUE(SameRect(rect, Rect(-4, -4, 1284, 998)));  // the work area, frame outside
  bool sawMaximised = false;
  // Other WM_SIZE messages may be logged as well, so it is enough that one of them carries
  // SIZE_MAXIMIZED.
  for (const Received& r : Log()) sawMaximised = sawMaximised || (r.msg == WM_SIZE && r.wParam == SIZE_MAXIMIZED);
  EXPECT_TRUE(sawMaximised);

  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  // While minimised the window does not count as zoomed, yet the maximised state is remembered for
  // the first restore.
  EXPECT_FALSE(IsZoomed(w));
  RECT client;
  GetClientRect(w, &client);
  EXPECT_TRUE(SameRect(client, Rect(0, 0, 0, 0)));
  ShowWindow(w, SW_RESTORE);  // back to maximised, as it was before
  EXPECT_TRUE(IsZoomed(w));
  // The second restore leaves the maximised state and brings back the rectangle from before it: 30
  // + 300 = 330 and 40 + 200 = 240.
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &rect);
  EXPECT_TRUE(SameRect(rect, Rect(30, 40, 330, 240)));
  ShowWindow(w, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(Windows, SetWindowPosSendsChangingAndChangedWithSizeAndMove) {
  Window w(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Log().clear();
  ASSERT_TRUE(MoveWindow(w, 10, 10, 50, 60, TRUE));
  // Move comes before size here, and both follow WM_WINDOWPOSCHANGED. At creation size comes
  // first, and both precede it.
  EXPECT_EQ(Messages({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}, w),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  Log().clear();
  // SWP_NOSIZE makes the two zeros ignored, so the window keeps its 50 by 60 and ends at 70, 80.
  SetWindowPos(w, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(Messages({WM_MOVE, WM_SIZE}, w), (std::vector<UINT>{WM_MOVE}));
  RECT rect;
  GetWindowRect(w, &rect);
  EXPECT_TRUE(SameRect(rect, Rect(20, 20, 70, 80)));
  // Nothing changes, nothing is reported.
  Log().clear();
  // Neither SWP_NOMOVE nor SWP_NOSIZE is given, so the silence must come from comparing the new
  // rectangle with the old one.
  SetWindowPos(w, nullptr, 20, 20, 50, 60, SWP_NOZORDER);
  EXPECT_TRUE(Messages({WM_MOVE, WM_SIZE}, w).empty());
}

TEST_F(Windows, FocusAndActivationMessages) {
  Window first(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, "first");
  Window edit(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first, "", 0, 5);
  Window second(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, "second");
  // Creating a visible top-level window activates it, so the later one is active.
  EXPECT_EQ(GetActiveWindow(), (HWND)second);
  Log().clear();
  EXPECT_EQ(SetFocus(edit), (HWND)first);  // activating the top-level window gave it the focus first
  EXPECT_EQ(GetActiveWindow(), (HWND)first);
  EXPECT_EQ(GetFocus(), (HWND)edit);
  std::vector<std::pair<HWND, UINT>> seen;
  for (const Received& r : Log()) {
    if (r.msg == WM_ACTIVATE || r.msg == WM_KILLFOCUS || r.msg == WM_SETFOCUS) seen.emplace_back(r.hwnd, r.msg);
  }
  // The focus takes two steps: it moves from second to first as part of the activation, then from
  // first to the child that was asked for. The old window hears of its deactivation before it
  // loses the focus.
  std::vector<std::pair<HWND, UINT>> expected = {{(HWND)second, WM_ACTIVATE}, {(HWND)second, WM_KILLFOCUS},
                                                 {(HWND)first, WM_ACTIVATE},  {(HWND)first, WM_SETFOCUS},
                                                 {(HWND)first, WM_KILLFOCUS}, {(HWND)edit, WM_SETFOCUS}};
  EXPECT_EQ(seen, expected);
  // Disabling the focused window takes the focus away; a disabled window cannot take it.
  Log().clear();
  // EnableWindow returns whether the window was disabled before, so FALSE is the expected answer
  // here and TRUE when it is enabled again below.
  EXPECT_FALSE(EnableWindow(edit, FALSE));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(edit), nullptr);
  EXPECT_EQ(Messages({WM_ENABLE}, edit), (std::vector<UINT>{WM_ENABLE}));
  EXPECT_TRUE(EnableWindow(edit, TRUE));
  // Destroying the active window activates the next one.
  DestroyWindow(first);
  EXPECT_EQ(GetActiveWindow(), (HWND)second);
}

TEST_F(Windows, CaptureChangesAreReported) {
  Window a(WS_POPUP, 0, 0, 10, 10);
  Window b(WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(SetCapture(a), nullptr);
  Log().clear();
  // SetCapture returns the previous holder, and that window is told of its loss although it did
  // not release the capture itself.
  EXPECT_EQ(SetCapture(b), (HWND)a);
  EXPECT_EQ(Messages({WM_CAPTURECHANGED}, a), (std::vector<UINT>{WM_CAPTURECHANGED}));
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
}

LRESULT CALLBACK UpperCaseTitles(HWND h, UINT m, WPARAM w, LPARAM l);
// The procedure that was replaced, to which the subclass hands its messages. It is global because
// a window procedure has no parameter to carry it.
WNDPROC gPrevious;
LRESULT CALLBACK UpperCaseTitles(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SETTEXT) {
    // The caller's string is constant, so the letters are changed in a copy. The copy lives only
    // until this call returns, so the previous procedure must not keep the pointer.
    std::string text = reinterpret_cast<LPCSTR>(l);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return CallWindowProc(gPrevious, h, m, w, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return CallWindowProc(gPrevious, h, m, w, l);
}

TEST_F(Windows, WindowDataAndSubclassing) {
  Window w(WS_POPUP, 0, 0, 10, 10);
  // Extra bytes (16 in the recording class), user data, id.
  SetLastError(0);
  // The return value is the old content, here 0, which is also what failure returns. Only the last
  // error, cleared beforehand, tells the two apart.
  EXPECT_EQ(SetWindowLongPtr(w, 8, 0x1122334455667788LL), 0);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(GetWindowLongPtr(w, 8), 0x1122334455667788LL);
  // The 32-bit read at the same offset gives the low half, since the bytes are stored
  // little-endian.
  EXPECT_EQ(GetWindowLong(w, 8), static_cast<LONG>(0x55667788));
  // Eight bytes from offset 9 would end at byte 16, and the last extra byte is 15.
  EXPECT_EQ(GetWindowLongPtr(w, 9), 0);  // past the extra bytes
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_INDEX);
  SetWindowLongPtr(w, GWLP_USERDATA, 42);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 42);
  // Style changes are announced.
  Log().clear();
  SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) | WS_BORDER);
  EXPECT_EQ(Messages({WM_STYLECHANGING, WM_STYLECHANGED}, w), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  // Subclassing through GWLP_WNDPROC, chaining with CallWindowProc.
  gPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UpperCaseTitles)));
  // SetWindowLongPtr hands back the procedure it replaced, which the subclass needs for chaining.
  EXPECT_EQ(gPrevious, RecordingProc);
  SetWindowText(w, "abc");
  char text[8];
  GetWindowText(w, text, sizeof text);
  EXPECT_STREQ(text, "ABC");
  EXPECT_EQ(GetWindowTextLength(w), 3);
  // A size of 3 leaves room for two characters and the terminator.
  GetWindowText(w, text, 3);
  EXPECT_STREQ(text, "AB");  // cut to the buffer, terminated
  // Puts the recording procedure back, so later messages no longer pass through the subclass.
  SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPrevious));
  char name[32];
  EXPECT_EQ(GetClassName(w, name, sizeof name), static_cast<int>(strlen(RecordingClass())));
  EXPECT_STREQ(name, RecordingClass());
}

BOOL CALLBACK CollectTitles(HWND hwnd, LPARAM lParam) {
  char title[32];
  GetWindowText(hwnd, title, sizeof title);
  // The title is copied into a string, so the local buffer can be used again for the next window.
  // lParam carries the caller's vector.
  reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(title);
  // FALSE would stop the enumeration after this window.
  return TRUE;
}

TEST_F(Windows, RelationsEnumerationAndFind) {
  Window top(WS_POPUP, 0, 0, 100, 100, nullptr, "Tessaly frame");
  Window c1(WS_CHILD, 0, 0, 1, 1, top, "one", 0, 11);
  Window c2(WS_CHILD, 0, 0, 1, 1, top, "two", 0, 12);
  Window c11(WS_CHILD, 0, 0, 1, 1, c1, "one.one", 0, 13);
  std::vector<std::string> titles;
  EnumChildWindows(top, CollectTitles, reinterpret_cast<LPARAM>(&titles));
  EXPECT_EQ(titles, (std::vector<std::string>{"one", "one.one", "two"}));  // depth first, in z-order
  EXPECT_EQ(GetParent(c11), (HWND)c1);
  EXPECT_EQ(GetAncestor(c11, GA_ROOT), (HWND)top);
  // GA_PARENT gives the desktop as the parent of a top-level window.
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  // IsChild counts descendants at any depth: c11 is a grandchild of top but does not lie under c2.
  EXPECT_TRUE(IsChild(top, c11));
  EXPECT_FALSE(IsChild(c2, c11));
  EXPECT_EQ(GetDlgCtrlID(c2), 12);
  EXPECT_EQ(FindWindow(nullptr, "tessaly FRAME"), (HWND)top);  // titles compare without regard to case
  EXPECT_EQ(FindWindowEx(top, nullptr, nullptr, "two"), (HWND)c2);
  // The search begins after c1 in z-order, so c1 is passed over although its class matches too.
  EXPECT_EQ(FindWindowEx(top, c1, RecordingClass(), nullptr), (HWND)c2);
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(top, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, GetCurrentProcessId());
  // Reparenting moves the window to the top of its new siblings.
  EXPECT_EQ(SetParent(c11, top), (HWND)c1);
  EXPECT_EQ(GetWindow(top, GW_CHILD), (HWND)c11);
  // c11 was the only child of c1, so nothing is left there after the move.
  EXPECT_EQ(GetWindow(c1, GW_CHILD), nullptr);
}

TEST_F(Windows, DefWindowProcClosesAndHandlesSystemCommands) {
  // A plain handle, because the test itself closes the window through SC_CLOSE.
  HWND w = CreateWindow(RecordingClass(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                        GetModuleHandle(nullptr), nullptr);
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(w));
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(w));
  // Redrawing off takes the visible style away without hiding (no WM_SHOWWINDOW), as Windows does.
  Log().clear();
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(w));
  SendMessage(w, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(Messages({WM_SHOWWINDOW, WM_WINDOWPOSCHANGED}, w).empty());
  HMENU system = GetSystemMenu(w, FALSE);
  ASSERT_TRUE(system);
  // Close is the last item of the system menu, so it is found by counting back from the end.
  EXPECT_EQ(GetMenuItemID(system, GetMenuItemCount(system) - 1), (UINT)SC_CLOSE);
  SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);  // WM_CLOSE, then DestroyWindow
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(Windows, ClassesAreFoundByNameWithoutRegardToCase) {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  // The class is looked up in lower case and must yield the same record as the recording class.
  ASSERT_TRUE(GetClassInfoEx(GetModuleHandle(nullptr), "wintestrecorder", &wc));
  EXPECT_EQ(wc.lpfnWndProc, RecordingProc);
  EXPECT_EQ(wc.cbWndExtra, 16);
  WNDCLASS again{};
  again.lpfnWndProc = RecordingProc;
  again.hInstance = GetModuleHandle(nullptr);
  again.lpszClassName = "WINTESTRECORDER";
  // The same name in capitals for the same module is a duplicate, so registration returns 0 and
  // the first class stays as it was.
  EXPECT_EQ(RegisterClass(&again), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);
  Window w(WS_POPUP, 0, 0, 1, 1);
  // The live window blocks the removal, so the recording class is still registered afterwards.
  EXPECT_FALSE(UnregisterClass(RecordingClass(), GetModuleHandle(nullptr)));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_HAS_WINDOWS);
}

}  // namespace
