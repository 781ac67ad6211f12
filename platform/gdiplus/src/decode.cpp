// Decoding of image files with stb_image, and the resolutions that stb_image does not read: a PNG's pHYs chunk,
// a BMP's pixels per metre, a JPEG's JFIF density. Files that record none are 96 dpi.
#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

// What one load may cost: as many bytes as 64 of the file's, at least 100 MiB and at most 512 MiB, so that a few
// bytes of header cannot claim gigabytes.
const unsigned long long kMinLoadBytes = 100ULL << 20;
const unsigned long long kMaxLoadBytes = 512ULL << 20;
const unsigned long long kLoadBytesPerFileByte = 64;

unsigned long long LoadBudget(size_t fileBytes) {
  return std::min(kMaxLoadBytes, std::max(kMinLoadBytes, (unsigned long long)fileBytes * kLoadBytesPerFileByte));
}

// The bytes a decode holds at its peak per pixel of one image: the decoder's RGBA bytes and the frame's ARGB words,
// for each frame kept; a GIF's decoder also holds its canvas, background and history of one image.
unsigned long long DecodeCostPerPixel(bool gif, unsigned long long frames) {
  const unsigned long long kRgbaAndArgb = 8, kGifWorkspace = 9;
  return kRgbaAndArgb * frames + (gif ? kGifWorkspace : 0);
}

// The number of images in a GIF, by walking its blocks without decoding them; 0 when a block is of no known kind.
unsigned long long GifFrameCount(const std::string& bytes) {
  const size_t kScreenDescriptorEnd = 13, kImageDescriptorSize = 10;
  if (bytes.size() < kScreenDescriptorEnd) return 0;
  auto tableSize = [](unsigned char packed) { return (packed & 0x80) ? 3 * (2u << (packed & 0x07)) : 0u; };
  size_t at = kScreenDescriptorEnd + tableSize((unsigned char)bytes[10]);
  // Data sub-blocks: a length byte, that many bytes, until a length of 0.
  auto skipSubBlocks = [&](size_t from) -> size_t {
    while (from < bytes.size() && bytes[from] != 0) from += 1 + (unsigned char)bytes[from];
    return from + 1;
  };
  unsigned long long count = 0;
  while (at < bytes.size()) {
    const unsigned char introducer = (unsigned char)bytes[at];
    if (introducer == 0x3B) break;  // trailer
    if (introducer == 0x21) {       // extension: its label, then sub-blocks
      at = skipSubBlocks(at + 2);
    } else if (introducer == 0x2C && at + kImageDescriptorSize <= bytes.size()) {
      ++count;
      at += kImageDescriptorSize + tableSize((unsigned char)bytes[at + 9]);
      at = skipSubBlocks(at + 1);  // past the LZW code size
    } else {
      return 0;
    }
  }
  return count;
}

// A BMP of uncompressed rows must hold every row its header claims; the decoder would fill what is missing with
// black. Returns the refusal, or an empty text.
std::string ShortBmpPixels(const std::string& bytes) {
  const size_t kFileHeaderSize = 14, kCoreHeaderSize = 12;
  if (bytes.size() < kFileHeaderSize + kCoreHeaderSize) return "the BMP file ends inside its header";
  const uint32_t pixelsAt = (uint32_t)LittleEndian32(bytes, 10);
  const uint32_t headerSize = (uint32_t)LittleEndian32(bytes, 14);
  long long width = 0, height = 0;
  unsigned bitCount = 0, compression = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (headerSize == kCoreHeaderSize) {
    width = (int16_t)(p[18] | p[19] << 8);
    height = (int16_t)(p[20] | p[21] << 8);
    bitCount = p[24] | p[25] << 8;
  } else {
    if (bytes.size() < kFileHeaderSize + 20) return "the BMP file ends inside its header";
    width = LittleEndian32(bytes, 18);
    height = LittleEndian32(bytes, 22);
    bitCount = p[28] | p[29] << 8;
    compression = (uint32_t)LittleEndian32(bytes, 30);
  }
  const unsigned kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
  if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) return std::string();
  const unsigned long long rowBytes = ((unsigned long long)std::llabs(width) * bitCount + 31) / 32 * 4;
  const unsigned long long needed = rowBytes * (unsigned long long)std::llabs(height);
  const unsigned long long present = pixelsAt <= bytes.size() ? bytes.size() - pixelsAt : 0;
  if (present >= needed) return std::string();
  char reason[160];
  snprintf(reason, sizeof reason, "the BMP holds %llu bytes of pixels where its %lld x %lld pixels need %llu", present,
           width, height, needed);
  return reason;
}

std::string DecoderReason() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr ? reason : "no reason given";
}

Status Refuse(const std::string& reason) {
  PfLog("GDI+: the image is refused: %s", reason.c_str());
  return OutOfMemory;
}

Status DecodeFrames(const std::string& bytes, Kind kind, Frames wanted, ImageData& data) {
  const auto* buffer = reinterpret_cast<const stbi_uc*>(bytes.data());
  if (bytes.size() > (size_t)INT_MAX) return Refuse("the file is larger than 2 GB");
  int length = (int)bytes.size();
  int width = 0, height = 0, components = 0;
  if (!stbi_info_from_memory(buffer, length, &width, &height, &components)) {
    return Refuse(std::string("the decoder cannot read its header: ") + DecoderReason());
  }
  if (kind == Kind::Bmp) {
    const std::string shortPixels = ShortBmpPixels(bytes);
    if (!shortPixels.empty()) return Refuse(shortPixels);
  }
  const bool allFrames = kind == Kind::Gif && wanted == Frames::All;
  const unsigned long long frames = allFrames ? GifFrameCount(bytes) : 1;
  if (frames == 0) return Refuse("the GIF's blocks run past the end of the file");
  const unsigned long long cost =
      (unsigned long long)width * (unsigned long long)height * DecodeCostPerPixel(kind == Kind::Gif, frames);
  const unsigned long long budget = LoadBudget(bytes.size());
  if (width <= 0 || height <= 0 || cost > budget) {
    char reason[192];
    snprintf(reason, sizeof reason,
             "%llu image(s) of %d x %d pixels would take %llu MiB, more than the %llu MiB a file "
             "of %zu bytes may",
             frames, width, height, cost >> 20, budget >> 20, bytes.size());
    return Refuse(reason);
  }
  if (allFrames) {
    int* delays = nullptr;
    int count = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(buffer, length, &delays, &width, &height, &count, &components, 4);
    if (pixels == nullptr) return Refuse(std::string("the decoder failed: ") + DecoderReason());
    for (int i = 0; i < count; ++i) {
      data.frames.push_back(FrameFromRgba(pixels + (size_t)i * width * height * 4, width, height));
    }
    stbi_image_free(pixels);
    stbi_image_free(delays);
    return data.frames.empty() ? Refuse("the GIF holds no image") : Ok;
  }
  // A GIF's first image only, as the decoder reads it alone.
  stbi_uc* pixels = stbi_load_from_memory(buffer, length, &width, &height, &components, 4);
  if (pixels == nullptr) return Refuse(std::string("the decoder failed: ") + DecoderReason());
  data.frames.push_back(FrameFromRgba(pixels, width, height));
  stbi_image_free(pixels);
  return Ok;
}

}  // namespace

Status DecodeImage(const std::string& bytes, ImageData& data, Frames wanted) {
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
  Status status = DecodeFrames(bytes, kind, wanted, data);
  if (status != Ok) data.frames.clear();
  return status;
}

}  // namespace Gdiplus
