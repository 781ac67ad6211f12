// Mapping modes: the window and viewport origins and extents that turn logical into device coordinates.
#include <algorithm>
#include <cmath>

#include "printer.h"
#include "raster.h"

namespace pf {

namespace {

// The fixed modes' logical units per device pixel at 96 dots per inch, y growing upwards.
bool FixedModeScale(int mode, double& unitsPerInch) {
  // The result counts logical units in an inch, whatever the device: 0.1 mm units give 254, as an
  // inch is 25.4 mm.
  switch (mode) {
    case MM_LOMETRIC:
      unitsPerInch = 254.0;
      return true;
    case MM_HIMETRIC:
      unitsPerInch = 2540.0;
      return true;
    case MM_LOENGLISH:
      unitsPerInch = 100.0;
      return true;
    case MM_HIENGLISH:
      unitsPerInch = 1000.0;
      return true;
    case MM_TWIPS:
      unitsPerInch = 1440.0;
      return true;
    default:
      // The output is left unset here, so the caller must test the result before using it.
      return false;
  }
}

// Gives device pixels per logical unit for each axis; a negative factor means the axis runs the
// other way. All conversions here rest on it.
void Factors(const DcObject& dc, double& fx, double& fy) {
  const DcAttributes& at = dc.at;
  if (at.mapMode == MM_TEXT) {
    fx = fy = 1.0;
    return;
  }
  double unitsPerInch;
  if (FixedModeScale(at.mapMode, unitsPerInch)) {
    // Device pixels per inch: the screen's, or the printer's resolution.
    const double dpiX = dc.printer ? dc.printer->dpiX : 96.0, dpiY = dc.printer ? dc.printer->dpiY : 96.0;
    // At 96 dots per inch 1440 twips become 96 pixels; on a 600 dpi printer they become 600.
    fx = dpiX / unitsPerInch;
    fy = -dpiY / unitsPerInch;
    return;
  }
  // A zero window extent falls back to 1 instead of dividing by zero. The cast keeps fractions: 1
  // / 3 in integers would be 0.
  fx = at.windowExt.cx ? static_cast<double>(at.viewportExt.cx) / at.windowExt.cx : 1.0;
  fy = at.windowExt.cy ? static_cast<double>(at.viewportExt.cy) / at.windowExt.cy : 1.0;
}

}  // namespace

// The window origin is in logical units and comes off before scaling; the viewport origin is in
// device units and is added after. In MM_TWIPS at 96 dpi, with viewport origin 10, x = 720 gives
// 48 + 10 = 58. Left unrounded so that DPtoLP can derive an exact scale.
void LogicalToDeviceExact(const DcObject& dc, double x, double y, double& dx, double& dy) {
  double fx, fy;
  Factors(dc, fx, fy);
  dx = (x - dc.at.windowOrg.x) * fx + dc.at.viewportOrg.x;
  dy = (y - dc.at.windowOrg.y) * fy + dc.at.viewportOrg.y;
}

POINT LogicalToDevice(const DcObject& dc, double x, double y) {
  double dx, dy;
  LogicalToDeviceExact(dc, x, y, dx, dy);
  // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return POINT{static_cast<LONG>(std::lround(dx)), static_cast<LONG>(std::lround(dy))};
}

// For lengths rather than positions, so direction and origins drop out.
double ScaleX(const DcObject& dc) {
  double fx, fy;
  Factors(dc, fx, fy);
  return std::fabs(fx);
}

double ScaleY(const DcObject& dc) {
  double fx, fy;
  Factors(dc, fx, fy);
  return std::fabs(fy);
}

// Device coordinates count from the DC's own origin, which is added here to reach its surface.
POINT SurfacePoint(const DcObject& dc, int x, int y) {
  POINT p = LogicalToDevice(dc, x, y);
  return POINT{p.x + dc.origin.x, p.y + dc.origin.y};
}

RECT SurfaceRect(const DcObject& dc, int left, int top, int right, int bottom) {
  POINT a = SurfacePoint(dc, left, top);
  POINT b = SurfacePoint(dc, right, bottom);
  // A flipped axis swaps the corners. In MM_LOMETRIC at 96 dpi, with no origins set, top 0 and
  // bottom 254 map to 0 and -96, so the rectangle runs from -96 to 0.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace pf

using namespace pf;

namespace {

// MM_ISOTROPIC keeps one unit the same length along both axes: the viewport extent that would stretch more is
// shrunk to the other's scale, keeping its sign.
void MakeIsotropic(DcAttributes& at) {
  if (at.mapMode != MM_ISOTROPIC || !at.windowExt.cx || !at.windowExt.cy) return;
  double sx = std::fabs(static_cast<double>(at.viewportExt.cx) / at.windowExt.cx);
  double sy = std::fabs(static_cast<double>(at.viewportExt.cy) / at.windowExt.cy);
  // With a 100 x 100 window and a 200 x 50 viewport the scales are 2 and 0.5, so the viewport
  // width becomes 100 * 0.5 = 50.
  if (sx > sy) {
    LONG cx = static_cast<LONG>(std::lround(std::fabs(at.windowExt.cx) * sy));
    at.viewportExt.cx = at.viewportExt.cx < 0 ? -cx : cx;
  } else if (sy > sx) {
    LONG cy = static_cast<LONG>(std::lround(std::fabs(at.windowExt.cy) * sx));
    at.viewportExt.cy = at.viewportExt.cy < 0 ? -cy : cy;
  }
}

template <typename T>
void Store(T* out, const T& value) {
  if (out) *out = value;
}

// The extents only count in the scalable modes; there a zero extent is refused. The old extent is reported.
BOOL SetExtent(HDC hdc, SIZE DcAttributes::*extent, int x, int y, LPSIZE previous) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  // Stored before the checks, so the old extent is reported even when the new one is ignored or
  // refused.
  Store(previous, dc->at.*extent);
  if (dc->at.mapMode != MM_ISOTROPIC && dc->at.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->at.*extent = SIZE{x, y};
  // Setting the window extent can also shrink the viewport extent. The size first asked for is not
  // kept, so the order of the two calls matters in MM_ISOTROPIC.
  MakeIsotropic(dc->at);
  return TRUE;
}

// An origin moved by (x, y); the old origin is reported.
BOOL OffsetOrigin(HDC hdc, POINT DcAttributes::*origin, int x, int y, LPPOINT previous) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  POINT& at = dc->at.*origin;
  // `at` refers to the live origin, so the old value has to be saved before the additions.
  Store(previous, at);
  at.x += x;
  at.y += y;
  return TRUE;
}

}  // namespace

int SetMapMode(HDC hdc, int iMode) {
  auto dc = DcOf(hdc);
  if (!dc) return 0;
  // The mode constants are consecutive, so a range check covers them.
  if (iMode < MM_TEXT || iMode > MM_ANISOTROPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = dc->at.mapMode;
  dc->at.mapMode = iMode;
  if (iMode == MM_TEXT) {
    dc->at.windowExt = SIZE{1, 1};
    dc->at.viewportExt = SIZE{1, 1};
  } else if (iMode == MM_ISOTROPIC && previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
    // Entering the scalable modes starts from the metric scale, as GDI does (0.1 mm units).
    dc->at.windowExt = SIZE{3200, 2400};
    // 1209 / 3200 is about 0.378, the 96 / 254 of MM_LOMETRIC; the minus keeps y growing upwards.
    dc->at.viewportExt = SIZE{1209, -907};
    MakeIsotropic(dc->at);
  }
  return previous;
}

int GetMapMode(HDC hdc) {
  auto dc = DcOf(hdc);
  return dc ? dc->at.mapMode : 0;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) { return SetExtent(hdc, &DcAttributes::windowExt, x, y, lpsz); }

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  return SetExtent(hdc, &DcAttributes::viewportExt, x, y, lpsz);
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetDcPoint(hdc, &DcAttributes::windowOrg, x, y, lppt);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetDcPoint(hdc, &DcAttributes::viewportOrg, x, y, lppt);
}

BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return OffsetOrigin(hdc, &DcAttributes::windowOrg, x, y, lppt);
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return OffsetOrigin(hdc, &DcAttributes::viewportOrg, x, y, lppt);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize) { return GetDcAttribute(hdc, &DcAttributes::windowExt, lpsize); }

BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize) { return GetDcAttribute(hdc, &DcAttributes::viewportExt, lpsize); }

BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint) { return GetDcAttribute(hdc, &DcAttributes::windowOrg, lppoint); }

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint) { return GetDcAttribute(hdc, &DcAttributes::viewportOrg, lppoint); }

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  auto dc = DcOf(hdc);
  // A null array is accepted when there are no points to convert.
  if (!dc || (c > 0 && !lppt)) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = LogicalToDevice(*dc, lppt[i].x, lppt[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c) {
  auto dc = DcOf(hdc);
  if (!dc || (c > 0 && !lppt)) return FALSE;
  double x0, y0, x1, y1;
  // The images of (0, 0) and (1, 1) give offset and scale together, with both origins already in
  // them.
  LogicalToDeviceExact(*dc, 0, 0, x0, y0);
  LogicalToDeviceExact(*dc, 1, 1, x1, y1);
  double fx = x1 - x0, fy = y1 - y0;
  // Checked before the loop, so a failure leaves the points untouched.
  if (fx == 0 || fy == 0) return FALSE;
  for (int i = 0; i < c; ++i) {
    // In MM_LOENGLISH at 96 dpi, without origins, fy is -0.96, so device y = -96 gives 100.
    lppt[i].x = static_cast<LONG>(std::lround((lppt[i].x - x0) / fx));
    lppt[i].y = static_cast<LONG>(std::lround((lppt[i].y - y0) / fy));
  }
  return TRUE;
}
