// The object-relation notifier: filing in both drawing formats, its id list, and a notification that moves nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <acutads.h>
#include <dbdict.h>
#include <dbfiler.h>
#include <rxregsvc.h>

#include "DrawingTest.h"
#include "TempDir.h"
#include "TwObjectRelativeNotify.h"

namespace {

// Items written are kept and read back in order, as a drawing file would give them; the texts stay the filer's, as
// with the host's own filers (a reader pushes items back and reads them again without freeing them).
class ItemFiler : public AcDbDxfFiler {
 public:
  // A resbuf does not free its text, so the copies made by writeItem are released here.
  ~ItemFiler() override {
    for (resbuf& item : items)
      if (IsText(item.restype)) acutDelString(item.resval.rstring);
  }
  AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
  // The item handed out is a plain struct copy whose text pointer is the one kept in the list. A
  // reader that freed it would make the destructor free it a second time.
  Acad::ErrorStatus readItem(resbuf* item) override {
    if (next >= items.size()) return Acad::eEndOfObject;
    *item = items[next++];
    return Acad::eOk;
  }
  // Valid only after a successful read: at position 0 the unsigned index would wrap around.
  void pushBackItem() override { --next; }
  bool atEOF() override { return next >= items.size(); }
  // The marker is consumed only when it matches. Otherwise the position stays, so the reader can
  // still look at the same item.
  bool atSubclassData(const char* name) override {
    if (next < items.size() && items[next].restype == 100 && std::string(items[next].resval.rstring) == name) {
      ++next;
      return true;
    }
    return false;
  }
  Acad::ErrorStatus writeItem(const resbuf& item) override {
    // The struct is stored first and its text pointer then replaced by a copy, so that the caller
    // can free its own text as soon as this returns.
    items.push_back(item);
    if (IsText(item.restype)) acutNewString(item.resval.rstring, items.back().resval.rstring);
    return Acad::eOk;
  }
  // Drops the last item of the group code.
  void Erase(int code) {
    // Counting down with the test before the decrement lets the unsigned index reach 0 without
    // wrapping.
    for (size_t i = items.size(); i-- > 0;)
      if (items[i].restype == code) {
        if (IsText(code)) acutDelString(items[i].resval.rstring);
        items.erase(items.begin() + i);
        return;
      }
  }
  void Rewind() { next = 0; }

  std::vector<resbuf> items;
  size_t next = 0;

 private:
  // Decides which items own their text, and so must give the same answer in writeItem, Erase and
  // the destructor. A text code left out here would keep the caller's pointer instead of a copy.
  static bool IsText(int code) { return code == 100 || code == 102 || code == 5 || (code >= 1 && code <= 9); }
};

class RelativeNotify : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // The class has to be registered and the hierarchy rebuilt before notifiers are opened or cast
    // by type.
    TwObjectRelativeNotify::rxInit();
    acrxBuildClassHierarchy();
    first = AddPoint(1.0);
    second = AddPoint(2.0);
  }

  // A notifier in the named objects dictionary, relating the two points around (3, 4, 5).
  AcDbObjectId AddNotifier() {
    TwObjectRelativeNotify* notify = new TwObjectRelativeNotify;
    AcArray<AcDbObjectId> ids;
    ids.append(first);
    ids.append(second);
    notify->setRelativeObjects(ids, AcGePoint3d(3, 4, 5));
    AcDbDictionary* root = nullptr;
    EXPECT_EQ(Acad::eOk, db->getNamedObjectsDictionary(root, AcDb::kForWrite));
    AcDbObjectId id;
    // Once filed, the notifier belongs to the database, so it is closed and not deleted.
    EXPECT_EQ(Acad::eOk, root->setAt("RELATIONS", notify, id));
    notify->close();
    root->close();
    return id;
  }

  AcDbObjectId first, second;
};

// The clone is in no database, so the test owns it and deletes it. The source is closed before the
// first check on the copy, so a failing check does not leave it open.
TEST_F(RelativeNotify, BinaryCopyKeepsCountBasePointAndIdsInOrder) {
  TwObjectRelativeNotify* notify = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(notify, AddNotifier(), AcDb::kForRead));
  TwObjectRelativeNotify* copy = TwObjectRelativeNotify::cast(notify->clone());
  notify->close();
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(2, copy->count());
  EXPECT_TRUE(copy->basePoint().isEqualTo(AcGePoint3d(3, 4, 5)));
  ASSERT_EQ(2, copy->relativeObjects().length());
  EXPECT_EQ(first, copy->relativeObjects()[0]);
  EXPECT_EQ(second, copy->relativeObjects()[1]);
  delete copy;
}

TEST_F(RelativeNotify, DrawingFileKeepsTheObject) {
  const AcDbObjectId id = AddNotifier();
  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("relations.dxf").c_str()));
  EXPECT_NE(std::string::npos, dir.Read("relations.dxf").find("TWOBJECTTONOTIFY"));

  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(dir.WindowsFile("relations.dxf").c_str()));
  AcDbObjectId again;
  // Object ids are different in each open database, while handles are kept in the file. The
  // notifier is therefore found again by its handle, and the points it lists are compared by
  // handle too.
  ASSERT_EQ(Acad::eOk, loaded.getAcDbObjectId(again, false, id.handle()));
  TwObjectRelativeNotify* read = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(read, again, AcDb::kForRead));
  EXPECT_EQ(2, read->count());
  EXPECT_TRUE(read->basePoint().isEqualTo(AcGePoint3d(3, 4, 5)));
  ASSERT_EQ(2, read->relativeObjects().length());
  EXPECT_EQ(Adesk::UInt64(first.handle()), Adesk::UInt64(read->relativeObjects()[0].handle()));
  EXPECT_EQ(Adesk::UInt64(second.handle()), Adesk::UInt64(read->relativeObjects()[1].handle()));
  read->close();
}

// The notifier still holds both points when it reads its own output back. One id is taken out in
// between, so the stored count says 2 while one id follows: appending to the old list would give
// 3, and trusting the stored count would give 2.
TEST_F(RelativeNotify, ReadingReplacesTheListAndCountsWhatItReads) {
  TwObjectRelativeNotify* notify = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(notify, AddNotifier(), AcDb::kForWrite));
  ItemFiler filer;
  ASSERT_EQ(Acad::eOk, notify->dxfOutFields(&filer));
  filer.Erase(330);  // the last id: one fewer than the stored count claims
  filer.Rewind();
  ASSERT_EQ(Acad::eOk, notify->dxfInFields(&filer));
  EXPECT_EQ(1, notify->count()) << "the count follows the ids read";
  ASSERT_EQ(1, notify->relativeObjects().length()) << "nothing is left from before the read";
  EXPECT_EQ(first, notify->relativeObjects()[0]);
  EXPECT_TRUE(notify->basePoint().isEqualTo(AcGePoint3d(3, 4, 5)));
  notify->close();
}

TEST_F(RelativeNotify, InterchangeDataWithoutItsMarkerIsRefused) {
  TwObjectRelativeNotify* notify = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(notify, AddNotifier(), AcDb::kForWrite));
  ItemFiler filer;
  ASSERT_EQ(Acad::eOk, notify->dxfOutFields(&filer));
  // Only the last subclass marker goes; the data after it stays, so the refusal comes from the
  // missing marker alone.
  filer.Erase(100);
  filer.Rewind();
  EXPECT_EQ(Acad::eBadDxfSequence, notify->dxfInFields(&filer));
  notify->close();
}

// The count goes by entries, so the same id added twice gives 2, while isRelativeObject answers 1
// for it and not the number of entries.
TEST_F(RelativeNotify, DuplicateIdsAreListedTwiceAndNotificationMovesNothing) {
  TwObjectRelativeNotify* notify = new TwObjectRelativeNotify;
  notify->addRelativeObject(first, AcGePoint3d(0, 0, 0));
  notify->addRelativeObject(first, AcGePoint3d(1, 1, 0));
  EXPECT_EQ(2, notify->count());
  EXPECT_EQ(1, notify->isRelativeObject(first));
  EXPECT_EQ(0, notify->isRelativeObject(second));

  // Attached to the first point: modifying it notifies the notifier, and the points stay where they were.
  AcDbDictionary* root = nullptr;
  ASSERT_EQ(Acad::eOk, db->getNamedObjectsDictionary(root, AcDb::kForWrite));
  AcDbObjectId id;
  ASSERT_EQ(Acad::eOk, root->setAt("MOVER", notify, id));
  notify->close();
  root->close();
  AcDbPoint* point = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(point, first, AcDb::kForWrite));
  // A persistent reactor is stored as an object id, which the notifier has only after it was put
  // into the dictionary.
  point->addPersistentReactor(id);
  point->setPosition(AcGePoint3d(7, 0, 0));
  point->close();
  ASSERT_EQ(Acad::eOk, acdbOpenObject(point, first, AcDb::kForRead));
  EXPECT_TRUE(point->position().isEqualTo(AcGePoint3d(7, 0, 0)));
  point->close();
  // The second point is not in the notifier's list; it must still be at its starting place (2, 0,
  // 0).
  ASSERT_EQ(Acad::eOk, acdbOpenObject(point, second, AcDb::kForRead));
  EXPECT_TRUE(point->position().isEqualTo(AcGePoint3d(2, 0, 0)));
  point->close();
}

}  // namespace
