// AcDbEntity: the common properties (layer, colour, linetype, lineweight, visibility) and the geometric defaults.
#include <map>
#include <set>
#include "acutads.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "dxf/dxfread.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "pfselection.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "valueranges.h"

// Holds an entity's common properties and moves them to and from DWG and DXF filers. Setters that
// take a name look it up in the database chosen by databaseOf and pass the id to their overload.
// Choices of colour, linetype, linetype scale and lineweight also set a bit in mSetByCaller, which
// pfFillDatabaseDefaults reads so that defaults do not replace them. The geometric methods are
// fallbacks that report failure, except getTransformedCopy, which builds on clone and transformBy.
// Display marks live outside the entity, in one shared DisplayState keyed by stub.
PF_DEFINE_BUILTIN_NO_CONS(AcDbEntity, AcDbObject)

namespace {

// The database noted for defaults comes second, so an entity not yet added to a drawing resolves
// names where its defaults came from. The working database is the last resort and may be null, so
// setLayer and setLinetype test the result.
AcDbDatabase* databaseOf(const AcDbObject* obj) {
  if (obj->database() != nullptr) return obj->database();
  if (PfDbAccess::databaseForDefaults(obj) != nullptr) return PfDbAccess::databaseForDefaults(obj);
  return acdbHostApplicationServices()->workingDatabase();
}

char* recordName(const AcDbObjectId& id) {
  auto* record = pfPeek<AcDbSymbolTableRecord>(id);
  return record != nullptr ? pfNewHostString(PfDbAccess::name(record).c_str()) : nullptr;
}

template <class Table>
AcDbObjectId findRecord(AcDbDatabase* db, AcDbObjectId tableId, const char* name) {
  auto* table = pfPeek<Table>(tableId);
  return (db == nullptr || table == nullptr || name == nullptr) ? AcDbObjectId::kNull : PfDbAccess::find(table, name);
}

// A layer named in an entity list that the drawing lacks is made, as the host does for entity lists.
AcDbObjectId addLayer(AcDbDatabase* db, const char* name) {
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  auto* layer = new AcDbLayerTableRecord;
  AcDbObjectId id;
  // The name must be set before add, since the table finds records by name. Until add succeeds the
  // record belongs to this function, so the failing branch deletes it while the other closes it.
  if (layer->setName(name) == Acad::eOk && table->add(id, layer) == Acad::eOk) {
    layer->setLinetypeObjectId(db->continuousLinetype());
    layer->close();
  } else {
    delete layer;
  }
  table->close();
  return id;
}

}  // namespace

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mColor = color;
  mSetByCaller |= kColorSet;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, bool) {
  // Accepts 0 to 256, so 257 is refused. The test precedes assertWriteEnabled, so a bad index
  // leaves the entity untouched.
  if (color > 256) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mColor.setColorIndex(color);
  mSetByCaller |= kColorSet;
  return Acad::eOk;
}

char* AcDbEntity::layer() const { return recordName(mLayerId); }

// An unknown name yields eKeyNotFound; no layer is created here, unlike in dxfInFields, which adds
// a missing one.
Acad::ErrorStatus AcDbEntity::setLayer(const char* newVal, bool doSubents) {
  AcDbDatabase* db = databaseOf(this);
  if (db == nullptr) return Acad::eNoDatabase;
  const AcDbObjectId id = findRecord<AcDbLayerTable>(db, db->layerTableId(), newVal);
  if (id.isNull()) return Acad::eKeyNotFound;
  return setLayer(id, doSubents);
}

// The id must lead to a layer record. No bit in mSetByCaller stands for the layer, so
// pfFillDatabaseDefaults replaces it with the database's current one.
Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId newVal, bool) {
  if (pfPeek<AcDbLayerTableRecord>(newVal) == nullptr) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mLayerId = newVal;
  return Acad::eOk;
}

char* AcDbEntity::linetype() const { return recordName(mLinetypeId); }

Acad::ErrorStatus AcDbEntity::setLinetype(const char* newVal, bool doSubents) {
  AcDbDatabase* db = databaseOf(this);
  if (db == nullptr) return Acad::eNoDatabase;
  const AcDbObjectId id = findRecord<AcDbLinetypeTable>(db, db->linetypeTableId(), newVal);
  if (id.isNull()) return Acad::eKeyNotFound;
  return setLinetype(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId newVal, bool) {
  if (pfPeek<AcDbLinetypeTableRecord>(newVal) == nullptr) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mLinetypeId = newVal;
  mSetByCaller |= kLinetypeSet;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double newVal, bool) {
  if (newVal <= 0.0) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mLinetypeScale = newVal;
  mSetByCaller |= kLinetypeScaleSet;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility newVal, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mVisibility = newVal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight newVal, bool) {
  if (!pfIsLineWeight(newVal)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mLineWeight = newVal;
  mSetByCaller |= kLineWeightSet;
  return Acad::eOk;
}

// Counts the copied colour, linetype, linetype scale and lineweight as chosen by the caller, even
// where the source had them from its defaults. A later pfFillDatabaseDefaults keeps those four but
// still resets layer and visibility.
Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* pEntity, bool) {
  if (pEntity == nullptr) return Acad::eNullEntityPointer;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  mLayerId = pEntity->mLayerId;
  mColor = pEntity->mColor;
  mLinetypeId = pEntity->mLinetypeId;
  mLinetypeScale = pEntity->mLinetypeScale;
  mVisibility = pEntity->mVisibility;
  mLineWeight = pEntity->mLineWeight;
  mSetByCaller = kColorSet | kLinetypeSet | kLinetypeScaleSet | kLineWeightSet;
  // The copied ids come from the source's drawing. An entity outside a database, with no defaults
  // database yet, adopts the source's, so later lookups by name search there.
  if (!isDBRO() && PfDbAccess::databaseForDefaults(this) == nullptr)
    PfDbAccess::setDefaultsDatabase(this, databaseOf(pEntity));
  return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults() { setDatabaseDefaults(databaseOf(this)); }

// A null database or an entity not open for write ends the call silently with the old values kept.
// mSetByCaller stays unchanged, so values loaded here do not count as the caller's choice.
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* pDb) {
  if (pDb == nullptr || !assertWriteEnabled()) return;
  if (!isDBRO()) PfDbAccess::setDefaultsDatabase(this, pDb);
  mLayerId = pDb->clayer();
  mColor = pDb->cecolor();
  mLinetypeId = pDb->celtype();
  mLinetypeScale = pDb->celtscale();
  mLineWeight = pDb->celweight();
  mVisibility = AcDb::kVisible;
}

// The values are saved first because setDatabaseDefaults overwrites them, then restored where
// their bit is set. With colour index 1 set by the caller and a current colour of 3, the entity
// keeps 1, while an unset linetype scale takes celtscale.
void AcDbEntity::pfFillDatabaseDefaults(AcDbDatabase* pDb) {
  const unsigned keep = mSetByCaller;
  const AcCmColor color = mColor;
  const AcDbObjectId linetype = mLinetypeId;
  const double linetypeScale = mLinetypeScale;
  const AcDb::LineWeight lineWeight = mLineWeight;
  setDatabaseDefaults(pDb);
  if (keep & kColorSet) mColor = color;
  if (keep & kLinetypeSet) mLinetypeId = linetype;
  if (keep & kLinetypeScaleSet) mLinetypeScale = linetypeScale;
  if (keep & kLineWeightSet) mLineWeight = lineWeight;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

// Transforms a clone, so this entity stays as it was. On success the caller owns pEnt; on failure
// pEnt is null and a clone that could not be transformed has been deleted.
Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const {
  pEnt = nullptr;
  auto* copy = AcDbEntity::cast(clone());
  if (copy == nullptr) return Acad::eNotApplicable;
  const Acad::ErrorStatus es = copy->transformBy(xform);
  if (es != Acad::eOk) {
    delete copy;
    return es;
  }
  pEnt = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

// AcDbExtents::addBlockExt passes over an entity that answers with an error, so this default
// leaves the block's box undisturbed.
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity& type) const {
  type = AcDb::kNonPlanar;
  return Acad::eNotApplicable;
}

namespace {

// The display state the host keeps for entities of the drawings: which are highlighted, which undrawn, how often
// each was drawn on request.
struct DisplayState {
  std::set<const AcDbStub*> highlighted;
  std::set<const AcDbStub*> undrawn;
  std::map<const AcDbStub*, int> draws;
};

DisplayState& display() {
  static DisplayState state;
  return state;
}

}  // namespace

// An entity without a stub has nothing to be keyed by; the call still reports eOk but records
// nothing.
Acad::ErrorStatus AcDbEntity::highlight() const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  if (PfDbAccess::stub(this) != nullptr) display().highlighted.insert(PfDbAccess::stub(this));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::unhighlight() const {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  display().highlighted.erase(PfDbAccess::stub(this));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::draw() {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  if (PfDbAccess::stub(this) != nullptr) ++display().draws[PfDbAccess::stub(this)];
  return Acad::eOk;
}

bool pfIsHighlighted(const AcDbObjectId& id) {
  return display().highlighted.count(static_cast<const AcDbStub*>(id)) != 0;
}

bool pfIsUndrawn(const AcDbObjectId& id) { return display().undrawn.count(static_cast<const AcDbStub*>(id)) != 0; }

void pfSetUndrawn(const AcDbObjectId& id, bool undrawn) {
  if (undrawn)
    display().undrawn.insert(static_cast<const AcDbStub*>(id));
  else
    display().undrawn.erase(static_cast<const AcDbStub*>(id));
}

// Uses find, since operator[] would add an entry of 0 for an entity that was not drawn.
int pfDrawCount(const AcDbObjectId& id) {
  auto it = display().draws.find(static_cast<const AcDbStub*>(id));
  return it == display().draws.end() ? 0 : it->second;
}

void AcDbEntity::recordGraphicsModified(bool setModified) {
  if (setModified) assertWriteEnabled();
}

// The order and widths are the format: dwgInFields must read the same seven values in the same
// sequence, so change both together. mSetByCaller is not written.
Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* filer) const {
  AcDbObject::dwgOutFields(filer);
  filer->writeUInt32(mColor.color());
  filer->writeUInt8(Adesk::UInt8(mColor.colorMethod()));
  filer->writeHardPointerId(mLayerId);
  filer->writeHardPointerId(mLinetypeId);
  filer->writeDouble(mLinetypeScale);
  filer->writeInt16(Adesk::Int16(mVisibility));
  filer->writeInt16(Adesk::Int16(mLineWeight));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  Adesk::UInt32 color = 0;
  Adesk::UInt8 method = 0;
  AcDbHardPointerId layer, linetype;
  Adesk::Int16 visibility = 0, weight = 0;
  filer->readUInt32(&color);
  // The method byte is consumed to keep the following reads aligned; the colour is rebuilt from
  // the 32-bit value.
  filer->readUInt8(&method);
  filer->readHardPointerId(&layer);
  filer->readHardPointerId(&linetype);
  filer->readDouble(&mLinetypeScale);
  filer->readInt16(&visibility);
  filer->readInt16(&weight);
  mColor.setColor(color);
  mLayerId = layer;
  mLinetypeId = linetype;
  mVisibility = AcDb::Visibility(visibility);
  mLineWeight = AcDb::LineWeight(weight);
  return filer->filerStatus();
}

// Leaves out properties in their usual state, so an absent group stands for ByLayer, scale 1.0 or
// visible. The layer name is written whenever its record can be reached.
Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbEntity");
  if (auto* layer = pfPeek<AcDbLayerTableRecord>(mLayerId))
    filer->writeString(AcDb::kDxfLayerName, PfDbAccess::name(layer).c_str());
  auto* linetype = pfPeek<AcDbLinetypeTableRecord>(mLinetypeId);
  if (linetype != nullptr && !pfSameName(PfDbAccess::name(linetype).c_str(), "ByLayer"))
    filer->writeString(AcDb::kDxfLinetypeName, PfDbAccess::name(linetype).c_str());
  if (!mColor.isByLayer()) filer->writeInt16(AcDb::kDxfColor, Adesk::Int16(mColor.colorIndex()));
  // A true colour goes out as an index and then as RGB, so on reading in that order the RGB value
  // wins. The mask keeps the low 24 bits and drops the top byte.
  if (mColor.isByColor()) filer->writeInt32(AcDb::kDxfColorRGB, Adesk::Int32(mColor.color() & 0xFFFFFF));
  if (mLineWeight != AcDb::kLnWtByLayer) filer->writeInt16(AcDb::kDxfLineWeight, Adesk::Int16(mLineWeight));
  if (mLinetypeScale != 1.0) filer->writeDouble(AcDb::kDxfLinetypeScale, mLinetypeScale);
  if (mVisibility != AcDb::kVisible) filer->writeInt16(AcDb::kDxfVisibility, 1);
  return filer->filerStatus();
}

// The handler changes a member only when its group arrives. A partial list from acdbEntMod
// therefore leaves the other properties here as they were: omitting the linetype does not reset
// it.
Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  AcDbDatabase* db = databaseOf(this);
  return pfReadSubclass(filer, "AcDbEntity", [&](const resbuf& item) {
    switch (item.restype) {
      case AcDb::kDxfLayerName:
        if (db != nullptr) {
          AcDbObjectId id = findRecord<AcDbLayerTable>(db, db->layerTableId(), item.resval.rstring);
          if (id.isNull()) id = addLayer(db, item.resval.rstring);
          // If the layer could not be made, the entity keeps its present one.
          if (!id.isNull()) mLayerId = id;
        }
        break;
      case AcDb::kDxfLinetypeName:
        if (db != nullptr) {
          const AcDbObjectId id = findRecord<AcDbLinetypeTable>(db, db->linetypeTableId(), item.resval.rstring);
          // An unknown linetype is ignored rather than created.
          if (!id.isNull()) mLinetypeId = id;
        }
        break;
      case AcDb::kDxfColor:
        mColor.setColorIndex(Adesk::UInt16(item.resval.rint));
        break;
      case AcDb::kDxfColorRGB:
        // The casts cut out one byte per component: 0x112233 gives 0x11, 0x22 and 0x33.
        mColor.setRGB(Adesk::UInt8(item.resval.rlong >> 16), Adesk::UInt8(item.resval.rlong >> 8),
                      Adesk::UInt8(item.resval.rlong));
        break;
      case AcDb::kDxfLineWeight:
        if (pfIsLineWeight(item.resval.rint))
          mLineWeight = AcDb::LineWeight(item.resval.rint);
        else
          pfDxfNoteReplaced(this, item.restype, item.resval.rint, "ByLayer");
        break;
      case AcDb::kDxfLinetypeScale:
        mLinetypeScale = item.resval.rreal;
        break;
      case AcDb::kDxfVisibility:
        mVisibility = item.resval.rint ? AcDb::kInvisible : AcDb::kVisible;
        break;
      default:
        break;
    }
  });
}
