// Blits: BitBlt, StretchBlt, PatBlt, MaskBlt and TransparentBlt on the raw pixels, with the monochrome rules
// (monochrome to colour: 0 bits take the destination's text colour, 1 bits its background colour; colour to
// monochrome: the source's background colour becomes 1, every other colour 0), and single pixels.
#include "printer.h"
#include "raster.h"

namespace pf {

namespace {

// The source pixel for a destination offset: the nearest one, or the average of the covered block in HALFTONE
// mode when shrinking.
bool SamplePixel(const BlitRequest& q, int ox, int oy, int dw, int dh, uint32_t& pixel) {
  // False means that no source pixel lies there, and RasterBlit then leaves the destination pixel
  // as it is.
  const Canvas& src = *q.source;
  int sw = q.sourceRect.right - q.sourceRect.left, sh = q.sourceRect.bottom - q.sourceRect.top;
  // Mirroring happens on the offset, before scaling, so the nearest and the averaged path both get
  // it.
  if (q.flipX) ox = dw - 1 - ox;
  if (q.flipY) oy = dh - 1 - oy;
  // Takes the source pixel under the centre of the destination pixel. Shrinking 4 pixels to 2,
  // offset 0 gives 1 x 4 / 4 = 1 and offset 1 gives 3 x 4 / 4 = 3. The 64-bit products keep large
  // sizes from overflowing.
  int x0 = q.sourceRect.left + static_cast<int>((2LL * ox + 1) * sw / (2LL * dw));
  int y0 = q.sourceRect.top + static_cast<int>((2LL * oy + 1) * sh / (2LL * dh));
  // Monochrome sources are left out, as an average could be neither of their two pixel values.
  if (q.stretchMode == HALFTONE && !src.mono && (sw > dw || sh > dh)) {
    // Each block ends where the next begins, so no source pixel is skipped or counted twice: 5
    // pixels shrunk to 2 give 0 to 1 and 2 to 4. On an axis that is enlarged a block can be empty,
    // and the loops then still take one pixel.
    int x1 = q.sourceRect.left + static_cast<int>(static_cast<long long>(ox) * sw / dw);
    int x2 = q.sourceRect.left + static_cast<int>(static_cast<long long>(ox + 1) * sw / dw);
    int y1 = q.sourceRect.top + static_cast<int>(static_cast<long long>(oy) * sh / dh);
    int y2 = q.sourceRect.top + static_cast<int>(static_cast<long long>(oy + 1) * sh / dh);
    unsigned long r = 0, g = 0, b = 0, n = 0;
    for (int y = std::max(y1, 0); y < std::max(y2, y1 + 1) && y < src.height; ++y)
      for (int x = std::max(x1, 0); x < std::max(x2, x1 + 1) && x < src.width; ++x) {
        uint32_t p = src.At(x, y);
        r += p >> 16 & 0xFF;
        g += p >> 8 & 0xFF;
        b += p & 0xFF;
        ++n;
      }
    // Only pixels inside the source are counted, so a block partly outside averages the rest and
    // one wholly outside has nothing to divide by.
    if (!n) return false;
    pixel = static_cast<uint32_t>((r / n) << 16 | (g / n) << 8 | (b / n));
    return true;
  }
  if (x0 < 0 || y0 < 0 || x0 >= src.width || y0 >= src.height) return false;
  pixel = src.At(x0, y0);
  return true;
}

}  // namespace

// Works on canvases alone: callers bring source, mask and destination up to date with PullBits
// first and call PushBits on the destination afterwards. A printer DC goes to PrinterBlit instead.
void RasterBlit(DcObject& dc, const BlitRequest& request) {
  if (dc.printer) {
    PrinterBlit(dc, request);
    return;
  }
  if (!dc.surface) return;
  Canvas& dest = dc.surface->canvas;
  BlitRequest q = request;
  Canvas sourceCopy;
  if (q.source == &dest) {  // overlapping blits within one surface read the pixels as they were before
    sourceCopy = dest;
    q.source = &sourceCopy;
  }
  int dw = q.dest.right - q.dest.left, dh = q.dest.bottom - q.dest.top;
  // Besides skipping empty rectangles, this keeps SamplePixel from dividing by zero.
  if (dw <= 0 || dh <= 0) return;
  const bool destMono = dest.mono;
  // The mask drops the high byte of a COLORREF, which can carry flags and is no part of the
  // colour.
  const uint32_t text = PixelOfColor(dc.at.textColor & 0xFFFFFF);
  const uint32_t back = PixelOfColor(dc.at.bkColor & 0xFFFFFF);
  // Both operations count, since the mask chooses between them pixel by pixel.
  const bool usesPattern = RopUsesPattern(q.rop) || (q.mask && RopUsesPattern(q.backRop));
  auto brush = EffectiveBrush(dc, dc.at.brushObject.get());
  BrushPixels pattern(dc, brush.get(), true);
  if (usesPattern && pattern.IsNull()) return;  // a null brush paints nothing

  // Clipping changes which pixels are visited but not the offsets, which are still taken from
  // q.dest, so a partly hidden blit shows the same picture.
  ForEachVisible(dc, q.dest, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        uint32_t s = 0;
        if (q.source) {
          if (!SamplePixel(q, x - q.dest.left, y - q.dest.top, dw, dh, s)) continue;
          // Compared before the conversion between monochrome and colour, so the transparent
          // colour is matched against the source's own pixel.
          if (q.transparent && s == q.transparentPixel) continue;
          if (q.source->mono && !destMono)
            s = s ? back : text;
          else if (!q.source->mono && destMono)
            s = s == q.sourceBackground ? 0xFFFFFF : 0;
        }
        uint32_t p = 0;
        if (usesPattern) {
          pattern.At(x, y, p);
          if (destMono) p = MonoPixelOf(p);
        }
        DWORD rop = q.rop;
        if (q.mask) {
          // The mask is never stretched: one mask pixel belongs to one destination pixel, counted
          // from maskOrigin.
          int mx = q.maskOrigin.x + (x - q.dest.left), my = q.maskOrigin.y + (y - q.dest.top);
          // Places outside the mask count as 0 and so take the background operation.
          bool fore = mx >= 0 && my >= 0 && mx < q.mask->width && my < q.mask->height && q.mask->At(mx, my);
          if (!fore) rop = q.backRop;
        }
        uint32_t& d = dest.At(x, y);
        uint32_t result = ApplyRop3(rop, p, s, d);
        // The operation may yield any colour, so a mono surface gets the result reduced to its two
        // values.
        d = destMono ? MonoPixelOf(result) : result;
      }
    }
  });
}

}  // namespace pf

using namespace pf;

namespace {

// The corners of a logical rectangle on the surface, kept in their order so that negative sizes mirror.
struct Span {
  // Always has left <= right and top <= bottom; the direction is kept only in the two flags.
  RECT rect;
  bool flipX;
  bool flipY;
};

// A mirrored span keeps its origin pixel: x = 3, width = -4 covers pixels 3, 2, 1 and 0.
Span SurfaceSpan(const DcObject& dc, int x, int y, int w, int h) {
  // The corners are mapped first and compared afterwards, so the flags describe the direction on
  // the surface rather than the sign of w and h.
  POINT a = SurfacePoint(dc, x, y);
  POINT b = SurfacePoint(dc, x + w, y + h);
  Span span{RECT{a.x, a.y, b.x, b.y}, b.x < a.x, b.y < a.y};
  // The right edge is exclusive, hence the shift by one: a.x = 3 and b.x = -1 become left 0 and
  // right 4.
  if (span.flipX) span.rect = RECT{b.x + 1, span.rect.top, a.x + 1, span.rect.bottom};
  if (span.flipY) span.rect = RECT{span.rect.left, b.y + 1, span.rect.right, a.y + 1};
  return span;
}

// The common path of BitBlt, StretchBlt, PatBlt and TransparentBlt. The request comes by value
// with only the caller's special settings, here the transparent colour, and the rest is filled in.
BOOL StretchBetween(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                    int hSrc, DWORD rop, BlitRequest request) {
  auto dest = DcOf(hdcDest);
  if (!dest) return FALSE;
  std::shared_ptr<DcObject> source;
  // hdcSrc is looked up only when it is needed, so it may be null for operations that use just the
  // pattern or the destination.
  if (RopUsesSource(rop) || request.transparent) {
    source = DcOf(hdcSrc);
    if (!source || !source->surface) return FALSE;
  }
  Span to = SurfaceSpan(*dest, xDest, yDest, wDest, hDest);
  request.dest = to.rect;
  request.rop = rop;
  request.stretchMode = dest->at.stretchMode;
  if (source) {
    Span from = SurfaceSpan(*source, xSrc, ySrc, wSrc, hSrc);
    // An empty source has no pixels to sample; the call succeeds and draws nothing.
    if (IsEmpty(from.rect)) return TRUE;
    source->PullBits();
    request.source = &source->surface->canvas;
    request.sourceRect = from.rect;
    // Two mirrored sides cancel out, so the picture turns only when exactly one of them is
    // mirrored.
    request.flipX = to.flipX != from.flipX;
    request.flipY = to.flipY != from.flipY;
    request.sourceBackground = PixelOfColor(source->at.bkColor & 0xFFFFFF);
  }
  // The operation may read destination pixels, and PushBits stores more than the blitted
  // rectangle, so the canvas must be current before drawing.
  dest->PullBits();
  RasterBlit(*dest, request);
  dest->PushBits();
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  // Equal logical sizes can still differ in surface pixels when the two DCs map differently, and
  // the blit then stretches.
  return StretchBetween(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop, BlitRequest());
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  return StretchBetween(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop, BlitRequest());
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  // There is no source DC to read from, so an operation that needs one is refused before anything
  // is drawn.
  if (RopUsesSource(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return StretchBetween(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, BlitRequest());
}

BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc, HBITMAP hbmMask,
             int xMask, int yMask, DWORD rop) {
  // One value packs two operations: 0xF0CC0020 gives 0x00CC0020 for mask bits of 1 and 0x00F00000
  // for bits of 0. Only the operation byte of the background half survives.
  DWORD fore = rop & 0x00FFFFFF;
  DWORD back = (rop >> 8) & 0x00FF0000;
  // Without a mask the background operation has no use, and the foreground one covers the whole
  // rectangle.
  if (!hbmMask) return BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, fore);
  auto mask = GdiObjectAs<BitmapObject>(hbmMask);
  if (!mask || !mask->canvas.mono) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  mask->PullBits();
  BlitRequest request;
  request.mask = &mask->canvas;
  request.maskOrigin = POINT{xMask, yMask};
  request.backRop = back;
  // Serves only as a flag for whether a source is needed and is never drawn with.
  DWORD used = RopUsesSource(fore) || RopUsesSource(back) ? SRCCOPY : PATCOPY;
  // The source is needed when either half uses it; the request's own operations decide per pixel.
  auto dest = DcOf(hdcDest);
  if (!dest) return FALSE;
  std::shared_ptr<DcObject> source;
  if (used == SRCCOPY) {
    source = DcOf(hdcSrc);
    if (!source || !source->surface) return FALSE;
    source->PullBits();
    request.source = &source->surface->canvas;
    Span from = SurfaceSpan(*source, xSrc, ySrc, width, height);
    request.sourceRect = from.rect;
    request.sourceBackground = PixelOfColor(source->at.bkColor & 0xFFFFFF);
  }
  request.dest = SurfaceSpan(*dest, xDest, yDest, width, height).rect;
  request.rop = fore;
  if (request.source) {
    // A source that ends before the mask does still covers the whole rectangle for the mask's sake.
    request.sourceRect.right = request.sourceRect.left + (request.dest.right - request.dest.left);
    // Source and destination now have equal sizes, so SamplePixel maps each offset to itself and
    // nothing is scaled.
    request.sourceRect.bottom = request.sourceRect.top + (request.dest.bottom - request.dest.top);
  }
  dest->PullBits();
  RasterBlit(*dest, request);
  dest->PushBits();
  return TRUE;
}

BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                    int yoriginSrc, int wSrc, int hSrc, UINT crTransparent) {
  // Negative sizes, which mirror in StretchBlt, are an error here.
  if (wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BlitRequest request;
  request.transparent = true;
  // Put in the canvas's pixel form, because RasterBlit compares it directly with sampled pixels;
  // only an exact match is left out.
  request.transparentPixel = PixelOfColor(crTransparent & 0xFFFFFF);
  return StretchBetween(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc, wSrc, hSrc,
                        SRCCOPY, request);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = DcOf(hdc);
  if (!dc || !dc->surface) return CLR_INVALID;
  POINT p = SurfacePoint(*dc, x, y);
  // Tested before the canvas is touched, so a clipped point changes nothing and returns
  // CLR_INVALID, which SetPixelV turns into FALSE.
  if (!dc->Visible().Contains(p.x, p.y)) return CLR_INVALID;
  dc->PullBits();
  uint32_t pixel = PixelOfColor(color & 0xFFFFFF);
  if (dc->surface->canvas.mono) pixel = MonoPixelOf(pixel);
  dc->surface->canvas.At(p.x, p.y) = pixel;
  dc->PushBits();
  // Returns the colour that was stored, which on a mono surface can differ from the one asked for.
  return ColorOfPixel(pixel);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = DcOf(hdc);
  if (!dc || !dc->surface) return CLR_INVALID;
  POINT p = SurfacePoint(*dc, x, y);
  if (!dc->Visible().Contains(p.x, p.y)) return CLR_INVALID;
  // Picks up what the program wrote into a DIB section. Nothing is changed, so no PushBits
  // follows.
  dc->PullBits();
  return ColorOfPixel(dc->surface->canvas.At(p.x, p.y));
}
