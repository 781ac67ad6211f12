// Side databases: deep and wblock cloning with the id mapping, wblock of a drawing or a block, and insert.
#include "dxf_fixture.h"
#include "pfdbaccess.h"

namespace {

// Counts the pairs that were cloned and whose primary flag equals the one asked for; pairs in the
// map that were not cloned count for neither value.
int countPairs(const AcDbIdMapping& map, bool primary) {
  int n = 0;
  AcDbIdMappingIter iter(map);
  for (iter.start(); !iter.done(); iter.next()) {
    AcDbIdPair pair;
    iter.getMap(pair);
    n += pair.isCloned() && pair.isPrimary() == primary ? 1 : 0;
  }
  return n;
}

// Looks the copy up by its source id: compute fills in the value for the pair's key. An unmapped
// key yields the null id, which a test can check before opening it.
AcDbObjectId cloneOf(const AcDbIdMapping& map, const AcDbObjectId& key) {
  AcDbIdPair pair(key, AcDbObjectId::kNull, false);
  return map.compute(pair) ? pair.value() : AcDbObjectId::kNull;
}

// The ids are copied out and the block is closed before returning, so callers can open the
// entities or the block again. A block that cannot be opened gives an empty list, so a size check
// then fails instead of crashing.
std::vector<AcDbObjectId> entitiesOf(const AcDbObjectId& blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids = PfDbAccess::entities(block);
  block->close();
  return ids;
}

}  // namespace

class DxfClone : public DxfTest {
 protected:
  // The line is moved to the layer of layerId so that cloning it has a layer reference to keep or
  // to bring along. It is closed again because an object left open for write could not be opened
  // by the tests.
  void SetUp() override {
    DxfTest::SetUp();
    buildDrawing();
    AcDbEntity* line = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(line, lineId, AcDb::kForWrite));
    ASSERT_EQ(Acad::eOk, line->setLayer(layerId));
    line->close();
  }

  // The first resbuf names the application and the second holds the text, hence rbnext. The text
  // is copied before acutRelRb frees the chain; an object without VALMO data gives an empty
  // string.
  std::string xdataText(const AcDbObjectId& id) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return "";
    resbuf* xdata = obj->xData("VALMO");
    obj->close();
    std::string text = xdata != nullptr && xdata->rbnext != nullptr ? xdata->rbnext->resval.rstring : "";
    acutRelRb(xdata);
    return text;
  }
};

TEST_F(DxfClone, DeepCloneMapsPrimaryAndOwnedObjects) {
  AcDbObjectIdArray ids;
  ids.append(lineId);
  ids.append(insertId);
  AcDbObjectId space = PfDbAccess::modelSpaceId(db);
  AcDbIdMapping map;
  // The two listed objects become the primary pairs. The insert's attribute comes along because
  // the insert owns it, so it is cloned but not primary.
  ASSERT_EQ(Acad::eOk, db->deepCloneObjects(ids, space, map));
  EXPECT_EQ(2, countPairs(map, true));
  EXPECT_EQ(1, countPairs(map, false));  // the attribute
  AcDbDatabase* dest = nullptr;
  EXPECT_EQ(Acad::eOk, map.destDb(dest));
  EXPECT_EQ(db, dest);

  const AcDbObjectId line = cloneOf(map, lineId);
  ASSERT_FALSE(line.isNull());
  EXPECT_NE(lineId, line);
  EXPECT_EQ(xdataText(lineId), xdataText(line));
  AcDbLine* copy = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(copy, line, AcDb::kForRead));
  // Compared exactly: a third has no finite binary form, so any rounding on the way to the copy
  // would show.
  EXPECT_EQ(1.0 / 3.0, copy->startPoint().y);
  EXPECT_EQ(layerId, copy->layerId());
  copy->close();

  AcDbBlockReference* insert = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(insert, cloneOf(map, insertId), AcDb::kForRead));
  // Within one drawing the copy goes on using the same block definition; only what the insert owns
  // is duplicated.
  EXPECT_EQ(blockId, insert->blockTableRecord());
  ASSERT_EQ(1u, PfDbAccess::attributes(insert).size());
  AcDbAttribute* attribute = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(attribute, PfDbAccess::attributes(insert)[0], AcDb::kForRead));
  EXPECT_STREQ("S-01", attribute->textStringConst());
  attribute->close();
  insert->close();
}

TEST_F(DxfClone, WblockCloneBringsLayersBlocksAndApplications) {
  AcDbDatabase other;
  AcDbObjectIdArray ids;
  ids.append(lineId);
  ids.append(insertId);
  AcDbObjectId space = PfDbAccess::modelSpaceId(&other);
  AcDbIdMapping map;
  // In another database the old layer and block ids would be useless, so the records the entities
  // refer to are cloned too and the references are translated to them.
  ASSERT_EQ(Acad::eOk, db->wblockCloneObjects(ids, space, map, AcDb::kDrcIgnore));
  // Two, not three: the attribute belongs to the insert and is not listed in model space.
  ASSERT_EQ(2u, entitiesOf(PfDbAccess::modelSpaceId(&other)).size());
  EXPECT_EQ("端口 1", xdataText(cloneOf(map, lineId)));

  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, cloneOf(map, layerId), AcDb::kForRead));
  EXPECT_EQ(&other, layer->database());
  EXPECT_EQ("电缆", PfDbAccess::name(layer));
  EXPECT_TRUE(layer->isLocked());
  EXPECT_EQ(1, layer->color().colorIndex());
  layer->close();

  const AcDbObjectId block = cloneOf(map, blockId);
  ASSERT_FALSE(block.isNull());
  EXPECT_EQ(&other, block.database());
  EXPECT_EQ(2u, entitiesOf(block).size());
  AcDbBlockReference* insert = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(insert, cloneOf(map, insertId), AcDb::kForRead));
  EXPECT_EQ(block, insert->blockTableRecord());
  insert->close();
}

TEST_F(DxfClone, WblockOfABlockAndOfTheDrawing) {
  AcDbDatabase* out = nullptr;
  // The contents of the block become the model space of a new database, which the caller must
  // delete.
  ASSERT_EQ(Acad::eOk, db->wblock(out, blockId));
  EXPECT_EQ(2u, entitiesOf(PfDbAccess::modelSpaceId(out)).size());
  delete out;

  ASSERT_EQ(Acad::eOk, db->wblock(out));
  AcDbObjectId line;
  // Writing out the whole drawing keeps the handles, so the line is found by its old one; false
  // means that no id is created for an unknown handle.
  EXPECT_EQ(Acad::eOk, out->getAcDbObjectId(line, false, lineId.handle()));
  EXPECT_EQ("端口 1", xdataText(line));
  EXPECT_EQ(entitiesOf(PfDbAccess::modelSpaceId(db)).size(), entitiesOf(PfDbAccess::modelSpaceId(out)).size());
  delete out;
}

TEST_F(DxfClone, InsertAsBlockAndTransformed) {
  AcDbDatabase source;
  ASSERT_FALSE(addToModelSpace(&source, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))).isNull());

  AcDbObjectId newBlock;
  // The source's model space becomes the contents of the new block. The source is used again by
  // both inserts below, so it must survive this one.
  ASSERT_EQ(Acad::eOk, db->insert(newBlock, "模板", &source));
  EXPECT_EQ(1u, entitiesOf(newBlock).size());
  EXPECT_EQ(Acad::eDuplicateRecordName, db->insert(newBlock, "模板", &source));

  const size_t before = entitiesOf(PfDbAccess::modelSpaceId(db)).size();
  // Without a block name the entities go straight into model space, moved by the matrix.
  ASSERT_EQ(Acad::eOk, db->insert(AcGeMatrix3d::translation(AcGeVector3d(10, 20, 0)), &source));
  const std::vector<AcDbObjectId> after = entitiesOf(PfDbAccess::modelSpaceId(db));
  ASSERT_EQ(before + 1, after.size());
  AcDbLine* moved = nullptr;
  // The inserted line is taken as the last entity, which relies on new ones being appended at the
  // end.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(moved, after.back(), AcDb::kForRead));
  // The end point (1, 0, 0) moved by (10, 20, 0) gives (11, 20, 0).
  EXPECT_EQ(AcGePoint3d(11, 20, 0), moved->endPoint());
  moved->close();
}
