// The grid and the mouse: selecting by press and drag, header clicks, sizing rows and columns by their dividers,
// double-click fitting, the right button, auto-scrolling while the selection is dragged outside, the cursor shapes
// and the title tip over clipped cells.
#include <algorithm>

#include "GridCtrl.h"

namespace {

void setSystemCursor(LPCSTR cursor) { ::SetCursor(::LoadCursor(NULL, cursor)); }

// The modes in which moving the mouse with the button held extends the selection.
BOOL isSelecting(GridMouseMode mode) {
  return mode == GridMouseMode::SelectAll || mode == GridMouseMode::SelectColumns ||
         mode == GridMouseMode::SelectRows || mode == GridMouseMode::SelectCells;
}

}  // namespace

// ============================================== Dividers ==============================================

BOOL CGridCtrl::IsOverColumnDivider(CPoint point) {
  // Column dividers can be grabbed only in the fixed rows at the top.
  if (point.y >= GetFixedRowHeight()) return FALSE;
  CCellID cell = GetCellFromPoint(point);
  CPoint start;
  if (!GetCellOrigin(cell, &start)) return FALSE;
  int endx = start.x + GetColumnWidth(cell.col);
  // A divider reaches into the columns on both sides of it. With a column from 100 to 160 and a
  // range of 3, x from 100 to 102 or from 158 on counts. Column 0 has no left neighbour, so its
  // left edge is left out.
  return (point.x - start.x < m_nResizeCaptureRange && cell.col != 0) || endx - point.x < m_nResizeCaptureRange;
}

// The same test for rows, made in the fixed columns at the left. The top edge of row 0 is not a
// divider.
BOOL CGridCtrl::IsOverRowDivider(CPoint point) {
  if (point.x >= GetFixedColumnWidth()) return FALSE;
  CCellID cell = GetCellFromPoint(point);
  CPoint start;
  if (!GetCellOrigin(cell, &start)) return FALSE;
  int endy = start.y + GetRowHeight(cell.row);
  return (point.y - start.y < m_nResizeCaptureRange && cell.row != 0) || endy - point.y < m_nResizeCaptureRange;
}

// Inverting the same rectangle twice restores the pixels, so this both draws and erases the line.
// Callers must erase at exactly the place where they last drew.
void CGridCtrl::InvertTrackingLine(const CRect& rect) {
  CDC* pDC = GetDC();
  if (pDC == NULL) return;
  pDC->InvertRect(rect);
  ReleaseDC(pDC);
}

// Settles which column is being sized and leaves it in m_LeftClickDownCell.col, where
// EndColumnSizing picks it up. It also draws the first tracking line and confines the cursor.
void CGridCtrl::StartColumnSizing(CPoint point) {
  m_MouseMode = GridMouseMode::SizingColumn;
  CRect visRect;
  GetVisibleBlock(visRect);
  int nLastCol = m_nCols - 1;
  BOOL bLastNarrow = GetColumnWidth(nLastCol) < m_nResizeCaptureRange;
  // A last column narrower than the capture range is hard or impossible to hit, so a press close
  // to the right end of the visible block selects it.
  if (bLastNarrow && std::abs(point.x - visRect.right) < m_nResizeCaptureRange) m_LeftClickDownCell.col = nLastCol;

  int col = m_LeftClickDownCell.col;
  CPoint start;
  if (!GetCellOrigin(0, col, &start)) return;
  BOOL bNearLeftEdge = point.x - start.x < m_nResizeCaptureRange;
  // The right edge of the last column is exempt, so that column can be widened even when hidden.
  // Otherwise, with column 3 hidden and a press at the left edge of 4, the search stops at 2 and
  // col becomes 3. The step back further down then gives 2, where it would have given the hidden
  // 3.
  if (!m_bHiddenColUnhide && !(!bNearLeftEdge && col == nLastCol)) {
    // A hidden column is not to be unhidden: the divider is the one of the nearest shown column at the left.
    int shown = bNearLeftEdge ? col - 1 : col;
    while (shown >= 0 && GetColumnWidth(shown) <= 0) shown--;
    if (shown < 0) return;
    col = bNearLeftEdge ? shown + 1 : shown;
  }

  CRect rect;
  GetClientRect(rect);
  // OnLButtonDown stores this same point in m_LastMousePoint afterwards, so the first mouse move
  // erases this line.
  InvertTrackingLine(CRect(point.x, rect.top, point.x + 2, rect.bottom));
  // Near its left edge the divider belongs to the column on the left.
  if (bNearLeftEdge && !(col == nLastCol && bLastNarrow) && col > 0) col--;
  m_LeftClickDownCell.col = col;
  // The origin is read again because col may now be a column further left.
  if (!GetCellOrigin(0, col, &start)) return;
  // The cursor stays right of the column's left edge until the button is released.
  CRect clip(start.x + 1, rect.top, start.x + 1 + rect.Width() - GetFixedColumnWidth(), rect.bottom);
  // ClipCursor expects screen coordinates. The limit holds for the whole desktop until OnLButtonUp
  // lifts it.
  ClientToScreen(clip);
  ::ClipCursor(clip);
}

// The row counterpart of StartColumnSizing, with the top edge in place of the left one and the
// result in m_LeftClickDownCell.row.
void CGridCtrl::StartRowSizing(CPoint point) {
  m_MouseMode = GridMouseMode::SizingRow;
  CRect visRect;
  GetVisibleBlock(visRect);
  int nLastRow = m_nRows - 1;
  BOOL bLastNarrow = GetRowHeight(nLastRow) < m_nResizeCaptureRange;
  if (bLastNarrow && std::abs(point.y - visRect.bottom) < m_nResizeCaptureRange) m_LeftClickDownCell.row = nLastRow;

  int row = m_LeftClickDownCell.row;
  CPoint start;
  if (!GetCellOrigin(m_LeftClickDownCell, &start)) return;
  BOOL bNearTopEdge = point.y - start.y < m_nResizeCaptureRange;
  // With rows 5 and 6 hidden and a press at the top edge of 7, the search stops at 4, row becomes
  // 5, and the step back below gives 4. When unhiding is allowed, the step back from 7 gives the
  // hidden row 6.
  if (!m_bHiddenRowUnhide && !(!bNearTopEdge && row == nLastRow)) {
    int shown = bNearTopEdge ? row - 1 : row;
    while (shown >= 0 && GetRowHeight(shown) <= 0) shown--;
    if (shown < 0) return;
    row = bNearTopEdge ? shown + 1 : shown;
  }

  CRect rect;
  GetClientRect(rect);
  InvertTrackingLine(CRect(rect.left, point.y, rect.right, point.y + 2));
  if (bNearTopEdge && !(row == nLastRow && bLastNarrow) && row > 0) row--;
  m_LeftClickDownCell.row = row;
  if (!GetCellOrigin(m_LeftClickDownCell, &start)) return;
  // The cursor stays below the row's top edge until the button is released.
  CRect clip(rect.left, start.y + 1, rect.right, start.y + 1 + rect.Height() - GetFixedRowHeight());
  ClientToScreen(clip);
  ::ClipCursor(clip);
}

// Erases the tracking line before anything else, then takes the distance from the column's left
// edge to the release point as the new width.
BOOL CGridCtrl::EndColumnSizing(CPoint point) {
  CRect rect;
  GetClientRect(rect);
  InvertTrackingLine(CRect(m_LastMousePoint.x, rect.top, m_LastMousePoint.x + 2, rect.bottom));
  // A release at the point of the press is a plain click and leaves the width alone, as does a
  // release at (0, 0). TRUE lets OnLButtonUp carry on with its reset.
  if (m_LeftClickDownPoint == point || (point.x == 0 && point.y == 0)) return TRUE;
  CPoint start;
  if (!GetCellOrigin(m_LeftClickDownCell, &start)) return FALSE;
  // With the left edge at 200, a release at 260 gives 60. A release left of the edge would give a
  // negative width, so it is raised to 0 where columns may be hidden and to 1 otherwise.
  int nColumnWidth = std::max((int)(point.x - start.x), m_bAllowColHide ? 0 : 1);
  SetColumnWidth(m_LeftClickDownCell.col, nColumnWidth);
  // The total width has changed, so the scroll ranges are worked out again before the repaint.
  UpdateScrollBars();
  Invalidate();
  return TRUE;
}

// Works like EndColumnSizing, with the height measured from the row's top edge.
BOOL CGridCtrl::EndRowSizing(CPoint point) {
  CRect rect;
  GetClientRect(rect);
  InvertTrackingLine(CRect(rect.left, m_LastMousePoint.y, rect.right, m_LastMousePoint.y + 2));
  if (m_LeftClickDownPoint == point || (point.x == 0 && point.y == 0)) return TRUE;
  CPoint start;
  if (!GetCellOrigin(m_LeftClickDownCell, &start)) return FALSE;
  int nRowHeight = std::max((int)(point.y - start.y), m_bAllowRowHide ? 0 : 1);
  SetRowHeight(m_LeftClickDownCell.row, nRowHeight);
  UpdateScrollBars();
  Invalidate();
  return TRUE;
}

// ============================================ Header clicks ============================================

void CGridCtrl::OnHeaderRowClick(CCellID cell) {
  if (!IsValidCell(cell)) return;
  if (m_bSortOnClick) {
    BeginWaitCursor();
    // Sorts ascending unless this column is already sorted that way, so a click on the ascending
    // sort column turns the order round.
    BOOL bAscending = !(cell.col == m_nSortColumn && m_bAscending);
    SortRowsBy(cell.col, bAscending);
    Invalidate();
    EndWaitCursor();
  }
  if (m_bFixedRowSelection) {
    // A click above the fixed columns is in the corner and selects everything. The mode must be
    // set before ExtendSelection, and it stays on for the drag that may follow.
    m_MouseMode = cell.col < m_nFixedCols ? GridMouseMode::SelectAll : GridMouseMode::SelectColumns;
    ExtendSelection(cell);
  }
}

void CGridCtrl::OnHeaderColumnClick(CCellID cell) {
  // The corner is recognised by the row here, since the click is already known to be in a fixed
  // column.
  if (!IsValidCell(cell) || !m_bFixedColumnSelection) return;
  m_MouseMode = cell.row < m_nFixedRows ? GridMouseMode::SelectAll : GridMouseMode::SelectRows;
  ExtendSelection(cell);
}

// ============================================== Buttons ==============================================

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  m_LeftClickDownPoint = point;
  m_CurCol = -1;
  m_bLMouseButtonDown = TRUE;
  m_LeftClickDownCell = GetCellFromPoint(point);
  if (!IsValidCell(m_LeftClickDownCell)) return;
  m_CurRow = m_LeftClickDownCell.row;

  // Shift keeps the earlier start cell so that the selection extends from it. Without a valid one,
  // the current cell serves.
  if (nFlags & MK_SHIFT) {
    if (!IsValidCell(m_SelectionStartCell)) m_SelectionStartCell = m_idCurrentCell;
  } else {
    m_SelectionStartCell = m_LeftClickDownCell;
  }

  EndCellEdit();
  const CCellID cell = m_LeftClickDownCell;
  CGridCellBase* pCell = GetCell(cell.row, cell.col);
  if (pCell != NULL) pCell->OnClickDown(GetPointInCell(cell.row, cell.col, point));
  CRect textRect;
  BOOL bInTextArea = GetTextRect(cell.row, cell.col, textRect) && textRect.PtInRect(point);

  // A press on the text of the cell that is already current may become an edit or a drag:
  // OnLButtonUp starts the edit, while OnMouseMove turns it into a drag. The return comes before
  // SetCapture, so no capture is held.
  if (cell == m_idCurrentCell && !(nFlags & MK_CONTROL) && bInTextArea && IsCellEditable(cell)) {
    m_MouseMode = GridMouseMode::PrepareEdit;  // the release starts the edit
    return;
  }
  if (IsCellSelected(cell)) {
    SetCurrentCell(cell);
    if (nFlags & MK_CONTROL) {
      SetCurrentCell(cell);
      if (m_bListMode)
        SelectRowSpan(cell, TRUE, FALSE);
      else
        SelectCellSpan(cell, TRUE, FALSE);
      return;
    }
    // The selection is kept for now because it may be about to be dragged. If the button comes up
    // without a move, OnLButtonUp clears it.
    if (m_bAllowDragAndDrop) m_MouseMode = GridMouseMode::PrepareDrag;
  } else if (m_MouseMode != GridMouseMode::OverColumnDivider && m_MouseMode != GridMouseMode::OverRowDivider) {
    // A fixed cell cannot be the current cell, so a press on a header leaves none.
    if (IsCellFixed(cell.row, cell.col))
      SetCurrentCell(-1, -1);
    else
      SetCurrentCell(cell);
  }

  // With the capture the grid also receives the release when it happens outside the window.
  SetCapture();
  // Hovering normally sets the divider modes in OnMouseMove. This covers a press that arrives
  // while the mode is still Idle.
  if (m_MouseMode == GridMouseMode::Idle) {
    if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
      setSystemCursor(IDC_SIZEWE);
      m_MouseMode = GridMouseMode::OverColumnDivider;
    } else if (m_bAllowRowResize && IsOverRowDivider(point)) {
      setSystemCursor(IDC_SIZENS);
      m_MouseMode = GridMouseMode::OverRowDivider;
    }
  }

  if (m_MouseMode == GridMouseMode::OverColumnDivider) {
    StartColumnSizing(point);
  } else if (m_MouseMode == GridMouseMode::OverRowDivider) {
    StartRowSizing(point);
  } else if (m_MouseMode != GridMouseMode::PrepareDrag) {
    SendCellNotify(cell.row, cell.col, GRN_SELCHANGING);
    m_PrevSelectedCellMap.RemoveAll();
    // The remembered selection starts empty, and only Ctrl fills it with the cells selected before
    // this press.
    if (nFlags & MK_CONTROL) {
      for (POSITION pos = m_SelectedCellMap.GetStartPosition(); pos != NULL;) {
        GRIDCELLKEY key;
        CCellID selected;
        m_SelectedCellMap.GetNextAssoc(pos, key, selected);
        m_PrevSelectedCellMap.SetAt(key, selected);
      }
    }
    if (cell.row < m_nFixedRows) {
      OnHeaderRowClick(cell);
      // Where columns can be reordered, the selection made by the header click is dropped again
      // and the press waits for a drag. m_CurCol holds the column concerned and is -1 for other
      // presses.
      if (m_AllowReorderColumn && cell.col >= m_nFixedCols) {
        ClearSelection();
        m_MouseMode = GridMouseMode::PrepareDrag;
        m_CurCol = cell.col;
      }
    } else if (cell.col < m_nFixedCols) {
      OnHeaderColumnClick(cell);
    } else {
      m_MouseMode = m_bListMode ? GridMouseMode::SelectRows : GridMouseMode::SelectCells;
      ExtendSelection(cell);
      // Only a press in the body starts the auto-scroll timer. OnLButtonUp stops it, and so does
      // OnCaptureChanged when the capture is lost.
      m_nTimerID = SetTimer(GRID_AUTOSCROLL_TIMER, m_nTimerInterval, NULL);
    }
  }
  m_LastMousePoint = point;
}

void CGridCtrl::OnMouseMove(UINT, CPoint point) {
  CRect rect;
  GetClientRect(rect);
  // Moves outside the client area are ignored except while dragging. A selection dragged out there
  // is carried on by OnTimer.
  if (!rect.PtInRect(point) && m_MouseMode != GridMouseMode::Dragging) return;

  if (m_bLMouseButtonDown && m_MouseMode != GridMouseMode::Idle && IsValidCell(m_LeftClickDownCell)) {
    if (isSelecting(m_MouseMode)) {
      CCellID cell = GetCellFromPoint(point);
      if (!IsValidCell(cell)) return;
      if (cell != m_idCurrentCell) {
        ExtendSelection(cell);
        // When selecting single cells, a header under the mouse extends the selection but does not
        // become current. In the row and column modes the current cell follows everywhere.
        if ((cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) || m_MouseMode == GridMouseMode::SelectColumns ||
            m_MouseMode == GridMouseMode::SelectRows)
          SetCurrentCell(cell);
      }
    } else if (m_MouseMode == GridMouseMode::SizingColumn) {
      // The first call erases the line at its old place, the second draws it at the new one.
      // m_LastMousePoint must therefore be updated after each move.
      InvertTrackingLine(CRect(m_LastMousePoint.x, rect.top, m_LastMousePoint.x + 2, rect.bottom));
      InvertTrackingLine(CRect(point.x, rect.top, point.x + 2, rect.bottom));
    } else if (m_MouseMode == GridMouseMode::SizingRow) {
      InvertTrackingLine(CRect(rect.left, m_LastMousePoint.y, rect.right, m_LastMousePoint.y + 2));
      InvertTrackingLine(CRect(rect.left, point.y, rect.right, point.y + 2));
    } else if (m_MouseMode == GridMouseMode::PrepareEdit || m_MouseMode == GridMouseMode::PrepareDrag) {
      // Moving before the release gives up a prepared edit and starts a drag instead.
      m_MouseMode = GridMouseMode::PrepareDrag;
      StartDrag();
    }
    m_LastMousePoint = point;
    return;
  }

  // From here on the mouse is merely hovering. The cursor is set only when the mode changes, and
  // leaving a divider brings back the arrow and Idle.
  if (m_bAllowColumnResize && IsOverColumnDivider(point)) {
    if (m_MouseMode != GridMouseMode::OverColumnDivider) {
      setSystemCursor(IDC_SIZEWE);
      m_MouseMode = GridMouseMode::OverColumnDivider;
    }
  } else if (m_bAllowRowResize && IsOverRowDivider(point)) {
    if (m_MouseMode != GridMouseMode::OverRowDivider) {
      setSystemCursor(IDC_SIZENS);
      m_MouseMode = GridMouseMode::OverRowDivider;
    }
  } else if (m_MouseMode != GridMouseMode::Idle) {
    setSystemCursor(IDC_ARROW);
    m_MouseMode = GridMouseMode::Idle;
  }
  if (m_MouseMode == GridMouseMode::OverColumnDivider || m_MouseMode == GridMouseMode::OverRowDivider) {
    m_LastMousePoint = point;
    return;
  }
  if (m_MouseMode == GridMouseMode::Idle && (!m_bVirtualMode || m_bTitleTips)) ShowTitleTipAt(point);
  m_LastMousePoint = point;
}

void CGridCtrl::ShowTitleTipAt(CPoint point) {
  CCellID cell = GetCellFromPoint(point);
  CGridCellBase* pCell = GetCell(cell.row, cell.col);
  if (pCell == NULL) return;
  // The cell hears of the mouse even when title tips are switched off.
  pCell->OnMouseOver();
  if (!m_bTitleTips || pCell->IsEditing()) return;
  LPCSTR szTipText = pCell->GetTipText();
  if (szTipText == NULL || *szTipText == '\0') return;
  CRect textRect, cellRect;
  if (!GetCellRect(cell, &cellRect)) return;
  textRect = cellRect;
  // textRect goes in as the whole cell and comes back as the area for the text. FALSE means that
  // no tip is shown.
  if (!pCell->GetTipTextRect(&textRect)) return;
  m_TitleTip.Show(textRect, szTipText, 0, cellRect, pCell->GetFont(), GetTitleTipTextClr(), GetTitleTipBackClr());
}

// The message is posted, not sent, so the owner handles it after the mouse handler has finished.
// It carries the control's ID with notification code 0, like a button click.
void CGridCtrl::PostClickCommand() {
  CWnd* pOwner = GetOwner();
  if (pOwner != NULL && ::IsWindow(pOwner->m_hWnd))
    pOwner->PostMessage(WM_COMMAND, MAKELONG(GetDlgCtrlID(), 0), (LPARAM)GetSafeHwnd());
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  m_bLMouseButtonDown = FALSE;
  ::ClipCursor(NULL);
  // Not every press takes the capture: a prepared edit and a Ctrl press on a selected cell return
  // before SetCapture.
  if (::GetCapture() == m_hWnd) {
    ::ReleaseCapture();
    KillTimer(m_nTimerID);
    m_nTimerID = 0;
  }
  CPoint pointClickedRel = GetPointInCell(m_idCurrentCell.row, m_idCurrentCell.col, point);
  CGridCellBase* pCurrentCell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);

  switch (m_MouseMode) {
    case GridMouseMode::PrepareEdit:
      BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, pointClickedRel, VK_LBUTTON);
      break;
    // NM_CLICK and GRN_SELCHANGING name the pressed cell, while GRN_SELCHANGED names the current
    // one.
    case GridMouseMode::PrepareDrag:
      // Released without dragging: the click on a selected cell clears the selection.
      if (pCurrentCell != NULL) pCurrentCell->OnClick(pointClickedRel);
      SendCellNotify(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
      SendCellNotify(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GRN_SELCHANGING);
      ClearSelection();
      SendCellNotify(m_idCurrentCell.row, m_idCurrentCell.col, GRN_SELCHANGED);
      break;
    case GridMouseMode::SizingColumn:
      if (!EndColumnSizing(point)) return;
      break;
    case GridMouseMode::SizingRow:
      if (!EndRowSizing(point)) return;
      break;
    default:
      SendCellNotify(m_idCurrentCell.row, m_idCurrentCell.col, GRN_SELCHANGED);
      if (pCurrentCell != NULL) pCurrentCell->OnClick(pointClickedRel);
      SendCellNotify(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
      break;
  }
  m_MouseMode = GridMouseMode::Idle;
  setSystemCursor(IDC_ARROW);
  if (IsValidCell(m_LeftClickDownCell)) PostClickCommand();
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CCellID cell = GetCellFromPoint(point);
  if (!IsValidCell(cell)) {
    CWnd::OnLButtonDblClk(nFlags, point);
    return;
  }
  if (m_MouseMode == GridMouseMode::OverColumnDivider) {
    CPoint start;
    if (GetCellOrigin(0, cell.col, &start)) {
      // Near the left edge the divider belongs to the column before. Hidden columns are then
      // passed over leftwards: at the left edge of 4 with 3 hidden, column 2 is fitted.
      int col = point.x - start.x < m_nResizeCaptureRange ? cell.col - 1 : cell.col;
      while (col >= 0 && GetColumnWidth(col) <= 0) col--;
      if (col >= 0) {
        FitColumnWidth(col, GRAS_DEFAULT, TRUE);
        Invalidate();
      }
    }
  } else if (m_MouseMode == GridMouseMode::OverRowDivider) {
    CPoint start;
    if (GetCellOrigin(cell, &start)) {
      int row = point.y - start.y < m_nResizeCaptureRange ? cell.row - 1 : cell.row;
      while (row >= 0 && GetRowHeight(row) <= 0) row--;
      if (row >= 0) {
        FitRowHeight(row, TRUE);
        Invalidate();
      }
    }
  } else if (m_MouseMode == GridMouseMode::Idle) {
    CPoint pointClickedRel = GetPointInCell(cell.row, cell.col, point);
    CRect textRect;
    BOOL bInTextArea = GetTextRect(cell.row, cell.col, textRect) && textRect.PtInRect(point);
    // Fixed cells are not edited, and the double-click must hit the text itself. OnDblClick and
    // NM_DBLCLK follow in either case.
    if (!IsCellFixed(cell.row, cell.col) && bInTextArea && (IsValidCell(m_LeftClickDownCell) || m_bListMode))
      BeginCellEdit(cell.row, cell.col, pointClickedRel, VK_LBUTTON);
    CGridCellBase* pCell = GetCell(cell.row, cell.col);
    if (pCell != NULL) pCell->OnDblClick(pointClickedRel);
    SendCellNotify(cell.row, cell.col, NM_DBLCLK);
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnRButtonUp(nFlags, point);
  CCellID focusCell = GetCellFromPoint(point);
  EndCellEdit();
  if (!IsValidCell(focusCell)) {
    focusCell = CCellID(-1, -1);
  } else {
    // Clearing the current cell first makes the next call a real change even if the clicked cell
    // was current already.
    SetCurrentCell(-1, -1);
    // A click on a header makes the nearest body cell current. With 1 fixed row and 2 fixed
    // columns, a click on (0, 4) gives (1, 4), while NM_RCLICK still reports (0, 4).
    SetCurrentCell(std::max(focusCell.row, m_nFixedRows), std::max(focusCell.col, m_nFixedCols));
    CGridCellBase* pCell = GetCell(focusCell.row, focusCell.col);
    if (pCell != NULL) pCell->OnRClick(GetPointInCell(focusCell.row, focusCell.col, point));
  }
  SendCellNotify(focusCell.row, focusCell.col, NM_RCLICK);
}

// ========================================= Timer, cursor, capture =========================================

void CGridCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != GRID_AUTOSCROLL_TIMER) return;
  CPoint origPt;
  if (!::GetCursorPos(&origPt)) return;
  ScreenToClient(&origPt);
  CRect rect;
  GetClientRect(rect);
  int nFixedRowHeight = GetFixedRowHeight();
  int nFixedColWidth = GetFixedColumnWidth();

  CPoint pt = origPt;
  // The point is pulled back into the client area horizontally, so that a cell can be found there
  // even when the mouse is beyond a corner.
  pt.x = std::max((int)rect.left, std::min((int)pt.x, (int)rect.right));
  if (origPt.y > rect.bottom) {
    // The key message goes through OnKeyDown, which moves the current cell and scrolls. It leaves
    // the selection alone in a selecting mode, so the selection is extended here.
    SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    pt.y = rect.bottom;
    ExtendSelection(GetCellFromPoint(pt));
  } else if (origPt.y < nFixedRowHeight) {
    SendMessage(WM_KEYDOWN, VK_UP, 0);
    // One pixel past the header, so that the lookup finds a body row and not the fixed one.
    pt.y = nFixedRowHeight + 1;
    ExtendSelection(GetCellFromPoint(pt));
  }
  // The horizontal pass starts again from the original point, so a mouse beyond a corner scrolls
  // both ways in one tick.
  pt = origPt;
  pt.y = std::max((int)rect.top, std::min((int)pt.y, (int)rect.bottom));
  if (origPt.x > rect.right) {
    SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    pt.x = rect.right;
    ExtendSelection(GetCellFromPoint(pt));
  } else if (origPt.x < nFixedColWidth) {
    SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    pt.x = nFixedColWidth + 1;
    ExtendSelection(GetCellFromPoint(pt));
  }
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest != HTCLIENT) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  switch (m_MouseMode) {
    case GridMouseMode::OverRowDivider:
      setSystemCursor(IDC_SIZENS);
      break;
    case GridMouseMode::OverColumnDivider:
      setSystemCursor(IDC_SIZEWE);
      break;
    case GridMouseMode::Dragging:
      break;
    default: {
      if (!m_bVirtualMode) {
        DWORD dwPos = ::GetMessagePos();
        // GetMessagePos packs screen coordinates into two 16-bit halves. The casts to short keep
        // them negative on a monitor left of or above the primary one.
        CPoint pt((short)LOWORD(dwPos), (short)HIWORD(dwPos));
        ScreenToClient(&pt);
        CCellID cell = GetCellFromPoint(pt);
        CGridCellBase* pCell = GetCell(cell.row, cell.col);
        // Outside virtual mode the cell under the mouse chooses the cursor, and the arrow is used
        // only where there is no cell.
        if (pCell != NULL) return pCell->OnSetCursor();
      }
      setSystemCursor(IDC_ARROW);
      break;
    }
  }
  return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd) {
  // The capture passing to the grid itself is no loss, so the timer keeps running.
  if (pWnd != NULL && pWnd->GetSafeHwnd() == m_hWnd) return;
  if (m_nTimerID != 0) {
    KillTimer(m_nTimerID);
    m_nTimerID = 0;
  }
  // Only a drag is reset. ReleaseCapture in OnLButtonUp brings control here before that method
  // looks at m_MouseMode, so clearing a sizing or selecting mode would make it skip the matching
  // final step.
  if (m_MouseMode == GridMouseMode::Dragging) m_MouseMode = GridMouseMode::Idle;
}
