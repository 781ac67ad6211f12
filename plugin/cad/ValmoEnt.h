// CValmoEnt: the plug-in's exported static entity helpers, grouped by area; each area is implemented in a
// ValmoEnt<Area>.cpp of its own. Entities given by id are opened and closed inside; entities given by pointer
// stay open for the caller.
#pragma once

#include <afx.h>
#include <acarray.h>
#include <adsdef.h>
#include <dbents.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include "KorvelExport.h"

class AcGePlane;

class KORVEL_API CValmoEnt {
 public:
  // --- Curve points (ValmoEntCurve.cpp) ---

  // Point readers append; a closed polyline repeats its first point at the end. 0 on a read error.
  static int GetPolylinePoints(AcDbPolyline* pPline, AcArray<AcGePoint3d>& aryPts);
  static int Get2dPolylinePoints(AcDb2dPolyline* pPline, AcArray<AcGePoint3d>& aryPts);
  static int Get3dPolylinePoints(AcDb3dPolyline* pPline, AcArray<AcGePoint3d>& aryPts);
  static int GetLinePoints(AcDbLine* pLine, AcArray<AcGePoint3d>& aryPts);
  // Empties the list, then reads a line or polyline of the four classes; 0 for anything else.
  static int GetXLinePointArray(AcDbEntity* pEnt, AcArray<AcGePoint3d>& aryPts);
  // 1 when the point lies within 0.0001 of the curve in the xy plane.
  static int JudgePtOnCurve(AcGePoint3d pt, AcDbCurve* pCurve);

  // --- Intersections and self-crossing tests (ValmoEntIntersect.cpp) ---
  // Intersections are taken on both operands unextended, projected onto the plane when one is given.

  // 1 when the segment p1-p2 meets the entity, the points appended.
  static int getInterSectPt(AcGePoint3d pt1, AcGePoint3d pt2, AcDbObjectId id, AcArray<AcGePoint3d>& aryPts);
  // Empties the list; eNullEntityPointer for a null entity, eInvalidInput for the same entity twice, two block
  // references or a block reference whose block cannot be read; eNullExtents when an entity misses a block
  // reference's contents.
  static Acad::ErrorStatus CalIntersection(AcArray<AcGePoint3d>& aryPts, AcDbEntity* pFirst, AcDbEntity* pSecond,
                                           AcDb::Intersect intType, AcGePlane* pPlane);
  // Empties the list and fills it with the points where the entity meets the block's entities as the reference
  // shows them; the number of points, or kInvalidBlock when the reference's block cannot be read.
  static int RefIntersectWith(AcArray<AcGePoint3d>& aryPts, AcDbBlockReference* pRef, AcDbEntity* pEnt,
                              AcGePlane* pPlane);
  static constexpr int kInvalidBlock = -1;
  // Splits a line or polyline at its interior vertices into new curves outside the drawing; 1 when split.
  static int SplitCurve(AcDbCurve* pCurve, AcArray<void*>& aryPieces);
  // 1 when the curve crosses itself: a closed curve that bounds no simple region, or pieces of an open one
  // that meet away from their joints. Nothing is added to the drawing.
  static int JudgeIsSelfCross(AcDbObjectId id);
  // The same for a closed curve; an open one is probed along its length with a small circle.
  static int JudgeIsSelfCross2(AcDbObjectId id);
};
