// CValmoEnt: the plug-in's exported static entity helpers, grouped by area; each area is implemented in a
// ValmoEnt<Area>.cpp of its own. Members that take an id open and close the entity; members that take a pointer
// work on an entity the caller holds open.
#pragma once

#include <afx.h>
#include <afxcoll.h>
#include <acarray.h>
#include <acdb.h>
#include <acadstrc.h>
#include <adsdef.h>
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
  static AcDbText* CreateTextNoAdd(AcGePoint3d ptPos, const char* szText, int iHorMode, int iVerMode,
                                   double dHeight, double dWidthFactor, double dRotation, double dSpare,
                                   Adesk::UInt16 uColor, const char* szLayer, AcDbObjectId idTextStyle);
  static AcDbObjectId CreateText(AcGePoint3d ptPos, const char* szText, int iHorMode, int iVerMode, double dHeight,
                                 double dWidthFactor, double dRotation, double dSpare, Adesk::UInt16 uColor,
                                 const char* szLayer, AcDbObjectId idTextStyle);
  // Line breaks become paragraph codes; attachment 1 top centre, 2 top right, else top left.
  static AcDbMText* CreateMTextNoAdd(AcGePoint3d ptLocation, const char* szContents, int iAttachment,
                                     double dHeight, double dRotation, Adesk::UInt16 uColor, const char* szLayer,
                                     AcDbObjectId idTextStyle);
  static AcDbObjectId CreateMText(AcGePoint3d ptLocation, const char* szContents, int iAttachment, double dHeight,
                                  double dRotation, Adesk::UInt16 uColor, const char* szLayer,
                                  AcDbObjectId idTextStyle);
  // A lightweight polyline through the points' x and y with the database's properties; its handle text, or ""
  // for no points or a failed append. Locks the current document for the append.
  static CString creatPolyLine(AcArray<AcGePoint3d> aryPts);
  // Asks for points on the command line and draws a polyline through them; its handle text when Enter ends
  // the drawing, "" when it is cancelled or fails (the polyline drawn so far is then erased).
  static CString drawPolyLine(double dConstWidth, double dStartWidth, double dEndWidth, CString strLineType,
                              int iColor, CString strLayer);
  // A hatch of the closed polygon (the pattern scale is scale × 8 / 25.4); null id for no points.
  static AcDbObjectId CreatePolyHatch(AcArray<AcGePoint3d>& aryPts, Adesk::UInt16 uColor, double dScale,
                                      double dAngle, const char* szPattern, const char* szLayer);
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
  static int makeTwoPolyline(AcDbPolyline* pPline, AcArray<AcGePoint3d> aryCut, CString& strFirst,
                             CString& strSecond);
  // Joins the curves end to end (lines, arcs and circles through new polylines) where ends meet within dTol;
  // each joint vertex is written once. The joined polylines, each listed once.
  static AcArray<AcDbObjectId> MergerCurve(AcArray<AcDbObjectId> aryIds, double dTol);

  // --- Entity extents (ValmoEntExtents.cpp) ---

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
  // The standard weights up to 0.53 mm in millimetres; 0.6 for every other code.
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

  // --- Filters, names and block previews (ValmoEntFilter.cpp) ---

  // Finds the text value in the entity's extended data of the application: pCursor the match (null when none),
  // pHead a copy of that data for the caller to free, pTrail the item iLag - 1 before the cursor. An entity
  // without data of the application gives 1 with all three null.
  static int checkValueExistInXData(AcDbEntity* pEnt, CString strApp, CString strValue, resbuf*& pCursor,
                                    resbuf*& pHead, resbuf*& pTrail, int iLag, short sType);
  static int checkValueExistInXData(AcDbObjectId id, CString strApp, CString strValue, resbuf*& pCursor,
                                    resbuf*& pHead, resbuf*& pTrail, int iLag, short sType);
  // The ids of the input whose key values are set (and equal the wanted value where one is given) and whose
  // class is one of the classes; the count.
  static int GetEntIds(AcArray<AcDbObjectId>& aryOut, AcArray<AcDbObjectId>& aryIn, const CStringArray& aryApps,
                       const CStringArray& aryValues, const CStringArray& aryClasses);
  static int GetEntIds(AcArray<AcDbObjectId>& aryOut, AcArray<AcDbObjectId>& aryIn, CString strApp,
                       CString strValue, CString strClass);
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
