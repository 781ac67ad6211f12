// AcDbDictionary: keyed ownership of objects, anonymous keys, and its iterator.
#include <algorithm>
#include <cstdio>

#include "acutads.h"
#include "dbdict.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "valueranges.h"

// Keeps a list of key and object id pairs, in the order they were added, and answers lookups by
// key or by id through linear searches. An entry whose object is erased stays in the list: lookups
// by key, counts, iterators and DXF output pass over it, while the choice of anonymous keys and
// the DWG output still see it. setAt() ties the list to the database, since it files new objects,
// takes over ownership and erases the object it displaces. Iterators walk a copy of the live
// entries. The last two methods give an object its extension dictionary and take an empty one away
// again.
PF_DEFINE_BUILTIN(AcDbDictionary, AcDbObject, "DICTIONARY")

AcDbDictionary::AcDbDictionary() = default;
AcDbDictionary::~AcDbDictionary() = default;

// Returns the first live entry whose key pfSameName() matches, or end(). An erased object's entry
// is skipped even when its key matches, so that key can be set again. Callers rule out a null key
// before they come here.
std::vector<AcDbDictionary::Entry>::iterator AcDbDictionary::find(const char* key) {
  return std::find_if(mEntries.begin(), mEntries.end(),
                      [key](const Entry& e) { return !e.id.isErased() && pfSameName(e.key.c_str(), key); });
}

std::vector<AcDbDictionary::Entry>::const_iterator AcDbDictionary::find(const char* key) const {
  return std::find_if(mEntries.begin(), mEntries.end(),
                      [key](const Entry& e) { return !e.id.isErased() && pfSameName(e.key.c_str(), key); });
}

// Copies the live entries in list order. Counting, iterating and DXF output go through this copy,
// so they agree on what the dictionary holds.
std::vector<AcDbDictionary::Entry> AcDbDictionary::pfEntries() const {
  std::vector<Entry> live;
  for (const Entry& e : mEntries)
    if (!e.id.isErased()) live.push_back(e);
  return live;
}

// The pointer leads into the entry's own string, so it holds only until that entry is changed or
// removed. Erased objects are not filtered out here; has() tests for them first.
const char* AcDbDictionary::pfKeyOf(const AcDbObjectId& id) const {
  for (const Entry& e : mEntries)
    if (e.id == id) return e.key.c_str();
  return nullptr;
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* entryName, AcDbObject*& entryObj, AcDb::OpenMode mode) const {
  entryObj = nullptr;
  AcDbObjectId id;
  // The overload by id does the access and key checks. A failure there returns with entryObj still
  // null and nothing opened.
  const Acad::ErrorStatus es = getAt(entryName, id);
  return es != Acad::eOk ? es : acdbOpenObject(entryObj, id, mode);
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* entryName, AcDbObjectId& entryId) const {
  entryId.setNull();
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  if (entryName == nullptr) return Acad::eInvalidKey;
  auto it = find(entryName);
  if (it == mEntries.end()) return Acad::eKeyNotFound;
  entryId = it->id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId objId, char*& entryName) const {
  entryName = nullptr;
  // An erased id yields eKeyNotFound although its entry may still be in the list.
  for (const Entry& e : mEntries)
    if (e.id == objId && !objId.isErased()) {
      entryName = pfNewHostString(e.key.c_str());
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

bool AcDbDictionary::has(const char* entryName) const {
  return entryName != nullptr && find(entryName) != mEntries.end();
}

bool AcDbDictionary::has(AcDbObjectId objId) const { return !objId.isErased() && pfKeyOf(objId) != nullptr; }

Adesk::UInt32 AcDbDictionary::numEntries() const { return Adesk::UInt32(pfEntries().size()); }

// Tries *A1, *A2 and so on until no entry holds the key: with *A1 and *A3 in the list the result
// is *A2. This looks at mEntries directly because find() would pass over the erased entries. An
// entry taken out by remove() no longer blocks its number.
std::string AcDbDictionary::anonymousKey() const {
  for (int n = 1;; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "*A%d", n);
    // Keys of erased entries stay taken, so a name never comes back for another object.
    if (std::none_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return pfSameName(e.key.c_str(), key); }))
      return key;
  }
}

// Files newValue under srchKey and replaces a live entry of that key. The checks come first, so a
// refused call leaves the list as it was.
Acad::ErrorStatus AcDbDictionary::setAt(const char* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId) {
  retObjId.setNull();
  if (srchKey == nullptr || *srchKey == '\0') return Acad::eInvalidKey;
  if (newValue == nullptr) return Acad::eNullObjectPointer;
  // The dictionary's own id and database are needed below, to own the value and to add it.
  if (!isDBRO()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // An object that is already in a database keeps its id, and that id must belong to the same
  // database as the dictionary.
  if (newValue->isDBRO() && newValue->database() != database()) return Acad::eWrongDatabase;
  // "*" and "*A" ask for the next anonymous key, as the host numbers anonymous groups.
  const bool anonymous = std::string(srchKey) == "*" || pfSameName(srchKey, "*A");
  const std::string key = anonymous ? anonymousKey() : std::string(srchKey);

  auto existing = find(key.c_str());
  // Setting the same object under its present key again changes nothing. Without this test the
  // code below would erase the very object being set.
  if (existing != mEntries.end() && existing->id == newValue->objectId()) return (retObjId = existing->id), Acad::eOk;
  if (existing != mEntries.end()) {
    // The object that held the key is erased, as the host replaces entries.
    AcDbObject* old = nullptr;
    if (acdbOpenObject(old, existing->id, AcDb::kForWrite) == Acad::eOk) {
      old->erase();
      old->close();
    }
    mEntries.erase(existing);
  }
  // An object already in the database only gets a new owner. A new one is given its owner before
  // it is added, and the add fills in the id that the entry needs.
  if (newValue->isDBRO()) {
    PfDbAccess::setOwnerRaw(newValue, objectId());
    retObjId = newValue->objectId();
  } else {
    newValue->setOwnerId(objectId());
    const Acad::ErrorStatus es = database()->addAcDbObject(retObjId, newValue);
    if (es != Acad::eOk) return es;
  }
  mEntries.push_back({key, retObjId});
  // The result is not tested because isWriteEnabled() has already settled the access above.
  assertWriteEnabled();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const char* key) {
  AcDbObjectId id;
  return remove(key, id);
}

// Takes the entry off the list and hands back its id. The object itself is neither erased nor
// closed here, unlike the one that setAt() displaces.
Acad::ErrorStatus AcDbDictionary::remove(const char* key, AcDbObjectId& returnId) {
  returnId.setNull();
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (key == nullptr) return Acad::eInvalidKey;
  auto it = find(key);
  if (it == mEntries.end()) return Acad::eKeyNotFound;
  returnId = it->id;
  mEntries.erase(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId objId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Matches on the id alone, so this overload also removes the entry of an erased object, which
  // removal by key cannot find.
  auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.id == objId; });
  if (it == mEntries.end()) return Acad::eKeyNotFound;
  mEntries.erase(it);
  return Acad::eOk;
}

// Renames in place, so the entry keeps its position and its object. A key held by another live
// entry is refused.
bool AcDbDictionary::setName(const char* oldName, const char* newName) {
  if (oldName == nullptr || newName == nullptr || *newName == '\0' || !assertWriteEnabled()) return false;
  auto it = find(oldName);
  if (it == mEntries.end()) return false;
  auto taken = find(newName);
  // The match may be the entry itself, when pfSameName() takes the old and new names as equal.
  // That lets a change of spelling through.
  if (taken != mEntries.end() && taken != it) return false;
  it->key = newName;
  return true;
}

// The iterator gets its own copy, so later changes to the dictionary don't move or invalidate it.
AcDbDictionaryIterator* AcDbDictionary::newIterator(AcRx::DictIterType iterType) const {
  std::vector<Entry> entries = pfEntries();
  // Sorting compares the keys byte by byte, unlike the lookups: "Zeta" comes before "alpha"
  // because capitals have lower codes. Other iterator types keep the list order.
  if (iterType == AcRx::kDictSorted)
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return new AcDbDictionaryIterator(std::move(entries));
}

void AcDbDictionary::setMergeStyle(AcDb::DuplicateRecordCloning style) {
  // A style that pfIsMergeStyle() refuses is dropped silently, as the method has no status to
  // return.
  if (pfIsMergeStyle(style) && assertWriteEnabled()) mMergeStyle = style;
}

void AcDbDictionary::setTreatElementsAsHard(bool doIt) {
  if (assertWriteEnabled()) mHard = doIt;
}

// Writes the count, the key and id pairs, the merge style and the hard flag, an order
// dwgInFields() must match. Entries of erased objects are included, and the count comes from the
// same unfiltered list.
Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* filer) const {
  AcDbObject::dwgOutFields(filer);
  filer->writeInt32(Adesk::Int32(mEntries.size()));
  for (const Entry& e : mEntries) {
    filer->writeString(e.key.c_str());
    filer->writeHardOwnershipId(e.id);
  }
  filer->writeInt16(Adesk::Int16(mMergeStyle));
  filer->writeBool(mHard);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  Adesk::Int32 count = 0;
  filer->readInt32(&count);
  mEntries.clear();
  // The filer's status is tested on each round, so a count larger than the data stops at the first
  // failed read.
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    char* key = nullptr;
    AcDbHardOwnershipId id;
    filer->readString(&key);
    filer->readHardOwnershipId(&id);
    mEntries.push_back({key != nullptr ? key : "", id});
    // The filer allocates the key for the reader; the entry has its own copy by now, so the buffer
    // is released here.
    delete[] key;
  }
  Adesk::Int16 style = 0;
  filer->readInt16(&style);
  mMergeStyle = AcDb::DuplicateRecordCloning(style);
  filer->readBool(&mHard);
  return filer->filerStatus();
}

// Unlike the DWG form this writes live entries only. Each key goes out just before its id, the
// pairing the reader relies on.
Acad::ErrorStatus AcDbDictionary::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbDictionary");
  filer->writeInt16(AcDb::DxfCode(280), mHard ? 1 : 0);
  filer->writeInt16(AcDb::DxfCode(281), Adesk::Int16(mMergeStyle));
  for (const Entry& e : pfEntries()) {
    filer->writeString(AcDb::DxfCode(3), e.key.c_str());
    filer->writeObjectId(AcDb::kDxfSoftOwnershipId, e.id);
  }
  return filer->filerStatus();
}

// Replaces the entries with those in the record. A key from group 3 is held until an id arrives in
// group 350 or 360, and the two then form one entry.
Acad::ErrorStatus AcDbDictionary::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  mEntries.clear();
  std::string key;
  return pfReadSubclass(filer, "AcDbDictionary", [&](const resbuf& item) {
    switch (item.restype) {
      case 280:
        mHard = item.resval.rint != 0;
        break;
      case 281:
        if (pfIsMergeStyle(item.resval.rint))
          mMergeStyle = AcDb::DuplicateRecordCloning(item.resval.rint);
        else
          pfDxfNoteReplaced(this, item.restype, item.resval.rint, "the merge style 1 (ignore)");
        break;
      case 3:
        key = pfItemText(item);
        break;
      case 350:
      case 360:
        mEntries.push_back({key, pfItemId(item)});
        break;
      default:
        break;
    }
  });
}

AcDbDictionaryIterator::~AcDbDictionaryIterator() = default;

const char* AcDbDictionaryIterator::name() const { return done() ? nullptr : mEntries[mIndex].key.c_str(); }

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& pObject, AcDb::OpenMode mode) {
  pObject = nullptr;
  if (done()) return Acad::eIteratorDone;
  return acdbOpenObject(pObject, mEntries[mIndex].id, mode);
}

AcDbObjectId AcDbDictionaryIterator::objectId() const { return done() ? AcDbObjectId::kNull : mEntries[mIndex].id; }

bool AcDbDictionaryIterator::done() const { return mIndex >= mEntries.size(); }

// Steps on and tells whether an entry is there. At the end the index stays put, so further calls
// keep returning false.
bool AcDbDictionaryIterator::next() {
  if (!done()) ++mIndex;
  return !done();
}

// An id that is not in the copy leaves the position unchanged.
bool AcDbDictionaryIterator::setPosition(AcDbObjectId objId) {
  for (size_t i = 0; i < mEntries.size(); ++i)
    if (mEntries[i].id == objId) {
      mIndex = i;
      return true;
    }
  return false;
}

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (!isDBRO()) return Acad::eNotInDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // An id whose dictionary has been erased doesn't count as present, so a new one can take its
  // place.
  if (!mExtDict.isNull() && !mExtDict.isErased()) return Acad::eAlreadyInDb;
  auto* dictionary = new AcDbDictionary;
  dictionary->setOwnerId(objectId());
  const Acad::ErrorStatus es = database()->addAcDbObject(mExtDict, dictionary);
  if (es != Acad::eOk) {
    // The database did not take the object, so it is still owned here and must be freed.
    delete dictionary;
    return es;
  }
  // Adding leaves the new object open; it is closed so that others can open it by id.
  dictionary->close();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  auto* dictionary = pfPeek<AcDbDictionary>(mExtDict);
  if (dictionary == nullptr) return Acad::eKeyNotFound;
  // The count covers live entries, so a dictionary that lists nothing but erased objects passes as
  // empty.
  if (dictionary->numEntries() != 0) return Acad::eContainerNotEmpty;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, mExtDict, AcDb::kForWrite) == Acad::eOk) {
    obj->erase();
    obj->close();
  }
  mExtDict.setNull();
  return Acad::eOk;
}
