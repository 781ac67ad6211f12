// CValmoBlkView: paging, the cells' layout, selection and the enlarged preview.
#include "ValmoBlkView.h"

#include <aced.h>

#include <climits>

#include "DocMngRea.h"
#include "ValmoBlk.h"
#include "ValmoBtnBlkView.h"

namespace {

// Shows a list of block ids as a grid of preview child windows, one page at a time. Both init
// overloads end in fill, which stores the ids and calls DisplayOnePage; that replaces the old
// cells with new ones, and paging uses it too. Cells report presses by registered messages, from
// which this window keeps the selection, tells its owner and opens or closes the enlarged preview.
// It owns the cell objects and deletes them itself.
const DWORD kCellStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

}  // namespace

IMPLEMENT_DYNAMIC(CValmoBlkView, CWnd)

BEGIN_MESSAGE_MAP(CValmoBlkView, CWnd)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_REGISTERED_MESSAGE(BtnBlkView, OnButtonClick)
ON_REGISTERED_MESSAGE(BtnBlkBigView, OnRButtonClickDown)
END_MESSAGE_MAP()

CValmoBlkView::CValmoBlkView()
    : m_nCurPage(0),
      m_nPageCount(0),
      m_pSelView(NULL),
      m_blockIds(0, 8),
      m_nRows(VALMO_BLKVIEW_DEFAULT_ROWS),
      m_nCols(VALMO_BLKVIEW_DEFAULT_COLS),
      m_rcClient{0, 0, 0, 0},
      m_nCellHeight(0),
      m_nCellWidth(0),
      m_pBigView(NULL),
      m_pCreateDoc(NULL),
      m_bPanEnable(0),
      m_bSelEnable(0),
      m_bOrbitEnable(0),
      m_bZoomEnable(0),
      m_bDragEnable(0),
      m_bTooltipEnable(1),
      m_nRenderMode(AcGsView::k2DOptimized) {}

CValmoBlkView::~CValmoBlkView() { ClearAll(); }

int CValmoBlkView::init(AcDbDatabase* pDb) { return fill(CValmoBlk::GetAllNamedBlk(pDb)); }

int CValmoBlkView::init(AcArray<AcDbObjectId> ids) {
  AcArray<AcDbObjectId> valid(0, 8);
  // Invalid ids are dropped before paging, so they leave no gaps in the grid.
  for (int i = 0; i < ids.length(); ++i)
    if (ids[i].isValid()) valid.append(ids[i]);
  return fill(valid);
}

int CValmoBlkView::fill(const AcArray<AcDbObjectId>& ids) {
  // Runs first because it unregisters the picker from the previous document while m_pCreateDoc
  // still names it.
  ClearAll();
  m_pCreateDoc = acDocManager != NULL ? acDocManager->curDocument() : NULL;
  g_DocMngRea.addView(m_pCreateDoc, this);
  m_blockIds = ids;
  m_nPageCount = pageCountFor(m_blockIds.length());
  // Without a window this returns at once; the ids are kept, and a page must be asked for again
  // after creation.
  DisplayOnePage(0);
  return 1;
}

int CValmoBlkView::pageCountFor(int nBlocks) const {
  // Rounds up: with 25 cells a page, 25 blocks give 49 / 25 = 1 page, 26 give 2 and none give 0.
  const long long nPerPage = (long long)m_nRows * m_nCols;
  return (int)((nBlocks + nPerPage - 1) / nPerPage);
}

// A page holds rows x columns cells, a count that must stay a number of cells.
bool CValmoBlkView::fitsPage(int nRows, int nCols) { return (long long)nRows * nCols <= INT_MAX; }

void CValmoBlkView::measureCells() {
  GetClientRect(&m_rcClient);
  // Integer division leaves the remainder unused: 203 pixels over 5 columns make cells of 40 and a
  // strip of 3 at the right.
  m_nCellHeight = (m_rcClient.bottom - m_rcClient.top) / m_nRows;
  m_nCellWidth = (m_rcClient.right - m_rcClient.left) / m_nCols;
}

CRect CValmoBlkView::cellRect(int nCell) const {
  // Cells are numbered row by row: with 5 columns, cell 7 is row 1, column 2.
  const int nRow = nCell / m_nCols, nCol = nCell % m_nCols;
  const int nLeft = m_rcClient.left + m_nCellWidth * nCol, nTop = m_rcClient.top + m_nCellHeight * nRow;
  return CRect(nLeft, nTop, nLeft + m_nCellWidth - 1, nTop + m_nCellHeight - 1);
}

void CValmoBlkView::DisplayOnePage(int nPage) {
  if (GetSafeHwnd() == NULL) return;
  // The grid may have changed size since the blocks were given.
  m_nPageCount = pageCountFor(m_blockIds.length());
  if (nPage < 0 || (nPage >= m_nPageCount && nPage != 0)) return;
  m_nCurPage = nPage;
  measureCells();
  // The selected cell's pointer goes with the old page, but m_idCurSel stays, so the chosen id can
  // still be read after paging.
  destroyCells();
  const int nPerPage = m_nRows * m_nCols;
  for (int nCell = 0; nCell < nPerPage; ++nCell) {
    auto* pCell = new CValmoBtnBlkView;
    if (!pCell->Create(cellRect(nCell), this, (UINT)nCell, kCellStyle)) {
      delete pCell;
      continue;
    }
    m_cells.Add(pCell);
    pCell->SetEnableSel(m_bSelEnable);
    pCell->SetEnableOrbit(m_bOrbitEnable);
    pCell->SetEnablePan(m_bPanEnable);
    pCell->SetEnableZoom(m_bZoomEnable);
    pCell->SetEnableDrag(m_bDragEnable);
    pCell->SetEnableTooltip(m_bTooltipEnable);
    // Needs the window made above, and creates the view and model. The render mode and the block
    // come after it: without a view the mode is dropped and the block is not drawn.
    pCell->init();
    pCell->SetRenderMode(m_nRenderMode);
    // Position in the whole list: on page 2 of 25 cells, cell 3 takes block 53. Cells past the end
    // of the list stay empty.
    const int nBlock = nPage * nPerPage + nCell;
    if (nBlock < m_blockIds.length()) pCell->SetBlockViewId(m_blockIds[nBlock], 1);
  }
}

int CValmoBlkView::PageUp() {
  if (m_nCurPage <= 0) return 0;
  DisplayOnePage(m_nCurPage - 1);
  return 1;
}

int CValmoBlkView::PageDown() {
  if (m_nCurPage >= m_nPageCount - 1) return 0;
  DisplayOnePage(m_nCurPage + 1);
  return 1;
}

void CValmoBlkView::destroyCells() {
  destroyBigView();   // it shows a block of these cells
  m_pSelView = NULL;  // it is one of the cells
  for (INT_PTR i = 0; i < m_cells.GetSize(); ++i) {
    // A cell has no window left when the picker's own window was destroyed first, but its object
    // must still be deleted.
    if (m_cells[i]->GetSafeHwnd() != NULL) m_cells[i]->DestroyWindow();
    delete m_cells[i];
  }
  m_cells.RemoveAll();
}

void CValmoBlkView::destroyBigView() {
  if (m_pBigView == NULL) return;
  if (m_pBigView->GetSafeHwnd() != NULL) m_pBigView->DestroyWindow();
  delete m_pBigView;
  m_pBigView = NULL;
}

void CValmoBlkView::ClearAll() {
  g_DocMngRea.removeView(m_pCreateDoc, this);
  destroyBigView();
  destroyCells();
  m_idCurSel = AcDbObjectId::kNull;
  m_blockIds.removeAll();
  m_nCurPage = 0;
  m_nPageCount = 0;
  m_pCreateDoc = NULL;
}

// The callers store the value first, so cells made for later pages get it in DisplayOnePage.
void CValmoBlkView::applyToCells(void (CValmoBtnBlkView::*setter)(int), int value) {
  for (INT_PTR i = 0; i < m_cells.GetSize(); ++i) (m_cells[i]->*setter)(value);
}

void CValmoBlkView::SetEnableSel(int bEnable) {
  m_bSelEnable = bEnable;
  applyToCells(&CValmoBtnBlkView::SetEnableSel, bEnable);
}
void CValmoBlkView::SetEnableOrbit(int bEnable) {
  m_bOrbitEnable = bEnable;
  applyToCells(&CValmoBtnBlkView::SetEnableOrbit, bEnable);
}
void CValmoBlkView::SetEnablePan(int bEnable) {
  m_bPanEnable = bEnable;
  applyToCells(&CValmoBtnBlkView::SetEnablePan, bEnable);
}
void CValmoBlkView::SetEnableZoom(int bEnable) {
  m_bZoomEnable = bEnable;
  applyToCells(&CValmoBtnBlkView::SetEnableZoom, bEnable);
}
void CValmoBlkView::SetEnableDrag(int bEnable) {
  m_bDragEnable = bEnable;
  applyToCells(&CValmoBtnBlkView::SetEnableDrag, bEnable);
}
void CValmoBlkView::SetEnableTooltip(int bEnable) {
  m_bTooltipEnable = bEnable;
  applyToCells(&CValmoBtnBlkView::SetEnableTooltip, bEnable);
}
void CValmoBlkView::SetRenderMode(AcGsView::RenderMode mode) {
  m_nRenderMode = mode;
  for (INT_PTR i = 0; i < m_cells.GetSize(); ++i) m_cells[i]->SetRenderMode(mode);
}

int CValmoBlkView::setRowNum(int nRows) {
  // Zero is refused because measureCells and pageCountFor divide by these counts. An accepted
  // value adds or removes no cells until DisplayOnePage next runs.
  if (nRows < 1 || !fitsPage(nRows, m_nCols)) return 0;
  m_nRows = nRows;
  return 1;
}

int CValmoBlkView::setColNum(int nCols) {
  if (nCols < 1 || !fitsPage(m_nRows, nCols)) return 0;
  m_nCols = nCols;
  return 1;
}

void CValmoBlkView::SetCurBlockRec(AcDbObjectId) {}

BOOL CValmoBlkView::DestroyWindow() {
  CWnd::DestroyWindow();
  ClearAll();
  return TRUE;
}

void CValmoBlkView::OnDestroy() {
  // The cells' windows go with this one; their objects stay until ClearAll, as the destruction still reaches them.
  g_DocMngRea.removeView(m_pCreateDoc, this);
  m_pCreateDoc = NULL;
  CWnd::OnDestroy();
}

BOOL CValmoBlkView::PreTranslateMessage(MSG* pMsg) {
  // MFC offers a message to the parents of its target window too, so keys meant for a cell pass
  // here.
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd != m_hWnd && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    return TRUE;  // Enter or Escape in a cell would end the dialog that holds the picker
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CValmoBlkView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_cells.GetSize() == 0) return;
  measureCells();
  for (INT_PTR i = 0; i < m_cells.GetSize(); ++i) m_cells[i]->MoveWindow(cellRect((int)i), TRUE);
}

bool CValmoBlkView::isCell(const CValmoBtnBlkView* pView) const {
  // Compares addresses only; pView itself is not read.
  for (INT_PTR i = 0; i < m_cells.GetSize(); ++i)
    if (m_cells[i] == pView) return true;
  return false;
}

LRESULT CValmoBlkView::OnButtonClick(WPARAM, LPARAM lParam) {
  auto* pClicked = (CValmoBtnBlkView*)lParam;
  // Only the page's cells are chosen from: the enlarged preview goes when the button is released.
  if (!m_bSelEnable || pClicked == m_pSelView || !isCell(pClicked)) return 0;
  // The clicked cell has already coloured its own background in OnLButtonDown; here the previous
  // one gets AutoCAD's model background back.
  if (m_pSelView != NULL && m_pSelView->GetSafeHwnd() != NULL) {
    AcColorSettings colors;
    if (!acedGetCurrentColors(&colors)) return 0;
    const COLORREF background = colors.dwGfxModelBkColor;
    const AcGsColor gsBackground = {GetRValue(background), GetGValue(background), GetBValue(background), 0};
    if (m_pSelView->device() != NULL) m_pSelView->device()->setBackgroundColor(gsBackground);
    m_pSelView->Invalidate();
  }
  m_pSelView = pClicked;
  m_idCurSel = pClicked->GetBlockViewId();
  // Sent after the selection is stored, so the owner can already read GetCurSelBlockRec while it
  // handles the message.
  if (CWnd* pTarget = GetOwner()) pTarget->SendMessage(BtnList, 0, (LPARAM)(AcDbStub*)m_idCurSel);
  return 1;
}

LRESULT CValmoBlkView::OnRButtonClickDown(WPARAM wParam, LPARAM lParam) {
  // With wParam 0, a press, lParam is the block id; with 1, a release, it is the sending preview.
  if (wParam == 1) {
    if (m_pBigView != NULL && lParam == (LPARAM)m_pBigView) {
      // Released over the enlarged preview itself, which is still in its own handler: it is hidden now and goes
      // once that handler has returned.
      m_pBigView->ShowWindow(SW_HIDE);
      // The posted lParam of 0 cannot equal a non-null m_pBigView, so that message goes on to
      // destroyBigView.
      PostMessage(BtnBlkBigView, 1, 0);
      return 0;
    }
    destroyBigView();
    return 0;
  }
  const AcDbObjectId id((AcDbStub*)lParam);
  // An empty cell sends a null id, and a press while a preview is up is ignored, so there is at
  // most one.
  if (id.isNull() || m_pBigView != NULL) return 0;
  CRect client;
  GetClientRect(&client);
  m_pBigView = new CValmoBtnBlkView;
  if (!m_pBigView->Create(client, this, VALMO_BLKVIEW_BIGVIEW_ID, kCellStyle)) {
    delete m_pBigView;
    m_pBigView = NULL;
    return 0;
  }
  // A new child goes under its siblings: the enlarged preview must cover the cells.
  m_pBigView->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // No SetEnable call is made for it, so selection, pan, orbit, zoom and drag stay off as
  // constructed.
  m_pBigView->init();
  m_pBigView->SetBlockViewId(id, 1);
  return 0;
}
