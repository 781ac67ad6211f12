// The grid and the keyboard: moving the current cell with the arrows, Tab, page keys, Home and End (hidden rows and
// columns are passed over), extending the selection with Shift, the clipboard and select-all keys, Delete, F2, and
// typing into a cell.
#include <algorithm>

#include "GridCtrl.h"

namespace {

// The high bit of GetKeyState marks a key that is down and makes the SHORT negative. The toggle
// bit in the low position does not affect the sign.
BOOL isKeyDown(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

}  // namespace

// Inside a dialog, arrows and Tab would otherwise move between controls. Tab is claimed only while
// Ctrl is up, so Ctrl+Tab is not asked for.
UINT CGridCtrl::OnGetDlgCode() {
  UINT nCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (m_bHandleTabKey && !isKeyDown(VK_CONTROL)) nCode |= DLGC_WANTTAB;
  return nCode;
}

// Ctrl combinations also arrive as characters, Ctrl+C as 3 for instance, and would open the editor
// if Ctrl were not tested. CPoint(-1, -1) stands in for the click position that typing does not
// have.
void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!isKeyDown(VK_CONTROL) && m_MouseMode == GridMouseMode::Idle && nChar != VK_ESCAPE &&
      !(m_bHandleTabKey && nChar == VK_TAB))
    BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nChar);
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CGridCtrl::OnImeChar(WPARAM wCharCode, LPARAM) {
  if (!isKeyDown(VK_CONTROL) && m_MouseMode == GridMouseMode::Idle && wCharCode != VK_ESCAPE)
    BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), (UINT)wCharCode);
  return 0;
}

void CGridCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags); }

// The branches only work out the target cell in next. Selection and scrolling follow at the end,
// and are skipped when next has not changed.
void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsValidCell(m_idCurrentCell)) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  CCellID next = m_idCurrentCell;
  BOOL bChangeLine = FALSE;
  BOOL bHorzScrolled = FALSE, bVertScrolled = FALSE;
  BOOL bCtrl = isKeyDown(VK_CONTROL), bShift = isKeyDown(VK_SHIFT);
  // Rows and columns below these indexes are fixed headers, which the keys do not enter.
  int nFirstRow = m_nFixedRows, nFirstCol = m_nFixedCols;
  auto shownRow = [&](int row) { return GetRowHeight(row) > 0; };
  auto shownCol = [&](int col) { return GetColumnWidth(col) > 0; };

  // The switch does not end the handling. Ctrl+A, for instance, matches no branch of the chain
  // below, so it reaches the last else and is passed to the base class.
  if (bCtrl) {
    switch (nChar) {
      case 'A':
        SelectAllCommand();
        break;
      case 'X':
        CutToClipboard();
        break;
      case VK_INSERT:
      case 'C':
        CopyToClipboard();
        break;
      case 'V':
        PasteFromClipboard();
        break;
      case VK_ADD:
        FitAllColumnWidths(m_nAutoSizeColumnStyle);
        Invalidate();
        break;
      default:
        break;
    }
  }
  if (bShift && nChar == VK_INSERT) {
    PasteFromClipboard();
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }

  if (nChar == VK_DELETE) {
    ClearSelectedCells();
  } else if (nChar == VK_DOWN) {
    // The search runs on a copy, so next stays put when no shown row follows. With rows 3 and 4
    // hidden, Down from row 2 gives 5.
    int row = next.row + 1;
    while (row < m_nRows && !shownRow(row)) row++;
    if (row < m_nRows) next.row = row;
  } else if (nChar == VK_UP) {
    int row = next.row - 1;
    while (row >= nFirstRow && !shownRow(row)) row--;
    if (row >= nFirstRow) next.row = row;
  } else if (nChar == VK_RIGHT || (nChar == VK_TAB && !bShift)) {
    // WM_NEXTDLGCTL with both parameters 0 moves the focus to the next control. Shift+Tab does not
    // come through here and still moves inside the grid.
    if (nChar == VK_TAB && m_QuitFocusOnTab) {
      CWnd* pParent = GetParent();
      if (pParent != NULL) pParent->SendMessage(WM_NEXTDLGCTL, 0, 0);
      return;
    }
    int col = next.col + 1;
    while (col < m_nCols && !shownCol(col)) col++;
    if (col < m_nCols) {
      // Past the last shown column only Tab goes on, to the first shown column of the next shown
      // row. With 10 columns and 1 fixed, Tab from (4, 9) gives (5, 1).
      next.col = col;
    } else if (nChar == VK_TAB && next.row < m_nRows - 1) {
      int row = next.row + 1;
      while (row < m_nRows && !shownRow(row)) row++;
      if (row < m_nRows) {
        next.row = row;
        int first = nFirstCol;
        while (first < m_nCols && !shownCol(first)) first++;
        if (first < m_nCols) next.col = first;
        bChangeLine = TRUE;
      }
    }
    // bChangeLine is also FALSE after a move within the row, so the base class gets Tab then too,
    // not just at the last cell.
    if (nChar == VK_TAB && !bChangeLine) CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  } else if (nChar == VK_LEFT || (nChar == VK_TAB && bShift)) {
    int col = next.col - 1;
    while (col >= nFirstCol && !shownCol(col)) col--;
    if (col >= nFirstCol) {
      next.col = col;
    } else if (nChar == VK_TAB && next.row > nFirstRow) {
      int row = next.row - 1;
      while (row >= nFirstRow && !shownRow(row)) row--;
      if (row >= nFirstRow) {
        next.row = row;
        int last = m_nCols - 1;
        while (last >= nFirstCol && !shownCol(last)) last--;
        if (last >= nFirstCol) next.col = last;
        bChangeLine = TRUE;
      }
    }
    if (nChar == VK_TAB && !bChangeLine) CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  } else if (nChar == VK_NEXT) {
    CCellID idOldTopLeft = GetTopLeftCell();
    SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    bVertScrolled = TRUE;
    // SendMessage returns after the scroll is done, so the difference of the top rows is the real
    // page size. If the top goes from 10 to 25, row 12 becomes 27. No movement means the end was
    // reached, and the last row is taken.
    int increment = GetTopLeftCell().row - idOldTopLeft.row;
    next.row = increment > 0 ? std::min(next.row + increment, m_nRows - 1) : m_nRows - 1;
  } else if (nChar == VK_PRIOR) {
    CCellID idOldTopLeft = GetTopLeftCell();
    SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    bVertScrolled = TRUE;
    int decrement = idOldTopLeft.row - GetTopLeftCell().row;
    next.row = decrement > 0 ? std::max(next.row - decrement, nFirstRow) : nFirstRow;
  } else if (nChar == VK_HOME) {
    if (bCtrl) {
      SendMessage(WM_VSCROLL, SB_TOP, 0);
      next.row = nFirstRow;
      bVertScrolled = TRUE;
    }
    SendMessage(WM_HSCROLL, SB_LEFT, 0);
    bHorzScrolled = TRUE;
    // The column search stops at the last column even if that is hidden. The row search matters
    // mainly after Ctrl+Home, which may land on a hidden first row.
    next.col = nFirstCol;
    while (next.col < m_nCols - 1 && !shownCol(next.col)) next.col++;
    while (next.row < m_nRows - 1 && !shownRow(next.row)) next.row++;
  } else if (nChar == VK_END) {
    if (bCtrl) {
      SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
      next.row = m_nRows - 1;
      bVertScrolled = TRUE;
    }
    SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    bHorzScrolled = TRUE;
    next.col = m_nCols - 1;
    while (next.col > nFirstCol && !shownCol(next.col)) next.col--;
    while (next.row > nFirstRow && !shownRow(next.row)) next.row--;
  } else if (nChar == VK_F2) {
    // VK_LBUTTON takes the place of a typed character, as when a click starts the edit. next is
    // unchanged, so the handler ends at the comparison below.
    BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), VK_LBUTTON);
  } else {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }

  if (next == m_idCurrentCell) return;
  // In another mode only the current cell moves. OnTimer relies on this: it sends arrow keys
  // during a mouse selection and extends the selection itself.
  if (m_MouseMode == GridMouseMode::Idle) {
    m_PrevSelectedCellMap.RemoveAll();
    m_MouseMode = m_bListMode ? GridMouseMode::SelectRows : GridMouseMode::SelectCells;
    // Shift keeps the old start cell, so the selection grows from there. With Tab, Shift only
    // means backwards, so the start moves along.
    if (!bShift || nChar == VK_TAB) m_SelectionStartCell = next;
    SendCellNotify(next.row, next.col, GRN_SELCHANGING);
    ExtendSelection(next);
    SendCellNotify(next.row, next.col, GRN_SELCHANGED);
    m_MouseMode = GridMouseMode::Idle;
  }
  MoveToCellByKey(nChar, next, bChangeLine, bHorzScrolled, bVertScrolled);
}

// Scrolls one line in the direction of the key first, then lets ScrollCellIntoView cover what is
// left, as after a jump over a wide or hidden stretch.
void CGridCtrl::MoveToCellByKey(UINT nChar, CCellID next, BOOL bChangeLine, BOOL bHorzScrolled, BOOL bVertScrolled) {
  SetCurrentCell(next);
  if (!IsCellVisible(next)) {
    BOOL bShift = isKeyDown(VK_SHIFT);
    switch (nChar) {
      case VK_RIGHT:
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        bHorzScrolled = TRUE;
        break;
      case VK_LEFT:
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        bHorzScrolled = TRUE;
        break;
      case VK_DOWN:
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        bVertScrolled = TRUE;
        break;
      case VK_UP:
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        bVertScrolled = TRUE;
        break;
      case VK_TAB:
        if (bChangeLine) {
          SendMessage(WM_VSCROLL, bShift ? SB_LINEUP : SB_LINEDOWN, 0);
          // A Tab that changed the row continues at the opposite side: position 0 going forwards,
          // the maximum going backwards.
          SetScrollPosition(SB_HORZ, bShift ? m_nHScrollMax : 0);
          bVertScrolled = TRUE;
        } else {
          SendMessage(WM_HSCROLL, bShift ? SB_LINELEFT : SB_LINERIGHT, 0);
        }
        bHorzScrolled = TRUE;
        break;
      default:
        break;
    }
    ScrollCellIntoView(next);
    Invalidate();
  }
  ScrollCellIntoView(next);
  // Closes the scrolling once for each direction used, whether OnKeyDown or the switch above
  // started it.
  if (bHorzScrolled) SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
  if (bVertScrolled) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
}
