// OLE pictures: what OleLoadPicture reads and refuses, sizes in HIMETRIC, drawing upright or turned over as the
// source rectangle says, icons' transparency, and saving as a file of the picture's own kind.
#include <gtest/gtest.h>

#include <olectl.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "GdiplusTestSupport.h"
#include "Shell.h"
#include "TempDir.h"

using namespace gdiptest;

namespace {

// Loads pictures through OleLoadPicture from memory streams and checks them by their properties,
// by rendering them and by saving them. LoadFixture turns a file into a stream and then a picture,
// Drawn renders it on a canvas and returns the pixels, and SavedAs writes it out for Python's
// imaging library to identify. The memory test builds its own BMP and GIF files and watches two
// things shared by the whole process, the peak memory and the log file, so it takes a reading
// before each load. Pictures and streams are counted objects that the tests release themselves.
std::string FixtureBytes(const std::string& name) {
  std::ifstream in(FixtureHost(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

IStream* StreamOf(const std::string& bytes) {
  IStream* stream = nullptr;
  // TRUE makes the stream own its memory, so the last Release frees both.
  EXPECT_EQ(S_OK, CreateStreamOnHGlobal(NULL, TRUE, &stream));
  stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  LARGE_INTEGER start;
  start.QuadPart = 0;
  // Writing leaves the position at the end. Without this step a reader would start there and find
  // no bytes.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  return stream;
}

// The picture of a fixture file, or null with the result in *result.
IPicture* LoadFixture(const std::string& name, HRESULT* result = nullptr, REFIID iid = IID_IPicture) {
  const std::string bytes = FixtureBytes(name);
  IStream* stream = StreamOf(bytes);
  IPicture* picture = nullptr;
  HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, iid, (LPVOID*)&picture);
  // The stream is released on success and on failure alike; the caller is left with the picture
  // alone.
  stream->Release();
  if (result) *result = hr;
  return picture;
}

// All three channels must be within the tolerance. Exact equality would not do for a JPEG, whose
// compression changes colours slightly.
bool Near(COLORREF a, COLORREF b, int tolerance = 24) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The picture drawn over a grey canvas of the given size with the given source (HIMETRIC, OLE's convention).
Pixels Drawn(IPicture* picture, int width, int height, LONG ySrc, LONG cySrc) {
  Canvas canvas(width, height);
  HDC dc = GetDC(canvas);
  RECT all{0, 0, width, height};
  // The grey ground is what shows through where an icon's mask is transparent, and the icon case
  // expects to find it.
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  FillRect(dc, &all, grey);
  DeleteObject(grey);
  OLE_XSIZE_HIMETRIC cx = 0;
  picture->get_Width(&cx);
  // The source always spans the full width; ySrc and the sign of cySrc decide whether the picture
  // stands upright.
  EXPECT_EQ(S_OK, picture->Render(dc, 0, 0, width, height, 0, ySrc, cx, cySrc, nullptr));
  ReleaseDC(canvas, dc);
  return ClientPixels(canvas);
}

// Starts at the full height and runs down by the same amount, for example ySrc 529 and cySrc -529.
// Swapping this for 0 and 529 gives the turned-over drawing.
Pixels DrawnUpright(IPicture* picture, int width, int height) {
  OLE_YSIZE_HIMETRIC cy = 0;
  picture->get_Height(&cy);
  return Drawn(picture, width, height, cy, -cy);
}

// The HIMETRIC sizes are pixels * 2540 / 96, rounded: 40 pixels give 1058 and 20 give 529. The BMP
// marked 96 x 72 dpi is still 2646 on both sides, so the resolution stored in the file plays no
// part.
struct PictureCase {
  const char* file;
  SHORT type;
  LONG width, height;  // HIMETRIC
  int drawnWidth, drawnHeight;
  COLORREF topLeft, bottomRight;  // upright, well inside the corners
};

class OlePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(OlePicture, LoadsWithItsKindAndSizeAndDrawsUprightOrTurnedOver) {
  const PictureCase& c = GetParam();
  IPicture* picture = LoadFixture(c.file);
  ASSERT_NE(nullptr, picture);
  SHORT type = 0;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture->get_Type(&type);
  picture->get_Width(&width);
  picture->get_Height(&height);
  EXPECT_EQ(c.type, type);
  EXPECT_EQ(c.width, width);
  EXPECT_EQ(c.height, height);

  Pixels upright = DrawnUpright(picture, c.drawnWidth, c.drawnHeight);
  // Samples lie an eighth of the way in, away from edges blurred by scaling: on a 40 x 20 canvas
  // they are (5, 2) and (34, 17).
  const int w = c.drawnWidth, h = c.drawnHeight;
  EXPECT_TRUE(Near(c.topLeft, upright.At(w / 8, h / 8))) << std::hex << upright.At(w / 8, h / 8);
  EXPECT_TRUE(Near(c.bottomRight, upright.At(w - 1 - w / 8, h - 1 - h / 8)))
      << std::hex << upright.At(w - 1 - w / 8, h - 1 - h / 8);
  if (type != PICTYPE_ENHMETAFILE) {
    // OLE measures the source up from the bottom: a source running up turns the picture over.
    Pixels turned = Drawn(picture, w, h, 0, height);
    // The upright picture's bottom left must now be at the top left. Comparing two drawings needs
    // no further colour in the table.
    EXPECT_TRUE(Near(upright.At(w / 8, h - 1 - h / 8), turned.At(w / 8, h / 8)));
  }
  picture->Release();
}

const COLORREF kGrey = RGB(128, 128, 128);

INSTANTIATE_TEST_SUITE_P(
    Files, OlePicture,
    ::testing::Values(PictureCase{"quad_40x20.jpg", PICTYPE_BITMAP, 1058, 529, 80, 40, kRed, kYellow},
                      PictureCase{"quad_40x20.gif", PICTYPE_BITMAP, 1058, 529, 40, 20, kRed, kYellow},
                      PictureCase{"quad_100x100_96x72.bmp", PICTYPE_BITMAP, 2646, 2646, 100, 100, kRed, kYellow},
                      // The 32 x 32 image of the two; its mask lets the left half show what was there.
                      PictureCase{"masked_16_32.ico", PICTYPE_ICON, 847, 847, 32, 32, kGrey, kGreen},
                      PictureCase{"png_48.ico", PICTYPE_ICON, 1270, 1270, 48, 48, kRed, kYellow},
                      PictureCase{"redbox.emf", PICTYPE_ENHMETAFILE, 1000, 500, 40, 20, kRed, kRed}));

TEST(OleLoadPicture, BytesThatAreNoPictureOrAnotherInterfaceAreRefusedWithNothingHeld) {
  const struct {
    const char* file;
    REFIID iid;
    HRESULT result;
  } cases[] = {{"notimage.txt", IID_IPicture, CTL_E_INVALIDPICTURE},
               {"quad_32x32.png", IID_IPicture, CTL_E_INVALIDPICTURE},  // OLE reads no PNG files
               {"drawing.wmf", IID_IPicture, CTL_E_INVALIDPICTURE},
               {"broken.png", IID_IPicture, CTL_E_INVALIDPICTURE},
               {"quad_40x20.jpg", IID_IPictureDisp, E_NOINTERFACE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    HRESULT result = S_OK;
    EXPECT_EQ(nullptr, LoadFixture(c.file, &result, c.iid));
    EXPECT_EQ(c.result, result);
  }
}

TEST(OleLoadPicture, ReadsOnlyTheBytesItIsToldOf) {
  const std::string bytes = FixtureBytes("quad_40x20.gif");
  // The tail stands for whatever follows a picture inside a larger stream. Reading into it would
  // lose the caller's place.
  IStream* stream = StreamOf(bytes + "trailing bytes of something else");
  IPicture* picture = nullptr;
  ASSERT_EQ(S_OK, OleLoadPicture(stream, (LONG)bytes.size(), FALSE, IID_IPicture, (LPVOID*)&picture));
  ULARGE_INTEGER at;
  LARGE_INTEGER none;
  none.QuadPart = 0;
  // Moving by zero from the current position changes nothing and reports where the load stopped.
  stream->Seek(none, STREAM_SEEK_CUR, &at);
  EXPECT_EQ(bytes.size(), at.QuadPart);
  picture->Release();
  stream->Release();
}

// A BMP of a 40-byte info header, 24 bits a pixel, that claims a size and holds only the pixel bytes given.
std::string ClaimingBmp(int32_t width, int32_t height, size_t pixelBytes) {
  std::string bmp = "BM";
  auto put32 = [&bmp](uint32_t value) {
    for (int i = 0; i < 4; ++i) bmp += (char)(value >> (8 * i) & 0xFF);
  };
  // The file size field tells the true length, so the claimed width and height are the only part
  // that contradicts the bytes.
  put32((uint32_t)(54 + pixelBytes));
  put32(0);
  put32(54);
  put32(40);
  put32((uint32_t)width);
  put32((uint32_t)height);
  // The length is given because the literal contains zero bytes, at which a plain conversion to
  // std::string would stop.
  bmp += std::string("\x01\x00\x18\x00", 4);  // one plane, 24 bits
  put32(0);                                   // uncompressed
  put32(0);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  return bmp + std::string(pixelBytes, '\x7F');
}

// The most memory the process has held so far, in MiB.
long PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Returns what was appended after the given offset, or an empty string when no log file is
// configured.
std::string LogSince(std::streamoff from) {
  const char* log = std::getenv("PLATFORM_LOG_FILE");
  if (log == nullptr) return std::string();
  std::ifstream in(log, std::ios::binary);
  in.seekg(from);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::streamoff LogSize() {
  const char* log = std::getenv("PLATFORM_LOG_FILE");
  if (log == nullptr) return 0;
  // Opening at the end makes the position equal the size; a log that does not exist yet counts as
  // 0.
  std::ifstream in(log, std::ios::binary | std::ios::ate);
  return in ? (std::streamoff)in.tellg() : 0;
}

// Pictures whose header claims more than their bytes hold, or more pixels than a file of their size may cost, are
// refused, and the log says which; an animation costs only the image shown.
TEST(OleLoadPicture, AFileCostsNoMoreThanItsSizeAllowsAndARefusalSaysWhy) {
  TempDir dir;
  // The script takes the target file, the number of images and the side in pixels. Each image is
  // filled with its own palette index, so the frames differ while the files stay small.
  const std::string makeGif =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; n, side = int(sys.argv[2]), int(sys.argv[3]); "
      "f = [Image.new('P', (side, side), i) for i in range(n)]; "
      "f[0].save(sys.argv[1], save_all=n > 1, append_images=f[1:])\" ";
  int status = -1;
  RunShell(makeGif + dir.HostFile("four.gif") + " 4 2400", &status);
  ASSERT_EQ(0, status);
  RunShell(makeGif + dir.HostFile("huge.gif") + " 1 6000", &status);
  ASSERT_EQ(0, status);
  // The first BMP is 54 + 16 = 70 bytes. For 10 x 10 pixels a row takes 32 bytes, so nine rows
  // hold 288 bytes and the whole picture needs 320. An empty logged text is found in any log, so
  // the rows that load ask nothing of it.
  const struct {
    std::string name, bytes;
    HRESULT result;
    const char* logged;
  } cases[] = {
      {"a 70-byte BMP claiming 8000 x 8000", ClaimingBmp(8000, 8000, 16), CTL_E_INVALIDPICTURE,
       "holds 16 bytes of pixels"},
      {"a BMP one row short", ClaimingBmp(10, 10, 32 * 9), CTL_E_INVALIDPICTURE, "holds 288 bytes of pixels"},
      {"the shared seed", FixtureBytes("bmp-huge-claimed-size.bmp"), CTL_E_INVALIDPICTURE, "refused"},
      {"a GIF of 6000 x 6000", dir.Read("huge.gif"), CTL_E_INVALIDPICTURE, "more than the 100 MiB"},
      {"a whole BMP", ClaimingBmp(10, 10, 32 * 10), S_OK, ""},  // rows of 30 bytes padded to 32
      {"four images of 2400 x 2400", dir.Read("four.gif"), S_OK, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the input itself below 1 MiB, so a large rise in memory can only come from decoding.
    ASSERT_LT(c.bytes.size(), 1u << 20);
    const std::streamoff logged = LogSize();
    const long peakBefore = PeakMiB();
    IStream* stream = StreamOf(c.bytes);
    IPicture* picture = nullptr;
    EXPECT_EQ(c.result, OleLoadPicture(stream, (LONG)c.bytes.size(), FALSE, IID_IPicture, (LPVOID*)&picture));
    stream->Release();
    // Leaves a little room above the 100 MiB named in the log message for the process's other
    // allocations.
    EXPECT_LT(PeakMiB() - peakBefore, 110) << "MiB more at the peak";
    EXPECT_NE(std::string::npos, LogSince(logged).find(c.logged)) << LogSince(logged);
    EXPECT_EQ(std::string::npos, LogSince(logged).find("not GIF")) << LogSince(logged);
    if (picture == nullptr) continue;
    OLE_XSIZE_HIMETRIC width = 0;
    picture->get_Width(&width);
    EXPECT_GT(width, 0);
    picture->Release();
  }
}

// The saved file as an independent reader sees it: "FORMAT WIDTHxHEIGHT".
std::string SavedAs(IPicture* picture, const TempDir& dir, const char* name, LONG& saved) {
  IStream* stream = nullptr;
  EXPECT_EQ(S_OK, CreateStreamOnHGlobal(NULL, TRUE, &stream));
  EXPECT_EQ(S_OK, picture->SaveAsFile(stream, TRUE, &saved));
  HGLOBAL block = NULL;
  GetHGlobalFromStream(stream, &block);
  // The stream's memory block may be larger than the picture, so the byte count from SaveAsFile
  // limits what is written. This has to happen before the stream is released, since that frees the
  // block.
  std::ofstream(dir.HostFile(name), std::ios::binary).write((const char*)GlobalLock(block), saved);
  GlobalUnlock(block);
  stream->Release();
  return RunShell(
      "/usr/bin/python3 -c \"import sys; from PIL import Image; i=Image.open(sys.argv[1]); "
      "print('%s %dx%d' % (i.format, i.size[0], i.size[1]))\" " +
      dir.HostFile(name));
}

TEST(IPictureSaveAsFile, WritesABitmapAsBmpAndAnIconAsTheIconItWasRead) {
  const struct {
    const char* file;
    const char* seen;
  } cases[] = {
      {"quad_40x20.jpg", "BMP 40x20\n"}, {"quad_40x20.gif", "BMP 40x20\n"}, {"masked_16_32.ico", "ICO 32x32\n"}};
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    IPicture* picture = LoadFixture(c.file);
    ASSERT_NE(nullptr, picture);
    LONG saved = 0;
    EXPECT_EQ(c.seen, SavedAs(picture, dir, "saved", saved));
    EXPECT_GT(saved, 0);
    picture->Release();
  }
  IPicture* icon = LoadFixture("masked_16_32.ico");
  LONG saved = 0;
  SavedAs(icon, dir, "icon", saved);
  // The reader above reports one size, 32 x 32. Comparing the bytes also proves that the 16 x 16
  // image and the masks survived.
  EXPECT_EQ(FixtureBytes("masked_16_32.ico"), dir.Read("icon"));
  icon->Release();
}

}  // namespace
