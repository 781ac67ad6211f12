// CGPTabCtrl: a tab control whose pages are child dialogs created from their templates; clicking a tab shows its
// page.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include "KorvelExport.h"

const UINT VALMO_TABCTRL_MAXPAGES = 16;

class KORVEL_API CGPTabCtrl : public CTabCtrl {
  DECLARE_DYNAMIC(CGPTabCtrl)

 public:
  CGPTabCtrl();
  ~CGPTabCtrl() override;

  // The title is not copied and the dialog not owned: both must outlive the control. 0 for a 17th page.
  int AddPage(LPCSTR lpszTitle, CDialog* pDialog, UINT nTemplateId);
  // Creates the pages and their tabs and shows page 0; nothing without pages.
  void Show();
  // Places every page over the tab's display area, page 0 shown and the others hidden.
  void SetRect();
  // Shows the page and selects its tab; the page shown before, or -1 for an index out of range.
  int SetCurSel(int nIndex);
  int GetCurSel() const;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  LPCSTR m_pszTitles[VALMO_TABCTRL_MAXPAGES];
  UINT m_nTemplateIds[VALMO_TABCTRL_MAXPAGES];
  CDialog* m_pPages[VALMO_TABCTRL_MAXPAGES];
  UINT m_nPageCount;
  int m_nCurPage;

 private:
  void ShowPage(int nPage, int nShow);
};
