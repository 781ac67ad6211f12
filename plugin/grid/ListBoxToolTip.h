// CListBoxToolTip: the pop-up that shows the whole text of a list box item too wide for the list, in the list's
// font; clicks fall through it to the list.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

#define VALMO_LISTBOXTOOLTIP_CLASSNAME "ValmoListBoxToolTip"

class KORVEL_API CListBoxToolTip : public CWnd {
 public:
  CListBoxToolTip();
  ~CListBoxToolTip() override;

  BOOL Create(CListBox* pListBox);
  // Shown (sized to its text, kept inside the work area, not activated) or hidden.
  void Show(BOOL bShow);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  CListBox* m_pListBox;
};
