// Where two entities meet: each curve entity as geometric curves, intersected pair by pair.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "acedads.h"
#include "adscodes.h"
#include "dbcurve.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbmline.h"
#include "dbpl.h"
#include "dbspline.h"
#include "gearc3d.h"
#include "gecint3d.h"
#include "gegbl.h"
#include "geline3d.h"
#include "gelnsg3d.h"
#include "geplane.h"
#include "objecttable.h"
#include "ocs.h"
#include "pfdbaccess.h"

namespace {

using Pieces = std::vector<std::unique_ptr<AcGeCurve3d>>;

// Where a line segment lies, widened past the intersection tolerance and rounding: segments whose reaches are
// apart cannot meet. Other curves reach everywhere.
struct Reach {
  AcGePoint3d lo, hi;
  bool bounded = false;

  void add(const AcGePoint3d& p) {
    if (!bounded) {
      lo = hi = p;
      bounded = true;
      return;
    }
    lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  void widen() {
    if (!bounded) return;
    double size = 1.0;
    for (double v : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) size = std::max(size, std::fabs(v));
    const double margin = 4.0 * AcGeContext::gTol.equalPoint() + 1e-9 * size;
    lo -= AcGeVector3d(margin, margin, margin);
    hi += AcGeVector3d(margin, margin, margin);
  }
  bool apartFrom(const Reach& other) const {
    return bounded && other.bounded &&
           (hi.x < other.lo.x || other.hi.x < lo.x || hi.y < other.lo.y || other.hi.y < lo.y || hi.z < other.lo.z ||
            other.hi.z < lo.z);
  }
};

Reach reachOf(const AcGeCurve3d& curve) {
  Reach reach;
  if (!curve.isKindOf(AcGe::kLineSeg3d)) return reach;
  const auto& segment = static_cast<const AcGeLineSeg3d&>(curve);
  reach.add(segment.startPoint());
  reach.add(segment.endPoint());
  reach.widen();
  return reach;
}

// The reach of all the pieces, unbounded unless each is a line segment.
Reach reachOf(const Pieces& pieces) {
  Reach all;
  for (const auto& piece : pieces) {
    const Reach one = reachOf(*piece);
    if (!one.bounded) return Reach();
    all.add(one.lo);
    all.add(one.hi);
  }
  return all;
}

bool piecesOf(const AcDbEntity* entity, bool extend, Pieces& pieces, const Reach& near = Reach());

// A polyline of straight segments as its explode gives them (coincident vertices make none), without making a line
// of each; false, with nothing added, when a segment is an arc.
bool straightPiecesOf(const AcDbPolyline* polyline, Pieces& pieces) {
  const unsigned int vertices = polyline->numVerts();
  const unsigned int segments = vertices < 2 ? 0 : polyline->isClosed() ? vertices : vertices - 1;
  for (unsigned int i = 0; i < segments; ++i)
    if (polyline->segType(i) == AcDbPolyline::kArc) return false;
  for (unsigned int i = 0; i < segments; ++i) {
    if (polyline->segType(i) != AcDbPolyline::kLine) continue;
    AcGePoint3d from, to;
    polyline->getPointAt(i, from);
    polyline->getPointAt((i + 1) % vertices, to);
    pieces.emplace_back(new AcGeLineSeg3d(from, to));
  }
  return true;
}

// A block reference's contents as the transform places them, as its explode gives them, but without copying what
// cannot meet the pieces within near: texts and points (no curve), lines (taken as the copy would place them) and
// polylines whose extents lie apart. Only contents whose copy cannot fail are passed over, so the failures are
// those of the explode.
bool blockPiecesOf(const AcDbBlockReference* reference, Pieces& pieces, const Reach& near) {
  auto* block = pfPeek<AcDbBlockTableRecord>(reference->blockTableRecord());
  if (block == nullptr) return false;
  const AcGeMatrix3d xform = reference->blockTransform();
  for (const AcDbObjectId& id : PfDbAccess::entities(block)) {
    auto* entity = pfPeek<AcDbEntity>(id);
    if (entity == nullptr || id.isErased()) continue;
    const AcRxClass* kind = entity->isA();
    if (kind == AcDbText::desc() || kind == AcDbPoint::desc()) continue;
    if (kind == AcDbLine::desc()) {
      auto* line = static_cast<const AcDbLine*>(entity);
      AcGePoint3d start = line->startPoint(), end = line->endPoint();
      start.transformBy(xform);
      end.transformBy(xform);
      auto segment = std::make_unique<AcGeLineSeg3d>(start, end);
      if (!near.apartFrom(reachOf(*segment))) pieces.push_back(std::move(segment));
      continue;
    }
    if (kind == AcDbPolyline::desc() && near.bounded) {
      auto* polyline = static_cast<const AcDbPolyline*>(entity);
      AcDbExtents extents;
      if (pfPlaneImage(xform, polyline->normal()).uniform && polyline->getGeomExtents(extents) == Acad::eOk) {
        Reach placed;
        const AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
        for (int corner = 0; corner < 8; ++corner)
          placed.add(xform * AcGePoint3d(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z));
        placed.widen();
        if (near.apartFrom(placed)) continue;
      }
    }
    AcDbEntity* copy = nullptr;
    if (entity->getTransformedCopy(xform, copy) != Acad::eOk) return false;
    piecesOf(copy, false, pieces);
    delete copy;
  }
  return true;
}

// The entity as geometric curves (a multiline as its element lines); extended lines are infinite and extended
// arcs whole circles.
bool piecesOf(const AcDbEntity* entity, bool extend, Pieces& pieces, const Reach& near) {
  if (auto* line = AcDbLine::cast(entity)) {
    if (extend)
      pieces.emplace_back(new AcGeLine3d(line->startPoint(), line->endPoint()));
    else
      pieces.emplace_back(new AcGeLineSeg3d(line->startPoint(), line->endPoint()));
    return true;
  }
  if (auto* circle = AcDbCircle::cast(entity)) {
    pieces.emplace_back(new AcGeCircArc3d(circle->center(), circle->normal(), circle->radius()));
    return true;
  }
  if (auto* arc = AcDbArc::cast(entity)) {
    if (extend) {
      pieces.emplace_back(new AcGeCircArc3d(arc->center(), arc->normal(), arc->radius()));
      return true;
    }
  }
  if (AcDbArc::cast(entity) != nullptr || AcDbEllipse::cast(entity) != nullptr || AcDbSpline::cast(entity) != nullptr) {
    AcGeCurve3d* curve = nullptr;
    if (AcDbCurve::cast(entity)->getAcGeCurve(curve) != Acad::eOk) return false;
    pieces.emplace_back(curve);
    return true;
  }
  // Polylines meet others along their segments, block references along their contents as the transform
  // places them, multilines along their element lines (nested references recurse through their own explode).
  if (entity->isA() == AcDbBlockReference::desc())
    return blockPiecesOf(static_cast<const AcDbBlockReference*>(entity), pieces, near);
  if (entity->isA() == AcDbPolyline::desc() && straightPiecesOf(static_cast<const AcDbPolyline*>(entity), pieces))
    return true;
  if (AcDbPolyline::cast(entity) != nullptr || AcDbPolylineBase::cast(entity) != nullptr ||
      AcDbBlockReference::cast(entity) != nullptr || AcDbMline::cast(entity) != nullptr) {
    AcDbVoidPtrArray parts;
    if (entity->explode(parts) != Acad::eOk) return false;
    const bool isBlock = AcDbBlockReference::cast(entity) != nullptr;
    bool ok = true;
    for (int i = 0; i < parts.length(); ++i) {
      auto* part = static_cast<AcDbEntity*>(parts[i]);
      // Texts and points of a symbol have no curve to meet; they do not spoil the rest.
      const bool used = piecesOf(part, false, pieces);
      ok = ok && (used || isBlock);
      delete part;
    }
    return ok;
  }
  return false;
}

void appendUnique(AcGePoint3dArray& points, const AcGePoint3d& point) {
  for (int i = 0; i < points.length(); ++i)
    if (points[i].distanceTo(point) <= 1e-9) return;
  points.append(point);
}

}  // namespace

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType, AcGePoint3dArray& points,
                                            Adesk::GsMarker, Adesk::GsMarker) const {
  if (pEnt == nullptr) return Acad::eNullEntityPointer;
  Pieces own, other;
  const bool extendThis = intType == AcDb::kExtendThis || intType == AcDb::kExtendBoth;
  const bool extendArg = intType == AcDb::kExtendArg || intType == AcDb::kExtendBoth;
  // A block reference's contents are taken near the other entity's segments alone.
  if (AcDbBlockReference::cast(this) != nullptr) {
    if (!piecesOf(pEnt, extendArg, other) || !piecesOf(this, extendThis, own, reachOf(other)))
      return Acad::eNotApplicable;
  } else if (!piecesOf(this, extendThis, own) || !piecesOf(pEnt, extendArg, other, reachOf(own))) {
    return Acad::eNotApplicable;
  }
  std::vector<Reach> otherReaches;
  otherReaches.reserve(other.size());
  for (const auto& b : other) otherReaches.push_back(reachOf(*b));
  AcGePoint3dArray found;
  for (const auto& a : own) {
    const Reach ownReach = reachOf(*a);
    for (size_t k = 0; k < other.size(); ++k) {
      if (ownReach.apartFrom(otherReaches[k])) continue;
      const auto& b = other[k];
      AcGeCurveCurveInt3d meeting(*a, *b);
      for (int i = 0; i < meeting.numIntPoints(); ++i) appendUnique(found, meeting.intPoint(i));
    }
  }
  points.append(found);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType, const AcGePlane& projPlane,
                                            AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                            Adesk::GsMarker otherGsMarker) const {
  if (pEnt == nullptr) return Acad::eNullEntityPointer;
  const AcGeVector3d normal = projPlane.normal();
  const AcGeMatrix3d projection = AcGeMatrix3d::projection(projPlane, normal);
  AcDbEntity* flatThis = nullptr;
  AcDbEntity* flatOther = nullptr;
  Acad::ErrorStatus es = getTransformedCopy(projection, flatThis);
  if (es == Acad::eOk) es = pEnt->getTransformedCopy(projection, flatOther);
  AcGePoint3dArray flat;
  if (es == Acad::eOk) es = flatThis->intersectWith(flatOther, intType, flat, thisGsMarker, otherGsMarker);
  delete flatThis;
  delete flatOther;
  if (es != Acad::eOk) return es;
  // Each point of the plane goes back onto this entity along the normal.
  const AcDbCurve* curve = AcDbCurve::cast(this);
  for (int i = 0; i < flat.length(); ++i) {
    AcGePoint3d onThis = flat[i];
    if (curve != nullptr)
      curve->getClosestPointTo(flat[i], normal, onThis, intType == AcDb::kExtendThis || intType == AcDb::kExtendBoth);
    appendUnique(points, onThis);
  }
  return Acad::eOk;
}

int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2, int teston,
               ads_point result) {
  if (from1 == nullptr || to1 == nullptr || from2 == nullptr || to2 == nullptr || result == nullptr) return RTERROR;
  const AcGePoint3d a0(from1[0], from1[1], from1[2]), a1(to1[0], to1[1], to1[2]);
  const AcGePoint3d b0(from2[0], from2[1], from2[2]), b1(to2[0], to2[1], to2[2]);
  const AcGeVector3d u = a1 - a0, v = b1 - b0, w = a0 - b0;
  const double tol = AcGeContext::gTol.equalPoint();
  if (u.isZeroLength() || v.isZeroLength()) return RTERROR;
  // The nearest points of the two lines; they meet when those coincide.
  const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
  const double uw = u.dotProduct(w), vw = v.dotProduct(w);
  const double denominator = uu * vv - uv * uv;
  if (std::fabs(denominator) <= 1e-12 * uu * vv) return RTNONE;  // parallel or the same line: no single point
  const double s = (uv * vw - vv * uw) / denominator;
  const double t = (uu * vw - uv * uw) / denominator;
  const AcGePoint3d onA = a0 + u * s, onB = b0 + v * t;
  if (onA.distanceTo(onB) > std::max(tol, 1e-9 * (std::sqrt(uu) + std::sqrt(vv)))) return RTNONE;
  if (teston != 0) {
    const double slackA = tol / std::sqrt(uu), slackB = tol / std::sqrt(vv);
    if (s < -slackA || s > 1.0 + slackA || t < -slackB || t > 1.0 + slackB) return RTNONE;
  }
  result[0] = onA.x;
  result[1] = onA.y;
  result[2] = onA.z;
  return RTNORM;
}
