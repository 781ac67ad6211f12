// Frame windows and views: the active child frame and view of an MDI main frame.
#include "afxwin.h"

// Finds which view, child frame or main frame is in use. The setters just record a choice; the
// getters check that its window still exists and otherwise search the window tree for a candidate.
// Lookups go through permanent objects, so windows without a C++ object of the program's own are
// passed over.
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CView, CWnd)

namespace {

// The first child window whose permanent object is of the class, or null.
CWnd* firstChildOfClass(HWND parent, CRuntimeClass* cls) {
  // Depth first in z-order: each window is tested before its descendants, and those before its
  // next sibling.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CWnd* wnd = CWnd::FromHandlePermanent(child);
    if (wnd != NULL && wnd->IsKindOf(cls)) return wnd;
    if (CWnd* deeper = firstChildOfClass(child, cls)) return deeper;
  }
  return NULL;
}

}  // namespace

CFrameWnd::CFrameWnd() : m_pViewActive(NULL) {}

CView* CFrameWnd::GetActiveView() const {
  if (m_pViewActive != NULL && ::IsWindow(PfSafeHwnd(m_pViewActive))) return m_pViewActive;
  // The cast holds because the search accepts nothing but objects derived from CView; null stays
  // null.
  return static_cast<CView*>(firstChildOfClass(m_hWnd, RUNTIME_CLASS(CView)));
}

void CFrameWnd::SetActiveView(CView* pViewNew) { m_pViewActive = pViewNew; }

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  // Set first, so the caller has a defined value even when no child is found.
  if (pbMaximized != NULL) *pbMaximized = FALSE;
  CWnd* active =
      m_hWndActiveChild != NULL && ::IsWindow(m_hWndActiveChild) ? CWnd::FromHandlePermanent(m_hWndActiveChild) : NULL;
  if (active == NULL || !active->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
    active = firstChildOfClass(m_hWnd, RUNTIME_CLASS(CMDIChildWnd));
  if (active != NULL && pbMaximized != NULL) *pbMaximized = active->IsZoomed();
  return static_cast<CMDIChildWnd*>(active);
}

// A window handle is kept rather than the object, so MDIGetActive can test it with IsWindow after
// the child is gone.
void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) { m_hWndActiveChild = PfSafeHwnd(pWndActivate); }

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child != NULL ? static_cast<CFrameWnd*>(child) : this;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  // The climb has to pass windows in between, as an MDI child's direct parent is the client window
  // and not the frame.
  for (HWND parent = ::GetParent(m_hWnd); parent != NULL; parent = ::GetParent(parent)) {
    CWnd* wnd = CWnd::FromHandlePermanent(parent);
    if (wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return static_cast<CMDIFrameWnd*>(wnd);
  }
  return NULL;
}

void CMDIChildWnd::MDIActivate() {
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIActivate(this);
}

// Stops at the nearest frame, which for a view inside an MDI child is that child and not the main
// frame.
CFrameWnd* CView::GetParentFrame() const {
  for (HWND parent = ::GetParent(m_hWnd); parent != NULL; parent = ::GetParent(parent)) {
    CWnd* wnd = CWnd::FromHandlePermanent(parent);
    if (wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
  }
  return NULL;
}
