// CRect, CPoint and CSize: the set operations with Windows' rules for empty rectangles, and the operators that
// mix the three.
#include <gtest/gtest.h>

#include <afxwin.h>

namespace {

struct SetCase {
  CRect first;
  CRect second;
  BOOL intersects;
  CRect intersection;
  CRect unionRect;
  CRect subtraction;  // first minus second
};

TEST(RectTest, SetOperationsFollowWindows) {
  const SetCase cases[] = {
      // overlapping corners
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}, {0, 0, 10, 10}},
      // touching edges do not intersect
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}, {0, 0, 10, 10}},
      // the second covers the right half fully: the first shrinks
      {{0, 0, 10, 10}, {5, -5, 20, 20}, TRUE, {5, 0, 10, 10}, {0, -5, 20, 20}, {0, 0, 5, 10}},
      // an empty rectangle does not count in a union
      {{0, 0, 10, 10}, {50, 50, 50, 60}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 10, 10}},
      // the second covers everything
      {{2, 2, 4, 4}, {0, 0, 10, 10}, TRUE, {2, 2, 4, 4}, {0, 0, 10, 10}, {0, 0, 0, 0}},
  };
  for (const SetCase& c : cases) {
    CRect intersection, unionRect, subtraction, winIntersection;
    EXPECT_EQ(intersection.IntersectRect(&c.first, &c.second), c.intersects);
    EXPECT_EQ(intersection, c.intersection);
    EXPECT_EQ(::IntersectRect(&winIntersection, &c.first, &c.second), c.intersects);
    EXPECT_EQ(CRect(winIntersection), c.intersection);
    unionRect.UnionRect(&c.first, &c.second);
    EXPECT_EQ(unionRect, c.unionRect);
    subtraction.SubtractRect(&c.first, &c.second);
    EXPECT_EQ(subtraction, c.subtraction);
    EXPECT_EQ(c.first & c.second, c.intersection);
    EXPECT_EQ(c.first | c.second, c.unionRect);
  }
}

TEST(RectTest, OperatorsMixPointsSizesAndRects) {
  CRect rect(10, 20, 30, 60);
  EXPECT_EQ(rect.Width(), 20);
  EXPECT_EQ(rect.Height(), 40);
  EXPECT_EQ(rect.CenterPoint(), CPoint(20, 40));
  EXPECT_EQ(rect + CPoint(1, 2), CRect(11, 22, 31, 62));
  EXPECT_EQ(rect - CSize(10, 20), CRect(0, 0, 20, 40));
  CRect inflate(1, 2, 3, 4);
  EXPECT_EQ(rect + &inflate, CRect(9, 18, 33, 64));
  CRect deflated(rect);
  deflated.DeflateRect(&inflate);
  EXPECT_EQ(deflated, CRect(11, 22, 27, 56));
  rect.TopLeft() = CPoint(0, 0);
  EXPECT_EQ(rect, CRect(0, 0, 30, 60));
  EXPECT_TRUE(rect.PtInRect(CPoint(0, 0)));
  EXPECT_FALSE(rect.PtInRect(CPoint(30, 10)));  // right and bottom edges are outside
  EXPECT_EQ(CPoint(5, 5) - CPoint(2, 7), CSize(3, -2));
  EXPECT_EQ(CPoint((LPARAM)MAKELPARAM(-3, 7)), CPoint(-3, 7));  // a message's packed point is signed
  CRect reversed(10, 10, 0, 0);
  EXPECT_TRUE(reversed.IsRectEmpty());
  reversed.NormalizeRect();
  EXPECT_EQ(reversed, CRect(0, 0, 10, 10));
  EXPECT_EQ(CRect(0, 0, 10, 10).MulDiv(3, 2), CRect(0, 0, 15, 15));
}

}  // namespace
