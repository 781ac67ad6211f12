// The host's palette sets and palettes: a dockable bar with a title strip and rows of tabs, one per palette; the
// active palette fills the area below the tabs and follows its size.
#include <algorithm>

#include "aduiPaletteSet.h"
#include "pflog.h"

IMPLEMENT_DYNAMIC(CAdUiDockControlBar, CControlBar)
IMPLEMENT_DYNAMIC(CAdUiPaletteSet, CAdUiDockControlBar)
IMPLEMENT_DYNAMIC(CAdUiPalette, CWnd)

namespace {

const int kTitleHeight = 18;  // the strip with the set's title
const int kTabHeight = 18;    // one row of tabs
const int kTabPadding = 6;    // blank on each side of a tab's text
const COLORREF kTitleColour = RGB(64, 64, 64);
const COLORREF kTitleTextColour = RGB(255, 255, 255);
const COLORREF kTabColour = RGB(192, 192, 192);
const COLORREF kActiveTabColour = RGB(240, 240, 240);
const COLORREF kTabEdgeColour = RGB(96, 96, 96);
const COLORREF kTextColour = RGB(0, 0, 0);

// A stock object belongs to the system, so callers select it but do not delete it.
HFONT uiFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

// Width of a tab showing the text.
int tabWidth(const CString& text) {
  // A memory device context is enough for measuring text, so tabs can be laid out without a window
  // or a paint in progress.
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, uiFont());
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(dc, text.GetString(), text.GetLength(), &size);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return size.cx + 2 * kTabPadding;
}

// The tabs of the palettes laid out in rows from left to right, a new row when one is full.
std::vector<CRect> tabRects(const std::vector<CAdUiPalette*>& palettes, int width) {
  std::vector<CRect> rects;
  int x = 0, y = kTitleHeight;
  for (CAdUiPalette* palette : palettes) {
    // A tab is never wider than the bar, and the lower bound of 1 keeps its width positive when
    // the bar has no width yet.
    const int w = std::min(tabWidth(palette->GetName()), std::max(width, 1));
    // Testing x > 0 keeps the first tab of a row in place even if it fills the row. At width 100,
    // tabs of 40, 50 and 30 give two tabs in the row at y 18, and the third starts a new row at y
    // 36.
    if (x > 0 && x + w > width) {
      x = 0;
      y += kTabHeight;
    }
    rects.emplace_back(x, y, x + w, y + kTabHeight);
    x += w;
  }
  return rects;
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

void frame(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FrameRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

// DT_NOPREFIX shows an ampersand in a name as typed instead of turning it into an underline.
void text(HDC dc, RECT rect, const CString& s, COLORREF colour, UINT format) {
  ::SetTextColor(dc, colour);
  ::SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = ::SelectObject(dc, uiFont());
  ::DrawTextA(dc, s.GetString(), s.GetLength(), &rect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  ::SelectObject(dc, old);
}

}  // namespace

// --- The dockable bar ---

CAdUiDockControlBar::CAdUiDockControlBar() = default;

CAdUiDockControlBar::~CAdUiDockControlBar() = default;

// Needs a frame window that already exists, since that frame is kept as the dock site
// RestoreControlBar works with. The id is set after creation because for a popup the last CreateEx
// argument is a menu handle, not a control id.
BOOL CAdUiDockControlBar::Create(LPCSTR lpszTitle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, pParentWnd);
  if (frame == nullptr || frame->m_hWnd == nullptr) {
    PfLog("CAdUiDockControlBar::Create: \"%s\" needs a frame window as its parent", lpszTitle ? lpszTitle : "");
    return FALSE;
  }
  // It floats over the frame (owned by it) until it is docked.
  const DWORD style = (dwStyle & ~WS_CHILD) | WS_POPUP | WS_CLIPCHILDREN;
  if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, lpszTitle, style, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, nullptr, nullptr))
    return FALSE;
  SetDlgCtrlID(int(nID));
  SetOwner(frame);
  m_pDockSite = frame;
  return TRUE;
}

void CAdUiDockControlBar::RestoreControlBar(UINT dockBarID, CRect* pRectDocked) {
  if (m_hWnd == nullptr || m_pDockSite == nullptr) {
    PfLog("RestoreControlBar: the bar has no window");
    return;
  }
  if (dockBarID != AFX_IDW_DOCKBAR_FLOAT) {
    m_pDockSite->DockControlBar(this, dockBarID, pRectDocked);
    return;
  }
  CRect rect;
  GetWindowRect(&rect);
  // Only the top left corner of the rectangle is used when floating; without one the bar floats
  // where it already is.
  m_pDockSite->FloatControlBar(this, pRectDocked != nullptr ? pRectDocked->TopLeft() : rect.TopLeft());
}

// --- The palette set ---

CAdUiPaletteSet::CAdUiPaletteSet(int) {}

// The set does not own its palettes. It only clears their back pointers, so that a palette
// destroyed later does not call RemovePalette on a set that is gone.
CAdUiPaletteSet::~CAdUiPaletteSet() {
  for (CAdUiPalette* palette : m_palettes) palette->m_pPaletteSet = nullptr;
}

BOOL CAdUiPaletteSet::Create(LPCSTR strTitle, DWORD dwStyle, const RECT& rect, CWnd* pwndParent,
                             DWORD dwPaletteSetStyle) {
  m_dwPaletteSetStyle = dwPaletteSetStyle;
  return CAdUiDockControlBar::Create(strTitle, dwStyle, rect, pwndParent, 0);
}

// The area starts below the last row of tabs plus any height a derived class reserves. With one
// row and nothing reserved the top is 18 + 18 = 36; with no palettes it is 18. In a window shorter
// than that the top is held at the bottom edge and the area has no height.
CRect CAdUiPaletteSet::GetPaletteRect() const {
  CRect client;
  GetClientRect(&client);
  const std::vector<CRect> tabs = tabRects(m_palettes, client.Width());
  const int reserved = std::max(0, const_cast<CAdUiPaletteSet*>(this)->GetTopReservedHeight());
  const int top = (tabs.empty() ? kTitleHeight : tabs.back().bottom) + reserved;
  return CRect(0, std::min(top, int(client.bottom)), client.right, client.bottom);
}

CRect CAdUiPaletteSet::GetTabRect(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetPaletteCount()) return CRect(0, 0, 0, 0);
  CRect client;
  GetClientRect(&client);
  return tabRects(m_palettes, client.Width())[size_t(nIndex)];
}

// Uses the same layout as painting, so a click hits the tab that is drawn there. Rectangles
// exclude their right and bottom edges, so neighbouring tabs share no pixel.
int CAdUiPaletteSet::tabAt(POINT client) const {
  for (int i = 0; i < GetPaletteCount(); ++i)
    if (GetTabRect(i).PtInRect(client)) return i;
  return -1;
}

void CAdUiPaletteSet::layoutPalettes() {
  if (m_hWnd == nullptr) return;
  const CRect area = GetPaletteRect();
  // Hidden palettes are moved as well, so switching tabs only has to show and hide windows.
  for (CAdUiPalette* palette : m_palettes) palette->MoveWindow(&area);
  Invalidate();
}

// Accepts only a palette already created with this set as its parent and not yet in the list;
// otherwise returns -1. The first palette becomes the active one and later ones are hidden until
// chosen. The layout is redone at the end because a new tab may start another row and shrink the
// area for every palette.
int CAdUiPaletteSet::AddPalette(CAdUiPalette* pPalette) {
  if (pPalette == nullptr || pPalette->m_pPaletteSet != this || pPalette->m_hWnd == nullptr ||
      std::find(m_palettes.begin(), m_palettes.end(), pPalette) != m_palettes.end())
    return -1;
  m_palettes.push_back(pPalette);
  const int index = GetPaletteCount() - 1;
  if (m_nActive < 0) {
    m_nActive = index;
    pPalette->OnSetActive();
  } else {
    pPalette->ShowWindow(SW_HIDE);
  }
  layoutPalettes();
  return index;
}

BOOL CAdUiPaletteSet::RemovePalette(CAdUiPalette* pPalette) {
  auto found = std::find(m_palettes.begin(), m_palettes.end(), pPalette);
  if (found == m_palettes.end()) return FALSE;
  const int index = int(found - m_palettes.begin());
  m_palettes.erase(found);
  pPalette->m_pPaletteSet = nullptr;
  // When the active palette goes, the one that moved into its place takes over, or the last one if
  // there is none. The index is set to -1 first, so SetActivePalette sees no previous palette, and
  // it stays -1 if the successor refuses.
  if (index == m_nActive) {
    m_nActive = -1;
    if (!m_palettes.empty()) SetActivePalette(std::min(index, GetPaletteCount() - 1));
  } else if (index < m_nActive) {
    // The active palette moved down one place: with index 2 active, removing palette 0 makes it
    // index 1.
    --m_nActive;
  }
  layoutPalettes();
  return TRUE;
}

// An index out of range gives a null pointer, including the -1 that stands for no active palette.
CAdUiPalette* CAdUiPaletteSet::GetPalette(int nIndex) const {
  return nIndex >= 0 && nIndex < GetPaletteCount() ? m_palettes[size_t(nIndex)] : nullptr;
}

CAdUiPalette* CAdUiPaletteSet::GetActivePalette() const { return GetPalette(m_nActive); }

BOOL CAdUiPaletteSet::SetActivePalette(CAdUiPalette* pPalette) {
  auto found = std::find(m_palettes.begin(), m_palettes.end(), pPalette);
  return found != m_palettes.end() && SetActivePalette(int(found - m_palettes.begin()));
}

// The palette is asked through OnSetActive before anything changes, so a refusal leaves the
// current one active and visible. The previous palette is read before the index is overwritten,
// and choosing the active tab again does not hide it.
BOOL CAdUiPaletteSet::SetActivePalette(int nIndex) {
  CAdUiPalette* palette = GetPalette(nIndex);
  if (palette == nullptr || !palette->OnSetActive()) return FALSE;
  CAdUiPalette* previous = GetActivePalette();
  m_nActive = nIndex;
  if (previous != nullptr && previous != palette) previous->ShowWindow(SW_HIDE);
  palette->ShowWindow(SW_SHOW);
  Invalidate();
  return TRUE;
}

BOOL CAdUiPaletteSet::SetOpacity(int nOpacity) {
  const int kOpaque = 100;
  if (nOpacity < 0 || nOpacity > kOpaque) return FALSE;
  m_nOpacity = nOpacity;
  return TRUE;
}

void CAdUiPaletteSet::AddContextMenuItems(CMenu*, int) {}

// The largest minimum in each direction, taken separately, so width and height may come from
// different palettes.
CSize CAdUiPaletteSet::GetMinimumSize() {
  CSize size(0, 0);
  for (CAdUiPalette* palette : m_palettes) {
    const CSize own = palette->GetMinimumSize();
    size.cx = std::max(size.cx, own.cx);
    size.cy = std::max(size.cy, own.cy);
  }
  return size;
}

CSize CAdUiPaletteSet::GetMaximumSize() {
  CSize size(0, 0);
  // Zero or less means no limit and must not win the comparison: limits of 0, 300 and 200 combine
  // to 200, and if no palette sets one the result stays 0.
  auto tighter = [](LONG have, LONG own) { return own <= 0 ? have : have <= 0 ? own : std::min(have, own); };
  for (CAdUiPalette* palette : m_palettes) {
    const CSize own = palette->GetMaximumSize();
    size.cx = tighter(size.cx, own.cx);
    size.cy = tighter(size.cy, own.cy);
  }
  return size;
}

int CAdUiPaletteSet::GetTopReservedHeight() { return 0; }

CSize CAdUiPaletteSet::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CAdUiDockControlBar::CalcFixedLayout(bStretch, bHorz);
  const CSize least = GetMinimumSize(), most = GetMaximumSize();
  if (most.cx > 0) size.cx = std::min(size.cx, most.cx);
  if (most.cy > 0) size.cy = std::min(size.cy, most.cy);
  // The minimum is applied after the maximum and so wins a conflict: a width of 500 with a maximum
  // of 300 and a minimum of 320 ends at 320.
  size.cx = std::max(size.cx, least.cx);
  size.cy = std::max(size.cy, least.cy);
  return size;
}

void CAdUiPaletteSet::paint(HDC dc) {
  CRect client;
  GetClientRect(&client);
  fill(dc, client, ::GetSysColor(COLOR_BTNFACE));
  CRect title(0, 0, client.right, std::min(int(client.bottom), kTitleHeight));
  fill(dc, title, kTitleColour);
  CString caption;
  GetWindowText(caption);
  // The strip is filled over its full width first; only the caption is indented.
  title.left += kTabPadding;
  text(dc, title, caption, kTitleTextColour, DT_LEFT);
  const std::vector<CRect> tabs = tabRects(m_palettes, client.Width());
  // Tabs and palettes share the same order, so one index serves the rectangle, the name and the
  // comparison with the active palette.
  for (size_t i = 0; i < tabs.size(); ++i) {
    fill(dc, tabs[i], int(i) == m_nActive ? kActiveTabColour : kTabColour);
    frame(dc, tabs[i], kTabEdgeColour);
    text(dc, tabs[i], m_palettes[i]->GetName(), kTextColour, DT_CENTER);
  }
}

LRESULT CAdUiPaletteSet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      paint(dc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;  // painting covers the whole client area
    case WM_LBUTTONDOWN: {
      // The coordinates are signed 16-bit values; without the casts a negative one would turn into
      // a large positive number.
      const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
      const int tab = tabAt(at);
      // Focus moves only after the switch has succeeded and if the palette now active agrees to
      // take it.
      if (tab >= 0 && SetActivePalette(tab) && GetActivePalette()->CanFrameworkTakeFocus())
        GetActivePalette()->SetFocus();
      return 0;
    }
    default:
      break;
  }
  const LRESULT result = CAdUiDockControlBar::WindowProc(message, wParam, lParam);
  // The base class handles the new size first; then the tabs are wrapped to the new width and the
  // palettes fitted below them.
  if (message == WM_SIZE) layoutPalettes();
  return result;
}

// --- The palette ---

CAdUiPalette::CAdUiPalette() = default;

// A palette may be destroyed before its set; it takes itself out of the list so that no dangling
// pointer remains there.
CAdUiPalette::~CAdUiPalette() {
  if (m_pPaletteSet != nullptr) m_pPaletteSet->RemovePalette(this);
}

// Creates the window as a child of the set but does not list it: AddPalette has to follow before
// it gets a tab.
BOOL CAdUiPalette::Create(DWORD dwStyle, LPCSTR pszName, CAdUiPaletteSet* pParent, DWORD dwPaletteStyle) {
  if (pParent == nullptr || pParent->m_hWnd == nullptr) {
    PfLog("CAdUiPalette::Create: \"%s\" has no palette set window", pszName ? pszName : "");
    return FALSE;
  }
  m_strName = pszName != nullptr ? pszName : "";
  m_dwPaletteStyle = dwPaletteStyle;
  m_pPaletteSet = pParent;
  // Made at the size of the set's palette area, so that its first WM_SIZE gives it its real width.
  const CRect area = pParent->GetPaletteRect();
  if (!CreateEx(0, nullptr, m_strName, (dwStyle | WS_CHILD | WS_CLIPCHILDREN) & ~WS_POPUP, area, pParent, 0)) {
    // Clearing the pointer makes AddPalette reject the palette and keeps its destructor from
    // calling the set.
    m_pPaletteSet = nullptr;
    return FALSE;
  }
  return TRUE;
}

void CAdUiPalette::SetName(const CString& strName) {
  m_strName = strName;
  if (m_hWnd != nullptr) SetWindowText(strName);
  // The set draws the name on the tab and measures the tab by it, so it has to be repainted.
  if (m_pPaletteSet != nullptr && m_pPaletteSet->m_hWnd != nullptr) m_pPaletteSet->Invalidate();
}

// An override that returns FALSE vetoes a switch to this palette in SetActivePalette.
BOOL CAdUiPalette::OnSetActive() { return TRUE; }

CSize CAdUiPalette::GetMinimumSize() { return CSize(0, 0); }

// Zero in a direction means unlimited there, as GetMaximumSize of the set reads it.
CSize CAdUiPalette::GetMaximumSize() { return CSize(0, 0); }

BOOL CAdUiPalette::CanFrameworkTakeFocus() { return TRUE; }
