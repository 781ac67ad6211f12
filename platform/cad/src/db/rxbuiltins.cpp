// The host's own run-time classes, registered together before the class dictionary is first searched.
#include "accmd.h"
#include "aced.h"
#include "acedinpt.h"
#include "dbDoubleClickEdit.h"
#include "dbdict.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbgroup.h"
#include "dbhatch.h"
#include "dbmline.h"
#include "dbmtext.h"
#include "dbpl.h"
#include "dbregion.h"
#include "dbspline.h"
#include "dbsymtb.h"
#include "dbxrecrd.h"
#include "rxbuiltin.h"

void pfRegisterAllBuiltinClasses() {
  AcRxClass* (*const descriptors[])() = {
      &AcRxObject::desc,
      &AcRxClass::desc,
      &AcRxDictionary::desc,
      &AcDbDatabase::desc,
      &AcDbObjectReactor::desc,
      &AcGiDrawable::desc,
      &AcDbObject::desc,
      &AcDbEntity::desc,
      &AcDbCurve::desc,
      &AcDbSymbolTable::desc,
      &AcDbSymbolTableRecord::desc,
      &AcDbBlockTable::desc,
      &AcDbLayerTable::desc,
      &AcDbLinetypeTable::desc,
      &AcDbTextStyleTable::desc,
      &AcDbRegAppTable::desc,
      &AcDbViewTable::desc,
      &AcDbUCSTable::desc,
      &AcDbDimStyleTable::desc,
      &AcDbBlockTableRecord::desc,
      &AcDbLayerTableRecord::desc,
      &AcDbLinetypeTableRecord::desc,
      &AcDbTextStyleTableRecord::desc,
      &AcDbRegAppTableRecord::desc,
      &AcDbViewTableRecord::desc,
      &AcDbUCSTableRecord::desc,
      &AcDbDimStyleTableRecord::desc,
      &AcDbDictionary::desc,
      &AcDbXrecord::desc,
      &AcDbGroup::desc,
      &AcDbLine::desc,
      &AcDbCircle::desc,
      &AcDbArc::desc,
      &AcDbEllipse::desc,
      &AcDbPolyline::desc,
      &AcDbPolylineBase::desc,
      &AcDb2dPolyline::desc,
      &AcDb3dPolyline::desc,
      &AcDb2dVertex::desc,
      &AcDb3dPolylineVertex::desc,
      &AcDbPoint::desc,
      &AcDbText::desc,
      &AcDbAttributeDefinition::desc,
      &AcDbAttribute::desc,
      &AcDbBlockReference::desc,
      &AcDbSolid::desc,
      &AcDbTrace::desc,
      &AcDbShape::desc,
      &AcDbDimension::desc,
      &AcDbAlignedDimension::desc,
      &AcDbRotatedDimension::desc,
      &AcDbMText::desc,
      &AcDbSpline::desc,
      &AcDbHatch::desc,
      &AcDbRegion::desc,
      &AcDbMline::desc,
      &AcEdCommandStack::desc,
      &AcRxEventReactor::desc,
      &AcRxEvent::desc,
      &AcEditorReactor::desc,
      &AcEditor::desc,
      &AcApDocManagerReactor::desc,
      &AcEdInputPointMonitor::desc,
      &AcEdUIContext::desc,
      &AcDbDoubleClickEdit::desc,
  };
  // The returned descriptors are ignored, since the call matters for its registering. One that
  // already exists is simply returned again.
  for (auto describe : descriptors) describe();
}
