// Regions: a closed curve becomes a region only when its loop is simple, planar and encloses an area.
#include <cmath>
#include <memory>
#include <vector>

#include "dbelipse.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "dbregion.h"
#include "dbspline.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"

// No DXF name: a REGION read from a file keeps its body as a proxy, since regions here hold no ACIS body.
PF_DEFINE_BUILTIN(AcDbRegion, AcDbEntity, nullptr)

namespace {

// Serves both as the length at or below which a piece is dropped and as the area at or below which
// a loop is refused.
constexpr double kTol = 1e-9;

using Segments = std::vector<std::unique_ptr<AcDbCurve>>;

// Also accepts a curve not flagged as closed whose ends coincide within 1e-7, such as a polyline
// drawn back to its first point.
bool isClosedLoop(const AcDbCurve& curve) {
  if (curve.isClosed()) return true;
  AcGePoint3d start, end;
  return curve.getStartPoint(start) == Acad::eOk && curve.getEndPoint(end) == Acad::eOk &&
         start.distanceTo(end) <= 1e-7;
}

// A spline is tested as the chain of chords through points evenly spread over its parameters.
void sampleSpline(const AcDbSpline& spline, AcDbVoidPtrArray& chords) {
  // Gives 257 points and 256 lines. For parameters 0 to 1, i = 64 lands on 0.25. The lines are new
  // objects that segmentsOf takes over.
  constexpr int kChords = 256;
  double start = 0, end = 0;
  spline.getStartParam(start);
  spline.getEndParam(end);
  AcGePoint3d from;
  spline.getPointAtParam(start, from);
  for (int i = 1; i <= kChords; ++i) {
    AcGePoint3d to;
    spline.getPointAtParam(start + (end - start) * i / kChords, to);
    chords.append(new AcDbLine(from, to));
    from = to;
  }
}

// The loop's straight and curved pieces in order, zero-length pieces dropped.
bool segmentsOf(const AcDbCurve& curve, Segments& segments) {
  AcDbVoidPtrArray parts;
  if (AcDbSpline::cast(&curve) != nullptr) {
    sampleSpline(*AcDbSpline::cast(&curve), parts);
  } else if (AcDbPolyline::cast(&curve) != nullptr || AcDbPolylineBase::cast(&curve) != nullptr) {
    // Exploding produces new line and arc objects, which the caller must free.
    if (curve.explode(parts) != Acad::eOk) return false;
  } else {
    // The curve is cloned so that everything in parts can be owned and deleted alike, without
    // touching the caller's object.
    parts.append(curve.clone());
  }
  std::vector<std::unique_ptr<AcDbEntity>> owned;
  // Ownership is taken before any check, so that an early return below frees the pieces already
  // made.
  for (int i = 0; i < parts.length(); ++i) owned.emplace_back(static_cast<AcDbEntity*>(parts[i]));
  for (auto& part : owned) {
    auto* piece = AcDbCurve::cast(part.get());
    double endParam = 0, length = 0;
    if (piece == nullptr || piece->getEndParam(endParam) != Acad::eOk ||
        piece->getDistAtParam(endParam, length) != Acad::eOk)
      return false;
    // A repeated vertex yields such a piece. It has no direction and would stand between two real
    // neighbours, which would then be tested as if they were not adjacent.
    if (length <= kTol) continue;
    // piece is the same object as part. It is released first so that two owners never hold it.
    part.release();
    segments.emplace_back(piece);
  }
  return !segments.empty();
}

// Unit direction of travel at one end, following increasing parameter. A zero derivative is
// returned as it is, since it cannot be normalised.
AcGeVector3d tangentAt(const AcDbCurve& curve, bool atStart) {
  double param = 0;
  if (atStart)
    curve.getStartParam(param);
  else
    curve.getEndParam(param);
  AcGeVector3d tangent;
  curve.getFirstDeriv(param, tangent);
  return tangent.isZeroLength() ? tangent : tangent.normal();
}

AcGePoint3d startOf(const AcDbCurve& curve) {
  AcGePoint3d point;
  curve.getStartPoint(point);
  return point;
}

AcGePoint3d endOf(const AcDbCurve& curve) {
  AcGePoint3d point;
  curve.getEndPoint(point);
  return point;
}

// Neighbouring pieces may meet only at the ends they share (both ends when the loop has two pieces); a piece
// that turns straight back along the next touches it along a stretch.
bool neighboursOnlyMeet(const AcDbCurve& first, const AcDbCurve& second) {
  // first's end comes first because the pieces are passed in loop order: second starts where first
  // ends. The other pairing matters when two pieces close the loop at both ends.
  const AcGePoint3d shared[] = {endOf(first), startOf(first)};
  const AcGePoint3d ends[] = {startOf(second), endOf(second)};
  AcGePoint3dArray points;
  first.intersectWith(&second, AcDb::kOnBothOperands, points);
  for (int i = 0; i < points.length(); ++i) {
    bool atJoint = false;
    // A meeting point is allowed when it lies on an end of first that is also an end of second.
    // Touching at an end of one piece in the middle of the other is refused.
    for (const AcGePoint3d& joint : shared)
      for (const AcGePoint3d& end : ends)
        atJoint = atJoint || (points[i].distanceTo(joint) <= 1e-7 && joint.distanceTo(end) <= 1e-7);
    if (!atJoint) return false;
  }
  // The product of the two unit tangents is the cosine of the turn. A line going right followed by
  // one going straight back left gives -1 and fails; a right-angled corner gives 0 and passes.
  return tangentAt(first, false).dotProduct(tangentAt(second, true)) > -1.0 + 1e-9;
}

// Boxes a little larger than the pieces' extents: pieces whose boxes are apart cannot meet.
std::vector<AcDbExtents> boxesOf(const Segments& segments) {
  std::vector<AcDbExtents> boxes;
  for (const auto& segment : segments) {
    AcDbExtents box;
    if (segment->getGeomExtents(box) == Acad::eOk) {
      // Both offsets are needed, one for each side of the box. Without this margin a horizontal
      // line would have a box of no height, and rounding could separate pieces that touch.
      box.expandBy(AcGeVector3d(1e-6, 1e-6, 1e-6));
      box.expandBy(AcGeVector3d(-1e-6, -1e-6, -1e-6));
    } else {
      // A piece without extents gets a box that overlaps the others, so it goes through the exact
      // test instead of being skipped.
      box.set(AcGePoint3d(-1e300, -1e300, -1e300), AcGePoint3d(1e300, 1e300, 1e300));
    }
    boxes.push_back(box);
  }
  return boxes;
}

// A gap along one axis is enough. Boxes that just touch are not apart.
bool boxesApart(const AcDbExtents& a, const AcDbExtents& b) {
  const AcGePoint3d aMin = a.minPoint(), aMax = a.maxPoint(), bMin = b.minPoint(), bMax = b.maxPoint();
  return aMax.x < bMin.x || bMax.x < aMin.x || aMax.y < bMin.y || bMax.y < aMin.y || aMax.z < bMin.z || bMax.z < aMin.z;
}

// Tests each pair once, which for a spline's 256 chords is up to 32640 pairs; the box check spares
// most distant ones the costly intersection.
bool loopIsSimple(const Segments& segments) {
  const size_t n = segments.size();
  const std::vector<AcDbExtents> boxes = boxesOf(segments);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (boxesApart(boxes[i], boxes[j])) continue;
      // Tested before the closing pair, so a loop of two pieces, where i = 0 and j = 1 fit both
      // cases, is handled here.
      if (j == i + 1) {
        if (!neighboursOnlyMeet(*segments[i], *segments[j])) return false;
      } else if (i == 0 && j == n - 1) {
        // The last piece runs into the first, so the arguments are swapped to keep loop order.
        if (!neighboursOnlyMeet(*segments[j], *segments[i])) return false;
      } else {
        // Pieces that are not neighbours may share no point. The bow tie (0,0), (1,1), (1,0),
        // (0,1) fails here: its first and third sides cross at (0.5, 0.5).
        AcGePoint3dArray points;
        segments[i]->intersectWith(segments[j].get(), AcDb::kOnBothOperands, points);
        if (points.length() > 0) return false;
      }
    }
  }
  return true;
}

// The loop lies in one plane: every piece's ends and midpoint within 1e-6 of the plane found by Newell's method.
bool loopIsPlanar(const Segments& segments) {
  std::vector<AcGePoint3d> points;
  for (const auto& segment : segments) {
    double start = 0, end = 0;
    segment->getStartParam(start);
    segment->getEndParam(end);
    // A piece's end is left out because the next piece starts there. The midpoint lets arcs count:
    // a circle made of two arcs gives four points rather than two.
    for (double param : {start, (start + end) / 2})
      if (AcGePoint3d p; segment->getPointAtParam(param, p) == Acad::eOk) points.push_back(p);
  }
  AcGeVector3d normal;
  AcGeVector3d centre;
  // Sums over the closed ring of points, the last joining the first. The result is normal to the
  // loop and twice its area long: the unit square gives (0, 0, 2).
  for (size_t i = 0; i < points.size(); ++i) {
    const AcGePoint3d& a = points[i];
    const AcGePoint3d& b = points[(i + 1) % points.size()];
    normal += AcGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    centre += a.asVector();
  }
  // Points on one line, or lobes whose areas cancel, leave no normal. An empty list also ends
  // here, before the division by its size.
  if (normal.isZeroLength()) return false;
  normal.normalize();
  centre /= double(points.size());
  for (const AcGePoint3d& p : points)
    if (std::fabs((p.asVector() - centre).dotProduct(normal)) > 1e-6) return false;
  return true;
}

Acad::ErrorStatus checkLoop(const AcDbCurve& curve) {
  if (!isClosedLoop(curve)) return Acad::eInvalidInput;
  // A whole circle or ellipse cannot cross itself, and as a single piece it would fail the
  // two-piece minimum below.
  if (AcDbCircle::cast(&curve) != nullptr || AcDbEllipse::cast(&curve) != nullptr) return Acad::eOk;
  Segments segments;
  // The order matters for cost: the pairwise crossing test comes last, once the loop is known to
  // be planar.
  if (!segmentsOf(curve, segments) || segments.size() < 2 || !loopIsPlanar(segments) || !loopIsSimple(segments))
    return Acad::eInvalidInput;
  return Acad::eOk;
}

}  // namespace

AcDbRegion::AcDbRegion() = default;
AcDbRegion::~AcDbRegion() = default;

// Clones the loop so that the two regions share nothing; a region without a loop copies as one
// without a loop.
AcDbRegion::AcDbRegion(const AcDbRegion& other) : AcDbEntity(other) {
  if (other.mLoop != nullptr) mLoop.reset(AcDbCurve::cast(other.mLoop->clone()));
}

AcRxObject* AcDbRegion::clone() const { return PfDbAccess::notifyCopied(this, new AcDbRegion(*this)); }

// Each curve makes its own region. The first pass checks them all before the second creates
// anything, so one bad curve leaves regions as it was. The input curves stay with the caller,
// since the regions keep clones.
Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions) {
  if (curveSegments.isEmpty()) return Acad::eInvalidInput;
  for (int i = 0; i < curveSegments.length(); ++i) {
    auto* curve = AcDbCurve::cast(static_cast<AcRxObject*>(curveSegments[i]));
    if (curve == nullptr) return Acad::eInvalidInput;
    const Acad::ErrorStatus es = checkLoop(*curve);
    if (es != Acad::eOk) return es;
    double area = 0;
    // An area that cannot be computed is no reason to refuse; the loop has already passed
    // checkLoop.
    if (curve->getArea(area) == Acad::eOk && area <= kTol) return Acad::eInvalidInput;
  }
  for (int i = 0; i < curveSegments.length(); ++i) {
    auto* curve = AcDbCurve::cast(static_cast<AcRxObject*>(curveSegments[i]));
    auto* region = new AcDbRegion;
    region->mLoop.reset(AcDbCurve::cast(curve->clone()));
    region->setPropertiesFrom(curve);
    regions.append(region);
  }
  return Acad::eOk;
}

// A region created by name through its class descriptor has no loop, so the queries below must
// allow for null.
Acad::ErrorStatus AcDbRegion::getArea(double& area) const {
  if (mLoop == nullptr) return Acad::eNullEntityPointer;
  return mLoop->getArea(area);
}

Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
  if (mLoop == nullptr) return Acad::eNullEntityPointer;
  double endParam = 0;
  const Acad::ErrorStatus es = mLoop->getEndParam(endParam);
  // The distance along the loop at its end parameter is its whole length.
  return es != Acad::eOk ? es : mLoop->getDistAtParam(endParam, perimeter);
}

Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& extents) const {
  if (mLoop == nullptr) return Acad::eInvalidExtents;
  return mLoop->getGeomExtents(extents);
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Without a loop there is nothing to move, so this counts as success, unlike the queries above.
  if (mLoop == nullptr) return Acad::eOk;
  return mLoop->transformBy(xform);
}
