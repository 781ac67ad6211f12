// Clipping of a DC: the clip region in device coordinates, and the functions that set, cut and read it.
#include "raster.h"

using namespace pf;

namespace {

// The whole drawing area of the DC, in device coordinates.
Region DeviceArea(const DcObject& dc) {
  if (dc.kind == DcObject::Kind::Memory) {
    // A memory DC is as large as the bitmap in it, with the origin at its corner. Without a
    // surface the area is 0 by 0, so nothing can be visible.
    int w = dc.surface ? dc.surface->canvas.width : 0;
    int h = dc.surface ? dc.surface->canvas.height : 0;
    return Region::FromRect(RECT{0, 0, w, h});
  }
  // The bounds and the origin share one coordinate space, so subtracting the origin gives device
  // coordinates: bounds 100,50,300,200 with origin 100,50 become 0,0,200,150.
  RECT r = dc.bounds;
  return Region::FromRect(
      RECT{r.left - dc.origin.x, r.top - dc.origin.y, r.right - dc.origin.x, r.bottom - dc.origin.y});
}

// Without a clip the whole drawing area stands in for it, so the callers can combine regions
// without a special case.
Region CurrentClip(const DcObject& dc) { return dc.at.hasClip ? dc.at.clip : DeviceArea(dc); }

int SetClip(DcObject& dc, Region region) {
  // The flag is set even for an empty region: an empty clip hides everything, while no clip hides
  // nothing.
  dc.at.hasClip = true;
  dc.at.clip = std::move(region);
  return dc.at.clip.Complexity();
}

RECT DeviceRect(const DcObject& dc, int left, int top, int right, int bottom) {
  // The mapping may turn an axis round, so the corners are mapped first and then sorted into a
  // proper rectangle.
  POINT a = LogicalToDevice(dc, left, top);
  POINT b = LogicalToDevice(dc, right, bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  auto dc = DcOf(hdc);
  if (!dc) return ERROR;
  // A null region is accepted with RGN_COPY alone, where it removes the clip; the other modes need
  // a region to combine.
  if (!hrgn) {
    if (mode != RGN_COPY) return ERROR;
    dc->at.hasClip = false;
    dc->at.clip = Region();
    return SIMPLEREGION;
  }
  auto region = GdiObjectAs<RegionObject>(hrgn);
  if (!region) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  // Copying replaces the old clip, so it is handled before the range check, which covers just the
  // combining modes from RGN_AND to RGN_DIFF.
  if (mode == RGN_COPY) return SetClip(*dc, region->region);
  if (mode < RGN_AND || mode > RGN_DIFF) return ERROR;
  return SetClip(*dc, Region::Combine(CurrentClip(*dc), region->region, mode));
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int GetClipRgn(HDC hdc, HRGN hrgn) {
  auto dc = DcOf(hdc);
  auto region = GdiObjectAs<RegionObject>(hrgn);
  if (!dc || !region) return -1;
  // 0 means that no clip is set, and the caller's region keeps its old content; -1 is kept for bad
  // handles.
  if (!dc->at.hasClip) return 0;
  region->region = dc->at.clip;
  return 1;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcOf(hdc);
  if (!dc) return ERROR;
  Region cut = Region::FromRect(DeviceRect(*dc, left, top, right, bottom));
  // If there was no clip, the cut starts from the drawing area, and the result is stored as a clip
  // of its own.
  return SetClip(*dc, Region::Combine(CurrentClip(*dc), cut, RGN_AND));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcOf(hdc);
  if (!dc) return ERROR;
  Region cut = Region::FromRect(DeviceRect(*dc, left, top, right, bottom));
  return SetClip(*dc, Region::Combine(CurrentClip(*dc), cut, RGN_DIFF));
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  auto dc = DcOf(hdc);
  if (!dc) return ERROR;
  if (!dc->at.hasClip) return SIMPLEREGION;
  // The offsets are a distance, not a point, so they are scaled to device units without adding any
  // origin; the cast drops a fraction.
  dc->at.clip.Offset(static_cast<int>(x * ScaleX(*dc)), static_cast<int>(y * ScaleY(*dc)));
  return dc->at.clip.Complexity();
}

int GetClipBox(HDC hdc, LPRECT lprect) {
  auto dc = DcOf(hdc);
  if (!dc || !lprect) return ERROR;
  // A clip set by the caller may reach beyond the drawing area, so it is cut to that area before
  // its box is taken.
  Region visible = Region::Combine(DeviceArea(*dc), CurrentClip(*dc), RGN_AND);
  RECT box = visible.Box();
  // The box is in device units and the caller expects logical ones. The corners can change places
  // in the conversion, which is why they are sorted again below.
  POINT points[2] = {{box.left, box.top}, {box.right, box.bottom}};
  DPtoLP(hdc, points, 2);
  *lprect = RECT{std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y),
                 std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y)};
  return visible.Complexity();
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  // This test is done in surface coordinates, unlike GetClipBox, because the point is compared
  // with the region from Visible().
  POINT p = SurfacePoint(*dc, x, y);
  return dc->Visible().Contains(p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* lprect) {
  auto dc = DcOf(hdc);
  if (!dc || !lprect) return FALSE;
  Region probe = Region::FromRect(SurfaceRect(*dc, lprect->left, lprect->top, lprect->right, lprect->bottom));
  // One shared pixel is enough: the rectangle counts as visible unless its overlap with the
  // visible region is empty.
  return !Region::Combine(dc->Visible(), probe, RGN_AND).Empty();
}
