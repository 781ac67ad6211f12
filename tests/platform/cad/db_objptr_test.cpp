// Smart pointers for open objects: opening by id, by database and by name, the status when nothing opened, and the
// closing at the end of their scope that lets the object be opened for write again.
#include <gtest/gtest.h>

#include <type_traits>

#include "db_fixture.h"
#include "dbobjptr.h"

namespace {

// Checked at compile time: a copy would leave two pointers that both close the same opening.
static_assert(!std::is_copy_constructible_v<AcDbEntityPointer> && !std::is_copy_assignable_v<AcDbEntityPointer>,
              "one pointer owns one opening");
static_assert(!std::is_copy_constructible_v<AcDbBlockTableRecordPointer>, "one pointer owns one opening");

class ObjectPointerTest : public DbTest {
 protected:
  // Whether the object can be opened for write now, that is, no one holds it open.
  static bool free(AcDbObjectId id) {
    // Tries the open and closes at once, so asking changes nothing. False stands for any failure
    // to open, so it means "held open" only for an id that is valid and not erased.
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return false;
    obj->close();
    return true;
  }
};

TEST_F(ObjectPointerTest, OpensByIdAndClosesAtTheEndOfItsScope) {
  const AcDbObjectId id = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
  {
    AcDbObjectPointer<AcDbLine> line(id, AcDb::kForWrite);
    ASSERT_EQ(Acad::eOk, line.openStatus());
    EXPECT_EQ(line.object(), static_cast<AcDbLine*>(line));
    // Changed through the pointer so that the read after the scope can show that the closing kept
    // the new end point.
    line->setEndPoint(AcGePoint3d(9, 0, 0));
    EXPECT_FALSE(free(id)) << "held open for write";
  }
  ASSERT_TRUE(free(id));
  AcDbEntityPointer entity(id);  // read by the base class
  ASSERT_EQ(Acad::eOk, entity.openStatus());
  EXPECT_EQ(AcGePoint3d(9, 0, 0), AcDbLine::cast(entity.object())->endPoint());
  // Closing early empties the pointer, so a second close reports an error and the end of the scope
  // has nothing left to do.
  EXPECT_EQ(Acad::eOk, entity.close());
  EXPECT_EQ(nullptr, entity.object());
  EXPECT_EQ(Acad::eNullObjectPointer, entity.close()) << "nothing left to close";
  EXPECT_TRUE(free(id));
}

TEST_F(ObjectPointerTest, OpenStatusTellsWhyNothingIsOpen) {
  const AcDbObjectId line = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId erased = add(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
  {
    // Erased through a pointer in its own scope, so that the object is closed again before the
    // cases below try to open it.
    AcDbEntityPointer gone(erased, AcDb::kForWrite);
    ASSERT_EQ(Acad::eOk, gone->erase());
  }
  EXPECT_EQ(Acad::eNullObjectPointer, AcDbEntityPointer().openStatus());
  const struct {
    const char* what;
    AcDbObjectId id;
    Acad::ErrorStatus status;
  } cases[] = {
      {"a null id", AcDbObjectId::kNull, Acad::eNullObjectId},
      {"an object of another class", line, Acad::eNotThatKindOfClass},
      {"an erased object", erased, Acad::eWasErased},
  };
  // Each id is opened as a circle. The erased object is a line as well, yet its status is
  // eWasErased, so erasure is reported ahead of the wrong class. Opening for write lets the check
  // after the loop show that the rejected line was not left open.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbObjectPointer<AcDbCircle> circle(c.id, AcDb::kForWrite);
    EXPECT_EQ(c.status, circle.openStatus());
    EXPECT_EQ(nullptr, circle.object());
  }
  EXPECT_TRUE(free(line)) << "the object of another class is closed again";
  // The third argument asks for erased objects too; without it the same id gave eWasErased above.
  AcDbObjectPointer<AcDbLine> opened(erased, AcDb::kForRead, true);
  EXPECT_EQ(Acad::eOk, opened.openStatus()) << "an erased object opens when asked for";
}

TEST_F(ObjectPointerTest, AnOpenObjectIsHandedOverByReleaseAndAcquire) {
  const AcDbObjectId id = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2));
  AcDbCircle* raw = nullptr;
  {
    AcDbObjectPointer<AcDbCircle> circle(id, AcDb::kForWrite);
    // After the release the pointer counts as empty, so the end of its scope closes nothing and
    // raw carries the duty to close the circle.
    ASSERT_EQ(Acad::eOk, circle.release(raw));
    EXPECT_EQ(Acad::eNullObjectPointer, circle.openStatus());
  }
  ASSERT_NE(nullptr, raw);
  EXPECT_FALSE(free(id)) << "the released object stays open with its new owner";
  {
    AcDbObjectPointer<AcDbCircle> circle;
    // The failed release leaves raw untouched, which the acquire on the next line depends on.
    EXPECT_EQ(Acad::eNullObjectPointer, circle.release(raw)) << "nothing to release";
    // Acquiring nulls the caller's pointer, so that a single owner remains. The second attempt
    // therefore passes null and is refused, and the circle already held stays open.
    ASSERT_EQ(Acad::eOk, circle.acquire(raw));
    EXPECT_EQ(nullptr, raw);
    EXPECT_EQ(Acad::eNullObjectPointer, circle.acquire(raw));
    EXPECT_EQ(Acad::eOk, circle.openStatus());
  }
  EXPECT_TRUE(free(id)) << "the acquired object is closed at the end of the scope";
}

TEST_F(ObjectPointerTest, ANewObjectAddedToADatabaseIsClosedThere) {
  AcDbObjectId id;
  {
    AcDbObjectPointer<AcDbLine> line;
    ASSERT_EQ(Acad::eOk, line.create());
    line->setEndPoint(AcGePoint3d(3, 3, 0));
    // Declared after the line and therefore destroyed before it: the block table record closes
    // first, then the line, which by then belongs to the database and is closed there.
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, db, AcDb::kForWrite);
    ASSERT_EQ(Acad::eOk, space.openStatus());
    ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(id, line.object()));
  }
  ASSERT_TRUE(free(id));
  // The temporary pointer lives until the end of the full expression, long enough to read the end
  // point, and then closes the line.
  EXPECT_EQ(AcGePoint3d(3, 3, 0), AcDbObjectPointer<AcDbLine>(id)->endPoint());
}

TEST_F(ObjectPointerTest, SymbolTablesOpenFromTheDatabaseAndRecordsByName) {
  AcDbObjectId modelSpace;
  {
    AcDbBlockTablePointer blocks(db, AcDb::kForWrite);
    ASSERT_EQ(Acad::eOk, blocks.openStatus());
    ASSERT_EQ(Acad::eOk, blocks->getAt(ACDB_MODEL_SPACE, modelSpace));
    // While the table is held for write even an open for read fails. Opening a record by name has
    // to read the table first, so it passes on the same status, although the record itself is not
    // open.
    EXPECT_EQ(Acad::eWasOpenForWrite, AcDbBlockTablePointer(db).openStatus()) << "the table is held for write";
    EXPECT_EQ(Acad::eWasOpenForWrite, AcDbBlockTableRecordPointer("*model_space", db).openStatus())
        << "a record is found through its table";
  }
  AcDbBlockTableRecordPointer space("*model_space", db);  // names compare without regard to case
  ASSERT_EQ(Acad::eOk, space.openStatus());
  EXPECT_EQ(modelSpace, space->objectId());
  // Held for write until the explicit close below, as the attempt to open the same record by id
  // needs it to be busy.
  AcDbLayerTableRecordPointer layer("0", db, AcDb::kForWrite);
  EXPECT_EQ(Acad::eOk, layer.openStatus());
  // A missing name gives eKeyNotFound and not an open error, so the layer opened above holds only
  // its own record and not the table.
  EXPECT_EQ(Acad::eKeyNotFound, AcDbLayerTableRecordPointer("NOSUCH", db).openStatus());
  EXPECT_EQ(Acad::eNullObjectPointer, AcDbLayerTableRecordPointer("0", nullptr).openStatus());
  EXPECT_EQ(Acad::eNullObjectPointer, AcDbRegAppTablePointer(static_cast<AcDbDatabase*>(nullptr)).openStatus());
  const AcDbObjectId zero = layer->objectId();
  AcDbObjectPointer<AcDbLayerTableRecord> byId(zero);
  EXPECT_EQ(Acad::eWasOpenForWrite, byId.openStatus());
  layer.close();
  // A pointer whose open failed can be used again: once the layer is closed, the same id opens.
  EXPECT_EQ(Acad::eOk, byId.open(zero));
}

}  // namespace
