// The grid's current cell and selection: moving the focus, selecting and unselecting blocks, rows, columns and
// everything, extending a selection from its anchor, and the select-all command.
#include <algorithm>
#include <vector>

#include "GridCtrl.h"

namespace {

// The wait cursor for the length of a scope.
class CWaitCursorScope {
 public:
  // MFC counts nested BeginWaitCursor calls, so each one needs its EndWaitCursor. The destructor
  // supplies it on whichever return path leaves the scope.
  explicit CWaitCursorScope(CCmdTarget* pTarget) : m_pTarget(pTarget) { m_pTarget->BeginWaitCursor(); }
  ~CWaitCursorScope() { m_pTarget->EndWaitCursor(); }
  // A copy would call EndWaitCursor a second time for a single begin, so copying is ruled out.
  CWaitCursorScope(const CWaitCursorScope&) = delete;
  CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

 private:
  CCmdTarget* m_pTarget;
};

}  // namespace

// Moves the focus and returns the cell that had it before. Passing -1, -1 leaves the grid without
// a current cell. Only the focus bit changes here; the selection and its anchor stay as they are.
CCellID CGridCtrl::SetCurrentCell(int nRow, int nCol) {
  CCellID idPrev = m_idCurrentCell;
  if (nRow == idPrev.row && nCol == idPrev.col) return idPrev;
  // The current cell is never a fixed cell.
  if (nRow != -1 && nRow < m_nFixedRows) nRow = m_nFixedRows;
  if (nCol != -1 && nCol < m_nFixedCols) nCol = m_nFixedCols;
  m_idCurrentCell = CCellID(nRow, nCol);

  // Skips the unfocusing when there was no current cell or when its address no longer lies in the
  // grid.
  if (IsValidCell(idPrev)) {
    SetCellState(idPrev.row, idPrev.col, GetCellState(idPrev.row, idPrev.col) & ~GRIS_FOCUSED);
    RedrawCell(idPrev);
    // When the focus is tracked in the headers, the fixed cells of the old column and row are
    // redrawn too, but only along the direction that changed. A move from (3,2) to (3,5) redraws
    // the headers of columns 2 and 5 and leaves those of row 3 alone.
    if (m_bTrackFocusCell) {
      if (idPrev.col != nCol)
        for (int row = 0; row < m_nFixedRows; row++) RedrawCell(row, idPrev.col);
      if (idPrev.row != nRow)
        for (int col = 0; col < m_nFixedCols; col++) RedrawCell(idPrev.row, col);
    }
  }
  if (IsValidCell(m_idCurrentCell)) {
    SetCellState(nRow, nCol, GetCellState(nRow, nCol) | GRIS_FOCUSED);
    RedrawCell(m_idCurrentCell);
    if (m_bTrackFocusCell) {
      if (idPrev.col != nCol)
        for (int row = 0; row < m_nFixedRows; row++) RedrawCell(row, nCol);
      if (idPrev.row != nRow)
        for (int col = 0; col < m_nFixedCols; col++) RedrawCell(nRow, col);
    }
  }
  return idPrev;
}

// With bSelectCells TRUE the block replaces the selection; with FALSE only the block's own cells
// are unselected and the rest is kept. A negative bound means no block, which is how
// ClearSelection empties the selection.
void CGridCtrl::SelectBlock(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint, BOOL bSelectCells) {
  if (!m_bEnableSelection) return;
  CWaitCursorScope wait(this);
  // With a DC the cells are drawn at once, without one they are only invalidated. The DC has to be
  // released by hand on each return below.
  CDC* pDC = bForceRepaint ? GetDC() : NULL;

  // Both blocks start with bounds of -1 and so contain no real cell. Without a window nothing is
  // repainted, though the states still change.
  CCellBlock visible, visibleFixed;
  if (::IsWindow(m_hWnd)) {
    visible = GetVisibleBlock();
    visibleFixed = GetVisibleFixedBlock();
  }
  // Bounds inside the fixed rows move to the first ordinary row: with one fixed row, 0 to 5
  // becomes 1 to 5. Negative bounds pass unchanged because they are tested further down.
  if (nMinRow >= 0 && nMinRow < m_nFixedRows) nMinRow = m_nFixedRows;
  if (nMaxRow >= 0 && nMaxRow < m_nFixedRows) nMaxRow = m_nFixedRows;
  if (!m_AllowSelectRowInFixedCol) {
    if (nMinCol >= 0 && nMinCol < m_nFixedCols) nMinCol = m_nFixedCols;
    if (nMaxCol >= 0 && nMaxCol < m_nFixedCols) nMaxCol = m_nFixedCols;
  }
  CCellBlock newBlock(nMinRow, nMinCol, nMaxRow, nMaxCol);
  auto repaint = [&](int row, int col) {
    BOOL bOnScreen = (visible.IsValid() && visible.Contains(row, col)) || visibleFixed.Contains(row, col);
    if (!bOnScreen) return;
    if (pDC != NULL)
      RedrawCell(row, col, pDC);
    else
      InvalidateCell(row, col);
  };

  if (bSelectCells) {
    // The selection so far goes (its entries copied first: unselecting a cell removes its entry).
    std::vector<std::pair<GRIDCELLKEY, CCellID>> selected;
    for (POSITION pos = m_SelectedCellMap.GetStartPosition(); pos != NULL;) {
      GRIDCELLKEY key;
      CCellID cell;
      m_SelectedCellMap.GetNextAssoc(pos, key, cell);
      selected.emplace_back(key, cell);
    }
    for (const auto& entry : selected) {
      const CCellID& cell = entry.second;
      if (IsValidCell(cell)) {
        SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) & ~GRIS_SELECTED);
        // Cells that the new block covers are not repainted here, as the loop at the end selects
        // and repaints them again.
        if (!newBlock.Contains(cell)) repaint(cell.row, cell.col);
      }
      // Also drops entries whose cell is no longer valid, which the state change above passes
      // over.
      m_SelectedCellMap.RemoveKey(entry.first);
    }
    // A Ctrl-drag keeps what was selected before it began.
    if (!(m_bSingleRowSelection && m_bListMode)) {
      // Nothing is to be selected, so the work ends once the old selection is gone.
      if (nMinRow < 0) {
        if (pDC != NULL) ReleaseDC(pDC);
        return;
      }
      if (nMinCol >= 0 && nMaxRow >= 0 && nMaxCol >= 0) {
        for (POSITION pos = m_PrevSelectedCellMap.GetStartPosition(); pos != NULL;) {
          GRIDCELLKEY key;
          CCellID cell;
          m_PrevSelectedCellMap.GetNextAssoc(pos, key, cell);
          if (!IsValidCell(cell)) continue;
          SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) | GRIS_SELECTED);
          repaint(cell.row, cell.col);
        }
      }
    }
  }

  // A block reaching past the last row or column is ignored as a whole, not clipped. When
  // selecting, the old selection has already been removed by then.
  if (nMinRow >= 0 && nMinCol >= 0 && nMaxRow >= 0 && nMaxCol >= 0 && nMaxRow < m_nRows && nMaxCol < m_nCols &&
      nMaxCol >= nMinCol) {
    for (int row = nMinRow; row <= nMaxRow; row++) {
      for (int col = nMinCol; col <= nMaxCol; col++) {
        BOOL bSelected = IsCellSelected(row, col);
        // Cells already in the wanted state, such as those just restored from the earlier
        // selection, are neither changed nor repainted twice.
        if ((bSelected != FALSE) == (bSelectCells != FALSE)) continue;
        UINT state = GetCellState(row, col);
        SetCellState(row, col, bSelectCells ? (state | GRIS_SELECTED) : (state & ~GRIS_SELECTED));
        repaint(row, col);
      }
    }
  }
  if (pDC != NULL) ReleaseDC(pDC);
}

// Besides the selection this drops the current cell, the anchor and the cells remembered for a
// Ctrl-drag, so no address from the old shape of the grid is used later.
void CGridCtrl::ClearSelection() {
  m_PrevSelectedCellMap.RemoveAll();
  // Every change of shape clears the selection: without one there is nothing to unselect or repaint.
  if (!m_SelectedCellMap.IsEmpty()) SelectBlock(-1, -1, -1, -1, FALSE, TRUE);
  SetCurrentCell(-1, -1);
  m_SelectionStartCell = CCellID(-1, -1);
}

void CGridCtrl::SelectAll() {
  if (!m_bEnableSelection) return;
  // If every row is fixed, say 2 of 2, the rows 2 to 1 are clamped to 2 to 2. That fails the range
  // test in SelectBlock, so nothing gets selected.
  SelectBlock(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, FALSE, TRUE);
}

// Selects whole columns from the anchor to the given cell, in either direction: anchor column 5
// and current column 2 give 2 to 5. The cell may lie in a fixed row, since only its column counts.
// With an anchor of -1 the lower bound is negative and no column is selected.
void CGridCtrl::SelectColumnSpan(CCellID currentCell, BOOL bForceRepaint, BOOL bSelectCells) {
  if (!m_bEnableSelection || currentCell.col < m_nFixedCols || !IsValidCell(currentCell)) return;
  if (m_bSingleColSelection)
    SelectBlock(m_nFixedRows, currentCell.col, m_nRows - 1, currentCell.col, bForceRepaint, bSelectCells);
  else
    SelectBlock(m_nFixedRows, std::min(m_SelectionStartCell.col, currentCell.col), m_nRows - 1,
                std::max(m_SelectionStartCell.col, currentCell.col), bForceRepaint, bSelectCells);
}

void CGridCtrl::SelectRowSpan(CCellID currentCell, BOOL bForceRepaint, BOOL bSelectCells) {
  if (!m_bEnableSelection || currentCell.row < m_nFixedRows || !IsValidCell(currentCell)) return;
  // SelectBlock tests the same flag before it clamps columns, so a first column of 0 survives
  // there.
  int nFirstCol = m_AllowSelectRowInFixedCol ? 0 : m_nFixedCols;
  // The anchor is ignored only when both settings are on; single-row selection without list mode
  // still spans rows.
  if (m_bSingleRowSelection && m_bListMode)
    SelectBlock(currentCell.row, nFirstCol, currentCell.row, m_nCols - 1, bForceRepaint, bSelectCells);
  else
    SelectBlock(std::min(m_SelectionStartCell.row, currentCell.row), nFirstCol,
                std::max(m_SelectionStartCell.row, currentCell.row), m_nCols - 1, bForceRepaint, bSelectCells);
}

void CGridCtrl::SelectCellSpan(CCellID currentCell, BOOL bForceRepaint, BOOL bSelectCells) {
  if (!m_bEnableSelection || IsCellFixed(currentCell.row, currentCell.col) || !IsValidCell(currentCell)) return;
  SelectBlock(std::min(m_SelectionStartCell.row, currentCell.row), std::min(m_SelectionStartCell.col, currentCell.col),
              std::max(m_SelectionStartCell.row, currentCell.row), std::max(m_SelectionStartCell.col, currentCell.col),
              bForceRepaint, bSelectCells);
}

// Each call rebuilds the selection from the anchor, so a drag that turns back unselects the cells
// it leaves. Mouse modes other than the four selecting ones change nothing.
void CGridCtrl::ExtendSelection(CCellID currentCell) {
  if (!m_bEnableSelection) return;
  switch (m_MouseMode) {
    case GridMouseMode::SelectAll:
      SelectAll();
      break;
    case GridMouseMode::SelectColumns:
      SelectColumnSpan(currentCell, FALSE, TRUE);
      break;
    case GridMouseMode::SelectRows:
      SelectRowSpan(currentCell, FALSE, TRUE);
      break;
    case GridMouseMode::SelectCells:
      SelectCellSpan(currentCell, FALSE, TRUE);
      break;
    default:
      break;
  }
}

CCellBlock CGridCtrl::GetSelectionBounds() const {
  // Starts inside out so that the first cell sets all four bounds. Cells (2,5) and (4,1) give rows
  // 2 to 4 and columns 1 to 5, although not every cell between need be selected. An empty
  // selection keeps the maximums at -1, which IsValid rejects.
  CCellBlock bounds(m_nRows, m_nCols, -1, -1);
  for (POSITION pos = m_SelectedCellMap.GetStartPosition(); pos != NULL;) {
    GRIDCELLKEY key;
    CCellID cell;
    m_SelectedCellMap.GetNextAssoc(pos, key, cell);
    bounds.SetMinRow(std::min(bounds.GetMinRow(), cell.row));
    bounds.SetMinCol(std::min(bounds.GetMinCol(), cell.col));
    bounds.SetMaxRow(std::max(bounds.GetMaxRow(), cell.row));
    bounds.SetMaxCol(std::max(bounds.GetMaxCol(), cell.col));
  }
  return bounds;
}

// The owner hears of the change before and after it. The first notice carries the cell last
// clicked, the second the current cell, which SelectAll does not move.
void CGridCtrl::SelectAllCommand() {
  SendCellNotify(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GRN_SELCHANGING);
  SelectAll();
  SendCellNotify(m_idCurrentCell.row, m_idCurrentCell.col, GRN_SELCHANGED);
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableSelection); }
