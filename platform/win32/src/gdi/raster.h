// The pixel work shared by GDI's drawing functions: coordinate mapping, raster operations, brushes, and painting
// a coverage mask onto a DC's surface through its clip region. Private to the library.
#pragma once

#include <functional>

#include "gdiobject.h"

typedef struct _cairo cairo_t;

namespace pf {

// --- Mapping modes (mapping.cpp) ---
// Logical point to device point, and the scale of a logical length along x and y (absolute values).
POINT LogicalToDevice(const DcObject& dc, double x, double y);
void LogicalToDeviceExact(const DcObject& dc, double x, double y, double& dx, double& dy);
double ScaleX(const DcObject& dc);
double ScaleY(const DcObject& dc);
// A logical rectangle on the surface (device plus the DC's origin), normalised.
RECT SurfaceRect(const DcObject& dc, int left, int top, int right, int bottom);
POINT SurfacePoint(const DcObject& dc, int x, int y);

// --- Raster operations (rop.cpp) ---
uint32_t ApplyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dest);
bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);

// A brush as pixels: what it paints at a surface point, or nothing (a hatch's gaps in TRANSPARENT mode, a null
// brush). A monochrome pattern takes the DC's text colour for 0 bits and its background colour for 1 bits.
class BrushPixels {
 public:
  // Blits fill a hatch's gaps with the background colour whatever the background mode (`blit`).
  BrushPixels(const DcObject& dc, const BrushObject* brush, bool blit = false);
  bool IsNull() const { return null_; }
  bool At(int x, int y, uint32_t& pixel) const;

 private:
  const BrushObject* brush_;
  bool null_ = true;
  bool opaque_ = true;
  uint32_t color_ = 0;
  uint32_t background_ = 0;
  uint32_t text_ = 0;
  POINT origin_{0, 0};
};

// The DC's pen colour and brush (DC_PEN and DC_BRUSH take the DC's colours).
COLORREF PenColor(const DcObject& dc);
std::unique_ptr<BrushObject> EffectiveBrush(const DcObject& dc, const BrushObject* brush);

// Coverage of a shape over a box of the surface: 0 nothing, 1 foreground, 2 background (the gaps of a styled
// line, painted in the background colour when the background mode is OPAQUE).
struct Mask {
  RECT box{0, 0, 0, 0};
  std::vector<uint8_t> cover;
  explicit Mask(const RECT& area);
  int Width() const { return box.right - box.left; }
  int Height() const { return box.bottom - box.top; }
  uint8_t& At(int x, int y) { return cover[static_cast<size_t>(y - box.top) * Width() + (x - box.left)]; }
  void Set(int x, int y, uint8_t value) {
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) At(x, y) = value;
  }
  // Fills the mask with what cairo draws (aliased) with `draw`, in surface coordinates.
  void Render(const std::function<void(cairo_t*)>& draw);
};

// Paints the mask through the DC's visible region: foreground by `source` (or nothing where it gives none),
// background in the DC's background colour when OPAQUE, each pixel combined by the DC's ROP2 when `useRop2`.
void PaintMask(DcObject& dc, const Mask& mask, const std::function<bool(int, int, uint32_t&)>& source, bool useRop2);
// The same for a solid colour.
void PaintMaskColor(DcObject& dc, const Mask& mask, COLORREF color, bool useRop2);

// Calls `visit` with each visible rectangle of the DC cut to `area` (surface coordinates).
void ForEachVisible(const DcObject& dc, const RECT& area, const std::function<void(const RECT&)>& visit);

// The part two rectangles share (an empty rectangle when none).
RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);

// Cosmetic (one-pixel) line from a to b without its last point, styled by the pen style; `phase` carries the style
// across the segments of a polyline.
void CosmeticLine(Mask& mask, POINT a, POINT b, UINT penStyle, int& phase);

// One blit: a rectangle of a source canvas onto a rectangle of the DC's surface (both already in surface
// coordinates, positive sizes; the flips mirror), combined through a ternary raster operation with the DC's brush.
struct BlitRequest {
  RECT dest{0, 0, 0, 0};
  const Canvas* source = nullptr;  // null for operations without a source
  RECT sourceRect{0, 0, 0, 0};
  bool flipX = false;
  bool flipY = false;
  uint32_t sourceBackground = 0xFFFFFF;  // the source DC's background colour, for colour to monochrome
  DWORD rop = SRCCOPY;
  DWORD backRop = SRCCOPY;  // MaskBlt: where the mask bit is 0
  const Canvas* mask = nullptr;
  POINT maskOrigin{0, 0};
  bool transparent = false;  // TransparentBlt: source pixels of this colour are left out
  uint32_t transparentPixel = 0;
  int stretchMode = COLORONCOLOR;
};
// (blit.cpp)
void RasterBlit(DcObject& dc, const BlitRequest& request);

}  // namespace pf
