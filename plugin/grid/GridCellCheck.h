// CGridCellCheck: a cell with a check box left of its text; a click in the box of an editable cell toggles it.
#pragma once

#include "GridCell.h"

class KORVEL_API CGridCellCheck : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCheck)

 public:
  CGridCellCheck();

  // Stores the flag and repaints the box where it was last drawn; the previous flag.
  BOOL SetCheck(BOOL bChecked = TRUE);
  BOOL GetCheck() const { return m_bChecked; }
  // The box: a square of the scroll-bar height at the last drawn rectangle's top left inside the margin, centred
  // vertically in a cell too low for it.
  CRect GetCheckPlacement();

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL GetTextRect(LPRECT pRect) override;
  CSize GetCellExtent(CDC* pDC) override;
  void OnClick(CPoint PointCellRelative) override;

 protected:
  BOOL m_bChecked;
  CRect m_Rect;  // where the cell was last drawn
};
