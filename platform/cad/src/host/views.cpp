// acedSetCurrentView: a view record becomes what the drawing window shows. The window shows plan views of model
// space without a twist; a view it cannot show is refused, and its target is kept in the view variables. The editor
// reads the window's view through the query registered here.
#include <algorithm>
#include <cmath>

#include "aced.h"
#include "acedads.h"
#include "afxwin.h"
#include "dbsymtb.h"
#include "editor/sysvars.h"
#include "editor/viewquery.h"
#include "pfhostview.h"
#include "pflog.h"

namespace {

// Whether the drawing window can show the view: looking down the Z axis, not turned.
bool isPlainPlanView(const AcDbViewTableRecord& view) {
  const AcGeVector3d direction = view.viewDirection();
  return direction.isCodirectionalTo(AcGeVector3d::kZAxis) && std::fabs(view.viewTwist()) < 1e-12;
}

void readHostView(PfViewState& state) {
  RECT client{0, 0, state.widthPixels, state.heightPixels};
  if (CView* view = acedGetAcadDwgView()) ::GetClientRect(view->GetSafeHwnd(), &client);
  state = PfViewState{PfViewCenter(), PfViewHeight(), int(client.right), int(client.bottom)};
}

// The drawing window exists in every process of the library, whether or not the host's commands are registered.
const bool kViewQueryRegistered = (pfSetViewQuery(readHostView), true);

}  // namespace

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, AcDbViewport* pVP) {
  if (pVwRec == nullptr) return Acad::eNullObjectPointer;
  if (pVP != nullptr || pVwRec->perspectiveEnabled() || pVwRec->isPaperspaceView()) return Acad::eInvalidInput;
  const double height = pVwRec->height(), width = pVwRec->width();
  const AcGePoint2d centre = pVwRec->centerPoint();
  if (!(height > 0.0) || !(width > 0.0) || !std::isfinite(height) || !std::isfinite(width) ||
      !std::isfinite(centre.x) || !std::isfinite(centre.y))
    return Acad::eInvalidInput;
  if (!isPlainPlanView(*pVwRec)) {
    PfLog("acedSetCurrentView: the drawing window shows plan views only (no other direction, no twist)");
    return Acad::eInvalidInput;
  }
  // The window keeps its shape: the view's height or width, whichever needs more room, sets the scale.
  double aspect = 4.0 / 3.0;
  resbuf screen;
  if (acedGetVar("SCREENSIZE", &screen) == RTNORM && screen.resval.rpoint[1] > 0)
    aspect = screen.resval.rpoint[0] / screen.resval.rpoint[1];
  PfViewSet(AcGePoint3d(centre.x, centre.y, 0.0) + pVwRec->target().asVector(), std::max(height, width / aspect));
  pfSetViewVars(pVwRec->viewDirection(), pVwRec->target(), pVwRec->viewTwist(), pVwRec->lensLength(),
                pVwRec->frontClipDistance(), pVwRec->backClipDistance());
  return Acad::eOk;
}
