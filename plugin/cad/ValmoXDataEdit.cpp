// CValmoXData, registration and removal of applications, copying extended data between objects, and the
// command-line tools that remove one application's data and print all of it.
#include "ValmoXData.h"

#include <acestext.h>
#include <adslib.h>
#include <dbapserv.h>
#include <dbsymtb.h>

namespace {

// The first pause comes after this many items, the next ones after every kPauseEvery further items.
const int kFirstPause = 24;
const int kPauseEvery = 23;

// Sets (1001 . app) alone, which removes the app's data.
Acad::ErrorStatus RemoveApp(AcDbObject* pObj, const char* app) {
  // The chain holds the application name and no items behind it. It remains this function's own
  // after setXData, so it is released on success and on failure alike. The object must already be
  // open for write.
  resbuf* pChain = acutNewRb(1001);
  if (!pChain || acutNewString(app, pChain->resval.rstring) != RTNORM) {
    acutRelRb(pChain);
    return Acad::eOutOfMemory;
  }
  const Acad::ErrorStatus es = pObj->setXData(pChain);
  acutRelRb(pChain);
  return es;
}

// With the two constants above, the pauses fall after items 24, 47 and 70: for 47, 47 - 24 = 23
// leaves no remainder. The first test is needed because (1 - 24) % 23 is also 0, which would stop
// the listing after item 1.
bool PauseAfter(int nItem) { return nItem >= kFirstPause && (nItem - kFirstPause) % kPauseEvery == 0; }

void WaitForEnter() {
  char szAnswer[512] = "";
  // The answer is thrown away. With 0 as the first argument a space ends the input just as ENTER
  // does.
  acedGetString(0, "Press <ENTER> to continue...", szAnswer);
}

CString HexOf(const ads_binary& chunk) {
  CString strHex;
  // The length and the pointer are both tested, so a chunk without a buffer gives an empty text.
  // The cast in the loop keeps a byte such as 0xFF at two digits, where a signed char would print
  // as FFFFFFFF; the bytes 0A FF give "0AFF".
  for (int i = 0; i < chunk.clen && chunk.buf; ++i) {
    CString strByte;
    strByte.Format("%02X", static_cast<unsigned char>(chunk.buf[i]));
    strHex += strByte;
  }
  return strHex;
}

void PrintItem(const resbuf* rb) {
  const resval& v = rb->resval;
  const int code = rb->restype;
  // The RT codes are matched by name first. What remains is sorted by rising group code, each
  // branch relying on the ones above having failed, so their order matters: 1004 has to be caught
  // before the text range that encloses it. A code above 1071 prints nothing.
  switch (code) {
    case RTSTR:
      acutPrintf("RTSTR : %s\n", v.rstring ? v.rstring : "");
      return;
    case RT3DPOINT:
      acutPrintf("RT3DPOINT : %0.3f, %0.3f, %0.3f\n", v.rpoint[X], v.rpoint[Y], v.rpoint[Z]);
      return;
    case RTREAL:
      acutPrintf("RTREAL : %0.3f\n", v.rreal);
      return;
    case RTSHORT:
      acutPrintf("RTSHORT : %d\n", v.rint);
      return;
    default:
      break;
  }
  if (code == 1004) {
    // A binary chunk holds bytes, not a terminated text.
    acutPrintf("(%d . \"%s\")\n", code, (LPCSTR)HexOf(v.rbinary));
  } else if (code < 1010) {
    acutPrintf("(%d . \"%s\")\n", code, v.rstring ? v.rstring : "");
  } else if (code <= 1039) {
    acutPrintf("(%d %0.3f %0.3f %0.3f)\n", code, v.rpoint[X], v.rpoint[Y], v.rpoint[Z]);
  } else if (code <= 1059) {
    acutPrintf("(%d . %0.3f)\n", code, v.rreal);
  } else if (code <= 1070) {
    acutPrintf("(%d . %d)\n", code, v.rint);
  } else if (code == 1071) {
    // The l after %d is a literal letter, so the value 5 prints as "RTLONG : 5l". The cast makes
    // the argument fit %d.
    acutPrintf("RTLONG : %dl\n", static_cast<int>(v.rlong));
  }
}

}  // namespace

Acad::ErrorStatus CValmoXData::RegApp(CString name, AcDbDatabase* pDb) {
  if (!pDb) pDb = acdbHostApplicationServices()->workingDatabase();
  if (!pDb) return Acad::eNoDatabase;
  AcDbRegAppTable* pTable = NULL;
  Acad::ErrorStatus es = pDb->getRegAppTable(pTable, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  // A name that is already registered counts as success, so callers may register before each
  // write.
  if (pTable->has(name)) {
    pTable->close();
    return Acad::eOk;
  }
  AcDbRegAppTableRecord* pRecord = new AcDbRegAppTableRecord;
  es = pRecord->setName(name);
  // Until add succeeds the record belongs to this function and is deleted on failure; afterwards
  // the database owns it and it may only be closed.
  if (es == Acad::eOk) es = pTable->add(pRecord);
  if (es == Acad::eOk)
    pRecord->close();
  else
    delete pRecord;
  pTable->close();
  return es;
}

int CValmoXData::DelXData(AcDbObjectId id, CString app) {
  AcDbObject* pObj = NULL;
  if (acdbOpenObject(pObj, id, AcDb::kForWrite) != Acad::eOk) return 0;
  const Acad::ErrorStatus es = RemoveApp(pObj, CutAppName(app));
  pObj->close();
  return es == Acad::eOk ? 1 : 0;
}

int CValmoXData::DelAllXData(AcDbObjectId id) {
  CStringArray names;
  // The names come from the database's table of registered applications, not from the object.
  // DelXData opens and closes the object once per name, and the first failure ends the run with
  // the earlier names already removed.
  GetAllAppName(names, DatabaseOf(id));
  for (int i = 0; i < names.GetSize(); ++i) {
    if (!DelXData(id, names[i])) return 0;
  }
  return 1;
}

void CValmoXData::delAllXData(AcDbEntity* pEnt) {
  if (!pEnt) return;
  // Upgrading and downgrading keep the caller's pointer alive, where closing and reopening would not.
  const bool bUpgraded = pEnt->upgradeOpen() == Acad::eOk;
  // This chain is a copy of the data of all applications, so removing them from the entity does
  // not disturb the walk. It must outlive the loop, since the names passed to RemoveApp lie in it.
  resbuf* pChain = pEnt->xData(NULL);
  for (const resbuf* rb = pChain; rb; rb = rb->rbnext) {
    if (rb->restype == 1001 && rb->resval.rstring) RemoveApp(pEnt, rb->resval.rstring);
  }
  acutRelRb(pChain);
  if (bUpgraded) pEnt->downgradeOpen();
}

Acad::ErrorStatus CValmoXData::CopyXData(AcDbObjectId from, AcDbObjectId to) {
  AcDbObject* pFrom = NULL;
  Acad::ErrorStatus es = acdbOpenObject(pFrom, from, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObject* pTo = NULL;
  es = acdbOpenObject(pTo, to, AcDb::kForWrite);
  // This also happens when both ids name one object, because an object open for read cannot be
  // opened for write a second time.
  if (es != Acad::eOk) {
    pFrom->close();
    return es;
  }
  CStringArray names;
  GetAllAppName(names, pFrom->database());
  for (int i = 0; i < names.GetSize(); ++i) {
    // setXData refuses an application that the target's database does not know, so the name is
    // registered there first; a name that cannot be registered is skipped. Data that the target
    // holds for applications missing from the source stays, as setXData replaces only the
    // applications named in the chain.
    if (RegApp(names[i], pTo->database()) != Acad::eOk) continue;
    resbuf* pChain = pFrom->xData(names[i]);
    if (pChain) pTo->setXData(pChain);
    acutRelRb(pChain);
  }
  pTo->close();
  pFrom->close();
  return Acad::eOk;
}

void CValmoXData::RemoveSpecialXdata() {
  ads_name ent;
  ads_point pt;
  if (acedEntSel("\n请选择实体: ", ent, pt) != RTNORM) return;
  char szApp[512] = "";
  do {
    // The flags hold for one input call only and are set again on each pass. An empty answer
    // repeats the question, while a cancel leaves before any object is opened.
    acedInitGet(RSG_NONULL, NULL);
    if (acedGetString(0, "\n请输入扩展数据的注册应用名:", szApp) != RTNORM) return;
  } while (!szApp[0]);
  AcDbObjectId id;
  AcDbObject* pObj = NULL;
  Acad::ErrorStatus es = acdbGetObjectId(id, ent);
  if (es == Acad::eOk) es = acdbOpenObject(pObj, id, AcDb::kForWrite);
  if (es != Acad::eOk) {
    acutPrintf("\nError open entity: %s", acadErrorStatusText(es));
    return;
  }
  const CString strApp = CutAppName(szApp);
  // The old data is fetched only to learn whether there is any; without it the object is left
  // unmodified.
  resbuf* pOld = pObj->xData(strApp);
  if (pOld) RemoveApp(pObj, strApp);
  acutRelRb(pOld);
  pObj->close();
}

void CValmoXData::outPutAllXdata(AcDbEntity* pEnt) {
  if (!pEnt) return;
  resbuf* pChain = pEnt->xData(NULL);
  int nItem = 0;
  for (const resbuf* rb = pChain; rb; rb = rb->rbnext) {
    PrintItem(rb);
    // The second test drops a pause behind the last item: a chain of exactly 24 items prints
    // without stopping.
    if (PauseAfter(++nItem) && rb->rbnext) WaitForEnter();
  }
  acutRelRb(pChain);
}
