// Pictures from files: the .bmp reader against good, short and crafted files, .ico files with masks and alpha,
// icons made from bitmaps, and the standard icons.
#include <gtest/gtest.h>

#include <pfcapture.h>
#include <pfpath.h>
#include <pfresource.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "GdiCanvas.h"
#include "TempDir.h"

namespace {

// Builds .bmp and .ico files byte by byte in strings, loads them through the Win32 picture
// functions and checks pixels, formats and error codes. MakeBmp and MakeIco produce well-formed
// files, and the failure tests overwrite or cut chosen bytes of them. The fixture writes the bytes
// to its temporary directory and loads them from there, while the resource test registers the same
// bytes in a table. Pixels are read back through a memory DC or by drawing on a canvas. Handles
// belong to the test that loaded them, apart from the shared icons LoadIcon returns.
template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Describes a bitmap without checking it: the caller must supply rows already padded to 4 bytes,
// in the order that the sign of height implies, and colours that suit bitCount.
struct BmpLayout {
  int width = 2;
  int height = 2;  // negative: top-down
  int bitCount = 24;
  std::vector<RGBQUAD> colors;
  std::string bits;  // as stored
};

// A .bmp file as a writer would make it; tests then spoil single fields.
std::string MakeBmp(const BmpLayout& layout) {
  std::string info;
  // The image size field stays 0, which is allowed for BI_RGB. The colour count is the real table
  // length, so 0 for a 24-bit picture.
  Put(info,
      BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), layout.width, layout.height, 1, static_cast<WORD>(layout.bitCount),
                       BI_RGB, 0, 0, 0, static_cast<DWORD>(layout.colors.size()), 0});
  for (const RGBQUAD& q : layout.colors) Put(info, q);
  std::string file;
  // The pixels start after both headers and the table: 14 + 40 = 54 for the 2 x 2 picture, whose
  // 16 bytes of rows make a file of 70.
  DWORD offset = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + info.size());
  Put(file, BITMAPFILEHEADER{0x4D42, static_cast<DWORD>(offset + layout.bits.size()), 0, 0, offset});
  return file + info + layout.bits;
}

// 2 x 2, 24 bits, bottom-up: the stored first row is the bottom one.
BmpLayout TwoByTwo() {
  BmpLayout layout;
  // The length is passed because the zero bytes would end a C string. Pixels are stored blue,
  // green, red, and a row of 6 bytes gets 2 of padding.
  layout.bits = std::string(
                    "\x00\x00\xFF"
                    "\x00\xFF\x00"
                    "\x00\x00",
                    8) +  // bottom: red, green
                std::string(
                    "\xFF\x00\x00"
                    "\xFF\xFF\xFF"
                    "\x00\x00",
                    8);  // top: blue, white
  return layout;
}

class GdiImage : public ::testing::Test {
 protected:
  // Each call overwrites the same file. Width and height 0 without LR_DEFAULTSIZE ask for the
  // picture's own size. The caller deletes the bitmap.
  HBITMAP Load(const std::string& bytes, UINT flags = 0) {
    dir_.Write("picture.bmp", bytes);
    return static_cast<HBITMAP>(
        LoadImage(nullptr, dir_.WindowsFile("picture.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | flags));
  }
  HICON LoadIco(const std::string& bytes, int size) {
    dir_.Write("picture.ico", bytes);
    return static_cast<HICON>(
        LoadImage(nullptr, dir_.WindowsFile("picture.ico").c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
  }
  // The bitmap is taken out of the DC again before returning, since a bitmap still selected could
  // not be deleted or selected elsewhere.
  static COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
  }
  TempDir dir_;
};

TEST_F(GdiImage, ABottomUpBitmapFileLoadsRightWayUp) {
  HBITMAP bitmap = Load(MakeBmp(TwoByTwo()));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(bitmap, 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(bitmap, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(bitmap, 1, 1), RGB(0, 255, 0));
  DeleteObject(bitmap);
}

TEST_F(GdiImage, APaletteBitmapKeepsItsDepthAsADibSection) {
  BmpLayout layout;
  layout.height = -1;  // top-down
  layout.bitCount = 8;
  // RGBQUAD is ordered blue, green, red, so entry 1 is RGB(255, 128, 0). The row below holds the
  // indices 1 and 0 and two bytes of padding.
  layout.colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{0, 128, 255, 0}};
  layout.bits = std::string("\x01\x00\x00\x00", 4);
  HBITMAP bitmap = Load(MakeBmp(layout), LR_CREATEDIBSECTION);
  ASSERT_TRUE(bitmap);
  DIBSECTION ds{};
  ASSERT_EQ(GetObject(bitmap, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  EXPECT_EQ(ds.dsBmih.biBitCount, 8);
  // The section keeps the palette index itself, not a converted colour.
  EXPECT_EQ(static_cast<const BYTE*>(ds.dsBm.bmBits)[0], 1);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(255, 128, 0));
  EXPECT_EQ(PixelOf(bitmap, 1, 0), RGB(0, 0, 0));
  DeleteObject(bitmap);
}

TEST_F(GdiImage, ShortAndCraftedBitmapFilesFailCleanly) {
  const std::string good = MakeBmp(TwoByTwo());
  // Copies the good file and overwrites `size` bytes at an offset. The value is little-endian, so
  // a size of 2 writes its low word.
  auto field = [&](size_t offset, DWORD value, size_t size = 4) {
    std::string bytes = good;
    std::memcpy(&bytes[offset], &value, size);
    return bytes;
  };
  // A cut file whose header gives no size (writers may leave it 0), so that the later checks must catch it.
  auto cut = [&](size_t length) { return field(2, 0).substr(0, length); };
  // Offsets below 14 lie in the file header (2 is the file size, 10 the pixel offset). The rest
  // count from the info header: 4 width, 8 height, 12 planes, 14 bit count, 16 compression, 32
  // colours used.
  constexpr size_t kInfo = sizeof(BITMAPFILEHEADER);
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"only the file header", good.substr(0, kInfo)},
      {"half the info header", cut(kInfo + 20)},
      {"bits cut short", cut(good.size() - 3)},
      {"file size cut short", good.substr(0, good.size() - 3)},
      {"not BM", field(0, 0x4E42, 2)},
      {"file size beyond the file", field(2, static_cast<DWORD>(good.size() + 100))},
      {"offset beyond the file", field(10, 4000)},
      {"offset into the header", field(10, 20)},
      {"header size too small", field(kInfo, 16)},
      {"header size beyond the file", field(kInfo, 900)},
      {"zero width", field(kInfo + 4, 0)},
      {"negative width", field(kInfo + 4, static_cast<DWORD>(-2))},
      {"zero height", field(kInfo + 8, 0)},
      {"huge dimensions", field(kInfo + 8, 30000)},
      {"two planes", field(kInfo + 12, 2, 2)},
      {"seven bits", field(kInfo + 14, 7, 2)},
      {"RLE", field(kInfo + 16, BI_RLE8)},
      {"more colours than the depth allows", field(kInfo + 32, 300)},
  };
  // The error is cleared before each load so that a code left by the previous case cannot satisfy
  // the check. Only a nonzero code is required, not a particular one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(0);
    HBITMAP bitmap = Load(c.bytes);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_NE(GetLastError(), 0u);
    if (bitmap) DeleteObject(bitmap);
  }
  EXPECT_EQ(LoadImage(nullptr, dir_.WindowsFile("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

// Pictures past 2^26 pixels are refused before their pixels are allocated, whether the file or the caller asks.
TEST_F(GdiImage, PicturesPastThePixelLimitAreRefused) {
  // 16384 x 4096 is exactly 2^26, so the 4097th row goes over by 16384 pixels. At one bit a pixel
  // the file needs only about 8 MB, and all its rows are present, which leaves the limit as the
  // reason for refusal.
  BmpLayout large;
  large.width = 16384;
  large.height = 4097;
  large.bitCount = 1;
  large.colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  large.bits.assign(static_cast<size_t>(large.width / 8) * large.height, '\0');
  SetLastError(0);
  EXPECT_EQ(Load(MakeBmp(large)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));

  // Here the file is tiny and the requested size is what exceeds the limit: 30000 x 30000 is 900
  // million pixels.
  dir_.Write("small.bmp", MakeBmp(TwoByTwo()));
  SetLastError(0);
  EXPECT_EQ(LoadImage(nullptr, dir_.WindowsFile("small.bmp").c_str(), IMAGE_BITMAP, 30000, 30000, LR_LOADFROMFILE),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));

  // 85 bytes that claim 1027 x 131073 pixels.
  std::string fixture = PfWindowsPath(VALMO_TEST_SOURCE_DIR "/platform/win32/fixtures/bmp-huge-claimed-size.bmp");
  SetLastError(0);
  EXPECT_EQ(LoadImage(nullptr, fixture.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_NE(GetLastError(), 0u);
}

TEST_F(GdiImage, AColourTableLongerThanTheFileIsRefused) {
  BmpLayout layout;
  layout.bitCount = 8;
  layout.width = 1;
  layout.height = 1;
  layout.colors = {RGBQUAD{1, 2, 3, 0}};
  layout.bits = std::string(4, '\0');
  std::string bytes = MakeBmp(layout);
  // 256 entries are legal for 8 bits, so the depth cannot be the reason to refuse. The table would
  // take 1024 bytes from offset 54, but the file ends at 62. With the file size zeroed, that field
  // gives no hint either.
  DWORD claimed = 256, noSize = 0;  // the table would run past the end of the file
  std::memcpy(&bytes[sizeof(BITMAPFILEHEADER) + 32], &claimed, 4);
  std::memcpy(&bytes[2], &noSize, 4);
  EXPECT_EQ(Load(bytes.substr(0, sizeof(BITMAPFILEHEADER) + 40 + 8)), nullptr);
}

// An .ico file with one 2 x 2 image: `bitCount` 32 with alpha, or 24 with an AND mask.
std::string MakeIco(int bitCount) {
  std::string image;
  // An icon's header gives twice the height, 4 for 2 rows, because the colour rows are followed by
  // the mask rows.
  Put(image, BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 4, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0, 0, 0, 0});
  if (bitCount == 32) {
    // Bottom row: opaque red, transparent; top row: transparent, opaque blue.
    image += std::string(
        "\x00\x00\xFF\xFF"
        "\x00\x00\x00\x00",
        8);
    image += std::string(
        "\x00\x00\x00\x00"
        "\xFF\x00\x00\xFF",
        8);
  } else {
    // Transparent pixels are black here: where the mask keeps the background, a colour of zero
    // leaves it unchanged.
    image += std::string(
        "\x00\x00\xFF"
        "\x00\x00\x00"
        "\x00\x00",
        8);
    image += std::string(
        "\x00\x00\x00"
        "\xFF\x00\x00"
        "\x00\x00",
        8);
  }
  // AND mask, bottom-up, rows of 32 bits: bottom 01 (second pixel transparent), top 10.
  image += std::string(
      "\x40\x00\x00\x00"
      "\x80\x00\x00\x00",
      8);
  std::string file;
  Put(file, WORD{0});
  Put(file, WORD{1});
  Put(file, WORD{1});
  // The directory entry begins with width, height, colour count and a reserved byte.
  file += std::string("\x02\x02\x00\x00", 4);
  Put(file, WORD{1});
  Put(file, static_cast<WORD>(bitCount));
  Put(file, static_cast<DWORD>(image.size()));
  // The image starts after the 6-byte directory header and one 16-byte entry. At both depths it is
  // 40 + 16 + 8 = 64 bytes, so the file has 86.
  Put(file, DWORD{22});
  return file + image;
}

// The icon is drawn at (1,1) on green, so its lower-left red pixel lands on (1,2) and its
// upper-right blue one on (2,1). The other two must let the green through, at 24 bits by the mask
// and at 32 by the alpha.
TEST_F(GdiImage, IconsDrawThroughTheirMaskOrAlpha) {
  for (int depth : {24, 32}) {
    SCOPED_TRACE(depth);
    HICON icon = LoadIco(MakeIco(depth), 0);
    ASSERT_TRUE(icon);
    GdiCanvas canvas(4, 4, RGB(0, 255, 0));
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(1, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 255, 0)) << "transparent";
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 255, 0)) << "transparent";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 1u) << "the centre of a 2 x 2 icon";
    BITMAP bm{};
    GetObject(info.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // GetIconInfo hands out new bitmaps, which the caller must delete.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
  }
  std::string cut = MakeIco(32);
  // Five bytes short, 59 remain of the 64 the entry names. The next cut, at 10 bytes, ends inside
  // the entry itself.
  EXPECT_EQ(LoadIco(cut.substr(0, cut.size() - 5), 0), nullptr);
  EXPECT_EQ(LoadIco(cut.substr(0, 10), 0), nullptr);
}

TEST_F(GdiImage, IconsMadeFromBitmapsKeepMaskAndColour) {
  // CreateBitmap takes rows from the top, padded to 2 bytes, unlike the 4-byte rows in files.
  static const BYTE maskBits[] = {0x40, 0x00, 0x00, 0x00};  // row 0: 01 (second pixel transparent), row 1: 00
  HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskBits);
  HBITMAP color = CreateBitmap(2, 2, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, color);
  // Only this pixel is given a colour, and only it is checked: at double size it covers the whole
  // 2 x 2 canvas.
  SetPixel(dc, 0, 0, RGB(10, 20, 30));
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  // Deleted before the icon is drawn, which works because the icon holds copies.
  DeleteObject(mask);
  DeleteObject(color);
  ASSERT_TRUE(icon);
  GdiCanvas canvas(2, 2, RGB(200, 200, 200));
  DrawIconEx(canvas.dc(), 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL);  // stretched past the canvas: clipped
  EXPECT_EQ(canvas.At(0, 0), RGB(10, 20, 30));
  EXPECT_EQ(canvas.At(1, 1), RGB(10, 20, 30)) << "pixel (0, 0) doubled";
  DestroyIcon(icon);
}

// Loading the same picture under two names must give one handle, and DestroyIcon reports success
// without ending it. An unknown id gives null.
TEST_F(GdiImage, StandardIconsAreSharedPictures) {
  HICON hand = LoadIcon(nullptr, IDI_HAND);
  ASSERT_TRUE(hand);
  EXPECT_EQ(LoadIcon(nullptr, IDI_ERROR), hand);
  EXPECT_TRUE(DestroyIcon(hand));
  GdiCanvas canvas(32, 32);
  ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, hand)) << "a standard icon outlives DestroyIcon";
  EXPECT_GT(canvas.CountAll(RGB(255, 0, 0)), 200);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255)) << "corners are transparent";
  EXPECT_EQ(LoadIcon(nullptr, reinterpret_cast<LPCSTR>(12345)), nullptr);
  for (LPCSTR id : {IDI_APPLICATION, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_WINLOGO})
    EXPECT_TRUE(LoadIcon(nullptr, id));
}

// Resources are the bytes of the files, in the module's resource table.
TEST_F(GdiImage, BitmapsAndIconsComeFromTheModulesResources) {
  // Static, because the table keeps raw pointers into these strings and stays registered after the
  // test body ends.
  static const std::string bmp = MakeBmp(TwoByTwo());
  static const std::string ico = MakeIco(32);
  static const PfResourceTable table = {
      {},
      {},
      {{RT_BITMAP, 7301, PfBytes{reinterpret_cast<const unsigned char*>(bmp.data()), bmp.size()}},
       {RT_ICON, 7302, PfBytes{reinterpret_cast<const unsigned char*>(ico.data()), ico.size()}}},
      {}};
  // The static initialiser registers the table once, even if the test is repeated in one process.
  static const bool registered = (PfRegisterResources(PfThisModuleHandle(), &table), true);
  ASSERT_TRUE(registered);
  HBITMAP bitmap = LoadBitmap(PfThisModuleHandle(), MAKEINTRESOURCE(7301));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(PixelOf(bitmap, 0, 1), RGB(255, 0, 0));
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmap(PfThisModuleHandle(), MAKEINTRESOURCE(7302)), nullptr) << "bitmaps and icons have own ids";

  HICON icon = LoadIcon(PfThisModuleHandle(), MAKEINTRESOURCE(7302));
  ASSERT_TRUE(icon);
  EXPECT_EQ(LoadIcon(PfThisModuleHandle(), MAKEINTRESOURCE(7302)), icon) << "LoadIcon shares its icons";
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm{};
  GetObject(info.hbmColor, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 32) << "stretched to the default icon size";
  // Both bitmaps go before `info` is filled again below, which would overwrite their handles.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // Without LR_SHARED this icon belongs to the test and is destroyed at the end; the shared one
  // from LoadIcon is left alone.
  HICON natural = static_cast<HICON>(LoadImage(PfThisModuleHandle(), MAKEINTRESOURCE(7302), IMAGE_ICON, 0, 0, 0));
  ASSERT_TRUE(natural);
  ASSERT_TRUE(GetIconInfo(natural, &info));
  GetObject(info.hbmColor, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 2) << "its own size";
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(natural);
}

TEST_F(GdiImage, PngWritingOfABitmap) {
  GdiCanvas canvas(3, 2, RGB(1, 2, 3));
  std::string path = dir_.HostFile("out.png");
  ASSERT_TRUE(PfSaveBitmapPng(canvas.bitmap(), path.c_str()));
  std::string png = dir_.Read("out.png");
  // Longer than the 8-byte PNG signature, whose second to fourth bytes spell the letters compared
  // next.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_FALSE(PfSaveBitmapPng(canvas.bitmap(), dir_.HostFile("no/such/folder/out.png").c_str()));
}

}  // namespace
