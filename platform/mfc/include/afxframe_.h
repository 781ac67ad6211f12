// Frame windows and views: the main frame of an MDI application, its child frames and the view inside each, and
// the control bars a frame docks at its edges. Only what the host's windows and the palettes need.
#pragma once

#include <vector>

class CView;
class CMDIChildWnd;
class CFrameWnd;

// The id of the first pane (the view) of a frame.
#define AFX_IDW_PANE_FIRST 0xE900

// Ids of a frame's control bars, and of the dock bars at its edges (children of the frame).
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F

// The sides a bar may dock to (EnableDocking) and the side it sits on (its bar style).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L

// RepositionBars: lay the bars out, or only say what they leave (lpRectParam gets it).
#define reposDefault 0
#define reposQuery 1

class CDockBar;

// A bar docked at an edge of its frame, or floating over it. A docked bar is a child of the frame's dock bar for
// that edge; a floating one is a window of its own owned by the frame.
class PF_API CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  CControlBar();
  ~CControlBar() override;
  // The frame's edges (CBRS_ALIGN_*) this bar may dock to; 0: it only floats.
  void EnableDocking(DWORD dwDockStyle);
  // Docked in no dock bar of an edge.
  BOOL IsFloating() const;
  BOOL IsVisible() const;
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
  // The size the bar takes in its dock bar: the size it had when it was docked from floating (a side dock takes
  // its width, the top or bottom its height), else its window's size.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);

  CFrameWnd* m_pDockSite;  // the frame it docks in, once docked or floated there
  CDockBar* m_pDockBar;    // the dock bar holding it, null while it floats
  DWORD m_dwStyle;         // CBRS_ALIGN_* of the edge it sits on, 0 floating
  DWORD m_dwDockStyle;     // the edges it may dock to
  CSize m_sizeDefault;     // its size when it was last docked from floating, 0 by 0 before

 protected:
  friend class CFrameWnd;
};

class PF_API CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd();
  // The view that has the focus within this frame, or the first view child.
  CView* GetActiveView() const;
  void SetActiveView(CView* pViewNew);
  // A plain frame is its own active frame; an MDI frame answers its active child.
  virtual CFrameWnd* GetActiveFrame();

  // --- Docking ---
  // Makes the dock bars of the edges named (CBRS_ALIGN_*) at the frame's edges.
  void EnableDocking(DWORD dwDockStyle);
  // Docks the bar in the dock bar of that id (0: the first edge the bar and the frame both allow); a bar that
  // may not dock there, or a frame without that dock bar, leaves the bar where it was.
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = NULL);
  // Takes the bar out of its dock bar: it floats at the point (screen coordinates).
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
  // Shows or hides the bar and lays the frame out again, at once or (bDelay) when the loop next handles the frame.
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  // The frame's control bar (a dock bar included) of that id, or null.
  CControlBar* GetControlBar(UINT nID);
  // Places the dock bars at the edges, the bars in them, and gives what is left to the pane (AFX_IDW_PANE_FIRST).
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class CDockBar;
  CView* m_pViewActive;
  BOOL m_bLayoutPending = FALSE;
  // The dock bars EnableDocking made: they delete themselves when their windows go, and leave this list then.
  std::vector<CControlBar*> m_dockBars;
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
