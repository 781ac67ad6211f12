// CValmoPub: the plug-in's exported static helpers for texts, files and folders, points, handles, selections,
// commands and drawings, grouped by area; each area is implemented in a ValmoPub<Area>.cpp of its own.
#pragma once

#include <acarray.h>
#include <acdb.h>
#include <adsdef.h>
#include <afx.h>
#include <afxcoll.h>
#include <dbcolor.h>
#include <dbid.h>
#include <gepnt2d.h>
#include <gepnt3d.h>
#include <gevec3d.h>
#include "KorvelExport.h"

class AcDbCurve;
class AcDbEntity;
class AcDbPolyline;
class AcDb2dPolyline;
class AcDb3dPolyline;
class AcDbDatabase;

// One vertex of a curve: its point and the bulge of the segment that starts there.
struct CURVE_VERTEX {
  AcGePoint3d pt;
  double bulge;
};

// The display attributes of one entity, as getEntAttribute reads them.
struct ENT_ATTRIBUTE {
  CString strClassName;
  long lCode;  // -1 when the entity's kind carries no code
  CString strLayer;
  CString strLineType;  // the layer's linetype where the entity's is by layer
  int iLineWeight;      // an AcDb::LineWeight
  double dStartWidth;   // the polyline's default widths; -1.0 for anything that is no polyline
  double dEndWidth;
  int iColorIndex;  // the layer's colour where the entity's is by layer
};

class KORVEL_API CValmoPub {
 public:
  // --- Text splitting and matching (ValmoPubText.cpp) ---
  // Texts are code page 936: no piece is cut, and nothing matched, inside a double-byte character.

  // 1 when both have the same length and every pattern character equals the text's, the wildcard standing for
  // one byte (two wildcards for a double-byte character); case-sensitive.
  static int JudgeStrIsMatch(CString strPattern, CString strText, char chWildcard);
  // Appends the lines of the text; a CR before a LF is dropped, a text ending in a line end gives no empty last line.
  static void SplitString(CString strText, CStringArray& aryLines);
  // Appends the pieces between separators; a text that begins with the separator, or an empty separator, gives
  // the whole text as one piece. Always 1.
  static int SpliteStrToAry(CString strText, CString strSeparator, CStringArray& aryPieces);
  // 1 when the item is one of the comma list's items, compared case-sensitively unless iIgnoreCase is non-zero.
  static int IsMatchApart(CString strList, CString strItem, int iIgnoreCase);
  // true when the item equals one of the comma list's items, without regard to case.
  static bool IsMatchApart(CString strItem, CString strList);
  // 1 when every byte is a digit or a point (an empty text too).
  static int IsNumbericStr(CString strText);
  // Reads an integer written in the given base (an optional leading "-"); false, after a message box, for a
  // fraction, a character that is no digit of the base, or a number beyond int.
  static bool OtherToDec(CString strText, int& iValue, unsigned int uBase);

  // --- Module folders, file lists and file dialogs (ValmoPubFiles.cpp) ---
  // Folders are given and returned without a trailing backslash.

  // The folder of the module's file, in short form; empty when the name cannot be read.
  static CString GetModulePath(HINSTANCE hModule);
  // The folder of this plug-in's own file, in long form.
  static CString GetCurPath();
  // Lists the full paths of the files of the folder whose extension is strExt (no point; empty: every file),
  // skipping folders and hidden files. 0, with an empty list, when the folder cannot be searched.
  static int GetFilesInFolder(CString strFolder, CString strExt, CStringArray& aryFiles);
  // Deletes the files of the folder that are neither hidden nor read-only; sub-folders are left alone.
  static int DeleteAllFilesOnFolder(CString strFolder);
  // The file-open dialog with one filter "description(*.ext)" (and "All Files(*.*)" when bAllFiles); 1 when a
  // file was chosen, its full path in strPath.
  static int BrowseSelectFile(CString& strPath, CString strTitle, CString strDescription, CString strExt,
                              CString strInitialName, int bAllFiles);
  // The folder browser; 1 when a folder with a file-system path was chosen.
  static int BrowseFolder(CString& strFolder);
  // Kept for the callers that expect it; it starts nothing. Always 1.
  static int CleanupAcadMem();

  // --- Points, tolerances and closest points (ValmoPubPoints.cpp) ---
  // Comparisons look at x and y only.

  static void adsPtToPt3d(const double adsPt[3], AcGePoint3d& pt);
  static void adsPtToPt2d(const double adsPt[3], AcGePoint2d& pt);
  static void pt3dToadsPt(AcGePoint3d pt, double (&adsPt)[3]);
  // Writes x and y; z keeps its value.
  static void pt2dToadsPt(AcGePoint2d pt, double (&adsPt)[3]);
  static void pt3dTopt2d(AcGePoint3d pt, AcGePoint2d& pt2d);
  static void pt2dTopt3d(AcGePoint2d pt2d, AcGePoint3d& pt);
  static void CopyAdsPoint(const double src[3], double dst[3]);
  // The id of an entity name; null when it does not resolve.
  static AcDbObjectId AdsNameToObjId(const ads_name name);
  // Equal within the geometry library's global tolerance.
  static bool Is2PtEqual(AcGePoint3d pt1, AcGePoint3d pt2);
  // 1 when the distance is strictly less than the tolerance.
  static int Is2PtEqualEx(AcGePoint3d pt1, AcGePoint3d pt2, double dTol);
  static int Is2PtEqualEx(const double pt1[3], const double pt2[3], double dTol);
  // x and y each within 1e-7.
  static bool PointEq(const double pt1[3], const double pt2[3]);
  static double PtDistanceToPt(AcGePoint3d pt1, AcGePoint3d pt2);
  // Closest point of the curve (not extended) within 1e-7 (IsPointOnCurve) or 0.0001 (isPointOnCurve).
  static int IsPointOnCurve(AcGePoint3d pt, AcDbCurve* pCurve);
  static bool isPointOnCurve(AcGePoint3d pt, AcDbCurve* pCurve);
  // Distance to the curve extended beyond its ends.
  static double PtDistanceToCurve(AcGePoint3d pt, AcDbCurve* pCurve);
  static bool IsZeroLowPrecision(double dValue);
  // The smallest or largest of iCount values: dFirst and the iCount - 1 doubles after it.
  static double MinValue(int iCount, double dFirst, ...);
  static double MaxValue(int iCount, double dFirst, ...);
  // Moves the point by dDist along the normalised direction; 1.
  static int movePoint3d(AcGeVector3d vecDir, double dDist, AcGePoint3d& pt);

  // --- Point lists, polygons and curve queries (ValmoPubPolygons.cpp) ---

  // The infinite lines through (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4): 1 and their meeting point, 0 when parallel.
  static int JudgeCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                        double& x, double& y);
  // 1 when the two segments meet (collinear ones never do).
  static int JudgeIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                            double& x, double& y);
  static double CalcMPtArea(const AcArray<AcGePoint3d>& aryPts);
  // p at a or b, or between them on the segment.
  static bool IsPointAsLine(AcGePoint3d ptA, AcGePoint3d ptB, AcGePoint3d pt);
  static bool Is2AcGePoint3dArrayEqual(AcArray<AcGePoint3d>& ary1, AcArray<AcGePoint3d>& ary2, double dTol);
  static bool AcGePoint3dArrayFindEx(AcArray<AcGePoint3d>& aryPts, AcGePoint3d& pt, int& iIndex, double dTol,
                                     int iStart);
  static void clear3dPtArrayZValue(AcArray<AcGePoint3d>& aryPts);
  // Removes every point lying within 1e-7 of the one before it.
  static void DelRedundancyPt(AcArray<AcGePoint3d>& aryPts);
  static void SwapHAndE(AcArray<AcGePoint3d>& aryPts);
  static void SwapHAndE(AcArray<CURVE_VERTEX>& aryVertices);
  // Reverses the ring when its orientation is not the one asked for (iClockwise non-zero: clockwise).
  static void MPointSort(AcArray<AcGePoint3d>& aryPts, int iClockwise);
  // Orders the points by their distance along the curve; 1.
  static int SortPtsOnCurve(AcDbCurve* pCurve, AcArray<AcGePoint3d>& aryPts);
  // A new lightweight polyline outside any database, closed by repeating the first point when iClose is set.
  static AcDbPolyline* CreatePline(AcArray<AcGePoint3d> aryPts, int iClose);
  // Whether a point lies on an edge of the frame (its first four points); iEdge is the edge's number 1-4. A
  // frame of fewer than four points touches nothing.
  static bool IsCurveTouchFrame(AcGePoint3d pt1, AcGePoint3d pt2, AcArray<AcGePoint3d>& aryFrame, int& iEdge);
  static bool IsCurveTouchFrame(AcDbCurve* pCurve, AcArray<AcGePoint3d>& aryFrame, int& iEdge);
  // The entity's kind code (0 point, 1 line, 2 arc, 3 circle, 4 lightweight polyline, 5 2D polyline,
  // 6 3D polyline, 7 text, 9 shape, 12 block reference, -1 other).
  static int JudgeType(AcDbEntity* pEnt);
  static void GetMinMaxPt(AcDbEntity* pEnt, AcGePoint3d& ptMin, AcGePoint3d& ptMax);
  static bool GetMinMaxPt(AcDbObjectId id, AcGePoint3d& ptMin, AcGePoint3d& ptMax);
  static void GetPlineWidth(AcDbCurve* pCurve, double& dStart, double& dEnd);
  static void GetPlineElevation(AcDbCurve* pCurve, double& dElevation);
  static void getEntLayerColor(AcDbEntity* pEnt, int& iColor);
  static void DelSubIdArray(AcArray<AcDbObjectId>& aryIds, AcArray<AcDbObjectId>& aryRemove);

  // --- Curve vertices and polyline conversion (ValmoPubVertices.cpp) ---
  // Old-style polylines give their ordinary vertices when simple, their spline control vertices when spline-fit,
  // and every vertex when curve-fit.

  // The vertices of a line or polyline; false for other curves or a vertex that cannot be read.
  static bool getVertexArray(AcDbCurve* pCurve, AcArray<AcGePoint3d>& aryPts);
  static bool getVertexArray(AcDbObjectId idCurve, AcArray<AcGePoint3d>& aryPts);
  // Points and bulges of the vertices of a polyline (a 3D polyline's bulges are 0); false for other curves.
  static bool getVertexStructArray(AcDbCurve* pCurve, AcArray<CURVE_VERTEX>& aryVertices);
  // The distinct vertices of a lightweight polyline, ordered counter-clockwise; 1, or 0 for another entity.
  int GetMPolyLineVertex(ads_name ent, AcArray<AcGePoint3d>& aryPts);
  // Appends the source's vertices to the target at their x and y, and copies the closed flag.
  static bool Poly2dToLWPoly(AcDb2dPolyline* pSource, AcDbPolyline* pTarget);
  static bool Poly3dToLWPoly(AcDb3dPolyline* pSource, AcDbPolyline* pTarget);
  // Whether the second curve runs through the same vertices as the first, from any starting vertex; only lines,
  // lightweight and 2D polylines are compared, any other curve overlaps nothing.
  static bool CheckIf2CurveCompleteOverlap(AcDbCurve* pFirst, AcDbCurve* pSecond, AcArray<AcGePoint3d>& aryFirst,
                                           double dTol);
  static bool CheckIf2CurveCompleteOverlap(AcDbCurve* pFirst, AcDbCurve* pSecond, double dTol);
  static bool CheckIf2CurveCompleteOverlap(AcDbObjectId idFirst, AcDbObjectId idSecond, double dTol);

  // --- Commands, groups, blocks and drawings (ValmoPubCommands.cpp) ---

  // A selectable group of the ids under the name in the working database; 1, or 0 when the name is taken or the
  // group cannot be added (nothing is left behind then).
  static int makeGroup(AcArray<AcDbObjectId> aryIds, CString strName, AcDbObjectId& idGroup, CString strDescription);
  // Replaces a plain block reference with transformed copies of its block's entities, their ids in aryCopies;
  // 0, leaving the reference as it was, when it is not uniformly scaled and orthogonal or cannot be copied.
  static int ExplodeBlock(AcDbObjectId idBlockRef, AcArray<AcDbObjectId>& aryCopies, AcDbDatabase* pDb);
  // The lines of the text as a column of single-line texts in model space, the first line highest.
  static void DimText(AcGePoint3d pt, CString strText, CString strLayer, double dThickness);
  // The block name of a block reference; false, leaving the name, for any other entity.
  static bool getBlockName(AcDbObjectId idEnt, CString& strName);
  // Cancels what runs, then types the command text and Enter on the host's command line (through its main
  // window), the active drawing window keeping the focus.
  static void ExecuteCommand(CString strCommand);
  // Types the text on the docked command line byte by byte, without Enter: it stands there, not run.
  static void SendCommandToAcadExec(CString strText);
  // Erases the entity of the handle text; 0 for an unknown handle or an entity that cannot be opened.
  static int EarseEntity(CString strHandle);
  // 1, making it the current and active document, when a drawing of that path is open (letter case aside).
  static int IsOpenFile(CString strPath);
  // Makes the drawing current when it is open, else opens it as a new document in the application context;
  // a failure is printed on the command line.
  static void OpenDwg(CString strPath);

  // --- Map frame (ValmoPubMapFrame.cpp) ---
  // A map frame is a square sheet of side 500 (standard) or 250 whose lower left corner is its base point.

  // The frame is the one block reference on layer "TK"; a drawing with none or several has no frame, which
  // "没有图廓线" tells once per call of any member below.
  static bool GetMapFrame(AcDbObjectId& idFrame);
  // eNormal for a frame at least 500 wide (within 0.00001), eError for a narrower one, eFailed for no frame or
  // one that cannot be opened ("块打开错误").
  static Acad::PromptStatus JudgeIsStandard();
  // The frame's position at z 0; false when there is no frame or it cannot be opened. The flag is not used.
  static bool GetMapBasePoint(bool bStandard, AcGePoint3d& ptBase);
  // Empties the list, then appends the frame's corners counter-clockwise from the base point, side 500 times
  // the factor; the base point keeps its z, the others lie at z 0.
  static void GetFramePos(double dFactor, AcGePoint3d ptBase, AcArray<AcGePoint3d>& aryFrame);
  // The frame's square and the square around it 12 (standard) or 6 wider on each side, as closed RTPOINT
  // chains for the caller to release; both left as they were when there is no frame.
  static void GetFrameBufList(resbuf*& pFrameList, resbuf*& pBufferList);
  // Whether the point lies on a curve other than the own entity, or on the frame's border when a block reference
  // crosses the fence around it; false, after "实体打开出错！", when an entity cannot be opened.
  static bool isHangingPoint(AcDbObjectId idOwn, AcGePoint3d pt);
  // Whether an end touches: iEnds 0 none, 1 the start, 2 the end, 3 both.
  static bool isHangingLine(AcDbObjectId idOwn, AcGePoint3d ptStart, AcGePoint3d ptEnd, int& iEnds);
  static bool isHangingLine(AcDbCurve* pCurve, int& iEnds);
  // Whether an end of the curve lies on the frame's border; iEdge the edge (1 to 4 from the base point), 0 none.
  static bool IsCurveTouchFrame(AcDbCurve* pCurve, int& iEdge);

  // --- Entity kinds, codes and attributes (ValmoPubEntKinds.cpp) ---

  // The selection type name ("LINE", "LWPOLYLINE", ...) and the class name of a JudgeType kind; empty for none.
  static void ChangeIntTypeToSelString(int iType, CString& strName);
  static void ChangeIntTypeToCString(int iType, CString& strClassName);
  // "0.53 mm", "ByLayer", "ByBlock", "ByLwDefault", or "*Unknown*" for no standard line weight.
  static void lineWeightTypeToStr(AcDb::LineWeight lineWeight, CString& strText);
  // The run-time class name; empty when the entity cannot be opened or is null.
  static CString GetEntType(AcDbObjectId id);
  static CString GetEntType(const AcDbEntity* pEnt);
  // The kind word of the entity: "点", "线", "注记", "块", "填充", or "空".
  static CString GetEntClassName(AcDbObjectId id);
  // The class name a kind word stands for; empty for "空" and unknown words.
  static CString GetEntNameByClassName(CString strWord);
  // Empties the ids, then appends the id and name of every layer of the working database.
  static void GetAllLayersName(AcArray<AcDbObjectId>& aryIds, CStringArray& aryNames);
  // The linetype name of the entity's layer; "NULL" when it has none or cannot be read.
  static void getEntLayerLineStyle(AcDbEntity* pEnt, CString& strName);
  // The code of a point, line, arc, circle, polyline, text or shape (its thickness, rounded) or of a block
  // reference (its block name read as a number, 0 when it is none); false, with -1, for other kinds.
  static bool GetEntCode(AcDbEntity* pEnt, int iType, long& lCode);
  static bool GetEntCode(AcDbObjectId id, int iType, long& lCode);
  // The thickness as "%f" text, or a block reference's block name; false, with "-1", for other entities.
  static bool GetEntbutBlockCode(AcDbObjectId id, CString& strCode);
  static void getEntAttribute(AcDbEntity* pEnt, ENT_ATTRIBUTE& attribute);
  // The true colour as a Windows COLORREF (red in the lowest byte).
  static void turnAcDmColorToCOLORREF(AcCmEntityColor color, unsigned long& ulColor);

  // --- Handle strings, object ids and selections (ValmoPubHandles.cpp) ---

  // 1 and the id when the working database knows the handle written in the text (hexadecimal, up to 16 digits).
  static int HandleStrToObjectId(CString strHandle, AcDbObjectId& id);
  // The handle text of the object, empty when it cannot be opened.
  static void ObjectIdToHandleStr(AcDbObjectId id, CString& strHandle);
  static void OldIdToString(Adesk::IntDbId lId, CString& strHandle);
  // One handle text per id, in order (empty for an id that cannot be opened); the ids may come in their
  // integer form.
  static void ChangeObjIdArrayToCStringArray(AcArray<AcDbObjectId>& aryIds, CStringArray& aryHandles);
  static void ChangeObjIdArrayToCStringArray(CUIntArray& aryIds, CStringArray& aryHandles);
  // Empties the array first; 1 when at least one id was collected.
  static int AdsNameToObjIdArray(const ads_name ss, AcArray<AcDbObjectId>& aryIds);
  // Appends the set's ids; stops with a message box at a member that cannot be read.
  static void ChangeSSNameToObjId(const ads_name ss, AcArray<AcDbObjectId>& aryIds);
  // Appends the ids of every entity of the drawing matching the filter; true when the selection ran (no match
  // included), false without a drawing or when the host rejects the filter.
  static bool getSelection(resbuf* pFilter, AcArray<AcDbObjectId>& aryIds);
  // Interactive selection of entities of a type on a layer ("*": any), or of all others (bSelect false);
  // Enter selects every match of the drawing. false on cancel, when the filter cannot be built or is rejected,
  // and when even the whole drawing holds no match.
  static bool GetEnt(CString strType, ads_name ss, CString strLayer, bool bSelect);
  static bool GetEntNotOnLayer(CString strType, CString strLayer, ads_name ss);
  // Entities of the type with (bWith) or without the code in their thickness, in or crossing the window; the
  // number of entities in the set. Block references ("INSERT") go by their type alone. The corners may come in
  // any order.
  static Adesk::Int32 ConstructFilterByCode(Adesk::Int32 lCode, CString strType, AcGePoint3d pt1, AcGePoint3d pt2,
                                            ads_name ss, bool bWith);
  // Entities inside or crossing the polygon that carry extended data of the application; 1 when selected.
  static int getEntInWindow(AcArray<AcGePoint3d> aryPts, AcArray<AcDbObjectId>& aryIds, const char* pszApp);
  // The corners as a chain of RTPOINT items (z 0), coincident neighbours collapsed; null for no points.
  static resbuf* PtArrayToRb(const AcArray<AcGePoint3d>& aryPts);
  // One (1000 . text) item, the default when the text is empty; 0 when there is neither.
  static int str2Rebuf(CString strText, resbuf*& pRb, const char* pszDefault);

  // --- Commands, keywords, views, lineweights and entities of the editor (ValmoPubEditor.cpp) ---

  // Asks for one of the keywords (separated by blanks); Enter keeps the default. 1 with the keyword (at most
  // 63 bytes) in pszResult, 0 on cancel or error with the default there.
  static int GetKword(char* pszResult, const char* pszPrompt, const char* pszKeywords, char* pszDefault);
  // "All" or "Window" (iWindow 1); Enter is All. 0 on cancel or error.
  static int IsWinSelection(int& iWindow, char* pszPrompt);
  // Types the text on the host's command line (a copy-data message of code 1 to its main window).
  static void SendAcadCommand(const char* pszText);
  static void SendAcadCommand(int iChar);
  // Shows a square of size x 1.2 around the centre (current UCS).
  static void ArxZoom(double ptCenter[3], double dSize);
  // Shows the box of the two corners enlarged 1.5 times, or the centre with the size; 0 when the host refuses
  // (a box of no width or height).
  static int SetCurrentView(AcGePoint3d pt1, AcGePoint3d pt2);
  static int SetCurrentView(AcGePoint3d ptCenter, double dWidth, double dHeight);
  // The shown centre (world) and size; the width follows the drawing window's shape.
  void GetViewVars(double ptCenter[3], double& dHeight, double& dWidth);
  static void SetUcsShow(int iOn);
  static void SetUiDlgShow(int iOn);
  // Standard weights in millimetres, 0 for 0 and the default, -1 for by layer, by block and unknown codes.
  static void lineWeightTypeToDouble(AcDb::LineWeight lineWeight, double& dMillimetres);
  // Exactly a standard weight's millimetres gives its code; anything else 0.
  static void DoubleTolineWeightType(double dMillimetres, AcDb::LineWeight& lineWeight);
  static int EarseEntity(AcDbObjectId id);
  // 0 when any id could not be opened (the others are erased all the same).
  static int EarseEntity(AcArray<AcDbObjectId>& aryIds);
  static void highlightEntity(AcDbObjectId id);
  // Does nothing; 0.
  static int SetEntDrawOrder(AcDbObjectId id, int iOrder);
  // The ids' integer forms, in order (the values are emptied first).
  static void ChangeObjIdArrayToUIntArray(AcArray<AcDbObjectId>& aryIds, CUIntArray& aryValues);
  // An arrowhead of length 2 pointing at ptTip, on to pt2 and pt3, in model space.
  static void DrawArrow(AcGePoint3d ptTip, AcGePoint3d pt2, AcGePoint3d pt3);
  // Gives the host's frame the focus, enabled and active.
  static void EnableCAD();
  static void EnableCadFrame();
  // Opens the drawing (a const char* path) when run in the application context; otherwise, or when it cannot be
  // opened, says why on the command line.
  static void openDocHelper(void* pPath);
  static void printInfo(CUIntArray& aryCodes, CStringArray& aryTexts);
  // Calls the module's exported "Init"; false, after a message box, when it is missing or fails.
  static bool DllInit(HINSTANCE hModule);
  // Writes the library's version text into pszVersion when one is given, then shows the library's about box.
  static void ShowAbout(char* pszVersion);

  // --- Points in polygons and polyline ends (ValmoPubPolygon.cpp) ---
  // Polygons are closed rings of points in the xy plane; the first point need not be repeated.

  // 1 outside, -1 inside, 0 on the border (a vertex too). dArea <= 0 has the polygon's area computed.
  static int PtInPolyline(AcArray<AcGePoint3d>& aryPolygon, AcGePoint3d pt, double dArea = -1.0);
  // 1 when a point of either list lies in or on the other (aryA counts as a polygon from 3 points) or, with
  // iEdges, when their edges cross.
  static int MPtVSMPolyInters(AcArray<AcGePoint3d>& aryA, AcArray<AcGePoint3d>& aryB, double dAreaB, int iEdges);
  // -2 apart, 2 A within B, 3 each within the other, 1 a point strictly inside the other, 0 crossing or one
  // partly outside, -1 both partly outside.
  static int MPtVSMPolyIntersEx(AcArray<AcGePoint3d>& aryA, AcArray<AcGePoint3d>& aryB, double dAreaB);
  // Appends the corners of the rectangle of half sizes dx, dy around the centre, unless mode is 1 to 4. 1.
  static int makeExtentPoint(AcGePoint3d ptCenter, AcArray<AcGePoint3d>& aryPts, double dx, double dy, int iMode);
  // Replaces the end of the wire nearer to ptRef by ptNew: 1 moved, 0 failure, 3 not a lightweight polyline.
  static int movePolyLinePoint(CString strHandle, AcGePoint3d ptNew, AcGePoint3d ptRef);
  static int movePolyLinePoint(CString strHandle, AcGePoint3d pt);
  // Append to the output list.
  static void Tran3dPointListTo2d(const AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint2d>& aryOut);
  static void Tran2dPointListTo3d(const AcArray<AcGePoint2d>& aryIn, AcArray<AcGePoint3d>& aryOut);
  // Empty the output list first.
  static void PtArray3dTo2d(AcArray<AcGePoint3d>& aryIn, AcArray<AcGePoint2d>& aryOut);
  static void PtArray2dTo3d(AcArray<AcGePoint2d>& aryIn, AcArray<AcGePoint3d>& aryOut);
};

// The handle string of the object, as the links between entities name it; empty when it cannot be opened.
inline CString handleOf(AcDbObjectId id) {
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  return strHandle;
}
