// Readers of picture files: .bmp (a file header, a DIB header, its colour table and bits) and .ico/.cur (a
// directory of images, each a DIB with an AND mask, or a PNG). Every size and offset is checked against the bytes
// that are there, so a short or crafted file fails cleanly. Private to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dibformat.h"

namespace pf {

// Pictures past this many pixels are refused before their pixels are allocated: a short file could otherwise claim
// gigabytes.
constexpr uint64_t kMaxImagePixels = uint64_t{1} << 26;
inline bool ExceedsPixelLimit(int width, int height) {
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxImagePixels;
}

// A .bmp file: the DIB's format and where its bits start. On failure `reason` says why.
bool ParseBmpFile(const uint8_t* data, size_t size, DibFormat& format, const uint8_t*& bits, std::string& reason);

// One image of an icon or cursor file, decoded.
struct IconImage {
  Canvas color;
  Canvas mask;  // white (1) where the screen shows through
  bool hasAlpha = false;
  std::vector<uint8_t> alpha;
  POINT hotspot{0, 0};
};

// The image of an .ico or .cur file nearest the wanted size (0 x 0: the first image), deeper images preferred.
bool ParseIconFile(const uint8_t* data, size_t size, int width, int height, IconImage& image, bool& isIcon,
                   std::string& reason);

}  // namespace pf
