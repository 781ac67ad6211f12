// worldDraw of the host's own entities and blocks: the entity's description (viewshapes.h) handed to the graphics
// interface as primitives. Circular arcs stay arcs; elliptic arcs and splines become polylines within the
// deviation the AcGiWorldDraw asks for.
#include <algorithm>
#include <cmath>
#include <vector>

#include "acgi.h"
#include "db/ocs.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "viewshapes.h"

namespace pfview {

namespace {

const int kMaxCurvePoints = 2048;        // points of one elliptic arc or spline, whatever the deviation asked
const int kMaxBlockDepth = 16;           // a block that inserts itself ends here
const double kRelativeDeviation = 1e-3;  // of a curve's size, when the AcGiWorldDraw names no deviation

class Emitter {
 public:
  explicit Emitter(AcGiWorldDraw& mode) : mMode(mode), mGeometry(mode.geometry()), mTraits(mode.subEntityTraits()) {}

  void shape(const Shape& shape) {
    useColour(shape.colour);
    switch (shape.kind) {
      case Shape::kPath:
      case Shape::kPoint:
        if (shape.kind == Shape::kPoint) {
          const AcGePoint3d twice[2] = {shape.point, shape.point};
          mGeometry.polyline(2, twice);
        }
        for (const Path& path : shape.paths) this->path(path);
        break;
      case Shape::kCurve:
        curve(*shape.curve);
        break;
      case Shape::kFill:
        fill(shape);
        break;
      case Shape::kText:
        text(shape.text);
        break;
      case Shape::kInsert:
        insert(*shape.insert);
        break;
    }
  }

 private:
  void useColour(const ColourRule& rule) {
    mTraits.setLayer(rule.layer);
    switch (rule.kind) {
      case ColourRule::kByBlock:
        mTraits.setColor(AcCmEntityColor::kACIbyBlock);
        break;
      case ColourRule::kByLayer:
        mTraits.setColor(AcCmEntityColor::kACIbyLayer);
        break;
      case ColourRule::kOwn:
        if (rule.index != 0)
          mTraits.setColor(rule.index);
        else
          mTraits.setTrueColor(AcCmEntityColor(GetRValue(rule.own), GetGValue(rule.own), GetBValue(rule.own)));
        break;
    }
  }

  double tolerance(const AcGePoint3d& near, double size) const {
    const double asked = mMode.deviation(kAcGiMaxDevForCurve, near);
    return asked > 0.0 && std::isfinite(asked) ? asked : std::max(size * kRelativeDeviation, 1e-12);
  }

  static bool isCircular(const Piece& piece) {
    const double ru = piece.u.length(), rv = piece.v.length();
    return ru > 0.0 && std::fabs(ru - rv) <= 1e-9 * ru && std::fabs(piece.u.dotProduct(piece.v)) <= 1e-9 * ru * rv;
  }

  static AcGePoint3d arcPoint(const Piece& piece, double t) {
    return piece.to + piece.u * std::cos(t) + piece.v * std::sin(t);
  }

  // Points of an elliptic arc after its start, appended to the run.
  void sampleArc(const Piece& piece, std::vector<AcGePoint3d>& run) const {
    const double radius = std::max(piece.u.length(), piece.v.length());
    const double dev = tolerance(piece.to, radius);
    int steps = 1;
    if (radius > dev) steps = int(std::ceil(std::fabs(piece.sweep) / (2 * std::acos(1 - dev / radius))));
    steps = std::clamp(steps, 1, kMaxCurvePoints);
    for (int k = 1; k <= steps; ++k) run.push_back(arcPoint(piece, piece.start + piece.sweep * k / steps));
  }

  void flush(std::vector<AcGePoint3d>& run) {
    if (!run.empty()) mGeometry.polyline(Adesk::UInt32(run.size()), run.data());
  }

  void circularArc(const Piece& piece) {
    AcGeVector3d normal = piece.u.crossProduct(piece.v).normal();
    double sweep = piece.sweep;
    if (sweep < 0) normal = -normal, sweep = -sweep;
    const double radius = piece.u.length();
    if (sweep >= 2 * kPfPi - 1e-12) {
      mGeometry.circle(piece.to, radius, normal);
      return;
    }
    const AcGeVector3d startVector = arcPoint(piece, piece.start) - piece.to;
    mGeometry.circularArc(piece.to, radius, normal, startVector.normal(), sweep);
  }

  // Straight pieces as polylines, circular arcs as arcs, elliptic ones as points of the polyline.
  void path(const Path& path) {
    std::vector<AcGePoint3d> run{path.from};
    for (const Piece& piece : path.pieces) {
      if (!piece.arc) {
        run.push_back(piece.to);
      } else if (isCircular(piece)) {
        if (run.size() > 1) flush(run);
        circularArc(piece);
        run.assign(1, arcPoint(piece, piece.start + piece.sweep));
      } else {
        sampleArc(piece, run);
      }
    }
    if (path.closed) run.push_back(path.from);
    if (run.size() > 1 || path.pieces.empty()) flush(run);
  }

  void loopPoints(const Path& path, std::vector<AcGePoint3d>& points) const {
    points.push_back(path.from);
    for (const Piece& piece : path.pieces) {
      if (piece.arc)
        sampleArc(piece, points);
      else
        points.push_back(piece.to);
    }
    if (points.size() > 1 && points.back().isEqualTo(points.front())) points.pop_back();
  }

  // The loops as one shell, the first a face and the others holes in it (even-odd, as the view fills them).
  void fill(const Shape& shape) {
    std::vector<AcGePoint3d> points;
    std::vector<Adesk::Int32> faces;
    for (const Path& loop : shape.paths) {
      const size_t first = points.size();
      loopPoints(loop, points);
      const Adesk::Int32 count = Adesk::Int32(points.size() - first);
      faces.push_back(faces.empty() ? count : -count);
      for (Adesk::Int32 i = 0; i < count; ++i) faces.push_back(Adesk::Int32(first) + i);
    }
    if (points.empty()) return;
    const AcGiFillType before = mTraits.fillType();
    mTraits.setFillType(kAcGiFillAlways);
    mGeometry.shell(Adesk::UInt32(points.size()), points.data(), Adesk::UInt32(faces.size()), faces.data());
    mTraits.setFillType(before);
  }

  void refine(const AcGeNurbCurve3d& curve, double ta, const AcGePoint3d& a, double tb, const AcGePoint3d& b,
              double dev, int depth, std::vector<AcGePoint3d>& out, int& budget) const {
    if (budget > 0 && depth < 16) {
      const double tm = (ta + tb) / 2;
      const AcGePoint3d m = curve.evalPoint(tm);
      --budget;
      const AcGeVector3d chord = b - a;
      const double off =
          chord.length() > 1e-300 ? (m - a).crossProduct(chord).length() / chord.length() : m.distanceTo(a);
      if (off > dev) {
        refine(curve, ta, a, tm, m, dev, depth + 1, out, budget);
        refine(curve, tm, m, tb, b, dev, depth + 1, out, budget);
        return;
      }
    }
    out.push_back(b);
  }

  // Each span between knots cut in four, each piece halved while its middle strays from its chord by more than
  // the deviation, until the budget of points is spent.
  void curve(const AcGeNurbCurve3d& curve) {
    const double t0 = curve.startParam(), t1 = curve.endParam();
    if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 >= t0)) return;
    double size = 0.0;
    for (int i = 1; i < curve.numControlPoints(); ++i)
      size = std::max(size, curve.controlPointAt(i).distanceTo(curve.controlPointAt(0)));
    std::vector<double> breaks{t0};
    const AcGeKnotVector& knots = curve.knots();
    for (int i = 0; i < knots.length(); ++i)
      if (knots[i] > breaks.back() && knots[i] < t1) breaks.push_back(knots[i]);
    breaks.push_back(t1);
    const size_t maxSpans = kMaxCurvePoints / 8;
    if (breaks.size() - 1 > maxSpans) {
      breaks.resize(maxSpans + 1);
      for (size_t i = 0; i <= maxSpans; ++i) breaks[i] = t0 + (t1 - t0) * double(i) / double(maxSpans);
    }
    AcGePoint3d previous = curve.evalPoint(t0);
    const double dev = tolerance(previous, size);
    std::vector<AcGePoint3d> out{previous};
    int budget = kMaxCurvePoints - 1;
    for (size_t i = 0; i + 1 < breaks.size(); ++i)
      for (int q = 1; q <= 4; ++q) {
        const double from = breaks[i] + (breaks[i + 1] - breaks[i]) * (q - 1) / 4;
        const double to = q == 4 ? breaks[i + 1] : breaks[i] + (breaks[i + 1] - breaks[i]) * q / 4;
        const AcGePoint3d end = curve.evalPoint(to);
        --budget;
        refine(curve, from, previous, to, end, dev, 0, out, budget);
        previous = end;
      }
    flush(out);
  }

  void text(const Text& text) {
    const double height = text.up.length();
    const AcGeVector3d normal = text.along.crossProduct(text.up).normal();
    mGeometry.text(text.position, normal, text.along, height, 1.0, 0.0, text.text.c_str());
  }

  // The block under the reference's transform, then the attributes, each in the reference's colour where it
  // goes by block (the traits in force when they are drawn).
  void insert(const Insert& insert) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, insert.block, AcDb::kForRead) == Acad::eOk) {
      mGeometry.pushModelTransform(insert.transform);
      mGeometry.draw(block);
      mGeometry.popModelTransform();
      block->close();
    }
    for (const AcDbObjectId& id : insert.attributes) {
      AcDbEntity* attribute = nullptr;
      if (acdbOpenObject(attribute, id, AcDb::kForRead) != Acad::eOk) continue;
      mGeometry.draw(attribute);
      attribute->close();
    }
  }

  AcGiWorldDraw& mMode;
  AcGiWorldGeometry& mGeometry;
  AcGiSubEntityTraits& mTraits;
};

int& blockDepth() {
  static int depth = 0;
  return depth;
}

// Whether an attribute definition lies in a block, where it only gives the references their attributes.
bool definitionInBlock(const AcDbEntity& entity) {
  if (AcDbAttributeDefinition::cast(&entity) == nullptr || entity.ownerId().isNull()) return false;
  AcDbBlockTableRecord* owner = nullptr;
  if (acdbOpenObject(owner, entity.ownerId(), AcDb::kForRead) != Acad::eOk) return false;
  const bool block = !owner->isLayout();
  owner->close();
  return block;
}

}  // namespace

void drawShapes(const std::vector<Shape>& shapes, AcGiWorldDraw& mode) {
  Emitter emitter(mode);
  for (const Shape& shape : shapes) emitter.shape(shape);
}

}  // namespace pfview

Adesk::Boolean AcDbEntity::worldDraw(AcGiWorldDraw* mode) {
  if (mode == nullptr) return Adesk::kFalse;
  std::vector<pfview::Shape> shapes;
  pfview::describeEntity(*this, pfview::definitionInBlock(*this), shapes);
  pfview::drawShapes(shapes, *mode);
  return Adesk::kTrue;
}

Adesk::Boolean AcDbBlockTableRecord::worldDraw(AcGiWorldDraw* mode) {
  if (mode == nullptr) return Adesk::kFalse;
  int& depth = pfview::blockDepth();
  if (depth >= pfview::kMaxBlockDepth) return Adesk::kTrue;
  ++depth;
  for (const AcDbObjectId& id : pfEntities()) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    entity->worldDraw(mode);
    entity->close();
  }
  --depth;
  return Adesk::kTrue;
}
