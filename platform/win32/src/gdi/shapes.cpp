// Lines and filled shapes: the outline in the pen (one-pixel styled lines by hand, wide pens through cairo), the
// interior in the brush, both combined with the destination by the DC's ROP2.
#include <cairo.h>
#include <cmath>

#include <pflog.h>

#include "raster.h"

using namespace pf;

namespace {

// Draws GDI's lines and filled shapes into a DC's surface. Each public drawing call checks its
// arguments, then runs a lambda through WithDc, which brackets the drawing with PullBits and
// PushBits. Inside, logical coordinates become surface pixels, the interior is filled through
// FillPath, and the outline follows through StrokePoints or StrokePath, so that the pen lies over
// the brush. Both build a Mask limited to the visible box and paint it in one go. GradientFill
// goes round the masks and writes its pixels straight to the canvas.
struct Pen {
  bool null = true;
  UINT style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  bool Cosmetic() const { return width <= 1; }
};

// A DC without a pen object yields the default Pen, whose null flag makes the stroke functions
// return without drawing.
Pen PenOf(const DcObject& dc) {
  Pen pen;
  if (!dc.at.penObject) return pen;
  const LOGPEN& log = dc.at.penObject->log;
  pen.style = log.lopnStyle & PS_STYLE_MASK;
  pen.null = pen.style == PS_NULL;
  pen.color = PenColor(dc);
  // A width of 0 or 1 stays one pixel at any scale; larger widths are scaled and rounded. Width 3
  // at scale 1.5 gives 4.5 and so 5, while width 2 at scale 0.2 rounds to 0, is raised to 1 and
  // counts as cosmetic, keeping its style.
  pen.width = log.lopnWidth.x <= 1 ? 1 : std::max(1, static_cast<int>(std::lround(log.lopnWidth.x * ScaleX(dc))));
  if (!pen.Cosmetic()) pen.style = PS_SOLID;  // wide pens draw solid, as GDI's styled lines are one pixel wide
  return pen;
}

// Needs at least one point, as it starts from points[0]. The result excludes its right and bottom
// edges, hence the extra 1: points (2,3) and (10,3) with margin 1 give {1, 2, 12, 5}.
RECT BoundsOf(const std::vector<POINT>& points, int margin) {
  RECT r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return RECT{r.left - margin, r.top - margin, r.right + margin + 1, r.bottom + margin + 1};
}

// A count of zero gives an empty vector, which PolyPolygon has to expect.
std::vector<POINT> SurfacePoints(const DcObject& dc, const POINT* points, int count) {
  std::vector<POINT> out;
  for (int i = 0; i < count; ++i) out.push_back(SurfacePoint(dc, points[i].x, points[i].y));
  return out;
}

void StrokeWide(cairo_t* cr, const std::vector<POINT>& points, bool closed, int width) {
  // Integer coordinates are pixel corners to cairo; the half pixel puts the line's middle on the
  // pixel centres.
  cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
  if (closed) cairo_close_path(cr);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Draws the pen along the points (the last point of an open line is left out, as GDI does).
void StrokePoints(DcObject& dc, const std::vector<POINT>& points, bool closed) {
  Pen pen = PenOf(dc);
  if (pen.null || points.size() < 2) return;
  // The margin is the full pen width, more than the half width by which round caps and joins reach
  // past the points.
  Mask mask(Intersect(BoundsOf(points, pen.width), dc.Visible().Box()));
  if (pen.Cosmetic()) {
    int phase = 0;
    for (size_t i = 1; i < points.size(); ++i) CosmeticLine(mask, points[i - 1], points[i], pen.style, phase);
    if (closed) CosmeticLine(mask, points.back(), points.front(), pen.style, phase);
  } else {
    mask.Render([&](cairo_t* cr) { StrokeWide(cr, points, closed, pen.width); });
  }
  // The whole outline is gathered in one mask first, so a pixel crossed by several segments is
  // combined with the destination just once. Painting segment by segment would apply an inverting
  // ROP2 twice at the corners.
  PaintMaskColor(dc, mask, pen.color, true);
}

// Fills with the DC's brush what `path` outlines (aliased: a pixel is in when its centre is).
void FillPath(DcObject& dc, const RECT& bounds, const std::function<void(cairo_t*)>& path, int fillRule) {
  auto brush = EffectiveBrush(dc, dc.at.brushObject.get());
  // BrushPixels is built from the raw pointer, so the local brush has to stay in scope until the
  // painting is done.
  BrushPixels pixels(dc, brush.get());
  if (pixels.IsNull()) return;
  Mask mask(Intersect(bounds, dc.Visible().Box()));
  mask.Render([&](cairo_t* cr) {
    path(cr);
    // Any mode other than WINDING is filled even-odd. The rule must be set before cairo_fill,
    // which also consumes the path.
    cairo_set_fill_rule(cr, fillRule == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  });
  PaintMask(
      dc, mask, [&](int x, int y, uint32_t& p) { return pixels.At(x, y, p); }, true);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Scaling by zero would put the cairo context into an error state, so an ellipse without extent
  // adds nothing to the path.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restoring drops the scale but keeps the path, so a later stroke has the same line width all
  // round instead of one stretched by rx and ry.
  cairo_restore(cr);
}

void RoundedPath(cairo_t* cr, double x0, double y0, double x1, double y1, double rx, double ry) {
  // Corners cannot take more than half a side: a box 10 wide asked for rx 8 gets 5, and the two
  // arcs meet in the middle.
  rx = std::min(rx, (x1 - x0) / 2);
  ry = std::min(ry, (y1 - y0) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    return;
  }
  auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
  };
  // Starts afresh so that no line leads in from an earlier point. The corners then run clockwise
  // from the upper right, and cairo_arc itself adds the straight sides by joining the current
  // point to the start of each arc.
  cairo_new_sub_path(cr);
  corner(x1 - rx, y0 + ry, -M_PI / 2, 0);
  corner(x1 - rx, y1 - ry, 0, M_PI / 2);
  corner(x0 + rx, y1 - ry, M_PI / 2, M_PI);
  corner(x0 + rx, y0 + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void StrokePath(DcObject& dc, const RECT& bounds, const std::function<void(cairo_t*)>& path) {
  Pen pen = PenOf(dc);
  if (pen.null) return;
  // Callers pass the bounds of the shape itself; they are widened by the pen width here because
  // the stroke spreads to both sides of the path.
  Mask mask(Intersect(
      RECT{bounds.left - pen.width, bounds.top - pen.width, bounds.right + pen.width, bounds.bottom + pen.width},
      dc.Visible().Box()));
  mask.Render([&](cairo_t* cr) {
    path(cr);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });
  PaintMaskColor(dc, mask, pen.color, true);
}

// Returns FALSE only when the handle gives no DC. The lambda's early returns leave just the
// lambda, so PushBits still runs and the call reports TRUE even if nothing was drawn.
template <typename Draw>
BOOL WithDc(HDC hdc, Draw draw) {
  auto dc = DcOf(hdc);
  if (!dc) return FALSE;
  dc->PullBits();
  draw(*dc);
  dc->PushBits();
  return TRUE;
}

// The angle of a point seen from the centre of an ellipse, measured in the ellipse's own circle as cairo measures
// angles (clockwise on the screen); GDI's arcs run the other way, so they are drawn with cairo_arc_negative.
double CairoAngle(double cx, double cy, double rx, double ry, int x, int y) {
  // Dividing by the radii turns the ellipse into a unit circle, so both must be above zero; the
  // point need not lie on the curve. With centre (50,25), radii 50 and 25, the point (100,50)
  // becomes (1,1) and gives a quarter of pi.
  return std::atan2((y - cy) / ry, (x - cx) / rx);
}

enum class ArcKind { Open, Pie, Chord };

BOOL ArcShape(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, ArcKind kind) {
  return WithDc(hdc, [&](DcObject& dc) {
    RECT r = SurfaceRect(dc, left, top, right, bottom);
    POINT s = SurfacePoint(dc, xs, ys), e = SurfacePoint(dc, xe, ye);
    // The curve runs through the centres of the outermost pixels: left 0 and right 101 give cx
    // 50.5 and rx 50, so it spans 0.5 to 100.5, the centres of pixels 0 and 100.
    double cx = (r.left + r.right - 1) / 2.0 + 0.5, cy = (r.top + r.bottom - 1) / 2.0 + 0.5;
    double rx = (r.right - r.left - 1) / 2.0, ry = (r.bottom - r.top - 1) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    double a0 = CairoAngle(cx, cy, rx, ry, s.x, s.y), a1 = CairoAngle(cx, cy, rx, ry, e.x, e.y);
    auto path = [&](cairo_t* cr) {
      cairo_new_path(cr);
      // With the centre as current point, cairo joins it to the arc's start and closing the path
      // leads back to it, which makes the two radii. Without it, closing joins the arc's ends
      // directly, which is the chord.
      if (kind == ArcKind::Pie) cairo_move_to(cr, cx, cy);
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      // The end angle must lie below the start for a counter-clockwise sweep: a0 0 and a1 pi/2
      // become 0 and -3pi/2, three quarters of the ellipse. Equal angles also lose a full turn, so
      // they draw the whole ellipse rather than nothing.
      cairo_arc_negative(cr, 0, 0, 1, a0, a1 >= a0 ? a1 - 2 * M_PI : a1);
      cairo_restore(cr);
      if (kind != ArcKind::Open) cairo_close_path(cr);
    };
    if (kind != ArcKind::Open) FillPath(dc, r, path, ALTERNATE);
    StrokePath(dc, r, path);
  });
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetDcPoint(hdc, &DcAttributes::position, x, y, lppt); }

BOOL LineTo(HDC hdc, int x, int y) {
  return WithDc(hdc, [&](DcObject& dc) {
    StrokePoints(dc, {SurfacePoint(dc, dc.at.position.x, dc.at.position.y), SurfacePoint(dc, x, y)}, false);
    // The position is kept in logical units and mapped again at the next use. It moves even when
    // the pen is null.
    dc.at.position = POINT{x, y};
  });
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  if (!apt || cpt < 2) return FALSE;
  return WithDc(hdc, [&](DcObject& dc) { StrokePoints(dc, SurfacePoints(dc, apt, cpt), false); });
}

BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt) {
  // One point is enough here, as the current position supplies the start of the line.
  if (!apt || cpt == 0) return FALSE;
  return WithDc(hdc, [&](DcObject& dc) {
    std::vector<POINT> points{SurfacePoint(dc, dc.at.position.x, dc.at.position.y)};
    for (DWORD i = 0; i < cpt; ++i) points.push_back(SurfacePoint(dc, apt[i].x, apt[i].y));
    StrokePoints(dc, points, false);
    dc.at.position = apt[cpt - 1];
  });
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
  if (!apt || cpt < 2) return FALSE;
  return WithDc(hdc, [&](DcObject& dc) {
    std::vector<POINT> points = SurfacePoints(dc, apt, cpt);
    FillPath(
        dc, BoundsOf(points, 1),
        [&](cairo_t* cr) {
          cairo_move_to(cr, points[0].x, points[0].y);
          for (const POINT& p : points) cairo_line_to(cr, p.x, p.y);
          cairo_close_path(cr);
        },
        dc.at.polyFillMode);
    StrokePoints(dc, points, true);
  });
}

BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) {
  if (!apt || !asz || csz <= 0) return FALSE;
  return WithDc(hdc, [&](DcObject& dc) {
    std::vector<std::vector<POINT>> polygons;
    std::vector<POINT> all;
    const POINT* next = apt;
    for (int i = 0; i < csz; ++i) {
      polygons.push_back(SurfacePoints(dc, next, asz[i]));
      // The flat copy serves only to find bounds that enclose all the polygons.
      all.insert(all.end(), polygons.back().begin(), polygons.back().end());
      next += asz[i];
    }
    if (all.empty()) return;
    // All polygons go into one path so that the fill rule sees them together: under ALTERNATE, an
    // area covered by two of them stays unfilled, which separate fills would not give.
    FillPath(
        dc, BoundsOf(all, 1),
        [&](cairo_t* cr) {
          for (const auto& polygon : polygons) {
            if (polygon.empty()) continue;
            cairo_move_to(cr, polygon[0].x, polygon[0].y);
            for (const POINT& p : polygon) cairo_line_to(cr, p.x, p.y);
            cairo_close_path(cr);
          }
        },
        dc.at.polyFillMode);
    for (const auto& polygon : polygons) StrokePoints(dc, polygon, true);
  });
}

// The outline runs on the rectangle's outer pixels (right and bottom inside the rectangle); with no pen the
// interior is one pixel smaller than the rectangle on the right and at the bottom, as GDI fills it.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return WithDc(hdc, [&](DcObject& dc) {
    RECT r = SurfaceRect(dc, left, top, right, bottom);
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
    Pen pen = PenOf(dc);
    // A one-pixel outline is kept out of the interior so that ROP2 does not combine those pixels
    // twice. For {0, 0, 10, 10} the outline takes pixels 0 and 9 and the fill pixels 1 to 8; with
    // no pen or a wide one the fill takes 0 to 8.
    RECT inner = pen.null || !pen.Cosmetic() ? RECT{r.left, r.top, r.right - 1, r.bottom - 1}
                                             : RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    FillPath(
        dc, inner,
        [&](cairo_t* cr) {
          cairo_rectangle(cr, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
        },
        ALTERNATE);
    StrokePoints(dc, {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}},
                 true);
  });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return WithDc(hdc, [&](DcObject& dc) {
    RECT r = SurfaceRect(dc, left, top, right, bottom);
    // The width and height given are those of the whole corner ellipse, so they are halved into
    // radii; their sign does not matter.
    double rx = std::fabs(width * ScaleX(dc)) / 2, ry = std::fabs(height * ScaleY(dc)) / 2;
    FillPath(
        dc, r, [&](cairo_t* cr) { RoundedPath(cr, r.left, r.top, r.right - 1, r.bottom - 1, rx, ry); }, ALTERNATE);
    StrokePath(dc, r,
               [&](cairo_t* cr) { RoundedPath(cr, r.left + 0.5, r.top + 0.5, r.right - 1.5, r.bottom - 1.5, rx, ry); });
  });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return WithDc(hdc, [&](DcObject& dc) {
    RECT r = SurfaceRect(dc, left, top, right, bottom);
    double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    FillPath(
        dc, r,
        [&](cairo_t* cr) { EllipsePath(cr, cx, cy, (r.right - r.left - 1) / 2.0, (r.bottom - r.top - 1) / 2.0); },
        ALTERNATE);
    StrokePath(dc, r, [&](cairo_t* cr) {
      EllipsePath(cr, cx + 0.5, cy + 0.5, (r.right - r.left - 2) / 2.0, (r.bottom - r.top - 2) / 2.0);
    });
  });
}

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcShape(hdc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Open);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  return ArcShape(hdc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Pie);
}

BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcShape(hdc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Chord);
}

// Rectangles only: each runs from its upper-left to its lower-right vertex, the colour changing across (H) or
// down (V).
BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh, ULONG ulMode) {
  if (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V) {
    PfLog("GradientFill: mode %u is not drawn here, only rectangles", static_cast<unsigned>(ulMode));
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!pVertex || !pMesh) return FALSE;
  const GRADIENT_RECT* rects = static_cast<const GRADIENT_RECT*>(pMesh);
  // Every index is checked before anything is drawn, so a bad one leaves the surface untouched.
  for (ULONG i = 0; i < nMesh; ++i)
    if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex) return FALSE;
  return WithDc(hdc, [&](DcObject& dc) {
    for (ULONG i = 0; i < nMesh; ++i) {
      const TRIVERTEX& a = pVertex[rects[i].UpperLeft];
      const TRIVERTEX& b = pVertex[rects[i].LowerRight];
      RECT r = SurfaceRect(dc, a.x, a.y, b.x, b.y);
      bool horizontal = ulMode == GRADIENT_FILL_RECT_H;
      // The vertex that was given first keeps its colour at its own edge.
      POINT pa = SurfacePoint(dc, a.x, a.y);
      bool reversed = horizontal ? pa.x != r.left : pa.y != r.top;
      const TRIVERTEX& from = reversed ? b : a;
      const TRIVERTEX& to = reversed ? a : b;
      int span = horizontal ? r.right - r.left : r.bottom - r.top;
      Canvas& canvas = dc.surface->canvas;
      ForEachVisible(dc, r, [&](const RECT& part) {
        for (int y = part.top; y < part.bottom; ++y)
          for (int x = part.left; x < part.right; ++x) {
            // Measured from the whole rectangle, not from the visible part, so the ramp runs on
            // unbroken where clipping splits the rectangle.
            int at = horizontal ? x - r.left : y - r.top;
            auto mix = [&](COLOR16 c0, COLOR16 c1) {
              // Works on the high byte of each 16-bit channel. From 0xFF00 to 0 over a span of
              // 100, offset 25 gives 255 * 75 / 100 = 191. The first pixel has the starting colour
              // exactly; the last, at span - 1, stops just short of the end colour.
              return static_cast<uint32_t>(((c0 >> 8) * (span - at) + (c1 >> 8) * at) / std::max(span, 1));
            };
            uint32_t pixel = mix(from.Red, to.Red) << 16 | mix(from.Green, to.Green) << 8 | mix(from.Blue, to.Blue);
            canvas.At(x, y) = canvas.mono ? MonoPixelOf(pixel) : pixel;
          }
      });
    }
  });
}
