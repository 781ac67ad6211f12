// CValmoEntOpr: curves tested, cut and intersected through the geometry library.
#include "ValmoEntOpr.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <acedads.h>
#include <actrans.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <gearc3d.h>
#include <geline3d.h>
#include <gelnsg3d.h>
#include <gemat3d.h>

#include "Geo.h"
#include "ValmoBlk.h"

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
// Two points this close are one end of a cut (drawing units), two angles one end of an arc (radians).
const double kSamePoint = 0.000001;
const double kSameAngle = 0.000001;
// Lines within this angle of each other (radians) are parallel.
const double kParallelAngle = 0.001;
// How far the auxiliary point of a perpendicular lies from its foot (drawing units).
const double kAuxiliaryDistance = 100.0;
const char kModelSpace[] = "*Model_Space";
const double kNotALine = -1.0;

// A piece of a curve as the intersections see it: a bounded segment, an unbounded line or an arc (a full circle
// included).
struct Piece {
  enum Kind { kSegment, kLine, kArc };
  Kind kind;
  AcGeLineSeg3d segment;
  AcGeLine3d line;
  AcGeCircArc3d arc;

  static Piece Segment(const AcGePoint3d& a, const AcGePoint3d& b) {
    Piece p{kSegment, AcGeLineSeg3d(a, b), {}, {}};
    return p;
  }
  static Piece Line(const AcGePoint3d& a, const AcGePoint3d& b) {
    Piece p{kLine, {}, AcGeLine3d(a, b), {}};
    return p;
  }
  static Piece Arc(const AcGeCircArc3d& arc) {
    Piece p{kArc, {}, {}, arc};
    return p;
  }
  const AcGeLinearEnt3d& linear() const {
    return kind == kSegment ? static_cast<const AcGeLinearEnt3d&>(segment) : static_cast<const AcGeLinearEnt3d&>(line);
  }
};

void Intersect(const Piece& a, const Piece& b, AcGePoint3dArray& found) {
  AcGePoint3d p1, p2;
  int count = 0;
  if (a.kind != Piece::kArc && b.kind != Piece::kArc) {
    if (a.linear().intersectWith(b.linear(), p1)) found.append(p1);
    return;
  }
  if (a.kind == Piece::kArc && b.kind == Piece::kArc)
    a.arc.intersectWith(b.arc, count, p1, p2);
  else if (a.kind == Piece::kArc)
    a.arc.intersectWith(b.linear(), count, p1, p2);
  else
    b.arc.intersectWith(a.linear(), count, p1, p2);
  if (count > 0) found.append(p1);
  if (count > 1) found.append(p2);
}

// outer x inner, in that loop order.
void IntersectAll(const std::vector<Piece>& outer, const std::vector<Piece>& inner, AcGePoint3dArray& found) {
  for (const Piece& o : outer)
    for (const Piece& i : inner) Intersect(o, i, found);
}

// The arc through its start, its middle and its end, in the arc's own plane: its angles run about its normal.
AcGeCircArc3d ThreePointArc(const AcDbArc* arc) {
  double start = 0.0, end = 0.0;
  arc->getStartParam(start);
  arc->getEndParam(end);
  AcGePoint3d first, middle, last;
  arc->getPointAtParam(start, first);
  arc->getPointAtParam((start + end) * 0.5, middle);
  arc->getPointAtParam(end, last);
  return AcGeCircArc3d(first, middle, last);
}

AcGeCircArc3d FullCircle(const AcGePoint3d& centre, const AcGeVector3d& normal, double radius) {
  return AcGeCircArc3d(centre, normal, radius);
}

// Segment index of the polyline as the intersections see it: a bulged one as its arc (extended: its circle),
// a straight one as its segment (extended: the unbounded line).
Piece SegmentPiece(const AcDbPolyline* pline, unsigned int index, bool extended) {
  AcGeCircArc3d arc;
  if (pline->segType(index) == AcDbPolyline::kArc && pline->getArcSegAt(index, arc) == Acad::eOk)
    return Piece::Arc(extended ? FullCircle(arc.center(), arc.normal(), arc.radius()) : arc);
  AcGePoint3d from, to;
  pline->getPointAt(index, from);
  pline->getPointAt((index + 1) % pline->numVerts(), to);
  return extended ? Piece::Line(from, to) : Piece::Segment(from, to);
}

// The segments of the polyline, the closing one included; an open one extended has its end segments unbounded.
std::vector<Piece> PolylinePieces(const AcDbPolyline* pline, bool extend) {
  const unsigned int vertices = pline->numVerts();
  const unsigned int segments = vertices < 2 ? 0 : pline->isClosed() ? vertices : vertices - 1;
  std::vector<Piece> pieces;
  const bool extended = extend && !pline->isClosed();
  for (unsigned int i = 0; i < segments; ++i) {
    const bool end = i == 0 || i + 1 == segments;
    pieces.push_back(SegmentPiece(pline, i, extended && end));
  }
  return pieces;
}

enum class CurveKind { kLine, kPolyline, kArc, kCircle, kOther };

CurveKind KindOf(const AcDbEntity* entity) {
  if (entity->isKindOf(AcDbLine::desc())) return CurveKind::kLine;
  if (entity->isKindOf(AcDbPolyline::desc())) return CurveKind::kPolyline;
  if (entity->isKindOf(AcDbArc::desc())) return CurveKind::kArc;
  if (entity->isKindOf(AcDbCircle::desc())) return CurveKind::kCircle;
  return CurveKind::kOther;
}

// The pieces of a curve; extend makes lines unbounded, arcs full circles and open polylines' ends unbounded.
std::vector<Piece> PiecesOf(const AcDbEntity* entity, bool extend) {
  switch (KindOf(entity)) {
    case CurveKind::kLine: {
      auto* line = AcDbLine::cast(entity);
      if (extend) return {Piece::Line(line->startPoint(), line->endPoint())};
      return {Piece::Segment(line->startPoint(), line->endPoint())};
    }
    case CurveKind::kPolyline:
      return PolylinePieces(AcDbPolyline::cast(entity), extend);
    case CurveKind::kArc: {
      auto* arc = AcDbArc::cast(entity);
      return {Piece::Arc(extend ? FullCircle(arc->center(), arc->normal(), arc->radius()) : ThreePointArc(arc))};
    }
    case CurveKind::kCircle: {
      auto* circle = AcDbCircle::cast(entity);
      return {Piece::Arc(FullCircle(circle->center(), circle->normal(), circle->radius()))};
    }
    case CurveKind::kOther:
      break;
  }
  return {};
}

// Whether the pair of kinds meets in GetIntersectWith of two entities: no circle with a circle or an arc.
bool IsSupportedPair(CurveKind a, CurveKind b) {
  if (a == CurveKind::kOther || b == CurveKind::kOther) return false;
  const bool roundA = a == CurveKind::kArc || a == CurveKind::kCircle;
  const bool roundB = b == CurveKind::kArc || b == CurveKind::kCircle;
  return !(roundA && roundB) || (a == CurveKind::kArc && b == CurveKind::kArc);
}

// The new piece of a cut takes the look of the curve it was cut from.
void CopyLook(const AcDbEntity* from, AcDbEntity* to) {
  to->setLayer(from->layerId());
  to->setColor(from->color());
  to->setLinetype(from->linetypeId());
  to->setLinetypeScale(from->linetypeScale());
  to->setLineWeight(from->lineWeight());
}

AcDbObjectId AddToModelSpace(AcDbEntity* entity) {
  return CValmoBlk::AddToBlok(entity, 1, kModelSpace, acdbHostApplicationServices()->workingDatabase());
}

// --- Polyline cuts ---

// A vertex of a lightweight polyline as it is written back.
struct PlineVertex {
  AcGePoint2d point;
  double bulge;
  double startWidth;
  double endWidth;
};

struct Segment2d {
  AcGePoint2d from, to;
  double bulge, startWidth, endWidth;
};

// Segment index of the polyline; on a closed one, indices past the last count on round from vertex 0.
Segment2d SegmentAt(const AcDbPolyline* pline, unsigned int index) {
  index %= pline->numVerts();
  Segment2d s{};
  pline->getPointAt(index, s.from);
  pline->getPointAt((index + 1) % pline->numVerts(), s.to);
  pline->getBulgeAt(index, s.bulge);
  pline->getWidthsAt(index, s.startWidth, s.endWidth);
  return s;
}

// The point a fraction t along the segment: along the chord, or turned about the arc's centre by the share of
// its angle (the parameter of an arc segment runs with the angle).
AcGePoint2d PointAlong(const Segment2d& s, double t) {
  const AcGeVector2d chord = s.to - s.from;
  if (std::fabs(s.bulge) < 1e-12) return s.from + chord * t;
  const AcGePoint2d mid = s.from + chord * 0.5;
  const AcGeVector2d left(-chord.y, chord.x);
  const AcGePoint2d centre = mid + left * ((1.0 - s.bulge * s.bulge) / (4.0 * s.bulge));
  const double turn = 4.0 * std::atan(s.bulge) * t;
  const AcGeVector2d r = s.from - centre;
  return centre +
         AcGeVector2d(r.x * std::cos(turn) - r.y * std::sin(turn), r.x * std::sin(turn) + r.y * std::cos(turn));
}

// The part of segment index from fraction a to b, as its first vertex.
PlineVertex PartOf(const Segment2d& s, double a, double b) {
  const double width = s.endWidth - s.startWidth;
  return PlineVertex{PointAlong(s, a), std::tan(std::atan(s.bulge) * (b - a)), s.startWidth + width * a,
                     s.startWidth + width * b};
}

// The vertices of the polyline from parameter a to b (a < b, both within its parameters), the end point last.
std::vector<PlineVertex> VerticesBetween(const AcDbPolyline* pline, double a, double b) {
  std::vector<PlineVertex> out;
  double at = a;
  while (at < b - 1e-12) {
    const auto index = static_cast<unsigned int>(std::floor(at + 1e-12));
    const double next = std::min(b, double(index + 1));
    out.push_back(PartOf(SegmentAt(pline, index), at - index, next - index));
    at = next;
  }
  const auto last = static_cast<unsigned int>(std::max(0.0, std::ceil(b - 1e-12) - 1));
  const Segment2d s = SegmentAt(pline, last);
  out.push_back(PlineVertex{PointAlong(s, b - last), 0.0, 0.0, 0.0});
  return out;
}

void SetVertices(AcDbPolyline* pline, const std::vector<PlineVertex>& vertices) {
  while (pline->numVerts() > 0) pline->removeVertexAt(0);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const PlineVertex& v = vertices[i];
    pline->addVertexAt(unsigned(i), v.point, v.bulge, v.startWidth, v.endWidth);
  }
}

// The parameter of a point on the curve, or false.
bool ParamOn(const AcDbCurve* curve, const AcGePoint3d& pt, double& param) {
  AcGePoint3d closest;
  if (curve->getClosestPointTo(pt, closest) != Acad::eOk) return false;
  if (closest.distanceTo(pt) > AcGeContext::gTol.equalPoint()) return false;
  return curve->getParamAtPoint(closest, param) == Acad::eOk;
}

// Opens a closed polyline at the gap from parameter g0 forward to g1 (g0 < g1, at most one turn later): it keeps
// the stretch from g1 on round to g0. Nothing changes when that stretch has no length.
void OpenClosedPolyline(AcDbPolyline* pline, double g0, double g1) {
  const double turn = pline->numVerts();
  const double from = g1 > turn - kSamePoint ? g1 - turn : g1;
  const double to = g1 > turn - kSamePoint ? g0 : g0 + turn;
  if (to - from < kSamePoint) return;
  const std::vector<PlineVertex> stretch = VerticesBetween(pline, std::max(0.0, from), to);
  if (stretch.size() < 2) return;
  pline->setClosed(false);
  SetVertices(pline, stretch);
}

// Cuts an open polyline at the gap from parameter g0 to g1 (g0 < g1): the existing keeps what comes before,
// a new polyline what comes after (null when nothing does).
AcDbObjectId CutOpenPolyline(AcDbPolyline* pline, double g0, double g1) {
  const double end = pline->numVerts() - 1.0;
  const bool atStart = g0<kSamePoint, atEnd = g1> end - kSamePoint;
  if (atStart && atEnd) return AcDbObjectId::kNull;
  if (atStart || atEnd) {
    SetVertices(pline, atStart ? VerticesBetween(pline, g1, end) : VerticesBetween(pline, 0.0, g0));
    return AcDbObjectId::kNull;
  }
  auto* piece = new AcDbPolyline;
  piece->setNormal(pline->normal());
  piece->setElevation(pline->elevation());
  piece->setThickness(pline->thickness());
  CopyLook(pline, piece);
  SetVertices(piece, VerticesBetween(pline, g1, end));
  SetVertices(pline, VerticesBetween(pline, 0.0, g0));
  return AddToModelSpace(piece);
}

// The angle of a point about the arc's centre, measured in the arc's own plane from its own X axis (as its start
// and end angles are), in [0, 2pi).
double AngleOnArc(const AcDbArc* arc, const AcGePoint3d& pt) {
  const AcGeVector3d v = AcGeMatrix3d::worldToPlane(arc->normal()) * (pt - arc->center());
  return CGeo::FixAngle(std::atan2(v.y, v.x));
}

// Two angles are one when they differ by less than the tolerance, a whole turn apart included.
bool SameAngle(double a, double b) {
  const double d = CGeo::FixAngle(a - b);
  return std::min(d, kTwoPi - d) < kSameAngle;
}

// Of two angles on the arc, whether a comes first going counter-clockwise from the start angle.
bool ComesFirst(double a, double b, double start) { return CGeo::FixAngle(a - start) < CGeo::FixAngle(b - start); }

void FlushGraphics() { actrTransactionManager->flushGraphics(); }

}  // namespace

CValmoEntOpr::CValmoEntOpr() = default;
CValmoEntOpr::CValmoEntOpr(const CValmoEntOpr&) = default;
CValmoEntOpr& CValmoEntOpr::operator=(const CValmoEntOpr&) = default;
CValmoEntOpr::~CValmoEntOpr() = default;

int CValmoEntOpr::PtInLine(AcGePoint3d pt, AcDbObjectId id) {
  AcDbObjectPointer<AcDbCurve> curve(id, AcDb::kForRead);
  if (curve.openStatus() != Acad::eOk || KindOf(curve.object()) == CurveKind::kOther) return 0;
  AcGePoint3d closest;
  if (curve->getClosestPointTo(pt, closest) != Acad::eOk) return 0;
  return closest.distanceTo(pt) <= AcGeContext::gTol.equalPoint() ? 1 : 0;
}

AcDbObjectId CValmoEntOpr::BreakLine(AcDbObjectId id, AcGePoint3d p1, AcGePoint3d p2) {
  if (!PtInLine(p1, id) || !PtInLine(p2, id)) return AcDbObjectId::kNull;
  AcDbObjectPointer<AcDbLine> line(id, AcDb::kForWrite);
  if (line.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
  const AcGePoint3d s = line->startPoint(), e = line->endPoint();
  if (std::fabs(s.distanceTo(e) - p1.distanceTo(p2)) < kSamePoint) return AcDbObjectId::kNull;
  AcDbObjectId piece;
  if (s.distanceTo(p1) < kSamePoint)
    line->setStartPoint(p2);
  else if (s.distanceTo(p2) < kSamePoint)
    line->setStartPoint(p1);
  else if (e.distanceTo(p1) < kSamePoint)
    line->setEndPoint(p2);
  else if (e.distanceTo(p2) < kSamePoint)
    line->setEndPoint(p1);
  else {
    const bool p1Nearer = p1.distanceTo(s) < p2.distanceTo(s);
    line->setEndPoint(p1Nearer ? p1 : p2);
    auto* rest = new AcDbLine(p1Nearer ? p2 : p1, e);
    rest->setNormal(line->normal());
    rest->setThickness(line->thickness());
    CopyLook(line.object(), rest);
    piece = AddToModelSpace(rest);
  }
  line.close();
  FlushGraphics();
  return piece;
}

AcDbObjectId CValmoEntOpr::BreakPLine(AcDbObjectId id, AcGePoint3d p1, AcGePoint3d p2) {
  AcDbObjectPointer<AcDbPolyline> pline(id, AcDb::kForWrite);
  if (pline.openStatus() != Acad::eOk || pline->numVerts() < 2) return AcDbObjectId::kNull;
  double g0 = 0.0, g1 = 0.0;
  if (!ParamOn(pline.object(), p1, g0) || !ParamOn(pline.object(), p2, g1)) return AcDbObjectId::kNull;
  AcDbObjectId piece;
  if (pline->isClosed()) {
    // As the host's BREAK on a closed curve: the gap runs from the first point to the second in the polyline's
    // direction, across vertex 0 when it must.
    const double turn = pline->numVerts();
    if (g0 > turn - kSamePoint) g0 -= turn;
    if (std::fabs(g1 - g0) < kSamePoint || std::fabs(std::fabs(g1 - g0) - turn) < kSamePoint)
      return AcDbObjectId::kNull;  // no gap to cut
    if (g1 < g0) g1 += turn;
    OpenClosedPolyline(pline.object(), g0, g1);
  } else {
    if (g0 > g1) std::swap(g0, g1);
    if (g1 - g0 < kSamePoint) return AcDbObjectId::kNull;  // no gap to cut
    piece = CutOpenPolyline(pline.object(), g0, g1);
  }
  pline.close();
  FlushGraphics();
  return piece;
}

AcDbObjectId CValmoEntOpr::BreakArc(AcDbObjectId id, AcGePoint3d p1, AcGePoint3d p2) {
  if (!PtInLine(p1, id) || !PtInLine(p2, id)) return AcDbObjectId::kNull;
  AcDbObjectPointer<AcDbArc> arc(id, AcDb::kForWrite);
  if (arc.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
  const double sa = arc->startAngle(), ea = arc->endAngle();
  const double a1 = AngleOnArc(arc.object(), p1), a2 = AngleOnArc(arc.object(), p2);
  if ((SameAngle(a1, sa) && SameAngle(a2, ea)) || (SameAngle(a2, sa) && SameAngle(a1, ea))) return AcDbObjectId::kNull;
  if (SameAngle(a1, sa))
    arc->setStartAngle(a2);
  else if (SameAngle(a1, ea))
    arc->setEndAngle(a2);
  else if (SameAngle(a2, sa))
    arc->setStartAngle(a1);
  else if (SameAngle(a2, ea))
    arc->setEndAngle(a1);
  else {
    const bool firstIsA1 = ComesFirst(a1, a2, sa);
    auto* rest = new AcDbArc(arc->center(), arc->normal(), arc->radius(), firstIsA1 ? a2 : a1, ea);
    rest->setThickness(arc->thickness());
    CopyLook(arc.object(), rest);
    arc->setEndAngle(firstIsA1 ? a1 : a2);
    return AddToModelSpace(rest);
  }
  return AcDbObjectId::kNull;
}

AcGePoint3dArray CValmoEntOpr::GetIntersectWith(AcDbObjectId idBase, AcDbObjectIdArray aryIds) {
  AcGePoint3dArray found;
  AcDbObjectPointer<AcDbEntity> base(idBase, AcDb::kForRead);
  if (base.openStatus() != Acad::eOk) return found;
  const CurveKind baseKind = KindOf(base.object());
  if (baseKind == CurveKind::kCircle || baseKind == CurveKind::kOther) return found;
  const std::vector<Piece> basePieces = PiecesOf(base.object(), false);
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbObjectPointer<AcDbEntity> other(aryIds[i], AcDb::kForRead);
    if (other.openStatus() != Acad::eOk) continue;
    IntersectAll(PiecesOf(other.object(), false), basePieces, found);
  }
  return found;
}

AcGePoint3dArray CValmoEntOpr::GetIntersectWith(AcDbObjectId idFirst, AcDbObjectId idSecond, int iExtendMode) {
  AcGePoint3dArray found;
  AcDbObjectPointer<AcDbEntity> first(idFirst, AcDb::kForRead);
  if (first.openStatus() != Acad::eOk) return found;
  AcDbObjectPointer<AcDbEntity> second(idSecond, AcDb::kForRead);
  if (second.openStatus() != Acad::eOk) return found;
  const CurveKind kindFirst = KindOf(first.object()), kindSecond = KindOf(second.object());
  if (!IsSupportedPair(kindFirst, kindSecond)) return found;
  if (iExtendMode < kExtendNone || iExtendMode > kExtendBoth) iExtendMode = kExtendNone;
  const std::vector<Piece> a = PiecesOf(first.object(), (iExtendMode & kExtendFirst) != 0);
  const std::vector<Piece> b = PiecesOf(second.object(), (iExtendMode & kExtendSecond) != 0);
  // Two polylines, the first open and the second closed: the loop runs over the second's segments.
  const bool secondOuter = kindFirst == CurveKind::kPolyline && kindSecond == CurveKind::kPolyline &&
                           !AcDbPolyline::cast(first.object())->isClosed() &&
                           AcDbPolyline::cast(second.object())->isClosed();
  if (secondOuter)
    IntersectAll(b, a, found);
  else
    IntersectAll(a, b, found);
  return found;
}

int CValmoEntOpr::SortPtInCurve(AcGePoint3dArray& points, AcDbObjectId id) {
  AcDbObjectPointer<AcDbCurve> curve(id, AcDb::kForRead);
  if (curve.openStatus() != Acad::eOk) return 0;
  std::vector<std::pair<double, AcGePoint3d>> along;
  for (int i = 0; i < points.length(); ++i) {
    double param = 0.0;
    if (!ParamOn(curve.object(), points[i], param)) return 0;
    along.emplace_back(param, points[i]);
  }
  std::stable_sort(along.begin(), along.end(),
                   [](const std::pair<double, AcGePoint3d>& a, const std::pair<double, AcGePoint3d>& b) {
                     return a.first < b.first;
                   });
  for (int i = 0; i < points.length(); ++i) points[i] = along[size_t(i)].second;
  return 1;
}

AcRxClass* CValmoEntOpr::GetEntType(AcDbObjectId id) {
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
  return entity.openStatus() == Acad::eOk ? entity->isA() : nullptr;
}

AcGePoint3d CValmoEntOpr::GetProjectPtInLine(AcGePoint3d pt, AcGePoint3d ptStart, AcGePoint3d ptEnd) {
  ads_point from = {pt.x, pt.y, pt.z}, aux = {0, 0, 0};
  acutPolar(from, CGeo::Angle(ptStart, ptEnd) + kPi / 2, kAuxiliaryDistance, aux);
  ads_point a = {ptStart.x, ptStart.y, ptStart.z}, b = {ptEnd.x, ptEnd.y, ptEnd.z}, foot = {0, 0, 0};
  if (acdbInters(a, b, from, aux, 0, foot) != RTNORM) return AcGePoint3d(0, 0, 0);
  return AcGePoint3d(foot[0], foot[1], foot[2]);
}

double CValmoEntOpr::GetLineAngle(AcDbObjectId id) {
  AcDbObjectPointer<AcDbLine> line(id, AcDb::kForRead);
  if (line.openStatus() != Acad::eOk) return kNotALine;
  return CGeo::Angle(line->startPoint(), line->endPoint());
}

int CValmoEntOpr::IsParallel(AcDbObjectId id1, AcDbObjectId id2) {
  double x = GetLineAngle(id1), y = GetLineAngle(id2);
  if (x == kNotALine || y == kNotALine) return 0;
  if (x >= kPi) x -= kPi;
  if (y >= kPi) y -= kPi;
  const double d = std::fabs(x - y);
  return d < kParallelAngle || std::fabs(d - kPi) < kParallelAngle ? 1 : 0;
}

double CValmoEntOpr::GetLineDis(AcDbObjectId id1, AcDbObjectId id2) {
  if (!IsParallel(id1, id2)) return kNotALine;
  AcDbObjectPointer<AcDbLine> first(id1, AcDb::kForRead);
  if (first.openStatus() != Acad::eOk) return kNotALine;
  AcDbObjectPointer<AcDbLine> second(id2, AcDb::kForRead);
  if (second.openStatus() != Acad::eOk) return kNotALine;
  const AcGePoint3d p = first->startPoint();
  return CGeo::Distance(p, GetProjectPtInLine(p, second->startPoint(), second->endPoint()));
}
