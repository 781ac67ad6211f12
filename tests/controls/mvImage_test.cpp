// The image viewer drawing real image files into a real window through GDI+: what each display mode and rotation
// paints (also written as PNG files beside the test program for a person to look at), zoom limits, scrolling,
// frames of a multi-frame file through each viewer's own temporary file, and files that cannot be decoded.
#include <algorithm>
#include <filesystem>
#include <string>

#include "ControlsTestSupport.h"
#include "GdiplusTestSupport.h"
#include "mvImage.h"

using namespace gdiptest;

namespace {

std::string ImageTestFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

CString FixturePath(const char* name) { return FixtureWindows(name).c_str(); }

// The colours at the four corners of the client area, a pixel in from each.
struct Corners {
  COLORREF topLeft, topRight, bottomLeft, bottomRight;
};

Corners CornersOf(HWND hWnd) {
  Pixels pixels = ClientPixels(hWnd);
  int r = pixels.width - 2, b = pixels.height - 2;
  return Corners{pixels.At(1, 1), pixels.At(r, 1), pixels.At(1, b), pixels.At(r, b)};
}

// The smallest rectangle holding every pixel that is not black.
RECT PictureBox(HWND hWnd) {
  Pixels pixels = ClientPixels(hWnd);
  RECT box = {pixels.width, pixels.height, 0, 0};
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (pixels.At(x, y) == kBlack) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return box.right > box.left ? box : RECT{0, 0, 0, 0};
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ImageViewerTest : public ControlsTest {
 protected:
  Started started_;
};

struct PixelSizeCase {
  const char* file;
  int width, height;
};

TEST_F(ImageViewerTest, PixelSizeIsCorrectedForUnequalResolutions) {
  // A resolution below 1 dpi says nothing about the pixels' shape: it would have divided by zero.
  const PixelSizeCase cases[] = {
      {"quad_200x100.png", 200, 100}, {"quad_100x100_96x72.bmp", 75, 100}, {"quad_40x20_under1dpi.bmp", 40, 20}};
  for (const PixelSizeCase& c : cases) {
    mvImage viewer;
    ASSERT_TRUE(viewer.LoadFile(FixturePath(c.file)));
    int width = 0, height = 0;
    ASSERT_TRUE(viewer.GetPixelSize(width, height));
    EXPECT_EQ(width, c.width) << c.file;
    EXPECT_EQ(height, c.height) << c.file;
  }
  mvImage empty;
  int width = -1, height = -1;
  EXPECT_FALSE(empty.GetPixelSize(width, height));
  EXPECT_EQ(width, -1);
}

TEST_F(ImageViewerTest, AnImageBelowOneDpiIsLaidOutAsItsPixels) {
  Canvas canvas(60, 30);
  mvImage viewer(canvas);
  ASSERT_TRUE(viewer.LoadFile(FixturePath("quad_40x20_under1dpi.bmp")));
  EXPECT_TRUE(viewer.FitHeight());
  EXPECT_TRUE(SameRect(PictureBox(canvas), RECT{0, 0, 60, 30}));
}

TEST_F(ImageViewerTest, AFileThatCannotBeDecodedIsNotLoaded) {
  Canvas canvas(60, 30);
  for (const char* file : {"broken.png", "drawing.wmf", "notimage.txt", "missing.png"}) {
    mvImage viewer(canvas);
    EXPECT_FALSE(viewer.LoadFile(FixturePath(file))) << file;
    EXPECT_FALSE(viewer.IsValid()) << file;
    EXPECT_TRUE(viewer.Redraw());
    EXPECT_TRUE(viewer.FitHeight());
  }
  EXPECT_EQ(PfAutomationRequests().size(), 0u);  // no message boxes
}

TEST_F(ImageViewerTest, RedrawBeforeLoadingDoesNothing) {
  Canvas canvas(60, 30);
  mvImage viewer(canvas);
  EXPECT_FALSE(viewer.IsValid());
  HDC dc = ::GetDC(canvas);
  RECT all = {0, 0, 60, 30};
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(dc, &all, white);
  ::DeleteObject(white);
  ::ReleaseDC(canvas, dc);
  const Pixels before = ClientPixels(canvas);
  EXPECT_TRUE(viewer.Redraw());
  EXPECT_EQ(ClientPixels(canvas).values, before.values);
  EXPECT_EQ(before.At(30, 15), RGB(255, 255, 255));
}

TEST_F(ImageViewerTest, FitHeightInAThumbnailCentresTheImage) {
  Canvas canvas(60, 30);
  mvImage viewer(canvas);
  ASSERT_TRUE(viewer.LoadFile(FixturePath("quad_200x100.png")));
  ASSERT_TRUE(viewer.IsValid());
  viewer.FitHeight();
  EXPECT_TRUE(SameRect(PictureBox(canvas), RECT{0, 0, 60, 30}));  // 60 x 30 at (0, 0)
  Corners corners = CornersOf(canvas);
  EXPECT_EQ(corners.topLeft, kRed);
  EXPECT_EQ(corners.bottomRight, kYellow);

  ASSERT_TRUE(viewer.LoadFile(FixturePath("quad_32x32.png")));
  viewer.FitHeight();
  EXPECT_TRUE(SameRect(PictureBox(canvas), RECT{15, 0, 45, 30}));  // 30 x 30 at (15, 0)
}

TEST_F(ImageViewerTest, AnImageTooWideForFitHeightGetsTheHorizontalBar) {
  Canvas canvas(60, 30);
  mvImage viewer(canvas);
  ASSERT_TRUE(viewer.LoadFile(FixturePath("quad_300x30.png")));
  viewer.FitHeight();
  RECT client;
  ::GetClientRect(canvas, &client);
  int height = 30 - ::GetSystemMetrics(SM_CYHSCROLL);
  ASSERT_EQ(client.bottom, height);
  SCROLLINFO bar = {sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(::GetScrollInfo(canvas, SB_HORZ, &bar));
  EXPECT_EQ(bar.nMax, 300 * height / 30);
  EXPECT_EQ(bar.nPage, 60u);
  EXPECT_EQ(bar.nPos, (300 * height / 30 - 60) / 2);  // centred: scrolled by half the overhang
  EXPECT_TRUE(SameRect(PictureBox(canvas), RECT{0, 0, 60, height}));
}

struct RotationCase {
  int turnsRight;
  Corners corners;  // of the 200 x 100 quadrant image fitted into a square window
};

TEST_F(ImageViewerTest, EachRotationTurnsThePictureClockwise) {
  const RotationCase cases[] = {{0, {kRed, kGreen, kBlue, kYellow}},
                                {1, {kBlue, kRed, kYellow, kGreen}},
                                {2, {kYellow, kBlue, kGreen, kRed}},
                                {3, {kGreen, kYellow, kRed, kBlue}}};
  for (const RotationCase& c : cases) {
    Canvas canvas(80, 80);
    mvImage viewer(canvas);
    ASSERT_TRUE(viewer.LoadFile(FixturePath("quad_200x100.png")));
    viewer.FitWindow();
    for (int turn = 0; turn < c.turnsRight; ++turn) viewer.RotateRight();
    // The image's width along the screen's width (upright) or its height, centred on the other axis.
    RECT box = PictureBox(canvas);
    bool upright = c.turnsRight % 2 == 0;
    EXPECT_EQ(box.right - box.left, upright ? 80 : 40) << c.turnsRight;
    EXPECT_EQ(box.bottom - box.top, upright ? 40 : 80) << c.turnsRight;
    Pixels pixels = ClientPixels(canvas);
    auto at = [&](int x, int y) { return pixels.At(box.left + x, box.top + y); };
    int w = box.right - box.left - 2, h = box.bottom - box.top - 2;
    EXPECT_EQ(at(1, 1), c.corners.topLeft) << c.turnsRight;
    EXPECT_EQ(at(w, 1), c.corners.topRight) << c.turnsRight;
    EXPECT_EQ(at(1, h), c.corners.bottomLeft) << c.turnsRight;
    EXPECT_EQ(at(w, h), c.corners.bottomRight) << c.turnsRight;
  }
}

TEST_F(ImageViewerTest, FourTurnsRightComeBackAndATurnLeftIsThreeRight) {
  Canvas left(70, 50), right(70, 50);
  mvImage turnedLeft(left), turnedRight(right);
  ASSERT_TRUE(turnedLeft.LoadFile(FixturePath("quad_200x100.png")));
  ASSERT_TRUE(turnedRight.LoadFile(FixturePath("quad_200x100.png")));
  turnedLeft.FitWindow();
  turnedRight.FitWindow();
  Pixels before = ClientPixels(right);
  for (int turn = 0; turn < 4; ++turn) turnedRight.RotateRight();
  EXPECT_EQ(ClientPixels(right).values, before.values);
  turnedLeft.RotateLeft();
  for (int turn = 0; turn < 3; ++turn) turnedRight.RotateRight();
  EXPECT_EQ(ClientPixels(left).values, ClientPixels(right).values);
}

// The picture in each display mode and rotation (also written for a person to look at): the shown size of the
// 200 x 100 image in a 160 x 120 window, upright and turned (a scroll bar takes its room where the picture
// overflows), and its quadrant colours at the shown part's corners, turned with it.
TEST_F(ImageViewerTest, WritesThePictureOfEachModeAndRotation) {
  const LONG hbar = ::GetSystemMetrics(SM_CYHSCROLL), vbar = ::GetSystemMetrics(SM_CXVSCROLL);
  const struct {
    const char* name;
    bool (mvImage::*apply)();
    SIZE upright, turned;
  } modes[] = {{"fitwindow", &mvImage::FitWindow, {160, 80}, {60, 120}},
               {"actual", &mvImage::ActualSize, {160, 100}, {100, 120}},
               {"fitheight", &mvImage::FitHeight, {160, 120 - hbar}, {60, 120}},
               {"fitwidth", &mvImage::FitWidth, {160, 80}, {160 - vbar, 120}}};
  const Corners turnedCorners[] = {{kRed, kGreen, kBlue, kYellow},
                                   {kBlue, kRed, kYellow, kGreen},
                                   {kYellow, kBlue, kGreen, kRed},
                                   {kGreen, kYellow, kRed, kBlue}};
  for (const auto& mode : modes) {
    for (int turns = 0; turns < 4; ++turns) {
      Canvas canvas(160, 120, WS_POPUP | WS_VISIBLE);
      mvImage viewer(canvas);
      ASSERT_TRUE(viewer.LoadFile(FixturePath("quad_200x100.png")));
      (viewer.*mode.apply)();
      for (int turn = 0; turn < turns; ++turn) viewer.RotateRight();
      std::string png = ImageTestFolder() + "/mvimage_" + mode.name + "_" + std::to_string(turns * 90) + ".png";
      EXPECT_TRUE(PfSaveWindowPng(canvas, png.c_str())) << png;
      RECT box = PictureBox(canvas);
      const SIZE& size = turns % 2 == 0 ? mode.upright : mode.turned;
      EXPECT_EQ(box.right - box.left, size.cx) << png;
      EXPECT_EQ(box.bottom - box.top, size.cy) << png;
      Pixels pixels = ClientPixels(canvas);
      const int r = box.right - 2, b = box.bottom - 2;
      const Corners& expected = turnedCorners[turns];
      EXPECT_EQ(pixels.At(box.left + 1, box.top + 1), expected.topLeft) << png;
      EXPECT_EQ(pixels.At(r, box.top + 1), expected.topRight) << png;
      EXPECT_EQ(pixels.At(box.left + 1, b), expected.bottomLeft) << png;
      EXPECT_EQ(pixels.At(r, b), expected.bottomRight) << png;
    }
  }
}

TEST_F(ImageViewerTest, ZoomStopsAt490AndAt20Percent) {
  Canvas canvas(60, 30);
  mvImage viewer(canvas);
  ASSERT_TRUE(viewer.LoadFile(FixturePath("quad_32x32.png")));
  viewer.ActualSize();
  for (int step = 0; step < 40; ++step) viewer.ZoomIn();
  SCROLLINFO bar = {sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(::GetScrollInfo(canvas, SB_VERT, &bar));
  EXPECT_EQ(bar.nMax, (int)(32 * 490 * 0.01));

  viewer.ActualSize();
  for (int step = 0; step < 9; ++step) viewer.ZoomOut();
  RECT at20 = PictureBox(canvas);
  EXPECT_TRUE(SameRect(at20, RECT{0, 0, 6, 6}));  // anchored in actual-size mode: 32 x 0.2
  viewer.ZoomOut();
  EXPECT_TRUE(SameRect(PictureBox(canvas), at20));
}

TEST_F(ImageViewerTest, ScrollingMovesThePictureAndStopsAtItsEnds) {
  Canvas canvas(60, 30);
  mvImage viewer(canvas);
  ASSERT_TRUE(viewer.LoadFile(FixturePath("quad_200x100.png")));
  viewer.ActualSize();
  auto position = [&] { return ::GetScrollPos(canvas, SB_HORZ); };
  viewer.HScroll(SB_THUMBTRACK, 100, NULL);
  EXPECT_EQ(position(), 100);
  EXPECT_EQ(ClientPixels(canvas).At(1, 1), kGreen);  // column 100 of the image starts its right half
  viewer.HScroll(SB_LINELEFT, 0, NULL);
  EXPECT_EQ(position(), 70);
  Pixels pixels = ClientPixels(canvas);
  EXPECT_EQ(pixels.At(29, 1), kRed);
  EXPECT_EQ(pixels.At(30, 1), kGreen);
  RECT client;
  ::GetClientRect(canvas, &client);  // narrowed by both bars
  viewer.HScroll(SB_PAGERIGHT, 0, NULL);
  EXPECT_EQ(position(), 70 + client.right);
  viewer.HScroll(SB_THUMBTRACK, 1000, NULL);
  EXPECT_EQ(position(), 200 - client.right + 1);  // no further than the image's end
  for (int page = 0; page < 5; ++page) viewer.HScroll(SB_PAGELEFT, 0, NULL);
  EXPECT_EQ(position(), 0);
  viewer.VScroll(SB_LINEDOWN, 0, NULL);
  EXPECT_EQ(::GetScrollPos(canvas, SB_VERT), 30);
}

TEST_F(ImageViewerTest, FramesComeThroughEachViewersOwnTemporaryFile) {
  Canvas first(40, 40), second(40, 40);
  mvImage a(first), b(second);
  ASSERT_TRUE(a.LoadFile(FixturePath("frames3.gif")));
  ASSERT_TRUE(b.LoadFile(FixturePath("frames3.gif")));
  a.FitWindow();
  b.FitWindow();
  EXPECT_EQ(CornersOf(first).topLeft, kRed);
  a.PrevFrame();  // at frame 0 already
  EXPECT_EQ(CornersOf(first).topLeft, kRed);
  a.NextFrame();
  a.NextFrame();
  EXPECT_EQ(CornersOf(first).topLeft, kBlue);
  a.NextFrame();  // at the last frame already
  EXPECT_EQ(CornersOf(first).topLeft, kBlue);
  b.Redraw();
  EXPECT_EQ(CornersOf(second).topLeft, kRed);  // the other viewer's frame is its own
  a.Redraw();
  EXPECT_EQ(CornersOf(first).topLeft, kBlue);
  a.FirstFrame();
  EXPECT_EQ(CornersOf(first).topLeft, kRed);
  b.LastFrame();
  EXPECT_EQ(CornersOf(second).topLeft, kBlue);

  a.DeleteTempFile();
  a.DeleteTempFile();  // no longer there: no error shown
  EXPECT_EQ(PfAutomationRequests().size(), 0u);
}

TEST_F(ImageViewerTest, EncodersAndFileNameParts) {
  CLSID clsid;
  EXPECT_GE(mvImage::GetEncoderClsid(u"image/png", &clsid), 0);
  EXPECT_GE(mvImage::GetEncoderClsid(u"image/bmp", &clsid), 0);
  EXPECT_EQ(mvImage::GetEncoderClsid(u"image/png2", &clsid), -1);
  EXPECT_STREQ((LPCSTR)mvImage::GetFileTitle("Z:\\图块\\开关.v2.png"), "开关.v2");
  EXPECT_STREQ((LPCSTR)mvImage::GetFileExt("Z:\\图块\\开关.v2.png"), "png");
  EXPECT_STREQ((LPCSTR)mvImage::GetFileExt("Z:\\图块\\开关"), "Z:\\图块\\开关");
}

}  // namespace
