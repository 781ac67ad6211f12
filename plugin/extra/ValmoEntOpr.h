// CValmoEntOpr: static operations on drawing curves: whether a point lies on one, cutting a gap out of a line, a
// lightweight polyline or an arc, intersection points, points ordered along a curve, and line angles, parallelism
// and distances. Entities go in by id and are opened and closed inside each call.
#pragma once

#include <dbid.h>
#include <dbidar.h>
#include <gept3dar.h>
#include <rxclass.h>

#include "KorvelExport.h"

class KORVEL_API CValmoEntOpr {
 public:
  // Which curves of a pair count as extended (GetIntersectWith of two entities); any other value counts as none.
  enum ExtendMode { kExtendNone = 0, kExtendFirst = 1, kExtendSecond = 2, kExtendBoth = 3 };

  CValmoEntOpr();
  CValmoEntOpr(const CValmoEntOpr& other);
  CValmoEntOpr& operator=(const CValmoEntOpr& other);
  virtual ~CValmoEntOpr();

  // 1 when the point lies on the line, the polyline (its bulged segments as arcs, a closed one's closing segment
  // included), the arc or the circle, within the global tolerance; a point on a line's extension is not on it.
  static int PtInLine(AcGePoint3d pt, AcDbObjectId id);

  // Cut the part between p1 and p2 out of the curve. The id of the new second piece after a split; null when the
  // points are not both on the curve, the gap is the whole curve, only an end was trimmed or the curve cannot be
  // opened for write.
  static AcDbObjectId BreakLine(AcDbObjectId id, AcGePoint3d p1, AcGePoint3d p2);
  // Any segment of the polyline, bulged or straight: what lies outside the gap keeps its vertices, bulges and
  // widths (cut segments their share of them). A closed polyline loses the stretch from p1 to p2 in its own
  // direction (across vertex 0 when that is the way) and gives no second piece.
  static AcDbObjectId BreakPLine(AcDbObjectId id, AcGePoint3d p1, AcGePoint3d p2);
  static AcDbObjectId BreakArc(AcDbObjectId id, AcGePoint3d p1, AcGePoint3d p2);

  // Every point where the base (line, polyline segments or arc) meets each of the others (lines, polyline
  // segments, circles, arcs), in the order found, not deduplicated. Bulged segments meet as the arcs they are.
  static AcGePoint3dArray GetIntersectWith(AcDbObjectId idBase, AcDbObjectIdArray aryIds);
  // The points where the two curves meet, each extended as the mode says.
  static AcGePoint3dArray GetIntersectWith(AcDbObjectId idFirst, AcDbObjectId idSecond, int iExtendMode);

  // Orders the points by where they lie along the curve (reading it only); 1, or 0 with the points unchanged
  // when the curve cannot be read or a point is not on it.
  static int SortPtInCurve(AcGePoint3dArray& points, AcDbObjectId id);

  static AcRxClass* GetEntType(AcDbObjectId id);
  // The foot of the perpendicular from the point to the unbounded line through a and b; the origin when none.
  static AcGePoint3d GetProjectPtInLine(AcGePoint3d pt, AcGePoint3d ptStart, AcGePoint3d ptEnd);
  // The direction of the line from its start to its end; -1.0 when the id is not a line.
  static double GetLineAngle(AcDbObjectId id);
  static int IsParallel(AcDbObjectId id1, AcDbObjectId id2);
  // The distance between two parallel lines; -1.0 otherwise.
  static double GetLineDis(AcDbObjectId id1, AcDbObjectId id2);
};
