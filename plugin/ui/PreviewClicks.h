// What the dialogs that draw over a block preview share: the drawing point under the last click and the repaint
// after they changed what the preview shows.
#pragma once

#include <gepnt3d.h>

class CValmoBtnBlkView;

// The point of the drawing under the preview's last click; the window point itself while the preview has no view.
AcGePoint3d PreviewClickedPoint(const CValmoBtnBlkView& preview);
// The preview's view drawn again, and its window repainted.
void RedrawPreview(CValmoBtnBlkView& preview);
