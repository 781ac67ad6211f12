// COleDropTargetEx: each event sent to its window as a message with the event's record.
#include "OleDropTargetEx.h"

#include <afxframe_.h>

#include <memory>

namespace {

// The null test must come first, since the handle is read through the pointer.
bool IsLive(CWnd* pWnd) { return pWnd != NULL && ::IsWindow(pWnd->GetSafeHwnd()); }

// Dereferences the window, so callers test IsLive before it.
bool IsView(CWnd* pWnd) { return pWnd->IsKindOf(RUNTIME_CLASS(CView)); }

// SendMessage returns only when the window has handled the event, and the record is freed right
// after that. A handler must copy what it wants to keep, never the pointer.
LRESULT Forward(CWnd* pWnd, UINT message, COleDataObject* pDataObject, DWORD dwKeyState, DROPEFFECT dropEffect,
                DROPEFFECT dropList, CPoint point) {
  auto record = std::make_unique<COleDropTargetExData>(pDataObject, dwKeyState, dropEffect, dropList, point);
  return pWnd->SendMessage(message, (WPARAM)record.get(), 0);
}

}  // namespace

// An empty record holds effect -1, whereas the drag events below are sent with effect 0.
COleDropTargetExData::COleDropTargetExData()
    : m_pDataObject(NULL), m_dwKeyState(0), m_dropEffect((DROPEFFECT)-1), m_dropList(0), m_point(0, 0) {}

COleDropTargetExData::COleDropTargetExData(COleDataObject* pDataObject, DWORD dwKeyState, DROPEFFECT dropEffect,
                                           DROPEFFECT dropList, CPoint point)
    : m_pDataObject(pDataObject),
      m_dwKeyState(dwKeyState),
      m_dropEffect(dropEffect),
      m_dropList(dropList),
      m_point(point) {}

COleDropTargetExData::~COleDropTargetExData() {}

// A window that does not handle the message normally answers 0, which is DROPEFFECT_NONE, so the
// drag is refused there.
DROPEFFECT COleDropTargetEx::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (pDataObject == NULL || !IsLive(pWnd)) return DROPEFFECT_NONE;
  if (IsView(pWnd)) return COleDropTarget::OnDragEnter(pWnd, pDataObject, dwKeyState, point);
  return (DROPEFFECT)Forward(pWnd, WM_DROPEX_DRAGENTER, pDataObject, dwKeyState, 0, 0, point);
}

// Called repeatedly while the pointer moves over the window, so the window's handler should be
// quick.
DROPEFFECT COleDropTargetEx::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (pDataObject == NULL || !IsLive(pWnd)) return DROPEFFECT_NONE;
  if (IsView(pWnd)) return COleDropTarget::OnDragOver(pWnd, pDataObject, dwKeyState, point);
  return (DROPEFFECT)Forward(pWnd, WM_DROPEX_DRAGOVER, pDataObject, dwKeyState, 0, 0, point);
}

// The framework asks this only after OnDropEx has answered -1. No key state comes with a drop,
// hence the 0 in the record.
BOOL COleDropTargetEx::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  if (pDataObject == NULL || !IsLive(pWnd)) return FALSE;
  if (IsView(pWnd)) return COleDropTarget::OnDrop(pWnd, pDataObject, dropEffect, point);
  return (BOOL)Forward(pWnd, WM_DROPEX_DROP, pDataObject, 0, dropEffect, 0, point);
}

// For a window that is not a view, the answer decides whether OnDrop follows: -1 lets the
// framework go on to it, while any other value, including the 0 of an unhandled message, is taken
// as the final result.
DROPEFFECT COleDropTargetEx::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                      DROPEFFECT dropList, CPoint point) {
  if (pDataObject == NULL || !IsLive(pWnd)) return DROPEFFECT_NONE;
  if (IsView(pWnd)) return COleDropTarget::OnDropEx(pWnd, pDataObject, dropDefault, dropList, point);
  return (DROPEFFECT)Forward(pWnd, WM_DROPEX_DROPEX, pDataObject, 0, dropDefault, dropList, point);
}

void COleDropTargetEx::OnDragLeave(CWnd* pWnd) {
  // The window may have been destroyed during the drag, in which case there is nobody to tell.
  if (!IsLive(pWnd)) return;
  if (IsView(pWnd)) COleDropTarget::OnDragLeave(pWnd);
  // A leave carries no data object, so no record is built and the handler must not read wParam as
  // one.
  pWnd->SendMessage(WM_DROPEX_DRAGLEAVE, 0, 0);
}
