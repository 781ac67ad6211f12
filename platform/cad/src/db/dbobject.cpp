// AcDbObject: the open rules, close with its notifications, erase and un-erase, reactors, filing and cloning.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "acutads.h"
#include "dbsymtb.h"
#include "memfilers.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "pfdrawingchanges.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "spatialindex.h"

// Keeps the open state of a database object and tells its reactors what happens to it. An object
// may have several readers or one writer, while a notification opening can lie on top of either;
// setters ask for write access before they change a field. Closing a write opening sends the
// messages for that opening, first to transient reactors and then to persistent ones, which are
// opened by id. Filing writes the fields in a fixed order that reading repeats, and cloning uses
// that same pair through a memory filer.
PF_DEFINE_BUILTIN_NO_CONS(AcGiDrawable, AcRxObject)
PF_DEFINE_BUILTIN_NO_CONS(AcDbObject, AcGiDrawable)
PF_DEFINE_BUILTIN_NO_CONS(AcDbObjectReactor, AcRxObject)

namespace {

// The limit on read openings at one time: with 256 held, the next is refused with eAtMaxReaders.
constexpr int kMaxReaders = 256;

// Opens a persistent reactor for notification and hands it to the call; reactors that cannot be opened are skipped.
template <class Call>
void notifyPersistent(const std::vector<AcDbObjectId>& reactorIds, Call call) {
  const std::vector<AcDbObjectId> ids = reactorIds;  // a reactor may remove itself
  for (const AcDbObjectId& id : ids) {
    AcDbObject* reactor = nullptr;
    // A notify opening is granted while the reactor is open for read or write, but not while it is
    // already being notified. That skip also stops two objects that react to each other from
    // calling back and forth without end.
    if (acdbOpenObject(reactor, id, AcDb::kForNotify) != Acad::eOk) continue;
    call(reactor);
    reactor->close();
  }
}

}  // namespace

// The messages below do nothing by default, so a reactor overrides just those it needs.
AcDbObjectReactor::~AcDbObjectReactor() = default;
void AcDbObjectReactor::cancelled(const AcDbObject*) {}
void AcDbObjectReactor::copied(const AcDbObject*, const AcDbObject*) {}
void AcDbObjectReactor::erased(const AcDbObject*, bool) {}
void AcDbObjectReactor::goodbye(const AcDbObject*) {}
void AcDbObjectReactor::openedForModify(const AcDbObject*) {}
void AcDbObjectReactor::modified(const AcDbObject*) {}
void AcDbObjectReactor::modifiedXData(const AcDbObject*) {}
void AcDbObjectReactor::unappended(const AcDbObject*) {}
void AcDbObjectReactor::reappended(const AcDbObject*) {}
void AcDbObjectReactor::objectClosed(const AcDbObjectId) {}

AcDbObject::AcDbObject() = default;

// Stamps start at 1, and the atomic add gives different threads different values. Relaxed order is
// enough for uniqueness but says nothing about the order of other memory writes.
Adesk::UInt64 AcDbObject::pfNewStamp() {
  static std::atomic<Adesk::UInt64> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The copy does not take over the stub, the open state or the reactors; they are absent from this
// list and start at their defaults. Extended data is copied as a chain of its own, because each
// destructor releases the chain it holds.
AcDbObject::AcDbObject(const AcDbObject& other)
    : AcGiDrawable(other),
      mDefaultsDb(other.database() != nullptr ? other.database() : other.mDefaultsDb),
      mOwnerId(other.mOwnerId),
      mExtDict(other.mExtDict),
      mXData(pfCopyRbChain(other.mXData)) {}

// When goodbye is sent, the derived parts are already destroyed, so a reactor must not treat the
// object as its full class.
AcDbObject::~AcDbObject() {
  mTransientReactors.notify([&](AcDbObjectReactor* reactor) { reactor->goodbye(this); });
  acutRelRb(mXData);
}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(mStub); }

// An object outside a database passes the write check, so its owner can be set before it is added.
Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mOwnerId = ownerId;
  return Acad::eOk;
}

void AcDbObject::getAcDbHandle(AcDbHandle& handle) const { handle = mStub != nullptr ? mStub->handle : AcDbHandle(); }

AcDbDatabase* AcDbObject::database() const { return mStub != nullptr ? mStub->database : nullptr; }

// Puts newObject in this object's place under the same id and handle. The refusals come before the
// first change, so a failed call leaves both objects as they were. Afterwards newObject is open
// for write and has to be closed, while this object is outside the database.
Acad::ErrorStatus AcDbObject::handOverTo(AcDbObject* newObject, bool keepXData, bool keepExtDict) {
  if (newObject == nullptr) return Acad::eNullObjectPointer;
  if (mStub == nullptr) return Acad::eNotInDatabase;
  if (!mWriter) return Acad::eNotOpenForWrite;
  if (newObject->isDBRO()) return Acad::eAlreadyInDb;
  if (newObject == this) return Acad::eInvalidInput;
  AcDbStub* stub = mStub;
  // Ids refer to the stub and not to the object, so redirecting it makes existing ids lead to
  // newObject.
  stub->object = newObject;
  newObject->mStub = stub;
  newObject->mDefaultsDb = stub->database;
  newObject->mOwnerId = mOwnerId;
  newObject->mWriter = true;
  newObject->mReaders = 0;
  newObject->mIsNew = false;
  // Persistent reactors follow the id to the new object; transient ones stay with the old object.
  newObject->mPersistentReactors.swap(mPersistentReactors);
  // Swapping leaves each chain with one owner. Both objects are told, because the extended data of
  // both has changed.
  if (keepXData) {
    std::swap(newObject->mXData, mXData);
    newObject->xDataChanged();
    xDataChanged();
  }
  if (keepExtDict) std::swap(newObject->mExtDict, mExtDict);
  // Without its stub, this object's close does nothing, so the write opening must already have
  // passed to newObject.
  mStub = nullptr;
  mWriter = false;
  newObject->pfGeometryChanged();
  newObject->pfTookOverId();
  return Acad::eOk;
}

// A null stub just detaches the object; the rest of the state is left as it is.
void AcDbObject::pfAttach(AcDbStub* stub) {
  mStub = stub;
  if (stub != nullptr) {
    // A new object enters the database open for write, as the host leaves it after adding.
    mWriter = true;
    mReaders = 0;
    // Marks the first opening, so closing it reports a modification even if nothing was written
    // after the add.
    mIsNew = true;
    mDefaultsDb = stub->database;
    pfGeometryChanged();
    pfSpatialTouch(stub);
    PfDbAccess::contentChanged(this);
  }
}

// Grants or refuses an opening from the current state. Readers exclude a writer: with one reader,
// a write opening gives eWasOpenForRead. Notification is refused only if another is under way, but
// while it lasts a write opening is refused.
Acad::ErrorStatus AcDbObject::pfOpen(AcDb::OpenMode mode) {
  switch (mode) {
    case AcDb::kForRead:
      if (mWriter) return Acad::eWasOpenForWrite;
      if (mReaders >= kMaxReaders) return Acad::eAtMaxReaders;
      ++mReaders;
      return Acad::eOk;
    case AcDb::kForWrite:
      if (mWriter) return Acad::eWasOpenForWrite;
      if (mReaders > 0) return Acad::eWasOpenForRead;
      if (mNotifier) return Acad::eWasOpenForNotify;
      mWriter = true;
      // Cleared at the start, so the close reports changes made in this opening and not earlier
      // ones.
      mModified = false;
      mModifiedXData = false;
      // The content counts as changed from the moment it can be written, and endWriteOpening marks
      // it again for what was written meanwhile.
      pfSpatialTouch(mStub);
      PfDbAccess::contentChanged(this);
      // Sent once the writer flag is set but before the caller has the object, so reactors still
      // see the old values.
      mTransientReactors.notify([&](AcDbObjectReactor* reactor) { reactor->openedForModify(this); });
      notifyPersistent(mPersistentReactors, [this](AcDbObject* r) { r->openedForModify(this); });
      return Acad::eOk;
    case AcDb::kForNotify:
      if (mNotifier) return Acad::eWasOpenForNotify;
      mNotifier = true;
      return Acad::eOk;
  }
  // Reached by a mode value outside the three cases.
  return Acad::eInvalidInput;
}

// Also marks the geometry as changed, even when recordModified is false. The first argument is not
// used. Code that must leave the geometry mark alone can call pfWriteEnabled.
bool AcDbObject::assertWriteEnabled(bool, bool recordModified) {
  if (!pfWriteEnabled(recordModified)) return false;
  pfGeometryChanged();
  return true;
}

// An object outside a database is free to change and gets no modified mark. One inside needs a
// write opening.
bool AcDbObject::pfWriteEnabled(bool recordModified) {
  if (!isDBRO()) return true;
  if (!mWriter) return false;
  if (recordModified) mModified = true;
  return true;
}

// The general message goes out before the extended data one, which is added when that data changed
// in this opening.
void AcDbObject::notifyModified() {
  mTransientReactors.notify([&](AcDbObjectReactor* reactor) { reactor->modified(this); });
  notifyPersistent(mPersistentReactors, [this](AcDbObject* r) { r->modified(this); });
  if (mModifiedXData) {
    mTransientReactors.notify([&](AcDbObjectReactor* reactor) { reactor->modifiedXData(this); });
    notifyPersistent(mPersistentReactors, [this](AcDbObject* r) { r->modifiedXData(this); });
  }
}

void AcDbObject::notifyClosed(AcDbObjectId id) {
  mTransientReactors.notify([&](AcDbObjectReactor* reactor) { reactor->objectClosed(id); });
  notifyPersistent(mPersistentReactors, [id](AcDbObject* r) { r->objectClosed(id); });
}

// Ends a write opening, for close with notify true and for cancel with false. A close sends
// modified if something changed or the object is new; a cancel sends cancelled and does not count
// as a change to the drawing. An object opened and closed untouched sends just objectClosed.
Acad::ErrorStatus AcDbObject::endWriteOpening(bool notify) {
  // Cleared before the messages, so a reactor can open the object for read while it is being told.
  mWriter = false;
  PfDbAccess::contentChanged(this);  // what changed while it was open
  // Remembered before the reset, because the test below still needs to know if this was the first
  // opening.
  const bool wasNew = mIsNew;
  mIsNew = false;
  if (notify && (mModified || wasNew)) {
    if (database() != nullptr) PfNoteDrawingChange(database());
    notifyModified();
  } else if (!notify) {
    mTransientReactors.notify([&](AcDbObjectReactor* reactor) { reactor->cancelled(this); });
    notifyPersistent(mPersistentReactors, [this](AcDbObject* r) { r->cancelled(this); });
  }
  mModified = false;
  mModifiedXData = false;
  notifyClosed(objectId());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() {
  if (!isDBRO()) return Acad::eOk;  // an object outside a database is its creator's to delete
  // The notify opening is ended first because it can lie on top of another one. When
  // notifyPersistent closes a reactor that its user has open for write, that write opening
  // remains.
  if (mNotifier) {
    mNotifier = false;
    return Acad::eOk;
  }
  if (mWriter) return endWriteOpening(true);
  if (mReaders > 0) {
    // With three readers, the first two closes just count down; the third sends objectClosed.
    if (--mReaders == 0) notifyClosed(objectId());
    return Acad::eOk;
  }
  return Acad::eInvalidOpenState;
}

Acad::ErrorStatus AcDbObject::cancel() {
  if (!isDBRO()) return Acad::eOk;
  // A read or notify opening has no changes to cancel, so it is simply closed.
  if (!mWriter) return close();
  return endWriteOpening(false);
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!isDBRO()) return Acad::eOk;
  if (mWriter) return Acad::eWasOpenForWrite;
  if (mReaders == 0) return Acad::eNotOpenForRead;
  // Another reader would still expect the object to stay unchanged, so the caller must be the sole
  // one.
  if (mReaders > 1) return Acad::eHadMultipleReaders;
  // As an open for write: an entity on a locked layer refuses it.
  if (auto* entity = AcDbEntity::cast(this))
    if (auto* layer = pfPeek<AcDbLayerTableRecord>(entity->layerId()); layer != nullptr && layer->isLocked())
      return Acad::eOnLockedLayer;
  // pfOpen refuses a writer while readers are counted, so the caller's own opening is taken off
  // first. If the write is still refused, for instance during a notification, the count goes back
  // to 1 and the caller keeps its read opening.
  mReaders = 0;
  const Acad::ErrorStatus es = pfOpen(AcDb::kForWrite);
  if (es != Acad::eOk) mReaders = 1;
  return es;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!isDBRO()) return Acad::eOk;
  if (!mWriter) return Acad::eNotOpenForWrite;
  // Runs the full end of a write opening, so reactors get modified, if due, and objectClosed
  // before the object becomes readable again.
  endWriteOpening(true);
  mReaders = 1;
  return Acad::eOk;
}

// Lets a reactor being notified write to itself. wasWritable reports whether a writer was already
// there, and must be handed to downgradeToNotify unchanged.
Acad::ErrorStatus AcDbObject::upgradeFromNotify(bool& wasWritable) {
  wasWritable = mWriter;
  if (!mNotifier) return Acad::eNotApplicable;
  if (!mWriter) {
    // The flag is lifted for the call, since pfOpen refuses a writer during notification, and set
    // again whether or not the opening succeeds.
    mNotifier = false;
    const Acad::ErrorStatus es = pfOpen(AcDb::kForWrite);
    mNotifier = true;
    return es;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeToNotify(bool wasWritable) {
  // Gives up just the write access that upgradeFromNotify gained. If the object was writable
  // before, the writer belongs to an outer opening and must stay.
  if (!wasWritable && mWriter) {
    mWriter = false;
    mModified = false;
  }
  return Acad::eOk;
}

bool AcDbObject::isErased() const { return mStub != nullptr && mStub->erased; }

// Flips a flag on the stub and keeps the object in memory, so passing false brings it back.
// Erasing twice gives eWasErased, and restoring a live object gives eWasNotErased. The pfErasable
// test applies to erasing alone.
Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!isDBRO()) return Acad::eNotInDatabase;
  if (!mWriter) return Acad::eNotOpenForWrite;
  if (erasing && mStub->erased) return Acad::eWasErased;
  if (!erasing && !mStub->erased) return Acad::eWasNotErased;
  if (erasing && !pfErasable()) return Acad::eCannotBeErasedByCaller;
  mStub->erased = erasing;
  // Set by hand because this method tests mWriter directly and not through pfWriteEnabled, which
  // would set it.
  mModified = true;
  pfGeometryChanged();
  pfNotifyErased(erasing);
  return Acad::eOk;
}

// The host keeps the layouts, every block definition that a block reference still uses, layer "0" and the
// current layer.
bool AcDbObject::pfErasable() const {
  if (const AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(this)) {
    const char* name = nullptr;
    if (layer->getName(name) == Acad::eOk && name != nullptr && std::strcmp(name, "0") == 0) return false;
    // A layer outside a database cannot be current in one, so the first test lets it pass.
    return database() == nullptr || database()->clayer() != objectId();
  }
  const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(this);
  // What is neither a layer nor a block definition has no rule against erasing here.
  if (block == nullptr) return true;
  AcDbObjectIdArray references;
  block->getBlockReferenceIds(references);
  return !block->isLayout() && references.isEmpty();
}

void AcDbObject::pfNotifyErased(bool erasing) {
  mTransientReactors.notify([&](AcDbObjectReactor* reactor) { reactor->erased(this, erasing); });
  notifyPersistent(mPersistentReactors, [this, erasing](AcDbObject* r) { r->erased(this, erasing); });
}

void AcDbObject::addReactor(AcDbObjectReactor* reactor) const { mTransientReactors.add(reactor); }

void AcDbObject::removeReactor(AcDbObjectReactor* reactor) const { mTransientReactors.remove(reactor); }

// A null id, a repeated one or an object not open for write is ignored without an error. Keeping
// ids unique means one message per reactor.
void AcDbObject::addPersistentReactor(AcDbObjectId objId) {
  if (!assertWriteEnabled() || objId.isNull() || hasPersistentReactor(objId)) return;
  mPersistentReactors.push_back(objId);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId objId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  auto it = std::find(mPersistentReactors.begin(), mPersistentReactors.end(), objId);
  if (it == mPersistentReactors.end()) return Acad::eKeyNotFound;
  mPersistentReactors.erase(it);
  return Acad::eOk;
}

// Unlike the two methods above, needs no write opening and sets no modified mark. Linking twice or
// unlinking an absent id changes nothing.
void AcDbObject::pfLinkPersistentReactor(AcDbObjectId reactorId, bool on) {
  auto it = std::find(mPersistentReactors.begin(), mPersistentReactors.end(), reactorId);
  if (on && it == mPersistentReactors.end())
    mPersistentReactors.push_back(reactorId);
  else if (!on && it != mPersistentReactors.end())
    mPersistentReactors.erase(it);
}

bool AcDbObject::hasPersistentReactor(AcDbObjectId objId) const {
  return std::find(mPersistentReactors.begin(), mPersistentReactors.end(), objId) != mPersistentReactors.end();
}

// The list is rebuilt on each call and belongs to the object, so a pointer from an earlier call
// shows the new contents. It mixes stubs of persistent reactors, which come first, with pointers
// to transient ones, so the caller has to tell them apart before using an entry.
AcDbVoidPtrArray* AcDbObject::reactors() const {
  mReactorList.removeAll();
  for (const AcDbObjectId& id : mPersistentReactors) mReactorList.append(static_cast<AcDbStub*>(id));
  for (AcDbObjectReactor* reactor : mTransientReactors.reactors()) mReactorList.append(reactor);
  return &mReactorList;
}

void AcDbObject::cancelled(const AcDbObject*) {}
void AcDbObject::copied(const AcDbObject*, const AcDbObject*) {}
void AcDbObject::erased(const AcDbObject*, bool) {}
void AcDbObject::goodbye(const AcDbObject*) {}
void AcDbObject::openedForModify(const AcDbObject*) {}
void AcDbObject::modified(const AcDbObject*) {}
void AcDbObject::modifiedXData(const AcDbObject*) {}
void AcDbObject::objectClosed(const AcDbObjectId) {}

// The order is owner, extension dictionary, reactor count and ids, then extended data. dwgInFields
// must read the same sequence, so a change here needs the same change there.
Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const {
  filer->writeSoftPointerId(mOwnerId);
  filer->writeHardOwnershipId(mExtDict);
  filer->writeInt32(Adesk::Int32(mPersistentReactors.size()));
  for (const AcDbObjectId& id : mPersistentReactors) filer->writeSoftPointerId(id);
  // Extended data: item count, then each item's code and value.
  Adesk::Int32 count = 0;
  for (const resbuf* rb = mXData; rb != nullptr; rb = rb->rbnext) ++count;
  filer->writeInt32(count);
  for (const resbuf* rb = mXData; rb != nullptr; rb = rb->rbnext) {
    filer->writeInt16(rb->restype);
    // The value carries no type of its own; the code alone tells the reader which kind follows.
    // Codes not named here are filed as strings.
    switch (rb->restype) {
      case 1004:
        filer->writeBChunk(rb->resval.rbinary);
        break;
      case 1070:
        filer->writeInt16(rb->resval.rint);
        break;
      case 1071:
        filer->writeInt32(rb->resval.rlong);
        break;
      default:
        if (rb->restype >= 1010 && rb->restype <= 1013)
          filer->writePoint3d(AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
        else if (rb->restype >= 1040 && rb->restype <= 1042)
          filer->writeDouble(rb->resval.rreal);
        else
          filer->writeString(rb->resval.rstring);
    }
  }
  return filer->filerStatus();
}

Adesk::Boolean AcDbObject::worldDraw(AcGiWorldDraw*) { return Adesk::kTrue; }

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbSoftPointerId owner;
  AcDbHardOwnershipId extDict;
  filer->readSoftPointerId(&owner);
  filer->readHardOwnershipId(&extDict);
  mOwnerId = owner;
  mExtDict = extDict;
  Adesk::Int32 count = 0;
  filer->readInt32(&count);
  mPersistentReactors.clear();
  // The count comes from the filer, so the loop also stops at the first read error and does not
  // run through a count the data cannot meet.
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    AcDbSoftPointerId id;
    filer->readSoftPointerId(&id);
    mPersistentReactors.push_back(id);
  }
  count = 0;
  filer->readInt32(&count);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    Adesk::Int16 code = 0;
    filer->readInt16(&code);
    resbuf* rb = acutNewRb(code);
    if (rb == nullptr) break;
    switch (code) {
      case 1004:
        filer->readBChunk(&rb->resval.rbinary);
        break;
      case 1070:
        filer->readInt16(&rb->resval.rint);
        break;
      case 1071:
        filer->readInt32(&rb->resval.rlong);
        break;
      default:
        if (code >= 1010 && code <= 1013) {
          AcGePoint3d pt;
          filer->readPoint3d(&pt);
          rb->resval.rpoint[0] = pt.x;
          rb->resval.rpoint[1] = pt.y;
          rb->resval.rpoint[2] = pt.z;
        } else if (code >= 1040 && code <= 1042) {
          filer->readDouble(&rb->resval.rreal);
        } else {
          filer->readString(&rb->resval.rstring);
        }
    }
    tail = pfAppendRb(head, tail, rb);
  }
  // The old chain is released after the new one has been built, and the object then owns the new
  // one.
  acutRelRb(mXData);
  mXData = head;
  xDataChanged();
  return filer->filerStatus();
}

// Reactor ids and the owner use the same code, so the brackets are what tells them apart. Two
// reactors give four items: the opening string, two ids and the closing string. An empty list
// writes no group.
Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* filer) const {
  if (mStub != nullptr) filer->writeAcDbHandle(AcDb::kDxfHandle, mStub->handle);
  if (!mPersistentReactors.empty()) {
    filer->writeString(AcDb::kDxfControlString, "{ACAD_REACTORS");
    for (const AcDbObjectId& id : mPersistentReactors) filer->writeObjectId(AcDb::kDxfSoftPointerId, id);
    filer->writeString(AcDb::kDxfControlString, "}");
  }
  if (!mExtDict.isNull()) {
    filer->writeString(AcDb::kDxfControlString, "{ACAD_XDICTIONARY");
    filer->writeObjectId(AcDb::kDxfHardOwnershipId, mExtDict);
    filer->writeString(AcDb::kDxfControlString, "}");
  }
  filer->writeObjectId(AcDb::kDxfSoftPointerId, mOwnerId);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* filer) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The object's own items come before the first subclass marker; the handle and owner are the database's.
  resbuf item;
  bool inReactors = false;
  bool inXDictionary = false;
  while (filer->readItem(&item) == Acad::eOk) {
    if (item.restype == AcDb::kDxfSubclass || item.restype == AcDb::kDxfXDataStart ||
        item.restype == AcDb::kDxfRegAppName) {
      // Put back so that the next reader, a subclass or dxfIn, finds the item that ended this
      // part.
      filer->pushBackItem();
      break;
    }
    if (item.restype == AcDb::kDxfControlString) {
      const std::string text = item.resval.rstring != nullptr ? item.resval.rstring : "";
      // The closing bracket matches neither name, so it turns both flags off.
      inReactors = text == "{ACAD_REACTORS";
      inXDictionary = text == "{ACAD_XDICTIONARY";
      // A reactor group replaces the present list; without such a group, the list stays as it was.
      if (inReactors) mPersistentReactors.clear();
      continue;
    }
    AcDbObjectId id;
    if (item.restype == AcDb::kDxfSoftPointerId && inReactors) {
      id.setFromOldId(item.resval.rlname[0]);
      mPersistentReactors.push_back(id);
    } else if (item.restype == AcDb::kDxfHardOwnershipId && inXDictionary) {
      id.setFromOldId(item.resval.rlname[0]);
      mExtDict = id;
    } else if (item.restype == AcDb::kDxfSoftPointerId && !isDBRO()) {
      // The owner is taken from the items just for an object that is not in a database.
      id.setFromOldId(item.resval.rlname[0]);
      mOwnerId = id;
    }
  }
  return Acad::eOk;
}

// The start marker is written only if there is extended data, and after the fields, which is where
// dxfIn looks for it.
Acad::ErrorStatus AcDbObject::dxfOut(AcDbDxfFiler* filer) const {
  Acad::ErrorStatus es = dxfOutFields(filer);
  if (es != Acad::eOk || mXData == nullptr) return es;
  filer->writeXDataStart();
  for (const resbuf* rb = mXData; rb != nullptr; rb = rb->rbnext) filer->writeItem(*rb);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfIn(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // Extended data follows the fields: an optional -3, then (1001 . app) groups. The items are linked where
  // they lie, since setXData copies them anyway.
  // One buffer serves every object read: a drawing has a hundred thousand of them.
  static thread_local std::vector<resbuf> items;
  items.clear();
  resbuf item;
  while (filer->readItem(&item) == Acad::eOk) {
    if (item.restype == AcDb::kDxfXDataStart) continue;
    // A code below 1000 is not extended data, so it is put back for the next reader.
    if (item.restype < 1000) {
      filer->pushBackItem();
      break;
    }
    items.push_back(item);
  }
  // Without items, the object keeps the extended data it already had.
  if (items.empty()) return es;
  // Linked after the last push_back, because growing the vector can move the items and leave
  // earlier pointers dangling.
  for (size_t i = 0; i < items.size(); ++i) items[i].rbnext = i + 1 < items.size() ? &items[i + 1] : nullptr;
  return setXData(items.data());
}

// Makes an empty object of the same class and carries the fields over through memory, so what the
// filing methods leave out is not copied this way. Returns null if the class cannot create an
// object or the reading fails; otherwise the caller owns the copy.
AcRxObject* AcDbObject::clone() const {
  AcRxObject* made = isA() != nullptr ? isA()->create() : nullptr;
  AcDbObject* copy = AcDbObject::cast(made);
  if (copy == nullptr) {
    delete made;
    return nullptr;
  }
  PfMemoryDwgFiler filer(AcDb::kCopyFiler);
  dwgOutFields(&filer);
  // The filer stands at its end after writing, so it goes back to the first field before reading.
  filer.rewind();
  if (copy->dwgInFields(&filer) != Acad::eOk) {
    delete copy;
    return nullptr;
  }
  // The default database is not among the filed fields, so it is set by hand.
  copy->mDefaultsDb = database() != nullptr ? database() : mDefaultsDb;
  return PfDbAccess::notifyCopied(this, copy);
}

// Reactors of the source are told, not those of the copy. The copy is handed back so the call can
// end a return statement.
AcDbObject* AcDbObject::pfNotifyCopied(AcDbObject* copy) const {
  mTransientReactors.notify([&](AcDbObjectReactor* reactor) { reactor->copied(this, copy); });
  notifyPersistent(mPersistentReactors, [this, copy](AcDbObject* r) { r->copied(this, copy); });
  return copy;
}
