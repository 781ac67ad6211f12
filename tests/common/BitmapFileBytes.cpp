// The bytes of a 24-bit Windows bitmap file.
#include "BitmapFileBytes.h"

namespace {

void putLE(std::string& bytes, unsigned value, int size) {
  for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string BitmapFileBytes(int side, const std::function<COLORREF(int x, int y)>& pixel) {
  const int rowBytes = (side * 3 + 3) & ~3;
  std::string bytes = "BM";
  putLE(bytes, 54 + rowBytes * side, 4);  // file size
  putLE(bytes, 0, 4);
  putLE(bytes, 54, 4);  // offset of the pixels
  putLE(bytes, 40, 4);  // BITMAPINFOHEADER
  putLE(bytes, side, 4);
  putLE(bytes, side, 4);
  putLE(bytes, 1, 2);
  putLE(bytes, 24, 2);
  for (int i = 0; i < 6; ++i) putLE(bytes, 0, 4);
  for (int y = 0; y < side; ++y) {
    std::string row;
    for (int x = 0; x < side; ++x) {
      const COLORREF c = pixel(x, y);
      row += char(GetBValue(c)), row += char(GetGValue(c)), row += char(GetRValue(c));
    }
    row.resize(size_t(rowBytes), '\0');
    bytes += row;
  }
  return bytes;
}
