// AcDbBlockReference: the block transform, attributes, explode into the block's transformed entities, extents.
#include "blocknesting.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "ocs.h"
#include "pfdbaccess.h"
#include "rxbuiltin.h"

// Places a block by position, normal, rotation and scale. blockTransform composes these into the
// matrix that explode and the extents apply to the block's entities; setBlockTransform and
// transformBy split a matrix back into them. Attributes are database objects of their own, held by
// id and already in world coordinates, so they move with transformBy but not through the block
// transform. Measured extents are kept in mMeasured and reused while the geometry stamps of
// reference, block and contents agree. The setters call assertWriteEnabled before they change a
// field.
PF_DEFINE_BUILTIN(AcDbBlockReference, AcDbEntity, "INSERT")

namespace {

// Runs fn on an object of the database with write access, opening it for the call when it is closed.
template <class T, class Fn>
void withWritable(const AcDbObjectId& id, Fn fn) {
  T* obj = pfPeek<T>(id);
  if (obj == nullptr) return;
  // An object that is already open for write stays open, since whoever opened it closes it; only
  // an object opened below is closed here.
  if (PfDbAccess::writer(obj)) {
    fn(obj);
    return;
  }
  if (PfDbAccess::readers(obj) == 0 && PfDbAccess::open(obj, AcDb::kForWrite) == Acad::eOk) {
    fn(obj);
    obj->close();
  }
}

// Both markers share the type of the geometry stamps, so they work only as long as geometryStamp
// answers neither value for an entity.
constexpr Adesk::UInt64 kGone = 0;
constexpr Adesk::UInt64 kNotKept = ~Adesk::UInt64(0);

// A content's stamp, kGone when it is not there, kNotKept when its extents may hang on other objects (a nested
// reference, a dimension, a multiline text's style): a reference with such contents is measured each time.
Adesk::UInt64 contentStamp(const AcDbObjectId& id) {
  const auto* entity = pfPeek<AcDbEntity>(id);
  if (entity == nullptr) return kGone;
  // Classes are compared exactly and not with isKindOf, so a class derived from one of these
  // counts as kNotKept: its extents may depend on more than its own stamp.
  const AcRxClass* kind = entity->isA();
  for (const AcRxClass* plain :
       {AcDbLine::desc(), AcDbPolyline::desc(), AcDbText::desc(), AcDbCircle::desc(), AcDbArc::desc(),
        AcDbPoint::desc(), AcDbAttributeDefinition::desc(), AcDbAttribute::desc()})
    if (kind == plain) return PfDbAccess::geometryStamp(entity);
  return kNotKept;
}

// The entries must be exactly equal. A matrix holding a NaN does not even equal itself, so it is
// not taken for the identity.
bool sameMatrix(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      if (!(a.entry[row][column] == b.entry[row][column])) return false;
  return true;
}

}  // namespace

// One index runs over both lists: the database ids first, then the entities in memory, and the sum
// of both sizes is the end position. With 3 ids and 2 entities, index 3 is the first entity in
// memory and 5 is the end.
AcDbObjectIterator::AcDbObjectIterator(const std::vector<AcDbObjectId>& ids, const std::vector<AcDbEntity*>& inMemory)
    : mIds(ids), mInMemory(inMemory) {
  skipErased(false);
}

AcDbObjectIterator::~AcDbObjectIterator() = default;

// Moves off erased ids in the direction of travel. Going backwards past index 0 jumps to the end
// position, as nothing lies before 0. Entities in memory are not tested.
void AcDbObjectIterator::skipErased(bool backwards) {
  while (mSkipDeleted && mIndex < mIds.size() && mIds[mIndex].isErased())
    backwards ? (mIndex == 0 ? mIndex = mIds.size() + mInMemory.size() : --mIndex) : ++mIndex;
}

void AcDbObjectIterator::step(bool backwards, bool skipDeleted) {
  // The choice is remembered, so a later start skips erased ids, or not, as the last step did.
  mSkipDeleted = skipDeleted;
  if (backwards)
    mIndex = mIndex == 0 ? mIds.size() + mInMemory.size() : mIndex - 1;
  else if (!done())
    ++mIndex;
  skipErased(backwards);
}

void AcDbObjectIterator::start(bool atEnd) {
  const size_t count = mIds.size() + mInMemory.size();
  // An empty iterator starts at 0, which is also its end position.
  mIndex = atEnd ? (count == 0 ? 0 : count - 1) : 0;
  skipErased(atEnd);
}

// Null for an entity in memory; entity() is the counterpart and answers null for a database id, so
// a mixed walk has to ask both.
AcDbObjectId AcDbObjectIterator::objectId() const { return mIndex < mIds.size() ? mIds[mIndex] : AcDbObjectId::kNull; }

AcDbEntity* AcDbObjectIterator::entity() {
  return (mIndex >= mIds.size() && !done()) ? mInMemory[mIndex - mIds.size()] : nullptr;
}

// An id that is not listed leaves the position as it was, and of equal ids the last one is taken.
// Entities in memory cannot be found this way.
void AcDbObjectIterator::setPosition(AcDbObjectId id) {
  for (size_t i = 0; i < mIds.size(); ++i)
    if (mIds[i] == id) mIndex = i;
}

AcDbBlockReference::AcDbBlockReference() = default;

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec)
    : mBlock(blockTableRec), mPosition(position) {}

AcDbBlockReference::~AcDbBlockReference() = default;

AcRxObject* AcDbBlockReference::clone() const {
  auto* copy = new AcDbBlockReference(*this);
  copy->mAttributes.clear();  // attributes belong to the original; a copy outside the database has none
  return PfDbAccess::notifyCopied(this, copy);
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) {
  if (pfPeek<AcDbBlockTableRecord>(id) == nullptr) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The owner is the block this reference stands in. If it stands in A and the new block B holds a
  // reference to A, B reaches A and the change is refused.
  if (pfBlockReaches(id, ownerId())) return Acad::eSelfReference;
  mBlock = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& pt) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mPosition = pt;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
  // A zero factor would flatten the block, and the transform could no longer be inverted.
  if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mScale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double newVal) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mRotation = pfNormalizeAngle(newVal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& newVal) {
  // A vector without length has no direction to normalise; mNormal is kept at unit length.
  if (newVal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mNormal = newVal.normal();
  return Acad::eOk;
}

// The factors act on a block point from last to first: origin to zero, scale, rotation, OCS to
// world, position. With origin (1,0,0), scale 2, a quarter turn, normal +z and position (10,0,0),
// the point (2,0,0) becomes (1,0,0), (2,0,0), (0,2,0) and finally (10,2,0).
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGePoint3d origin;
  if (auto* block = pfPeek<AcDbBlockTableRecord>(mBlock)) origin = block->origin();
  AcGeMatrix3d m = AcGeMatrix3d::translation(mPosition.asVector());
  m *= pfOcsToWorld(mNormal);
  m *= AcGeMatrix3d::rotation(mRotation, AcGeVector3d(0, 0, 1));
  m *= AcGeMatrix3d::scaling(mScale);
  m *= AcGeMatrix3d::translation(-origin.asVector());
  return m;
}

// The inverse of blockTransform. Multiplying by the origin's translation cancels that method's
// last factor, so the axes of full are the rotated and scaled block axes and its origin is the
// position. A refused matrix leaves the reference unchanged.
Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& xform) {
  AcGePoint3d origin;
  if (auto* block = pfPeek<AcDbBlockTableRecord>(mBlock)) origin = block->origin();
  // The block axes' images, read in the OCS of the image of the block's XY plane.
  const AcGeMatrix3d full = xform * AcGeMatrix3d::translation(origin.asVector());
  const AcGeVector3d c0 = full.getCsXAxis(), c1 = full.getCsYAxis(), c2 = full.getCsZAxis();
  if (c0.isZeroLength() || c1.isZeroLength() || c2.isZeroLength()) return Acad::eInvalidInput;
  // The limits grow with the axis lengths, so 1e-9 bounds the cosine of the angle at any scale.
  // Skewed axes cannot be expressed as one rotation and three scale factors.
  const double tol = 1e-9 * c0.length() * c1.length();
  if (std::fabs(c0.dotProduct(c1)) > tol || std::fabs(c0.dotProduct(c2)) > 1e-9 * c0.length() * c2.length() ||
      std::fabs(c1.dotProduct(c2)) > 1e-9 * c1.length() * c2.length())
    return Acad::eCannotScaleNonUniformly;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Taking the normal from c0 and c1 keeps the y scale positive and puts a mirror into z. For axes
  // (-1,0,0), (0,1,0), (0,0,1) the normal is (0,0,-1) and the z scale -1.
  AcGeVector3d normal = c0.crossProduct(c1).normal();
  const AcGeMatrix3d toOcs = pfWorldToOcs(normal);
  const AcGeVector3d x = pfTransformVector(toOcs, c0);
  const AcGeVector3d z = pfTransformVector(toOcs, c2);
  mRotation = pfNormalizeAngle(std::atan2(x.y, x.x));
  mScale.set(c0.length(), c1.length(), z.z < 0 ? -c2.length() : c2.length());
  mNormal = normal;
  mPosition = full.getCsOrigin();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // A mirror is kept as a negative x scale in the plane whose geometric normal the image has.
  const AcGeMatrix3d target = xform * blockTransform();
  AcGePoint3d origin;
  if (auto* block = pfPeek<AcDbBlockTableRecord>(mBlock)) origin = block->origin();
  const AcGeMatrix3d full = target * AcGeMatrix3d::translation(origin.asVector());
  AcGeVector3d c0 = full.getCsXAxis(), c1 = full.getCsYAxis(), c2 = full.getCsZAxis();
  const double det = c0.crossProduct(c1).dotProduct(c2);
  // Stretching x by 2 on a reference turned by 45 degrees gives axes of about (1.41, 0.71) and
  // (-1.41, 0.71), which are no longer square to each other and are refused. No field has changed
  // yet.
  if (std::fabs(c0.dotProduct(c1)) > 1e-9 * c0.length() * c1.length()) return Acad::eCannotScaleNonUniformly;
  const PfPlaneImage image = pfPlaneImage(xform, mNormal);
  const AcGeMatrix3d toOcs = pfWorldToOcs(image.normal);
  const AcGeVector3d x = pfTransformVector(toOcs, c0);
  const AcGeVector3d y = pfTransformVector(toOcs, c1);
  const AcGeVector3d z = pfTransformVector(toOcs, c2);
  // In the new OCS the x axis image gives the rotation; y on the left of x keeps a positive y scale.
  mRotation = pfNormalizeAngle(std::atan2(x.y, x.x));
  // The cross product of the two images in the OCS is negative when y lies to the right of x, that
  // is, when the plane was mirrored.
  const double ySign = (x.x * y.y - x.y * y.x) < 0 ? -1.0 : 1.0;
  mScale.set(c0.length(), ySign * c1.length(), (z.z < 0 ? -1.0 : 1.0) * c2.length());
  // A half turn negates both x and y, so flipping both signs and adding pi places the block the
  // same way. Mirroring x of a plain reference, with the normal still +z, first gives rotation pi
  // and scale (1,-1,1), then a full turn, the same as none, and (-1,1,1).
  if (ySign < 0 && det != 0.0) {
    // Report a mirror as a negative x scale turned half a turn, as the host does.
    mScale.set(-mScale.sx, -mScale.sy, mScale.sz);
    mRotation = pfNormalizeAngle(mRotation + kPfPi);
  }
  mNormal = image.normal;
  mPosition = full.getCsOrigin();
  // Attributes carry their own world geometry, so they take xform alone and not the block
  // transform.
  for (const AcDbObjectId& id : mAttributes)
    withWritable<AcDbAttribute>(id, [&](AcDbAttribute* attribute) { attribute->transformBy(xform); });
  xDataTransformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* pAttr) {
  AcDbObjectId id;
  return appendAttribute(id, pAttr);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& attId, AcDbAttribute* pAttr) {
  // Cleared first, so a refusal by the checks below leaves a null id.
  attId.setNull();
  if (pAttr == nullptr) return Acad::eNullObjectPointer;
  // The attribute is owned through this reference's object id, so the reference must be in a
  // database before it can take attributes.
  if (!isDBRO()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (pAttr->isDBRO()) return Acad::eAlreadyInDb;
  pAttr->setOwnerId(objectId());
  const Acad::ErrorStatus es = database()->addAcDbObject(attId, pAttr);
  if (es != Acad::eOk) return es;
  mAttributes.push_back(attId);
  assertWriteEnabled();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::openAttribute(AcDbAttribute*& pAttr, AcDbObjectId attId, AcDb::OpenMode mode,
                                                    bool openErasedOne) {
  pAttr = nullptr;
  // Only ids in this reference's own list are opened; another reference's attribute is refused
  // even when its id is valid.
  if (std::find(mAttributes.begin(), mAttributes.end(), attId) == mAttributes.end()) return Acad::eInvalidInput;
  return acdbOpenObject(pAttr, attId, mode, openErasedOne);
}

// The iterator is allocated here and the caller deletes it.
AcDbObjectIterator* AcDbBlockReference::attributeIterator() const { return new AcDbObjectIterator(mAttributes); }

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const {
  auto* block = pfPeek<AcDbBlockTableRecord>(mBlock);
  if (block == nullptr) return Acad::eInvalidInput;
  const AcGeMatrix3d xform = blockTransform();
  // Copies are collected here and handed over only when all have succeeded, so a failure deletes
  // them and leaves entitySet untouched. On success they are appended to what entitySet already
  // holds and the caller owns them. The reference's attributes are not among them.
  AcDbVoidPtrArray made;
  for (const AcDbObjectId& id : PfDbAccess::entities(block)) {
    auto* entity = pfPeek<AcDbEntity>(id);
    if (entity == nullptr || id.isErased()) continue;
    AcDbEntity* copy = nullptr;
    const Acad::ErrorStatus es = entity->getTransformedCopy(xform, copy);
    if (es != Acad::eOk) {
      for (int i = 0; i < made.length(); ++i) delete static_cast<AcDbEntity*>(made[i]);
      // A content that cannot take the block's unequal scales means that the reference as a whole
      // cannot be exploded, so the status is changed to say so.
      return es == Acad::eCannotScaleNonUniformly ? Acad::eCannotExplodeEntity : es;
    }
    made.append(copy);
  }
  entitySet.append(made);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::geomExtentsBestFit(AcDbExtents& extents, const AcGeMatrix3d& parentXform) const {
  auto* block = pfPeek<AcDbBlockTableRecord>(mBlock);
  if (block == nullptr) return Acad::eInvalidInput;
  const std::vector<AcDbObjectId>& entities = PfDbAccess::entities(block);
  // A reference measured again unchanged (the layout, the spatial index and the linking each ask for a device's
  // extents) is not copied piece by piece again; a measure under a parent transform is not kept.
  const bool kept = sameMatrix(parentXform, AcGeMatrix3d::kIdentity);
  const Adesk::UInt64 stamp = PfDbAccess::geometryStamp(this);
  PfMeasured& measured = mMeasured;
  // contents lists the entities' stamps first, then the attributes'. Comparing the size first
  // keeps the indexing below in range: with 5 entities and 2 attributes it must be 7, and the
  // second attribute is at index 6.
  bool same = kept && measured.stamp == stamp && measured.blockStamp == PfDbAccess::geometryStamp(block) &&
              measured.contents.size() == entities.size() + mAttributes.size();
  for (size_t i = 0; same && i < entities.size(); ++i) same = measured.contents[i] == contentStamp(entities[i]);
  for (size_t i = 0; same && i < mAttributes.size(); ++i)
    same = measured.contents[entities.size() + i] == contentStamp(mAttributes[i]);
  if (same) {
    extents = measured.extents;
    // The status is kept with the extents, so a block found to have none answers eNullExtents
    // again without being measured.
    return measured.status;
  }
  // The contents as the transform places them, the visible attributes as they stand.
  const Acad::ErrorStatus status = [&] {
    extents = AcDbExtents();
    const AcGeMatrix3d xform = parentXform * blockTransform();
    for (const AcDbObjectId& id : PfDbAccess::entities(block)) {
      auto* entity = pfPeek<AcDbEntity>(id);
      // Attribute definitions are left out because the reference shows its own attributes, which
      // are added below.
      if (entity == nullptr || id.isErased() || AcDbAttributeDefinition::cast(entity) != nullptr) continue;
      AcDbExtents own;
      // The class must be exactly AcDbLine, since a derived class may have extents that go beyond
      // its two ends.
      const auto* line = entity->isA() == AcDbLine::desc() ? static_cast<const AcDbLine*>(entity) : nullptr;
      if (line != nullptr && line->thickness() == 0.0) {
        // A line without thickness reaches its ends as a placed copy has them: no copy is made.
        AcGePoint3d start = line->startPoint(), end = line->endPoint();
        start.transformBy(xform);
        end.transformBy(xform);
        own.addPoint(start);
        own.addPoint(end);
        extents.addExt(own);
        continue;
      }
      AcDbEntity* copy = nullptr;
      // A content that cannot be copied or has no extents is left out and does not fail the whole
      // measure. copy may still be null at the delete, which accepts that.
      if (entity->getTransformedCopy(xform, copy) == Acad::eOk && copy->getGeomExtents(own) == Acad::eOk)
        extents.addExt(own);
      delete copy;
    }
    for (const AcDbObjectId& id : mAttributes) {
      auto* attribute = pfPeek<AcDbAttribute>(id);
      AcDbExtents own;
      if (attribute != nullptr && !id.isErased() && !attribute->isInvisible() &&
          attribute->getGeomExtents(own) == Acad::eOk) {
        // Attributes already stand in world coordinates, so only the parent's transform is
        // applied.
        own.transformBy(parentXform);
        extents.addExt(own);
      }
    }
    return PfDbAccess::isEmpty(extents) ? Acad::eNullExtents : Acad::eOk;
  }();
  if (!kept) return status;
  // Cleared before contents is refilled, so that the return for kNotKept does not leave new
  // content stamps looking valid beside old extents.
  measured.stamp = 0;
  measured.contents.clear();
  for (const AcDbObjectId& id : entities) measured.contents.push_back(contentStamp(id));
  for (const AcDbObjectId& id : mAttributes) measured.contents.push_back(contentStamp(id));
  if (std::find(measured.contents.begin(), measured.contents.end(), kNotKept) != measured.contents.end()) return status;
  measured.stamp = stamp;
  measured.blockStamp = PfDbAccess::geometryStamp(block);
  measured.extents = extents;
  measured.status = status;
  return status;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const { return geomExtentsBestFit(extents); }

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbBlockReference");
  // Tells the reader that attribute entities follow this one.
  if (!mAttributes.empty()) filer->writeInt16(AcDb::kDxfHasSubentities, 1);
  if (auto* block = pfPeek<AcDbBlockTableRecord>(mBlock))
    filer->writeString(AcDb::kDxfBlockName, PfDbAccess::name(block).c_str());
  // The position is held in world coordinates but written in the OCS of the normal: with normal
  // (0,0,-1), world (5,2,0) is written as (-5,2,0).
  filer->writePoint3d(AcDb::kDxfXCoord, pfWorldToOcs(mNormal) * mPosition);
  filer->writeDouble(AcDb::DxfCode(41), mScale.sx);
  filer->writeDouble(AcDb::DxfCode(42), mScale.sy);
  filer->writeDouble(AcDb::DxfCode(43), mScale.sz);
  filer->writeAngle(AcDb::kDxfAngle, mRotation);
  filer->writeVector3d(AcDb::kDxfNormalX, mNormal);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  // Kept in the OCS while reading, because group 210 with the normal may come after group 10.
  // Without a group 10 the present position is used.
  AcGePoint3d ocsPosition = pfWorldToOcs(mNormal) * mPosition;
  // A reference that is not in a database yet looks up its block by name in the database given for
  // defaults.
  AcDbDatabase* db = database() != nullptr ? database() : PfDbAccess::databaseForDefaults(this);
  es = pfReadSubclass(filer, "AcDbBlockReference", [&](const resbuf& item) {
    switch (item.restype) {
      case 2:
        if (auto* blocks = db != nullptr ? pfPeek<AcDbBlockTable>(db->blockTableId()) : nullptr)
          if (!PfDbAccess::find(blocks, item.resval.rstring).isNull())
            mBlock = PfDbAccess::find(blocks, item.resval.rstring);
        break;
      case 10:
        ocsPosition = pfItemPoint(item);
        break;
      case 41:
        mScale.sx = item.resval.rreal;
        break;
      case 42:
        mScale.sy = item.resval.rreal;
        break;
      case 43:
        mScale.sz = item.resval.rreal;
        break;
      case 50:
        mRotation = item.resval.rreal;
        break;
      case 210:
        mNormal = pfItemVector(item).normal();
        break;
      default:
        break;
    }
  });
  // Converted only now that the final normal is known.
  mPosition = pfOcsToWorld(mNormal) * ocsPosition;
  return es;
}
