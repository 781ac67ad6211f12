// AcDbDatabase::purge: of a list of records, those something in the drawing still references are taken out (in
// model space, in any block definition, on an insert's attributes, the drawing's current settings and the records
// that always stay); the rest, and ids of other objects, are left in their order.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "acutads.h"
#include "db_fixture.h"
#include "dbobjptr.h"
#include "pfdbaccess.h"

namespace {

class DbPurge : public DbTest {
 protected:
  AcDbObjectId record(const char* kind, const char* name) {
    AcDbObjectId id;
    const std::string k = kind;
    if (k == "layer") id = addLayer(name);
    if (k == "block") id = addBlock(name, {});
    if (k == "linetype") newRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(name, id)->close();
    if (k == "style") newRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(name, id)->close();
    if (k == "app") newRecord<AcDbRegAppTable, AcDbRegAppTableRecord>(name, id)->close();
    names[id] = name;
    return id;
  }
  AcDbObjectId existing(const char* name, AcDbObjectId id) {
    names[id] = name;
    return id;
  }
  static AcDbLine* lineOn(AcDbObjectId layer) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->setLayer(layer);
    return line;
  }
  static void appendTo(AcDbObjectId blockId, AcDbEntity* entity) {
    AcDbObjectPointer<AcDbBlockTableRecord> block(blockId, AcDb::kForWrite);
    ASSERT_EQ(block.openStatus(), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
  }
  std::string left(AcDbObjectIdArray ids) {
    EXPECT_EQ(db->purge(ids), Acad::eOk);
    std::string text;
    for (int i = 0; i < ids.length(); ++i) text += (text.empty() ? "" : " ") + names[ids[i]];
    return text;
  }
  std::map<AcDbObjectId, std::string> names;
};

TEST_F(DbPurge, LeavesOnlyWhatNothingReferences) {
  AcDbObjectIdArray ids;
  AcDbObjectId layer0, continuous, standard;
  {
    AcDbSymbolTablePointer<AcDbLayerTable> layers(db->layerTableId());
    layers->getAt("0", layer0);
    AcDbSymbolTablePointer<AcDbTextStyleTable> styles(db->textStyleTableId());
    styles->getAt("Standard", standard);
  }
  for (AcDbObjectId id : {existing("0", layer0), existing("Continuous", db->continuousLinetype()),
                          existing("Standard", standard), existing("*Model_Space", PfDbAccess::modelSpaceId(db))})
    ids.append(id);

  // Layers: on a model-space line, only inside a block nobody inserts, on an attribute, current, unused.
  const AcDbObjectId onLine = record("layer", "onLine"), inBlock = record("layer", "inBlock");
  const AcDbObjectId onAttribute = record("layer", "onAttribute"), current = record("layer", "current");
  const AcDbObjectId freeLayer = record("layer", "freeLayer");
  add(lineOn(onLine));
  db->setClayer(current);
  // Blocks: one inserted in model space, one inserted only inside a definition nobody inserts, one unused.
  const AcDbObjectId inserted = record("block", "Inserted"), nested = record("block", "Nested");
  const AcDbObjectId outer = record("block", "Outer"), unusedBlock = record("block", "UnusedBlock");
  appendTo(outer, new AcDbBlockReference(AcGePoint3d(0, 0, 0), nested));
  appendTo(outer, lineOn(inBlock));
  auto* reference = new AcDbBlockReference(AcGePoint3d(5, 5, 0), inserted);
  auto* attribute = new AcDbAttribute;
  attribute->setLayer(onAttribute);
  // Linetypes: one of a layer, one of an entity, one unused. Text styles: one of a text, one unused.
  const AcDbObjectId layerLinetype = record("linetype", "OfLayer"), entityLinetype = record("linetype", "OfEntity");
  const AcDbObjectId unusedLinetype = record("linetype", "UnusedLinetype");
  const AcDbObjectId textStyle = record("style", "OfText"), unusedStyle = record("style", "UnusedStyle");
  attribute->setTextStyle(textStyle);
  const AcDbObjectId referenceId = add(reference);
  {
    AcDbObjectPointer<AcDbBlockReference> written(referenceId, AcDb::kForWrite);
    ASSERT_EQ(written->appendAttribute(attribute), Acad::eOk);
    attribute->close();
  }
  {
    AcDbObjectPointer<AcDbLayerTableRecord> layer(freeLayer, AcDb::kForWrite);
    layer->setLinetypeObjectId(layerLinetype);
  }
  // Applications: one named in a line's extended data, one unused.
  const AcDbObjectId usedApp = record("app", "USEDAPP"), unusedApp = record("app", "UNUSEDAPP");
  AcDbLine* line = lineOn(layer0);
  line->setLinetype(entityLinetype);
  resbuf* xdata = acutBuildList(AcDb::kDxfRegAppName, "USEDAPP", AcDb::kDxfXdInteger16, 1, 0);
  line->setXData(xdata);
  acutRelRb(xdata);
  const AcDbObjectId lineId = existing("aLine", add(line));

  for (AcDbObjectId id :
       {onLine, inBlock, onAttribute, current, freeLayer, inserted, nested, outer, unusedBlock, layerLinetype,
        entityLinetype, unusedLinetype, textStyle, unusedStyle, usedApp, unusedApp, lineId})
    ids.append(id);
  EXPECT_EQ(left(ids), "freeLayer Outer UnusedBlock UnusedLinetype UnusedStyle UNUSEDAPP aLine");

  // Once the outer block and the line are gone, what only they used may go too.
  {
    AcDbObjectPointer<AcDbBlockTableRecord> block(outer, AcDb::kForWrite);
    AcDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForWrite) == Acad::eOk) {
        entity->erase();
        entity->close();
      }
    }
    delete it;
    AcDbObjectPointer<AcDbLine> erased(lineId, AcDb::kForWrite);
    erased->erase();
  }
  AcDbObjectIdArray again;
  for (AcDbObjectId id : {inBlock, nested, entityLinetype, usedApp, onLine}) again.append(id);
  EXPECT_EQ(left(again), "inBlock Nested OfEntity USEDAPP");
}

}  // namespace
