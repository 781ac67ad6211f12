// The bytes of a 24-bit Windows bitmap file and of an icon file, for tests and benchmarks that need image files on
// disk.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "windef.h"

// A square bitmap file of side x side pixels, bottom-up as BMP files are; pixel(x, y) gives each pixel's colour (y
// counted from the first row written).
std::string BitmapFileBytes(int side, const std::function<COLORREF(int x, int y)>& pixel);
// An .ico file with one opaque 32-bit image of each side (16 and 32, as the project's toolbar icons), every pixel
// of the colour.
std::string IconFileBytes(COLORREF colour, std::initializer_list<int> sides = {16, 32});
