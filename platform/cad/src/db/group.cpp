// AcDbGroup: ordered members, anonymous names "*A<n>" from the group dictionary, and member-wide properties.
#include <algorithm>

#include "dbdict.h"
#include "dbgroup.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "rbvalue.h"
#include "rxbuiltin.h"

// Keeps an ordered list of entity ids and applies edits, property changes and filing to it.
// Additions, whether at the end, the front or an index, run through insertAt and checkMember, so
// the list takes no null, foreign or repeated id that way. The group's name is not stored in the
// group: it is the key under which the owning dictionary files it, and naming and the anonymous
// test go through that dictionary. Erased members keep their place in the list and are filtered
// out when entities are counted, listed or iterated. Iterators and member-wide setters work on
// such a filtered snapshot.
PF_DEFINE_BUILTIN(AcDbGroup, AcDbObject, "GROUP")

AcDbGroup::AcDbGroup() = default;

AcDbGroup::AcDbGroup(const char* grpDesc, bool selectable)
    : mDescription(grpDesc != nullptr ? grpDesc : ""), mSelectable(selectable) {}

AcDbGroup::~AcDbGroup() = default;

// The iterator gets a list built at this moment, without erased members; later changes to the
// group do not show in it. The iterator is allocated with new and passes to the caller.
AcDbGroupIterator* AcDbGroup::newIterator() {
  AcDbObjectIdArray ids;
  allEntityIds(ids);
  return new AcDbGroupIterator(ids);
}

char* AcDbGroup::description() const { return pfNewHostString(mDescription.c_str()); }

// Null is taken as an empty description, as in the constructor.
Acad::ErrorStatus AcDbGroup::setDescription(const char* grpDesc) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mDescription = grpDesc != nullptr ? grpDesc : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mSelectable = selectable;
  return Acad::eOk;
}

// Looks up the key for this object's id in the owner. The result is null when the owner is not a
// dictionary that can be reached or holds no such entry, as for a group not yet added to one.
const char* AcDbGroup::name() const {
  auto* dictionary = pfPeek<AcDbDictionary>(ownerId());
  return dictionary != nullptr ? PfDbAccess::keyOf(dictionary, objectId()) : nullptr;
}

// The name is set even on failure, to an empty string, so the caller has a string to release in
// both cases.
Acad::ErrorStatus AcDbGroup::getName(char*& name) const {
  const char* own = this->name();
  name = pfNewHostString(own != nullptr ? own : "");
  return own != nullptr ? Acad::eOk : Acad::eNotInDatabase;
}

Acad::ErrorStatus AcDbGroup::setName(const char* newName) {
  auto* dictionary = pfPeek<AcDbDictionary>(ownerId());
  const char* own = name();
  if (dictionary == nullptr || own == nullptr) return Acad::eNotInDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // A name already in the dictionary is refused unless it is this group's own, as pfSameName
  // compares them; that lets a group be given its present name again.
  if (dictionary->has(newName) && !pfSameName(own, newName)) return Acad::eDuplicateKey;
  // The dictionary is renamed through its own bookkeeping; it need not be open for that.
  const std::string oldName = own;
  // If the dictionary is already open for write, it is used as it is and left open; otherwise it
  // is opened here and closed again after the rename. The old name was copied beforehand because
  // the pointer from name() belongs to the entry being renamed.
  const bool wasWriter = PfDbAccess::writer(dictionary);
  if (!wasWriter && PfDbAccess::open(dictionary, AcDb::kForWrite) != Acad::eOk) return Acad::eWasOpenForRead;
  const bool renamed = dictionary->setName(oldName.c_str(), newName);
  if (!wasWriter) dictionary->close();
  return renamed ? Acad::eOk : Acad::eInvalidInput;
}

// Anonymity is read from the leading '*' of the name, so renaming a group is what changes it;
// there is no flag to keep in step.
bool AcDbGroup::isAnonymous() const {
  const char* own = name();
  return own != nullptr && own[0] == '*';
}

Acad::ErrorStatus AcDbGroup::setAnonymous() {
  auto* dictionary = pfPeek<AcDbDictionary>(ownerId());
  if (dictionary == nullptr) return Acad::eNotInDatabase;
  if (isAnonymous()) return Acad::eOk;
  // Takes the lowest free number, so gaps are filled again: with *A1 and *A3 in the dictionary the
  // group becomes *A2. The write check is left to setName.
  for (int n = 1;; ++n) {
    const std::string candidate = "*A" + std::to_string(n);
    if (!dictionary->has(candidate.c_str())) return setName(candidate.c_str());
  }
}

// Decides whether an id may join. The order gives the most telling error: null first, then an id
// with no live object or one that is not an entity, then another database, then a repeat. The
// database test is skipped while the group itself has no database.
Acad::ErrorStatus AcDbGroup::checkMember(const AcDbObjectId& id) const {
  if (id.isNull()) return Acad::eNullObjectId;
  if (pfPeek<AcDbEntity>(id) == nullptr) return pfLiveStub(id) == nullptr ? Acad::eInvalidInput : Acad::eNotAnEntity;
  if (database() != nullptr && id.database() != database()) return Acad::eWrongDatabase;
  if (pfHas(id)) return Acad::eAlreadyInGroup;
  return Acad::eOk;
}

// The group learns of its members' erasure as their persistent reactor, as on the host.
void AcDbGroup::watch(const AcDbObjectId& id, bool on) {
  if (auto* entity = pfPeek<AcDbEntity>(id); entity != nullptr && isDBRO())
    PfDbAccess::linkPersistentReactor(entity, objectId(), on);
}

// The index counts every stored member, erased ones too, and may equal the list's size, which
// appends. The id is checked before the list changes, so a refusal leaves the group as it was.
Acad::ErrorStatus AcDbGroup::insertAt(Adesk::UInt32 idx, AcDbObjectId id) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (idx > mMembers.size()) return Acad::eInvalidIndex;
  const Acad::ErrorStatus es = checkMember(id);
  if (es != Acad::eOk) return es;
  mMembers.insert(mMembers.begin() + idx, id);
  watch(id, true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) { return insertAt(Adesk::UInt32(mMembers.size()), id); }

// Stops at the first id that is refused; the ids added before it stay in the group.
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
  for (int i = 0; i < ids.length(); ++i) {
    const Acad::ErrorStatus es = append(ids[i]);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::prepend(AcDbObjectId id) { return insertAt(0, id); }

Acad::ErrorStatus AcDbGroup::prepend(const AcDbObjectIdArray& ids) {
  // Each id goes to the very front, so the array is walked backwards to keep its order: prepending
  // {A, B} to {C} inserts B, then A, and gives {A, B, C}.
  for (int i = ids.length() - 1; i >= 0; --i) {
    const Acad::ErrorStatus es = prepend(ids[i]);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

// The member is taken off the list before the group stops watching it. An id that is not in the
// list gives eNotInGroup and changes nothing.
Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  auto it = std::find(mMembers.begin(), mMembers.end(), id);
  if (it == mMembers.end()) return Acad::eNotInGroup;
  mMembers.erase(it);
  watch(id, false);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(const AcDbObjectIdArray& ids) {
  for (int i = 0; i < ids.length(); ++i) {
    const Acad::ErrorStatus es = remove(ids[i]);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::removeAt(Adesk::UInt32 idx) {
  if (idx >= mMembers.size()) return Acad::eInvalidIndex;
  // The id is passed by value, so it stays intact while remove erases the very element it was read
  // from.
  return remove(mMembers[idx]);
}

// The new id takes the old one's position. It is checked while the old one is still listed, so
// replacing a member with itself gives eAlreadyInGroup.
Acad::ErrorStatus AcDbGroup::replace(AcDbObjectId oldId, AcDbObjectId newId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  auto it = std::find(mMembers.begin(), mMembers.end(), oldId);
  if (it == mMembers.end()) return Acad::eNotInGroup;
  const Acad::ErrorStatus es = checkMember(newId);
  if (es != Acad::eOk) return es;
  *it = newId;
  watch(oldId, false);
  watch(newId, true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::transfer(Adesk::UInt32 fromIndex, Adesk::UInt32 toIndex, Adesk::UInt32 numItems) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (fromIndex + numItems > mMembers.size() || toIndex + numItems > mMembers.size()) return Acad::eInvalidIndex;
  std::vector<AcDbObjectId> moved(mMembers.begin() + fromIndex, mMembers.begin() + fromIndex + numItems);
  mMembers.erase(mMembers.begin() + fromIndex, mMembers.begin() + fromIndex + numItems);
  // The target index counts in the list after the block was taken out. Moving two items from 0 to
  // 2 in {A, B, C, D} first leaves {C, D} and then gives {C, D, A, B}.
  mMembers.insert(mMembers.begin() + toIndex, moved.begin(), moved.end());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::clear() {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The loop runs over a copy, so it does not depend on mMembers staying unchanged while the
  // reactors are unlinked.
  for (const AcDbObjectId& id : std::vector<AcDbObjectId>(mMembers)) watch(id, false);
  mMembers.clear();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::reverse() {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  std::reverse(mMembers.begin(), mMembers.end());
  return Acad::eOk;
}

// Counts without the erased members, so the result can be smaller than the range of indices that
// insertAt, removeAt and getIndex work with.
Adesk::UInt32 AcDbGroup::numEntities() const {
  return Adesk::UInt32(
      std::count_if(mMembers.begin(), mMembers.end(), [](const AcDbObjectId& id) { return !id.isErased(); }));
}

bool AcDbGroup::pfHas(const AcDbObjectId& id) const {
  return std::find(mMembers.begin(), mMembers.end(), id) != mMembers.end();
}

bool AcDbGroup::has(const AcDbEntity* pEntity) const { return pEntity != nullptr && pfHas(pEntity->objectId()); }

// The array is emptied first, then filled in group order without erased members.
Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  ids.removeAll();
  for (const AcDbObjectId& id : mMembers)
    if (!id.isErased()) ids.append(id);
  return Adesk::UInt32(ids.length());
}

// The position includes erased members ahead of the id, so it fits removeAt and transfer but not
// the array from allEntityIds. On failure idx is left alone.
Acad::ErrorStatus AcDbGroup::getIndex(AcDbObjectId id, Adesk::UInt32& idx) const {
  auto it = std::find(mMembers.begin(), mMembers.end(), id);
  if (it == mMembers.end()) return Acad::eNotInGroup;
  idx = Adesk::UInt32(it - mMembers.begin());
  return Acad::eOk;
}

namespace {

// Opens each live member for write in turn, applies the change and closes it before looking at the
// result, so a failed change does not leave an entity open. The first error ends the walk, and
// members already changed keep the change.
template <class Apply>
Acad::ErrorStatus forEachMember(const AcDbGroup* group, Apply apply) {
  AcDbObjectIdArray ids;
  group->allEntityIds(ids);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* entity = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(entity, ids[i], AcDb::kForWrite);
    if (es != Acad::eOk) return es;
    es = apply(entity);
    entity->close();
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

}  // namespace

// The group itself is only read by these setters, so it need not be open for write; its members
// must be free to be opened for write.
Acad::ErrorStatus AcDbGroup::setColorIndex(Adesk::UInt16 color) {
  return forEachMember(this, [color](AcDbEntity* e) { return e->setColorIndex(color); });
}

Acad::ErrorStatus AcDbGroup::setLayer(const char* newVal) {
  return forEachMember(this, [newVal](AcDbEntity* e) { return e->setLayer(newVal); });
}

Acad::ErrorStatus AcDbGroup::setLinetype(const char* newVal) {
  return forEachMember(this, [newVal](AcDbEntity* e) { return e->setLinetype(newVal); });
}

Acad::ErrorStatus AcDbGroup::setVisibility(AcDb::Visibility newVal) {
  return forEachMember(this, [newVal](AcDbEntity* e) { return e->setVisibility(newVal); });
}

Acad::ErrorStatus AcDbGroup::setHighlight(bool newVal) {
  return forEachMember(this, [newVal](AcDbEntity* e) { return newVal ? e->highlight() : e->unhighlight(); });
}

// Nothing has to be done on erasure: the list keeps the id, and the counting and listing methods
// ask each id for its erased state when called.
void AcDbGroup::erased(const AcDbObject*, bool) {}

Acad::ErrorStatus AcDbGroup::dwgOutFields(AcDbDwgFiler* filer) const {
  AcDbObject::dwgOutFields(filer);
  filer->writeString(mDescription.c_str());
  filer->writeBool(mSelectable);
  // All stored members are counted, erased ones included, since the loop below writes each of them
  // and the reader relies on this count.
  filer->writeInt32(Adesk::Int32(mMembers.size()));
  for (const AcDbObjectId& id : mMembers) filer->writeHardPointerId(id);
  return filer->filerStatus();
}

// Reads in the exact order dwgOutFields writes: description, selectable flag, count, ids. The ids
// are stored without checkMember.
Acad::ErrorStatus AcDbGroup::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  char* description = nullptr;
  filer->readString(&description);
  mDescription = description != nullptr ? description : "";
  // readString allocates with new[]; deleting null is harmless when no text was read.
  delete[] description;
  filer->readBool(&mSelectable);
  Adesk::Int32 count = 0;
  filer->readInt32(&count);
  mMembers.clear();
  // Testing the filer's status on each turn ends the loop soon after a read fails, so a wrong
  // count cannot keep it running past the data.
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    AcDbHardPointerId id;
    filer->readHardPointerId(&id);
    mMembers.push_back(id);
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbGroup");
  filer->writeString(AcDb::DxfCode(300), mDescription.c_str());
  // Code 70 is worked out from the name when writing; dxfInFields passes over it, because the
  // dictionary key already carries that fact.
  filer->writeInt16(AcDb::DxfCode(70), isAnonymous() ? 1 : 0);
  filer->writeInt16(AcDb::DxfCode(71), mSelectable ? 1 : 0);
  for (const AcDbObjectId& id : mMembers) filer->writeObjectId(AcDb::kDxfHardPointerId, id);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // Members are collected from 340 items as they arrive, so the list must start empty; their order
  // in the file becomes the group order.
  mMembers.clear();
  return pfReadSubclass(filer, "AcDbGroup", [&](const resbuf& item) {
    switch (item.restype) {
      case 300:
        mDescription = pfItemText(item);
        break;
      case 71:
        mSelectable = item.resval.rint != 0;
        break;
      case 340:
        mMembers.push_back(pfItemId(item));
        break;
      default:
        break;
    }
  });
}

AcDbGroupIterator::~AcDbGroupIterator() = default;

// The object pointer is cleared first, so it is null at the end of the list. The iterator does not
// move; next does that.
Acad::ErrorStatus AcDbGroupIterator::getObject(AcDbObject*& pObject, AcDb::OpenMode openMode) {
  pObject = nullptr;
  if (done()) return Acad::eIteratorDone;
  return acdbOpenObject(pObject, mIds[mIndex], openMode);
}

AcDbObjectId AcDbGroupIterator::objectId() const { return done() ? AcDbObjectId::kNull : mIds[mIndex]; }

bool AcDbGroupIterator::done() const { return mIndex >= mIds.length(); }

// Returns whether there is a current member after the step, so calling it again at the end stays
// false and leaves the index alone.
bool AcDbGroupIterator::next() {
  if (!done()) ++mIndex;
  return !done();
}
