// Icons and cursors as GDI objects, shared by the icon functions and the image loader. Private to the library.
#pragma once

#include "bmpfile.h"

namespace pf {

// A new icon (or cursor) handle for a decoded image.
HICON NewIcon(IconImage image, bool isIcon);

// The image resized (nearest pixels), its hot spot moved along.
IconImage StretchIcon(const IconImage& image, int width, int height);

// The icons of IDI_APPLICATION, IDI_HAND...: simple pictures of our own, made once; null for another id.
HICON StandardIcon(LPCSTR id);

// The size LR_DEFAULTSIZE and DI_DEFAULTSIZE mean.
inline int DefaultIconSize() { return GetSystemMetrics(SM_CXICON); }

}  // namespace pf
