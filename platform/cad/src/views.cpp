// acedSetCurrentView: a view record becomes what the drawing window shows. The window shows plan views of model
// space; a view's direction, target and twist are kept in the view variables.
#include <algorithm>
#include <cmath>

#include "acedads.h"
#include "dbsymtb.h"
#include "pfhostview.h"
#include "sysvars.h"

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, AcDbViewport* pVP)
{
    if (pVwRec == nullptr)
        return Acad::eNullObjectPointer;
    if (pVP != nullptr || pVwRec->perspectiveEnabled() || pVwRec->isPaperspaceView())
        return Acad::eInvalidInput;
    const double height = pVwRec->height(), width = pVwRec->width();
    const AcGePoint2d centre = pVwRec->centerPoint();
    if (!(height > 0.0) || !(width > 0.0) || !std::isfinite(height) || !std::isfinite(width) ||
        !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return Acad::eInvalidInput;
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
