// Device-independent bits to and from bitmaps and DCs: GetDIBits, SetDIBits, CreateDIBitmap, SetDIBitsToDevice and
// StretchDIBits. Scan lines count from the bottom of a bottom-up DIB and from the top of a top-down one.
#include <algorithm>
#include <cstring>

#include "dibformat.h"
#include "raster.h"

using namespace pf;

namespace {

const PaletteObject* PaletteOf(HDC hdc) {
  auto dc = GdiObjectAs<DcObject>(hdc);
  return dc ? dc->at.paletteObject.get() : nullptr;
}

// The canvas row of scan line `scan` of a DIB of the given height.
int RowOfScan(const DibFormat& format, int scan) { return format.topDown ? scan : format.height - 1 - scan; }

void FillHeader(const BitmapObject& bitmap, BITMAPINFOHEADER& header) {
  int depth = bitmap.dibSection ? bitmap.bitsPixel : (bitmap.canvas.mono ? 1 : 32);
  header.biWidth = bitmap.canvas.width;
  header.biHeight = bitmap.dibSection && bitmap.dibHeader.biHeight < 0 ? -bitmap.canvas.height : bitmap.canvas.height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(depth);
  header.biCompression = bitmap.dibSection ? bitmap.dibHeader.biCompression : BI_RGB;
  header.biSizeImage =
      static_cast<DWORD>(((static_cast<size_t>(header.biWidth) * depth + 31) / 32) * 4 * bitmap.canvas.height);
  header.biClrUsed = 0;
  header.biClrImportant = 0;
}

// The colour table GetDIBits reports for a depth of 8 bits or less.
std::vector<RGBQUAD> TableFor(const BitmapObject& bitmap, int bitCount) {
  if (bitmap.dibSection && bitmap.bitsPixel == bitCount && !bitmap.colorTable.empty()) return bitmap.colorTable;
  return DefaultColorTable(bitCount);
}

}  // namespace

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
  auto bitmap = GdiObjectAs<BitmapObject>(hbm);
  if (!DcOf(hdc) || !bitmap || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bitmap->PullBits();
  BITMAPINFOHEADER& header = lpbmi->bmiHeader;
  if (header.biBitCount == 0) {  // only the format is asked for
    FillHeader(*bitmap, header);
    if (header.biCompression == BI_BITFIELDS) std::memcpy(lpbmi->bmiColors, bitmap->masks, sizeof(bitmap->masks));
    return 1;
  }
  if (header.biBitCount <= 8 && usage == DIB_RGB_COLORS) {
    std::vector<RGBQUAD> table = TableFor(*bitmap, header.biBitCount);
    std::copy(table.begin(), table.end(), lpbmi->bmiColors);
  }
  DibFormat format;
  if (!ReadDibFormat(lpbmi, SIZE_MAX, DIB_RGB_COLORS, nullptr, format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  header.biSizeImage = static_cast<DWORD>(format.ImageSize());
  if (!lpvBits) return static_cast<int>(bitmap->canvas.height);
  const Canvas& canvas = bitmap->canvas;
  int copied = 0;
  std::vector<uint32_t> pixels(format.width, 0);
  for (UINT i = 0; i < cLines; ++i) {
    int scan = static_cast<int>(start + i);
    if (scan >= format.height) break;
    // The DIB lies over the bitmap's top-left corner; rows outside the bitmap come back black.
    int row = RowOfScan(format, scan);
    std::fill(pixels.begin(), pixels.end(), 0);
    if (row < canvas.height)
      std::copy_n(&canvas.pixels[static_cast<size_t>(row) * canvas.width], std::min(canvas.width, format.width),
                  pixels.begin());
    PixelsToDibRow(format, pixels.data(), format.width, static_cast<uint8_t*>(lpvBits) + i * format.Stride());
    ++copied;
  }
  return copied;
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
              UINT ColorUse) {
  auto bitmap = GdiObjectAs<BitmapObject>(hbm);
  DibFormat format;
  if (!bitmap || !lpBits || !ReadDibFormat(lpbmi, SIZE_MAX, ColorUse, PaletteOf(hdc), format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bitmap->PullBits();
  Canvas& canvas = bitmap->canvas;
  std::vector<uint32_t> pixels(format.width);
  int copied = 0;
  for (UINT i = 0; i < cLines; ++i) {
    int scan = static_cast<int>(start + i);
    if (scan >= format.height) break;
    DibRowToPixels(format, static_cast<const uint8_t*>(lpBits) + i * format.Stride(), pixels.data(), format.width);
    int row = RowOfScan(format, scan);
    if (row < canvas.height) {
      for (int x = 0; x < std::min(canvas.width, format.width); ++x)
        canvas.At(x, row) = canvas.mono ? MonoPixelOf(pixels[x]) : pixels[x];
    }
    ++copied;
  }
  bitmap->PushBits();
  return copied;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits, const BITMAPINFO* pbmi,
                       UINT iUsage) {
  if (!pbmih) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LONG height = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
  // Without a DC the bitmap is monochrome, as on Windows; with one it has the DC's colours.
  HBITMAP bitmap =
      hdc ? CreateCompatibleBitmap(hdc, pbmih->biWidth, height) : CreateBitmap(pbmih->biWidth, height, 1, 1, nullptr);
  if (!bitmap) return nullptr;
  if ((flInit & CBM_INIT) && pjBits) {
    if (!SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), pjBits, pbmi, iUsage)) {
      DeleteObject(bitmap);
      return nullptr;
    }
  }
  return bitmap;
}

namespace {

// Draws scan lines [startScan, startScan + lines) of a DIB, stretched from the source rectangle (DIB coordinates
// whose y counts from the bottom for a bottom-up DIB) onto a logical rectangle of the DC.
int DrawDib(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc, UINT startScan,
            UINT lines, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto dc = DcOf(hdc);
  DibFormat format;
  if (!dc || !bits || !ReadDibFormat(info, SIZE_MAX, usage, dc->at.paletteObject.get(), format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Canvas image;
  image.Resize(format.width, format.height, 0);
  std::vector<bool> present(format.height, false);
  int copied = 0;
  for (UINT i = 0; i < lines; ++i) {
    int scan = static_cast<int>(startScan + i);
    if (scan >= format.height) break;
    int row = RowOfScan(format, scan);
    DibRowToPixels(format, static_cast<const uint8_t*>(bits) + i * format.Stride(), &image.At(0, row), format.width);
    present[row] = true;
    ++copied;
  }
  int top = format.topDown ? ySrc : format.height - ySrc - hSrc;
  POINT a = SurfacePoint(*dc, xDest, yDest);
  POINT b = SurfacePoint(*dc, xDest + wDest, yDest + hDest);
  BlitRequest request;
  request.dest = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  request.flipX = (b.x < a.x) != (wSrc < 0);
  request.flipY = (b.y < a.y) != (hSrc < 0);
  request.source = &image;
  request.sourceRect = RECT{std::min(xSrc, xSrc + wSrc), std::min(top, top + hSrc), std::max(xSrc, xSrc + wSrc),
                            std::max(top, top + hSrc)};
  request.rop = rop;
  request.stretchMode = dc->at.stretchMode;
  // Rows that were not given are left alone: a transparent pixel keyed on a colour no row can have.
  bool partial = std::find(present.begin(), present.end(), false) != present.end();
  if (partial) {
    for (int y = 0; y < format.height; ++y)
      if (!present[y])
        for (int x = 0; x < format.width; ++x) image.At(x, y) = 0xFF000000;
    request.transparent = true;
    request.transparentPixel = 0xFF000000;
  }
  dc->PullBits();
  RasterBlit(*dc, request);
  dc->PushBits();
  return copied;
}

}  // namespace

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan, UINT cLines,
                      const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  return DrawDib(hdc, xDest, yDest, static_cast<int>(w), static_cast<int>(h), xSrc, ySrc, static_cast<int>(w),
                 static_cast<int>(h), StartScan, cLines, lpvBits, lpbmi, ColorUse, SRCCOPY);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  DibFormat format;
  if (!ReadDibFormat(lpbmi, SIZE_MAX, iUsage, nullptr, format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int lines = DrawDib(hdc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight, 0,
                      static_cast<UINT>(format.height), lpBits, lpbmi, iUsage, rop);
  return lines ? std::abs(SrcHeight) : 0;
}
