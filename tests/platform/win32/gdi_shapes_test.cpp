// Lines and shapes on pixels: which pixels GDI's conventions cover, pen styles and the ROP2 mixes.
#include <gtest/gtest.h>

#include <windows.h>

#include "GdiCanvas.h"

namespace {

// Draws lines and shapes on small white canvases and counts or samples pixels to pin down which
// ones GDI covers. The fixture owns a 12 x 12 canvas, 144 pixels in all, and the one pen a test
// may ask for; TearDown puts the old pen back. Expected counts follow from right and bottom edges
// being left out. Tests that need another size make a canvas of their own.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);

class GdiShapes : public ::testing::Test {
 protected:
  // Call at most once in a test: the fixture remembers a single pen and the single object it
  // replaced.
  void UsePen(int style, int width) {
    pen_ = CreatePen(style, width, kInk);
    oldPen_ = SelectObject(canvas_.dc(), pen_);
  }
  void TearDown() override {
    // A pen must leave the DC before it is deleted. Tests that never called UsePen have nothing to
    // undo.
    if (pen_) {
      SelectObject(canvas_.dc(), oldPen_);
      DeleteObject(pen_);
    }
  }
  GdiCanvas canvas_{12, 12};
  HPEN pen_ = nullptr;
  HGDIOBJ oldPen_ = nullptr;
};

TEST_F(GdiShapes, LineToLeavesOutItsLastPixelAndMovesThePosition) {
  UsePen(PS_SOLID, 1);
  MoveToEx(canvas_.dc(), 1, 1, nullptr);
  LineTo(canvas_.dc(), 5, 1);
  LineTo(canvas_.dc(), 5, 4);
  // The first line covers x 1 to 4 and the second y 1 to 3; their shared corner is counted once.
  EXPECT_EQ(canvas_.CountAll(kInk), 4 + 3);
  EXPECT_EQ(canvas_.At(5, 1), kInk) << "drawn by the second line";
  EXPECT_EQ(canvas_.At(5, 4), kWhite) << "the end point";
  POINT position{};
  GetCurrentPositionEx(canvas_.dc(), &position);
  EXPECT_EQ(position.x, 5);
  EXPECT_EQ(position.y, 4);
}

TEST_F(GdiShapes, DiagonalLinesStepOnePixelPerRow) {
  UsePen(PS_SOLID, 1);
  MoveToEx(canvas_.dc(), 0, 0, nullptr);
  LineTo(canvas_.dc(), 6, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(canvas_.At(i, i), kInk) << i;
  EXPECT_EQ(canvas_.CountAll(kInk), 6);
}

// The rectangle covers x 2 to 6 and y 2 to 5, 20 pixels: 14 of outline and a 3 x 2 inside.
TEST_F(GdiShapes, RectangleOutlinesInsideItsRightAndBottomEdges) {
  UsePen(PS_SOLID, 1);
  HBRUSH fill = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldBrush = SelectObject(canvas_.dc(), fill);
  Rectangle(canvas_.dc(), 2, 2, 7, 6);
  EXPECT_EQ(canvas_.InkBox(kWhite).right, 7);
  EXPECT_EQ(canvas_.InkBox(kWhite).bottom, 6);
  EXPECT_EQ(canvas_.CountAll(kInk), 2 * 5 + 2 * 2);
  EXPECT_EQ(canvas_.Count(RECT{3, 3, 6, 5}, RGB(0, 0, 255)), 6);
  SelectObject(canvas_.dc(), oldBrush);
  DeleteObject(fill);
}

TEST_F(GdiShapes, WithANullPenARectangleFillsOnePixelLess) {
  SelectObject(canvas_.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas_.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(canvas_.dc(), 0, 0, 10, 10);
  // 9 x 9, not the 10 x 10 that a pen's outline would complete.
  EXPECT_EQ(canvas_.CountAll(RGB(0, 0, 0)), 81);
  SelectObject(canvas_.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(canvas_.dc(), GetStockObject(BLACK_PEN));
}

TEST_F(GdiShapes, DottedPenAlternatesAndPaintsGapsInOpaqueMode) {
  UsePen(PS_DOT, 1);
  SetBkColor(canvas_.dc(), RGB(0, 255, 0));
  SetBkMode(canvas_.dc(), TRANSPARENT);
  MoveToEx(canvas_.dc(), 0, 0, nullptr);
  LineTo(canvas_.dc(), 12, 0);
  EXPECT_EQ(canvas_.Picture(kInk).substr(0, 12), "###...###...");
  SetBkMode(canvas_.dc(), OPAQUE);
  // A fresh row, so that only the opaque line's gaps are counted: 6 of 12 pixels.
  MoveToEx(canvas_.dc(), 0, 1, nullptr);
  LineTo(canvas_.dc(), 12, 1);
  EXPECT_EQ(canvas_.Count(RECT{0, 1, 12, 2}, RGB(0, 255, 0)), 6);
}

// Red goes from 255 to 255 ^ 200 = 55 and back to 255 on the second pass. R2_NOT ignores the pen
// colour and turns white to black.
TEST_F(GdiShapes, XorPenTwiceRestoresAndNotInverts) {
  UsePen(PS_SOLID, 1);
  SetROP2(canvas_.dc(), R2_XORPEN);
  for (int i = 0; i < 2; ++i) {
    MoveToEx(canvas_.dc(), 0, 3, nullptr);
    LineTo(canvas_.dc(), 10, 3);
    if (i == 0) {
      EXPECT_EQ(canvas_.At(4, 3), RGB(255 ^ 200, 255, 255));
    }
  }
  EXPECT_EQ(canvas_.CountAll(kWhite), 144);
  SetROP2(canvas_.dc(), R2_NOT);
  MoveToEx(canvas_.dc(), 0, 5, nullptr);
  LineTo(canvas_.dc(), 4, 5);
  EXPECT_EQ(canvas_.CountAll(RGB(0, 0, 0)), 4);
}

TEST_F(GdiShapes, WidePensAreThickerAndEllipsesStayInsideTheirBox) {
  UsePen(PS_SOLID, 3);
  MoveToEx(canvas_.dc(), 2, 6, nullptr);
  LineTo(canvas_.dc(), 9, 6);
  // Three pixels wide about y 6 means rows 5 to 7.
  EXPECT_EQ(canvas_.At(5, 5), kInk);
  EXPECT_EQ(canvas_.At(5, 7), kInk);
  EXPECT_EQ(canvas_.At(5, 3), kWhite);

  GdiCanvas round(20, 20);
  SelectObject(round.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(round.dc(), 2, 4, 18, 14);
  RECT box = round.InkBox(kWhite);
  EXPECT_GE(box.left, 2);
  EXPECT_GE(box.top, 4);
  EXPECT_LE(box.right, 18);
  EXPECT_LE(box.bottom, 14);
  EXPECT_EQ(round.At(10, 9), RGB(0, 0, 0)) << "filled";
  EXPECT_EQ(round.At(2, 4), kWhite) << "corner of the box";
}

TEST_F(GdiShapes, PolygonFillsByTheFillModeAndGradientFillBlendsAcross) {
  SelectObject(canvas_.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas_.dc(), GetStockObject(BLACK_BRUSH));
  POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  Polygon(canvas_.dc(), triangle, 3);
  // The slanted side is x + y = 10: (1,1) sums to 2 and is inside, (8,8) sums to 16 and is
  // outside.
  EXPECT_EQ(canvas_.At(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(canvas_.At(8, 8), kWhite);

  GdiCanvas gradient(11, 1);
  // Vertex colours have 16 bits a channel, so 0xFF00 is 255. The right edge at x 11 is not drawn,
  // so the last pixel, about 10/11 of the way, stays a little below full red.
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {11, 1, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT r{0, 1};
  ASSERT_TRUE(GradientFill(gradient.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(gradient.At(0, 0), RGB(0, 0, 0));
  EXPECT_LT(GetRValue(gradient.At(5, 0)), GetRValue(gradient.At(10, 0)));
  EXPECT_GT(GetRValue(gradient.At(10, 0)), 200);
}

TEST_F(GdiShapes, FocusRectangleInvertsEveryOtherPixelAndUndoesItself) {
  RECT r{1, 1, 9, 9};
  DrawFocusRect(canvas_.dc(), &r);
  // The 8 x 8 rectangle has a border of 28 pixels; every other one is about 14, and the bounds
  // leave room for how the corners fall.
  int dots = canvas_.CountAll(RGB(0, 0, 0));
  EXPECT_GT(dots, 8);
  EXPECT_LT(dots, 28);
  DrawFocusRect(canvas_.dc(), &r);
  EXPECT_EQ(canvas_.CountAll(kWhite), 144);
  InvertRect(canvas_.dc(), &r);
  EXPECT_EQ(canvas_.CountAll(RGB(0, 0, 0)), 64);
  RECT frame{0, 0, 4, 3};
  canvas_.Fill(kWhite);
  FrameRect(canvas_.dc(), &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // A picture row is 12 characters and a line break, so 17 characters reach the fourth pixel of
  // the second row. The frame has 4 + 2 + 4 pixels.
  EXPECT_EQ(canvas_.Picture(RGB(0, 0, 0)).substr(0, 17), "####........\n#..#");
  EXPECT_EQ(canvas_.CountAll(RGB(0, 0, 0)), 10);
}

// One sample in each quarter shows the direction: with the two radial points exchanged, the other
// three quarters would be filled.
TEST_F(GdiShapes, PiesRunCounterClockwiseFromTheStartRadial) {
  GdiCanvas pie(21, 21);
  SelectObject(pie.dc(), GetStockObject(BLACK_BRUSH));
  // From the right (3 o'clock) to the top (12 o'clock): the upper-right quarter.
  ASSERT_TRUE(Pie(pie.dc(), 0, 0, 21, 21, 20, 10, 10, 0));
  EXPECT_EQ(pie.At(14, 6), RGB(0, 0, 0));
  EXPECT_EQ(pie.At(6, 6), kWhite);
  EXPECT_EQ(pie.At(6, 14), kWhite);
  EXPECT_EQ(pie.At(14, 14), kWhite);
}

}  // namespace
