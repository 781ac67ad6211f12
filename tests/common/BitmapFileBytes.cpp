// The bytes of a 24-bit Windows bitmap file and of an icon file.
#include "BitmapFileBytes.h"

namespace {

// Writes the low byte first whatever the host's byte order, as both file formats require: 54 in
// four bytes becomes 36 00 00 00 in hex.
void putLE(std::string& bytes, unsigned value, int size) {
  for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string BitmapFileBytes(int side, const std::function<COLORREF(int x, int y)>& pixel) {
  // BMP rows are padded to a multiple of four bytes: side 3 needs 9 bytes and takes 12.
  const int rowBytes = (side * 3 + 3) & ~3;
  std::string bytes = "BM";
  putLE(bytes, 54 + rowBytes * side, 4);  // file size
  putLE(bytes, 0, 4);
  putLE(bytes, 54, 4);  // offset of the pixels
  putLE(bytes, 40, 4);  // BITMAPINFOHEADER
  putLE(bytes, side, 4);
  // A positive height marks the rows as bottom-up, so y = 0 is the bottom row of the picture.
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

std::string IconFileBytes(COLORREF colour, std::initializer_list<int> sides) {
  std::string images;
  std::string bytes;
  putLE(bytes, 0, 2);
  putLE(bytes, 1, 2);  // an icon
  putLE(bytes, unsigned(sides.size()), 2);
  // The images follow the 6-byte header and one 16-byte entry per side. With sides 16 and 32 the
  // first starts at 38; it takes 40 + 1024 + 64 = 1128 bytes, so the second starts at 1166.
  unsigned offset = 6 + 16 * unsigned(sides.size());
  for (int side : sides) {
    std::string image;
    putLE(image, 40, 4);
    putLE(image, unsigned(side), 4);
    putLE(image, unsigned(side * 2), 4);  // colour and mask
    putLE(image, 1, 2);
    putLE(image, 32, 2);
    for (int i = 0; i < 6; ++i) putLE(image, 0, 4);
    for (int i = 0; i < side * side; ++i) {
      image += char(GetBValue(colour)), image += char(GetGValue(colour)), image += char(GetRValue(colour));
      image += char(0xFF);
    }
    image += std::string(size_t(((side + 31) / 32) * 4 * side), '\0');  // the AND mask: all opaque
    // Width and height have one byte each, so a side may not exceed 256, which is stored as 0.
    bytes += char(side), bytes += char(side), bytes += '\0', bytes += '\0';
    putLE(bytes, 1, 2);
    putLE(bytes, 32, 2);
    putLE(bytes, unsigned(image.size()), 4);
    putLE(bytes, offset, 4);
    offset += unsigned(image.size());
    images += image;
  }
  return bytes + images;
}
