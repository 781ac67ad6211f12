// CValmoEnt extents: bounding corners of entities and of the graphics of block references.
#include "ValmoEnt.h"

#include <algorithm>

#include <dbmtext.h>

int CValmoEnt::GetBlkRefExtents(AcDbObjectId idRef, AcGePoint3d& ptMin, AcGePoint3d& ptMax, int /*iSpare*/) {
  AcDbBlockReference* pRef = NULL;
  if (acdbOpenObject(pRef, idRef, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbVoidPtrArray pieces;
  const Acad::ErrorStatus es = pRef->explode(pieces);
  pRef->close();
  if (es != Acad::eOk) return 0;
  AcDbExtents extents;
  for (int i = 0; i < pieces.length(); ++i) {
    AcDbEntity* pPiece = static_cast<AcDbEntity*>(pieces[i]);
    AcDbExtents own;
    // Labels move with the symbol's text settings; its graphics alone give its size.
    const bool bText = AcDbText::cast(pPiece) || AcDbMText::cast(pPiece) || AcDbAttribute::cast(pPiece);
    if (!bText && pPiece->getGeomExtents(own) == Acad::eOk) extents.addExt(own);
    delete pPiece;
  }
  if (extents.pfIsEmpty()) return 0;
  ptMin = extents.minPoint();
  ptMax = extents.maxPoint();
  return 1;
}

int CValmoEnt::GetEntsExtents(AcDbEntity* pEnt, AcGePoint3d& ptMin, AcGePoint3d& ptMax) {
  if (pEnt == NULL) return 0;
  if (AcDbLine::cast(pEnt) || AcDb2dPolyline::cast(pEnt) || AcDbPolyline::cast(pEnt)) {
    AcArray<AcGePoint3d> aryPts;
    GetXLinePointArray(pEnt, aryPts);
    if (aryPts.isEmpty()) return 0;
    ptMin = ptMax = aryPts[0];
    for (int i = 1; i < aryPts.length(); ++i) {
      ptMin.x = std::min(ptMin.x, aryPts[i].x);
      ptMin.y = std::min(ptMin.y, aryPts[i].y);
      ptMax.x = std::max(ptMax.x, aryPts[i].x);
      ptMax.y = std::max(ptMax.y, aryPts[i].y);
    }
    return 1;
  }
  AcDbExtents extents;
  if (pEnt->getGeomExtents(extents) != Acad::eOk) return 0;
  ptMin = extents.minPoint();
  ptMax = extents.maxPoint();
  return 1;
}

int CValmoEnt::GetEntsExtents(AcDbObjectId id, AcGePoint3d& ptMin, AcGePoint3d& ptMax) {
  if (id.isNull()) return 0;
  AcDbEntity* pEnt = NULL;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return 0;
  const int iResult = GetEntsExtents(pEnt, ptMin, ptMax);
  pEnt->close();
  return iResult;
}

int CValmoEnt::GetEntsExtents(AcArray<AcDbObjectId>& aryIds, AcGePoint3d& ptMin, AcGePoint3d& ptMax) {
  bool bAny = false;
  AcGePoint3d ptLow, ptHigh;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcGePoint3d ptOwnMin, ptOwnMax;
    if (!GetEntsExtents(aryIds[i], ptOwnMin, ptOwnMax)) continue;
    if (!bAny) {
      ptLow = ptOwnMin;
      ptHigh = ptOwnMax;
      bAny = true;
      continue;
    }
    ptLow.x = std::min(ptLow.x, ptOwnMin.x);
    ptLow.y = std::min(ptLow.y, ptOwnMin.y);
    ptHigh.x = std::max(ptHigh.x, ptOwnMax.x);
    ptHigh.y = std::max(ptHigh.y, ptOwnMax.y);
  }
  if (!bAny) return 0;
  ptMin = ptLow;
  ptMax = ptHigh;
  return 1;
}
