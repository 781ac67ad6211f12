// CValmoEnt: the plug-in's exported static entity helpers, grouped by area; each area is implemented in a
// ValmoEnt<Area>.cpp of its own. Entities given by id are opened and closed inside; entities given by pointer
// stay open for the caller.
#pragma once

#include <afx.h>
#include <acarray.h>
#include <adsdef.h>
#include <dbents.h>
#include <dbmtext.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include "KorvelExport.h"
#include "ValmoVertex.h"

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

  // --- Entity properties (ValmoEntProp.cpp) ---
  // Millimetres to the next standard lineweight at or above them; -1, -2, -3 by layer, by block, default.
  static AcDb::LineWeight DoubleToLnWeight(double dWidth);
};
