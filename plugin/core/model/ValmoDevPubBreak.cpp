// CValmoDevPub, wires under devices: a device block placed on a wire breaks it where the block crosses it, and the
// two pieces are linked again, to the block and to what the wire was linked to; and the chaining of the device
// blocks along a line.
#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbcurve.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <gept3dar.h>
#include "DevPropTables.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLinePub.h"
#include "ValmoLinkUndo.h"
#include "ValmoLockDoc.h"
#include "ValmoLockedLayer.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

const char* const CValmoDevPub::kSplitError = "打断块下线在拆分线时有错误发生!";
const char* const CValmoDevPub::kSelectionError = "获取选择集错误!";

namespace {

// The "Valmo" item that holds a wire's type name.
const int kDevNamePos = 2;
// A wire is cut where its device is moved at both ends.
const int kBothEndsMoved = 6;

// The corners of the block's extents, counter-clockwise from the lowest.
bool breakWindow(AcDbObjectId idBlk, AcArray<AcGePoint3d>& aryCorners) {
  AcGePoint3d ptMin, ptMax;
  if (!CValmoEnt::GetEntsExtents(idBlk, ptMin, ptMax)) return false;
  aryCorners.append(ptMin);
  aryCorners.append(AcGePoint3d(ptMax.x, ptMin.y, 0.0));
  aryCorners.append(ptMax);
  aryCorners.append(AcGePoint3d(ptMin.x, ptMax.y, 0.0));
  return true;
}

// Where the block and the lightweight polyline cross; false when either cannot be opened, the entity is no such
// polyline, or the crossing cannot be computed. Both are closed again before the wire is split.
bool cutPoints(AcDbObjectId idBlk, AcDbObjectId idWire, AcArray<AcGePoint3d>& aryCuts) {
  AcDbObjectPointer<AcDbPolyline> pWire(idWire, AcDb::kForRead);
  if (pWire.openStatus() != Acad::eOk) return false;
  AcDbObjectPointer<AcDbEntity> pBlk(idBlk, AcDb::kForRead);
  if (pBlk.openStatus() != Acad::eOk) return false;
  AcGePoint3dArray aryPts;
  if (pBlk->intersectWith(pWire.object(), AcDb::kOnBothOperands, aryPts) != Acad::eOk) return false;
  for (int i = 0; i < aryPts.length(); ++i) aryCuts.append(aryPts[i]);
  return true;
}

// Cuts the wire in two new polylines beside it; false, the wire unchanged, when it is no lightweight polyline that
// opens for write or the cut fails.
bool cutWire(AcDbObjectId idWire, const AcArray<AcGePoint3d>& aryCuts, CString& strFirst, CString& strSecond) {
  AcDbObjectPointer<AcDbPolyline> pWire(idWire, AcDb::kForWrite);
  return pWire.openStatus() == Acad::eOk &&
         CValmoEnt::makeTwoPolyline(pWire.object(), aryCuts, strFirst, strSecond) != 0;
}

// Removes the wire from the devices linked at either end, and their links from it; with an undo, notes first
// what that changes. A link that cannot be removed (its device on a locked layer) stays whole; the device then
// lists a wire that is gone, which takes no room at its port.
void unlinkWire(AcDbObjectId idWire, CValmoLinkUndo* pUndo) {
  CValmoDevPub wire(idWire, kBothEndsMoved);
  if (!wire.readAllXData()) return;
  if (pUndo != NULL) wire.noteWireLinks(*pUndo, idWire);
  wire.upDateOldLinkData(1);
}

bool setErased(AcDbObjectId id, bool bErase) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite, true);
  return pEnt.openStatus() == Acad::eOk && pEnt->erase(bErase) == Acad::eOk;
}

// The two pieces of a cut wire: made wires of its type first, linked only once the old wire is gone; erased again
// unless kept, so that a break that cannot be finished leaves nothing of them.
class CWirePieces {
 public:
  CWirePieces(const CString& strFirst, const CString& strSecond) : m_strHandles{strFirst, strSecond} {}
  ~CWirePieces() {
    if (m_bKept) return;
    for (int i = 0; i < kCount; ++i) {
      AcDbObjectId id;
      if (CValmoPub::HandleStrToObjectId(m_strHandles[i], id)) setErased(id, true);
    }
  }
  CWirePieces(const CWirePieces&) = delete;
  CWirePieces& operator=(const CWirePieces&) = delete;

  // Each piece a wire of the type, with its data; false at the first that cannot be written (the type unknown and
  // the question for it declined, say).
  bool make(const CString& strType) {
    for (int i = 0; i < kCount; ++i) {
      m_lines[i].drawDevLine(strType, m_strHandles[i], 0);
      // A piece whose data could not be written was erased.
      AcDbObjectId id;
      if (!CValmoPub::HandleStrToObjectId(m_strHandles[i], id) || id.isErased()) return false;
    }
    return true;
  }
  // Links both pieces at both ends; false, with every link they made taken back, when one cannot be linked.
  bool link() {
    for (int i = 0; i < kCount; ++i) {
      if (m_lines[i].devLink()) continue;
      for (int k = 0; k <= i; ++k) {
        AcDbObjectId id;
        if (CValmoPub::HandleStrToObjectId(m_strHandles[k], id)) unlinkWire(id, NULL);
      }
      return false;
    }
    return true;
  }
  void keep() {
    m_bKept = true;
    for (int i = 0; i < kCount; ++i) {
      AcDbObjectId id;
      if (CValmoPub::HandleStrToObjectId(m_strHandles[i], id)) CValmoEnt::flushEntity(id);
    }
  }

 private:
  static const int kCount = 2;
  CString m_strHandles[kCount];
  CValmoLinePub m_lines[kCount];
  bool m_bKept = false;
};

// The locked layer that keeps the wire from being broken under the block: the wire's, a linked device's, the
// block's, or that of the pieces' wire type; empty when every one of them can be written.
CString lockedLayerOfBreak(AcDbObjectId idBlk, AcDbObjectId idWire) {
  CString strLocked = CValmoLockedLayer::ofLinked(idWire);
  if (strLocked.IsEmpty()) strLocked = CValmoLockedLayer::of(idBlk);
  CString strType;
  if (strLocked.IsEmpty() && CValmoXData::GetXdataByPos(idWire, CValmoDevKeys::kValmo, strType, kDevNamePos))
    strLocked = CValmoLockedLayer::ofWireType(strType);
  return strLocked;
}

// The insertion points of the device blocks among the ids, in their order.
AcArray<AcGePoint3d> devicePositions(const AcArray<AcDbObjectId>& aryIds) {
  AcArray<AcGePoint3d> aryPts;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbObjectPointer<AcDbBlockReference> pRef(aryIds[i], AcDb::kForRead);
    if (pRef.openStatus() == Acad::eOk && carriesDeviceData(pRef.object())) aryPts.append(pRef->position());
  }
  return aryPts;
}

}  // namespace

int CValmoDevPub::breakLineUnderBlk(AcDbObjectId idBlk) {
  AcArray<AcGePoint3d> aryCorners;
  if (!breakWindow(idBlk, aryCorners)) return 1;
  AcArray<AcDbObjectId> aryIds;
  if (!CValmoPub::getEntInWindow(aryCorners, aryIds, CValmoDevKeys::kValmo)) return 0;
  // The pieces of the wires are of types read once for the whole break.
  CValmoDevPropTblScope scope;
  return splitPolyLineUnderEnt(idBlk, aryIds);
}

int CValmoDevPub::splitPolyLineUnderEnt(AcDbObjectId idBlk, AcArray<AcDbObjectId> aryIds) {
  {
    AcDbObjectPointer<AcDbEntity> pBlk(idBlk, AcDb::kForRead);
    if (pBlk.openStatus() != Acad::eOk) return 1;
  }
  // The block is not held open while a wire is split: the pieces write their links on it.
  for (int i = 0; i < aryIds.length(); ++i) {
    if (aryIds[i] == idBlk) continue;
    AcArray<AcGePoint3d> aryCuts;
    if (!cutPoints(idBlk, aryIds[i], aryCuts)) continue;
    const CString strLocked = aryCuts.isEmpty() ? CString() : lockedLayerOfBreak(idBlk, aryIds[i]);
    if (!strLocked.IsEmpty()) {
      CValmoLockedLayer::report(strLocked, CValmoLockedLayer::kBreak);
      continue;
    }
    if (!spitDevLine(aryIds[i], aryCuts)) acutPrintf(kSplitError);
  }
  return 1;
}

int CValmoDevPub::spitDevLine(AcDbObjectId idWire, AcArray<AcGePoint3d> aryCuts) {
  if (aryCuts.isEmpty()) return 0;
  CValmoLockDoc lock;
  CString strType;
  if (!CValmoXData::GetXdataByPos(idWire, CValmoDevKeys::kValmo, strType, kDevNamePos)) return 0;
  CString strFirst, strSecond;
  if (!cutWire(idWire, aryCuts, strFirst, strSecond)) return 0;
  // The old wire goes only once both pieces exist and are linked: until then it can be put back as it was.
  CWirePieces pieces(strFirst, strSecond);
  if (!pieces.make(strType)) return 0;
  CValmoLinkUndo undo;
  unlinkWire(idWire, &undo);
  if (!setErased(idWire, true)) {
    undo.takeBack();
    return 0;
  }
  if (!pieces.link()) {
    setErased(idWire, false);
    undo.takeBack();
    return 0;
  }
  pieces.keep();
  return 1;
}

int CValmoDevPub::linkBlkDevUnderPolyLine(AcGePoint3d ptFirst, AcGePoint3d ptSecond, CString strLineType) {
  CValmoRbList filter(acutBuildList(RTDXF0, "INSERT", 0));
  ads_point pt1 = {ptFirst.x, ptFirst.y, ptFirst.z}, pt2 = {ptSecond.x, ptSecond.y, ptSecond.z};
  ads_name ss;
  if (acedSSGet("C", pt1, pt2, filter.GetData(), ss) != RTNORM) {
    acutPrintf(kSelectionError);
    return 0;
  }
  AcArray<AcDbObjectId> aryIds;
  CValmoPub::AdsNameToObjIdArray(ss, aryIds);
  acedSSFree(ss);
  const AcArray<AcGePoint3d> aryPts = devicePositions(aryIds);
  CValmoDevPropTblScope scope;
  for (int i = 1; i < aryPts.length(); ++i) {
    AcArray<AcGePoint3d> aryWire;
    aryWire.append(aryPts[i - 1]);
    aryWire.append(aryPts[i]);
    CValmoLinePub line;
    line.drawDevLine(strLineType, aryWire, 1);
  }
  return 1;
}

int CValmoDevPub::linkBlkDevUnderPolyLine(AcDbObjectId idCurve, CString strLineType) {
  AcGePoint3d ptStart, ptEnd;
  {
    AcDbObjectPointer<AcDbCurve> pCurve(idCurve, AcDb::kForRead);
    if (pCurve.openStatus() != Acad::eOk || pCurve->getStartPoint(ptStart) != Acad::eOk ||
        pCurve->getEndPoint(ptEnd) != Acad::eOk)
      return 0;
  }
  return linkBlkDevUnderPolyLine(ptStart, ptEnd, strLineType);
}
