// CValmoBlockPub: inserting device blocks and making them devices of the cabling model, and wiring the devices of
// a layout row by row or group by group.
#include "ValmoBlockPub.h"

#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>
#include <memory>
#include <vector>
#include "DevPropTables.h"
#include "PortSearchScope.h"
#include "ValmoBlk.h"
#include "ValmoDevKeys.h"
#include "ValmoEnt.h"
#include "ValmoLinePub.h"
#include "ValmoLockedLayer.h"
#include "ValmoPortDef.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

const char* const CValmoBlockPub::kPropError = "\n块属性设置错误!,块已删除！";
const char* const CValmoBlockPub::kDataError = "\n块数据设置错误!,块已删除！";
const char* const CValmoBlockPub::kLinkError = "\n块连接错误!,块已删除！";

namespace {

// The "Valmo" item that holds a device's name.
const int kDevNamePos = 2;

// Points of a layout in order; a device that could not be opened leaves its place empty.
struct CLayoutPoints {
  AcArray<AcGePoint3d> aryPts;
  std::vector<bool> present;
};

CLayoutPoints allPresent(const AcArray<AcGePoint3d>& aryPts) {
  CLayoutPoints pts;
  pts.aryPts = aryPts;
  pts.present.assign(size_t(aryPts.length()), true);
  return pts;
}

bool insertionPoint(AcDbObjectId id, AcGePoint3d& pt) {
  AcDbObjectPointer<AcDbBlockReference> pRef(id, AcDb::kForRead);
  if (pRef.openStatus() != Acad::eOk) return false;
  pt = pRef->position();
  return true;
}

CLayoutPoints insertionPoints(const AcArray<AcDbObjectId>& aryIds) {
  CLayoutPoints pts;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcGePoint3d pt;
    const bool bOpened = insertionPoint(aryIds[i], pt);
    pts.aryPts.append(pt);
    pts.present.push_back(bOpened);
  }
  return pts;
}

// One wire between two points; a wire that cannot be drawn is passed over.
AcDbObjectId drawWire(const CString& strLineType, const AcGePoint3d& ptFrom, const AcGePoint3d& ptTo) {
  AcArray<AcGePoint3d> aryPts;
  aryPts.append(ptFrom);
  aryPts.append(ptTo);
  CValmoLinePub line;
  return line.drawDevLine(strLineType, aryPts, 1);
}

// Every point of [iFirst, iEnd) joined to the one before it; an empty place has no wire to or from it.
void wireChain(const CLayoutPoints& pts, int iFirst, int iEnd, const CString& strLineType) {
  for (int i = iFirst + 1; i < iEnd; ++i) {
    if (pts.present[size_t(i - 1)] && pts.present[size_t(i)]) drawWire(strLineType, pts.aryPts[i - 1], pts.aryPts[i]);
  }
}

int wireGroups(const CLayoutPoints& pts, int iGroups, const CString& strLineType) {
  // Each placement reads a wire type's properties once, and each device's ports once: wiring moves no block.
  CValmoDevPropTblScope scope;
  CValmoPortTableScope ports;
  const int n = pts.aryPts.length();
  if (iGroups == 0) {
    if (n == 0) return 0;
    // Wires on a locked layer: the layout stays unwired rather than wired in part.
    if (CValmoLockedLayer::refusesWires(strLineType)) return 0;
    wireChain(pts, 0, n, strLineType);
    return 1;
  }
  if (iGroups < 0 || strLineType.IsEmpty() || CValmoLockedLayer::refusesWires(strLineType)) return 0;
  const int iLength = n / iGroups;
  for (int g = 0; g < iGroups; ++g) wireChain(pts, g * iLength, (g + 1) * iLength, strLineType);
  return 1;
}

// Row k holds perRow - k * decrease points, none once that falls below 0.
int rowLength(int k, int iPerRow, int iDecrease) {
  const int iLength = iPerRow - k * iDecrease;
  return iLength > 0 ? iLength : 0;
}

int wireRows(const CLayoutPoints& pts, int iRows, int iPerRow, int iDecrease, const CString& strLineType) {
  long lTotal = 0;
  for (int k = 0; k < iRows; ++k) lTotal += rowLength(k, iPerRow, iDecrease);
  if (pts.aryPts.length() < lTotal || CValmoLockedLayer::refusesWires(strLineType)) return 0;
  CValmoDevPropTblScope scope;
  CValmoPortTableScope ports;
  int iFirst = 0;
  for (int k = 0; k < iRows; ++k) {
    const int iLength = rowLength(k, iPerRow, iDecrease);
    wireChain(pts, iFirst, iFirst + iLength, strLineType);
    iFirst += iLength;
  }
  return 1;
}

// The name of the block that the reference shows, empty when it cannot be read.
CString blockName(AcDbObjectId idRef) {
  AcDbObjectPointer<AcDbBlockReference> pRef(idRef, AcDb::kForRead);
  if (pRef.openStatus() != Acad::eOk) return "";
  AcDbObjectPointer<AcDbBlockTableRecord> pRecord(pRef->blockTableRecord(), AcDb::kForRead);
  const char* pszName = NULL;
  if (pRecord.openStatus() != Acad::eOk || pRecord->getName(pszName) != Acad::eOk) return "";
  return pszName;
}

// The port of the device nearest to where the line p1-p2 leaves it.
bool portWhereLineLeaves(AcDbObjectId idDev, const AcGePoint3d& p1, const AcGePoint3d& p2, AcGePoint3d& ptPort) {
  AcArray<AcGePoint3d> aryCrossings;
  if (!CValmoEnt::getInterSectPt(p1, p2, idDev, aryCrossings) || aryCrossings.isEmpty()) return false;
  return CValmoPortDef::getMinDisPos(ptPort, aryCrossings[0], idDev, AcArray<int>()) != 0;
}

// A new entity that would land on a locked layer: every write of its device data would be refused there, and so
// would its erasure.
bool landsOnLockedLayer(AcDbEntity* pEnt) { return !CValmoLockedLayer::of(pEnt).IsEmpty(); }

// Takes back from the other ends the links that the device made, before it is erased.
void unlinkDevice(AcDbObjectId id) {
  CValmoDevPub dev(id, 1);
  if (dev.readAllXData()) dev.upDateOldLinkData(1);
}

}  // namespace

CValmoBlockPub::CValmoBlockPub() : m_dRotation(0.0), m_dScaleX(1.0), m_dScaleY(1.0), m_aryIds(0, 8) {}

CValmoBlockPub::~CValmoBlockPub() {}

int CValmoBlockPub::setDevName(CString strName) {
  m_strDevName = strName;
  return 1;
}

int CValmoBlockPub::initBlk(AcDbObjectId id, int bLink) {
  if (id.isNull()) id = m_idBlk;
  if (id.isNull()) return 0;
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  if (!m_propDef.setProp(CValmoPropDef::kDevHandle, strHandle, 0)) {
    CValmoPub::EarseEntity(id);
    acutPrintf(kPropError);
    return 0;
  }
  if (!writeFirstData()) {
    CValmoPub::EarseEntity(id);
    acutPrintf(kDataError);
    return 0;
  }
  if (bLink != 0 && !devLink()) return 0;
  CValmoEnt::flushEntity(id);
  return 1;
}

AcDbObjectId CValmoBlockPub::makeDevice(AcDbObjectId id, int bLink) {
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  const char* pszError = NULL;
  if (!m_propDef.setProp(CValmoPropDef::kDevHandle, strHandle, 0))
    pszError = kPropError;
  else if (!writeFirstData())
    pszError = kDataError;
  else if (bLink != 0 && !devLink()) {
    pszError = kLinkError;
    unlinkDevice(id);
  }
  if (pszError == NULL) return id;
  acutPrintf(pszError);
  CValmoPub::EarseEntity(id);
  return AcDbObjectId::kNull;
}

AcDbObjectId CValmoBlockPub::insertDevBlkByHand(AcDbObjectId idBlkDef, AcGePoint3d ptPos, double dRotation,
                                                AcGeScale3d scale, int bLink) {
  std::unique_ptr<AcDbBlockReference> pRef(new AcDbBlockReference(ptPos, idBlkDef));
  pRef->setScaleFactors(scale);
  pRef->setRotation(dRotation);
  CValmoBlk::adjustBlkInsBasePt(idBlkDef);
  if (landsOnLockedLayer(pRef.get())) {
    acutPrintf(kDataError);
    return AcDbObjectId::kNull;
  }
  const AcDbObjectId id = CValmoEnt::AddEntityToModelSpace(pRef.get(), 1);
  if (id.isNull()) return AcDbObjectId::kNull;
  pRef.release();
  CValmoEnt::flushEntity(id);
  return makeDevice(id, bLink);
}

AcDbObjectId CValmoBlockPub::copyDevBlock(AcDbObjectId idSource, AcGeMatrix3d mat, int bLink) {
  AcDbEntity* pCopy = NULL;
  {
    AcDbObjectPointer<AcDbBlockReference> pSource(idSource, AcDb::kForRead);
    if (pSource.openStatus() != Acad::eOk || !carriesDeviceData(pSource.object()) ||
        pSource->getTransformedCopy(mat, pCopy) != Acad::eOk)
      return AcDbObjectId::kNull;
  }
  std::unique_ptr<AcDbEntity> copy(pCopy);
  // The copy is a new device of the source's kind: the source's handle, ports and links are not its own.
  if (m_strDevName.IsEmpty()) CValmoXData::GetXdataByPos(idSource, CValmoDevKeys::kValmo, m_strDevName, kDevNamePos);
  CValmoXData::delAllXData(copy.get());
  if (landsOnLockedLayer(copy.get())) {
    acutPrintf(kDataError);
    return AcDbObjectId::kNull;
  }
  const AcDbObjectId id = CValmoEnt::AddEntityToModelSpace(copy.get(), 1);
  if (id.isNull()) return AcDbObjectId::kNull;
  copy.release();
  CValmoEnt::flushEntity(id);
  return makeDevice(id, bLink);
}

int CValmoBlockPub::batBlkAndBlkLink(AcArray<AcDbObjectId> aryIds, int bLink) {
  CValmoDevPropTblScope scope;
  for (int i = 0; i < aryIds.length(); ++i) {
    // A block not yet a device is of the kind its block names, as when it is placed.
    CValmoBlockPub pub;
    pub.setDevName(blockName(aryIds[i]));
    pub.initBlk(aryIds[i], bLink);
  }
  return 1;
}

int CValmoBlockPub::batBlkAndBlkLink(AcArray<AcGePoint3d> aryPts, int iGroups, CString strLineType) {
  return wireGroups(allPresent(aryPts), iGroups, strLineType);
}

int CValmoBlockPub::batBlkAndBlkLink(AcArray<AcDbObjectId> aryIds, int iGroups, CString strLineType) {
  return wireGroups(insertionPoints(aryIds), iGroups, strLineType);
}

int CValmoBlockPub::batBlkAndBlkLink(AcArray<AcGePoint3d> aryPts, int iRows, int iPerRow, int iDecrease,
                                     CString strLineType) {
  return wireRows(allPresent(aryPts), iRows, iPerRow, iDecrease, strLineType);
}

int CValmoBlockPub::batBlkAndBlkLink(AcArray<AcDbObjectId> aryIds, int iRows, int iPerRow, int iDecrease,
                                     CString strLineType) {
  return wireRows(insertionPoints(aryIds), iRows, iPerRow, iDecrease, strLineType);
}

AcDbObjectId CValmoBlockPub::linkBlkByNearestPort(AcDbObjectId idFirst, AcDbObjectId idSecond, CString strLineType) {
  AcGePoint3d p1, p2, ptFirstPort, ptSecondPort;
  if (strLineType.IsEmpty() || !insertionPoint(idFirst, p1) || !insertionPoint(idSecond, p2))
    return AcDbObjectId::kNull;
  if (!portWhereLineLeaves(idFirst, p1, p2, ptFirstPort) || !portWhereLineLeaves(idSecond, p1, p2, ptSecondPort))
    return AcDbObjectId::kNull;
  return drawWire(strLineType, ptFirstPort, ptSecondPort);
}
