// CHideDlg: the hide and the show again.
#include "HideDlg.h"

CHideDlg::CHideDlg(CWnd* pWnd) : m_pWnd(NULL) {
  if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return;
  m_pWnd = pWnd;
  m_pWnd->ShowWindow(SW_HIDE);
}

CHideDlg::~CHideDlg() {
  if (m_pWnd != NULL && m_pWnd->GetSafeHwnd() != NULL) m_pWnd->ShowWindow(SW_SHOW);
}
