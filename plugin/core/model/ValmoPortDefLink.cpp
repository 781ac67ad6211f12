// CValmoPortDef, linking: the search that joins a port to the wire ends or device ports in its detection window,
// the direct link of two known ports, the writers of the link records and port entries, and the lookups of linked
// entities. A link is written on both entities or on neither: the writes made for a link that cannot be finished
// are taken back, and a wire end moved for it goes back where it was.
#include "NumberText.h"
#include "PortSearchScope.h"
#include "ValmoPortDef.h"

#include <acutads.h>
#include <dbcurve.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include "GloableVar.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLinkRead.h"
#include "ValmoLinkUndo.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// Port kind of input and output at once; two such ports pass the window stage but never link.
const int kInOutKind = 2;
// A block's detection window is its own half size grown by this much.
const double kBlockWindowMargin = 0.25;
// Without a nearest port, a port in the window is taken only nearer than this.
const double kFarPort = 100000.0;

// Capacity (1 when not stored) and linked count (0 when not stored) of a port from its properties.
void ReadCapacity(const CValmoPropDef& props, int& iCanLink, int& iLinked) {
  CString strValue;
  iCanLink = props.getProp(CValmoPortDef::kPortCanLinkDevNum, strValue) ? std::atoi(strValue) : 1;
  iLinked = props.getProp(CValmoPortDef::kPortLinkedDevNum, strValue) ? std::atoi(strValue) : 0;
}

int ReadKind(const CValmoPropDef& props, int& iKind) {
  CString strKind;
  if (!props.getProp(CValmoPropDef::kPortInOut, strKind) || strKind.IsEmpty()) return 0;
  iKind = std::atoi(strKind);
  return 1;
}

// The id of a listed handle whose entity is still in the drawing.
bool LiveId(const CString& strHandle, AcDbObjectId& id) {
  return CValmoPub::HandleStrToObjectId(strHandle, id) && !id.isNull() && !id.isErased();
}

// Whether the entity opens, and whether it is a block reference or a curve (a wire).
bool EntityKind(const AcDbObjectId& id, bool& bBlock, bool& bCurve) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return false;
  bBlock = AcDbBlockReference::cast(pEnt.object()) != NULL;
  bCurve = AcDbCurve::cast(pEnt.object()) != NULL;
  return true;
}

// One side of a link: the entity, its handle, the port and its kind, and the port's count after the link.
struct LinkEnd {
  AcDbObjectId id;
  CString strHandle;
  CString strPort;
  int iKind;
  int iLinked;
};

// The ports of an entity as its extended data describe them: a block's as the innermost scope holds them (not
// copied: nothing is written while they are looked at), else read into a table of its own.
class PortTable {
 public:
  bool read(const AcDbObjectId& id, bool bBlock) {
    m_pTable = CValmoPortTableScope::read(id, bBlock, m_own);
    return m_pTable != NULL && m_pTable->aryKinds.length() == m_pTable->aryPts.length() &&
           m_pTable->aryCanLink.length() == m_pTable->aryPts.length() &&
           m_pTable->aryLinked.length() == m_pTable->aryPts.length();
  }
  const CValmoPortTable& ports() const { return *m_pTable; }

 private:
  CValmoPortTable m_own;
  const CValmoPortTable* m_pTable = NULL;
};

bool IsFree(const CValmoPortTable& ports, int j) { return ports.aryCanLink[j] > ports.aryLinked[j]; }

// A port chosen on the other entity.
struct Selection {
  CString strName;
  AcGePoint3d pt;
  int iKind = 0;
  int iLinked = 0;
  int iCanLink = 0;
  bool select(const CValmoPortTable& ports, int j) {
    strName = PortNameText(j);
    pt = ports.aryPts[j];
    iKind = ports.aryKinds[j];
    iLinked = ports.aryLinked[j];
    iCanLink = ports.aryCanLink[j];
    return true;
  }
};

bool KindsMayLink(int iKind, int iOther) { return iKind != iOther || (iKind == kInOutKind && iOther == kInOutKind); }

bool HoldsKind(const AcArray<int>& aryKinds, int iKind) {
  for (int i = 0; i < aryKinds.length(); ++i)
    if (aryKinds[i] == iKind) return true;
  return false;
}

// Whether the wire's end at ptOwn is not farther from pt than its other end: a port that lies nearer the other
// end is that end's to link, or the record and the end moved would name different ends.
bool IsOwnEnd(const CString& strWire, const AcGePoint3d& ptOwn, const AcGePoint3d& pt) {
  AcDbObjectId id;
  AcGePoint3d ptStart, ptEnd;
  if (!CValmoPub::HandleStrToObjectId(strWire, id)) return false;
  {
    AcDbObjectPointer<AcDbCurve> pCurve(id, AcDb::kForRead);
    if (pCurve.openStatus() != Acad::eOk || pCurve->getStartPoint(ptStart) != Acad::eOk ||
        pCurve->getEndPoint(ptEnd) != Acad::eOk)
      return false;
  }
  const AcGePoint3d& ptOther = ptStart.distanceTo(ptOwn) <= ptEnd.distanceTo(ptOwn) ? ptEnd : ptStart;
  return ptOwn.distanceTo(pt) <= ptOther.distanceTo(pt);
}

// An application's chain as read from an entity, released with the chain functions.
struct ChainRelease {
  void operator()(resbuf* pChain) const { acutRelRb(pChain); }
};
typedef std::unique_ptr<resbuf, ChainRelease> OwnedChain;

// The item after the (1001 . app) node of a chain read with the application.
resbuf* ItemsOf(resbuf* pChain) { return pChain ? pChain->rbnext : NULL; }

// The items after the (1001 . app) node of the chain, moved to the caller; null when there are none.
resbuf* TakeItems(resbuf* pChain) {
  resbuf* pItems = ItemsOf(pChain);
  if (pItems != NULL) pChain->rbnext = NULL;
  return pItems;
}

// The nodes a write adds to a chain are only read by setXData, which copies them: they are the writer's own, on
// its stack, and cut off again after the write so that the chain is as it was read.
void SetText(resbuf& node, short code, const CString& strText, resbuf* pNext) {
  node.restype = code;
  node.resval.rstring = const_cast<char*>((LPCSTR)strText);
  node.rbnext = pNext;
}

void SetShort(resbuf& node, int iValue, resbuf* pNext) {
  node.restype = 1070;
  node.resval.rint = short(iValue);
  node.rbnext = pNext;
}

// The items as the application's list on an object that was just read without one: the application registered
// and the list written, with no second read of what is known to be absent.
int WriteFirstList(AcDbObject* pObj, const char* pszApp, resbuf* pItems) {
  if (CValmoXData::HasLongText(pItems)) return 0;
  resbuf head[2] = {};
  head[0].restype = -3;
  head[0].rbnext = &head[1];
  head[1].restype = 1001;
  head[1].resval.rstring = const_cast<char*>(pszApp);
  head[1].rbnext = pItems;
  // The name is registered when the drawing does not know it yet.
  Acad::ErrorStatus es = pObj->setXData(head);
  if (es == Acad::eRegappIdNotFound) {
    CValmoXData::RegApp(pszApp, pObj->database());
    es = pObj->setXData(head);
  }
  return es == Acad::eOk ? 1 : 0;
}

// The index of the port of that name among iCount ports, -1 for none: only "port_" and the index's own digits name
// it.
int PortIndexIn(const CString& strPort, int iCount) {
  const char* pszDigits = (LPCSTR)strPort + std::min(strPort.GetLength(), 5);
  const long lIndex = std::isdigit(static_cast<unsigned char>(*pszDigits)) ? std::strtol(pszDigits, NULL, 10) : -1;
  return lIndex >= 0 && lIndex < iCount && strPort == PortNameText(int(lIndex)) ? int(lIndex) : -1;
}

}  // namespace

// upDateLinkDevInfo, giving the undo (when there is one) the list as it was before a write: the chain read for the
// write, once the record added to it is cut off again, so that the list is not copied for the undo.
static int AppendLinkRecord(const CString& strHandle, const CString& strPortName, int iKind, const AcDbObjectId& id,
                            CValmoLinkUndo* pUndo) {
  if (strHandle.IsEmpty() || strPortName.IsEmpty() || id.isNull()) return 0;
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite);
  if (pEnt.openStatus() != Acad::eOk) return 0;
  OwnedChain held(pEnt->xData(CValmoPropDef::kPortLinkDevices));
  // A record equal to one held is not written twice.
  resbuf* pLast = held.get();
  for (const resbuf* rb = ItemsOf(held.get()); rb; rb = rb->rbnext) {
    const resbuf* pPort = rb->rbnext;
    if (rb->restype == 1000 && pPort && pPort->restype == 1000 && strHandle == rb->resval.rstring &&
        strPortName == pPort->resval.rstring)
      return 1;
  }
  resbuf record[3] = {};
  SetText(record[0], 1000, strHandle, &record[1]);
  SetText(record[1], 1000, strPortName, &record[2]);
  SetShort(record[2], iKind, NULL);
  resbuf* pRecord = record;
  if (held == NULL) {
    if (pUndo != NULL) pUndo->noteItems(id, CValmoPropDef::kPortLinkDevices, NULL);
    return WriteFirstList(pEnt.object(), CValmoPropDef::kPortLinkDevices, pRecord);
  }
  while (pLast->rbnext) pLast = pLast->rbnext;
  // The list held, registered already, written back with the record at its end.
  int iResult = 0;
  if (!CValmoXData::HasLongText(pRecord)) {
    pLast->rbnext = pRecord;
    iResult = pEnt->setXData(held.get()) == Acad::eOk ? 1 : 0;
    pLast->rbnext = NULL;
  }
  if (pUndo != NULL) pUndo->noteItems(id, CValmoPropDef::kPortLinkDevices, TakeItems(held.get()));
  return iResult;
}

// upDatePortLinkInfo, giving the undo (when there is one) the entry as it was before a write, as AppendLinkRecord
// does: the nodes added for the write cut off again and the count put back.
static int ListOnPort(const AcDbObjectId& id, const CString& strPortName, int iLinked, const CString& strHandle,
                      CValmoLinkUndo* pUndo) {
  if (strPortName.IsEmpty() || strHandle.IsEmpty()) return 0;
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite);
  if (pEnt.openStatus() != Acad::eOk) return 0;
  OwnedChain entry(pEnt->xData(CValmoXData::CutAppName(strPortName)));
  resbuf* pItems = ItemsOf(entry.get());
  if (!pItems) return 1;
  resbuf* pLast = pItems;
  int iPos = 1;
  resbuf* pCount = NULL;
  for (resbuf* rb = pItems; rb; rb = rb->rbnext, ++iPos) {
    if (rb->restype == 1000 && rb->resval.rstring && strHandle == rb->resval.rstring) return 1;
    if (iPos == 3 && rb->restype == 1070) pCount = rb;
    pLast = rb;
  }
  resbuf handle = {}, count = {};
  SetText(handle, 1000, strHandle, NULL);
  int iResult = 0;
  const short iOldCount = pCount ? pCount->resval.rint : 0;
  // An entry of its kind and capacity only gets its count after them.
  resbuf* pSecond = pItems->rbnext;
  if (pCount || (pSecond && !pSecond->rbnext)) {
    if (pCount) {
      pCount->resval.rint = short(iLinked);
      pLast->rbnext = &handle;
    } else {
      SetShort(count, iLinked, &handle);
      pLast->rbnext = &count;
    }
    iResult = pEnt->setXData(entry.get()) == Acad::eOk ? 1 : 0;
    pLast->rbnext = NULL;
    if (pCount) pCount->resval.rint = iOldCount;
  }
  if (pUndo != NULL) pUndo->noteItems(id, strPortName, TakeItems(entry.get()));
  if (!iResult) return 0;
  CValmoPortTableScope::linkListed(id, strPortName, iLinked, strHandle);
  return 1;
}

// The innermost scope of a device's port loop.
static CValmoPortSearchScope* g_pPortSearchScope = NULL;

CValmoPortSearchScope::CValmoPortSearchScope() : m_pOuter(g_pPortSearchScope) { g_pPortSearchScope = this; }

CValmoPortSearchScope::~CValmoPortSearchScope() { g_pPortSearchScope = m_pOuter; }

bool CValmoPortSearchScope::blockSize(const AcDbObjectId& id, double& dWidth, double& dHeight) {
  CValmoPortSearchScope* pScope = g_pPortSearchScope;
  if (pScope != NULL && !id.isNull() && pScope->m_id == id) {
    dWidth = pScope->m_dWidth;
    dHeight = pScope->m_dHeight;
    return true;
  }
  if (!CValmoEnt::getWidthAndHeightFromBlkRef(id, dWidth, dHeight)) return false;
  if (pScope != NULL) {
    pScope->m_id = id;
    pScope->m_dWidth = dWidth;
    pScope->m_dHeight = dHeight;
  }
  return true;
}

bool CValmoPortSearchScope::deviceOf(const CString& strDev, AcDbObjectId& id, bool& bBlock) {
  CValmoPortSearchScope* pScope = g_pPortSearchScope;
  const bool bNoted = pScope != NULL && pScope->m_pNames != nullptr && pScope->m_strDev == strDev;
  if (bNoted && pScope->m_bDevFound) {
    id = pScope->m_idDev;
    bBlock = pScope->m_bDevBlock;
    return true;
  }
  bool bCurve = false;
  if (!CValmoPub::HandleStrToObjectId(strDev, id) || !EntityKind(id, bBlock, bCurve)) return false;
  if (bNoted) {
    pScope->m_bDevFound = true;
    pScope->m_idDev = id;
    pScope->m_bDevBlock = bBlock;
  }
  return true;
}

bool CValmoPortSearchScope::nothingAround(CValmoPortDef& port) {
  AcDbObjectId idDev;
  bool bBlock = false;
  double dWidth = 0.0, dHeight = 0.0;
  if (m_pNames == nullptr || !deviceOf(m_strDev, idDev, bBlock) || !bBlock || !blockSize(idDev, dWidth, dHeight))
    return false;
  // The window of each of the block's ports, as its own search sizes it.
  const double dHalfWid = dWidth / 2 + kBlockWindowMargin, dHalfHei = dHeight / 2 + kBlockWindowMargin;
  if (!m_bSelected || m_idSelected != idDev || m_dSelWidth != dHalfWid || m_dSelHeight != dHalfHei)
    selectAround(port, idDev, dHalfWid, dHalfHei);
  return m_bNothing;
}

bool CValmoPortSearchScope::selectAround(CValmoPortDef& port, const AcDbObjectId& idDev, double dWidth,
                                         double dHeight) {
  m_bSelected = true;
  m_bNothing = false;
  m_idSelected = idDev;
  m_dSelWidth = dWidth;
  m_dSelHeight = dHeight;
  readPositions();
  bool bAny = false;
  double dZ = 0.0;
  for (int i = 0; i < m_aryPts.length(); ++i) {
    if (!m_aryHasPt[i]) continue;
    const AcGePoint3d& pt = m_aryPts[i];
    // The windows are drawn at their port's height, which the selection's points carry into the world.
    if (bAny && pt.z != dZ) return false;
    dZ = m_dZ = pt.z;
    m_dMinX = bAny ? std::min(m_dMinX, pt.x) : pt.x;
    m_dMaxX = bAny ? std::max(m_dMaxX, pt.x) : pt.x;
    m_dMinY = bAny ? std::min(m_dMinY, pt.y) : pt.y;
    m_dMaxY = bAny ? std::max(m_dMaxY, pt.y) : pt.y;
    bAny = true;
  }
  if (!bAny) return false;
  // A little more than the windows' union, so that rounding leaves no window sticking out of it.
  const double dMargin = 1e-7 * (1.0 + std::fabs(m_dMinX) + std::fabs(m_dMaxX) + std::fabs(m_dMinY) +
                                 std::fabs(m_dMaxY) + dWidth + dHeight);
  m_dMinX -= dWidth + dMargin;
  m_dMaxX += dWidth + dMargin;
  m_dMinY -= dHeight + dMargin;
  m_dMaxY += dHeight + dMargin;
  const AcGePoint3d ptCentre((m_dMinX + m_dMaxX) / 2, (m_dMinY + m_dMaxY) / 2, dZ);
  AcArray<AcDbObjectId> aryIds;
  if (!port.getDevAroundPt(ptCentre, aryIds, (m_dMaxX - m_dMinX) / 2, (m_dMaxY - m_dMinY) / 2)) return false;
  for (int i = 0; i < aryIds.length(); ++i) {
    bool bBlock = false, bCurve = false;
    if (aryIds[i] != idDev && (!EntityKind(aryIds[i], bBlock, bCurve) || !bBlock)) return false;
  }
  m_bNothing = true;
  return true;
}

void CValmoPortSearchScope::readPositions() {
  if (m_bPositions) return;
  m_bPositions = true;
  for (INT_PTR i = 0; m_pPorts != nullptr && i < m_pPorts->GetSize(); ++i) {
    AcGePoint3d pt;
    const bool bHas = (*m_pPorts)[i]->getPortPos(pt);
    m_aryPts.append(pt);
    m_aryHasPt.append(bHas ? 1 : 0);
  }
}

bool CValmoPortSearchScope::blockPortPos(CValmoPortDef& port, const CString& strDev, const CString& strName,
                                         AcGePoint3d& pt) {
  CValmoPortSearchScope* pScope = g_pPortSearchScope;
  if (pScope != NULL && pScope->m_pNames != nullptr && pScope->m_strDev == strDev) {
    pScope->readPositions();
    for (int i = 0; i < pScope->m_aryPts.length() && i < pScope->m_pNames->GetSize(); ++i) {
      if (!pScope->m_aryHasPt[i] || (*pScope->m_pNames)[i] != strName) continue;
      pt = pScope->m_aryPts[i];
      return true;
    }
  }
  return port.getPortPos(pt) != 0;
}

bool CValmoPortSearchScope::nothingToLink(CValmoPortDef& port, const CString& strDev, const AcDbObjectId& idDev,
                                          const AcGePoint3d& pt, double dWidth, double dHeight) {
  CValmoPortSearchScope* pScope = g_pPortSearchScope;
  if (pScope == NULL || idDev.isNull() || pScope->m_strDev != strDev) return false;
  if (!pScope->m_bSelected || pScope->m_idSelected != idDev || pScope->m_dSelWidth != dWidth ||
      pScope->m_dSelHeight != dHeight)
    pScope->selectAround(port, idDev, dWidth, dHeight);
  return pScope->m_bNothing && pt.z == pScope->m_dZ && pt.x - dWidth >= pScope->m_dMinX &&
         pt.x + dWidth <= pScope->m_dMaxX && pt.y - dHeight >= pScope->m_dMinY && pt.y + dHeight <= pScope->m_dMaxY;
}

// The innermost port table scope.
static CValmoPortTableScope* g_pPortTableScope = NULL;

CValmoPortTableScope::CValmoPortTableScope() : m_pOuter(g_pPortTableScope) { g_pPortTableScope = this; }

CValmoPortTableScope::~CValmoPortTableScope() { g_pPortTableScope = m_pOuter; }

const CValmoPortTable* CValmoPortTableScope::read(const AcDbObjectId& id, bool bBlock, CValmoPortTable& own) {
  // A wire's ports lie at its ends, which linking moves.
  CValmoPortTableScope* pScope = bBlock ? g_pPortTableScope : NULL;
  if (pScope == NULL) return ReadPortTable(id, own) ? &own : NULL;
  for (CValmoPortTableScope* pHolder = pScope; pHolder != NULL; pHolder = pHolder->m_pOuter) {
    const auto found = pHolder->m_tables.find(id);
    if (found != pHolder->m_tables.end()) return &found->second;
  }
  CValmoPortTable& table = pScope->m_tables[id];
  if (ReadPortTable(id, table)) return &table;
  pScope->m_tables.erase(id);
  return NULL;
}

bool CValmoPortTableScope::isOpen() { return g_pPortTableScope != NULL; }

void CValmoPortTableScope::keepWritten(const AcDbObjectId& id, CValmoPortTable&& table) {
  drop(id);
  if (g_pPortTableScope != NULL) g_pPortTableScope->m_tables[id] = std::move(table);
}

void CValmoPortTableScope::linkListed(const AcDbObjectId& id, const CString& strPort, int iStored,
                                      const CString& strHandle) {
  AcDbObjectId idListed;
  const bool bLive = LiveId(strHandle, idListed);
  for (CValmoPortTableScope* pScope = g_pPortTableScope; pScope != NULL; pScope = pScope->m_pOuter) {
    const auto found = pScope->m_tables.find(id);
    if (found == pScope->m_tables.end()) continue;
    CValmoPortTable& table = found->second;
    const int iPort = PortIndexIn(strPort, table.aryPts.length());
    if (iPort < 0 || size_t(iPort) >= table.counts.size()) {
      pScope->m_tables.erase(found);
      continue;
    }
    CValmoPortTable::Counts& counts = table.counts[size_t(iPort)];
    counts.iStored = iStored;
    ++counts.iListed;
    if (bLive) ++counts.iLive;
    table.aryLinked[iPort] = LinkedCountOf(counts.iStored, counts.iListed, counts.iLive);
  }
}

void CValmoPortTableScope::drop(const AcDbObjectId& id) {
  for (CValmoPortTableScope* pScope = g_pPortTableScope; pScope != NULL; pScope = pScope->m_pOuter)
    pScope->m_tables.erase(id);
}

// The four writes of one link, in their order; when one fails, those made are taken back with the undo, which each
// write gives what it read before changing it.
static int WriteLink(const LinkEnd& a, const LinkEnd& b, CValmoLinkUndo& undo) {
  if (AppendLinkRecord(b.strHandle, b.strPort, b.iKind, a.id, &undo) &&
      AppendLinkRecord(a.strHandle, a.strPort, a.iKind, b.id, &undo) &&
      ListOnPort(a.id, a.strPort, a.iLinked, b.strHandle, &undo) &&
      ListOnPort(b.id, b.strPort, b.iLinked, a.strHandle, &undo))
    return 1;
  undo.takeBack();
  return 0;
}

// This port's properties after a link to the other entity's port: the handle among its links, and under the
// handle the port's name and kind (a text set in append mode goes before the values held).
static void NoteLinkInMemory(CValmoPropDef& props, const CString& strOther, const Selection& sel) {
  props.setProp(CValmoPropDef::kPortLinkDevices, strOther, 1);
  props.setProp(strOther, DecimalText(sel.iKind), 0);
  props.setProp(strOther, sel.strName, 1);
}

// What one port's search knows of the port: its device, kind and position, the window and the kinds it leaves out.
struct PortSearch {
  AcDbObjectId idDev;
  CString strDev;
  CString strPort;
  bool bDevBlock = false;
  int iKind = 0;
  AcGePoint3d ptPort;
  AcArray<int> aryExcluded;
  // The host's point-in-polygon test takes the polygon by reference.
  mutable AcArray<AcGePoint3d> aryWindow;
};

// Among many entities at a wire end, the window takes the size of the first block there.
static void FitWindowToBlock(const PortSearch& search, const AcArray<AcDbObjectId>& aryCands, double& dHalfWid,
                             double& dHalfHei) {
  for (int i = 0; i < aryCands.length(); ++i) {
    bool bBlock = false, bCurve = false;
    double dWid = 0.0, dHei = 0.0;
    if (aryCands[i] == search.idDev || !EntityKind(aryCands[i], bBlock, bCurve) || !bBlock ||
        !CValmoEnt::getWidthAndHeightFromBlkRef(aryCands[i], dWid, dHei))
      continue;
    dHalfWid = dWid / 2 + kBlockWindowMargin;
    dHalfHei = dHei / 2 + kBlockWindowMargin;
    return;
  }
}

// The block's free port nearest to where the wire's line crosses it; with the candidate's port there, if any.
static bool ChooseNearest(const PortSearch& search, const AcDbObjectId& idCand, const CValmoPortTable& ports,
                          AcGePoint3d& ptNearest, Selection& sel, bool& bSelected) {
  const AcDbObjectId idWire = search.bDevBlock ? idCand : search.idDev;
  const AcDbObjectId idBlock = search.bDevBlock ? search.idDev : idCand;
  bSelected = false;
  // A candidate block's ports were just read: they serve the nearest port as they stand.
  const int bFound = search.bDevBlock
                         ? CValmoPortDef::getMinDisPos(ptNearest, idWire, idBlock, search.aryExcluded)
                         : CValmoPortDef::getMinDisPos(ptNearest, idWire, idBlock, search.aryExcluded, ports.aryPts,
                                                       ports.aryKinds, ports.aryCanLink, ports.aryLinked);
  if (!bFound) return false;
  CString strName;
  int j = -1;
  if (CValmoPortDef::getPortNameByCoor(ports.aryPts, ptNearest, strName, j)) bSelected = sel.select(ports, j);
  return true;
}

// The window stage: the candidate's free ports of a kind that may link, in the window, the one at the nearest
// port (or, without one, the last near enough) chosen. 1 chosen, 0 none, -1 when a wire's links cannot be read.
static int ChooseInWindow(const PortSearch& search, const CString& strCand, const CValmoPortTable& ports, bool bNearest,
                          const AcGePoint3d& ptNearest, Selection& sel) {
  AcArray<int> aryInWindow;
  for (int j = 0; j < ports.aryPts.length(); ++j) {
    if (!IsFree(ports, j) || !KindsMayLink(search.iKind, ports.aryKinds[j])) continue;
    if (search.bDevBlock) {
      const CString strName = PortNameText(j);
      AcArray<int> aryOtherKinds;
      if (!CValmoPortDef::getOtherPortLinkDevPortProp(strCand, strName, aryOtherKinds)) return -1;
      // The wire's other end already serves a port of this kind.
      if (HoldsKind(aryOtherKinds, search.iKind)) break;
    }
    if (CValmoPub::PtInPolyline(search.aryWindow, ports.aryPts[j], -1.0) == 1) continue;
    aryInWindow.append(j);
  }
  int iChosen = 0;
  for (int k = 0; k < aryInWindow.length(); ++k) {
    const int j = aryInWindow[k];
    const AcGePoint3d& pt = ports.aryPts[j];
    if (bNearest ? pt == ptNearest : pt.distanceTo(search.ptPort) < kFarPort) iChosen = sel.select(ports, j) ? 1 : 0;
  }
  return iChosen;
}

// The port of the candidate this port links to: 1 chosen, 0 the candidate is passed over, -1 the search ends.
static int ChoosePort(const PortSearch& search, const AcDbObjectId& idCand, const CString& strCand, Selection& sel) {
  bool bBlock = false, bCurve = false;
  if (strCand == search.strDev || !EntityKind(idCand, bBlock, bCurve)) return 0;
  // Blocks never link to blocks, nor wires to wires.
  if ((bBlock && search.bDevBlock) || (!search.bDevBlock && bCurve)) return 0;
  PortTable table;
  if (!table.read(idCand, bBlock)) return 0;
  const CValmoPortTable& ports = table.ports();
  Selection nearest;
  AcGePoint3d ptNearest;
  bool bNearestSelected = false;
  const bool bNearest = ChooseNearest(search, idCand, ports, ptNearest, nearest, bNearestSelected);
  int iChosen = 0;
  if (!g_CGloableVar.linkInWindow) {
    sel = nearest;
    iChosen = bNearestSelected ? 1 : 0;
  } else {
    iChosen = ChooseInWindow(search, strCand, ports, bNearest, ptNearest, sel);
  }
  if (iChosen != 1) return iChosen;
  // A candidate on which no free port of another kind was chosen is left before anything moves.
  if (sel.iLinked >= sel.iCanLink || !KindsMayLink(search.iKind, sel.iKind) || sel.iKind == search.iKind) return 0;
  // The wire end of the link is the one that moves: this port's own end, or the candidate wire's chosen end. A port
  // nearer the other end is that end's to link, unless that end is linked already (a wire drawn from one device's
  // port to the next device's centre still takes the next device's input).
  if (!search.bDevBlock && search.aryExcluded.isEmpty() && !IsOwnEnd(search.strDev, search.ptPort, sel.pt)) return 0;
  return 1;
}

// The wire end brought onto the port, then the four writes; 0, with everything put back, when one fails.
static int LinkChosen(const PortSearch& search, int iLinked, const AcDbObjectId& idCand, const CString& strCand,
                      const Selection& sel) {
  CValmoLinkUndo undo;
  if (sel.pt != search.ptPort) {
    const bool bMoved = search.bDevBlock ? undo.moveWireEnd(strCand, search.ptPort, sel.pt)
                                         : undo.moveWireEnd(search.strDev, sel.pt, search.ptPort);
    if (!bMoved) return 0;
  }
  const LinkEnd self = {search.idDev, search.strDev, search.strPort, search.iKind, iLinked};
  const LinkEnd other = {idCand, strCand, sel.strName, sel.iKind, sel.iLinked + 1};
  return WriteLink(self, other, undo);
}

int CValmoPortDef::getDevPortLinkDev(CString strDevHandle, CString strPortName, double dHalfWid, double dHalfHei) {
  int iCanLink = 1, iLinked = 0;
  ReadCapacity(m_propDef, iCanLink, iLinked);
  int iRemaining = iCanLink - iLinked;
  if (iRemaining <= 0) return 0;

  PortSearch search;
  search.strDev = strDevHandle;
  search.strPort = strPortName;
  if (!CValmoPortSearchScope::deviceOf(strDevHandle, search.idDev, search.bDevBlock)) return 0;
  if (!search.bDevBlock) {
    if (!getOtherPortLinkDevPortProp(strDevHandle, strPortName, search.aryExcluded)) return 0;
  } else {
    double dWid = 0.0, dHei = 0.0;
    if (!CValmoPortSearchScope::blockSize(search.idDev, dWid, dHei)) return 0;
    dHalfWid = dWid / 2 + kBlockWindowMargin;
    dHalfHei = dHei / 2 + kBlockWindowMargin;
  }
  const bool bPos = search.bDevBlock
                        ? CValmoPortSearchScope::blockPortPos(*this, search.strDev, strPortName, search.ptPort)
                        : getPortPos(search.ptPort) != 0;
  if (!ReadKind(m_propDef, search.iKind) || !bPos) return 0;
  AcArray<AcDbObjectId> aryCands;
  // Around a block with nothing to link near any of its ports, the port's own selection would find nothing to link.
  const bool bNothing = search.bDevBlock && CValmoPortSearchScope::nothingToLink(*this, search.strDev, search.idDev,
                                                                                 search.ptPort, dHalfWid, dHalfHei);
  if (!bNothing && !getDevAroundPt(search.ptPort, aryCands, dHalfWid, dHalfHei)) return 0;
  if (!search.bDevBlock && aryCands.length() > 2) {
    FitWindowToBlock(search, aryCands, dHalfWid, dHalfHei);
    aryCands.setLogicalLength(0);
    if (!getDevAroundPt(search.ptPort, aryCands, dHalfWid, dHalfHei)) return 0;
  }
  // Only the window stage tests ports against the window.
  if (g_CGloableVar.linkInWindow && !aryCands.isEmpty())
    CValmoPub::makeExtentPoint(search.ptPort, search.aryWindow, dHalfWid, dHalfHei, 0);

  int iMade = 0;
  int iResult = 1;
  for (int c = 0; c < aryCands.length() && iRemaining > 0; ++c) {
    CString strCand;
    CValmoPub::ObjectIdToHandleStr(aryCands[c], strCand);
    Selection sel;
    const int iChosen = ChoosePort(search, aryCands[c], strCand, sel);
    if (iChosen == 0) continue;
    if (iChosen < 0 || !LinkChosen(search, iLinked + iMade + 1, aryCands[c], strCand, sel)) {
      iResult = 0;
      break;
    }
    --iRemaining;
    ++iMade;
    NoteLinkInMemory(m_propDef, strCand, sel);
  }
  // The count in memory stays as on the entity, also when the search ended early.
  m_propDef.setProp(kPortLinkedDevNum, DecimalText(iLinked + iMade), 0);
  return iResult;
}

int CValmoPortDef::linkDev(AcDbObjectId id1, CString strPort1, int iKind1, int iLinked1, AcDbObjectId id2,
                           CString strPort2, int iKind2, int iLinked2) {
  CString strHandle1, strHandle2;
  CValmoPub::ObjectIdToHandleStr(id1, strHandle1);
  CValmoPub::ObjectIdToHandleStr(id2, strHandle2);
  CValmoLinkUndo undo;
  return WriteLink({id1, strHandle1, strPort1, iKind1, iLinked1}, {id2, strHandle2, strPort2, iKind2, iLinked2}, undo);
}

int CValmoPortDef::linkDev(CString strDevHandle, CString strPortName, CString strOtherHandle) {
  int iCanLink = 1, iLinked = 0;
  ReadCapacity(m_propDef, iCanLink, iLinked);
  if (iCanLink - iLinked <= 0) return 2;
  PortSearch search;
  search.strDev = strDevHandle;
  search.strPort = strPortName;
  AcDbObjectId idOther;
  bool bDevCurve = false, bBlock = false, bCurve = false;
  if (!CValmoPub::HandleStrToObjectId(strDevHandle, search.idDev) ||
      !EntityKind(search.idDev, search.bDevBlock, bDevCurve) || !ReadKind(m_propDef, search.iKind))
    return 0;
  if (!CValmoPub::HandleStrToObjectId(strOtherHandle, idOther) || !EntityKind(idOther, bBlock, bCurve) ||
      (bBlock && search.bDevBlock))
    return 0;
  PortTable table;
  if (!table.read(idOther, bBlock)) return 0;
  const CValmoPortTable& ports = table.ports();
  Selection sel;
  bool bSelected = false;
  for (int j = 0; j < ports.aryPts.length() && !bSelected; ++j) {
    if (IsFree(ports, j) && KindsMayLink(search.iKind, ports.aryKinds[j])) bSelected = sel.select(ports, j);
  }
  // Without a position of its own the port moves no wire end.
  if (!bSelected) return 0;
  if (!getPortPos(search.ptPort)) search.ptPort = sel.pt;
  CString strOther;
  CValmoPub::ObjectIdToHandleStr(idOther, strOther);
  if (!LinkChosen(search, iLinked + 1, idOther, strOther, sel)) return 0;
  NoteLinkInMemory(m_propDef, strOther, sel);
  m_propDef.setProp(kPortLinkedDevNum, DecimalText(iLinked + 1), 0);
  return 1;
}

int CValmoPortDef::upDateLinkDevInfo(CString strHandle, CString strPortName, int iKind, AcDbObjectId id) {
  return AppendLinkRecord(strHandle, strPortName, iKind, id, NULL);
}

int CValmoPortDef::upDatePortLinkInfo(AcDbObjectId id, CString strPortName, int iLinked, CString strHandle) {
  return ListOnPort(id, strPortName, iLinked, strHandle, NULL);
}

int CValmoPortDef::getOtherPortLinkDevPortProp(CString strWireHandle, CString strPortName, AcArray<int>& aryKinds) {
  // Both reads from one copy of the wire's data: nothing changes it between them.
  return ReadLinkedKindsAtPort(strWireHandle, PortNameText(strPortName == "port_0" ? 1 : 0), aryKinds);
}

AcArray<AcDbObjectId> CValmoPortDef::getDevPortLinkDev(AcDbObjectId id, CString strKind) {
  AcArray<AcDbObjectId> aryIds;
  if (id.isNull()) return aryIds;
  CValmoDevPub dev;
  dev.readData(id);
  CString strNum;
  if (!dev.m_propDef.getProp(CValmoPropDef::kPortNum, strNum)) return aryIds;
  const int iNum = std::atoi(strNum);
  for (int i = 0; i < iNum; ++i) {
    const CString strName = PortNameText(i);
    CString strPortKind;
    CValmoPortDefPtr pPort;
    if (!dev.getOnePort(strName, pPort) || !pPort->m_propDef.getProp(CValmoPropDef::kPortInOut, strPortKind) ||
        strPortKind != strKind)
      continue;
    CStringArray aryHandles;
    pPort->m_propDef.getProp(CValmoPropDef::kPortLinkDevices, aryHandles);
    for (int k = 0; k < aryHandles.GetSize(); ++k) {
      AcDbObjectId idLinked;
      if (LiveId(aryHandles[k], idLinked)) aryIds.append(idLinked);
    }
  }
  return aryIds;
}

AcArray<AcDbObjectId> CValmoPortDef::getDevPortLinkDev(AcDbObjectId id, int iPortIndex) {
  AcArray<AcDbObjectId> aryIds;
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  const CString strName = PortNameText(iPortIndex);
  AcDbObjectId idDev = id;
  resbuf* pNum = CValmoXData::GetXDataRb(idDev, CValmoPropDef::kPortNum);
  if (!pNum) return aryIds;
  acutRelRb(pNum);
  AcArray<CString> aryHandles;
  AcArray<CString>* pHandles = &aryHandles;
  if (!CValmoDevPub::getLinkedDevPerPort(strHandle, strName, pHandles)) return aryIds;
  for (int k = 0; k < aryHandles.length(); ++k) {
    AcDbObjectId idLinked;
    if (LiveId(aryHandles[k], idLinked)) aryIds.append(idLinked);
  }
  return aryIds;
}
