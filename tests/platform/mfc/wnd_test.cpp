// CWnd's handle map, creation and subclassing, the end of a window's object, and the application object: its name,
// its message loop with idle time, and the end of the program with its main window.
#include <string>
#include <vector>

#include <pftext.h>

#include "WndTestSupport.h"

namespace {

using WndHandleTest = WndTest;

// Tests how window objects and window handles are tied together and parted again. NativeWindow
// makes a window through the plain API, so no permanent object holds it until a test attaches one.
// Other windows get their object through CreateEx or by subclassing, and small derived classes
// record the calls that reach them. The later tests drive whole application objects from
// InitInstance to ExitInstance, then switch the resource handle and the module state, which have
// to be put back afterwards.
HWND NativeWindow(LPCSTR className = "STATIC", DWORD style = WS_POPUP) {
  return ::CreateWindowEx(0, className, "原生", style, 0, 0, 80, 30, NULL, NULL, NULL, NULL);
}

TEST_F(WndHandleTest, ForeignWindowsGetTemporaryObjectsUntilIdleTime) {
  HWND hWnd = NativeWindow();
  ASSERT_NE(hWnd, (HWND)NULL);
  // An unknown handle gets a temporary object, which is remembered: a second look-up gives the
  // same one, while the permanent look-up still finds nothing.
  CWnd* first = CWnd::FromHandle(hWnd);
  EXPECT_EQ(CWnd::FromHandle(hWnd), first);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), (CWnd*)NULL);
  EXPECT_EQ(first->m_hWnd, hWnd);
  EXPECT_EQ(CWnd::FromHandle(NULL), (CWnd*)NULL);

  CWnd owner;
  ASSERT_TRUE(owner.Attach(hWnd));  // a permanent object now speaks for the window
  EXPECT_EQ(CWnd::FromHandle(hWnd), &owner);
  // The nameless object fails to attach and so holds no handle, which means its destructor leaves
  // the window alone.
  EXPECT_FALSE(CWnd().Attach(hWnd));  // one object per window
  // Detach gives the handle back without destroying the window, so the test has to destroy it
  // itself at the end.
  EXPECT_EQ(owner.Detach(), hWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), (CWnd*)NULL);
  // Does by hand what idle time does in a running program. The pointer in first must not be used
  // after this.
  CWnd::DeleteTempMap();
  EXPECT_TRUE(::IsWindow(hWnd));  // temporary objects never destroy their windows
  ::DestroyWindow(hWnd);
}

// Records what reaches the object, and deletes itself at the end, as MFC's heap-allocated windows do.
class CSelfDeletingWnd : public CWnd {
 public:
  // The log belongs to the caller and must outlive the window, as the last entry is written just
  // before the object deletes itself.
  explicit CSelfDeletingWnd(std::vector<std::string>* log) : log_(log) {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    log_->push_back(std::string("create ") + lpCreateStruct->lpszName);
    return CWnd::OnCreate(lpCreateStruct);
  }
  afx_msg void OnDestroy() {
    log_->push_back("destroy");
    CWnd::OnDestroy();
  }
  // The last call the object gets. The log entry comes first because no member may be touched
  // after the delete, and the object must have been made with new.
  void PostNcDestroy() override {
    log_->push_back("post");
    delete this;
  }
  // Runs before the window exists, so the added style is part of its creation.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.style |= WS_BORDER;
    return CWnd::PreCreateWindow(cs);
  }

 private:
  std::vector<std::string>* log_;
  DECLARE_MESSAGE_MAP()
};

// Only the two message handlers need entries here; PostNcDestroy and PreCreateWindow are virtual
// and are reached without the map.
BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(WndHandleTest, CreatedWindowSeesItsWholeLifeThroughTheMap) {
  std::vector<std::string> log;
  // The test never deletes this pointer, because PostNcDestroy does.
  CSelfDeletingWnd* pWnd = new CSelfDeletingWnd(&log);
  ASSERT_TRUE(pWnd->CreateEx(0, NULL, "窗口", WS_POPUP, 10, 20, 100, 50, NULL, NULL));
  // The handle is copied now because the object is gone once the window is destroyed, and the last
  // check still needs it.
  HWND hWnd = pWnd->m_hWnd;
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), pWnd);
  EXPECT_TRUE(pWnd->GetStyle() & WS_BORDER);  // PreCreateWindow's change was used
  EXPECT_EQ((WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC), AfxWndProc);
  ::DestroyWindow(hWnd);
  EXPECT_EQ(log, std::vector<std::string>({"create 窗口", "destroy", "post"}));
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), (CWnd*)NULL);
}

// A subclassed control keeps its own behaviour (the previous procedure) for what the map does not handle.
class CCountingEdit : public CEdit {
 public:
  int chars = 0;

 protected:
  // Counts every character but holds back 'x': typing "axb" gives a count of 3 and the text "ab".
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    ++chars;
    if (nChar != 'x') CEdit::OnChar(nChar, nRepCnt, nFlags);  // 'x' never reaches the box
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(WndHandleTest, SubclassingChainsToTheControlsOwnProcedure) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "父", WS_POPUP, 0, 0, 200, 100, NULL, NULL));
  HWND hEdit = ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent.m_hWnd, (HMENU)(INT_PTR)55,
                                NULL, NULL);
  // Kept from before the subclassing, to check later that exactly this procedure is put back.
  WNDPROC editProc = (WNDPROC)::GetWindowLongPtr(hEdit, GWLP_WNDPROC);
  CCountingEdit edit;
  // Finds the control by 55, the number passed in the menu argument when the child window was
  // created.
  ASSERT_TRUE(edit.SubclassDlgItem(55, &parent));
  EXPECT_EQ(edit.m_hWnd, hEdit);
  PfAutoType(hEdit, "axb");
  EXPECT_EQ(edit.chars, 3);
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(edit.UnsubclassWindow(), hEdit);
  EXPECT_EQ((WNDPROC)::GetWindowLongPtr(hEdit, GWLP_WNDPROC), editProc);
  // With the object unhooked, 'x' reaches the box: "ab" becomes "abx" and the count stays at 3.
  PfAutoType(hEdit, "x");
  EXPECT_EQ(edit.chars, 3);
  EXPECT_EQ(PfAutoGetText(hEdit), "abx");
  parent.DestroyWindow();
}

TEST_F(WndHandleTest, ObjectDestroysTheWindowItStillHolds) {
  HWND hWnd;
  {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // Copied out because the object ends with the inner block, and its destructor takes the window
    // along.
    hWnd = wnd.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(hWnd));
}

TEST_F(WndHandleTest, ChildIsCentredInItsParent) {
  CWnd parent, child;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 300, 200, NULL, NULL));
  ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 100, 50), &parent, 1));
  child.CenterWindow();
  CRect rect;
  child.GetWindowRect(&rect);
  // GetWindowRect answers in screen coordinates, while the expected values are relative to the
  // parent.
  parent.ScreenToClient(&rect);
  // Left is (300 - 100) / 2 = 100 and top is (200 - 50) / 2 = 75; adding the child's size gives
  // 200 and 125.
  EXPECT_EQ(rect, CRect(100, 75, 200, 125));
  parent.DestroyWindow();
}

TEST_F(WndHandleTest, SystemMenuTakesNewEntries) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL));
  // FALSE asks for a copy of the system menu that may be changed; TRUE would reset it to the
  // default.
  CMenu* pSystem = wnd.GetSystemMenu(FALSE);
  ASSERT_NE(pSystem, (CMenu*)NULL);
  UINT count = pSystem->GetMenuItemCount();
  ASSERT_TRUE(pSystem->AppendMenu(MF_SEPARATOR));
  ASSERT_TRUE(pSystem->AppendMenu(MF_STRING, 0x0010, "关于(&A)..."));
  EXPECT_EQ(pSystem->GetMenuItemCount(), count + 2);
  CString text;
  int length = pSystem->GetMenuString(0x0010, text, MF_BYCOMMAND);
  EXPECT_EQ(length, text.GetLength());
  EXPECT_STREQ(text, "关于(&A)...");
  EXPECT_EQ(CMenu::FromHandle(pSystem->m_hMenu), pSystem);
  wnd.DestroyWindow();
}

// --- The application ---
class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("测试程序") {}
  std::vector<LONG> idle;
  CWnd* temporary = NULL;

  BOOL InitInstance() override {
    // A plain CWnd does not delete itself when its window ends, so OnIdle deletes it.
    CWnd* pMain = new CWnd;
    if (!pMain->CreateEx(0, AfxRegisterWndClass(0), "主窗口", WS_POPUP, 0, 0, 10, 10, NULL, NULL)) return FALSE;
    m_pMainWnd = pMain;
    temporary = CWnd::FromHandle(::GetDesktopWindow());
    return TRUE;
  }
  // The base class asks for more after count 0 and is finished after count 1, which gives the
  // recorded 0 and 1. The window is ended only on that second call.
  BOOL OnIdle(LONG lCount) override {
    idle.push_back(lCount);
    BOOL more = CWinApp::OnIdle(lCount);
    if (!more) {
      // Idle time is over: the temporary objects are gone; ending the main window ends the program.
      CWnd* pMain = m_pMainWnd;
      // Works through the local copy because m_pMainWnd is NULL once the main window has ended,
      // and the object must still be deleted.
      pMain->DestroyWindow();
      delete pMain;
    }
    return more;
  }
  // Adding 100 to the base's result shows both that the quit code got through and that this
  // override was called.
  int ExitInstance() override { return CWinApp::ExitInstance() + 100; }
};

TEST_F(WndHandleTest, ApplicationRunsUntilItsMainWindowEnds) {
  CTestApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_STREQ(AfxGetAppName(), "测试程序");
  int code = AfxWinMain(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_SHOWNORMAL);
  EXPECT_EQ(code, 100);  // WM_QUIT with 0, then ExitInstance's own
  EXPECT_EQ(app.idle, std::vector<LONG>({0, 1}));
  EXPECT_EQ(app.m_pMainWnd, (CWnd*)NULL);
  EXPECT_EQ(AfxGetMainWnd(), (CWnd*)NULL);
}

// An application that refuses to start: its ExitInstance's code, and the command line it was given.
class CRefusingApp : public CWinApp {
 public:
  std::string commandLine;
  BOOL InitInstance() override {
    commandLine = m_lpCmdLine;
    return FALSE;
  }
  int ExitInstance() override { return 9; }
};

TEST_F(WndHandleTest, ProgramStartRebuildsTheCommandLine) {
  CRefusingApp app;
  // Must stay alive and unchanged during the call, since argv points into its characters.
  std::string path = PfGbkToUtf8("图纸.dxf");  // the host gives UTF-8 arguments
  char program[] = "Ferrow.exe", blank[] = "/s a b", plain[] = "x";
  char* argv[] = {program, blank, plain, &path[0]};
  // InitInstance returns FALSE, so the message loop is skipped and the result is ExitInstance's 9.
  EXPECT_EQ(AfxWinMainFromArgs(4, argv), 9);
  // The program's name is left out, the argument with blanks gets quotes, and the file name is
  // back in the encoding of this source.
  EXPECT_EQ(app.commandLine, "\"/s a b\" x 图纸.dxf");
  EXPECT_STREQ(AfxGetAppName(), app.m_pszExeName);  // no name given: the program's file title
}

TEST_F(WndHandleTest, ResourceHandleIsSettablePerModuleState) {
  // Saved so that the program's own handle can be put back at the end; later dialog look-ups
  // depend on it.
  HINSTANCE own = AfxGetResourceHandle();
  EXPECT_EQ(own, AfxGetInstanceHandle());
  HINSTANCE other = PfModuleOfAddress((const void*)reinterpret_cast<uintptr_t>(&::SendMessageA));  // win32.dll
  ASSERT_NE(other, own);
  AfxSetResourceHandle(other);
  EXPECT_EQ(AfxGetResourceHandle(), other);
  EXPECT_EQ(AfxGetInstanceHandle(), own);
  {
    AFX_MODULE_STATE* state = AfxModuleStateOf(other);
    // The switch lasts until the enclosing block ends, which is why the block is there; the check
    // after it sees the former state again.
    AFX_MANAGE_STATE(state);
    EXPECT_EQ(AfxGetModuleState(), state);
  }
  EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
  AfxSetResourceHandle(own);
  EXPECT_NE(::PfFindDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCE(IDD_DATA)), nullptr);
}

}  // namespace
