// Message maps: which handler a message reaches (the class's own entry before its base's, inherited entries,
// command ranges, registered messages), the notifications a control handles itself (reflection) before its parent,
// and update requests through CCmdUI.
#include <string>
#include <vector>

#include "WndTestSupport.h"

namespace {

// Sends messages to small window classes and checks which handlers ran, in what order and with
// what answer. Handlers of the fixture's window and its child controls record themselves in one
// shared list, which the fixture clears before each test and the tests clear between steps. The
// fixture's CDerivedWnd has a map that continues into CBaseWnd's, and controls with reflecting
// maps are created beneath it. Later tests compare a window mapped to CWnd's own handlers with a
// plain one, and try ranges and handlers that can decline, using a list inside the window.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

const UINT WM_APP_PING = WM_APP + 1;
// The number is assigned at run time, so the map entry refers to this variable instead of holding
// a constant. The variable must therefore outlive the map, which static storage ensures.
const UINT kRegisteredPing = ::RegisterWindowMessage("ValmoTestPing");

class CBaseWnd : public CWnd {
 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent) { Calls().push_back("base timer " + std::to_string(nIDEvent)); }
  afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) {
    Calls().push_back("base ping");
    // Doubling shows that wParam reached the handler and that its result came back: 21 gives 42.
    return (LRESULT)wParam * 2;
  }
  afx_msg void OnTool(UINT nID) { Calls().push_back("tool " + std::to_string(nID)); }
  afx_msg void OnSave() { Calls().push_back("base save"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_APP_PING, OnPing)
ON_COMMAND_RANGE(100, 105, OnTool)
ON_COMMAND(200, OnSave)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    Calls().push_back("derived timer");
    // Dispatch stops at the first matching entry, so the base handler runs only through this call.
    // Without it "base timer 3" would be missing from the list.
    CBaseWnd::OnTimer(nIDEvent);
  }
  // Does not call the base, so "base save" must not appear for command 200.
  afx_msg void OnSave() { Calls().push_back("derived save"); }
  afx_msg LRESULT OnRegisteredPing(WPARAM, LPARAM lParam) {
    Calls().push_back("registered");
    return lParam + 1;
  }
  // Runs when the state of command 200 is asked for, not when the command is sent; DoUpdate
  // reaches it through the map.
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  afx_msg void OnChildClicked() { Calls().push_back("parent clicked"); }
  // The value stored through pResult becomes the answer to WM_NOTIFY. The parent stores 5 and the
  // button 9, so the answer alone tells which of them handled it.
  afx_msg void OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    Calls().push_back("parent notify " + std::to_string(pNMHDR->code));
    *pResult = 5;
  }
  DECLARE_MESSAGE_MAP()
};

// The second argument names the map searched after this one. That is how WM_APP_PING and commands
// 100 to 105 still find CBaseWnd's handlers.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_TIMER()
ON_COMMAND(200, OnSave)
ON_UPDATE_COMMAND_UI(200, OnUpdateSave)
ON_REGISTERED_MESSAGE(kRegisteredPing, OnRegisteredPing)
ON_BN_CLICKED(300, OnChildClicked)
ON_NOTIFY(7, 300, OnChildNotify)
END_MESSAGE_MAP()

// A button that handles its own click; with `passOn` it lets its parent see the click too.
class CSelfClickButton : public CButton {
 public:
  bool passOn = false;

 protected:
  afx_msg BOOL OnClicked() {
    Calls().push_back("button clicked");
    // In the _EX form TRUE ends the matter at the button and FALSE lets the parent's entry see the
    // click as well.
    return !passOn;
  }
  afx_msg void OnOwnNotify(NMHDR*, LRESULT* pResult) {
    Calls().push_back("button notify");
    *pResult = 9;
  }
  DECLARE_MESSAGE_MAP()
};

// The plain notify form has no return value to decline with, so once the button has an entry for
// code 7 the parent's handler for it is not called.
BEGIN_MESSAGE_MAP(CSelfClickButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_NOTIFY_REFLECT(7, OnOwnNotify)
END_MESSAGE_MAP()

class MessageMapTest : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    Calls().clear();
    // A failed assertion in SetUp keeps the test body from running, so the tests can rely on a
    // valid window.
    ASSERT_TRUE(wnd_.CreateEx(0, AfxRegisterWndClass(0), "测试", WS_POPUP, 0, 0, 200, 100, NULL, NULL));
  }
  void TearDown() override {
    // The window goes first, while what the base fixture set up is still in place.
    wnd_.DestroyWindow();
    WndTest::TearDown();
  }
  // The identifier travels in the low word and the notification code in the high word. With code 0
  // and no control handle the message counts as a plain command, which ON_COMMAND entries match.
  LRESULT Command(UINT id, UINT code = 0, HWND hCtl = NULL) {
    return wnd_.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)hCtl);
  }
  CDerivedWnd wnd_;
};

TEST_F(MessageMapTest, ClassEntriesComeBeforeBaseEntries) {
  wnd_.SendMessage(WM_TIMER, 3);
  EXPECT_EQ(Calls(), std::vector<std::string>({"derived timer", "base timer 3"}));
  Calls().clear();
  EXPECT_EQ(wnd_.SendMessage(WM_APP_PING, 21), 42);  // an entry the derived class inherits
  EXPECT_EQ(Calls(), std::vector<std::string>({"base ping"}));
}

TEST_F(MessageMapTest, CommandsReachTheirHandlers) {
  Command(102);
  Command(105);
  Command(106);  // outside the range: nobody
  Command(200);
  EXPECT_EQ(Calls(), std::vector<std::string>({"tool 102", "tool 105", "derived save"}));
  Calls().clear();
  // The handler adds one to lParam, so 9 comes back as 10.
  EXPECT_EQ(wnd_.SendMessage(kRegisteredPing, 0, 9), 10);
  EXPECT_EQ(Calls(), std::vector<std::string>({"registered"}));
}

TEST_F(MessageMapTest, UnmappedMessagesGoToTheDefaultProcedure) {
  wnd_.SetWindowText("新标题");
  CString title;
  wnd_.GetWindowText(title);
  EXPECT_STREQ(title, "新标题");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(MessageMapTest, UpdateRequestsUseTheMap) {
  CButton button;
  ASSERT_TRUE(button.Create("保存", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &wnd_, 200));
  CCmdUI state;
  state.m_nID = 200;
  // With m_pOther set, Enable acts on this window instead of a menu item.
  state.m_pOther = &button;
  EXPECT_TRUE(state.DoUpdate(&wnd_, TRUE));
  EXPECT_FALSE(button.IsWindowEnabled());
  state.m_nID = 999;  // no update handler and no command handler: disabled when asked to
  // Enabled again first, so that the disabled state checked below can only come from the second
  // DoUpdate.
  button.EnableWindow(TRUE);
  EXPECT_FALSE(state.DoUpdate(&wnd_, TRUE));
  EXPECT_FALSE(button.IsWindowEnabled());
}

TEST_F(MessageMapTest, ControlHandlesItsOwnNotificationBeforeItsParent) {
  CSelfClickButton button;
  ASSERT_TRUE(button.Create("按钮", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &wnd_, 300));
  PfAutoClick(button.m_hWnd);
  EXPECT_EQ(Calls(), std::vector<std::string>({"button clicked"}));

  Calls().clear();
  button.passOn = true;
  PfAutoClick(button.m_hWnd);
  EXPECT_EQ(Calls(), std::vector<std::string>({"button clicked", "parent clicked"}));

  Calls().clear();
  // The fields are the sending window, its identifier and the code; 7 matches both the button's
  // reflected entry and the parent's ON_NOTIFY.
  NMHDR header = {button.m_hWnd, 300, 7};
  EXPECT_EQ(wnd_.SendMessage(WM_NOTIFY, 300, (LPARAM)&header), 9);
  EXPECT_EQ(Calls(), std::vector<std::string>({"button notify"}));

  Calls().clear();
  // The window lives on without its C++ object, so there is no map left to reflect to and the
  // parent gets both click and notification. The object no longer owns the window either, which is
  // why the test destroys it by handle.
  HWND hButton = button.UnsubclassWindow();
  PfAutoClick(hButton);
  header.hwndFrom = hButton;
  EXPECT_EQ(wnd_.SendMessage(WM_NOTIFY, 300, (LPARAM)&header), 5);
  EXPECT_EQ(Calls(), std::vector<std::string>({"parent clicked", "parent notify 7"}));
  ::DestroyWindow(hButton);
}

// A control that colours itself answers WM_CTLCOLOR* before its parent.
class CRedLabel : public CStatic {
 public:
  // A member because the handler returns only the handle: the brush must still exist when the
  // sender uses it.
  CBrush brush{RGB(255, 0, 0)};

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    Calls().push_back("ctlcolor " + std::to_string(nCtlColor));
    pDC->SetTextColor(RGB(255, 255, 255));
    // A non-null brush settles the message at the control; a null one would pass the question on
    // to the parent.
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRedLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ReflectedCtlColorGivesTheControlsBrush) {
  CRedLabel label;
  ASSERT_TRUE(label.Create("标签", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &wnd_, 400));
  // The colour is set through the CDC the handler receives, but on the same device context, so it
  // can be read back from this object.
  CClientDC dc(&label);
  LRESULT brush = wnd_.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.m_hDC, (LPARAM)label.m_hWnd);
  EXPECT_EQ((HBRUSH)brush, (HBRUSH)label.brush);
  EXPECT_EQ(dc.GetTextColor(), RGB(255, 255, 255));
  EXPECT_EQ(Calls(), std::vector<std::string>({"ctlcolor " + std::to_string(CTLCOLOR_STATIC)}));
}

}  // namespace

namespace {

// Every window-message entry mapped to CWnd's own handler: each must pass its message on unchanged.
class CAllDefaultsWnd : public CWnd {
  DECLARE_MESSAGE_MAP()
};

// The class declares no handlers, so these entries resolve to the ones inherited from CWnd.
BEGIN_MESSAGE_MAP(CAllDefaultsWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_NCDESTROY()
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_SIZING()
ON_WM_MOVE()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSELEAVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_SYSKEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_ENABLE()
ON_WM_GETDLGCODE()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_CLOSE()
ON_WM_SHOWWINDOW()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SETCURSOR()
ON_WM_NCHITTEST()
ON_WM_GETMINMAXINFO()
ON_WM_SYSCOMMAND()
ON_WM_ACTIVATE()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_WINDOWPOSCHANGED()
ON_WM_WINDOWPOSCHANGING()
ON_WM_CONTEXTMENU()
ON_WM_CAPTURECHANGED()
ON_WM_CANCELMODE()
ON_WM_NCLBUTTONDOWN()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DefaultHandlersAnswerAsTheDefaultProcedure) {
  CAllDefaultsWnd mapped;
  ASSERT_TRUE(mapped.CreateEx(0, AfxRegisterWndClass(0), "映射", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL));
  // Same class, style, position and size as the mapped window, so a different answer can only come
  // from the message map.
  HWND plain =
      ::CreateWindowEx(0, AfxRegisterWndClass(0), "映射", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
  CRect client;
  mapped.GetClientRect(&client);
  CPoint centre = client.CenterPoint();
  mapped.ClientToScreen(&centre);
  CPoint caption(centre.x, 0);
  mapped.ClientToScreen(&caption);
  // Client row 0 is the top of the client area; five pixels higher leaves it, so the second point
  // tests another hit area than the centre.
  caption.y -= 5;
  for (CPoint pt : {centre, caption}) {
    EXPECT_EQ(mapped.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)),
              ::SendMessage(plain, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
  }
  MINMAXINFO mappedInfo = {}, plainInfo = {};
  mapped.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&mappedInfo);
  ::SendMessage(plain, WM_GETMINMAXINFO, 0, (LPARAM)&plainInfo);
  EXPECT_EQ(CPoint(mappedInfo.ptMaxTrackSize), CPoint(plainInfo.ptMaxTrackSize));
  EXPECT_EQ(mapped.SendMessage(WM_GETDLGCODE), ::SendMessage(plain, WM_GETDLGCODE, 0, 0));
  mapped.SendMessage(WM_SYSCOMMAND, SC_CLOSE);  // WM_CLOSE, then the window goes
  // CWnd lets go of its handle when WM_NCDESTROY is processed, so a null handle shows that the
  // close went through the mapped entries to the very end.
  EXPECT_EQ(mapped.m_hWnd, (HWND)NULL);
  ::DestroyWindow(plain);
}

}  // namespace

namespace {

// Ranges and the _EX forms: a handler that answers FALSE leaves the command unhandled.
class CRangesWnd : public CWnd {
 public:
  std::vector<std::string> calls;

 protected:
  afx_msg void OnEditRange(UINT nID) { calls.push_back("edit " + std::to_string(nID)); }
  afx_msg void OnNotifyRange(UINT nID, NMHDR*, LRESULT* pResult) {
    calls.push_back("notify " + std::to_string(nID));
    *pResult = (LRESULT)nID;
  }
  afx_msg BOOL OnMaybe(UINT nID) {
    calls.push_back("maybe " + std::to_string(nID));
    // Both commands are recorded, but only 600 counts as handled; 601 goes on to the default
    // procedure.
    return nID == 600;
  }
  // Even identifiers are enabled and odd ones disabled, so the test can see that the handler got
  // the right one of the range.
  afx_msg void OnUpdateRange(CCmdUI* pCmdUI) { pCmdUI->Enable(pCmdUI->m_nID % 2 == 0); }
  afx_msg void OnSelChange() { calls.push_back("selchange"); }
  afx_msg void OnStaticClicked() { calls.push_back("static"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRangesWnd, CWnd)
ON_CONTROL_RANGE(EN_CHANGE, 500, 510, OnEditRange)
ON_NOTIFY_RANGE(9, 500, 510, OnNotifyRange)
ON_COMMAND_EX(600, OnMaybe)
ON_COMMAND_EX(601, OnMaybe)
ON_UPDATE_COMMAND_UI_RANGE(700, 705, OnUpdateRange)
ON_CBN_SELCHANGE(520, OnSelChange)
ON_STN_CLICKED(522, OnStaticClicked)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, RangesAndExtendedHandlers) {
  CRangesWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
  // One child serves for all the notifications, since dispatch takes the identifier from wParam.
  // Its non-null handle marks the messages as coming from a control.
  HWND hChild = ::CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, wnd.m_hWnd, (HMENU)(INT_PTR)505, NULL, NULL);
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(505, EN_CHANGE), (LPARAM)hChild);
  // One past the end of the range, which includes 510, so no call is recorded.
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(511, EN_CHANGE), (LPARAM)hChild);
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(505, EN_UPDATE), (LPARAM)hChild);  // another code: nobody
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(520, CBN_SELCHANGE), (LPARAM)hChild);
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(522, STN_CLICKED), (LPARAM)hChild);
  NMHDR header = {hChild, 507, 9};
  // The handler answers with the identifier it was given, so 507 confirms both the range match and
  // the result's way back.
  EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 507, (LPARAM)&header), 507);
  EXPECT_EQ(wnd.SendMessage(WM_COMMAND, 600), 1);  // handled
  EXPECT_EQ(wnd.SendMessage(WM_COMMAND, 601), 0);  // declined: the default procedure's answer
  EXPECT_EQ(wnd.calls,
            std::vector<std::string>({"edit 505", "selchange", "static", "notify 507", "maybe 600", "maybe 601"}));
  CCmdUI state;
  state.m_pOther = CWnd::FromHandle(hChild);
  // 700 must leave the child enabled and 703 disabled. DoUpdate returns TRUE for both because a
  // handler was found, whatever state it chose.
  for (UINT id : {700u, 703u}) {
    state.m_nID = id;
    EXPECT_TRUE(state.DoUpdate(&wnd, FALSE));
    EXPECT_EQ(::IsWindowEnabled(hChild), id % 2 == 0) << id;
  }
  wnd.DestroyWindow();
}

}  // namespace
