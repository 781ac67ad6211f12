// Decoding of image files with stb_image, and the resolutions that stb_image does not read: a PNG's pHYs chunk,
// a BMP's pixels per metre, a JPEG's JFIF density. Files that record none are 96 dpi.
#include <stb_image.h>

#include <climits>
#include <cstring>

#include "imagedata.h"
#include "pflog.h"

namespace Gdiplus {

namespace {

enum class Kind { Unknown, Bmp, Png, Jpeg, Gif, Wmf, Emf };

bool StartsWith(const std::string& bytes, const char* signature, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

Kind KindOf(const std::string& bytes) {
  if (StartsWith(bytes, "BM", 2)) return Kind::Bmp;
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return Kind::Png;
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return Kind::Jpeg;
  if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) return Kind::Gif;
  if (StartsWith(bytes, "\xD7\xCD\xC6\x9A", 4) || StartsWith(bytes, "\x01\x00\x09\x00", 4) ||
      StartsWith(bytes, "\x02\x00\x09\x00", 4)) {
    return Kind::Wmf;
  }
  if (bytes.size() >= 44 && StartsWith(bytes, "\x01\x00\x00\x00", 4) &&
      std::memcmp(bytes.data() + 40, " EMF", 4) == 0) {
    return Kind::Emf;
  }
  return Kind::Unknown;
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}
uint32_t BigEndian16(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (uint32_t)p[0] << 8 | p[1];
}
int32_t LittleEndian32(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

const double kInchesPerMetre = 0.0254;

void ReadPngResolution(const std::string& bytes, ImageData& data) {
  for (size_t at = 8; at + 12 <= bytes.size();) {
    uint32_t length = BigEndian32(bytes, at);
    if (std::memcmp(bytes.data() + at + 4, "pHYs", 4) == 0 && length >= 9 && at + 17 <= bytes.size()) {
      if (bytes[at + 16] == 1) {  // pixels per metre
        data.dpiX = (REAL)(BigEndian32(bytes, at + 8) * kInchesPerMetre);
        data.dpiY = (REAL)(BigEndian32(bytes, at + 12) * kInchesPerMetre);
      }
      return;
    }
    if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) return;  // pHYs comes before the image data
    at += 12 + (size_t)length;
  }
}

// Only the info headers of 40 bytes and more record a resolution; the old 12-byte core header has none.
void ReadBmpResolution(const std::string& bytes, ImageData& data) {
  if (bytes.size() < 46 || LittleEndian32(bytes, 14) < 40) return;
  int32_t x = LittleEndian32(bytes, 38), y = LittleEndian32(bytes, 42);
  if (x > 0) data.dpiX = (REAL)(x * kInchesPerMetre);
  if (y > 0) data.dpiY = (REAL)(y * kInchesPerMetre);
}

void ReadJpegResolution(const std::string& bytes, ImageData& data) {
  // The JFIF segment follows the start-of-image marker: "JFIF\0", version, units, x and y density.
  if (bytes.size() < 20 || (unsigned char)bytes[3] != 0xE0 || std::memcmp(bytes.data() + 6, "JFIF\0", 5) != 0) return;
  int units = (unsigned char)bytes[13];
  uint32_t x = BigEndian16(bytes, 14), y = BigEndian16(bytes, 16);
  if (units == 0 || x == 0 || y == 0) return;  // an aspect ratio only
  double perInch = units == 2 ? 2.54 : 1.0;
  data.dpiX = (REAL)(x * perInch);
  data.dpiY = (REAL)(y * perInch);
}

// stb_image's RGBA bytes to cairo's premultiplied ARGB words.
ImageFrame FrameFromRgba(const unsigned char* rgba, int width, int height) {
  ImageFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize((size_t)width * (size_t)height);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const unsigned char* p = rgba + i * 4;
    uint32_t a = p[3];
    auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
    frame.pixels[i] = a << 24 | premultiply(p[0]) << 16 | premultiply(p[1]) << 8 | premultiply(p[2]);
  }
  return frame;
}

// An image past this many pixels is refused before decoding: a few bytes of header could otherwise claim gigabytes.
const unsigned long long kMaxPixels = 1ULL << 26;

Status DecodeFrames(const std::string& bytes, Kind kind, ImageData& data) {
  const auto* buffer = reinterpret_cast<const stbi_uc*>(bytes.data());
  if (bytes.size() > (size_t)INT_MAX) return OutOfMemory;
  int length = (int)bytes.size();
  int width = 0, height = 0, components = 0;
  if (!stbi_info_from_memory(buffer, length, &width, &height, &components)) return OutOfMemory;
  if (width <= 0 || height <= 0 || (unsigned long long)width * (unsigned long long)height > kMaxPixels) {
    PfLog("GDI+: the image claims %d x %d pixels, more than %llu", width, height, kMaxPixels);
    return OutOfMemory;
  }
  if (kind == Kind::Gif) {
    int* delays = nullptr;
    int count = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(buffer, length, &delays, &width, &height, &count, &components, 4);
    if (pixels == nullptr) return OutOfMemory;
    for (int i = 0; i < count; ++i) {
      data.frames.push_back(FrameFromRgba(pixels + (size_t)i * width * height * 4, width, height));
    }
    stbi_image_free(pixels);
    stbi_image_free(delays);
    return data.frames.empty() ? OutOfMemory : Ok;
  }
  stbi_uc* pixels = stbi_load_from_memory(buffer, length, &width, &height, &components, 4);
  if (pixels == nullptr) return OutOfMemory;
  data.frames.push_back(FrameFromRgba(pixels, width, height));
  stbi_image_free(pixels);
  return Ok;
}

}  // namespace

Status DecodeImage(const std::string& bytes, ImageData& data) {
  Kind kind = KindOf(bytes);
  switch (kind) {
    case Kind::Unknown:
      return UnknownImageFormat;
    case Kind::Wmf:
    case Kind::Emf:
      data.format = kind == Kind::Wmf ? ImageFormatWMF : ImageFormatEMF;
      PfLog("GDI+: metafiles cannot be decoded here; the image has no content");
      return NotImplemented;
    case Kind::Bmp:
      data.format = ImageFormatBMP;
      ReadBmpResolution(bytes, data);
      break;
    case Kind::Png:
      data.format = ImageFormatPNG;
      ReadPngResolution(bytes, data);
      break;
    case Kind::Jpeg:
      data.format = ImageFormatJPEG;
      ReadJpegResolution(bytes, data);
      break;
    case Kind::Gif:
      data.format = ImageFormatGIF;
      break;
  }
  data.dimension = kind == Kind::Gif ? FrameDimensionTime : FrameDimensionPage;
  Status status = DecodeFrames(bytes, kind, data);
  if (status != Ok) {
    PfLog("GDI+: the image decoder rejected the file: %s", stbi_failure_reason() ? stbi_failure_reason() : "");
    data.frames.clear();
  }
  return status;
}

}  // namespace Gdiplus
