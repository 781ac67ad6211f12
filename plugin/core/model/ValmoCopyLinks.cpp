// CValmoCopyLinks: the link records of copies, translated to the copies made with them or dropped.
#include "ValmoCopyLinks.h"

#include <map>

#include <acutads.h>
#include <dbobjptr.h>

#include "ValmoDevKeys.h"
#include "ValmoPropDef.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"

namespace {

// The extended-data codes of the link records: a port's kind, capacity and linked count; a handle; a port name.
const int kShortItem = 1070;
const int kTextItem = 1000;

using HandleMap = std::map<CString, CString>;

bool isPortApp(const CString& strApp) {
  if (strApp.GetLength() <= 5 || strApp.Left(5) != "port_") return false;
  for (int i = 5; i < strApp.GetLength(); ++i)
    if (strApp[i] < '0' || strApp[i] > '9') return false;
  return true;
}

// The handle a record names, as it is to name it on the copy: the handle of the entity's copy, or empty when that
// entity was not copied.
CString translated(const HandleMap& handles, const resbuf* pNode) {
  const auto found = handles.find(CString(pNode->resval.rstring).MakeUpper());
  return found == handles.end() ? CString() : found->second;
}

// Removes the node after pBefore and the count nodes after it.
void dropAfter(resbuf* pBefore, int iCount) {
  resbuf* pFirst = pBefore->rbnext;
  resbuf* pLast = pFirst;
  for (int i = 0; i < iCount && pLast->rbnext != NULL; ++i) pLast = pLast->rbnext;
  pBefore->rbnext = pLast->rbnext;
  pLast->rbnext = NULL;
  acutRelRb(pFirst);
}

// A port entry: (1001 . port_i), kind, capacity, linked count, then one handle per linked entity. The count
// becomes the number of handles kept.
void translatePort(resbuf* pHead, const HandleMap& handles) {
  resbuf* pCount = NULL;
  int iShorts = 0, iKept = 0;
  for (resbuf* pBefore = pHead; pBefore->rbnext != NULL;) {
    resbuf* pNode = pBefore->rbnext;
    if (pNode->restype == kShortItem && ++iShorts == 3) pCount = pNode;
    if (pNode->restype != kTextItem) {
      pBefore = pNode;
      continue;
    }
    const CString strCopy = translated(handles, pNode);
    if (strCopy.IsEmpty()) {
      dropAfter(pBefore, 0);
      continue;
    }
    CValmoRbList::SetRbString(pNode, strCopy);
    ++iKept;
    pBefore = pNode;
  }
  if (pCount != NULL) pCount->resval.rint = short(iKept);
}

// "PortLinkDevices": triples of a linked entity's handle, its port's name and that port's kind.
void translateRecords(resbuf* pHead, const HandleMap& handles) {
  for (resbuf* pBefore = pHead; pBefore->rbnext != NULL;) {
    resbuf* pNode = pBefore->rbnext;
    if (pNode->restype != kTextItem) {
      pBefore = pNode;
      continue;
    }
    const CString strCopy = translated(handles, pNode);
    if (strCopy.IsEmpty()) {
      dropAfter(pBefore, 2);
      continue;
    }
    CValmoRbList::SetRbString(pNode, strCopy);
    pBefore = pNode;
    for (int i = 0; i < 2 && pBefore->rbnext != NULL; ++i) pBefore = pBefore->rbnext;
  }
}

// Rewrites one copy's port entries and link records; false when it is no entity of the system.
bool translateCopy(const AcDbObjectId& idCopy, const HandleMap& handles) {
  AcDbObjectPointer<AcDbEntity> pEnt(idCopy, AcDb::kForWrite);
  if (pEnt.openStatus() != Acad::eOk) return false;
  CValmoRbList marker(pEnt->xData(CValmoDevKeys::kValmo));
  if (marker.IsEmpty()) return false;
  CStringArray aryApps;
  CValmoRbList all(pEnt->xData(NULL));
  for (const resbuf* rb = all.GetData(); rb != NULL; rb = rb->rbnext)
    if (rb->restype == AcDb::kDxfRegAppName && rb->resval.rstring != NULL) aryApps.Add(rb->resval.rstring);
  for (int i = 0; i < aryApps.GetSize(); ++i) {
    const CString& strApp = aryApps[i];
    const bool bRecords = strApp == CValmoPropDef::kPortLinkDevices;
    if (!bRecords && !isPortApp(strApp)) continue;
    CValmoRbList chain(pEnt->xData(strApp));
    if (chain.IsEmpty()) continue;
    if (bRecords)
      translateRecords(chain.GetData(), handles);
    else
      translatePort(chain.GetData(), handles);
    pEnt->setXData(chain.GetData());
  }
  return true;
}

}  // namespace

int CValmoCopyLinks::followCopies(const AcDbIdMapping& idMap) {
  HandleMap handles;
  AcDbObjectIdArray aryCopies;
  for (AcDbIdMappingIter it(idMap); !it.done(); it.next()) {
    AcDbIdPair pair;
    if (!it.getMap(pair) || !pair.isCloned() || pair.value().isNull()) continue;
    CString strOriginal, strCopy;
    CValmoPub::ObjectIdToHandleStr(pair.key(), strOriginal);
    CValmoPub::ObjectIdToHandleStr(pair.value(), strCopy);
    if (strOriginal.IsEmpty() || strCopy.IsEmpty()) continue;
    handles[strOriginal.MakeUpper()] = strCopy;
    aryCopies.append(pair.value());
  }
  int iCopies = 0;
  for (int i = 0; i < aryCopies.length(); ++i)
    if (translateCopy(aryCopies[i], handles)) ++iCopies;
  return iCopies;
}
