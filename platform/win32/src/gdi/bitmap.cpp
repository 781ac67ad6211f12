// Bitmaps: device bitmaps (monochrome or colour), DIB sections whose bits the program reads and writes, and the
// bitmap functions that work on device-dependent bits.
#include <algorithm>
#include <cstring>
#include <new>

#include <pflog.h>

#include "dibformat.h"
#include "gdidisplay.h"
#include "raster.h"

namespace pf {

namespace {

// Creates bitmaps and converts their pixels between the canvas and the byte layouts programs see.
// The canvas is what drawing works on; a DIB section also has dibBits, which the program can write
// directly, so PullBits loads the canvas from them before pixels are read and PushBits stores the
// canvas back after a change. For other bitmaps both return at once and the canvas is the only
// copy. CreateBitmap, GetBitmapBits and SetBitmapBits translate one row at a time, with
// SectionFormat and DeviceFormat describing the two layouts to the shared row converters.
DibFormat SectionFormat(const BitmapObject& bitmap) {
  DibFormat format;
  format.width = bitmap.canvas.width;
  format.height = bitmap.canvas.height;
  format.topDown = bitmap.dibHeader.biHeight < 0;
  format.bitCount = bitmap.bitsPixel;
  format.compression = bitmap.dibHeader.biCompression;
  format.colors = bitmap.colorTable;
  std::memcpy(format.masks, bitmap.masks, sizeof(format.masks));
  return format;
}

// Device bitmap bits: rows top first, each padded to 16 bits, as GetBitmapBits gives them.
size_t DeviceStride(int width, int bitsPixel) { return ((static_cast<size_t>(width) * bitsPixel + 15) / 16) * 2; }

// Describes device bits as a top-down DIB so that the DIB row converters can be reused. The
// padding still differs, 16 bits here against a DIB's 32, so callers go through a row buffer.
DibFormat DeviceFormat(const BitmapObject& bitmap) {
  DibFormat format;
  format.width = bitmap.canvas.width;
  format.height = bitmap.canvas.height;
  format.topDown = true;
  format.bitCount = bitmap.bitsPixel;
  format.colors = DefaultColorTable(bitmap.bitsPixel);
  return format;
}

}  // namespace

// Must run before canvas pixels of a DIB section are read or partly changed, since the program may
// have written to dibBits since the last call.
void BitmapObject::PullBits() {
  if (!dibSection) return;
  DibFormat format = SectionFormat(*this);
  // Counts rows in stored order and lets CanvasRow place them: in a bottom-up section of height 3,
  // stored row 0 is canvas row 2.
  for (int stored = 0; stored < format.height; ++stored)
    DibRowToPixels(format, dibBits.get() + stored * format.Stride(), &canvas.At(0, format.CanvasRow(stored)),
                   format.width);
}

// Rewrites every row of dibBits, not just the changed ones. Without a PullBits before the drawing,
// this would overwrite what the program wrote there itself.
void BitmapObject::PushBits() {
  if (!dibSection) return;
  DibFormat format = SectionFormat(*this);
  for (int stored = 0; stored < format.height; ++stored)
    PixelsToDibRow(format, &canvas.At(0, format.CanvasRow(stored)), format.width,
                   dibBits.get() + stored * format.Stride());
}

}  // namespace pf

using namespace pf;

namespace {

bool DepthSupported(UINT bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// Loads whole rows only: the loop ends at the first row that does not fit in size, and the canvas
// rows below keep their pixels.
void LoadDeviceBits(BitmapObject& bitmap, const uint8_t* bits, size_t size) {
  DibFormat format = DeviceFormat(bitmap);
  size_t stride = DeviceStride(format.width, format.bitCount);
  // Sized by the DIB stride, which is at least the device stride. With 3 pixels of 24 bits a
  // device row has 10 bytes and a DIB row 12, so the converter gets a full DIB row.
  std::vector<uint8_t> row((format.Stride()));
  for (int y = 0; y < format.height && (y + 1) * stride <= size; ++y) {
    std::memcpy(row.data(), bits + y * stride, stride);
    DibRowToPixels(format, row.data(), &bitmap.canvas.At(0, y), format.width);
    // A mono canvas must hold nothing but the two mono pixel values, which the blits rely on when
    // they map 0 and 1 bits to colours.
    if (bitmap.canvas.mono)
      for (int x = 0; x < format.width; ++x) bitmap.canvas.At(x, y) = MonoPixelOf(bitmap.canvas.At(x, y));
  }
}

}  // namespace

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  // Tested before the zero-size case, so a bad depth or plane count fails even when the width or
  // height is 0.
  if (nWidth < 0 || nHeight < 0 || nPlanes != 1 || !DepthSupported(nBitCount) || nWidth > 32768 || nHeight > 32768) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A zero size is no error: the caller gets DefaultBitmap's handle and lpBits is ignored.
  if (nWidth == 0 || nHeight == 0) return DefaultBitmap();
  auto bitmap = NewBitmapObject(nWidth, nHeight, nBitCount == 1);
  bitmap->bitsPixel = static_cast<int>(nBitCount);
  // The call carries no buffer length, so lpBits must hold DeviceStride times nHeight bytes: 17 x
  // 2 monochrome pixels need 4 bytes a row, 8 in all.
  if (lpBits) LoadDeviceBits(*bitmap, static_cast<const uint8_t*>(lpBits), DeviceStride(nWidth, nBitCount) * nHeight);
  return static_cast<HBITMAP>(NewGdiHandle(bitmap));
}

HBITMAP CreateBitmapIndirect(const BITMAP* pbm) {
  if (!pbm) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // bmWidthBytes is not passed on, so the rows behind bmBits must have the 16-bit padding that
  // DeviceStride computes.
  return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

// A bitmap compatible with a memory DC has the depth of the bitmap selected in it: a new memory DC makes
// monochrome bitmaps, as on Windows.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  auto dc = DcOf(hdc);
  if (!dc) return nullptr;
  if (cx == 0 || cy == 0) return DefaultBitmap();
  // Only two depths can result: 1 bit for a memory DC whose surface is mono, and 32 bits for
  // everything else.
  bool mono = dc->kind == DcObject::Kind::Memory && dc->surface && dc->surface->canvas.mono;
  HBITMAP bitmap = CreateBitmap(cx, cy, 1, mono ? 1 : 32, nullptr);
  return bitmap;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset) {
  (void)offset;
  // Cleared first, so that the caller holds a null pointer after each of the failures below.
  if (ppvBits) *ppvBits = nullptr;
  if (hSection) {
    PfLog("CreateDIBSection: file-mapping sections do not exist here");
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  std::shared_ptr<DcObject> dc = hdc ? DcOf(hdc) : nullptr;
  DibFormat format;
  if (!ReadDibFormat(pbmi, SIZE_MAX, usage, dc ? dc->at.paletteObject.get() : nullptr, format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The canvas is a colour one even at 1 bit per pixel, because the section's colour table may
  // give its two entries any colours.
  auto bitmap = NewBitmapObject(format.width, format.height, false);
  bitmap->dibSection = true;
  bitmap->bitsPixel = format.bitCount;
  std::memcpy(&bitmap->dibHeader, pbmi, sizeof(BITMAPINFOHEADER));
  // A core header has another layout with 16-bit sizes, so the stored header is built anew from
  // the parsed format.
  if (pbmi->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)) {
    bitmap->dibHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                         format.width,
                                         format.height,
                                         1,
                                         static_cast<WORD>(format.bitCount),
                                         BI_RGB,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0};
  }
  // Longer headers are kept only up to the plain header's fields, so the size must say so. The
  // masks and colours live in their own members, where SectionFormat finds them.
  bitmap->dibHeader.biSize = sizeof(BITMAPINFOHEADER);
  bitmap->dibHeader.biSizeImage = static_cast<DWORD>(format.ImageSize());
  bitmap->colorTable = format.colors;
  std::memcpy(bitmap->masks, format.masks, sizeof(format.masks));
  bitmap->dibBits.reset(new (std::nothrow) uint8_t[format.ImageSize()]());
  if (!bitmap->dibBits) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The new bits are all zero, which means colour table entry 0 and not necessarily black; this
  // gives the canvas the matching colours.
  bitmap->PullBits();
  // The bitmap object owns this memory, so the program's pointer is good only as long as the
  // object exists.
  if (ppvBits) *ppvBits = bitmap->dibBits.get();
  return static_cast<HBITMAP>(NewGdiHandle(bitmap));
}

LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits) {
  auto bitmap = GdiObjectAs<BitmapObject>(hbit);
  if (!bitmap || cb < 0) return 0;
  bitmap->PullBits();
  size_t stride = DeviceStride(bitmap->canvas.width, bitmap->bitsPixel);
  size_t total = stride * bitmap->canvas.height;
  // A null buffer asks for the size needed, whatever cb says.
  if (!lpvBits) return static_cast<LONG>(total);
  DibFormat format = DeviceFormat(*bitmap);
  std::vector<uint8_t> row(format.Stride());
  size_t written = 0;
  // Stops before a row that would pass cb: with a stride of 4 and cb of 10, two rows are written
  // and 8 is returned.
  for (int y = 0; y < bitmap->canvas.height && written + stride <= static_cast<size_t>(cb); ++y) {
    PixelsToDibRow(format, &bitmap->canvas.At(0, y), format.width, row.data());
    std::memcpy(static_cast<uint8_t*>(lpvBits) + written, row.data(), stride);
    written += stride;
  }
  return static_cast<LONG>(written);
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits) {
  auto bitmap = GdiObjectAs<BitmapObject>(hbm);
  if (!bitmap || !pvBits) return 0;
  // The canvas must be current first, because PushBits below stores all rows, including those that
  // cb does not reach.
  bitmap->PullBits();
  size_t stride = DeviceStride(bitmap->canvas.width, bitmap->bitsPixel);
  // Limited to the bitmap's size, then rounded down to whole rows: cb of 10 with a stride of 4
  // gives 8.
  size_t usable = std::min<size_t>(cb, stride * bitmap->canvas.height) / stride * stride;
  LoadDeviceBits(*bitmap, static_cast<const uint8_t*>(pvBits), usable);
  bitmap->PushBits();
  return static_cast<LONG>(usable);
}

BOOL GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize) {
  auto bitmap = GdiObjectAs<BitmapObject>(hbit);
  // The result is the separately stored dimension, not the pixel size of the canvas.
  if (!bitmap || !lpsize) return FALSE;
  *lpsize = bitmap->dimension;
  return TRUE;
}
