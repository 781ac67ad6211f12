// Pictures for the launcher's tests: a small BMP writer and reader over plain bytes.
#include "TestBitmaps.h"

namespace {

// Builds BMP files in memory from a recipe and decodes uncompressed 24-bit ones back into pixels,
// without a platform image call on either side. MakeBmp packs the rows through PixelRow first,
// then writes both headers with the little-endian appenders, then the table and the pixels;
// MakePatternBmp feeds it the test pattern. Finished bytes can be altered in place with PutU16 and
// PutU32 at the BmpField offsets. ReadBmp24 checks the headers before touching pixels and returns
// rows from the top, whichever way the file stores them.
void Append16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Append32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t Get32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

uint32_t PatternPixel(int x, int y) { return PatternColour(x, y); }

// Rows of packed pixels, each padded to a multiple of 4 bytes.
std::string PixelRow(const BmpRecipe& recipe, int y) {
  std::string row;
  if (recipe.bitCount >= 24) {
    for (int x = 0; x < recipe.width; ++x) {
      // The callback is asked for each position inside the picture, so it must be set; the file
      // wants blue first, red last.
      uint32_t c = recipe.pixel(x, y);
      row += static_cast<char>(GetBValue(c));
      row += static_cast<char>(GetGValue(c));
      row += static_cast<char>(GetRValue(c));
      if (recipe.bitCount == 32) row += '\0';
    }
  } else {
    int perByte = 8 / recipe.bitCount;
    for (int x0 = 0; x0 < recipe.width; x0 += perByte) {
      unsigned byte = 0;
      for (int i = 0; i < perByte; ++i) {
        // Positions past the right edge fill the last byte with index 0, and the callback is not
        // asked about them.
        unsigned index = x0 + i < recipe.width ? recipe.pixel(x0 + i, y) : 0;
        // The leftmost pixel takes the highest bits: at 4 bits, indexes 1 and 2 give 0x12. An
        // index must fit in bitCount bits or it spills into its neighbour.
        byte |= index << (8 - recipe.bitCount * (i + 1));
      }
      row += static_cast<char>(byte);
    }
  }
  while (row.size() % 4 != 0) row += '\0';
  return row;
}

}  // namespace

// Masking keeps each channel in one byte: (0, 0) gives (0, 7, 195) and (1, 0) gives (37, 7, 4), as
// 260 wraps to 4.
COLORREF PatternColour(int x, int y) {
  return RGB((x * 37 + y * 11) & 0xFF, (y * 53 + 7) & 0xFF, ((x + 3) * (y + 5) * 13) & 0xFF);
}

std::string MakeBmp(const BmpRecipe& recipe) {
  int rows = recipe.height < 0 ? -recipe.height : recipe.height;
  std::string pixels;
  for (int i = 0; i < rows; ++i) {
    // Bottom-up files store the last row first.
    int y = recipe.height < 0 ? i : rows - 1 - i;
    pixels += PixelRow(recipe, y);
  }
  // The pixels follow both headers and the table of 4-byte entries, so two entries put them at 62.
  uint32_t bitsOffset = 14 + 40 + static_cast<uint32_t>(recipe.table.size() * 4);
  std::string out = "BM";
  Append32(out, bitsOffset + static_cast<uint32_t>(pixels.size()));
  Append32(out, 0);
  Append32(out, bitsOffset);
  Append32(out, 40);
  Append32(out, static_cast<uint32_t>(recipe.width));
  // The sign survives the cast: -2 is stored as 0xFFFFFFFE, which marks rows stored from the top.
  Append32(out, static_cast<uint32_t>(recipe.height));
  Append16(out, 1);
  Append16(out, static_cast<uint16_t>(recipe.bitCount));
  Append32(out, 0);  // BI_RGB
  Append32(out, static_cast<uint32_t>(pixels.size()));
  Append32(out, 2835);
  Append32(out, 2835);
  Append32(out, static_cast<uint32_t>(recipe.colorsUsed < 0 ? recipe.table.size() : recipe.colorsUsed));
  Append32(out, 0);
  for (const RGBQUAD& q : recipe.table) {
    out += static_cast<char>(q.rgbBlue);
    out += static_cast<char>(q.rgbGreen);
    out += static_cast<char>(q.rgbRed);
    out += '\0';
  }
  return out + pixels;
}

std::string MakePatternBmp(int width, int height) {
  BmpRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.pixel = PatternPixel;
  return MakeBmp(recipe);
}

// Overwrites in place and never grows the string, so offset + 1 must already exist.
void PutU16(std::string& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool ReadBmp24(const std::string& bytes, Picture& picture) {
  // Both headers take 54 bytes; testing this first keeps the field reads below in range.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return false;
  if (static_cast<unsigned char>(bytes[kBitCount]) != 24 || Get32(bytes, kCompression) != 0) return false;
  int width = static_cast<int>(Get32(bytes, kWidth));
  int height = static_cast<int>(Get32(bytes, kHeight));
  bool bottomUp = height > 0;
  int rows = bottomUp ? height : -height;
  // Rounds the row up to a multiple of 4: width 2 has 6 bytes of colour and takes 8.
  size_t rowSize = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  size_t offset = Get32(bytes, kBitsOffset);
  if (width <= 0 || offset + rowSize * rows > bytes.size()) return false;
  // The picture is first written here, so a refused file leaves it as it was.
  picture.width = width;
  picture.height = rows;
  picture.pixels.assign(static_cast<size_t>(width) * rows, 0);
  for (int y = 0; y < rows; ++y) {
    size_t row = offset + rowSize * (bottomUp ? rows - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + row + 3 * x;
      picture.pixels[static_cast<size_t>(y) * width + x] = RGB(p[2], p[1], p[0]);
    }
  }
  return true;
}
