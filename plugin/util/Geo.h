// CGeo: static plane and space geometry on the host's geometry types: point comparison, angles, distances,
// areas, point tests, world/user coordinates, point and number lists, and drawing curves as geometric curves.
#pragma once

#include <acarray.h>
#include <adsdef.h>
#include <gearc3d.h>
#include <gecurv3d.h>
#include <gepnt2d.h>
#include <gepnt3d.h>
#include <gevec2d.h>
#include <gevec3d.h>
#include "KorvelExport.h"

class AcDbCurve;
class AcDbExtents;

// No member reports an error. Where a result cannot carry a failure, degenerate input gives the defined value
// that each member's comment names.
class KORVEL_API CGeo {
 public:
  // Points, distances and angles.
  static AcGePoint2d Pt3d2Pt2d(const AcGePoint3d& pt);
  static AcGePoint2d ThreeDPointTo2D(const AcGePoint3d& pt);
  static AcGePoint3d Mid(const AcGePoint3d& a, const AcGePoint3d& b);
  static AcGePoint2d Mid(const AcGePoint2d& a, const AcGePoint2d& b);
  static double Distance(const AcGePoint3d& a, const AcGePoint3d& b);
  static double Distance(const AcGePoint2d& a, const AcGePoint2d& b);
  // 1 when the points lie within tol of each other (the 2D form looks at x and y only).
  static int CmpSdsPt3d(const ads_point a, const ads_point b, double tol);
  static int CmpSdsPt2d(const ads_point a, const ads_point b, double tol);

  // Into [0, 2pi), [0, pi), [0, pi/2); NaN and infinities give 0.
  static double FixAngle(double angle);
  static double FixAnglePI(double angle);
  static double FixAngleHalfPI(double angle);
  // The start of the quadrant holding FixAngle(angle), each quadrant closed at its upper end: 0, pi/2, pi, 3pi/2.
  static double FixAngleOrtho(double angle);

  // Direction of p1 -> p2 from the X axis, by the host.
  static double Angle(const AcGePoint3d& p1, const AcGePoint3d& p2);
  // The acute angle, in [0, pi/2], between the lines p1p2 and p2p3 (or p3p4); 0 when a line has no length.
  static double Angle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  static double Angle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, const AcGePoint3d& p4);
  // 1 for a left (counter-clockwise) turn at p2 or for going straight on; 0 for a right turn or turning back.
  static int ClockWise(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  // 1 when p lies on the segment a-b: |pa| + |pb| - |ab| < tol, strictly.
  static int ptInLine(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b, double tol);
  // p moved dist along the angle in the XY plane, by the host; z kept.
  static AcGePoint3d Polar(const AcGePoint3d& p, double angle, double dist);

  // p mirrored in the plane through a spanned by b - a and v (or through o spanned by u and v);
  // p itself when the two directions span no plane.
  static AcGePoint3d Mirror(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p, const AcGeVector3d& v);
  static AcGePoint3d Mirror(const AcGePoint3d& o, const AcGeVector3d& u, const AcGePoint3d& p, const AcGeVector3d& v);

  // The tangent points from p to the arc's full circle: 1, or 0 with t1, t2 untouched when p lies no more than
  // 1e-6 outside the circle.
  static int GetTangencyPoint(const AcGeCircArc3d& arc, const AcGePoint3d& p, AcGePoint3d& t1, AcGePoint3d& t2);

  // World to current user coordinates and back, by the host; the point unchanged when the host cannot convert.
  // The 2D forms convert the point at z = 0.
  static AcGePoint3d W2U(const AcGePoint3d& pt);
  static AcGePoint2d W2U(const AcGePoint2d& pt);
  static AcGePoint3d U2W(const AcGePoint3d& pt);
  static AcGePoint2d U2W(const AcGePoint2d& pt);
  // The Z direction of the working drawing's paper-space UCS; +Z without a working drawing.
  static AcGeVector3d GetNormal();

  // Areas and regions.
  // Heron's formula; 0 for a degenerate triangle.
  static double GetTrigonArea(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3);
  static double GetTrigonArea(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  // The area of the closed outline; 0 for fewer than 3 points.
  static double GetArea(AcArray<AcGePoint2d> pts);
  // The area of a planar outline with the given normal; 0 for fewer than 3 points or a zero normal.
  static double GetArea(AcArray<AcGePoint3d> pts, AcGeVector3d normal);
  // 1 when p lies strictly inside the extents grown by tol, in x and y.
  static int PointInRect(const AcGePoint3d& p, const AcDbExtents& ext, double tol);
  // Triangle-fan test: 1 when the triangles from p over the outline's edges add up to its area (within tol).
  static int PointInRegion(const AcGePoint2d& p, AcArray<AcGePoint2d> pts, double tol);
  // 1 when p lies on the line of the outline edge that ends at the outline point nearest to p (within tol).
  static int PointInRegion(const AcGePoint3d& p, AcArray<AcGePoint3d> pts, double tol);

  // Lists.
  // Largest / smallest element; 0 for an empty list.
  static double GetMax(const AcArray<double>& values);
  static int GetMax(const AcArray<int>& values);
  static double GetMin(const AcArray<double>& values);
  static int GetMin(const AcArray<int>& values);
  // Removes later elements equal to an earlier one (within tol, strictly), keeping order; the new length.
  static int DelSame(AcArray<int>& values);
  static int DelSame(AcArray<double>& values, double tol);
  static int DelSame(AcArray<AcGePoint3d>& pts, double tol);
  static int DelSame(AcArray<AcGePoint2d>& pts, double tol);
  // Bubble sort; ascending != 0 sorts ascending, 0 descending.
  static void Sort(AcArray<double>& values, int ascending);
  static void Sort(AcArray<int>& values, int ascending);
  // By distance from base, nearest first.
  static void SortPt(AcArray<AcGePoint3d>& pts, const AcGePoint3d& base);
  // Along the direction, the order of equal positions kept; a zero direction leaves the list as it is.
  static void Sort(AcArray<AcGePoint3d>& pts, const AcGeVector3d& dir);
  static void Sort(AcArray<AcGePoint2d>& pts, const AcGeVector2d& dir);
  // The first of the nearest elements; the origin for an empty list.
  static AcGePoint3d NearPoint(const AcArray<AcGePoint3d>& pts, const AcGePoint3d& p);
  // Index of the nearest element (the last of those within 1e-6), written to out; -1, out untouched, when empty.
  static int NearPoint(AcGePoint3d& out, const AcArray<AcGePoint3d>& pts, const AcGePoint3d& p);
  // The pair farthest apart / nearest together; a and b untouched for fewer than 2 points (or, for the
  // farthest, when all points coincide).
  static void GetMaxDis(AcArray<AcGePoint3d> pts, AcGePoint3d& a, AcGePoint3d& b);
  static void GetMinDis(AcArray<AcGePoint3d> pts, AcGePoint3d& a, AcGePoint3d& b);
  // The point farthest from / nearest to base; the origin for an empty list (and, for the farthest, when every
  // point lies on base).
  static AcGePoint3d GetMaxDis(const AcGePoint3d& base, AcArray<AcGePoint3d> pts);
  static AcGePoint3d GetMinDis(const AcGePoint3d& base, AcArray<AcGePoint3d> pts);

  // Curves.
  // A new geometric curve equal to the drawing curve (the caller deletes it), or null for a kind not handled.
  static AcGeCurve3d* ConvertDbCurveToGeCurve(const AcDbCurve* pCurve);
};
