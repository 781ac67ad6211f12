// CGridCellCheck: the check box cell.
#include "GridCellCheck.h"

#include <algorithm>

#include "GridCtrl.h"

// Draws a check box beside a cell's text and lets a click switch it. Draw records the cell's
// rectangle in m_Rect, and the box placement, the hit test and the repaint all work from that
// record, so before the first drawing the rectangle is empty and SetCheck repaints nothing. The
// text rectangle and the cell extent leave room for the box with a margin on either side.
IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)

CGridCellCheck::CGridCellCheck() : m_bChecked(FALSE) { m_Rect.SetRectEmpty(); }

BOOL CGridCellCheck::SetCheck(BOOL bChecked) {
  const BOOL bPrevious = m_bChecked;
  m_bChecked = bChecked;
  if (!m_Rect.IsRectEmpty() && GetGrid() != NULL && ::IsWindow(GetGrid()->GetSafeHwnd()))
    GetGrid()->InvalidateRect(m_Rect);
  return bPrevious;
}

CRect CGridCellCheck::GetCheckPlacement() {
  const int nWidth = ::GetSystemMetrics(SM_CXHSCROLL);
  const int nMargin = (int)GetMargin();
  CRect place = m_Rect;
  place.OffsetRect(nMargin, nMargin);
  place.right = place.left + nWidth;
  place.bottom = place.top + nWidth;
  // With a box of 17 pixels and a margin of 3, a cell 20 high is lower than the 23 needed, so the
  // box starts (20 - 17) / 2 = 1 pixel below the cell's top; its left edge keeps the margin.
  if (m_Rect.Height() < nWidth + 2 * nMargin) {
    place.top = m_Rect.top + (m_Rect.Height() - nWidth) / 2;
    place.bottom = place.top + nWidth;
  }
  return place;
}

BOOL CGridCellCheck::GetTextRect(LPRECT pRect) {
  const BOOL bResult = CGridCell::GetTextRect(pRect);
  if (bResult) {
    const int nWidth = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * (int)GetMargin();
    pRect->left = std::min(pRect->left + nWidth, pRect->right);
  }
  return bResult;
}

CSize CGridCellCheck::GetCellExtent(CDC* pDC) {
  const int nWidth = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * (int)GetMargin();
  CSize size = CGridCell::GetCellExtent(pDC);
  size.cx += nWidth;
  size.cy = std::max<int>(size.cy, nWidth);
  return size;
}

BOOL CGridCellCheck::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  const BOOL bResult = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  // Stored before GetCheckPlacement, which reads it.
  m_Rect = rect;
  CRect box = GetCheckPlacement();
  pDC->DrawFrameControl(box, DFC_BUTTON, DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0));
  return bResult;
}

void CGridCellCheck::OnClick(CPoint PointCellRelative) {
  CGridCtrl* pGrid = GetGrid();
  if (pGrid == NULL) return;
  const CPoint point = PointCellRelative + m_Rect.TopLeft();
  const CCellID cell = pGrid->GetCellFromPoint(point, TRUE);
  if (!pGrid->IsCellEditable(cell) || !GetCheckPlacement().PtInRect(point)) return;
  m_bChecked = !m_bChecked;
  pGrid->InvalidateRect(m_Rect);
}
