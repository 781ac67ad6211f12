// CValmoPub points in polygons: inside, outside or on the border of a closed point list, overlaps of two lists,
// detection-window corners, and moving a wire's end vertex.
#include "ValmoPub.h"

#include <cmath>

#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbpl.h>

namespace {

const double kStrict = 1e-7;  // point identity and area comparison

bool SamePlanePoint(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y) <= kStrict; }

// Whether the segments p0-p1 and q0-q1 meet in the xy plane.
bool SegmentsMeet(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& q0, const AcGePoint3d& q1) {
  // Zeroing z keeps segments at different heights from missing each other; the argument 1 accepts
  // only a meeting within both segments.
  const ads_point a = {p0.x, p0.y, 0}, b = {p1.x, p1.y, 0}, c = {q0.x, q0.y, 0}, d = {q1.x, q1.y, 0};
  ads_point at;
  return acdbInters(a, b, c, d, 1, at) == RTNORM;
}

// Whether the sight line from the point to the vertex is crossed by the edge (the vertex's own edges aside).
bool SightBlocked(const AcGePoint3d& pt, const AcGePoint3d& vertex, const AcGePoint3d& edgeStart,
                  const AcGePoint3d& edgeEnd) {
  // An edge that ends at the vertex meets the sight line there anyway and would block every
  // vertex.
  if (SamePlanePoint(vertex, edgeStart) || SamePlanePoint(vertex, edgeEnd)) return false;
  return SegmentsMeet(pt, vertex, edgeStart, edgeEnd);
}

// Even-odd test with the border, for a point that sees no edge it could be spliced into: 1, -1 or 0.
int CrossingTest(const AcArray<AcGePoint3d>& poly, const AcGePoint3d& pt) {
  const int n = poly.length();
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is tested even when the list does
  // not repeat its first point.
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const AcGePoint3d& a = poly[i];
    const AcGePoint3d& b = poly[j];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double cross = (b.x - a.x) * (pt.y - a.y) - (b.y - a.y) * (pt.x - a.x);
    const bool between = (pt.x - a.x) * (pt.x - b.x) <= kStrict && (pt.y - a.y) * (pt.y - b.y) <= kStrict;
    // The border is decided before the parity counts. Cross divided by length is the distance to
    // the edge's line; a zero-length edge is compared as a point to avoid dividing by zero.
    if (between && (length <= kStrict ? SamePlanePoint(a, pt) : std::fabs(cross) / length <= kStrict)) return 0;
    // The half-open comparison counts a vertex at the point's height once and skips horizontal
    // edges, so the divisor is not zero. For a 10 by 10 square at the origin and the point (5, 5),
    // only the edge at x = 10 toggles, which gives inside.
    if ((a.y > pt.y) != (b.y > pt.y) && pt.x < (b.x - a.x) * (pt.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -1 : 1;
}

bool IsVertexOf(const AcArray<AcGePoint3d>& pts, const AcGePoint3d& pt) {
  for (int i = 0; i < pts.length(); ++i)
    if (std::fabs(pts[i].x - pt.x) < kStrict && std::fabs(pts[i].y - pt.y) < kStrict) return true;
  return false;
}

// Where the outlines of the two lists cross away from their vertices; a touch at a vertex is no crossing.
bool OutlinesCross(const AcArray<AcGePoint3d>& a, const AcArray<AcGePoint3d>& b) {
  // Both polylines stay outside the database, so they are deleted here and not closed.
  AcDbPolyline* pA = CValmoPub::CreatePline(a, 1);
  AcDbPolyline* pB = CValmoPub::CreatePline(b, 1);
  AcGePoint3dArray meetings;
  if (pA && pB) pA->intersectWith(pB, AcDb::kOnBothOperands, meetings);
  delete pA;
  delete pB;
  for (int i = 0; i < meetings.length(); ++i)
    if (!IsVertexOf(a, meetings[i]) && !IsVertexOf(b, meetings[i])) return true;
  return false;
}

// Tests the points from the last to the first until one lies outside: -1 when one before it lay strictly inside,
// 1 when one lies outside, 0 when all lie on the border.
int FirstDecidingPoint(AcArray<AcGePoint3d>& pts, AcArray<AcGePoint3d>& poly, double dArea) {
  // The order matters: the first point off the border settles the result, and later points are not
  // looked at.
  for (int i = pts.length() - 1; i >= 0; --i) {
    const int iWhere = CValmoPub::PtInPolyline(poly, pts[i], dArea);
    if (iWhere == -1) return -1;
    if (iWhere == 1) return 1;
  }
  return 0;
}

}  // namespace

// Returns 1 outside, 0 on the border and -1 inside. It looks for an edge whose two ends are both
// visible from the point, splices the point in and compares areas. The polygon is changed for a
// moment and then restored, so it must not be read elsewhere meanwhile. A positive dArea is taken
// as the polygon's area and saves computing it for each point; an empty polygon gives 1.
int CValmoPub::PtInPolyline(AcArray<AcGePoint3d>& aryPolygon, AcGePoint3d pt, double dArea) {
  const int n = aryPolygon.length();
  const double a0 = dArea > 0 ? dArea : CalcMPtArea(aryPolygon);
  double a1 = 0.0;
  bool bDecided = false;
  for (int i = 0; i < n && !bDecided; ++i) {
    const AcGePoint3d vi = aryPolygon[i];
    const AcGePoint3d vi1 = aryPolygon[(i + 1) % n];
    bool bUsable = true;
    for (int j = 0; j < n && bUsable; ++j) {
      const AcGePoint3d& vj = aryPolygon[j];
      const AcGePoint3d& vj1 = aryPolygon[(j + 1) % n];
      if (SamePlanePoint(pt, vi) || SamePlanePoint(pt, vi1) || SamePlanePoint(pt, vj) || SamePlanePoint(pt, vj1)) {
        // A point on a vertex is on the border; equal areas make the comparison at the end return
        // 0.
        a1 = a0;
        bUsable = false;
        bDecided = true;
      } else if (SightBlocked(pt, vi, vj, vj1) || SightBlocked(pt, vi1, vj, vj1)) {
        bUsable = false;
      }
    }
    if (bUsable) {
      // Splicing the point into the edge it sees grows the area from outside and shrinks it from inside.
      aryPolygon.insertAt(i + 1, pt);
      a1 = CalcMPtArea(aryPolygon);
      aryPolygon.removeAt(i + 1);
      bDecided = true;
    }
  }
  // In a concave polygon the point may see no edge in full, so no area comparison is possible.
  if (!bDecided) return CrossingTest(aryPolygon, pt);
  // For a 10 by 10 square and the edge from (0, 0) to (10, 0), the point (5, -2) raises the area
  // from 100 to 110 and gives 1, while (5, 5) lowers it to 75 and gives -1.
  if (a0 - a1 < -kStrict) return 1;
  if (std::fabs(a0 - a1) <= kStrict) return 0;
  return -1;
}

// Returns 1 as soon as the lists share anything, border contact included: first a point of A in B,
// then a point of B in A, then, if iEdges is set, crossing edges.
int CValmoPub::MPtVSMPolyInters(AcArray<AcGePoint3d>& aryA, AcArray<AcGePoint3d>& aryB, double dAreaB, int iEdges) {
  if (aryB.length() < 3) return 0;
  const double dB = dAreaB > 0 ? dAreaB : CalcMPtArea(aryB);
  for (int i = aryA.length() - 1; i >= 0; --i)
    if (PtInPolyline(aryB, aryA[i], dB) != 1) return 1;
  // With fewer than three points A encloses nothing, so B's points cannot lie in it.
  if (aryA.length() > 2) {
    const double dA = CalcMPtArea(aryA);
    for (int i = aryB.length() - 1; i >= 0; --i)
      if (PtInPolyline(aryA, aryB[i], dA) != 1) return 1;
  }
  // Two bars crossing like a plus sign have no vertex inside each other; without iEdges they count
  // as apart.
  if (!iEdges) return 0;
  const int nB = aryB.length();
  // B's closing edge needs its own test only when the list does not end on its first point.
  const bool bOpenB =
      std::fabs(aryB.first().x - aryB.last().x) >= kStrict || std::fabs(aryB.first().y - aryB.last().y) >= kStrict;
  for (int k = aryA.length() - 1; k >= 1; --k) {
    for (int m = nB - 1; m >= 1; --m)
      if (SegmentsMeet(aryA[k - 1], aryA[k], aryB[m - 1], aryB[m])) return 1;
    if (bOpenB && SegmentsMeet(aryA[k - 1], aryA[k], aryB.last(), aryB.first())) return 1;
  }
  return 0;
}

// Returns -2 when apart or B has under three points, 2 when A lies strictly inside B, 0 when the
// outlines cross or only one list has a deciding point outside, 1 when a deciding vertex lies
// strictly inside the other list, -1 when they only touch, and 3 when all vertices of both lie on
// the other's border. A large square A around a small B gives 1, not 2.
int CValmoPub::MPtVSMPolyIntersEx(AcArray<AcGePoint3d>& aryA, AcArray<AcGePoint3d>& aryB, double dAreaB) {
  if (aryB.length() < 3) return -2;
  const double dB = dAreaB > 0 ? dAreaB : CalcMPtArea(aryB);
  // Edges are included so that outlines crossing without contained vertices get past this exit. An
  // empty A leaves here too.
  if (MPtVSMPolyInters(aryA, aryB, dB, 1) == 0) return -2;
  const bool bABig = aryA.length() > 2;
  const double dA = bABig ? CalcMPtArea(aryA) : 0.0;
  bool bAllInside = true;
  for (int i = 0; i < aryA.length() && bAllInside; ++i) bAllInside = PtInPolyline(aryB, aryA[i], dB) == -1;
  if (bAllInside) {
    bool bBOutside = true;
    for (int i = 0; bABig && i < aryB.length() && bBOutside; ++i) bBOutside = PtInPolyline(aryA, aryB[i], dA) == 1;
    if (!bABig || bBOutside) return 2;
  }
  // Outlines crossing between vertices: neither holds the other.
  if (OutlinesCross(aryA, aryB)) return 0;
  const int iA = FirstDecidingPoint(aryA, aryB, dB);
  if (iA == -1) return 1;
  // A point or a single segment has no interior to test B against.
  if (!bABig) return -1;
  const int iB = FirstDecidingPoint(aryB, aryA, dA);
  if (iB == -1) return 1;
  const bool bAOut = iA == 1, bBOut = iB == 1;
  if (bAOut != bBOut) return 0;
  return bAOut ? -1 : 3;
}

int CValmoPub::makeExtentPoint(AcGePoint3d ptCenter, AcArray<AcGePoint3d>& aryPts, double dx, double dy, int iMode) {
  if (iMode >= 1 && iMode <= 4) return 1;
  const double z = ptCenter.z;
  // dx and dy are half sizes, and the corners are appended after whatever the list holds: center
  // (10, 20) with dx 3 and dy 2 gives (7, 18), (13, 18), (13, 22), (7, 22).
  aryPts.append(AcGePoint3d(ptCenter.x - dx, ptCenter.y - dy, z));
  aryPts.append(AcGePoint3d(ptCenter.x + dx, ptCenter.y - dy, z));
  aryPts.append(AcGePoint3d(ptCenter.x + dx, ptCenter.y + dy, z));
  aryPts.append(AcGePoint3d(ptCenter.x - dx, ptCenter.y + dy, z));
  return 1;
}

// Replaces the end vertex nearer to ptRef with ptNew. Returns 1 when done, 3 when the entity is
// not a lightweight polyline, and 0 when the handle cannot be resolved or the entity cannot be
// opened or upgraded to write.
int CValmoPub::movePolyLinePoint(CString strHandle, AcGePoint3d ptNew, AcGePoint3d ptRef) {
  AcDbObjectId id;
  if (!HandleStrToObjectId(strHandle, id)) return 0;
  AcDbEntity* pEnt = NULL;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbPolyline* pPline = AcDbPolyline::cast(pEnt);
  if (pPline == NULL) {
    pEnt->close();
    return 3;
  }
  AcGePoint3d ptStart, ptEnd;
  pPline->getStartPoint(ptStart);
  pPline->getEndPoint(ptEnd);
  const ads_point ref = {ptRef.x, ptRef.y, ptRef.z};
  const ads_point start = {ptStart.x, ptStart.y, ptStart.z};
  const ads_point end = {ptEnd.x, ptEnd.y, ptEnd.z};
  const double dStart = acutDistance(start, ref);
  const double dEnd = acutDistance(end, ref);
  if (pPline->upgradeOpen() != Acad::eOk) {
    pPline->close();
    return 0;
  }
  const AcGePoint2d pt(ptNew.x, ptNew.y);
  // A tie, as on a polyline whose ends coincide, moves the last vertex.
  if (dEnd <= dStart) {
    // Adding before removing keeps the vertex count from dropping below its starting number. With
    // 4 vertices the new one gets index 4, the count becomes 5, and the old end at index 3 goes.
    pPline->addVertexAt(pPline->numVerts(), pt, 0.0, -1.0, -1.0);
    pPline->removeVertexAt(pPline->numVerts() - 2);
  } else {
    // A bulge belongs to the segment starting at its vertex, so the 0 given here makes the first
    // segment straight.
    pPline->addVertexAt(0, pt, 0.0, -1.0, -1.0);
    pPline->removeVertexAt(1);
  }
  pPline->close();
  return 1;
}

// The new position is also the reference, so the end nearer to it moves there.
int CValmoPub::movePolyLinePoint(CString strHandle, AcGePoint3d pt) { return movePolyLinePoint(strHandle, pt, pt); }

// Appends without clearing; PtArray3dTo2d is the variant that replaces the output's contents.
void CValmoPub::Tran3dPointListTo2d(const AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint2d>& aryOut) {
  for (int i = 0; i < aryIn.length(); ++i) aryOut.append(AcGePoint2d(aryIn[i].x, aryIn[i].y));
}

void CValmoPub::Tran2dPointListTo3d(const AcArray<AcGePoint2d>& aryIn, AcArray<AcGePoint3d>& aryOut) {
  for (int i = 0; i < aryIn.length(); ++i) aryOut.append(AcGePoint3d(aryIn[i].x, aryIn[i].y, 0.0));
}

void CValmoPub::PtArray3dTo2d(AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint2d>& aryOut) {
  aryOut.setLogicalLength(0);
  Tran3dPointListTo2d(aryIn, aryOut);
}

void CValmoPub::PtArray2dTo3d(AcArray<AcGePoint2d>& aryIn, AcArray<AcGePoint3d>& aryOut) {
  aryOut.setLogicalLength(0);
  Tran2dPointListTo3d(aryIn, aryOut);
}
