// AcDbDoubleClickEdit: the protocol through which the host's double-click editing module hands a double-clicked
// entity to the application that edits entities of its class.
#pragma once

#include "gepnt3d.h"
#include "rxclass.h"

class AcDbEntity;

// An application attaches an object of a class derived from this one to an entity class (AcRxClass::addX with
// AcDbDoubleClickEdit::desc()) after calling rxInit. While the module "ACDBLCLKEDITPE.ARX" is loaded, a
// double-click in the drawing opens the entity under the point for reading and calls startEdit of the extension
// its class (or the nearest parent) has, then finishEdit. startEdit takes over the open entity and closes it.
class PF_API AcDbDoubleClickEdit : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDoubleClickEdit);
  ~AcDbDoubleClickEdit() override;

  virtual void startEdit(AcDbEntity* pEnt, AcGePoint3d pt) = 0;
  virtual void finishEdit(void) = 0;
};
