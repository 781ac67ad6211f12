// CGPTabCtrl: creating, placing and switching the pages.
#include "GPTabCtrl.h"

// Keeps a page's title, dialog and template id at one index of three arrays, and that index is
// also the tab's. AddPage only records; Show creates the windows and tabs, so pages are added
// before it. From then on m_nCurPage names the current page, which SetCurSel and a click both
// change by hiding the old page, moving the index and showing the new one.
IMPLEMENT_DYNAMIC(CGPTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CGPTabCtrl, CTabCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CGPTabCtrl::CGPTabCtrl() : m_pszTitles(), m_nTemplateIds(), m_pPages(), m_nPageCount(0), m_nCurPage(0) {}

CGPTabCtrl::~CGPTabCtrl() {}

int CGPTabCtrl::AddPage(LPCSTR lpszTitle, CDialog* pDialog, UINT nTemplateId) {
  if (m_nPageCount >= VALMO_TABCTRL_MAXPAGES) return 0;
  m_pszTitles[m_nPageCount] = lpszTitle;
  m_pPages[m_nPageCount] = pDialog;
  m_nTemplateIds[m_nPageCount] = nTemplateId;
  ++m_nPageCount;
  return 1;
}

void CGPTabCtrl::ShowPage(int nPage, int nShow) {
  if (nPage >= 0 && (UINT)nPage < m_nPageCount && m_pPages[nPage]->GetSafeHwnd() != NULL)
    m_pPages[nPage]->ShowWindow(nShow);
}

void CGPTabCtrl::Show() {
  if (m_nPageCount == 0) return;  // there is no page 0 to show
  for (UINT i = 0; i < m_nPageCount; ++i) {
    m_pPages[i]->Create(m_nTemplateIds[i], this);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(m_pszTitles[i]);
    InsertItem((int)i, &item);
  }
  m_nCurPage = 0;
  for (UINT i = 0; i < m_nPageCount; ++i) ShowPage((int)i, i == 0 ? SW_SHOW : SW_HIDE);
  // Comes after the tabs are inserted, since the layout is measured from tab 0.
  SetRect();
}

void CGPTabCtrl::SetRect() {
  if (m_nPageCount == 0) return;
  CRect rcItem, rcClient;
  GetItemRect(0, &rcItem);
  GetClientRect(&rcClient);
  // Pages start just below tab 0 and stop 2 pixels short of the client edge: a tab with left 2 and
  // bottom 20 in a 200 by 100 client gives position 2, 21 and size 196 by 77.
  const int nLeft = rcItem.left, nTop = rcItem.bottom + 1;
  const int nWidth = rcClient.right - nLeft - 2, nHeight = rcClient.bottom - nTop - 2;
  for (UINT i = 0; i < m_nPageCount; ++i) {
    if (m_pPages[i]->GetSafeHwnd() == NULL) continue;
    m_pPages[i]->SetWindowPos(&CWnd::wndTop, nLeft, nTop, nWidth, nHeight, i == 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  }
}

int CGPTabCtrl::SetCurSel(int nIndex) {
  if (nIndex < 0 || (UINT)nIndex >= m_nPageCount) return -1;
  const int nPrevious = m_nCurPage;
  if (nIndex != m_nCurPage) {
    ShowPage(m_nCurPage, SW_HIDE);
    m_nCurPage = nIndex;
    ShowPage(m_nCurPage, SW_SHOW);
    CTabCtrl::SetCurSel(nIndex);
  }
  return nPrevious;
}

int CGPTabCtrl::GetCurSel() const { return CTabCtrl::GetCurSel(); }

void CGPTabCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // The base class goes first, so that the focus read next reflects this click.
  CTabCtrl::OnLButtonDown(nFlags, point);
  const int nFocus = GetCurFocus();
  if (nFocus == m_nCurPage || nFocus < 0 || (UINT)nFocus >= m_nPageCount) return;
  ShowPage(m_nCurPage, SW_HIDE);
  m_nCurPage = nFocus;
  ShowPage(m_nCurPage, SW_SHOW);
}
