// DIBs: the row order of bottom-up and top-down bits, depths with colour tables, and the scan-line arguments.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "GdiCanvas.h"

namespace {

struct InfoWithTable {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

InfoWithTable Info(int width, int height, int bitCount) {
  InfoWithTable info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitCount);
  info.header.biCompression = BI_RGB;
  return info;
}

const BITMAPINFO* AsInfo(const InfoWithTable& info) { return reinterpret_cast<const BITMAPINFO*>(&info); }

TEST(GdiDib, SectionBitsFollowTheRowOrderOfTheHeader) {
  for (int height : {2, -2}) {
    SCOPED_TRACE(height);
    InfoWithTable info = Info(2, height, 24);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(dc, AsInfo(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(section);
    ASSERT_TRUE(bits);
    HGDIOBJ old = SelectObject(dc, section);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));  // top left on the screen
    const BYTE* bytes = static_cast<const BYTE*>(bits);
    size_t stride = 8;  // 2 pixels x 3 bytes, padded to 4
    size_t topRow = height > 0 ? stride : 0;
    EXPECT_EQ(bytes[topRow + 2], 255) << "red byte of the top row";
    EXPECT_EQ(bytes[topRow], 0) << "blue byte";
    // Bits written by the program show in GDI at once.
    BYTE* bottomRow = static_cast<BYTE*>(bits) + (height > 0 ? 0 : stride);
    bottomRow[3] = 0xFF;  // second pixel, blue
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));

    DIBSECTION ds{};
    ASSERT_EQ(GetObject(section, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, height);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 8);
    SelectObject(dc, old);
    DeleteObject(section);
    DeleteDC(dc);
  }
}

// Indexed depths: a pixel takes its colour from the table, and GetDIBits writes the nearest index back.
TEST(GdiDib, IndexedDepthsGoThroughTheColourTable) {
  for (int depth : {1, 4, 8}) {
    SCOPED_TRACE(depth);
    InfoWithTable info = Info(8, 1, depth);
    info.colors[0] = RGBQUAD{0, 0, 0, 0};
    info.colors[1] = RGBQUAD{0, 200, 0, 0};  // green
    std::vector<BYTE> bits(8, 0);            // one row of 8 pixels: up to 8 bytes, padded to four
    // Pixel 2 has index 1.
    int bit = 2 * depth;
    bits[bit / 8] = static_cast<BYTE>(1 << (8 - depth - bit % 8));
    GdiCanvas canvas(8, 1, RGB(50, 50, 50));
    ASSERT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 8, 1, 0, 0, 0, 1, bits.data(), AsInfo(info), DIB_RGB_COLORS), 1);
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 0));

    std::vector<BYTE> back(8, 0xEE);
    InfoWithTable query = info;
    ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 1, back.data(), reinterpret_cast<BITMAPINFO*>(&query),
                        DIB_RGB_COLORS),
              1);
    // The table GDI reports is its own; the pixel's index is the one of the nearest colour in it.
    int index = (back[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
    RGBQUAD q = query.colors[index];
    if (depth == 1) {
      EXPECT_EQ(q.rgbGreen, 0) << "dark green is nearer black than white";
    } else {
      EXPECT_GT(q.rgbGreen, q.rgbRed);
      EXPECT_GT(q.rgbGreen, q.rgbBlue);
    }
  }
}

TEST(GdiDib, SixteenAndThirtyTwoBitsWithBitFields) {
  struct {
    BITMAPINFOHEADER header;
    DWORD masks[3];
  } info{};
  info.header = Info(1, 1, 16).header;
  info.header.biCompression = BI_BITFIELDS;
  info.masks[0] = 0xF800;  // 5-6-5
  info.masks[1] = 0x07E0;
  info.masks[2] = 0x001F;
  WORD pixel[2] = {0x07E0, 0};  // full green; a DIB row is padded to four bytes
  GdiCanvas canvas(1, 1);
  ASSERT_EQ(StretchDIBits(canvas.dc(), 0, 0, 1, 1, 0, 0, 1, 1, pixel, reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_RGB_COLORS, SRCCOPY),
            1);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));

  InfoWithTable plain = Info(1, 1, 16);  // BI_RGB 16 bits is 5-5-5
  WORD red555[2] = {0x7C00, 0};
  StretchDIBits(canvas.dc(), 0, 0, 1, 1, 0, 0, 1, 1, red555, AsInfo(plain), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
}

// Scan lines count from the bottom of a bottom-up DIB: lines 0..1 of a 4-line image are its two lowest rows.
TEST(GdiDib, ScanLinesOfABottomUpDibStartAtTheBottom) {
  InfoWithTable info = Info(1, 4, 32);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 4);
  DWORD rows[2] = {0x0000FF, 0x00FF00};  // scan 0 blue, scan 1 green
  ASSERT_EQ(SetDIBits(screen, bitmap, 0, 2, rows, AsInfo(info), DIB_RGB_COLORS), 2);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 3), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 0, 2), RGB(0, 255, 0));

  DWORD top[1] = {0};
  ASSERT_EQ(GetDIBits(dc, bitmap, 1, 1, top, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 1);
  EXPECT_EQ(top[0] & 0xFFFFFF, 0x00FF00u);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteDC(screen);
}

TEST(GdiDib, GetDIBitsWithoutBitsReportsTheFormat) {
  GdiCanvas canvas(5, 3);
  HBITMAP mono = CreateBitmap(9, 2, 1, 1, nullptr);
  for (HBITMAP bitmap : {canvas.bitmap(), mono}) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_NE(GetDIBits(canvas.dc(), bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
    BITMAP bm{};
    GetObject(bitmap, sizeof(bm), &bm);
    EXPECT_EQ(info.bmiHeader.biWidth, bm.bmWidth);
    EXPECT_EQ(std::abs(info.bmiHeader.biHeight), bm.bmHeight);
    EXPECT_EQ(info.bmiHeader.biBitCount, bm.bmBitsPixel);
  }
  DeleteObject(mono);
}

TEST(GdiDib, BadHeadersAreRefused) {
  InfoWithTable zeroWidth = Info(0, 1, 24);
  InfoWithTable oddDepth = Info(1, 1, 7);
  InfoWithTable tooManyColours = Info(1, 1, 4);
  tooManyColours.header.biClrUsed = 17;
  InfoWithTable rle = Info(1, 1, 8);
  rle.header.biCompression = BI_RLE8;
  void* bits = reinterpret_cast<void*>(1);
  for (const InfoWithTable* info : {&zeroWidth, &oddDepth, &tooManyColours, &rle}) {
    EXPECT_EQ(CreateDIBSection(nullptr, AsInfo(*info), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
}

TEST(GdiDib, MonochromeDeviceBitsArePackedWordAligned) {
  static const BYTE bits[] = {0xA0, 0x00, 0x50, 0x00};  // 4 x 2: 1010 / 0101
  HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
  BITMAP bm{};
  ASSERT_EQ(GetObject(mono, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);
  BYTE back[4] = {};
  EXPECT_EQ(GetBitmapBits(mono, sizeof(back), back), 4);
  EXPECT_EQ(back[0] & 0xF0, 0xA0);
  EXPECT_EQ(back[2] & 0xF0, 0x50);
  DeleteObject(mono);
}

}  // namespace
