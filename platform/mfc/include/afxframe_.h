// Frame windows and views: the main frame of an MDI application, its child frames and the view inside each.
// Only what the host's windows need: the active child and view, found through the window tree.
#pragma once

class CView;
class CMDIChildWnd;

// The id of the first pane (the view) of a frame.
#define AFX_IDW_PANE_FIRST 0xE900

class PF_API CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd();
  // The view that has the focus within this frame, or the first view child.
  CView* GetActiveView() const;
  void SetActiveView(CView* pViewNew);
  // A plain frame is its own active frame; an MDI frame answers its active child.
  virtual CFrameWnd* GetActiveFrame();

 private:
  CView* m_pViewActive;
};

class PF_API CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWnd)

 public:
  // The active child frame: the one last activated, else the first child frame; null when there is none.
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = NULL) const;
  void MDIActivate(CWnd* pWndActivate);
  CFrameWnd* GetActiveFrame() override;

 private:
  HWND m_hWndActiveChild = NULL;
};

class PF_API CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIChildWnd)

 public:
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
};

class PF_API CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CFrameWnd* GetParentFrame() const;
};
