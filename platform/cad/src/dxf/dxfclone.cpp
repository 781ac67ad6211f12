// Cloning through the DXF filers: deepCloneObjects, wblockCloneObjects, wblock and insert. Each clone is made and
// attached first (so that every source id has its clone's id), then reads the source's items with ids translated.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "acutads.h"
#include "db/memfilers.h"
#include "db/objecttable.h"
#include "db/rbvalue.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbpolyold.h"
#include "dbsymtb.h"
#include "dxfwrite.h"
#include "pfdbaccess.h"
#include "pfeditoraccess.h"

// Copies objects within a drawing or into another one by having fresh clones read the DXF items of
// their sources. The database methods check their arguments, set up the id mapping and call
// cloneInto, which drives one Cloner: entity and object attach clones and queue their items, then
// finish translates the ids and fills the clones. The mapping holds one pair per source id and is
// the caller's record of what became of each source. Both insert methods run wblockCloneObjects on
// the other drawing, while wblock of a whole drawing goes through DXF text instead.
Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
  for (AcDbIdPair& existing : mPairs)
    if (existing.key() == pair.key()) {
      existing = pair;
      return Acad::eOk;
    }
  mPairs.push_back(pair);
  return Acad::eOk;
}

// The caller sets the key in pair. A hit overwrites the whole pair with the stored one, a miss
// leaves it untouched.
bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  for (const AcDbIdPair& existing : mPairs)
    if (existing.key() == pair.key()) {
      pair = existing;
      return true;
    }
  return false;
}

// Unlike assign, an unknown key is refused and not added.
bool AcDbIdMapping::change(const AcDbIdPair& pair) {
  for (AcDbIdPair& existing : mPairs)
    if (existing.key() == pair.key()) {
      existing = pair;
      return true;
    }
  return false;
}

bool AcDbIdMapping::del(AcDbObjectId key) {
  auto it = std::find_if(mPairs.begin(), mPairs.end(), [&](const AcDbIdPair& p) { return p.key() == key; });
  if (it == mPairs.end()) return false;
  mPairs.erase(it);
  return true;
}

// db is set in either case, so it is null when eNoDatabase comes back.
Acad::ErrorStatus AcDbIdMapping::destDb(AcDbDatabase*& db) const {
  db = mDestDb;
  return db != nullptr ? Acad::eOk : Acad::eNoDatabase;
}

Acad::ErrorStatus AcDbIdMapping::setDestDb(AcDbDatabase* db) {
  mDestDb = db;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbIdMapping::origDb(AcDbDatabase*& db) const {
  db = mOrigDb;
  return db != nullptr ? Acad::eOk : Acad::eNoDatabase;
}

// The destination is not part of the context: the cloning methods below set it separately with
// setDestDb.
void AcDbIdMapping::pfSetContext(AcDbDatabase* orig, AcDb::DeepCloneType context, AcDb::DuplicateRecordCloning drc) {
  mOrigDb = orig;
  mContext = context;
  mDrc = drc;
}

Acad::ErrorStatus AcDbIdMappingIter::iterateOn(const AcDbIdMapping& mapping) {
  mPairs = PfDbAccess::pairs(mapping);
  mIndex = 0;
  return Acad::eOk;
}

bool AcDbIdMappingIter::getMap(AcDbIdPair& pair) const {
  if (done()) return false;
  pair = mPairs[mIndex];
  return true;
}

// Tells whether there is a pair to get after the step. At the end the index stays put, so further
// calls keep returning false.
bool AcDbIdMappingIter::next() {
  if (!done()) ++mIndex;
  return !done();
}

namespace {

// Works in two phases: any number of entity and object calls, then one finish. In between, the new
// clones are attached to the destination but have not read their sources' items, and each waits in
// mPending. A source is looked up in mIds before a symbol record or owned object is cloned, so one
// used by many sources is brought over once.
class Cloner {
 public:
  Cloner(AcDbDatabase* dest, AcDbIdMapping& map, AcDb::DuplicateRecordCloning drc)
      : mDest(dest), mMap(map), mDrc(drc) {}
  ~Cloner();

  AcDbObjectId entity(AcDbEntity* src, AcDbBlockTableRecord* owner, bool primary);
  AcDbObjectId object(AcDbObject* src, AcDbDictionary* owner, const char* key, bool primary);
  // Translates the ids of every clone's items and has it read them; the clones are closed.
  Acad::ErrorStatus finish();
  const std::vector<AcDbObjectId>& primaries() const { return mPrimaries; }

 private:
  // The items belong to the Cloner and are freed by its destructor. The clone belongs to the
  // destination database, and finish closes it.
  struct Pending {
    resbuf* items;
    AcDbObject* clone;
  };
  bool crossDatabase(const AcDbObject* src) const { return src->database() != mDest; }
  AcDbObject* made(AcDbObject* src, bool primary);
  void ownedObjects(const resbuf* items, AcDbObject* clone);
  // A clone just added to the destination: mapped from its source, its items pending, its owned objects cloned.
  void recordClone(const AcDbObject* src, AcDbObject* clone, const AcDbObjectId& id, bool primary);
  AcDbObjectId symbolRecord(const AcDbObjectId& srcId);
  void registerApps(const resbuf* items);
  AcDbObjectId mapped(const AcDbObjectId& id) const;

  AcDbDatabase* mDest;
  // The caller's mapping, held by reference, so it must outlive the Cloner.
  AcDbIdMapping& mMap;
  AcDb::DuplicateRecordCloning mDrc;
  std::vector<Pending> mPending;
  // Source id to destination id, both for clones and for symbol records matched to one the
  // destination already had. This is what finish translates by.
  std::map<AcDbStub*, AcDbObjectId> mIds;
  // One slot for each requested clone that could be created, in order; a slot stays null when its
  // clone could not be attached.
  std::vector<AcDbObjectId> mPrimaries;
};

Cloner::~Cloner() {
  for (Pending& p : mPending) acutRelRb(p.items);
}

// The source's items without the persistent reactors (a clone is not watched by the source's reactors).
resbuf* itemsOf(const AcDbObject* src) {
  PfResbufDxfFiler out;
  src->dxfOut(&out);
  resbuf* chain = out.takeChain();
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  bool inReactors = false;
  for (resbuf* rb = chain; rb != nullptr;) {
    // Each node is unlinked before it is freed or appended, because acutRelRb frees everything
    // that follows a node.
    resbuf* following = rb->rbnext;
    rb->rbnext = nullptr;
    const bool control = rb->restype == AcDb::kDxfControlString && rb->resval.rstring != nullptr;
    if (control && std::strcmp(rb->resval.rstring, "{ACAD_REACTORS") == 0) inReactors = true;
    // Taken after the opening test and before the closing one, so both marks go with the group.
    // From 102 {ACAD_REACTORS, 330, 102 }, 102 {ACAD_XDICTIONARY, 360, 102 } the first three items
    // are dropped and the last three stay, and ownedObjects finds the extension dictionary by that
    // 360.
    const bool drop = inReactors;
    if (control && std::strcmp(rb->resval.rstring, "}") == 0) inReactors = false;
    if (drop)
      acutRelRb(rb);
    else
      tail = pfAppendRb(head, tail, rb);
    rb = following;
  }
  return head;
}

// Creates an empty object of the source's class that is in no database yet; the caller must attach
// it or delete it. For a primary clone a null slot is reserved, which recordClone fills through
// back(), so no other primary may be made in between.
AcDbObject* Cloner::made(AcDbObject* src, bool primary) {
  auto* clone = AcDbObject::cast(src->isA()->create());
  if (clone == nullptr) return nullptr;
  PfDbAccess::setDefaultsDatabase(clone, mDest);
  if (primary) mPrimaries.push_back(AcDbObjectId::kNull);
  return clone;
}

// Adds each application named by a 1001 item that the destination lacks, since setXData refuses a
// group whose application is not registered.
void Cloner::registerApps(const resbuf* items) {
  for (const resbuf* rb = items; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype != AcDb::kDxfRegAppName) continue;
    // The table is looked at without opening it first, and opened for write only when a name is
    // really missing.
    auto* apps = pfPeek<AcDbRegAppTable>(mDest->regAppTableId());
    if (apps == nullptr || !PfDbAccess::find(apps, rb->resval.rstring).isNull()) continue;
    AcDbRegAppTable* table = nullptr;
    if (mDest->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk) continue;
    auto* record = new AcDbRegAppTableRecord;
    record->setName(rb->resval.rstring);
    // Once added, the record belongs to the table and is only closed; a refused one is still ours
    // to delete.
    if (table->add(record) == Acad::eOk)
      record->close();
    else
      delete record;
    table->close();
  }
}

// Gives the destination's counterpart of a layer, linetype, block or text style, cloning it when
// there is none of that name. A record already in the destination, or an id that leads to no
// record, comes back as it is without entering the mapping.
AcDbObjectId Cloner::symbolRecord(const AcDbObjectId& srcId) {
  auto* src = pfPeek<AcDbSymbolTableRecord>(srcId);
  if (src == nullptr || !crossDatabase(src)) return srcId;
  if (auto it = mIds.find(srcId); it != mIds.end()) return it->second;
  auto* srcTable = pfPeek<AcDbSymbolTable>(src->ownerId());
  AcDbObjectId destTableId;
  if (AcDbLayerTableRecord::cast(src))
    destTableId = mDest->layerTableId();
  else if (AcDbLinetypeTableRecord::cast(src))
    destTableId = mDest->linetypeTableId();
  else if (AcDbBlockTableRecord::cast(src))
    destTableId = mDest->blockTableId();
  else if (AcDbTextStyleTableRecord::cast(src))
    destTableId = mDest->textStyleTableId();
  auto* destTable = pfPeek<AcDbSymbolTable>(destTableId);
  if (srcTable == nullptr || destTable == nullptr) return AcDbObjectId::kNull;
  const AcDbObjectId existing = PfDbAccess::find(destTable, PfDbAccess::name(src).c_str());
  const bool isBlock = AcDbBlockTableRecord::cast(src) != nullptr;
  // A record of the same name wins over the source's: with kDrcIgnore, entities on a source layer
  // WALLS end up on the destination's own WALLS. Only kDrcReplace goes on to overwrite it, and
  // even then a block definition is kept. The pair is marked as not cloned.
  if (!existing.isNull() && (mDrc != AcDb::kDrcReplace || isBlock)) {
    mIds[srcId] = existing;
    mMap.assign(AcDbIdPair(srcId, existing, false));
    return existing;
  }
  if (!existing.isNull()) {
    // kDrcReplace: the existing record takes the source's fields.
    AcDbObject* record = nullptr;
    if (acdbOpenObject(record, existing, AcDb::kForWrite) != Acad::eOk) return existing;
    mIds[srcId] = existing;
    mMap.assign(AcDbIdPair(srcId, existing, true));
    mPending.push_back({itemsOf(src), record});
    return existing;
  }
  auto* record = AcDbSymbolTableRecord::cast(made(src, false));
  AcDbSymbolTable* table = nullptr;
  if (record == nullptr || acdbOpenObject(table, destTableId, AcDb::kForWrite) != Acad::eOk) {
    delete record;
    return AcDbObjectId::kNull;
  }
  // The name is set before the record is added, because the table files it by name.
  record->setName(PfDbAccess::name(src).c_str());
  AcDbObjectId id;
  const Acad::ErrorStatus es = table->add(id, record);
  table->close();
  if (es != Acad::eOk) {
    delete record;
    return AcDbObjectId::kNull;
  }
  // Noted before the linetype and the block's entities are followed, so a reference that leads
  // back to this record finds it here and does not clone it again.
  mIds[srcId] = id;
  mMap.assign(AcDbIdPair(srcId, id, true));
  resbuf* items = itemsOf(src);
  mPending.push_back({items, record});
  if (auto* layer = AcDbLayerTableRecord::cast(src)) symbolRecord(layer->linetypeObjectId());
  if (auto* block = AcDbBlockTableRecord::cast(src)) {
    auto* destBlock = AcDbBlockTableRecord::cast(record);
    destBlock->setOrigin(block->origin());
    // These clones are not primary: nobody asked for them by id, they come along with their block.
    for (const AcDbObjectId& entId : PfDbAccess::entities(block))
      if (auto* ent = pfPeek<AcDbEntity>(entId); ent != nullptr && !entId.isErased()) entity(ent, destBlock, false);
  }
  return id;
}

// Objects a clone owns (its extension dictionary, a dictionary's entries) are cloned with it.
void Cloner::ownedObjects(const resbuf* items, AcDbObject* clone) {
  auto* dictionary = AcDbDictionary::cast(clone);
  const char* key = nullptr;
  for (const resbuf* rb = items; rb != nullptr; rb = rb->rbnext) {
    // A dictionary lists each entry as its key (3) followed by the id, so the key is kept for the
    // ownership item that comes next.
    if (rb->restype == 3 && dictionary != nullptr) key = rb->resval.rstring;
    const bool owned =
        rb->restype == AcDb::kDxfHardOwnershipId || (rb->restype == AcDb::kDxfSoftOwnershipId && dictionary != nullptr);
    if (!owned) continue;
    AcDbObjectId id;
    // The items still hold source ids at this point, as only finish translates them.
    id.setFromOldId(rb->resval.rlname[0]);
    auto* src = pfPeek<AcDbObject>(id);
    // An object already cloned is skipped, which also ends the recursion when ownership leads back
    // to it.
    if (src == nullptr || mIds.count(id) != 0) continue;
    if (dictionary != nullptr && key != nullptr && rb->restype == AcDb::kDxfSoftOwnershipId) {
      object(src, dictionary, key, false);
      continue;
    }
    // An extension dictionary: entered into the database with the clone as its owner.
    AcDbObject* sub = made(src, false);
    if (sub == nullptr) continue;
    AcDbObjectId subId;
    mDest->addAcDbObject(subId, sub);
    PfDbAccess::setOwnerRaw(sub, clone->objectId());
    mIds[id] = subId;
    mMap.assign(AcDbIdPair(id, subId, true));
    resbuf* subItems = itemsOf(src);
    mPending.push_back({subItems, sub});
    // The owned object may own others in turn, such as the entries of an extension dictionary.
    ownedObjects(subItems, sub);
  }
}

void Cloner::recordClone(const AcDbObject* src, AcDbObject* clone, const AcDbObjectId& id, bool primary) {
  // Fills the null slot that made reserved for this clone.
  if (primary) mPrimaries.back() = id;
  mIds[src->objectId()] = id;
  mMap.assign(AcDbIdPair(src->objectId(), id, true, primary));
  resbuf* items = itemsOf(src);
  registerApps(items);
  // mPending owns the list from here on. ownedObjects can go on reading it while more entries are
  // added, because the vector moves only the pointers and not the nodes.
  mPending.push_back({items, clone});
  ownedObjects(items, clone);
}

// Clones an entity into a block, with its attributes or vertices. From another drawing, its layer,
// linetype and block definition are brought over first, so they exist by the time finish has the
// clone read its items.
AcDbObjectId Cloner::entity(AcDbEntity* src, AcDbBlockTableRecord* owner, bool primary) {
  if (crossDatabase(src)) {
    symbolRecord(src->layerId());
    symbolRecord(src->linetypeId());
    if (auto* insert = AcDbBlockReference::cast(src)) symbolRecord(insert->blockTableRecord());
  }
  auto* clone = AcDbEntity::cast(made(src, primary));
  if (clone == nullptr) return AcDbObjectId::kNull;
  AcDbObjectId id;
  // Until the append succeeds the clone has no owner, so a failure must delete it here.
  if (owner->appendAcDbEntity(id, clone) != Acad::eOk) {
    delete clone;
    return id;
  }
  recordClone(src, clone, id, primary);
  std::vector<AcDbObjectId> subs;
  if (auto* insert = AcDbBlockReference::cast(src))
    subs = PfDbAccess::attributes(insert);
  else if (auto* poly = AcDbPolylineBase::cast(src))
    subs = PfDbAccess::vertexIds(poly);
  for (const AcDbObjectId& subId : subs) {
    auto* sub = pfPeek<AcDbEntity>(subId);
    auto* subClone = sub != nullptr ? AcDbEntity::cast(made(sub, false)) : nullptr;
    if (subClone == nullptr) continue;
    AcDbObjectId cloneId;
    // Stays an error unless one of the branches below fits, so a sub-entity that does not match
    // its owner's kind is deleted and left out.
    Acad::ErrorStatus es = Acad::eInvalidInput;
    if (auto* attribute = AcDbAttribute::cast(subClone))
      es = AcDbBlockReference::cast(clone)->appendAttribute(cloneId, attribute);
    else if (auto* poly2d = AcDb2dPolyline::cast(clone); poly2d != nullptr && AcDb2dVertex::cast(subClone))
      es = poly2d->appendVertex(cloneId, AcDb2dVertex::cast(subClone));
    else if (auto* poly3d = AcDb3dPolyline::cast(clone); poly3d != nullptr && AcDb3dPolylineVertex::cast(subClone))
      es = poly3d->appendVertex(cloneId, AcDb3dPolylineVertex::cast(subClone));
    if (es != Acad::eOk) {
      delete subClone;
      continue;
    }
    mIds[subId] = cloneId;
    mMap.assign(AcDbIdPair(subId, cloneId, true));
    mPending.push_back({itemsOf(sub), subClone});
  }
  return id;
}

// Clones a non-graphical object into a dictionary under the source's key, or under a changed key
// when that one cannot be used.
AcDbObjectId Cloner::object(AcDbObject* src, AcDbDictionary* owner, const char* key, bool primary) {
  AcDbObject* clone = made(src, primary);
  if (clone == nullptr) return AcDbObjectId::kNull;
  // A key already taken in the owner gets the source's handle appended.
  std::string name = key != nullptr ? key : "";
  if (name.empty() || owner->has(name.c_str())) {
    // With handle 1F, a taken key NOTES becomes NOTES_1F and a missing key becomes _1F. Copying
    // within one dictionary comes this way too, as the source itself holds the key. The longest
    // suffix is an underscore, 16 hex digits and the closing null, 18 bytes in all.
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "_%llX",
                  static_cast<unsigned long long>(Adesk::UInt64(src->objectId().handle())));
    name += suffix;
  }
  AcDbObjectId id;
  if (owner->setAt(name.c_str(), clone, id) != Acad::eOk) {
    delete clone;
    return id;
  }
  recordClone(src, clone, id, primary);
  return id;
}

// A null id stays null, since it belongs to no database.
AcDbObjectId Cloner::mapped(const AcDbObjectId& id) const {
  auto it = mIds.find(id);
  if (it != mIds.end()) return it->second;
  // A link to an object not cloned stays where it points within one database, and is dropped across two.
  return id.database() == mDest ? id : AcDbObjectId::kNull;
}

// Must wait until all cloning is done, because an item can point to an object cloned after its
// own. It runs once, as it rewrites the ids in place and closes the clones. The first error is
// kept for the result, but the remaining clones are still read and closed.
Acad::ErrorStatus Cloner::finish() {
  Acad::ErrorStatus result = Acad::eOk;
  for (Pending& p : mPending) {
    for (resbuf* rb = p.items; rb != nullptr; rb = rb->rbnext)
      if (pfRbValueOf(rb->restype) == PfRbValue::Name && rb->restype != AcDb::kDxfSoftPointerId) {
        AcDbObjectId id;
        id.setFromOldId(rb->resval.rlname[0]);
        // The list is the Cloner's own copy, so the source object keeps its links.
        rb->resval.rlname[0] = mapped(id).asOldId();
      }
    PfResbufDxfFiler in(p.items);
    const Acad::ErrorStatus es = p.clone->dxfIn(&in);
    if (es != Acad::eOk && result == Acad::eOk) result = es;
    while (PfDbAccess::writer(p.clone)) p.clone->close();
  }
  return result;
}

// Clones the listed objects into one owner, which must be open to nobody else as it is opened for
// write here. Entities need a block as the owner and other objects a dictionary; any other pairing
// stops the loop with eIllegalEntityType.
Acad::ErrorStatus cloneInto(AcDbDatabase* dest, AcDbObjectIdArray& objectIds, AcDbObjectId& owner, AcDbIdMapping& idMap,
                            AcDb::DuplicateRecordCloning drc) {
  AcDbObject* ownerObj = nullptr;
  if (owner.database() != dest) return Acad::eWrongDatabase;
  if (acdbOpenObject(ownerObj, owner, AcDb::kForWrite) != Acad::eOk) return Acad::eInvalidInput;
  auto* block = AcDbBlockTableRecord::cast(ownerObj);
  auto* dictionary = AcDbDictionary::cast(ownerObj);
  Cloner cloner(dest, idMap, drc);
  Acad::ErrorStatus es = Acad::eOk;
  for (int i = 0; i < objectIds.length() && es == Acad::eOk; ++i) {
    AcDbObject* src = pfPeek<AcDbObject>(objectIds[i]);
    auto* ent = AcDbEntity::cast(src);
    if (src == nullptr)
      es = Acad::eInvalidInput;
    else if (ent != nullptr && block != nullptr)
      cloner.entity(ent, block, true);
    else if (ent == nullptr && dictionary != nullptr) {
      // The key is known only to the dictionary that holds the source. Without such an owner the
      // clone is named by the source's handle alone.
      auto* srcOwner = pfPeek<AcDbDictionary>(src->ownerId());
      cloner.object(src, dictionary, srcOwner != nullptr ? PfDbAccess::keyOf(srcOwner, src->objectId()) : nullptr,
                    true);
    } else
      es = Acad::eIllegalEntityType;
  }
  // Runs even after an error in the loop, since the clones attached so far still have to be read
  // and closed. The loop's error then takes precedence over one from here.
  const Acad::ErrorStatus finished = cloner.finish();
  ownerObj->close();
  return es != Acad::eOk ? es : finished;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(AcDbObjectIdArray& objectIds, AcDbObjectId& owner,
                                                 AcDbIdMapping& idMap, bool) {
  // Every id is checked before anything is cloned, so a foreign one leaves the drawing unchanged.
  for (const AcDbObjectId& id : objectIds)
    if (id.database() != this) return Acad::eWrongDatabase;
  PfDbAccess::setContext(idMap, this, AcDb::kDcCopy, AcDb::kDrcIgnore);
  idMap.setDestDb(this);
  // Source and destination are the same drawing here, so layers, linetypes and block definitions
  // are shared and not cloned.
  const Acad::ErrorStatus es = cloneInto(this, objectIds, owner, idMap, AcDb::kDrcIgnore);
  // Reactors are told only after success, when finish has already filled and closed the clones.
  if (es == Acad::eOk)
    PfEditorAccess::notify(pfEditor(), [&](AcEditorReactor* reactor) { reactor->endDeepClone(idMap); });
  return es;
}

// This drawing is the source and the owner's drawing is the destination, so it must be called on
// the database that holds objectIds.
Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(AcDbObjectIdArray& objectIds, AcDbObjectId& owner,
                                                   AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning drc, bool) {
  for (const AcDbObjectId& id : objectIds)
    if (id.database() != this) return Acad::eWrongDatabase;
  AcDbDatabase* dest = owner.database();
  if (dest == nullptr) return Acad::eNullObjectId;
  PfDbAccess::setContext(idMap, this, AcDb::kDcWblkObjects, drc);
  idMap.setDestDb(dest);
  return cloneInto(dest, objectIds, owner, idMap, drc);
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& pOutputDb) {
  pOutputDb = nullptr;
  // Starts without the default drawing, as the loaded text brings its own contents. The caller
  // owns the result on success; on failure it is deleted and pOutputDb stays null.
  auto* out = new AcDbDatabase(false, true);
  const Acad::ErrorStatus es = PfDbAccess::loadDxfText(out, pfDxfText(this));
  if (es != Acad::eOk) {
    delete out;
    return es;
  }
  pOutputDb = out;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& pOutputDb, AcDbObjectId blockId) {
  pOutputDb = nullptr;
  auto* block = pfPeek<AcDbBlockTableRecord>(blockId);
  if (block == nullptr || blockId.database() != this) return Acad::eInvalidInput;
  // Here the default drawing is wanted: the clones need its model space as their owner and its
  // tables for their symbol records.
  auto* out = new AcDbDatabase;
  AcDbObjectIdArray ids;
  for (const AcDbObjectId& id : PfDbAccess::entities(block))
    if (!id.isErased()) ids.append(id);
  AcDbObjectId space = PfDbAccess::modelSpaceId(out);
  AcDbIdMapping map;
  const Acad::ErrorStatus es = wblockCloneObjects(ids, space, map, AcDb::kDrcIgnore);
  if (es != Acad::eOk) {
    delete out;
    return es;
  }
  pOutputDb = out;
  return Acad::eOk;
}

namespace {

// Erased entities are left out, and a drawing whose model space cannot be found gives an empty
// list.
AcDbObjectIdArray modelSpaceEntities(AcDbDatabase* db) {
  AcDbObjectIdArray ids;
  if (auto* space = pfPeek<AcDbBlockTableRecord>(PfDbAccess::modelSpaceId(db)))
    for (const AcDbObjectId& id : PfDbAccess::entities(space))
      if (!id.isErased()) ids.append(id);
  return ids;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const char* pBlockName, AcDbDatabase* pDb, bool) {
  blockId.setNull();
  if (pDb == nullptr || pDb == this || pBlockName == nullptr) return Acad::eInvalidInput;
  AcDbBlockTable* blocks = nullptr;
  Acad::ErrorStatus es = getBlockTable(blocks, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  // An existing definition is refused, not redefined.
  if (blocks->has(pBlockName)) {
    blocks->close();
    return Acad::eDuplicateRecordName;
  }
  auto* block = new AcDbBlockTableRecord;
  es = block->setName(pBlockName);
  if (es == Acad::eOk) es = blocks->add(blockId, block);
  blocks->close();
  if (es != Acad::eOk) {
    delete block;
    return es;
  }
  // Closed before the cloning starts, because cloneInto opens the block for write itself.
  block->close();
  AcDbObjectIdArray ids = modelSpaceEntities(pDb);
  AcDbIdMapping map;
  // Called on pDb, the owner of the ids; blockId as the owner makes this drawing the destination.
  return pDb->wblockCloneObjects(ids, blockId, map, AcDb::kDrcIgnore);
}

Acad::ErrorStatus AcDbDatabase::insert(const AcGeMatrix3d& xform, AcDbDatabase* pDb, bool) {
  if (pDb == nullptr || pDb == this) return Acad::eInvalidInput;
  AcDbObjectIdArray ids = modelSpaceEntities(pDb);
  AcDbObjectId space = pfModelSpaceId();
  AcDbIdMapping map;
  Acad::ErrorStatus es = pDb->wblockCloneObjects(ids, space, map, AcDb::kDrcIgnore);
  if (es != Acad::eOk) return es;
  for (const AcDbIdPair& pair : PfDbAccess::pairs(map)) {
    AcDbEntity* ent = nullptr;
    // The map also holds entities inside cloned block definitions, which are not primary. Moving
    // those as well as the references to them would apply the transform twice to what is seen.
    if (!pair.isPrimary() || acdbOpenObject(ent, pair.value(), AcDb::kForWrite) != Acad::eOk) continue;
    ent->transformBy(xform);
    ent->close();
  }
  return Acad::eOk;
}
