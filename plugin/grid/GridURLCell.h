// CGridURLCell: a cell whose text may hold a URL, shown in the link colour; a click on the URL opens it.
#pragma once

#include "GridCell.h"

class KORVEL_API CGridURLCell : public CGridCell {
  DECLARE_DYNCREATE(CGridURLCell)

 public:
  CGridURLCell();

  // Whether the text holds, anywhere, one of the URL prefixes.
  static BOOL HasUrl(LPCSTR str);
  // The word under a cell-relative point, when the point is over the text and the word is a URL.
  BOOL OverURL(CPoint& pt, CString& strURL);
  static HCURSOR GetHandCursor();

  void SetAutoLaunchUrl(BOOL bLaunch = TRUE) { m_bLaunchUrl = bLaunch; }
  BOOL GetAutoLaunchUrl() const { return m_bLaunchUrl; }

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  // A URL cell cannot be edited.
  BOOL Edit(int, int, CRect, CPoint, UINT, UINT) override { return FALSE; }
  void OnClick(CPoint PointCellRelative) override;
  BOOL OnSetCursor() override;

 protected:
  COLORREF m_clrUrl;
  BOOL m_bLaunchUrl;
  CRect m_Rect;
};
