// Device-independent bitmap layouts: reading a BITMAPINFO with its colours, and converting rows of DIB bits from
// and to the canvas. Shared by the DIB functions, DIB sections and the .bmp and .ico readers. Private to the library.
#pragma once

#include <cstddef>

#include "gdiobject.h"

namespace pf {

struct DibFormat {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  DWORD compression = BI_RGB;
  std::vector<RGBQUAD> colors;
  DWORD masks[3] = {0, 0, 0};
  size_t headerSize = 0;  // bytes of the header, the masks that follow a 40-byte header, and the colour table

  size_t Stride() const { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }
  size_t ImageSize() const { return Stride() * height; }
  // The canvas row (top first) of a stored row.
  int CanvasRow(int storedRow) const { return topDown ? storedRow : height - 1 - storedRow; }
};

// Reads the header at `info` and its colour table; `available` bytes may be read (SIZE_MAX when the caller cannot
// tell). DIB_PAL_COLORS takes the colours from `palette`. Fails on unsupported depths and compressions, negative or
// huge sizes, colour counts beyond the depth and tables beyond `available`.
bool ReadDibFormat(const void* info, size_t available, UINT usage, const PaletteObject* palette, DibFormat& format);

// A stored row of DIB bits to canvas pixels (x from 0 to min(width, canvas width)), and back.
void DibRowToPixels(const DibFormat& format, const uint8_t* row, uint32_t* pixels, int count);
void PixelsToDibRow(const DibFormat& format, const uint32_t* pixels, int count, uint8_t* row);

// The whole DIB as a canvas of its size.
Canvas DibToCanvas(const DibFormat& format, const uint8_t* bits);

// The colour table GDI gives a DIB of that depth made from a device bitmap: black and white for 1 bit, the
// 16 VGA colours for 4, a halftone palette for 8.
std::vector<RGBQUAD> DefaultColorTable(int bitCount);

}  // namespace pf
