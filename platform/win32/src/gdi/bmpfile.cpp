// The .bmp and .ico readers.
#include "bmpfile.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace pf {

namespace {

// Checks and decodes bitmap, icon and cursor files that are already in memory. ParseBmpFile
// validates the headers and hands back a pointer into the caller's buffer, copying no pixels.
// ParseIconFile chooses one directory entry, and the first bytes of its image decide whether
// DecodePng or DecodeDibIcon fills the colour, mask and alpha of the IconImage. Sizes and offsets
// are compared with the buffer before the bytes they cover are read, and failures return false
// with a reason. Read copies its value because fields in a file need not be aligned.
template <typename T>
T Read(const uint8_t* data) {
  T value;
  std::memcpy(&value, data, sizeof(T));
  return value;
}

// A PNG image inside an icon, through cairo's reader.
struct PngSource {
  const uint8_t* data;
  size_t size;
  // Never exceeds size, so ReadPng's subtraction cannot wrap.
  size_t at;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* source = static_cast<PngSource*>(closure);
  // A request is met in full or fails: cairo's read callback has no way to report a short read.
  if (length > source->size - source->at) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Each byte is widened before the shift, since a byte of 0x80 or more moved up by 24 would not fit
// an int. The bytes 0, 0, 1, 0 give 256.
uint32_t BigEndian32(const uint8_t* data) {
  return static_cast<uint32_t>(data[0]) << 24 | static_cast<uint32_t>(data[1]) << 16 |
         static_cast<uint32_t>(data[2]) << 8 | data[3];
}

// The signature takes 8 bytes and the chunk's length and type another 8, so the width is at 16,
// the height at 20, and 24 bytes are needed. Values past INT32_MAX are capped so that they cannot
// turn negative as int.
bool DecodePng(const uint8_t* data, size_t size, IconImage& image, std::string& reason) {
  // cairo allocates the whole image from the header (IHDR: width and height after the signature and chunk head).
  if (size < 24 || ExceedsPixelLimit(static_cast<int>(std::min<uint32_t>(BigEndian32(data + 16), INT32_MAX)),
                                     static_cast<int>(std::min<uint32_t>(BigEndian32(data + 20), INT32_MAX)))) {
    reason = "image header missing or past the pixel limit";
    return false;
  }
  PngSource source{data, size, 0};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &source);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    // The reason stays empty here, and ParseIconFile fills in a general one.
    return false;
  }
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  bool alphaFormat = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  image.color.Resize(w, h, 0);
  image.mask.Resize(w, h, 0);
  image.mask.mono = true;
  image.hasAlpha = alphaFormat;
  image.alpha.assign(static_cast<size_t>(w) * h, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p;
      // Cairo stores a pixel as a 32-bit number in the machine's byte order, so the shifts below
      // hold on any machine.
      std::memcpy(&p, pixels + y * stride + x * 4, 4);
      uint32_t a = alphaFormat ? p >> 24 : 255;
      // cairo keeps premultiplied colours; the icon keeps straight ones.
      auto channel = [&](int shift) {
        // Undoes the premultiplication with rounding: a stored 64 at alpha 128 gives (16320 + 64)
        // / 128 = 128. Alpha 0 has no colour to recover and would divide by zero.
        return a ? std::min<uint32_t>(255, ((p >> shift & 0xFF) * 255 + a / 2) / a) : 0;
      };
      image.color.At(x, y) = channel(16) << 16 | channel(8) << 8 | channel(0);
      image.alpha[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(a);
      // Only fully transparent pixels show the screen through the mask; partly transparent ones
      // depend on alpha.
      image.mask.At(x, y) = a ? 0 : 0xFFFFFF;
    }
  cairo_surface_destroy(surface);
  return true;
}

// A DIB icon image: the header's height counts the colour image and the AND mask below it.
bool DecodeDibIcon(const uint8_t* data, size_t size, IconImage& image, std::string& reason) {
  DibFormat format;
  if (!ReadDibFormat(data, size, DIB_RGB_COLORS, nullptr, format)) {
    reason = "bad image header";
    return false;
  }
  if (format.topDown || format.height % 2 != 0) {
    reason = "image height is not twice its size";
    return false;
  }
  // From here on the format describes the colour image alone, so ImageSize leaves out the mask: a
  // header of 32 x 64 is a 32 x 32 icon.
  format.height /= 2;
  if (ExceedsPixelLimit(format.width, format.height)) {
    reason = "image past the pixel limit";
    return false;
  }
  // Mask rows have 1 bit per pixel, padded to 32 bits: a width of 48 takes 8 bytes.
  size_t maskStride = ((static_cast<size_t>(format.width) + 31) / 32) * 4;
  size_t need = format.headerSize + format.ImageSize() + maskStride * format.height;
  // Covers header, colour image and mask together, so the reads below need no checks of their own.
  if (need > size) {
    reason = "image data shorter than its header says";
    return false;
  }
  const uint8_t* bits = data + format.headerSize;
  image.color = DibToCanvas(format, bits);
  DibFormat maskFormat;
  maskFormat.width = format.width;
  maskFormat.height = format.height;
  maskFormat.bitCount = 1;
  maskFormat.colors = DefaultColorTable(1);
  image.mask = DibToCanvas(maskFormat, bits + format.ImageSize());
  image.mask.mono = true;
  // Only 32-bit images have an alpha byte, the fourth of each pixel. If all of them are 0,
  // hasAlpha stays false, and the mask alone tells what is transparent.
  if (format.bitCount == 32) {
    image.alpha.resize(static_cast<size_t>(format.width) * format.height);
    for (int stored = 0; stored < format.height; ++stored)
      for (int x = 0; x < format.width; ++x) {
        uint8_t a = bits[stored * format.Stride() + x * 4 + 3];
        // The alpha array runs top row first like the canvas, while the file stores the bottom row
        // first.
        image.alpha[static_cast<size_t>(format.CanvasRow(stored)) * format.width + x] = a;
        if (a) image.hasAlpha = true;
      }
  }
  return true;
}

}  // namespace

bool ParseBmpFile(const uint8_t* data, size_t size, DibFormat& format, const uint8_t*& bits, std::string& reason) {
  // Enough for the file header and the size field that opens the DIB header; ReadDibFormat gets
  // the remaining length to check the rest.
  if (!data || size < sizeof(BITMAPFILEHEADER) + sizeof(DWORD)) {
    reason = "file too short for a bitmap header";
    return false;
  }
  BITMAPFILEHEADER file = Read<BITMAPFILEHEADER>(data);
  if (file.bfType != 0x4D42) {
    reason = "not a bitmap file (no \"BM\")";
    return false;
  }
  // Only a claim larger than the buffer is refused, so extra bytes after the bitmap do no harm.
  if (file.bfSize > size) {
    reason = "file shorter than its header says";
    return false;
  }
  const uint8_t* info = data + sizeof(BITMAPFILEHEADER);
  size_t available = size - sizeof(BITMAPFILEHEADER);
  if (!ReadDibFormat(info, available, DIB_RGB_COLORS, nullptr, format)) {
    reason = "bad bitmap header, colour table or size";
    return false;
  }
  // An offset of 0 is taken to mean that the bits follow straight after the headers.
  size_t offset = file.bfOffBits ? file.bfOffBits : sizeof(BITMAPFILEHEADER) + format.headerSize;
  // Also ensures offset <= size, without which the subtraction in the next check could wrap.
  if (offset < sizeof(BITMAPFILEHEADER) + format.headerSize || offset > size) {
    reason = "offset to the bits points into the header or beyond the file";
    return false;
  }
  if (format.ImageSize() > size - offset) {
    reason = "bits shorter than the image needs";
    return false;
  }
  // Points into data, so the caller must keep the buffer as long as it uses the bits.
  bits = data + offset;
  return true;
}

bool ParseIconFile(const uint8_t* data, size_t size, int width, int height, IconImage& image, bool& isIcon,
                   std::string& reason) {
  if (!data || size < 6) {
    reason = "file too short for an icon directory";
    return false;
  }
  WORD reserved = Read<WORD>(data), type = Read<WORD>(data + 2), count = Read<WORD>(data + 4);
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) {
    reason = "not an icon or cursor file";
    return false;
  }
  // Makes all directory entries readable: 2 entries need 6 + 32 = 38 bytes.
  if (size < 6 + static_cast<size_t>(count) * 16) {
    reason = "icon directory beyond the end of the file";
    return false;
  }
  isIcon = type == 1;
  // The entry nearest the wanted size (by area difference), the deeper one on a tie.
  int best = -1;
  long bestScore = std::numeric_limits<long>::max();
  for (int i = 0; i < count; ++i) {
    const uint8_t* entry = data + 6 + i * 16;
    // A size byte cannot hold 256, so the format writes it as 0.
    int w = entry[0] ? entry[0] : 256, h = entry[1] ? entry[1] : 256;
    // In a cursor file these bytes hold the hotspot, so they must not count as a depth.
    int depth = isIcon ? Read<WORD>(entry + 6) : 0;
    // The factor 64 lets the depth, up to 32 in usual files, decide only between equal areas. For
    // 32 x 32 wanted, that size scores -8 at 8 bits and -32 at 32 bits, so the deeper one wins.
    // With no wanted size the index is the score and the first entry wins.
    long score =
        (width || height) ? std::labs(static_cast<long>(w) * h - static_cast<long>(width) * height) * 64 - depth : i;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  // There is at least one entry, so best has been set.
  const uint8_t* entry = data + 6 + best * 16;
  DWORD length = Read<DWORD>(entry + 8), offset = Read<DWORD>(entry + 12);
  // The offset is tested first so that the subtraction cannot wrap; 8 bytes are the least the
  // signature comparison reads.
  if (offset > size || length > size - offset || length < 8) {
    reason = "icon image beyond the end of the file";
    return false;
  }
  const uint8_t* bytes = data + offset;
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  bool ok = std::memcmp(bytes, kPng, 8) == 0 ? DecodePng(bytes, length, image, reason)
                                             : DecodeDibIcon(bytes, length, image, reason);
  if (!ok) {
    if (reason.empty()) reason = "icon image cannot be decoded";
    return false;
  }
  // These two fields are the hotspot only in cursor files; icons keep the default.
  if (!isIcon) image.hotspot = POINT{Read<WORD>(entry + 4), Read<WORD>(entry + 6)};
  return true;
}

}  // namespace pf
