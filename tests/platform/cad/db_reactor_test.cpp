// Notifications: persistent reactors (database objects) and transient reactors on objects.
#include <string>

#include "db_fixture.h"
#include "rxregsvc.h"

// A database object that records what it is told about the objects it watches.
class WatchLog : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(WatchLog);
  // The class name is part of the entry, so a changed line gives "modified:AcDbLine;".
  void modified(const AcDbObject* obj) override { log += "modified:" + std::string(obj->isA()->name()) + ";"; }
  void erased(const AcDbObject*, bool erasing) override { log += erasing ? "erased;" : "unerased;"; }
  void objectClosed(const AcDbObjectId) override { log += "closed;"; }
  void openedForModify(const AcDbObject*) override { log += "opened;"; }
  // Grows until a test clears it. Comparing the whole text checks the order of the calls as well
  // as which ones came.
  std::string log;
};

ACRX_DXF_DEFINE_MEMBERS(WatchLog, AcDbObject, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, WATCHLOG, test)

namespace {

// It does not record openedForModify, so its log of a change starts with "modified;" where
// WatchLog's starts with "opened;".
class TransientLog : public AcDbObjectReactor {
 public:
  void modified(const AcDbObject*) override { log += "modified;"; }
  void cancelled(const AcDbObject*) override { log += "cancelled;"; }
  void erased(const AcDbObject*, bool) override { log += "erased;"; }
  void objectClosed(const AcDbObjectId) override { log += "closed;"; }
  void copied(const AcDbObject*, const AcDbObject*) override { log += "copied;"; }
  void goodbye(const AcDbObject*) override { log += "goodbye;"; }
  std::string log;
};

class Reactors : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    WatchLog::rxInit();
  }
  // The base part runs first, so the WatchLog class is still registered while the fixture's own
  // clean-up runs.
  void TearDown() override {
    DbTest::TearDown();
    deleteAcRxClass(WatchLog::desc());
  }
  // Makes one complete change: open for write, set a colour, close. A failed assertion here leaves
  // only this helper, and the calling test goes on.
  void touch(const AcDbObjectId& id, Adesk::UInt16 color) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(entity, id, AcDb::kForWrite));
    entity->setColorIndex(color);
    entity->close();
  }
};

TEST_F(Reactors, PersistentReactorIsToldOfChangesErasureAndClosing) {
  auto* watcher = new WatchLog;
  AcDbObjectId watcherId;
  ASSERT_EQ(Acad::eOk, db->addAcDbObject(watcherId, watcher));
  // The database owns the watcher from here on, so the pointer stays usable after the close and
  // the test reads the log through it without opening the object again.
  watcher->close();
  const AcDbObjectId lineId = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));

  AcDbEntity* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(line, lineId, AcDb::kForWrite));
  line->addPersistentReactor(watcherId);
  line->close();
  // Attaching the reactor is itself a change to the line, so its entries are dropped before the
  // counted steps begin.
  watcher->log.clear();

  touch(lineId, 2);
  EXPECT_EQ("opened;modified:AcDbLine;closed;", watcher->log);
  watcher->log.clear();

  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(line, lineId, AcDb::kForRead));
  line->close();
  EXPECT_EQ("closed;", watcher->log) << "a reading opening changes nothing";
  watcher->log.clear();

  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(line, lineId, AcDb::kForWrite));
  line->erase();
  // Read while the line is still open: erasure is told at once, without waiting for the close.
  EXPECT_EQ("opened;erased;", watcher->log);
  EXPECT_EQ(Acad::eOk, line->removePersistentReactor(watcherId));
  EXPECT_EQ(Acad::eKeyNotFound, line->removePersistentReactor(watcherId));
  line->close();
  watcher->log.clear();
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(line, lineId, AcDb::kForWrite, true));
  line->erase(false);
  line->close();
  // Un-erasing would have been logged as "unerased;", so an empty log shows that the removal
  // outlasted the opening it was made in.
  EXPECT_EQ("", watcher->log) << "removed";
}

TEST_F(Reactors, TransientReactorFollowsOneObject) {
  TransientLog reactor;
  const AcDbObjectId id = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0));
  AcDbEntity* circle = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(circle, id, AcDb::kForRead));
  // An opening for read is enough to add a transient reactor; the persistent one above was added
  // on an opening for write.
  circle->addReactor(&reactor);
  circle->close();
  reactor.log.clear();

  touch(id, 1);
  EXPECT_EQ("modified;closed;", reactor.log);
  reactor.log.clear();

  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(circle, id, AcDb::kForWrite));
  circle->setColorIndex(3);
  EXPECT_EQ(Acad::eOk, circle->cancel());
  // The colour was set, yet no "modified;" appears: that entry waits for the end of the opening,
  // and cancel() replaces it with "cancelled;".
  EXPECT_EQ("cancelled;closed;", reactor.log);
  reactor.log.clear();

  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(circle, id, AcDb::kForRead));
  AcRxObject* copy = circle->clone();
  EXPECT_EQ("copied;", reactor.log);
  delete copy;
  // The reactor is a local variable, so it must be off the circle before the test returns, or the
  // circle would keep a pointer to a dead object.
  circle->removeReactor(&reactor);
  circle->close();
  reactor.log.clear();
  touch(id, 4);
  EXPECT_EQ("", reactor.log);
}

}  // namespace

// A transient reactor that, when told of a change, takes the next reactor off the object and deletes it: that one
// is not told, and the remover is still told of the closing.
TEST_F(Reactors, ATransientReactorRemovedDuringANotificationIsNotCalled) {
  struct Remover : TransientLog {
    AcDbObjectReactor* victim = nullptr;
    void modified(const AcDbObject* obj) override {
      TransientLog::modified(obj);
      // Taken off the object first and deleted second, so the object never holds a pointer to
      // freed memory.
      obj->removeReactor(victim);
      delete victim;
      victim = nullptr;
    }
  };
  const AcDbObjectId id = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, id, AcDb::kForWrite));
  Remover remover;
  remover.victim = new TransientLog;
  // The remover is added first so that it is told first, while the victim is still waiting for its
  // turn.
  line->addReactor(&remover);
  line->addReactor(remover.victim);
  line->setEndPoint(AcGePoint3d(2, 0, 0));
  line->close();
  EXPECT_EQ(nullptr, remover.victim);
  EXPECT_EQ("modified;closed;", remover.log);
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, id, AcDb::kForRead));
  // Only the remover is left on the line. It is a local too, so it is taken off before the test
  // ends.
  EXPECT_EQ(1, line->reactors()->length());
  line->removeReactor(&remover);
  line->close();
}
