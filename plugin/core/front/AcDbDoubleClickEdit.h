// CAcDbDoubleClickEdit: double-click editing of the system's entities: a device block or wire that carries the
// system's extended data opens the device property dialog.
#pragma once

#include <dbDoubleClickEdit.h>

// The host's double-click editing module, loaded at start-up; without it there is no double-click editing.
#define VALMO_DBLCLKEDIT_MODULE "ACDBLCLKEDITPE.ARX"

class CAcDbDoubleClickEdit : public AcDbDoubleClickEdit {
 public:
  ~CAcDbDoubleClickEdit() override;

  // The host passes the entity open for reading; it is closed here.
  void startEdit(AcDbEntity* pEnt, AcGePoint3d pt) override;
  void finishEdit(void) override;
};
