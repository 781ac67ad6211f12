// Entity flashing: the look a flash gives and the entity's own look given back (colour kind, linetype, widths
// segment by segment), blinking between ticks without changing the drawing, and the view a flash zooms to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <acedads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <pfhostview.h>
#include <pfselection.h>

#include "DrawingTest.h"
#include "RadianceManager.h"

namespace {

// Each test flashes entities in a fresh drawing through the global g_radianceManager and reads the
// result back from the entities themselves. Time is not waited for: Tick calls the timer procedure
// with a time of the test's choosing, so a flash of 400 ms is over after Tick(500). The helpers
// open an entity only as long as they need it, because the manager has to open the same entity to
// change it.
class Radiance : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    AddLinetype("DASHED");
  }
  void TearDown() override {
    // The manager outlives the test, so its flashes are ended while the entities they refer to
    // still exist, before the base class takes down the drawing.
    g_radianceManager.stopAll();
    DrawingTest::TearDown();
  }
  AcDbObjectId Add(AcDbEntity* entity) {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    // Once appended, the entity belongs to the database and is closed, not deleted. Left open for
    // write, it could not be opened again by the flash.
    entity->close();
    return id;
  }
  void AddLinetype(const char* name) {
    AcDbLinetypeTablePointer table(db, AcDb::kForWrite);
    auto* record = new AcDbLinetypeTableRecord;
    record->setName(name);
    table->add(record);
    record->close();
  }
  // A polyline of two segments with widths 1-2 and 3-4.
  AcDbObjectId TaperedPolyline() {
    auto* pline = new AcDbPolyline;
    pline->addVertexAt(0, AcGePoint2d(0, 0), 0, 1, 2);
    pline->addVertexAt(1, AcGePoint2d(10, 0), 0, 3, 4);
    // The last vertex of an open polyline starts no segment, so its widths of 0 play no part.
    pline->addVertexAt(2, AcGePoint2d(10, 10), 0, 0, 0);
    return Add(pline);
  }
  static std::string Widths(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbPolyline> pline(id, AcDb::kForRead);
    std::string text;
    // Three vertices make two segments, hence the stop one short of the end. Widths are written in
    // whole tenths: 0.5 becomes "5" and the pair 1 and 2 becomes "10-20".
    for (unsigned int i = 0; i + 1 < pline->numVerts(); ++i) {
      double a = 0, b = 0;
      pline->getWidthsAt(i, a, b);
      text += std::to_string(int(a * 10)) + "-" + std::to_string(int(b * 10)) + " ";
    }
    return text;
  }
  static AcCmColor Color(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    return entity->color();
  }
  static std::string Linetype(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    char* name = entity->linetype();
    // linetype() hands over a string the caller must free, so it is copied first.
    std::string text = name ? name : "";
    acutDelString(name);
    return text;
  }
  // A colour of -1, a null linetype and a width of 0 each leave that part of the entity's look
  // alone, so a test can change one thing at a time.
  static int Flash(const AcDbObjectId& id, int color, const char* linetype, double width, int ms) {
    ads_name name;
    acdbGetAdsName(name, id);
    return g_radianceManager.flashEntity(name, color, linetype, width, ms);
  }
  // One tick of the timer at the given time after now.
  static void Tick(DWORD after = 0) { RadianceTimerProc(nullptr, WM_TIMER, 0, ::GetTickCount() + after); }
};

TEST_F(Radiance, EachColourKindComesBackAsItWas) {
  AcCmColor trueColour, byLayer, index;
  trueColour.setRGB(10, 200, 30);
  byLayer.setByLayer();
  index.setColorIndex(5);
  std::vector<AcDbObjectId> ids;
  // The three kinds are stored differently in a colour, so giving back a bare index would lose the
  // RGB value of the first.
  for (const AcCmColor& colour : {trueColour, byLayer, index}) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    line->setColor(colour);
    ids.push_back(Add(line));
  }
  for (const AcDbObjectId& id : ids) {
    EXPECT_GT(Flash(id, 1, nullptr, 0, 400), 0);
    EXPECT_EQ(1, Color(id).colorIndex());
  }
  Tick(500);  // the time is up
  EXPECT_EQ(0, g_radianceManager.records.GetSize());
  EXPECT_EQ(trueColour, Color(ids[0]));
  EXPECT_EQ(byLayer, Color(ids[1]));
  EXPECT_EQ(index, Color(ids[2]));
}

TEST_F(Radiance, PolylineWidthsComeBackSegmentBySegment) {
  const AcDbObjectId pline = TaperedPolyline();
  Flash(pline, -1, nullptr, 0.5, 400);
  EXPECT_EQ("5-5 5-5 ", Widths(pline));
  g_radianceManager.stopAll();
  EXPECT_EQ("10-20 30-40 ", Widths(pline));
  // A width of 0 is no width: the polyline keeps its own.
  Flash(pline, -1, nullptr, 0.0, 400);
  EXPECT_EQ("10-20 30-40 ", Widths(pline));
}

TEST_F(Radiance, LinetypeIsAppliedAndGivenBackAndAnOverlongNameIsRefused) {
  const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  const std::string own = Linetype(line);
  Flash(line, -1, "DASHED", 0, 400);
  EXPECT_EQ("DASHED", Linetype(line));
  g_radianceManager.stopAll();
  EXPECT_EQ(own, Linetype(line));
  // The flash itself still goes ahead and gets its record; only the linetype is dropped, which
  // leaves flashLinetype empty and the line with its own.
  const std::string overlong(600, 'L');
  EXPECT_GT(Flash(line, -1, overlong.c_str(), 0, 400), 0);
  EXPECT_EQ(own, Linetype(line));
  ASSERT_EQ(1, g_radianceManager.records.GetSize());
  EXPECT_STREQ("", g_radianceManager.records[0].flashLinetype);
}

TEST_F(Radiance, SelectionMembersTakeColoursFromTheLastAndNoColourStaysNoColour) {
  std::vector<AcDbObjectId> ids;
  ads_name set;
  // Adding null to null makes an empty set, which the loop then fills in place. It has to be freed
  // at the end of the test.
  ASSERT_EQ(RTNORM, acedSSAdd(nullptr, nullptr, set));
  for (int i = 0; i < 3; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    line->setColorIndex(7);
    ids.push_back(Add(line));
    ads_name member;
    acdbGetAdsName(member, ids.back());
    acedSSAdd(member, set, set);
  }
  EXPECT_EQ(0, g_radianceManager.flashEntities(set, 1, 1, nullptr, 0, 400));
  // The starting colour 1 rises by one per member, giving 1, 2 and 3 in the order the lines were
  // added, although the records are kept in the opposite order.
  EXPECT_EQ(1, Color(ids[0]).colorIndex());
  EXPECT_EQ(2, Color(ids[1]).colorIndex());
  EXPECT_EQ(3, Color(ids[2]).colorIndex());
  EXPECT_EQ(ids[2], [&] {
    AcDbObjectId first;
    acdbGetObjectId(first, g_radianceManager.records[0].entName);
    return first;
  }()) << "the last member first";
  g_radianceManager.stopAll();
  // With -1 there is nothing to count up from: were it raised per member, the second and third
  // lines would get 0 and 1 instead of keeping 7.
  g_radianceManager.flashEntities(set, 1, -1, nullptr, 0, 400);
  for (const AcDbObjectId& id : ids) EXPECT_EQ(7, Color(id).colorIndex());
  acedSSFree(set);
}

TEST_F(Radiance, TicksBlinkTheEntityAndTheTimeUpRestoresIt) {
  const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  const AcCmColor own = Color(line);
  const int id = Flash(line, 1, nullptr, 0, 0);
  EXPECT_GT(id, 0);
  EXPECT_EQ(3000u, g_radianceManager.records[0].duration) << "no time means three seconds";
  // Flashed again: the count rises, the first request's colour is kept.
  EXPECT_EQ(id + 1, Flash(line, 2, nullptr, 0, 400));
  EXPECT_EQ(2, g_radianceManager.records[0].refCount);
  EXPECT_EQ(1, Color(line).colorIndex());
  bool hidden = false, shown = false;
  // These ticks carry the present time, well within the 400 ms, so they only toggle the entity.
  // Which state comes first is left open; both must turn up within four ticks.
  for (int i = 0; i < 4; ++i) {
    Tick();
    (pfIsUndrawn(line) ? hidden : shown) = true;
  }
  EXPECT_TRUE(hidden && shown) << "the entity blinks";
  // The first request's 3000 ms would still be running at 500, so this also shows that the second
  // request's 400 ms took its place. One expiry ends the flash although the count was 2.
  Tick(500);
  EXPECT_EQ(0, g_radianceManager.records.GetSize());
  EXPECT_FALSE(pfIsUndrawn(line));
  EXPECT_EQ(own, Color(line)) << "its own colour";
}

TEST_F(Radiance, ZoomMarginsFollowTheExtents) {
  // The upper margin is taken from the extents already widened below: for 30 by 30, the range from
  // -6 to 30 is 36 high, so the top is 37.2. The total of 43.2 times 1.5 gives a view height of
  // 64.8. For height 60 it is 66.15 times 1.5, or 99.225.
  const struct {
    double width, height, viewHeight;
  } cases[] = {
      {30, 30, (37.2 + 6) * 1.5},   // margin 0.2: from -6 to 30 + 0.2 * 36
      {30, 60, (63.15 + 3) * 1.5},  // margin 0.05: from -3 to 60 + 0.05 * 63
  };
  for (const auto& c : cases) {
    auto* pline = new AcDbPolyline;
    pline->addVertexAt(0, AcGePoint2d(0, 0));
    pline->addVertexAt(1, AcGePoint2d(c.width, c.height));
    ads_name name;
    acdbGetAdsName(name, Add(pline));
    EXPECT_GT(RadianceEnts(name, 0, -1, nullptr, 0, 400), 0);
    EXPECT_NEAR(c.viewHeight, PfViewHeight(), 1e-9);
  }
  StopAllEntsRadiance();
  EXPECT_EQ(0, g_radianceManager.records.GetSize());
}

TEST_F(Radiance, ShowingAPointZoomsToTwentyUnits) {
  const AcDbObjectId point = AddPoint(0.0);
  AcDbObjectIdArray ids;
  ids.append(point);
  ShowEntityIds(ids);
  // A point has no size from which a view height could be worked out, so a fixed height is used.
  EXPECT_NEAR(20.0, PfViewHeight(), 1e-9);
  ASSERT_EQ(1, g_radianceManager.records.GetSize());
  EXPECT_EQ(500u, g_radianceManager.records[0].duration);
}

}  // namespace
