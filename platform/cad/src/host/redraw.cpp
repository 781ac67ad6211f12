// acedRedraw: what the drawing window shows of entities changes (drawn, undrawn, highlighted) without the drawing
// changing; the window repaints at the message loop's next turn.
#include <vector>

#include "aced.h"
#include "acedads.h"
#include "adscodes.h"
#include "afxwin.h"
#include "dbmain.h"
#include "pfselection.h"

namespace {

// Applies one redraw mode to a single entity or to each member of a selection set. acedRedraw
// checks the name and the mode, redrawEntity does the work per object, and invalidateView runs
// once after the last.
enum RedrawMode { kWholeView = 0, kDraw = 1, kUndraw = 2, kHighlight = 3, kUnhighlight = 4 };

void invalidateView() {
  if (CView* view = acedGetAcadDwgView()) ::InvalidateRect(view->GetSafeHwnd(), nullptr, FALSE);
}

bool redrawEntity(const AcDbObjectId& id, int mode) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  Acad::ErrorStatus es = Acad::eOk;
  switch (mode) {
    case kDraw:
      pfSetUndrawn(id, false);
      es = entity->draw();
      break;
    case kUndraw:
      pfSetUndrawn(id, true);
      break;
    case kHighlight:
      es = entity->highlight();
      break;
    // Only kUnhighlight arrives here, as acedRedraw lets through modes 1 to 4.
    default:
      es = entity->unhighlight();
      break;
  }
  entity->close();
  return es == Acad::eOk;
}

}  // namespace

int acedRedraw(const ads_name ent, int mode) {
  // An empty name goes only with mode 0, and mode 0 only with an empty name.
  if (ent == nullptr || ent[0] == 0) {
    if (mode != kWholeView) return RTERROR;
    invalidateView();
    return RTNORM;
  }
  if (mode < kDraw || mode > kUnhighlight) return RTERROR;
  std::vector<AcDbObjectId> ids;
  if (pfIsSelectionSet(ent)) {
    ids = pfSelectionIds(ent);
  } else {
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk) return RTERROR;
    ids.push_back(id);
  }
  bool all = true;
  // The call stands left of && so that a failure does not skip the remaining entities. An empty
  // set gives RTNORM.
  for (const AcDbObjectId& id : ids) all = redrawEntity(id, mode) && all;
  invalidateView();
  return all ? RTNORM : RTERROR;
}
