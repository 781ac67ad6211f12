// Opening objects by id, and the conversions between object ids and ads_names.
#include "acutads.h"
#include "dbsymtb.h"
#include "objecttable.h"
#include "pfdbaccess.h"

// Opens objects by id and converts ids to and from ads names. The checks run in order: null id, no
// live object, erased, and then, for entities opened for write, a locked layer. The other two
// openers go through this one. The output pointer is cleared first and set only on success, so a
// failed open leaves it null.
Acad::ErrorStatus acdbOpenObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  pObj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbStub* stub = pfLiveStub(id);
  if (stub == nullptr) return Acad::eInvalidInput;
  if (stub->erased && !openErased) return Acad::eWasErased;
  if (mode == AcDb::kForWrite)
    if (auto* entity = AcDbEntity::cast(stub->object))
      if (auto* layer = pfPeek<AcDbLayerTableRecord>(entity->layerId()); layer != nullptr && layer->isLocked())
        return Acad::eOnLockedLayer;
  const Acad::ErrorStatus es = PfDbAccess::open(stub->object, mode);
  if (es == Acad::eOk) pObj = stub->object;
  return es;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return acdbOpenObject(pObj, id, mode, openErased);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  pEnt = nullptr;
  AcDbObject* obj = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(obj, id, mode, openErased);
  if (es != Acad::eOk) return es;
  pEnt = AcDbEntity::cast(obj);
  if (pEnt == nullptr) {
    // The object is already open at this point; returning without closing it would leave it open
    // with no pointer for the caller to close it by.
    obj->close();
    return Acad::eNotAnEntity;
  }
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name objName, AcDbObjectId objId) {
  if (objId.isNull()) {
    ads_name_clear(objName);
    return Acad::eNullObjectId;
  }
  objName[0] = objId.asOldId();
  objName[1] = 0;
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
  objId.setNull();
  if (objName == nullptr || objName[0] == 0) return Acad::eNullObjectId;
  objId.setFromOldId(objName[0]);
  // The id stays set even when this reports an invalid name.
  return objId.isValid() ? Acad::eOk : Acad::eInvalidAdsName;
}
