// Dictionaries, xrecords and groups (with anonymous "*A<n>" names) in a drawing.
#include "acutads.h"
#include "db_fixture.h"
#include "dbdict.h"
#include "dbgroup.h"
#include "dbxrecrd.h"

namespace {

class Dictionaries : public DbTest {
 protected:
  // Files a new group under the key and hands it back still open, so the caller can work on it and
  // must close it. The group dictionary is closed here, which lets the next call open it for write
  // again.
  AcDbObjectId addGroup(const char* key, AcDbGroup*& group) {
    AcDbDictionary* groups = nullptr;
    EXPECT_EQ(Acad::eOk, db->getGroupDictionary(groups, AcDb::kForWrite));
    group = new AcDbGroup("desc");
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, groups->setAt(key, group, id));
    groups->close();
    return id;
  }
};

TEST_F(Dictionaries, EntriesByKeyOwnershipAndIteration) {
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(Acad::eOk, db->getNamedObjectsDictionary(named, AcDb::kForWrite));
  EXPECT_TRUE(named->has("ACAD_GROUP"));
  AcDbObjectId a, b;
  // Zeta goes in before Alpha, so that alphabetical order and order of entry differ for the
  // iterators below.
  auto* recordB = new AcDbXrecord;
  ASSERT_EQ(Acad::eOk, named->setAt("Zeta", recordB, b));
  recordB->close();
  auto* recordA = new AcDbXrecord;
  ASSERT_EQ(Acad::eOk, named->setAt("Alpha", recordA, a));
  recordA->close();
  EXPECT_EQ(named->objectId(), recordA->ownerId());

  AcDbObjectId found;
  // Keys are found whatever their case.
  EXPECT_EQ(Acad::eOk, named->getAt("alpha", found));
  EXPECT_EQ(a, found);
  EXPECT_EQ(Acad::eKeyNotFound, named->getAt("none", found));
  char* key = nullptr;
  // The name is a copy that the caller releases with acutDelString.
  ASSERT_EQ(Acad::eOk, named->nameAt(b, key));
  EXPECT_STREQ("Zeta", key);
  acutDelString(key);

  std::string sorted, collated;
  AcDbDictionaryIterator* it = named->newIterator();
  for (; !it->done(); it->next()) sorted += std::string(it->name()) + ";";
  delete it;
  // The default iterator goes by name, kDictCollated by order of entry.
  it = named->newIterator(AcRx::kDictCollated);
  for (; !it->done(); it->next()) collated += std::string(it->name()) + ";";
  delete it;
  EXPECT_EQ("ACAD_GROUP;Alpha;Zeta;", sorted);
  EXPECT_EQ("ACAD_GROUP;Zeta;Alpha;", collated);

  // Setting a key again erases the object that held it; removing keeps the object.
  auto* replacement = new AcDbXrecord;
  AcDbObjectId c;
  // "ALPHA" matches the entry "Alpha", so this replaces it and adds no second one. That leaves two
  // entries at the end: ACAD_GROUP and this one.
  ASSERT_EQ(Acad::eOk, named->setAt("ALPHA", replacement, c));
  replacement->close();
  EXPECT_TRUE(a.isErased());
  ASSERT_EQ(Acad::eOk, named->remove("Zeta", found));
  EXPECT_EQ(b, found);
  EXPECT_FALSE(b.isErased());
  EXPECT_EQ(Acad::eKeyNotFound, named->remove("Zeta"));
  EXPECT_EQ(2u, named->numEntries());
  named->close();
}

TEST_F(Dictionaries, XrecordsKeepAnyDataChain) {
  auto* record = new AcDbXrecord;
  const ads_point p = {1, 2, 3};
  const ads_name layer = {db->clayer().asOldId(), 0};
  // The arguments are variadic and nothing converts them, so the 32-bit value for code 90 is given
  // its type by hand. The final 0 ends the list.
  resbuf* data = acutBuildList(1, "text", 10, p, 40, 2.5, 70, 7, 90, int32_t(100000), 330, layer, 0);
  ASSERT_EQ(Acad::eOk, record->setFromRbChain(*data));
  // Released before the data is read back, so the record has to hold its own copy.
  acutRelRb(data);
  resbuf* back = nullptr;
  // Builds a new chain, in the order given, which the caller releases.
  ASSERT_EQ(Acad::eOk, record->rbChain(&back));
  std::string codes;
  for (const resbuf* rb = back; rb != nullptr; rb = rb->rbnext) codes += std::to_string(rb->restype) + " ";
  EXPECT_EQ("1 10 40 70 90 330 ", codes);
  EXPECT_STREQ("text", back->resval.rstring);
  acutRelRb(back);

  resbuf* marker = acutBuildList(100, "AcDbXrecord", 0);
  // Code 100 marks a subclass and is no data, so a chain containing it is turned down.
  EXPECT_EQ(Acad::eInvalidInput, record->setFromRbChain(*marker));
  acutRelRb(marker);
  // The record never entered a drawing, so it is deleted and not closed.
  delete record;
}

TEST_F(Dictionaries, GroupsWithAnonymousNamesAndMembers) {
  AcDbGroup* first = nullptr;
  AcDbGroup* second = nullptr;
  AcDbGroup* named = nullptr;
  // The key "*" asks for an anonymous name, and the dictionary numbers these in turn: *A1, then
  // *A2.
  addGroup("*", first);
  addGroup("*", second);
  addGroup("DOORS", named);
  EXPECT_STREQ("*A1", first->name());
  EXPECT_STREQ("*A2", second->name());
  EXPECT_TRUE(first->isAnonymous());
  EXPECT_FALSE(named->isAnonymous());
  // Takes the next number, *A3, and renames the existing entry: the dictionary still has three
  // entries at the end.
  ASSERT_EQ(Acad::eOk, named->setAnonymous());
  EXPECT_STREQ("*A3", named->name());

  const AcDbObjectId p1 = add(new AcDbPoint(AcGePoint3d(0, 0, 0)));
  const AcDbObjectId p2 = add(new AcDbPoint(AcGePoint3d(1, 0, 0)));
  EXPECT_EQ(Acad::eOk, first->append(p1));
  EXPECT_EQ(Acad::eOk, first->append(p2));
  // A member given twice, a layer and a null id each get their own error, and the count of 2 below
  // shows that none of them was added.
  EXPECT_EQ(Acad::eAlreadyInGroup, first->append(p1));
  EXPECT_EQ(Acad::eNotAnEntity, first->append(db->clayer()));
  EXPECT_EQ(Acad::eNullObjectId, first->append(AcDbObjectId::kNull));
  AcDbObjectIdArray ids;
  EXPECT_EQ(2u, first->allEntityIds(ids));
  EXPECT_EQ(p1, ids[0]);
  EXPECT_EQ(Acad::eOk, first->remove(p1));
  EXPECT_EQ(Acad::eNotInGroup, first->remove(p1));
  EXPECT_EQ(1u, first->numEntities());

  AcDbEntity* member = nullptr;
  // The second point is opened because the first has just left the group.
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(member, p2, AcDb::kForRead));
  EXPECT_TRUE(member->hasPersistentReactor(first->objectId())) << "a group watches its members";
  EXPECT_TRUE(first->has(member));
  member->close();
  first->close();
  second->close();
  named->close();

  AcDbDictionary* groups = nullptr;
  // The groups are looked up under the names given to them, not under the "*" they were added
  // with.
  ASSERT_EQ(Acad::eOk, db->getGroupDictionary(groups));
  EXPECT_TRUE(groups->has("*A2"));
  EXPECT_EQ(3u, groups->numEntries());
  groups->close();
}

}  // namespace
