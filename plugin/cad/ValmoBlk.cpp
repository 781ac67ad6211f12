// CValmoBlk: appending entities to block table records.
#include "ValmoBlk.h"

#include <dbsymtb.h>

AcDbObjectId CValmoBlk::AddToBlok(AcDbEntity* pEnt, AcDbObjectId idRecord, int iClose) {
  AcDbObjectId id;
  if (pEnt == nullptr) return id;
  AcDbBlockTableRecord* pRecord = nullptr;
  if (acdbOpenObject(pRecord, idRecord, AcDb::kForWrite) == Acad::eOk) {
    if (pRecord->appendAcDbEntity(id, pEnt) != Acad::eOk) id.setNull();
    pRecord->close();
  }
  if (iClose == 1) {
    // An entity that did not enter the database is still the caller's memory: deleting it is closing it.
    if (id.isNull())
      delete pEnt;
    else
      pEnt->close();
  }
  return id;
}
