// A palette tab: its image list, its property strip and the thumbnail grid with
// its vertical scrolling. Rows start at the top offset (35 when not scrolled);
// the scroll position is how far the rows have moved up from there.
#include "TwPalette.h"

#include <algorithm>

#include "DlgPaletteProp.h"
#include "ImageFileCtrl.h"
#include "ValmoModuleRes.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);

// The extension of a file name: the text after its last dot; empty without one.
CString fileExtension(const CString& fileName) {
  const int dot = fileName.ReverseFind('.');
  return dot < 0 ? CString() : fileName.Mid(dot + 1);
}

bool isImageExtension(const CString& ext) {
  if (ext.IsEmpty()) return false;
  const CString accepted = "," VALMO_PALETTE_IMAGE_EXTS ",";
  return accepted.Find("," + ext + ",") >= 0;
}

bool isListedFile(const WIN32_FIND_DATA& found) {
  return (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) == 0;
}

// Closes a folder search when it goes out of scope.
class CFindGuard {
 public:
  explicit CFindGuard(HANDLE hFind) : m_hFind(hFind) {}
  ~CFindGuard() {
    if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
  }
  CFindGuard(const CFindGuard&) = delete;
  CFindGuard& operator=(const CFindGuard&) = delete;

 private:
  HANDLE m_hFind;
};

}  // namespace

IMPLEMENT_DYNCREATE(CTwPalette, CAdUiPalette)

BEGIN_MESSAGE_MAP(CTwPalette, CAdUiPalette)
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_PAINT()
END_MESSAGE_MAP()

CTwPalette::CTwPalette()
    : m_nColGap(VALMO_THUMB_COL_GAP),
      m_nRowGap(VALMO_THUMB_ROW_GAP),
      m_nCellWidth(VALMO_THUMB_CELL_WIDTH),
      m_nClientWidth(0),
      m_nClientHeight(0),
      m_nTopOffset(VALMO_THUMB_TOP),
      m_nDragStart(0),
      m_bDragging(0),
      m_nScrollPos(0),
      m_nLayoutShift(0),
      m_pPropDlg(NULL) {
  m_arrThumbs.SetSize(0, 8);
}

CTwPalette::~CTwPalette() {
  for (INT_PTR i = 0; i < m_arrThumbs.GetSize(); ++i) delete m_arrThumbs[i];
  m_arrThumbs.RemoveAll();
  if (m_pPropDlg != NULL) {
    m_pPropDlg->DestroyWindow();
    delete m_pPropDlg;
  }
  DestroyWindow();
}

void CTwPalette::LoadFileList(CString folder) {
  m_arrImagePaths.RemoveAll();
  if (folder.IsEmpty()) return;
  WIN32_FIND_DATA found;
  HANDLE hFind = ::FindFirstFile(folder + "\\*.*", &found);
  if (hFind == INVALID_HANDLE_VALUE) return;
  CFindGuard guard(hFind);
  do {
    if (!isListedFile(found)) continue;
    if (isImageExtension(fileExtension(found.cFileName))) m_arrImagePaths.Add(folder + "\\" + found.cFileName);
  } while (::FindNextFile(hFind, &found));
}

int CTwPalette::GetColumnCount() const {
  return std::max(1, (m_nClientWidth + m_nColGap) / (m_nCellWidth + m_nColGap));
}

int CTwPalette::GetRowCount() const {
  const int count = GetThumbnailCount();
  const int columns = GetColumnCount();
  return (count + columns - 1) / columns;
}

int CTwPalette::GetContentHeight() const { return VALMO_THUMB_TOP + (m_nCellWidth / 2 + m_nRowGap) * GetRowCount(); }

CRect CTwPalette::GetCellRect(int index) const {
  const int columns = GetColumnCount();
  const int x = (m_nCellWidth + m_nColGap) * (index % columns);
  const int y = m_nTopOffset + (m_nCellWidth / 2 + m_nRowGap) * (index / columns);
  return CRect(x, y, x + m_nCellWidth, y + m_nCellWidth / 2);
}

void CTwPalette::CreatePropStrip() {
  CValmoModuleRes resources;
  m_pPropDlg = new CDlgPaletteProp(NULL);
  if (!m_pPropDlg->Create(IDD_PALETTE_PROP, this)) {
    delete m_pPropDlg;
    m_pPropDlg = NULL;
    return;
  }
  // At the top-left, its template's size: the first row of thumbnails starts below it.
  m_pPropDlg->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  m_pPropDlg->ShowWindow(SW_SHOWNORMAL);
}

// Every image gets its thumbnail: a tab too narrow for a column at its creation lays them out in one column, and
// the first size change places them on the real grid.
void CTwPalette::CreateThumbnails() {
  if (m_pPropDlg == NULL) CreatePropStrip();
  CRect client;
  GetClientRect(&client);
  m_nClientWidth = client.Width();
  m_nClientHeight = client.Height();
  for (INT_PTR i = 0; i < m_arrImagePaths.GetSize(); ++i) AddThumbnail(m_arrImagePaths[i], GetCellRect(int(i)));
  UpdateScrollBar();
}

void CTwPalette::AddThumbnail(CString path, CRect rect) {
  CImageFileCtrl* pThumb = new CImageFileCtrl(path);
  if (!pThumb->Create(NULL, WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, this, VALMO_THUMB_ID)) {
    delete pThumb;
    return;
  }
  // The title tip measures the name with its owner's font: without one, hovering would show nothing.
  CFont* pFont = GetFont();
  if (pFont == NULL && m_pPropDlg != NULL) pFont = m_pPropDlg->GetFont();
  if (pFont != NULL) pThumb->SetFont(pFont, FALSE);
  CWnd* pWnd = pThumb;
  PlaceWindow(&pWnd, &rect);
  m_arrThumbs.Add(pThumb);
  pThumb->ShowImage();
}

void CTwPalette::LayoutThumbnails() {
  for (INT_PTR i = 0; i < m_arrThumbs.GetSize(); ++i) {
    const CRect rect = GetCellRect(int(i));
    CWnd* pThumb = m_arrThumbs[i];
    PlaceWindow(&pThumb, &rect);
  }
}

void CTwPalette::ScrollThumbnails(int shift) {
  m_nTopOffset += shift;
  LayoutThumbnails();
}

BOOL CTwPalette::OnSetActive() {
  const BOOL active = CAdUiPalette::OnSetActive();
  if (m_pPropDlg != NULL) m_pPropDlg->ShowSettings();
  return active;
}

BOOL CTwPalette::CanFrameworkTakeFocus() {
  const CAdUiPaletteSet* pSet = GetPaletteSet();
  return pSet != NULL && pSet->IsFloating() == 1;
}

void CTwPalette::OnSize(UINT nType, int cx, int cy) {
  CAdUiPalette::OnSize(nType, cx, cy);
  m_nClientWidth = cx;
  m_nClientHeight = cy;
  if (m_arrThumbs.GetSize() == 0) return;
  m_nTopOffset = VALMO_THUMB_TOP;
  m_nScrollPos = 0;
  LayoutThumbnails();
  UpdateScrollBar();
}

// The range covers the rows with a page of the client height, so the last
// position shows the last row at the bottom of the tab.
void CTwPalette::UpdateScrollBar() {
  const int content = GetContentHeight();
  if (m_arrThumbs.GetSize() == 0 || content <= m_nClientHeight) {
    ShowScrollBar(SB_VERT, FALSE);
    return;
  }
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = content - 1;
  info.nPage = UINT(std::max(0, m_nClientHeight));
  info.nPos = m_nScrollPos;
  SetScrollInfo(SB_VERT, &info, TRUE);
  ShowScrollBar(SB_VERT, TRUE);
}

void CTwPalette::ScrollTo(int position) {
  // The bar's last position: the range less a page, or its last value when no page fits.
  const int last = std::max(0, GetContentHeight() - std::max(m_nClientHeight, 1));
  const int target = std::min(std::max(position, 0), last);
  m_nLayoutShift = m_nScrollPos - target;
  m_nScrollPos = target;
  if (m_nLayoutShift != 0) ScrollThumbnails(m_nLayoutShift);
  SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
}

void CTwPalette::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  const int line = m_nCellWidth / 2 + m_nRowGap;
  const int page = std::max(line, m_nClientHeight);
  switch (nSBCode) {
    case SB_LINEUP:
      ScrollTo(m_nScrollPos - line);
      break;
    case SB_LINEDOWN:
      ScrollTo(m_nScrollPos + line);
      break;
    case SB_PAGEUP:
      ScrollTo(m_nScrollPos - page);
      break;
    case SB_PAGEDOWN:
      ScrollTo(m_nScrollPos + page);
      break;
    case SB_THUMBTRACK:
      if (!m_bDragging) {
        m_nDragStart = m_nScrollPos;
        m_bDragging = 1;
      }
      ScrollTo(int(nPos));
      break;
    case SB_THUMBPOSITION:
      ScrollTo(int(nPos));
      break;
    case SB_ENDSCROLL:
      m_bDragging = 0;
      break;
    case SB_TOP:
      ScrollTo(0);
      break;
    case SB_BOTTOM:
      ScrollTo(GetContentHeight());
      break;
    default:
      break;
  }
  CAdUiPalette::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CTwPalette::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kBlack);
}

void PlaceWindow(CWnd** window, const CRect* rect) {
  if (window == NULL || *window == NULL || rect == NULL) return;
  (*window)->SetWindowPos(&CWnd::wndTop, rect->left, rect->top, rect->Width(), rect->Height(), SWP_SHOWWINDOW);
}
