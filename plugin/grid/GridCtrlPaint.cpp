// The grid's painting and scrolling: the painting passes and grid lines, the background areas, the visible blocks,
// cell geometry and hit-testing, scroll bars kept in pixels, the scroll messages and the wheel, bringing a cell into
// view, and stretching or fitting rows and columns to their contents. Hidden rows and columns (size 0) take no
// pixels, are not drawn and are never found under a point.
#include <algorithm>
#include <vector>

#include "GridCtrl.h"
#include "MemDC.h"

namespace {

// Windows reports wheel movement in units of 120 to a notch, so OnMouseWheel divides by this to
// get notches.
const int kWheelDelta = 120;
const int kDefaultWheelScrollLines = 3;

}  // namespace

// ============================================== Painting ==============================================

void CGridCtrl::OnPaint() {
  // The paint DC has to be made even when DrawGrid is going to draw nothing: making it validates
  // the update region, and without that Windows would send WM_PAINT again and again.
  CPaintDC dc(this);
  if (m_bDoubleBuffer) {
    CMemDC memDC(&dc);
    DrawGrid(&memDC);
  } else {
    DrawGrid(&dc);
  }
}

// Returning TRUE tells Windows that the background is dealt with. EraseBackground fills it within
// the painting pass instead, so there is no separate blank stage to flicker.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// Fills the areas behind the cells before DrawCellPass draws them. GetVisibleBlock supplies
// visRect, whose right and bottom are where the cells end or the client edge, whichever comes
// first; what lies beyond gets the grid's own background colour.
void CGridCtrl::EraseBackground(CDC* pDC) {
  CRect clipRect;
  if (pDC->GetClipBox(clipRect) == ERROR) return;
  CRect visRect;
  GetVisibleBlock(visRect);
  CBrush cornerBack(GetDefaultCell(TRUE, TRUE)->GetBackClr());
  CBrush fixedRowBack(GetDefaultCell(TRUE, FALSE)->GetBackClr());
  CBrush fixedColBack(GetDefaultCell(FALSE, TRUE)->GetBackClr());
  CBrush textBack(GetDefaultCell(FALSE, FALSE)->GetBackClr());
  CBrush back(GetGridBkColor());
  int nFixedColWidth = GetFixedColumnWidth();
  int nFixedRowHeight = GetFixedRowHeight();

  if (clipRect.left < nFixedColWidth && clipRect.top < nFixedRowHeight)
    pDC->FillRect(CRect(clipRect.left, clipRect.top, nFixedColWidth, nFixedRowHeight), &cornerBack);
  if (clipRect.left < nFixedColWidth && clipRect.top < visRect.bottom)
    pDC->FillRect(CRect(clipRect.left, clipRect.top, nFixedColWidth, visRect.bottom), &fixedColBack);
  if (clipRect.top < nFixedRowHeight && clipRect.right > nFixedColWidth && clipRect.left < visRect.right)
    pDC->FillRect(CRect(nFixedColWidth - 1, clipRect.top, visRect.right, nFixedRowHeight), &fixedRowBack);
  CRect rect;
  if (rect.IntersectRect(visRect, clipRect)) {
    // The fill is held to the right of the fixed columns and below the fixed rows, so it does not
    // cover their backgrounds, which are already painted.
    CRect cellRect(std::max(nFixedColWidth, (int)rect.left), std::max(nFixedRowHeight, (int)rect.top), rect.right,
                   rect.bottom);
    pDC->FillRect(cellRect, &textBack);
  }
  // The space right of the last column is filled over the full clip height. The strip below the
  // last row therefore stops at visRect.right, and the corner where they meet is not filled twice.
  if (visRect.right < clipRect.right)
    pDC->FillRect(CRect(visRect.right, clipRect.top, clipRect.right, clipRect.bottom), &back);
  if (visRect.bottom < clipRect.bottom && clipRect.left < visRect.right)
    pDC->FillRect(CRect(clipRect.left, visRect.bottom, visRect.right, clipRect.bottom), &back);
}

// Draws one rectangular range of cells with its first cell at origin. DrawGrid calls it once for
// each of the four areas. An empty range, such as rows 0 to -1 when there are no fixed rows, draws
// nothing.
void CGridCtrl::DrawCellPass(CDC* pDC, int nFirstRow, int nLastRow, int nFirstCol, int nLastCol, CPoint origin,
                             const CRect& clipRect) {
  CRect rect;
  // The rectangles have inclusive right and bottom edges, so the running edge starts one pixel
  // before the origin. With origin.y 20 and a height of 25, the first row covers 20 to 44 and the
  // next begins at 45.
  rect.bottom = origin.y - 1;
  for (int row = nFirstRow; row <= nLastRow; row++) {
    int nHeight = GetRowHeight(row);
    if (nHeight <= 0) continue;
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + nHeight - 1;
    // Rows run downwards, so once one starts below the clip area the rest do too. A row above the
    // clip area is skipped only after the running edge has moved past it, or later rows would be
    // drawn too high.
    if (rect.top > clipRect.bottom) break;
    if (rect.bottom < clipRect.top) continue;
    rect.right = origin.x - 1;
    for (int col = nFirstCol; col <= nLastCol; col++) {
      int nWidth = GetColumnWidth(col);
      if (nWidth <= 0) continue;
      rect.left = rect.right + 1;
      rect.right = rect.left + nWidth - 1;
      if (rect.left > clipRect.right) break;
      if (rect.right < clipRect.left) continue;
      CGridCellBase* pCell = GetCell(row, col);
      if (pCell == NULL) continue;
      pCell->SetCoords(row, col);
      pCell->Draw(pDC, row, col, rect, FALSE);
    }
  }
}

// Rules the scrolled cells only, not the fixed ones. A line takes the last pixel of its row or
// column: with fixed rows 20 high and a first row of 25, y becomes 45 and the line lies at 44, the
// bottom that DrawCellPass gave the cell.
void CGridCtrl::DrawGridLines(CDC* pDC, const CCellBlock& visible, const CRect& visRect) {
  int nFixedColWidth = GetFixedColumnWidth();
  int nFixedRowHeight = GetFixedRowHeight();
  CPen pen(PS_SOLID, 0, m_crGridLineColour);
  pDC->SelectObject(&pen);
  if (m_nGridLines == GRL_BOTH || m_nGridLines == GRL_VERT) {
    int x = nFixedColWidth;
    for (int col = visible.GetMinCol(); col <= visible.GetMaxCol(); col++) {
      int nWidth = GetColumnWidth(col);
      if (nWidth <= 0) continue;
      x += nWidth;
      pDC->MoveTo(x - 1, nFixedRowHeight);
      // LineTo leaves out its end point, and visRect.bottom is one past the last pixel, so the
      // line ends exactly with the cells.
      pDC->LineTo(x - 1, visRect.bottom);
    }
  }
  if (m_nGridLines == GRL_BOTH || m_nGridLines == GRL_HORZ) {
    int y = nFixedRowHeight;
    for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); row++) {
      int nHeight = GetRowHeight(row);
      if (nHeight <= 0) continue;
      y += nHeight;
      pDC->MoveTo(nFixedColWidth, y - 1);
      pDC->LineTo(visRect.right, y - 1);
    }
  }
  // The local pen must be out of the DC before its destructor deletes it, since a GDI object
  // should not be deleted while selected. The stock pen takes its place, so callers can't rely on
  // their own pen still being selected.
  pDC->SelectStockObject(NULL_PEN);
}

// Paints back to front: backgrounds, the fixed corner, the fixed columns, the fixed rows, the
// scrolled cells, and last the grid lines, which would otherwise be covered by the cells.
void CGridCtrl::DrawGrid(CDC* pDC) {
  if (!m_bAllowDraw) return;
  CRect clipRect;
  if (pDC->GetClipBox(&clipRect) == ERROR) return;
  EraseBackground(pDC);

  int nFixedRowHeight = GetFixedRowHeight();
  int nFixedColWidth = GetFixedColumnWidth();
  CRect visRect;
  // The visible block is worked out once and shared by the passes below, so the fixed rows and
  // columns stay aligned with the scrolled cells.
  CCellBlock visible = GetVisibleBlock(visRect);
  // In virtual mode the hint goes out before the first GetCell of this painting, naming the block
  // about to be read. The block of -1 at the end closes it, so a new return in between must send
  // that too.
  if (m_bVirtualMode) SendCacheHint(visible);

  DrawCellPass(pDC, 0, m_nFixedRows - 1, 0, m_nFixedCols - 1, CPoint(0, 0), clipRect);
  DrawCellPass(pDC, visible.GetMinRow(), visible.GetMaxRow(), 0, m_nFixedCols - 1, CPoint(0, nFixedRowHeight),
               clipRect);
  DrawCellPass(pDC, 0, m_nFixedRows - 1, visible.GetMinCol(), visible.GetMaxCol(), CPoint(nFixedColWidth, 0), clipRect);
  DrawCellPass(pDC, visible.GetMinRow(), visible.GetMaxRow(), visible.GetMinCol(), visible.GetMaxCol(),
               CPoint(nFixedColWidth, nFixedRowHeight), clipRect);
  DrawGridLines(pDC, visible, visRect);

  if (m_bVirtualMode) SendCacheHint(CCellBlock(-1, -1, -1, -1));
}

// Draws one cell at once, without waiting for WM_PAINT. A caller may pass a DC to share over
// several cells; with NULL the method gets one and releases it itself. FALSE also means that the
// cell is out of view or drawing is switched off.
BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC) {
  if (!m_bAllowDraw || !IsCellVisible(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, rect)) return FALSE;
  BOOL bMustReleaseDC = FALSE;
  if (pDC == NULL) {
    pDC = GetDC();
    if (pDC == NULL) {
      // Without a DC the cell can't be drawn now, so it is left to the next WM_PAINT, and that
      // counts as success.
      InvalidateRect(rect, TRUE);
      return TRUE;
    }
    bMustReleaseDC = TRUE;
  }
  BOOL bResult = TRUE;
  CGridCellBase* pCell = GetCell(nRow, nCol);
  if (pCell != NULL) bResult = pCell->Draw(pDC, nRow, nCol, rect, TRUE);
  // The cell's rectangle includes the pixels that carry its grid lines, so drawing the cell can
  // paint over them and they are put back here. As in DrawGridLines, fixed cells have none.
  if (!IsCellFixed(nRow, nCol)) {
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (m_nGridLines == GRL_BOTH || m_nGridLines == GRL_HORZ) {
      pDC->MoveTo(rect.left, rect.bottom);
      // One is added because LineTo stops short of its end point; the line then covers the cell's
      // last pixel as well.
      pDC->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_nGridLines == GRL_BOTH || m_nGridLines == GRL_VERT) {
      pDC->MoveTo(rect.right, rect.top);
      pDC->LineTo(rect.right, rect.bottom + 1);
    }
    pDC->SelectObject(pOldPen);
  }
  if (bMustReleaseDC) ReleaseDC(pDC);
  return bResult;
}

BOOL CGridCtrl::RedrawRow(int row) {
  BOOL bResult = TRUE;
  CDC* pDC = GetDC();
  // RedrawCell stands first in the condition on purpose: with bResult first, one failure would
  // stop the remaining cells from being drawn. Cells out of view return FALSE, so a row wider than
  // the window gives FALSE as a whole.
  for (int col = 0; col < m_nCols; col++) bResult = RedrawCell(row, col, pDC) && bResult;
  if (pDC != NULL) ReleaseDC(pDC);
  return bResult;
}

BOOL CGridCtrl::RedrawColumn(int col) {
  BOOL bResult = TRUE;
  CDC* pDC = GetDC();
  // The same order as in RedrawRow, so that a cell that fails does not end the drawing of those
  // after it.
  for (int row = 0; row < m_nRows; row++) bResult = RedrawCell(row, col, pDC) && bResult;
  if (pDC != NULL) ReleaseDC(pDC);
  return bResult;
}

BOOL CGridCtrl::InvalidateCell(int nRow, int nCol) {
  if (!::IsWindow(m_hWnd) || !m_bAllowDraw || !IsValidCell(nRow, nCol) || !IsCellVisible(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, rect)) return FALSE;
  // GetCellRect gives inclusive edges, while InvalidateRect leaves out right and bottom. A cell 50
  // wide at x 100 has right 149 and needs 150 here, or its grid line would not be repainted.
  rect.right++;
  rect.bottom++;
  InvalidateRect(rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::InvalidateBlock(const CCellBlock& block) {
  if (!::IsWindow(m_hWnd) || !m_bAllowDraw) return FALSE;
  // Cutting the block down to the visible one keeps GetBlockRect from adding up sizes far outside
  // the window. The visible block starts at the top-left scrolled cell, so fixed cells are not
  // part of it.
  CCellBlock visibleBlock = block.Intersect(GetVisibleBlock());
  CRect rect;
  if (!GetBlockRect(visibleBlock, rect)) return FALSE;
  rect.right++;
  rect.bottom++;
  InvalidateRect(rect, TRUE);
  return TRUE;
}

void CGridCtrl::Refresh() {
  if (::IsWindow(m_hWnd) && m_bAllowDraw) Invalidate();
}

void CGridCtrl::AllowDraw(BOOL bAllow, BOOL bResetScrollbars) {
  if (bAllow && !m_bAllowDraw) {
    // The flag must be set before Refresh, which does nothing while drawing is off. Drawing that
    // was already on causes no extra repaint.
    m_bAllowDraw = TRUE;
    Refresh();
  }
  m_bAllowDraw = bAllow;
  if (bResetScrollbars) UpdateScrollBars();
}

// ============================================ Scroll bars ============================================

void CGridCtrl::UpdateScrollBars() {
  // Both stored positions are dropped before any early return, so sizes changed while drawing is
  // off or the window is empty are not later answered from old values. A row of -1 makes
  // GetTopLeftCell work the cell out again.
  m_idTopLeftCell.row = -1;
  ForgetRowPositions();
  if (!m_bAllowDraw || !::IsWindow(m_hWnd)) return;
  CRect rect;
  GetClientRect(rect);
  if (rect.IsRectEmpty()) return;
  // The area without bars.
  if (m_nBarState & 2) rect.right += ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXBORDER);
  // The client rectangle excludes the bars now shown, so their space is added back and the need
  // for each is decided afresh. In m_nBarState, bit 1 stands for the horizontal bar and bit 2 for
  // the vertical.
  if (m_nBarState & 1) rect.bottom += ::GetSystemMetrics(SM_CYHSCROLL) + ::GetSystemMetrics(SM_CYBORDER);
  rect.left += GetFixedColumnWidth();
  rect.top += GetFixedRowHeight();
  // The fixed cells fill the window and leave no room to scroll in.
  if (rect.left >= rect.right || rect.top >= rect.bottom) {
    ShowScrollBarState(SB_BOTH, FALSE);
    return;
  }

  CRect visibleRect(rect);
  CRect virtualRect(0, 0, GetTotalWidth() - GetFixedColumnWidth(), GetTotalHeight() - GetFixedRowHeight());
  // One bar can make the other necessary. With a free area of 200 by 100, cells of 190 by 120 and
  // bars 17 thick, the vertical bar leaves 183 of width, less than 190, so the horizontal bar is
  // needed too. Height is tested again below, after the horizontal bar has taken its share.
  if (visibleRect.Height() < virtualRect.Height()) visibleRect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
  if (visibleRect.Width() < virtualRect.Width()) visibleRect.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);

  if (visibleRect.Height() < virtualRect.Height()) {
    ShowScrollBarState(SB_VERT, TRUE);
    // The range runs from 0 to the maximum inclusive, hence one less than the height in pixels.
    m_nVScrollMax = virtualRect.Height() - 1;
  } else {
    ShowScrollBarState(SB_VERT, FALSE);
    m_nVScrollMax = 0;
  }
  if (visibleRect.Width() < virtualRect.Width()) {
    ShowScrollBarState(SB_HORZ, TRUE);
    m_nHScrollMax = virtualRect.Width() - 1;
  } else {
    ShowScrollBarState(SB_HORZ, FALSE);
    m_nHScrollMax = 0;
  }

  SCROLLINFO si;
  si.cbSize = sizeof(SCROLLINFO);
  // The position is not in the mask, so the bar keeps its place, except that SetScrollInfo pulls
  // it back if it lies outside the new range.
  si.fMask = SIF_PAGE | SIF_RANGE;
  si.nPage = m_nHScrollMax > 0 ? visibleRect.Width() : 0;
  si.nMin = 0;
  si.nMax = m_nHScrollMax;
  SetScrollInfo(SB_HORZ, &si, TRUE);
  si.fMask |= SIF_DISABLENOSCROLL;
  si.nPage = m_nVScrollMax > 0 ? visibleRect.Height() : 0;
  si.nMax = m_nVScrollMax;
  SetScrollInfo(SB_VERT, &si, TRUE);
}

void CGridCtrl::ShowScrollBarState(int nBar, BOOL bShow) {
  // Reduced to 0 or 1 because it is compared with a truth value below; another nonzero BOOL would
  // look like a change of state.
  bShow = bShow != 0;
  if ((nBar == SB_HORZ || nBar == SB_BOTH) && bShow != ((m_nBarState & 1) != 0)) {
    ShowScrollBar(SB_HORZ, bShow);
    // The stored bits must follow the real bars: UpdateScrollBars uses them to add back the bars'
    // space, and ScrollCellIntoView to tell whether an axis can scroll. Bars should therefore be
    // shown and hidden through this method.
    m_nBarState = bShow ? (m_nBarState | 1) : (m_nBarState & ~1);
  }
  if ((nBar == SB_VERT || nBar == SB_BOTH) && bShow != ((m_nBarState & 2) != 0)) {
    ShowScrollBar(SB_VERT, bShow);
    m_nBarState = bShow ? (m_nBarState | 2) : (m_nBarState & ~2);
  }
}

// With bGetTrackPos it gives the place of a thumb still being dragged, otherwise the settled
// position. Both come from the bar in full 32 bits, and 0 is returned if the bar can't answer.
int CGridCtrl::GetScrollPosition(int nBar, BOOL bGetTrackPos) {
  SCROLLINFO si;
  si.cbSize = sizeof(SCROLLINFO);
  if (bGetTrackPos) {
    if (GetScrollInfo(nBar, &si, SIF_TRACKPOS)) return si.nTrackPos;
  } else if (GetScrollInfo(nBar, &si, SIF_POS)) {
    return si.nPos;
  }
  return 0;
}

int CGridCtrl::SetScrollPosition(int nBar, int nPos, BOOL bRedraw) {
  // The stored top-left cell belongs to the old position. Moving the bar without clearing it would
  // leave painting and hit-testing on the old cells.
  m_idTopLeftCell.row = -1;
  SCROLLINFO si;
  si.cbSize = sizeof(SCROLLINFO);
  si.fMask = SIF_POS;
  si.nPos = nPos;
  return SetScrollInfo(nBar, &si, bRedraw);
}

// =========================================== Visible blocks ===========================================

CCellID CGridCtrl::GetTopLeftCell(BOOL bForceRecalculation) {
  // The answer is kept until SetScrollPosition or UpdateScrollBars clears it, or the caller forces
  // a new one. Painting, geometry and hit-testing ask for it often, so this saves adding up
  // columns each time.
  if (m_idTopLeftCell.IsValid() && !bForceRecalculation) return m_idTopLeftCell;
  int nVertScroll = GetScrollPos(SB_VERT);
  int nHorzScroll = GetScrollPos(SB_HORZ);
  // The view begins at a whole column: one that the position cuts through counts as scrolled away.
  // With widths of 50 each, position 50 gives the second scrolled column and position 60 the
  // third.
  m_idTopLeftCell.col = m_nFixedCols;
  for (int nRight = 0; nRight < nHorzScroll && m_idTopLeftCell.col < m_nCols - 1;)
    nRight += GetColumnWidth(m_idTopLeftCell.col++);
  m_idTopLeftCell.row = TopRowAt(nVertScroll);
  return m_idTopLeftCell;
}

// The walk starts from the row found last time, up or down, so a small scroll in a long grid adds
// up few heights. With rows of 20 and the fourth scrolled row remembered at 60, position 30 steps
// back once, to the third at 40. The remembered offset is the sum of the heights above that row,
// so code that changes a row height must call ForgetRowPositions.
int CGridCtrl::TopRowAt(int nScrollPos) {
  // The first row whose top reaches the position, or the last row.
  if (m_nKnownTopRow < m_nFixedRows || m_nKnownTopRow >= std::max(m_nRows, m_nFixedRows + 1)) {
    // The remembered row is no longer a scrolled row of this grid, for instance after rows were
    // removed or the number of fixed rows changed, so the walk begins again at the first scrolled
    // row.
    m_nKnownTopRow = m_nFixedRows;
    m_nKnownTopRowPos = 0;
  }
  int row = m_nKnownTopRow, top = m_nKnownTopRowPos;
  while (row > m_nFixedRows && top - GetRowHeight(row - 1) >= nScrollPos) top -= GetRowHeight(--row);
  while (top < nScrollPos && row < m_nRows - 1) top += GetRowHeight(row++);
  m_nKnownTopRow = row;
  m_nKnownTopRowPos = top;
  return row;
}

namespace {

// The last of the tracks from nFirst whose running edge, from nStart, reaches nLimit (the edge is then nLimit), or
// the last track (the edge then the sum).
int lastReached(int nFirst, int nCount, int nStart, int nLimit, int& nEdge, int (*size)(const CGridCtrl*, int),
                const CGridCtrl* pGrid) {
  // From edge 20 with limit 100 and sizes of 30, the edge runs 50, 80, 110: the third track is
  // returned and the edge is set to 100.
  nEdge = nStart;
  int i = nFirst;
  for (; i < nCount; i++) {
    nEdge += size(pGrid, i);
    if (nEdge >= nLimit) {
      nEdge = nLimit;
      break;
    }
  }
  // When the tracks run out, i equals nCount and is brought back to the last one. If there were
  // none from nFirst on, the result is below nFirst, which the drawing loops take as an empty
  // range.
  return std::min(i, nCount - 1);
}

// Plain functions, so that lastReached and trackAt can serve rows and columns alike through one
// pointer type.
int rowHeightOf(const CGridCtrl* pGrid, int row) { return pGrid->GetRowHeight(row); }
int columnWidthOf(const CGridCtrl* pGrid, int col) { return pGrid->GetColumnWidth(col); }

}  // namespace

// The last row and column of the block may be cut off by the window edge; GetFullyVisibleBlock
// leaves such ones out. The rectangle starts at 0,0 and so takes in the fixed cells, though the
// block does not. Its right and bottom are one past the last pixel, unlike those of GetCellRect.
CCellBlock CGridCtrl::GetVisibleBlock(LPRECT pRect, BOOL bForceRecalculation) {
  CRect rect;
  GetClientRect(rect);
  CCellID idTopLeft = GetTopLeftCell(bForceRecalculation);
  int bottom, right;
  int maxVisibleRow = lastReached(idTopLeft.row, m_nRows, GetFixedRowHeight(), rect.bottom, bottom, rowHeightOf, this);
  int maxVisibleCol =
      lastReached(idTopLeft.col, m_nCols, GetFixedColumnWidth(), rect.right, right, columnWidthOf, this);
  if (pRect != NULL) {
    pRect->left = pRect->top = 0;
    pRect->right = right;
    pRect->bottom = bottom;
  }
  return CCellBlock(idTopLeft.row, idTopLeft.col, maxVisibleRow, maxVisibleCol);
}

// The fixed columns beside the scrolled rows now in view: the rows come from the scroll position,
// the columns always start at 0.
CCellBlock CGridCtrl::GetVisibleFixedBlock(LPRECT pRect, BOOL bForceRecalculation) {
  CRect rect;
  GetClientRect(rect);
  CCellID idTopLeft = GetTopLeftCell(bForceRecalculation);
  int bottom, right;
  int maxVisibleRow = lastReached(idTopLeft.row, m_nRows, GetFixedRowHeight(), rect.bottom, bottom, rowHeightOf, this);
  int maxVisibleCol = lastReached(0, m_nFixedCols, 0, rect.right, right, columnWidthOf, this);
  if (pRect != NULL) {
    pRect->left = pRect->top = 0;
    pRect->right = right;
    pRect->bottom = bottom;
  }
  return CCellBlock(idTopLeft.row, 0, maxVisibleRow, maxVisibleCol);
}

CCellBlock CGridCtrl::GetFullyVisibleBlock(BOOL bForceRecalculation) {
  CRect rect;
  GetClientRect(rect);
  CCellID idTopLeft = GetTopLeftCell(bForceRecalculation);
  int bottom = GetFixedRowHeight();
  int row = idTopLeft.row;
  for (; row < m_nRows; row++) {
    bottom += GetRowHeight(row);
    // The edge is deliberately not cut to the window here, so that the test below can tell an
    // exact fit from an overhang. In a window 100 high, starting at 20, rows of 40 end at 100 and
    // the second is kept; rows of 30 reach 110 and the third is dropped.
    if (bottom >= rect.bottom) break;
  }
  int maxVisibleRow = std::min(row, m_nRows - 1);
  if (bottom > rect.bottom && maxVisibleRow > 0) maxVisibleRow--;
  int right = GetFixedColumnWidth();
  int col = idTopLeft.col;
  for (; col < m_nCols; col++) {
    right += GetColumnWidth(col);
    if (right >= rect.right) break;
  }
  int maxVisibleCol = std::min(col, m_nCols - 1);
  if (right > rect.right && maxVisibleCol > 0) maxVisibleCol--;
  return CCellBlock(idTopLeft.row, idTopLeft.col, maxVisibleRow, maxVisibleCol);
}

// ======================================== Geometry and hit-testing ========================================

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p) {
  if (!IsValidCell(nRow, nCol)) return FALSE;
  CCellID idTopLeft;
  // Only a scrolled row or column depends on the scroll position, so a cell in the fixed corner is
  // placed without asking for it.
  if (nCol >= m_nFixedCols || nRow >= m_nFixedRows) idTopLeft = GetTopLeftCell();

  if (nCol < m_nFixedCols) {
    p->x = 0;
    for (int i = 0; i < nCol; i++) p->x += GetColumnWidth(i);
  } else {
    // A column scrolled off to the left lies left of the fixed columns.
    p->x = GetFixedColumnWidth();
    for (int i = idTopLeft.col; i < nCol; i++) p->x += GetColumnWidth(i);
    for (int i = nCol; i < idTopLeft.col; i++) p->x -= GetColumnWidth(i);
  }
  if (nRow < m_nFixedRows) {
    p->y = 0;
    for (int i = 0; i < nRow; i++) p->y += GetRowHeight(i);
  } else {
    p->y = GetFixedRowHeight();
    // At most one of these loops runs. With fixed rows 20 high, rows of 25 and row 5 at the top,
    // row 3 lies at 20 - 50 = -30, so callers that need the cell on screen must check
    // IsCellVisible as well.
    for (int i = idTopLeft.row; i < nRow; i++) p->y += GetRowHeight(i);
    for (int i = nRow; i < idTopLeft.row; i++) p->y -= GetRowHeight(i);
  }
  return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) {
  CPoint cellOrigin;
  if (!GetCellOrigin(nRow, nCol, &cellOrigin)) return FALSE;
  pRect->left = cellOrigin.x;
  pRect->top = cellOrigin.y;
  // Right and bottom are the cell's last pixels, not one past them; callers add 1 before giving
  // the rectangle to Windows. A hidden column gives a right edge one less than its left.
  pRect->right = cellOrigin.x + GetColumnWidth(nCol) - 1;
  pRect->bottom = cellOrigin.y + GetRowHeight(nRow) - 1;
  return TRUE;
}

// Measures from the corner of the first cell to the end of the last, and fails if either is not a
// valid cell, as with a block of -1.
BOOL CGridCtrl::GetBlockRect(const CCellBlock& block, LPRECT pRect) {
  CPoint minOrigin, maxOrigin;
  if (!GetCellOrigin(block.GetMinRow(), block.GetMinCol(), &minOrigin)) return FALSE;
  if (!GetCellOrigin(block.GetMaxRow(), block.GetMaxCol(), &maxOrigin)) return FALSE;
  pRect->left = minOrigin.x;
  pRect->top = minOrigin.y;
  pRect->right = maxOrigin.x + GetColumnWidth(block.GetMaxCol()) - 1;
  pRect->bottom = maxOrigin.y + GetRowHeight(block.GetMaxRow()) - 1;
  return TRUE;
}

BOOL CGridCtrl::GetTextRect(int nRow, int nCol, LPRECT pRect) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  if (pCell == NULL || !GetCellRect(nRow, nCol, pRect)) return FALSE;
  return pCell->GetTextRect(pRect);
}

CSize CGridCtrl::GetCellTextExtent(int nRow, int nCol, LPCSTR str) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? CSize(0, 0) : pCell->GetTextExtent(str);
}

CPoint CGridCtrl::GetPointInCell(int nRow, int nCol, CPoint point) {
  CPoint pointOrigin;
  if (!GetCellOrigin(nRow, nCol, &pointOrigin)) return CPoint(0, 0);
  point.Offset(-pointOrigin.x, -pointOrigin.y);
  return point;
}

namespace {

// The track whose running far edge, from nStart, first passes nPos; -1 when the tracks run out. A track of size 0
// never passes, so a hidden row or column is never the one under a point.
int trackAt(int nPos, int nStart, int nFirst, int nEnd, int (*size)(const CGridCtrl*, int), const CGridCtrl* pGrid) {
  // A point on a boundary belongs to the next track. From 20 with sizes 30, 0 and 40, position 49
  // finds the first; position 50 passes neither the first edge nor the hidden track's, both at 50,
  // and finds the third.
  int nEdge = nStart;
  for (int i = nFirst; i < nEnd; i++) {
    nEdge += size(pGrid, i);
    if (nEdge > nPos) return i;
  }
  return -1;
}

}  // namespace

// Row and column are found separately, and each is -1 where the point hits none, so a point below
// the last row may still have a valid column. Without bAllowFixedCellCheck, points over the fixed
// cells count as outside.
CCellID CGridCtrl::GetCellFromPoint(CPoint point, BOOL bAllowFixedCellCheck) {
  CCellID cellID;
  CCellID idTopLeft = GetTopLeftCell();
  if (!bAllowFixedCellCheck && !IsValidCell(idTopLeft)) return cellID;

  int nFixedColWidth = GetFixedColumnWidth();
  if (point.x < 0 || (!bAllowFixedCellCheck && point.x < nFixedColWidth))
    cellID.col = -1;
  else if (point.x < nFixedColWidth)
    cellID.col = trackAt(point.x, 0, 0, m_nFixedCols, columnWidthOf, this);
  else
    cellID.col = trackAt(point.x, nFixedColWidth, idTopLeft.col, m_nCols, columnWidthOf, this);

  int nFixedRowHeight = GetFixedRowHeight();
  if (point.y < 0 || (!bAllowFixedCellCheck && point.y < nFixedRowHeight)) {
    cellID.row = -1;
  } else if (point.y < nFixedRowHeight) {
    cellID.row = trackAt(point.y, 0, 0, m_nFixedRows, rowHeightOf, this);
  } else {
    // Past the fixed rows the counting starts at the top row in view, not at the first scrolled
    // row, which may be far above the window.
    cellID.row = trackAt(point.y, nFixedRowHeight, idTopLeft.row, m_nRows, rowHeightOf, this);
  }
  return cellID;
}

// A cell counts as visible when any part of it can be: the edge is tested before the cell's own
// size is added. An index of -1 leaves that direction out, so a row or a column can be asked about
// alone.
BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) {
  if (!::IsWindow(m_hWnd)) return FALSE;
  CRect rect;
  GetClientRect(rect);
  CCellID topLeft;
  if (nCol >= m_nFixedCols || nRow >= m_nFixedRows) {
    topLeft = GetTopLeftCell();
    if (nCol >= m_nFixedCols && nCol < topLeft.col) return FALSE;
    if (nRow >= m_nFixedRows && nRow < topLeft.row) return FALSE;
  }

  int x = nCol < m_nFixedCols ? 0 : GetFixedColumnWidth();
  for (int i = nCol < m_nFixedCols ? 0 : topLeft.col; i <= nCol; i++) {
    if (x >= rect.right) return FALSE;
    x += GetColumnWidth(i);
  }
  if (nRow < 0) return TRUE;
  int y = nRow < m_nFixedRows ? 0 : GetFixedRowHeight();
  for (int i = nRow < m_nFixedRows ? 0 : topLeft.row; i <= nRow; i++) {
    if (y >= rect.bottom) return FALSE;
    y += GetRowHeight(i);
  }
  return TRUE;
}

void CGridCtrl::ScrollCellIntoView(int nRow, int nCol) {
  if (!m_bAllowDraw || !IsValidCell(nRow, nCol)) return;
  // OnScroll ends a cell edit, which can move the focus, so the window that has it now gets it
  // back at the end if it still exists.
  HWND hFocus = ::GetFocus();
  // The block is taken once, before any scrolling, and the loops count their steps from it.
  // SendMessage finishes each step before the next, so the position is up to date for the checks
  // further down.
  CCellBlock visibleCells = GetVisibleBlock();

  // Fixed columns do not scroll sideways, so for them no step is needed. Hidden columns are not
  // counted, because one line step already passes over them.
  if (nCol >= m_nFixedCols) {
    for (int col = visibleCells.GetMaxCol() + 1; col <= nCol; col++)
      if (GetColumnWidth(col) > 0) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int col = visibleCells.GetMinCol() - 1; col >= nCol; col--)
      if (GetColumnWidth(col) > 0) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
  }
  if (nRow >= m_nFixedRows) {
    for (int row = visibleCells.GetMaxRow() + 1; row <= nRow; row++)
      if (GetRowHeight(row) > 0) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int row = visibleCells.GetMinRow() - 1; row >= nRow; row--)
      if (GetRowHeight(row) > 0) SendMessage(WM_VSCROLL, SB_LINEUP, 0);
  }

  // A cell partly past the right or bottom edge: one more step while that moves anything.
  CRect rectWindow;
  // These loops end in three ways: the cell fits, it has reached the fixed cells and is simply
  // larger than the window, or the bar no longer moves. Without the last check, a cell at the end
  // of the range could keep the loop going forever.
  GetClientRect(rectWindow);
  CRect rectCell;
  while (GetCellRect(nRow, nCol, rectCell) && rectCell.right > rectWindow.right &&
         rectCell.left > GetFixedColumnWidth() && (m_nBarState & 1)) {
    int nPos = GetScrollPos(SB_HORZ);
    SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    if (GetScrollPos(SB_HORZ) == nPos) break;
  }
  while (GetCellRect(nRow, nCol, rectCell) && rectCell.bottom > rectWindow.bottom &&
         rectCell.top > GetFixedRowHeight() && (m_nBarState & 2)) {
    int nPos = GetScrollPos(SB_VERT);
    SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    if (GetScrollPos(SB_VERT) == nPos) break;
  }
  if (hFocus != NULL && ::IsWindow(hFocus)) ::SetFocus(hFocus);
}

// ============================================== Scrolling ==============================================

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*) { OnScroll(nSBCode, FALSE); }

// The position in the message is ignored, as it holds only 16 bits and a bar in pixels can go
// beyond that. OnScroll asks the bar itself.
void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*) { OnScroll(nSBCode, TRUE); }

// The highest position the bar can take. With 1000 pixels of rows and a page of 300, the maximum
// is 999 and the limit 999 - 299 = 700, where the last row ends at the window's bottom.
int CGridCtrl::GetScrollLimit(int nBar) {
  SCROLLINFO si;
  si.cbSize = sizeof(SCROLLINFO);
  if (!GetScrollInfo(nBar, &si, SIF_RANGE | SIF_PAGE)) return 0;
  return std::max(si.nMax - std::max((int)si.nPage - 1, 0), si.nMin);
}

// One step is the size of the top row or left column, so the next one comes to the top: position
// 120 with a row of 25 gives 145. If that track is hidden, the next shown one sets the step; if
// none is left, the position stays.
int CGridCtrl::ScrollLineDown(int nPos, const CCellID& topLeft, BOOL bVertical) {
  int nCount = bVertical ? m_nRows : m_nCols;
  int i = bVertical ? topLeft.row : topLeft.col;
  int nSize = bVertical ? GetRowHeight(i) : GetColumnWidth(i);
  while (nSize < 1 && i < nCount - 1) nSize = bVertical ? GetRowHeight(++i) : GetColumnWidth(++i);
  return nPos + std::max(nSize, 0);
}

// Steps back by the nearest shown row or column before the top-left cell. The caller must make
// sure that a scrolled one exists there, or the index would fall among the fixed ones or below 0.
int CGridCtrl::ScrollLineUp(int nPos, const CCellID& topLeft, BOOL bVertical) {
  int nFirst = bVertical ? m_nFixedRows : m_nFixedCols;
  int i = (bVertical ? topLeft.row : topLeft.col) - 1;
  int nSize = bVertical ? GetRowHeight(i) : GetColumnWidth(i);
  while (nSize < 1 && i > nFirst) nSize = bVertical ? GetRowHeight(--i) : GetColumnWidth(--i);
  return std::max(nPos - std::max(nSize, 0), 0);
}

// Handles both bars, with bVertical choosing the axis. Each case moves the bar through
// SetScrollPosition, which also drops the stored top-left cell, and then says whether the scrolled
// area needs repainting.
void CGridCtrl::OnScroll(UINT nSBCode, BOOL bVertical) {
  EndCellEdit();
  m_TitleTip.Hide();
  int nBar = bVertical ? SB_VERT : SB_HORZ;
  int scrollPos = GetScrollPosition(nBar);
  // A copy from before the move: the thumb case compares it with the new top-left cell.
  CCellID idTopLeft = GetTopLeftCell();
  CRect rect;
  GetClientRect(rect);
  if (nSBCode > SB_ENDSCROLL) return;

  // The bar stops a page before its maximum: a step from there moves and repaints nothing.
  int nMax = std::min(bVertical ? m_nVScrollMax : m_nHScrollMax, GetScrollLimit(nBar));
  int nFixed = bVertical ? GetFixedRowHeight() : GetFixedColumnWidth();
  int nFirstScrolled = bVertical ? m_nFixedRows : m_nFixedCols;
  int nTopLeft = bVertical ? idTopLeft.row : idTopLeft.col;
  int nPage = (bVertical ? rect.Height() : rect.Width()) - nFixed;
  // The scrolled area: below the fixed rows or right of the fixed columns.
  CRect scrolledRect(rect);
  // Only what stands still on this axis is left out. Vertical scrolling also moves the rows of the
  // fixed columns, so those are repainted as well.
  if (bVertical)
    scrolledRect.top = nFixed;
  else
    scrolledRect.left = nFixed;

  BOOL bRepaint = FALSE;
  switch (nSBCode) {
    case SB_LINEDOWN:
      if (scrollPos < nMax) {
        SetScrollPosition(nBar, ScrollLineDown(scrollPos, idTopLeft, bVertical));
        // The bar holds the new position within its limit, and the step can be 0 if the rows left
        // are hidden, so the bar is asked whether it moved at all.
        bRepaint = GetScrollPosition(nBar) != scrollPos;
      }
      break;
    case SB_LINEUP:
      // The second condition is what ScrollLineUp relies on: there must be a scrolled row or
      // column before the top-left one.
      if (scrollPos > 0 && nTopLeft > nFirstScrolled) {
        SetScrollPosition(nBar, ScrollLineUp(scrollPos, idTopLeft, bVertical));
        bRepaint = TRUE;
      }
      break;
    case SB_PAGEDOWN:
      if (scrollPos < nMax) {
        // A page is the window without its fixed cells, so 320 pixels with 20 fixed give steps of
        // 300. Where the fixed cells fill the window the page would be 0 or less, and the step is
        // at least 1.
        SetScrollPosition(nBar, std::min(nMax, scrollPos + std::max(nPage, 1)));
        bRepaint = TRUE;
      }
      break;
    case SB_PAGEUP:
      if (scrollPos > 0) {
        SetScrollPosition(nBar, std::max(0, scrollPos - std::max(nPage, 1)));
        bRepaint = TRUE;
      }
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SetScrollPosition(nBar, GetScrollPosition(nBar, TRUE));
      CCellID newTopLeft = GetTopLeftCell(TRUE);
      // The view begins at whole cells, so dragging the thumb within one row changes nothing on
      // screen and is not repainted.
      bRepaint = newTopLeft != idTopLeft;
      break;
    }
    case SB_TOP:
      if (scrollPos > 0) {
        SetScrollPosition(nBar, 0);
        Invalidate();
      }
      return;
    case SB_BOTTOM:
      if (scrollPos < nMax) {
        SetScrollPosition(nBar, nMax);
        Invalidate();
      }
      return;
    default:
      return;
  }
  if (bRepaint) InvalidateRect(scrolledRect, TRUE);
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy) {
  // The handling below may resize the window again.
  static BOOL bAlreadyInsideThisProcedure = FALSE;
  if (bAlreadyInsideThisProcedure || !::IsWindow(m_hWnd)) return;
  // A return added below must clear this flag first, or later size messages would be ignored.
  bAlreadyInsideThisProcedure = TRUE;
  RegisterDropTarget();
  EndCellEdit();
  CWnd::OnSize(nType, cx, cy);
  // The bars are worked out after the base class has handled the new size, from the client area as
  // it now stands.
  UpdateScrollBars();
  bAlreadyInsideThisProcedure = FALSE;
}

// A positive delta means the wheel was turned away from the user and scrolls up. The steps are
// posted as ordinary scroll messages, so they follow the same path as clicks on the bar.
BOOL CGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (m_nRowsPerWheelNotch == -1) {
    int nPagesScrolled = zDelta / kWheelDelta;
    for (int i = 0; i < nPagesScrolled; i++) PostMessage(WM_VSCROLL, SB_PAGEUP, 0);
    for (int i = 0; i < -nPagesScrolled; i++) PostMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  } else {
    // Multiplying before dividing keeps part notches from wheels with fine steps: a delta of 40 at
    // 3 rows a notch gives 1 row, where dividing first would give 0. A full notch gives 3, and
    // -240 gives 6 rows down.
    int nRowsScrolled = zDelta * m_nRowsPerWheelNotch / kWheelDelta;
    for (int i = 0; i < nRowsScrolled; i++) PostMessage(WM_VSCROLL, SB_LINEUP, 0);
    for (int i = 0; i < -nRowsScrolled; i++) PostMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  }
  return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

int CGridCtrl::ReadWheelScrollLines() {
  UINT nScrollLines = kDefaultWheelScrollLines;
  // Windows reports "one page per notch" as the largest UINT, which this cast turns into -1, the
  // value OnMouseWheel tests for.
  if (::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nScrollLines, 0)) return (int)nScrollLines;
  // Where the system cannot answer, the setting as the control panel keeps it.
  nScrollLines = kDefaultWheelScrollLines;
  HKEY hKey;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &hKey) == ERROR_SUCCESS) {
    char szData[128];
    DWORD dwKeyDataType;
    DWORD dwDataBufSize = sizeof szData;
    if (::RegQueryValueEx(hKey, "WheelScrollLines", NULL, &dwKeyDataType, (LPBYTE)szData, &dwDataBufSize) ==
        ERROR_SUCCESS)
      nScrollLines = (UINT)strtoul(szData, NULL, 10);
    ::RegCloseKey(hKey);
  }
  return (int)nScrollLines;
}

// ============================================ Stretching ============================================

void CGridCtrl::StretchTracks(BOOL bRows, BOOL bIncludeFixed) {
  int nCount = bRows ? m_nRows : m_nCols;
  int nFixed = bRows ? m_nFixedRows : m_nFixedCols;
  // With the fixed tracks included one track of any kind is enough; without them there must be at
  // least one scrolled one.
  if (bIncludeFixed ? nCount == 0 : nCount <= nFixed) return;
  // The bar goes first, so that the client area measured below includes the space it took.
  // UpdateScrollBars brings it back if it is still needed.
  ShowScrollBarState(bRows ? SB_VERT : SB_HORZ, FALSE);
  int nFirst = bIncludeFixed ? 0 : nFixed;
  auto size = [&](int i) { return bRows ? GetRowHeight(i) : GetColumnWidth(i); };
  // A size below 0 is refused and the track keeps the one it had, which can happen when many
  // tracks are squeezed into a small window. Column widths are kept by storage column, so the
  // index has to be translated; row heights are not.
  auto setSize = [&](int i, int n) {
    if (n < 0) return;
    if (bRows)
      m_arRowHeights[i] = n;
    else
      m_arColWidths[GetStorageColumn(i)] = n;
  };
  ForgetRowPositions();
  int nShown = 0;
  for (int i = nFirst; i < nCount; i++)
    if (size(i) > 0) nShown++;
  if (nShown == 0) return;

  CRect rect;
  GetClientRect(rect);
  // The total covers the fixed and the scrolled tracks in either case; bIncludeFixed only decides
  // which of them share the difference. It is negative when the contents are larger than the
  // window.
  int nDifference = (bRows ? rect.Height() - GetTotalHeight() : rect.Width() - GetTotalWidth());
  int nAdjustment = nDifference / nShown;
  for (int i = nFirst; i < nCount; i++)
    if (size(i) > 0) setSize(i, size(i) + nAdjustment);
  // The remainder a pixel each to the first places; a hidden track uses up its place.
  int nLeftOver = (nDifference > 0 ? nDifference : -nDifference) % nShown;
  int nStep = nDifference > 0 ? 1 : -1;
  for (int i = nFirst; i < nFirst + nLeftOver && i < nCount; i++)
    if (size(i) > 0) setSize(i, size(i) + nStep);
  Refresh();
  UpdateScrollBars();
}

void CGridCtrl::StretchColumnsToFit(BOOL bIncludeFixed) { StretchTracks(FALSE, bIncludeFixed); }

void CGridCtrl::StretchRowsToFit(BOOL bIncludeFixed) { StretchTracks(TRUE, bIncludeFixed); }

void CGridCtrl::StretchToFit(BOOL bIncludeFixed) {
  // Columns are stretched twice because the first pass may run beside a vertical bar. Once the
  // rows fit, that bar can go, and the second pass gives its width to the columns.
  StretchColumnsToFit(bIncludeFixed);
  StretchRowsToFit(bIncludeFixed);
  StretchColumnsToFit(bIncludeFixed);
  Refresh();
}

void CGridCtrl::StretchLastColumn() {
  int nLast = m_nCols - 1;
  while (nLast >= 0 && GetColumnWidth(nLast) <= 0) nLast--;
  if (nLast <= 0) return;
  ShowScrollBarState(SB_HORZ, FALSE);
  CRect rect;
  GetClientRect(rect);
  int nDifference = rect.Width() - GetTotalWidth();
  // The column is only widened; when the columns already fill the window or more, their widths
  // stay and the bar returns if needed.
  if (nDifference > 0) {
    m_arColWidths[GetStorageColumn(nLast)] = GetColumnWidth(nLast) + nDifference;
    Refresh();
  }
  UpdateScrollBars();
}

// ============================================== Fitting ==============================================

void CGridCtrl::AutoSizeRowRange(UINT nStyle, int& nFirstRow, int& nLastRow) const {
  // The two flags choose the ends separately. With 1 fixed row out of 10, the header alone gives
  // rows 0 to 0, data alone 1 to 9, both 0 to 9, and neither gives 1 to 0, an empty range.
  if (nStyle == GRAS_DEFAULT) nStyle = m_nAutoSizeColumnStyle;
  nFirstRow = (nStyle & GRAS_HEADER) ? 0 : m_nFixedRows;
  nLastRow = (nStyle & GRAS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
}

// Sets the column to its widest cell within the rows the style selects. A hidden column is
// refused, so fitting does not bring it back into view.
BOOL CGridCtrl::FitColumnWidth(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll) {
  if (nCol < 0 || nCol >= m_nCols || GetColumnWidth(nCol) <= 0) return FALSE;
  CDC* pDC = GetDC();
  if (pDC == NULL) return FALSE;
  int nFirstRow, nLastRow;
  AutoSizeRowRange(nAutoSizeStyle, nFirstRow, nLastRow);
  if (m_bVirtualMode) SendCacheHint(CCellBlock(nFirstRow, nCol, nLastRow, nCol));
  // Starting from 0 and not from the present width lets the column become narrower too.
  int nWidth = 0;
  for (int row = nFirstRow; row <= nLastRow; row++) {
    CGridCellBase* pCell = GetCell(row, nCol);
    if (pCell != NULL) nWidth = std::max(nWidth, (int)pCell->GetCellExtent(pDC).cx);
  }
  if (m_bVirtualMode) SendCacheHint(CCellBlock(-1, -1, -1, -1));
  m_arColWidths[GetStorageColumn(nCol)] = nWidth;
  ReleaseDC(pDC);
  // Callers that fit many columns pass FALSE and update the bars once at the end.
  if (bResetScroll) UpdateScrollBars();
  return TRUE;
}

BOOL CGridCtrl::FitRowHeight(int nRow, BOOL bResetScroll) {
  if (nRow < 0 || nRow >= m_nRows || GetRowHeight(nRow) <= 0) return FALSE;
  CDC* pDC = GetDC();
  if (pDC == NULL) return FALSE;
  if (m_bVirtualMode) SendCacheHint(CCellBlock(nRow, 0, nRow, m_nCols - 1));
  int nHeight = 0;
  for (int col = 0; col < m_nCols; col++) {
    CGridCellBase* pCell = GetCell(nRow, col);
    if (pCell != NULL) nHeight = std::max(nHeight, (int)pCell->GetCellExtent(pDC).cy);
  }
  if (m_bVirtualMode) SendCacheHint(CCellBlock(-1, -1, -1, -1));
  m_arRowHeights[nRow] = nHeight;
  // The offset remembered by TopRowAt is a sum of heights and is now out of date. It is dropped
  // here because UpdateScrollBars, which would also do so, may not be called.
  ForgetRowPositions();
  ReleaseDC(pDC);
  if (bResetScroll) UpdateScrollBars();
  return TRUE;
}

void CGridCtrl::FitAllColumnWidths(UINT nAutoSizeStyle) {
  // In virtual mode the columns go one at a time, so that FitColumnWidth announces each column's
  // cells before reading them.
  if (m_bVirtualMode) {
    for (int col = 0; col < m_nCols; col++)
      if (GetColumnWidth(col) > 0) FitColumnWidth(col, nAutoSizeStyle, FALSE);
  } else if (CDC* pDC = GetDC()) {
    // The same widths as fitting each column in turn, measured row by row as the cells lie in memory. Most cells
    // measure in the default cell's font: selected once here, each cell selecting it finds it already in place.
    CFont* pDefaultFont = m_cellDefault.GetFontObject();
    CFont* pOldFont = pDefaultFont == NULL ? NULL : pDC->SelectObject(pDefaultFont);
    int nFirstRow, nLastRow;
    AutoSizeRowRange(nAutoSizeStyle, nFirstRow, nLastRow);
    std::vector<int> widths(m_nCols, -1);  // -1: a hidden column, left as it is
    for (int col = 0; col < m_nCols; col++)
      if (GetColumnWidth(col) > 0) widths[col] = 0;
    for (int row = nFirstRow; row <= nLastRow; row++)
      for (int col = 0; col < m_nCols; col++) {
        if (widths[col] < 0) continue;
        CGridCellBase* pCell = GetCell(row, col);
        if (pCell != NULL) widths[col] = std::max(widths[col], (int)pCell->GetCellExtent(pDC).cx);
      }
    for (int col = 0; col < m_nCols; col++)
      if (widths[col] >= 0) m_arColWidths[GetStorageColumn(col)] = widths[col];
    // The DC gets its earlier font back before it is released.
    if (pOldFont != NULL) pDC->SelectObject(pOldFont);
    ReleaseDC(pDC);
  }
  UpdateScrollBars();
}

void CGridCtrl::FitAllRowHeights() {
  for (int row = 0; row < m_nRows; row++)
    if (GetRowHeight(row) > 0) FitRowHeight(row, FALSE);
  UpdateScrollBars();
}

// Fits widths and heights in a single pass over the cells of the chosen rows, measuring each cell
// once. Hidden rows and columns are passed over and stay hidden, and rows outside the range keep
// their heights.
void CGridCtrl::FitAll(UINT nAutoSizeStyle) {
  int nFirstRow, nLastRow;
  AutoSizeRowRange(nAutoSizeStyle, nFirstRow, nLastRow);
  CDC* pDC = GetDC();
  if (pDC == NULL) return;
  ForgetRowPositions();
  // Shown rows start from 1 and not 0, since a height of 0 means hidden and the loop below would
  // then skip them.
  for (int row = nFirstRow; row <= nLastRow; row++)
    if (GetRowHeight(row) > 0) m_arRowHeights[row] = 1;
  if (m_bVirtualMode) SendCacheHint(CCellBlock(nFirstRow, 0, nLastRow, m_nCols - 1));
  for (int col = 0; col < m_nCols; col++) {
    if (GetColumnWidth(col) <= 0) continue;
    int nStorageCol = GetStorageColumn(col);
    // Safe to set to 0 only after the check above, which would otherwise take the column for a
    // hidden one.
    m_arColWidths[nStorageCol] = 0;
    for (int row = nFirstRow; row <= nLastRow; row++) {
      if (GetRowHeight(row) <= 0) continue;
      CGridCellBase* pCell = GetCell(row, col);
      if (pCell == NULL) continue;
      CSize size = pCell->GetCellExtent(pDC);
      if (size.cx > (int)m_arColWidths[nStorageCol]) m_arColWidths[nStorageCol] = size.cx;
      if (size.cy > (int)m_arRowHeights[row]) m_arRowHeights[row] = size.cy;
    }
  }
  if (m_bVirtualMode) SendCacheHint(CCellBlock(-1, -1, -1, -1));
  ReleaseDC(pDC);
  UpdateScrollBars();
  Refresh();
}
