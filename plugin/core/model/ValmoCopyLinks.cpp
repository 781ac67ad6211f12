// CValmoCopyLinks: the link records of copies, translated to the copies made with them or dropped.
#include "ValmoCopyLinks.h"

#include <cstdlib>
#include <map>

#include <acutads.h>
#include <dbobjptr.h>

#include "ValmoDevKeys.h"
#include "ValmoPortDef.h"
#include "ValmoPropDef.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"

namespace {

// The extended-data codes of the link records: a port's kind, capacity and linked count; a handle; a port name.
const int kShortItem = 1070;
const int kTextItem = 1000;

using HandleMap = std::map<CString, CString>;

// Whether the application is a port entry, named as the port writers name them.
bool isPortApp(const CString& strApp) {
  const int iDigits = strApp.FindOneOf("0123456789");
  if (iDigits < 0) return false;
  CString strPort;
  strPort.Format(CValmoPortDef::kPortNameFormat, std::atoi(strApp.Mid(iDigits)));
  return strPort == strApp;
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

// Translates the handles of one application; each handle is followed by iFollowing items of its record (none in a
// port entry, the port's name and kind in "PortLinkDevices"), which go with it when it is dropped. The number kept.
int translateHandles(resbuf* pHead, const HandleMap& handles, int iFollowing) {
  int iKept = 0;
  for (resbuf* pBefore = pHead; pBefore->rbnext != NULL;) {
    resbuf* pNode = pBefore->rbnext;
    if (pNode->restype != kTextItem) {
      pBefore = pNode;
      continue;
    }
    const CString strCopy = translated(handles, pNode);
    if (strCopy.IsEmpty()) {
      dropAfter(pBefore, iFollowing);
      continue;
    }
    CValmoRbList::SetRbString(pNode, strCopy);
    ++iKept;
    pBefore = pNode;
    for (int i = 0; i < iFollowing && pBefore->rbnext != NULL; ++i) pBefore = pBefore->rbnext;
  }
  return iKept;
}

// A port entry: (1001 . port_i), kind, capacity, linked count, then one handle per linked entity. The count
// becomes the number of handles kept.
void translatePort(resbuf* pHead, const HandleMap& handles) {
  const int iKept = translateHandles(pHead, handles, 0);
  int iShorts = 0;
  for (resbuf* pNode = pHead->rbnext; pNode != NULL; pNode = pNode->rbnext)
    if (pNode->restype == kShortItem && ++iShorts == 3) pNode->resval.rint = short(iKept);
}

// "PortLinkDevices": triples of a linked entity's handle, its port's name and that port's kind.
const int kRecordFollowing = 2;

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
      translateHandles(chain.GetData(), handles, kRecordFollowing);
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
