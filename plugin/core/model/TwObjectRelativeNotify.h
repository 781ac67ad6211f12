// TwObjectRelativeNotify: a persistent reactor object that keeps a base point and the ids of related objects;
// drawings may carry such objects, so the class files itself in both drawing formats.
#pragma once

#include <acarray.h>
#include <dbmain.h>
#include <gepnt3d.h>
#include "KorvelExport.h"

class KORVEL_API TwObjectRelativeNotify : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(TwObjectRelativeNotify);

  TwObjectRelativeNotify();
  ~TwObjectRelativeNotify() override;

  void setBasePoint(AcGePoint3d pt);
  void setRelativeObjects(AcArray<AcDbObjectId> ids, AcGePoint3d pt);
  void addRelativeObject(AcDbObjectId id, AcGePoint3d pt);
  int isRelativeObject(AcDbObjectId id);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  void modified(const AcDbObject* dbObj) override;

  Adesk::UInt16 count() const { return m_count; }
  const AcArray<AcDbObjectId>& relativeObjects() const { return m_relObjIds; }
  AcGePoint3d basePoint() const { return m_basePt; }

 private:
  Adesk::UInt16 m_count;
  AcArray<AcDbObjectId> m_relObjIds;
  AcGePoint3d m_basePt;
};
