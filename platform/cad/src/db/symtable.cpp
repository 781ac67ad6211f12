// The symbol tables: records by name (without regard to case), adding records, and iterators.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbsymtb.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"

// Keeps each table's record ids in mRecords, in the order they were added, and finds records by
// name through an index stored outside the table objects. Look-ups by name in getAt(), has() and
// add() all go through pfFind(), which first brings the index up to date; adding a record
// therefore does no index work. The index depends on two calls: pfNoteSymbolRenamed() after a name
// changes, and the erase in the table's destructor. Iterators move a PfIdCursor over the ids, and
// a macro at the end produces the typed table and iterator methods for each kind of record.
PF_DEFINE_BUILTIN_NO_CONS(AcDbSymbolTable, AcDbObject)

namespace {

// The names as pfSameName compares them: ASCII letters in upper case, GBK characters as they stand.
std::string foldedName(const char* name) {
  std::string folded;
  for (const char* p = name; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // "wall-a" becomes "WALL-A", but the second byte of a GBK pair can also lie between 'a' and
    // 'z'. Raising it would turn 0x81 0x61 into 0x81 0x41, a different character, so the pair is
    // copied whole.
    if (c >= 0x81 && c <= 0xFE && p[1] != '\0') {
      folded.append(p, 2);
      ++p;
    } else {
      folded += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c);
    }
  }
  return folded;
}

// Each table's records by name, in table order, so that a look-up does not walk the whole table. Records added
// since the last look-up are indexed then, one by one (a drawing of many blocks adds each one after a look-up of
// its name); a renamed record makes its own table's index start again.
struct NameIndex {
  bool whole = false;  // false: build it afresh
  // This is the place in mRecords where the next look-up resumes, not the size of ids: it also
  // moves past an id that yields no record.
  size_t records = 0;  // how many of the table's records it holds
  std::unordered_map<std::string, std::vector<AcDbObjectId>> ids;
};

// The map is keyed by the table's address and is created on first use, so it does not depend on
// the order in which static objects are set up.
std::unordered_map<const AcDbSymbolTable*, NameIndex>& nameIndexes() {
  static std::unordered_map<const AcDbSymbolTable*, NameIndex> indexes;
  return indexes;
}

}  // namespace

// Only marks the index; the next pfFind() does the rebuilding, so many renames in a row cost one
// rebuild. If the record has no table, or its table has never been searched, there is nothing to
// mark.
void pfNoteSymbolRenamed(const AcDbSymbolTableRecord* record) {
  if (const auto* table = pfPeek<AcDbSymbolTable>(record->ownerId())) {
    const auto index = nameIndexes().find(table);
    if (index != nameIndexes().end()) index->second.whole = false;
  }
}

// Another table could later be created at the same address and would then find this one's entries.
AcDbSymbolTable::~AcDbSymbolTable() { nameIndexes().erase(this); }

// Returns the first match in table order, or null. The method is const, yet it may create or
// extend the table's index, which lives outside the object.
AcDbObjectId AcDbSymbolTable::pfFind(const char* name, const AcDbObjectId& except, bool includeErased) const {
  if (name == nullptr) return AcDbObjectId::kNull;
  NameIndex& index = nameIndexes()[this];
  // The index starts again after a rename, on the first look-up, and when mRecords has become
  // shorter than the part already indexed.
  if (!index.whole || index.records > mRecords.size()) {
    index.ids.clear();
    index.records = 0;
    index.whole = true;
  }
  // Goes on from where the last look-up stopped: with 100 records indexed and 2 added since, only
  // those 2 are read.
  for (; index.records < mRecords.size(); ++index.records) {
    const AcDbObjectId& id = mRecords[index.records];
    if (auto* record = pfPeek<AcDbSymbolTableRecord>(id))
      index.ids[foldedName(PfDbAccess::name(record).c_str())].push_back(id);
  }
  const auto found = index.ids.find(foldedName(name));
  if (found == index.ids.end()) return AcDbObjectId::kNull;
  // One folded name can have several ids, because an erased record keeps its name and a live one
  // may use it again.
  for (const AcDbObjectId& id : found->second) {
    auto* record = pfPeek<AcDbSymbolTableRecord>(id);
    // The erased state is tested here and not kept in the index, so erasing or restoring a record
    // needs no rebuild. The except id lets a record that is being renamed ignore itself.
    if (record != nullptr && id != except && (includeErased || !id.isErased()) &&
        pfSameName(PfDbAccess::name(record).c_str(), name))
      return id;
  }
  return AcDbObjectId::kNull;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* entryName, AcDbSymbolTableRecord*& pRec, AcDb::OpenMode openMode,
                                         bool openErasedRec) const {
  pRec = nullptr;
  AcDbObjectId id;
  const Acad::ErrorStatus es = getAt(entryName, id, openErasedRec);
  return es != Acad::eOk ? es : acdbOpenObject(pRec, id, openMode, openErasedRec);
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* entryName, AcDbObjectId& recordId, bool getErasedRecord) const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  if (entryName == nullptr) return Acad::eInvalidInput;
  // A live record of the name wins over an erased one.
  recordId = pfFind(entryName);
  // Reached only when no live record has the name, so whatever this search finds is erased.
  if (recordId.isNull() && getErasedRecord) recordId = pfFind(entryName, AcDbObjectId::kNull, true);
  return recordId.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

bool AcDbSymbolTable::has(const char* name) const { return !pfFind(name).isNull(); }

// The index is arranged by name, so an id is searched for in mRecords directly. The answer is
// false both for an id from elsewhere and for an erased record of this table.
bool AcDbSymbolTable::has(AcDbObjectId id) const {
  for (const AcDbObjectId& own : mRecords)
    if (own == id) return !id.isErased();
  return false;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* pRecord) {
  AcDbObjectId id;
  return add(id, pRecord);
}

// The table has to be in a database and open for write; the record has to be new, of this table's
// kind and already named. Each failed condition returns its own status before anything but
// recordId has changed.
Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord) {
  recordId.setNull();
  if (pRecord == nullptr) return Acad::eNullObjectPointer;
  if (!isDBRO()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (pRecord->isDBRO()) return Acad::eAlreadyInDb;
  // pfRecordClass() comes from the concrete table, so a layer table refuses a block record even
  // when called through this base method.
  if (!pRecord->isKindOf(pfRecordClass())) return Acad::eWrongObjectType;
  if (PfDbAccess::name(pRecord).empty()) return Acad::eInvalidSymbolTableName;
  // Only live records count here, so the name of an erased record can be used again.
  if (!pfFind(PfDbAccess::name(pRecord).c_str()).isNull()) return Acad::eDuplicateRecordName;
  // Set before the database takes the record, so that the record already has this table as its
  // owner at that point.
  pRecord->setOwnerId(objectId());
  const Acad::ErrorStatus es = database()->addAcDbObject(recordId, pRecord);
  if (es != Acad::eOk) return es;
  // Appended only once the database has accepted the record, so a failure leaves the list as it
  // was. The next pfFind() sees the longer list and indexes the new entry.
  mRecords.push_back(recordId);
  assertWriteEnabled();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning,
                                               bool skipDeleted) const {
  pIterator = nullptr;
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  // The caller owns the iterator and must delete it. It is already placed on the first or last
  // record, so the loop can test done() at once.
  pIterator = new AcDbSymbolTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbSymbolTable");
  Adesk::Int16 count = 0;
  // Erased records stay in mRecords but are not counted: 5 records with 2 erased give 3.
  for (const AcDbObjectId& id : mRecords) count += id.isErased() ? 0 : 1;
  filer->writeInt16(AcDb::kDxfInt16, count);
  return filer->filerStatus();
}

// Moves on in the direction of travel until it meets a live record or runs off the list. done()
// has to be tested before mIds is read, since mIndex may by then be -1 or equal to the size.
// Without mSkipDeleted the position stays put.
void PfIdCursor::skipErased(bool forward) {
  while (mSkipDeleted && !done() && mIds[size_t(mIndex)].isErased()) mIndex += forward ? 1 : -1;
}

void PfIdCursor::start(bool atBeginning, bool skipDeleted) {
  mSkipDeleted = skipDeleted;
  // An empty list gives 0 or -1, both outside it. With three ids of which the last is erased,
  // starting from the end sets 2, and skipErased() then moves to 1.
  mIndex = atBeginning ? 0 : int(mIds.size()) - 1;
  skipErased(atBeginning);
}

void PfIdCursor::step(bool forward, bool skipDeleted) {
  // The choice given with each step replaces the one made in start(), so a caller has to repeat it
  // to keep it.
  mSkipDeleted = skipDeleted;
  mIndex += forward ? 1 : -1;
  skipErased(forward);
}

// Stops exactly on the id, even if its record is erased, and leaves the position unchanged when
// the id is not in the list.
bool PfIdCursor::seek(AcDbObjectId id) {
  for (size_t i = 0; i < mIds.size(); ++i)
    if (mIds[i] == id) {
      mIndex = int(i);
      return true;
    }
  return false;
}

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table) : mCursor(PfDbAccess::records(table)) {}

AcDbSymbolTableIterator::~AcDbSymbolTableIterator() = default;

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) { mCursor.start(atBeginning, skipDeleted); }

bool AcDbSymbolTableIterator::done() const { return mCursor.done(); }

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eIteratorDone;
  id = mCursor.id();
  return Acad::eOk;
}

// An iterator that does not skip deleted records can stop on one, and opening it then needs
// openErasedRec as well.
Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode openMode,
                                                     bool openErasedRec) const {
  pRecord = nullptr;
  if (done()) return Acad::eIteratorDone;
  return acdbOpenObject(pRecord, mCursor.id(), openMode, openErasedRec);
}

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) { mCursor.step(forward, skipDeleted); }

Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
  return mCursor.seek(id) ? Acad::eOk : Acad::eInvalidInput;
}

// Defines the typed methods of one table kind, so that callers get RECORD and ITERATOR pointers
// without casts. Look-up and adding reuse the base class, while newIterator() repeats the base
// steps because it has to create an ITERATOR. pfRecordClass() supplies the class that the base
// add() tests against.
#define PF_DEFINE_SYMBOL_TABLE(TABLE, RECORD, ITERATOR)                                                             \
  PF_DEFINE_BUILTIN(TABLE, AcDbSymbolTable, "TABLE")                                                                \
  Acad::ErrorStatus TABLE::getAt(const char* entryName, RECORD*& pRec, AcDb::OpenMode openMode, bool openErasedRec) \
      const {                                                                                                       \
    pRec = nullptr;                                                                                                 \
    AcDbObjectId id;                                                                                                \
    const Acad::ErrorStatus es = AcDbSymbolTable::getAt(entryName, id, openErasedRec);                              \
    return es != Acad::eOk ? es : acdbOpenObject(pRec, id, openMode, openErasedRec);                                \
  }                                                                                                                 \
  Acad::ErrorStatus TABLE::add(RECORD* pRecord) { return AcDbSymbolTable::add(pRecord); }                           \
  Acad::ErrorStatus TABLE::add(AcDbObjectId& recordId, RECORD* pRecord) {                                           \
    return AcDbSymbolTable::add(recordId, pRecord);                                                                 \
  }                                                                                                                 \
  Acad::ErrorStatus TABLE::newIterator(ITERATOR*& pIterator, bool atBeginning, bool skipDeleted) const {            \
    pIterator = nullptr;                                                                                            \
    if (!isReadEnabled()) return Acad::eNotOpenForRead;                                                             \
    pIterator = new ITERATOR(this);                                                                                 \
    pIterator->start(atBeginning, skipDeleted);                                                                     \
    return Acad::eOk;                                                                                               \
  }                                                                                                                 \
  AcRxClass* TABLE::pfRecordClass() const { return RECORD::desc(); }                                                \
  Acad::ErrorStatus ITERATOR::getRecord(RECORD*& pRecord, AcDb::OpenMode openMode, bool openErasedRec) const {      \
    pRecord = nullptr;                                                                                              \
    if (done()) return Acad::eIteratorDone;                                                                         \
    return acdbOpenObject(pRecord, mCursor.id(), openMode, openErasedRec);                                          \
  }

// Each kind of table needs one line here, with its three classes declaring the members that the
// macro defines.
PF_DEFINE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
PF_DEFINE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
PF_DEFINE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)
PF_DEFINE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator)
PF_DEFINE_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator)
PF_DEFINE_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator)
PF_DEFINE_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator)
PF_DEFINE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator)
