// AcDbDatabase: the default drawing, adding objects, the symbol tables and dictionaries, and the header values.
#include <cstring>

#include "acutads.h"
#include "dbdict.h"
#include "dbsymtb.h"
#include "objecttable.h"
#include "pfdbaccess.h"
#include "pfdrawingchanges.h"
#include "rbvalue.h"
#include "rxbuiltin.h"
#include "valueranges.h"

// Builds and serves a drawing database: its object table, symbol tables, named-object dictionary
// and header values. The constructor can fill a default drawing, adding the tables first and then
// the records that need them, and the ids kept from that step are what the table getters open
// later. Objects enter through addAcDbObject and come in open for write, so the building code
// closes them after use. The header setters check a value before storing it, and a refused value
// leaves the old one in place.
AcRxClass* AcDbDatabase::desc() {
  static AcRxClass* own = nullptr;
  if (own == nullptr) pfRegisterBuiltinClass(&own, "AcDbDatabase", AcRxObject::desc(), nullptr, nullptr);
  return own;
}

AcRxClass* AcDbDatabase::isA() const { return desc(); }

namespace {

// Opens an object of the database by id, as the caller's mode asks.
template <class T>
Acad::ErrorStatus openAs(T*& obj, const AcDbObjectId& id, AcDb::OpenMode mode) {
  // The pointer is cleared first, so it is null when the id turns out to be null.
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  return acdbOpenObject(obj, id, mode);
}

// The header variables' setters: the variable takes the value unless the value is refused (eInvalidInput).
template <class T, class V>
Acad::ErrorStatus keepValue(T& variable, const V& value, bool refused = false) {
  // The refusal is worked out by the caller before this call, so the variable is still untouched
  // here.
  if (refused) return Acad::eInvalidInput;
  variable = value;
  return Acad::eOk;
}

}  // namespace

// The object table is made in the initialiser because buildDefaultDrawing adds objects to it
// straight away. The second argument is not used.
AcDbDatabase::AcDbDatabase(bool buildDefault, bool) : mTable(new PfObjectTable(this)) {
  if (buildDefault) buildDefaultDrawing();
}

// The database owns the object table and its copy of the file name. The table is cleared while the
// database members are still there, then deleted.
AcDbDatabase::~AcDbDatabase() {
  PfForgetDrawingChanges(this);
  mTable->clear();
  delete mTable;
  delete[] mFilename;
}

// The close matters: a table left open for write would be refused with eWasOpenForWrite when
// addRecord opens it.
AcDbObjectId AcDbDatabase::addTable(AcDbObject* table) {
  AcDbObjectId id;
  addAcDbObject(id, table);
  table->close();
  return id;
}

// Takes over the record: it is deleted if the table cannot be opened or refuses it, so the caller
// must not use the pointer afterwards. The id is null if the table could not be opened. The record
// must really be a symbol table record, since the cast is unchecked.
AcDbObjectId AcDbDatabase::addRecord(const AcDbObjectId& tableId, AcDbObject* record) {
  AcDbObjectId id;
  AcDbSymbolTable* table = nullptr;
  if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) {
    delete record;
    return id;
  }
  if (table->add(id, static_cast<AcDbSymbolTableRecord*>(record)) != Acad::eOk)
    delete record;
  else
    record->close();
  table->close();
  return id;
}

// The order counts: addRecord opens a table by its stored id, so the tables come before the
// records.
void AcDbDatabase::buildDefaultDrawing() {
  mBlockTableId = addTable(new AcDbBlockTable);
  mLayerTableId = addTable(new AcDbLayerTable);
  mLinetypeTableId = addTable(new AcDbLinetypeTable);
  mTextStyleTableId = addTable(new AcDbTextStyleTable);
  mViewTableId = addTable(new AcDbViewTable);
  mUcsTableId = addTable(new AcDbUCSTable);
  mRegAppTableId = addTable(new AcDbRegAppTable);
  mDimStyleTableId = addTable(new AcDbDimStyleTable);

  // Hands the record back so that naming and adding fit in one call.
  auto named = [](const char* name, AcDbSymbolTableRecord* record) {
    record->setName(name);
    return record;
  };
  // The linetypes come before the layer, because layer "0" refers to the Continuous id.
  mByBlockLinetypeId = addRecord(mLinetypeTableId, named("ByBlock", new AcDbLinetypeTableRecord));
  mByLayerLinetypeId = addRecord(mLinetypeTableId, named("ByLayer", new AcDbLinetypeTableRecord));
  auto* continuous = new AcDbLinetypeTableRecord;
  continuous->setName("Continuous");
  continuous->setComments("Solid line");
  mContinuousLinetypeId = addRecord(mLinetypeTableId, continuous);

  auto* layer0 = new AcDbLayerTableRecord;
  layer0->setName("0");
  layer0->setLinetypeObjectId(mContinuousLinetypeId);
  // Layer "0" becomes the current layer, which setClayer can change later.
  mClayer = addRecord(mLayerTableId, layer0);

  auto* standard = new AcDbTextStyleTableRecord;
  standard->setName("Standard");
  standard->setFileName("txt");
  mTextstyle = addRecord(mTextStyleTableId, standard);

  addRecord(mRegAppTableId, named("ACAD", new AcDbRegAppTableRecord));
  mDimstyle = addRecord(mDimStyleTableId, named("Standard", new AcDbDimStyleTableRecord));
  mModelSpaceId = addRecord(mBlockTableId, named(ACDB_MODEL_SPACE, new AcDbBlockTableRecord));
  mPaperSpaceId = addRecord(mBlockTableId, named(ACDB_PAPER_SPACE, new AcDbBlockTableRecord));
  // The current linetype starts as ByLayer, so it follows the layer and not a fixed pattern.
  mCeltype = mByLayerLinetypeId;

  auto* namedObjects = new AcDbDictionary;
  // The dictionary stays open for write until the group dictionary has been put into it.
  addAcDbObject(mNamedObjectsDictId, namedObjects);
  namedObjects->setAt("ACAD_GROUP", new AcDbDictionary, mGroupDictId);
  // The new group dictionary is still open from being added; it is reached by id and closed so
  // that getGroupDictionary can open it.
  if (AcDbObject* groups = pfPeek<AcDbObject>(mGroupDictId)) groups->close();
  namedObjects->close();
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* pObj) {
  AcDbObjectId id;
  return addAcDbObject(id, pObj);
}

// The id is null on both refusals, for a null pointer and for an object already in a database. On
// success the object is left open for write, and the caller has to close it.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj) {
  objId.setNull();
  if (pObj == nullptr) return Acad::eNullObjectPointer;
  if (pObj->isDBRO()) return Acad::eAlreadyInDb;
  objId = AcDbObjectId(mTable->add(pObj));
  // An entity that already has its database defaults is not filled again, so values set on it
  // since then are kept.
  if (auto* entity = AcDbEntity::cast(pObj))
    if (!PfDbAccess::hasDatabaseDefaults(entity)) PfDbAccess::fillDatabaseDefaults(entity, this);
  return Acad::eOk;
}

// An unknown handle gives eKeyNotFound, or eNotImplementedYet if the caller asked for it to be
// created. The id stays null in both cases.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound, const AcDbHandle& objHandle,
                                                Adesk::UInt32) {
  retId.setNull();
  if (objHandle.isNull()) return Acad::eNullHandle;
  AcDbStub* stub = mTable->find(objHandle);
  if (stub == nullptr) return createIfNotFound ? Acad::eNotImplementedYet : Acad::eKeyNotFound;
  retId = AcDbObjectId(stub);
  return Acad::eOk;
}

AcDbHandle AcDbDatabase::handseed() const { return mTable->handseed(); }

// Like the getters below, gives eNullObjectId when the stored id is null. On success the caller
// closes the table.
Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode) {
  return openAs(pTable, mBlockTableId, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode) {
  return openAs(pTable, mLayerTableId, mode);
}

Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode) {
  return openAs(pTable, mLinetypeTableId, mode);
}

Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& pTable, AcDb::OpenMode mode) {
  return openAs(pTable, mTextStyleTableId, mode);
}

Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& pTable, AcDb::OpenMode mode) {
  return openAs(pTable, mDimStyleTableId, mode);
}

Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& pTable, AcDb::OpenMode mode) {
  return openAs(pTable, mRegAppTableId, mode);
}

Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& pTable, AcDb::OpenMode mode) {
  return openAs(pTable, mViewTableId, mode);
}

Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& pTable, AcDb::OpenMode mode) {
  return openAs(pTable, mUcsTableId, mode);
}

Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode) {
  return openAs(pDict, mNamedObjectsDictId, mode);
}

Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode) {
  return openAs(pDict, mGroupDictId, mode);
}

// Accepts a layer record of this database that is neither erased nor frozen. Once set, the layer
// is also kept from being erased, as AcDbObject::pfErasable checks it against clayer.
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId objId) {
  auto* layer = pfPeek<AcDbLayerTableRecord>(objId);
  if (layer == nullptr || objId.database() != this || objId.isErased()) return Acad::eInvalidInput;
  // The current layer cannot be frozen.
  if (layer->isFrozen()) return Acad::eInvalidInput;
  mClayer = objId;
  return Acad::eOk;
}

// An id from another database is refused even if it names a linetype, since it would point outside
// this drawing.
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId objId) {
  return keepValue(mCeltype, objId, pfPeek<AcDbLinetypeTableRecord>(objId) == nullptr || objId.database() != this);
}

Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& color) { return keepValue(mCecolor, color); }

Acad::ErrorStatus AcDbDatabase::setCelweight(AcDb::LineWeight weight) {
  return keepValue(mCelweight, weight, !pfIsLineWeight(weight));
}

// The scale must be above zero: 0.5 is kept, 0 and -1 are refused.
Acad::ErrorStatus AcDbDatabase::setCeltscale(double scale) { return keepValue(mCeltscale, scale, scale <= 0.0); }

Acad::ErrorStatus AcDbDatabase::setLtscale(double scale) { return keepValue(mLtscale, scale, scale <= 0.0); }

Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId objId) {
  return keepValue(mTextstyle, objId, pfPeek<AcDbTextStyleTableRecord>(objId) == nullptr || objId.database() != this);
}

Acad::ErrorStatus AcDbDatabase::setDimstyle(AcDbObjectId objId) {
  return keepValue(mDimstyle, objId, pfPeek<AcDbDimStyleTableRecord>(objId) == nullptr || objId.database() != this);
}

Acad::ErrorStatus AcDbDatabase::setTextsize(double size) { return keepValue(mTextsize, size, size <= 0.0); }

Acad::ErrorStatus AcDbDatabase::setThickness(double thickness) { return keepValue(mThickness, thickness); }

Acad::ErrorStatus AcDbDatabase::setElevation(double elevation) { return keepValue(mElevation, elevation); }

// Zero is a valid width, unlike a text size, which must be positive.
Acad::ErrorStatus AcDbDatabase::setPlinewid(double width) { return keepValue(mPlinewid, width, width < 0.0); }

Acad::ErrorStatus AcDbDatabase::setUnitmode(Adesk::Int16 mode) {
  return keepValue(mUnitmode, mode, mode != 0 && mode != 1);
}

// Accepts 1 to 5, both ends included; 0 and 6 are refused.
Acad::ErrorStatus AcDbDatabase::setLunits(Adesk::Int16 units) {
  return keepValue(mLunits, units, units < 1 || units > 5);
}

Acad::ErrorStatus AcDbDatabase::setLuprec(Adesk::Int16 prec) { return keepValue(mLuprec, prec, prec < 0 || prec > 8); }

Acad::ErrorStatus AcDbDatabase::setAunits(Adesk::Int16 units) {
  return keepValue(mAunits, units, units < 0 || units > 4);
}

Acad::ErrorStatus AcDbDatabase::setAuprec(Adesk::Int16 prec) { return keepValue(mAuprec, prec, prec < 0 || prec > 8); }

Acad::ErrorStatus AcDbDatabase::setPdmode(Adesk::Int16 mode) { return keepValue(mPdmode, mode); }

Acad::ErrorStatus AcDbDatabase::setPdsize(double size) { return keepValue(mPdsize, size); }

Acad::ErrorStatus AcDbDatabase::setInsunits(AcDb::UnitsValue units) {
  return keepValue(mInsunits, units, units < AcDb::kUnitsUndefined || units > AcDb::kUnitsMax);
}

// The lower corner must stay below and left of the upper one on both axes, with equality refused.
// To move limits of (0,0) to (12,9) up to (20,20) to (30,30), set limmax first: (20,20) is refused
// as limmin while limmax is still (12,9). For a move down past the old corner, set limmin first.
Acad::ErrorStatus AcDbDatabase::setLimmin(const AcGePoint2d& min) {
  return keepValue(mLimmin, min, !(min.x < mLimmax.x && min.y < mLimmax.y));
}

Acad::ErrorStatus AcDbDatabase::setLimmax(const AcGePoint2d& max) {
  return keepValue(mLimmax, max, !(mLimmin.x < max.x && mLimmin.y < max.y));
}

// Checks the whole frame before storing, so a refused one leaves the old UCS complete. The
// directions are stored at unit length: (3,0,0) and (0,2,0) become (1,0,0) and (0,1,0).
Acad::ErrorStatus AcDbDatabase::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xDir, const AcGeVector3d& yDir) {
  if (xDir.isZeroLength() || yDir.isZeroLength() || !xDir.isPerpendicularTo(yDir)) return Acad::eInvalidInput;
  mUcsOrg = origin;
  mUcsXDir = xDir.normal();
  mUcsYDir = yDir.normal();
  return Acad::eOk;
}

// The same rules as setUcs, but kept in separate fields that pfUcsToWorld does not read.
Acad::ErrorStatus AcDbDatabase::setPucs(const AcGePoint3d& ucsOrigin, const AcGeVector3d& ucsXDir,
                                        const AcGeVector3d& ucsYDir) {
  if (ucsXDir.isZeroLength() || ucsYDir.isZeroLength() || !ucsXDir.isPerpendicularTo(ucsYDir))
    return Acad::eInvalidInput;
  mPucsOrg = ucsOrigin;
  mPucsXDir = ucsXDir.normal();
  mPucsYDir = ucsYDir.normal();
  return Acad::eOk;
}

// The Z axis is not stored; it is the cross product of X and Y, of unit length because setUcs
// keeps them unit and perpendicular. With origin (10,0,0), X (0,1,0) and Y (-1,0,0), the UCS point
// (2,3,0) maps to (7,2,0).
AcGeMatrix3d AcDbDatabase::pfUcsToWorld() const {
  AcGeMatrix3d m;
  m.setCoordSystem(mUcsOrg, mUcsXDir, mUcsYDir, mUcsXDir.crossProduct(mUcsYDir));
  return m;
}

// The pointer is to the database's own string, good until the name is set again or the database
// goes. An unset name gives an empty string, not null.
Acad::ErrorStatus AcDbDatabase::getFilename(const char*& pOutput) const {
  pOutput = mFilename != nullptr ? mFilename : "";
  return Acad::eOk;
}

void AcDbDatabase::pfSetFilename(const char* fileName) {
  // The name may be the one getFilename gave (a drawing saved to its own file): copied before the old one goes.
  char* copy = pfNewHostString(fileName);
  delete[] mFilename;
  mFilename = copy;
}
