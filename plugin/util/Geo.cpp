// CGeo: points, angles, distances, areas, point tests, coordinate conversion and point and number lists.
// The conversion of drawing curves lives in GeoCurves.cpp.
#include "Geo.h"

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbmain.h>
#include <dbpl.h>
#include <geline2d.h>
#include <geline3d.h>
#include <geplane.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Computes angles, distances, areas and point tests, converts points between the world and user
// systems, and sorts, thins and searches lists. The public methods are mostly thin fronts for the
// helpers in the unnamed namespace, so overloads for different element types share one rule. The
// point-in-outline tests build on the area methods and compare areas within a tolerance. Nothing
// is kept between calls, but the coordinate conversions and GetNormal depend on the host's current
// state.
const double kPi = 3.14159265358979323846;
const double kHalfPi = kPi / 2.0;
const double kTwoPi = kPi * 2.0;
const double kThreeHalfPi = kPi * 1.5;
const double kTangencyMargin = 1e-6;
const double kNearTieMargin = 1e-6;
const double kPositionMargin = 1e-6;
// The host's coordinate-system codes.
const short kWorldSystem = 0;
const short kUserSystem = 1;

// The angle brought into [0, period); a value that is no number gives 0.
double IntoPeriod(double angle, double period) {
  if (!std::isfinite(angle)) return 0.0;
  // fmod keeps the sign of the angle: -π/2 with period 2π stays -π/2 and is lifted to 3π/2 by the
  // next step.
  double a = std::fmod(angle, period);
  if (a < 0.0) a += period;
  // A tiny negative remainder plus the period rounds to the period itself.
  if (a >= period) a = 0.0;
  return a;
}

// The acute angle between two directions; 0 when one has no length (angleTo then gives 0).
double AcuteAngle(const AcGeVector3d& d1, const AcGeVector3d& d2) {
  double x = std::fabs(d1.angleTo(d2));
  if (x > kPi) x = kTwoPi - x;
  // The two directions are treated as lines without a heading, so 150 degrees apart counts as 30.
  if (x > kHalfPi) x = kPi - x;
  return std::fabs(x);
}

// Host coordinate-system conversion between the systems of the two codes; the point unchanged on failure.
AcGePoint3d Trans(const AcGePoint3d& pt, short fromCode, short toCode) {
  resbuf from = {};
  from.restype = RTSHORT;
  from.resval.rint = fromCode;
  resbuf to = {};
  to.restype = RTSHORT;
  to.resval.rint = toCode;
  const ads_point in = {pt.x, pt.y, pt.z};
  ads_point out = {0.0, 0.0, 0.0};
  // The 0 has the values converted as a point, so the origins of the systems count; a displacement
  // would ignore them.
  if (acedTrans(in, &from, &to, 0, out) != RTNORM) return pt;
  return AcGePoint3d(out[0], out[1], out[2]);
}

AcGePoint3d MirrorInPlane(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v,
                          const AcGePoint3d& p) {
  // Parallel or zero-length vectors span no plane, and the point then comes back as it was.
  if (u.crossProduct(v).isZeroLength()) return p;
  AcGePoint3d image = p;
  image.mirror(AcGePlane(origin, u, v));
  return image;
}

template <class T>
T Largest(const AcArray<T>& values) {
  // An empty list answers 0, so a caller that must tell this from a real 0 checks the length
  // first.
  if (values.isEmpty()) return T(0);
  T best = values[0];
  for (int i = 1; i < values.length(); ++i)
    if (values[i] > best) best = values[i];
  return best;
}

template <class T>
T Smallest(const AcArray<T>& values) {
  if (values.isEmpty()) return T(0);
  T best = values[0];
  for (int i = 1; i < values.length(); ++i)
    if (values[i] < best) best = values[i];
  return best;
}

// Drops every later element equal to a kept earlier one, so first occurrences stay in order; the new length.
template <class T, class Same>
int RemoveLaterSame(AcArray<T>& items, Same same) {
  if (items.length() < 2) return items.length();
  for (int i = 0; i < items.length(); ++i) {
    // Running from the end keeps the indexes still to be visited valid after a removal. Comparison
    // is with kept elements only: with a tolerance of 1, the list 0, 0.8, 1.6 becomes 0, 1.6,
    // because 0.8 is gone before it could be compared with 1.6.
    for (int k = items.length() - 1; k > i; --k)
      if (same(items[i], items[k])) items.removeAt(k);
  }
  return items.length();
}

template <class T>
void BubbleSort(AcArray<T>& values, int ascending) {
  const int n = values.length();
  // After a pass the element at index pass is in its final place, so the next pass can stop one
  // earlier.
  for (int pass = n - 1; pass > 0; --pass) {
    for (int i = 0; i < pass; ++i) {
      // Strict comparisons leave equal neighbours alone; any nonzero flag means ascending.
      const bool outOfOrder = ascending != 0 ? values[i] > values[i + 1] : values[i] < values[i + 1];
      if (outOfOrder) values.swap(i, i + 1);
    }
  }
}

// Reorders the items so that their positions ascend; positions within 1e-6 of each other keep their order.
template <class T>
void ReorderByPosition(AcArray<T>& items, const std::vector<double>& positions) {
  // An insertion sort: the tolerance makes "equal" intransitive, which a library sort must not be given.
  std::vector<int> order;
  for (int i = 0; i < int(positions.size()); ++i) {
    // Each index is put behind the last one whose position is not greater by more than the margin.
    // Positions 3, 1, 2 build the order 0, then 1 0, then 1 2 0.
    size_t at = order.size();
    while (at > 0 && positions[order[at - 1]] > positions[i] + kPositionMargin) --at;
    order.insert(order.begin() + at, i);
  }
  // The copy is needed because the order refers to the old places, which the loop below
  // overwrites.
  const AcArray<T> original = items;
  for (size_t i = 0; i < order.size(); ++i) items[int(i)] = original[order[i]];
}

// The index of the point nearest to p, the first of equally near ones; -1 for an empty list.
int FirstNearest(const AcArray<AcGePoint3d>& pts, const AcGePoint3d& p) {
  if (pts.isEmpty()) return -1;
  int best = 0;
  double bestDist = pts[0].distanceTo(p);
  for (int i = 1; i < pts.length(); ++i) {
    const double dist = pts[i].distanceTo(p);
    if (dist < bestDist) {
      best = i;
      bestDist = dist;
    }
  }
  return best;
}

}  // namespace

AcGePoint2d CGeo::Pt3d2Pt2d(const AcGePoint3d& pt) { return AcGePoint2d(pt.x, pt.y); }

AcGePoint2d CGeo::ThreeDPointTo2D(const AcGePoint3d& pt) { return Pt3d2Pt2d(pt); }

AcGePoint3d CGeo::Mid(const AcGePoint3d& a, const AcGePoint3d& b) {
  return AcGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

AcGePoint2d CGeo::Mid(const AcGePoint2d& a, const AcGePoint2d& b) {
  return AcGePoint2d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

double CGeo::Distance(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b); }

double CGeo::Distance(const AcGePoint2d& a, const AcGePoint2d& b) { return a.distanceTo(b); }

// The limit itself counts as equal, so a tolerance of 0 still accepts identical points.
int CGeo::CmpSdsPt3d(const ads_point a, const ads_point b, double tol) {
  return AcGePoint3d(a[0], a[1], a[2]).distanceTo(AcGePoint3d(b[0], b[1], b[2])) <= tol ? 1 : 0;
}

int CGeo::CmpSdsPt2d(const ads_point a, const ads_point b, double tol) {
  return AcGePoint2d(a[0], a[1]).distanceTo(AcGePoint2d(b[0], b[1])) <= tol ? 1 : 0;
}

double CGeo::FixAngle(double angle) { return IntoPeriod(angle, kTwoPi); }

double CGeo::FixAnglePI(double angle) { return IntoPeriod(angle, kPi); }

double CGeo::FixAngleHalfPI(double angle) { return IntoPeriod(angle, kHalfPi); }

// Goes down to a multiple of π/2, with each boundary belonging to the quarter below it: exactly
// π/2 gives 0, π gives π/2, and 3π/2 gives π. Anything above 3π/2 gives 3π/2, while a full turn
// has already become 0 in FixAngle.
double CGeo::FixAngleOrtho(double angle) {
  const double a = FixAngle(angle);
  if (a <= kHalfPi) return 0.0;
  if (a <= kPi) return kHalfPi;
  if (a <= kThreeHalfPi) return kPi;
  return kThreeHalfPi;
}

double CGeo::Angle(const AcGePoint3d& p1, const AcGePoint3d& p2) {
  const ads_point a = {p1.x, p1.y, p1.z};
  const ads_point b = {p2.x, p2.y, p2.z};
  return acutAngle(a, b);
}

// Measures between the line p1-p2 and the line p2-p3, so a path going straight on and one doubling
// back both give 0, and a square corner gives π/2.
double CGeo::Angle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) {
  return AcuteAngle(p2 - p1, p3 - p2);
}

double CGeo::Angle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, const AcGePoint3d& p4) {
  return AcuteAngle(p2 - p1, p4 - p3);
}

int CGeo::ClockWise(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) {
  // With the Z axis as reference the angle runs counter-clockwise from 0 to below 2π, so a left
  // turn answers 1: (0,0), (1,0), (1,1) turns by π/2. Points running straight on give angle 0 and
  // also answer 1.
  return (p2 - p1).angleTo(p3 - p2, AcGeVector3d::kZAxis) < kPi ? 1 : 0;
}

int CGeo::ptInLine(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b, double tol) {
  // The tolerance limits the detour over p, not the distance from the line. On a segment of length
  // 10, a point 1 beside the middle makes a detour of about 0.198, while a point 1 beyond an end
  // makes one of 2.
  return p.distanceTo(a) + p.distanceTo(b) - a.distanceTo(b) < tol ? 1 : 0;
}

AcGePoint3d CGeo::Polar(const AcGePoint3d& p, double angle, double dist) {
  const ads_point from = {p.x, p.y, p.z};
  ads_point to = {0.0, 0.0, 0.0};
  acutPolar(from, angle, dist, to);
  return AcGePoint3d(to[0], to[1], to[2]);
}

AcGePoint3d CGeo::Mirror(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p, const AcGeVector3d& v) {
  // The mirror is the plane through a that holds both the line a-b and v; with v along Z it stands
  // upright on the drawing plane.
  return MirrorInPlane(a, b - a, v, p);
}

AcGePoint3d CGeo::Mirror(const AcGePoint3d& o, const AcGeVector3d& u, const AcGePoint3d& p, const AcGeVector3d& v) {
  return MirrorInPlane(o, u, v, p);
}

int CGeo::GetTangencyPoint(const AcGeCircArc3d& arc, const AcGePoint3d& p, AcGePoint3d& t1, AcGePoint3d& t2) {
  const AcGePoint3d c = arc.center();
  const double r = arc.radius();
  const AcGeVector3d d = p - c;
  const double len = d.length();
  // Written as a negation so that a distance that is not a number is refused too. Points inside or
  // on the circle also end here, and t1 and t2 keep their values.
  if (!(len > r + kTangencyMargin)) return 0;
  // The radius meets the tangent at a right angle, so the cosine of the angle at the centre is r /
  // len: radius 3 and distance 5 give 0.6. The results lie on the full circle whatever the arc's
  // span, provided p is in the arc's plane, since p is not projected onto it.
  const double theta = std::acos(r / len);
  const AcGeVector3d u = d.normal();
  // The reversed normal fixes which point is which: seen with the arc's normal towards the viewer,
  // t1 lies clockwise from the direction to p and t2 counter-clockwise.
  const AcGeVector3d axis = -arc.normal();
  AcGeVector3d toT1 = u;
  toT1.rotateBy(theta, axis);
  AcGeVector3d toT2 = u;
  toT2.rotateBy(-theta, axis);
  t1 = c + toT1 * r;
  t2 = c + toT2 * r;
  return 1;
}

AcGePoint3d CGeo::W2U(const AcGePoint3d& pt) { return Trans(pt, kWorldSystem, kUserSystem); }

AcGePoint2d CGeo::W2U(const AcGePoint2d& pt) {
  return Pt3d2Pt2d(Trans(AcGePoint3d(pt.x, pt.y, 0.0), kWorldSystem, kUserSystem));
}

AcGePoint3d CGeo::U2W(const AcGePoint3d& pt) { return Trans(pt, kUserSystem, kWorldSystem); }

AcGePoint2d CGeo::U2W(const AcGePoint2d& pt) {
  return Pt3d2Pt2d(Trans(AcGePoint3d(pt.x, pt.y, 0.0), kUserSystem, kWorldSystem));
}

AcGeVector3d CGeo::GetNormal() {
  const AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  // Without a drawing there is no user system but the world's.
  if (pDb == nullptr) return AcGeVector3d::kZAxis;
  return pDb->pucsxdir().crossProduct(pDb->pucsydir()).normal(AcGeContext::gTol);
}

double CGeo::GetTrigonArea(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3) {
  return GetTrigonArea(AcGePoint3d(p1.x, p1.y, 0.0), AcGePoint3d(p2.x, p2.y, 0.0), AcGePoint3d(p3.x, p3.y, 0.0));
}

double CGeo::GetTrigonArea(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) {
  const double a = p1.distanceTo(p2);
  const double b = p1.distanceTo(p3);
  const double c = p2.distanceTo(p3);
  // Three points on one line, or coinciding ones, end here with area 0.
  if (a >= b + c || b >= a + c || c >= a + b) return 0.0;
  // Heron's formula on half the perimeter: sides 3, 4, 5 give s = 6 and the root of 6 * 3 * 2 * 1
  // = 36, which is 6.
  const double s = (a + b + c) / 2.0;
  // Rounding can leave the product a hair below 0 for a nearly flat triangle.
  return std::sqrt(std::max(0.0, s * (s - a) * (s - b) * (s - c)));
}

double CGeo::GetArea(AcArray<AcGePoint2d> pts) {
  if (pts.length() < 3) return 0.0;
  AcDbPolyline outline;
  // The bulge of 0 makes each side straight; the closing side comes from setClosed, so the first
  // point need not be repeated.
  for (int i = 0; i < pts.length(); ++i) outline.addVertexAt(unsigned(i), pts[i], 0.0, -1.0, -1.0);
  outline.setClosed(true);
  double area = 0.0;
  if (outline.getArea(area) != Acad::eOk) return 0.0;
  return area;
}

double CGeo::GetArea(AcArray<AcGePoint3d> pts, AcGeVector3d normal) {
  if (pts.length() < 3) return 0.0;
  const int n = pts.length();
  // Repeating the first two points lets the sum read i + 1 and i + 2 without wrapping. The list is
  // passed by value, so the caller's stays as it was.
  pts.append(pts[0]);
  pts.append(pts[1]);
  const double ax = std::fabs(normal.x);
  const double ay = std::fabs(normal.y);
  const double az = std::fabs(normal.z);
  // The outline is measured in the coordinate plane it projects onto best: drop the normal's largest component.
  int u = 0, v = 1;
  // Z is dropped unless another component is larger. In a tie between X and Y above Z, as with
  // (1,1,0), Y is dropped.
  double dropped = az;
  if (ax > ay && ax > az) {
    u = 1, v = 2, dropped = ax;
  } else if (ay > az) {
    u = 0, v = 2, dropped = ay;
  }
  // A zero (or not-a-number) normal gives no plane to measure in.
  if (!(dropped > 0.0)) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += pts[i + 1][u] * (pts[i + 2][v] - pts[i][v]);
  // The sum is twice the projected area, and length / dropped scales it back to the outline's own
  // plane. The unit square with normal (0,0,1) sums to 2 and gives 1, and a normal of (0,0,2)
  // gives the same. The absolute value makes the direction of travel irrelevant.
  return std::fabs(sum) * normal.length() / (2.0 * dropped);
}

int CGeo::PointInRect(const AcGePoint3d& p, const AcDbExtents& ext, double tol) {
  const AcGePoint3d lo = ext.minPoint();
  const AcGePoint3d hi = ext.maxPoint();
  // Z plays no part. The comparisons are strict, so with a tolerance of 0 a point on the edge is
  // outside.
  return lo.x - tol < p.x && p.x < hi.x + tol && lo.y - tol < p.y && p.y < hi.y + tol ? 1 : 0;
}

int CGeo::PointInRegion(const AcGePoint2d& p, AcArray<AcGePoint2d> pts, double tol) {
  if (pts.length() <= 2) return 0;
  const double area = GetArea(pts);
  pts.append(pts[0]);
  double fan = 0.0;
  // For a convex outline, the triangles from p to the sides add up to the area when p is inside
  // and to more when it is outside. In the unit square the centre gives 4 * 0.25 = 1, while (2,
  // 0.5) gives 0.25 + 0.5 + 0.25 + 1 = 2.
  for (int i = 0; i + 1 < pts.length(); ++i) fan += GetTrigonArea(p, pts[i], pts[i + 1]);
  return std::fabs(area - fan) < tol ? 1 : 0;
}

int CGeo::PointInRegion(const AcGePoint3d& p, AcArray<AcGePoint3d> pts, double tol) {
  if (pts.length() <= 2) return 0;
  const double before = GetArea(pts, AcGeVector3d::kZAxis);
  pts.insertAt(FirstNearest(pts, p), p);
  const double after = GetArea(pts, AcGeVector3d::kZAxis);
  return std::fabs(before - after) < tol ? 1 : 0;
}

double CGeo::GetMax(const AcArray<double>& values) { return Largest(values); }

int CGeo::GetMax(const AcArray<int>& values) { return Largest(values); }

double CGeo::GetMin(const AcArray<double>& values) { return Smallest(values); }

int CGeo::GetMin(const AcArray<int>& values) { return Smallest(values); }

int CGeo::DelSame(AcArray<int>& values) {
  return RemoveLaterSame(values, [](int a, int b) { return a == b; });
}

int CGeo::DelSame(AcArray<double>& values, double tol) {
  // The comparison is strict, so a tolerance of 0 removes nothing, not even exact duplicates; the
  // point overloads behave alike.
  return RemoveLaterSame(values, [tol](double a, double b) { return std::fabs(a - b) < tol; });
}

int CGeo::DelSame(AcArray<AcGePoint3d>& pts, double tol) {
  return RemoveLaterSame(pts, [tol](const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < tol; });
}

int CGeo::DelSame(AcArray<AcGePoint2d>& pts, double tol) {
  return RemoveLaterSame(pts, [tol](const AcGePoint2d& a, const AcGePoint2d& b) { return a.distanceTo(b) < tol; });
}

void CGeo::Sort(AcArray<double>& values, int ascending) { BubbleSort(values, ascending); }

void CGeo::Sort(AcArray<int>& values, int ascending) { BubbleSort(values, ascending); }

void CGeo::SortPt(AcArray<AcGePoint3d>& pts, const AcGePoint3d& base) {
  for (int i = 0; i < pts.length(); ++i) {
    // After this inner loop, place i holds the nearest of the points from i on, so the list ends
    // up nearest first.
    for (int k = i + 1; k < pts.length(); ++k)
      if (pts[k].distanceTo(base) < pts[i].distanceTo(base)) pts.swap(i, k);
  }
}

void CGeo::Sort(AcArray<AcGePoint3d>& pts, const AcGeVector3d& dir) {
  // A list too short to sort, or a direction without length, leaves the order unchanged.
  if (pts.length() < 2 || dir.isZeroLength()) return;
  const AcGeLine3d axis(AcGePoint3d::kOrigin, dir);
  const AcGeVector3d unitDir = dir.normal();
  const AcGePoint3d first = axis.closestPointTo(pts[0]);
  std::vector<double> positions;
  for (int i = 0; i < pts.length(); ++i) {
    const AcGeVector3d along = axis.closestPointTo(pts[i]) - first;
    // Positions are signed distances from the first point's projection, negative against the
    // direction. Along X, points at 5, 2, 9 get 0, -3, 4 and are reordered to 2, 5, 9.
    positions.push_back(along.normal().isEqualTo(unitDir) ? along.length() : -along.length());
  }
  ReorderByPosition(pts, positions);
}

void CGeo::Sort(AcArray<AcGePoint2d>& pts, const AcGeVector2d& dir) {
  if (pts.length() < 2 || dir.isZeroLength()) return;
  const AcGeLine2d axis(AcGePoint2d::kOrigin, dir);
  const AcGeVector2d unitDir = dir.normal();
  const AcGePoint2d first = axis.closestPointTo(pts[0]);
  std::vector<double> positions;
  for (int i = 0; i < pts.length(); ++i) {
    const AcGeVector2d along = axis.closestPointTo(pts[i]) - first;
    // A point level with the first one has no direction to compare, but its length of 0 gives
    // position 0 in either branch.
    positions.push_back(along.normal().isEqualTo(unitDir) ? along.length() : -along.length());
  }
  ReorderByPosition(pts, positions);
}

AcGePoint3d CGeo::NearPoint(const AcArray<AcGePoint3d>& pts, const AcGePoint3d& p) {
  const int nearest = FirstNearest(pts, p);
  return nearest < 0 ? AcGePoint3d::kOrigin : pts[nearest];
}

int CGeo::NearPoint(AcGePoint3d& out, const AcArray<AcGePoint3d>& pts, const AcGePoint3d& p) {
  // An empty list answers -1 and leaves the output point untouched.
  if (pts.isEmpty()) return -1;
  int best = 0;
  double bestDist = pts[0].distanceTo(p);
  for (int i = 1; i < pts.length(); ++i) {
    const double dist = pts[i].distanceTo(p);
    // A later point wins even when it is farther by less than the margin, so among near ties the
    // last is taken, unlike in FirstNearest: distances 2 and 2.0000005 give index 1.
    if (dist - bestDist < kNearTieMargin) {
      best = i;
      bestDist = dist;
    }
  }
  out = pts[best];
  return best;
}

void CGeo::GetMaxDis(AcArray<AcGePoint3d> pts, AcGePoint3d& a, AcGePoint3d& b) {
  double best = 0.0;
  for (int i = 0; i < pts.length(); ++i) {
    for (int k = i + 1; k < pts.length(); ++k) {
      const double dist = pts[i].distanceTo(pts[k]);
      // Only a distance above 0 is taken, so a list without two distinct points leaves a and b as
      // the caller set them. Of equally distant pairs the first found stays.
      if (dist > best) {
        best = dist;
        a = pts[i];
        b = pts[k];
      }
    }
  }
}

void CGeo::GetMinDis(AcArray<AcGePoint3d> pts, AcGePoint3d& a, AcGePoint3d& b) {
  if (pts.length() < 2) return;
  // Starting from a real pair gives a and b a value even when no other pair is closer; with fewer
  // than two points they stay untouched.
  a = pts[0];
  b = pts[1];
  double best = a.distanceTo(b);
  for (int i = 0; i < pts.length(); ++i) {
    for (int k = i + 1; k < pts.length(); ++k) {
      const double dist = pts[i].distanceTo(pts[k]);
      if (dist < best) {
        best = dist;
        a = pts[i];
        b = pts[k];
      }
    }
  }
}

AcGePoint3d CGeo::GetMaxDis(const AcGePoint3d& base, AcArray<AcGePoint3d> pts) {
  AcGePoint3d farthest = AcGePoint3d::kOrigin;
  double best = 0.0;
  for (int i = 0; i < pts.length(); ++i) {
    const double dist = pts[i].distanceTo(base);
    // The origin is the answer for an empty list and also when each point coincides with base,
    // since only distances above 0 count.
    if (dist > best) {
      best = dist;
      farthest = pts[i];
    }
  }
  return farthest;
}

AcGePoint3d CGeo::GetMinDis(const AcGePoint3d& base, AcArray<AcGePoint3d> pts) {
  const int nearest = FirstNearest(pts, base);
  return nearest < 0 ? AcGePoint3d::kOrigin : pts[nearest];
}
