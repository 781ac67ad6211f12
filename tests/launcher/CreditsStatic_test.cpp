// CCreditsStatic on real headless windows: the background bitmap tiled from the top-left corner (repeated or
// cut), the plain background without one, the bitmap's single owner, and the control's own timer.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <pfcapture.h>

#include <memory>
#include <string>
#include <vector>

#include "BitmapFile.h"
#include "CreditsStatic.h"
#include "TempDir.h"
#include "TestBitmaps.h"

namespace {

const COLORREF kShowThrough = RGB(192, 192, 192);

struct Capture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A credits control filling a top-level window of the given client size.
class CreditsFixture : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    ASSERT_TRUE(parent_.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, width, height, NULL, NULL));
    credits_ = std::make_unique<CCreditsStatic>();
    ASSERT_TRUE(credits_->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &parent_, 1000));
  }

  void TearDown() override {
    if (credits_ && credits_->GetSafeHwnd() != NULL) credits_->DestroyWindow();
    credits_.reset();
    if (parent_.GetSafeHwnd() != NULL) parent_.DestroyWindow();
  }

  // A pattern picture as the splash screen makes it: loaded from a file, then handed over.
  HBITMAP PatternBitmap(int width, int height) {
    temp_.Write("logo.bmp", MakePatternBmp(width, height));
    CBitmap bitmap;
    EXPECT_EQ(1, loadBitmapFile(temp_.WindowsFile("logo.bmp").c_str(), bitmap));
    return (HBITMAP)bitmap.Detach();
  }

  Capture Shot() {
    Capture shot;
    EXPECT_TRUE(PfCapturePixels(credits_->GetSafeHwnd(), shot.pixels, shot.width, shot.height));
    return shot;
  }

  TempDir temp_;
  CWnd parent_;
  std::unique_ptr<CCreditsStatic> credits_;
};

struct TileCase {
  const char* what;
  int logoWidth, logoHeight;
  BOOL transparent;
};

}  // namespace

TEST_F(CreditsFixture, TilesTheBackgroundFromTheTopLeftCorner) {
  const int width = 40, height = 23;
  const TileCase cases[] = {
      {"small logo repeated across and down", 7, 5, TRUE},
      {"logo of the control's size", 40, 23, TRUE},
      {"larger logo cut at the right and bottom", 64, 31, TRUE},
      // Without lines every pixel has the fill colour, so the picture shows through either way.
      {"not transparent", 7, 5, FALSE},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(width, height);
    credits_->setTransparent(c.transparent);
    ASSERT_TRUE(credits_->setBackgroundBitmap(PatternBitmap(c.logoWidth, c.logoHeight)));
    Capture shot = Shot();
    ASSERT_EQ(width, shot.width);
    ASSERT_EQ(height, shot.height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(PatternColour(x % c.logoWidth, y % c.logoHeight), shot.At(x, y)) << x << "," << y;
    }
    TearDown();
  }
}

TEST_F(CreditsFixture, WithoutABitmapThePlainBackgroundShows) {
  Open(30, 20);
  credits_->setTransparent(TRUE);
  EXPECT_FALSE(credits_->setBackgroundBitmap(NULL));
  Capture shot = Shot();
  ASSERT_EQ(30u * 20u, shot.pixels.size());
  for (COLORREF pixel : shot.pixels) ASSERT_EQ(RGB(0, 0, 0), pixel);
}

TEST_F(CreditsFixture, OwnsOneBitmapAtATimeAndDeletesItOnce) {
  Open(16, 16);
  HBITMAP first = PatternBitmap(4, 4);
  HBITMAP second = PatternBitmap(5, 5);
  ASSERT_TRUE(credits_->setBackgroundBitmap(first));
  ASSERT_TRUE(credits_->setBackgroundBitmap(second));
  EXPECT_EQ(0u, ::GetObjectType(first));
  EXPECT_EQ((DWORD)OBJ_BITMAP, ::GetObjectType(second));
  Shot();
  credits_->DestroyWindow();
  EXPECT_EQ((DWORD)OBJ_BITMAP, ::GetObjectType(second));  // the window's end leaves the picture to the object
  credits_.reset();
  EXPECT_EQ(0u, ::GetObjectType(second));
}

TEST_F(CreditsFixture, ItsOwnTimerScrollsTheLayerAndOthersDoNothing) {
  const int width = 12, height = 10;
  Open(width, height);
  credits_->setTransparent(TRUE);
  ASSERT_TRUE(credits_->setBackgroundBitmap(PatternBitmap(5, 4)));
  Capture before = Shot();

  EXPECT_TRUE(credits_->SendMessage(WM_ERASEBKGND, 0, 0));
  credits_->SendMessage(WM_TIMER, CREDITS_SCROLL_TIMER_ID + 1, 0);
  Capture same = Shot();
  EXPECT_EQ(before.pixels, same.pixels);

  credits_->SendMessage(WM_TIMER, CREDITS_SCROLL_TIMER_ID, 0);
  Capture scrolled = Shot();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF expected = y + 1 < height ? before.At(x, y + 1) : kShowThrough;
      ASSERT_EQ(expected, scrolled.At(x, y)) << x << "," << y;
    }
  }
}
