// Control bars and docking: the frame's dock bars at its edges, bars docked in them or floating, and the frame's
// layout that gives the dock bars their edges and the rest to the pane.
#include <algorithm>
#include <vector>

#include "afxwin.h"
#include "pflog.h"

// Arranges control bars around a frame's pane in two levels. The frame keeps a dock bar window for
// each enabled edge, and docking or floating a bar moves it between such a window and the desktop,
// then runs RecalcLayout. RepositionBars gives the dock bars their edges and the pane the rest;
// the resulting WM_SIZE makes each dock bar place the bars inside it. A bar and its dock bar point
// at each other, so both links must change together.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

// A dock bar: a child of the frame along one edge, holding the bars docked there side by side (in columns along
// a left or right edge, in rows along the top or bottom).
class CDockBar : public CControlBar {
 public:
  // The order is the order on screen. The pointers are not owned: a bar takes itself out in its
  // destructor.
  std::vector<CControlBar*> m_bars;

  bool horizontal() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

  // Only the thickness is added up, since the layout stretches the bar along its edge. Rows of 26
  // and 30 give a height of 56; with no visible bar the size is zero and the edge vanishes.
  CSize CalcFixedLayout(BOOL, BOOL) override {
    CSize size(0, 0);
    for (CControlBar* bar : m_bars) {
      if (!bar->IsVisible()) continue;
      const CSize barSize = bar->CalcFixedLayout(FALSE, horizontal());
      if (horizontal())
        size.cy += barSize.cy;
      else
        size.cx += barSize.cx;
    }
    return size;
  }

  void layoutBars() {
    CRect client;
    GetClientRect(&client);
    int offset = 0;
    for (CControlBar* bar : m_bars) {
      // Skips the same bars as CalcFixedLayout, so a hidden bar leaves no gap and the offsets add
      // up to the thickness asked for.
      if (!bar->IsVisible()) continue;
      const CSize size = bar->CalcFixedLayout(FALSE, horizontal());
      if (horizontal()) {
        bar->MoveWindow(0, offset, client.Width(), size.cy);
        offset += size.cy;
      } else {
        bar->MoveWindow(offset, 0, size.cx, client.Height());
        offset += size.cx;
      }
    }
  }

  void remove(CControlBar* bar) { m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end()); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
    // Runs after the base class has handled the message, and uses the new client area.
    if (message == WM_SIZE) layoutBars();
    return result;
  }

  // The bars docked here float from now on: they must not reach a dock bar that is gone.
  ~CDockBar() override {
    for (CControlBar* bar : m_bars) bar->m_pDockBar = NULL;
    if (m_pDockSite != NULL) {
      std::vector<CControlBar*>& list = m_pDockSite->m_dockBars;
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
  }

  // Dock bars are made with new and belong to their window: the object goes when the window is
  // destroyed, so nobody else may delete one that has a window.
  void PostNcDestroy() override { delete this; }
};

namespace {

// The dock bars in the order the frame lays them out: top and bottom span the frame's width.
const struct {
  UINT id;
  DWORD align;
} kDockBars[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                 {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
                 {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                 {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};

// Posted to a frame whose layout waits for the loop (DelayRecalcLayout).
const UINT kDelayedLayout = WM_USER + 0x7E01;

}  // namespace

CControlBar::CControlBar() : m_pDockSite(NULL), m_pDockBar(NULL), m_dwStyle(0), m_dwDockStyle(0), m_sizeDefault(0, 0) {}

CControlBar::~CControlBar() {
  if (m_pDockBar == NULL) return;
  // Must happen while the object still exists, or the dock bar would keep a dangling pointer and
  // use it in its next layout.
  m_pDockBar->remove(this);
  // Its edge goes back to the pane once the loop comes to the frame (the window is destroyed after this).
  if (m_pDockSite != NULL && ::IsWindow(m_pDockSite->m_hWnd)) m_pDockSite->DelayRecalcLayout();
}

// Keeps only the edge bits. With none set, DockControlBar finds no edge for the bar and leaves it
// as it is.
void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

BOOL CControlBar::IsFloating() const { return m_pDockBar == NULL; }

// Looks at the bar's own style and not at its parents, so bars still count in the layout while the
// frame itself is hidden.
BOOL CControlBar::IsVisible() const { return m_hWnd != NULL && (GetStyle() & WS_VISIBLE) != 0; }

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) {
  // The size noted when the bar was docked wins over the window's present size, which the layout
  // has already stretched along the edge.
  if (m_sizeDefault.cx > 0 && m_sizeDefault.cy > 0) return m_sizeDefault;
  CRect rect;
  GetWindowRect(&rect);
  return rect.Size();
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
  // The area not yet given away; each bar cuts its strip off it. In a client area of 800 by 600, a
  // top bar of 30 leaves 800 by 570, and a left bar of 100 then leaves 700 by 570 for the pane.
  CRect rest;
  if (lpRectClient != NULL)
    rest = *lpRectClient;
  else
    GetClientRect(&rest);
  std::vector<CControlBar*> bars;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const UINT id = UINT(::GetDlgCtrlID(child));
    CControlBar* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(child));
    if (id >= nIDFirst && id <= nIDLast && bar != NULL && bar->IsVisible()) bars.push_back(bar);
  }
  // Bars along the top and bottom first, so that they span the width and the side bars fit between them.
  std::stable_sort(bars.begin(), bars.end(), [](CControlBar* a, CControlBar* b) {
    // Rank 0 goes before rank 1; the stable sort keeps bars of equal rank in the order of the
    // frame's child windows.
    auto rank = [](CControlBar* bar) { return (bar->m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? 0 : 1; };
    return rank(a) < rank(b);
  });
  for (CControlBar* bar : bars) {
    const DWORD align = bar->m_dwStyle;
    const BOOL horz = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const CSize size = bar->CalcFixedLayout(bStretch, horz);
    CRect place = rest;
    if (align & CBRS_ALIGN_TOP) {
      // One assignment sets both the bar's far edge and the start of the remaining area. The limit
      // keeps the area from turning negative: with 20 left, a bar of 30 gets 20.
      place.bottom = rest.top = std::min(rest.bottom, rest.top + size.cy);
    } else if (align & CBRS_ALIGN_BOTTOM) {
      place.top = rest.bottom = std::max(rest.top, rest.bottom - size.cy);
    } else if (align & CBRS_ALIGN_LEFT) {
      place.right = rest.left = std::min(rest.right, rest.left + size.cx);
    } else if (align & CBRS_ALIGN_RIGHT) {
      place.left = rest.right = std::max(rest.left, rest.right - size.cx);
    } else {
      // A bar without an edge, such as one with style 0, is not moved and takes no room.
      continue;
    }
    if (nFlag != reposQuery) bar->MoveWindow(&place);
  }
  // A query moves no window and only reports the area that would be left.
  if (nFlag == reposQuery) {
    if (lpRectParam != NULL) *lpRectParam = rest;
    return;
  }
  if (nIDLeftOver != 0) {
    if (HWND leftOver = ::GetDlgItem(m_hWnd, int(nIDLeftOver)))
      ::MoveWindow(leftOver, rest.left, rest.top, rest.Width(), rest.Height(), TRUE);
  }
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  for (const auto& side : kDockBars) {
    // Edges that already have a bar with this id are passed over, so repeated calls only add what
    // is missing.
    if (!(dwDockStyle & side.align) || GetControlBar(side.id) != NULL) continue;
    CDockBar* dockBar = new CDockBar;
    dockBar->m_dwStyle = side.align;
    dockBar->m_pDockSite = this;
    if (!dockBar->CreateEx(0, NULL, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, side.id)) {
      PfLog("EnableDocking: the dock bar %#x cannot be made", side.id);
      dockBar->m_pDockSite = NULL;
      delete dockBar;
      continue;
    }
    m_dockBars.push_back(dockBar);
  }
  RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Both the id and the type must match; a child with the right id that is no control bar is
    // passed over and the search goes on.
    if (UINT(::GetDlgCtrlID(child)) != nID) continue;
    if (CControlBar* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(child))) return bar;
  }
  return NULL;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT) {
  if (pBar == NULL || pBar->m_hWnd == NULL) return;
  CDockBar* target = NULL;
  for (const auto& side : kDockBars) {
    // An id of 0 accepts any edge: the first one, in table order, that the bar allows and that has
    // a dock bar is taken.
    if (nDockBarID != 0 && nDockBarID != side.id) continue;
    if (!(pBar->m_dwDockStyle & side.align)) continue;
    target = static_cast<CDockBar*>(GetControlBar(side.id));
    if (target != NULL) break;
  }
  if (target == NULL) {
    PfLog("DockControlBar: the bar may not dock at %#x or the frame has no dock bar there", nDockBarID);
    return;
  }
  if (pBar->m_pDockBar != NULL) {
    pBar->m_pDockBar->remove(pBar);
  } else {
    CRect floating;
    pBar->GetWindowRect(&floating);
    // Measured before the bar is moved into the dock bar and stretched. A bar that moves from one
    // edge to another keeps the size noted earlier.
    pBar->m_sizeDefault = floating.Size();
  }
  ::SetParent(pBar->m_hWnd, target->m_hWnd);
  // SetParent does not change these style bits, so they are switched by hand to match the new
  // parent.
  pBar->ModifyStyle(WS_POPUP, WS_CHILD);
  target->m_bars.push_back(pBar);
  pBar->m_pDockBar = target;
  pBar->m_pDockSite = this;
  pBar->m_dwStyle = target->m_dwStyle;
  RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD) {
  if (pBar == NULL || pBar->m_hWnd == NULL) return;
  if (pBar->m_pDockBar != NULL) pBar->m_pDockBar->remove(pBar);
  CRect rect;
  // Taken before the window leaves its dock bar, so the bar floats at the size it has now.
  pBar->GetWindowRect(&rect);
  ::SetParent(pBar->m_hWnd, NULL);
  pBar->ModifyStyle(WS_CHILD, WS_POPUP);
  pBar->SetOwner(this);
  pBar->MoveWindow(point.x, point.y, rect.Width(), rect.Height());
  pBar->m_pDockBar = NULL;
  pBar->m_pDockSite = this;
  pBar->m_dwStyle = 0;
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar == NULL || pBar->m_hWnd == NULL) return;
  pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  if (bDelay)
    DelayRecalcLayout();
  else
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
  // Cleared first, so that a delayed layout still waiting in the queue finds its work done and
  // does nothing.
  m_bLayoutPending = FALSE;
  if (m_hWnd == NULL) return;
  RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST);
}

void CFrameWnd::DelayRecalcLayout(BOOL) {
  // One posted message serves all requests made before it arrives, so a series of changes costs a
  // single layout.
  if (m_bLayoutPending) return;
  m_bLayoutPending = TRUE;
  PostMessage(kDelayedLayout);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDelayedLayout) {
    if (m_bLayoutPending) RecalcLayout();
    return 0;
  }
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  // A minimised frame has no useful client area, so its bars keep their places until it is
  // restored.
  if (message == WM_SIZE && wParam != SIZE_MINIMIZED) RecalcLayout();
  return result;
}
