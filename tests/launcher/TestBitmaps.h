// Pictures for the launcher's tests: ".bmp" files written byte by byte (so that a test can also craft broken ones),
// a reader of 24-bit files independent of the launcher's loader, and a colour pattern that shows any shift.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A colour that differs between any two neighbouring pixels and repeats only with the picture.
COLORREF PatternColour(int x, int y);

struct BmpRecipe {
  int width = 0;
  int height = 0;  // negative: rows stored from the top
  int bitCount = 24;
  std::vector<RGBQUAD> table;  // written after the header; biClrUsed = its size when colorsUsed is -1
  long long colorsUsed = -1;
  // The pixel of each position: a COLORREF for 24 and 32 bits, a table index for 1, 4 and 8 bits.
  uint32_t (*pixel)(int x, int y) = nullptr;
};

// The file's bytes: file header, information header, table, rows padded to 4 bytes.
std::string MakeBmp(const BmpRecipe& recipe);
// A 24-bit picture of the pattern.
std::string MakePatternBmp(int width, int height);

// Offsets of the file header's and the information header's fields, for crafting.
enum BmpField : size_t {
  kFileType = 0,
  kFileSize = 2,
  kBitsOffset = 10,
  kInfoSize = 14,
  kWidth = 18,
  kHeight = 22,
  kPlanes = 26,
  kBitCount = 28,
  kCompression = 30,
  kColorsUsed = 46,
};
void PutU16(std::string& bytes, size_t offset, uint16_t value);
void PutU32(std::string& bytes, size_t offset, uint32_t value);

// An uncompressed 24-bit file read without the platform: pixels row by row from the top, as COLORREFs.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
bool ReadBmp24(const std::string& bytes, Picture& picture);
