// How the grid changes shape: the row, column and fixed counts, inserting and deleting rows and columns, emptying
// the grid, filling the window, the column layout block, and the virtual-mode row order. Every operation keeps one
// height and one row array per row, one width and one cell per column in every row array, a column order that is
// a permutation of the storage columns and, in virtual mode, a row order that is a permutation of the rows.
#include <algorithm>
#include <new>
#include <numeric>

#include "GridCtrl.h"

namespace {

// GRIS_FIXED is in both masks, so a cell where a fixed row crosses a fixed column depends on it
// twice. Code that unfixes one direction must leave it set while the other direction still holds
// the cell.
const UINT kFixedRowStates = GRIS_FIXED | GRIS_FIXEDROW;
const UINT kFixedColStates = GRIS_FIXED | GRIS_FIXEDCOL;

}  // namespace

// ============================================ Counts ============================================

BOOL CGridCtrl::SetRowCount(int nRows) {
  if (nRows < 0) return FALSE;
  if (nRows == m_nRows) return TRUE;
  EndEditBeforeReshape();
  m_idTopLeftCell.row = -1;
  if (nRows < m_nFixedRows) m_nFixedRows = nRows;
  // This comes before any row is destroyed, so the current cell is given up while its row still
  // exists.
  if (m_idCurrentCell.row >= nRows) SetCurrentCell(-1, -1);

  // The old count is kept because m_nRows moves below. When the grid shrinks, the loops starting
  // from nOldRows do nothing.
  int nOldRows = m_nRows;
  if (nRows < nOldRows) {
    if (!m_bVirtualMode) {
      for (int row = nRows; row < nOldRows; row++) {
        for (int col = 0; col < m_nCols; col++) DestroyCell(row, col);
        delete m_RowData[row];
        m_RowData[row] = NULL;
      }
    }
    m_nRows = nRows;
  }

  BOOL bResult = TRUE;
  ForgetRowPositions();
  try {
    m_arRowHeights.SetSize(nRows);
    // Virtual mode stores no cells, so a row is just a height and an order entry. Any change of
    // count puts the row order back to 0, 1, 2 and so on, and m_nRows must be set first because
    // ResetRowOrder takes its size from it.
    if (m_bVirtualMode) {
      for (int row = nOldRows; row < nRows; row++) m_arRowHeights[row] = m_cellDefault.GetHeight();
      m_nRows = nRows;
      ResetRowOrder();
    } else {
      m_RowData.SetSize(nRows);
      for (int row = nOldRows; row < nRows; row++) {
        m_arRowHeights[row] = m_cellDefault.GetHeight();
        GRID_ROW* pRow = new GRID_ROW;
        // The row goes into the array before it gets its cells, so that the cleanup below can find
        // it if making a cell fails.
        m_RowData[row] = pRow;
        pRow->SetSize(m_nCols);
        // CreateCell is given the display column, but the cell is kept at the storage position.
        // With a column order of 2, 0, 1 the cell of display column 0 lands in slot 2.
        for (int col = 0; col < m_nCols; col++) pRow->SetAt(GetStorageColumn(col), CreateCell(row, col));
        // A row is counted once all its cells are in, so after a failure m_nRows is the index of
        // the unfinished row. Growing from 4 to 7 and failing in row 5 leaves m_nRows at 5: rows 0
        // to 4 stay and entry 5 is freed.
        m_nRows++;
      }
    }
  } catch (CMemoryException* e) {
    e->ReportError();
    e->Delete();
    bResult = FALSE;
  } catch (const std::bad_alloc&) {
    ReportMemoryFailure();
    bResult = FALSE;
  }
  if (!bResult && !m_bVirtualMode) {
    // The rows made before the failure stay; the arrays hold no more entries than rows.
    if (m_nRows < m_RowData.GetSize() && m_RowData[m_nRows] != NULL) {
      GRID_ROW* pRow = m_RowData[m_nRows];
      // Slots that were not filled before the failure hold NULL, and deleting NULL does nothing.
      for (INT_PTR i = 0; i < pRow->GetSize(); i++) delete pRow->GetAt(i);
      delete pRow;
    }
    m_RowData.SetSize(m_nRows);
    m_arRowHeights.SetSize(m_nRows);
  }
  SetModified();
  UpdateScrollBars();
  Refresh();
  return bResult;
}

// Columns are added and dropped by storage position, and the display order then returns to storage
// order. With an order of 2, 0, 1, shrinking to two columns removes storage column 2, which was
// shown first, not the column shown last.
BOOL CGridCtrl::SetColumnCount(int nCols) {
  if (nCols < 0) return FALSE;
  if (nCols == m_nCols) return TRUE;
  EndEditBeforeReshape();
  m_idTopLeftCell.row = -1;
  if (nCols < m_nFixedCols) m_nFixedCols = nCols;
  if (m_idCurrentCell.col >= nCols) SetCurrentCell(-1, -1);

  int nOldCols = m_nCols;
  if (nCols < nOldCols && !m_bVirtualMode) {
    // The cells at the storage positions that go, found by their display columns.
    for (int col = 0; col < nOldCols; col++) {
      if (GetStorageColumn(col) < nCols) continue;
      for (int row = 0; row < m_nRows; row++) DestroyCell(row, col);
    }
  }

  BOOL bResult = TRUE;
  try {
    m_arColWidths.SetSize(nCols);
    for (int col = nOldCols; col < nCols; col++) m_arColWidths[col] = m_cellFixedColDef.GetWidth();
    if (!m_bVirtualMode) {
      for (int row = 0; row < m_nRows; row++) {
        GRID_ROW* pRow = m_RowData[row];
        // When shrinking, the slots cut off here belong to cells already destroyed above. When
        // growing, the new slots stay NULL until the next line fills them.
        pRow->SetSize(nCols);
        for (int col = nOldCols; col < nCols; col++) pRow->SetAt(col, CreateCell(row, col));
      }
    }
  } catch (CMemoryException* e) {
    e->ReportError();
    e->Delete();
    bResult = FALSE;
  } catch (const std::bad_alloc&) {
    ReportMemoryFailure();
    bResult = FALSE;
  }
  if (!bResult) {
    // Back to the columns there were: every row keeps one cell per column.
    nCols = std::min(nCols, nOldCols);
    m_arColWidths.SetSize(nCols);
    if (!m_bVirtualMode) {
      for (int row = 0; row < m_nRows; row++) {
        GRID_ROW* pRow = m_RowData[row];
        // Rows widened before the failure may hold new cells past the old count, which are freed
        // here before SetSize drops their slots. Rows not reached still have the old size and pass
        // through unchanged.
        for (INT_PTR i = nCols; i < pRow->GetSize(); i++) delete pRow->GetAt(i);
        pRow->SetSize(nCols);
      }
    }
  }
  m_arColOrder.resize(nCols);
  std::iota(m_arColOrder.begin(), m_arColOrder.end(), 0);
  m_nCols = nCols;
  SetModified();
  UpdateScrollBars();
  Refresh();
  return bResult;
}

// Raising the count marks the rows that become fixed, and lowering it unmarks those that stop
// being so; for a given call only one of the two loops has rows to visit. Both compare with the
// old m_nFixedRows, so the member is set after them. In virtual mode only the count changes.
BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows < 0) return FALSE;
  if (nFixedRows == m_nFixedRows) return TRUE;
  ClearSelection();
  m_idTopLeftCell.row = -1;
  ForgetRowPositions();
  // Asking for more fixed rows than there are rows grows the grid first. If that fails the fixed
  // count stays as it was, though rows made before the failure remain.
  if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) return FALSE;

  if (!m_bVirtualMode) {
    for (int row = m_nFixedRows; row < nFixedRows; row++) {
      for (int col = 0; col < m_nCols; col++) {
        SetCellState(row, col, GetCellState(row, col) | kFixedRowStates);
        SetCellBackColour(row, col, CLR_DEFAULT);
        SetCellTextColour(row, col, CLR_DEFAULT);
      }
    }
    for (int row = nFixedRows; row < m_nFixedRows; row++) {
      for (int col = 0; col < m_nCols; col++) {
        if (col < m_nFixedCols) {
          // This cell is still in a fixed column, so it loses the row bit alone and keeps
          // GRIS_FIXED and its colours. Going from 2 fixed rows to 1 with one fixed column, cell
          // (1, 0) takes this path and cell (1, 1) loses both bits.
          SetCellState(row, col, GetCellState(row, col) & ~GRIS_FIXEDROW);
        } else {
          SetCellState(row, col, GetCellState(row, col) & ~kFixedRowStates);
          SetCellBackColour(row, col, CLR_DEFAULT);
          SetCellTextColour(row, col, CLR_DEFAULT);
        }
      }
    }
  }
  m_nFixedRows = nFixedRows;
  ForgetRowPositions();
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols < 0) return FALSE;
  if (nFixedCols == m_nFixedCols) return TRUE;
  // Growing through SetColumnCount also resets the column order, so the columns marked below are
  // then the first ones in storage order.
  if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols)) return FALSE;
  ClearSelection();
  m_idTopLeftCell.row = -1;

  if (!m_bVirtualMode) {
    for (int col = m_nFixedCols; col < nFixedCols; col++) {
      for (int row = 0; row < m_nRows; row++) {
        SetCellState(row, col, GetCellState(row, col) | kFixedColStates);
        SetCellBackColour(row, col, CLR_DEFAULT);
        SetCellTextColour(row, col, CLR_DEFAULT);
      }
    }
    for (int col = nFixedCols; col < m_nFixedCols; col++) {
      for (int row = 0; row < m_nRows; row++) {
        if (row < m_nFixedRows) {
          // The mirror of the case in SetFixedRowCount: a fixed row still holds this cell, so
          // GRIS_FIXED stays.
          SetCellState(row, col, GetCellState(row, col) & ~GRIS_FIXEDCOL);
        } else {
          SetCellState(row, col, GetCellState(row, col) & ~kFixedColStates);
          SetCellBackColour(row, col, CLR_DEFAULT);
          SetCellTextColour(row, col, CLR_DEFAULT);
        }
      }
    }
  }
  m_nFixedCols = nFixedCols;
  Refresh();
  return TRUE;
}

// ======================================== Inserting and deleting ========================================

void CGridCtrl::InsertColumnOrder(int nColumn) {
  // The new storage column sits where the display column's storage column was; those behind it move up.
  int nStorage = nColumn < (int)m_arColOrder.size() ? m_arColOrder[nColumn] : (int)m_arColOrder.size();
  // Entries at or above the new storage position move up to keep the order a permutation.
  // Inserting at display column 1 of 2, 0, 1 takes storage 0: the entries become 3, 1, 2 and then
  // 3, 0, 1, 2. An appended column takes the next free number and moves none.
  for (int& entry : m_arColOrder)
    if (entry >= nStorage) entry++;
  m_arColOrder.insert(m_arColOrder.begin() + nColumn, nStorage);
}

// Undoes InsertColumnOrder: the entry goes and higher storage numbers close the gap, so 3, 0, 1, 2
// without display column 1 becomes 2, 0, 1. The column must exist.
void CGridCtrl::RemoveColumnOrder(int nColumn) {
  int nStorage = m_arColOrder[nColumn];
  m_arColOrder.erase(m_arColOrder.begin() + nColumn);
  for (int& entry : m_arColOrder)
    if (entry > nStorage) entry--;
}

int CGridCtrl::InsertColumn(LPCSTR strHeading, UINT nFormat, int nColumn) {
  // A negative position appends. Otherwise the column may go anywhere from just behind the fixed
  // columns up to the end, m_nCols included.
  if (nColumn >= 0 && (nColumn < m_nFixedCols || nColumn > m_nCols)) return -1;
  EndEditBeforeReshape();
  m_idTopLeftCell.row = -1;
  ClearSelection();
  // The heading is the text of row 0, so a grid without rows gets one first.
  if (m_nRows < 1) SetRowCount(1);
  if (nColumn < 0) nColumn = m_nCols;

  // Storage position of the new column: appended, or where the display column's storage column was.
  int nStorage = nColumn < m_nCols ? GetStorageColumn(nColumn) : m_nCols;
  int nRowsDone = 0;
  try {
    m_arColWidths.InsertAt(nStorage, 0u);
    if (!m_bVirtualMode) {
      for (; nRowsDone < m_nRows; nRowsDone++) {
        GRID_ROW* pRow = m_RowData[nRowsDone];
        if (pRow == NULL) throw std::bad_alloc();
        // Every row first gets an empty slot, and cells are made only once all rows have one. Up
        // to that point a failure can be undone by removing slots, with no cell to free.
        pRow->InsertAt(nStorage, (CGridCellBase*)NULL);
      }
    }
    InsertColumnOrder(nColumn);
  } catch (...) {
    // nRowsDone counts the rows that were widened, so only those are narrowed again. It is still 0
    // in virtual mode, where there are no row arrays to touch.
    for (int row = 0; row < nRowsDone; row++) m_RowData[row]->RemoveAt(nStorage);
    if (m_arColWidths.GetSize() > m_nCols) m_arColWidths.RemoveAt(nStorage);
    ReportMemoryFailure();
    return -1;
  }
  // The count rises once each array has its slot and before the cell calls below, which address
  // the new display column.
  m_nCols++;
  if (!m_bVirtualMode) {
    for (int row = 0; row < m_nRows; row++) m_RowData[row]->SetAt(nStorage, CreateCell(row, nColumn));
    SetCellText(0, nColumn, strHeading);
    for (int row = 0; row < m_nRows; row++) SetCellFormat(row, nColumn, nFormat);
  }
  CGridCellBase* pCell = GetCell(0, nColumn);
  // The width starts out as that of the heading alone, and is kept by storage column like the
  // other widths.
  m_arColWidths[nStorage] = pCell == NULL ? 0 : pCell->GetTextExtent(strHeading).cx;
  UpdateScrollBars();
  SetModified();
  return nColumn;
}

int CGridCtrl::InsertRow(LPCSTR strHeading, int nRow) {
  // Unlike InsertColumn, this refuses the position just past the end; a row is appended with a
  // negative nRow.
  if (nRow >= 0 && (nRow < m_nFixedRows || nRow >= m_nRows)) return -1;
  EndEditBeforeReshape();
  m_idTopLeftCell.row = -1;
  ClearSelection();
  if (m_nCols < 1) SetColumnCount(1);
  BOOL bAppend = nRow < 0;
  if (bAppend) nRow = m_nRows;

  GRID_ROW* pRow = NULL;
  try {
    if (!m_bVirtualMode) {
      pRow = new GRID_ROW;
      pRow->SetSize(m_nCols);
    }
    m_arRowHeights.InsertAt(nRow, 0u);
    if (m_bVirtualMode) {
      // An appended row shows the new last data row and leaves the order of the others alone.
      // Inserting in the middle resets the whole order further down, once m_nRows has grown.
      if (bAppend) m_arRowOrder.push_back(nRow);
    } else {
      m_RowData.InsertAt(nRow, pRow);
    }
  } catch (...) {
    if (m_arRowHeights.GetSize() > m_nRows) m_arRowHeights.RemoveAt(nRow);
    if (m_bVirtualMode && (int)m_arRowOrder.size() > m_nRows) m_arRowOrder.pop_back();
    // Inserting pRow into m_RowData is the last step that can fail, so here the row is not in the
    // array yet and holds no cells.
    delete pRow;
    ReportMemoryFailure();
    return -1;
  }
  m_nRows++;
  ForgetRowPositions();
  if (m_bVirtualMode && !bAppend) ResetRowOrder();
  if (!m_bVirtualMode) {
    for (int col = 0; col < m_nCols; col++) pRow->SetAt(GetStorageColumn(col), CreateCell(nRow, col));
    SetCellText(nRow, 0, strHeading);
  }
  if (strHeading != NULL && *strHeading != '\0') {
    CGridCellBase* pCell = GetCell(nRow, 0);
    m_arRowHeights[nRow] = pCell == NULL ? 0 : pCell->GetTextExtent(strHeading).cy;
  } else {
    m_arRowHeights[nRow] = m_cellFixedRowDef.GetHeight();
  }
  UpdateScrollBars();
  SetModified();
  return nRow;
}

BOOL CGridCtrl::DeleteColumn(int nColumn) {
  if (nColumn < 0 || nColumn >= m_nCols) return FALSE;
  EndEditBeforeReshape();
  ClearSelection();
  int nStorage = GetStorageColumn(nColumn);
  if (!m_bVirtualMode) {
    // All rows are checked before any cell is destroyed, so a refusal leaves every row with the
    // same number of cells.
    for (int row = 0; row < m_nRows; row++)
      if (GetRowArray(row) == NULL) return FALSE;
    for (int row = 0; row < m_nRows; row++) {
      // DestroyCell takes the display column, so the column order must stay intact until this loop
      // is done.
      DestroyCell(row, nColumn);
      m_RowData[row]->RemoveAt(nStorage);
    }
  }
  m_arColWidths.RemoveAt(nStorage);
  RemoveColumnOrder(nColumn);
  m_nCols--;
  if (nColumn < m_nFixedCols) m_nFixedCols--;
  UpdateScrollBars();
  SetModified();
  return TRUE;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows) return FALSE;
  EndEditBeforeReshape();
  ClearSelection();
  if (m_bVirtualMode) {
    // Besides dropping the entry of this grid row, this renumbers the data rows behind the one it
    // showed.
    AdjustRowOrder(nRow, -1);
  } else {
    GRID_ROW* pRow = GetRowArray(nRow);
    if (pRow == NULL) return FALSE;
    for (int col = 0; col < m_nCols; col++) DestroyCell(nRow, col);
    delete pRow;
    m_RowData.RemoveAt(nRow);
  }
  m_arRowHeights.RemoveAt(nRow);
  ForgetRowPositions();
  m_nRows--;
  if (nRow < m_nFixedRows) m_nFixedRows--;
  UpdateScrollBars();
  SetModified();
  return TRUE;
}

BOOL CGridCtrl::DeleteNonFixedRows() {
  EndEditBeforeReshape();
  ClearSelection();
  if (!m_bVirtualMode) {
    // Going from the last row up keeps the indices of the rows still to be deleted unchanged.
    for (int row = m_nRows - 1; row >= m_nFixedRows; row--) DeleteRow(row);
  } else if (m_nRows > m_nFixedRows) {
    SetRowCount(m_nFixedRows);
    m_arRowOrder.resize(m_nFixedRows);
    m_arRowHeights.SetSize(m_nFixedRows);
    ForgetRowPositions();
    SetCurrentCell(-1, -1);
    UpdateScrollBars();
    SetModified();
  }
  return TRUE;
}

// Columns go as well as rows, and the fixed counts drop to zero. The counts are cleared last
// because the loops above them still run over the old rows and columns.
BOOL CGridCtrl::DeleteAllItems() {
  EndEditBeforeReshape();
  ClearSelection();
  if (m_bVirtualMode) {
    m_arRowOrder.clear();
  } else {
    for (int row = 0; row < m_nRows; row++) {
      if (GetRowArray(row) == NULL) continue;
      for (int col = 0; col < m_nCols; col++) DestroyCell(row, col);
      delete m_RowData[row];
    }
    m_RowData.RemoveAll();
  }
  m_arColWidths.RemoveAll();
  m_arColOrder.clear();  // no column is left for an entry to name
  m_arRowHeights.RemoveAll();
  ForgetRowPositions();
  m_idCurrentCell = CCellID(-1, -1);
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  UpdateScrollBars();
  SetModified();
  return TRUE;
}

void CGridCtrl::FillWindow() {
  if (!::IsWindow(m_hWnd)) return;
  CRect rect;
  GetClientRect(rect);
  // The extra column covers the remainder of the division: 250 pixels at a default width of 60
  // give 4 + 1 columns. The lower bound of 1 prevents a division by zero. Rows are worked out the
  // same way.
  SetColumnCount(rect.Width() / std::max(m_cellDefault.GetWidth(), 1) + 1);
  SetRowCount(rect.Height() / std::max(m_cellDefault.GetHeight(), 1) + 1);
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  StretchToFit(TRUE);
  Refresh();
}

// ============================================ Column layout ============================================

int CGridCtrl::SaveColumnLayout(DWORD** ppLayout) const {
  // The block holds the mark, the column count, the order by display column and then the widths by
  // storage column. Three columns take 8 entries, with the order at 2 to 4 and the widths at 5 to
  // 7. The caller owns the array and frees it with delete[].
  int nSize = 2 + 2 * m_nCols;
  DWORD* pLayout = new DWORD[nSize];
  pLayout[0] = GRID_COLUMN_LAYOUT_MAGIC;
  pLayout[1] = (DWORD)m_nCols;
  for (int i = 0; i < m_nCols; i++) {
    pLayout[2 + i] = (DWORD)GetStorageColumn(i);
    pLayout[2 + m_nCols + i] = (DWORD)m_arColWidths[i];
  }
  *ppLayout = pLayout;
  return nSize;
}

void CGridCtrl::RestoreColumnLayout(const DWORD* pLayout) {
  // A block for another column count is ignored without a report. No length is passed, so the
  // caller must supply all 2 + 2 * m_nCols entries.
  if (pLayout == NULL || pLayout[0] != GRID_COLUMN_LAYOUT_MAGIC || pLayout[1] != (DWORD)m_nCols) return;
  // A column order that is not a permutation of the columns would address cells that do not exist.
  std::vector<int> order(pLayout + 2, pLayout + 2 + m_nCols);
  std::vector<int> sorted(order);
  // Sorted, a permutation reads 0, 1, 2 and so on, so a repeated or out-of-range entry shows up as
  // a mismatch: 0, 2, 0 sorts to 0, 0, 2 and fails at index 1. The unsorted copy is the one put to
  // use.
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < m_nCols; i++)
    if (sorted[i] != i) return;
  EndEditBeforeReshape();
  m_arColOrder = order;
  for (int i = 0; i < m_nCols; i++) m_arColWidths[i] = pLayout[2 + m_nCols + i];
}

// ======================================= Row order (virtual mode) =======================================

void CGridCtrl::ResetRowOrder() {
  m_arRowOrder.resize(m_nRows);
  std::iota(m_arRowOrder.begin(), m_arRowOrder.end(), 0);
}

void CGridCtrl::MoveRowAfter(int nFrom, int nTo) {
  int nSize = (int)m_arRowOrder.size();
  if (nFrom < 0 || nTo < 0 || nFrom >= nSize || nTo >= nSize || nFrom == nTo) return;
  int value = m_arRowOrder[nFrom];
  m_arRowOrder.erase(m_arRowOrder.begin() + nFrom);
  // Taking the row out shifts the target down by one if it lay behind. In a, b, c, d, moving 0
  // after 2 inserts at 2 and gives b, c, a, d; moving 3 after 1 also inserts at 2 and gives a, b,
  // d, c.
  m_arRowOrder.insert(m_arRowOrder.begin() + (nFrom >= nTo ? nTo + 1 : nTo), value);
}

// Only the order changes here; m_nRows and the row heights are for the caller to keep in step, as
// DeleteRow does.
void CGridCtrl::AdjustRowOrder(int nRow, int nDelta) {
  if (!m_bVirtualMode || nDelta == 0 || nRow < 0) return;
  if (nDelta > 0) {
    // New data rows nRow ... nRow + nDelta - 1 shown from grid row nRow; the data rows from nRow on move up.
    if (nRow > (int)m_arRowOrder.size()) return;
    // With an order of 2, 0, 1, adding two rows at 1 first turns the entries into 4, 0, 3 and then
    // inserts 1, 2, giving 4, 1, 2, 0, 3.
    for (int& entry : m_arRowOrder)
      if (entry >= nRow) entry += nDelta;
    std::vector<int> added(nDelta);
    std::iota(added.begin(), added.end(), nRow);
    m_arRowOrder.insert(m_arRowOrder.begin() + nRow, added.begin(), added.end());
    return;
  }
  // The grid rows from nRow go with the data rows they show; the data rows behind each gone one move down.
  int nCount = std::min(-nDelta, (int)m_arRowOrder.size() - nRow);
  if (nCount <= 0) return;
  std::vector<int> removed(m_arRowOrder.begin() + nRow, m_arRowOrder.begin() + nRow + nCount);
  m_arRowOrder.erase(m_arRowOrder.begin() + nRow, m_arRowOrder.begin() + nRow + nCount);
  // Sorting lets lower_bound count the removed data rows below each entry, which is how far that
  // entry moves down. Removing two grid rows from 1 in 3, 0, 2, 1 takes out 0 and 2; the remaining
  // 3 and 1 become 1 and 0.
  std::sort(removed.begin(), removed.end());
  for (int& entry : m_arRowOrder)
    entry -= (int)(std::lower_bound(removed.begin(), removed.end(), entry) - removed.begin());
}
