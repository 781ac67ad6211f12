// The map flashes: rates, marks standing on one entity, groups, outline polylines through points, blinking with
// the timer, and what stopping gives back (and reports).
#include <gtest/gtest.h>

#include <string>

#include <acedads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <pfselection.h>

#include "DrawingTest.h"
#include "FlashMaps.h"
#include "RadianceManager.h"

namespace {

class FlashMaps : public DrawingTest {
 protected:
  void TearDown() override {
    StopAllFlashes();
    DrawingTest::TearDown();
  }
  AcDbObjectId Add(AcDbEntity* entity) {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    entity->close();
    return id;
  }
  AcDbObjectId Tapered() {
    auto* pline = new AcDbPolyline;
    pline->addVertexAt(0, AcGePoint2d(0, 0), 0, 1, 2);
    pline->addVertexAt(1, AcGePoint2d(10, 0), 0, 3, 4);
    pline->addVertexAt(2, AcGePoint2d(10, 10), 0, 0, 0);
    AcCmColor colour;
    colour.setRGB(1, 2, 3);
    pline->setColor(colour);
    return Add(pline);
  }
  static std::string Look(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbPolyline> pline(id, AcDb::kForRead);
    std::string text = std::to_string(pline->color().color()) + ":";
    for (unsigned int i = 0; i + 1 < pline->numVerts(); ++i) {
      double a = 0, b = 0;
      pline->getWidthsAt(i, a, b);
      text += " " + std::to_string(int(a * 10)) + "-" + std::to_string(int(b * 10));
    }
    return text;
  }
  static void Name(const AcDbObjectId& id, ads_name name) { acdbGetAdsName(name, id); }
};

TEST_F(FlashMaps, RateIsKeptWithinItsBounds) {
  const struct {
    double rate;
    int ok;
  } cases[] = {{0.1, 1}, {10, 1}, {0.09, 0}, {10.5, 0}, {3.0, 1}};
  for (const auto& c : cases) {
    const double before = GetFlashRate();
    EXPECT_EQ(c.ok, SetFlashRate(c.rate)) << c.rate;
    EXPECT_EQ(c.ok ? c.rate : before, GetFlashRate());
  }
}

TEST_F(FlashMaps, TwoMarksOnOneEntityTheLastEndGivesItsOwnLookBack) {
  const AcDbObjectId pline = Tapered();
  const std::string own = Look(pline);
  ads_name name;
  Name(pline, name);
  const int first = FlashEntityMap(name, 1, nullptr, 0.5, 0);
  const int second = FlashEntityMap(name, 2, nullptr, 0.5, 0);
  EXPECT_EQ(2, GetFlashRefCount(name));
  EXPECT_EQ(1, IsFlashId(first));
  EXPECT_EQ(1, StopFlash(first));
  EXPECT_NE(own, Look(pline)) << "the second mark stands";
  EXPECT_EQ(1, StopFlash(second));
  EXPECT_EQ(own, Look(pline)) << "its true colour and each segment's widths";
  EXPECT_EQ(0, GetFlashRefCount(name));
  EXPECT_EQ(0, IsFlashId(first));
  // Nothing flashes under an identifier never given, nor under one already stopped.
  EXPECT_EQ(0, StopFlash(12345));
  EXPECT_EQ(0, StopFlash(second));
}

TEST_F(FlashMaps, MarksBlinkWithTheTimerAndStoppingShowsThemAgain) {
  const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
  ads_name name;
  Name(line, name);
  const int id = FlashEntitiesDefault(name, 0, 0);
  bool hidden = false, shown = false;
  for (int i = 0; i < 3; ++i) {
    RadianceTimerProc(nullptr, WM_TIMER, 0, ::GetTickCount());
    (pfIsUndrawn(line) ? hidden : shown) = true;
  }
  EXPECT_TRUE(hidden && shown);
  if (!pfIsUndrawn(line)) RadianceTimerProc(nullptr, WM_TIMER, 0, ::GetTickCount());
  ASSERT_TRUE(pfIsUndrawn(line));
  EXPECT_EQ(1, StopFlash(id));
  EXPECT_FALSE(pfIsUndrawn(line));
}

TEST_F(FlashMaps, GroupsEndTogether) {
  ads_name set;
  ASSERT_EQ(RTNORM, acedSSAdd(nullptr, nullptr, set));
  AcDbObjectId ids[2];
  for (int i = 0; i < 2; ++i) {
    ids[i] = Add(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5, 0)));
    ads_name member;
    Name(ids[i], member);
    acedSSAdd(member, set, set);
  }
  const int group = FlashEntitiesMap(set, 1, 4, nullptr, 0, 0);
  EXPECT_EQ(1, IsFlashId(group));
  CUIntArray* members = nullptr;
  ASSERT_TRUE(g_flashGroups.Lookup(group, members));
  EXPECT_EQ(2, members->GetSize());
  for (const AcDbObjectId& id : ids) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    EXPECT_EQ(4, entity->colorIndex()) << "the same colour for every member";
  }
  EXPECT_EQ(1, StopFlash(group));
  EXPECT_EQ(0, IsFlashId(group));
  EXPECT_EQ(0, g_flashRecords.GetCount());
  acedSSFree(set);
}

TEST_F(FlashMaps, OutlinesThroughPointsAreDrawnAndErased) {
  AcGePoint3dArray square;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)}) square.append(p);
  const int open = FlashPoints(square, 300, nullptr, -2.0, 0);
  LONG_PTR outline = 0;
  ASSERT_TRUE(g_flashOutlines.Lookup(open, outline));
  AcDbObjectId outlineId;
  outlineId.setFromOldId(Adesk::IntDbId(outline));
  {
    AcDbObjectPointer<AcDbPolyline> pline(outlineId, AcDb::kForRead);
    ASSERT_EQ(Acad::eOk, pline.openStatus());
    EXPECT_EQ(43, pline->colorIndex()) << "300 modulo 257";
    EXPECT_EQ(4u, pline->numVerts()) << "closed back to the first point";
    double width = -1;
    pline->getWidthsAt(0, width, width);
    EXPECT_EQ(0.0, width) << "a negative width counts as none";
  }
  square.append(AcGePoint3d(0.005, 0, 0));
  const int closed = FlashPointsDefault(square, 0);
  ASSERT_TRUE(g_flashOutlines.Lookup(closed, outline));
  AcDbObjectId closedId;
  closedId.setFromOldId(Adesk::IntDbId(outline));
  {
    AcDbObjectPointer<AcDbPolyline> pline(closedId, AcDb::kForRead);
    EXPECT_EQ(4u, pline->numVerts()) << "the last point lies within 0.01 of the first";
  }
  EXPECT_EQ(1, StopFlash(open));
  EXPECT_TRUE(outlineId.isErased());
  ads_name name;
  Name(outlineId, name);
  EXPECT_EQ(0, GetFlashRefCount(name)) << "the outline's mark is released";
  StopAllFlashes();
  EXPECT_TRUE(closedId.isErased());
  EXPECT_EQ(0, g_flashRecords.GetCount() + g_flashOutlines.GetCount() + g_flashRefCounts.GetCount() +
                   g_flashGroups.GetCount());
}

}  // namespace
