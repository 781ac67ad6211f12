// The grid's structure and cell addressing: window class, construction and creation, the cell objects (virtual
// mode's transient cell included), the per-cell accessors, geometry and queries, the owner notifications, fonts and
// system colours.
#include "GridCtrl.h"

#include <cstdarg>
#include <cstring>
#include <new>

// Holds a grid's cells, sizes, modes and selection, and answers for each by row and column.
// GetCell is the centre: outside virtual mode it finds a stored cell object through the column
// order, and in virtual mode it fills one shared cell from the default cell and the owner's
// answer. The per-cell getters read through it, while the setters refuse virtual mode and, for
// text, data and image, also mark the cell as modified. Selection is kept twice, as a bit in the
// cell's state and as a key in m_SelectedCellMap, and SetCell and SetCellState keep the two in
// step.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
ON_WM_SYSCOLORCHANGE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
ON_WM_TIMER()
ON_WM_SETCURSOR()
ON_WM_CAPTURECHANGED()
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_CHAR()
ON_MESSAGE(WM_IME_CHAR, OnImeChar)
ON_NOTIFY(GRN_ENDEDIT, IDC_GRID_INPLACE, OnEndInPlaceEdit)
ON_COMMAND(ID_EDIT_SELECT_ALL, SelectAllCommand)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
ON_COMMAND(ID_EDIT_COPY, CopyToClipboard)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_CUT, CutToClipboard)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_COMMAND(ID_EDIT_PASTE, PasteFromClipboard)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
END_MESSAGE_MAP()

namespace {

const char kOleInitFailed[] = "OLE initialization failed. Make sure that the OLE libraries are the correct version";

// The selection maps' hash table size and block size.
const UINT kCellMapHashSize = 17;
const INT_PTR kCellMapBlockSize = 10;

}  // namespace

// ======================================== Window class and creation ========================================

BOOL CGridCtrl::RegisterGridClass() {
  HINSTANCE hInst = AfxGetInstanceHandle();
  WNDCLASS wndcls;
  // A window class is registered once for the module instance, so a second grid finds it already
  // there and registers nothing.
  if (::GetClassInfo(hInst, TW_GRIDCTRL_CLASSNAME, &wndcls)) return TRUE;
  wndcls = WNDCLASS();
  wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wndcls.lpfnWndProc = ::DefWindowProc;
  wndcls.cbClsExtra = wndcls.cbWndExtra = 0;
  wndcls.hInstance = hInst;
  wndcls.hIcon = NULL;
  wndcls.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  // Windows expects a system colour's index plus one here, so that index 0 is not mistaken for a
  // null brush.
  wndcls.hbrBackground = (HBRUSH)(COLOR_3DFACE + 1);
  wndcls.lpszMenuName = NULL;
  wndcls.lpszClassName = TW_GRIDCTRL_CLASSNAME;
  if (!AfxRegisterClass(&wndcls)) {
    AfxThrowResourceException();
    return FALSE;
  }
  return TRUE;
}

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_crGridBkColour(0),
      m_crGridLineColour(RGB(192, 192, 192)),
      m_crWindowText(0),
      m_crWindowColour(0),
      m_cr3DFace(0),
      m_crShadow(0),
      m_crTTipBackClr(CLR_DEFAULT),
      m_crTTipTextClr(CLR_DEFAULT),
      m_bVirtualMode(FALSE),
      m_lParam(0),
      m_pfnCallback(NULL),
      m_nGridLines(GRL_BOTH),
      m_bEditable(TRUE),
      m_bModified(FALSE),
      m_bAllowDragAndDrop(FALSE),
      m_bListMode(FALSE),
      m_bSingleRowSelection(FALSE),
      m_bSingleColSelection(FALSE),
      m_bAllowDraw(TRUE),
      m_bEnableSelection(TRUE),
      m_bFixedColumnSelection(TRUE),
      m_bFixedRowSelection(TRUE),
      m_bSortOnClick(FALSE),
      m_bHandleTabKey(TRUE),
      m_bDoubleBuffer(TRUE),
      m_bTitleTips(TRUE),
      m_nBarState(0),
      m_bWysiwygPrinting(FALSE),
      m_bHiddenColUnhide(TRUE),
      m_bHiddenRowUnhide(TRUE),
      m_bAllowColHide(TRUE),
      m_bAllowRowHide(TRUE),
      m_bTrackFocusCell(TRUE),
      m_bFrameFocus(TRUE),
      m_nAutoSizeColumnStyle(GRAS_BOTH),
      m_nRows(0),
      m_nFixedRows(0),
      m_nCols(0),
      m_nFixedCols(0),
      m_nVScrollMax(0),
      m_nHScrollMax(0),
      m_pRtcDefault(RUNTIME_CLASS(CGridCell)),
      m_pImageList(NULL),
      m_MouseMode(GridMouseMode::Idle),
      m_bLMouseButtonDown(FALSE),
      m_nTimerID(0),
      m_nTimerInterval(25),
      m_nResizeCaptureRange(3),
      m_bAllowRowResize(TRUE),
      m_bAllowColumnResize(TRUE),
      m_nRowsPerWheelNotch(3),
      m_SelectedCellMap(kCellMapBlockSize),
      m_PrevSelectedCellMap(kCellMapBlockSize),
      m_pDropTarget(NULL),
      m_nPageHeight(0),
      m_nPageWidth(0),
      m_nPrintColumn(0),
      m_nCurrPrintRow(0),
      m_nNumPages(0),
      m_nPageMultiplier(1),
      m_bAscending(TRUE),
      m_nSortColumn(-1),
      m_pfnCompare(NULL),
      m_bShadedPrintOut(TRUE),
      m_nHeaderHeight(2),
      m_nFooterHeight(2),
      m_nLeftMargin(4),
      m_nRightMargin(4),
      m_nTopMargin(1),
      m_nBottomMargin(1),
      m_nGap(1),
      m_CurCol(-1),
      m_bDragRowMode(1),
      m_CurRow(-1),
      m_pfnVirtualCompare(NULL),
      m_bDestroying(0),
      m_AllowReorderColumn(0),
      m_QuitFocusOnTab(0),
      m_AllowSelectRowInFixedCol(0) {
  RegisterGridClass();
  if (!InitOleForGrid()) AfxMessageBox(kOleInitFailed);
  // The colours are read before the default cells are given them, and the members keep them so
  // that OnSysColorChange can tell a system colour from one set by the program.
  ReadSystemColours();
  m_nRowsPerWheelNotch = ReadWheelScrollLines();

  CGridDefaultCell* defaults[] = {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef};
  for (CGridDefaultCell* pCell : defaults) {
    pCell->SetGrid(this);
    pCell->SetTextClr(m_crWindowText);
    pCell->SetBackClr(pCell == &m_cellDefault ? m_crWindowColour : m_cr3DFace);
  }
  m_crGridBkColour = m_crShadow;

  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);

  // The table size can be set only while a map is empty; FALSE leaves the table unallocated until
  // the first key is stored.
  m_SelectedCellMap.InitHashTable(kCellMapHashSize, FALSE);
  m_PrevSelectedCellMap.InitHashTable(kCellMapHashSize, FALSE);
}

CGridCtrl::~CGridCtrl() {
  // Set first: from here on GetVirtualCell no longer asks the callback or the owner about cells,
  // as they may already be going too.
  m_bDestroying = 1;
  DeleteAllItems();
  if (m_bTitleTips && ::IsWindow(m_TitleTip.GetSafeHwnd())) m_TitleTip.DestroyWindow();
  // Destroyed here, while the grid's members still exist for the messages this sends; CWnd's
  // destructor would come after they are gone.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  ReleaseOleForGrid();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  if (!CWnd::Create(TW_GRIDCTRL_CLASSNAME, NULL, dwStyle, rect, pParentWnd, nID)) return FALSE;
  try {
    // Sized from the counts already set, then filled from the default cell, so any height or width
    // stored earlier is overwritten.
    m_arRowHeights.SetSize(m_nRows);
    m_arColWidths.SetSize(m_nCols);
  } catch (CMemoryException* e) {
    e->ReportError();
    e->Delete();
    return FALSE;
  } catch (const std::bad_alloc&) {
    ReportMemoryFailure();
    return FALSE;
  }
  for (int i = 0; i < m_nRows; i++) m_arRowHeights[i] = m_cellDefault.GetHeight();
  ForgetRowPositions();
  for (int i = 0; i < m_nCols; i++) m_arColWidths[i] = m_cellDefault.GetWidth();
  return TRUE;
}

// MFC calls this for a window it creates and for one it subclasses, so a grid taken over from a
// dialog template gets the same edge and title tip parent.
void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  // Moving the window below sends messages that may reach here again.
  static BOOL bInProcedure = FALSE;
  if (bInProcedure) return;
  bInProcedure = TRUE;
  m_TitleTip.SetParentWnd(this);
  if (::IsWindow(m_hWnd)) ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  // A move and back, with repainting, so that the new edge is drawn.
  CRect rect;
  GetWindowRect(rect);
  CWnd* pParent = GetParent();
  // GetWindowRect gives screen coordinates, while MoveWindow takes a child's position in its
  // parent's client area.
  if (pParent != NULL) pParent->ScreenToClient(rect);
  rect.InflateRect(1, 1);
  MoveWindow(rect, TRUE);
  rect.DeflateRect(1, 1);
  MoveWindow(rect, TRUE);
  bInProcedure = FALSE;
}

// Serves std::bad_alloc, which has no message box of its own: a CMemoryException on the stack
// shows the message and needs no Delete.
void CGridCtrl::ReportMemoryFailure() {
  CMemoryException e;
  e.ReportError();
}

// ============================================ Modes ============================================

void CGridCtrl::SetListMode(BOOL bEnableListMode) {
  ClearSelection();
  ForgetSortColumn();
  m_bListMode = bEnableListMode;
  SetFixedColumnSelection(FALSE);
  Refresh();
}

void CGridCtrl::SetVirtualMode(BOOL bVirtual) {
  // Has to come before the flag changes: DestroyCell deletes cell objects only while
  // m_bVirtualMode is FALSE, so after the switch the stored cells would be left behind.
  DeleteAllItems();
  m_bVirtualMode = bVirtual;
  if (m_bVirtualMode) {
    // These are not turned back when virtual mode is switched off; a caller wanting them again has
    // to set them.
    SetEditable(FALSE);
    SetFixedRowSelection(FALSE);
    SetFixedColumnSelection(FALSE);
    SetAutoSizeStyle(GRAS_HEADER);
    ResetRowOrder();
  }
}

void CGridCtrl::SetGridLines(int nWhichLines) {
  m_nGridLines = nWhichLines;
  Refresh();
}

void CGridCtrl::EnableSelection(BOOL bEnable) {
  ClearSelection();
  m_bEnableSelection = bEnable;
}

// ========================================== Cell objects ==========================================

GRID_ROW* CGridCtrl::GetRowArray(int nRow) const {
  if (nRow < 0 || nRow >= m_RowData.GetSize()) return NULL;
  return m_RowData[nRow];
}

int CGridCtrl::GetStorageColumn(int nCol) const {
  // m_arColOrder maps a shown column to its place in storage: with {2, 0, 1}, shown column 0 lies
  // in storage column 2. A column outside the table stands for itself, so an empty table means the
  // natural order.
  if (nCol < 0 || nCol >= (int)m_arColOrder.size()) return nCol;
  return m_arColOrder[nCol];
}

int CGridCtrl::GetDataRow(int nRow) const {
  // The same mapping for rows, applied by GetVirtualCell to what the owner is asked; GetCell finds
  // stored rows by their shown number.
  if (nRow < 0 || nRow >= (int)m_arRowOrder.size()) return nRow;
  return m_arRowOrder[nRow];
}

CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const {
  if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols) return NULL;
  // The virtual cell is shared: its address is the same for every call, and the next call
  // overwrites its contents, so a caller must finish with one cell before asking for another.
  if (m_bVirtualMode) return GetVirtualCell(nRow, nCol);
  GRID_ROW* pRow = GetRowArray(nRow);
  if (pRow == NULL) return NULL;
  int nStorageCol = GetStorageColumn(nCol);
  if (nStorageCol < 0 || nStorageCol >= pRow->GetSize()) return NULL;
  return pRow->GetAt(nStorageCol);
}

// Builds a cell on demand: the fields are seeded from the default cell, the state bits are added
// from the grid, the callback or else the owner may change any of them, and the outcome is copied
// into the transient cell. What the owner leaves alone thus keeps its default look.
CGridCellBase* CGridCtrl::GetVirtualCell(int nRow, int nCol) const {
  // One transient cell serves every call: the owner describes the cell anew each time.
  static NMGRIDDISPINFO gvdi;
  // Kept for the life of the process: a static cell would outlive the drawing objects at exit.
  static CGridCell& cell = *new CGridCell;

  CGridCellBase* pDefault = GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols);
  GRIDITEM& item = gvdi.item;
  item.row = nRow;
  item.col = nCol;
  item.mask = 0xFFFFFFFF;
  item.nState = 0;
  item.nFormat = pDefault->GetFormat();
  item.iImage = pDefault->GetImage();
  item.crBkClr = pDefault->GetBackClr();
  item.crFgClr = pDefault->GetTextClr();
  item.lParam = pDefault->GetData();
  const LOGFONT* plfDefault = pDefault->GetFont();
  if (plfDefault != NULL)
    std::memcpy(&item.lfFont, plfDefault, sizeof(LOGFONT));
  else
    std::memset(&item.lfFont, 0, sizeof(LOGFONT));
  item.nMargin = pDefault->GetMargin();
  item.strText.Empty();

  if (IsCellSelected(nRow, nCol)) item.nState |= GRIS_SELECTED;
  if (nRow < m_nFixedRows) item.nState |= GRIS_FIXED | GRIS_FIXEDROW;
  if (nCol < m_nFixedCols) item.nState |= GRIS_FIXED | GRIS_FIXEDCOL;
  if (m_idCurrentCell == CCellID(nRow, nCol)) item.nState |= GRIS_FOCUSED;

  if (!m_bDestroying) {
    // The owner is asked by data row and storage column, and the shown position is put back
    // afterwards: if m_arRowOrder[3] is 7, the request for shown row 3 names row 7.
    item.row = GetDataRow(nRow);
    item.col = GetStorageColumn(nCol);
    if (m_pfnCallback != NULL)
      m_pfnCallback(&gvdi, m_lParam);
    else
      SendDispInfoRequest(&gvdi);
    item.row = nRow;
    item.col = nCol;
  }

  cell.SetState(item.nState);
  cell.SetFormat(item.nFormat);
  cell.SetImage(item.iImage);
  cell.SetBackClr(item.crBkClr);
  cell.SetTextClr(item.crFgClr);
  cell.SetData(item.lParam);
  // A LOGFONT with neither height nor face name, such as the zeroed one above, names no font and
  // is passed as NULL.
  cell.SetFont(item.lfFont.lfHeight != 0 || item.lfFont.lfFaceName[0] != '\0' ? &item.lfFont : NULL);
  cell.SetMargin(item.nMargin);
  cell.SetText(item.strText);
  cell.SetGrid(const_cast<CGridCtrl*>(this));
  return &cell;
}

BOOL CGridCtrl::SetCell(int nRow, int nCol, CGridCellBase* pCell) {
  // On success the grid takes ownership of pCell; after FALSE it still belongs to the caller. NULL
  // is accepted and empties the place.
  if (m_bVirtualMode || !IsValidCell(nRow, nCol)) return FALSE;
  GRID_ROW* pRow = GetRowArray(nRow);
  if (pRow == NULL) return FALSE;
  int nStorageCol = GetStorageColumn(nCol);
  CGridCellBase* pOld = pRow->GetAt(nStorageCol);
  // The edit ends while the old cell still exists. Setting the same object again neither ends an
  // edit nor deletes anything.
  if (pOld != NULL && pOld != pCell) EndEditBeforeReshape();
  if (pCell != NULL) pCell->SetCoords(nRow, nCol);
  pRow->SetAt(nStorageCol, pCell);
  // The grid owns its cells: the one replaced would otherwise be lost.
  if (pOld != NULL && pOld != pCell) delete pOld;
  // The selection holds the cell now in the place exactly when its state says it is selected.
  CCellID cell(nRow, nCol);
  if (pCell != NULL && (pCell->GetState() & GRIS_SELECTED))
    m_SelectedCellMap.SetAt(GridCellKey(nRow, nCol), cell);
  else
    m_SelectedCellMap.RemoveKey(GridCellKey(nRow, nCol));
  return TRUE;
}

// Makes a cell but does not store it: the caller owns it until SetCell takes it. A class not
// derived from CGridCellBase gives NULL, and a cell in both fixed ranges gets GRIS_FIXED with both
// the row and the column bit.
CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol) {
  if (m_pRtcDefault == NULL || !m_pRtcDefault->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return NULL;
  CGridCellBase* pCell = (CGridCellBase*)m_pRtcDefault->CreateObject();
  if (pCell == NULL) return NULL;
  pCell->SetGrid(this);
  pCell->SetCoords(nRow, nCol);
  if (nCol < m_nFixedCols) pCell->SetState(pCell->GetState() | GRIS_FIXED | GRIS_FIXEDCOL);
  if (nRow < m_nFixedRows) pCell->SetState(pCell->GetState() | GRIS_FIXED | GRIS_FIXEDROW);
  pCell->SetFormat(pCell->GetDefaultCell()->GetFormat());
  return pCell;
}

// Deletes the object but leaves its pointer in the row array, so the caller must drop or overwrite
// that place next. The position still has to be valid for SetCellState and GetCell, which means
// cells go before the counts shrink.
void CGridCtrl::DestroyCell(int nRow, int nCol) {
  // Its state first, so that the selection map forgets it (an empty map has nothing to forget).
  if (!m_SelectedCellMap.IsEmpty()) SetCellState(nRow, nCol, 0);
  if (!m_bVirtualMode) delete GetCell(nRow, nCol);
}

BOOL CGridCtrl::SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass) {
  if (m_bVirtualMode || !IsValidCell(nRow, nCol) || pRuntimeClass == NULL) return FALSE;
  if (!pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  // Ended before the copy below, so that text the edit commits to the old cell goes along to the
  // new one.
  EndEditBeforeReshape();
  CGridCellBase* pNewCell = (CGridCellBase*)pRuntimeClass->CreateObject();
  if (pNewCell == NULL) return FALSE;
  CGridCellBase* pCurrCell = GetCell(nRow, nCol);
  if (pCurrCell != NULL) *pNewCell = *pCurrCell;
  return SetCell(nRow, nCol, pNewCell);  // deletes the old cell
}

BOOL CGridCtrl::SetDefaultCellType(CRuntimeClass* pRuntimeClass) {
  if (pRuntimeClass == NULL || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  m_pRtcDefault = pRuntimeClass;
  return TRUE;
}

CGridCellBase* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const {
  // The corner comes first, since a cell fixed both ways would also pass either single test.
  if (bFixedRow && bFixedCol) return (CGridCellBase*)&m_cellFixedRowColDef;
  if (bFixedRow) return (CGridCellBase*)&m_cellFixedRowDef;
  if (bFixedCol) return (CGridCellBase*)&m_cellFixedColDef;
  return (CGridCellBase*)&m_cellDefault;
}

// ========================================== Per-cell data ==========================================

namespace {

// The cell that a setter may change: none in virtual mode, where cells are transient.
CGridCellBase* settableCell(const CGridCtrl* pGrid, int nRow, int nCol) {
  // A change to the transient cell would be lost at the next GetCell, so virtual mode yields NULL
  // and the setters return FALSE.
  return pGrid->GetVirtualMode() ? NULL : pGrid->GetCell(nRow, nCol);
}

}  // namespace

BOOL CGridCtrl::SetCellText(int nRow, int nCol, LPCSTR str) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->SetText(str);
  // Besides the mark, this drops the sort column when nCol is the sorted one, since its order may
  // no longer hold.
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

BOOL CGridCtrl::SetCellTextFmt(int nRow, int nCol, LPCSTR szFmt, ...) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  CString strText;
  va_list argptr;
  va_start(argptr, szFmt);
  strText.FormatV(szFmt, argptr);
  va_end(argptr);
  pCell->SetText(strText);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

BOOL CGridCtrl::SetCellTextFmtID(int nRow, int nCol, UINT nID, ...) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  char szFormat[1024] = "";
  // A string that cannot be loaded leaves an empty format, so the cell's text becomes empty and
  // the call still returns TRUE.
  if (::LoadString(AfxGetResourceHandle(), nID, szFormat, sizeof szFormat) <= 0) szFormat[0] = '\0';
  CString strText;
  va_list argptr;
  va_start(argptr, nID);
  strText.FormatV(szFormat, argptr);
  va_end(argptr);
  pCell->SetText(strText);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

CString CGridCtrl::GetCellText(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? CString("") : CString(pCell->GetText());
}

BOOL CGridCtrl::SetCellData(int nRow, int nCol, LPARAM lParam) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->SetData(lParam);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

LPARAM CGridCtrl::GetCellData(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? 0 : pCell->GetData();
}

BOOL CGridCtrl::SetCellImage(int nRow, int nCol, int iImage) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->SetImage(iImage);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

int CGridCtrl::GetCellImage(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  // -1 rather than 0, as 0 is a valid image index.
  return pCell == NULL ? -1 : pCell->GetImage();
}

// Replaces the whole state, so callers change one bit by passing the old state with that bit
// altered, as SetModified does. The map is touched only when the selected bit changes. In virtual
// mode the map alone is updated and the result is FALSE, because there is no lasting cell.
BOOL CGridCtrl::SetCellState(int nRow, int nCol, UINT state) {
  if (!IsValidCell(nRow, nCol)) return FALSE;
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  // The cell at hand answers outside virtual mode: every change of a cell comes through here.
  BOOL bSelected = m_bVirtualMode || pCell == NULL ? IsCellSelected(nRow, nCol)
                                                   : IsSelectable() && (pCell->GetState() & GRIS_SELECTED) != 0;
  GRIDCELLKEY key = GridCellKey(nRow, nCol);
  if (bSelected && !(state & GRIS_SELECTED)) {
    m_SelectedCellMap.RemoveKey(key);
  } else if (!bSelected && (state & GRIS_SELECTED)) {
    CCellID cell(nRow, nCol);
    m_SelectedCellMap.SetAt(key, cell);
  }
  if (pCell == NULL) return FALSE;
  pCell->SetState(state);
  return TRUE;
}

UINT CGridCtrl::GetCellState(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? 0 : pCell->GetState();
}

// Format, colours and font are looks, not content: unlike text, data and image, setting them
// leaves the modified mark and the sort column alone.
BOOL CGridCtrl::SetCellFormat(int nRow, int nCol, UINT nFormat) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->SetFormat(nFormat);
  return TRUE;
}

UINT CGridCtrl::GetCellFormat(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? 0 : pCell->GetFormat();
}

BOOL CGridCtrl::SetCellBackColour(int nRow, int nCol, COLORREF cr) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->SetBackClr(cr);
  return TRUE;
}

COLORREF CGridCtrl::GetCellBackColour(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? 0 : pCell->GetBackClr();
}

BOOL CGridCtrl::SetCellTextColour(int nRow, int nCol, COLORREF cr) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->SetTextClr(cr);
  return TRUE;
}

COLORREF CGridCtrl::GetCellTextColour(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? 0 : pCell->GetTextClr();
}

BOOL CGridCtrl::SetCellFont(int nRow, int nCol, const LOGFONT* plf) {
  CGridCellBase* pCell = settableCell(this, nRow, nCol);
  if (pCell == NULL) return FALSE;
  pCell->SetFont(plf);
  return TRUE;
}

const LOGFONT* CGridCtrl::GetCellFont(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  if (pCell == NULL) return GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols)->GetFont();
  return pCell->GetFont();
}

BOOL CGridCtrl::IsCellEditing(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell == NULL ? FALSE : pCell->IsEditing();
}

BOOL CGridCtrl::SetCellInfo(const GRIDITEM* pItem) {
  if (pItem == NULL) return FALSE;
  CGridCellBase* pCell = settableCell(this, pItem->row, pItem->col);
  if (pCell == NULL) return FALSE;
  // Marked before the fields are set: if GRIF_STATE is in the mask, the given state then replaces
  // the cell's mark too, while the grid's own flag stays TRUE.
  SetModified(TRUE, pItem->row, pItem->col);
  if (pItem->mask & GRIF_TEXT) pCell->SetText(pItem->strText);
  if (pItem->mask & GRIF_PARAM) pCell->SetData(pItem->lParam);
  if (pItem->mask & GRIF_IMAGE) pCell->SetImage(pItem->iImage);
  // Through SetCellState, not pCell, so that the selection map follows.
  if (pItem->mask & GRIF_STATE) SetCellState(pItem->row, pItem->col, pItem->nState);
  if (pItem->mask & GRIF_FORMAT) pCell->SetFormat(pItem->nFormat);
  if (pItem->mask & GRIF_BKCLR) pCell->SetBackClr(pItem->crBkClr);
  if (pItem->mask & GRIF_FGCLR) pCell->SetTextClr(pItem->crFgClr);
  if (pItem->mask & GRIF_FONT) pCell->SetFont(&pItem->lfFont);
  if (pItem->mask & GRIF_MARGIN) pCell->SetMargin(pItem->nMargin);
  return TRUE;
}

BOOL CGridCtrl::GetCellInfo(GRIDITEM* pItem) const {
  if (pItem == NULL) return FALSE;
  CGridCellBase* pCell = GetCell(pItem->row, pItem->col);
  if (pCell == NULL) return FALSE;
  // Only fields named in the mask are written; the rest of the item keeps the caller's values, and
  // so does lfFont when the cell has no font.
  if (pItem->mask & GRIF_TEXT) pItem->strText = pCell->GetText();
  if (pItem->mask & GRIF_PARAM) pItem->lParam = pCell->GetData();
  if (pItem->mask & GRIF_IMAGE) pItem->iImage = pCell->GetImage();
  if (pItem->mask & GRIF_STATE) pItem->nState = pCell->GetState();
  if (pItem->mask & GRIF_FORMAT) pItem->nFormat = pCell->GetFormat();
  if (pItem->mask & GRIF_BKCLR) pItem->crBkClr = pCell->GetBackClr();
  if (pItem->mask & GRIF_FGCLR) pItem->crFgClr = pCell->GetTextClr();
  if ((pItem->mask & GRIF_FONT) && pCell->GetFont() != NULL)
    std::memcpy(&pItem->lfFont, pCell->GetFont(), sizeof(LOGFONT));
  if (pItem->mask & GRIF_MARGIN) pItem->nMargin = pCell->GetMargin();
  return TRUE;
}

// ============================================ Geometry ============================================

int CGridCtrl::GetRowHeight(int nRow) const {
  // -1 covers a row outside the grid and one whose height is not yet stored, so 0 stays free for a
  // row with no height.
  if (nRow < 0 || nRow >= m_nRows || nRow >= m_arRowHeights.GetSize()) return -1;
  return (int)m_arRowHeights[nRow];
}

int CGridCtrl::GetColumnWidth(int nCol) const {
  if (nCol < 0 || nCol >= m_nCols) return -1;
  // Widths are kept by storage column, so a width moves with its column when the order changes;
  // heights go by shown row.
  int nStorageCol = GetStorageColumn(nCol);
  if (nStorageCol < 0 || nStorageCol >= m_arColWidths.GetSize()) return -1;
  return (int)m_arColWidths[nStorageCol];
}

BOOL CGridCtrl::SetRowHeight(int nRow, int height) {
  if (nRow < 0 || nRow >= m_nRows || nRow >= m_arRowHeights.GetSize() || height < 0) return FALSE;
  m_arRowHeights[nRow] = height;
  // Forgotten before the scroll bars are worked out, so that they cannot rest on positions from
  // the old height.
  ForgetRowPositions();
  UpdateScrollBars();
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width) {
  if (nCol < 0 || nCol >= m_nCols || width < 0) return FALSE;
  int nStorageCol = GetStorageColumn(nCol);
  if (nStorageCol < 0 || nStorageCol >= m_arColWidths.GetSize()) return FALSE;
  m_arColWidths[nStorageCol] = width;
  UpdateScrollBars();
  return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const {
  int nHeight = 0;
  for (int i = 0; i < m_nFixedRows; i++) nHeight += GetRowHeight(i);
  return nHeight;
}

int CGridCtrl::GetFixedColumnWidth() const {
  int nWidth = 0;
  for (int i = 0; i < m_nFixedCols; i++) nWidth += GetColumnWidth(i);
  return nWidth;
}

int CGridCtrl::GetTotalHeight() const {
  int nHeight = 0;
  for (INT_PTR i = 0; i < m_arRowHeights.GetSize(); i++) nHeight += (int)m_arRowHeights[i];
  return nHeight;
}

int CGridCtrl::GetTotalWidth() const {
  int nWidth = 0;
  for (INT_PTR i = 0; i < m_arColWidths.GetSize(); i++) nWidth += (int)m_arColWidths[i];
  return nWidth;
}

// ============================================ Queries ============================================

BOOL CGridCtrl::IsValidCell(int nRow, int nCol) const {
  return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
}

BOOL CGridCtrl::IsValidBlock(const CCellBlock& block) const {
  // A block with -1 in it and one whose minimum exceeds its maximum are both refused; in a grid of
  // 5 rows the last valid row is 4.
  return block.GetMinRow() >= 0 && block.GetMinCol() >= 0 && block.GetMaxRow() >= 0 && block.GetMaxCol() >= 0 &&
         block.GetMaxRow() < m_nRows && block.GetMaxCol() < m_nCols && block.GetMinRow() <= block.GetMaxRow() &&
         block.GetMinCol() <= block.GetMaxCol();
}

BOOL CGridCtrl::IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }

BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
  return IsEditable() && (GetCellState(nRow, nCol) & GRIS_READONLY) == 0;
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const {
  if (!IsSelectable()) return FALSE;
  // This must not go through GetCellState: that fetches the virtual cell, which calls here again
  // to fill in its state, without end.
  if (m_bVirtualMode) {
    CCellID cell;
    return m_SelectedCellMap.Lookup(GridCellKey(nRow, nCol), cell);
  }
  return (GetCellState(nRow, nCol) & GRIS_SELECTED) != 0;
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) const {
  if (nRow < 0 || nCol < 0) return m_bModified;
  return (GetCellState(nRow, nCol) & GRIS_MODIFIED) != 0;
}

void CGridCtrl::ForgetSortColumn() {
  if (m_nSortColumn >= 0) RedrawCell(0, m_nSortColumn);
  m_nSortColumn = -1;
}

void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol) {
  // A change to the sorted column, or to the grid as a whole, means the rows may no longer be in
  // order.
  if (nCol < 0 || nCol == m_nSortColumn) ForgetSortColumn();
  // A negative row or column addresses the grid's flag. Marking one cell sets that flag too, but
  // unmarking a cell leaves it, as other cells may still be modified.
  if (nRow < 0 || nCol < 0) {
    m_bModified = bModified;
  } else {
    UINT state = GetCellState(nRow, nCol);
    if (bModified) {
      SetCellState(nRow, nCol, state | GRIS_MODIFIED);
      m_bModified = TRUE;
    } else {
      SetCellState(nRow, nCol, state & ~GRIS_MODIFIED);
    }
  }
  // With the grid's flag clear no cell may stay marked, so every stored cell is visited. SetState
  // is called directly here because only the modified bit changes and the selection map is not
  // concerned.
  if (!m_bModified && !m_bVirtualMode) {
    for (int row = 0; row < m_nRows; row++)
      for (int col = 0; col < m_nCols; col++) {
        CGridCellBase* pCell = GetCell(row, col);
        if (pCell != NULL && pCell->IsModified()) pCell->SetState(pCell->GetState() & ~GRIS_MODIFIED);
      }
  }
}

namespace {

BOOL cellMatches(UINT state, int nFlags) {
  // One requested flag found in the state is enough: with GRNI_SELECTED and GRNI_MODIFIED both
  // asked, a cell that is only modified matches. With no state flag asked, nothing matches.
  return ((nFlags & GRNI_FOCUSED) && (state & GRIS_FOCUSED)) || ((nFlags & GRNI_SELECTED) && (state & GRIS_SELECTED)) ||
         ((nFlags & GRNI_DROPHILITED) && (state & GRIS_DROPHILITED)) ||
         ((nFlags & GRNI_READONLY) && (state & GRIS_READONLY)) || ((nFlags & GRNI_FIXED) && (state & GRIS_FIXED)) ||
         ((nFlags & GRNI_MODIFIED) && (state & GRIS_MODIFIED));
}

}  // namespace

// Finds the next cell in a given state, starting after cell; (-1, -1) means none is left. With
// GRNI_ALL, feeding each result back in walks through the matches row by row, and (-1, -1) as the
// start begins at the first cell that is not fixed.
CCellID CGridCtrl::GetNextCell(CCellID cell, int nFlags) const {
  if ((nFlags & GRNI_ALL) == GRNI_ALL || (nFlags & GRNI_AREA) == GRNI_AREA) {
    BOOL bAll = (nFlags & GRNI_ALL) == GRNI_ALL;
    int startRow = cell.row <= 0 ? m_nFixedRows : cell.row;
    for (int row = startRow; row < m_nRows; row++) {
      // From (2, 5) with one fixed column, GRNI_ALL searches row 2 from column 6 and later rows
      // from column 1, while GRNI_AREA searches each row from column 6 on.
      int startCol = (bAll && row != startRow) ? m_nFixedCols : cell.col + 1;
      if (startCol <= 0) startCol = m_nFixedCols;
      for (int col = startCol; col < m_nCols; col++)
        if (cellMatches(GetCellState(row, col), nFlags)) return CCellID(row, col);
    }
    return CCellID(-1, -1);
  }
  // Only one direction is followed, the first that matches in this order. Up and left stop before
  // the fixed cells.
  if (nFlags & GRNI_ABOVE) {
    for (int row = cell.row - 1; row >= m_nFixedRows; row--)
      if (cellMatches(GetCellState(row, cell.col), nFlags)) return CCellID(row, cell.col);
  } else if (nFlags & GRNI_BELOW) {
    for (int row = cell.row + 1; row < m_nRows; row++)
      if (cellMatches(GetCellState(row, cell.col), nFlags)) return CCellID(row, cell.col);
  } else if (nFlags & GRNI_TOLEFT) {
    for (int col = cell.col - 1; col >= m_nFixedCols; col--)
      if (cellMatches(GetCellState(cell.row, col), nFlags)) return CCellID(cell.row, col);
  } else if (nFlags & GRNI_TORIGHT) {
    for (int col = cell.col + 1; col < m_nCols; col++)
      if (cellMatches(GetCellState(cell.row, col), nFlags)) return CCellID(cell.row, col);
  }
  return CCellID(-1, -1);
}

// Without rows or columns the maximum becomes -1, and IsValidBlock refuses the block.
CCellBlock CGridCtrl::GetAllCellsBlock() const { return CCellBlock(0, 0, m_nRows - 1, m_nCols - 1); }

// ========================================== Notifications ==========================================

LRESULT CGridCtrl::SendCellNotify(int nRow, int nCol, int nMessage) const {
  // Without a window or an owner the answer is 0, the same as from an owner that does not handle
  // the notification.
  if (!::IsWindow(m_hWnd)) return 0;
  NMGRIDCELL nmgv;
  nmgv.iRow = nRow;
  nmgv.iColumn = nCol;
  nmgv.hdr.hwndFrom = m_hWnd;
  nmgv.hdr.idFrom = GetDlgCtrlID();
  nmgv.hdr.code = (UINT)nMessage;
  CWnd* pOwner = GetOwner();
  if (pOwner == NULL || !::IsWindow(pOwner->m_hWnd)) return 0;
  // Sent, not posted, as nmgv lives only until this returns; the owner's result is passed back to
  // the caller.
  return pOwner->SendMessage(WM_NOTIFY, nmgv.hdr.idFrom, (LPARAM)&nmgv);
}

LRESULT CGridCtrl::SendDispInfoRequest(NMGRIDDISPINFO* pDispInfo) const {
  if (!::IsWindow(m_hWnd)) return 0;
  pDispInfo->hdr.hwndFrom = m_hWnd;
  pDispInfo->hdr.idFrom = GetDlgCtrlID();
  pDispInfo->hdr.code = (UINT)GRN_GETDISPINFO;
  CWnd* pOwner = GetOwner();
  if (pOwner == NULL || !::IsWindow(pOwner->m_hWnd)) return 0;
  // The owner writes its answer into pDispInfo during this call, and GetVirtualCell reads it right
  // after.
  return pOwner->SendMessage(WM_NOTIFY, pDispInfo->hdr.idFrom, (LPARAM)pDispInfo);
}

LRESULT CGridCtrl::SendCacheHint(const CCellBlock& range) const {
  if (!::IsWindow(m_hWnd)) return 0;
  NMGRIDCACHEHINT nmgvCacheHint;
  nmgvCacheHint.hdr.hwndFrom = m_hWnd;
  nmgvCacheHint.hdr.idFrom = GetDlgCtrlID();
  nmgvCacheHint.hdr.code = (UINT)GRN_CACHEHINT;
  nmgvCacheHint.range = range;
  CWnd* pOwner = GetOwner();
  if (pOwner == NULL || !::IsWindow(pOwner->m_hWnd)) return 0;
  return pOwner->SendMessage(WM_NOTIFY, nmgvCacheHint.hdr.idFrom, (LPARAM)&nmgvCacheHint);
}

// ======================================= Fonts and system colours =======================================

LRESULT CGridCtrl::OnSetFont(WPARAM hFont, LPARAM lParam) {
  LRESULT result = Default();
  LOGFONT lf;
  // A null font handle stops here, and the default cells keep their fonts.
  if (!GetObject((HFONT)hFont, sizeof(LOGFONT), &lf)) return result;
  m_cellDefault.SetFont(&lf);
  m_cellFixedColDef.SetFont(&lf);
  m_cellFixedRowDef.SetFont(&lf);
  m_cellFixedRowColDef.SetFont(&lf);
  (void)lParam;
  Refresh();
  return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
  CFont* pFont = m_cellDefault.GetFontObject();
  return (LRESULT)(pFont == NULL ? NULL : (HFONT)pFont->GetSafeHandle());
}

void CGridCtrl::ReadSystemColours() {
  m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
  m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
  m_crShadow = ::GetSysColor(COLOR_3DSHADOW);
}

void CGridCtrl::OnSysColorChange() {
  CWnd::OnSysColorChange();
  CGridDefaultCell* defaults[] = {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef};
  for (CGridDefaultCell* pCell : defaults) {
    // The members still hold the old system colours here, so a colour equal to the old one follows
    // the system and a different one, chosen by the program, stays. ReadSystemColours must
    // therefore come last.
    if (pCell->GetTextClr() == m_crWindowText) pCell->SetTextClr(::GetSysColor(COLOR_WINDOWTEXT));
    if (pCell->GetBackClr() == m_crWindowColour) pCell->SetBackClr(::GetSysColor(COLOR_WINDOW));
  }
  if (GetGridBkColor() == m_crShadow) SetGridBkColor(::GetSysColor(COLOR_3DSHADOW));
  ReadSystemColours();
}
