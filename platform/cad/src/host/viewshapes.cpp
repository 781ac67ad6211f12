// Describing entities as the drawing view's shapes, and the shapes of each block kept with the block.
#include "viewshapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "db/ocs.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbhatch.h"
#include "dbmtext.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "dbspline.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"

namespace pfview {

namespace {

// Samples of a curve of a kind the view does not know (none of the stand-in's own), taken once when described.
const int kOtherCurveSamples = 256;

// Gives a colour index as a COLORREF. Indices 0 and 7, and any index above 255, which would not
// fit the table lookup's eight-bit argument, come out white without a lookup.
COLORREF rgbOfIndex(Adesk::UInt16 index) {
  if (index == 0 || index == 7 || index > 255) return RGB(255, 255, 255);  // white on the black model space
  const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(Adesk::UInt8(index));
  // lookUpRGB packs red in the high of its three bytes while a COLORREF keeps it in the lowest, so
  // the value has to be taken apart and rebuilt: 0xFF0000 becomes 0x0000FF, red in both.
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Records where the entity's colour comes from rather than one final colour, since by-block and
// by-layer colours depend on the insert and the layer. A true colour or an index is settled here
// in `own`, and `kind` then stays at its default. An indexed colour also keeps its index.
ColourRule colourRule(const AcDbEntity& entity) {
  ColourRule rule;
  rule.layer = entity.layerId();
  rule.onLayer = rule.layer;
  const AcCmColor color = entity.color();
  if (color.isByColor()) {
    rule.own = RGB(color.red(), color.green(), color.blue());
  } else if (color.isByBlock()) {
    rule.kind = ColourRule::kByBlock;
  } else if (color.isByLayer()) {
    rule.kind = ColourRule::kByLayer;
  } else {
    rule.own = rgbOfIndex(color.colorIndex());
    rule.index = color.colorIndex();
  }
  return rule;
}

// The axes of an object coordinate system in world coordinates.
struct Ocs {
  AcGeVector3d x, y, z;
  explicit Ocs(const AcGeVector3d& normal) {
    // A normal straight up, whatever its length, gets the exact world axes, so the coordinates of
    // ordinary flat drawings pick up no rounding. Other normals go through the OCS functions.
    if (normal.x == 0 && normal.y == 0 && normal.z > 0) {
      x = AcGeVector3d(1, 0, 0), y = AcGeVector3d(0, 1, 0), z = AcGeVector3d(0, 0, 1);
    } else {
      x = pfOcsXAxis(normal), y = pfOcsYAxis(normal), z = normal.normal();
    }
  }
  // Takes a point given in the OCS plane, at `elevation` along the normal, to world coordinates.
  AcGePoint3d toWorld(double px, double py, double elevation) const {
    return AcGePoint3d::kOrigin + x * px + y * py + z * elevation;
  }
};

// Grows the shape's box to hold p. It relies on the inverted box from newShape, with which the
// first point sets both corners at once.
void cover(Shape& shape, const AcGePoint3d& p) {
  shape.low = AcGePoint3d(std::min(shape.low.x, p.x), std::min(shape.low.y, p.y), std::min(shape.low.z, p.z));
  shape.high = AcGePoint3d(std::max(shape.high.x, p.x), std::max(shape.high.y, p.y), std::max(shape.high.z, p.z));
}

// Grows the shape's box over its paths. An arc counts as its whole ellipse whatever its sweep, so
// the box may be larger than what is drawn but does not cut any of it off.
void coverPaths(Shape& shape) {
  for (const Path& path : shape.paths) {
    cover(shape, path.from);
    for (const Piece& piece : path.pieces) {
      if (!piece.arc) {
        cover(shape, piece.to);
        continue;
      }
      // On each axis, u cos t + v sin t swings at most hypot(u, v) to either side of the centre.
      // With u = (3, 4, 0) and v = (-4, 3, 0), a circle of radius 5, the reach is (5, 5, 0).
      const AcGeVector3d reach(std::hypot(piece.u.x, piece.v.x), std::hypot(piece.u.y, piece.v.y),
                               std::hypot(piece.u.z, piece.v.z));
      cover(shape, piece.to - reach);
      cover(shape, piece.to + reach);
    }
  }
}

// Starts a shape with an inverted box, low at plus infinity and high at minus infinity. A shape
// that is never covered, such as an insert, keeps it that way, so code reading the box must allow
// for low above high.
Shape newShape(Shape::Kind kind, const ColourRule& colour) {
  Shape shape;
  shape.kind = kind;
  shape.colour = colour;
  const double inf = std::numeric_limits<double>::infinity();
  shape.low = AcGePoint3d(inf, inf, inf);
  shape.high = AcGePoint3d(-inf, -inf, -inf);
  return shape;
}

// In an arc piece `to` holds the centre, not the end point as in a line piece. The arc runs
// through centre + u cos t + v sin t for t from start to start + sweep, both in radians; a
// negative sweep runs backwards.
Piece arcPiece(const AcGePoint3d& centre, const AcGeVector3d& u, const AcGeVector3d& v, double start, double sweep) {
  Piece piece;
  piece.arc = true;
  piece.to = centre;
  piece.u = u;
  piece.v = v;
  piece.start = start;
  piece.sweep = sweep;
  return piece;
}

Piece linePiece(const AcGePoint3d& to) {
  Piece piece;
  piece.to = to;
  return piece;
}

// The segment from a to b (OCS) with a bulge: straight, or the arc whose sweep is four times the bulge's
// arctangent (counter-clockwise for a positive bulge).
Piece bulgePiece(const Ocs& ocs, double elevation, const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
  const double chord = a.distanceTo(b);
  // The lines below divide by the chord and by the bulge, so a bulge or a chord of practically
  // nothing must leave here as a straight piece.
  if (std::fabs(bulge) < 1e-12 || chord < 1e-300) return linePiece(ocs.toWorld(b.x, b.y, elevation));
  const double sweep = 4.0 * std::atan(bulge);
  const double dx = (b.x - a.x) / chord, dy = (b.y - a.y) / chord;
  // The centre lies on the chord's perpendicular, to the left of a-to-b when the offset is
  // positive. For a = (0, 0), b = (2, 0) and bulge 0.5 the offset is 0.75, the centre (1, 0.75)
  // and the radius 1.25. With bulge 1 the offset is 0 and the arc a half circle; beyond 1 the
  // centre changes sides.
  const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);  // from the chord's middle to the centre
  const double cx = (a.x + b.x) / 2 - dy * offset, cy = (a.y + b.y) / 2 + dx * offset;
  const double radius = std::hypot(a.x - cx, a.y - cy);
  return arcPiece(ocs.toWorld(cx, cy, elevation), ocs.x * radius, ocs.y * radius, std::atan2(a.y - cy, a.x - cx),
                  sweep);
}

// Builds a path from OCS points, where bulges[i] belongs to the segment leaving points[i]. Points
// without a bulge of their own start a straight segment, and no points give a path without pieces.
Path bulgedPath(const Ocs& ocs, double elevation, const std::vector<AcGePoint2d>& points,
                const std::vector<double>& bulges, bool closed) {
  Path path;
  if (points.empty()) return path;
  path.from = ocs.toWorld(points[0].x, points[0].y, elevation);
  // A closed outline gets a real last segment back to the first point, because that segment can
  // have a bulge too: four points make four segments closed and three open. The empty case has to
  // be gone by now, or size() - 1 would wrap around.
  const size_t segments = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const double bulge = i < bulges.size() ? bulges[i] : 0.0;
    path.pieces.push_back(bulgePiece(ocs, elevation, points[i], points[(i + 1) % points.size()], bulge));
  }
  return path;
}

void describePolyline(const AcDbPolyline& pline, const ColourRule& colour, std::vector<Shape>& out) {
  const unsigned count = pline.numVerts();
  if (count == 0) return;
  std::vector<AcGePoint2d> points(count);
  std::vector<double> bulges(count, 0.0);
  for (unsigned i = 0; i < count; ++i) {
    pline.getPointAt(i, points[i]);
    pline.getBulgeAt(i, bulges[i]);
  }
  Shape shape = newShape(Shape::kPath, colour);
  // The vertices are flat OCS points; the normal and the elevation place them in the world.
  shape.paths.push_back(bulgedPath(Ocs(pline.normal()), pline.elevation(), points, bulges, pline.isClosed()));
  coverPaths(shape);
  out.push_back(std::move(shape));
}

// The polyline's vertex entities in order, each opened for read.
template <class Visit>
void forEachVertex(const AcDbPolylineBase& pline, Visit visit) {
  // The vertices are separate database objects. One that cannot be opened is passed over, so its
  // neighbours end up joined directly. The visitor must copy what it needs, as the vertex is
  // closed right after the call.
  for (const AcDbObjectId& id : PfDbAccess::vertexIds(&pline)) {
    AcDbEntity* vertex = nullptr;
    if (acdbOpenObject(vertex, id, AcDb::kForRead) != Acad::eOk) continue;
    visit(*vertex);
    vertex->close();
  }
}

void describe2dPolyline(const AcDb2dPolyline& pline, const ColourRule& colour, std::vector<Shape>& out) {
  std::vector<AcGePoint2d> points;
  std::vector<double> bulges;
  forEachVertex(pline, [&](const AcDbEntity& entity) {
    const auto* vertex = AcDb2dVertex::cast(&entity);
    if (vertex == nullptr || vertex->vertexType() == AcDb::k2dSplineCtlVertex) return;  // the frame, not the curve
    // Both lists grow together, so each bulge stays with its own vertex when others are skipped.
    // Only x and y are taken; the height comes from the polyline's elevation.
    points.emplace_back(vertex->position().x, vertex->position().y);
    bulges.push_back(vertex->bulge());
  });
  if (points.empty()) return;
  Shape shape = newShape(Shape::kPath, colour);
  shape.paths.push_back(bulgedPath(Ocs(pline.normal()), pline.elevation(), points, bulges, pline.isClosed()));
  coverPaths(shape);
  out.push_back(std::move(shape));
}

// The vertices here are world points, so no OCS is involved, and the segments between them are
// straight.
void describe3dPolyline(const AcDb3dPolyline& pline, const ColourRule& colour, std::vector<Shape>& out) {
  Path path;
  bool first = true;
  forEachVertex(pline, [&](const AcDbEntity& entity) {
    const auto* vertex = AcDb3dPolylineVertex::cast(&entity);
    if (vertex == nullptr || vertex->vertexType() == AcDb::k3dControlVertex) return;
    if (first)
      path.from = vertex->position();
    else
      path.pieces.push_back(linePiece(vertex->position()));
    first = false;
  });
  // `first` is still set when no vertex was usable, and then there is nothing to draw.
  if (first) return;
  // No piece back to the start is added, unlike in bulgedPath: the closing segment is straight, so
  // the flag is enough to describe it.
  path.closed = pline.isClosed();
  Shape shape = newShape(Shape::kPath, colour);
  shape.paths.push_back(std::move(path));
  coverPaths(shape);
  out.push_back(std::move(shape));
}

// A curve of another kind: points along its parameter, a bounded number whatever the parameter's range.
void describeOtherCurve(const AcDbCurve& curve, const ColourRule& colour, std::vector<Shape>& out) {
  double start = 0.0, end = 0.0;
  // The negated comparison also turns away a NaN, and the finite test turns away curves without an
  // end, whose samples could not be spread over the range.
  if (curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk || !(end >= start) ||
      !std::isfinite(end - start))
    return;
  Path path;
  bool first = true;
  // Both ends are sampled, which makes 257 points; a range from 0 to 512 is sampled every 2 units
  // of the parameter. A sample that fails is left out and its neighbours are joined.
  for (int i = 0; i <= kOtherCurveSamples; ++i) {
    AcGePoint3d p;
    if (curve.getPointAtParam(start + (end - start) * i / kOtherCurveSamples, p) != Acad::eOk) continue;
    if (first)
      path.from = p;
    else
      path.pieces.push_back(linePiece(p));
    first = false;
  }
  if (first) return;
  Shape shape = newShape(Shape::kPath, colour);
  shape.paths.push_back(std::move(path));
  coverPaths(shape);
  out.push_back(std::move(shape));
}

void describeCurve(const AcDbCurve& curve, const ColourRule& colour, std::vector<Shape>& out) {
  if (const auto* line = AcDbLine::cast(&curve)) {
    Shape shape = newShape(Shape::kPath, colour);
    Path path;
    path.from = line->startPoint();
    path.pieces.push_back(linePiece(line->endPoint()));
    shape.paths.push_back(std::move(path));
    coverPaths(shape);
    out.push_back(std::move(shape));
  } else if (const auto* pline = AcDbPolyline::cast(&curve)) {
    describePolyline(*pline, colour, out);
  } else if (AcDbCircle::cast(&curve) != nullptr || AcDbArc::cast(&curve) != nullptr ||
             AcDbEllipse::cast(&curve) != nullptr) {
    // Circles, arcs and ellipses all reduce to a centre, two axis vectors and a range of the
    // parameter. For circles and arcs the axes are the OCS axes scaled by the radius, so the angle
    // counts from the OCS x axis.
    AcGePoint3d centre;
    AcGeVector3d u, v;
    if (const auto* circle = AcDbCircle::cast(&curve)) {
      const Ocs ocs(circle->normal());
      centre = circle->center(), u = ocs.x * circle->radius(), v = ocs.y * circle->radius();
    } else if (const auto* arc = AcDbArc::cast(&curve)) {
      const Ocs ocs(arc->normal());
      centre = arc->center(), u = ocs.x * arc->radius(), v = ocs.y * arc->radius();
    } else {
      const auto* ellipse = AcDbEllipse::cast(&curve);
      centre = ellipse->center(), u = ellipse->majorAxis(), v = ellipse->minorAxis();
    }
    double start = 0.0, end = 0.0;
    curve.getStartParam(start);
    curve.getEndParam(end);
    double sweep = end - start;
    // An end at or before the start means the range runs through zero, so a full turn is added:
    // from 5.5 to 0.5 the sweep is -5 + 6.283 = 1.283. Equal ends thus give a full turn, and the
    // next line keeps the sweep from exceeding one.
    if (!(sweep > 1e-12)) sweep += 2 * M_PI;
    sweep = std::min(sweep, 2 * M_PI);
    Shape shape = newShape(Shape::kPath, colour);
    Path path;
    // The path must begin where its arc piece begins, so the same axes and start parameter are
    // used.
    path.from = centre + u * std::cos(start) + v * std::sin(start);
    path.pieces.push_back(arcPiece(centre, u, v, start, sweep));
    shape.paths.push_back(std::move(path));
    coverPaths(shape);
    out.push_back(std::move(shape));
  } else if (const auto* spline = AcDbSpline::cast(&curve)) {
    if (spline->isNull()) return;
    Shape shape = newShape(Shape::kCurve, colour);
    // The shape holds its own curve object, so it stays usable after the entity is closed.
    shape.curve = std::make_shared<AcGeNurbCurve3d>(PfDbAccess::curve(spline));
    // With positive weights a NURBS curve stays within the hull of its control points, so their
    // box encloses it without evaluating the curve.
    for (int i = 0; i < shape.curve->numControlPoints(); ++i) cover(shape, shape.curve->controlPointAt(i));
    out.push_back(std::move(shape));
  } else if (const auto* pline2d = AcDb2dPolyline::cast(&curve)) {
    describe2dPolyline(*pline2d, colour, out);
  } else if (const auto* pline3d = AcDb3dPolyline::cast(&curve)) {
    describe3dPolyline(*pline3d, colour, out);
  } else {
    describeOtherCurve(curve, colour, out);
  }
}

// `position` is the left end of the baseline. `along` gives only a direction and may have any
// length, while the length of `up` is the text height.
void describeText(const std::string& string, const AcGePoint3d& position, const AcGeVector3d& along,
                  const AcGeVector3d& up, const ColourRule& colour, std::vector<Shape>& out) {
  if (string.empty() || up.isZeroLength() || along.isZeroLength()) return;
  Shape shape = newShape(Shape::kText, colour);
  shape.text.text = string;
  shape.text.position = position;
  shape.text.along = along.normal();
  shape.text.up = up;
  // As AcDbText estimates its extents: a character cell of the height (a byte of GBK: 0.8 of it) per byte, and
  // the descenders below the baseline.
  const AcGeVector3d width = shape.text.along * (up.length() * 0.8 * double(string.size()));
  // All four corners are covered because the text may be turned. Four bytes at height 10 make a
  // box 32 long, from 3 below the baseline to 12 above it.
  for (const AcGePoint3d& corner :
       {position - up * 0.3, position - up * 0.3 + width, position + up * 1.2, position + up * 1.2 + width})
    cover(shape, corner);
  out.push_back(std::move(shape));
}

void describeHatch(const AcDbHatch& hatch, const ColourRule& colour, std::vector<Shape>& out) {
  const Ocs ocs(hatch.normal());
  const double elevation = hatch.elevation();
  // A solid hatch becomes one fill holding all its loops. For a pattern this shape only collects
  // the paths, which are handed out one by one further down.
  Shape shape = newShape(hatch.isSolidFill() ? Shape::kFill : Shape::kPath, colour);
  for (const AcDbHatch::Loop& loop : PfDbAccess::loops(&hatch)) {
    // A loop is given either by vertices with bulges or by a list of edges; one with neither adds
    // no path.
    if (!loop.vertices.empty()) {
      shape.paths.push_back(bulgedPath(ocs, elevation, loop.vertices, loop.bulges, true));
    } else if (!loop.edges.empty()) {
      Path path;
      // Only the first edge's start is stored. Each later edge is taken to begin where the one
      // before it ended.
      path.from = ocs.toWorld(loop.edges.front().start.x, loop.edges.front().start.y, elevation);
      for (const AcDbHatch::Edge& edge : loop.edges) {
        if (!edge.isArc()) {
          path.pieces.push_back(linePiece(ocs.toWorld(edge.end.x, edge.end.y, elevation)));
          continue;
        }
        // The arc's start angle comes from its start point: a centre at (0, 0) and a start at (0,
        // 2) give a quarter turn. The direction is in the sign of the edge's sweep.
        const double start = std::atan2(edge.start.y - edge.center.y, edge.start.x - edge.center.x);
        path.pieces.push_back(arcPiece(ocs.toWorld(edge.center.x, edge.center.y, elevation), ocs.x * edge.radius,
                                       ocs.y * edge.radius, start, edge.sweep));
      }
      path.closed = true;
      shape.paths.push_back(std::move(path));
    }
  }
  if (shape.paths.empty()) return;
  if (shape.kind == Shape::kPath) {  // a pattern: its boundaries, one path each
    // The paths are moved out of `shape`, which is why this branch returns instead of going on to
    // use it.
    for (Path& path : shape.paths) {
      Shape boundary = newShape(Shape::kPath, colour);
      boundary.paths.push_back(std::move(path));
      coverPaths(boundary);
      out.push_back(std::move(boundary));
    }
    return;
  }
  coverPaths(shape);
  out.push_back(std::move(shape));
}

// The insert names its block by id and does not copy its contents, so many inserts can share the
// one list blockShapes keeps. The shape's box is not covered here and stays inverted.
void describeReference(const AcDbBlockReference& ref, const ColourRule& colour, std::vector<Shape>& out) {
  auto insert = std::make_shared<Insert>();
  insert->block = ref.blockTableRecord();
  insert->transform = ref.blockTransform();
  insert->attributes = PfDbAccess::attributes(&ref);  // they stand where the insert put them
  Shape shape = newShape(Shape::kInsert, colour);
  shape.insert = std::move(insert);
  out.push_back(std::move(shape));
}

// The style a dimension is drawn with: its own, else the drawing's current one, else the host's defaults.
struct DimensionStyle {
  // Lengths already multiplied by the style's overall scale. A tick above zero takes the place of
  // the arrowheads.
  double arrow, extensionOffset, extensionBeyond, text, tick, gap;
  int decimals;
};

DimensionStyle dimensionStyleOf(const AcDbDimension& dimension) {
  // Made on the first call and kept for as long as the process runs, so the reference taken from
  // it below stays valid.
  static const AcDbDimStyleTableRecord* const defaults = new AcDbDimStyleTableRecord;
  AcDbObjectId id = dimension.dimensionStyle();
  if (id.isNull() && dimension.database() != nullptr) id = dimension.database()->dimstyle();
  AcDbDimStyleTableRecord* record = nullptr;
  const bool opened = !id.isNull() && acdbOpenObject(record, id, AcDb::kForRead) == Acad::eOk;
  const AcDbDimStyleTableRecord& style = opened ? *record : *defaults;
  // A scale of zero or less counts as 1. With an arrow size of 2.5 and a scale of 2 the arrow is 5
  // long.
  const double scale = style.dimscale() > 0.0 ? style.dimscale() : 1.0;
  // The values must follow the order of the struct's members. They are copied out before the
  // record is closed, because `style` refers into it.
  const DimensionStyle values{style.dimasz() * scale, style.dimexo() * scale, style.dimexe() * scale,
                              style.dimtxt() * scale, style.dimtsz() * scale, style.dimgap() * scale,
                              style.dimdec()};
  if (opened) record->close();
  return values;
}

// The text a dimension shows: the measurement at the style's precision, or the override ("<>" stands for the
// measurement; a single blank shows none).
std::string dimensionText(const AcDbDimension& dimension, double measurement, int decimals) {
  char number[64];
  std::snprintf(number, sizeof number, "%.*f", decimals, measurement);
  // The returned string belongs to the caller, so it is copied and then released with delete[].
  char* own = dimension.dimensionText();
  std::string text = own != nullptr ? own : "";
  delete[] own;
  if (text.empty()) return number;
  if (text == " ") return "";
  // Only the first "<>" is replaced: "<> mm" with a measurement of 12.5 at one decimal gives "12.5
  // mm".
  const size_t at = text.find("<>");
  if (at != std::string::npos) text.replace(at, 2, number);
  return text;
}

void addLine(const AcGePoint3d& from, const AcGePoint3d& to, const ColourRule& colour, std::vector<Shape>& out) {
  Shape shape = newShape(Shape::kPath, colour);
  Path path;
  path.from = from;
  path.pieces.push_back(linePiece(to));
  shape.paths.push_back(std::move(path));
  coverPaths(shape);
  out.push_back(std::move(shape));
}

// The end of a dimension line at tip, the line running on towards inward: a closed filled arrowhead, or an
// oblique tick when the style asks for ticks. side is square to the line; both ticks slant the same way, along
// side plus the line's direction from its first end (`along`).
void addDimensionEnd(const AcGePoint3d& tip, const AcGeVector3d& inward, const AcGeVector3d& side,
                     const AcGeVector3d& along, const DimensionStyle& style, const ColourRule& colour,
                     std::vector<Shape>& out) {
  if (style.tick > 0.0) {
    // The two unit vectors add up to a 45 degree slant. A tick size of 2 on a horizontal line runs
    // from (-1, -1) to (1, 1) around the tip.
    const AcGeVector3d slant = along + side;
    addLine(tip - slant * (style.tick / 2), tip + slant * (style.tick / 2), colour, out);
    return;
  }
  if (!(style.arrow > 0.0)) return;
  Shape shape = newShape(Shape::kFill, colour);
  Path path;
  path.from = tip;
  // The head is as long as the arrow size and a third as wide: size 3 puts its back corners 3
  // inward and 0.5 to each side.
  const AcGePoint3d tail = tip + inward * style.arrow;
  path.pieces.push_back(linePiece(tail + side * (style.arrow / 6)));
  path.pieces.push_back(linePiece(tail - side * (style.arrow / 6)));
  path.closed = true;
  shape.paths.push_back(std::move(path));
  coverPaths(shape);
  out.push_back(std::move(shape));
}

// An extension line from the measured point towards the dimension line's foot, off the point by the style's
// offset and on past the foot by its extension.
void addExtensionLine(const AcGePoint3d& point, const AcGePoint3d& foot, const DimensionStyle& style,
                      const ColourRule& colour, std::vector<Shape>& out) {
  const AcGeVector3d reach = foot - point;
  // A point closer to the line than the offset gets no extension line. The test also catches a
  // point lying on its foot, where there would be no direction to normalise.
  if (reach.length() <= style.extensionOffset) return;
  const AcGeVector3d unit = reach.normal();
  addLine(point + unit * style.extensionOffset, foot + unit * style.extensionBeyond, colour, out);
}

// A linear dimension drawn from its points: the extension lines, the dimension line through dimLine along
// `along` with its ends, and the text above the line's middle (or where the user put it), reading from the left.
void describeLinearDimension(const AcDbDimension& dimension, const AcGePoint3d& first, const AcGePoint3d& second,
                             const AcGePoint3d& dimLine, AcGeVector3d along, const ColourRule& colour,
                             std::vector<Shape>& out) {
  const DimensionStyle style = dimensionStyleOf(dimension);
  // Each measured point is projected onto the dimension line; this needs `along` to be a unit
  // vector. For a point at (0, 0), a line through (5, 4) and `along` (1, 0) the dot product is -5
  // and the foot (0, 4).
  const AcGePoint3d foot1 = dimLine + along * (first - dimLine).dotProduct(along);
  const AcGePoint3d foot2 = dimLine + along * (second - dimLine).dotProduct(along);
  addExtensionLine(first, foot1, style, colour, out);
  addExtensionLine(second, foot2, style, colour, out);
  addLine(foot1, foot2, colour, out);
  const AcGeVector3d normal = dimension.normal().normal();
  // The distance is taken between the feet, not the points: (0, 0) and (3, 4) measured along x
  // give 3.
  const double measurement = foot1.distanceTo(foot2);
  // With both feet in one place the line has no direction, so the ends are left out; the text is
  // still written.
  if (measurement > 0.0) {
    const AcGeVector3d inward = (foot2 - foot1) / measurement;
    const AcGeVector3d side = normal.crossProduct(inward);
    addDimensionEnd(foot1, inward, side, inward, style, colour, out);
    // The second arrowhead points the other way, hence -inward, but the last direction stays the
    // same so that both ticks slant alike.
    addDimensionEnd(foot2, -inward, side, inward, style, colour, out);
  }
  const std::string text = dimensionText(dimension, measurement, style.decimals);
  if (text.empty() || !(style.text > 0.0)) return;
  // Text that would run to the left, or straight down, is turned round. The tolerance lets an x
  // that is only rounding noise count as vertical. This must come before `up` and `halfWidth`,
  // which are built from `along`.
  if (along.x < -1e-9 || (std::fabs(along.x) <= 1e-9 && along.y < 0.0)) along = -along;
  const AcGeVector3d up = normal.crossProduct(along) * style.text;
  // Centred by the width of the font's digits, about half the height each.
  const AcGeVector3d halfWidth = along * (style.text * 0.55 * double(text.size()) / 2);
  // This is the middle of the text, not its baseline. By default it stands the gap and half a text
  // height above the line: height 2.5 and gap 0.625 put it 1.875 above. A position set by the user
  // is taken as the middle too.
  const AcGePoint3d middle = dimension.isUsingDefaultTextPosition()
                                 ? foot1 + (foot2 - foot1) / 2 + up.normal() * style.gap + up / 2
                                 : dimension.textPosition();
  // describeText wants the left end of the baseline, so half the width and half the height are
  // taken off the middle.
  describeText(text, middle - halfWidth - up / 2, along, up, colour, out);
}

void describeDimension(const AcDbDimension& dimension, const ColourRule& colour, std::vector<Shape>& out) {
  const AcGeVector3d normal = dimension.normal();
  if (const auto* rotated = AcDbRotatedDimension::cast(&dimension)) {
    // A rotated dimension measures along its own fixed angle, whereas an aligned one below follows
    // its two points, falling back to the OCS x axis when they coincide. Other kinds of dimension
    // add no shapes here.
    describeLinearDimension(dimension, rotated->xLine1Point(), rotated->xLine2Point(), rotated->dimLinePoint(),
                            pfOcsDirection(normal, rotated->rotation()), colour, out);
  } else if (const auto* aligned = AcDbAlignedDimension::cast(&dimension)) {
    const AcGeVector3d span = aligned->xLine2Point() - aligned->xLine1Point();
    describeLinearDimension(dimension, aligned->xLine1Point(), aligned->xLine2Point(), aligned->dimLinePoint(),
                            span.isZeroLength() ? pfOcsDirection(normal, 0.0) : span.normal(), colour, out);
  }
}

}  // namespace

// Appends the shapes of one open entity to `out`, leaving what is already there. An entity that is
// hidden or of a kind not handled below adds nothing.
void describeEntity(const AcDbEntity& entity, bool inBlock, std::vector<Shape>& out) {
  if (entity.visibility() == AcDb::kInvisible) return;
  // Inside a block, attribute definitions only give the inserts their attributes; invisible ones never show.
  const auto* definition = AcDbAttributeDefinition::cast(&entity);
  const auto* attribute = AcDbAttribute::cast(&entity);
  // Attributes and their definitions are texts as well, so those that must not show have to be
  // stopped before the text branch accepts them.
  if ((definition != nullptr && (inBlock || definition->isInvisible())) ||
      (attribute != nullptr && attribute->isInvisible()))
    return;
  const ColourRule colour = colourRule(entity);
  if (const auto* ref = AcDbBlockReference::cast(&entity)) {
    describeReference(*ref, colour, out);
  } else if (const auto* text = AcDbText::cast(&entity)) {
    // `up` is square to the text in its own plane, with the height as its length: normal +Z,
    // rotation 0 and height 3 give (0, 3, 0).
    const AcGeVector3d along = pfOcsDirection(text->normal(), text->rotation());
    const AcGeVector3d up = text->normal().normal().crossProduct(along) * text->height();
    describeText(text->textStringConst(), PfDbAccess::laidOutPosition(text), along, up, colour, out);
  } else if (const auto* mtext = AcDbMText::cast(&entity)) {
    char* contents = mtext->contents();
    std::string string = contents != nullptr ? contents : "";
    delete[] contents;
    // The first line, below the insertion point, stands for the paragraph.
    const size_t cut = string.find("\\P");
    // "\P" is the paragraph break in MText contents, so "Width\PDepth" is shown as "Width".
    if (cut != std::string::npos) string.resize(cut);
    AcGeVector3d along = mtext->direction();
    // Without a direction of its own the text runs along the OCS x axis.
    if (along.isZeroLength()) along = pfOcsDirection(mtext->normal(), 0.0);
    const AcGeVector3d up = mtext->normal().normal().crossProduct(along.normal()) * mtext->textHeight();
    describeText(string, mtext->location() - up, along, up, colour, out);
  } else if (const auto* curve = AcDbCurve::cast(&entity)) {
    describeCurve(*curve, colour, out);
  } else if (const auto* solid = AcDbSolid::cast(&entity)) {
    // Filled, its corners in the order 1, 2, 4, 3.
    Shape shape = newShape(Shape::kFill, colour);
    Path path;
    bool first = true;
    // A solid stores its corners in a zigzag. Taken as 0, 1, 2, 3 the outline would cross itself
    // like a bow tie; swapping the last two goes round the edge.
    for (Adesk::UInt16 index : {0, 1, 3, 2}) {
      AcGePoint3d p;
      // A corner that cannot be read drops the whole solid, as nothing has been added to `out`
      // yet.
      if (solid->getPointAt(index, p) != Acad::eOk) return;
      if (first)
        path.from = p;
      else
        path.pieces.push_back(linePiece(p));
      first = false;
    }
    path.closed = true;
    shape.paths.push_back(std::move(path));
    coverPaths(shape);
    out.push_back(std::move(shape));
  } else if (const auto* hatch = AcDbHatch::cast(&entity)) {
    describeHatch(*hatch, colour, out);
  } else if (const auto* point = AcDbPoint::cast(&entity)) {
    Shape shape = newShape(Shape::kPoint, colour);
    shape.point = point->position();
    cover(shape, shape.point);
    out.push_back(std::move(shape));
  } else if (const auto* dimension = AcDbDimension::cast(&entity)) {
    // A dimension with a block of its own is shown through that block, like an insert; only one
    // without is drawn from its points.
    if (dimension->dimBlockId().isNull()) {
      describeDimension(*dimension, colour, out);
      return;
    }
    auto insert = std::make_shared<Insert>();
    insert->block = dimension->dimBlockId();
    Shape shape = newShape(Shape::kInsert, colour);
    shape.insert = std::move(insert);
    out.push_back(std::move(shape));
  }
}

// Returns the shapes of a block's entities, described on the first call and then kept with the
// block; null when the block cannot be opened. The pointer is shared, so a caller's list outlives
// a change of the slot.
std::shared_ptr<const BlockShapes> blockShapes(const AcDbObjectId& blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return nullptr;
  std::shared_ptr<void>& slot = PfDbAccess::paintCache(block);
  if (slot) {
    // The slot is untyped and the cast checks nothing, so only a BlockShapes may ever be stored
    // there.
    auto kept = std::static_pointer_cast<const BlockShapes>(slot);
    block->close();
    return kept;
  }
  auto shapes = std::make_shared<BlockShapes>();
  bool complete = true;
  for (const AcDbObjectId& id : PfDbAccess::entities(block)) {
    AcDbEntity* entity = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(entity, id, AcDb::kForRead);
    // An erased entity is simply not part of the picture, so it does not keep the list from being
    // stored.
    if (es == Acad::eWasErased) continue;
    if (es != Acad::eOk) {  // open for write elsewhere: painted as it is now, described again next time
      complete = false;
      continue;
    }
    ShapeRecorder recorder(shapes->shapes, 0.0, true);
    // The entity draws itself into the recorder, which was given the new list to fill.
    entity->worldDraw(&recorder);
    entity->close();
  }
  // Describing opened nothing for write, so the slot is still the block's own.
  if (complete) PfDbAccess::paintCache(block) = shapes;
  // The block stays open until here because the slot is part of it. A list with entities missing
  // is still returned, just not kept.
  block->close();
  return shapes;
}

}  // namespace pfview
