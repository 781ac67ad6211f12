// Window, crossing, polygon and fence selections, and point picks, over the spatial index.
#include "selectregion.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "db/objecttable.h"
#include "db/spatialindex.h"
#include "dbcurve.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"

namespace {

PfBox boxOf(const std::vector<AcGePoint3d>& points) {
  PfBox box{1e300, 1e300, -1e300, -1e300};
  for (const AcGePoint3d& p : points)
    box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
  return box;
}

bool entityBox(const AcDbEntity* entity, PfBox& box) {
  AcDbExtents extents;
  if (entity->getGeomExtents(extents) != Acad::eOk || PfDbAccess::isEmpty(extents)) return false;
  box = {extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y};
  return true;
}

std::vector<AcGePoint3d> cornersOf(const PfBox& box) {
  return {AcGePoint3d(box.minX, box.minY, 0), AcGePoint3d(box.maxX, box.minY, 0), AcGePoint3d(box.maxX, box.maxY, 0),
          AcGePoint3d(box.minX, box.maxY, 0)};
}

std::unique_ptr<AcDbPolyline> outline(const std::vector<AcGePoint3d>& points, bool closed) {
  auto line = std::make_unique<AcDbPolyline>();
  for (const AcGePoint3d& p : points) line->addVertexAt(line->numVerts(), AcGePoint2d(p.x, p.y));
  line->setClosed(closed);
  return line;
}

// Even-odd rule on the XY plane.
bool insidePolygon(const AcGePoint3d& p, const std::vector<AcGePoint3d>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const AcGePoint3d& a = polygon[i];
    const AcGePoint3d& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The region's edges: its points (closed unless a fence), and the curve of them, made only for the curves that
// have to be intersected exactly.
class Boundary {
 public:
  Boundary(const std::vector<AcGePoint3d>& points, bool closed) : mPoints(points), mClosed(closed) {}
  const std::vector<AcGePoint3d>& points() const { return mPoints; }
  bool closed() const { return mClosed; }
  const AcDbPolyline& curve() const {
    if (!mCurve) mCurve = outline(mPoints, mClosed);
    return *mCurve;
  }

 private:
  std::vector<AcGePoint3d> mPoints;
  bool mClosed;
  mutable std::unique_ptr<AcDbPolyline> mCurve;
};

// The entity as straight pieces in the XY plane: the outline of a block, text or other non-curve's extents, a
// line, a polyline without arcs in the XY plane; false for any other curve.
bool straightOutline(const AcDbEntity* entity, const PfBox& box, std::vector<AcGePoint3d>& points, bool& closed) {
  points.clear();
  closed = false;
  if (AcDbCurve::cast(entity) == nullptr) {
    points = cornersOf(box);
    closed = true;
    return true;
  }
  if (const AcDbLine* line = AcDbLine::cast(entity)) {
    points = {line->startPoint(), line->endPoint()};
    return true;
  }
  const AcDbPolyline* polyline = AcDbPolyline::cast(entity);
  if (polyline == nullptr || polyline->hasBulges() || !polyline->normal().isParallelTo(AcGeVector3d::kZAxis) ||
      polyline->numVerts() == 0)
    return false;
  points.resize(polyline->numVerts());
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) polyline->getPointAt(i, points[i]);
  closed = polyline->isClosed();
  return true;
}

template <class VISIT>
bool anySegment(const std::vector<AcGePoint3d>& points, bool closed, VISIT visit) {
  if (points.size() == 1) return visit(points[0], points[0]);
  const size_t segments = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i)
    if (visit(points[i], points[(i + 1) % points.size()])) return true;
  return false;
}

// The segment from a to b meets the box (closed): the segment clipped to the box's slabs keeps some length.
bool segmentMeetsBox(const AcGePoint3d& a, const AcGePoint3d& b, const PfBox& box) {
  double t0 = 0.0, t1 = 1.0;
  const double delta[2] = {b.x - a.x, b.y - a.y};
  const double start[2] = {a.x, a.y};
  const double low[2] = {box.minX, box.minY};
  const double high[2] = {box.maxX, box.maxY};
  for (int axis = 0; axis < 2; ++axis) {
    if (delta[axis] == 0.0) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
      continue;
    }
    double tLow = (low[axis] - start[axis]) / delta[axis];
    double tHigh = (high[axis] - start[axis]) / delta[axis];
    if (tLow > tHigh) std::swap(tLow, tHigh);
    t0 = std::max(t0, tLow);
    t1 = std::min(t1, tHigh);
    if (t0 > t1) return false;
  }
  return true;
}

double turn(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool withinSpan(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// The segments ab and cd share a point (touching counts), on the XY plane.
bool segmentsMeet(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d) {
  const double d1 = turn(c, d, a), d2 = turn(c, d, b), d3 = turn(a, b, c), d4 = turn(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return (d1 == 0 && withinSpan(c, d, a)) || (d2 == 0 && withinSpan(c, d, b)) || (d3 == 0 && withinSpan(a, b, c)) ||
         (d4 == 0 && withinSpan(a, b, d));
}

// The entity's geometry (its extents' outline when it is not a curve) meets the boundary.
bool crosses(const AcDbEntity* entity, const PfBox& box, const Boundary& boundary) {
  std::vector<AcGePoint3d> pieces;
  bool closed = false;
  if (straightOutline(entity, box, pieces, closed)) {
    return anySegment(pieces, closed, [&](const AcGePoint3d& a, const AcGePoint3d& b) {
      return anySegment(boundary.points(), boundary.closed(),
                        [&](const AcGePoint3d& c, const AcGePoint3d& d) { return segmentsMeet(a, b, c, d); });
    });
  }
  AcGePoint3dArray points;
  return entity->intersectWith(&boundary.curve(), AcDb::kOnBothOperands, points) == Acad::eOk && !points.isEmpty();
}

// A curve not inside the rectangle is taken when some part of it lies within the rectangle.
bool crossesRectangle(const AcDbEntity* entity, const PfBox& box, const PfBox& region, const Boundary& boundary) {
  std::vector<AcGePoint3d> pieces;
  bool closed = false;
  if (!straightOutline(entity, box, pieces, closed)) return crosses(entity, box, boundary);
  return anySegment(pieces, closed,
                    [&](const AcGePoint3d& a, const AcGePoint3d& b) { return segmentMeetsBox(a, b, region); });
}

// Some point of the entity: a curve's start, else its extents' first corner.
AcGePoint3d somePoint(const AcDbEntity* entity, const PfBox& box) {
  AcGePoint3d point(box.minX, box.minY, 0);
  if (const AcDbCurve* curve = AcDbCurve::cast(entity)) curve->getStartPoint(point);
  return point;
}

bool insideBoundary(const AcDbEntity* entity, const PfBox& box, const std::vector<AcGePoint3d>& polygon,
                    const Boundary& boundary) {
  if (AcDbCurve::cast(entity) == nullptr) {
    for (const AcGePoint3d& corner : cornersOf(box))
      if (!insidePolygon(corner, polygon)) return false;
    return true;
  }
  return !crosses(entity, box, boundary) && insidePolygon(somePoint(entity, box), polygon);
}

// box: the entity's extents.
bool takes(PfRegionMode mode, const AcDbEntity* entity, const PfBox& box, const PfBox& region,
           const std::vector<AcGePoint3d>& polygon, const Boundary& boundary) {
  switch (mode) {
    case PfRegionMode::Window:
      return box.inside(region);
    case PfRegionMode::Crossing:
      if (box.inside(region)) return true;
      if (AcDbCurve::cast(entity) == nullptr) return box.overlaps(region);
      return crossesRectangle(entity, box, region, boundary);
    case PfRegionMode::WindowPolygon:
      return box.inside(region) && insideBoundary(entity, box, polygon, boundary);
    case PfRegionMode::CrossingPolygon:
      // The point test first: it is cheap, and an entity inside needs no intersection.
      if (insidePolygon(somePoint(entity, box), polygon) || crosses(entity, box, boundary)) return true;
      // A polygon drawn inside a text or block's extents still crosses it.
      return AcDbCurve::cast(entity) == nullptr && insidePolygon(polygon.front(), cornersOf(box));
    case PfRegionMode::Fence:
      return crosses(entity, box, boundary);
  }
  return false;
}

double distanceTo(const AcDbEntity* entity, const AcGePoint3d& point) {
  if (const AcDbCurve* curve = AcDbCurve::cast(entity)) {
    AcGePoint3d onCurve;
    const AcGePoint3d flat(point.x, point.y, 0);
    if (curve->getClosestPointTo(flat, onCurve) == Acad::eOk)
      return std::hypot(onCurve.x - point.x, onCurve.y - point.y);
  }
  PfBox box;
  if (!entityBox(entity, box)) return 1e300;
  const double dx = std::max({box.minX - point.x, 0.0, point.x - box.maxX});
  const double dy = std::max({box.minY - point.y, 0.0, point.y - box.maxY});
  return std::hypot(dx, dy);
}

}  // namespace

bool pfIsOnVisibleLayer(const AcDbObjectId& id) {
  const auto* entity = pfPeek<AcDbEntity>(id);
  if (entity == nullptr) return false;
  const auto* layer = pfPeek<AcDbLayerTableRecord>(entity->layerId());
  return layer == nullptr || (!layer->isFrozen() && !layer->isOff());
}

std::vector<AcDbObjectId> pfSelectRegion(AcDbDatabase* db, PfRegionMode mode, const std::vector<AcGePoint3d>& points,
                                         const std::function<bool(const AcDbObjectId&)>& accepts) {
  std::vector<AcDbObjectId> taken;
  if (db == nullptr || points.size() < 2) return taken;
  std::vector<AcGePoint3d> polygon = points;
  const bool rectangle = mode == PfRegionMode::Window || mode == PfRegionMode::Crossing;
  if (rectangle) polygon = cornersOf(boxOf(points));
  const PfBox region = boxOf(polygon);
  const Boundary boundary(polygon, mode != PfRegionMode::Fence);
  // The index holds each entity's present extents: they are not worked out again.
  for (const auto& [id, box] : pfSpatialQueryExtents(db, region)) {
    const auto* entity = pfPeek<AcDbEntity>(id);
    if (entity != nullptr && pfIsOnVisibleLayer(id) && (!accepts || accepts(id)) &&
        takes(mode, entity, box, region, polygon, boundary))
      taken.push_back(id);
  }
  return taken;
}

std::vector<AcDbObjectId> pfEntitiesNearPoint(AcDbDatabase* db, const AcGePoint3d& point, double tolerance) {
  const PfBox probe{point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance};
  std::vector<AcDbObjectId> found;
  for (const AcDbObjectId& id : pfSpatialQuery(db, probe)) {
    const auto* entity = pfPeek<AcDbEntity>(id);
    if (entity != nullptr && pfIsOnVisibleLayer(id) && distanceTo(entity, point) <= tolerance) found.push_back(id);
  }
  return found;
}

// The nearest entity within the pick box is the one under the mouse; of equally near ones, the last drawn.
AcDbObjectId pfEntityAtPoint(AcDbDatabase* db, const AcGePoint3d& point, double tolerance) {
  AcDbObjectId nearest;
  double best = 0;
  for (const AcDbObjectId& id : pfEntitiesNearPoint(db, point, tolerance)) {
    const double distance = distanceTo(pfPeek<AcDbEntity>(id), point);
    if (nearest.isNull() || distance <= best) {
      nearest = id;
      best = distance;
    }
  }
  return nearest;
}
