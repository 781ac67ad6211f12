// Double-click editing: a double-clicked system entity opens the device property dialog for it, under a document
// lock, with the plug-in's resources current.
#include "AcDbDoubleClickEdit.h"

#include <acutads.h>
#include <dbents.h>

#include "DlgDevProp.h"
#include "ValmoDevKeys.h"
#include "ValmoLockDoc.h"
#include "ValmoModuleRes.h"

CAcDbDoubleClickEdit::~CAcDbDoubleClickEdit() {}

void CAcDbDoubleClickEdit::startEdit(AcDbEntity* pEnt, AcGePoint3d) {
  if (pEnt == NULL) return;
  CValmoLockDoc lock;
  resbuf* pXData = pEnt->xData(CValmoDevKeys::kValmo);
  const AcDbObjectId id = pEnt->objectId();
  pEnt->close();
  if (pXData == NULL) return;
  acutRelRb(pXData);
  CValmoModuleRes resources;
  CDlgDevProp dialog(id, NULL);
  dialog.DoModal();
}

void CAcDbDoubleClickEdit::finishEdit(void) {}
