// CValmoEnt: the plug-in's exported static entity helpers, grouped by area; each area is implemented in a
// ValmoEnt<Area>.cpp of its own. Members that take an id open and close the entity; members that take a pointer
// work on an entity the caller holds open.
#pragma once

#include <acadstrc.h>
#include <acarray.h>
#include <acdb.h>
#include <adsdef.h>
#include <afx.h>
#include <afxcoll.h>
#include <dbents.h>
#include <dbid.h>
#include <dbmtext.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <gemat3d.h>
#include "KorvelExport.h"
#include "ValmoEntAtt.h"
#include "ValmoVertex.h"

class AcDbCurve;
class AcGePlane;
class AcDbDatabase;
class CImageList;

class KORVEL_API CValmoEnt {
 public:
  CValmoEnt();
  ~CValmoEnt();

  // --- Entity creation (ValmoEntCreate.cpp) ---
  // Colours are colour indexes (0 by block, 256 by layer); lineweights are millimetres; a null layer or linetype
  // leaves that property as the database default. Creators append to model space of the working database and
  // return the id, the entity closed.

  // Appends to "*Model_Space" of the working database; closes the entity when bClose is non-zero. Null id when
  // nothing was appended (the entity then stays the caller's).
  static AcDbObjectId AddEntityToModelSpace(AcDbEntity* pEnt, int bClose);
  static AcDbObjectId CreateLine(AcGePoint3d ptStart, AcGePoint3d ptEnd, double dLineWeight, double dThickness,
                                 Adesk::UInt16 uColor, const char* szLayer, const char* szLineType);
  static AcDbObjectId CreateCircle(AcGePoint3d ptCenter, double dRadius, double dLineWeight, double dThickness,
                                   Adesk::UInt16 uColor, const char* szLayer, const char* szLineType);
  static AcDbObjectId CreateArc(const AcGePoint3d& ptCenter, double dRadius, double dStartAngle, double dEndAngle,
                                double dLineWeight, double dThickness, Adesk::UInt16 uColor, const char* szLayer,
                                const char* szLineType);
  // The longer semi-axis is the major axis: semi-axes 2 and 5 at rotation 0 give a major axis of 5 along +y.
  static AcDbObjectId CreateEllipse(AcGePoint3d ptCenter, double dAxis1, double dAxis2, double dRotation,
                                    double dLineWeight, Adesk::UInt16 uColor, const char* szLayer,
                                    const char* szLineType, double dStartAngle, double dEndAngle);
  // Horizontal mode 1 centre, 2 right, else left; vertical mode 1 middle, 2 top, else bottom; aligned at the
  // position. dSpare is not applied. The text belongs to no database.
  static AcDbText* CreateTextNoAdd(AcGePoint3d ptPos, const char* szText, int iHorMode, int iVerMode, double dHeight,
                                   double dWidthFactor, double dRotation, double dSpare, Adesk::UInt16 uColor,
                                   const char* szLayer, AcDbObjectId idTextStyle);
  static AcDbObjectId CreateText(AcGePoint3d ptPos, const char* szText, int iHorMode, int iVerMode, double dHeight,
                                 double dWidthFactor, double dRotation, double dSpare, Adesk::UInt16 uColor,
                                 const char* szLayer, AcDbObjectId idTextStyle);
  // Line breaks become paragraph codes; attachment 1 top centre, 2 top right, else top left.
  static AcDbMText* CreateMTextNoAdd(AcGePoint3d ptLocation, const char* szContents, int iAttachment, double dHeight,
                                     double dRotation, Adesk::UInt16 uColor, const char* szLayer,
                                     AcDbObjectId idTextStyle);
  static AcDbObjectId CreateMText(AcGePoint3d ptLocation, const char* szContents, int iAttachment, double dHeight,
                                  double dRotation, Adesk::UInt16 uColor, const char* szLayer,
                                  AcDbObjectId idTextStyle);
  // A lightweight polyline through the points' x and y with the database's properties; its handle text, or ""
  // for no points or a failed append. Locks the current document for the append.
  static CString creatPolyLine(AcArray<AcGePoint3d> aryPts);
  // Asks for points on the command line and draws a polyline through them; its handle text when Enter ends
  // the drawing, "" when it is cancelled or fails (the polyline drawn so far is then erased).
  static CString drawPolyLine(double dConstWidth, double dStartWidth, double dEndWidth, CString strLineType, int iColor,
                              CString strLayer);
  // A hatch of the closed polygon (the pattern scale is scale × 8 / 25.4); null id for no points.
  static AcDbObjectId CreatePolyHatch(AcArray<AcGePoint3d>& aryPts, Adesk::UInt16 uColor, double dScale, double dAngle,
                                      const char* szPattern, const char* szLayer);
  // A hatch of the ring sector between the radii; a whole turn has no radial edges.
  static AcDbObjectId CreateRingHatch(AcGePoint3d ptCenter, double dRadius1, double dRadius2, double dStartAngle,
                                      double dEndAngle, Adesk::UInt16 uColor, double dScale, double dAngle,
                                      const char* szPattern, const char* szLayer);
  // The linetype of that name, created from the dash lengths (uDashCount ints, the first iFirstDash) when it is
  // missing; null id for a dash count outside 1 to 12.
  static AcDbObjectId CreateLineType(const char* szName, unsigned uPatternLen, unsigned uDashCount, int iFirstDash,
                                     ...);
  // Inserts the drawing file as a block named after the file and a reference to it at the point.
  static AcDbObjectId InsertBlock(CString strDwgPath, AcGePoint3d ptInsert, CString strLayer, int iColor);
  // Inserts the whole drawing file as the block "Valmo"; 1 inserted, 0 when the file or the insert failed.
  static int copyDwgFromOtherDwg(CString strDwgPath);
  static int initReac();
  static int uninitReac();

  // --- Curve points, vertices and polyline editing (ValmoEntCurve.cpp, ValmoEntPline.cpp) ---
  // Classes are told apart by their exact class names ("AcDbPolyline", "AcDb2dPolyline", "AcDb3dPolyline",
  // "AcDbLine"); point tests use 0.0001. 2D and 3D polylines give their plain, fit or control vertices by kind.

  // Point readers append; a closed polyline repeats its first point at the end. 0 on a read error.
  static int GetPolylinePoints(AcDbPolyline* pPline, AcArray<AcGePoint3d>& aryPts);
  static int Get2dPolylinePoints(AcDb2dPolyline* pPline, AcArray<AcGePoint3d>& aryPts);
  static int Get3dPolylinePoints(AcDb3dPolyline* pPline, AcArray<AcGePoint3d>& aryPts);
  static int GetLinePoints(AcDbLine* pLine, AcArray<AcGePoint3d>& aryPts);
  // Empties the list, then reads a line or polyline of the four classes; 0 for anything else.
  static int GetXLinePointArray(AcDbEntity* pEnt, AcArray<AcGePoint3d>& aryPts);
  static int GetXLinePointArray(AcDbEntity* pEnt, AcArray<AcGePoint2d>& aryPts);
  // Vertex readers append (point, bulge); the 2D and 3D forms need vertices held in the database.
  static int GetPolylineVertex(AcDbPolyline* pPline, AcArray<CValmoVertex>& aryVertex);
  static int Get2dPolylineVertex(AcDb2dPolyline* pPline, AcArray<CValmoVertex>& aryVertex);
  static int Get3dPolylineVertex(AcDb3dPolyline* pPline, AcArray<CValmoVertex>& aryVertex);
  static int GetPLineVertexArray(AcDbCurve* pCurve, AcArray<CValmoVertex>& aryVertex);
  // 1 when the point lies within 0.0001 of the curve in the xy plane.
  static int JudgePtOnCurve(AcGePoint3d pt, AcDbCurve* pCurve);
  // 1 at the first end, 2 at the second, 3 between them; with iExtend, 4 beyond the second end and 5 beyond
  // the first; 0 off the line.
  static int JudgePointOnLine(AcGePoint3d ptFirst, AcGePoint3d ptSecond, AcGePoint3d pt, int iExtend);
  // 1 when the middle vertex adds nothing: it repeats a neighbour or lies on the straight run between them.
  static int JudgeIsRedundantPoint(CValmoVertex vPrev, CValmoVertex vMid, CValmoVertex vNext);
  // bClosed: closed, or its ends within 0.0001 in the xy plane. 0 for a null curve.
  static int JudgeCurveIsGeoClosed(AcDbCurve* pCurve, int& bClosed);
  static int JudgeCurveIsGeoClosed(AcDbObjectId id, int& bClosed);
  // The area of a lightweight, 2D or 3D polyline; 0 for anything else.
  static double GetCurveArea(AcDbObjectId id);
  // A new lightweight polyline of a line, arc or circle, with its display properties, beside it in its block;
  // a lightweight polyline gives its own id; null id for other curves.
  static AcDbObjectId ChangeEntToPline(AcDbObjectId id);
  // The polyline changes class in place: the id stays.
  static int ConvertPlineTo2dPline(AcDbObjectId id);
  static int Convert2dPlineToPline(AcDbObjectId id);
  // The last entity of the drawing; 0 when there is none.
  static int GetLastEntObjectId(AcDbObjectId& id);
  // Joins the polylines end to end with the host's PEDIT (multiple selection, join, default fuzz). 1 when they
  // became one polyline, which joined then names; 0 with a null id when they did not. Runs inside a command.
  static int ConnectTwoCurves(AcDbObjectId idFirst, AcDbObjectId idSecond, AcDbObjectId& idJoined);
  static int ConnectThreeCurves(AcDbObjectId idFirst, AcDbObjectId idSecond, AcDbObjectId idThird,
                                AcDbObjectId& idJoined);
  // 0 for an index past the last vertex or a curve of another class.
  static int RemoveCurveVertexAt(AcDbObjectId id, int iIndex);
  // Cuts the polyline in two new ones beside it, from its start to the cut point met first along it and from the
  // other cut point (the same one when only one is given) to its end, keeping bulges, widths, elevation and display
  // properties. 0, with nothing made, when a cut point is not on it. The polyline itself stays open and unchanged.
  static int makeTwoPolyline(AcDbPolyline* pPline, AcArray<AcGePoint3d> aryCut, CString& strFirst, CString& strSecond);
  // Joins the curves end to end (lines, arcs and circles through new polylines) where ends meet within dTol;
  // each joint vertex is written once. The joined polylines, each listed once.
  static AcArray<AcDbObjectId> MergerCurve(AcArray<AcDbObjectId> aryIds, double dTol);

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
  // Empties both lists, then fills them in parallel with the points where the entity meets the other entities of
  // model space whose extents are inside or crossing its own, and the id of the entity met at each; a curve's
  // points in order along it. The entity itself is left out by its id. The number of points; 0 for an invalid
  // id or an entity that cannot be measured.
  static int GetEntsInterset(AcArray<AcGePoint3d>& aryPts, AcArray<AcDbObjectId>& aryIds, AcDbObjectId id);
  // The same; the candidate list takes no part, the candidates coming from model space.
  static int GetEntsIntersetByPolyline(AcArray<AcGePoint3d>& aryPts, AcArray<AcDbObjectId>& aryIds, AcDbObjectId id,
                                       AcArray<AcDbObjectId>* pCandidates);
  // Empties the ids, then the entities met, each once, in the order they are first met; their number.
  static int GetEntsInterset(AcArray<AcDbObjectId>& aryIds, AcDbObjectId id);
  // Splits a line or polyline at its interior vertices into new curves outside the drawing; 1 when split.
  static int SplitCurve(AcDbCurve* pCurve, AcArray<void*>& aryPieces);
  // 1 when the curve crosses itself: a closed curve that bounds no simple region, or pieces of an open one
  // that meet away from their joints. Nothing is added to the drawing.
  static int JudgeIsSelfCross(AcDbObjectId id);
  // The same for a closed curve; an open one is probed along its length with a small circle.
  static int JudgeIsSelfCross2(AcDbObjectId id);

  // --- Entity extents (ValmoEntExtents.cpp) ---
  // Block references are measured with the entity open for read. The region tests of GetEntsInExts take a mode
  // of three bits: kInside selects entities whose extents lie in the region, its border included (an entity
  // touching the border from inside is inside); kCrossing those that touch or overlap it without lying in it;
  // kOutside those that neither touch nor overlap it. Every entity falls under exactly one bit.
  static constexpr int kInside = 1;
  static constexpr int kCrossing = 2;
  static constexpr int kOutside = 4;

  // The union of the geometric extents of the entities that can be opened; empty (minimum above maximum) when
  // none can.
  static AcDbExtents GetGeomExtents(const AcArray<AcDbObjectId>& aryIds);
  // The geometric extents, best-fit for a block reference; 0 when the entity cannot be opened.
  static int GetEntExtents(AcDbObjectId id, AcDbExtents& ext);
  // Adds the extents of every entity that can be opened to ext as given; 1.
  static int GetEntExtents(AcArray<AcDbObjectId> aryIds, AcDbExtents& ext);
  // ext reset, then the geometric extents: eInvalidInput for an invalid id, eNotAnEntity, or the open status.
  static Acad::ErrorStatus GetEntExtents(AcDbExtents& ext, AcDbObjectId id);
  // The union over the list, stopping at the first failing status; eNullPtr for an empty list.
  static Acad::ErrorStatus GetEntExtents(AcDbExtents& ext, AcArray<AcDbObjectId>& aryIds);
  // A selection set (bSet non-zero) through the list form, or one entity name through the id form.
  static int GetEntsExtents(ads_name name, int bSet, AcGePoint3d& ptMin, AcGePoint3d& ptMax);
  // The width and height of the entity's bounding corners; 0 when it cannot be opened or measured.
  static int getWidthAndHeightFromBlkRef(AcDbObjectId id, double& dWidth, double& dHeight);
  // The entities of the list whose extents lie within ext grown by dTol, in order; the walk ends at an id that
  // cannot be opened.
  static AcArray<AcDbObjectId> GetEntInExtents(AcArray<AcDbObjectId> aryIds, AcDbExtents& ext, double dTol);
  // The same over model space of the working database.
  static AcArray<AcDbObjectId> GetEntInExtents(AcDbExtents& ext, double dTol);
  // Empties aryOut, then selects by the mode among model space of the database, or else among the candidates;
  // the count. A mode without any of the three bits gives 0 and leaves aryOut as it was.
  static int GetEntsInExts(AcArray<AcDbObjectId>& aryOut, AcDbExtents region, int iMode, AcDbDatabase* pDb,
                           AcArray<AcDbObjectId>* pCandidates);
  // The region is the rectangle of the half sizes (taken positive) around the centre.
  static int GetEntsInExts(AcArray<AcDbObjectId>& aryOut, AcGePoint3d ptCenter, double dHalfWidth, double dHalfHeight,
                           int iMode, AcDbDatabase* pDb, AcArray<AcDbObjectId>* pCandidates);

  // The reference's contents without texts and attributes; 0 when it is not a block reference.
  static int GetBlkRefExtents(AcDbObjectId idRef, AcGePoint3d& ptMin, AcGePoint3d& ptMax, int iSpare);
  // Bounding corners: a line or polyline by its points, anything else by its extents.
  static int GetEntsExtents(AcDbEntity* pEnt, AcGePoint3d& ptMin, AcGePoint3d& ptMax);
  static int GetEntsExtents(AcDbObjectId id, AcGePoint3d& ptMin, AcGePoint3d& ptMax);
  // The corners around every entity of the list that can be measured; 0, with the corners untouched, when none
  // can. The list is left as it was.
  static int GetEntsExtents(AcArray<AcDbObjectId>& aryIds, AcGePoint3d& ptMin, AcGePoint3d& ptMax);

  // --- Properties and editing (ValmoEntEdit.cpp) ---

  // Millimetres to the next standard lineweight at or above them (-1, -2, -3 for by layer, by block, default).
  static AcDb::LineWeight DoubleToLnWeight(double dMillimetres);
  // Every standard weight in millimetres; 0.6 for by layer, by block, the default and codes the host lacks.
  static double LnWeightToDouble(AcDb::LineWeight lineWeight);
  static double GetEntityThickness(AcDbEntity* pEnt);
  static double GetEntityThickness(AcDbObjectId id);
  static int SetEntityThickness(AcDbEntity* pEnt, double dThickness);
  static int SetEntityThickness(AcDbObjectId id, double dThickness);
  static double GetEntityElevation(AcDbEntity* pEnt);
  static int SetEntityElevation(AcDbEntity* pEnt, double dElevation);
  static int GetCurveLinewidth(AcDbCurve* pCurve, double& dStartWid, double& dEndWid);
  static int SetCurveLinewidth(AcDbCurve* pCurve, double& dWidth);
  static int Set2dPolylineWidth(AcDb2dPolyline* pPline, double dWidth);
  static int GetEntAttribute(AcDbEntity* pEnt, CValmoEntAtt& att);
  static int GetEntAttribute(AcDbObjectId id, CValmoEntAtt& att);
  static Acad::ErrorStatus SetColorIndex(AcDbObjectId id, int iColor);
  static int DelObj(AcDbObjectId id);
  static int DelObj(AcArray<AcDbObjectId> aryIds);
  // 1 when the block definition was erased; 0 when there is none of that name or the host refuses (a block
  // still referenced, a layout).
  static int EraseBlockFromBlockTable(CString strBlockName);
  static void Transform(AcArray<AcDbObjectId> aryIds, AcGeMatrix3d mat);
  static void Transform(AcDbObjectId id, AcGeMatrix3d mat);
  // The pieces of each entity, appended to its owner; an entity that does not explode gives its own id.
  static AcArray<AcDbObjectId> Explode(AcArray<AcDbObjectId> aryIds);
  static AcArray<AcDbObjectId> Explode(AcDbObjectId id);
  static Acad::ErrorStatus flushEntity(AcDbObjectId id);
  static Acad::ErrorStatus Highlight(AcDbObjectId id, int iOn);
  static Acad::ErrorStatus Highlight(AcArray<AcDbObjectId>& aryIds, int iOn);

  // --- Selections by region (ValmoEntRegion.cpp) ---

  // Appends the entities inside or crossing the polygon (RTPOINT chain) that pass the filter; 1 when selected.
  static int getEntInAround(resbuf* pPoints, AcArray<AcDbObjectId>& aryIds, resbuf* pFilter);
  // Selects the entities of the type (wildcards allowed) inside or crossing the polygon into the set, which is
  // freed again; the count, 0 for fewer than 3 points or no selection. A set the caller passes in is not freed.
  static long SelIncludeEnt(AcArray<AcGePoint3d>& aryPolygon, CString strType, ads_name ss);
  // Empties aryOut, then the open curves other than idCurve with an end within 0.0001 of the point, found by a
  // fence around the square of side 1 about it, of the type and on idCurve's layer when asked; the count, -1 when
  // idCurve is no curve.
  static int SearchNearEnts(AcGePoint3d pt, AcDbObjectId idCurve, CString strType, int bSameLayer,
                            AcArray<AcDbObjectId>& aryOut);
  // The entities of the pickfirst set, or else of the running command's selection, that carry extended data of
  // the application; empty when nothing is selected.
  static AcArray<AcDbObjectId> getPreviousSS(CString strApp);

  // --- Filters, names and block previews (ValmoEntFilter.cpp) ---

  // Finds the text value in the entity's extended data of the application: pCursor the match (null when none),
  // pHead a copy of that data for the caller to free, pTrail the item iLag - 1 before the cursor. An entity
  // without data of the application gives 1 with all three null.
  static int checkValueExistInXData(AcDbEntity* pEnt, CString strApp, CString strValue, resbuf*& pCursor,
                                    resbuf*& pHead, resbuf*& pTrail, int iLag, short sType);
  static int checkValueExistInXData(AcDbObjectId id, CString strApp, CString strValue, resbuf*& pCursor, resbuf*& pHead,
                                    resbuf*& pTrail, int iLag, short sType);
  // The ids of the input whose key values are set (and equal the wanted value where one is given) and whose
  // class is one of the classes; the count.
  static int GetEntIds(AcArray<AcDbObjectId>& aryOut, AcArray<AcDbObjectId>& aryIn, const CStringArray& aryApps,
                       const CStringArray& aryValues, const CStringArray& aryClasses);
  static int GetEntIds(AcArray<AcDbObjectId>& aryOut, AcArray<AcDbObjectId>& aryIn, CString strApp, CString strValue,
                       CString strClass);
  static int GetEntIds(AcArray<AcDbObjectId>& aryOut, const CStringArray& aryApps, const CStringArray& aryValues,
                       const CStringArray& aryClasses, AcDbDatabase* pDb);
  static int GetEntIds(AcArray<AcDbObjectId>& aryOut, const CStringArray& aryApps, const CStringArray& aryValues,
                       CString strClass, AcDbDatabase* pDb);
  static int GetEntIds(AcArray<AcDbObjectId>& aryOut, CString strApp, CString strValue, CString strClass,
                       AcDbDatabase* pDb);
  static void RemoveId(AcArray<AcDbObjectId>& aryIds, AcArray<AcDbObjectId> aryRemove);
  static int GetAcadClassName(AcDbEntity* pEnt, CString& strName);
  static int GetLineTypeName(AcDbObjectId id, CString& strName);
  static int getLineTypeDesc(char* pszName, CString& strDesc);
  static int GetBlockName(AcDbObjectId id, CString& strName);
  static int CheckBlockIsExist(CString strName);
  static int GetBlockId(CString strName, AcDbObjectId& id);
  // Writes the block's preview icon as a bitmap file; 0 when the block has no icon (no file is written) or the
  // file cannot be written whole (nothing is left behind).
  static int getBlkPrewBmp(const char* pszBlockName, CString strPath, AcDbDatabase* pDb);
  // Writes the icon of every block of the drawing (null: the working one) into the folder as "<name>.bmp", or
  // each in turn into one temporary file that is removed at the end, adding each to the image list when one is
  // given. 0, with nothing left open or behind, when the drawing cannot be read or a bitmap cannot be written.
  static int getAllBlkPrewBmp(const char* pszDrawing, CString strFolder, int iUseTemp, CImageList* pImages);
};
