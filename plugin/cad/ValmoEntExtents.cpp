// CValmoEnt extents: bounding corners of entities and of the graphics of block references, and the entities
// inside, crossing or outside a rectangle.
#include "ValmoEnt.h"

#include <algorithm>
#include <cmath>

#include <acedads.h>
#include <dbapserv.h>
#include <dbmtext.h>
#include "Geo.h"
#include "ValmoPub.h"

namespace {

// A fresh AcDbExtents holds no point: its minimum lies above its maximum until one is added.
bool IsEmpty(const AcDbExtents& ext) { return ext.minPoint().x > ext.maxPoint().x; }

// The extents of the entity as the region tests see it: a block reference by its best fit.
Acad::ErrorStatus ReadExtents(const AcDbEntity* pEnt, AcDbExtents& ext) {
  if (const AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt))
    return pRef->geomExtentsBestFit(ext, AcGeMatrix3d::kIdentity);
  return pEnt->getGeomExtents(ext);
}

// Which of the three bits of the region tests the extents fall under; touching counts as meeting.
int RegionBit(const AcDbExtents& region, const AcDbExtents& ext) {
  // Only x and y are compared; z plays no part. The outside test is strict, so a shared edge
  // counts as meeting: with a region from x 0 to 10, extents from 10 to 12 give kCrossing and
  // extents from 2 to 10 give kInside, y permitting. Extents that enclose the whole region are
  // kCrossing too.
  const AcGePoint3d r0 = region.minPoint(), r1 = region.maxPoint();
  const AcGePoint3d e0 = ext.minPoint(), e1 = ext.maxPoint();
  if (e1.x < r0.x || e0.x > r1.x || e1.y < r0.y || e0.y > r1.y) return CValmoEnt::kOutside;
  if (e0.x >= r0.x && e1.x <= r1.x && e0.y >= r0.y && e1.y <= r1.y) return CValmoEnt::kInside;
  return CValmoEnt::kCrossing;
}

const int kAllRegionBits = CValmoEnt::kInside | CValmoEnt::kCrossing | CValmoEnt::kOutside;

}  // namespace

// Explodes the reference in memory and joins the extents of the pieces. The corners are written
// only when 1 is returned; a reference that cannot be opened or exploded, or that yields nothing
// but text, gives 0 and leaves them as they were.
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
    // explode hands its pieces to the caller and they belong to no database, so each is deleted
    // here, counted or not.
    delete pPiece;
  }
  if (IsEmpty(extents)) return 0;
  ptMin = extents.minPoint();
  ptMax = extents.maxPoint();
  return 1;
}

// The loops compare x and y alone, so for lines and polylines z is that of the first point; other
// entities bring the z of their own extents. On 0 ptMin and ptMax are unchanged.
int CValmoEnt::GetEntsExtents(AcDbEntity* pEnt, AcGePoint3d& ptMin, AcGePoint3d& ptMax) {
  if (pEnt == NULL) return 0;
  // A lightweight polyline (a wire) is measured from its vertices as read, without a list of them: the points
  // read before one that cannot be read still count, as they do below.
  if (pEnt->isA() == AcDbPolyline::desc()) {
    // isA gives the exact class, so the static cast holds; a class derived from AcDbPolyline does
    // not match above and goes to the cast chain below.
    const AcDbPolyline* pPline = static_cast<const AcDbPolyline*>(pEnt);
    const unsigned nVerts = pPline->numVerts();
    AcGePoint3d pt;
    unsigned i = 0;
    for (; i < nVerts && pPline->getPointAt(i, pt) == Acad::eOk; ++i) {
      if (i == 0) {
        ptMin = ptMax = pt;
        continue;
      }
      ptMin.x = std::min(ptMin.x, pt.x);
      ptMin.y = std::min(ptMin.y, pt.y);
      ptMax.x = std::max(ptMax.x, pt.x);
      ptMax.y = std::max(ptMax.y, pt.y);
    }
    return i > 0 ? 1 : 0;
  }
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
  // Collected in locals so that the caller's corners stay untouched when no entity can be
  // measured. Boxes (0,0)-(4,2) and (3,-1)-(9,1) join to (0,-1)-(9,2).
  AcGePoint3d ptLow, ptHigh;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcGePoint3d ptOwnMin, ptOwnMax;
    if (!GetEntsExtents(aryIds[i], ptOwnMin, ptOwnMax)) continue;
    // The first box read has to seed the result: the points start at the origin, and a plain min
    // and max would draw the origin into the box.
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

int CValmoEnt::GetEntsExtents(ads_name name, int bSet, AcGePoint3d& ptMin, AcGePoint3d& ptMax) {
  // An ads_name can stand for a selection set or for a single entity and does not tell which, so
  // bSet has to say it.
  if (bSet) {
    AcArray<AcDbObjectId> aryIds;
    if (!CValmoPub::AdsNameToObjIdArray(name, aryIds)) return 0;
    return GetEntsExtents(aryIds, ptMin, ptMax);
  }
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return 0;
  return GetEntsExtents(id, ptMin, ptMax);
}

int CValmoEnt::getWidthAndHeightFromBlkRef(AcDbObjectId id, double& dWidth, double& dHeight) {
  AcGePoint3d ptMin, ptMax;
  if (!GetEntsExtents(id, ptMin, ptMax)) return 0;
  dWidth = ptMax.x - ptMin.x;
  dHeight = ptMax.y - ptMin.y;
  return 1;
}

AcDbExtents CValmoEnt::GetGeomExtents(const AcArray<AcDbObjectId>& aryIds) {
  // With no readable entity the result is still a fresh AcDbExtents, its minimum above its
  // maximum; the caller has to test for that before using it.
  AcDbExtents extents;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbEntity* pEnt = NULL;
    if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents own;
    if (pEnt->getGeomExtents(own) == Acad::eOk) extents.addExt(own);
    pEnt->close();
  }
  return extents;
}

int CValmoEnt::GetEntExtents(AcDbObjectId id, AcDbExtents& ext) {
  AcDbEntity* pEnt = NULL;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbExtents own;
  // The return value tells only that the entity was opened. When its extents cannot be read, ext
  // keeps its old content, which is why the list overload below passes a fresh one and tests it
  // with IsEmpty.
  if (ReadExtents(pEnt, own) == Acad::eOk) ext = own;
  pEnt->close();
  return 1;
}

// Adds to what ext already holds, so a caller who wants the list alone must pass fresh extents.
// Ids that cannot be opened or measured are passed over, and the result is 1 even for an empty
// list.
int CValmoEnt::GetEntExtents(AcArray<AcDbObjectId> aryIds, AcDbExtents& ext) {
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbExtents own;
    if (GetEntExtents(aryIds[i], own) && !IsEmpty(own)) ext.addExt(own);
  }
  return 1;
}

Acad::ErrorStatus CValmoEnt::GetEntExtents(AcDbExtents& ext, AcDbObjectId id) {
  if (!id.isValid()) return Acad::eInvalidInput;
  ext = AcDbExtents();
  // Opened as AcDbObject so that the id of something else, such as a layer record, comes back as
  // eNotAnEntity rather than as a failed opening.
  AcDbObject* pObj = NULL;
  const Acad::ErrorStatus esOpen = acdbOpenObject(pObj, id, AcDb::kForRead);
  if (esOpen != Acad::eOk) return esOpen;
  AcDbEntity* pEnt = AcDbEntity::cast(pObj);
  const Acad::ErrorStatus es = pEnt != NULL ? pEnt->getGeomExtents(ext) : Acad::eNotAnEntity;
  pObj->close();
  return es;
}

Acad::ErrorStatus CValmoEnt::GetEntExtents(AcDbExtents& ext, AcArray<AcDbObjectId>& aryIds) {
  if (aryIds.isEmpty()) return Acad::eNullPtr;
  ext = AcDbExtents();
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbExtents own;
    const Acad::ErrorStatus es = GetEntExtents(own, aryIds[i]);
    // Stops at the first failure, with ext holding the entities before it; the overload that takes
    // the ids first skips such ids instead.
    if (es != Acad::eOk) return es;
    ext.addExt(own);
  }
  return Acad::eOk;
}

AcArray<AcDbObjectId> CValmoEnt::GetEntInExtents(AcArray<AcDbObjectId> aryIds, AcDbExtents& ext, double dTol) {
  AcArray<AcDbObjectId> aryFound;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbEntity* pEnt = NULL;
    if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForRead) != Acad::eOk) break;
    AcDbExtents own;
    if (pEnt->getGeomExtents(own) == Acad::eOk && CGeo::PointInRect(own.minPoint(), ext, dTol) &&
        CGeo::PointInRect(own.maxPoint(), ext, dTol))
      aryFound.append(aryIds[i]);
    pEnt->close();
  }
  return aryFound;
}

AcArray<AcDbObjectId> CValmoEnt::GetEntInExtents(AcDbExtents& ext, double dTol) {
  AcArray<AcDbObjectId> aryIds;
  GetEntIds(aryIds, "", "", "AcDbEntity", acdbHostApplicationServices()->workingDatabase());
  return GetEntInExtents(aryIds, ext, dTol);
}

int CValmoEnt::GetEntsInExts(AcArray<AcDbObjectId>& aryOut, AcDbExtents region, int iMode, AcDbDatabase* pDb,
                             AcArray<AcDbObjectId>* pCandidates) {
  if ((iMode & kAllRegionBits) == 0) return 0;
  // Emptied before the candidates are read, so pCandidates must point to another array than
  // aryOut. A database takes precedence over a candidate list; with neither, the result is empty.
  aryOut.setLogicalLength(0);
  AcArray<AcDbObjectId> aryCandidates;
  if (pDb != NULL)
    GetEntIds(aryCandidates, "", "", "AcDbEntity", pDb);
  else if (pCandidates != NULL)
    GetEntIds(aryCandidates, *pCandidates, "", "", "AcDbEntity");
  for (int i = 0; i < aryCandidates.length(); ++i) {
    AcDbExtents ext;
    // An entity without readable extents is left out whatever the mode, kOutside included.
    if (GetEntExtents(ext, aryCandidates[i]) != Acad::eOk) continue;
    if (iMode & RegionBit(region, ext)) aryOut.append(aryCandidates[i]);
  }
  return aryOut.length();
}

int CValmoEnt::GetEntsInExts(AcArray<AcDbObjectId>& aryOut, AcGePoint3d ptCenter, double dHalfWidth, double dHalfHeight,
                             int iMode, AcDbDatabase* pDb, AcArray<AcDbObjectId>* pCandidates) {
  if ((iMode & kAllRegionBits) == 0) return 0;
  // Half sizes may be negative: centre (10,5) with -3 and 2 gives (7,3)-(13,7), keeping the
  // minimum below the maximum as RegionBit needs.
  const double dx = std::fabs(dHalfWidth), dy = std::fabs(dHalfHeight);
  const AcDbExtents region(AcGePoint3d(ptCenter.x - dx, ptCenter.y - dy, ptCenter.z),
                           AcGePoint3d(ptCenter.x + dx, ptCenter.y + dy, ptCenter.z));
  return GetEntsInExts(aryOut, region, iMode, pDb, pCandidates);
}
