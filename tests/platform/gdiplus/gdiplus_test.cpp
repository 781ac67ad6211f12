// GDI+ for real: files decoded with their sizes, resolutions and frames, failures reported by status, the
// encoders' round trip, and drawing on a window under a rotation.
#include <gtest/gtest.h>

#include <cstring>

#include "GdiplusTestSupport.h"
#include "TempDir.h"

using namespace Gdiplus;
using namespace gdiptest;

namespace {

// Runs GDI+ from file to pixels and back. A table drives one parameterized test that decodes a
// file and compares status, size, resolution and frames; the other tests start GDI+ themselves,
// and most of them draw on a Canvas window and read its colours back through ClientPixels. Images
// live inside the lifetime of a Started object, except where a test shows what happens without
// one. Drawing is completed, by ending the Graphics or by Flush, before the pixels are read.
struct DecodeCase {
  const char* file;
  Status status;
  UINT width, height;
  int dpiX, dpiY;  // truncated
  UINT frames;
  bool animated;
};

class GdiplusDecodeTest : public ::testing::TestWithParam<DecodeCase> {
 protected:
  // As a fixture member it is built before the test body runs and destroyed after it, so the
  // body's Image has GDI+ running for its whole life.
  Started started_;
};

TEST_P(GdiplusDecodeTest, ReportsSizeResolutionAndFramesOrWhyItCannot) {
  const DecodeCase& c = GetParam();
  Image image(Fixture(c.file).c_str());
  EXPECT_EQ(image.GetLastStatus(), c.status);
  EXPECT_EQ(image.GetWidth(), c.width);
  EXPECT_EQ(image.GetHeight(), c.height);
  // The cast drops the fraction, because a resolution stored in a file as dots per metre seldom
  // converts to a whole number of dots per inch.
  EXPECT_EQ((int)image.GetHorizontalResolution(), c.dpiX);
  EXPECT_EQ((int)image.GetVerticalResolution(), c.dpiY);
  UINT dimensions = image.GetFrameDimensionsCount();
  // An image that failed to decode has no frame dimension at all, while a still image has one
  // dimension with a single frame.
  EXPECT_EQ(dimensions, c.frames > 0 ? 1u : 0u);
  if (dimensions == 1) {
    GUID dimension;
    ASSERT_EQ(image.GetFrameDimensionsList(&dimension, 1), Ok);
    // An animation keeps its frames under the time dimension and other images under the page
    // dimension, so the GUID itself has to match before the count means anything.
    EXPECT_EQ(std::memcmp(&dimension, c.animated ? &FrameDimensionTime : &FrameDimensionPage, sizeof dimension), 0);
    EXPECT_EQ(image.GetFrameCount(&dimension), c.frames);
  }
}

// Rows that fail expect zeros for size, resolution and frames, so nothing of a half-read file may
// show through. The status tells the causes apart: a known format that is not supported, damaged
// or oversized content, an unknown format, and no file.
INSTANTIATE_TEST_SUITE_P(Files, GdiplusDecodeTest,
                         ::testing::Values(DecodeCase{"quad_200x100.png", Ok, 200, 100, 96, 96, 1, false},
                                           DecodeCase{"quad_32x32.png", Ok, 32, 32, 96, 96, 1,
                                                      false},  // no pHYs chunk: 96 dpi
                                           DecodeCase{"quad_100x100_96x72.bmp", Ok, 100, 100, 96, 72, 1, false},
                                           DecodeCase{"frames3.gif", Ok, 8, 8, 96, 96, 3, true},
                                           DecodeCase{"drawing.wmf", NotImplemented, 0, 0, 0, 0, 0, false},
                                           DecodeCase{"broken.png", OutOfMemory, 0, 0, 0, 0, 0, false},
                                           // 85 bytes claiming 1027 x 131073 pixels: refused before decoding
                                           DecodeCase{"bmp-huge-claimed-size.bmp", OutOfMemory, 0, 0, 0, 0, 0, false},
                                           DecodeCase{"notimage.txt", UnknownImageFormat, 0, 0, 0, 0, 0, false},
                                           DecodeCase{"missing.png", FileNotFound, 0, 0, 0, 0, 0, false}));

TEST(GdiplusStartupTest, ImagesNeedGdiplusStarted) {
  Image before(Fixture("quad_32x32.png").c_str());
  EXPECT_EQ(before.GetLastStatus(), GdiplusNotInitialized);
  // Starting GDI+ does not mend the image made earlier; a new Image of the same file is created to
  // see Ok.
  Started started;
  Image after(Fixture("quad_32x32.png").c_str());
  EXPECT_EQ(after.GetLastStatus(), Ok);
  GdiplusStartupInput wrongVersion;
  wrongVersion.GdiplusVersion = 2;
  ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(&token, &wrongVersion, nullptr), UnsupportedGdiplusVersion);
}

// The colour at a point of an image, drawn 1:1 on a canvas.
COLORREF DrawnColour(Image& image, int x, int y) {
  Canvas canvas((int)image.GetWidth(), (int)image.GetHeight());
  {
    // The inner block ends the Graphics before the canvas is read.
    Graphics graphics((HWND)canvas);
    EXPECT_EQ(graphics.DrawImage(&image, 0, 0, (INT)image.GetWidth(), (INT)image.GetHeight()), Ok);
  }
  return ClientPixels(canvas).At(x, y);
}

TEST(GdiplusFramesTest, SelectingAFrameShowsItsPixels) {
  Started started;
  Image image(Fixture("frames3.gif").c_str());
  const COLORREF expected[] = {kRed, kGreen, kBlue};
  // One Image serves all three frames, so each selection has to replace the pixels that the
  // previous pass drew.
  for (UINT frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(image.SelectActiveFrame(&FrameDimensionTime, frame), Ok);
    EXPECT_EQ(DrawnColour(image, 4, 4), expected[frame]) << "frame " << frame;
  }
  // The frames are numbered 0 to 2, so 3 is one past the end. On the next line the index is fine
  // but a GIF has no page dimension.
  EXPECT_EQ(image.SelectActiveFrame(&FrameDimensionTime, 3), InvalidParameter);
  EXPECT_EQ(image.SelectActiveFrame(&FrameDimensionPage, 0), InvalidParameter);
}

// Looks up an encoder's class id by MIME type and returns its index. The result is -1 both when
// the list cannot be read and when no type matches, and *clsid is then left unwritten, so callers
// check the index before using it.
int EncoderIndex(const char16_t* mimeType, CLSID* clsid) {
  UINT count = 0, size = 0;
  GetImageEncodersSize(&count, &size);
  // The size is in bytes and exceeds count times the structure, because the strings that the
  // entries point to lie in the same buffer. The entries are therefore valid only while the buffer
  // lives.
  std::vector<unsigned char> buffer(size);
  auto* encoders = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  if (GetImageEncoders(count, size, encoders) != Ok) return -1;
  for (UINT i = 0; i < count; ++i) {
    if (std::u16string(encoders[i].MimeType) == mimeType) {
      *clsid = encoders[i].Clsid;
      return (int)i;
    }
  }
  return -1;
}

TEST(GdiplusEncoderTest, SavedBmpAndPngReadBackWithTheSamePixels) {
  Started started;
  TempDir temp;
  Image source(Fixture("quad_200x100.png").c_str());
  for (const char16_t* mime : {u"image/bmp", u"image/png"}) {
    CLSID clsid;
    ASSERT_GE(EncoderIndex(mime, &clsid), 0);
    // Both passes write the same name, whose extension names no format: the class id alone decides
    // between BMP and PNG.
    std::u16string target = Wide(temp.WindowsFile("saved.img"));
    ASSERT_EQ(source.Save(target.c_str(), &clsid), Ok);
    Image saved(target.c_str());
    ASSERT_EQ(saved.GetLastStatus(), Ok);
    EXPECT_EQ(saved.GetWidth(), 200u);
    EXPECT_EQ(saved.GetHeight(), 100u);
    EXPECT_EQ(DrawnColour(saved, 10, 10), kRed);
    EXPECT_EQ(DrawnColour(saved, 190, 90), kYellow);
  }
  // Encoder parameters (here a colour depth) cannot be honoured: nothing is written rather than something else.
  CLSID png;
  ASSERT_GE(EncoderIndex(u"image/png", &png), 0);
  ULONG depth = 8;
  // One parameter with one value, which is passed by address, so depth has to outlive the call to
  // Save.
  EncoderParameters params = {1, {{GUID{}, 1, 4, &depth}}};
  EXPECT_EQ(source.Save(Wide(temp.WindowsFile("deep.png")).c_str(), &png, &params), NotImplemented);
  EXPECT_FALSE(temp.Exists("deep.png"));
  CLSID unknown = {};
  EXPECT_NE(source.Save(Wide(temp.WindowsFile("x.img")).c_str(), &unknown), Ok);
  EXPECT_EQ(EncoderIndex(u"image/x-none", &unknown), -1);
}

TEST(GdiplusEncoderTest, AnImageWithoutContentCannotBeSaved) {
  Started started;
  TempDir temp;
  // This file loads as NotImplemented in the table above, which leaves an Image object with no
  // pixels to encode.
  Image metafile(Fixture("drawing.wmf").c_str());
  CLSID clsid;
  ASSERT_GE(EncoderIndex(u"image/png", &clsid), 0);
  EXPECT_NE(metafile.Save(Wide(temp.WindowsFile("m.png")).c_str(), &clsid), Ok);
  EXPECT_FALSE(temp.Exists("m.png"));
}

TEST(GdiplusGraphicsTest, TheClipFilledUnderARotationCoversTheWholeWindow) {
  Started started;
  Canvas canvas(60, 30);
  Graphics graphics((HWND)canvas);
  // Under this rotation a point (x, y) lands on (-y, x). A clip handed back as the plain 60 x 30
  // window would be painted at x -30 to 0, outside the window, and the corners would stay
  // unpainted.
  graphics.RotateTransform(90.0f);
  Region clip;
  ASSERT_EQ(graphics.GetClip(&clip), Ok);
  SolidBrush white(Color(255, 255, 255, 255));
  ASSERT_EQ(graphics.FillRegion(&white, &clip), Ok);
  graphics.Flush(FlushIntentionFlush);
  Pixels pixels = ClientPixels(canvas);
  for (int y : {0, 29}) {
    for (int x : {0, 59}) EXPECT_EQ(pixels.At(x, y), RGB(255, 255, 255)) << x << "," << y;
  }
}

// A target too large for a drawing buffer fails every call with the reason it failed, never a silent Ok.
TEST(GdiplusGraphicsTest, ATargetWithoutADrawingBufferFailsEveryCall) {
  Started started;
  Image image(Fixture("quad_200x100.png").c_str());
  Canvas canvas(40000, 2);
  Graphics graphics((HWND)canvas);
  EXPECT_EQ(graphics.GetLastStatus(), OutOfMemory);
  SolidBrush white(Color(255, 255, 255, 255));
  // The rectangle asked for is small; the call fails because of the 40000 pixel wide target, not
  // because of what is drawn.
  EXPECT_EQ(graphics.FillRectangle(&white, 0, 0, 10, 2), OutOfMemory);
  EXPECT_EQ(graphics.DrawImage(&image, 0, 0, 10, 2), OutOfMemory);
  Region clip;
  EXPECT_EQ(graphics.GetClip(&clip), OutOfMemory);
}

// An image wider than a drawing surface can be fails to draw, and the graphics object still draws afterwards.
TEST(GdiplusGraphicsTest, AnImageTooWideToDrawFailsAndLeavesTheTargetUsable) {
  Started started;
  const int width = 40000;
  // Rows are padded to a multiple of 4 bytes: 40000 * 3 = 120000 is one already and stays as it
  // is. The pixels start at 54, after the 14-byte file header and the 40-byte info header.
  const uint32_t rowBytes = (width * 3 + 3) / 4 * 4, bitsOffset = 54;
  std::string bmp(bitsOffset + rowBytes, '\0');
  // Writes the low byte first, as BMP requires, whatever the byte order of the machine.
  auto put32 = [&bmp](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = (char)(value >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, (uint32_t)bmp.size());
  put32(10, bitsOffset);
  put32(14, 40);
  put32(18, width);
  put32(22, 1);
  bmp[26] = 1;   // planes
  bmp[28] = 24;  // bits per pixel
  TempDir dir;
  dir.Write("wide.bmp", bmp);
  Image image(Wide(dir.WindowsFile("wide.bmp")).c_str());
  // Loading has to succeed, otherwise the failure below would come from the decoder and not from
  // drawing.
  ASSERT_EQ(image.GetLastStatus(), Ok);
  ASSERT_EQ(image.GetWidth(), (UINT)width);

  Canvas canvas(20, 10);
  Graphics graphics((HWND)canvas);
  EXPECT_EQ(graphics.DrawImage(&image, 0, 0, 20, 10), OutOfMemory);
  SolidBrush red(Color(255, 255, 0, 0));
  EXPECT_EQ(graphics.FillRectangle(&red, 0, 0, 20, 10), Ok);
  graphics.Flush(FlushIntentionFlush);
  EXPECT_EQ(ClientPixels(canvas).At(5, 5), RGB(255, 0, 0));
}

TEST(GdiplusGraphicsTest, ARotationOf90DegreesTurnsTheImageClockwise) {
  Started started;
  Image image(Fixture("quad_200x100.png").c_str());
  Canvas canvas(50, 100);
  {
    Graphics graphics((HWND)canvas);
    graphics.RotateTransform(90.0f);
    // Anchored at (0, -height) in the turned frame, the image covers the window: 100 wide along the screen's height.
    ASSERT_EQ(graphics.DrawImage(&image, 0, -50, 100, 50), Ok);
  }
  Pixels pixels = ClientPixels(canvas);
  EXPECT_EQ(pixels.At(5, 5), kBlue);     // the image's bottom-left corner is now at the top left
  EXPECT_EQ(pixels.At(45, 5), kRed);     // its top-left corner at the top right
  EXPECT_EQ(pixels.At(5, 95), kYellow);  // its bottom-right corner at the bottom left
  EXPECT_EQ(pixels.At(45, 95), kGreen);
}

}  // namespace
