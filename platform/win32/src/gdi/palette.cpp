// Logical palettes on a true-colour display: they can be made, read, selected and realised, but the device has
// no palette to map them into, so RealizePalette maps nothing and colours stand as they are.
#include <limits>

#include "dibformat.h"
#include "raster.h"

using namespace pf;

namespace {

std::shared_ptr<PaletteObject> PaletteOf(HPALETTE h) { return GdiObjectOrFail<PaletteObject>(h); }

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto palette = std::make_shared<PaletteObject>();
  palette->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  return static_cast<HPALETTE>(NewGdiHandle(palette));
}

HPALETTE CreateHalftonePalette(HDC hdc) {
  if (hdc && !DcOf(hdc)) return nullptr;
  auto palette = std::make_shared<PaletteObject>();
  for (const RGBQUAD& q : DefaultColorTable(8))
    palette->entries.push_back(PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
  return static_cast<HPALETTE>(NewGdiHandle(palette));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
  (void)bForceBkgd;
  auto dc = DcOf(hdc);
  auto palette = PaletteOf(hPal);
  if (!dc || !palette) return nullptr;
  HPALETTE previous = dc->at.palette;
  dc->at.palette = hPal;
  dc->at.paletteObject = palette;
  return previous;
}

UINT RealizePalette(HDC hdc) {
  if (!DcOf(hdc)) return GDI_ERROR;
  return 0;  // a true-colour device maps no entries into a system palette
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
  auto palette = PaletteOf(hpal);
  if (!palette) return 0;
  UINT count = static_cast<UINT>(palette->entries.size());
  if (!pPalEntries) return count;
  if (iStart >= count) return 0;
  UINT n = std::min(cEntries, count - iStart);
  std::copy_n(palette->entries.begin() + iStart, n, pPalEntries);
  return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
  auto palette = PaletteOf(hpal);
  if (!palette || !pPalEntries || palette->stock) return 0;
  UINT count = static_cast<UINT>(palette->entries.size());
  if (iStart >= count) return 0;
  UINT n = std::min(cEntries, count - iStart);
  std::copy_n(pPalEntries, n, palette->entries.begin() + iStart);
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
  auto palette = PaletteOf(h);
  if (!palette || palette->entries.empty()) return CLR_INVALID;
  UINT best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (size_t i = 0; i < palette->entries.size(); ++i) {
    const PALETTEENTRY& e = palette->entries[i];
    long dr = GetRValue(color) - e.peRed, dg = GetGValue(color) - e.peGreen, db = GetBValue(color) - e.peBlue;
    long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}

// On a true-colour surface every colour is its own nearest; a palette index names the entry of the DC's palette.
COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  auto dc = DcOf(hdc);
  if (!dc) return CLR_INVALID;
  if ((color >> 24) == 0x01 && dc->at.paletteObject) {
    size_t index = color & 0xFFFF;
    if (index >= dc->at.paletteObject->entries.size()) index = 0;
    const PALETTEENTRY& e = dc->at.paletteObject->entries[index];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  color &= 0xFFFFFF;
  if (dc->surface && dc->surface->canvas.mono) return ColorOfPixel(MonoPixelOf(PixelOfColor(color)));
  return color;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
  (void)iStart;
  (void)cEntries;
  (void)pPalEntries;
  if (!DcOf(hdc)) return 0;
  return 0;  // no system palette on a true-colour device
}
