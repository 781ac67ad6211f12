// Double-click editing: the protocol class AcDbDoubleClickEdit and the drawing window's double-click, which reaches
// an application only while the host's module "ACDBLCLKEDITPE.ARX" has switched it on.
#include <cmath>

#include "aced.h"
#include "afxwin.h"
#include "db/rxbuiltin.h"
#include "dbDoubleClickEdit.h"
#include "dbapserv.h"
#include "dbents.h"
#include "editor/selectregion.h"
#include "editor/sysvars.h"
#include "host/mouseedit.h"
#include "pfhostmouse.h"
#include "pfhostview.h"
#include "pflog.h"

// Finds the entity under a double-click and starts the editor that its class provides as a
// protocol extension, provided a process-wide switch is on. The switch starts off and is set
// through PfSetDoubleClickEditing. The two conversions between world and client pixels share one
// scale and the view's centre, so they undo each other up to pixel rounding.
PF_DEFINE_BUILTIN_NO_CONS(AcDbDoubleClickEdit, AcRxObject)

AcDbDoubleClickEdit::~AcDbDoubleClickEdit() = default;

namespace {

bool& doubleClickEditing() {
  static bool enabled = false;
  return enabled;
}

double pixelsPerUnit(const RECT& client) {
  const double height = PfViewHeight();
  // A view 300 units high in a client area of 600 pixels gives 2 pixels per unit. The fallback of
  // 1 also keeps the division in PfViewClientToWorld from meeting zero.
  return height > 0 && client.bottom > 0 ? client.bottom / height : 1.0;
}

RECT viewClient() {
  RECT client{0, 0, 800, 600};
  if (CView* view = acedGetAcadDwgView()) ::GetClientRect(view->GetSafeHwnd(), &client);
  return client;
}

}  // namespace

void PfSetDoubleClickEditing(bool enabled) { doubleClickEditing() = enabled; }

bool PfDoubleClickEditing() { return doubleClickEditing(); }

// Client y grows downwards, hence the minus. With an 800 by 600 client, scale 2 and centre (100,
// 50), the point (110, 60) lands on pixel (420, 280); z plays no part.
POINT PfViewWorldToClient(const AcGePoint3d& world) {
  const RECT client = viewClient();
  const double scale = pixelsPerUnit(client);
  const AcGePoint3d centre = PfViewCenter();
  return POINT{LONG(std::lround(client.right / 2.0 + (world.x - centre.x) * scale)),
               LONG(std::lround(client.bottom / 2.0 - (world.y - centre.y) * scale))};
}

AcGePoint3d PfViewClientToWorld(POINT pixel) {
  const RECT client = viewClient();
  const double scale = pixelsPerUnit(client);
  const AcGePoint3d centre = PfViewCenter();
  return AcGePoint3d(centre.x + (pixel.x - client.right / 2.0) / scale,
                     centre.y - (pixel.y - client.bottom / 2.0) / scale, 0.0);
}

void pfDrawingDoubleClick(const AcGePoint3d& point) {
  if (!doubleClickEditing()) {
    PfLog("double-click: no double-click editing (ACDBLCLKEDITPE.ARX is not loaded)");
    return;
  }
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // Without a working database the id stays null, and the click ends quietly like one on empty
  // space.
  const AcDbObjectId id = db != nullptr ? pfEntityAtPoint(db, point, pfPickTolerance()) : AcDbObjectId();
  if (id.isNull()) return;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return;
  const AcRxClass* protocol = AcDbDoubleClickEdit::desc();
  auto* editor = protocol != nullptr ? AcDbDoubleClickEdit::cast(entity->x(protocol)) : nullptr;
  if (editor == nullptr) {
    // The class name is read before the close, while the entity may still be used.
    PfLog("double-click: the %s has no double-click editing", entity->isA()->name());
    entity->close();
    return;
  }
  // The extension takes the open entity over and closes it.
  editor->startEdit(entity, point);
  editor->finishEdit();
}
