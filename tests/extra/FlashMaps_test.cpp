// The map flashes: rates, marks standing on one entity, groups, outline polylines through points, marks that keep
// their look until stopped, and what stopping gives back (and reports), also for entities erased meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <acdocman.h>

#include <acedads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <pfselection.h>

#include "DrawingTest.h"
#include "FlashMaps.h"
#include "RadianceManager.h"

namespace {

// The flash state lives in globals that outlive one test, so the fixture clears it after each
// test. Its helpers hand out ids of closed entities, which the functions under test are then free
// to open themselves.
class FlashMaps : public DrawingTest {
 protected:
  void TearDown() override {
    // Flashes end before the base class tears down, while the entities they mark can still be
    // given their looks back.
    StopAllFlashes();
    DrawingTest::TearDown();
  }
  // Appends the entity to model space, after which the database owns it. The caller keeps the id
  // and must not use its pointer again.
  AcDbObjectId Add(AcDbEntity* entity) {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    // An appended entity stays open for write until it is closed, and every later open by id would
    // fail.
    entity->close();
    return id;
  }
  // An open polyline of two segments with widths 1 to 2 and 3 to 4 and an RGB colour. Neither one
  // constant width nor a colour index could stand for this look, so restoring it takes the full
  // data.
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
  // Puts colour and widths, in tenths, into one comparable text: a Tapered() polyline gives its
  // colour value, then ": 10-20 30-40". The last vertex is left out because no segment of an open
  // polyline starts there. Writing i + 1 < numVerts() also avoids an unsigned wrap at zero
  // vertices.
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
    // Read anew in each pass, since a refused rate must leave the one set before it: after 10 is
    // taken, both 0.09 and 10.5 leave 10 standing.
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
  // The second mark is made while the entity already shows the first one's look. It must not take
  // that look for the entity's own, or the last stop would restore the wrong one.
  const int second = FlashEntityMap(name, 2, nullptr, 0.5, 0);
  EXPECT_EQ(2, GetFlashRefCount(name));
  EXPECT_EQ(1, IsFlashId(first));
  EXPECT_EQ(1, StopFlash(first));
  EXPECT_NE(own, Look(pline)) << "the second mark stands";
  EXPECT_EQ(1, StopFlash(second));
  EXPECT_EQ(own, Look(pline)) << "its true colour and each segment's widths";
  EXPECT_EQ(0, GetFlashRefCount(name));
  EXPECT_EQ(0, IsFlashId(first));
  // Nothing to stop under an identifier never given, nor under one already stopped: done, and nothing changes.
  EXPECT_EQ(1, StopFlash(12345));
  EXPECT_EQ(1, StopFlash(second));
  EXPECT_EQ(own, Look(pline));
}

TEST_F(FlashMaps, MarksKeepTheirLookShownUntilStopped) {
  auto* own = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
  own->setColorIndex(3);
  const AcDbObjectId line = Add(own);
  ads_name name;
  Name(line, name);
  const int id = FlashEntityMap(name, 1, nullptr, 0.0, 0);
  // Several ticks are needed, because a look that alternated could happen to be right at a single
  // one.
  for (int i = 0; i < 4; ++i) {
    // The timer procedure is called by hand with a time five seconds ahead, so the test neither
    // waits nor needs a message loop.
    RadianceTimerProc(nullptr, WM_TIMER, 0, ::GetTickCount() + 5000);
    EXPECT_FALSE(pfIsUndrawn(line)) << "tick " << i;
    // Closed again at the end of each pass. Left open for read, it would keep the next tick or
    // StopFlash from opening the line for write.
    AcDbObjectPointer<AcDbEntity> entity(line, AcDb::kForRead);
    EXPECT_EQ(1, entity->colorIndex()) << "tick " << i << ": still marked, its time notwithstanding";
  }
  EXPECT_EQ(1, IsFlashId(id));
  EXPECT_EQ(1, StopFlash(id));
  AcDbObjectPointer<AcDbEntity> entity(line, AcDb::kForRead);
  EXPECT_EQ(3, entity->colorIndex());
}

// An entity erased while it flashes, the flash ended by each way there is, then brought back: it has its own colour,
// and nothing of the flash is left.
TEST_F(FlashMaps, AnEntityErasedWhileItFlashesComesBackInItsOwnColour) {
  // The map field picks which function starts the flash, FlashEntityMap or RadianceEnts, and end
  // is the way it is finished. Both kinds have to cope with an entity that can no longer be opened
  // normally.
  const struct {
    const char* how;
    bool map;
    void (*end)(int id);
  } cases[] = {
      {"the manager's time is up", false,
       [](int) { RadianceTimerProc(nullptr, WM_TIMER, 0, ::GetTickCount() + 5000); }},
      {"the manager stops all", false, [](int) { StopAllEntsRadiance(); }},
      {"the mark is stopped", true, [](int id) { EXPECT_EQ(1, StopFlash(id)); }},
      {"every mark is stopped", true, [](int) { StopAllFlashes(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto* own = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
    own->setColorIndex(3);
    const AcDbObjectId line = Add(own);
    ads_name name;
    Name(line, name);
    const int id = c.map ? FlashEntityMap(name, 1, nullptr, 0.0, 400) : RadianceEnts(name, 0, 1, nullptr, 0.0, 400);
    ASSERT_GT(id, 0);
    {
      // The inner block closes the entity, so it is erased and free before the flash is ended.
      AcDbObjectPointer<AcDbEntity> entity(line, AcDb::kForWrite);
      ASSERT_EQ(Acad::eOk, entity->erase());
    }
    c.end(id);
    EXPECT_EQ(0, g_radianceManager.records.GetSize());
    // Counts are not negative, so a sum of zero means that both maps are empty.
    EXPECT_EQ(0, g_flashRecords.GetCount() + g_flashRefCounts.GetCount());
    // The last argument allows an erased object to be opened, which is otherwise refused. Then
    // erase(false) brings the line back.
    AcDbObjectPointer<AcDbEntity> entity(line, AcDb::kForWrite, true);
    ASSERT_EQ(Acad::eOk, entity->erase(false));
    EXPECT_EQ(3, entity->colorIndex());
  }
}

TEST_F(FlashMaps, AnOutlineErasedBySomeoneElseEndsItsMark) {
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)}) points.append(p);
  const int id = FlashPointsDefault(points, 0);
  LONG_PTR outline = 0;
  // The map holds the outline's object id as an integer under the flash's id, and setFromOldId
  // turns it back into an AcDbObjectId.
  ASSERT_TRUE(g_flashOutlines.Lookup(id, outline));
  AcDbObjectId outlineId;
  outlineId.setFromOldId(Adesk::IntDbId(outline));
  {
    AcDbObjectPointer<AcDbEntity> entity(outlineId, AcDb::kForWrite);
    ASSERT_EQ(Acad::eOk, entity->erase());
  }
  // The stop still reports success though there is no outline left to erase, and its records must
  // go all the same.
  EXPECT_EQ(1, StopFlash(id));
  EXPECT_EQ(0, IsFlashId(id));
  EXPECT_EQ(0, g_flashRecords.GetCount() + g_flashOutlines.GetCount() + g_flashRefCounts.GetCount());
}

// Watches model space being opened for write: the document's lock at that moment.
class ModelSpaceWriteWatcher : public AcDbObjectReactor {
 public:
  explicit ModelSpaceWriteWatcher(AcApDocument* doc) : m_doc(doc) {}
  // Only records the mode, so that the test can check the number of openings as well as the lock
  // at each.
  void openedForModify(const AcDbObject*) override { modes.push_back(m_doc->lockMode()); }
  std::vector<AcAp::DocLockMode> modes;

 private:
  AcApDocument* m_doc;
};

TEST_F(FlashMaps, OutlinesAreAddedUnderTheDocumentsWriteLock) {
  ModelSpaceWriteWatcher watcher(doc);
  {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForRead);
    // A transient reactor can be added to an object open for read. The block closes model space
    // again before the outlines need it for write.
    space->addReactor(&watcher);
  }
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)}) points.append(p);
  AcDbObjectId made;
  ASSERT_EQ(1, CreatePolylineFromPoints(points, made, 1, nullptr, 1.0, 0.0, 1));
  EXPECT_GT(FlashPointsDefault(points, 0), 0);
  {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForRead);
    // The reactor is a local object, so model space must forget it before it goes out of scope.
    space->removeReactor(&watcher);
  }
  // One opening for each of the two outlines. The count is asserted first, since the loop below
  // would pass on an empty list.
  ASSERT_EQ(2u, watcher.modes.size());
  for (AcAp::DocLockMode mode : watcher.modes) EXPECT_EQ(AcAp::kWrite, mode);
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode()) << "and the lock is given back";
}

TEST_F(FlashMaps, GroupsEndTogether) {
  ads_name set;
  // With two null arguments acedSSAdd makes an empty set; in the loop, set is both source and
  // result, so it grows in place.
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
  // Borrowed from the map and not used after the group is stopped.
  CUIntArray* members = nullptr;
  ASSERT_TRUE(g_flashGroups.Lookup(group, members));
  EXPECT_EQ(2, members->GetSize());
  for (const AcDbObjectId& id : ids) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    EXPECT_EQ(4, entity->colorIndex()) << "the same colour for every member";
  }
  EXPECT_EQ(1, StopFlash(group));
  EXPECT_EQ(0, IsFlashId(group));
  // Stopping the group's one id has ended the marks of both members too.
  EXPECT_EQ(0, g_flashRecords.GetCount());
  acedSSFree(set);
}

TEST_F(FlashMaps, OutlinesThroughPointsAreDrawnAndErased) {
  AcGePoint3dArray square;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)}) square.append(p);
  // Colour indices run from 0 to 256, hence the modulus of 257: 300 - 257 = 43.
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
    // Start and end width land in the same variable. Its initial -1 would show if nothing were
    // written.
    pline->getWidthsAt(0, width, width);
    EXPECT_EQ(0.0, width) << "a negative width counts as none";
  }
  // Four points now, yet the outline has four vertices and not five, as the new point is only
  // 0.005 from the first and no closing vertex is added.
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
  // The second outline is still flashing here, so this call has to erase it as well as drop its
  // records.
  StopAllFlashes();
  EXPECT_TRUE(closedId.isErased());
  EXPECT_EQ(0, g_flashRecords.GetCount() + g_flashOutlines.GetCount() + g_flashRefCounts.GetCount() +
                   g_flashGroups.GetCount());
}

}  // namespace
