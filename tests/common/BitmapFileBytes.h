// The bytes of a 24-bit Windows bitmap file, for tests and benchmarks that need image files on disk.
#pragma once

#include <functional>
#include <string>

#include "windef.h"

// A square bitmap file of side x side pixels, bottom-up as BMP files are; pixel(x, y) gives each pixel's colour (y
// counted from the first row written).
std::string BitmapFileBytes(int side, const std::function<COLORREF(int x, int y)>& pixel);
