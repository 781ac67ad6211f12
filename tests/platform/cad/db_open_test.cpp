// Opening objects: the open rules, upgrade and downgrade, erase and un-erase, and the error statuses they give.
#include "acestext.h"
#include "db_fixture.h"
#include "pfdbaccess.h"

namespace {

// Checks which openings of a database object are granted or refused, and with what status. Objects
// are made with new, handed to the fixture's database and from then on reached by id; the tests
// open them, then raise, lower, erase or close the opening through the returned pointer. The state
// left by one call decides the answer expected of the next, so the order of lines inside a test
// matters. A separate table pins the numbers and texts of the statuses themselves.
class OpenRules : public DbTest {};

TEST(ErrorStatus, ValuesAndNamesTheHelpersCompareWith) {
  const struct {
    Acad::ErrorStatus status;
    int value;
    const char* name;
  } cases[] = {
      {Acad::eOk, 0, "eOk"},
      {Acad::eInvalidInput, 3, "eInvalidInput"},
      {Acad::eNullPtr, 16, "eNullPtr"},
      {Acad::eNullEntityPointer, 20, "eNullEntityPointer"},
      {Acad::eNullExtents, 33, "eNullExtents"},
      {Acad::eNotAnEntity, 93, "eNotAnEntity"},
      {Acad::eNullObjectId, 193, "eNullObjectId"},
      {Acad::eWasOpenForWrite, 83, "eWasOpenForWrite"},
      {Acad::eMakeMeProxy, 301, "eMakeMeProxy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value, int(c.status)) << c.name;
    EXPECT_STREQ(c.name, acadErrorStatusText(c.status));
  }
  // The same numbers as RTNORM, RTERROR and RTFAIL, which the resbuf tests pin at 5100, -5001 and
  // -5004.
  EXPECT_EQ(5100, int(Acad::eNormal));
  EXPECT_EQ(-5001, int(Acad::eError));
  EXPECT_EQ(-5004, int(Acad::eFailed));
}

TEST_F(OpenRules, SecondOpeningDependsOnTheFirst) {
  const struct {
    AcDb::OpenMode first, second;
    Acad::ErrorStatus expected;
  } cases[] = {
      {AcDb::kForRead, AcDb::kForRead, Acad::eOk},
      {AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenForRead},
      {AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenForWrite},
      {AcDb::kForWrite, AcDb::kForWrite, Acad::eWasOpenForWrite},
      {AcDb::kForWrite, AcDb::kForNotify, Acad::eOk},
      {AcDb::kForNotify, AcDb::kForWrite, Acad::eWasOpenForNotify},
  };
  for (const auto& c : cases) {
    // Each row gets a line of its own, so an opening left behind by one row cannot change the
    // answer in the next.
    const AcDbObjectId id = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbObject *a = nullptr, *b = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(a, id, c.first));
    EXPECT_EQ(c.expected, acdbOpenObject(b, id, c.second)) << c.first << "," << c.second;
    // b starts as null and is closed only if the second opening was granted: read after read needs
    // two closes in all, write after read just one.
    if (b != nullptr) {
      EXPECT_EQ(a, b);  // the one object is shared by its openings
      b->close();
    }
    a->close();
    // Asking for write is the strictest probe: by the table above, a leftover opening for read,
    // write or notify would refuse it.
    AcDbObject* again = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(again, id, AcDb::kForWrite)) << "all openings ended";
    again->close();
  }
}

TEST_F(OpenRules, UpgradeAndDowngrade) {
  const AcDbObjectId id = add(new AcDbPoint(AcGePoint3d(1, 2, 3)));
  AcDbObject *a = nullptr, *b = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(a, id, AcDb::kForRead));
  ASSERT_EQ(Acad::eOk, acdbOpenObject(b, id, AcDb::kForRead));
  // a and b are the same object with two readers. Raising needs a sole reader, so it fails here
  // and works once b is closed.
  EXPECT_EQ(Acad::eHadMultipleReaders, a->upgradeOpen());
  b->close();
  EXPECT_EQ(Acad::eOk, a->upgradeOpen());
  EXPECT_TRUE(a->isWriteEnabled());
  EXPECT_EQ(Acad::eWasOpenForWrite, a->upgradeOpen());
  EXPECT_EQ(Acad::eOk, a->downgradeOpen());
  EXPECT_FALSE(a->isWriteEnabled());
  // Lowering leaves the object open for read, so a second lowering is refused but one close is
  // still due.
  EXPECT_EQ(Acad::eNotOpenForWrite, a->downgradeOpen());
  a->close();
  EXPECT_EQ(Acad::eInvalidOpenState, a->close()) << "closing twice";
}

TEST_F(OpenRules, EraseAndUnerase) {
  const AcDbObjectId id = add(new AcDbPoint(AcGePoint3d(0, 0, 0)));
  AcDbObject* obj = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(obj, id, AcDb::kForRead));
  EXPECT_EQ(Acad::eNotOpenForWrite, obj->erase());
  obj->close();

  ASSERT_EQ(Acad::eOk, acdbOpenObject(obj, id, AcDb::kForWrite));
  // erase(false) takes an erasure back. Both directions report an object that is already in the
  // wanted state instead of passing silently.
  EXPECT_EQ(Acad::eWasNotErased, obj->erase(false));
  EXPECT_EQ(Acad::eOk, obj->erase());
  EXPECT_EQ(Acad::eWasErased, obj->erase());
  obj->close();
  EXPECT_TRUE(id.isErased());

  // obj still holds the pointer from the closed opening, so the null found below shows that a
  // refused opening clears it.
  EXPECT_EQ(Acad::eWasErased, acdbOpenObject(obj, id, AcDb::kForRead));
  EXPECT_EQ(nullptr, obj);
  // The last argument admits erased objects; without it the id is refused, as just seen.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(obj, id, AcDb::kForWrite, true));
  EXPECT_TRUE(obj->isErased());
  EXPECT_EQ(Acad::eOk, obj->erase(false));
  obj->close();
  EXPECT_FALSE(id.isErased());
}

TEST_F(OpenRules, IdsThatNameNothingOpenable) {
  AcDbObject* obj = nullptr;
  EXPECT_EQ(Acad::eNullObjectId, acdbOpenObject(obj, AcDbObjectId::kNull, AcDb::kForRead));

  auto* other = new AcDbDatabase;
  // The id is copied out before its database is deleted, giving an id that is not null yet leads
  // nowhere. It is answered with eInvalidInput, not eNullObjectId.
  const AcDbObjectId gone = PfDbAccess::modelSpaceId(other);
  EXPECT_TRUE(gone.isValid());
  delete other;
  EXPECT_FALSE(gone.isValid());
  EXPECT_EQ(Acad::eInvalidInput, acdbOpenObject(obj, gone, AcDb::kForRead));
}

TEST_F(OpenRules, KindOfObjectAndLockedLayer) {
  AcDbEntity* entity = nullptr;
  // The current layer's id is good but names no entity, so the refusals come from the kind of
  // object alone.
  EXPECT_EQ(Acad::eNotAnEntity, acdbOpenAcDbEntity(entity, db->clayer(), AcDb::kForRead));
  AcDbLine* line = nullptr;
  EXPECT_EQ(Acad::eNotThatKindOfClass, acdbOpenObject(line, db->clayer(), AcDb::kForRead));
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, db->clayer(), AcDb::kForRead)) << "closed again after the refusals";
  layer->close();

  const AcDbObjectId locked = addLayer("LOCKED");
  auto* point = new AcDbPoint(AcGePoint3d(0, 0, 0));
  point->setDatabaseDefaults(db);
  // The point goes onto the layer while that is still unlocked; once it is locked, the point can
  // no longer be opened for write.
  ASSERT_EQ(Acad::eOk, point->setLayer(locked));
  const AcDbObjectId id = add(point);
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, locked, AcDb::kForWrite));
  layer->setIsLocked(true);
  layer->close();
  EXPECT_EQ(Acad::eOnLockedLayer, acdbOpenAcDbEntity(entity, id, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(entity, id, AcDb::kForRead));
  EXPECT_EQ(Acad::eOnLockedLayer, entity->upgradeOpen()) << "raising a read opening is refused as well";
  // The refused raise leaves the reading opening as it was, so it still has to be closed.
  EXPECT_TRUE(entity->isReadEnabled());
  EXPECT_FALSE(entity->isWriteEnabled());
  entity->close();
}

TEST_F(OpenRules, NewObjectsStayOpenForWriteUntilClosed) {
  auto* line = new AcDbLine;
  EXPECT_TRUE(line->isWriteEnabled()) << "outside a database";
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
  // Appending changes the block, so a block open for read refuses it. The line stays outside the
  // database and can be appended after the raise.
  EXPECT_EQ(Acad::eNotOpenForWrite, space->appendAcDbEntity(line));
  ASSERT_EQ(Acad::eOk, space->upgradeOpen());
  AcDbObjectId id;
  ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(id, line));
  EXPECT_EQ(Acad::eAlreadyInDb, space->appendAcDbEntity(line));
  space->close();
  AcDbObject* obj = nullptr;
  // Appending does not end the line's own opening: even a reader is kept out until line->close(),
  // although the block is already closed.
  EXPECT_EQ(Acad::eWasOpenForWrite, acdbOpenObject(obj, id, AcDb::kForRead));
  line->close();
  EXPECT_EQ(PfDbAccess::modelSpaceId(db), line->ownerId());
  EXPECT_EQ(db->clayer(), line->layerId()) << "the database's defaults";
}

}  // namespace
