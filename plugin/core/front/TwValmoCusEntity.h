// CTwValmoCusEntity: the preview a layout jig drags. It holds one array layout's parameters (read from the open
// layout dialog), the picked base points and the cursor, computes where each device goes and how it is turned,
// and draws non-database references of the device block with guide lines and arcs. It files only its version.
#pragma once

#include <acarray.h>
#include <dbents.h>
#include <dbmain.h>
#include <gepnt3d.h>
#include <gescl3d.h>
#include "KorvelExport.h"

class AcDbCurve;

// The class's filed version; a drawing of a later one makes the entity a proxy.
const Adesk::UInt32 TW_CUSENTITY_VERSION = 1;
// No layout places more devices than this.
const int TW_CUSENTITY_MAX_DEVICES = 10000;

class KORVEL_API CTwValmoCusEntity : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(CTwValmoCusEntity);

  CTwValmoCusEntity();
  ~CTwValmoCusEntity() override;
  CTwValmoCusEntity(const CTwValmoCusEntity&) = delete;
  CTwValmoCusEntity& operator=(const CTwValmoCusEntity&) = delete;

  Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

  int setStartPoint(AcGePoint3d pt);
  int setEndPoint(AcGePoint3d pt);
  int setArcPoint(AcGePoint3d pt);
  // The end point, and the base line from the start to it.
  int setBaseLineEnd(AcGePoint3d pt);
  int setStartEndPoints(AcGePoint3d ptStart, AcGePoint3d ptEnd);
  int setBlkId(AcDbObjectId id);
  int setPositions(const AcArray<AcGePoint3d>& pts);
  // Side 1 or 0 of the curve layouts becomes the layout.
  int chooseSide(int side);
  int getBlkRefNum() const;
  AcDbBlockReference* getBlkRef(int index) const;

  // The layouts of the modes: each reads its dialog, returns 1 and shows the new layout, or returns 0 and keeps
  // the preview it had.
  int calRectLayout(AcGePoint3d ptCursor);
  int calRectPositions();
  int calJumperPoints(AcGePoint3d ptCursor, AcArray<AcGePoint3d>& pts, int bPreview);
  int calTwoPointLayout();
  int calTwoPointLayoutAt(AcGePoint3d ptStart, AcGePoint3d ptEnd);
  int calFanLayout(AcGePoint3d ptCursor);
  int calArcLayout(AcGePoint3d ptCursor);
  int calSingleOnCurve(AcDbCurve* pCurve, AcGePoint3d ptPick);
  int calEvenOnCurve(AcDbCurve* pCurve, AcGePoint3d ptPick);
  // The preview references follow the positions (made again only when their number changes).
  int refreshBlkRefs();
  // The devices' insertion points: in placement order (row by row for the rectangle) and as previewed.
  int getPlacementPositions(AcArray<AcGePoint3d>& pts);
  int getPreviewPositions(AcArray<AcGePoint3d>& pts);

  // The layout, as the jigs read and set it.
  int m_nBlkNum;      // devices along a line, arc or curve
  double m_dBlkDis;   // spacing between neighbours
  double m_dSideDis;  // from the start to the first device
  int m_bBlkNum;      // 1: the count is given; 0: the spacing is
  AcArray<AcGePoint3d> m_aryPts;
  AcGePoint3d m_ptStart;
  AcGePoint3d m_ptEnd;
  AcGeScale3d m_scale;
  double m_dRowAngle;  // radians
  double m_dRotation;  // radians
  int m_nRowNum;
  int m_nColNum;
  double m_dSideFactor;               // 0.5, 0 or 0.25 of the spacing at the ends
  int m_nBlkSide;                     // the dialog's edge choice
  AcArray<AcGePoint3d> m_aryInsPts;   // last handed out in placement order
  AcArray<AcGePoint3d> m_aryViewPts;  // last handed out in preview order
  int m_bKuaXian;                     // jumper mode
  int m_nBlkNumPerRow;
  int m_nMinsPerRow;
  int m_bMinsPerRow;
  AcGePoint3d m_ptArc;  // the fan's point on its arc
  AcArray<double> m_aryRot1, m_aryRot0;
  AcArray<AcGePoint3d> m_aryPts1, m_aryPts0;
  AcGeVector3d m_vecSide;    // side 1 of a curve layout lies this way
  AcArray<double> m_aryRot;  // per device; empty: m_dRotation for all
  double m_dWallDis;
  int m_bVertical;  // devices on the curve, turned along it

 private:
  AcArray<AcGePoint3d> calRectCorners(double dAngle) const;
  AcArray<AcGePoint3d> calEvenPoints(int nCount, double dAngle, double dFactor, AcGePoint3d pt1, AcGePoint3d pt2);
  AcArray<AcGePoint3d> calInteriorPoints(AcGeVector3d vecDir, int nCount, AcGePoint3d ptFrom, AcGePoint3d ptTo);
  int calBlkSpacing(double dLength);
  AcDbArc* makeArc(AcGePoint3d pt1, AcGePoint3d pt2, AcGePoint3d pt3);

  void readRotation(int nChoice);
  void readSideFactor(int nChoice);
  int refuseSpacing();
  int refuseTooMany(double dKey);
  int calOnCurve(AcDbCurve* pCurve, AcGePoint3d ptPick, bool bEven);
  int moveOutline(const AcGePoint3d* pStarts, const AcGePoint3d* pEnds, int nLines);
  void deleteExtraArcs();
  void deleteBlkRefs();

  AcDbLine* m_pBaseLine;
  AcDbArc* m_pArc;
  AcArray<AcDbBlockReference*> m_aryBlkRefs;
  AcArray<AcDbLine*> m_aryLines;
  AcArray<AcDbEntity*> m_aryArcs;
  AcDbObjectId m_idBlk;
  // The refused values already alerted in this drag: each alert comes again only for another value.
  double m_dAlertedDis;
  double m_dAlertedCount;
};
