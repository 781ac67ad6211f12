// Painting onto a DC's surface: brushes as pixels, coverage masks drawn by cairo or by hand, clipping.
#include "raster.h"

#include "printer.h"

#include <cairo.h>
#include <algorithm>

namespace pf {

namespace {

// The 8 x 8 hatch patterns: whether a pixel of the pattern cell is on a line.
bool HatchAt(ULONG_PTR hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return y == 7;
    case HS_VERTICAL:
      return x == 7;
    case HS_FDIAGONAL:
      return x == y;
    case HS_BDIAGONAL:
      return x + y == 7;
    case HS_CROSS:
      return x == 7 || y == 7;
    case HS_DIAGCROSS:
      return x == y || x + y == 7;
    default:
      return false;
  }
}

// C++ gives a remainder the sign of the dividend, so -3 % 8 is -3; adding the divisor makes it 5.
// Pixels left of or above the brush origin need this to stay inside the pattern cell.
int PositiveModulo(int value, int divisor) {
  int m = value % divisor;
  return m < 0 ? m + divisor : m;
}

// The on and off runs of the cosmetic line styles, in pixels.
const std::vector<int>& StylePattern(UINT style) {
  static const std::vector<int> solid;
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style & PS_STYLE_MASK) {
    case PS_DASH:
      return dash;
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashDot;
    case PS_DASHDOTDOT:
      return dashDotDot;
    default:
      return solid;
  }
}

// Walks the runs until the phase falls into one: even runs are on (1), odd runs are gaps (2). For
// PS_DASH, phase 20 passes the run of 18 with 2 left, which lies in the gap of 6, so the result is
// 2; phase 24 starts over at 1.
uint8_t StyleCover(UINT style, int phase) {
  const std::vector<int>& pattern = StylePattern(style);
  if (pattern.empty()) return 1;
  int total = 0;
  for (int run : pattern) total += run;
  int at = phase % total;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (at < pattern[i]) return i % 2 == 0 ? 1 : 2;
    at -= pattern[i];
  }
  return 1;
}

}  // namespace

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that only touch, or miss each other, come out as all zeros rather than with crossed
  // edges.
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  return r;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

COLORREF PenColor(const DcObject& dc) {
  if (!dc.at.penObject) return 0;
  if (dc.at.pen == GetStockObject(DC_PEN)) return dc.at.dcPenColor;
  return dc.at.penObject->log.lopnColor;
}

// Works on a copy so that the DC's brush colour can replace lbColor without changing the brush
// object itself. A null brush becomes a BS_NULL one, so callers get an object either way.
std::unique_ptr<BrushObject> EffectiveBrush(const DcObject& dc, const BrushObject* brush) {
  auto copy = std::make_unique<BrushObject>();
  if (brush) {
    copy->log = brush->log;
    copy->pattern = brush->pattern;
  } else {
    copy->log.lbStyle = BS_NULL;
  }
  if (dc.at.brushObject.get() == brush && dc.at.brush == GetStockObject(DC_BRUSH))
    copy->log.lbColor = dc.at.dcBrushColor;
  return copy;
}

// Keeps the brush pointer, not a copy, so the brush must outlive this object. The colours and the
// origin are read here once; later changes to the DC don't show.
BrushPixels::BrushPixels(const DcObject& dc, const BrushObject* brush, bool blit) : brush_(brush) {
  if (!brush || brush->log.lbStyle == BS_NULL) return;
  // A pattern without pixels stays null, so At returns before it takes a remainder by the
  // pattern's size.
  if (brush->log.lbStyle == BS_PATTERN && brush->pattern.pixels.empty()) return;
  null_ = false;
  color_ = PixelOfColor(brush->log.lbColor & 0xFFFFFF);
  background_ = PixelOfColor(dc.at.bkColor & 0xFFFFFF);
  text_ = PixelOfColor(dc.at.textColor & 0xFFFFFF);
  opaque_ = blit || dc.at.bkMode == OPAQUE;
  // At is asked about surface points, so the DC's origin is added to the brush origin.
  origin_ = POINT{dc.at.brushOrg.x + dc.origin.x, dc.at.brushOrg.y + dc.origin.y};
}

bool BrushPixels::At(int x, int y, uint32_t& pixel) const {
  if (null_) return false;
  switch (brush_->log.lbStyle) {
    case BS_SOLID:
      pixel = color_;
      return true;
    case BS_HATCHED:
      if (HatchAt(brush_->log.lbHatch, PositiveModulo(x - origin_.x, 8), PositiveModulo(y - origin_.y, 8))) {
        pixel = color_;
        return true;
      }
      // The pixel is written even when the gap is not to be painted; callers must go by the return
      // value.
      pixel = background_;
      return opaque_;
    case BS_PATTERN: {
      const Canvas& pattern = brush_->pattern;
      uint32_t p =
          pattern.At(PositiveModulo(x - origin_.x, pattern.width), PositiveModulo(y - origin_.y, pattern.height));
      pixel = pattern.mono ? (p ? background_ : text_) : p;
      return true;
    }
    default:
      return false;
  }
}

Mask::Mask(const RECT& area) : box(area) {
  // Crossed edges would give negative sizes, which would turn into a huge count in the allocation
  // below.
  if (IsEmpty(box)) box = RECT{0, 0, 0, 0};
  cover.assign(static_cast<size_t>(Width()) * Height(), 0);
}

void Mask::Render(const std::function<void(cairo_t*)>& draw) {
  if (Width() == 0 || Height() == 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, Width(), Height());
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Moves the box's corner to the image's origin: with box.left 10, surface x 10 lands in column
  // 0.
  cairo_translate(cr, -box.left, -box.top);
  draw(cr);
  cairo_destroy(cr);
  // Cairo requires a flush before the image's bytes are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows may be padded, so they are stepped by the stride and not by the width.
  int stride = cairo_image_surface_get_stride(surface);
  // Only sets covered pixels to 1 and clears none, so a second Render adds to the first.
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      if (data[y * stride + x] >= 128) cover[static_cast<size_t>(y) * Width() + x] = 1;
  cairo_surface_destroy(surface);
}

void ForEachVisible(const DcObject& dc, const RECT& area, const std::function<void(const RECT&)>& visit) {
  if (!dc.surface) return;
  RECT canvasRect{0, 0, dc.surface->canvas.width, dc.surface->canvas.height};
  // Cutting to the canvas first means visitors can index its pixels without checks of their own.
  RECT limited = Intersect(area, canvasRect);
  if (IsEmpty(limited)) return;
  for (const RECT& r : dc.Visible().rects) {
    RECT part = Intersect(r, limited);
    if (!IsEmpty(part)) visit(part);
  }
}

void PaintMask(DcObject& dc, const Mask& mask, const std::function<bool(int, int, uint32_t&)>& source, bool useRop2) {
  // A printer job takes the mask before the surface is looked at; useRop2 is not handed on.
  if (dc.printer) {
    PrinterPaintMask(dc, mask, source);
    return;
  }
  if (!dc.surface) return;
  Canvas& canvas = dc.surface->canvas;
  const bool mono = canvas.mono;
  const bool opaque = dc.at.bkMode == OPAQUE;
  const uint32_t background = PixelOfColor(dc.at.bkColor & 0xFFFFFF);
  // R2_COPYPEN stores the source pixel as it is.
  const int rop2 = useRop2 ? dc.at.rop2 : R2_COPYPEN;
  // The pixel loop reads the destination as well as writing it, so it stays between PullBits and
  // PushBits.
  dc.PullBits();
  ForEachVisible(dc, mask.box, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      // The visited rectangles lie within mask.box, so the index needs no check. With box.top 5
      // and width 20, row y = 7 starts at 40.
      const uint8_t* row = &mask.cover[static_cast<size_t>(y - mask.box.top) * mask.Width()];
      for (int x = r.left; x < r.right; ++x) {
        uint8_t cover = row[x - mask.box.left];
        if (cover == 0) continue;
        uint32_t pixel;
        if (cover == 1) {
          // A source that returns false leaves the destination pixel untouched.
          if (!source(x, y, pixel)) continue;
        } else {
          if (!opaque) continue;
          pixel = background;
        }
        // The conversion comes before the ROP2, so pen and destination are combined in the same
        // form.
        if (mono) pixel = MonoPixelOf(pixel);
        uint32_t& dest = canvas.At(x, y);
        dest = ApplyRop2(rop2, pixel, dest) & 0xFFFFFF;
      }
    }
  });
  dc.PushBits();
}

void PaintMaskColor(DcObject& dc, const Mask& mask, COLORREF color, bool useRop2) {
  uint32_t pixel = PixelOfColor(color & 0xFFFFFF);
  PaintMask(
      dc, mask,
      [pixel](int, int, uint32_t& out) {
        out = pixel;
        return true;
      },
      useRop2);
}

// Bresenham's algorithm in all directions, with dy held negative. From (0,0) to (3,1) the error
// starts at 2 and the pixels set are (0,0), (1,0) and (2,1). Equal end points set nothing and
// leave the phase alone.
void CosmeticLine(Mask& mask, POINT a, POINT b, UINT penStyle, int& phase) {
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int error = dx + dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    // The phase advances even for pixels that Set drops outside the box, so clipping doesn't shift
    // the dashes.
    mask.Set(x, y, StyleCover(penStyle, phase++));
    int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace pf
