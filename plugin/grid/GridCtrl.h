// CGridCtrl: a spreadsheet-like grid window. Cells in rows and columns, the first rows and columns optionally fixed
// (headers that do not scroll); each cell an object of a cell class that draws itself. The grid keeps the cells,
// their geometry, the scroll position, the selection and the current cell, edits cells in place, copies and pastes
// through the clipboard, drags and drops, sorts, prints and reads and writes delimited text. In virtual mode it keeps
// no cells and asks its owner for each one as it is needed.
//
// Its members are defined by area: structure and cell access (GridCtrl.cpp), painting and scrolling
// (GridCtrlPaint.cpp), selection, mouse and keyboard (GridCtrlSelect.cpp, GridCtrlMouse.cpp, GridCtrlKeys.cpp),
// rows and columns (GridCtrlRows.cpp), editing, clipboard, drag and drop and sorting (GridCtrlEdit.cpp), printing
// and text files (GridCtrlPrint.cpp).
#pragma once

#include <afxcmn.h>
#include <afxole.h>
#include <afxtempl.h>

#include <vector>

#include "GridCell.h"
#include "GridDefaultCell.h"
#include "GridTypes.h"
#include "KorvelExport.h"
#include "TitleTip.h"

class CGridDropTarget;
class COleDataObject;
class CPrintDialog;
struct CPrintInfo;

// The window class of the grid; start-up registers it too (RegisterGridClass).
#define TW_GRIDCTRL_CLASSNAME "TwGridCtrl"

// The auto-scroll timer's id (the value of WM_LBUTTONDOWN).
#define GRID_AUTOSCROLL_TIMER 0x201
// The first DWORD of a column layout block.
#define GRID_COLUMN_LAYOUT_MAGIC 0x05FD4E64

// The key of a cell in the selection maps: row and column whole, so that no two cells share one.
typedef ULONGLONG GRIDCELLKEY;
inline GRIDCELLKEY GridCellKey(int nRow, int nCol) { return ((ULONGLONG)(DWORD)nCol << 32) | (DWORD)nRow; }

typedef CMap<GRIDCELLKEY, GRIDCELLKEY, CCellID, CCellID&> CGridCellMap;
typedef CTypedPtrArray<CObArray, CGridCellBase*> GRID_ROW;

class KORVEL_API CGridCtrl : public CWnd {
  DECLARE_DYNCREATE(CGridCtrl)

 public:
  // Registers "TwGridCtrl" once per module; FALSE (after CResourceException) when it cannot.
  static BOOL RegisterGridClass();

  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;
  CGridCtrl(const CGridCtrl&) = delete;
  CGridCtrl& operator=(const CGridCtrl&) = delete;

  // Creates the window without a title, then sizes every row and column to the ordinary default cell.
  BOOL Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  using CWnd::Create;

  // ================================ Virtual operations, in the order of the table ================================
  // Editing, clipboard, drag and drop (GridCtrlEdit.cpp).
  virtual void ClearSelectedCells();
  // The selection as tab-separated text for the clipboard or a drag; the caller owns it; null without a selection.
  virtual COleDataSource* CopySelectionToSource();
  virtual BOOL PasteTextAt(CCellID cell, COleDataObject* pDataObject, BOOL bSelectPastedCells = TRUE);
  virtual void StartDrag();
  virtual DROPEFFECT DragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT DragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void DragLeave();
  virtual BOOL Drop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual void CutToClipboard();
  virtual void CopyToClipboard();
  virtual void PasteFromClipboard();
  // Selection (GridCtrlSelect.cpp): GRN_SELCHANGING, SelectAll, GRN_SELCHANGED.
  virtual void SelectAllCommand();
  // Printing (GridCtrlPrint.cpp).
  virtual void BeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo);
  virtual void EndPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeaderRowCells(int nFirstCol, int nEndCol, int nRow, CRect& rect, CDC* pDC,
                                   BOOL& bFirstPrintedCell);
  virtual void PrintHeaderRows(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintPageHeader(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintPageFooter(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeaderColumns(CDC* pDC, CPrintInfo* pInfo);
  // Drag image (GridCtrlEdit.cpp); the caller owns it.
  virtual CImageList* CreateCellDragImage(CPoint* pHotSpot);
  // Header clicks (GridCtrlMouse.cpp).
  virtual void OnHeaderColumnClick(CCellID cell);
  virtual void OnHeaderRowClick(CCellID cell);
  // Editing (GridCtrlEdit.cpp). nChar: the typed character, or VK_LBUTTON for mouse and F2 starts.
  virtual void BeginCellEdit(int nRow, int nCol, CPoint point, UINT nChar);
  virtual void CommitCellEdit(int nRow, int nCol, LPCSTR str);
  virtual BOOL ValidateCellText(int nRow, int nCol, LPCSTR str);
  virtual void EndCellEdit();
  // Painting (GridCtrlPaint.cpp).
  virtual void DrawGrid(CDC* pDC);
  // Cells (GridCtrl.cpp).
  virtual CGridCellBase* CreateCell(int nRow, int nCol);
  virtual void DestroyCell(int nRow, int nCol);
  // Virtual-mode row order (GridCtrlRows.cpp): entries above nRow move by nDelta; nRow itself is inserted (nDelta
  // > 0) or removed.
  virtual void AdjustRowOrder(int nRow, int nDelta);

  // ==================================== Structure and cells (GridCtrl.cpp) ====================================
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }

  // Whole rows are selected.
  void SetListMode(BOOL bEnableListMode = TRUE);
  BOOL GetListMode() const { return m_bListMode; }
  void SetVirtualMode(BOOL bVirtual);
  BOOL GetVirtualMode() const { return m_bVirtualMode; }
  void SetDisplayCallback(PFNGRIDDISPINFO pFn, LPARAM lParam = 0) {
    m_pfnCallback = pFn;
    m_lParam = lParam;
  }
  void SetImageList(CImageList* pList) { m_pImageList = pList; }
  CImageList* GetImageList() const { return m_pImageList; }

  // The cell object; in virtual mode a transient cell valid until the next GetCell.
  CGridCellBase* GetCell(int nRow, int nCol) const;
  // Stores the cell (the grid owns it from now on) and deletes the one it replaces, so that no cell is lost: code
  // that exchanges cells between places moves the pointers in m_RowData and calls SetCoords itself. FALSE in
  // virtual mode, outside the grid, or when the row is missing.
  BOOL SetCell(int nRow, int nCol, CGridCellBase* pCell);
  BOOL SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass);
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
  CGridCellBase* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;

  BOOL SetCellText(int nRow, int nCol, LPCSTR str);
  // The text formatted as printf does.
  BOOL SetCellTextFmt(int nRow, int nCol, LPCSTR szFmt, ...);
  // The format taken from the module's string table (empty when the resource is missing).
  BOOL SetCellTextFmtID(int nRow, int nCol, UINT nID, ...);
  CString GetCellText(int nRow, int nCol) const;
  BOOL SetCellData(int nRow, int nCol, LPARAM lParam);
  LPARAM GetCellData(int nRow, int nCol) const;
  BOOL SetCellImage(int nRow, int nCol, int iImage);
  int GetCellImage(int nRow, int nCol) const;
  // Keeps the selection map in step; in virtual mode the map is all there is and the result is FALSE.
  BOOL SetCellState(int nRow, int nCol, UINT state);
  UINT GetCellState(int nRow, int nCol) const;
  BOOL SetCellFormat(int nRow, int nCol, UINT nFormat);
  UINT GetCellFormat(int nRow, int nCol) const;
  BOOL SetCellBackColour(int nRow, int nCol, COLORREF cr);
  COLORREF GetCellBackColour(int nRow, int nCol) const;
  BOOL SetCellTextColour(int nRow, int nCol, COLORREF cr);
  COLORREF GetCellTextColour(int nRow, int nCol) const;
  BOOL SetCellFont(int nRow, int nCol, const LOGFONT* plf);
  const LOGFONT* GetCellFont(int nRow, int nCol) const;
  BOOL IsCellEditing(int nRow, int nCol) const;
  BOOL SetCellInfo(const GRIDITEM* pItem);
  BOOL GetCellInfo(GRIDITEM* pItem) const;

  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  BOOL SetRowHeight(int row, int height);
  BOOL SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  int GetTotalHeight() const;
  int GetTotalWidth() const;

  BOOL IsValidCell(int nRow, int nCol) const;
  BOOL IsValidCell(const CCellID& cell) const { return IsValidCell(cell.row, cell.col); }
  BOOL IsValidBlock(const CCellBlock& block) const;
  BOOL IsCellFixed(int nRow, int nCol) const;
  BOOL IsCellEditable(int nRow, int nCol) const;
  BOOL IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
  BOOL IsCellSelected(int nRow, int nCol) const;
  BOOL IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
  // With a negative row or column the grid's flag, else the cell's GRIS_MODIFIED.
  BOOL GetModified(int nRow = -1, int nCol = -1) const;
  void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
  // The first cell from cell in the direction of nFlags (GRNI_*) whose state has one of its bits.
  CCellID GetNextCell(CCellID cell, int nFlags) const;
  CCellBlock GetAllCellsBlock() const;

  LRESULT SendCellNotify(int nRow, int nCol, int nMessage) const;
  LRESULT SendDispInfoRequest(NMGRIDDISPINFO* pDispInfo) const;
  LRESULT SendCacheHint(const CCellBlock& range) const;

  // --- Options ---
  void SetGridBkColor(COLORREF clr) { m_crGridBkColour = clr; }
  COLORREF GetGridBkColor() const { return m_crGridBkColour; }
  void SetGridLineColor(COLORREF clr) { m_crGridLineColour = clr; }
  COLORREF GetGridLineColor() const { return m_crGridLineColour; }
  void SetTitleTipBackClr(COLORREF clr = CLR_DEFAULT) { m_crTTipBackClr = clr; }
  COLORREF GetTitleTipBackClr() const { return m_crTTipBackClr; }
  void SetTitleTipTextClr(COLORREF clr = CLR_DEFAULT) { m_crTTipTextClr = clr; }
  COLORREF GetTitleTipTextClr() const { return m_crTTipTextClr; }
  // Repaints when drawing is allowed.
  void SetGridLines(int nWhichLines = GRL_BOTH);
  int GetGridLines() const { return m_nGridLines; }
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsEditable() const { return m_bEditable; }
  void EnableDragAndDrop(BOOL bAllow = TRUE) { m_bAllowDragAndDrop = bAllow; }
  BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
  // Takes effect with list mode only.
  void SetSingleRowSelection(BOOL bSing = TRUE) { m_bSingleRowSelection = bSing; }
  BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
  void SetSingleColSelection(BOOL bSing = TRUE) { m_bSingleColSelection = bSing; }
  BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
  BOOL IsDrawAllowed() const { return m_bAllowDraw; }
  void EnableSelection(BOOL bEnable = TRUE);
  BOOL IsSelectable() const { return m_bEnableSelection; }
  // A click on a fixed-column cell selects rows.
  void SetFixedColumnSelection(BOOL bSelect) { m_bFixedColumnSelection = bSelect; }
  BOOL GetFixedColumnSelection() const { return m_bFixedColumnSelection; }
  // A click on a fixed-row cell selects columns.
  void SetFixedRowSelection(BOOL bSelect) { m_bFixedRowSelection = bSelect; }
  BOOL GetFixedRowSelection() const { return m_bFixedRowSelection; }
  void SetHeaderSort(BOOL bSortOnClick = TRUE) { m_bSortOnClick = bSortOnClick; }
  BOOL GetHeaderSort() const { return m_bSortOnClick; }
  void SetHandleTabKey(BOOL bHandleTab = TRUE) { m_bHandleTabKey = bHandleTab; }
  BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
  void SetDoubleBuffering(BOOL bBuffer = TRUE) { m_bDoubleBuffer = bBuffer; }
  BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
  void EnableTitleTips(BOOL bEnable = TRUE) { m_bTitleTips = bEnable; }
  BOOL GetTitleTips() const { return m_bTitleTips; }
  void SetPrintAsShown(BOOL bAsShown = TRUE) { m_bWysiwygPrinting = bAsShown; }
  BOOL GetPrintAsShown() const { return m_bWysiwygPrinting; }
  void EnableHiddenColUnhide(BOOL bEnable = TRUE) { m_bHiddenColUnhide = bEnable; }
  BOOL GetHiddenColUnhide() const { return m_bHiddenColUnhide; }
  void EnableHiddenRowUnhide(BOOL bEnable = TRUE) { m_bHiddenRowUnhide = bEnable; }
  BOOL GetHiddenRowUnhide() const { return m_bHiddenRowUnhide; }
  void EnableColumnHide(BOOL bEnable = TRUE) { m_bAllowColHide = bEnable; }
  BOOL GetColumnHide() const { return m_bAllowColHide; }
  void EnableRowHide(BOOL bEnable = TRUE) { m_bAllowRowHide = bEnable; }
  BOOL GetRowHide() const { return m_bAllowRowHide; }
  // Redraws the headers of the current cell's row and column with a sunken edge.
  void SetTrackFocusCell(BOOL bTrack) { m_bTrackFocusCell = bTrack; }
  BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
  void SetFrameFocusCell(BOOL bFrame) { m_bFrameFocus = bFrame; }
  BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
  void SetAutoSizeStyle(int nStyle = GRAS_BOTH) { m_nAutoSizeColumnStyle = nStyle; }
  int GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
  void SetAutoScrollPeriod(int nMillisecs) { m_nTimerInterval = nMillisecs; }
  int GetAutoScrollPeriod() const { return m_nTimerInterval; }
  void SetResizeCaptureRange(int nPixels) { m_nResizeCaptureRange = nPixels; }
  int GetResizeCaptureRange() const { return m_nResizeCaptureRange; }
  void SetRowResize(BOOL bResize = TRUE) { m_bAllowRowResize = bResize; }
  BOOL GetRowResize() const { return m_bAllowRowResize; }
  void SetColumnResize(BOOL bResize = TRUE) { m_bAllowColumnResize = bResize; }
  BOOL GetColumnResize() const { return m_bAllowColumnResize; }
  void SetPrintShaded(BOOL bShaded = TRUE) { m_bShadedPrintOut = bShaded; }
  BOOL GetPrintShaded() const { return m_bShadedPrintOut; }
  // A drag of cells moves a row instead of copying text.
  void SetRowDragMode(BOOL bRowDrag = TRUE) { m_bDragRowMode = (BYTE)(bRowDrag != 0); }
  BOOL GetRowDragMode() const { return m_bDragRowMode; }
  // A header cell dragged onto another moves its column.
  void EnableColumnReorder(BOOL bEnable = TRUE) { m_AllowReorderColumn = (BYTE)(bEnable != 0); }
  BOOL GetColumnReorder() const { return m_AllowReorderColumn; }
  // Tab moves the focus to the dialog's next control.
  void SetTabLeavesGrid(BOOL bLeaves = TRUE) { m_QuitFocusOnTab = (BYTE)(bLeaves != 0); }
  BOOL GetTabLeavesGrid() const { return m_QuitFocusOnTab; }
  // Row and column selections include the fixed columns.
  void SetFixedColsInSelection(BOOL bInclude = TRUE) { m_AllowSelectRowInFixedCol = (BYTE)(bInclude != 0); }
  BOOL GetFixedColsInSelection() const { return m_AllowSelectRowInFixedCol; }

  // ================================ Painting and scrolling (GridCtrlPaint.cpp) ================================
  void EraseBackground(CDC* pDC);
  BOOL RedrawCell(int nRow, int nCol, CDC* pDC = NULL);
  BOOL RedrawCell(const CCellID& cell, CDC* pDC = NULL) { return RedrawCell(cell.row, cell.col, pDC); }
  BOOL RedrawRow(int row);
  BOOL RedrawColumn(int col);
  BOOL InvalidateCell(int nRow, int nCol);
  BOOL InvalidateCell(const CCellID& cell) { return InvalidateCell(cell.row, cell.col); }
  BOOL InvalidateBlock(const CCellBlock& block);
  void Refresh();
  void AllowDraw(BOOL bAllow, BOOL bResetScrollbars = FALSE);
  void UpdateScrollBars();
  void ShowScrollBarState(int nBar, BOOL bShow = TRUE);
  int GetScrollPosition(int nBar, BOOL bGetTrackPos = FALSE);
  int SetScrollPosition(int nBar, int nPos, BOOL bRedraw = TRUE);
  CCellID GetTopLeftCell(BOOL bForceRecalculation = FALSE);
  CCellBlock GetVisibleBlock(LPRECT pRect = NULL, BOOL bForceRecalculation = FALSE);
  CCellBlock GetVisibleFixedBlock(LPRECT pRect = NULL, BOOL bForceRecalculation = FALSE);
  CCellBlock GetFullyVisibleBlock(BOOL bForceRecalculation = FALSE);
  BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p);
  BOOL GetCellOrigin(const CCellID& cell, LPPOINT p) { return GetCellOrigin(cell.row, cell.col, p); }
  BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
  BOOL GetCellRect(const CCellID& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
  BOOL GetBlockRect(const CCellBlock& block, LPRECT pRect);
  BOOL GetTextRect(int nRow, int nCol, LPRECT pRect);
  BOOL GetTextRect(const CCellID& cell, LPRECT pRect) { return GetTextRect(cell.row, cell.col, pRect); }
  CSize GetCellTextExtent(int nRow, int nCol, LPCSTR str);
  CPoint GetPointInCell(int nRow, int nCol, CPoint point);
  CCellID GetCellFromPoint(CPoint point, BOOL bAllowFixedCellCheck = TRUE);
  BOOL IsCellVisible(int nRow, int nCol);
  BOOL IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }
  void ScrollCellIntoView(int nRow, int nCol);
  void ScrollCellIntoView(const CCellID& cell) { ScrollCellIntoView(cell.row, cell.col); }
  void StretchColumnsToFit(BOOL bIncludeFixed = FALSE);
  void StretchRowsToFit(BOOL bIncludeFixed = FALSE);
  void StretchLastColumn();
  void StretchToFit(BOOL bIncludeFixed = FALSE);
  BOOL FitColumnWidth(int nCol, UINT nAutoSizeStyle = GRAS_DEFAULT, BOOL bResetScroll = TRUE);
  BOOL FitRowHeight(int nRow, BOOL bResetScroll = TRUE);
  void FitAllColumnWidths(UINT nAutoSizeStyle = GRAS_DEFAULT);
  void FitAllRowHeights();
  void FitAll(UINT nAutoSizeStyle = GRAS_DEFAULT);
  // Rows per wheel notch, -1 for a page.
  static int ReadWheelScrollLines();

  // ============================= Selection and focus (GridCtrlSelect.cpp) =============================
  CCellID SetCurrentCell(int nRow, int nCol);
  CCellID SetCurrentCell(const CCellID& cell) { return SetCurrentCell(cell.row, cell.col); }
  CCellID GetCurrentCell() const { return m_idCurrentCell; }
  void SelectBlock(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                   BOOL bSelectCells = TRUE);
  void SelectBlock(const CCellBlock& block, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE) {
    SelectBlock(block.GetMinRow(), block.GetMinCol(), block.GetMaxRow(), block.GetMaxCol(), bForceRepaint,
                bSelectCells);
  }
  void ClearSelection();
  void SelectAll();
  void SelectColumnSpan(CCellID currentCell, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
  void SelectRowSpan(CCellID currentCell, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
  void SelectCellSpan(CCellID currentCell, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
  void ExtendSelection(CCellID currentCell);
  CCellBlock GetSelectionBounds() const;
  int GetSelectedCellCount() const { return (int)m_SelectedCellMap.GetCount(); }
  BOOL IsOverColumnDivider(CPoint point);
  BOOL IsOverRowDivider(CPoint point);
  GridMouseMode GetMouseMode() const { return m_MouseMode; }

  // ============================= Rows, columns and row order (GridCtrlRows.cpp) =============================
  BOOL SetRowCount(int nRows = 10);
  BOOL SetColumnCount(int nCols = 10);
  BOOL SetFixedRowCount(int nFixedRows = 1);
  BOOL SetFixedColumnCount(int nFixedCols = 1);
  // The new column's index, -1 on failure; nColumn -1 or the column count appends.
  int InsertColumn(LPCSTR strHeading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int nColumn = -1);
  // The new row's index, -1 on failure; nRow -1 appends.
  int InsertRow(LPCSTR strHeading, int nRow = -1);
  BOOL DeleteColumn(int nColumn);
  BOOL DeleteRow(int nRow);
  BOOL DeleteNonFixedRows();
  BOOL DeleteAllItems();
  void FillWindow();
  // The number of DWORDs of the block handed out in *ppLayout, which the caller frees with delete[].
  int SaveColumnLayout(DWORD** ppLayout) const;
  void RestoreColumnLayout(const DWORD* pLayout);
  void ResetRowOrder();
  // The entry at position nFrom lands just after the entry that stood at position nTo.
  void MoveRowAfter(int nFrom, int nTo);
  // The owner's data row shown at a grid row (virtual mode), the storage column shown at a display column.
  int GetDataRow(int nRow) const;
  int GetStorageColumn(int nCol) const;

  // ============================= Editing, clipboard, sorting (GridCtrlEdit.cpp) =============================
  void ReplaceCellText(int nRow, int nCol, LPCSTR str);
  void ClearBlock(const CCellBlock& block);
  void SetSortColumn(int nCol);
  int GetSortColumn() const { return m_nSortColumn; }
  void SetSortAscending(BOOL bAscending) { m_bAscending = bAscending; }
  BOOL GetSortAscending() const { return m_bAscending; }
  void SetCompareFunction(PFNGRIDCOMPARE pfnCompare) { m_pfnCompare = pfnCompare; }
  void SetRowCompareFunction(PFNGRIDROWCOMPARE pfnRowCompare) { m_pfnVirtualCompare = pfnRowCompare; }
  BOOL SortRows(PFNGRIDCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortRowsByText(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortRowsBy(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortRowRange(PFNGRIDCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high = -1);
  static int CALLBACK CompareCellText(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  static int CALLBACK CompareCellNumber(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

  // ============================= Printing and text files (GridCtrlPrint.cpp) =============================
  void PrintGrid(CPrintDialog* pPrntDialog = NULL);
  // A negative value leaves its margin as it is.
  void SetPrintMargins(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                       int nBottomMargin, int nGap);
  void GetPrintMargins(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin, int& nTopMargin,
                       int& nBottomMargin, int& nGap) const;
  BOOL SaveText(LPCSTR szFileName, char chSeparator = ',');
  BOOL LoadText(LPCSTR szFileName, char chSeparator = ',');

 protected:
  void PreSubclassWindow() override;

  // --- Messages: structure (GridCtrl.cpp) ---
  afx_msg LRESULT OnSetFont(WPARAM hFont, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM hFont, LPARAM lParam);
  afx_msg void OnSysColorChange();
  // --- painting and scrolling (GridCtrlPaint.cpp) ---
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  // --- mouse (GridCtrlMouse.cpp) ---
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  // --- keyboard (GridCtrlKeys.cpp) ---
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnImeChar(WPARAM wCharCode, LPARAM lParam);
  afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
  // --- editing and clipboard commands (GridCtrlEdit.cpp) ---
  afx_msg void OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  // --- OLE for the clipboard and drag and drop (GridCtrlEdit.cpp) ---
  // Makes sure OLE is initialised for the thread; FALSE when it cannot be.
  BOOL InitOleForGrid();
  // Registers the grid as a drop target (on every WM_SIZE).
  void RegisterDropTarget();
  // At destruction: revokes and deletes the drop target, flushes a clipboard that the application's data owns.
  void ReleaseOleForGrid();

  // --- Helpers of the structure (GridCtrl.cpp) ---
  CGridCellBase* GetVirtualCell(int nRow, int nCol) const;
  GRID_ROW* GetRowArray(int nRow) const;
  void ForgetSortColumn();
  // Editing, drag and drop and sorting (GridCtrlEdit.cpp): a dropped row moved after the row it was dropped on,
  // the cells of moved rows given their new coordinates.
  BOOL MoveDraggedRow(int nFrom, int nTo);
  void PlaceRowCells(int nFirstRow, int nLastRow);
  // Printing (GridCtrlPrint.cpp): a printed cell's grid lines.
  void PrintCellLines(CDC* pDC, int nRow, int nCol, const CRect& rect, BOOL bFirstRowOfPage);
  void ReadSystemColours();
  // Reports a memory failure with the exception's standard message.
  static void ReportMemoryFailure();

  // --- Helpers of painting (GridCtrlPaint.cpp) ---
  void DrawCellPass(CDC* pDC, int nFirstRow, int nLastRow, int nFirstCol, int nLastCol, CPoint origin,
                    const CRect& clipRect);
  void DrawGridLines(CDC* pDC, const CCellBlock& visible, const CRect& visRect);
  // The largest position the bar takes: its maximum less the page.
  int GetScrollLimit(int nBar);
  int ScrollLineDown(int nPos, const CCellID& topLeft, BOOL bVertical);
  int ScrollLineUp(int nPos, const CCellID& topLeft, BOOL bVertical);
  void OnScroll(UINT nSBCode, BOOL bVertical);
  void StretchTracks(BOOL bRows, BOOL bIncludeFixed);
  // Rows to measure for auto-sizing in a style (GRAS_*).
  void AutoSizeRowRange(UINT nStyle, int& nFirstRow, int& nLastRow) const;

  // --- Helpers of the mouse and keyboard (GridCtrlMouse.cpp, GridCtrlKeys.cpp) ---
  void StartColumnSizing(CPoint point);
  void StartRowSizing(CPoint point);
  BOOL EndColumnSizing(CPoint point);
  BOOL EndRowSizing(CPoint point);
  void InvertTrackingLine(const CRect& rect);
  void ShowTitleTipAt(CPoint point);
  void PostClickCommand();
  void MoveToCellByKey(UINT nChar, CCellID next, BOOL bChangeLine, BOOL bHorzScrolled, BOOL bVertScrolled);

  // 1. Colours.
  COLORREF m_crGridBkColour;
  COLORREF m_crGridLineColour;
  COLORREF m_crWindowText, m_crWindowColour, m_cr3DFace, m_crShadow;
  COLORREF m_crTTipBackClr, m_crTTipTextClr;

  // 2. Virtual mode.
  BOOL m_bVirtualMode;
  LPARAM m_lParam;
  PFNGRIDDISPINFO m_pfnCallback;

  // 3. Options.
  int m_nGridLines;
  BOOL m_bEditable;
  BOOL m_bModified;
  BOOL m_bAllowDragAndDrop;
  BOOL m_bListMode;
  BOOL m_bSingleRowSelection;
  BOOL m_bSingleColSelection;
  BOOL m_bAllowDraw;
  BOOL m_bEnableSelection;
  BOOL m_bFixedColumnSelection;
  BOOL m_bFixedRowSelection;
  BOOL m_bSortOnClick;
  BOOL m_bHandleTabKey;
  BOOL m_bDoubleBuffer;
  BOOL m_bTitleTips;
  int m_nBarState;  // 1 horizontal shown, 2 vertical shown
  BOOL m_bWysiwygPrinting;
  BOOL m_bHiddenColUnhide;
  BOOL m_bHiddenRowUnhide;
  BOOL m_bAllowColHide;
  BOOL m_bAllowRowHide;
  BOOL m_bTrackFocusCell;
  BOOL m_bFrameFocus;
  UINT m_nAutoSizeColumnStyle;

  // 4. Counts.
  int m_nRows, m_nFixedRows, m_nCols, m_nFixedCols;

  // 5. Geometry: one height per row, one width per column in storage order. Code that writes heights directly calls
  // UpdateScrollBars afterwards, which also forgets the cached row positions.
  CUIntArray m_arRowHeights, m_arColWidths;

  // 6. Scroll maxima (pixels).
  int m_nVScrollMax, m_nHScrollMax;

  // 7. Class of new cells.
  CRuntimeClass* m_pRtcDefault;

  // 8. Default cells: ordinary, fixed column, fixed row, corner.
  CGridDefaultCell m_cellDefault;
  CGridDefaultCell m_cellFixedColDef;
  CGridDefaultCell m_cellFixedRowDef;
  CGridDefaultCell m_cellFixedRowColDef;

  // 9.
  CFont m_PrinterFont;
  CImageList* m_pImageList;  // not owned

  // 10. Cells: one array of cell pointers per row, in storage order of the columns; owned.
  CTypedPtrArray<CObArray, GRID_ROW*> m_RowData;

  // 11. Mouse.
  GridMouseMode m_MouseMode;
  BOOL m_bLMouseButtonDown;
  CPoint m_LeftClickDownPoint, m_LastMousePoint;

  // 12. Cells of the gestures.
  CCellID m_LeftClickDownCell, m_SelectionStartCell;
  CCellID m_idCurrentCell, m_idTopLeftCell;

  // 13. Timer and resizing.
  UINT_PTR m_nTimerID;
  int m_nTimerInterval;
  int m_nResizeCaptureRange;
  BOOL m_bAllowRowResize, m_bAllowColumnResize;
  int m_nRowsPerWheelNotch;

  // 14. Selected and previously selected cells.
  CGridCellMap m_SelectedCellMap, m_PrevSelectedCellMap;

  // 15. Title tip, drag over, drop target (owned; made by RegisterDropTarget).
  CTitleTip m_TitleTip;
  CCellID m_LastDragOverCell;
  CGridDropTarget* m_pDropTarget;

  // 16. Printing.
  CSize m_CharSize;
  int m_nPageHeight;
  CSize m_LogicalPageSize, m_PaperSize;
  int m_nPageWidth;
  int m_nPrintColumn;
  int m_nCurrPrintRow;
  int m_nNumPages;
  int m_nPageMultiplier;

  // 17. Sorting and print layout.
  BOOL m_bAscending;
  int m_nSortColumn;
  PFNGRIDCOMPARE m_pfnCompare;
  BOOL m_bShadedPrintOut;
  int m_nHeaderHeight, m_nFooterHeight, m_nLeftMargin, m_nRightMargin, m_nTopMargin, m_nBottomMargin, m_nGap;

  // 18. The column being dragged (-1 none), also the data column of a virtual-mode sort.
  int m_CurCol;

  // 19. Row order (virtual mode) and column order.
  std::vector<int> m_arRowOrder, m_arColOrder;

  // 20.
  BYTE m_bDragRowMode;
  int m_CurRow;
  PFNGRIDROWCOMPARE m_pfnVirtualCompare;
  BYTE m_bDestroying;
  BYTE m_AllowReorderColumn;
  BYTE m_QuitFocusOnTab;
  BYTE m_AllowSelectRowInFixedCol;

 private:
  // The top-left row is found from the last one found, so that scrolling deep into a long grid costs what it
  // costs at the top: the row and the pixel position of its top in the scrolled area.
  void ForgetRowPositions() { m_nKnownTopRow = -1; }
  int TopRowAt(int nScrollPos);
  int m_nKnownTopRow = -1;
  int m_nKnownTopRowPos = 0;

  // The saved column order as it follows inserted and deleted columns.
  void InsertColumnOrder(int nColumn);
  void RemoveColumnOrder(int nColumn);

  // An open in-place editor writes into the cell at its row and column when it ends: every change that destroys
  // or moves that cell ends the edit first, while the cell is still in its place.
  void EndEditBeforeReshape();
  CCellID m_idEditCell;
};
