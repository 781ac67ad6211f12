// Blits on real pixels: the raster operations, the monochrome rules in both directions, masks, stretching.
#include <gtest/gtest.h>

#include <windows.h>

#include "GdiCanvas.h"

namespace {

// Checks GDI block transfers by drawing onto small GdiCanvas bitmaps and comparing the resulting
// pixels with exact colours. The raster operations run from a table whose functions compute the
// expected value on plain integers; this helper cuts that value to the 24 colour bits, because an
// inversion also sets the top byte. The other tests set up one situation each, with their own
// canvases, so no state passes between them. Handles that a test selects into a DC are swapped out
// again before they are deleted.
COLORREF Rgb(uint32_t v) { return v & 0xFFFFFF; }

struct RopCase {
  const char* name;
  DWORD rop;
  uint32_t (*expected)(uint32_t p, uint32_t s, uint32_t d);
};

// Pattern, source and destination with mixed bits in every channel.
constexpr COLORREF kP = RGB(0xF0, 0x3C, 0x55);
// The red bytes 0xF0, 0xCC and 0xAA run through all eight combinations of a pattern, source and
// destination bit. The red byte of a result is therefore the truth table of the operation: SRCAND
// gives 0x88 and SRCPAINT 0xEE.
constexpr COLORREF kS = RGB(0xCC, 0x0F, 0xAA);
constexpr COLORREF kD = RGB(0xAA, 0x66, 0x0F);

// The lambdas capture nothing, so they convert to the plain function pointer in RopCase. In the
// last entry a source bit of 1 yields the destination bit and a 0 the pattern bit; the red bytes
// give ((0xF0 ^ 0xAA) & 0xCC) ^ 0xF0 = 0xB8.
const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
    // A code without a name of its own: PSDPxax, "where S is set take P, else D" (the mask blit of a pattern).
    {"PSDPxax", 0x00B8074A, [](uint32_t p, uint32_t s, uint32_t d) { return ((p ^ d) & s) ^ p; }},
};

TEST(GdiBlit, EveryRasterOperationCombinesPatternSourceAndDestinationBitwise) {
  GdiCanvas source(4, 4, kS);
  for (const RopCase& c : kRops) {
    SCOPED_TRACE(c.name);
    // A fresh destination for each case, since the blit changes it; the source is only read and
    // can be shared.
    GdiCanvas dest(4, 4, kD);
    HBRUSH brush = CreateSolidBrush(kP);
    // BitBlt has no brush argument: the pattern operand is the brush currently selected into the
    // destination DC.
    HGDIOBJ old = SelectObject(dest.dc(), brush);
    // The 2 x 2 block at (1,1) ends at (2,2), which leaves a one-pixel border of kD on the 4 x 4
    // canvas for the checks outside the rectangle.
    ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop));
    SelectObject(dest.dc(), old);
    DeleteObject(brush);
    EXPECT_EQ(dest.At(1, 1), Rgb(c.expected(kP, kS, kD)));
    EXPECT_EQ(dest.At(2, 2), Rgb(c.expected(kP, kS, kD)));
    EXPECT_EQ(dest.At(0, 0), kD) << "outside the rectangle";
    EXPECT_EQ(dest.At(3, 3), kD) << "outside the rectangle";
  }
}

TEST(GdiBlit, PatBltRefusesOperationsThatNeedASource) {
  GdiCanvas dest(2, 2);
  EXPECT_FALSE(PatBlt(dest.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_TRUE(PatBlt(dest.dc(), 0, 0, 2, 2, BLACKNESS));
  EXPECT_EQ(dest.CountAll(RGB(0, 0, 0)), 4);
}

// A monochrome bitmap of 8 x 2: row 0 is 10110000, row 1 is 01001111 (1 = white).
HBITMAP MonoSample() {
  // The leftmost pixel is the highest bit, so 0xB0 is 10110000 and 0x4F is 01001111. The second
  // byte of each pair is only padding.
  static const BYTE bits[] = {0xB0, 0x00, 0x4F, 0x00};  // rows padded to 16 bits
  // The caller owns the bitmap and has to take it out of its DC before deleting it.
  return CreateBitmap(8, 2, 1, 1, bits);
}

TEST(GdiBlit, MonochromeSourceTakesTextColourForZeroAndBackgroundForOne) {
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = MonoSample();
  HGDIOBJ old = SelectObject(mono, bitmap);
  GdiCanvas dest(8, 2, RGB(9, 9, 9));
  // The two colours come from the destination DC, not from the monochrome one. Red and blue differ
  // from black, white and the initial grey, so neither an unmapped nor an untouched pixel could
  // pass.
  SetTextColor(dest.dc(), RGB(255, 0, 0));
  SetBkColor(dest.dc(), RGB(0, 0, 255));
  ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 8, 2, mono, 0, 0, SRCCOPY));
  const char* rows[] = {"10110000", "01001111"};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(dest.At(x, y), rows[y][x] == '1' ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x << "," << y;
  SelectObject(mono, old);
  DeleteObject(bitmap);
  DeleteDC(mono);
}

TEST(GdiBlit, ColourSourceBecomesOneWhereItHasTheSourceBackgroundColour) {
  GdiCanvas source(3, 1, RGB(0, 128, 0));
  SetPixel(source.dc(), 1, 0, RGB(0, 129, 0));  // close is not equal
  SetPixel(source.dc(), 2, 0, RGB(255, 255, 255));
  // For colour to monochrome the source DC's background colour decides: equal pixels become 1 and
  // different ones 0. It has to be set before the blit, which reads it at that moment.
  SetBkColor(source.dc(), RGB(0, 128, 0));

  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP maskBitmap = CreateBitmap(3, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mono, maskBitmap);
  ASSERT_TRUE(BitBlt(mono, 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(mono, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mono, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mono, 2, 0), RGB(0, 0, 0));
  SelectObject(mono, old);
  DeleteObject(maskBitmap);
  DeleteDC(mono);
}

// The transparent drawing of a picture through a mask, as the credits control composes its layers: a mask from the
// key colour, the picture ANDed to black where the key is, the background cleared elsewhere, then ORed.
TEST(GdiBlit, MaskCompositionShowsTheBackgroundThroughTheKeyColour) {
  const COLORREF key = RGB(192, 192, 192);
  GdiCanvas layer(4, 1, key);
  SetPixel(layer.dc(), 1, 0, RGB(255, 0, 0));
  GdiCanvas background(4, 1, RGB(0, 0, 200));

  HDC maskDc = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  SetBkColor(layer.dc(), key);
  // This has to run while the layer still holds its key colour, because the AND below turns those
  // pixels black and the mask could no longer be derived.
  BitBlt(maskDc, 0, 0, 4, 1, layer.dc(), 0, 0, SRCCOPY);  // key -> 1

  // Layer: key pixels to black (AND with the mask mapped 1 -> black, 0 -> white).
  SetBkColor(layer.dc(), RGB(0, 0, 0));
  SetTextColor(layer.dc(), RGB(255, 255, 255));
  // The layer is now the destination, so its text and background colours map the mask. Pixel 0 has
  // mask 1, becomes black and is wiped; pixel 1 has mask 0, becomes white and keeps its red.
  BitBlt(layer.dc(), 0, 0, 4, 1, maskDc, 0, 0, SRCAND);
  // Background: the layer's own pixels to black (mask mapped 1 -> white, 0 -> black).
  SetBkColor(background.dc(), RGB(255, 255, 255));
  SetTextColor(background.dc(), RGB(0, 0, 0));
  BitBlt(background.dc(), 0, 0, 4, 1, maskDc, 0, 0, SRCAND);
  // At each pixel one of the two operands is now black, so OR merely picks the other: pixel 0 is
  // black | (0,0,200), pixel 1 is (255,0,0) | black.
  BitBlt(background.dc(), 0, 0, 4, 1, layer.dc(), 0, 0, SRCPAINT);

  EXPECT_EQ(background.At(0, 0), RGB(0, 0, 200));
  EXPECT_EQ(background.At(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(background.At(3, 0), RGB(0, 0, 200));
  SelectObject(maskDc, oldMask);
  DeleteObject(mask);
  DeleteDC(maskDc);
}

TEST(GdiBlit, MaskBltChoosesTheOperationByTheMaskBit) {
  GdiCanvas source(2, 1, RGB(10, 20, 30));
  GdiCanvas dest(2, 1, RGB(200, 200, 200));
  static const BYTE bits[] = {0x80, 0x00};  // 10: first pixel foreground
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, bits);
  // MAKEROP4 takes the foreground operation first. Mask bit 1 copies the source into pixel 0; mask
  // bit 0 inverts the destination in pixel 1, where 255 - 200 = 55.
  ASSERT_TRUE(MaskBlt(dest.dc(), 0, 0, 2, 1, source.dc(), 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, DSTINVERT)));
  EXPECT_EQ(dest.At(0, 0), RGB(10, 20, 30));
  EXPECT_EQ(dest.At(1, 0), RGB(55, 55, 55));
  DeleteObject(mask);
}

TEST(GdiBlit, TransparentBltLeavesTheKeyColourOut) {
  GdiCanvas source(2, 2, RGB(255, 0, 255));
  SetPixel(source.dc(), 0, 0, RGB(1, 2, 3));
  GdiCanvas dest(4, 4, RGB(7, 7, 7));
  // The one source pixel that is not the key grows to 2 x 2, so 4 pixels change and 16 - 4 = 12
  // keep the old grey.
  ASSERT_TRUE(TransparentBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, RGB(255, 0, 255)));
  EXPECT_EQ(dest.Count(RECT{0, 0, 2, 2}, RGB(1, 2, 3)), 4) << "stretched twice";
  EXPECT_EQ(dest.CountAll(RGB(7, 7, 7)), 12);
}

TEST(GdiBlit, StretchBltScalesAndMirrorsWithNegativeSizes) {
  GdiCanvas source(2, 1, RGB(0, 0, 0));
  SetPixel(source.dc(), 1, 0, RGB(255, 255, 255));
  GdiCanvas dest(4, 1, RGB(9, 9, 9));
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dest.Picture(RGB(255, 255, 255)), "..##\n");
  // A negative width runs leftwards from the start, so the origin is the rightmost column, 3, and
  // the four columns 3 to 0 are filled in mirrored order. All of them are overwritten, so the
  // canvas can be reused.
  ASSERT_TRUE(StretchBlt(dest.dc(), 3, 0, -4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dest.Picture(RGB(255, 255, 255)), "##..\n");
}

TEST(GdiBlit, HalftoneShrinkingAveragesTheSourceBlock) {
  GdiCanvas source(2, 2, RGB(0, 0, 0));
  SetPixel(source.dc(), 0, 0, RGB(200, 100, 0));
  SetPixel(source.dc(), 1, 1, RGB(200, 100, 0));
  GdiCanvas dest(1, 1);
  // The mode belongs to the destination DC. Two of the four source pixels are (200,100,0) and two
  // are black, so the mean is (100,50,0); picking a single pixel could give only 200 or 0 in red.
  SetStretchBltMode(dest.dc(), HALFTONE);
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dest.At(0, 0), RGB(100, 50, 0));
}

TEST(GdiBlit, OverlappingCopyWithinOneBitmapReadsThePixelsAsTheyWere) {
  GdiCanvas canvas(4, 1, RGB(0, 0, 0));
  SetPixel(canvas.dc(), 0, 0, RGB(1, 1, 1));
  SetPixel(canvas.dc(), 1, 0, RGB(2, 2, 2));
  SetPixel(canvas.dc(), 2, 0, RGB(3, 3, 3));
  // Source and destination share columns 1 and 2. A plain copy from left to right would read
  // pixels it had just written and spread the first value, giving 1, 1, 1 instead of 1, 2, 3.
  ASSERT_TRUE(BitBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.At(1, 0), RGB(1, 1, 1));
  EXPECT_EQ(canvas.At(2, 0), RGB(2, 2, 2));
  EXPECT_EQ(canvas.At(3, 0), RGB(3, 3, 3));
}

TEST(GdiBlit, HatchAndPatternBrushesRepeatFromTheBrushOrigin) {
  static const BYTE bits[] = {0x80, 0x00, 0x00, 0x00};  // 2 x 2 monochrome: one white pixel top left
  HBITMAP patternBitmap = CreateBitmap(2, 2, 1, 1, bits);
  HBRUSH pattern = CreatePatternBrush(patternBitmap);
  DeleteObject(patternBitmap);  // the brush keeps its own copy
  GdiCanvas canvas(4, 4);
  // A monochrome pattern has no colours of its own; they are taken from the DC when it fills, so
  // they must be set before FillRect.
  SetTextColor(canvas.dc(), RGB(255, 0, 0));  // 0 bits
  SetBkColor(canvas.dc(), RGB(0, 255, 0));    // 1 bits
  RECT all{0, 0, 4, 4};
  FillRect(canvas.dc(), &all, pattern);
  EXPECT_EQ(canvas.Picture(RGB(0, 255, 0)), "#.#.\n....\n#.#.\n....\n");
  DeleteObject(pattern);

  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
  GdiCanvas hatched(16, 16, RGB(255, 255, 255));
  SetBkColor(hatched.dc(), RGB(255, 255, 0));
  RECT big{0, 0, 16, 16};
  FillRect(hatched.dc(), &big, hatch);
  // The canvas holds four 8 x 8 cells. In each, a row and a column of 8 cross in one shared pixel,
  // 8 + 8 - 1 = 15, so 60 are blue and the other 196 show the background colour.
  EXPECT_EQ(hatched.CountAll(RGB(0, 0, 255)), 4 * 15) << "two lines each way per 8 x 8 cell";
  EXPECT_EQ(hatched.CountAll(RGB(255, 255, 0)), 256 - 60);
  DeleteObject(hatch);
}

TEST(GdiBlit, ScrollDcMovesThePixelsAndReportsWhatItUncovered) {
  GdiCanvas canvas(6, 1, RGB(0, 0, 0));
  // Each pixel carries its own x as its red value, so after the scroll a colour tells which column
  // it came from.
  for (int x = 0; x < 6; ++x) SetPixel(canvas.dc(), x, 0, RGB(x, 0, 0));
  RECT scroll{0, 0, 6, 1}, update{};
  // ScrollDC needs an existing region to write into; the empty shape given here is replaced.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // Pixel x receives the old pixel x + 2, so columns 0 to 3 hold 2 to 5. Columns 4 and 5 have
  // nothing to take, hence an update rectangle from 4 to 6 with the right edge exclusive.
  ASSERT_TRUE(ScrollDC(canvas.dc(), -2, 0, &scroll, &scroll, region, &update));
  EXPECT_EQ(canvas.At(0, 0), RGB(2, 0, 0));
  EXPECT_EQ(canvas.At(3, 0), RGB(5, 0, 0));
  EXPECT_EQ(update.left, 4);
  EXPECT_EQ(update.right, 6);
  EXPECT_TRUE(PtInRegion(region, 5, 0));
  EXPECT_FALSE(PtInRegion(region, 3, 0));
  DeleteObject(region);
}

}  // namespace
