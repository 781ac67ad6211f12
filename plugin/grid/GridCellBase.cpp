// What every grid cell does with its attributes: drawing on screen (background, focus frame, header edges, image,
// sort mark, text), printing, measuring, and the default answers of editing and of the mouse.
#include "GridCellBase.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "GridCtrl.h"
#include "GridDefaultCell.h"

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

namespace {

// A brush that cannot be made (a failed GDI allocation) skips its fill or frame.
void fillWithColour(CDC* pDC, const CRect& rect, COLORREF clr) {
  try {
    CBrush brush(clr);
    pDC->FillRect(rect, &brush);
  } catch (CResourceException* e) {
    e->Delete();
  }
}

void frameWithColour(CDC* pDC, const CRect& rect, COLORREF clr) {
  try {
    CBrush brush(clr);
    pDC->FrameRect(rect, &brush);
  } catch (CResourceException* e) {
    e->Delete();
  }
}

// Light edge along the top and left, dark along the right and bottom: a raised header cell.
void drawRaisedLines(CDC* pDC, const CRect& rect) {
  CPen lightpen(PS_SOLID, 1, ::GetSysColor(COLOR_3DHIGHLIGHT));
  CPen darkpen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
  CPen* pOldPen = pDC->SelectObject(&lightpen);
  pDC->MoveTo(rect.right, rect.top);
  pDC->LineTo(rect.left, rect.top);
  pDC->LineTo(rect.left, rect.bottom);
  pDC->SelectObject(&darkpen);
  pDC->MoveTo(rect.right, rect.top);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->LineTo(rect.left, rect.bottom);
  pDC->SelectObject(pOldPen);
}

BOOL isVerticalFont(const LOGFONT* plf) {
  return plf != NULL && (plf->lfEscapement == 900 || plf->lfEscapement == -900);
}

void drawOutline(CDC* pDC, const POINT (&points)[3]) {
  pDC->MoveTo(points[0]);
  pDC->LineTo(points[1]);
  pDC->LineTo(points[2]);
  pDC->LineTo(points[0]);
}

}  // namespace

CGridCellBase::CGridCellBase() : m_nState(0) {}

CGridCellBase::~CGridCellBase() = default;

CGridCellBase* CGridCellBase::GetDefaultCell() const {
  CGridCtrl* pGrid = GetGrid();
  if (pGrid == NULL) return NULL;
  return pGrid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  SetGrid(cell.GetGrid());
  SetText(cell.GetText());
  SetImage(cell.GetImage());
  SetData(cell.GetData());
  SetState(cell.GetState());
  SetFormat(cell.GetFormat());
  SetTextClr(cell.GetTextClr());
  SetBackClr(cell.GetBackClr());
  SetFont(cell.IsDefaultFont() ? NULL : cell.GetFont());
  SetMargin(cell.GetMargin());
  return *this;
}

void CGridCellBase::Reset() { m_nState = 0; }

// ============================================== Drawing ==============================================

void CGridCellBase::DrawBackground(CDC* pDC, CRect& rect, COLORREF& textClr, BOOL bEraseBkgnd) {
  CGridCellBase* pDefaultCell = GetDefaultCell();
  CGridCtrl* pGrid = GetGrid();
  textClr = GetTextClr() == CLR_DEFAULT ? pDefaultCell->GetTextClr() : GetTextClr();
  COLORREF backClr = pDefaultCell->GetBackClr();
  if (GetBackClr() != CLR_DEFAULT) {
    backClr = GetBackClr();
    bEraseBkgnd = TRUE;
  }

  if (IsFocused() || IsDropHighlighted()) {
    if (IsSelected()) {
      backClr = ::GetSysColor(COLOR_HIGHLIGHT);
      textClr = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      bEraseBkgnd = TRUE;
    }
    rect.right++;
    rect.bottom++;
    if (bEraseBkgnd) fillWithColour(pDC, rect, backClr);
    if (pGrid->GetGridLines() != GRL_NONE) {
      rect.right--;
      rect.bottom--;
    }
    if (pGrid->GetFrameFocusCell()) frameWithColour(pDC, rect, textClr);
    pDC->SetTextColor(textClr);
    if (pGrid->GetGridLines() == GRL_NONE) {
      rect.right--;
      rect.bottom--;
    }
  } else if (IsSelected()) {
    pDC->FillSolidRect(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), ::GetSysColor(COLOR_HIGHLIGHT));
    textClr = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    pDC->SetTextColor(textClr);
  } else {
    if (bEraseBkgnd) fillWithColour(pDC, CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), backClr);
    pDC->SetTextColor(textClr);
  }
}

void CGridCellBase::DrawFixedEdge(CDC* pDC, int nRow, int nCol, CRect& rect) {
  CGridCtrl* pGrid = GetGrid();
  CCellID focusCell = pGrid->GetCurrentCell();
  if (pGrid->GetTrackFocusCell() && pGrid->IsValidCell(focusCell) && (focusCell.row == nRow || focusCell.col == nCol)) {
    rect.right++;
    rect.bottom++;
    pDC->DrawEdge(rect, BDR_SUNKENINNER, BF_RECT);
  } else {
    drawRaisedLines(pDC, rect);
  }
  rect.DeflateRect(1, 1);
}

BOOL CGridCellBase::GetImageRect(CRect& imageRect) const {
  CGridCtrl* pGrid = GetGrid();
  CImageList* pImageList = pGrid == NULL ? NULL : pGrid->GetImageList();
  int nImage = GetImage();
  if (pImageList == NULL || nImage < 0 || nImage >= pImageList->GetImageCount()) return FALSE;
  int cx = 0, cy = 0;
  if (!ImageList_GetIconSize(pImageList->GetSafeHandle(), &cx, &cy)) return FALSE;
  imageRect.SetRect(0, 0, cx, cy);
  return TRUE;
}

void CGridCellBase::DrawImage(CDC* pDC, const CRect& rect, BOOL bMustFit) {
  CRect imageRect;
  if (!GetImageRect(imageRect)) return;
  if (bMustFit && (imageRect.Width() + rect.left > rect.right || imageRect.Height() + rect.top > rect.bottom)) return;
  GetGrid()->GetImageList()->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
}

void CGridCellBase::DrawSortArrow(CDC* pDC, int nRow, int nCol, CRect& rect) {
  CGridCtrl* pGrid = GetGrid();
  if (nRow != 0 || pGrid->GetSortColumn() != nCol) return;
  const int nOffset = 2;
  int s = pDC->GetTextExtent("M", 1).cy - nOffset * 2;
  if (rect.Height() <= s) s = rect.Height() - nOffset * 2;
  if (rect.left + s >= rect.right) return;
  BOOL bVertical = isVerticalFont(GetFont()) && GetFont()->lfEscapement == 900;
  int base = rect.bottom - nOffset - s;
  int l = bVertical ? (rect.left + rect.right - s) / 2 : rect.right - s;

  CPen penShadow(PS_SOLID, 0, ::GetSysColor(COLOR_3DSHADOW));
  CPen penLight(PS_SOLID, 0, ::GetSysColor(COLOR_3DHIGHLIGHT));
  CPen* pOldPen = pDC->SelectObject(&penLight);
  if (pGrid->GetSortAscending()) {
    POINT light[3] = {{l + 1, base + s + 1}, {l + s / 2 + 1, base + 1}, {l + s + 1, base + s + 1}};
    drawOutline(pDC, light);
    pDC->SelectObject(&penShadow);
    POINT shadow[3] = {{l, base + s}, {l + s / 2, base}, {l + s, base + s}};
    drawOutline(pDC, shadow);
  } else {
    POINT light[3] = {{l + 1, base + 1}, {l + s / 2 + 1, base + s + 1}, {l + s + 1, base + 1}};
    drawOutline(pDC, light);
    pDC->SelectObject(&penShadow);
    POINT shadow[3] = {{l, base}, {l + s / 2, base + s}, {l + s, base}};
    drawOutline(pDC, shadow);
  }
  pDC->SelectObject(pOldPen);
  if (!bVertical) rect.right -= s;
}

BOOL CGridCellBase::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  CGridCtrl* pGrid = GetGrid();
  if (pGrid == NULL || pDC == NULL || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  if (GetDefaultCell() == NULL) return FALSE;
  int nSavedDC = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);

  COLORREF textClr;
  DrawBackground(pDC, rect, textClr, bEraseBkgnd);
  if (IsFixed() && pGrid->GetGridLines() != GRL_NONE) DrawFixedEdge(pDC, nRow, nCol, rect);

  if (!pDC->IsPrinting()) {
    CFont* pFont = GetFontObject();
    if (pFont != NULL) pDC->SelectObject(pFont);
  }
  rect.DeflateRect(GetMargin(), GetMargin());
  rect.right++;
  rect.bottom++;
  DrawImage(pDC, rect, TRUE);
  DrawSortArrow(pDC, nRow, nCol, rect);

  GetTextRect(rect);
  rect.right++;
  rect.bottom++;
  pDC->DrawText(GetText(), -1, rect, GetFormat() | DT_NOPREFIX);
  pDC->RestoreDC(nSavedDC);
  return TRUE;
}

BOOL CGridCellBase::GetTextRect(LPRECT pRect) {
  CRect imageRect;
  if (GetImageRect(imageRect)) pRect->left += imageRect.Width() + 1 + (int)GetMargin();
  return TRUE;
}

CSize CGridCellBase::GetTextExtent(LPCSTR szText, CDC* pDC) {
  CGridCtrl* pGrid = GetGrid();
  // The default cell's size answers when there is nothing to measure with.
  auto defaultSize = [this]() {
    CGridDefaultCell* pDefCell = DYNAMIC_DOWNCAST(CGridDefaultCell, GetDefaultCell());
    return pDefCell == NULL ? CSize(0, 0) : CSize(pDefCell->GetWidth(), pDefCell->GetHeight());
  };
  BOOL bReleaseDC = FALSE;
  if (szText == NULL) return defaultSize();
  if (pDC == NULL) {
    pDC = pGrid == NULL ? NULL : pGrid->GetDC();
    if (pDC == NULL) return defaultSize();
    bReleaseDC = TRUE;
  }

  CFont* pOldFont = NULL;
  CFont* pFont = GetFontObject();
  if (pFont != NULL) pOldFont = pDC->SelectObject(pFont);

  CSize size;
  DWORD nFormat = GetFormat();
  if ((nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE)) {
    // Word-breaking text wraps at the widest of its lines.
    int nMaxWidth = 0;
    const char* pLine = szText;
    for (;;) {
      const char* pEnd = std::strchr(pLine, '\n');
      int nLength = pEnd == NULL ? (int)std::strlen(pLine) : (int)(pEnd - pLine);
      nMaxWidth = std::max(nMaxWidth, (int)pDC->GetTextExtent(pLine, nLength).cx);
      if (pEnd == NULL) break;
      pLine = pEnd + 1;
    }
    CRect rect(0, 0, nMaxWidth + 1, 0);
    pDC->DrawText(szText, -1, rect, nFormat | DT_CALCRECT);
    size = rect.Size();
  } else {
    size = pDC->GetTextExtent(szText, (int)std::strlen(szText));
  }
  if (pOldFont != NULL) pDC->SelectObject(pOldFont);

  int nMargin = (int)GetMargin();
  size += CSize(2 * nMargin, 2 * nMargin);
  if (isVerticalFont(GetFont())) {
    std::swap(size.cx, size.cy);
    size.cy += 4 * nMargin;
  }
  if (bReleaseDC) pGrid->ReleaseDC(pDC);
  return size;
}

CSize CGridCellBase::GetCellExtent(CDC* pDC) {
  CSize size = GetTextExtent(GetText(), pDC);
  CSize imageSize(0, 0);
  CRect imageRect;
  int nMargin = (int)GetMargin();
  if (GetImageRect(imageRect)) {
    imageSize.cx = imageRect.Width();
    imageSize.cy = imageRect.Height() + 2 * nMargin;
    if (size.cx > 2 * nMargin) imageSize.cx += nMargin;
  }
  size.cx += imageSize.cx + 1;
  size.cy = std::max(size.cy, imageSize.cy) + 1;
  if (IsFixed()) {
    size.cx++;
    size.cy++;
  }
  return size;
}

// ============================================== Printing ==============================================

BOOL CGridCellBase::PrintCell(CDC* pDC, int nRow, int nCol, CRect rect) {
  CGridCtrl* pGrid = GetGrid();
  if (pGrid == NULL || pDC == NULL || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  CGridCellBase* pDefaultCell = GetDefaultCell();
  if (pGrid->GetPrintShaded() && pDefaultCell == NULL) return FALSE;
  (void)nRow;
  (void)nCol;
  int nSavedDC = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);

  COLORREF crFG = RGB(0, 0, 0);
  if (pGrid->GetPrintShaded()) {
    BOOL bHasBack;
    COLORREF crBG;
    if (IsFixed()) {
      crBG = GetBackClr() != CLR_DEFAULT ? GetBackClr() : pDefaultCell->GetBackClr();
      bHasBack = TRUE;
    } else {
      crBG = GetBackClr();
      bHasBack = crBG != CLR_DEFAULT && crBG != pDefaultCell->GetBackClr();
    }
    crFG = GetBackClr() != CLR_DEFAULT ? GetTextClr() : pDefaultCell->GetTextClr();
    CRect fillRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    if (pDC->GetDeviceCaps(NUMCOLORS) == 2 && !bHasBack) {
      // Grey levels on a black-and-white printer.
      crFG = RGB((int)(GetRValue(crFG) * 0.30), (int)(GetGValue(crFG) * 0.59), (int)(GetBValue(crFG) * 0.11));
    } else if (bHasBack) {
      fillWithColour(pDC, fillRect, crBG);
    }
  }
  pDC->SetTextColor(crFG);
  CFont* pFont = GetFontObject();
  if (pFont != NULL) pDC->SelectObject(pFont);

  if (IsFixed() && pGrid->GetGridLines() != GRL_NONE) {
    drawRaisedLines(pDC, rect);
    rect.DeflateRect(1, 1);
  }
  rect.DeflateRect(GetMargin(), 0);
  CRect imageRect;
  if (GetImageRect(imageRect)) {
    pGrid->GetImageList()->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
    rect.left += imageRect.Width() + (int)GetMargin();
  }
  pDC->DrawText(GetText(), -1, rect, GetFormat() | DT_NOPREFIX);
  pDC->RestoreDC(nSavedDC);
  return TRUE;
}

// ============================================ Editing and mouse ============================================

BOOL CGridCellBase::Edit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }

BOOL CGridCellBase::ValidateEdit(LPCSTR) { return TRUE; }

void CGridCellBase::EndEdit() {}

void CGridCellBase::OnEndEdit() {}

void CGridCellBase::OnMouseEnter() {}

void CGridCellBase::OnMouseOver() {}

void CGridCellBase::OnMouseLeave() {}

void CGridCellBase::OnClick(CPoint) {}

void CGridCellBase::OnClickDown(CPoint) {}

void CGridCellBase::OnRClick(CPoint) {}

void CGridCellBase::OnDblClick(CPoint) {}

BOOL CGridCellBase::OnSetCursor() {
  ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
  return TRUE;
}

LRESULT CGridCellBase::SendMessageToParent(int nRow, int nCol, int nMessage) {
  CGridCtrl* pGrid = GetGrid();
  return pGrid == NULL ? 0 : pGrid->SendCellNotify(nRow, nCol, nMessage);
}

// =============================================== Storage ===============================================

namespace {

// Cells come and go by the hundred thousand (a text file loaded, a grid emptied): they are carved from large blocks,
// with one stack of freed cells per size, rather than taken from the heap one at a time. The stacks are kept apart
// from the cells, so that taking a cell does not first read its cold memory. The blocks go back to the heap once the
// last pooled cell is gone. Freed cells stay poisoned for the address sanitizer, so a use after free is still caught.
class CCellPool {
 public:
  // Whether a cell of the size is pooled; larger ones come from the heap.
  static bool Pools(size_t size) { return size != 0 && size <= kLargest; }

  void* Allocate(size_t size) {
    const size_t kind = (size - 1) / kGranule;
    std::vector<void*>& freed = m_freed[kind];
    void* p;
    if (!freed.empty()) {
      p = freed.back();
      freed.pop_back();
    } else {
      const size_t bytes = (kind + 1) * kGranule;
      if (m_end[kind] - m_next[kind] < (ptrdiff_t)bytes) NewBlock(kind);
      p = m_next[kind];
      m_next[kind] += bytes;
    }
    ASAN_UNPOISON_MEMORY_REGION(p, size);
    m_live++;
    return p;
  }

  // False once the last pooled cell is gone: the pool then holds nothing and may go.
  bool Free(void* p, size_t size) {
    const size_t kind = (size - 1) / kGranule;
    ASAN_POISON_MEMORY_REGION(p, (kind + 1) * kGranule);
    if (--m_live == 0) return false;
    m_freed[kind].push_back(p);  // room was made when the cell was carved
    return true;
  }

  ~CCellPool() {
    while (m_pBlocks != NULL) {
      Block* pBlock = m_pBlocks;
      m_pBlocks = pBlock->pPrevious;
      ASAN_UNPOISON_MEMORY_REGION(pBlock, kBlockBytes);
      ::operator delete(pBlock);
    }
  }

 private:
  static const size_t kGranule = alignof(std::max_align_t);
  static const size_t kLargest = 32 * kGranule;  // larger cells come from the heap
  static const size_t kKinds = kLargest / kGranule;
  static const size_t kBlockBytes = 256 * 1024;

  // A block starts with the link to the block made before it; its cells follow at the granule's alignment.
  struct Block {
    Block* pPrevious;
  };
  static const size_t kHeader = (sizeof(Block) + kGranule - 1) / kGranule * kGranule;

  void NewBlock(size_t kind) {
    const size_t cells = (kBlockBytes - kHeader) / ((kind + 1) * kGranule);
    // Every cell of the block may be freed: its stack grows now, so that freeing never fails.
    std::vector<void*>& freed = m_freed[kind];
    if (freed.capacity() < m_carved[kind] + cells)
      freed.reserve(std::max(m_carved[kind] + cells, 2 * freed.capacity()));
    char* pBytes = static_cast<char*>(::operator new(kBlockBytes));
    Block* pBlock = reinterpret_cast<Block*>(pBytes);
    pBlock->pPrevious = m_pBlocks;
    m_pBlocks = pBlock;
    m_next[kind] = pBytes + kHeader;
    m_end[kind] = pBytes + kBlockBytes;
    m_carved[kind] += cells;
    ASAN_POISON_MEMORY_REGION(m_next[kind], kBlockBytes - kHeader);
  }

  std::vector<void*> m_freed[kKinds];  // per size: the freed cells
  char* m_next[kKinds] = {};           // per size: where the next new cell is carved ...
  char* m_end[kKinds] = {};            // ... in the block being carved
  size_t m_carved[kKinds] = {};        // per size: the cells the blocks hold
  Block* m_pBlocks = NULL;
  size_t m_live = 0;
};

// The pool while pooled cells live. It is made with the first and goes with the last, so that nothing of it is left
// when the module is unloaded; the lock is a plain object whose destruction leaves it usable, for cells deleted
// during the program's exit.
std::mutex g_cellPoolMutex;
CCellPool* g_pCellPool = NULL;

}  // namespace

void* CGridCellBase::operator new(size_t size) {
  if (!CCellPool::Pools(size)) return ::operator new(size);
  std::lock_guard<std::mutex> guard(g_cellPoolMutex);
  if (g_pCellPool == NULL) g_pCellPool = new CCellPool;
  return g_pCellPool->Allocate(size);
}

void CGridCellBase::operator delete(void* p, size_t size) {
  if (p == NULL) return;
  if (!CCellPool::Pools(size)) {
    ::operator delete(p);
    return;
  }
  std::lock_guard<std::mutex> guard(g_cellPoolMutex);
  if (g_pCellPool != NULL && !g_pCellPool->Free(p, size)) {
    delete g_pCellPool;
    g_pCellPool = NULL;
  }
}
