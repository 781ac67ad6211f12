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
#include "ocs.h"

namespace {

using Pieces = std::vector<std::unique_ptr<AcGeCurve3d>>;

// The entity as geometric curves (a multiline as its element lines); extended lines are infinite and extended
// arcs whole circles.
bool piecesOf(const AcDbEntity* entity, bool extend, Pieces& pieces) {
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
  if (!piecesOf(this, extendThis, own) || !piecesOf(pEnt, extendArg, other)) return Acad::eNotApplicable;
  AcGePoint3dArray found;
  for (const auto& a : own)
    for (const auto& b : other) {
      AcGeCurveCurveInt3d meeting(*a, *b);
      for (int i = 0; i < meeting.numIntPoints(); ++i) appendUnique(found, meeting.intPoint(i));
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
