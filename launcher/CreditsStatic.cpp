// CCreditsStatic: the drawing layer is made and composed with the tiled background bitmap on the first paint;
// later paints copy it to the screen, and the control's timer scrolls it.
#include "CreditsStatic.h"

#include <vector>

namespace {

// Marks fill pixels when the layer is composed, so a layer pixel of exactly this grey counts as
// fill and gives way to the background.
const COLORREF kShowThroughColour = RGB(192, 192, 192);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const WORD kPaletteVersion = 0x300;
const int kMaxTableColours = 256;

// A bitmap's own colour table (bitmaps of at most 8 bits a pixel); empty for others.
std::vector<RGBQUAD> ColourTableOf(HBITMAP bitmap, const BITMAP& info) {
  std::vector<RGBQUAD> table;
  // An empty result is the signal for setBackgroundBitmap to take a halftone palette instead.
  if (info.bmBitsPixel > 8) return table;
  // BITMAPINFO declares just one colour, so the block is sized by hand for the largest table, the
  // 256 entries of an 8-bit bitmap.
  std::vector<BYTE> memory(sizeof(BITMAPINFOHEADER) + kMaxTableColours * sizeof(RGBQUAD));
  BITMAPINFO* bitmapInfo = reinterpret_cast<BITMAPINFO*>(memory.data());
  bitmapInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bitmapInfo->bmiHeader.biWidth = info.bmWidth;
  bitmapInfo->bmiHeader.biHeight = info.bmHeight;
  bitmapInfo->bmiHeader.biPlanes = 1;
  bitmapInfo->bmiHeader.biBitCount = info.bmBitsPixel;
  HDC screen = ::GetDC(NULL);
  // Without bits to fill, GetDIBits answers the header and the colour table.
  if (::GetDIBits(screen, bitmap, 0, 0, NULL, bitmapInfo, DIB_RGB_COLORS) != 0) {
    // A zero biClrUsed means the full table for the depth: 4 bits a pixel give 1 << 4 = 16
    // colours.
    int colours = bitmapInfo->bmiHeader.biClrUsed != 0 ? (int)bitmapInfo->bmiHeader.biClrUsed : 1 << info.bmBitsPixel;
    table.assign(bitmapInfo->bmiColors, bitmapInfo->bmiColors + colours);
  }
  ::ReleaseDC(NULL, screen);
  return table;
}

HPALETTE CreateTablePalette(const std::vector<RGBQUAD>& table) {
  std::vector<BYTE> memory(sizeof(LOGPALETTE) + table.size() * sizeof(PALETTEENTRY));
  LOGPALETTE* logPalette = reinterpret_cast<LOGPALETTE*>(memory.data());
  logPalette->palVersion = kPaletteVersion;
  logPalette->palNumEntries = (WORD)table.size();
  for (size_t i = 0; i < table.size(); ++i) {
    // Fields are copied one by one because RGBQUAD stores blue first and PALETTEENTRY red first.
    logPalette->palPalEntry[i].peRed = table[i].rgbRed;
    logPalette->palPalEntry[i].peGreen = table[i].rgbGreen;
    logPalette->palPalEntry[i].peBlue = table[i].rgbBlue;
    logPalette->palPalEntry[i].peFlags = 0;
  }
  return ::CreatePalette(logPalette);
}

// The caller owns the returned palette; setBackgroundBitmap hands it to m_backgroundPalette, which
// deletes it.
HPALETTE CreateHalftoneScreenPalette() {
  HDC screen = ::GetDC(NULL);
  HPALETTE palette = ::CreateHalftonePalette(screen);
  ::ReleaseDC(NULL, screen);
  return palette;
}

bool IsPaletteDevice(CDC& dc) { return (dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CCreditsStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CCreditsStatic::CCreditsStatic()
    : m_crBackground(RGB(0, 0, 0)),
      m_crTitle(RGB(255, 0, 0)),
      m_nTitleHeight(21),
      m_crGroup(RGB(255, 255, 0)),
      m_nGroupHeight(19),
      m_crSubgroup(RGB(0, 255, 255)),
      m_nSubgroupHeight(17),
      m_crNormal(RGB(255, 255, 255)),
      m_nNormalHeight(15),
      m_cTitleMark('\t'),
      m_cGroupMark('\n'),
      m_cSubgroupMark('\r'),
      m_cBitmapMark('^'),
      m_nScrollPeriods{70, 40, 10},
      m_nScrollStep(-1),
      m_nGradientMode(0),
      m_bTransparent(FALSE),
      m_hBackground(NULL),
      m_nBackgroundWidth(0),
      m_nBackgroundHeight(0) {}

CCreditsStatic::~CCreditsStatic() { deleteBackground(); }

// Only stores the flag. The layer is filled and composed once, on the first paint, so the choice
// belongs before that.
void CCreditsStatic::setTransparent(BOOL transparent) { m_bTransparent = transparent; }

BOOL CCreditsStatic::setBackgroundBitmap(HBITMAP bitmap) {
  // The old bitmap is deleted before the new handle is stored, so the caller must pass a different
  // handle from the one held. Passing NULL just clears the background.
  deleteBackground();
  if (bitmap == NULL) return FALSE;
  m_hBackground = bitmap;
  // Zeroed first, so if GetObject fails the size stays 0 by 0, which tileBackground refuses to
  // draw.
  BITMAP info = {};
  ::GetObject(bitmap, sizeof(info), &info);
  m_nBackgroundWidth = info.bmWidth;
  m_nBackgroundHeight = info.bmHeight;
  std::vector<RGBQUAD> table = ColourTableOf(bitmap, info);
  // Attach needs an empty palette object; deleteBackground has already emptied it.
  m_backgroundPalette.Attach(table.empty() ? CreateHalftoneScreenPalette() : CreateTablePalette(table));
  return TRUE;
}

// Resets every background field along with the handle, so a second call, such as the destructor's
// after a NULL was set, finds nothing to delete twice.
void CCreditsStatic::deleteBackground() {
  if (m_hBackground != NULL) ::DeleteObject(m_hBackground);
  m_hBackground = NULL;
  m_nBackgroundWidth = 0;
  m_nBackgroundHeight = 0;
  m_backgroundPalette.DeleteObject();
}

// Leaves the handle null, which OnPaint takes as the order to build the layer again.
void CCreditsStatic::deleteDrawingLayer() { m_drawingLayer.DeleteObject(); }

// --- Painting ---

COLORREF CCreditsStatic::fillColour() const {
  // Filling the layer, building the mask and scrolling all ask here, because the mask finds fill
  // pixels only if it compares with the very colour they were filled with.
  return m_bTransparent && m_hBackground != NULL ? kShowThroughColour : m_crBackground;
}

BOOL CCreditsStatic::OnEraseBkgnd(CDC*) {
  return TRUE;  // painting draws every pixel
}

void CCreditsStatic::OnPaint() {
  // Constructed before the empty check because its constructor and destructor validate the update
  // region; without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  if (m_drawingLayer.GetSafeHandle() == NULL) {
    createDrawingLayer(dc, client);
    composeWithBackground(dc, client);
  }
  CDC layerDC;
  layerDC.CreateCompatibleDC(&dc);
  CBitmap* oldBitmap = layerDC.SelectObject(&m_drawingLayer);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &layerDC, 0, 0, SRCCOPY);
  layerDC.SelectObject(oldBitmap);
}

void CCreditsStatic::createDrawingLayer(CDC& dc, const CRect& client) {
  // Made compatible with the paint DC, not layerDC: a new memory DC holds a 1 by 1 monochrome
  // bitmap, and a bitmap compatible with it would be monochrome too.
  m_drawingLayer.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CDC layerDC;
  layerDC.CreateCompatibleDC(&dc);
  CBitmap* oldBitmap = layerDC.SelectObject(&m_drawingLayer);
  layerDC.FillSolidRect(0, 0, client.Width(), client.Height(), fillColour());
  layerDC.SelectObject(oldBitmap);
}

// Where the drawing layer shows the fill colour, the tiled background shows instead.
void CCreditsStatic::composeWithBackground(CDC& dc, const CRect& client) {
  if (m_hBackground == NULL) return;
  const int width = client.Width();
  const int height = client.Height();
  CDC layerDC, maskDC, tiledDC, copyDC;
  layerDC.CreateCompatibleDC(&dc);
  maskDC.CreateCompatibleDC(&dc);
  tiledDC.CreateCompatibleDC(&dc);
  copyDC.CreateCompatibleDC(&dc);
  CBitmap mask, tiled, copy;
  // One bit a pixel, which makes the copy from the layer a comparison with the background colour.
  mask.CreateBitmap(width, height, 1, 1, NULL);
  tiled.CreateCompatibleBitmap(&dc, width, height);
  copy.CreateCompatibleBitmap(&dc, width, height);
  CBitmap* oldLayer = layerDC.SelectObject(&m_drawingLayer);
  CBitmap* oldMask = maskDC.SelectObject(&mask);
  CBitmap* oldTiled = tiledDC.SelectObject(&tiled);
  CBitmap* oldCopy = copyDC.SelectObject(&copy);

  // Colour to monochrome: the pixels of the source's background colour become set bits.
  layerDC.SetBkColor(fillColour());
  maskDC.BitBlt(0, 0, width, height, &layerDC, 0, 0, SRCCOPY);
  tileBackground(tiledDC, client);
  copyDC.BitBlt(0, 0, width, height, &layerDC, 0, 0, SRCCOPY);
  // Monochrome to colour: set bits take the target's background colour, clear bits its text colour.
  copyDC.SetBkColor(kBlack);
  copyDC.SetTextColor(kWhite);
  // Fill pixels meet black and turn black; the others meet white and keep their colour.
  copyDC.BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCAND);
  tiledDC.SetBkColor(kWhite);
  tiledDC.SetTextColor(kBlack);
  // The reverse for the tiles: they survive under fill pixels and turn black elsewhere.
  tiledDC.BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCAND);
  // In each pixel one side is now black, so OR merges without mixing: a fill pixel gives 0 | tile
  // = tile, a drawn one gives colour | 0 = colour.
  tiledDC.BitBlt(0, 0, width, height, &copyDC, 0, 0, SRCPAINT);
  layerDC.BitBlt(0, 0, width, height, &tiledDC, 0, 0, SRCCOPY);

  // The local bitmaps are destroyed before the DCs declared above them, and GDI does not delete a
  // bitmap that is still selected, so each one is taken out first.
  copyDC.SelectObject(oldCopy);
  tiledDC.SelectObject(oldTiled);
  maskDC.SelectObject(oldMask);
  layerDC.SelectObject(oldLayer);
}

// Copies of the background bitmap from the top-left corner, across and down; the last ones are cut at the edges.
void CCreditsStatic::tileBackground(CDC& target, const CRect& client) {
  // A zero width or height would keep the loops below from ever advancing.
  if (m_nBackgroundWidth <= 0 || m_nBackgroundHeight <= 0) return;
  CPalette* oldPalette = NULL;
  if (IsPaletteDevice(target) && m_backgroundPalette.GetSafeHandle() != NULL) {
    oldPalette = target.SelectPalette(&m_backgroundPalette, FALSE);
    target.RealizePalette();
  }
  CDC bitmapDC;
  bitmapDC.CreateCompatibleDC(&target);
  HGDIOBJ oldBitmap = ::SelectObject(bitmapDC.GetSafeHdc(), m_hBackground);
  // With a client 250 wide and a bitmap 100 wide, copies start at x = 0, 100 and 200, and the
  // target cuts the last to 50 columns.
  for (int y = 0; y < client.Height(); y += m_nBackgroundHeight) {
    for (int x = 0; x < client.Width(); x += m_nBackgroundWidth)
      target.BitBlt(x, y, m_nBackgroundWidth, m_nBackgroundHeight, &bitmapDC, 0, 0, SRCCOPY);
  }
  ::SelectObject(bitmapDC.GetSafeHdc(), oldBitmap);
  if (oldPalette != NULL) target.SelectPalette(oldPalette, FALSE);
}

// --- Scrolling and end ---

void CCreditsStatic::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != CREDITS_SCROLL_TIMER_ID) {
    CStatic::OnTimer(nIDEvent);
    return;
  }
  scrollOneStep();
}

// Moves the drawing layer by the scroll step; the rows it uncovers take the fill colour.
void CCreditsStatic::scrollOneStep() {
  // Before the first paint there is no layer to move.
  if (m_drawingLayer.GetSafeHandle() == NULL || m_nScrollStep == 0) return;
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  CClientDC dc(this);
  CDC layerDC, copyDC;
  layerDC.CreateCompatibleDC(&dc);
  copyDC.CreateCompatibleDC(&dc);
  CBitmap copy;
  copy.CreateCompatibleBitmap(&dc, width, height);
  CBitmap* oldLayer = layerDC.SelectObject(&m_drawingLayer);
  CBitmap* oldCopy = copyDC.SelectObject(&copy);
  copyDC.BitBlt(0, 0, width, height, &layerDC, 0, 0, SRCCOPY);
  // Reads from the untouched snapshot. With a step of -1, row 1 lands on row 0 and the bottom row
  // is left uncovered.
  layerDC.BitBlt(0, m_nScrollStep, width, height, &copyDC, 0, 0, SRCCOPY);
  // For height 100 and step -3 the strip starts at row 97 and is 3 rows high; for step 3 it starts
  // at row 0.
  int uncoveredTop = m_nScrollStep < 0 ? height + m_nScrollStep : 0;
  int uncoveredRows = m_nScrollStep < 0 ? -m_nScrollStep : m_nScrollStep;
  layerDC.FillSolidRect(0, uncoveredTop, width, uncoveredRows, fillColour());
  copyDC.SelectObject(oldCopy);
  layerDC.SelectObject(oldLayer);
  // Requests a repaint without erasing; OnPaint then copies the moved layer to the screen.
  Invalidate(FALSE);
}

void CCreditsStatic::OnDestroy() {
  // The timer stops before the layer goes. The background bitmap stays until it is replaced or the
  // object is destroyed, so it outlives the window.
  KillTimer(CREDITS_SCROLL_TIMER_ID);
  deleteDrawingLayer();
  CStatic::OnDestroy();
}
