// Entity lists of the list interface: acdbEntGet/EntGetX/EntMod/EntDel/EntLast/EntNext, handles and applications.
#include <cstring>

#include "acedads.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "memfilers.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "rbvalue.h"

namespace {

// Turns database objects into resbuf lists, applies such lists back to them, and finds entities by
// position or handle. An entity name carries the old-style object id in its first slot; peekName
// resolves it, giving null for an empty name. entityList serves both acdbEntGet and acdbEntGetX,
// and acdbEntMod takes the same form back. acdbEntLast and acdbEntNext walk the model space of the
// working database, passing over erased entities.
AcDbObject* peekName(const ads_name ent) {
  if (ent == nullptr || ent[0] == 0) return nullptr;
  AcDbObjectId id;
  id.setFromOldId(ent[0]);
  return pfPeek<AcDbObject>(id);
}

// Climbs to the nearest class that has a DXF name; if none has one, the object's own class name is
// used.
const char* dxfNameOf(const AcDbObject* obj) {
  const AcRxClass* cls = obj->isA();
  for (; cls != nullptr; cls = cls->myParent())
    if (cls->dxfName() != nullptr) return cls->dxfName();
  return obj->isA()->name();
}

// "*" accepts every application, while a null list accepts none, so acdbEntGetX without
// applications yields no extended data.
bool wantsApp(const resbuf* apps, const char* app) {
  for (const resbuf* rb = apps; rb != nullptr; rb = rb->rbnext)
    if (rb->restype == RTSTR && rb->resval.rstring != nullptr &&
        (std::strcmp(rb->resval.rstring, "*") == 0 || pfSameName(rb->resval.rstring, app)))
      return true;
  return false;
}

// (-1 . name) (0 . type) and the object's fields, then the extended data of the wanted applications.
resbuf* entityList(const ads_name ent, const resbuf* apps, bool withXData) {
  AcDbObject* obj = peekName(ent);
  if (obj == nullptr || !obj->objectId().isValid()) return nullptr;
  PfResbufDxfFiler filer;
  resbuf* head = pfNewNameRb(-1, ent[0], 0);
  resbuf* type = pfNewStringRb(0, dxfNameOf(obj));
  head->rbnext = type;
  obj->dxfOutFields(&filer);
  resbuf* fields = filer.takeChain();
  resbuf* tail = fields != nullptr ? pfAppendRb(head, type, fields) : type;
  if (!withXData) return head;
  // Only the wanted applications' groups are copied, in the order the object holds them.
  resbuf* kept = nullptr;
  resbuf* keptTail = nullptr;
  for (const resbuf* group = PfDbAccess::xDataChain(obj); group != nullptr;) {
    // A group runs from its application name up to the next one. With applications A and B and two
    // values after A, the first pass spans three items and the next starts at B.
    const resbuf* end = group->rbnext;
    while (end != nullptr && end->restype != AcDb::kDxfRegAppName) end = end->rbnext;
    if (group->restype == AcDb::kDxfRegAppName && wantsApp(apps, group->resval.rstring)) {
      resbuf* copy = pfCopyRbRange(group, end);
      if (copy != nullptr) keptTail = pfAppendRb(kept, keptTail, copy);
    }
    group = end;
  }
  // The -3 item heads the extended data and is added only when a group was kept.
  if (kept != nullptr) {
    tail = pfAppendRb(head, tail, acutNewRb(-3));
    pfAppendRb(head, tail, kept);
  }
  return head;
}

}  // namespace

resbuf* acdbEntGet(const ads_name ent) { return entityList(ent, nullptr, false); }

resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps) { return entityList(ent, apps, true); }

// The -1 item names the object to open and is found wherever it stands in the list. The object is
// closed before the outcome of dxfIn is tested, so a failed change does not leave it open.
int acdbEntMod(const resbuf* ent) {
  const resbuf* nameItem = ent;
  while (nameItem != nullptr && nameItem->restype != -1) nameItem = nameItem->rbnext;
  if (nameItem == nullptr) return RTERROR;
  AcDbObjectId id;
  id.setFromOldId(nameItem->resval.rlname[0]);
  AcDbObject* obj = nullptr;
  if (pfLiveStub(id) == nullptr || acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  // The fields follow the name and type items; the type cannot change.
  const resbuf* fields = ent;
  while (fields != nullptr && (fields->restype == -1 || fields->restype == 0)) fields = fields->rbnext;
  PfResbufDxfFiler filer(fields);
  const Acad::ErrorStatus es = obj->dxfIn(&filer);
  obj->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

// Works as a toggle: a live entity is erased, an erased one brought back. The open call therefore
// passes true, which admits erased objects.
int acdbEntDel(const ads_name ent) {
  AcDbObject* peeked = peekName(ent);
  if (peeked == nullptr || AcDbEntity::cast(peeked) == nullptr) return RTERROR;
  AcDbObject* obj = nullptr;
  const bool erased = peeked->isErased();
  if (acdbOpenObject(obj, peeked->objectId(), AcDb::kForWrite, true) != Acad::eOk) return RTERROR;
  const Acad::ErrorStatus es = obj->erase(!erased);
  obj->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

namespace {

// Points at the record's own vector, not a copy, so do not hold it across changes to model space.
const std::vector<AcDbObjectId>* modelSpace() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* space = db != nullptr ? pfPeek<AcDbBlockTableRecord>(PfDbAccess::modelSpaceId(db)) : nullptr;
  return space != nullptr ? &PfDbAccess::entities(space) : nullptr;
}

}  // namespace

int acdbEntLast(ads_name result) {
  const std::vector<AcDbObjectId>* entities = modelSpace();
  if (entities == nullptr) return RTERROR;
  for (auto it = entities->rbegin(); it != entities->rend(); ++it)
    if (!it->isErased()) {
      result[0] = it->asOldId();
      result[1] = 0;
      return RTNORM;
    }
  return RTERROR;
}

// A null or zero name starts at the first entity. passed is updated after the test, so ent itself
// is not returned: with A, erased B and C, starting from A gives C. A name outside model space
// ends in RTERROR.
int acdbEntNext(const ads_name ent, ads_name result) {
  const std::vector<AcDbObjectId>* entities = modelSpace();
  if (entities == nullptr) return RTERROR;
  bool passed = ent == nullptr || ent[0] == 0;
  for (const AcDbObjectId& id : *entities) {
    if (passed && !id.isErased()) {
      result[0] = id.asOldId();
      result[1] = 0;
      return RTNORM;
    }
    passed = passed || id.asOldId() == ent[0];
  }
  return RTERROR;
}

int acdbHandEnt(const char* handle, ads_name entres) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const AcDbHandle value(handle);
  AcDbObjectId id;
  // Passing false keeps the lookup from creating an id for an unknown handle.
  if (db == nullptr || value.isNull() || db->getAcDbObjectId(id, false, value) != Acad::eOk) return RTERROR;
  entres[0] = id.asOldId();
  entres[1] = 0;
  return RTNORM;
}

int acdbRegApp(const char* appname) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbRegAppTable* table = nullptr;
  if (db == nullptr || appname == nullptr || db->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  if (table->has(appname)) {
    table->close();
    return RTERROR;
  }
  auto* record = new AcDbRegAppTableRecord;
  Acad::ErrorStatus es = record->setName(appname);
  // The record is handed over only when add succeeds, so it is closed then and deleted otherwise.
  if (es == Acad::eOk) es = table->add(record);
  if (es == Acad::eOk)
    record->close();
  else
    delete record;
  table->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}
