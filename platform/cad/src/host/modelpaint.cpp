// The drawing view: which part of model space it shows, its wireframe painting with GDI (texts in the CJK font,
// solid hatches and solids filled) and pictures of it. Painting takes the entities in view from the spatial index,
// records what each draws through its worldDraw (viewshapes.h; each block's shapes recorded once) and the drag's
// transient graphics over them; it draws straight pieces as they are, samples arcs to a chord tolerance in pixels
// with a bound on the points per entity, and cuts lines to the client area.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "aced.h"
#include "afxwin.h"
#include "db/spatialindex.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "host/draggraphics.h"
#include "pfcapture.h"
#include "pfdbaccess.h"
#include "pfeditorinput.h"
#include "pfhostview.h"
#include "pfselection.h"
#include "viewshapes.h"

namespace {

struct ViewState {
  AcGePoint3d center = AcGePoint3d(0, 0, 0);
  double height = 300.0;
};

ViewState& view() {
  static ViewState state;
  return state;
}

// What the running drag shows over the drawing, recorded when its jig last updated.
std::vector<pfview::Shape>& dragShapes() {
  static std::vector<pfview::Shape> shapes;
  return shapes;
}

const int kMaxBlockDepth = 16;       // a block that inserts itself ends here
const double kChordTolerance = 0.5;  // pixels between a curve and the chords that stand for it
const int kMaxCurvePoints = 2048;    // points sampled along one entity's curves, whatever their parameters
const double kMargin = 4.0;          // pixels around the client area that lines are cut to
const double kMaxTextPixels = 4096;  // taller texts are not drawn: a glyph would cover the view many times

struct Pt {
  double x, y;
};

// Drawing coordinates to pixels of the client area, as the plan view shows them (z drops out); composed with a
// block reference's transform once per reference.
struct Affine {
  double m[2][4];
  Pt operator()(const AcGePoint3d& p) const {
    return Pt{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
              m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3]};
  }
  Pt linear(const AcGeVector3d& v) const {
    return Pt{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z};
  }
  // This mapping after the transform.
  Affine operator*(const AcGeMatrix3d& t) const {
    Affine r{};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 4; ++j)
        r.m[i][j] = m[i][0] * t(0, j) + m[i][1] * t(1, j) + m[i][2] * t(2, j) + m[i][3] * t(3, j);
    return r;
  }
};

// The view: its centre at the middle of the client area, y up.
Affine viewMapping(const RECT& client) {
  const double width = client.right - client.left, height = client.bottom - client.top;
  const double scale = height > 0 && view().height > 0 ? height / view().height : 1.0;
  return Affine{
      {{scale, 0, 0, width / 2 - view().center.x * scale}, {0, -scale, 0, height / 2 + view().center.y * scale}}};
}

COLORREF rgbOfIndex(Adesk::UInt16 index) {
  if (index == 0 || index == 7 || index > 255) return RGB(255, 255, 255);  // white on the black model space
  const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(Adesk::UInt8(index));
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

double length(const Pt& v) { return std::hypot(v.x, v.y); }

// The part of the segment a-b inside the box (Liang-Barsky): false when none; t0 > 0 or t1 < 1 when cut.
bool clipSegment(const Pt& a, const Pt& b, double left, double top, double right, double bottom, double& t0,
                 double& t1) {
  t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  return std::isfinite(t0) && std::isfinite(t1);
}

// The polygon cut to the box (Sutherland-Hodgman, one side at a time).
std::vector<Pt> clipPolygon(std::vector<Pt> polygon, double left, double top, double right, double bottom) {
  auto side = [&polygon](auto inside, auto cross) {
    std::vector<Pt> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Pt& a = polygon[i];
      const Pt& b = polygon[(i + 1) % polygon.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    polygon.swap(out);
  };
  auto atX = [](const Pt& a, const Pt& b, double x) { return Pt{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  auto atY = [](const Pt& a, const Pt& b, double y) { return Pt{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  side([&](const Pt& p) { return p.x >= left; }, [&](const Pt& a, const Pt& b) { return atX(a, b, left); });
  side([&](const Pt& p) { return p.x <= right; }, [&](const Pt& a, const Pt& b) { return atX(a, b, right); });
  side([&](const Pt& p) { return p.y >= top; }, [&](const Pt& a, const Pt& b) { return atY(a, b, top); });
  side([&](const Pt& p) { return p.y <= bottom; }, [&](const Pt& a, const Pt& b) { return atY(a, b, bottom); });
  return polygon;
}

POINT pixel(const Pt& p) { return POINT{LONG(std::lround(p.x)), LONG(std::lround(p.y))}; }

// Paints shapes with GDI: each colour's pen, brush and each text size's font made once per painting, lines cut to
// the client area, curves sampled to the chord tolerance.
class Painter {
 public:
  Painter(HDC dc, const RECT& client)
      : mDc(dc),
        mLeft(client.left - kMargin),
        mTop(client.top - kMargin),
        mRight(client.right + kMargin),
        mBottom(client.bottom + kMargin),
        mClientHeight(client.bottom - client.top) {
    mOldPen = ::SelectObject(mDc, ::GetStockObject(WHITE_PEN));
    mOldBrush = ::SelectObject(mDc, ::GetStockObject(NULL_BRUSH));
    mOldFont = ::SelectObject(mDc, ::GetStockObject(SYSTEM_FONT));
    ::SetBkMode(mDc, TRANSPARENT);
    ::SetTextAlign(mDc, TA_BASELINE | TA_LEFT);
    ::SetPolyFillMode(mDc, ALTERNATE);
  }
  ~Painter() {
    ::SelectObject(mDc, mOldPen);
    ::SelectObject(mDc, mOldBrush);
    ::SelectObject(mDc, mOldFont);
    for (auto& [colour, pen] : mPens) ::DeleteObject(pen);
    for (auto& [colour, brush] : mBrushes) ::DeleteObject(brush);
    for (auto& [size, font] : mFonts) ::DeleteObject(font);
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // host: the layer of the block reference the shapes are painted for (null at the top), which shapes on layer
  // "0" inside it take.
  void paint(const std::vector<pfview::Shape>& shapes, const Affine& map, COLORREF byBlock, int depth,
             const AcDbObjectId& host = AcDbObjectId::kNull) {
    for (const pfview::Shape& shape : shapes) {
      const AcDbObjectId layer = layerOf(shape, depth, host);
      const LayerState state = stateOf(layer);
      // A reference on a layer that is off still shows what its block holds on other layers; frozen, nothing.
      if (state.frozen || (state.off && shape.kind != pfview::Shape::kInsert)) continue;
      if (shape.kind == pfview::Shape::kInsert || shows(shape, map)) paintShape(shape, map, byBlock, depth, layer);
    }
  }

 private:
  struct LayerState {
    bool zero = false, frozen = false, off = false;
  };

  // The layer the shape shows on: its own, or inside a block, the reference's in place of layer "0".
  AcDbObjectId layerOf(const pfview::Shape& shape, int depth, const AcDbObjectId& host) {
    const AcDbObjectId& own = shape.colour.onLayer;
    if (own.isNull() || (depth > 0 && !host.isNull() && stateOf(own).zero)) return host;
    return own;
  }

  LayerState stateOf(const AcDbObjectId& layerId) {
    if (layerId.isNull()) return LayerState();
    AcDbStub* stub = layerId;
    auto found = mLayerStates.find(stub);
    if (found != mLayerStates.end()) return found->second;
    LayerState state;
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForRead) == Acad::eOk) {
      state.zero = PfDbAccess::name(layer) == "0";
      state.frozen = layer->isFrozen();
      state.off = layer->isOff();
      layer->close();
    }
    mLayerStates.emplace(stub, state);
    return state;
  }

  // Whether what the shape covers reaches the client area.
  bool shows(const pfview::Shape& shape, const Affine& map) const {
    const AcGePoint3d& lo = shape.low;
    const AcGePoint3d& hi = shape.high;
    if (!std::isfinite(lo.x) || !std::isfinite(hi.x) || !std::isfinite(lo.y) || !std::isfinite(hi.y) ||
        !std::isfinite(lo.z) || !std::isfinite(hi.z))
      return true;
    const AcGePoint3d middle((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    const double half[3] = {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2};
    const Pt c = map(middle);
    double reach[2];
    for (int i = 0; i < 2; ++i)
      reach[i] = std::fabs(map.m[i][0]) * half[0] + std::fabs(map.m[i][1]) * half[1] + std::fabs(map.m[i][2]) * half[2];
    return c.x + reach[0] >= mLeft && c.x - reach[0] <= mRight && c.y + reach[1] >= mTop && c.y - reach[1] <= mBottom;
  }

  COLORREF colourOf(const pfview::ColourRule& rule, COLORREF byBlock) {
    switch (rule.kind) {
      case pfview::ColourRule::kOwn:
        return rule.own;
      case pfview::ColourRule::kByBlock:
        return byBlock;
      case pfview::ColourRule::kByLayer:
        break;
    }
    AcDbStub* stub = rule.layer;
    auto found = mLayerColours.find(stub);
    if (found != mLayerColours.end()) return found->second;
    COLORREF colour = rgbOfIndex(7);
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, rule.layer, AcDb::kForRead) == Acad::eOk) {
      const AcCmColor color = layer->color();
      colour = color.isByColor() ? RGB(color.red(), color.green(), color.blue()) : rgbOfIndex(color.colorIndex());
      layer->close();
    }
    mLayerColours.emplace(stub, colour);
    return colour;
  }

  void paintShape(const pfview::Shape& shape, const Affine& map, COLORREF byBlock, int depth,
                  const AcDbObjectId& layer) {
    const COLORREF colour = colourOf(shape.colour, byBlock);
    switch (shape.kind) {
      case pfview::Shape::kPath:
        for (const pfview::Path& path : shape.paths) {
          int budget = kMaxCurvePoints;
          mPoints.clear();
          pathPoints(path, map, mPoints, budget);
          stroke(mPoints, colour);
        }
        break;
      case pfview::Shape::kCurve:  // recorded shapes carry curves as polylines
        break;
      case pfview::Shape::kFill:
        fill(shape, map, colour);
        break;
      case pfview::Shape::kText:
        paintText(shape.text, map, colour);
        break;
      case pfview::Shape::kPoint:
        dot(pixel(map(shape.point)), colour);
        break;
      case pfview::Shape::kInsert:
        paintInsert(*shape.insert, map, colour, depth, layer);
        break;
    }
  }

  void paintInsert(const pfview::Insert& insert, const Affine& map, COLORREF colour, int depth,
                   const AcDbObjectId& layer) {
    if (depth >= kMaxBlockDepth) return;
    if (const pfview::BlockShapes* block = shapesOf(insert.block))
      paint(block->shapes, map * insert.transform, colour, depth + 1, layer);
  }

  // The block's shapes, looked up once per painting.
  const pfview::BlockShapes* shapesOf(const AcDbObjectId& blockId) {
    AcDbStub* stub = blockId;
    auto found = mBlocks.find(stub);
    if (found == mBlocks.end()) found = mBlocks.emplace(stub, pfview::blockShapes(blockId)).first;
    return found->second.get();
  }

  void pathPoints(const pfview::Path& path, const Affine& map, std::vector<Pt>& out, int& budget) {
    out.push_back(map(path.from));
    for (const pfview::Piece& piece : path.pieces) {
      if (!piece.arc) {
        out.push_back(map(piece.to));
        continue;
      }
      const Pt c = map(piece.to), u = map.linear(piece.u), v = map.linear(piece.v);
      const double radius = std::max(length(u), length(v));
      int steps = 1;
      if (radius > kChordTolerance) {
        const double step = 2 * std::acos(1 - kChordTolerance / radius);
        steps = int(std::min(std::ceil(std::fabs(piece.sweep) / step), double(kMaxCurvePoints)));
      }
      steps = std::clamp(steps, 1, std::max(budget, 1));
      budget -= steps;
      for (int k = 1; k <= steps; ++k) {
        const double t = piece.start + piece.sweep * k / steps;
        const double cs = std::cos(t), sn = std::sin(t);
        out.push_back(Pt{c.x + u.x * cs + v.x * sn, c.y + u.y * cs + v.y * sn});
      }
    }
    if (path.closed) out.push_back(out.front());
  }

  void usePen(COLORREF colour) {
    if (mPen == colour) return;
    HPEN& pen = mPens[colour];
    if (pen == nullptr) pen = ::CreatePen(PS_SOLID, 1, colour);
    ::SelectObject(mDc, pen);
    mPen = colour;
  }

  // Anything but a dot may have drawn over the last dot.
  void forgetDot() { mLastDot = POINT{INT_MIN, INT_MIN}; }

  // A pixel; the same pixel in the same colour twice running is set once (the shapes of small block references).
  void dot(const POINT& p, COLORREF colour) {
    if (p.x < mLeft || p.x > mRight || p.y < mTop || p.y > mBottom) return;
    if (mLastDot.x == p.x && mLastDot.y == p.y && mLastDotColour == colour) return;
    ::SetPixel(mDc, p.x, p.y, colour);
    mLastDot = p;
    mLastDotColour = colour;
  }

  // Draws the line through the points, cut to the client area, consecutive points on one pixel merged; a line
  // that stays on one pixel sets it.
  void stroke(const std::vector<Pt>& points, COLORREF colour) {
    if (points.empty()) return;
    if (points.size() == 1) {
      dot(pixel(points[0]), colour);
      return;
    }
    mRun.clear();
    auto flush = [&] {
      if (mRun.size() >= 2) {
        usePen(colour);
        ::Polyline(mDc, mRun.data(), int(mRun.size()));
        forgetDot();
      } else if (mRun.size() == 1) {
        dot(mRun[0], colour);
      }
      mRun.clear();
    };
    for (size_t i = 1; i < points.size(); ++i) {
      const Pt& a = points[i - 1];
      const Pt& b = points[i];
      double t0 = 0.0, t1 = 1.0;
      if (!clipSegment(a, b, mLeft, mTop, mRight, mBottom, t0, t1)) {
        flush();
        continue;
      }
      const POINT pa = pixel(Pt{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0});
      const POINT pb = pixel(Pt{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1});
      if (t0 > 0.0) flush();
      if (mRun.empty()) mRun.push_back(pa);
      if (pb.x != mRun.back().x || pb.y != mRun.back().y) mRun.push_back(pb);
      if (t1 < 1.0) flush();
    }
    flush();
  }

  // A solid fill: the loops (even-odd) cut to the client area and filled with the colour, then outlined.
  void fill(const pfview::Shape& shape, const Affine& map, COLORREF colour) {
    std::vector<POINT> all;
    std::vector<INT> counts;
    std::vector<std::vector<Pt>> outlines;
    int budget = kMaxCurvePoints;
    for (const pfview::Path& path : shape.paths) {
      std::vector<Pt> points;
      pathPoints(path, map, points, budget);
      outlines.push_back(points);
      if (!path.closed && points.size() > 1) points.push_back(points.front());
      const std::vector<Pt> cut = clipPolygon(points, mLeft, mTop, mRight, mBottom);
      if (cut.size() < 3) continue;
      for (const Pt& p : cut) all.push_back(pixel(p));
      counts.push_back(INT(cut.size()));
    }
    if (!counts.empty()) {
      HBRUSH& brush = mBrushes[colour];
      if (brush == nullptr) brush = ::CreateSolidBrush(colour);
      ::SelectObject(mDc, brush);
      ::SelectObject(mDc, ::GetStockObject(NULL_PEN));
      mPen = kNoPen;
      ::PolyPolygon(mDc, all.data(), counts.data(), int(counts.size()));
      forgetDot();
      ::SelectObject(mDc, ::GetStockObject(NULL_BRUSH));
    }
    for (const std::vector<Pt>& outline : outlines) {
      if (outline.size() > 1) {
        std::vector<Pt> closedOutline = outline;
        closedOutline.push_back(outline.front());
        stroke(closedOutline, colour);
      } else {
        stroke(outline, colour);
      }
    }
  }

  void paintText(const pfview::Text& text, const Affine& map, COLORREF colour) {
    const double pixels = length(map.linear(text.up));
    if (!(pixels >= 2.0) || pixels > std::max(kMaxTextPixels, 4.0 * mClientHeight)) return;
    const Pt along = map.linear(text.along);
    const Pt at = map(text.position);
    // Text beyond the client area (its estimated box, as in AcDbText's extents) is not drawn.
    const double reach = pixels * (1.5 + 0.8 * double(text.text.size()));
    if (at.x + reach < mLeft || at.x - reach > mRight || at.y + reach < mTop || at.y - reach > mBottom) return;
    // Counter-clockwise on the screen, whose y runs down.
    int escapement = int(std::lround(std::atan2(-along.y, along.x) * 1800 / M_PI)) % 3600;
    if (escapement < 0) escapement += 3600;
    const int height = int(std::lround(pixels));
    HFONT& font = mFonts[{height, escapement}];
    if (font == nullptr)
      font = ::CreateFontA(-height, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0,
                           0, "宋体");
    if (font != mFont) {
      ::SelectObject(mDc, font);
      mFont = font;
    }
    if (colour != mTextColour) {
      ::SetTextColor(mDc, colour);
      mTextColour = colour;
    }
    const POINT p = pixel(at);
    ::TextOutA(mDc, p.x, p.y, text.text.c_str(), int(text.text.size()));
    forgetDot();
  }

  static constexpr COLORREF kNoPen = 0xFFFFFFFF;

  HDC mDc;
  double mLeft, mTop, mRight, mBottom;
  double mClientHeight;
  HGDIOBJ mOldPen, mOldBrush, mOldFont;
  std::map<COLORREF, HPEN> mPens;
  std::map<COLORREF, HBRUSH> mBrushes;
  std::map<std::pair<int, int>, HFONT> mFonts;
  COLORREF mPen = kNoPen;
  HFONT mFont = nullptr;
  COLORREF mTextColour = kNoPen;
  POINT mLastDot{INT_MIN, INT_MIN};
  COLORREF mLastDotColour = kNoPen;
  std::unordered_map<AcDbStub*, COLORREF> mLayerColours;
  std::unordered_map<AcDbStub*, LayerState> mLayerStates;
  std::unordered_map<AcDbStub*, std::shared_ptr<const pfview::BlockShapes>> mBlocks;
  std::vector<Pt> mPoints;
  std::vector<POINT> mRun;
};

}  // namespace

void PfPaintModelSpace(HDC dc, const RECT& client) {
  HBRUSH background = ::CreateSolidBrush(pfview::kModelBackground);
  ::FillRect(dc, &client, background);
  ::DeleteObject(background);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return;
  const Affine map = viewMapping(client);
  // What the client area shows, with a margin, in drawing units: the entities there come from the spatial index.
  const double scale = map.m[0][0];
  const double halfWidth = ((client.right - client.left) / 2.0 + kMargin) / scale;
  const double halfHeight = ((client.bottom - client.top) / 2.0 + kMargin) / scale;
  const PfBox shown{view().center.x - halfWidth, view().center.y - halfHeight, view().center.x + halfWidth,
                    view().center.y + halfHeight};
  Painter painter(dc, client);
  std::vector<pfview::Shape> shapes;
  pfview::ShapeRecorder recorder(shapes, 1.0 / scale, false);
  for (const AcDbObjectId& id : pfSpatialQuery(db, shown)) {
    if (pfIsUndrawn(id)) continue;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    shapes.clear();
    entity->worldDraw(&recorder);
    entity->close();
    painter.paint(shapes, map, rgbOfIndex(7), 0);
  }
  painter.paint(dragShapes(), map, rgbOfIndex(7), 0);
}

namespace pfview {

void paintShapes(HDC dc, const RECT& area, const std::vector<Shape>& shapes, const double map[2][4]) {
  Affine affine{};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) affine.m[i][j] = map[i][j];
  Painter painter(dc, area);
  painter.paint(shapes, affine, rgbOfIndex(7), 0);
}

}  // namespace pfview

void PfShowDragGraphics(AcGiDrawable* drawable) {
  std::vector<pfview::Shape>& shapes = dragShapes();
  shapes.clear();
  if (drawable != nullptr) {
    const double height = view().height;
    RECT client{0, 0, 800, 600};
    ::GetClientRect(acedGetAcadDwgView()->GetSafeHwnd(), &client);
    const double pixel = client.bottom > 0 ? height / client.bottom : 0.0;
    pfview::ShapeRecorder recorder(shapes, pixel, false, true);
    drawable->worldDraw(&recorder);
  }
  ::InvalidateRect(acedGetAcadDwgView()->GetSafeHwnd(), nullptr, FALSE);
}

void PfViewSet(const AcGePoint3d& center, double height) {
  if (!(height > 0.0) || !std::isfinite(height)) return;
  view().center = center;
  view().height = height;
}

AcGePoint3d PfViewCenter() { return view().center; }

double PfViewHeight() { return view().height; }

bool PfViewZoomExtents(AcDbDatabase* db) {
  AcDbBlockTableRecord* space = nullptr;
  if (db == nullptr || acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForRead) != Acad::eOk) return false;
  AcDbExtents extents;
  const Acad::ErrorStatus es = extents.addBlockExt(space);
  space->close();
  if (es != Acad::eOk || PfDbAccess::isEmpty(extents)) return false;
  const AcGePoint3d lo = extents.minPoint();
  const AcGePoint3d hi = extents.maxPoint();
  RECT client{0, 0, 4, 3};
  ::GetClientRect(acedGetAcadDwgView()->GetSafeHwnd(), &client);
  const double aspect = client.bottom > 0 ? double(client.right) / client.bottom : 4.0 / 3.0;
  const double height = std::max({hi.y - lo.y, (hi.x - lo.x) / aspect, 1e-6}) * 1.05;
  PfViewSet(AcGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0), height);
  return true;
}

namespace {

SIZE& keptPictureSize() {
  static SIZE size{0, 0};
  return size;
}

// Model space painted as the drawing window paints it, at the kept size, into a bitmap written to the file. A
// screen-compatible bitmap, not a DIB section: a DIB section's bits are synchronised with the caller's memory around
// every drawing call, which for a drawing of thousands of entities costs far more than the painting itself.
bool savePictureAtKeptSize(const char* hostPathUtf8) {
  const SIZE size = keptPictureSize();
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = screen != nullptr ? ::CreateCompatibleBitmap(screen, size.cx, size.cy) : nullptr;
  HDC dc = screen != nullptr ? ::CreateCompatibleDC(screen) : nullptr;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  if (bitmap == nullptr || dc == nullptr) {
    if (dc != nullptr) ::DeleteDC(dc);
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    return false;
  }
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  PfPaintModelSpace(dc, RECT{0, 0, size.cx, size.cy});
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  const bool saved = PfSaveBitmapPng(bitmap, hostPathUtf8) != FALSE;
  ::DeleteObject(bitmap);
  return saved;
}

}  // namespace

void PfViewKeepPictureSize() {
  RECT client{0, 0, 0, 0};
  ::GetClientRect(acedGetAcadDwgView()->GetSafeHwnd(), &client);
  keptPictureSize() = SIZE{client.right - client.left, client.bottom - client.top};
}

bool PfViewSavePng(const char* hostPathUtf8) {
  acedUpdateDisplay();
  const bool kept = keptPictureSize().cx > 0 && keptPictureSize().cy > 0;
  const bool saved =
      hostPathUtf8 != nullptr && (kept ? savePictureAtKeptSize(hostPathUtf8)
                                       : PfSaveWindowPng(acedGetAcadDwgView()->GetSafeHwnd(), hostPathUtf8) != FALSE);
  if (!saved) PfEditorWrite("\nThe picture cannot be written.\n");
  return saved;
}
