// The host's windows: the MDI main frame (typed input through WM_COPYDATA), the drawing window with its view, and
// the docked command line (typed input through WM_CHAR). They are made on first use.
#include <algorithm>
#include <string>

#include "aced.h"
#include "actrans.h"
#include "afxwin.h"
#include "host/keepfocus.h"
#include "host/mouseedit.h"
#include "pfcommandline.h"
#include "pfhostmouse.h"
#include "pfhostobjects.h"
#include "pfhosttoolbars.h"
#include "pfhostview.h"
#include "pfwindow.h"

// Paints model space of the working database into a device context (modelpaint.cpp).
void PfPaintModelSpace(HDC dc, const RECT& client);

namespace {

const ULONG_PTR kTypedTextData = 1;  // dwData of WM_COPYDATA that carries command-line text
const int kCommandLineHeight = 100;
// Where the drawing view and the command line sit while no bar is docked at the frame's edges: the view 800 by
// 600 pixels, the drawing window around it.
const int kUndockedViewWidth = 800, kUndockedViewHeight = 600;
const RECT kUndockedCommandLine{0, 600, 1000, 700};

class HostFrame : public CMDIFrameWnd {
 public:
  CWnd* drawing = nullptr;
  CWnd* commandLine = nullptr;

  // The docked bars take the frame's edges; the drawing window and the command line below it share the rest.
  void RecalcLayout(BOOL bNotify = TRUE) override {
    CMDIFrameWnd::RecalcLayout(bNotify);
    if (drawing == nullptr || commandLine == nullptr || drawing->m_hWnd == nullptr) return;
    CRect client, rest;
    GetClientRect(&client);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0, reposQuery, &rest);
    if (rest == client) {
      RECT around{0, 0, kUndockedViewWidth, kUndockedViewHeight};
      ::AdjustWindowRectEx(&around, drawing->GetStyle(), FALSE, drawing->GetExStyle());
      drawing->MoveWindow(0, 0, around.right - around.left, around.bottom - around.top);
      commandLine->MoveWindow(&kUndockedCommandLine);
      return;
    }
    const int split = std::max(rest.top, rest.bottom - kCommandLineHeight);
    drawing->MoveWindow(rest.left, rest.top, rest.Width(), split - rest.top);
    commandLine->MoveWindow(rest.left, split, rest.Width(), rest.bottom - split);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (data == nullptr || data->dwData != kTypedTextData || data->lpData == nullptr) return FALSE;
      // The text need not end with its zero within cbData: take no more than was sent.
      const char* text = static_cast<const char*>(data->lpData);
      std::string typed(text, data->cbData);
      typed.resize(std::char_traits<char>::length(typed.c_str()));
      PfCommandLineType(typed.c_str());
      return TRUE;
    }
    // The frame passes the focus on to the drawing view, as an MDI frame does to its active view.
    const HWND view = acedGetAcadDwgView()->GetSafeHwnd();
    if (message == WM_SETFOCUS && view != nullptr) {
      ::SetFocus(view);
      return 0;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class DrawingView : public CView {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT client;
      ::GetClientRect(m_hWnd, &client);
      PfPaintModelSpace(dc, client);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;  // painting covers the whole client area
    if (message == WM_MOUSEMOVE) pfHostReturnFocus("the mouse moved over the drawing view");
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_LBUTTONDBLCLK) pfDrawingDoubleClick(PfViewClientToWorld(at));
    if (message == WM_RBUTTONUP) pfDrawingRightClick(m_hWnd, at);
    return CView::WindowProc(message, wParam, lParam);
  }
};

class CommandLineWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CHAR) {
      const char typed[2] = {char(wParam & 0xFF), '\0'};
      PfCommandLineType(typed);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct HostWindows {
  HostFrame frame;
  CMDIChildWnd child;
  DrawingView view;
  CommandLineWindow commandLine;
  bool made = false;
};

HostWindows& windows() {
  static HostWindows* made = new HostWindows;
  HostWindows& w = *made;
  if (!w.made) {
    w.made = true;
    w.frame.CreateEx(0, nullptr, "AutoCAD 2004", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr);
    w.child.CreateEx(0, nullptr, "Drawing1.dwg", WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, 0, 1000, 560, w.frame.m_hWnd,
                     nullptr);
    w.view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, w.child.m_hWnd,
                    (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST);
    w.commandLine.CreateEx(0, nullptr, "Command Line", WS_CHILD | WS_VISIBLE, 0, 600, 1000, 100, w.frame.m_hWnd,
                           nullptr);
    ::MoveWindow(w.child.m_hWnd, 0, 0, 800 + 8, 600 + 30, FALSE);
    w.child.SetActiveView(&w.view);
    w.frame.MDIActivate(&w.child);
    w.frame.drawing = &w.child;
    w.frame.commandLine = &w.commandLine;
    w.frame.EnableDocking(CBRS_ALIGN_ANY);
    // Headless, the windows show only in pictures: they are painted when their pixels are asked for, not each time
    // the drawing changes (painting a drawing of many entities costs far more than changing it).
    for (HWND hWnd : {w.frame.m_hWnd, w.child.m_hWnd, w.view.m_hWnd, w.commandLine.m_hWnd})
      ::PfSetPaintOnDemand(hWnd, TRUE);
  }
  return w;
}

}  // namespace

CMDIFrameWnd* acedGetAcadFrame() { return &windows().frame; }

HWND adsw_acadMainWnd() { return windows().frame.m_hWnd; }

CView* acedGetAcadDwgView() { return &windows().view; }

CWnd* acedGetAcadDockCmdLine() { return &windows().commandLine; }

void acedUpdateDisplay() {
  HostWindows& w = windows();
  ::InvalidateRect(w.view.m_hWnd, nullptr, FALSE);
  ::UpdateWindow(w.view.m_hWnd);
}

void PfDestroyHostWindows() {
  PfDeleteHostToolbars();
  HostWindows& w = windows();
  w.commandLine.DestroyWindow();
  w.view.DestroyWindow();
  w.child.DestroyWindow();
  w.frame.DestroyWindow();
}

void AcTransactionManager::queueForGraphicsFlush() { ::InvalidateRect(windows().view.m_hWnd, nullptr, FALSE); }

void AcTransactionManager::flushGraphics() {
  if (mEnabled) acedUpdateDisplay();
}

AcTransactionManager* pfTransactionManager() {
  static AcTransactionManager manager;
  return &manager;
}
