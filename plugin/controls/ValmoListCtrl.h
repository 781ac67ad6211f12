// CValmoListCtrl: a report-view list control that shows the full text of a clipped cell in a title tip. It is
// attached to a dialog's list view by subclassing.
#pragma once

#include <afxcmn.h>

#include "KorvelExport.h"
#include "ValmoTitleTip.h"

class KORVEL_API CValmoListCtrl : public CListCtrl {
 public:
  CValmoListCtrl();
  ~CValmoListCtrl() override;

  // The row under a client point (the cell's rectangle and, when asked, its column), or -1; only in report view.
  int CellRectFromPoint(CPoint& point, RECT* cellRect, int* column) const;

  CValmoTitleTip m_tipWnd;

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
