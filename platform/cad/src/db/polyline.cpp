// AcDbPolyline: vertices in the OCS with bulges (tan of a quarter of the arc's included angle) and widths.
#include <algorithm>

#include "curvesplit.h"
#include "dbents.h"
#include "dbpl.h"
#include "dxf/dxfread.h"
#include "gearc2d.h"
#include "gearc3d.h"
#include "gelnsg2d.h"
#include "gelnsg3d.h"
#include "geplane.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"

// Stores a planar polyline as 2D vertices plus a shared elevation and normal, and answers curve
// queries on it. A curve parameter is a segment index plus a fraction, so 2.5 is halfway along the
// third segment. Queries build a temporary Segment from a vertex and its successor, work in the
// OCS, and map results out through toWorld; incoming world points go through pfWorldToOcs first.
// The bulge on a vertex shapes the segment that leaves it, and a closed polyline wraps from the
// last vertex to the first. Setters pass a write check before changing any member.
PF_DEFINE_BUILTIN(AcDbPolyline, AcDbCurve, "LWPOLYLINE")

namespace {

// One segment in the OCS: a line, or an arc of centre, radius, start angle and signed sweep.
struct Segment {
  AcGePoint2d from, to;
  double bulge = 0.0;
  bool isArc = false;
  AcGePoint2d center;
  double radius = 0.0;
  double startAngle = 0.0;
  double sweep = 0.0;

  // Turns chord and bulge into centre, radius and sweep. From (0,0) to (2,0) with bulge 1 the
  // sweep is pi, the offset 0, the centre (1,0) and the radius 1, so the arc runs counterclockwise
  // through (1,-1). A negative bulge gives a negative sweep, and the signed offset moves the
  // centre to the other side of the chord.
  Segment(const AcGePoint2d& a, const AcGePoint2d& b, double bulgeValue) : from(a), to(b), bulge(bulgeValue) {
    const double chord = a.distanceTo(b);
    // Coincident end points count as a line even with a bulge, because the arc formulas below
    // divide by both the chord and the bulge. The arc fields then keep their zero defaults, so
    // check isArc before using them.
    isArc = bulge != 0.0 && chord > 0.0;
    if (!isArc) return;
    sweep = 4.0 * std::atan(bulge);
    const AcGeVector2d along = (b - a) / chord;
    const AcGeVector2d left(-along.y, along.x);
    const double offset = chord / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge);
    center = AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2) + left * offset;
    radius = chord / 2.0 * (1.0 + bulge * bulge) / (2.0 * std::fabs(bulge));
    startAngle = std::atan2(a.y - center.y, a.x - center.x);
  }

  double length() const { return isArc ? radius * std::fabs(sweep) : from.distanceTo(to); }

  // Values of f outside 0 to 1 are accepted and continue along the line or round the circle, which
  // extended nearest-point queries depend on.
  AcGePoint2d at(double f) const {
    if (!isArc) return from + (to - from) * f;
    const double angle = startAngle + sweep * f;
    return AcGePoint2d(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
  }

  // The derivative is taken with respect to the local parameter, not arc length, so its magnitude
  // equals the segment's length. The sign of sweep makes it point along the direction of travel.
  AcGeVector2d derivative(double f) const {
    if (!isArc) return to - from;
    const double angle = startAngle + sweep * f;
    return AcGeVector2d(-std::sin(angle), std::cos(angle)) * (radius * sweep);
  }

  // The local parameter of the nearest point; clamped to [0, 1] unless the segment may be extended.
  double nearest(const AcGePoint2d& p, bool extendBack, bool extendForward) const {
    double f = 0.0;
    if (!isArc) {
      const AcGeVector2d d = to - from;
      const double lengthSqrd = d.x * d.x + d.y * d.y;
      // Projects p onto the line by dot product; a zero-length segment yields 0, its start,
      // instead of dividing by zero.
      f = lengthSqrd > 0 ? ((p - from).x * d.x + (p - from).y * d.y) / lengthSqrd : 0.0;
    } else {
      const double angle = std::atan2(p.y - center.y, p.x - center.x);
      // Multiplying by the sweep's sign measures the offset in the direction of travel, so
      // clockwise arcs use the same comparisons as counterclockwise ones.
      double offset = pfNormalizeAngle((angle - startAngle) * (sweep > 0 ? 1 : -1));
      // Past the end: the closer of the two ends, measured round the circle.
      if (offset > std::fabs(sweep) && offset - std::fabs(sweep) > (kPfTwoPi - offset)) offset -= kPfTwoPi;
      // With a 90 degree sweep and an offset of 300 degrees, p is 210 past the end but 60 before
      // the start. The offset becomes -60 and f about -0.67, which clamps to 0 unless backward
      // extension is allowed.
      f = offset / std::fabs(sweep);
    }
    if (!extendBack) f = std::max(f, 0.0);
    if (!extendForward) f = std::min(f, 1.0);
    return f;
  }

  // Signed area between the chord and the arc (positive for a counterclockwise arc).
  double bulgeArea() const { return isArc ? 0.5 * radius * radius * (sweep - std::sin(sweep)) : 0.0; }
};

}  // namespace

AcDbPolyline::AcDbPolyline() = default;

// Reserves capacity only; the vertex count stays zero until vertices are added.
AcDbPolyline::AcDbPolyline(unsigned int num_verts) { mVertices.reserve(num_verts); }

AcDbPolyline::~AcDbPolyline() = default;

AcRxObject* AcDbPolyline::clone() const { return PfDbAccess::notifyCopied(this, new AcDbPolyline(*this)); }

// The elevation supplies the OCS z here, since vertices store just x and y.
AcGePoint3d AcDbPolyline::toWorld(const AcGePoint2d& pt) const {
  return pfOcsToWorld(mNormal) * AcGePoint3d(pt.x, pt.y, mElevation);
}

// Drops the OCS z, so a point off the plane is projected along the normal. Callers that care about
// distance from the plane must test z themselves, as getParamAtPoint does.
AcGePoint2d AcDbPolyline::toOcs(const AcGePoint3d& pt) const {
  const AcGePoint3d ocs = pfWorldToOcs(mNormal) * pt;
  return AcGePoint2d(ocs.x, ocs.y);
}

// Four vertices make three segments when open and four when closed. Two closed vertices make two
// segments, out and back, which with bulges of 1 form a full circle.
unsigned int AcDbPolyline::numSegments() const {
  const auto n = unsigned(mVertices.size());
  if (n < 2) return 0;
  return mClosed ? n : n - 1;
}

// The index is not checked, so callers must keep it below numSegments(). The modulo supplies the
// first vertex as the end of the closing segment.
double AcDbPolyline::segmentLength(unsigned int index) const {
  const Vertex& a = mVertices[index];
  const Vertex& b = mVertices[(index + 1) % mVertices.size()];
  return Segment(a.point, b.point, a.bulge).length();
}

// Returns from the enclosing function, so this macro fits only methods that return
// Acad::ErrorStatus. The void setters call assertWriteEnabled directly and leave the value
// unchanged when it fails.
#define PF_CHECK_INDEX(index) \
  if ((index) >= mVertices.size()) return Acad::eOutOfRange;

#define PF_CHECK_WRITE() \
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;

// An index beyond the end appends instead of failing, and negative widths become 0. setWidthsAt is
// stricter and rejects negative widths with eInvalidInput.
Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge, double startWidth,
                                            double endWidth) {
  PF_CHECK_WRITE();
  Vertex vertex;
  vertex.point = pt;
  vertex.bulge = bulge;
  vertex.startWidth = startWidth < 0 ? 0.0 : startWidth;
  vertex.endWidth = endWidth < 0 ? 0.0 : endWidth;
  mVertices.insert(mVertices.begin() + std::min<size_t>(index, mVertices.size()), vertex);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  PF_CHECK_INDEX(index);
  PF_CHECK_WRITE();
  mVertices.erase(mVertices.begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& pt) const {
  PF_CHECK_INDEX(index);
  pt = toWorld(mVertices[index].point);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& pt) const {
  PF_CHECK_INDEX(index);
  pt = mVertices[index].point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& pt) {
  PF_CHECK_INDEX(index);
  PF_CHECK_WRITE();
  mVertices[index].point = pt;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  PF_CHECK_INDEX(index);
  bulge = mVertices[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  PF_CHECK_INDEX(index);
  PF_CHECK_WRITE();
  mVertices[index].bulge = bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  PF_CHECK_INDEX(index);
  startWidth = mVertices[index].startWidth;
  endWidth = mVertices[index].endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
  PF_CHECK_INDEX(index);
  if (startWidth < 0 || endWidth < 0) return Acad::eInvalidInput;
  PF_CHECK_WRITE();
  mVertices[index].startWidth = startWidth;
  mVertices[index].endWidth = endWidth;
  return Acad::eOk;
}

// Classifies the segment that starts at this vertex. The last vertex of an open polyline starts
// none and is a kPoint, even if it stores a bulge. Coincidence is tested before the bulge,
// matching Segment, so a kArc result guarantees a nonzero chord for getArcSegAt.
AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
  if (mVertices.empty()) return kEmpty;
  if (index >= mVertices.size()) return kEmpty;
  if (mVertices.size() == 1 || (!mClosed && index == mVertices.size() - 1)) return kPoint;
  const Vertex& a = mVertices[index];
  const Vertex& b = mVertices[(index + 1) % mVertices.size()];
  if (a.point.distanceTo(b.point) == 0.0) return kCoincident;
  return a.bulge != 0.0 ? kArc : kLine;
}

Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const {
  if (segType(index) != kLine) return Acad::eInvalidIndex;
  ln.set(toWorld(mVertices[index].point), toWorld(mVertices[(index + 1) % mVertices.size()].point));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int index, AcGeLineSeg2d& ln) const {
  if (segType(index) != kLine) return Acad::eInvalidIndex;
  ln.set(mVertices[index].point, mVertices[(index + 1) % mVertices.size()].point);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const {
  if (segType(index) != kArc) return Acad::eInvalidIndex;
  const Segment s(mVertices[index].point, mVertices[(index + 1) % mVertices.size()].point, mVertices[index].bulge);
  // Three points fix the arc: the halfway point tells which way it bends, and how much, between
  // ends that alone would leave it open.
  arc.set(toWorld(s.from), toWorld(s.at(0.5)), toWorld(s.to));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int index, AcGeCircArc2d& arc) const {
  if (segType(index) != kArc) return Acad::eInvalidIndex;
  const Segment s(mVertices[index].point, mVertices[(index + 1) % mVertices.size()].point, mVertices[index].bulge);
  arc.set(s.from, s.at(0.5), s.to);
  return Acad::eOk;
}

// Finds the nearest point on the segment and accepts it within kPfPointTol. param is written only
// on success, as index plus local fraction, so the end of segment 0 gives 1.0.
bool AcDbPolyline::onSegAt(unsigned int index, const AcGePoint2d& pt2d, double& param) const {
  if (index >= numSegments()) return false;
  const Segment s(mVertices[index].point, mVertices[(index + 1) % mVertices.size()].point, mVertices[index].bulge);
  const double f = s.nearest(pt2d, false, false);
  if (s.at(f).distanceTo(pt2d) > kPfPointTol) return false;
  param = index + f;
  return true;
}

void AcDbPolyline::setClosed(bool closed) {
  if (assertWriteEnabled()) mClosed = closed;
}

bool AcDbPolyline::isOnlyLines() const {
  return std::all_of(mVertices.begin(), mVertices.end(), [](const Vertex& v) { return v.bulge == 0.0; });
}

bool AcDbPolyline::hasBulges() const { return !isOnlyLines(); }

bool AcDbPolyline::hasWidth() const {
  return std::any_of(mVertices.begin(), mVertices.end(),
                     [](const Vertex& v) { return v.startWidth != 0.0 || v.endWidth != 0.0; });
}

// width is assigned even when the call fails, holding the first vertex's start width. An empty
// polyline succeeds with 0, and one vertex with differing start and end widths is enough to fail.
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  width = mVertices.empty() ? 0.0 : mVertices.front().startWidth;
  for (const Vertex& v : mVertices)
    if (v.startWidth != width || v.endWidth != width) return Acad::eInvalidInput;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  if (width < 0) return Acad::eInvalidInput;
  PF_CHECK_WRITE();
  for (Vertex& v : mVertices) v.startWidth = v.endWidth = width;
  return Acad::eOk;
}

void AcDbPolyline::setElevation(double elevation) {
  if (assertWriteEnabled()) mElevation = elevation;
}

Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
  PF_CHECK_WRITE();
  mThickness = thickness;
  return Acad::eOk;
}

// Stores a unit vector, and a zero vector is refused because it has no direction. Vertices and
// elevation are OCS values and are not recomputed, so changing the normal moves the polyline in
// world space.
Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal) {
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  PF_CHECK_WRITE();
  mNormal = normal.normal();
  return Acad::eOk;
}

void AcDbPolyline::setPlinegen(bool plinegen) {
  if (assertWriteEnabled()) mPlinegen = plinegen;
}

// With reuse, the list can shrink to numVerts but does not grow; a larger count leaves the
// vertices as they are. Without it numVerts is ignored and the list is emptied. Closure, widths of
// kept vertices, normal and elevation are untouched.
Acad::ErrorStatus AcDbPolyline::reset(bool reuse, unsigned int numVerts) {
  PF_CHECK_WRITE();
  if (!reuse)
    mVertices.clear();
  else if (numVerts < mVertices.size())
    mVertices.resize(numVerts);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getStartParam(double& param) const {
  if (mVertices.empty()) return Acad::eDegenerateGeometry;
  param = 0.0;
  return Acad::eOk;
}

// A single vertex has no segments, so its parameter range is just 0 to 0; only an empty polyline
// is degenerate.
Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const {
  if (mVertices.empty()) return Acad::eDegenerateGeometry;
  param = double(numSegments());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  const unsigned int count = numSegments();
  if (mVertices.empty() || param < -1e-9 || param > count + 1e-9) return Acad::eInvalidInput;
  if (count == 0) {
    point = toWorld(mVertices.front().point);
    return Acad::eOk;
  }
  unsigned int index = unsigned(std::max(0.0, std::floor(param)));
  // The end parameter belongs to no segment of its own. With three segments, parameter 3 becomes
  // index 2 with f equal to 1, while 1.25 is a quarter along segment 1. Clamping f absorbs the
  // 1e-9 tolerance allowed above.
  if (index >= count) index = count - 1;
  const double f = std::min(1.0, std::max(0.0, param - index));
  const Segment s(mVertices[index].point, mVertices[(index + 1) % mVertices.size()].point, mVertices[index].bulge);
  point = toWorld(s.at(f));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  const AcGePoint3d ocs = pfWorldToOcs(mNormal) * point;
  // The plane test comes first because the segment search is purely 2D and would otherwise accept
  // points hovering above the curve.
  if (mVertices.empty() || std::fabs(ocs.z - mElevation) > kPfPointTol) return Acad::eInvalidInput;
  const AcGePoint2d p(ocs.x, ocs.y);
  if (numSegments() == 0) {
    if (mVertices.front().point.distanceTo(p) > kPfPointTol) return Acad::eInvalidInput;
    param = 0.0;
    return Acad::eOk;
  }
  // The lowest matching segment wins where segments meet or cross. On a closed polyline the start
  // vertex therefore gives 0, not the end parameter.
  for (unsigned int i = 0; i < numSegments(); ++i)
    if (onSegAt(i, p, param)) return Acad::eOk;
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPolyline::getDistAtParam(double param, double& dist) const {
  const unsigned int count = numSegments();
  if (mVertices.empty() || param < -1e-9 || param > count + 1e-9) return Acad::eInvalidInput;
  dist = 0.0;
  for (unsigned int i = 0; i < count && i + 1 <= param + 1e-12; ++i) dist += segmentLength(i);
  const auto whole = unsigned(std::max(0.0, std::floor(param)));
  if (whole < count) dist += segmentLength(whole) * (param - whole);
  return Acad::eOk;
}

// Walks the segments, subtracting whole lengths until the distance falls inside one. With lengths
// 4 and 6, a distance of 7 leaves 3 of 6 in segment 1 and gives 1.5. A distance exactly on a
// vertex resolves to the end of the earlier segment.
Acad::ErrorStatus AcDbPolyline::getParamAtDist(double dist, double& param) const {
  const unsigned int count = numSegments();
  if (mVertices.empty() || dist < -kPfPointTol) return Acad::eInvalidInput;
  double walked = 0.0;
  for (unsigned int i = 0; i < count; ++i) {
    const double length = segmentLength(i);
    if (dist <= walked + length) {
      // A zero-length segment maps to its start parameter, avoiding a division by zero, and a
      // slightly negative distance is lifted to 0.
      param = i + (length > 0 ? std::max(0.0, dist - walked) / length : 0.0);
      return Acad::eOk;
    }
    walked += length;
  }
  // Accumulated rounding can leave the full length just short of the requested distance, so a
  // small overshoot counts as the end.
  if (dist <= walked + kPfPointTol) {
    param = count;
    return Acad::eOk;
  }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  const unsigned int count = numSegments();
  if (count == 0 || param < -1e-9 || param > count + 1e-9) return Acad::eInvalidInput;
  // At an interior vertex the outgoing segment is used, so a corner reports the direction leaving
  // it; at the end parameter the last segment is used. The early return for zero segments keeps
  // count - 1 from wrapping round.
  const unsigned int index = std::min(count - 1, unsigned(std::max(0.0, std::floor(param))));
  const Segment s(mVertices[index].point, mVertices[(index + 1) % mVertices.size()].point, mVertices[index].bulge);
  const AcGeVector2d d = s.derivative(param - index);
  firstDeriv = pfTransformVector(pfOcsToWorld(mNormal), AcGeVector3d(d.x, d.y, 0.0));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getSecondDeriv(double param, AcGeVector3d& secDeriv) const {
  const unsigned int count = numSegments();
  if (count == 0 || param < -1e-9 || param > count + 1e-9) return Acad::eInvalidInput;
  const unsigned int index = std::min(count - 1, unsigned(std::max(0.0, std::floor(param))));
  const Segment s(mVertices[index].point, mVertices[(index + 1) % mVertices.size()].point, mVertices[index].bulge);
  AcGeVector3d d(0, 0, 0);
  if (s.isArc) {
    const double angle = s.startAngle + s.sweep * (param - index);
    // On an arc the second derivative points at the centre with magnitude radius times sweep
    // squared. Lines keep the zero vector.
    d = AcGeVector3d(-std::cos(angle), -std::sin(angle), 0.0) * (s.radius * s.sweep * s.sweep);
  }
  secDeriv = pfTransformVector(pfOcsToWorld(mNormal), d);
  return Acad::eOk;
}

// The search takes place in the polyline's plane, so the given point's height above it is ignored.
// With one vertex the answer is that vertex.
Acad::ErrorStatus AcDbPolyline::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                                  bool extend) const {
  if (mVertices.empty()) return Acad::eDegenerateGeometry;
  const AcGePoint3d ocs = pfWorldToOcs(mNormal) * givenPnt;
  const AcGePoint2d p(ocs.x, ocs.y);
  const unsigned int count = numSegments();
  AcGePoint2d best = mVertices.front().point;
  for (unsigned int i = 0; i < count; ++i) {
    const Segment s(mVertices[i].point, mVertices[(i + 1) % mVertices.size()].point, mVertices[i].bulge);
    const bool open = !mClosed && extend;
    // Extension applies to the outer ends of an open polyline: backwards on the first segment and
    // forwards on the last. A lone segment gets both, and interior joints stay clamped.
    const AcGePoint2d candidate = s.at(s.nearest(p, open && i == 0, open && i + 1 == count));
    if (candidate.distanceTo(p) < best.distanceTo(p) || i == 0) best = candidate;
  }
  pointOnCurve = toWorld(best);
  return Acad::eOk;
}

// Adds the shoelace sum over the vertices to the signed areas between chords and arcs. Two closed
// vertices at (0,0) and (2,0) with bulges of 1 have a polygon area of 0 and two half discs of
// pi/2, giving pi.
Acad::ErrorStatus AcDbPolyline::getArea(double& area) const {
  double twice = 0.0;
  double arcs = 0.0;
  const size_t n = mVertices.size();
  for (size_t i = 0; i < n; ++i) {
    const AcGePoint2d& a = mVertices[i].point;
    const AcGePoint2d& b = mVertices[(i + 1) % n].point;
    twice += a.x * b.y - b.x * a.y;
    // The shoelace closes an open polyline with a straight chord, so the last vertex's bulge
    // counts only when the polyline is closed.
    if (i + 1 < n || mClosed) arcs += Segment(a, b, mVertices[i].bulge).bulgeArea();
  }
  // The absolute value is taken after the sum because arcs may add to or cut from the polygon,
  // depending on their direction relative to it.
  area = std::fabs(0.5 * twice + arcs);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
  const double end = numSegments();
  const std::vector<double> cuts = pfSplitCuts(params, end);
  // A piece from a to b: its start point, the whole vertices between, its end point; partial arcs keep their
  // share of the bulge's angle.
  auto pointAt = [this](double param) {
    AcGePoint3d p;
    getPointAtParam(param, p);
    return toOcs(p);
  };
  auto partialBulge = [this](unsigned int index, double from, double to) {
    const double sweep = 4.0 * std::atan(mVertices[index].bulge);
    // Angles divide in proportion to the parameter, but bulges do not. Half of a segment with
    // bulge 1 sweeps pi/2, so its bulge is tan(pi/8), about 0.414, not 0.5.
    return std::tan(sweep * (to - from) / 4.0);
  };
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double a = cuts[k], b = cuts[k + 1];
    if (b - a <= 1e-12) continue;
    // Copying the whole object carries over normal, elevation and thickness before the vertices
    // are replaced. Pieces are open even when the source is closed. They are allocated here and
    // handed out as raw pointers in curveSegments.
    auto* piece = new AcDbPolyline(*this);
    piece->mVertices.clear();
    piece->mClosed = false;
    double at = a;
    while (at < b - 1e-12) {
      // The small nudge stops a cut that rounding left just below a vertex from being assigned to
      // the segment before it. The upper bound keeps the index on an existing segment.
      const auto index = std::min(unsigned(end) - 1, unsigned(std::floor(at + 1e-12)));
      const double next = std::min(b, double(index + 1));
      Vertex v = mVertices[index];
      v.point = pointAt(at);
      v.bulge = partialBulge(index, at - index, next - index);
      piece->mVertices.push_back(v);
      at = next;
    }
    // No segment leaves the final vertex, so it takes just a position and default values for the
    // rest.
    Vertex last;
    last.point = pointAt(b);
    piece->mVertices.push_back(last);
    curveSegments.append(piece);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  // Bulges can describe circular arcs but not ellipses, so a transform that does not scale the
  // plane uniformly is refused before anything changes.
  if (!image.uniform) return Acad::eCannotScaleNonUniformly;
  PF_CHECK_WRITE();
  // Both matrices are built before mNormal is replaced. The loop and the origin calculation also
  // need the old elevation, so the members must be updated after them.
  const AcGeMatrix3d fromOcs = pfOcsToWorld(mNormal);
  const AcGeMatrix3d toNewOcs = pfWorldToOcs(image.normal);
  for (Vertex& v : mVertices) {
    const AcGePoint3d moved = toNewOcs * (xform * (fromOcs * AcGePoint3d(v.point.x, v.point.y, mElevation)));
    v.point.set(moved.x, moved.y);
    // When the image reverses orientation, a counterclockwise arc becomes clockwise in the new
    // OCS, which flips the bulge's sign but not its size.
    if (image.reversed) v.bulge = -v.bulge;
    v.startWidth *= image.scale;
    v.endWidth *= image.scale;
  }
  // Any point of the plane has the same z in the new OCS, so the transformed origin is enough to
  // find the new elevation.
  const AcGePoint3d origin = toNewOcs * (xform * (fromOcs * AcGePoint3d(0, 0, mElevation)));
  mElevation = origin.z;
  mNormal = image.normal;
  mThickness *= image.scale;
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  for (unsigned int i = 0; i < numSegments(); ++i) {
    const Segment s(mVertices[i].point, mVertices[(i + 1) % mVertices.size()].point, mVertices[i].bulge);
    // Coincident vertices are skipped so that no zero-length lines are produced.
    if (s.from.distanceTo(s.to) == 0.0) continue;
    AcDbCurve* piece = nullptr;
    if (s.isArc) {
      // The arc is given with increasing angles, so a clockwise segment starts from its far end. A
      // start of 90 degrees with a sweep of -60 becomes 30 to 90.
      const double a = s.sweep > 0 ? s.startAngle : s.startAngle + s.sweep;
      piece = new AcDbArc(toWorld(s.center), mNormal, s.radius, a, a + std::fabs(s.sweep));
    } else {
      piece = new AcDbLine(toWorld(s.from), toWorld(s.to));
      static_cast<AcDbLine*>(piece)->setNormal(mNormal);
    }
    piece->setPropertiesFrom(this);
    entitySet.append(piece);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  if (mVertices.empty()) return Acad::eInvalidExtents;
  for (const Vertex& v : mVertices) extents.addPoint(toWorld(v.point));
  // Vertices alone miss the bulging part of an arc: from (0,0) to (2,0) with bulge 1 the curve
  // reaches y = -1 in the OCS. Arc extents are therefore merged in, using the same angle ordering
  // as explode.
  for (unsigned int i = 0; i < numSegments(); ++i) {
    const Segment s(mVertices[i].point, mVertices[(i + 1) % mVertices.size()].point, mVertices[i].bulge);
    if (!s.isArc) continue;
    const double a = s.sweep > 0 ? s.startAngle : s.startAngle + s.sweep;
    AcDbArc arc(toWorld(s.center), mNormal, s.radius, a, a + std::fabs(s.sweep));
    AcDbExtents own;
    arc.getGeomExtents(own);
    extents.addExt(own);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& type) const {
  return pfPlanar(pfOcsToWorld(mNormal) * AcGePoint3d(0, 0, mElevation), mNormal, plane, type);
}

Acad::ErrorStatus AcDbPolyline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbPolyline");
  filer->writeInt32(AcDb::kDxfInt32, Adesk::Int32(mVertices.size()));
  filer->writeInt16(AcDb::kDxfInt16, Adesk::Int16((mClosed ? 1 : 0) | (mPlinegen ? 128 : 0)));
  double width = 0.0;
  // The constant width is written ahead of the vertices because dxfInFields applies it as each
  // vertex is created. The per-vertex widths still follow.
  if (getConstantWidth(width) == Acad::eOk) filer->writeDouble(AcDb::DxfCode(43), width);
  if (mElevation != 0.0) filer->writeDouble(AcDb::kDxfElevation, mElevation);
  if (mThickness != 0.0) filer->writeDouble(AcDb::kDxfThickness, mThickness);
  for (const Vertex& v : mVertices) {
    filer->writePoint2d(AcDb::kDxfXCoord, v.point);
    filer->writeDouble(AcDb::kDxfReal, v.startWidth);
    filer->writeDouble(AcDb::DxfCode(41), v.endWidth);
    filer->writeDouble(AcDb::DxfCode(42), v.bulge);
  }
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  mVertices.clear();
  // A negative value marks that no constant width has been read, since 0 is a valid width.
  double constantWidth = -1.0;
  es = pfReadSubclass(filer, "AcDbPolyline", [&](const resbuf& item) {
    switch (item.restype) {
      case 70:
        mClosed = (item.resval.rint & 1) != 0;
        mPlinegen = (item.resval.rint & 128) != 0;
        break;
      case 43:
        constantWidth = item.resval.rreal;
        break;
      case 38:
        mElevation = item.resval.rreal;
        break;
      case 39:
        mThickness = item.resval.rreal;
        break;
      // Group 10 starts a new vertex, and the later 40, 41 and 42 groups modify the most recent
      // one. Those arriving before any vertex are ignored, and explicit widths override the
      // constant width set here.
      case 10: {
        Vertex v;
        v.point.set(item.resval.rpoint[0], item.resval.rpoint[1]);
        if (constantWidth >= 0) v.startWidth = v.endWidth = constantWidth;
        mVertices.push_back(v);
        break;
      }
      case 40:
        if (!mVertices.empty()) mVertices.back().startWidth = item.resval.rreal;
        break;
      case 41:
        if (!mVertices.empty()) mVertices.back().endWidth = item.resval.rreal;
        break;
      case 42:
        if (!mVertices.empty()) mVertices.back().bulge = item.resval.rreal;
        break;
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      default:
        break;
    }
  });
  return es;
}
