// CGridCtrl: editing cells in place with the owner's consent, the clipboard as tab-separated text, OLE drag and drop
// of the selection, a row or a header column, and sorting rows by a column.
#include <afxole.h>
#include <mbstring.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GridCtrl.h"
#include "GridDropTarget.h"

namespace {

// What the grid puts on the clipboard: moveable, shareable, zeroed memory, grown 4 KB at a time.
const UINT kClipboardMemoryFlags = GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT;
const UINT kClipboardGrowBytes = 4096;

// Keys that end an in-place edit and move on to the next cell, whose edit then starts with the same key.
bool IsMoveOnKey(UINT nKey) {
  switch (nKey) {
    case VK_TAB:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

DROPEFFECT EffectOfKeys(DWORD dwKeyState) { return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }

}  // namespace

// ========================================== Editing ==========================================

void CGridCtrl::BeginCellEdit(int nRow, int nCol, CPoint point, UINT nChar) {
  m_TitleTip.Hide();
  if (!IsValidCell(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  ScrollCellIntoView(nRow, nCol);
  CRect rect;
  if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, rect)) return;
  if (SendCellNotify(nRow, nCol, GRN_BEGINEDIT) < 0) return;
  CGridCellBase* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return;
  pCell->Edit(nRow, nCol, rect, point, IDC_GRID_INPLACE, nChar);
  if (pCell->IsEditing()) m_idEditCell = CCellID(nRow, nCol);
}

void CGridCtrl::EndEditBeforeReshape() {
  const CCellID cell = m_idEditCell;
  m_idEditCell = CCellID();
  CGridCellBase* pCell = GetCell(cell.row, cell.col);
  if (pCell != NULL && pCell->IsEditing() && ::IsWindow(GetSafeHwnd())) pCell->EndEdit();
}

void CGridCtrl::EndCellEdit() {
  CGridCellBase* pCell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
  if (pCell != NULL) pCell->EndEdit();
}

BOOL CGridCtrl::ValidateCellText(int nRow, int nCol, LPCSTR str) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? TRUE : pCell->ValidateEdit(str);
}

void CGridCtrl::CommitCellEdit(int nRow, int nCol, LPCSTR str) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return;
  const CString strOld = pCell->GetText();
  if (_mbscmp((const unsigned char*)(LPCSTR)strOld, (const unsigned char*)str) != 0) {
    SetCellText(nRow, nCol, str);
    if (ValidateCellText(nRow, nCol, str) && SendCellNotify(nRow, nCol, GRN_ENDEDIT) >= 0) {
      SetModified(TRUE, nRow, nCol);
      RedrawCell(nRow, nCol);
    } else {
      SetCellText(nRow, nCol, strOld);
    }
  }
  pCell = GetCell(nRow, nCol);
  if (pCell != NULL) pCell->OnEndEdit();
}

void CGridCtrl::ReplaceCellText(int nRow, int nCol, LPCSTR str) {
  if (!m_bEditable || !IsCellEditable(nRow, nCol)) return;
  if (SendCellNotify(nRow, nCol, GRN_BEGINEDIT) < 0) return;
  const CString strOld = GetCellText(nRow, nCol);
  if (_mbscmp((const unsigned char*)(LPCSTR)strOld, (const unsigned char*)str) == 0) return;
  SetCellText(nRow, nCol, str);
  if (ValidateCellText(nRow, nCol, str) && SendCellNotify(nRow, nCol, GRN_ENDEDIT) >= 0) {
    SetModified(TRUE, nRow, nCol);
    RedrawCell(nRow, nCol);
  } else {
    SetCellText(nRow, nCol, strOld);
  }
}

void CGridCtrl::ClearBlock(const CCellBlock& block) {
  for (int row = block.GetMinRow(); row <= block.GetMaxRow(); row++) {
    if (GetRowHeight(row) == 0) continue;
    for (int col = block.GetMinCol(); col <= block.GetMaxCol(); col++)
      if (GetColumnWidth(col) != 0) ReplaceCellText(row, col, "");
  }
  Refresh();
}

void CGridCtrl::ClearSelectedCells() {
  if (!m_bEditable) return;
  // The cells first: emptying a cell may change the map's entries.
  std::vector<CCellID> cells;
  for (POSITION pos = m_SelectedCellMap.GetStartPosition(); pos != NULL;) {
    GRIDCELLKEY key;
    CCellID cell;
    m_SelectedCellMap.GetNextAssoc(pos, key, cell);
    cells.push_back(cell);
  }
  for (const CCellID& cell : cells) ReplaceCellText(cell.row, cell.col, "");
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (!::IsWindow(GetSafeHwnd())) return;
  const GRIDITEM& item = reinterpret_cast<NMGRIDDISPINFO*>(pNMHDR)->item;
  CommitCellEdit(item.row, item.col, item.strText);
  const UINT nKey = (UINT)item.lParam;
  if (!IsMoveOnKey(nKey)) return;
  OnKeyDown(nKey, 0, 0);
  BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nKey);
}

// ========================================== Clipboard ==========================================

COleDataSource* CGridCtrl::CopySelectionToSource() {
  const CCellBlock block = GetSelectionBounds();
  if (!IsValidBlock(block)) return NULL;
  if (m_bVirtualMode) SendCacheHint(block);
  CSharedFile file(kClipboardMemoryFlags, kClipboardGrowBytes);
  try {
    for (int row = block.GetMinRow(); row <= block.GetMaxRow(); row++) {
      if (GetRowHeight(row) == 0) continue;
      CString text;
      for (int col = block.GetMinCol(); col <= block.GetMaxCol(); col++) {
        if (GetColumnWidth(col) == 0) continue;
        CGridCellBase* pCell = GetCell(row, col);
        if (pCell != NULL && IsCellSelected(row, col)) text += pCell->GetText();
        if (col != block.GetMaxCol()) text += "\t";
      }
      if (row != block.GetMaxRow()) text += "\r\n";
      file.Write((LPCSTR)text, (UINT)text.GetLength());
    }
    file.Write("", 1);
  } catch (CMemoryException* e) {
    e->Delete();
    if (m_bVirtualMode) SendCacheHint(CCellBlock(-1, -1, -1, -1));
    return NULL;
  }
  if (m_bVirtualMode) SendCacheHint(CCellBlock(-1, -1, -1, -1));
  const SIZE_T length = (SIZE_T)file.GetLength();
  HGLOBAL hMemory = file.Detach();
  if (hMemory == NULL) return NULL;
  HGLOBAL hShrunk = ::GlobalReAlloc(hMemory, length, kClipboardMemoryFlags);
  if (hShrunk == NULL) {
    ::GlobalFree(hMemory);
    return NULL;
  }
  COleDataSource* pSource = new COleDataSource;
  pSource->CacheGlobalData(CF_TEXT, hShrunk);
  return pSource;
}

namespace {

// The clipboard's text: its bytes up to the first zero byte or the end of the block, whichever comes first.
bool ReadClipboardText(COleDataObject* pDataObject, CString& text) {
  HGLOBAL hMemory = pDataObject->GetGlobalData(CF_TEXT);
  if (hMemory == NULL) return false;
  const SIZE_T size = ::GlobalSize(hMemory);
  const char* bytes = (const char*)::GlobalLock(hMemory);
  bool read = bytes != nullptr;
  if (read) {
    try {
      text = CString(bytes, (int)strnlen(bytes, size));
    } catch (...) {
      read = false;
    }
  }
  ::GlobalUnlock(hMemory);
  ::GlobalFree(hMemory);
  return read;
}

// The next piece of a text up to one of the separators (taken off the text with its separator); the whole rest
// when there is none.
CString TakePiece(CString& text, LPCSTR separators) {
  const int at = text.FindOneOf(separators);
  if (at < 0) {
    CString piece = text;
    text.Empty();
    return piece;
  }
  CString piece = text.Left(at);
  text = text.Mid(at + 1);
  return piece;
}

}  // namespace

BOOL CGridCtrl::PasteTextAt(CCellID cell, COleDataObject* pDataObject, BOOL bSelectPastedCells) {
  if (!IsValidCell(cell) || !IsCellEditable(cell) || pDataObject == NULL || !pDataObject->IsDataAvailable(CF_TEXT))
    return FALSE;
  CString text;
  if (!ReadClipboardText(pDataObject, text)) return FALSE;
  CCellBlock pasted(cell.row, cell.col, -1, -1);
  int nLine = 0;
  while (!text.IsEmpty()) {
    CString line = TakePiece(text, "\n");
    int row = cell.row + nLine;
    while (row < m_nRows && GetRowHeight(row) < 1) row++, nLine++;
    if (row >= m_nRows) break;  // the grid's edge: the rest of the text has nowhere to go
    for (int nField = 0;; nField++) {
      const bool bLast = line.FindOneOf("\t,") < 0;
      CString field = TakePiece(line, "\t,");
      int col = cell.col + nField;
      while (col < m_nCols && GetColumnWidth(col) <= 0) col++, nField++;
      if (col >= m_nCols) break;
      field.TrimLeft();
      field.TrimRight();
      ReplaceCellText(row, col, field);
      SetCellState(row, col, GetCellState(row, col) & ~GRIS_SELECTED);
      pasted.SetMaxRow(std::max(pasted.GetMaxRow(), row));
      pasted.SetMaxCol(std::max(pasted.GetMaxCol(), col));
      if (bLast) break;
    }
    nLine++;
  }
  if (bSelectPastedCells) {
    SelectBlock(pasted, TRUE, TRUE);
  } else {
    ClearSelection();
    Refresh();
  }
  return TRUE;
}

void CGridCtrl::CutToClipboard() {
  if (!m_bEditable) return;
  COleDataSource* pSource = CopySelectionToSource();
  if (pSource == NULL) return;
  pSource->SetClipboard();
  ClearSelectedCells();
}

void CGridCtrl::CopyToClipboard() {
  COleDataSource* pSource = CopySelectionToSource();
  if (pSource != NULL) pSource->SetClipboard();
}

void CGridCtrl::PasteFromClipboard() {
  if (!m_bEditable) return;
  const CCellBlock selection = GetSelectionBounds();
  CCellID target = IsValidBlock(selection)        ? selection.GetTopLeft()
                   : IsValidCell(m_idCurrentCell) ? m_idCurrentCell
                                                  : GetTopLeftCell();
  if (!IsValidCell(target)) return;
  CGridCellBase* pCell = GetCell(target.row, target.col);
  if (pCell != NULL && pCell->IsEditing()) {
    CWnd* pEditor = pCell->GetEditWnd();
    if (pEditor != NULL && pEditor->IsKindOf(RUNTIME_CLASS(CEdit))) {
      pEditor->SendMessage(WM_PASTE, 0, 0);
      return;
    }
  }
  COleDataObject data;
  if (data.AttachClipboard()) PasteTextAt(target, &data, TRUE);
}

void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectedCellCount() > 0); }

void CGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditable && GetSelectedCellCount() > 0); }

void CGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  const CCellID cell = m_idCurrentCell;
  pCmdUI->Enable(IsValidCell(cell) && m_bEditable && !(GetCellState(cell.row, cell.col) & GRIS_READONLY) &&
                 ::IsClipboardFormatAvailable(CF_TEXT));
}

// ========================================== Drag and drop ==========================================

BOOL CGridCtrl::InitOleForGrid() {
  static BOOL bOleStarted = FALSE;  // once per thread of the module, as the thread state's flag does
  if (!bOleStarted) bOleStarted = AfxOleInit();
  return bOleStarted;
}

void CGridCtrl::RegisterDropTarget() {
  if (m_pDropTarget == NULL) m_pDropTarget = new CGridDropTarget;
  m_pDropTarget->RegisterGrid(this);
}

void CGridCtrl::ReleaseOleForGrid() {
  if (m_pDropTarget != NULL) {
    m_pDropTarget->Revoke();
    delete m_pDropTarget;
    m_pDropTarget = NULL;
  }
  // Copied cells stay on the clipboard after the grid is gone.
  if (COleDataSource::GetClipboardOwner() != NULL) COleDataSource::FlushClipboard();
}

void CGridCtrl::StartDrag() {
  if (!m_bAllowDragAndDrop && m_CurCol == -1) return;
  COleDataSource* pSource = NULL;
  if (m_CurCol >= 0)
    pSource = new COleDataSource;
  else if (m_bAllowDragAndDrop)
    pSource = CopySelectionToSource();
  if (pSource == NULL) return;
  const CCellID topLeft = GetSelectionBounds().GetTopLeft();
  SendCellNotify(topLeft.row, topLeft.col, GRN_BEGINDRAG);
  m_MouseMode = GridMouseMode::Dragging;
  m_bLMouseButtonDown = FALSE;
  const DROPEFFECT effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  if (effect & DROPEFFECT_MOVE) ClearSelectedCells();
  if (m_MouseMode == GridMouseMode::Dragging) m_MouseMode = GridMouseMode::Idle;
  delete pSource;
}

DROPEFFECT CGridCtrl::DragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  const BOOL bColumnDrag = m_CurCol >= 0;
  m_LastDragOverCell = GetCellFromPoint(point, bColumnDrag);
  if (!bColumnDrag) {
    if (!m_bAllowDragAndDrop || !pDataObject->IsDataAvailable(CF_TEXT) || !IsValidCell(m_LastDragOverCell) ||
        !IsCellEditable(m_LastDragOverCell))
      return DROPEFFECT_NONE;
  }
  const CCellID& cell = m_LastDragOverCell;
  const BOOL bHighlight = !bColumnDrag || (cell.row < m_nFixedRows && cell.col >= m_nFixedCols);
  if (bHighlight && IsValidCell(cell)) {
    SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) | GRIS_DROPHILITED);
    RedrawCell(cell);
  }
  return EffectOfKeys(dwKeyState);
}

DROPEFFECT CGridCtrl::DragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  const CCellID cell = GetCellFromPoint(point, FALSE);
  BOOL bLeaving;
  if (m_CurCol >= 0)
    bLeaving = cell.col < m_nFixedCols || cell.row >= m_nFixedRows;
  else if (m_bDragRowMode)
    bLeaving = cell.row < m_nFixedRows || cell.col < m_nFixedCols;
  else
    bLeaving = !IsValidCell(cell);
  if (bLeaving) {
    DragLeave();
    m_LastDragOverCell = CCellID(-1, -1);
    return DROPEFFECT_NONE;
  }
  if (m_CurCol < 0 &&
      (!m_bAllowDragAndDrop || !m_bEditable || !pDataObject->IsDataAvailable(CF_TEXT) || !IsCellEditable(cell)))
    return DROPEFFECT_NONE;
  if (cell != m_LastDragOverCell) {
    if (IsValidCell(m_LastDragOverCell)) {
      SetCellState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                   GetCellState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~GRIS_DROPHILITED);
      RedrawCell(m_LastDragOverCell);
    }
    m_LastDragOverCell = cell;
    if (IsValidCell(cell)) {
      SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) | GRIS_DROPHILITED);
      RedrawCell(cell);
    }
  }
  return EffectOfKeys(dwKeyState);
}

void CGridCtrl::DragLeave() {
  const CCellID& cell = m_LastDragOverCell;
  if (!IsValidCell(cell)) return;
  SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) & ~GRIS_DROPHILITED);
  RedrawCell(cell);
}

BOOL CGridCtrl::Drop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint) {
  const BOOL bOwnDrag = m_MouseMode == GridMouseMode::Dragging;
  m_MouseMode = GridMouseMode::Idle;
  if (m_CurCol < 0) {
    if (!m_bAllowDragAndDrop) return FALSE;
    if (m_bEditable ? (!m_bDragRowMode && !IsCellEditable(m_LastDragOverCell)) : !m_bDragRowMode) return FALSE;
  }
  DragLeave();
  if (m_CurCol < 0 && !m_bDragRowMode) {
    // A move within the grid empties the source before the paste, so that cells the paste fills stay filled
    // (the selection, which the drag's end would empty, is gone by then).
    if (bOwnDrag && (dropEffect & DROPEFFECT_MOVE)) ClearSelectedCells();
    return PasteTextAt(m_LastDragOverCell, pDataObject, FALSE);
  }
  if (m_CurCol < 0) {
    if (!MoveDraggedRow(m_CurRow, m_LastDragOverCell.row)) return FALSE;
  } else {
    const int nTarget = m_LastDragOverCell.col;
    if (nTarget == m_CurCol || m_LastDragOverCell.row >= m_nFixedRows || nTarget < 0 ||
        nTarget >= (int)m_arColOrder.size() || m_CurCol >= (int)m_arColOrder.size())
      return FALSE;
    EndEditBeforeReshape();
    const int nStorage = m_arColOrder[m_CurCol];
    m_arColOrder.erase(m_arColOrder.begin() + m_CurCol);
    m_arColOrder.insert(m_arColOrder.begin() + nTarget, nStorage);
    m_CurCol = -1;
  }
  Invalidate();
  return TRUE;
}

BOOL CGridCtrl::MoveDraggedRow(int nFrom, int nTo) {
  // Only scrolled rows move, each after the row it is dropped on; a drop on itself changes nothing.
  if (nFrom < m_nFixedRows || nTo < m_nFixedRows || nFrom >= m_nRows || nTo >= m_nRows || nFrom == nTo) return FALSE;
  EndEditBeforeReshape();
  ClearSelection();
  if (m_bVirtualMode) {
    if (nFrom >= (int)m_arRowOrder.size() || nTo >= (int)m_arRowOrder.size()) return FALSE;
    MoveRowAfter(nFrom, nTo);
    return TRUE;
  }
  // Outside virtual mode the rows themselves move: their cells and their heights.
  const int nInsertAt = nFrom >= nTo ? nTo + 1 : nTo;
  GRID_ROW* pRow = m_RowData[nFrom];
  const UINT nHeight = m_arRowHeights[nFrom];
  m_RowData.RemoveAt(nFrom);
  m_arRowHeights.RemoveAt(nFrom);
  m_RowData.InsertAt(nInsertAt, pRow);
  m_arRowHeights.InsertAt(nInsertAt, nHeight);
  ForgetRowPositions();  // the heights moved with their rows
  PlaceRowCells(std::min(nFrom, nInsertAt), std::max(nFrom, nInsertAt));
  SetModified(TRUE);
  return TRUE;
}

CImageList* CGridCtrl::CreateCellDragImage(CPoint* pHotSpot) {
  CRect rect;
  CGridCellBase* pCell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
  if (pCell == NULL || !GetCellRect(m_idCurrentCell, rect)) return NULL;
  CDC* pDC = GetDC();
  if (pDC == NULL) return NULL;
  rect.OffsetRect(-rect.left, -rect.top);
  if (pHotSpot != NULL) *pHotSpot = CPoint(rect.Width(), rect.Height());
  CImageList* pList = new CImageList;
  if (!pList->Create(rect.Width(), rect.Height(), ILC_MASK, 1, 1)) {
    delete pList;
    ReleaseDC(pDC);
    return NULL;
  }
  CDC memDC;
  CBitmap bitmap;
  memDC.CreateCompatibleDC(pDC);
  bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
  CBitmap* pOld = memDC.SelectObject(&bitmap);
  memDC.SetWindowOrg(0, 0);
  pCell->Draw(&memDC, m_idCurrentCell.row, m_idCurrentCell.col, rect, FALSE);
  memDC.SelectObject(pOld);
  ReleaseDC(pDC);
  pList->Add(&bitmap, GetDefaultCell(FALSE, FALSE)->GetBackClr());
  return pList;
}

// ========================================== Sorting ==========================================

void CGridCtrl::SetSortColumn(int nCol) {
  if (m_nSortColumn >= 0) InvalidateCell(0, m_nSortColumn);
  m_nSortColumn = nCol;
  if (nCol >= 0) InvalidateCell(0, nCol);
}

BOOL CGridCtrl::SortRowsBy(int nCol, BOOL bAscending, LPARAM data) {
  SetSortColumn(nCol);
  SetSortAscending(bAscending);
  ClearSelection();
  return SortRows(m_pfnCompare != NULL ? m_pfnCompare : CompareCellText, nCol, bAscending, data);
}

BOOL CGridCtrl::SortRowsByText(int nCol, BOOL bAscending, LPARAM data) {
  return SortRows(CompareCellText, nCol, bAscending, data);
}

BOOL CGridCtrl::SortRows(PFNGRIDCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
  SetSortColumn(nCol);
  SetSortAscending(bAscending);
  ClearSelection();
  return SortRowRange(pfnCompare, nCol, bAscending, data, m_nFixedRows, -1);
}

namespace {

// The sort column's cell of each row being sorted, with the row it belongs to and the cell's text when the sort
// began (only ever fetched ahead into the cache, never read: the compare function reads the cells).
struct SortKey {
  CGridCellBase* pCell;
  int row;
  LPCSTR text;
};

// The grid's quicksort, run on the keys alone: the pivot is the middle key's cell, fixed for the pass while keys
// move, and two keys that compare equal stay where they are. The second half is sorted by looping, in the same order
// as a second recursion would.
void QuickSortKeys(std::vector<SortKey>& keys, int low, int high, PFNGRIDCOMPARE pfnCompare, BOOL bAscending,
                   LPARAM data) {
  while (low < high) {
    const LPARAM pivot = (LPARAM)keys[(low + high) / 2].pCell;
    int i = low, j = high;
    // The cell and text of the key that the scan will compare a few steps on are fetched into the cache ahead: the
    // cells lie far apart in memory.
    const int kAhead = 8, size = (int)keys.size();
    const SortKey* const key = keys.data();
    auto compare = [&](int k, LPARAM other) {
      const int ahead = k < j ? k + kAhead : k - kAhead;
      if (ahead >= 0 && ahead < size) {
        __builtin_prefetch(key[ahead].pCell);
        __builtin_prefetch(key[ahead].text);
      }
      return pfnCompare((LPARAM)keys[k].pCell, other, data);
    };
    while (i <= j) {
      if (bAscending) {
        while (i < high && compare(i, pivot) < 0) ++i;
        while (j > low && compare(j, pivot) > 0) --j;
      } else {
        while (i < high && compare(i, pivot) > 0) ++i;
        while (j > low && compare(j, pivot) < 0) --j;
      }
      if (i <= j) {
        if (compare(i, (LPARAM)keys[j].pCell) != 0) std::swap(keys[i], keys[j]);
        ++i;
        --j;
      }
    }
    if (low < j) QuickSortKeys(keys, low, j, pfnCompare, bAscending, data);
    low = i;
  }
}

}  // namespace

void CGridCtrl::PlaceRowCells(int nFirstRow, int nLastRow) {
  // The rows' objects, their cell arrays and their cells lie far apart in memory: each is fetched into the cache a
  // few rows ahead of the step that needs it.
  for (int row = nFirstRow; row <= nLastRow; row++) {
    if (row + 8 <= nLastRow) __builtin_prefetch(m_RowData[row + 8]);
    if (row + 4 <= nLastRow && m_RowData[row + 4] != NULL) __builtin_prefetch(m_RowData[row + 4]->GetData());
    if (GRID_ROW* pAhead = row + 2 <= nLastRow ? m_RowData[row + 2] : NULL)
      for (INT_PTR k = 0; k < pAhead->GetSize(); k++) __builtin_prefetch(pAhead->GetAt(k));
    for (int col = 0; col < m_nCols; col++) {
      CGridCellBase* pCell = GetCell(row, col);
      if (pCell != NULL) pCell->SetCoords(row, col);
    }
  }
}

BOOL CGridCtrl::SortRowRange(PFNGRIDCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high) {
  if (nCol < 0 || nCol >= m_nCols) return FALSE;
  if (high == -1) high = m_nRows - 1;
  if (low < 0 || high >= m_nRows || low >= high) return FALSE;
  EndEditBeforeReshape();
  if (m_bVirtualMode) {
    if (m_pfnVirtualCompare == NULL || high >= (int)m_arRowOrder.size()) return FALSE;
    m_CurCol = GetStorageColumn(nCol);
    PFNGRIDROWCOMPARE pfnBefore = m_pfnVirtualCompare;
    auto first = m_arRowOrder.begin() + low, last = m_arRowOrder.begin() + high + 1;
    if (bAscending)
      std::stable_sort(first, last, pfnBefore);
    else
      std::stable_sort(first, last, [pfnBefore](int row1, int row2) { return pfnBefore(row2, row1); });
    return TRUE;
  }
  // The keys are sorted first and each row then moved once to its place with its cells and its height, however
  // often the sort exchanged it.
  std::vector<SortKey> keys;
  keys.reserve(high - low + 1);
  for (int row = low; row <= high; row++) {
    // As when placing rows: the row object, its cell array and the cell fetched ahead in turn.
    if (row + 16 <= high) __builtin_prefetch(m_RowData[row + 16]);
    if (row + 8 <= high && m_RowData[row + 8] != NULL) __builtin_prefetch(m_RowData[row + 8]->GetData());
    if (row + 4 <= high) __builtin_prefetch(GetCell(row + 4, nCol));
    CGridCellBase* pCell = GetCell(row, nCol);
    keys.push_back({pCell, row, pCell == NULL ? NULL : pCell->GetText()});
  }
  QuickSortKeys(keys, 0, high - low, pfnCompare, bAscending, data);
  std::vector<GRID_ROW*> rows(keys.size());
  std::vector<UINT> heights(keys.size());
  for (size_t k = 0; k < keys.size(); k++) {
    rows[k] = m_RowData[keys[k].row];
    heights[k] = m_arRowHeights[keys[k].row];
  }
  for (size_t k = 0; k < keys.size(); k++) {
    m_RowData[low + (int)k] = rows[k];
    m_arRowHeights[low + (int)k] = heights[k];
  }
  ForgetRowPositions();  // the heights moved with their rows
  PlaceRowCells(low, high);
  return TRUE;
}

int CALLBACK CGridCtrl::CompareCellText(LPARAM lParam1, LPARAM lParam2, LPARAM) {
  const CGridCellBase* pCell1 = (const CGridCellBase*)lParam1;
  const CGridCellBase* pCell2 = (const CGridCellBase*)lParam2;
  if (pCell1 == NULL || pCell2 == NULL) return 0;
  return _mbscmp((const unsigned char*)pCell1->GetText(), (const unsigned char*)pCell2->GetText());
}

int CALLBACK CGridCtrl::CompareCellNumber(LPARAM lParam1, LPARAM lParam2, LPARAM) {
  const CGridCellBase* pCell1 = (const CGridCellBase*)lParam1;
  const CGridCellBase* pCell2 = (const CGridCellBase*)lParam2;
  if (pCell1 == NULL || pCell2 == NULL) return 0;
  const long n1 = std::atol(pCell1->GetText()), n2 = std::atol(pCell2->GetText());
  return n1 < n2 ? -1 : n1 == n2 ? 0 : 1;
}
