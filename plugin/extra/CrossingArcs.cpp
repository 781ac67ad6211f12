// Wire-crossing arcs: choosing the wire that hops, inserting and removing hops, the crossing list and the pass
// that cuts wires apart around their crossings. Crossings are found through the drawing's spatial index (a
// crossing window around each wire), so a plan of N wires costs about N small searches, not N * N tests.
#include "CrossingArcs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>

#include "RbChain.h"
#include "ValmoXData.h"

namespace {

constexpr int kGrowLength = 8;
constexpr double kMinDirectionLength = 0.000001;
constexpr double kHalfTurn = 3.1415926;  // angles above it count as their opposite direction
constexpr double kSteepAngle = 1.0707863;
constexpr double kPositiveBulgeFrom = 1.078;  // hop directions between these bulge one way, the others the other
constexpr double kPositiveBulgeTo = 4.21;
constexpr double kPointTolerance = 1e-7;
constexpr int kCountCode = 1070;   // the number of hops
constexpr int kVertexCode = 1011;  // a hop vertex, in world coordinates, moved with the wire
constexpr char kWireClass[] = "LWPOLYLINE";

AcGeTol PointTolerance() {
  AcGeTol tol;
  tol.setEqualPoint(kPointTolerance);
  return tol;
}

void ToAds(const AcGePoint2d& point, ads_point out) {
  out[0] = point.x;
  out[1] = point.y;
  out[2] = 0.0;
}

double ReducedAngle(const AcGePoint2d& from, const AcGePoint2d& to) {
  ads_point a, b;
  ToAds(from, a);
  ToAds(to, b);
  const double angle = acutAngle(a, b);
  return angle - kHalfTurn > kMinDirectionLength ? angle - kHalfTurn : angle;
}

// The parameter of the point on the first segment that holds it; false when none does.
bool ParamOnWire(const AcDbPolyline* wire, const AcGePoint2d& point, double& param) {
  for (unsigned int i = 0; i < wire->numVerts(); ++i)
    if (wire->onSegAt(i, point, param)) return true;
  return false;
}

AcGePoint2d VertexAt(const AcDbPolyline* wire, unsigned int index) {
  AcGePoint2d point;
  wire->getPointAt(index % wire->numVerts(), point);
  return point;
}

double BulgeAt(const AcDbPolyline* wire, unsigned int index) {
  double bulge = 0.0;
  wire->getBulgeAt(index, bulge);
  return bulge;
}

// The hops recorded on a wire: pairs of vertices in world coordinates.
struct HopRecord {
  AcGePoint3d first, second;
};

std::vector<HopRecord> ReadHops(const AcDbObject* wire) {
  std::vector<HopRecord> hops;
  RbChain chain(wire->xData(CROSSARC_HOPS_APP));
  std::vector<AcGePoint3d> points;
  for (const resbuf* rb = chain.get(); rb != nullptr; rb = rb->rbnext)
    if (rb->restype == kVertexCode)
      points.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
  for (size_t i = 0; i + 1 < points.size(); i += 2) hops.push_back({points[i], points[i + 1]});
  return hops;
}

bool HasHopData(const AcDbObject* wire) {
  RbChain chain(wire->xData(CROSSARC_HOPS_APP));
  return chain != nullptr;
}

resbuf* PointItem(const AcGePoint3d& point) {
  resbuf* rb = acutNewRb(kVertexCode);
  rb->resval.rpoint[0] = point.x;
  rb->resval.rpoint[1] = point.y;
  rb->resval.rpoint[2] = point.z;
  return rb;
}

// Replaces the wire's (open for write) hop data by the list; no hops, no data.
bool WriteHops(AcDbObject* wire, const std::vector<HopRecord>& hops) {
  resbuf* count = acutNewRb(kCountCode);
  count->resval.rint = static_cast<short>(hops.size());
  resbuf* last = count;
  for (const HopRecord& hop : hops) {
    last->rbnext = PointItem(hop.first);
    last->rbnext->rbnext = PointItem(hop.second);
    last = last->rbnext->rbnext;
  }
  if (hops.empty()) {
    // An application name alone removes the application's data.
    acutRelRb(count);
    RbChain name(acutBuildList(AcDb::kDxfRegAppName, CROSSARC_HOPS_APP, 0));
    return wire->setXData(name.get()) == Acad::eOk;
  }
  return CValmoXData::SetXdata(wire, CString(CROSSARC_HOPS_APP), count, 1) == 1;
}

AcGePoint3d WorldPoint(const AcDbPolyline* wire, const AcGePoint2d& point) {
  double param = 0.0;
  AcGePoint3d world;
  if (ParamOnWire(wire, point, param) && wire->getPointAtParam(param, world) == Acad::eOk) return world;
  return AcGePoint3d(point.x, point.y, wire->elevation());
}

// The index of the recorded hop whose vertices are the wire's vertices index and index + 1; -1 when none is.
int RecordedHopAt(const AcDbPolyline* wire, const std::vector<HopRecord>& hops, unsigned int index) {
  if (index + 1 >= wire->numVerts()) return -1;
  AcGePoint3d first, second;
  wire->getPointAt(index, first);
  wire->getPointAt(index + 1, second);
  const AcGeTol tol = PointTolerance();
  for (size_t i = 0; i < hops.size(); ++i)
    if (hops[i].first.isEqualTo(first, tol) && hops[i].second.isEqualTo(second, tol)) return int(i);
  return -1;
}

// Inserts the hop's two vertices after vertex index and records it; false with the wire unchanged.
bool AddHopVertices(AcDbPolyline* wire, unsigned int index, const AcGePoint2d& first, const AcGePoint2d& second) {
  ads_point a, b;
  ToAds(first, a);
  ToAds(second, b);
  const double angle = acutAngle(a, b);
  const double bulge = (angle > kPositiveBulgeFrom && angle < kPositiveBulgeTo) ? CROSSARC_BULGE : -CROSSARC_BULGE;
  if (wire->addVertexAt(index + 1, first, bulge, -1.0, -1.0) != Acad::eOk) return false;
  if (wire->addVertexAt(index + 2, second, 0.0, -1.0, -1.0) != Acad::eOk) {
    wire->removeVertexAt(index + 1);
    return false;
  }
  std::vector<HopRecord> hops = ReadHops(wire);
  hops.push_back({WorldPoint(wire, first), WorldPoint(wire, second)});
  if (WriteHops(wire, hops)) return true;
  wire->removeVertexAt(index + 2);
  wire->removeVertexAt(index + 1);
  return false;
}

// A crossing of two wires of the drawing.
struct Crossing {
  AcDbObjectId first, second;
  AcGePoint3d point;
};

bool IsWireEnd(const AcDbPolyline* wire, const AcGePoint3d& point) {
  AcGePoint3d start, end;
  wire->getStartPoint(start);
  wire->getEndPoint(end);
  const AcGeTol tol = PointTolerance();
  return point.isEqualTo(start, tol) || point.isEqualTo(end, tol);
}

// The wires whose geometry meets the window, found by the drawing's spatial index.
std::vector<AcDbObjectId> WiresAround(const AcDbExtents& box) {
  std::vector<AcDbObjectId> ids;
  RbChain filter(acutBuildList(RTDXF0, kWireClass, 0));
  ads_name set;
  const ads_point low = {box.minPoint().x, box.minPoint().y, 0.0};
  const ads_point high = {box.maxPoint().x, box.maxPoint().y, 0.0};
  if (acedSSGet("C", low, high, filter.get(), set) != RTNORM) return ids;
  Adesk::Int32 length = 0;
  acedSSLength(set, &length);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name member;
    AcDbObjectId id;
    if (acedSSName(set, i, member) == RTNORM && acdbGetObjectId(id, member) == Acad::eOk) ids.push_back(id);
  }
  acedSSFree(set);
  return ids;
}

// True when the point lies on a hop of the wire: the hop's arc meets the wire it hops over.
bool IsOnHop(const AcDbPolyline* wire, const AcGePoint3d& point) {
  const int index = FindSegmentAt(const_cast<AcDbPolyline*>(wire), AcGePoint2d(point.x, point.y));
  return index >= 0 && std::fabs(BulgeAt(wire, index)) == CROSSARC_BULGE;
}

// Where the two wires cross: their common points that are not an end of either (wires that meet there are linked)
// nor on a hop.
void CrossingsOf(const AcDbPolyline* wire, const AcDbPolyline* other, std::vector<Crossing>& out) {
  AcGePoint3dArray points;
  if (wire->intersectWith(other, AcDb::kOnBothOperands, points) != Acad::eOk) return;
  for (int i = 0; i < points.length(); ++i)
    if (!IsWireEnd(wire, points[i]) && !IsWireEnd(other, points[i]) && !IsOnHop(wire, points[i]) &&
        !IsOnHop(other, points[i]))
      out.push_back({wire->objectId(), other->objectId(), points[i]});
}

// The entities of model space; FindCrossings opens the wires among them.
std::vector<AcDbObjectId> ModelSpaceEntities() {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  if (space.openStatus() != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* walk = nullptr;
  if (space->newIterator(walk) != Acad::eOk) return ids;
  std::unique_ptr<AcDbBlockTableRecordIterator> iterator(walk);
  for (; !iterator->done(); iterator->step()) {
    AcDbObjectId id;
    iterator->getEntityId(id);
    ids.push_back(id);
  }
  return ids;
}

// Every crossing of two wires of the working drawing, each pair of wires once.
std::vector<Crossing> FindCrossings() {
  std::vector<Crossing> crossings;
  for (const AcDbObjectId& id : ModelSpaceEntities()) {
    AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
    AcDbExtents box;
    if (wire.openStatus() != Acad::eOk || wire->getGeomExtents(box) != Acad::eOk) continue;
    for (const AcDbObjectId& otherId : WiresAround(box)) {
      if (!(id.handle() < otherId.handle())) continue;  // each pair from its older wire
      AcDbObjectPointer<AcDbPolyline> other(otherId, AcDb::kForRead);
      if (other.openStatus() == Acad::eOk) CrossingsOf(wire.object(), other.object(), crossings);
    }
  }
  return crossings;
}

// The crossing points of the hops recorded on the wires of the working drawing: each hop is centred on its own.
std::vector<AcGePoint3d> HopCentres() {
  std::vector<AcGePoint3d> centres;
  for (const AcDbObjectId& id : ModelSpaceEntities()) {
    AcDbObjectPointer<AcDbPolyline> wire(id, AcDb::kForRead);
    if (wire.openStatus() != Acad::eOk) continue;
    for (const HopRecord& hop : ReadHops(wire.object())) centres.push_back(hop.first + (hop.second - hop.first) / 2.0);
  }
  return centres;
}

double WidthOf(const AcDbPolyline* wire, const AcGePoint2d& point) {
  AcGePoint2dArray ignored;
  double width = 0.0;
  GetSegmentPoints(const_cast<AcDbPolyline*>(wire), point, ignored, width);
  return std::max(width, 0.0);
}

void AddCrossingTo(CrossNode*& head, AcDbPolyline* wire, AcDbPolyline* other, const AcGePoint3d& point) {
  const AcGePoint2d at(point.x, point.y);
  AcGePoint2dArray segment;
  double width = 0.0;
  if (GetSegmentPoints(wire, at, segment, width) != 0) return;
  const double pair[2] = {std::max(width, 0.0), WidthOf(other, at)};
  AddCrossNode(head, wire, point, segment, pair);
}

// One hop at the crossing on the wire ChooseCrossingWire picks; true when made.
bool HopCrossing(const Crossing& crossing, double halfLength) {
  AcDbObjectPointer<AcDbPolyline> first(crossing.first, AcDb::kForRead);
  AcDbObjectPointer<AcDbPolyline> second(crossing.second, AcDb::kForRead);
  if (first.openStatus() != Acad::eOk || second.openStatus() != Acad::eOk) return false;
  const AcGePoint2d at(crossing.point.x, crossing.point.y);
  AcGePoint2dArray segments;
  double widths[2] = {0.0, 0.0};
  const int chosen = ChooseCrossingWire(first.object(), second.object(), at, segments, widths, 2);
  if (chosen != 1 && chosen != 2) return false;
  AcDbPolyline* wire = chosen == 1 ? first.object() : second.object();
  return InsertCrossingArc(wire, segments, at, chosen - 1, halfLength * g_crossArcScale) == CROSSARC_DONE;
}

// A new piece of the wire, with the wire's linetype scale and colour.
AcDbPolyline* NewPiece(const AcDbPolyline* wire) {
  auto* piece = new AcDbPolyline;
  piece->setLinetypeScale(wire->linetypeScale());
  piece->setColorIndex(wire->colorIndex());
  piece->setElevation(wire->elevation());
  piece->setNormal(wire->normal());
  return piece;
}

void AppendVertex(AcDbPolyline* piece, const AcGePoint2d& point, double bulge, double startWidth, double endWidth) {
  piece->addVertexAt(piece->numVerts(), point, bulge, startWidth, endWidth);
}

// The bulge of the part of segment index that runs from parameter from to parameter to (arcs turn evenly in
// their parameter).
double PartialBulge(const AcDbPolyline* wire, unsigned int index, double from, double to) {
  const double bulge = BulgeAt(wire, index);
  return bulge == 0.0 ? 0.0 : std::tan(std::atan(bulge) * (to - from));
}

// Appends the wire from parameter from to parameter to (within the wire) to the piece.
void AppendStretch(const AcDbPolyline* wire, double from, double to, AcDbPolyline* piece) {
  double param = from;
  while (param < to - kPointTolerance) {
    const unsigned int index = static_cast<unsigned int>(std::floor(param + kPointTolerance));
    const double stop = std::min(to, double(index + 1));
    AcGePoint3d start;
    wire->getPointAtParam(param, start);
    double startWidth = 0.0, endWidth = 0.0;
    wire->getWidthsAt(index, startWidth, endWidth);
    AppendVertex(piece, AcGePoint2d(start.x, start.y), PartialBulge(wire, index, param - index, stop - index),
                 startWidth, endWidth);
    param = stop;
  }
  AcGePoint3d end;
  wire->getPointAtParam(to, end);
  AppendVertex(piece, AcGePoint2d(end.x, end.y), 0.0, 0.0, 0.0);
}

double EndParam(const AcDbPolyline* wire) {
  double param = 0.0;
  wire->getEndParam(param);
  return param;
}

// The parameter of a gap's end at a neighbouring crossing: the crossing moved by offset along the wire.
double GapParam(const AcDbPolyline* wire, double crossingParam, const AcGeVector2d& offset) {
  AcGePoint3d at;
  wire->getPointAtParam(crossingParam, at);
  const AcGePoint2d moved = AcGePoint2d(at.x, at.y) + offset;
  double param = crossingParam;
  return ParamOnWire(wire, moved, param) ? param : crossingParam;
}

}  // namespace

CrossNode* g_crossNodes = nullptr;
double g_crossArcScale = 1.0;
AcArray<AcDbHandle> g_crossCutWires(0, kGrowLength);
AcArray<AcDbHandle> g_crossCutPieces(0, kGrowLength);

CrossNode::CrossNode()
    : segPoints(0, kGrowLength), crossPoints(0, kGrowLength), values(0, kGrowLength), next(nullptr) {}

int FindSegmentAt(AcDbPolyline* wire, AcGePoint2d point) {
  if (wire == nullptr || wire->numVerts() == 0) return -1;
  double param = 0.0;
  for (unsigned int i = 0; i < wire->numVerts(); ++i)
    if (wire->onSegAt(i, point, param)) return int(i);
  return VertexAt(wire, 0).isEqualTo(point) ? 0 : -1;
}

int GetUnitDirection(const AcGePoint2dArray& points, AcGeVector2d& out, double length) {
  if (points.length() < 2 || length == 0.0) return CROSSARC_FAILED;
  if (points[0].distanceTo(points[1]) < kMinDirectionLength) return CROSSARC_FAILED;
  AcGeVector2d direction = (points[0] - points[1]).normal();
  if (static_cast<int>(length) != static_cast<int>(CROSSARC_UNIT_LENGTH)) direction *= length;
  out = direction;
  return CROSSARC_DONE;
}

void OffsetAlong(AcGeVector2d direction, AcGePoint2d base, AcGePoint2d& out, const double pair[2]) {
  const double k = pair[1] == 0.0 ? 1.0 : pair[1] + 2.0;
  out = base + direction * (k * g_crossArcScale);
}

int FindNeighbours(const AcGeDoubleArray& sorted, double value, double& before, double& after) {
  for (int i = 0; i < sorted.length(); ++i) {
    if (sorted[i] != value) continue;
    before = i == 0 ? CROSSARC_NONE_BEFORE : sorted[i - 1];
    after = i + 1 == sorted.length() ? CROSSARC_NONE_AFTER : sorted[i + 1];
    return 1;
  }
  return 0;
}

int GetSegmentPoints(AcDbPolyline* wire, AcGePoint2d point, AcGePoint2dArray& out, double& startWidth) {
  const int index = FindSegmentAt(wire, point);
  if (index < 0) return -1;
  double endWidth = 0.0;
  wire->getWidthsAt(index, startWidth, endWidth);
  // A segment runs from its vertex to the next; the closing one of a closed wire back to the first.
  const bool hasNext = unsigned(index) + 1 < wire->numVerts() || wire->isClosed();
  if (hasNext) {
    out.append(VertexAt(wire, index));
    out.append(VertexAt(wire, index + 1));
  } else {
    out.append(VertexAt(wire, index - 1 < 0 ? 0 : index - 1));
    out.append(VertexAt(wire, index));
  }
  return 0;
}

int ChooseCrossingWire(AcDbPolyline* first, AcDbPolyline* second, AcGePoint2d point, AcGePoint2dArray& out,
                       double widths[2], int count) {
  if (count < 2) return -1;
  AcGePoint2dArray a, b;
  if (GetSegmentPoints(first, point, a, widths[0]) != 0) return -2;
  if (GetSegmentPoints(second, point, b, widths[1]) != 0) return -3;
  out.append(a);
  out.append(b);
  const double angleA = ReducedAngle(a[0], a[1]);
  const double angleB = ReducedAngle(b[0], b[1]);
  if (angleA > kSteepAngle && angleB > kSteepAngle) return angleA > angleB ? 2 : 1;
  return angleA > angleB ? 1 : 2;
}

int InsertCrossingArc(AcDbPolyline* wire, const AcGePoint2dArray& points, AcGePoint2d c, int which, double halfLength) {
  if (wire == nullptr || points.length() < 4) return CROSSARC_FAILED;
  AcGePoint2dArray segment;
  segment.append(points[which == 1 ? 2 : 0]);
  segment.append(points[which == 1 ? 3 : 1]);
  AcGeVector2d d;
  if (GetUnitDirection(segment, d, halfLength) != CROSSARC_DONE) return CROSSARC_FAILED;
  AcGePoint2d pA = c + d, pB = c - d;
  // The hop lies on one straight segment, its vertices in the wire's order.
  const int index = FindSegmentAt(wire, c);
  double paramA = 0.0, paramB = 0.0;
  if (index < 0 || BulgeAt(wire, index) != 0.0 || !wire->onSegAt(index, pA, paramA) ||
      !wire->onSegAt(index, pB, paramB))
    return CROSSARC_FAILED;
  if (paramA > paramB) std::swap(pA, pB);
  if (wire->upgradeOpen() != Acad::eOk) return CROSSARC_FAILED;
  const bool added = AddHopVertices(wire, index, pA, pB);
  return wire->downgradeOpen() == Acad::eOk && added ? CROSSARC_DONE : CROSSARC_FAILED;
}

int RemoveCrossingArc(AcDbPolyline* wire, AcGePoint2d point) {
  if (wire == nullptr) return CROSSARC_FAILED;
  if (!HasHopData(wire)) return 0;
  const int index = FindSegmentAt(wire, point);
  if (index < 0) return CROSSARC_FAILED;
  std::vector<HopRecord> hops = ReadHops(wire);
  const int hop = RecordedHopAt(wire, hops, index);
  if (hop < 0) return CROSSARC_FAILED;
  if (wire->upgradeOpen() != Acad::eOk) return CROSSARC_FAILED;
  wire->removeVertexAt(index + 1);
  wire->removeVertexAt(index);
  hops.erase(hops.begin() + hop);
  WriteHops(wire, hops);
  return wire->downgradeOpen();
}

void AddCrossNode(CrossNode*& head, AcDbPolyline* wire, AcGePoint3d point, AcGePoint2dArray segPoints,
                  const double pair[2]) {
  if (wire == nullptr) return;
  CrossNode* node = nullptr;
  if (head == nullptr) {
    head = new CrossNode;  // the sentinel
    head->next = node = new CrossNode;
  } else {
    CrossNode* last = head;
    for (CrossNode* it = head->next; it != nullptr && node == nullptr; it = it->next) {
      if (it->entId == wire->objectId()) node = it;
      last = it;
    }
    if (node == nullptr) {
      while (last->next != nullptr) last = last->next;
      last->next = node = new CrossNode;
    }
  }
  node->entId = wire->objectId();
  node->crossPoints.append(point);
  node->segPoints.append(segPoints);
  node->values.append(pair[0]);
  node->values.append(pair[1]);
}

void FreeCrossNodes(CrossNode*& head) {
  while (head != nullptr) {
    CrossNode* next = head->next;
    delete head;
    head = next;
  }
}

int CollectCrossNodes(CrossNode*& head) {
  const std::vector<Crossing> crossings = FindCrossings();
  for (const Crossing& crossing : crossings) {
    AcDbObjectPointer<AcDbPolyline> first(crossing.first, AcDb::kForRead);
    AcDbObjectPointer<AcDbPolyline> second(crossing.second, AcDb::kForRead);
    if (first.openStatus() != Acad::eOk || second.openStatus() != Acad::eOk) continue;
    AddCrossingTo(head, first.object(), second.object(), crossing.point);
    AddCrossingTo(head, second.object(), first.object(), crossing.point);
  }
  return int(crossings.size());
}

int HopWireCrossings(double halfLength) {
  // Where three or more wires cross at one point, one of them hops over all the others: hops of two wires at one
  // point would cross each other. A point a hop already spans (from an earlier pass too) gets no second one.
  std::vector<AcGePoint3d> hopped = HopCentres();
  const AcGeTol tol = PointTolerance();
  int made = 0;
  for (const Crossing& crossing : FindCrossings()) {
    const bool taken = std::any_of(hopped.begin(), hopped.end(),
                                   [&](const AcGePoint3d& at) { return at.isEqualTo(crossing.point, tol); });
    if (taken || !HopCrossing(crossing, halfLength)) continue;
    hopped.push_back(crossing.point);
    ++made;
  }
  return made;
}

int SplitAtCrossing(AcDbPolyline* wire, AcGePoint2d c, const AcGePoint3dArray& crossings, AcGePoint2d pA,
                    AcGePoint2d pB, AcGeVector2d d, const double pair[2], AcDbPolyline*& before, AcDbPolyline*& after) {
  before = after = nullptr;
  double at = 0.0, paramA = 0.0, paramB = 0.0;
  if (wire == nullptr || !ParamOnWire(wire, c, at)) return 0;
  AcGeDoubleArray params;
  for (int i = 0; i < crossings.length(); ++i) {
    double param = 0.0;
    if (ParamOnWire(wire, AcGePoint2d(crossings[i].x, crossings[i].y), param)) params.append(param);
  }
  std::sort(params.asArrayPtr(), params.asArrayPtr() + params.length());
  double previous = CROSSARC_NONE_BEFORE, next = CROSSARC_NONE_AFTER;
  FindNeighbours(params, at, previous, next);
  if (!ParamOnWire(wire, pA, paramA)) paramA = at;
  if (!ParamOnWire(wire, pB, paramB)) paramB = at;
  if (paramA > paramB) std::swap(paramA, paramB);
  // Each piece reaches to the gap of its neighbouring crossing, as that crossing's own cut leaves it.
  AcGePoint2d offset;
  OffsetAlong(d, AcGePoint2d::kOrigin, offset, pair);
  const AcGeVector2d reach = offset.asVector();
  const double from = previous == CROSSARC_NONE_BEFORE ? 0.0 : GapParam(wire, previous, -reach);
  const double to = next == CROSSARC_NONE_AFTER ? EndParam(wire) : GapParam(wire, next, reach);
  before = NewPiece(wire);
  AppendStretch(wire, std::min(from, paramA), paramA, before);
  after = NewPiece(wire);
  AppendStretch(wire, paramB, std::max(to, paramB), after);
  return 1;
}

int ProcessCrossNode(CrossNode* node) {
  if (node == nullptr || node->crossPoints.isEmpty()) return 0;
  AcDbObjectPointer<AcDbPolyline> wire(node->entId, AcDb::kForRead);
  if (wire.openStatus() != Acad::eOk) return -1;
  if (!g_crossCutWires.contains(node->entId.handle())) g_crossCutWires.append(node->entId.handle());
  for (int k = 0; k < node->crossPoints.length(); ++k) {
    AcGePoint2dArray segment;
    segment.append(node->segPoints[2 * k]);
    segment.append(node->segPoints[2 * k + 1]);
    AcGeVector2d d;
    if (GetUnitDirection(segment, d, 1.0) != CROSSARC_DONE) continue;
    const double pair[2] = {node->values[2 * k], node->values[2 * k + 1]};
    const AcGePoint2d c(node->crossPoints[k].x, node->crossPoints[k].y);
    AcGePoint2d pA, pB;
    OffsetAlong(d, c, pA, pair);
    OffsetAlong(-d, c, pB, pair);
    AcDbPolyline* before = nullptr;
    AcDbPolyline* after = nullptr;
    SplitAtCrossing(wire.object(), c, node->crossPoints, pA, pB, d, pair, before, after);
    // The pass only measures the pieces; they are not added to the drawing.
    delete before;
    delete after;
  }
  return -1;
}

void DrawCrossingArcs(int colour) {
  if (colour == 0) return;
  acedSSSetFirst(nullptr, nullptr);
  if (g_crossNodes == nullptr) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbRegAppTablePointer apps(db, AcDb::kForRead);
  if (apps.openStatus() == Acad::eOk && !apps->has(CROSSARC_CUT_APP) && apps->upgradeOpen() == Acad::eOk) {
    auto* app = new AcDbRegAppTableRecord;
    app->setName(CROSSARC_CUT_APP);
    if (apps->add(app) == Acad::eOk)
      app->close();
    else
      delete app;
  }
  apps.close();
  for (CrossNode* node = g_crossNodes->next; node != nullptr; node = node->next) ProcessCrossNode(node);
}
