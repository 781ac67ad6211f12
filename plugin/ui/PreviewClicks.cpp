#include "PreviewClicks.h"

#include <gs.h>

#include "ValmoBtnBlkView.h"

AcGePoint3d PreviewClickedPoint(const CValmoBtnBlkView& preview) {
  AcGePoint3d pt(preview.m_ptLast.x, preview.m_ptLast.y, 0.0);
  const AcGsView* view = preview.view();
  if (view == NULL) return pt;
  pt.transformBy(view->worldToDeviceMatrix().inverse());
  // The window counts rows from the top, the device from the bottom.
  pt.y = 2.0 * view->target().y - pt.y;
  return pt;
}

void RedrawPreview(CValmoBtnBlkView& preview) {
  if (preview.view() != NULL) preview.view()->invalidate();
  if (preview.m_hWnd != NULL) preview.Invalidate();
}
