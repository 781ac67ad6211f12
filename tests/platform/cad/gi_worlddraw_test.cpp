// Entities drawn through worldDraw: each built-in kind draws what the view paints for it, in a drawing or not; a
// drag shows its jig's entity over the view until it ends, without painting the drawing at each sample; after a
// drag, acedGetInput gives what ended it; a failed acedEntSel leaves its reason in ERRNO.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GiRecorder.h"
#include "HostCommands.h"
#include "TempDir.h"
#include "accmd.h"
#include "aced.h"
#include "afxwin.h"
#include "db_fixture.h"
#include "dbelipse.h"
#include "dbhatch.h"
#include "dbjig.h"
#include "dbpl.h"
#include "dbspline.h"
#include "pfcapture.h"
#include "pfcommandline.h"
#include "pfeditoraccess.h"
#include "pfhostview.h"
#include "rxregsvc.h"

// Counts how often model space draws it.
class CountedEntity : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(CountedEntity);
  // Shared by all instances. The drag test sets it to zero after its first capture, so that the
  // initial painting is not counted.
  static int drawn;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override {
    // A fixed box round the origin, well inside the view that the fixture sets.
    extents.set(AcGePoint3d(-1, -1, 0), AcGePoint3d(1, 1, 0));
    return Acad::eOk;
  }
  Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override {
    ++drawn;
    return AcDbEntity::worldDraw(mode);
  }
};
int CountedEntity::drawn = 0;
ACRX_DXF_DEFINE_MEMBERS(CountedEntity, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, COUNTEDENTITY, test)

namespace {

// What colour indices 1 and 3 look like on screen. Pixels are compared exactly, so a blended shade
// would not count as either.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Pixels are stored row by row from the top, so (x, y) is at y * width + x. Outside the picture
// at() gives 0, which is neither red nor green, so callers can probe past the edge without
// checking.
struct Picture {
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  COLORREF at(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels[size_t(y) * width + x];
  }
  int count(COLORREF colour) const { return int(std::count(pixels.begin(), pixels.end(), colour)); }
};

// 10 pixels to the unit, (0, 0) at the middle of the 800 x 600 view, y up.
POINT pixelOf(const AcGePoint3d& p) {
  // For example, (3, 4) becomes pixel (430, 260).
  return POINT{LONG(std::lround(400 + 10 * p.x)), LONG(std::lround(300 - 10 * p.y))};
}

class WorldDraw : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // A view 60 units high on 600 pixels gives the 10 pixels to the unit that pixelOf and
    // expectPaintedAsRecorded assume. Changing the height or the centre means changing them as
    // well.
    PfViewSet(AcGePoint3d(0, 0, 0), 60.0);
  }

  // Brings the display up to date before reading the pixels. The jig and the drag callback below
  // call PfCapturePixels directly instead, so that they see the view as the drag left it.
  Picture capture() {
    acedUpdateDisplay();
    Picture picture;
    EXPECT_TRUE(PfCapturePixels(acedGetAcadDwgView()->GetSafeHwnd(), picture.pixels, picture.width, picture.height));
    return picture;
  }

  static AcCmColor colour(Adesk::UInt16 index) {
    AcCmColor c;
    c.setColorIndex(index);
    return c;
  }
};

// Searches a square of 2 * reach + 1 pixels a side, so that a line rasterised one pixel off its
// computed place is still found.
bool litNear(const Picture& picture, const POINT& p, COLORREF colour, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (picture.at(p.x + dx, p.y + dy) == colour) return true;
  return false;
}

// Even-odd over all the loops, in the XY plane.
bool inside(const std::vector<std::vector<AcGePoint3d>>& loops, const AcGePoint3d& p) {
  // Each edge crossed to the right of p flips the result. In the hatch with half sizes 15 and 6,
  // the ray from (10, 0) crosses one edge and is inside; the ray from (0, 0) crosses two and is in
  // the hole.
  bool in = false;
  // j trails i, starting at the last point, so the edge that closes the polygon is included. For
  // an empty polygon j wraps round, but the body does not run.
  for (const std::vector<AcGePoint3d>& polygon : loops)
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
      const AcGePoint3d &a = polygon[i], &b = polygon[j];
      // The first test is true only when the ends lie on different sides of the ray. That skips
      // horizontal edges, which would divide by zero, and counts a corner shared by a rising pair
      // of edges once.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
  return in;
}

// A named entity and how to make it. The block id serves the block reference; the other makers
// ignore it. Each call returns a new entity, which the test then adds to the drawing.
struct Kind {
  const char* name;
  std::function<AcDbEntity*(const AcDbObjectId& block)> make;
};

// Every red pixel lies on what the recorder saw drawn, and what it saw is painted.
void expectPaintedAsRecorded(const Picture& picture, const std::vector<GiPrimitive>& drawn, const char* name) {
  // Two sets for the two directions of the check: expected lists pixels that must be red, near
  // marks pixels that may be red. near is indexed by row first and has the size of the 800 x 600
  // view.
  std::vector<POINT> expected;
  std::vector<std::vector<bool>> near(600, std::vector<bool>(800, false));
  for (const GiPrimitive& p : drawn) {
    if (p.kind == GiPrimitive::kText) {  // a text's glyphs: within its box
      // For two characters and a radius of 5 the box reaches 5 * 0.8 * 2 * 1.3 = 10.4 units to the
      // right, and from 2 below to 6.5 above. Steps of 0.05 are half a pixel, so no pixel is
      // skipped. The box follows the X axis, so it fits unrotated text.
      for (double x = 0; x <= p.radius * 0.8 * p.text.size() * 1.3; x += 0.05)
        for (double y = -0.4 * p.radius; y <= 1.3 * p.radius; y += 0.05) {
          const POINT q = pixelOf(p.centre + AcGeVector3d(x, y, 0));
          if (q.x >= 0 && q.y >= 0 && q.x < 800 && q.y < 600) near[q.y][q.x] = true;
        }
      // Nothing goes into expected for a text, since the exact shape of its glyphs is not known
      // here.
      continue;
    }
    if (p.kind == GiPrimitive::kShell && p.filled) {  // a filled area: all of it, and its middle painted
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
          // The reverse of pixelOf: pixel (430, 260) is the point (3, 4).
          const bool in = inside(p.loops, AcGePoint3d((x - 400) / 10.0, (300 - y) / 10.0, 0));
          near[y][x] = near[y][x] || in;
          // One pixel in 49 is enough to show that the area is filled, and keeps the list short. A
          // filled shell then goes on to the sampling below, so its outline is checked as well.
          if (in && x % 7 == 0 && y % 7 == 0) expected.push_back(POINT{x, y});
        }
    }
    for (const AcGePoint3d& s : p.samples(0.05)) {
      const POINT q = pixelOf(s);
      // Added without a range check: a sample well outside the view finds no red and counts as
      // missing. Entities given to this function therefore have to fit in the view.
      expected.push_back(q);
      // Two pixels of slack each way leave room for line width and rounding. Here the bounds are
      // checked, because near is indexed directly.
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (q.x + dx >= 0 && q.y + dy >= 0 && q.x + dx < 800 && q.y + dy < 600) near[q.y + dy][q.x + dx] = true;
    }
  }
  int missing = 0, stray = 0;
  for (const POINT& q : expected) missing += !litNear(picture, q, kRed, 1);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (picture.at(x, y) == kRed && !near[y][x]) ++stray;
  // For a text expected is empty, so without this check a text that was not painted at all would
  // pass.
  EXPECT_GT(picture.count(kRed), 0) << name;
  EXPECT_EQ(0, missing) << name << ": drawn but not painted";
  EXPECT_EQ(0, stray) << name << ": painted but not drawn";
}

TEST_F(WorldDraw, EachBuiltInKindDrawsWhatTheViewPaints) {
  // A block: a circle and a line by block, and a green line of its own.
  auto* byBlock = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0));
  // Index 0 means by block: the part takes the colour of the reference that shows it.
  byBlock->setColorIndex(0);
  auto* ring = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0);
  ring->setColorIndex(0);
  const AcDbObjectId block = addBlock("RING", {ring, byBlock});
  const std::vector<Kind> kinds = {
      {"line", [](const AcDbObjectId&) { return new AcDbLine(AcGePoint3d(-10, -5, 0), AcGePoint3d(10, 5, 0)); }},
      {"circle", [](const AcDbObjectId&) { return new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 8); }},
      {"arc", [](const AcDbObjectId&) { return new AcDbArc(AcGePoint3d(0, 0, 0), 10, 0.5, 2.5); }},
      {"bulged polyline",
       [](const AcDbObjectId&) {
         auto* pline = new AcDbPolyline;
         // Each bulge belongs to the segment that starts at its vertex and is the tangent of a
         // quarter of the arc's angle. 1.0 is a half circle, and -0.5 an arc of about 106 degrees
         // turning the other way.
         pline->addVertexAt(0, AcGePoint2d(-15, -10), 1.0);
         pline->addVertexAt(1, AcGePoint2d(0, -10), -0.5);
         pline->addVertexAt(2, AcGePoint2d(10, 0));
         return pline;
       }},
      {"ellipse",
       [](const AcDbObjectId&) {
         return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(12, 4, 0), 0.4);
       }},
      {"text", [](const AcDbObjectId&) { return new AcDbText(AcGePoint3d(-10, 0, 0), "AB", AcDbObjectId::kNull, 5); }},
      {"solid",
       [](const AcDbObjectId&) {
         // The corners go in zigzag order, the third above the first and the fourth above the
         // second. Listed round the square they would give a bow tie.
         return new AcDbSolid(AcGePoint3d(-5, -5, 0), AcGePoint3d(5, -5, 0), AcGePoint3d(-5, 5, 0),
                              AcGePoint3d(5, 5, 0));
       }},
      {"solid hatch with a hole",
       [](const AcDbObjectId&) {
         auto* hatch = new AcDbHatch;
         // Two nested squares: the inner one, 12 units wide, becomes the hole. The empty bulge
         // array makes the edges straight.
         for (double half : {15.0, 6.0}) {
           AcGePoint2dArray corners;
           for (const AcGePoint2d& p : {AcGePoint2d(-half, -half), AcGePoint2d(half, -half), AcGePoint2d(half, half),
                                        AcGePoint2d(-half, half)})
             corners.append(p);
           hatch->appendLoop(AcDbHatch::kPolyline, corners, AcGeDoubleArray());
         }
         return hatch;
       }},
      {"spline",
       [](const AcDbObjectId&) {
         AcGePoint3dArray points;
         for (const AcGePoint3d& p :
              {AcGePoint3d(-20, -10, 0), AcGePoint3d(-10, 25, 0), AcGePoint3d(10, -25, 0), AcGePoint3d(20, 10, 0)})
           points.append(p);
         AcGeDoubleArray knots;
         // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. With each end repeated four
         // times the curve is a single span that starts and ends at the outer control points.
         for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
         return new AcDbSpline(3, false, false, false, points, knots, AcGeDoubleArray());
       }},
      {"point", [](const AcDbObjectId&) { return new AcDbPoint(AcGePoint3d(3, 4, 0)); }},
      {"turned and scaled block reference",
       [](const AcDbObjectId& id) {
         auto* ref = new AcDbBlockReference(AcGePoint3d(5, -5, 0), id);
         ref->setScaleFactors(AcGeScale3d(2, 2, 1));
         ref->setRotation(0.5);
         return ref;
       }},
  };
  for (const Kind& kind : kinds) {
    AcDbEntity* outside = kind.make(block);
    // Red, because expectPaintedAsRecorded looks for nothing else. Parts by block inside the
    // reference turn red with it.
    outside->setColor(colour(1));
    GiRecorder before;
    // Recorded before add() puts the entity in the drawing, for comparison with the recording made
    // afterwards.
    EXPECT_TRUE(outside->worldDraw(&before)) << kind.name;
    const AcDbObjectId id = add(outside);
    AcDbEntity* inside = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(inside, id, AcDb::kForRead));
    GiRecorder recorder;
    inside->worldDraw(&recorder);
    // Closed here because the open for write further down would fail while a read is still open.
    inside->close();
    // An empty recording would leave the comparisons below with nothing to compare.
    ASSERT_FALSE(recorder.primitives.empty()) << kind.name;
    // In a drawing or not, the same graphics.
    ASSERT_EQ(before.primitives.size(), recorder.primitives.size()) << kind.name;
    for (size_t i = 0; i < recorder.primitives.size(); ++i) {
      const std::vector<AcGePoint3d> a = before.primitives[i].samples(0.5), b = recorder.primitives[i].samples(0.5);
      // Equal sizes must be certain before both lists are indexed with the same k.
      ASSERT_EQ(a.size(), b.size()) << kind.name;
      for (size_t k = 0; k < a.size(); ++k) EXPECT_TRUE(a[k].isEqualTo(b[k])) << kind.name;
    }
    expectPaintedAsRecorded(capture(), recorder.primitives, kind.name);
    AcDbEntity* gone = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(gone, id, AcDb::kForWrite));
    // Erased so that the next kind has the view to itself; its red pixels would otherwise count as
    // stray there.
    gone->erase();
    gone->close();
  }
}

TEST_F(WorldDraw, AReferenceDrawsItsBlockUnderItsTransformInItsColourWhereTheBlockSaysByBlock) {
  auto* own = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
  own->setColorIndex(3);
  auto* byBlock = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  byBlock->setColorIndex(0);
  const AcDbObjectId block = addBlock("CROSS", {own, byBlock});
  auto* ref = new AcDbBlockReference(AcGePoint3d(10, 20, 0), block);
  ref->setColorIndex(1);
  ref->setScaleFactors(AcGeScale3d(4, 4, 1));
  ref->setRotation(M_PI / 2);
  GiRecorder recorder;
  ref->worldDraw(&recorder);
  // The primitives come in the order in which the block's entities were added: own first, then
  // byBlock.
  ASSERT_EQ(2u, recorder.primitives.size());
  // The own line keeps green; the by-block line takes the traits the reference set (red), turned and scaled.
  EXPECT_EQ(3, recorder.primitives[0].colour);
  // The end (0, 1) is scaled to (0, 4), turned to (-4, 0) and moved to (6, 20). The by-block end
  // (1, 0) goes through (4, 0) and (0, 4) to (10, 24).
  EXPECT_TRUE(recorder.primitives[0].points[1].isEqualTo(AcGePoint3d(6, 20, 0)));
  // The recorder gets the index the line itself sets, 0 for by block. That it comes out red is
  // checked on the painted picture below.
  EXPECT_EQ(0, recorder.primitives[1].colour);
  EXPECT_TRUE(recorder.primitives[1].points[1].isEqualTo(AcGePoint3d(10, 24, 0)));
  // This reference was never added to a drawing, so the test has to delete it itself.
  delete ref;
  auto* shown = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
  shown->setColorIndex(1);
  shown->setScaleFactors(AcGeScale3d(10, 10, 1));
  add(shown);
  const Picture picture = capture();
  // Unturned and scaled by 10, the by-block line covers x from 400 to 500 in row 300, and the
  // green one runs up from row 300 to 200. Both probes hit the middle of a line.
  EXPECT_EQ(kRed, picture.at(450, 300)) << "by block: the reference's red";
  EXPECT_EQ(kGreen, picture.at(400, 250)) << "its own green";
}

// Drags a circle's centre; at each sample but the first it takes a picture of what the view shows then.
class PictureJig : public AcEdJig {
 public:
  // The circle never enters a drawing: the jig owns it, entity() merely lends it out, and the
  // destructor deletes it.
  PictureJig() : mCircle(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0)) { mCircle->setColorIndex(1); }
  ~PictureJig() override { delete mCircle; }
  DragStatus sampler() override {
    // Lets text that is neither a point nor a keyword end the drag as kOther, which the
    // acedGetInput test needs.
    setUserInputControls(UserInputControls(kAcceptOtherInputString));
    // The first call takes no picture, as no sample has placed the circle yet. Later pictures are
    // taken before the next point is acquired, so each shows the result of the previous sample.
    if (mSamples++ > 0) {
      pictures.emplace_back();
      Picture& p = pictures.back();
      PfCapturePixels(acedGetAcadDwgView()->GetSafeHwnd(), p.pixels, p.width, p.height);
    }
    AcGePoint3d point;
    const DragStatus status = acquirePoint(point);
    // mLast changes only on a normal point, so a keyword or a cancel leaves the circle's last
    // place intact.
    if (status == kNormal) mLast = point;
    return status;
  }
  Adesk::Boolean update() override {
    mCircle->setCenter(mLast);
    return Adesk::kTrue;
  }
  AcDbEntity* entity() const override { return mCircle; }
  std::vector<Picture> pictures;

 private:
  AcDbCircle* mCircle;
  AcGePoint3d mLast;
  int mSamples = 0;
};

TEST_F(WorldDraw, ADragShowsItsEntityOverTheViewUntilItEndsAndPaintsNoDrawingAtASample) {
  CountedEntity::rxInit();
  // The class has to be registered and built into the hierarchy before the first instance is
  // created.
  acrxBuildClassHierarchy();
  add(new CountedEntity);
  // Paints the new entity once before the counter is cleared, so that what is counted afterwards
  // comes from the drag.
  capture();
  CountedEntity::drawn = 0;
  PictureJig jig;
  jig.setDispPrompt("\nCentre: ");
  // The centres run from x = -10 to 9; the typed 5,5 then ends the drag. That makes 21 calls of
  // the sampler, and 20 pictures since the first call takes none.
  for (int i = 0; i < 20; ++i) PfEditorPushSample(AcGePoint3d(-10 + i, 0, 0));
  PfEditorPushInput("5,5");
  ASSERT_EQ(AcEdJig::kNormal, jig.drag());
  ASSERT_EQ(20u, jig.pictures.size());
  // Each picture shows the circle where the sample before it left it: a red ring around that centre.
  const Picture& third = jig.pictures[2];
  EXPECT_TRUE(litNear(third, pixelOf(AcGePoint3d(-8 + 5, 0, 0)), kRed, 1));
  EXPECT_TRUE(litNear(third, pixelOf(AcGePoint3d(-8, 5, 0)), kRed, 1));
  EXPECT_FALSE(litNear(third, pixelOf(AcGePoint3d(-8, 0, 0)), kRed, 2)) << "a ring, not a disc";
  // (0, 5) is the top of the circle at its starting place, so red here would mean the first
  // position was still showing.
  EXPECT_FALSE(litNear(third, pixelOf(AcGePoint3d(0, 5, 0)), kRed, 1)) << "nowhere else";
  EXPECT_EQ(20, CountedEntity::drawn) << "each picture paints the drawing once, the samples never";
  const Picture after = capture();
  EXPECT_EQ(0, after.count(kRed)) << "the drag's graphics go with it";
  deleteAcRxClass(CountedEntity::desc());
}

// Global because the drag callback is a plain function that receives just the point and the
// matrix. The test clears it before it starts.
std::vector<Picture> gDragGenPictures;

// Moves the dragged set to the cursor; at each sample it first takes a picture of what the view shows.
int MoveToCursorAndLook(ads_point pt, ads_matrix mt) {
  gDragGenPictures.emplace_back();
  Picture& p = gDragGenPictures.back();
  PfCapturePixels(acedGetAcadDwgView()->GetSafeHwnd(), p.pixels, p.width, p.height);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) mt[i][j] = i == j ? 1.0 : 0.0;
  // The fourth column holds the translation. It is the cursor point itself, not an offset from a
  // base point, so the circle's centre lands on the cursor only because it starts at the origin.
  for (int i = 0; i < 3; ++i) mt[i][3] = pt[i];
  return RTNORM;
}

TEST_F(WorldDraw, DragGenShowsTheSetWhereTheCallbackPutsItAndLeavesTheSet) {
  auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0);
  circle->setColorIndex(1);
  const AcDbObjectId id = add(circle);
  ads_name ent, ss;
  acdbGetAdsName(ent, id);
  // With no set given, acedSSAdd makes a new one holding the circle. It is released after the
  // drag.
  ASSERT_EQ(RTNORM, acedSSAdd(ent, nullptr, ss));
  capture();
  gDragGenPictures.clear();
  PfEditorPushSample(AcGePoint3d(20, 0, 0));
  PfEditorPushSample(AcGePoint3d(-15, 10, 0));
  PfEditorPushInput("1,1");
  ads_point picked;
  ASSERT_EQ(RTNORM, acedDragGen(ss, "\nTo: ", 0, MoveToCursorAndLook, picked));
  acedSSFree(ss);
  // One picture for each pushed sample; the typed 1,1 ends the drag without another call.
  ASSERT_EQ(2u, gDragGenPictures.size());
  // The second picture shows the copy where the first sample put it, beside the circle itself.
  const Picture& second = gDragGenPictures[1];
  EXPECT_TRUE(litNear(second, pixelOf(AcGePoint3d(25, 0, 0)), kRed, 1));
  EXPECT_TRUE(litNear(second, pixelOf(AcGePoint3d(20, 5, 0)), kRed, 1));
  EXPECT_TRUE(litNear(second, pixelOf(AcGePoint3d(5, 0, 0)), kRed, 1));
  // The top of the circle at the second sample. The picture is taken before the callback fills in
  // that sample's matrix, so nothing may show there yet.
  EXPECT_FALSE(litNear(second, pixelOf(AcGePoint3d(-15, 15, 0)), kRed, 1));
  const Picture after = capture();
  EXPECT_FALSE(litNear(after, pixelOf(AcGePoint3d(25, 0, 0)), kRed, 2)) << "the drag's graphics go with it";
  EXPECT_TRUE(litNear(after, pixelOf(AcGePoint3d(5, 0, 0)), kRed, 1));
  AcDbCircle* kept = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(kept, id, AcDb::kForRead));
  // acedDragGen just shows the moved copy and returns the point. The entity in the drawing keeps
  // its place.
  EXPECT_TRUE(kept->center().isEqualTo(AcGePoint3d(0, 0, 0)));
  kept->close();
}

// A command that drags a circle to where it is picked.
struct DragRun {
  // Starts as kCancel, so a command that never ran cannot pass for a drag that ended normally.
  AcEdJig::DragStatus status = AcEdJig::kCancel;
  int updates = 0;
};
// A command function takes no arguments and returns nothing, so it leaves its result here for the
// test.
DragRun gDragRun;

void dragCircle() {
  PictureJig jig;
  jig.setDispPrompt("\nCentre: ");
  gDragRun.status = jig.drag();
  // Read while the jig still exists; the jig and its circle go when the function returns.
  gDragRun.updates = PfEditorAccess::updates(jig);
}

TEST_F(WorldDraw, ATransparentPngoutTakesAPictureOfTheDragAndTheDragGoesOn) {
  ASSERT_EQ(Acad::eOk,
            acedRegCmds->addCommand("WORLDDRAWTEST", "DRAGCIRCLE", "DRAGCIRCLE", ACRX_CMD_MODAL, dragCircle));
  TempDir dir;
  const char* look = std::getenv("VALMO_LOOK_DIR");  // to look at the picture
  // With the variable set, the picture goes to that directory instead of the temporary one, and
  // the check below that the file exists is passed over.
  const std::string picture = look != nullptr ? std::string("Z:") + look + "/drag.png" : dir.WindowsFile("drag.png");
  PfCommandLineSetReader(nullptr);
  // The apostrophe makes PNGOUT transparent, so it runs inside the drag. Three points marked ~ and
  // the final 5,5 match the four updates expected below, which shows that the interruption loses
  // none.
  PfCommandLineType(("DRAGCIRCLE ~1,1 ~-10,0 'PNGOUT " + picture + " ~3,3 5,5\n").c_str());
  // Runs the typed input step by step until nothing is left, so the results are complete when they
  // are read.
  while (PfCommandLineStep()) {
  }
  const std::string said = PfEditorTakeCapture();
  EXPECT_EQ(AcEdJig::kNormal, gDragRun.status) << said;
  EXPECT_EQ(4, gDragRun.updates) << said;
  EXPECT_NE(std::string::npos, said.find("Resuming DRAGCIRCLE command.")) << said;
  EXPECT_TRUE(look != nullptr || dir.Exists("drag.png"));
  EXPECT_EQ(0, capture().count(kRed)) << "gone with the drag";
  // Takes the command out again so that it does not stay registered for other tests.
  acedRegCmds->removeGroup("WORLDDRAWTEST");
}

TEST_F(WorldDraw, AfterADragAcedGetInputGivesTheKeywordOrTheTextThatEndedIt) {
  PictureJig jig;
  jig.setKeywordList("Undo Close");
  // c is short for Close, the second keyword, hence kKW2. acedGetInput gives the keyword in full,
  // not the letter typed.
  PfEditorPushInput("c");
  EXPECT_EQ(AcEdJig::kKW2, jig.drag());
  char text[133] = "";
  ASSERT_EQ(RTNORM, acedGetInput(text));
  EXPECT_STREQ("Close", text);
  // Neither a point nor a keyword, so the jig reports kOther and the text comes back exactly as
  // typed.
  PfEditorPushInput("12abc");
  EXPECT_EQ(AcEdJig::kOther, jig.drag());
  ASSERT_EQ(RTNORM, acedGetInput(text));
  EXPECT_STREQ("12abc", text);
}

TEST_F(WorldDraw, AFailedEntSelLeavesItsReasonInErrno) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  struct Case {
    const char* reply;
    int status;
    short errnoValue;
  };
  // The order matters. An empty reply sets 52 and a pick 40 units away from the line sets 7; the
  // last pick hits, and its expected 7 is what the miss before it left behind.
  for (const Case& c : {Case{"", RTERROR, 52}, Case{"4,40", RTERROR, 7}, Case{"4,0", RTNORM, 7}}) {
    ads_name ent;
    ads_point pt;
    PfEditorPushInput(c.reply);
    EXPECT_EQ(c.status, acedEntSel("\nPick: ", ent, pt)) << c.reply;
    resbuf rb;
    ASSERT_EQ(RTNORM, acedGetVar("ERRNO", &rb));
    EXPECT_EQ(c.errnoValue, rb.resval.rint) << c.reply << " (a pick that hits leaves ERRNO as it was)";
  }
}

}  // namespace
