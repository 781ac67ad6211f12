// The drawing view's picture: painted when its pixels are asked for, the shapes of a block kept until the block's
// entities change, and what it shows of solid hatches, turned texts and curves with wide parameter ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aced.h"
#include "acedads.h"
#include "adscodes.h"
#include "afxwin.h"
#include "db_fixture.h"
#include "dbhatch.h"
#include "dbspline.h"
#include "pfcapture.h"
#include "pfdbaccess.h"
#include "pfhostview.h"
#include "pfselection.h"

namespace {

constexpr COLORREF kViewRed = RGB(255, 0, 0);

struct ViewPicture {
  std::vector<COLORREF> pixels;
  int width = 0;
  int height = 0;
  // How many pixels of the rectangle have the colour.
  int count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += pixels[size_t(y) * width + x] == colour;
    return n;
  }
};

class HostView : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // 10 pixels to the unit, (0, 0) at the middle of the 800 x 600 view, y up.
    PfViewSet(AcGePoint3d(0, 0, 0), 60.0);
  }

  HWND view() const { return acedGetAcadDwgView()->GetSafeHwnd(); }

  // The view's pixels; unless told otherwise, the view is invalidated first, as the host's commands leave it.
  ViewPicture capture(bool invalidate = true) {
    if (invalidate) acedUpdateDisplay();
    ViewPicture picture;
    EXPECT_TRUE(PfCapturePixels(view(), picture.pixels, picture.width, picture.height));
    EXPECT_EQ(800, picture.width);
    EXPECT_EQ(600, picture.height);
    return picture;
  }

  static AcCmColor red() {
    AcCmColor colour;
    colour.setColorIndex(1);
    return colour;
  }

  bool blockShapesKept(const AcDbObjectId& blockId) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return false;
    const bool kept = PfDbAccess::paintCache(block) != nullptr;
    block->close();
    return kept;
  }
};

TEST_F(HostView, IsPaintedWhenItsPixelsAreAskedForNotWhenInvalidated) {
  auto* line = new AcDbLine(AcGePoint3d(-10, 0, 0), AcGePoint3d(10, 0, 0));
  line->setColor(red());
  add(line);
  capture();
  EXPECT_FALSE(::GetUpdateRect(view(), nullptr, FALSE));
  acedUpdateDisplay();  // as REDRAW and the graphics flush do
  EXPECT_TRUE(::GetUpdateRect(view(), nullptr, FALSE)) << "the update waits for a picture";
  const ViewPicture picture = capture(false);
  EXPECT_FALSE(::GetUpdateRect(view(), nullptr, FALSE));
  EXPECT_GT(picture.count(RECT{300, 299, 500, 302}, kViewRed), 190);
}

// acedRedraw changes what the view shows, not the drawing: an undrawn entity is left out of every picture (the
// whole view redrawn too) until it is drawn again; a selection set's members change together.
TEST_F(HostView, RedrawUndrawsDrawsAndHighlightsEntitiesAndSets) {
  auto* line = new AcDbLine(AcGePoint3d(-10, 0, 0), AcGePoint3d(10, 0, 0));
  line->setColor(red());
  const AcDbObjectId id = add(line);
  auto* other = new AcDbLine(AcGePoint3d(-10, 10, 0), AcGePoint3d(10, 10, 0));
  other->setColor(red());
  const AcDbObjectId otherId = add(other);
  const RECT first{300, 299, 500, 302}, second{300, 199, 500, 202};
  ads_name name, set;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(name, id));

  EXPECT_EQ(RTNORM, acedRedraw(name, 2));
  EXPECT_TRUE(pfIsUndrawn(id));
  EXPECT_TRUE(::GetUpdateRect(view(), nullptr, FALSE)) << "the view paints at the loop's next turn";
  EXPECT_EQ(0, capture(false).count(first, kViewRed));
  EXPECT_EQ(RTNORM, acedRedraw(nullptr, 0));
  EXPECT_EQ(0, capture().count(first, kViewRed)) << "the whole view redrawn leaves it out";
  EXPECT_GT(capture().count(second, kViewRed), 190);
  EXPECT_EQ(RTNORM, acedRedraw(name, 1));
  EXPECT_GT(capture().count(first, kViewRed), 190);
  EXPECT_EQ(1, pfDrawCount(id));

  EXPECT_EQ(RTNORM, acedRedraw(name, 3));
  EXPECT_TRUE(pfIsHighlighted(id));
  EXPECT_EQ(RTNORM, acedRedraw(name, 4));
  EXPECT_FALSE(pfIsHighlighted(id));

  ASSERT_EQ(RTNORM, acedSSAdd(name, nullptr, set));
  ads_name otherName;
  acdbGetAdsName(otherName, otherId);
  ASSERT_EQ(RTNORM, acedSSAdd(otherName, set, set));
  EXPECT_EQ(RTNORM, acedRedraw(set, 2));
  const ViewPicture hidden = capture();
  EXPECT_EQ(0, hidden.count(first, kViewRed) + hidden.count(second, kViewRed));
  EXPECT_EQ(RTNORM, acedRedraw(set, 1));
  EXPECT_FALSE(pfIsUndrawn(id) || pfIsUndrawn(otherId));
  acedSSFree(set);

  // Modes out of range, a whole-view redraw in another mode and a name of nothing are refused.
  EXPECT_EQ(RTERROR, acedRedraw(name, 5));
  EXPECT_EQ(RTERROR, acedRedraw(name, 0));
  EXPECT_EQ(RTERROR, acedRedraw(nullptr, 1));
  ads_name none = {0, 0};
  EXPECT_EQ(RTERROR, acedRedraw(none, 0 + 1));
}

TEST_F(HostView, ABlocksShapesAreDescribedAgainWhenItsEntitiesChange) {
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setColor(red());
  std::vector<AcDbObjectId> ids;
  const AcDbObjectId block = addBlock("B", {line}, &ids);
  add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), block));
  add(new AcDbBlockReference(AcGePoint3d(0, -20, 0), block));
  const RECT along{405, 299, 500, 302}, up{399, 200, 402, 295};
  ViewPicture picture = capture();
  EXPECT_GT(picture.count(along, kViewRed), 85);
  EXPECT_EQ(0, picture.count(up, kViewRed));
  EXPECT_GT(picture.count(RECT{400, 499, 500, 502}, kViewRed), 90) << "the second reference";
  EXPECT_TRUE(blockShapesKept(block));

  // An entity of the block opened for write: both references show it as it is now.
  AcDbLine* opened = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(opened, ids[0], AcDb::kForWrite));
  EXPECT_FALSE(blockShapesKept(block));
  opened->setEndPoint(AcGePoint3d(0, 10, 0));
  opened->close();
  picture = capture();
  EXPECT_EQ(0, picture.count(along, kViewRed));
  EXPECT_GT(picture.count(up, kViewRed), 85);
  EXPECT_GT(picture.count(RECT{399, 400, 402, 500}, kViewRed), 90) << "the second reference";

  // The block redefined: its line erased, a circle added.
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(record, block, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, acdbOpenObject(opened, ids[0], AcDb::kForWrite));
  opened->erase();
  opened->close();
  auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0);
  circle->setColor(red());
  record->appendAcDbEntity(circle);
  circle->close();
  record->close();
  picture = capture();
  EXPECT_EQ(0, picture.count(RECT{399, 260, 402, 300}, kViewRed)) << "the line is gone";
  EXPECT_GT(picture.count(RECT{445, 290, 455, 310}, kViewRed), 3) << "the circle's right side";
  EXPECT_GT(picture.count(RECT{390, 245, 410, 255}, kViewRed), 3) << "the circle's top";
  EXPECT_TRUE(blockShapesKept(block));
}

TEST_F(HostView, ASolidHatchIsFilledAndATurnedTextStandsTurned) {
  auto* hatch = new AcDbHatch;
  hatch->setColor(red());
  AcGePoint2dArray corners;
  for (const AcGePoint2d& p : {AcGePoint2d(-20, -10), AcGePoint2d(-5, -10), AcGePoint2d(-5, 10), AcGePoint2d(-20, 10)})
    corners.append(p);
  ASSERT_EQ(Acad::eOk, hatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, corners, AcGeDoubleArray()));
  add(hatch);
  // A text turned a quarter: it runs up from (20, -10), its glyphs to the left of x = 20.
  add(new AcDbText(AcGePoint3d(20, -10, 0), "TURNED", AcDbObjectId::kNull, 3.0, M_PI / 2));
  const ViewPicture picture = capture();
  const RECT inside{220, 220, 330, 380};
  EXPECT_EQ((330 - 220) * (380 - 220), picture.count(inside, kViewRed)) << "filled";
  const RECT column{565, 250, 602, 401}, beside{610, 360, 800, 402};
  const int white = picture.count(column, RGB(255, 255, 255));
  EXPECT_GT(white, 200) << "the text stands in a column above its point";
  EXPECT_EQ(0, picture.count(beside, RGB(255, 255, 255))) << "nothing runs level to the right";
}

// Justified texts stand around their alignment points: a centred one on both sides, a right-aligned one ending
// at it, its baseline at the point; the extents say the same.
TEST_F(HostView, JustifiedTextsStandAroundTheirAlignmentPoints) {
  auto justified = [](const AcGePoint3d& at, AcDb::TextHorzMode mode) {
    auto* text = new AcDbText(AcGePoint3d(0, 0, 0), "ABCDEF", AcDbObjectId::kNull, 3.0, 0.0);
    text->setHorizontalMode(mode);
    text->setAlignmentPoint(at);
    return text;
  };
  add(justified(AcGePoint3d(0, 20, 0), AcDb::kTextCenter));
  AcDbText* right = justified(AcGePoint3d(0, -20, 0), AcDb::kTextRight);
  AcDbExtents extents;
  ASSERT_EQ(Acad::eOk, right->getGeomExtents(extents));
  EXPECT_NEAR(0.0, extents.maxPoint().x, 1e-9);
  EXPECT_NEAR(-20.0, extents.minPoint().y, 1e-9);
  add(right);
  const ViewPicture picture = capture();
  const COLORREF white = RGB(255, 255, 255);
  // 10 pixels to the unit, (0, 0) at (400, 300): the centred text's row is y 70 to 100.
  EXPECT_GT(picture.count(RECT{330, 68, 398, 101}, white), 20) << "left of the centre";
  EXPECT_GT(picture.count(RECT{402, 68, 470, 101}, white), 20) << "right of the centre";
  EXPECT_EQ(0, picture.count(RECT{480, 60, 800, 110}, white)) << "nothing beyond its half width";
  EXPECT_GT(picture.count(RECT{260, 468, 398, 501}, white), 20) << "the right-aligned text ends at its point";
  EXPECT_EQ(0, picture.count(RECT{404, 460, 800, 510}, white)) << "and runs no further";
}

// A spline whose knots span 0 to 1e7 (as a bad input file holds): drawn with a bounded number of samples.
TEST_F(HostView, ASplineOfAWideParameterRangeIsDrawn) {
  AcGePoint3dArray points;
  for (const AcGePoint3d& p :
       {AcGePoint3d(-20, -10, 0), AcGePoint3d(-10, 10, 0), AcGePoint3d(10, 10, 0), AcGePoint3d(20, -10, 0)})
    points.append(p);
  AcGeDoubleArray knots;
  for (double k : {0.0, 0.0, 0.0, 0.0, 1e7, 1e7, 1e7, 1e7}) knots.append(k);
  auto* spline = new AcDbSpline(3, false, false, false, points, knots, AcGeDoubleArray());
  spline->setColor(red());
  add(spline);
  const ViewPicture picture = capture();
  EXPECT_GT(picture.count(RECT{390, 220, 410, 260}, kViewRed), 0) << "the top, at (0, 5)";
  EXPECT_GT(picture.count(RECT{195, 390, 215, 405}, kViewRed), 0) << "the start, at (-20, -10)";
  EXPECT_EQ(0, picture.count(RECT{350, 280, 450, 330}, kViewRed)) << "nothing under the arch";
}

}  // namespace
