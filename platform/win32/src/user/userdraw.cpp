// The rectangle helpers of USER that paint with a brush (FillRect, FrameRect, InvertRect, DrawFocusRect), the
// region painters of GDI, and ScrollDC.
#include "gdi/raster.h"

using namespace pf;

namespace {

// A brush handle or, as USER accepts it, a system colour index plus one.
HBRUSH ResolveBrush(HBRUSH hbr) {
  uintptr_t value = reinterpret_cast<uintptr_t>(hbr);
  // The plus one keeps colour 0 apart from a null brush: value 1 is COLOR_SCROLLBAR. Null and real
  // handles pass through unchanged.
  if (value > 0 && value <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return hbr;
}

// Paints a surface rectangle with a brush through a raster operation, whatever brush the DC holds.
bool PaintWithBrush(DcObject& dc, const RECT& surfaceRect, HBRUSH hbr, DWORD rop) {
  auto brush = GdiObjectAs<BrushObject>(ResolveBrush(hbr));
  // A null brush is allowed, for operations such as DSTINVERT that use none. A handle that names
  // no brush fails before the DC is touched.
  if (hbr && !brush) return false;
  // Holding the shared pointer keeps the DC's own brush object alive while another one stands in
  // its place. Object and handle are swapped and put back as a pair.
  std::shared_ptr<BrushObject> held = dc.at.brushObject;
  HBRUSH heldHandle = dc.at.brush;
  dc.at.brushObject = brush;
  dc.at.brush = ResolveBrush(hbr);
  BlitRequest request;
  request.dest = surfaceRect;
  request.rop = rop;
  RasterBlit(dc, request);
  dc.at.brushObject = held;
  dc.at.brush = heldHandle;
  return true;
}

// Wraps each drawing step between PullBits and PushBits. PushBits also runs when the drawing
// reports failure, so the pair stays balanced and draw must return normally.
template <typename Draw>
BOOL WithDc(HDC hdc, Draw draw) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  dc->PullBits();
  BOOL result = draw(*dc);
  dc->PushBits();
  return result;
}

BOOL PaintRegion(HDC hdc, HRGN hrgn, HBRUSH hbr, DWORD rop) {
  auto region = GdiObjectAs<RegionObject>(hrgn);
  if (!region) return FALSE;
  return WithDc(hdc, [&](DcObject& dc) {
    // Each rectangle is converted to surface coordinates on its own. A brush that cannot be used
    // already stops at the first one, while a region without rectangles succeeds and paints
    // nothing.
    for (const RECT& r : region->region.rects)
      if (!PaintWithBrush(dc, SurfaceRect(dc, r.left, r.top, r.right, r.bottom), hbr, rop)) return FALSE;
    return TRUE;
  });
}

}  // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return FALSE;
  return WithDc(hDC, [&](DcObject& dc) {
    return PaintWithBrush(dc, SurfaceRect(dc, lprc->left, lprc->top, lprc->right, lprc->bottom), hbr, PATCOPY);
  });
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return FALSE;
  return WithDc(hDC, [&](DcObject& dc) {
    RECT r = SurfaceRect(dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    if (IsEmpty(r)) return TRUE;
    // The frame is one surface pixel thick, since the strips are cut after the conversion.
    // {10,10,20,15} paints rows 10 and 14 and columns 10 and 19. The corners are painted twice,
    // which changes nothing with PATCOPY.
    bool ok = PaintWithBrush(dc, RECT{r.left, r.top, r.right, r.top + 1}, hbr, PATCOPY) &&
              PaintWithBrush(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, hbr, PATCOPY) &&
              PaintWithBrush(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, hbr, PATCOPY) &&
              PaintWithBrush(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, hbr, PATCOPY);
    return ok ? TRUE : FALSE;
  });
}

BOOL InvertRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return FALSE;
  return WithDc(hDC, [&](DcObject& dc) {
    BlitRequest request;
    request.dest = SurfaceRect(dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    // Needs no brush, so it goes straight to RasterBlit; a second call with the same rectangle
    // restores the pixels.
    request.rop = DSTINVERT;
    RasterBlit(dc, request);
    return TRUE;
  });
}

// The focus rectangle inverts every other pixel of its frame, so drawing it twice removes it.
BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return FALSE;
  return WithDc(hDC, [&](DcObject& dc) {
    RECT r = SurfaceRect(dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    if (IsEmpty(r)) return TRUE;
    Mask mask(r);
    // Pixels are chosen where x + y is even, so the pattern depends on the surface position and
    // not on the rectangle's corner. For {0,0,4,4} the top row takes x = 0 and 2, the bottom row x
    // = 1 and 3.
    for (int x = r.left; x < r.right; ++x) {
      if ((x + r.top) % 2 == 0) mask.Set(x, r.top, 1);
      if ((x + r.bottom - 1) % 2 == 0) mask.Set(x, r.bottom - 1, 1);
    }
    // Starts and ends one row inside, because the rows above have already dealt with the corners.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      if ((r.left + y) % 2 == 0) mask.Set(r.left, y, 1);
      if ((r.right - 1 + y) % 2 == 0) mask.Set(r.right - 1, y, 1);
    }
    int rop2 = dc.at.rop2;
    // R2_NOT inverts the destination whatever the colour, so the 0 passed below has no effect. The
    // DC's own mode is put back afterwards.
    dc.at.rop2 = R2_NOT;
    PaintMaskColor(dc, mask, 0, true);
    dc.at.rop2 = rop2;
    return TRUE;
  });
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) { return PaintRegion(hdc, hrgn, hbr, PATCOPY); }

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  auto dc = DcOf(hdc);
  // The DC is looked up here only for its current brush; PaintRegion finds it again from the
  // handle.
  return dc && PaintRegion(hdc, hrgn, dc->at.brush, PATCOPY);
}

// DSTINVERT uses no brush, hence the null.
BOOL InvertRgn(HDC hdc, HRGN hrgn) { return PaintRegion(hdc, hrgn, nullptr, DSTINVERT); }

BOOL ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate,
              LPRECT lprcUpdate) {
  auto dc = DcOf(hDC);
  if (!dc || !dc->surface) return FALSE;
  Region visible = dc->Visible();
  // From here on everything is in surface coordinates. Without a scroll or clip rectangle, the
  // bounding box of the visible region stands in.
  RECT area = lprcScroll ? SurfaceRect(*dc, lprcScroll->left, lprcScroll->top, lprcScroll->right, lprcScroll->bottom)
                         : visible.Box();
  RECT clip =
      lprcClip ? SurfaceRect(*dc, lprcClip->left, lprcClip->top, lprcClip->right, lprcClip->bottom) : visible.Box();
  int sdx = static_cast<int>(dx * ScaleX(*dc)), sdy = static_cast<int>(dy * ScaleY(*dc));
  // With area and clip {0,0,100,50} and dy = -10, moved is {0,-10,100,40} and dest {0,0,100,40}.
  // The pixels come from {0,10,100,50}, and the strip {0,40,100,50} is left uncovered.
  RECT source = Intersect(area, clip);
  RECT moved{source.left + sdx, source.top + sdy, source.right + sdx, source.bottom + sdy};
  RECT dest = Intersect(moved, clip);
  if (!lprcScroll) dest = Intersect(dest, area);
  dc->PullBits();
  // A scroll farther than the area is long leaves dest empty: nothing is copied, and the whole
  // source counts as uncovered.
  if (!IsEmpty(dest)) {
    BlitRequest request;
    request.dest = dest;
    // Source and destination are the same canvas, so the two rectangles usually overlap.
    request.source = &dc->surface->canvas;
    request.sourceRect = RECT{dest.left - sdx, dest.top - sdy, dest.right - sdx, dest.bottom - sdy};
    request.rop = SRCCOPY;
    RasterBlit(*dc, request);
  }
  dc->PushBits();
  // What the scroll uncovered, in logical coordinates: the clipped area less what was scrolled into it.
  Region uncovered = Region::Combine(Region::FromRect(source), Region::FromRect(dest), RGN_DIFF);
  uncovered.Offset(-dc->origin.x, -dc->origin.y);
  if (hrgnUpdate) {
    // Replaces what the caller's region held before instead of adding to it.
    if (auto region = GdiObjectAs<RegionObject>(hrgnUpdate)) region->region = uncovered;
  }
  // Only the bounding box, so after a diagonal scroll it also covers pixels that were scrolled in;
  // hrgnUpdate has the exact shape.
  if (lprcUpdate) *lprcUpdate = uncovered.Box();
  return TRUE;
}
