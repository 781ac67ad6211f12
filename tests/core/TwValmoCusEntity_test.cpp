// The layout preview entity: the layouts of the six modes as the open dialogs set them, the preview references
// that follow them, the layouts it refuses (keeping the previous preview, one alert per value), its filing and a
// picture of a preview dragged over the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <aced.h>
#include <dbfiler.h>
#include <dbjig.h>
#include <dbpl.h>
#include <pfcapture.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>
#include <pfhostview.h>
#include <rxregsvc.h>

#include "DlgHxjb.h"
#include "DlgJxbz.h"
#include "DlgLdjb.h"
#include "DlgSxbz.h"
#include "DrawingTest.h"
#include "GiRecorder.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "TempDir.h"
#include "TwValmoCusEntity.h"

namespace {

const char kSpacingAlert[] = u8"块与块的间距必须大于0!";
const char kTooManyAlert[] = u8"一次布置的设备不能超过10000个!";

// The search resumes one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Two decimals make layouts comparable as plain text, with z left out. An x of -0.001 rounds to
// -0.0, and adding 0.0 turns that into 0.0. No points give an empty text.
std::string PointsText(const AcArray<AcGePoint3d>& pts) {
  std::string text;
  char item[64];
  for (int i = 0; i < pts.length(); ++i) {
    // Rounded first, so that no "-0.00" shows.
    std::snprintf(item, sizeof item, "%s(%.2f,%.2f)", i ? " " : "", std::round(pts[i].x * 100) / 100 + 0.0,
                  std::round(pts[i].y * 100) / 100 + 0.0);
    text += item;
  }
  return text;
}

// The layout functions take no settings as arguments; they read them from the dialogs behind the
// global pointers. The fixture therefore puts its own dialogs there, and a test chooses a layout
// by setting their members before it calls the preview.
class PreviewTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // The copy has to be taken before the scales are changed, since TearDown puts it back for the
    // tests that follow.
    saved_ = g_CGloableVar;
    g_CGloableVar.devScale = 2;  // the references' scale: 2 x 1 x 1
    g_CGloableVar.blkScale = 1;
    g_CGloableVar.tuZiScale = 1;
    g_pDlgJxbz = &jxbz;
    g_pDlgSxbz = &sxbz;
    g_pDlgLdjb = &ldjb;
    g_pDlgHxjb = &hxjb;
    block = AddBlock();
    // Input left over from another test would be taken by a drag, and the capture is what the
    // alert counts are read from.
    PfEditorClearInput();
    PfEditorStartCapture();
  }
  void TearDown() override {
    PfEditorStopCapture();
    // The dialogs are members of the fixture and die with it, so the globals must not point at
    // them any longer.
    g_pDlgJxbz = NULL;
    g_pDlgSxbz = NULL;
    g_pDlgLdjb = NULL;
    g_pDlgHxjb = NULL;
    g_CGloableVar = saved_;
    DrawingTest::TearDown();
  }

  // A device symbol 40 wide and 20 high around its base point, with a circle inside.
  AcDbObjectId AddBlock() {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Acad::eOk, db->getSymbolTable(table, AcDb::kForWrite));
    auto* record = new AcDbBlockTableRecord;
    record->setName("DEV");
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, table->add(id, record));
    // The table can be closed here because the new record stays open on its own until its entities
    // are in.
    table->close();
    auto* frame = new AcDbPolyline;
    const double corners[4][2] = {{-20, -10}, {20, -10}, {20, 10}, {-20, 10}};
    for (int i = 0; i < 4; ++i) frame->addVertexAt(i, AcGePoint2d(corners[i][0], corners[i][1]));
    frame->setClosed(true);
    // Color index 3 is the pure green that the drag test counts in its picture.
    frame->setColorIndex(3);
    auto* ring = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 6);
    ring->setColorIndex(3);
    // The list needs one element type, hence the casts. After the append the entity belongs to the
    // record and is closed, not deleted.
    for (AcDbEntity* entity : {static_cast<AcDbEntity*>(frame), static_cast<AcDbEntity*>(ring)}) {
      EXPECT_EQ(Acad::eOk, record->appendAcDbEntity(entity));
      entity->close();
    }
    record->close();
    return id;
  }

  // The preview is put into no database, so each test deletes the one it gets.
  CTwValmoCusEntity* NewPreview(const AcGePoint3d& start) {
    auto* preview = new CTwValmoCusEntity;
    preview->setBlkId(block);
    preview->setStartPoint(start);
    return preview;
  }

  static std::string Placement(CTwValmoCusEntity& preview) {
    AcArray<AcGePoint3d> pts;
    preview.getPlacementPositions(pts);
    return PointsText(pts);
  }

  // The entity is closed on return and belongs to the drawing. Callers that go on using it open it
  // again by the id.
  AcDbObjectId AddToSpace(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    entity->close();
    space->close();
    return id;
  }

 public:
  // Public because the layout functions in the table of refused cases reach the dialogs through a
  // PreviewTest reference, which protected access would not allow from a derived test class.
  CDlgJxbz jxbz;
  CDlgSxbz sxbz;
  CDlgLdjb ldjb;
  CDlgHxjb hxjb;
  AcDbObjectId block;

 private:
  CGloableVar saved_;
};

struct RectCase {
  const char* name;
  int rows, columns;
  double rowAngle;  // degrees
  // Both are choices by index, not measures. The rotation counts quarter turns from 0 to 3; the
  // edge is 0 for half a spacing before the first device, 1 for none and 2 for a quarter.
  int rotation, edge;
  AcGePoint3d cursor;
  const char* placement;  // row by row
  // Radians, compared exactly: the entity gives these seven-decimal values and not multiples of
  // M_PI, so a more precise constant in the entity would fail here.
  double turned;
};

// In the first case 60 over 3 columns gives a spacing of 20 and a first column at 10, then 30 and
// 50; 40 over 2 rows gives 10 and 30. With no edge the devices reach the corners, but a single row
// or column has no spacing to spread over and goes to the middle. At 90 degrees the columns share
// the 60 along y and the rows step along x.
TEST_F(PreviewTest, RectangleLayoutsRowByRow) {
  const RectCase cases[] = {
      {"2x3, half spacing: rows at a quarter and three quarters", 2, 3, 0, 0, 0, AcGePoint3d(60, 40, 0),
       "(10.00,10.00) (30.00,10.00) (50.00,10.00) (10.00,30.00) (30.00,30.00) (50.00,30.00)", 0},
      {"1x2, no edge: ends on the corners, the row in the middle", 1, 2, 0, 1, 1, AcGePoint3d(60, 40, 0),
       "(0.00,20.00) (60.00,20.00)", 1.5707963},
      {"1x1, quarter spacing: the middle", 1, 1, 0, 2, 2, AcGePoint3d(60, 40, 0), "(30.00,20.00)", 3.1415926},
      {"rows turned 90 degrees: columns up the y axis", 2, 3, 90, 3, 0, AcGePoint3d(40, 60, 0),
       "(10.00,10.00) (10.00,30.00) (10.00,50.00) (30.00,10.00) (30.00,30.00) (30.00,50.00)", 4.7123889},
      {"dragged down and left", 2, 2, 0, 0, 1, AcGePoint3d(-30, -20, 0),
       "(0.00,0.00) (-30.00,0.00) (0.00,-20.00) (-30.00,-20.00)", 0},
  };
  for (const RectCase& c : cases) {
    jxbz.m_nRowNum = c.rows;
    jxbz.m_nColNum = c.columns;
    jxbz.m_dRowAngle = c.rowAngle;
    jxbz.m_dBlkRot = c.rotation;
    jxbz.m_nBlkSideDis = c.edge;
    CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(0, 0, 0));
    // The order matters: the cursor gives the layout, the layout gives the positions, and
    // refreshBlkRefs then brings the block references in line with them.
    ASSERT_EQ(1, preview->calRectLayout(c.cursor)) << c.name;
    ASSERT_EQ(1, preview->calRectPositions()) << c.name;
    preview->refreshBlkRefs();
    EXPECT_EQ(c.placement, Placement(*preview)) << c.name;
    ASSERT_EQ(c.rows * c.columns, preview->getBlkRefNum()) << c.name;
    EXPECT_EQ(c.turned, preview->getBlkRef(0)->rotation()) << c.name;
    EXPECT_EQ(AcGeScale3d(2, 2, 1), preview->getBlkRef(0)->scaleFactors()) << c.name;
    EXPECT_EQ(block, preview->getBlkRef(0)->blockTableRecord()) << c.name;
    delete preview;
  }
}

// The pointer to the first reference shows whether references are kept. At 80 x 80 with 2 rows and
// 2 columns the spacing is 40, so with half of it as edge the first device moves to (20, 20).
// Going to 3 columns changes the count from 4 to 6.
TEST_F(PreviewTest, TheRectangleMovesItsPreviewAndOutlineAndRebuildsOnlyWhenTheCountChanges) {
  jxbz.m_nRowNum = 2;
  jxbz.m_nColNum = 2;
  CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(0, 0, 0));
  preview->calRectLayout(AcGePoint3d(40, 40, 0));
  preview->calRectPositions();
  preview->refreshBlkRefs();
  AcDbBlockReference* first = preview->getBlkRef(0);
  preview->calRectLayout(AcGePoint3d(80, 80, 0));
  preview->calRectPositions();
  preview->refreshBlkRefs();
  EXPECT_EQ(first, preview->getBlkRef(0)) << "moved, not made again";
  EXPECT_TRUE(first->position().isEqualTo(AcGePoint3d(20, 20, 0)));
  // What it draws: the four references' symbols (frame and circle each) and the four outline lines.
  GiRecorder recorder;
  preview->worldDraw(&recorder);
  int circles = 0, lines = 0;
  for (const GiPrimitive& p : recorder.primitives) {
    circles += p.kind == GiPrimitive::kCircle;
    // An outline line has exactly two points, which keeps the symbols' frames with their four
    // corners out of this count.
    lines += p.kind == GiPrimitive::kPolyline && p.points.size() == 2;
  }
  EXPECT_EQ(4, circles);
  EXPECT_EQ(4, lines);
  jxbz.m_nColNum = 3;
  preview->calRectLayout(AcGePoint3d(80, 80, 0));
  preview->calRectPositions();
  preview->refreshBlkRefs();
  EXPECT_EQ(6, preview->getBlkRefNum());
  EXPECT_EQ(6, preview->m_nBlkNum);
  delete preview;
}

struct TwoPointCase {
  const char* name;
  // With byCount 1 the count is used, with 0 the spacing; the table leaves the other one at 0.
  int byCount, count;
  double spacing;
  int edge;
  const char* placement;
};

// Over a length of 10, three devices with half spacing are 3.33 apart and start at 1.67. A spacing
// of 3 fits three times and leaves 1, half of which goes in front: 0.5, 3.5 and 6.5. The last
// device is followed by its own 3 and the other half.
TEST_F(PreviewTest, TwoPointLayouts) {
  const TwoPointCase cases[] = {
      {"count 3, no edge: both ends and the middle", 1, 3, 0, 1, "(0.00,0.00) (5.00,0.00) (10.00,0.00)"},
      {"count 1, no edge: the middle", 1, 1, 0, 1, "(5.00,0.00)"},
      {"count 3, half spacing", 1, 3, 0, 0, "(1.67,0.00) (5.00,0.00) (8.33,0.00)"},
      {"spacing 3 over 10: three, half the rest at each end", 0, 0, 3, 1, "(0.50,0.00) (3.50,0.00) (6.50,0.00)"},
  };
  for (const TwoPointCase& c : cases) {
    ldjb.m_bBlkNum = c.byCount;
    ldjb.m_nBlkNum = c.count;
    ldjb.m_dBlkDis = c.spacing;
    ldjb.m_nBlkSide = c.edge;
    ldjb.m_nBlkRot = 0;
    CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(0, 0, 0));
    preview->setBaseLineEnd(AcGePoint3d(10, 0, 0));
    ASSERT_EQ(1, preview->calTwoPointLayout()) << c.name;
    preview->refreshBlkRefs();
    EXPECT_EQ(c.placement, Placement(*preview)) << c.name;
    delete preview;
  }
}

// The three points lie on a circle of radius 100 around the origin. The first row's three devices
// stand 90 degrees apart, from the start over the top to the end. The second row has one device
// less but keeps that 90 degree step, so it stops at the top and is not spread to the end.
TEST_F(PreviewTest, AFanPlacesItsRowsBetweenTheInnerAndOuterArcs) {
  sxbz.m_nRowNum = 2;
  sxbz.m_nBlkNumPerRow = 3;
  sxbz.m_nMinsPerRow = 1;
  sxbz.m_bMinsPerRow = 1;
  sxbz.m_nBlkSide = 1;
  CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(-100, 0, 0));
  preview->setArcPoint(AcGePoint3d(0, 100, 0));
  preview->setEndPoint(AcGePoint3d(100, 0, 0));
  // The cursor is about 21.76 from the centre, yet the radii expected below are reckoned from 20:
  // the inner radius is not the bare cursor distance.
  ASSERT_EQ(1, preview->calFanLayout(AcGePoint3d(7, 20.6, 0)));  // inner radius 20
  // Rows at radii 46.67 and 73.33 (a third and two thirds between 20 and 100); 3 devices, then 2.
  EXPECT_EQ("(-46.67,0.00) (0.00,46.67) (46.67,0.00) (-73.33,0.00) (0.00,73.33)", Placement(*preview));
  // The cursor farther from the centre than the arc: nothing changes.
  ASSERT_EQ(1, preview->calFanLayout(AcGePoint3d(0, 150, 0)));
  // The fan has its references right after calFanLayout, with no refreshBlkRefs call in this test.
  // A cursor outside the arc still returns 1, so only the unchanged count and places show that it
  // was passed over.
  EXPECT_EQ(5, preview->getBlkRefNum());
  EXPECT_EQ("(-46.67,0.00) (0.00,46.67) (46.67,0.00) (-73.33,0.00) (0.00,73.33)", Placement(*preview));
  delete preview;
}

// The cursor at (0, 100) or (0, -100) makes a half circle around the origin either way, so three
// devices without edge stand at both ends and at the cursor. The guide arc must have radius 100
// and a positive sweep of pi in both directions.
TEST_F(PreviewTest, AnArcLayoutRunsFromTheStartThroughTheCursorToTheEnd) {
  hxjb.m_bBlkNum = 1;
  hxjb.m_nBlkNum = 3;
  hxjb.m_nBlkSide = 1;
  for (const double y : {100.0, -100.0}) {  // clockwise and counter-clockwise
    CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(-100, 0, 0));
    preview->setEndPoint(AcGePoint3d(100, 0, 0));
    ASSERT_EQ(1, preview->calArcLayout(AcGePoint3d(0, y, 0)));
    char expected[128];
    std::snprintf(expected, sizeof expected, "(-100.00,0.00) (0.00,%.2f) (100.00,0.00)", y);
    EXPECT_EQ(expected, Placement(*preview));
    GiRecorder recorder;
    preview->worldDraw(&recorder);
    bool guide = false;
    for (const GiPrimitive& p : recorder.primitives)
      guide = guide || (p.kind == GiPrimitive::kArc && std::fabs(p.radius - 100) < 1e-9 &&
                        std::fabs(p.sweep - M_PI) < 1e-9 && p.centre.isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(guide) << "the half circle as guide arc";
    delete preview;
  }
}

TEST_F(PreviewTest, ThreePointsOnALineMakeNoArcAndKeepThePreviousPreview) {
  hxjb.m_bBlkNum = 1;
  hxjb.m_nBlkNum = 3;
  hxjb.m_nBlkSide = 1;
  CTwValmoCusEntity* arc = NewPreview(AcGePoint3d(-100, 0, 0));
  arc->setEndPoint(AcGePoint3d(100, 0, 0));
  ASSERT_EQ(1, arc->calArcLayout(AcGePoint3d(0, 100, 0)));
  const std::string before = Placement(*arc);
  // One cursor between the ends, one beyond them and one exactly on the end point; none of them
  // defines a circle with the other two.
  for (const AcGePoint3d& cursor : {AcGePoint3d(0, 0, 0), AcGePoint3d(200, 0, 0), AcGePoint3d(100, 0, 0)})
    EXPECT_EQ(0, arc->calArcLayout(cursor));
  EXPECT_EQ(before, Placement(*arc));
  delete arc;

  sxbz.m_nRowNum = 1;
  sxbz.m_nBlkNumPerRow = 2;
  CTwValmoCusEntity* fan = NewPreview(AcGePoint3d(-100, 0, 0));
  fan->setArcPoint(AcGePoint3d(0, 100, 0));
  fan->setEndPoint(AcGePoint3d(100, 0, 0));
  ASSERT_EQ(1, fan->calFanLayout(AcGePoint3d(0, 10, 0)));
  const std::string fanBefore = Placement(*fan);
  // First the middle point lies on the line between the ends, then it coincides with the start.
  // Both are refused although the cursor itself is a usable one.
  fan->setArcPoint(AcGePoint3d(0, 0, 0));
  EXPECT_EQ(0, fan->calFanLayout(AcGePoint3d(0, 20, 0)));
  fan->setArcPoint(AcGePoint3d(-100, 0, 0));
  EXPECT_EQ(0, fan->calFanLayout(AcGePoint3d(0, 20, 0)));
  EXPECT_EQ(fanBefore, Placement(*fan));
  delete fan;
}

// A layout is recalculated at every cursor move, so an alert per call would flood the command
// line. The refused value is remembered until another refused value or a good layout comes. Taking
// the capture also empties it, so the second count covers only -2 before and -2 after the good
// spacing of 5.
TEST_F(PreviewTest, TheSpacingAlertComesOncePerValueAndTheRefusedLayoutKeepsThePreview) {
  ldjb.m_bBlkNum = 0;
  ldjb.m_dBlkDis = 4;
  ldjb.m_nBlkSide = 1;
  CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(0, 0, 0));
  // A first layout has to succeed, or there would be no preview for the refused ones to keep.
  preview->setBaseLineEnd(AcGePoint3d(10, 0, 0));
  ASSERT_EQ(1, preview->calTwoPointLayout());
  preview->refreshBlkRefs();
  const std::string before = Placement(*preview);
  ldjb.m_dBlkDis = 0;
  for (int x = 11; x < 20; ++x) {  // cursor moves
    preview->setBaseLineEnd(AcGePoint3d(x, 0, 0));
    EXPECT_EQ(0, preview->calTwoPointLayout());
  }
  EXPECT_EQ(before, Placement(*preview));
  EXPECT_EQ(1, Occurrences(PfEditorTakeCapture(), kSpacingAlert));
  ldjb.m_dBlkDis = -2;  // another value: alerted again, once
  EXPECT_EQ(0, preview->calTwoPointLayout());
  EXPECT_EQ(0, preview->calTwoPointLayout());
  ldjb.m_dBlkDis = 5;
  EXPECT_EQ(1, preview->calTwoPointLayout());
  ldjb.m_dBlkDis = -2;  // back to the refused value after a good one
  EXPECT_EQ(0, preview->calTwoPointLayout());
  EXPECT_EQ(2, Occurrences(PfEditorTakeCapture(), kSpacingAlert));
  delete preview;
}

struct TooManyCase {
  const char* name;
  // Sets the dialog and the points and returns what the layout returns. It is called three times
  // on the same preview, so it must set up the same case each time.
  std::function<int(PreviewTest&, CTwValmoCusEntity&)> layout;
};

TEST_F(PreviewTest, NoLayoutMakesMoreThanTenThousandDevices) {
  const TooManyCase cases[] = {
      {"rectangle 101 x 100",
       [](PreviewTest& t, CTwValmoCusEntity& p) {
         // 101 x 100 is 10100, just over the limit although neither number is.
         t.jxbz.m_nRowNum = 101, t.jxbz.m_nColNum = 100;
         return p.calRectLayout(AcGePoint3d(50, 50, 0));
       }},
      {"rectangle whose product overflows an int",
       [](PreviewTest& t, CTwValmoCusEntity& p) {
         // The product is 10000000000, while a 32-bit int ends at 2147483647. Multiplied as int it
         // could wrap to something below the limit and pass.
         t.jxbz.m_nRowNum = 100000, t.jxbz.m_nColNum = 100000;
         return p.calRectLayout(AcGePoint3d(50, 50, 0));
       }},
      {"two points, count 10001",
       [](PreviewTest& t, CTwValmoCusEntity& p) {
         // The smallest count that is refused.
         t.ldjb.m_bBlkNum = 1, t.ldjb.m_nBlkNum = 10001;
         p.setBaseLineEnd(AcGePoint3d(50, 50, 0));
         return p.calTwoPointLayout();
       }},
      {"two points, a spacing that fits a million",
       [](PreviewTest& t, CTwValmoCusEntity& p) {
         // 100 / 0.0001 is a million devices. The spacing is positive, so it is the number of
         // devices that has to stop this one.
         t.ldjb.m_bBlkNum = 0, t.ldjb.m_dBlkDis = 1e-4;
         p.setBaseLineEnd(AcGePoint3d(100, 0, 0));
         return p.calTwoPointLayout();
       }},
      {"arc, a spacing of 1e-300",
       [](PreviewTest& t, CTwValmoCusEntity& p) {
         // The quotient is far beyond any integer type, so it has to be compared with the limit
         // before it is converted to a count.
         t.hxjb.m_bBlkNum = 0, t.hxjb.m_dBlkDis = 1e-300;
         p.setEndPoint(AcGePoint3d(100, 0, 0));
         return p.calArcLayout(AcGePoint3d(50, 40, 0));
       }},
      {"fan of 3 rows of 4000",
       [](PreviewTest& t, CTwValmoCusEntity& p) {
         // 3 x 4000 is 12000, although each row alone would be allowed.
         t.sxbz.m_nRowNum = 3, t.sxbz.m_nBlkNumPerRow = 4000;
         p.setArcPoint(AcGePoint3d(50, 40, 0));
         p.setEndPoint(AcGePoint3d(100, 0, 0));
         return p.calFanLayout(AcGePoint3d(0, 10, 0));
       }},
      {"fan of 20000 rows",
       [](PreviewTest& t, CTwValmoCusEntity& p) {
         // With 0 devices per row a check of the product alone would see 0, so the number of rows
         // has to be held to the limit as well.
         t.sxbz.m_nRowNum = 20000, t.sxbz.m_nBlkNumPerRow = 0;
         p.setArcPoint(AcGePoint3d(50, 40, 0));
         p.setEndPoint(AcGePoint3d(100, 0, 0));
         return p.calFanLayout(AcGePoint3d(0, 10, 0));
       }},
  };
  for (const TooManyCase& c : cases) {
    CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(0, 0, 0));
    // Throws away what was said before, so that the count below belongs to this case.
    PfEditorTakeCapture();
    // Repeated like cursor moves: every call is refused, but only one alert may come.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, c.layout(*this, *preview)) << c.name;
    EXPECT_EQ(0, preview->getBlkRefNum()) << c.name;
    const std::string said = PfEditorTakeCapture();
    EXPECT_EQ(1, Occurrences(said, kTooManyAlert)) << c.name;
    EXPECT_EQ(0, Occurrences(said, kSpacingAlert)) << c.name;
    delete preview;
  }
}

// Three devices on an open line of 100 have two gaps of 50 between them and stand on both ends.
// Here the count is set on the entity itself and not in a dialog.
TEST_F(PreviewTest, DevicesBesideACurveOnEitherSideTurnedAlongIt) {
  const AcDbObjectId lineId = AddToSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
  AcDbCurve* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, lineId, AcDb::kForRead));
  CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(0, 0, 0));
  preview->m_nBlkNum = 3;
  // Half the symbol's height (10) at the scale product 2 from the line: 20.
  ASSERT_EQ(1, preview->calEvenOnCurve(line, AcGePoint3d(40, 3, 0)));
  preview->refreshBlkRefs();
  EXPECT_EQ("(0.00,20.00) (50.00,20.00) (100.00,20.00)", Placement(*preview));
  // The side can be changed after the layout: refreshing is enough, without calculating along the
  // curve again.
  preview->chooseSide(0);
  preview->refreshBlkRefs();
  EXPECT_EQ("(0.00,-20.00) (50.00,-20.00) (100.00,-20.00)", Placement(*preview));
  EXPECT_NEAR(0.0, preview->getBlkRef(1)->rotation(), 1e-12);
  // The cursor's nearest point on the line gives x = 30. The cursor is below and the lower side
  // was chosen before, yet the device is expected above: a new calculation starts from the first
  // side again.
  ASSERT_EQ(1, preview->calSingleOnCurve(line, AcGePoint3d(30, -7, 0)));
  preview->refreshBlkRefs();
  EXPECT_EQ("(30.00,20.00)", Placement(*preview));
  line->close();
  delete preview;

  // Running to the left, the devices are turned a half turn more, so they stand upright.
  const AcDbObjectId back = AddToSpace(new AcDbLine(AcGePoint3d(100, 0, 0), AcGePoint3d(0, 0, 0)));
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, back, AcDb::kForRead));
  preview = NewPreview(AcGePoint3d(0, 0, 0));
  preview->m_nBlkNum = 2;
  ASSERT_EQ(1, preview->calEvenOnCurve(line, AcGePoint3d(40, 0, 0)));
  preview->refreshBlkRefs();
  // The line runs at a half turn, and the extra half turn makes a full one. The cosine is 1 for 0
  // and for a full turn alike, so either way of writing the angle passes.
  EXPECT_NEAR(1.0, std::cos(preview->getBlkRef(0)->rotation()), 1e-9);
  line->close();
  delete preview;
}

// A closed curve has no ends, so four devices have four gaps of 90 degrees. Reckoned as on an open
// curve, with one gap less than devices, the first and the last would fall on the same point.
TEST_F(PreviewTest, EvenSpacingOnAClosedCurveSharesTheWholeLoop) {
  const AcDbObjectId circleId = AddToSpace(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 50));
  AcDbCurve* circle = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(circle, circleId, AcDb::kForRead));
  CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(0, 0, 0));
  preview->m_nBlkNum = 4;
  preview->m_bVertical = 1;  // on the curve itself
  ASSERT_EQ(1, preview->calEvenOnCurve(circle, AcGePoint3d(60, 0, 0)));
  preview->refreshBlkRefs();
  EXPECT_EQ("(50.00,0.00) (0.00,50.00) (-50.00,0.00) (0.00,-50.00)", Placement(*preview));
  circle->close();
  delete preview;
}

// Writes what it is given and reads it back in order, as a drawing file would.
class ByteFiler : public AcDbDwgFiler {
 public:
  AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
  Acad::ErrorStatus readBytes(void* buffer, Adesk::UIntPtr length) override {
    // A read past the end takes nothing and leaves the buffer and the position as they were. The
    // status is set on the filer as well as returned, because a reader may look at the filer's
    // status only after several reads.
    if (next + length > bytes.size()) return setStatus(Acad::eEndOfFile);
    std::memcpy(buffer, bytes.data() + next, length);
    next += length;
    return Acad::eOk;
  }
  Acad::ErrorStatus writeBytes(const void* buffer, Adesk::UIntPtr length) override {
    const auto* from = static_cast<const unsigned char*>(buffer);
    bytes.insert(bytes.end(), from, from + length);
    return Acad::eOk;
  }
  std::vector<unsigned char> bytes;
  size_t next = 0;

 private:
  Acad::ErrorStatus setStatus(Acad::ErrorStatus es) {
    setFilerStatus(es);
    return es;
  }
};

// The version is the last thing filed, so it is found in the final four bytes whatever the base
// class writes in front of it. Changing just these bytes gives a drawing of version 2 that is
// otherwise the same.
TEST_F(PreviewTest, FilesItsVersionOnlyAndALaterVersionMakesAProxy) {
  CTwValmoCusEntity written;
  ByteFiler filer;
  ASSERT_EQ(Acad::eOk, written.dwgOutFields(&filer));
  ASSERT_GE(filer.bytes.size(), 4u);
  Adesk::UInt32 version = 0;
  // Copied bytewise, as the value need not be aligned within the buffer.
  std::memcpy(&version, filer.bytes.data() + filer.bytes.size() - 4, 4);
  EXPECT_EQ(1u, version);
  CTwValmoCusEntity read;
  EXPECT_EQ(Acad::eOk, read.dwgInFields(&filer));
  version = 2;
  std::memcpy(filer.bytes.data() + filer.bytes.size() - 4, &version, 4);
  // The first read left the position at the end; without this the second would fail for lack of
  // data and never see the version.
  filer.next = 0;
  EXPECT_EQ(Acad::eMakeMeProxy, read.dwgInFields(&filer));
}

// Drags a rectangle's preview as the rectangle jig does; the last sample takes a picture.
class RectJig : public AcEdJig {
 public:
  // The jig only borrows the preview; the test deletes it after the drag.
  explicit RectJig(CTwValmoCusEntity* preview) : preview_(preview) {}
  DragStatus sampler() override {
    // Three samples are queued before the typed point, so the fourth call comes when the third
    // sample's layout is on the screen. The pixels are taken before the next point is asked for,
    // while the drag still shows the preview.
    if (++samples_ == 4) {
      PfCapturePixels(acedGetAcadDwgView()->GetSafeHwnd(), pixels, width, height);
      if (!picture.empty()) PfSaveWindowPng(acedGetAcadDwgView()->GetSafeHwnd(), picture.c_str());
    }
    AcGePoint3d point;
    const DragStatus status = acquirePoint(point);
    // An unmoved cursor is reported as no change, which spares an update and a redraw with the
    // same layout.
    if (status == kNormal && point == cursor_) return kNoChange;
    if (status == kNormal) cursor_ = point;
    return status;
  }
  // The same three steps as in the rectangle tests, in the same order; without the last one the
  // references would stay at the previous cursor.
  Adesk::Boolean update() override {
    preview_->calRectLayout(cursor_);
    preview_->calRectPositions();
    preview_->refreshBlkRefs();
    return Adesk::kTrue;
  }
  AcDbEntity* entity() const override { return preview_; }
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  std::string picture;

 private:
  CTwValmoCusEntity* preview_;
  AcGePoint3d cursor_;
  int samples_ = 0;
};

TEST_F(PreviewTest, ADraggedPreviewShowsOverTheDrawing) {
  TempDir dir;
  jxbz.m_nRowNum = 3;
  jxbz.m_nColNum = 4;
  jxbz.m_dRowAngle = 15;
  CTwValmoCusEntity* preview = NewPreview(AcGePoint3d(-300, -200, 0));
  RectJig jig(preview);
  const char* look = std::getenv("VALMO_LOOK_DIR");  // to look at the picture
  // Without the environment variable the picture goes to the temporary directory, so a normal run
  // leaves none behind.
  jig.picture = look != nullptr ? std::string(look) + "/preview-drag.png" : dir.HostFile("preview-drag.png");
  PfViewSet(AcGePoint3d(0, 0, 0), 600.0);
  // The division is in integers: the samples are (100, 66), (200, 133) and (300, 200). The typed
  // point is the same as the last sample, so the final layout is the one in the picture.
  for (int x : {100, 200, 300}) PfEditorPushSample(AcGePoint3d(x, x * 2 / 3, 0));
  PfEditorPushInput("300,200");
  ASSERT_EQ(AcEdJig::kNormal, jig.drag());
  ASSERT_EQ(800, jig.width);
  // Twelve green symbols and the white outline over the black drawing.
  int green = 0, white = 0;
  // Only pure green and pure white are counted; a blended pixel counts for neither.
  for (COLORREF c : jig.pixels) green += c == RGB(0, 255, 0), white += c == RGB(255, 255, 255);
  // Lower bounds and not exact counts: 720 green pixels, an average of 60 for each of the 3 x 4
  // symbols, and enough white for an outline.
  EXPECT_GT(green, 12 * 60);
  EXPECT_GT(white, 400);
  AcArray<AcGePoint3d> pts;
  preview->getPlacementPositions(pts);
  EXPECT_EQ(12, pts.length());
  delete preview;
}

}  // namespace
