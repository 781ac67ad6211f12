// CValmoXData, writers: key/value applications, positional lists under one application, and the entity-list
// writer that takes the document's lock itself.
#include "ValmoXData.h"

#include <acdocman.h>
#include <adslib.h>
#include <dbapserv.h>
#include <dbsymtb.h>
#include <mbstring.h>
#include <cstring>
#include "ValmoLockDoc.h"
#include "ValmoRbList.h"

namespace {

// The longest application name the system writes, and the longest 1000 text the host keeps.
const int kMaxAppNameBytes = 31;
// Counted in bytes without the terminator: 255 passes, 256 is refused.
const size_t kMaxXDataText = 255;

// A null text is stored as an empty string. When the string cannot be allocated the node is
// released too, so callers get a complete node or null.
resbuf* NewTextRb(int code, const char* text) {
  resbuf* rb = acutNewRb(code);
  if (rb && acutNewString(text ? text : "", rb->resval.rstring) != RTNORM) {
    acutRelRb(rb);
    return NULL;
  }
  return rb;
}

resbuf* NewRealRb(double value) {
  resbuf* rb = acutNewRb(1040);
  if (rb) rb->resval.rreal = value;
  return rb;
}

// Sets the chain as the object's extended data and releases it.
Acad::ErrorStatus SetChainOn(AcDbObjectId id, resbuf* pChain) {
  // Callers pass null when a node could not be made, so a failed allocation anywhere in the
  // building of the chain surfaces here as eOutOfMemory.
  if (!pChain) return Acad::eOutOfMemory;
  AcDbObject* pObj = NULL;
  Acad::ErrorStatus es = acdbOpenObject(pObj, id, AcDb::kForWrite);
  if (es == Acad::eOk) {
    es = pObj->setXData(pChain);
    pObj->close();
  }
  // Released whether or not the object opened, because setXData leaves the chain with its caller.
  acutRelRb(pChain);
  return es;
}

resbuf* LastOf(resbuf* pChain) {
  while (pChain && pChain->rbnext) pChain = pChain->rbnext;
  return pChain;
}

}  // namespace

CValmoXData::CValmoXData() {}

CValmoXData::~CValmoXData() {}

// Works in bytes but keeps double-byte characters whole. Forty single-byte characters are cut to
// 31 bytes; sixteen double-byte ones (32 bytes) are cut to 30, since the sixteenth would end at
// byte 32.
CString CValmoXData::CutAppName(const char* app) {
  if (!app) return CString();
  // A name that fits keeps all its characters; only a longer one is walked character by character.
  const size_t nLength = strlen(app);
  if (nLength <= static_cast<size_t>(kMaxAppNameBytes)) return CString(app, static_cast<int>(nLength));
  const unsigned char* psz = reinterpret_cast<const unsigned char*>(app);
  int nKeep = 0;
  while (psz[nKeep]) {
    const int nChar = (_ismbblead(psz[nKeep]) && psz[nKeep + 1]) ? 2 : 1;
    if (nKeep + nChar > kMaxAppNameBytes) break;
    nKeep += nChar;
  }
  return CString(app, nKeep);
}

bool CValmoXData::HasLongText(const resbuf* pChain) {
  for (const resbuf* rb = pChain; rb; rb = rb->rbnext) {
    if (rb->restype == 1000 && rb->resval.rstring && strlen(rb->resval.rstring) > kMaxXDataText) return true;
  }
  return false;
}

AcDbDatabase* CValmoXData::DatabaseOf(const AcDbObjectId& id) {
  AcDbDatabase* pDb = id.isNull() ? NULL : id.database();
  return pDb ? pDb : acdbHostApplicationServices()->workingDatabase();
}

// Takes over the chain even on failure, so callers must not release it after a null result. A null
// chain is accepted and gives the application node alone.
resbuf* CValmoXData::AppNode(const char* app, resbuf* pChain) {
  resbuf* pApp = NewTextRb(1001, app);
  if (!pApp) {
    acutRelRb(pChain);
    return NULL;
  }
  pApp->rbnext = pChain;
  return pApp;
}

// --- Key/value layout ---

Acad::ErrorStatus CValmoXData::SetXData(AcDbObjectId id, const char* key, const char* value) {
  if (id.isNull()) return Acad::eNullObjectId;
  // Tested before RegApp, so a refused text does not leave a newly registered name behind.
  if (value && strlen(value) > kMaxXDataText) return Acad::eStringTooLong;
  // Cut once and used for both registration and the chain, so the two names match.
  const CString strKey = CutAppName(key);
  const Acad::ErrorStatus es = RegApp(strKey, DatabaseOf(id));
  if (es != Acad::eOk) return es;
  resbuf* pValue = NewTextRb(1000, value);
  // AppNode is skipped when the value node is missing: it would return a bare 1001 node, and
  // setting that removes the application's data instead of reporting the failure.
  return SetChainOn(id, pValue ? AppNode(strKey, pValue) : NULL);
}

Acad::ErrorStatus CValmoXData::SetXData(AcDbObjectId id, const char* key, double value) {
  if (id.isNull()) return Acad::eNullObjectId;
  const CString strKey = CutAppName(key);
  const Acad::ErrorStatus es = RegApp(strKey, DatabaseOf(id));
  if (es != Acad::eOk) return es;
  resbuf* pValue = NewRealRb(value);
  return SetChainOn(id, pValue ? AppNode(strKey, pValue) : NULL);
}

// The status for each object is dropped, so one that fails does not stop the rest.
void CValmoXData::SetXData(AcDbObjectIdArray ids, const char* key, const char* value) {
  for (int i = 0; i < ids.length(); ++i) SetXData(ids[i], key, value);
}

void CValmoXData::SetXData(AcDbObjectIdArray ids, const char* key, double value) {
  for (int i = 0; i < ids.length(); ++i) SetXData(ids[i], key, value);
}

int CValmoXData::SetXdata(AcDbObjectId id, CString app, CString value) {
  RegApp(CutAppName(app), DatabaseOf(id));
  resbuf* pItem = NewTextRb(1000, value);
  if (!pItem) return 0;
  return SetXdata(id, app, pItem, 1);
}

// Opens the object once and sets one application at a time. setXData replaces only the
// applications named in the chain, so data under other names is kept.
void CValmoXData::AddXData(AcDbObjectId id, CStringArray& apps, CStringArray& values) {
  if (values.GetSize() < apps.GetSize()) return;
  AcDbObject* pObj = NULL;
  if (acdbOpenObject(pObj, id, AcDb::kForWrite) != Acad::eOk) return;
  for (int i = 0; i < apps.GetSize(); ++i) {
    // Only this pair is skipped; its application keeps the data it had.
    if (values[i].GetLength() > static_cast<int>(kMaxXDataText)) continue;
    const CString strApp = CutAppName(apps[i]);
    // Data found under the name shows that it is already registered, so RegApp is needed only when
    // there is none.
    resbuf* pOld = pObj->xData(strApp);
    if (pOld)
      acutRelRb(pOld);
    else
      RegApp(strApp, DatabaseOf(id));
    resbuf* pValue = NewTextRb(1000, values[i]);
    resbuf* pChain = pValue ? AppNode(strApp, pValue) : NULL;
    if (pChain) pObj->setXData(pChain);
    acutRelRb(pChain);
  }
  pObj->close();
}

// --- Positional layout ---

int CValmoXData::SetXdata(AcDbObject* pObj, char* app, resbuf* pList, int replace) {
  // The list is owned from the call on, so it is released on refusal as well.
  if (!pObj || !app || HasLongText(pList)) {
    acutRelRb(pList);
    return 0;
  }
  const CString strApp = CutAppName(app);
  resbuf* pOld = pObj->xData(strApp);
  resbuf* pChain = NULL;
  // Appending needs existing items to extend; with none, replace 0 takes the other branch and
  // builds a new chain.
  if (pOld && replace == 0) {
    LastOf(pOld)->rbnext = pList;
    pChain = pOld;
  } else {
    acutRelRb(pOld);
    if (!pOld) RegApp(strApp, pObj->database());
    resbuf* pStart = acutNewRb(-3);
    pChain = pStart ? AppNode(strApp, pList) : NULL;
    if (!pChain) {
      acutRelRb(pStart);
      // If pStart exists, AppNode was called and has already released the list. Only when pStart
      // is null was it never handed over, so it is released here.
      if (!pStart) acutRelRb(pList);
      return 0;
    }
    pStart->rbnext = pChain;
    pChain = pStart;
  }
  const Acad::ErrorStatus es = pObj->setXData(pChain);
  acutRelRb(pChain);
  return es == Acad::eOk ? 1 : 0;
}

int CValmoXData::SetXdata(AcDbObjectId id, char* app, resbuf* pList, int replace) {
  AcDbObject* pObj = NULL;
  // The object overload that would take over the list is not reached, so it is released here to
  // keep the same ownership rule.
  if (acdbOpenObject(pObj, id, AcDb::kForWrite) != Acad::eOk) {
    acutRelRb(pList);
    return 0;
  }
  const int iResult = SetXdata(pObj, app, pList, replace);
  pObj->close();
  return iResult;
}

// app is this method's own copy, so passing its buffer on does not expose the caller's string.
int CValmoXData::SetXdata(AcDbObjectId id, CString app, resbuf* pList, int replace) {
  return SetXdata(id, app.GetBuffer(), pList, replace);
}

int CValmoXData::SetXdata(AcDbObject* pObj, CString app, resbuf* pList, int replace) {
  return SetXdata(pObj, app.GetBuffer(), pList, replace);
}

// Reads the entity list, adds the application and items at its end and writes it back with
// acdbEntMod. The caller's items are linked in only for that call.
int CValmoXData::AddXData(AcDbObjectId& id, const char* app, resbuf* pItems) {
  if (!app || !app[0]) return RTNONE;
  if (HasLongText(pItems)) return RTERROR;
  const CString strApp = CutAppName(app);
  if (!acDocManager->document(acdbHostApplicationServices()->workingDatabase())) return RTERROR;
  CValmoLockDoc lock;
  acdbRegApp(strApp);
  ads_name ent;
  resbuf* pList = acdbGetAdsName(ent, id) == Acad::eOk ? acdbEntGet(ent) : NULL;
  int iResult = RTERROR;
  if (pList) {
    resbuf* pTail = LastOf(pList);
    bool bHasStart = false;
    for (const resbuf* rb = pList; rb; rb = rb->rbnext) bHasStart = bHasStart || rb->restype == -3;
    // The application node must follow a -3 marker, so one is added when the list has none. If it
    // cannot be made, pTail becomes null and the result stays RTERROR.
    if (!bHasStart) pTail = pTail->rbnext = acutNewRb(-3);
    resbuf* pApp = pTail ? NewTextRb(1001, strApp) : NULL;
    if (pApp) {
      pTail->rbnext = pApp;
      pApp->rbnext = pItems;
      iResult = acdbEntMod(pList);
      pApp->rbnext = NULL;  // the items stay the caller's
    }
    acutRelRb(pList);
  }
  return iResult;
}

int CValmoXData::AddXData(AcDbObjectId& id, const char* app, const CValmoRbList* pList) {
  return AddXData(id, app, pList ? pList->GetData() : NULL);
}

// Returns the ErrorStatus as a number, so success is 0 here, unlike the RTNORM of the other
// AddXData overloads and the 1 of SetXdata.
int CValmoXData::AddXData(AcDbObjectId& id, const CValmoRbList* pList) {
  // The list keeps its own chain; the writer releases what it is given.
  return SetXData(id, pList ? CValmoRbList::CopyRbList(pList->GetData()) : NULL);
}

Acad::ErrorStatus CValmoXData::SetXData(AcDbObjectId id, resbuf* pChain) {
  // Steps over a leading -3 to reach the application node, while pChain still points at the head
  // for releasing and setting.
  resbuf* pApp = (pChain && pChain->restype == -3) ? pChain->rbnext : pChain;
  if (id.isNull() || !pApp || pApp->restype != 1001 || !pApp->resval.rstring || HasLongText(pChain)) {
    acutRelRb(pChain);
    return Acad::eNullObjectId;
  }
  // The shortened name is written back into the node so that the chain carries the same name that
  // is registered next.
  CValmoRbList::SetRbString(pApp, CutAppName(pApp->resval.rstring));
  const Acad::ErrorStatus es = RegApp(pApp->resval.rstring ? pApp->resval.rstring : "", DatabaseOf(id));
  if (es != Acad::eOk) {
    acutRelRb(pChain);
    return es;
  }
  return SetChainOn(id, pChain);
}
