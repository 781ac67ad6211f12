// The drawing window's view of model space: what part of the drawing it shows (ZOOM changes it), its painting
// (wireframe, texts in the CJK font) and pictures of it.
#pragma once

#include "gepnt3d.h"

class AcDbDatabase;

// The shown area: its centre and height in drawing units (the width follows the window's shape).
PF_API void PfViewSet(const AcGePoint3d& center, double height);
PF_API AcGePoint3d PfViewCenter();
PF_API double PfViewHeight();
// Shows the extents of model space with a small margin; false (nothing changed) when model space is empty.
PF_API bool PfViewZoomExtents(AcDbDatabase* db);
// Paints the working database's model space into the drawing view and writes it to a PNG file (a host path,
// UTF-8); false with the reason on the command line when it cannot be written.
PF_API bool PfViewSavePng(const char* hostPathUtf8);
// From now on pictures of the view keep the drawing window's present size: a bar docked later (the block palette)
// narrows the window but not the picture, which shows the same view at the same size. The host calls this once its
// plug-ins have loaded.
PF_API void PfViewKeepPictureSize();
// The host ends: the frame, its drawing window and the command line are destroyed.
PF_API void PfDestroyHostWindows();
