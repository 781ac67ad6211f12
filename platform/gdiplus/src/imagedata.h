// The decoded content of a GDI+ image: its frames as cairo-ready pixels, its resolution and its format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gdiplus.h"

namespace Gdiplus {

struct ImageFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // premultiplied ARGB, rows from the top, as cairo's ARGB32 holds them
};

struct ImageData {
  GUID format = {};
  GUID dimension = {};  // FrameDimensionTime for an animation, else FrameDimensionPage
  std::vector<ImageFrame> frames;
  size_t active = 0;
  REAL dpiX = 96.0f;
  REAL dpiY = 96.0f;
};

// Which images of an animation a load decodes: an OLE picture shows the first only.
enum class Frames { First, All };

// Decodes the file's bytes; Ok, or why it could not (UnknownImageFormat, NotImplemented for metafiles, OutOfMemory
// when the decoder rejects a file of a known format, when a BMP holds fewer pixels than its header claims, or when
// the pixels asked for would cost more than a file of its size may; the log says which).
Status DecodeImage(const std::string& bytes, ImageData& data, Frames wanted);

// The frame un-premultiplied, as the RGBA bytes the encoders take.
std::vector<unsigned char> RgbaOf(const ImageFrame& frame);

// Whether GdiplusStartup has been called more often than GdiplusShutdown.
bool GdiplusStarted();

// A Windows path as WCHAR text to a host path; false when it cannot be one.
bool HostPathOf(const WCHAR* windowsPath, std::string& hostPath);

inline bool SameGuid(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::equal(a.Data4, a.Data4 + 8, b.Data4);
}

}  // namespace Gdiplus
