// Reading DIB headers and colour tables, and converting rows of every supported depth from and to pixels.
#include "dibformat.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace pf {

namespace {

// The limit holds for each side, so an image has at most 32768 * 32768 = 2^30 pixels, a count that
// still fits an int.
constexpr int kMaxDimension = 32768;

// Counts the zero bits below the lowest set bit: 0x07E0 gives 5. A zero mask gives 0, since the
// loop must not run forever on it.
int ShiftOf(DWORD mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

uint32_t ExpandChannel(uint32_t value, DWORD mask) {
  if (!mask) return 0;
  // The largest value the channel can hold, provided the mask bits are contiguous: 0x7C00 gives
  // 31.
  uint32_t max = mask >> ShiftOf(mask);
  // Scales to 0..255, and adding half of max rounds to nearest: 16 of 31 gives (16 * 255 + 15) /
  // 31 = 132. The product is 64 bits wide because a wide mask would overflow 32.
  return static_cast<uint32_t>((static_cast<uint64_t>((value & mask) >> ShiftOf(mask)) * 255 + max / 2) / max);
}

uint32_t PackChannel(uint32_t channel, DWORD mask) {
  if (!mask) return 0;
  uint32_t max = mask >> ShiftOf(mask);
  // The reverse of ExpandChannel, also rounded: 132 with a maximum of 31 gives (132 * 31 + 127) /
  // 255 = 16, the value it came from.
  return ((channel * max + 127) / 255) << ShiftOf(mask);
}

void EffectiveMasks(const DibFormat& f, DWORD masks[3]) {
  if (f.compression == BI_BITFIELDS) {
    std::memcpy(masks, f.masks, sizeof(f.masks));
  } else if (f.bitCount == 16) {
    // Without explicit masks a 16-bit pixel has 5 bits for each channel, and the top bit is
    // unused.
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else {
    // These fill the array for the remaining depths; the row converters use masks only for 16-bit
    // pixels and for BI_BITFIELDS.
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
}

uint32_t PixelOfQuad(const RGBQUAD& q) {
  // Pixels are 0x00RRGGBB throughout, whatever the byte order of the DIB.
  return static_cast<uint32_t>(q.rgbRed) << 16 | static_cast<uint32_t>(q.rgbGreen) << 8 | q.rgbBlue;
}

// Finds the entry with the smallest squared distance in RGB. On a tie the lower index wins,
// because only a strictly smaller distance replaces the best; an empty table gives 0.
int NearestIndex(const std::vector<RGBQUAD>& colors, uint32_t pixel) {
  int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
  int best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (size_t i = 0; i < colors.size(); ++i) {
    long dr = r - colors[i].rgbRed, dg = g - colors[i].rgbGreen, db = b - colors[i].rgbBlue;
    long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
      if (distance == 0) break;
    }
  }
  return best;
}

}  // namespace

// Reads the header, then the masks, then the colour table, in the order they are stored, with
// `offset` moving along. A false return can leave `format` partly filled, so callers must not use
// it then.
bool ReadDibFormat(const void* info, size_t available, UINT usage, const PaletteObject* palette, DibFormat& format) {
  if (!info || available < sizeof(DWORD)) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(info);
  DWORD size;
  // The size field comes first in each header kind and tells which one follows. Copying it avoids
  // relying on the alignment of `info`.
  std::memcpy(&size, bytes, sizeof(size));
  format = DibFormat();
  bool core = size == sizeof(BITMAPCOREHEADER);
  if (core) {
    if (available < size) return false;
    BITMAPCOREHEADER h;
    std::memcpy(&h, bytes, sizeof(h));
    format.width = h.bcWidth;
    format.height = h.bcHeight;
    format.bitCount = h.bcBitCount;
    if (h.bcPlanes != 1) return false;
  } else {
    // BITMAPINFOHEADER and its later versions (V2 to V5), whose first 40 bytes are the same.
    if (size < sizeof(BITMAPINFOHEADER) || size > 1024 || available < size) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof(h));
    // The smallest LONG is refused because its sign cannot be reversed for a top-down height.
    if (h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min())
      return false;
    format.width = h.biWidth;
    format.topDown = h.biHeight < 0;
    format.height = format.topDown ? -h.biHeight : h.biHeight;
    format.bitCount = h.biBitCount;
    format.compression = h.biCompression;
    if (format.compression != BI_RGB && format.compression != BI_BITFIELDS) return false;  // no RLE here
    if (format.compression == BI_BITFIELDS && format.bitCount != 16 && format.bitCount != 32) return false;
    // With up to 8 bits an index cannot reach past 256 colours. Deeper formats may carry a longer
    // table, which is bounded by the available size below.
    if (h.biClrUsed > 256) {
      if (format.bitCount <= 8) return false;
    }
  }
  switch (format.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  // Checked for both header kinds, since the core branch has not yet refused a zero size.
  if (format.width <= 0 || format.height <= 0 || format.width > kMaxDimension || format.height > kMaxDimension)
    return false;

  size_t offset = size;
  if (!core && format.compression == BI_BITFIELDS) {
    if (size == sizeof(BITMAPINFOHEADER)) {
      if (available < offset + 12) return false;
      // After a plain 40-byte header the three masks stand between header and colour table, so the
      // table starts 12 bytes later.
      std::memcpy(format.masks, bytes + offset, 12);
      offset += 12;
    } else {
      std::memcpy(format.masks, bytes + sizeof(BITMAPINFOHEADER), 12);  // V2 and later hold the masks inside
    }
    // A zero mask would turn its channel to 0 in every pixel.
    if (!format.masks[0] || !format.masks[1] || !format.masks[2]) return false;
  }

  size_t colorCount = 0;
  if (core) {
    colorCount = format.bitCount <= 8 ? (size_t{1} << format.bitCount) : 0;
  } else {
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof(h));
    // A count of 0 means a full table for palette depths, such as 16 entries for 4 bits, and no
    // table for deeper ones.
    colorCount = h.biClrUsed ? h.biClrUsed : (format.bitCount <= 8 ? (size_t{1} << format.bitCount) : 0);
    if (format.bitCount <= 8 && colorCount > (size_t{1} << format.bitCount)) return false;
  }
  // A core table holds 3-byte entries even with DIB_PAL_COLORS; otherwise an entry is a 2-byte
  // palette index or a 4-byte RGBQUAD.
  size_t entrySize = core ? 3 : (usage == DIB_PAL_COLORS ? 2 : 4);
  // Dividing the remaining space avoids an overflow in count times size. The subtraction cannot
  // wrap, as the checks above keep `offset` within `available`.
  if (colorCount > (available - offset) / entrySize) return false;
  for (size_t i = 0; i < colorCount; ++i) {
    const uint8_t* entry = bytes + offset + i * entrySize;
    if (usage == DIB_PAL_COLORS && !core) {
      WORD index;
      std::memcpy(&index, entry, 2);
      PALETTEENTRY pe{0, 0, 0, 0};
      // Without a palette, or with an index past its end, the entry stays black.
      if (palette && index < palette->entries.size()) pe = palette->entries[index];
      format.colors.push_back(RGBQUAD{pe.peBlue, pe.peGreen, pe.peRed, 0});
    } else {
      format.colors.push_back(RGBQUAD{entry[0], entry[1], entry[2], 0});
    }
  }
  // Only palette-based depths use the table for their pixels.
  if (format.bitCount > 8) format.colors.clear();
  // Entries dropped for deeper formats still take up space, so they count towards headerSize,
  // where the bits of a packed DIB begin.
  offset += colorCount * entrySize;
  format.headerSize = offset;
  return true;
}

void DibRowToPixels(const DibFormat& f, const uint8_t* row, uint32_t* pixels, int count) {
  DWORD masks[3];
  EffectiveMasks(f, masks);
  for (int x = 0; x < count; ++x) {
    uint32_t pixel = 0;
    switch (f.bitCount) {
      case 1:
      case 4:
      case 8: {
        size_t bit = static_cast<size_t>(x) * f.bitCount;
        // The leftmost pixel sits in the highest bits. For 4 bits and x = 3, bit is 12, so byte 1
        // is shifted by 8 - 4 - 4 = 0 and its low half is the index.
        unsigned index = (row[bit / 8] >> (8 - f.bitCount - bit % 8)) & ((1u << f.bitCount) - 1);
        // A table may be shorter than the depth allows, so an index past its end reads as black.
        pixel = index < f.colors.size() ? PixelOfQuad(f.colors[index]) : 0;
        break;
      }
      case 16: {
        uint32_t v = row[x * 2] | row[x * 2 + 1] << 8;
        pixel = ExpandChannel(v, masks[0]) << 16 | ExpandChannel(v, masks[1]) << 8 | ExpandChannel(v, masks[2]);
        break;
      }
      case 24:
        pixel = row[x * 3 + 2] << 16 | row[x * 3 + 1] << 8 | row[x * 3];
        break;
      case 32: {
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        // Without masks the top byte is no colour and is cleared, which keeps pixels comparable as
        // 0x00RRGGBB.
        pixel = f.compression == BI_BITFIELDS
                    ? ExpandChannel(v, masks[0]) << 16 | ExpandChannel(v, masks[1]) << 8 | ExpandChannel(v, masks[2])
                    : (v & 0xFFFFFF);
        break;
      }
    }
    pixels[x] = pixel;
  }
}

void PixelsToDibRow(const DibFormat& f, const uint32_t* pixels, int count, uint8_t* row) {
  DWORD masks[3];
  EffectiveMasks(f, masks);
  // Remembers the index found for each colour during this row, so a repeated colour does not
  // search the table again.
  std::unordered_map<uint32_t, int> nearest;
  for (int x = 0; x < count; ++x) {
    // The top byte is dropped so that equal colours share one entry in the map.
    uint32_t p = pixels[x] & 0xFFFFFF;
    switch (f.bitCount) {
      case 1:
      case 4:
      case 8: {
        auto found = nearest.find(p);
        int index = found != nearest.end() ? found->second : (nearest[p] = NearestIndex(f.colors, p));
        size_t bit = static_cast<size_t>(x) * f.bitCount;
        int shift = 8 - f.bitCount - static_cast<int>(bit % 8);
        uint8_t& byte = row[bit / 8];
        // Only this pixel's bits are replaced, since neighbours share the byte. For 1 bit and x =
        // 10, byte 1 is changed at shift 8 - 1 - 2 = 5.
        byte = static_cast<uint8_t>((byte & ~(((1u << f.bitCount) - 1) << shift)) | (index << shift));
        break;
      }
      case 16: {
        uint32_t v = PackChannel(p >> 16 & 0xFF, masks[0]) | PackChannel(p >> 8 & 0xFF, masks[1]) |
                     PackChannel(p & 0xFF, masks[2]);
        row[x * 2] = v & 0xFF;
        row[x * 2 + 1] = v >> 8 & 0xFF;
        break;
      }
      case 24:
        row[x * 3] = p & 0xFF;
        row[x * 3 + 1] = p >> 8 & 0xFF;
        row[x * 3 + 2] = p >> 16 & 0xFF;
        break;
      case 32: {
        uint32_t v = f.compression == BI_BITFIELDS
                         ? PackChannel(p >> 16 & 0xFF, masks[0]) | PackChannel(p >> 8 & 0xFF, masks[1]) |
                               PackChannel(p & 0xFF, masks[2])
                         : p;
        std::memcpy(row + x * 4, &v, 4);
        break;
      }
    }
  }
}

Canvas DibToCanvas(const DibFormat& format, const uint8_t* bits) {
  Canvas canvas;
  canvas.Resize(format.width, format.height, 0);
  // Rows are read in stored order and CanvasRow gives the place of each, so `bits` must hold
  // height times Stride() bytes.
  for (int stored = 0; stored < format.height; ++stored)
    DibRowToPixels(format, bits + stored * format.Stride(), &canvas.At(0, format.CanvasRow(stored)), format.width);
  return canvas;
}

std::vector<RGBQUAD> DefaultColorTable(int bitCount) {
  std::vector<RGBQUAD> table;
  if (bitCount == 1) {
    table = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  } else if (bitCount == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                    {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The rows above are red, green, blue, while RGBQUAD starts with blue, hence the reversed
    // indices.
    for (const auto& c : vga) table.push_back(RGBQUAD{c[2], c[1], c[0], 0});
  } else if (bitCount == 8) {
    // A 6 x 6 x 6 colour cube and a ramp of greys, as a halftone palette spreads its entries.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          table.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
    while (table.size() < 256) {
      // The cube fills 6 * 6 * 6 = 216 entries, leaving 40 greys: entry 216 gives 0, 217 gives 6
      // and 255 gives 255.
      BYTE v = static_cast<BYTE>((table.size() - 216) * 255 / 39);
      table.push_back(RGBQUAD{v, v, v, 0});
    }
  }
  // The table stays empty for a depth other than 1, 4 or 8.
  return table;
}

}  // namespace pf
