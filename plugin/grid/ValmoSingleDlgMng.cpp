// CValmoSingleDlgMng: the window list, which lives while the module is mapped.
#include "ValmoSingleDlgMng.h"

namespace {

constexpr INT_PTR kWndListBlockSize = 10;

}  // namespace

CList<CWnd*, CWnd*&> CValmoSingleDlgMng::m_listWnd(kWndListBlockSize);

void CValmoSingleDlgMng::Append(CWnd* pWnd) { m_listWnd.AddTail(pWnd); }

void CValmoSingleDlgMng::Remove(CWnd* pWnd) {
  POSITION pos = m_listWnd.Find(pWnd);
  if (pos != NULL) m_listWnd.RemoveAt(pos);
}

void CValmoSingleDlgMng::DeleteAll() {
  // A window may take itself off the list while it is destroyed: destroy from a copy.
  CList<CWnd*, CWnd*&> windows;
  windows.AddTail(&m_listWnd);
  m_listWnd.RemoveAll();
  for (POSITION pos = windows.GetHeadPosition(); pos != NULL;) {
    CWnd* pWnd = windows.GetNext(pos);
    if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL) pWnd->DestroyWindow();
  }
}
