// CValmoDevPub, reading: a device object rebuilt from its entity's extended data, and the static readers of ports
// and links that linking and the system diagram use without a device object. Readers never write: a device on a
// locked layer reads as any other and stays as it was. Links to entities that are gone are passed over.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <adslib.h>
#include <dbcurve.h>
#include <dbobjptr.h>
#include <dbpl.h>

#include "NumberText.h"
#include "PortSearchScope.h"
#include "RbChain.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLinkRead.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

namespace {

const char* const kPortReadError = "读取扩展数据中坐标信息时出错!";

// The bytes of an application name that the host keeps.
const size_t kMaxAppNameBytes = 31;

// "PortNum" 999 marks a device whose port count follows its own points: its port applications may end early.
const int kOpenPortCount = 999;

// PortNameText in a buffer of its own, for the readers that look up every port of an entity by name.
class PortName {
 public:
  explicit PortName(int iIndex) { *std::to_chars(m_sz + 5, m_sz + sizeof(m_sz) - 1, iIndex).ptr = '\0'; }
  operator const char*() const { return m_sz; }

 private:
  char m_sz[32] = "port_";
};

// Every application of one entity, read once while the entity is open for read, and where its ends lie when it
// is a wire (a curve: its ports are its start and its end).
class CEntityXData {
 public:
  // False when the entity cannot be opened.
  bool read(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return false;
    m_chain.SetListData(pEnt->xData(NULL));
    indexApps();
    readEnds(pEnt.object());
    return true;
  }

  // Only what the ports are read from: the port count, the catalogue ID and the port applications (up to the
  // first missing one), so that a device's labels are not copied for each search of a port near it.
  bool readPorts(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return false;
    m_chain.RemoveAll();
    resbuf* pCount = pEnt->xData(CValmoPropDef::kPortNum);
    const int iCount =
        pCount != NULL && pCount->rbnext != NULL && pCount->rbnext->restype == 1070 ? pCount->rbnext->resval.rint : 0;
    if (pCount != NULL) m_chain.Append(pCount);
    if (resbuf* pDevId = pEnt->xData(CValmoDevKeys::kDevId)) m_chain.Append(pDevId);
    for (int i = 0; i < iCount; ++i) {
      resbuf* pPort = pEnt->xData(PortName(i));
      if (pPort == NULL) break;
      m_chain.Append(pPort);
    }
    indexApps();
    readEnds(pEnt.object());
    return true;
  }

  bool has(const char* app) const { return head(app) != NULL; }
  // Item pos (from 1) of the application's list; null past its end.
  const resbuf* item(const char* app, int pos) const { return itemAt(head(app), pos); }
  // The same after the (1001 . app) node found with head.
  static const resbuf* itemAt(const resbuf* rb, int pos) {
    for (int i = 0; rb != NULL && i < pos; ++i) {
      rb = rb->rbnext;
      if (rb != NULL && rb->restype == 1001) return NULL;
    }
    return pos > 0 ? rb : NULL;
  }
  static int shortAt(const resbuf* pHead, int pos, int& value) {
    const resbuf* rb = itemAt(pHead, pos);
    if (rb == NULL || rb->restype != 1070) return 0;
    value = rb->resval.rint;
    return 1;
  }
  // The application's first item, null when it has none; items() and next() walk the list.
  const resbuf* items(const char* app) const { return item(app, 1); }
  static const resbuf* next(const resbuf* rb) {
    rb = rb != NULL ? rb->rbnext : NULL;
    return rb != NULL && rb->restype == 1001 ? NULL : rb;
  }

  int shortItem(const char* app, int pos, int& value) const { return shortAt(head(app), pos, value); }
  int textItem(const char* app, int pos, CString& text) const {
    const resbuf* rb = item(app, pos);
    if (rb == NULL || rb->restype != 1000 || rb->resval.rstring == NULL) return 0;
    text = rb->resval.rstring;
    return 1;
  }

  void appNames(CStringArray& aryNames) const {
    for (const resbuf* rb = m_chain.GetData(); rb != NULL; rb = rb->rbnext) {
      if (rb->restype == 1001 && rb->resval.rstring != NULL) aryNames.Add(rb->resval.rstring);
    }
  }

  // The (1001 . app) node, names compared as the host compares them; null without the application.
  const resbuf* head(const char* app) const {
    const FoldedName name(app);
    for (const auto& indexed : m_apps)
      if (indexed.first == name) return indexed.second;
    return NULL;
  }

  bool isWire() const { return m_bWire; }
  const AcGePoint3d& start() const { return m_ptStart; }
  const AcGePoint3d& end() const { return m_ptEnd; }

 private:
  // The name as written (cut to the bytes an application name keeps, between characters), single-byte letters in
  // upper case; a double-byte character of code page 936 stays as it is.
  class FoldedName {
   public:
    explicit FoldedName(const char* pszName) {
      for (const char* p = pszName; *p != '\0';) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const size_t nSize = c >= 0x81 && c <= 0xFE && p[1] != '\0' ? 2 : 1;
        if (m_nLength + nSize > kMaxAppNameBytes) break;
        if (nSize == 2) {
          m_sz[m_nLength] = p[0];
          m_sz[m_nLength + 1] = p[1];
        } else {
          m_sz[m_nLength] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c);
        }
        m_nLength += nSize;
        p += nSize;
      }
    }
    bool operator==(const FoldedName& other) const {
      return m_nLength == other.m_nLength && std::memcmp(m_sz, other.m_sz, m_nLength) == 0;
    }

   private:
    char m_sz[kMaxAppNameBytes];
    size_t m_nLength = 0;
  };

  // Readers ask for many applications of one copy: its (1001 . app) nodes are indexed once, by the name as the
  // host compares names, in their order (the first of a name wins, as a search from the start finds it). An entity
  // carries some tens of applications at most: a list searched in order costs less than a hashed one to build.
  void indexApps() {
    m_apps.clear();
    size_t nApps = 0;
    for (const resbuf* rb = m_chain.GetData(); rb != NULL; rb = rb->rbnext) nApps += rb->restype == 1001 ? 1 : 0;
    m_apps.reserve(nApps);
    for (const resbuf* rb = m_chain.GetData(); rb != NULL; rb = rb->rbnext) {
      if (rb->restype == 1001 && rb->resval.rstring != NULL) m_apps.emplace_back(FoldedName(rb->resval.rstring), rb);
    }
  }
  void readEnds(const AcDbEntity* pEnt) {
    const AcDbCurve* pCurve = AcDbCurve::cast(pEnt);
    m_bWire =
        pCurve != NULL && pCurve->getStartPoint(m_ptStart) == Acad::eOk && pCurve->getEndPoint(m_ptEnd) == Acad::eOk;
  }

  CValmoRbList m_chain;
  std::vector<std::pair<FoldedName, const resbuf*>> m_apps;
  bool m_bWire = false;
  AcGePoint3d m_ptStart;
  AcGePoint3d m_ptEnd;
};

// A listed handle whose entity is gone (missing, or erased: its handle resolves until the drawing is reopened) is
// passed over by every reader and takes no room on a port.
bool isLiveHandle(const char* pszHandle) {
  AcDbObjectId id;
  return pszHandle != NULL && CValmoPub::HandleStrToObjectId(pszHandle, id) && !id.isNull() && !id.isErased();
}

bool readEntity(const CString& strHandle, CEntityXData& data) {
  AcDbObjectId id;
  return CValmoPub::HandleStrToObjectId(strHandle, id) && !id.isNull() && data.read(id);
}

// The index of a port name: the digits after its last "_"; false for anything else.
bool portIndexOf(const CString& strName, int& iIndex) {
  const int iAt = strName.ReverseFind('_');
  if (iAt < 0) return false;
  const CString strDigits = strName.Mid(iAt + 1);
  if (strDigits.IsEmpty() || strDigits.GetLength() > 9) return false;
  for (int i = 0; i < strDigits.GetLength(); ++i) {
    if (strDigits[i] < '0' || strDigits[i] > '9') return false;
  }
  iIndex = atoi(strDigits);
  return true;
}

// The port applications "port_0" ... of the entity: kind, capacity (1 when not stored) and linked count (0 when
// not stored), one entry each.
int readPortEntries(const CEntityXData& data, int iCount, AcArray<int>& aryKinds, AcArray<int>& aryCanLink,
                    AcArray<int>& aryLinked, std::vector<CValmoPortTable::Counts>* pCounts) {
  // Room for the entries a device carries, not for the open count.
  const int iRoom = std::min(iCount, 64);
  if (pCounts != NULL && iRoom > 0) pCounts->reserve(pCounts->size() + size_t(iRoom));
  for (int i = 0; i < iCount; ++i) {
    // The entry is found once and its items read from there.
    const resbuf* pHead = data.head(PortName(i));
    if (pHead == NULL) {
      if (iCount == kOpenPortCount && i > 0) break;
      acedAlert(kPortReadError);
      return 0;
    }
    int iKind = 0;
    if (!CEntityXData::shortAt(pHead, 1, iKind)) {
      acedAlert(kPortReadError);
      return 0;
    }
    int iCanLink = 1;
    int iLinked = 0;
    CEntityXData::shortAt(pHead, 2, iCanLink);
    CEntityXData::shortAt(pHead, 3, iLinked);
    // Links whose entities are gone leave their room free: the count goes no higher than the live handles listed.
    int iListed = 0, iLive = 0;
    for (const resbuf* rb = CEntityXData::itemAt(pHead, 1); rb != NULL; rb = CEntityXData::next(rb)) {
      if (rb->restype != 1000) continue;
      ++iListed;
      if (isLiveHandle(rb->resval.rstring)) ++iLive;
    }
    if (pCounts != NULL) pCounts->push_back({iLinked, iListed, iLive});
    aryKinds.append(iKind);
    aryCanLink.append(iCanLink);
    aryLinked.append(LinkedCountOf(iLinked, iListed, iLive));
  }
  return 1;
}

// Where the ports lie now: a wire's at its start and its end, in that order whatever the setting of port kinds;
// a block's from its catalogue entry or hand-drawn points and its geometry.
int portPositions(const CEntityXData& data, const CString& strHandle, const CString& strDevId,
                  AcArray<AcGePoint3d>& aryPts) {
  if (data.isWire()) {
    aryPts.append(data.start());
    aryPts.append(data.end());
    return 1;
  }
  // Not a curve, so not laid out as a wire: the lists by kind are taken in port order without a second look at the
  // entity.
  AcArray<AcGePoint3d> aryIn, aryOut, aryInOut;
  double dSize1 = 0.0;
  double dSize2 = 0.0;
  if (!CValmoDevPub::makeDevPortCoor(strHandle, strDevId, aryIn, aryOut, aryInOut, dSize1, dSize2, 0)) return 0;
  aryPts.append(aryIn);
  aryPts.append(aryOut);
  aryPts.append(aryInOut);
  return 1;
}

// The "PortLinkDevices" triples of the entity, whole triples only: a list that breaks off or holds an item of
// another type is refused rather than read past.
int readLinkTriples(const CEntityXData& data, AcArray<CString>& aryHandles, AcArray<CString>& aryPortNames,
                    AcArray<int>& aryKinds) {
  for (const resbuf* rb = data.items(CValmoPropDef::kPortLinkDevices); rb != NULL;) {
    const resbuf* pPort = CEntityXData::next(rb);
    const resbuf* pKind = CEntityXData::next(pPort);
    if (rb->restype != 1000 || pPort == NULL || pPort->restype != 1000 || pKind == NULL || pKind->restype != 1070)
      return 0;
    if (isLiveHandle(rb->resval.rstring)) {
      aryHandles.append(CString(rb->resval.rstring));
      aryPortNames.append(CString(pPort->resval.rstring));
      aryKinds.append(pKind->resval.rint);
    }
    rb = CEntityXData::next(pKind);
  }
  return 1;
}

// The record after a whole triple.
const resbuf* nextTriple(const resbuf* pRecord) {
  return CEntityXData::next(CEntityXData::next(CEntityXData::next(pRecord)));
}

// Whether the "PortLinkDevices" items from pRecords on are whole triples, as readLinkTriples takes them.
bool wholeTriples(const resbuf* pRecords) {
  for (const resbuf* rb = pRecords; rb != NULL; rb = nextTriple(rb)) {
    const resbuf* pPort = CEntityXData::next(rb);
    const resbuf* pKind = CEntityXData::next(pPort);
    if (rb->restype != 1000 || pPort == NULL || pPort->restype != 1000 || pKind == NULL || pKind->restype != 1070)
      return false;
  }
  return true;
}

// For each handle, the kind of the first link record naming it (nothing when none does).
void appendKindsOf(const AcArray<CString>& aryHandles, const AcArray<CString>& aryLinked,
                   const AcArray<int>& aryLinkedKinds, AcArray<int>& aryKinds) {
  for (int i = 0; i < aryHandles.length(); ++i) {
    for (int j = 0; j < aryLinked.length(); ++j) {
      if (aryLinked[j] != aryHandles[i]) continue;
      aryKinds.append(aryLinkedKinds[j]);
      break;
    }
  }
}

// Removes the value and the count items after it from the entity's application; with count 0 (a port's list) the
// linked count drops by one, never below 0. The caller has the entity open for write.
int removeListedValue(AcDbEntity* pEnt, const CString& strApp, const CString& strValue, int iCount) {
  resbuf* pFound = NULL;
  resbuf* pHead = NULL;
  resbuf* pBefore = NULL;
  if (!CValmoEnt::checkValueExistInXData(pEnt, strApp, strValue, pFound, pHead, pBefore, 1, 1000)) return 0;
  CValmoRbList chain(pHead);
  if (pHead == NULL || pFound == NULL || pBefore == NULL) return 0;
  resbuf* pLast = pFound;
  for (int i = 0; i < iCount; ++i) {
    pLast = pLast->rbnext;
    if (pLast == NULL) return 1;
  }
  pBefore->rbnext = pLast->rbnext;
  pLast->rbnext = NULL;
  acutRelRb(pFound);
  if (iCount == 0) {
    resbuf* pLinked = pHead;  // (1001 . app), then kind, capacity, linked count
    for (int i = 0; i < 3 && pLinked != NULL; ++i) pLinked = pLinked->rbnext;
    if (pLinked != NULL && pLinked->restype == 1070 && pLinked->resval.rint > 0) --pLinked->resval.rint;
  }
  return pEnt->setXData(chain.GetData()) == Acad::eOk ? 1 : 0;
}

// "Valmo", the port counts and "DevId" into the device's properties.
int readDevRel(CValmoPropDef& props, const CEntityXData& data) {
  CString strCoding, strName;
  if (!data.textItem(CValmoDevKeys::kValmo, 1, strCoding) || !data.textItem(CValmoDevKeys::kValmo, 2, strName))
    return 0;
  if (!props.setProp(CValmoPropDef::kCoding, strCoding, 0) || !props.setProp(CValmoPropDef::kDevName, strName, 0))
    return 0;
  const char* const counts[] = {CValmoPropDef::kPortNum, CValmoDevKeys::kPortInNum, CValmoDevKeys::kPortOutNum};
  for (const char* pszApp : counts) {
    int iCount = 0;
    if (!data.shortItem(pszApp, 1, iCount)) return 0;
    if (!props.setProp(pszApp, DecimalText(iCount), 0)) return 0;
  }
  if (!props.setProp(CValmoDevKeys::kPlanDev, CValmoDevKeys::kPlanSysMark, 0)) return 0;
  CString strDevId;
  if (data.textItem(CValmoDevKeys::kDevId, 1, strDevId) && !props.setProp(CValmoDevKeys::kDevId, strDevId, 0)) return 0;
  return 1;
}

// The port entries of the entity and where its ports now lie, appended when all of them could be had.
int readPortInfo(const CEntityXData& data, const CString& strHandle, AcArray<AcGePoint3d>& aryPts,
                 AcArray<int>& aryKinds, AcArray<int>& aryCanLink, AcArray<int>& aryLinked,
                 std::vector<CValmoPortTable::Counts>* pCounts = NULL) {
  int iCount = 0;
  if (!data.shortItem(CValmoPropDef::kPortNum, 1, iCount)) return 0;
  AcArray<int> aryOwnKinds, aryOwnCanLink, aryOwnLinked;
  std::vector<CValmoPortTable::Counts> ownCounts;
  if (!readPortEntries(data, iCount, aryOwnKinds, aryOwnCanLink, aryOwnLinked, pCounts != NULL ? &ownCounts : NULL))
    return 0;
  CString strDevId;
  if (strHandle.IsEmpty() || !data.textItem(CValmoDevKeys::kDevId, 1, strDevId)) return 0;
  AcArray<AcGePoint3d> aryOwnPts;
  if (!portPositions(data, strHandle, strDevId, aryOwnPts) || aryOwnPts.length() != iCount) return 0;
  aryPts.append(aryOwnPts);
  aryKinds.append(aryOwnKinds);
  aryCanLink.append(aryOwnCanLink);
  aryLinked.append(aryOwnLinked);
  if (pCounts != NULL) pCounts->insert(pCounts->end(), ownCounts.begin(), ownCounts.end());
  return 1;
}

// The handles listed in a port entry (its 1000 items); false when the entity has no such entry.
bool portHandles(const CEntityXData& data, const CString& strPort, AcArray<CString>& aryHandles) {
  if (!data.has(strPort)) return false;
  for (const resbuf* rb = data.items(strPort); rb != NULL; rb = CEntityXData::next(rb)) {
    if (rb->restype == 1000 && isLiveHandle(rb->resval.rstring)) aryHandles.append(CString(rb->resval.rstring));
  }
  return true;
}

// The device's link records: each linked handle, and per handle its port name and that port's kind.
int readLinkProps(CValmoDevPub& dev, const CEntityXData& data) {
  AcArray<CString> aryHandles, aryPortNames;
  AcArray<int> aryKinds;
  if (!readLinkTriples(data, aryHandles, aryPortNames, aryKinds)) return 0;
  for (int j = 0; j < aryHandles.length(); ++j) {
    dev.m_propDef.setProp(CValmoPropDef::kPortLinkDevices, aryHandles[j], 1);
    dev.m_propDef.setProp(aryHandles[j], aryPortNames[j], 0);
    dev.m_propDef.setProp(aryHandles[j] + aryPortNames[j], DecimalText(aryKinds[j]), 0);
  }
  return 1;
}

// The handles each port lists, as its "PortLinkDevices".
int readPortLinks(CValmoDevPub& dev, const CEntityXData& data) {
  CStringArray aryNames;
  CValmoPortDefArray aryPorts;
  dev.getAllPort(aryNames, aryPorts);
  for (int i = 0; i < aryNames.GetSize(); ++i) {
    AcArray<CString> aryLinked;
    if (!portHandles(data, aryNames[i], aryLinked)) return 0;
    for (int k = 0; k < aryLinked.length(); ++k)
      aryPorts[i]->m_propDef.setProp(CValmoPropDef::kPortLinkDevices, aryLinked[k], 1);
  }
  return 1;
}

// One property per label style the entity carries; styles that cannot be read are passed over.
int readLabelProps(CValmoDevPub& dev, AcDbObjectId id, const CEntityXData& data) {
  CStringArray aryApps;
  data.appNames(aryApps);
  if (aryApps.GetSize() == 0) return 0;
  for (int i = 0; i < aryApps.GetSize(); ++i) {
    if (aryApps[i].Find(CValmoPropDef::kDevPropPrefix) < 0) continue;
    CString strName = aryApps[i];
    struFontMod fontMod;
    if (!CValmoDevPub::getDevPropModFromXData(id, strName, fontMod)) continue;
    CValmoPropValArray aryVals;
    CValmoPropValPtr pVal(new CValmoPropVal);
    pVal->setTextProp(fontMod);
    aryVals.Add(pVal);
    dev.m_propDef.setProp(strName, aryVals, 0);
  }
  return 1;
}

}  // namespace

int CValmoDevPub::readData(AcDbObjectId id) {
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  if (!m_propDef.setProp(CValmoPropDef::kDevHandle, strHandle, 0)) return 0;
  return readAllXData();
}

// The entity's data are read once and the device rebuilt from that copy.
int CValmoDevPub::readAllXData() {
  CString strHandle;
  AcDbObjectId id;
  CEntityXData data;
  if (!m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle) || !CValmoPub::HandleStrToObjectId(strHandle, id) ||
      !data.read(id) || !readDevRel(m_propDef, data))
    return 0;
  AcArray<AcGePoint3d> aryPts;
  AcArray<int> aryKinds, aryCanLink, aryLinked;
  if (!readPortInfo(data, strHandle, aryPts, aryKinds, aryCanLink, aryLinked)) return 0;
  m_aryPts = aryPts;
  if (aryPts.length() != aryKinds.length()) return 0;
  CStringArray aryNames, aryKindTexts;
  for (int i = 0; i < aryKinds.length(); ++i) {
    aryNames.Add(PortNameText(i));
    aryKindTexts.Add(DecimalText(aryKinds[i]));
  }
  if (!writeMemoryData(aryNames, aryKindTexts, m_aryPts, aryCanLink, aryLinked)) return 0;
  if (!readLinkProps(*this, data) || !readPortLinks(*this, data)) return 0;
  return readLabelProps(*this, id, data);
}

int CValmoDevPub::getDevRelXData() {
  CString strHandle;
  CEntityXData data;
  if (!m_propDef.getProp(CValmoPropDef::kDevHandle, strHandle) || !readEntity(strHandle, data)) return 0;
  return readDevRel(m_propDef, data);
}

// The ports of the entity, with the makings of their linked counts when pCounts is given.
static int readPortsOf(const AcDbObjectId& id, AcArray<AcGePoint3d>& aryPts, AcArray<int>& aryKinds,
                       AcArray<int>& aryCanLink, AcArray<int>& aryLinked,
                       std::vector<CValmoPortTable::Counts>* pCounts) {
  CEntityXData data;
  if (id.isNull() || !data.readPorts(id)) return 0;
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  return readPortInfo(data, strHandle, aryPts, aryKinds, aryCanLink, aryLinked, pCounts);
}

int CValmoDevPub::getAllPortInfoFromXData(AcDbObjectId id, AcArray<AcGePoint3d>& aryPts, AcArray<int>& aryKinds,
                                          AcArray<int>& aryCanLink, AcArray<int>& aryLinked) {
  return readPortsOf(id, aryPts, aryKinds, aryCanLink, aryLinked, NULL);
}

int ReadPortTable(const AcDbObjectId& id, CValmoPortTable& table) {
  return readPortsOf(id, table.aryPts, table.aryKinds, table.aryCanLink, table.aryLinked, &table.counts);
}

int CValmoDevPub::getAllPortInfoFromXData(CString strHandle, AcArray<AcGePoint3d>& aryPts, AcArray<int>& aryKinds,
                                          AcArray<int>& aryCanLink, AcArray<int>& aryLinked) {
  AcDbObjectId id;
  if (!CValmoPub::HandleStrToObjectId(strHandle, id)) return 0;
  return getAllPortInfoFromXData(id, aryPts, aryKinds, aryCanLink, aryLinked);
}

int CValmoDevPub::getAllLinkedDevInfoFromXData(CString strHandle, AcArray<CString>& aryHandles,
                                               AcArray<CString>& aryPortNames, AcArray<int>& aryKinds) {
  CEntityXData data;
  if (!readEntity(strHandle, data)) return 0;
  return readLinkTriples(data, aryHandles, aryPortNames, aryKinds);
}

int CValmoDevPub::getLinkedDevPerPort(CString strHandle, CString strPortName, AcArray<CString>*& pAryHandles) {
  CEntityXData data;
  return pAryHandles != NULL && readEntity(strHandle, data) && portHandles(data, strPortName, *pAryHandles) ? 1 : 0;
}

int CValmoDevPub::getLinkedDevPerPort(CString strHandle, AcArray<CString> aryHandles, AcArray<int>& aryKinds) {
  AcArray<CString> aryLinked, aryPortNames;
  AcArray<int> aryLinkedKinds;
  if (!getAllLinkedDevInfoFromXData(strHandle, aryLinked, aryPortNames, aryLinkedKinds)) return 0;
  if (aryLinked.length() != aryLinkedKinds.length()) return 0;
  appendKindsOf(aryHandles, aryLinked, aryLinkedKinds, aryKinds);
  return 1;
}

// As getLinkedDevPerPort reads the handles and the link records and matches them, without copying either: a
// record's handle equal to a live one listed is live itself.
// The two applications are read on their own, each a chain of its (1001 . app) node and its items, and walked
// without an index of names.
int ReadLinkedKindsAtPort(const CString& strHandle, const CString& strPort, AcArray<int>& aryKinds) {
  AcDbObjectId id;
  if (!CValmoPub::HandleStrToObjectId(strHandle, id) || id.isNull()) return 0;
  RbChain port, records;
  {
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return 0;
    port.reset(pEnt->xData(CValmoXData::CutAppName(strPort)));
    if (port == nullptr) return 0;
    records.reset(pEnt->xData(CValmoPropDef::kPortLinkDevices));
  }
  const resbuf* pRecords = records != nullptr ? CEntityXData::next(records.get()) : NULL;
  if (!wholeTriples(pRecords)) return 0;
  for (const resbuf* rb = CEntityXData::next(port.get()); rb != NULL; rb = CEntityXData::next(rb)) {
    if (rb->restype != 1000 || !isLiveHandle(rb->resval.rstring)) continue;
    for (const resbuf* pRecord = pRecords; pRecord != NULL; pRecord = nextTriple(pRecord)) {
      if (pRecord->resval.rstring == NULL || std::strcmp(pRecord->resval.rstring, rb->resval.rstring) != 0) continue;
      aryKinds.append(CEntityXData::next(CEntityXData::next(pRecord))->resval.rint);
      break;
    }
  }
  return 1;
}

int CValmoDevPub::getLinkedDevCoorByPortName(CString strHandle, CString strPortName, AcGePoint3d& pt) {
  AcArray<AcGePoint3d> aryPts;
  AcArray<int> aryKinds, aryCanLink, aryLinked;
  if (!getAllPortInfoFromXData(strHandle, aryPts, aryKinds, aryCanLink, aryLinked)) return 0;
  int iIndex = 0;
  if (!portIndexOf(strPortName, iIndex) || iIndex >= aryPts.length()) return 0;
  pt = aryPts[iIndex];
  return 1;
}

int CValmoDevPub::delSpecValueInXData(AcDbEntity* pEnt, CString strApp, CString strValue, int iCount) {
  if (pEnt == NULL || iCount < 0) return 0;
  // Raised for the write and lowered again, so the caller's pointer stays open as it was.
  const bool bUpgraded = !pEnt->isWriteEnabled() && pEnt->upgradeOpen() == Acad::eOk;
  if (!pEnt->isWriteEnabled()) return 0;
  CValmoPortTableScope::drop(pEnt->objectId());
  const int iResult = removeListedValue(pEnt, strApp, strValue, iCount);
  if (bUpgraded) pEnt->downgradeOpen();
  return iResult;
}

int CValmoDevPub::delSpecValueInXData(AcDbObjectId id, CString strApp, CString strValue, int iCount) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite);
  if (pEnt.openStatus() != Acad::eOk) return 0;
  return delSpecValueInXData(pEnt.object(), strApp, strValue, iCount);
}

bool carriesDeviceData(const AcDbObject* pObj) {
  CValmoRbList items(pObj->xData(CValmoDevKeys::kValmo));
  return !items.IsEmpty();
}

bool isWire(const AcDbEntity* pEnt) { return pEnt->isKindOf(AcDbPolyline::desc()); }
