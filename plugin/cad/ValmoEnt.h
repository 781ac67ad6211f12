// CValmoEnt: the plug-in's exported static entity helpers: display properties and editing, lineweights, filters
// by extended data and class, names, blocks and their preview bitmaps, and selections by region. Members that
// take an id open and close the entity; members that take a pointer work on an entity the caller holds open.
#pragma once

#include <afx.h>
#include <afxcoll.h>
#include <acarray.h>
#include <acdb.h>
#include <acadstrc.h>
#include <adsdef.h>
#include <dbid.h>
#include <gemat3d.h>
#include "KorvelExport.h"
#include "ValmoEntAtt.h"

class AcDb2dPolyline;
class AcDbCurve;
class AcDbDatabase;
class AcDbEntity;
class CImageList;

class KORVEL_API CValmoEnt {
 public:
  CValmoEnt() {}
  ~CValmoEnt() {}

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
