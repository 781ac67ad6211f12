// loadBitmapFile: pictures of each layout read back pixel by pixel, the palette of a colour table, one owner for
// the bitmap, and short or crafted files that must fail without touching the caller's objects.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <pfcapture.h>

#include <string>
#include <vector>

#include "BitmapFile.h"
#include "TempDir.h"
#include "TestBitmaps.h"

namespace {

// RGBQUAD lists blue first, so the first entry is red 30, green 20, blue 10. Its three values
// differ, which makes swapped red and blue visible.
const RGBQUAD kTable[4] = {{10, 20, 30, 0}, {200, 100, 50, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};

// The index changes along both axes: (0,0) gives 0, (1,0) gives 1 and (0,1) gives 2. Rows read in
// the wrong order or columns shifted by one therefore show as wrong colours.
uint32_t TableIndex(int x, int y) { return (x + 2 * y) % 4; }
uint32_t TwoColours(int x, int y) { return (x + y) % 2; }
uint32_t Pattern(int x, int y) { return PatternColour(x, y); }

COLORREF TableColour(uint32_t index) {
  return RGB(kTable[index].rgbRed, kTable[index].rgbGreen, kTable[index].rgbBlue);
}

class BitmapFileTest : public ::testing::Test {
 protected:
  // Returned by value: the CString copies the characters before the temporary path string is
  // destroyed at the end of the statement.
  CString Write(const std::string& name, const std::string& bytes) {
    temp_.Write(name, bytes);
    return temp_.WindowsFile(name).c_str();
  }

  // Pixels come row by row from the top, so (x, y) is at y * width + x. The check is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value.
  static std::vector<COLORREF> Pixels(HBITMAP bitmap, int& width, int& height) {
    std::vector<COLORREF> pixels;
    EXPECT_TRUE(PfBitmapPixels(bitmap, pixels, width, height));
    return pixels;
  }

  TempDir temp_;
};

struct LayoutCase {
  const char* what;
  BmpRecipe recipe;
  // Gives the colour at a position counted from the top-left corner, whichever way the file stores
  // its rows.
  COLORREF (*expected)(int x, int y);
};

COLORREF ExpectPattern(int x, int y) { return PatternColour(x, y); }
COLORREF ExpectTable(int x, int y) { return TableColour(TableIndex(x, y)); }
// The two-colour file holds kTable[0] and kTable[3] as its entries 0 and 1, so its index times 3
// finds the same colour in kTable.
COLORREF ExpectTwoColours(int x, int y) { return TableColour(TwoColours(x, y) * 3); }

// A negative height asks for a top-down file. Without a table argument the recipe's table stays
// empty, as the 24 and 32 bit cases need.
BmpRecipe Recipe(int width, int height, int bitCount, uint32_t (*pixel)(int, int), std::vector<RGBQUAD> table = {}) {
  BmpRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.bitCount = bitCount;
  recipe.pixel = pixel;
  recipe.table = std::move(table);
  return recipe;
}

}  // namespace

TEST_F(BitmapFileTest, ReadsEachLayoutPixelForPixel) {
  const std::vector<RGBQUAD> four(kTable, kTable + 4);
  const std::vector<RGBQUAD> blackWhite = {kTable[0], kTable[3]};
  // The widths are chosen so that rows do not fill whole 4-byte units, except at 32 bits. Five
  // pixels of 24 bits take 15 bytes and are padded to 16; nine of 4 bits need 5 bytes and are
  // padded to 8; eleven of 1 bit need 2 and are padded to 4.
  const LayoutCase cases[] = {
      {"24 bits, rows padded, bottom-up", Recipe(5, 3, 24, Pattern), ExpectPattern},
      {"24 bits, top-down", Recipe(6, -4, 24, Pattern), ExpectPattern},
      {"32 bits", Recipe(3, 5, 32, Pattern), ExpectPattern},
      {"8 bits with four colours used", Recipe(7, 3, 8, TableIndex, four), ExpectTable},
      {"4 bits", Recipe(9, 2, 4, TableIndex, four), ExpectTable},
      {"1 bit", Recipe(11, 3, 1, TwoColours, blackWhite), ExpectTwoColours},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    CBitmap bitmap;
    ASSERT_EQ(1, loadBitmapFile(Write("p.bmp", MakeBmp(c.recipe)), bitmap));
    int width = 0, height = 0;
    std::vector<COLORREF> pixels = Pixels(bitmap, width, height);
    ASSERT_EQ(c.recipe.width, width);
    // The sign of the height only tells the row order, so a recipe of -4 must give a bitmap 4 rows
    // high.
    ASSERT_EQ(c.recipe.height < 0 ? -c.recipe.height : c.recipe.height, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) ASSERT_EQ(c.expected(x, y), pixels[y * width + x]) << x << "," << y;
    }
  }
}

TEST_F(BitmapFileTest, PaletteComesFromTheColourTableOnly) {
  CBitmap bitmap;
  CPalette palette;
  ASSERT_EQ(
      1, loadBitmapFile(Write("p8.bmp", MakeBmp(Recipe(4, 4, 8, TableIndex, {kTable, kTable + 4}))), bitmap, &palette));
  ASSERT_NE(nullptr, palette.GetSafeHandle());
  // Room for eight entries is offered and four must come back: the palette is as long as the
  // file's colour table, not the 256 colours that 8 bits could index.
  PALETTEENTRY entries[8] = {};
  ASSERT_EQ(4u, ::GetPaletteEntries(palette, 0, 8, entries));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kTable[i].rgbRed, entries[i].peRed);
    EXPECT_EQ(kTable[i].rgbGreen, entries[i].peGreen);
    EXPECT_EQ(kTable[i].rgbBlue, entries[i].peBlue);
  }

  // A true-colour picture has no table: the palette object is left alone.
  CPalette untouched;
  ASSERT_EQ(1, loadBitmapFile(Write("p24.bmp", MakePatternBmp(4, 4)), bitmap, &untouched));
  EXPECT_EQ(nullptr, untouched.GetSafeHandle());
}

TEST_F(BitmapFileTest, ALoadReplacesAndDeletesTheEarlierBitmap) {
  CBitmap bitmap;
  ASSERT_EQ(1, loadBitmapFile(Write("a.bmp", MakePatternBmp(3, 3)), bitmap));
  // The raw handle is kept because the CBitmap forgets it at the next load. GetObjectType then
  // gives 0 for it, which shows that the old bitmap was deleted and not merely detached.
  HGDIOBJ first = bitmap.GetSafeHandle();
  ASSERT_EQ(1, loadBitmapFile(Write("b.bmp", MakePatternBmp(8, 2)), bitmap));
  EXPECT_NE(first, bitmap.GetSafeHandle());
  EXPECT_EQ(0u, ::GetObjectType(first));
  BITMAP info = {};
  ASSERT_NE(0, ::GetObject(bitmap.GetSafeHandle(), sizeof(info), &info));
  EXPECT_EQ(8, info.bmWidth);
}

struct BrokenCase {
  const char* what;
  std::string bytes;
};

TEST_F(BitmapFileTest, ShortOrCraftedFilesFailAndLeaveTheObjectsAlone) {
  const std::string good = MakePatternBmp(5, 4);
  const std::string good8 = MakeBmp(Recipe(4, 2, 8, TableIndex, {kTable, kTable + 4}));
  // The bytes are taken by value, so each case patches its own copy and the good file stays
  // intact. Calls can be nested to change two fields.
  auto with32 = [](std::string bytes, size_t offset, uint32_t value) {
    PutU32(bytes, offset, value);
    return bytes;
  };
  auto with16 = [](std::string bytes, size_t offset, uint16_t value) {
    PutU16(bytes, offset, value);
    return bytes;
  };
  // Each case spoils one thing in a file that otherwise loads. At 30000 by 30000 the 24 bit rows
  // need 2,700,000,000 bytes, more than a signed 32-bit size holds. Height 0x80000000 has no
  // positive counterpart as an int. In good8 the headers end at 54 and four colours of 4 bytes at
  // 70, so a bits offset of 62 points into the table.
  const BrokenCase cases[] = {
      {"empty file", ""},
      {"shorter than the file header", good.substr(0, 10)},
      {"file header only", good.substr(0, 14)},
      {"not BM", with16(good, kFileType, 0x4142)},
      {"cut inside the information header", good.substr(0, 40)},
      {"last row cut short", good.substr(0, good.size() - 1)},
      {"core header size", with32(good, kInfoSize, 12)},
      {"larger header size", with32(good, kInfoSize, 108)},
      {"two planes", with16(good, kPlanes, 2)},
      {"7 bits a pixel", with16(good, kBitCount, 7)},
      {"unknown compression", with32(good, kCompression, 9)},
      {"zero width", with32(good, kWidth, 0)},
      {"negative width", with32(good, kWidth, static_cast<uint32_t>(-5))},
      {"zero height", with32(good, kHeight, 0)},
      {"most negative height", with32(good, kHeight, 0x80000000u)},
      {"more rows than the data holds", with32(good, kHeight, 400)},
      {"dimensions far beyond the data", with32(with32(good, kWidth, 30000), kHeight, 30000)},
      {"more colours than 8 bits hold", with32(good8, kColorsUsed, 300)},
      {"colour table beyond the file", with32(good, kColorsUsed, 0x10000000u)},
      {"bits offset beyond the file", with32(good, kBitsOffset, 100000)},
      {"bits offset inside the headers", with32(good, kBitsOffset, 20)},
      {"bits offset inside the colour table", with32(good8, kBitsOffset, 14 + 40 + 8)},
  };

  CBitmap bitmap;
  CPalette palette;
  // Both objects get real contents first; with empty ones, a load that wrongly cleared them could
  // not be told from one that left them alone.
  ASSERT_EQ(1, loadBitmapFile(Write("keep.bmp", good8), bitmap, &palette));
  HGDIOBJ keptBitmap = bitmap.GetSafeHandle();
  HGDIOBJ keptPalette = palette.GetSafeHandle();
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(0, loadBitmapFile(Write("broken.bmp", c.bytes), bitmap, &palette));
    EXPECT_EQ(keptBitmap, bitmap.GetSafeHandle());
    EXPECT_EQ(keptPalette, palette.GetSafeHandle());
  }
  // A file that cannot be opened must fail in the same way as a broken one, here without a palette
  // argument.
  EXPECT_EQ(0, loadBitmapFile(temp_.WindowsFile("missing.bmp").c_str(), bitmap));
  EXPECT_EQ(keptBitmap, bitmap.GetSafeHandle());
}
