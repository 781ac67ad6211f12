// AcDbHatch: loops stored as vertices with bulges in the OCS; pattern, associativity and transforms.
#include <algorithm>
#include <cmath>

#include "dbents.h"
#include "dbhatch.h"
#include "dbpl.h"
#include "dxf/dxfread.h"
#include "gearc2d.h"
#include "gelnsg2d.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"
#include "setfield.h"

// Stores a hatch boundary as loops in the plane of its normal and elevation, each loop either
// vertices with bulges or a chain of line and arc edges. The kPolyline bit of the type and an
// empty edge list mark the first kind, and filing and the getters choose their path by them. Area
// and extents are not computed on the loops directly: a loop is cut into rings, and each ring
// becomes a temporary closed polyline that does the geometry. Transforms and DXF filing, by
// contrast, work on the stored vertices and edges.
PF_DEFINE_BUILTIN(AcDbHatch, AcDbEntity, "HATCH")

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A closed chain of vertices with bulges: a polyline loop, or edges that join end to start.
struct Ring {
  std::vector<AcGePoint2d> vertices;
  std::vector<double> bulges;
};

// Adds an edge as its start vertex and the bulge leading away from it; the end is left out because
// the next edge, or the closing of the ring, supplies it. A bulge is the tangent of a quarter of
// the sweep, so a quarter circle gives tan(22.5 degrees), about 0.414, and a clockwise arc a
// negative value.
void addEdge(Ring& ring, const AcDbHatch::Edge& edge) {
  if (!edge.isArc() || std::fabs(edge.sweep) < kTwoPi - 1e-9) {
    ring.vertices.push_back(edge.start);
    ring.bulges.push_back(edge.isArc() ? std::tan(edge.sweep / 4.0) : 0.0);
    return;
  }
  // A whole circle is two half circles: one bulge cannot turn a full circle.
  const AcGeVector2d radial = edge.start - edge.center;
  // The two vertices lie opposite each other on the circle, and each half turn has the bulge
  // tan(180 / 4 degrees) = 1, with the sign giving the direction.
  ring.vertices.push_back(edge.start);
  ring.vertices.push_back(edge.center - radial);
  const double half = edge.sweep > 0 ? 1.0 : -1.0;
  ring.bulges.push_back(half);
  ring.bulges.push_back(half);
}

// The rings of a loop: a polyline loop is one; the edges of an edge loop start a new ring wherever an edge
// does not continue the one before it (two whole circles make two rings).
std::vector<Ring> ringsOf(const AcDbHatch::Loop& loop) {
  std::vector<Ring> rings;
  if (loop.edges.empty()) {
    rings.push_back({loop.vertices, loop.bulges});
    return rings;
  }
  for (size_t i = 0; i < loop.edges.size(); ++i) {
    // The first edge has no predecessor, so it always opens a ring; that also makes sure
    // rings.back() exists below.
    if (i == 0 || !loop.edges[i - 1].end.isEqualTo(loop.edges[i].start, AcGeTol())) rings.emplace_back();
    addEdge(rings.back(), loop.edges[i]);
  }
  return rings;
}

// A ring as a closed lightweight polyline, for its area and extents.
AcDbPolyline outline(const Ring& ring, const AcGeVector3d& normal, double elevation) {
  AcDbPolyline pl;
  for (size_t i = 0; i < ring.vertices.size(); ++i)
    pl.addVertexAt(unsigned(i), ring.vertices[i], i < ring.bulges.size() ? ring.bulges[i] : 0.0);
  pl.setClosed(true);
  pl.setNormal(normal);
  pl.setElevation(elevation);
  return pl;
}

// The area a loop encloses: its largest ring less the rings inside it.
double loopArea(const AcDbHatch::Loop& loop, const AcGeVector3d& normal, double elevation) {
  // At least one ring comes back for any loop, so the maximum below has something to look at.
  std::vector<double> areas;
  for (const Ring& ring : ringsOf(loop)) {
    double own = 0.0;
    outline(ring, normal, elevation).getArea(own);
    areas.push_back(own);
  }
  const double largest = *std::max_element(areas.begin(), areas.end());
  double area = largest;
  // The largest ring is subtracted along with the others and added back on return. Rings of 100,
  // 10 and 5 give 100 - 115 + 100 = 85.
  for (double own : areas) area -= own;
  return area + largest;
}

// The edge turned to run from its end to its start.
AcDbHatch::Edge reversed(const AcDbHatch::Edge& edge) {
  AcDbHatch::Edge turned = edge;
  // Only ends and sweep change; centre and radius are the same for both directions.
  std::swap(turned.start, turned.end);
  turned.sweep = -edge.sweep;
  return turned;
}

double degrees(double radians) { return radians * 180.0 / 3.141592653589793; }

}  // namespace

AcDbHatch::AcDbHatch() = default;
AcDbHatch::~AcDbHatch() = default;

AcRxObject* AcDbHatch::clone() const { return PfDbAccess::notifyCopied(this, new AcDbHatch(*this)); }

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) { PF_SET_FIELD(mElevation, elevation); }
Acad::ErrorStatus AcDbHatch::setAssociative(bool isAssociative) { PF_SET_FIELD(mAssociative, isAssociative); }
Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) { PF_SET_FIELD(mPatternAngle, angle); }
Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) { PF_SET_FIELD(mStyle, style); }

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) { PF_SET_NORMAL(mNormal, normal); }

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  // Scale must stay positive; transformBy later multiplies it by the scale of the transform.
  if (scale <= 0) return Acad::eInvalidInput;
  PF_SET_FIELD(mPatternScale, scale);
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patType, const char* patName) {
  if (patName == nullptr || *patName == '\0') return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mPatternType = patType;
  mPatternName = patName;
  return Acad::eOk;
}

// Keeps a boundary given as vertices. Two vertices are enough, since bulges can make them enclose
// an area. Bulges are either absent, which means straight sides, or one per vertex; the stored
// loop has one per vertex in both cases.
Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
  if (vertices.length() < 2 || (bulges.length() != 0 && bulges.length() != vertices.length()))
    return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  Loop loop;
  loop.type = loopType | kPolyline;
  for (int i = 0; i < vertices.length(); ++i) {
    loop.vertices.push_back(vertices[i]);
    loop.bulges.push_back(bulges.length() != 0 ? bulges[i] : 0.0);
  }
  // A closing vertex equal to the first is implied by the loop.
  if (loop.vertices.size() > 2 && loop.vertices.front().isEqualTo(loop.vertices.back())) {
    // The bulge goes with its vertex: it belonged to the zero-length side from the last point back
    // to the first. The size test above keeps at least two vertices.
    loop.vertices.pop_back();
    loop.bulges.pop_back();
  }
  mLoops.push_back(loop);
  return Acad::eOk;
}

// Copies lines and circular arcs into a chain of edges. The type array decides the cast of each
// untyped pointer, so the two arrays must agree entry by entry. The loop is built locally and
// appended at the end, so an error leaves the hatch unchanged. The edge objects are only read, not
// kept.
Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                        const AcGeIntArray& edgeTypes) {
  if (edgePtrs.length() == 0 || edgePtrs.length() != edgeTypes.length()) return Acad::eInvalidInput;
  Loop loop;
  loop.type = loopType & ~kPolyline;
  for (int i = 0; i < edgePtrs.length(); ++i) {
    Edge edge;
    if (edgeTypes[i] == kLine) {
      const auto* line = static_cast<const AcGeLineSeg2d*>(edgePtrs[i]);
      edge.start = line->startPoint();
      edge.end = line->endPoint();
    } else if (edgeTypes[i] == kCirArc) {
      const auto* arc = static_cast<const AcGeCircArc2d*>(edgePtrs[i]);
      double sweep = arc->endAng() - arc->startAng();
      // Brings the sweep above zero when the arc crosses the zero angle: from 350 to 10 degrees is
      // -340, plus 360 gives 20. Equal angles come out as a full circle.
      if (sweep <= 0.0) sweep += kTwoPi;
      edge.start = arc->startPoint();
      edge.end = arc->endPoint();
      edge.center = arc->center();
      edge.radius = arc->radius();
      // The sign of the sweep carries the direction from here on; negative means clockwise.
      edge.sweep = arc->isClockWise() ? -sweep : sweep;
    } else {
      return Acad::eNotImplementedYet;  // elliptical and spline edges are not kept
    }
    // Boundary edges may come in either direction: each is turned to continue the one before it.
    if (!loop.edges.empty()) {
      // An edge is turned when its end, not its start, meets the chain. The second edge may
      // instead show that the first one points the wrong way, which can be settled only while the
      // chain has a single edge.
      const AcGePoint2d& joint = loop.edges.back().end;
      if (!edge.start.isEqualTo(joint) && edge.end.isEqualTo(joint))
        edge = reversed(edge);
      else if (loop.edges.size() == 1 && !edge.start.isEqualTo(joint) &&
               (edge.start.isEqualTo(loop.edges[0].start) || edge.end.isEqualTo(loop.edges[0].start))) {
        // For a first edge from (0,0) to (1,0) and a second from (0,0) to (0,1), the first is
        // turned to end at (0,0) and the second then follows as it is. If the second had ended at
        // (0,0), it would be turned too.
        loop.edges[0] = reversed(loop.edges[0]);
        if (!edge.start.isEqualTo(loop.edges[0].end)) edge = reversed(edge);
      }
    }
    loop.edges.push_back(edge);
  }
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mLoops.push_back(loop);
  return Acad::eOk;
}

// Serves edge loops only; a polyline loop gives eNotApplicable and belongs to the other overload.
// The geometry objects are made with new and passed out through edgePtrs, each to be read by the
// type at the same index.
Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                                       AcGeIntArray& edgeTypes) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  const Loop& loop = mLoops[size_t(loopIndex)];
  if (loop.edges.empty()) return Acad::eNotApplicable;
  loopType = loop.type;
  edgePtrs.removeAll();
  edgeTypes.removeAll();
  for (const Edge& edge : loop.edges) {
    if (!edge.isArc()) {
      edgePtrs.append(new AcGeLineSeg2d(edge.start, edge.end));
      edgeTypes.append(kLine);
      continue;
    }
    const double start = (edge.start - edge.center).angle();
    const double end = start + edge.sweep;
    // Both forms give the constructor rising angles. A clockwise arc from 90 degrees with a sweep
    // of -90 is handed out as the counter-clockwise arc from 0 to 90, which covers the same
    // points.
    edgePtrs.append(edge.sweep > 0
                        ? new AcGeCircArc2d(edge.center, edge.radius, start, end)
                        : new AcGeCircArc2d(edge.center, edge.radius, end, start, AcGeVector2d(1.0, 0.0), false));
    edgeTypes.append(kCirArc);
  }
  return Acad::eOk;
}

// Takes exactly one polyline, copies its vertices and bulges, and passes them to the vertex
// overload. Its id is kept as the loop's source.
Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds) {
  if (dbObjIds.length() != 1) return Acad::eInvalidInput;
  AcDbPolyline* source = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(source, dbObjIds[0], AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  for (const AcDbPolyline::Vertex& v : PfDbAccess::vertices(source)) {
    vertices.append(v.point);
    bulges.append(v.bulge);
  }
  // The polyline is closed as soon as its data is copied, so the early returns of appendLoop
  // cannot leave it open.
  source->close();
  es = appendLoop(loopType, vertices, bulges);
  // Only after success is the last loop the one just added; on an error it would be an older loop,
  // or none.
  if (es == Acad::eOk) mLoops.back().sources.push_back(dbObjIds[0]);
  return es;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  const Loop& loop = mLoops[size_t(loopIndex)];
  // Edge loops are refused here, the reverse of the other getLoopAt, so a caller can use
  // eNotApplicable to choose between them.
  if (!loop.edges.empty()) return Acad::eNotApplicable;
  loopType = loop.type;
  vertices.removeAll();
  bulges.removeAll();
  for (size_t i = 0; i < loop.vertices.size(); ++i) {
    vertices.append(loop.vertices[i]);
    bulges.append(loop.bulges[i]);
  }
  return Acad::eOk;
}

// A loop appended from plain vertices or edges has no sources; the result is then an empty array
// with eOk.
Acad::ErrorStatus AcDbHatch::getAssocObjIdsAt(int loopIndex, AcDbObjectIdArray& dbObjIds) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  dbObjIds.removeAll();
  for (const AcDbObjectId& id : mLoops[size_t(loopIndex)].sources) dbObjIds.append(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The loops after this one move down by one index.
  mLoops.erase(mLoops.begin() + loopIndex);
  return Acad::eOk;
}

// The pattern lines are drawn by the display, which this host does not have; the boundary is all there is.
Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) { return mLoops.empty() ? Acad::eInvalidInput : Acad::eOk; }

// Adds the areas of outer loops and subtracts the others. With an external loop of 100 and two
// inner ones of 10 and 5 the result is 85.
Acad::ErrorStatus AcDbHatch::getArea(double& area) const {
  if (mLoops.empty()) return Acad::eInvalidInput;
  std::vector<double> areas;
  bool anyExternal = false;
  for (const Loop& loop : mLoops) {
    areas.push_back(loopArea(loop, mNormal, mElevation));
    anyExternal = anyExternal || (loop.type & (kExternal | kOutermost)) != 0;
  }
  const size_t largest = size_t(std::max_element(areas.begin(), areas.end()) - areas.begin());
  area = 0.0;
  for (size_t i = 0; i < mLoops.size(); ++i) {
    // The type flags decide what is outer. Only when no loop carries such a flag does the largest
    // one take that part, and all the rest count as holes.
    const bool outer = anyExternal ? (mLoops[i].type & (kExternal | kOutermost)) != 0 : i == largest;
    area += outer ? areas[i] : -areas[i];
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform) {
  // The image of the hatch plane is worked out first: circular arcs stay circular only if the
  // plane is scaled evenly, so other transforms are refused before anything is changed.
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  if (!image.uniform) return Acad::eCannotScaleNonUniformly;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Takes a point from the old plane's coordinates to world, through the transform, and into the
  // new plane's coordinates. It needs the old mNormal, so that field is replaced only at the end.
  const AcGeMatrix3d move = pfWorldToOcs(image.normal) * xform * pfOcsToWorld(mNormal);
  for (Loop& loop : mLoops) {
    for (AcGePoint2d& v : loop.vertices) {
      const AcGePoint3d moved = move * AcGePoint3d(v.x, v.y, mElevation);
      v.set(moved.x, moved.y);
    }
    // Bulges are ratios and do not change with scale, but when the image is reversed left and
    // right swap, so their sign must too. Edge sweeps follow the same rule below.
    if (image.reversed)
      for (double& bulge : loop.bulges) bulge = -bulge;
    for (Edge& edge : loop.edges) {
      for (AcGePoint2d* p : {&edge.start, &edge.end, &edge.center}) {
        const AcGePoint3d moved = move * AcGePoint3d(p->x, p->y, mElevation);
        p->set(moved.x, moved.y);
      }
      // The radius is a stored length, not derived from the moved points, so it must be scaled
      // separately.
      edge.radius *= image.scale;
      if (image.reversed) edge.sweep = -edge.sweep;
    }
  }
  // The loops above lift each point with the old elevation, so the new one may be set only after
  // them.
  mElevation = (move * AcGePoint3d(0, 0, mElevation)).z;
  mNormal = image.normal;
  mPatternScale *= image.scale;
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
  if (mLoops.empty()) return Acad::eInvalidExtents;
  extents = AcDbExtents();
  for (const Loop& loop : mLoops)
    for (const Ring& ring : ringsOf(loop)) {
      // A ring whose extents cannot be computed is left out and the others still count.
      AcDbExtents own;
      if (outline(ring, mNormal, mElevation).getGeomExtents(own) == Acad::eOk) extents.addExt(own);
    }
  return Acad::eOk;
}

namespace {

// An edge loop as the interchange format keeps it: every arc counter-clockwise from its start angle.
void writeEdgeLoop(AcDbDxfFiler* filer, const AcDbHatch::Loop& loop) {
  // The order matters to readers: type, edge count, the edges, then the source ids. Each edge
  // starts with its 72 item, which tells what the following codes mean.
  filer->writeInt32(AcDb::DxfCode(92), loop.type);
  filer->writeInt32(AcDb::DxfCode(93), Adesk::Int32(loop.edges.size()));
  for (const AcDbHatch::Edge& edge : loop.edges) {
    filer->writeInt16(AcDb::DxfCode(72), edge.isArc() ? AcDbHatch::kCirArc : AcDbHatch::kLine);
    if (!edge.isArc()) {
      filer->writePoint2d(AcDb::kDxfXCoord, edge.start);
      filer->writePoint2d(AcDb::DxfCode(11), edge.end);
      continue;
    }
    // A clockwise arc is written from its other end. One starting at 90 degrees with a sweep of
    // -90 goes out as 0 to 90 with the counter-clockwise flag 1.
    const AcDbHatch::Edge ccw = edge.sweep > 0 ? edge : reversed(edge);
    const double start = (ccw.start - ccw.center).angle();
    filer->writePoint2d(AcDb::kDxfXCoord, ccw.center);
    filer->writeDouble(AcDb::DxfCode(40), ccw.radius);
    filer->writeDouble(AcDb::DxfCode(50), degrees(start));
    // The end is start plus sweep, so it may pass 360: a half circle from 270 degrees is written
    // as 270 and 450, keeping the end above the start.
    filer->writeDouble(AcDb::DxfCode(51), degrees(start + ccw.sweep));
    filer->writeInt16(AcDb::DxfCode(73), 1);
  }
  filer->writeInt32(AcDb::DxfCode(97), Adesk::Int32(loop.sources.size()));
  for (const AcDbObjectId& id : loop.sources) filer->writeObjectId(AcDb::kDxfSoftPointerId, id);
}

// Reads the items of one edge loop's edges; the angles of an arc come after its centre and radius.
struct EdgeReader {
  int edgeType = 0;
  double startAngle = 0.0, endAngle = 0.0;

  // A clockwise arc is stored in the mirrored sense: its angles are negated.
  void finishArc(AcDbHatch::Edge& edge, bool ccw) const {
    const double toRad = 3.141592653589793 / 180.0;
    double sweep = (endAngle - startAngle) * toRad;
    // The sweep is taken from the angles as read, before any sign is applied, and lifted into one
    // positive turn; equal angles mean a full circle.
    if (sweep <= 0.0) sweep += kTwoPi;
    const double sign = ccw ? 1.0 : -1.0;
    // For a clockwise arc read as 0 to 90 degrees the ends lie at 0 and -90 degrees and the sweep
    // becomes -90, so points and sweep agree.
    const double a = sign * startAngle * toRad, b = sign * endAngle * toRad;
    edge.start = edge.center + AcGeVector2d(std::cos(a), std::sin(a)) * edge.radius;
    edge.end = edge.center + AcGeVector2d(std::cos(b), std::sin(b)) * edge.radius;
    edge.sweep = sign * sweep;
  }
};

}  // namespace

Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbHatch");
  // The elevation travels as the z of a point and must come before the first loop: dxfInFields
  // takes a point as the elevation only while it has no loops.
  filer->writePoint3d(AcDb::kDxfXCoord, AcGePoint3d(0, 0, mElevation));
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  filer->writeString(AcDb::kDxfShapeName, mPatternName.c_str());
  filer->writeInt16(AcDb::kDxfInt16, isSolidFill() ? 1 : 0);
  filer->writeInt16(AcDb::DxfCode(71), mAssociative ? 1 : 0);
  filer->writeInt32(AcDb::DxfCode(91), Adesk::Int32(mLoops.size()));
  for (const Loop& loop : mLoops) {
    // A loop with edges goes out in its own form; the lines after this branch write vertices with
    // bulges.
    if (!loop.edges.empty()) {
      writeEdgeLoop(filer, loop);
      continue;
    }
    filer->writeInt32(AcDb::DxfCode(92), loop.type | kPolyline);
    filer->writeInt16(AcDb::DxfCode(72), 1);
    filer->writeInt16(AcDb::DxfCode(73), 1);
    filer->writeInt32(AcDb::DxfCode(93), Adesk::Int32(loop.vertices.size()));
    for (size_t i = 0; i < loop.vertices.size(); ++i) {
      // The bulge directly follows its vertex, because the reader gives a 42 item to the last
      // vertex it read.
      filer->writePoint2d(AcDb::kDxfXCoord, loop.vertices[i]);
      filer->writeDouble(AcDb::DxfCode(42), loop.bulges[i]);
    }
    filer->writeInt32(AcDb::DxfCode(97), Adesk::Int32(loop.sources.size()));
    for (const AcDbObjectId& id : loop.sources) filer->writeObjectId(AcDb::kDxfSoftPointerId, id);
  }
  filer->writeInt16(AcDb::DxfCode(75), Adesk::Int16(mStyle));
  filer->writeInt16(AcDb::DxfCode(76), Adesk::Int16(mPatternType));
  if (!isSolidFill()) {
    // Angle and scale describe pattern lines, so a solid fill is written without them.
    filer->writeAngle(AcDb::DxfCode(52), mPatternAngle);
    filer->writeDouble(AcDb::DxfCode(41), mPatternScale);
  }
  return filer->filerStatus();
}

namespace {
bool readEdgeItem(const resbuf& item, std::vector<AcDbHatch::Edge>& edges, EdgeReader& reader);
}

// Rebuilds the hatch from a flat stream in which the same code means different things by position.
// What has been read so far decides: a 92 item opens a loop, and its type tells whether the next
// items go to readEdgeItem first or straight to the switch.
Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  mLoops.clear();
  EdgeReader edges;
  bool seedPoints = false;  // the points after (98 . count) seed the fill; they are no boundary
  auto inEdgeLoop = [&]() { return !mLoops.empty() && (mLoops.back().type & kPolyline) == 0; };
  return pfReadSubclass(filer, "AcDbHatch", [&](const resbuf& item) {
    seedPoints = seedPoints || item.restype == 98;
    if (seedPoints) return;
    // Edge loops use codes that mean something else elsewhere, such as 10, so readEdgeItem gets
    // the first look and returns false for items it does not own.
    if (inEdgeLoop() && readEdgeItem(item, mLoops.back().edges, edges)) return;
    switch (item.restype) {
      case 10:
        if (mLoops.empty())
          mElevation = item.resval.rpoint[2];
        else
          mLoops.back().vertices.push_back(AcGePoint2d(item.resval.rpoint[0], item.resval.rpoint[1]));
        // Every vertex gets a straight side at once, so bulges stay as many as vertices even when
        // no 42 item follows.
        if (!mLoops.empty()) mLoops.back().bulges.push_back(0.0);
        break;
      case 42:
        if (!mLoops.empty() && !mLoops.back().bulges.empty()) mLoops.back().bulges.back() = item.resval.rreal;
        break;
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      case 2:
        mPatternName = pfItemText(item);
        break;
      case 71:
        mAssociative = item.resval.rint != 0;
        break;
      case 92:
        mLoops.push_back(Loop());
        // The type must be set before the next item arrives, since inEdgeLoop tests its kPolyline
        // bit.
        mLoops.back().type = item.resval.rlong;
        break;
      case 330:
        if (!mLoops.empty()) mLoops.back().sources.push_back(pfItemId(item));
        break;
      case 75:
        mStyle = HatchStyle(item.resval.rint);
        break;
      case 76:
        mPatternType = HatchPatternType(item.resval.rint);
        break;
      case 52:
        mPatternAngle = item.resval.rreal;
        break;
      case 41:
        mPatternScale = item.resval.rreal;
        break;
      default:
        break;
    }
  });
}

namespace {

// Returns true when the item was used for the current edge. The reader holds what must outlast one
// item: the kind of edge and the two angles of an arc.
bool readEdgeItem(const resbuf& item, std::vector<AcDbHatch::Edge>& edges, EdgeReader& reader) {
  using Edge = AcDbHatch::Edge;
  switch (item.restype) {
    case 97:
      // With the kind back at 0, a later point is no longer taken for a line's start or an arc's
      // centre. Returning false passes the item on to the caller's switch.
      reader.edgeType = 0;  // the edges are done; seed points and the rest follow
      return false;
    case 72:
      reader.edgeType = item.resval.rint;
      // The blank edge is added at once and filled in place by the items that follow.
      edges.push_back(Edge());
      return true;
    case 10:
      // Code 10 is the start of a line but the centre of an arc, so the kind from the last 72 item
      // has to be known.
      if (edges.empty() || reader.edgeType == 0) return false;
      (reader.edgeType == AcDbHatch::kLine ? edges.back().start : edges.back().center)
          .set(item.resval.rpoint[0], item.resval.rpoint[1]);
      return true;
    case 11:
      if (edges.empty()) return false;
      edges.back().end.set(item.resval.rpoint[0], item.resval.rpoint[1]);
      return true;
    case 40:
      if (!edges.empty()) edges.back().radius = item.resval.rreal;
      return !edges.empty();
    case 50:
      reader.startAngle = item.resval.rreal;
      return true;
    case 51:
      reader.endAngle = item.resval.rreal;
      return true;
    case 73:
      // The direction flag is the last item of an arc, after centre, radius and both angles, so
      // only here can the end points and sweep be worked out.
      if (!edges.empty() && reader.edgeType == AcDbHatch::kCirArc)
        reader.finishArc(edges.back(), item.resval.rint != 0);
      return true;
    default:
      return false;
  }
}

}  // namespace
