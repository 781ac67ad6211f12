// CGPListBox: a list box that shows the whole text of an item too wide for it in the grid's title tip while the
// mouse rests on the item.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"
#include "TitleTip.h"

class KORVEL_API CGPListBox : public CListBox {
  DECLARE_DYNAMIC(CGPListBox)

 public:
  CGPListBox();
  ~CGPListBox() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // 1 when the rectangle is narrower than the client area.
  virtual int IsRectCompletelyVisible(const CRect& rect);
  // The item under the point with its text and the rectangle that text needs; (UINT)-1 for a point outside them.
  virtual UINT OnGetItemInfo(CPoint point, CRect& rectText, CString& strText);

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  CTitleTip m_TitleTip;
  int m_bTitleTipCreated;
};
