// CValmoXData, readers: items by position, key/value texts and reals, item chains, application names, and the
// search for entities by key/value texts and classes.
#include "ValmoXData.h"

#include <adslib.h>
#include <dbapserv.h>
#include <dbsymtb.h>
#include <rxregsvc.h>
#include <cstring>

namespace {

// The app's extended data on the object of id, (1001 . app) first; null when there is none.
resbuf* XDataOf(const AcDbObjectId& id, const char* app) {
  // The object is closed again before the return, and the chain passes to the caller, who releases
  // it with acutRelRb. A null app asks for the data of all applications in one chain.
  AcDbObject* pObj = NULL;
  if (acdbOpenObject(pObj, id, AcDb::kForRead) != Acad::eOk) return NULL;
  resbuf* pChain = pObj->xData(app);
  pObj->close();
  return pChain;
}

const resbuf* ItemAt(const resbuf* pChain, int pos) {
  // Position 0 is the (1001 . app) node and position 1 the first item behind it. A position past
  // the end runs into the null link and gives null, as does a negative one.
  for (int i = 0; pChain && i < pos; ++i) pChain = pChain->rbnext;
  return pos >= 0 ? pChain : NULL;
}

CString ItemOneText(const resbuf* pChain) {
  const resbuf* rb = ItemAt(pChain, 1);
  // Only a text in the first place counts. A missing item, another type and a stored empty text
  // all come back as an empty string, so callers cannot tell them apart. The returned string is a
  // copy that outlives the chain.
  if (!rb || (rb->restype != 1000 && rb->restype != RTSTR) || !rb->resval.rstring) return CString();
  return CString(rb->resval.rstring);
}

// Every entity of the database's model space, in drawing order.
AcDbObjectIdArray ModelSpaceIds(AcDbDatabase* pDb) {
  AcDbObjectIdArray ids;
  AcDbBlockTable* pTable = NULL;
  // A null database gives an empty list here; the working database is not used in its place.
  if (!pDb || pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecord* pSpace = NULL;
  const Acad::ErrorStatus es = pTable->getAt(ACDB_MODEL_SPACE, pSpace, AcDb::kForRead);
  // The table is needed only to open the model space and is closed on both outcomes before the
  // result is tested.
  pTable->close();
  if (es != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* pIter = NULL;
  if (pSpace->newIterator(pIter) == Acad::eOk) {
    for (; !pIter->done(); pIter->step()) {
      AcDbObjectId id;
      if (pIter->getEntityId(id) == Acad::eOk) ids.append(id);
    }
    // The iterator belongs to the caller of newIterator and goes before its block table record is
    // closed.
    delete pIter;
  }
  pSpace->close();
  return ids;
}

// No class named (an empty name names none, as the one-name forms pass it) makes no test.
bool IsOfClass(const AcDbEntity* pEnt, const CStringArray& classNames) {
  bool bNamed = false;
  for (int i = 0; i < classNames.GetSize(); ++i) {
    if (classNames[i].IsEmpty()) continue;
    // Set before the lookup, so a name that the class dictionary does not know still counts as a
    // test and turns the entity away.
    bNamed = true;
    AcRxObject* pFound = acrxClassDictionary->at(classNames[i]);
    // The dictionary can hold objects that are not classes, hence the check before the cast. One
    // matching name is enough, and a derived class matches too: AcDbCurve accepts an AcDbLine.
    if (pFound && pFound->isKindOf(AcRxClass::desc()) && pEnt->isKindOf(static_cast<AcRxClass*>(pFound))) return true;
  }
  return !bNamed;
}

bool HasKeyValues(AcDbEntity* pEnt, const CStringArray& keys, const CStringArray& values) {
  for (int n = 0; n < keys.GetSize(); ++n) {
    if (keys[n].IsEmpty()) continue;
    const CString strText = CValmoXData::GetXData(pEnt, keys[n]);
    // All keys must hold, unlike the class names, where one suffices. An empty value asks only for
    // some text under the key: keys A and B with the values "" and "7" need any text under A and
    // exactly "7" under B. The comparison respects case. The values must be as many as the keys,
    // which GetEntIds checks.
    if (strText.IsEmpty() || (!values[n].IsEmpty() && strText != values[n])) return false;
  }
  return true;
}

void OneElement(CStringArray& ary, const CString& str) {
  ary.RemoveAll();
  ary.Add(str);
}

}  // namespace

int CValmoXData::GetXdataByPos(const AcDbObjectId& id, char* app, char* out, int pos, int nSize) {
  // Position 0 is refused because it is the application name, not an item.
  if (!app || !out || nSize <= 0 || pos <= 0) return 0;
  resbuf* pChain = XDataOf(id, CutAppName(app));
  const resbuf* rb = ItemAt(pChain, pos);
  int iResult = 0;
  // The strict comparison leaves room for the terminator: a size of 256 takes up to 255
  // characters. A longer text is not cut but gives 0 and leaves the buffer as it was.
  if (rb && rb->restype == 1000 && rb->resval.rstring && strlen(rb->resval.rstring) < static_cast<size_t>(nSize)) {
    strcpy(out, rb->resval.rstring);
    iResult = 1;
  }
  acutRelRb(pChain);
  return iResult;
}

int CValmoXData::GetXdataByPos(const AcDbObjectId& id, CString app, CString& out, int pos) {
  char szText[256] = "";
  if (!GetXdataByPos(id, app.GetBuffer(), szText, pos, sizeof(szText))) return 0;
  out = szText;
  return 1;
}

CString CValmoXData::GetXData(AcDbObjectId id, const char* key) {
  resbuf* pChain = XDataOf(id, CutAppName(key));
  const CString strText = ItemOneText(pChain);
  acutRelRb(pChain);
  return strText;
}

CString CValmoXData::GetXData(AcDbEntity* pEnt, const char* key) {
  if (!pEnt || !AcDbEntity::cast(pEnt)) return CString();
  // The entity is already open, so its data is read directly. HasKeyValues uses this form while
  // GetEntIds holds the entity open.
  resbuf* pChain = pEnt->xData(CutAppName(key));
  const CString strText = ItemOneText(pChain);
  acutRelRb(pChain);
  return strText;
}

int CValmoXData::GetXData(double& out, AcDbObjectId id, const char* key) {
  resbuf* pChain = XDataOf(id, CutAppName(key));
  const resbuf* rb = ItemAt(pChain, 1);
  // Only a real (1040) in the first place is accepted; otherwise the caller's value stays
  // unchanged.
  const int iResult = (rb && rb->restype == 1040) ? 1 : 0;
  if (iResult) out = rb->resval.rreal;
  acutRelRb(pChain);
  return iResult;
}

resbuf* CValmoXData::GetXDataRb(AcDbObjectId& id, const char* app) {
  if (id.isNull() || !app || !app[0]) return NULL;
  resbuf* pChain = XDataOf(id, CutAppName(app));
  if (!pChain) return NULL;
  resbuf* pItems = pChain->rbnext;
  // The head is cut off before the release, so that only the (1001 . app) node is freed. The items
  // behind it go to the caller, who must release them. Null can also mean an application name
  // without items.
  pChain->rbnext = NULL;
  acutRelRb(pChain);
  return pItems;
}

int CValmoXData::GetXDataAppName(AcDbObjectId id, CStringArray& names) {
  // The list is emptied first, while GetAllAppName adds to what the caller passes in.
  names.RemoveAll();
  resbuf* pChain = XDataOf(id, NULL);
  for (const resbuf* rb = pChain; rb; rb = rb->rbnext) {
    if (rb->restype == 1001 && rb->resval.rstring) names.Add(rb->resval.rstring);
  }
  acutRelRb(pChain);
  // An object that cannot be opened gives the same result as one without extended data.
  return names.GetSize() > 0 ? RTNORM : RTERROR;
}

Acad::ErrorStatus CValmoXData::GetAllAppName(CStringArray& names, AcDbDatabase* pDb) {
  if (!pDb) pDb = acdbHostApplicationServices()->workingDatabase();
  if (!pDb) return Acad::eNoDatabase;
  AcDbRegAppTable* pTable = NULL;
  Acad::ErrorStatus es = pDb->getRegAppTable(pTable, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbRegAppTableIterator* pIter = NULL;
  es = pTable->newIterator(pIter);
  // The status is tested before the iterator is touched, so a failed newIterator skips the loop. A
  // record that cannot be opened ends it, keeping the names gathered so far.
  for (; es == Acad::eOk && !pIter->done(); pIter->step()) {
    AcDbRegAppTableRecord* pRecord = NULL;
    es = pIter->getRecord(pRecord, AcDb::kForRead);
    if (es != Acad::eOk) break;
    const char* pszName = NULL;
    // The text behind the pointer belongs to the record, so it is copied into the list before the
    // record is closed.
    if (pRecord->getName(pszName) == Acad::eOk && pszName) names.Add(pszName);
    pRecord->close();
  }
  delete pIter;
  pTable->close();
  return es;
}

int CValmoXData::GetAllXData(AcDbObjectId id, CStringArray& apps, CStringArray& values) {
  CStringArray names;
  GetAllAppName(names, DatabaseOf(id));
  for (int i = 0; i < names.GetSize(); ++i) {
    const CString strText = GetXData(id, names[i]);
    // Applications whose first item is not a non-empty text are left out. Both lists grow
    // together, so an index names a matching pair, provided they came in with equal length.
    if (strText.IsEmpty()) continue;
    apps.Add(names[i]);
    values.Add(strText);
  }
  return 1;
}

int CValmoXData::GetXData(AcDbObjectId id, CMapStringToString& map) {
  CStringArray apps;
  CStringArray values;
  GetAllXData(id, apps, values);
  // Entries already in the map stay, except that a key found again takes the new text.
  for (int i = 0; i < apps.GetSize(); ++i) map.SetAt(apps[i], values[i]);
  return 1;
}

AcDbObjectIdArray CValmoXData::GetEntIds(AcDbObjectIdArray ids, const CStringArray& keys, const CStringArray& values,
                                         const CStringArray& classNames) {
  AcDbObjectIdArray kept;
  // HasKeyValues reads both lists with one index, so lists of unequal length match nothing.
  if (keys.GetSize() != values.GetSize()) return kept;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* pEnt = NULL;
    if (acdbOpenAcDbEntity(pEnt, ids[i], AcDb::kForRead) != Acad::eOk) continue;
    // The class is tested first, so extended data is read only from entities of a wanted class.
    // The ids kept stay in their incoming order.
    if (IsOfClass(pEnt, classNames) && HasKeyValues(pEnt, keys, values)) kept.append(ids[i]);
    pEnt->close();
  }
  return kept;
}

AcDbObjectIdArray CValmoXData::GetEntIds(const CStringArray& keys, const CStringArray& values,
                                         const CStringArray& classNames, AcDbDatabase* pDb) {
  return GetEntIds(ModelSpaceIds(pDb), keys, values, classNames);
}

AcDbObjectIdArray CValmoXData::GetEntIds(const CStringArray& keys, const CStringArray& values, CString className,
                                         AcDbDatabase* pDb) {
  CStringArray classNames;
  // An empty class name still becomes one element, which IsOfClass passes over, so entities of all
  // classes remain.
  OneElement(classNames, className);
  return GetEntIds(keys, values, classNames, pDb);
}

AcDbObjectIdArray CValmoXData::GetEntIds(CString key, CString value, CString className, AcDbDatabase* pDb) {
  CStringArray keys;
  CStringArray values;
  // An empty key makes no test either: with the key "" and the class AcDbLine, the result is every
  // line of the model space that can be opened.
  OneElement(keys, key);
  OneElement(values, value);
  return GetEntIds(keys, values, className, pDb);
}

AcDbObjectIdArray CValmoXData::GetEntIds(AcDbObjectIdArray ids, CString key, CString value, CString className) {
  CStringArray keys;
  CStringArray values;
  CStringArray classNames;
  OneElement(keys, key);
  OneElement(values, value);
  OneElement(classNames, className);
  return GetEntIds(ids, keys, values, classNames);
}
