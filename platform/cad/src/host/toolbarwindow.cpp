// The window of a toolbar: lays its items out along the edge it is docked at (a column at the left or right, a row
// at the top or bottom) or in rows under a title while floating, paints them, and runs a clicked button's macro.
#include "host/toolbarwindow.h"

#include <algorithm>
#include <string>

#include "host/acadtoolbar.h"
#include "pfcommandline.h"
#include "pflog.h"

namespace {

const int kButton = 24;     // a button's side: a 16-pixel image and its edges
const int kImageInset = 4;  // from a button's edge to its image
const int kSeparator = 8;   // a separator's length along the bar
const int kGripper = 8;     // the handle before the items of a docked bar
const int kTitle = 16;      // the title strip of a floating bar
const int kBorder = 2;
const int kMinFloatingWidth = 3 * kButton;  // room for some of the title

const COLORREF kFace = RGB(212, 208, 200);
const COLORREF kLight = RGB(255, 255, 255);
const COLORREF kShadow = RGB(128, 128, 128);
const COLORREF kTitleColour = RGB(10, 36, 106);
const COLORREF kTitleText = RGB(255, 255, 255);

int lengthOf(const pfauto::ToolbarItem* item) { return item->type() == acToolbarSeparator ? kSeparator : kButton; }

void fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

// A raised (or, pressed, sunken) edge one pixel wide.
void edge(HDC dc, const RECT& r, bool sunken) {
  fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, sunken ? kShadow : kLight);
  fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, sunken ? kShadow : kLight);
  fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, sunken ? kLight : kShadow);
  fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, sunken ? kLight : kShadow);
}

// An etched line across the bar in the middle of the separator's place.
void separator(HDC dc, const RECT& r, bool acrossColumn) {
  if (acrossColumn) {
    const int y = (r.top + r.bottom) / 2 - 1;
    fill(dc, RECT{r.left + 2, y, r.right - 2, y + 1}, kShadow);
    fill(dc, RECT{r.left + 2, y + 1, r.right - 2, y + 2}, kLight);
  } else {
    const int x = (r.left + r.right) / 2 - 1;
    fill(dc, RECT{x, r.top + 2, x + 1, r.bottom - 2}, kShadow);
    fill(dc, RECT{x + 1, r.top + 2, x + 2, r.bottom - 2}, kLight);
  }
}

// A macro as the command line takes it: ^C is a cancel, ';' an Enter.
std::string typedMacro(const std::string& macro) {
  std::string typed;
  for (size_t i = 0; i < macro.size(); ++i) {
    if (macro[i] == '^' && i + 1 < macro.size() && (macro[i + 1] == 'C' || macro[i + 1] == 'c')) {
      typed += '\x03';
      ++i;
    } else {
      typed += macro[i] == ';' ? '\n' : macro[i];
    }
  }
  return typed;
}

}  // namespace

ToolbarWindow::ToolbarWindow(pfauto::Toolbar& toolbar) : mToolbar(toolbar) {}

ToolbarWindow::~ToolbarWindow() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL ToolbarWindow::create(CFrameWnd* frame, LPCSTR name) {
  if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, name, WS_POPUP | WS_VISIBLE, 0, 0, kMinFloatingWidth, kTitle + kButton,
                nullptr, nullptr))
    return FALSE;
  SetOwner(frame);
  m_pDockSite = frame;
  EnableDocking(CBRS_ALIGN_ANY);
  return TRUE;
}

bool ToolbarWindow::vertical() const { return (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0; }

void ToolbarWindow::dock(UINT dockBarId) {
  if (m_hWnd == nullptr || m_pDockSite == nullptr) return;
  m_pDockSite->DockControlBar(this, dockBarId);
  refresh();
}

void ToolbarWindow::floatAt(POINT topLeft, int rows) {
  if (m_hWnd == nullptr || m_pDockSite == nullptr) return;
  mRows = std::max(rows, 1);
  if (!IsFloating()) m_pDockSite->FloatControlBar(this, CPoint(topLeft));
  const SIZE size = extent();
  MoveWindow(topLeft.x, topLeft.y, size.cx, size.cy);
  Invalidate(FALSE);
}

void ToolbarWindow::refresh() {
  if (m_hWnd == nullptr) return;
  if (IsFloating()) {
    CRect rect;
    GetWindowRect(&rect);
    const SIZE size = extent();
    MoveWindow(rect.left, rect.top, size.cx, size.cy);
  } else if (m_pDockSite != nullptr) {
    m_pDockSite->RecalcLayout();
  }
  Invalidate(FALSE);
}

std::vector<RECT> ToolbarWindow::itemRects() const {
  const std::vector<pfauto::ToolbarItem*>& items = mToolbar.items();
  std::vector<RECT> rects;
  if (!IsFloating()) {
    int along = kBorder + kGripper;
    for (const pfauto::ToolbarItem* item : items) {
      const int length = lengthOf(item);
      rects.push_back(vertical() ? RECT{kBorder, along, kBorder + kButton, along + length}
                                 : RECT{along, kBorder, along + length, kBorder + kButton});
      along += length;
    }
    return rects;
  }
  // Floating: the items fill the rows in order, as many in each row as the rows need.
  const size_t perRow = std::max<size_t>(1, (items.size() + size_t(mRows) - 1) / size_t(mRows));
  for (size_t i = 0; i < items.size(); ++i) {
    if (i % perRow == 0)
      rects.push_back(RECT{kBorder, kBorder + kTitle + int(i / perRow) * kButton, kBorder, 0});
    else
      rects.push_back(RECT{rects.back().right, rects.back().top, rects.back().right, 0});
    RECT& r = rects.back();
    r.right = r.left + lengthOf(items[i]);
    r.bottom = r.top + kButton;
  }
  return rects;
}

SIZE ToolbarWindow::extent() const {
  SIZE size{0, 0};
  for (const RECT& r : itemRects()) {
    size.cx = std::max<LONG>(size.cx, r.right + kBorder);
    size.cy = std::max<LONG>(size.cy, r.bottom + kBorder);
  }
  if (IsFloating()) {
    size.cx = std::max(size.cx, LONG(kMinFloatingWidth));
    size.cy = std::max(size.cy, LONG(kBorder + kTitle + kButton + kBorder));
  } else if (vertical()) {
    size.cx = kButton + 2 * kBorder;
    size.cy = std::max(size.cy, LONG(kBorder + kGripper + kBorder));
  } else {
    size.cy = kButton + 2 * kBorder;
    size.cx = std::max(size.cx, LONG(kBorder + kGripper + kBorder));
  }
  return size;
}

CSize ToolbarWindow::CalcFixedLayout(BOOL, BOOL) { return CSize(extent()); }

int ToolbarWindow::itemAt(POINT at) const {
  const std::vector<RECT> rects = itemRects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (::PtInRect(&rects[i], at)) return int(i);
  return -1;
}

void ToolbarWindow::paint(HDC dc) {
  CRect client;
  GetClientRect(&client);
  fill(dc, client, kFace);
  edge(dc, client, false);
  if (IsFloating()) {
    RECT title{kBorder, kBorder, client.right - kBorder, kBorder + kTitle};
    fill(dc, title, kTitleColour);
    title.left += 3;
    ::SetTextColor(dc, kTitleText);
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::DrawTextA(dc, mToolbar.name().c_str(), int(mToolbar.name().size()), &title,
                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, old);
  } else {
    const RECT grip = vertical() ? RECT{kBorder + 2, kBorder + 2, client.right - kBorder - 2, kBorder + 5}
                                 : RECT{kBorder + 2, kBorder + 2, kBorder + 5, client.bottom - kBorder - 2};
    edge(dc, grip, false);
  }
  const std::vector<RECT> rects = itemRects();
  const std::vector<pfauto::ToolbarItem*>& items = mToolbar.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->type() == acToolbarSeparator) {
      separator(dc, rects[i], !IsFloating() && vertical());
      continue;
    }
    if (int(i) == mPressed) edge(dc, rects[i], true);
    if (items[i]->smallIcon() != nullptr)
      ::DrawIconEx(dc, rects[i].left + kImageInset, rects[i].top + kImageInset, items[i]->smallIcon(), 16, 16, 0,
                   nullptr, DI_NORMAL);
  }
}

LRESULT ToolbarWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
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
      const int item = itemAt(at);
      mPressed = item >= 0 && mToolbar.items()[size_t(item)]->type() == acToolbarButton ? item : -1;
      Invalidate(FALSE);
      return 0;
    }
    case WM_LBUTTONUP: {
      const int pressed = mPressed;
      mPressed = -1;
      Invalidate(FALSE);
      // The button runs when the mouse is let go over it; its macro is typed as the user would type it.
      if (pressed >= 0 && itemAt(at) == pressed)
        PfCommandLineType(typedMacro(mToolbar.items()[size_t(pressed)]->macro()).c_str());
      return 0;
    }
    default:
      return CControlBar::WindowProc(message, wParam, lParam);
  }
}
