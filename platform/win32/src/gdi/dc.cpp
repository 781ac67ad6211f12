// Device contexts: memory and display DCs, their attributes, SaveDC and RestoreDC, and the device capabilities.
#include <strings.h>
#include <cmath>
#include <cstring>
#include <mutex>

#include <pflog.h>

#include "gdidisplay.h"
#include "printer.h"
#include "raster.h"

namespace pf {

std::shared_ptr<BitmapObject> ScreenSurface() {
  // The static is built once, on the first call, and each later call returns the same bitmap, so
  // the DCs made by CreateDCA draw on one shared screen. Its size and desktop colour are those of
  // that first call.
  static std::shared_ptr<BitmapObject> screen = [] {
    auto surface = NewBitmapObject(ScreenWidth(), ScreenHeight(), false);
    surface->canvas.Resize(ScreenWidth(), ScreenHeight(), PixelOfColor(GetSysColor(COLOR_DESKTOP)));
    return surface;
  }();
  return screen;
}

HDC NewDc(DcObject::Kind kind, std::shared_ptr<BitmapObject> surface, const RECT& bounds, POINT origin, HWND hwnd,
          HDC reuse) {
  auto dc = std::make_shared<DcObject>();
  dc->kind = kind;
  dc->surface = std::move(surface);
  dc->bounds = bounds;
  dc->origin = origin;
  dc->hwnd = hwnd;
  // The defaults are filled in before the object gets its handle, so a DC found through the handle
  // already has them.
  SetDefaultObjects(*dc);
  // With `reuse` the new object is put under an existing handle value; otherwise a new handle is
  // made.
  return static_cast<HDC>(reuse ? ReuseGdiHandle(reuse, dc) : NewGdiHandle(dc));
}

}  // namespace pf

using namespace pf;

namespace {

// The attribute calls' common bodies: the value of one attribute of the DC, or `failed` without a DC ...
template <typename T, typename F>
T AttributeOf(HDC hdc, T DcAttributes::*attribute, F failed) {
  auto dc = DcOf(hdc);
  return dc ? dc->at.*attribute : static_cast<T>(failed);
}

// ... and the attribute set to a value, answering the one it had; `failed` without a DC or for a refused value.
template <typename T, typename F>
T ExchangeAttribute(HDC hdc, T DcAttributes::*attribute, T value, F failed, bool refused = false) {
  auto dc = DcOf(hdc);
  // A refused value leaves the attribute as it was, so a failed call has no side effect.
  if (!dc || refused) return static_cast<T>(failed);
  T previous = dc->at.*attribute;
  dc->at.*attribute = value;
  return previous;
}

}  // namespace

HDC CreateCompatibleDC(HDC hdc) {
  // A null handle is allowed and means the screen, but a handle that is not null must name a DC.
  if (hdc && !DcOf(hdc)) return nullptr;
  HBITMAP stock = DefaultBitmap();
  HDC memory = NewDc(DcObject::Kind::Memory, GdiObjectAs<BitmapObject>(stock), RECT{0, 0, 1, 1}, POINT{0, 0}, nullptr);
  // NewDc receives the surface but not its handle, so the handle is recorded here. RestoreDC
  // compares this field to decide whether the surface must change.
  DcOf(memory)->at.bitmap = stock;
  return memory;
}

HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm) {
  (void)pszPort;
  (void)pdm;
  // The driver name decides when it is given, in any letter case; the device name is looked at
  // only without a driver. Another driver is therefore refused even if the device names the
  // display.
  bool display = (pwszDriver && strcasecmp(pwszDriver, "DISPLAY") == 0) ||
                 (!pwszDriver && pwszDevice && strcasecmp(pwszDevice, "\\\\.\\DISPLAY1") == 0);
  if (!display) {
    PfLog("CreateDC: there is no device \"%s\" here, only the display", pwszDriver ? pwszDriver : "");
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewDc(DcObject::Kind::Display, ScreenSurface(), RECT{0, 0, ScreenWidth(), ScreenHeight()}, POINT{0, 0},
               nullptr);
}

BOOL DeleteDC(HDC hdc) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  // The mark is cleared only if it names this DC; otherwise the bitmap would go on counting as
  // selected into a deleted DC.
  if (dc->kind == DcObject::Kind::Memory && dc->surface && dc->surface->selectedInto == hdc)
    dc->surface->selectedInto = nullptr;
  RemoveGdiHandle(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  auto dc = DcOf(hdc);
  if (!dc) return 0;
  // The whole attribute set is copied, the clip included, so RestoreDC brings all of it back at
  // once.
  dc->saved.push_back(dc->at);
  // Levels count from 1, which leaves 0 free to mean failure.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // With three states saved, -1 gives index 2 and 1 gives index 0. Both 0 and -4 give -1, which
  // the next line refuses.
  int index = nSavedDC < 0 ? count + nSavedDC : nSavedDC - 1;  // -1 is the last saved state
  if (index < 0 || index >= count) return FALSE;
  // The state is copied out first, because the resize destroys this entry along with those saved
  // after it.
  DcAttributes restored = dc->saved[index];
  dc->saved.resize(index);
  // In a memory DC the surface must follow the bitmap handle, or drawing would go on into the
  // bitmap selected since the save.
  if (dc->kind == DcObject::Kind::Memory && restored.bitmap != dc->at.bitmap) {
    auto bitmap = GdiObjectAs<BitmapObject>(restored.bitmap);
    if (bitmap) {
      // The old bitmap is released before the new one is marked. Stock bitmaps are not marked, so
      // they are not tied to one DC.
      if (dc->surface) dc->surface->selectedInto = nullptr;
      dc->surface = bitmap;
      if (!bitmap->stock) bitmap->selectedInto = hdc;
    }
  }
  dc->at = std::move(restored);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  auto dc = DcOf(hdc);
  if (!dc) return 0;
  // A printer DC answers for its own device; the values below describe the screen.
  if (dc->printer) return PrinterDeviceCaps(*dc, index);
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      // Pixels become millimetres at 25.4 to the inch: 1920 pixels at 96 dpi would give 508.
      return static_cast<int>(std::lround(ScreenWidth() * 25.4 / kScreenDpi));
    case VERTSIZE:
      return static_cast<int>(std::lround(ScreenHeight() * 25.4 / kScreenDpi));
    case HORZRES:
    case DESKTOPHORZRES:
      return ScreenWidth();
    case VERTRES:
    case DESKTOPVERTRES:
      return ScreenHeight();
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return -1;  // a true-colour device
    case NUMFONTS:
      return 0;
    case ASPECTX:
    case ASPECTY:
      return 36;
    case ASPECTXY:
      // The diagonal of the two values above: the square root of 36 * 36 + 36 * 36 is about 50.9,
      // rounded to 51.
      return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kScreenDpi;
    case SIZEPALETTE:
    case NUMRESERVED:
      return 0;
    case COLORRES:
      // Three channels of 8 bits carry colour, although BITSPIXEL reports 32 bits of storage for a
      // pixel.
      return 24;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
      return 0;
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return ExchangeAttribute(hdc, &DcAttributes::textColor, color, CLR_INVALID);
}

COLORREF GetTextColor(HDC hdc) { return AttributeOf(hdc, &DcAttributes::textColor, CLR_INVALID); }

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return ExchangeAttribute(hdc, &DcAttributes::bkColor, color, CLR_INVALID);
}

COLORREF GetBkColor(HDC hdc) { return AttributeOf(hdc, &DcAttributes::bkColor, CLR_INVALID); }

COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  return ExchangeAttribute(hdc, &DcAttributes::dcBrushColor, color, CLR_INVALID);
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  return ExchangeAttribute(hdc, &DcAttributes::dcPenColor, color, CLR_INVALID);
}

int SetBkMode(HDC hdc, int mode) {
  // Neither accepted mode is 0, so a 0 answer can only mean failure and never a previous mode set
  // here.
  return ExchangeAttribute(hdc, &DcAttributes::bkMode, mode, 0, mode != TRANSPARENT && mode != OPAQUE);
}

int GetBkMode(HDC hdc) { return AttributeOf(hdc, &DcAttributes::bkMode, 0); }

int SetROP2(HDC hdc, int rop2) {
  // The valid codes form one unbroken range, so its two ends are enough for the check.
  return ExchangeAttribute(hdc, &DcAttributes::rop2, rop2, 0, rop2 < R2_BLACK || rop2 > R2_WHITE);
}

int GetROP2(HDC hdc) { return AttributeOf(hdc, &DcAttributes::rop2, 0); }

int SetStretchBltMode(HDC hdc, int mode) {
  return ExchangeAttribute(hdc, &DcAttributes::stretchMode, mode, 0, mode < BLACKONWHITE || mode > HALFTONE);
}

int GetStretchBltMode(HDC hdc) { return AttributeOf(hdc, &DcAttributes::stretchMode, 0); }

int SetPolyFillMode(HDC hdc, int mode) {
  return ExchangeAttribute(hdc, &DcAttributes::polyFillMode, mode, 0, mode != ALTERNATE && mode != WINDING);
}

int GetPolyFillMode(HDC hdc) { return AttributeOf(hdc, &DcAttributes::polyFillMode, 0); }

// The alignment is a set of flags and is stored unchecked. GDI_ERROR marks failure because 0 is a
// valid alignment.
UINT SetTextAlign(HDC hdc, UINT align) { return ExchangeAttribute(hdc, &DcAttributes::textAlign, align, GDI_ERROR); }

UINT GetTextAlign(HDC hdc) { return AttributeOf(hdc, &DcAttributes::textAlign, GDI_ERROR); }

int SetTextCharacterExtra(HDC hdc, int extra) {
  // The extra spacing may be zero or negative, so the smallest int serves as the failure value.
  return ExchangeAttribute(hdc, &DcAttributes::charExtra, extra, static_cast<int>(0x80000000));
}

int GetTextCharacterExtra(HDC hdc) { return AttributeOf(hdc, &DcAttributes::charExtra, static_cast<int>(0x80000000)); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetDcPoint(hdc, &DcAttributes::brushOrg, x, y, lppt); }

BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt) { return GetDcAttribute(hdc, &DcAttributes::brushOrg, lppt); }

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) { return GetDcAttribute(hdc, &DcAttributes::position, lppt); }
