// TwObjectRelativeNotify: filing of the related ids and base point, and the persistent-reactor notification.
#include "TwObjectRelativeNotify.h"

#include <acutads.h>
#include <dbfiler.h>

namespace {

const char* const kSubclass = "TWOBJECTTONOTIFY";

}  // namespace

ACRX_DXF_DEFINE_MEMBERS(TwObjectRelativeNotify, AcDbObject, 25, 39, 0, TWOBJECTTONOTIFY, persreac)

TwObjectRelativeNotify::TwObjectRelativeNotify() : m_count(0), m_relObjIds(0, 8), m_basePt(0, 0, 0) {}

TwObjectRelativeNotify::~TwObjectRelativeNotify() {}

void TwObjectRelativeNotify::setBasePoint(AcGePoint3d pt) {
  assertWriteEnabled();
  m_basePt = pt;
}

void TwObjectRelativeNotify::setRelativeObjects(AcArray<AcDbObjectId> ids, AcGePoint3d pt) {
  assertWriteEnabled();
  m_relObjIds = ids;
  m_count = Adesk::UInt16(ids.length());
  m_basePt = pt;
}

void TwObjectRelativeNotify::addRelativeObject(AcDbObjectId id, AcGePoint3d pt) {
  assertWriteEnabled();
  m_relObjIds.append(id);
  ++m_count;
  m_basePt = pt;
}

int TwObjectRelativeNotify::isRelativeObject(AcDbObjectId id) {
  assertReadEnabled();
  return m_relObjIds.contains(id) ? 1 : 0;
}

Acad::ErrorStatus TwObjectRelativeNotify::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeUInt16(m_count);
  filer->writePoint3d(m_basePt);
  for (int i = 0; i < m_count && i < m_relObjIds.length(); ++i) filer->writeSoftPointerId(m_relObjIds[i]);
  return filer->filerStatus();
}

Acad::ErrorStatus TwObjectRelativeNotify::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  // An object read again must not keep the ids it had before.
  m_relObjIds.setLogicalLength(0);
  filer->readUInt16(&m_count);
  filer->readPoint3d(&m_basePt);
  for (int i = 0; i < m_count && filer->filerStatus() == Acad::eOk; ++i) {
    AcDbSoftPointerId id;
    filer->readSoftPointerId(&id);
    m_relObjIds.append(id);
  }
  return filer->filerStatus();
}

Acad::ErrorStatus TwObjectRelativeNotify::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, kSubclass);
  filer->writeInt16(AcDb::kDxfXdInteger16, Adesk::Int16(m_count));
  filer->writeDouble(AcDb::kDxfXdXCoord, m_basePt.x);
  filer->writeDouble(AcDb::kDxfXdYCoord, m_basePt.y);
  filer->writeDouble(AcDb::kDxfXdZCoord, m_basePt.z);
  for (int i = 0; i < m_count && i < m_relObjIds.length(); ++i)
    filer->writeObjectId(AcDb::kDxfSoftPointerId, m_relObjIds[i]);
  return filer->filerStatus();
}

Acad::ErrorStatus TwObjectRelativeNotify::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  if (!filer->atSubclassData(kSubclass)) return Acad::eBadDxfSequence;
  m_relObjIds.setLogicalLength(0);
  m_count = 0;
  resbuf item;
  while ((es = filer->readItem(&item)) == Acad::eOk) {
    switch (item.restype) {
      case 1070:
        m_count = Adesk::UInt16(item.resval.rint);
        break;
      case 1010:
        m_basePt.x = item.resval.rreal;
        break;
      case 1020:
        m_basePt.y = item.resval.rreal;
        break;
      case 1030:
        m_basePt.z = item.resval.rreal;
        break;
      case 330: {
        AcDbObjectId id;
        id.setFromOldId(item.resval.rlname[0]);
        m_relObjIds.append(id);
        break;
      }
      default:
        filer->pushBackItem();
        es = filer->filerStatus();
        // The ids read are the list: the stored count cannot claim more or fewer than were filed.
        m_count = Adesk::UInt16(m_relObjIds.length());
        return es;
    }
  }
  m_count = Adesk::UInt16(m_relObjIds.length());
  return filer->filerStatus();
}

void TwObjectRelativeNotify::modified(const AcDbObject* dbObj) {
  if (dbObj == NULL) return;
  // The old position would be the point that leads the object's extended data under the application named by
  // its handle. A chain read for an application always begins with the application's name, never with a point,
  // so no position is ever found and nothing related is moved.
  AcDbHandle handle;
  dbObj->getAcDbHandle(handle);
  char appName[32] = {0};
  handle.getIntoAsciiBuffer(appName, sizeof appName);
  resbuf* chain = dbObj->xData(appName);
  acutRelRb(chain);
}
