// AcDbBlockTableRecord: the entities of a block or layout, their iterator and the references to the block.
#include <algorithm>

#include "blocknesting.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "rbvalue.h"
#include "rxbuiltin.h"

// Keeps a block's contents as an ordered list of object ids, while the objects themselves are
// registered with the database. Appending checks the entity, gives it this block as owner,
// registers it and only then lists its id; the iterator walks that list through a cursor.
// References to the block are not stored but found by scanning the database's object table. A
// change inside the block climbs the owner ids to drop the block's cached paint data. Name and
// preview icon travel through DXF in the record's own subclass section.
PF_DEFINE_BUILTIN(AcDbBlockTableRecord, AcDbSymbolTableRecord, "BLOCK_RECORD")

AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

// The limit of eight steps ends the walk even if the owner ids form a loop. A null object, or an
// owner that is neither a block nor an entity, ends it with no effect.
void AcDbBlockTableRecord::pfContentChanged(const AcDbObject* object) {
  // Up through the owning entities (a vertex's polyline, an attribute's reference) to the block.
  for (int depth = 0; object != nullptr && depth < 8; ++depth) {
    // Tested before the entity cast because a block record is a symbol table record, not an
    // entity, and would otherwise end the walk one line further down.
    if (const auto* block = AcDbBlockTableRecord::cast(object)) {
      block->mPaintCache.data.reset();
      return;
    }
    if (AcDbEntity::cast(object) == nullptr) return;
    object = pfPeek<AcDbObject>(object->ownerId());
  }
}

// For callers that don't need the new id; the other overload does the work.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* pEntity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, pEntity);
}

// The refusals that come before the defaults are filled in leave the entity as it was passed, and
// the output id stays null. The id is listed only once the database has accepted the entity.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& pOutputId, AcDbEntity* pEntity) {
  pOutputId.setNull();
  if (pEntity == nullptr) return Acad::eNullEntityPointer;
  if (!isDBRO()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (pEntity->isDBRO()) return Acad::eAlreadyInDb;
  // Nesting must stay free of cycles: if block A holds a reference to B, appending a reference to
  // A into B is refused, since expanding either would never end.
  if (const auto* reference = AcDbBlockReference::cast(pEntity))
    if (pfBlockReaches(reference->blockTableRecord(), objectId())) return Acad::eSelfReference;
  // Properties set from another drawing's tables cannot name records of this one.
  if (!pEntity->layerId().isNull() && pEntity->layerId().database() != database()) return Acad::eWrongDatabase;
  if (!PfDbAccess::hasDatabaseDefaults(pEntity)) PfDbAccess::fillDatabaseDefaults(pEntity, database());
  // Set before registration, so that code run while the entity is being added already finds its
  // owner.
  pEntity->setOwnerId(objectId());
  const Acad::ErrorStatus es = database()->addAcDbObject(pOutputId, pEntity);
  if (es != Acad::eOk) return es;
  // Append order is the order in which the iterator's list holds the entities.
  mEntities.push_back(pOutputId);
  // Vertices appended while the polyline was outside the database enter it with the polyline.
  if (auto* polyline = AcDbPolylineBase::cast(pEntity)) polyline->pfAddPendingVertices();
  assertWriteEnabled();
  return Acad::eOk;
}

// Takes out each occurrence of the id and keeps the order of the rest. The object itself is not
// touched, and an id that isn't listed changes nothing.
void AcDbBlockTableRecord::pfRemoveEntity(const AcDbObjectId& id) {
  mEntities.erase(std::remove(mEntities.begin(), mEntities.end(), id), mEntities.end());
}

// On success the caller owns the iterator and must delete it; on failure the pointer is null. The
// iterator is already started, so done() can be asked at once.
Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning,
                                                    bool skipDeleted) const {
  pIterator = nullptr;
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  pIterator = new AcDbBlockTableRecordIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& pt) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mOrigin = pt;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::comments(char*& pComments) const {
  pComments = pfNewHostString(mComments.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setComments(const char* pComments) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // A null pointer is stored as an empty text, because a std::string must not be assigned from
  // null.
  mComments = pComments != nullptr ? pComments : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::pathName(char*& pPath) const {
  pPath = pfNewHostString(mPathName.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const char* pathStr) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mPathName = pathStr != nullptr ? pathStr : "";
  return Acad::eOk;
}

// Scans the list until the first live attribute definition; erased ones don't count.
bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  for (const AcDbObjectId& id : mEntities)
    if (!id.isErased() && pfPeek<AcDbAttributeDefinition>(id) != nullptr) return true;
  return false;
}

// Model space must match by its whole name, paper space only by its first 12 characters, so
// "*Paper_Space" and "*Paper_Space0" both count as layouts.
bool AcDbBlockTableRecord::isLayout() const {
  const std::string& name = PfDbAccess::name(this);
  return pfSameName(name.c_str(), ACDB_MODEL_SPACE) ||
         (name.size() >= 12 && pfSameName(name.substr(0, 12).c_str(), ACDB_PAPER_SPACE));
}

// "*U12" is anonymous, "*Model_Space" is not because it is a layout, and an empty name is not
// either.
bool AcDbBlockTableRecord::isAnonymous() const {
  return !PfDbAccess::name(this).empty() && PfDbAccess::name(this)[0] == '*' && !isLayout();
}

// Visits the whole object table, so the cost grows with the drawing and not with the number of
// references. Ids are added to whatever the caller's array already holds.
Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids, bool, bool) const {
  if (database() == nullptr) return Acad::eNotInDatabase;
  for (const auto& [handle, stub] : PfDbAccess::objectTable(database()).stubs()) {
    auto* reference = AcDbBlockReference::cast(stub->object);
    if (reference != nullptr && !stub->erased && reference->blockTableRecord() == objectId())
      ids.append(AcDbObjectId(stub));
  }
  return Acad::eOk;
}

// The same scan with the erased test turned round. It reads the object straight from its stub, so
// an erased reference needs no opening.
Acad::ErrorStatus AcDbBlockTableRecord::getErasedBlockReferenceIds(AcDbObjectIdArray& ids) {
  if (database() == nullptr) return Acad::eNotInDatabase;
  for (const auto& [handle, stub] : PfDbAccess::objectTable(database()).stubs()) {
    auto* reference = AcDbBlockReference::cast(stub->object);
    if (reference != nullptr && stub->erased && reference->blockTableRecord() == objectId())
      ids.append(AcDbObjectId(stub));
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbBlockTableRecord");
  filer->writeString(AcDb::kDxfSymbolTableName, PfDbAccess::name(this).c_str());
  // The icon in chunks of 127 bytes, as the host writes binary groups.
  for (size_t at = 0; at < mPreviewIcon.size(); at += 127) {
    // An icon of 300 bytes goes out as chunks of 127, 127 and 46 bytes; an empty icon writes none.
    ads_binary chunk;
    chunk.clen = short(std::min<size_t>(127, mPreviewIcon.size() - at));
    chunk.buf = reinterpret_cast<char*>(const_cast<Adesk::UInt8*>(mPreviewIcon.data() + at));
    filer->writeBChunk(AcDb::DxfCode(310), chunk);
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::getPreviewIcon(PreviewIcon& previewIcon) const {
  // Emptied first, so the result replaces the caller's earlier content.
  previewIcon.setLogicalLength(0);
  for (Adesk::UInt8 byte : mPreviewIcon) previewIcon.append(byte);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPreviewIcon(const PreviewIcon& previewIcon) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mPreviewIcon.assign(previewIcon.asArrayPtr(), previewIcon.asArrayPtr() + previewIcon.length());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // The chunks are joined in the order they arrive, so 127, 127 and 46 bytes become one icon of
  // 300 again.
  return pfReadSubclass(filer, "AcDbBlockTableRecord", [&](const resbuf& item) {
    if (item.restype == AcDb::kDxfSymbolTableName)
      setName(item.resval.rstring);
    else if (item.restype == 310 && item.resval.rbinary.buf != nullptr && item.resval.rbinary.clen > 0)
      mPreviewIcon.insert(mPreviewIcon.end(), item.resval.rbinary.buf,
                          item.resval.rbinary.buf + item.resval.rbinary.clen);
  });
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record)
    : mCursor(PfDbAccess::entities(record)) {}

AcDbBlockTableRecordIterator::~AcDbBlockTableRecordIterator() = default;

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  mCursor.start(atBeginning, skipDeleted);
}

bool AcDbBlockTableRecordIterator::done() const { return mCursor.done(); }

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const {
  if (done()) return Acad::eIteratorDone;
  entityId = mCursor.id();
  return Acad::eOk;
}

// The entity comes back open, so the caller must close it. If the iteration doesn't skip deleted
// entities, openErasedEntity has to be true for the erased ones to open.
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode,
                                                          bool openErasedEntity) const {
  pEntity = nullptr;
  if (done()) return Acad::eIteratorDone;
  return acdbOpenObject(pEntity, mCursor.id(), openMode, openErasedEntity);
}

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) { mCursor.step(forward, skipDeleted); }

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
  return mCursor.seek(id) ? Acad::eOk : Acad::eInvalidInput;
}

// Looks the entity up by its id, so the result is that of the id overload.
Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(const AcDbEntity* pEntity) {
  return pEntity != nullptr ? seek(pEntity->objectId()) : Acad::eNullEntityPointer;
}
