// COleDropTarget: the registry of windows that take drops, and the default answers, which accept nothing.
#include <map>

#include "afxole.h"

// Maps window handles to the drop targets that serve them, without owning either. Register enters
// a target, TargetOf finds it during a drag, and Revoke or the destructor takes it out. The
// default handlers refuse data, so a derived class must override them to accept a drop.
IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace {

std::map<HWND, COleDropTarget*>& Registered() {
  static std::map<HWND, COleDropTarget*> registered;
  return registered;
}

}  // namespace

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget() {
  if (m_hWnd == NULL) return;
  auto found = Registered().find(m_hWnd);
  // A later Register for the same window replaces the entry, so only an entry that still points
  // here is erased.
  if (found != Registered().end() && found->second == this) Registered().erase(found);
}

BOOL COleDropTarget::Register(CWnd* pWnd) {
  if (pWnd == nullptr || !::IsWindow(pWnd->m_hWnd)) return FALSE;
  // A target serves one window at a time: repeating the same window succeeds, another needs Revoke
  // first.
  if (m_hWnd != NULL) return m_hWnd == pWnd->m_hWnd;
  m_hWnd = pWnd->m_hWnd;
  Registered()[m_hWnd] = this;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (m_hWnd == NULL) return;
  auto found = Registered().find(m_hWnd);
  if (found != Registered().end() && found->second == this) Registered().erase(found);
  m_hWnd = NULL;
}

COleDropTarget* COleDropTarget::TargetOf(HWND hWnd) {
  auto found = Registered().find(hWnd);
  if (found == Registered().end()) return nullptr;
  if (!::IsWindow(hWnd)) {  // the window went without its target being revoked
    Registered().erase(found);
    return nullptr;
  }
  return found->second;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

// The value -1 means the drop was not handled here, and the drag loop goes on to OnDrop.
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) { return (DROPEFFECT)-1; }

void COleDropTarget::OnDragLeave(CWnd*) {}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
