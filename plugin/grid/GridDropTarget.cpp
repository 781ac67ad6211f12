// CGridDropTarget: the drop target that a grid registers for its window.
#include "GridDropTarget.h"

#include "GridCtrl.h"

IMPLEMENT_DYNAMIC(CGridDropTarget, COleDropTarget)

CGridDropTarget::CGridDropTarget() : m_pGridCtrl(NULL), m_bRegistered(FALSE) {}

CGridDropTarget::~CGridDropTarget() = default;

BOOL CGridDropTarget::RegisterGrid(CGridCtrl* pGridCtrl) {
  if (m_bRegistered) return FALSE;
  // Registering may call back into the grid's window; a nested call registers nothing.
  static BOOL bInProcedure = FALSE;
  if (bInProcedure) return FALSE;
  // The flag is static and so shared by all drop targets; each return from here on has to reset
  // it, or no grid could register again.
  bInProcedure = TRUE;
  if (pGridCtrl == NULL || !pGridCtrl->IsKindOf(RUNTIME_CLASS(CGridCtrl))) {
    bInProcedure = FALSE;
    return FALSE;
  }
  // Set before registering, so that IsGridWindow already knows the window if OLE calls back.
  m_pGridCtrl = pGridCtrl;
  m_bRegistered = COleDropTarget::Register(pGridCtrl);
  bInProcedure = FALSE;
  return m_bRegistered;
}

// Clearing the flag lets RegisterGrid succeed again later; the grid pointer is kept.
void CGridDropTarget::Revoke() {
  m_bRegistered = FALSE;
  COleDropTarget::Revoke();
}

// Compares window handles rather than CWnd pointers, since MFC may pass a temporary CWnd for the
// same window.
BOOL CGridDropTarget::IsGridWindow(CWnd* pWnd) const {
  return m_pGridCtrl != NULL && pWnd != NULL && pWnd->GetSafeHwnd() == m_pGridCtrl->GetSafeHwnd();
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return IsGridWindow(pWnd) ? m_pGridCtrl->DragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return IsGridWindow(pWnd) ? m_pGridCtrl->DragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CGridDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  return IsGridWindow(pWnd) ? m_pGridCtrl->Drop(pDataObject, dropEffect, point) : FALSE;
}

void CGridDropTarget::OnDragLeave(CWnd* pWnd) {
  if (IsGridWindow(pWnd)) m_pGridCtrl->DragLeave();
}

// MFC asks here before OnDragEnter and OnDragOver. Neither effect carries DROPEFFECT_SCROLL, so it
// goes on to those handlers and the grid decides the effect.
DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint) {
  if (!IsGridWindow(pWnd)) return DROPEFFECT_NONE;
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
