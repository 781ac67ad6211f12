// Symbol tables: the default drawing, names, layer flags, iterators, linetypes from a .lin file, block records.
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "acutads.h"
#include "db_fixture.h"
#include "dbsymutl.h"
#include "pfdbaccess.h"

namespace {

// Exercises the symbol tables of the fixture's drawing: standard records, naming rules, look-ups
// after renames, layer state, erasure, iteration, linetype loading and block kinds. Tests get a
// table from db or open a record by id, work through the pointer and close it before a conflicting
// opening is needed. A record that a table accepts belongs to the drawing; one it refuses stays
// with the caller, who deletes it. Iterators are deleted by the caller as well.
class SymbolTables : public DbTest {};

TEST_F(SymbolTables, DefaultDrawingHasTheStandardRecords) {
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(Acad::eOk, db->getBlockTable(blocks));
  EXPECT_TRUE(blocks->has("*Model_Space"));
  EXPECT_TRUE(blocks->has("*PAPER_SPACE")) << "names compare without case";
  AcDbObjectId id;
  EXPECT_EQ(Acad::eOk, blocks->getAt("*model_space", id));
  EXPECT_EQ(PfDbAccess::modelSpaceId(db), id);
  EXPECT_EQ(Acad::eKeyNotFound, blocks->getAt("NOPE", id));
  blocks->close();

  AcDbLinetypeTable* linetypes = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLinetypeTable(linetypes));
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) EXPECT_TRUE(linetypes->has(name)) << name;
  linetypes->close();

  AcDbLayerTableRecord* layer0 = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer0, db->clayer(), AcDb::kForRead));
  const char* name = nullptr;
  layer0->getName(name);
  EXPECT_STREQ("0", name);
  EXPECT_EQ(7, layer0->color().colorIndex());
  EXPECT_EQ(db->continuousLinetype(), layer0->linetypeObjectId());
  layer0->close();
}

TEST_F(SymbolTables, NamesAreCheckedAndUnique) {
  // One character more than the 255 a symbol name may have. The string outlives the table of
  // cases, which keeps only its c_str() pointer.
  const std::string tooLong(256, 'L');
  const struct {
    const char* name;
    Acad::ErrorStatus expected;
  } cases[] = {
      {"墙体", Acad::eOk},
      {"A-1 B", Acad::eOk},
      {"", Acad::eInvalidSymbolTableName},
      {"a<b", Acad::eInvalidSymbolTableName},
      {"a/b", Acad::eInvalidSymbolTableName},
      {"a*b", Acad::eInvalidSymbolTableName},
      {"x=y", Acad::eInvalidSymbolTableName},
      {tooLong.c_str(), Acad::eInvalidSymbolTableName},
  };
  for (const auto& c : cases) {
    // A record outside any table, so only the form of the name is judged here; whether it is
    // unique can be checked only against a table.
    AcDbLayerTableRecord record;
    EXPECT_EQ(c.expected, record.setName(c.name)) << c.name;
  }

  addLayer("WALL");
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLayerTable(table, AcDb::kForWrite));
  auto* duplicate = new AcDbLayerTableRecord;
  // Accepted, because the record is in no table yet. The clash with "WALL", which differs only in
  // case, shows up when it is added.
  duplicate->setName("wall");
  EXPECT_EQ(Acad::eDuplicateRecordName, table->add(duplicate));
  // The refused record was not taken over by the table, so it is still the test's to delete.
  delete duplicate;
  auto* appRecord = new AcDbRegAppTableRecord;
  appRecord->setName("APP");
  // The cast reaches the base class's add, which takes a record of any table, so the mismatch is
  // found at run time and not by the compiler.
  EXPECT_EQ(Acad::eWrongObjectType, static_cast<AcDbSymbolTable*>(table)->add(appRecord)) << "another table's";
  delete appRecord;
  // Has to come before the next addLayer: the table is open for write here, and adding a layer
  // needs to open it again.
  table->close();

  AcDbLayerTableRecord* door = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(door, addLayer("DOOR"), AcDb::kForWrite));
  // Inside a table the rename itself checks for duplicates, again without regard to case. The
  // record keeps working afterwards, as the next rename shows.
  EXPECT_EQ(Acad::eDuplicateRecordName, door->setName("Wall"));
  EXPECT_EQ(Acad::eOk, door->setName("Door2"));
  char* copy = nullptr;
  door->getName(copy);
  EXPECT_STREQ("Door2", copy);
  // This form of getName hands out a copy that the caller must release; the const char* form used
  // for layer 0 above needs no release.
  acutDelString(copy);
  door->close();
}

// Look-ups follow renames, erasures and new records however often the table was searched before.
TEST_F(SymbolTables, RecordsAreFoundByTheirPresentName) {
  const AcDbObjectId door = addLayer("DOOR");
  AcDbLayerTable* table = nullptr;
  // Opens and closes the table around each look-up, so no opening is left to block the addLayer
  // calls or the rename in between. A name that is not found gives a null id.
  const auto idOf = [&](const char* name) {
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, db->getLayerTable(table, AcDb::kForRead));
    if (table->getAt(name, id) != Acad::eOk) id.setNull();
    table->close();
    return id;
  };
  // Searching before the rename matters: a result remembered from this look-up would give a wrong
  // answer for "DOOR" below.
  ASSERT_EQ(door, idOf("door"));
  AcDbLayerTableRecord* record = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(record, door, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, record->setName("门"));
  record->close();
  EXPECT_TRUE(idOf("DOOR").isNull()) << "the old name is free";
  EXPECT_EQ(door, idOf("门"));

  // The first record is now called "门", so the old name can be given out again and must lead to
  // the new id.
  const AcDbObjectId again = addLayer("door");
  EXPECT_EQ(again, idOf("DOOR")) << "a new record of the old name";
  ASSERT_EQ(Acad::eOk, acdbOpenObject(record, again, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, record->erase());
  record->close();
  EXPECT_TRUE(idOf("door").isNull()) << "an erased record is not found";
  // The table now holds two records of this name, one erased and one live. The erased one neither
  // blocks the new name nor hides the new record.
  const AcDbObjectId third = addLayer("Door");
  EXPECT_EQ(third, idOf("DOOR")) << "the live record of a name taken by an erased one";
}

TEST_F(SymbolTables, LayerFlagsAndProperties) {
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, addLayer("L1"), AcDb::kForWrite));
  layer->setIsFrozen(true);
  layer->setIsLocked(true);
  layer->setIsOff(true);
  layer->setIsPlottable(false);
  AcCmColor red;
  red.setColorIndex(1);
  layer->setColor(red);
  EXPECT_EQ(Acad::eOk, layer->setLineWeight(AcDb::kLnWt030));
  // "By layer" has no meaning for the layer itself, so it is refused. The check after reopening
  // shows that the earlier 0.30 weight was kept.
  EXPECT_EQ(Acad::eInvalidInput, layer->setLineWeight(AcDb::kLnWtByLayer));
  layer->close();

  // The id is read through the closed pointer before the call replaces that pointer; the drawing
  // still owns the record, so it is there to ask.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, layer->objectId(), AcDb::kForRead));
  EXPECT_TRUE(layer->isFrozen());
  EXPECT_TRUE(layer->isLocked());
  EXPECT_TRUE(layer->isOff());
  EXPECT_FALSE(layer->isPlottable());
  EXPECT_EQ(1, layer->color().colorIndex());
  EXPECT_EQ(AcDb::kLnWt030, layer->lineWeight());
  layer->setIsFrozen(false);  // refused: open for read
  // The setter's refusal is seen only by reading the flag back: it is still true.
  EXPECT_TRUE(layer->isFrozen());
  layer->close();
  EXPECT_EQ(Acad::eInvalidInput, db->setClayer(layer->objectId())) << "a frozen layer cannot be current";
}

TEST_F(SymbolTables, IteratorsVisitRecordsInOrderSkippingErased) {
  // The record in the middle is the one erased below, so the gap must show between two live
  // neighbours.
  const AcDbObjectId a = addLayer("A"), b = addLayer("B");
  addLayer("C");
  AcDbObject* obj = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(obj, b, AcDb::kForWrite));
  obj->erase();
  obj->close();

  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLayerTable(table));
  std::string names;
  AcDbLayerTableIterator* it = nullptr;
  ASSERT_EQ(Acad::eOk, table->newIterator(it));
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* record = nullptr;
    ASSERT_EQ(Acad::eOk, it->getRecord(record));
    names += PfDbAccess::name(record) + ";";
    record->close();
  }
  delete it;
  // Layer "0" comes first because it was there before the test added any; the others follow in the
  // order they were added.
  EXPECT_EQ("0;A;C;", names);
  EXPECT_FALSE(table->has("B"));
  // has() accepts an id as well as a name.
  EXPECT_TRUE(table->has(a));
  table->close();
}

TEST_F(SymbolTables, LayerZeroAndTheCurrentLayerCannotBeErased) {
  const AcDbObjectId other = addLayer("Other");
  const AcDbObjectId current = addLayer("Current");
  ASSERT_EQ(Acad::eOk, db->setClayer(current));
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLayerTable(table));
  AcDbObjectId zero;
  ASSERT_EQ(Acad::eOk, table->getAt("0", zero));
  table->close();

  // The ids were fetched and the table closed beforehand, so each row opens nothing but the layer
  // it tries to erase.
  const struct {
    AcDbObjectId id;
    Acad::ErrorStatus status;
  } cases[] = {{zero, Acad::eCannotBeErasedByCaller}, {current, Acad::eCannotBeErasedByCaller}, {other, Acad::eOk}};
  for (const auto& c : cases) {
    AcDbObject* layer = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, c.id, AcDb::kForWrite));
    EXPECT_EQ(c.status, layer->erase());
    // The flag must agree with the status: a refused erasure leaves the layer live, not half
    // erased.
    EXPECT_EQ(c.status == Acad::eOk, layer->isErased());
    layer->close();
  }
  // Once another layer is current, the former one goes like any other.
  ASSERT_EQ(Acad::eOk, db->setClayer(zero));
  AcDbObject* layer = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, current, AcDb::kForWrite));
  EXPECT_EQ(Acad::eOk, layer->erase());
  layer->close();
}

// The ids an iterator visits from where it starts, as names given by the table of ids and names.
template <class Iterator, class GetId>
std::string walk(Iterator* it, bool forward, bool skipDeleted, GetId getId,
                 const std::vector<std::pair<AcDbObjectId, std::string>>& names) {
  std::string seen;
  // Starts wherever the iterator stands, so it also serves after a seek. Direction and skipping
  // are passed again on each step, since step() does not take them from newIterator here.
  for (; !it->done(); it->step(forward, skipDeleted)) {
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, getId(it, id));
    // Ids missing from names add nothing to the text. That is how layer "0", which the table also
    // visits, stays out of results such as "ABC".
    for (const auto& [known, name] : names)
      if (known == id) seen += name;
  }
  // Past the end the iterator must say so by its status, so the walk also checks what happens when
  // one reads too far.
  AcDbObjectId none;
  EXPECT_EQ(Acad::eIteratorDone, getId(it, none));
  return seen;
}

// A table's records and a block's entities are walked alike: both ways, erased ones skipped or not, and by seek.
TEST_F(SymbolTables, TableAndBlockIteratorsWalkBothWaysAndSeek) {
  const AcDbObjectId a = addLayer("A"), b = addLayer("B"), c = addLayer("C");
  std::vector<AcDbObjectId> lines;
  const AcDbObjectId block = addBlock("ROW",
                                      {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                                       new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)),
                                       new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(1, 2, 0))},
                                      &lines);
  // The middle layer and the middle line are both erased, so one table of cases fits both kinds of
  // iterator.
  for (const AcDbObjectId& id : {b, lines[1]}) {
    AcDbObject* obj = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(obj, id, AcDb::kForWrite));
    obj->erase();
    obj->close();
  }
  const std::vector<std::pair<AcDbObjectId, std::string>> names = {{a, "A"},        {b, "B"},        {c, "C"},
                                                                   {lines[0], "1"}, {lines[1], "2"}, {lines[2], "3"}};
  // The results with skipDeleted set lack the middle record; the backward ones are the forward
  // ones reversed.
  const struct {
    bool atBeginning, skipDeleted;
    const char* layers;
    const char* entities;
  } cases[] = {
      {true, true, "AC", "13"},
      {true, false, "ABC", "123"},
      {false, true, "CA", "31"},
      {false, false, "CBA", "321"},
  };
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLayerTable(table));
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(record, block, AcDb::kForRead));
  // The two iterators name their getters differently. These adapters give walk() one way to ask
  // for an id.
  const auto recordId = [](AcDbLayerTableIterator* it, AcDbObjectId& id) { return it->getRecordId(id); };
  const auto entityId = [](AcDbBlockTableRecordIterator* it, AcDbObjectId& id) { return it->getEntityId(id); };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.atBeginning ? "forward" : "backward") + (k.skipDeleted ? ", skipping" : ""));
    AcDbLayerTableIterator* layers = nullptr;
    ASSERT_EQ(Acad::eOk, table->newIterator(layers, k.atBeginning, k.skipDeleted));
    EXPECT_EQ(k.layers, walk(layers, k.atBeginning, k.skipDeleted, recordId, names));
    delete layers;
    AcDbBlockTableRecordIterator* entities = nullptr;
    ASSERT_EQ(Acad::eOk, record->newIterator(entities, k.atBeginning, k.skipDeleted));
    EXPECT_EQ(k.entities, walk(entities, k.atBeginning, k.skipDeleted, entityId, names));
    delete entities;
  }
  AcDbLayerTableIterator* layers = nullptr;
  ASSERT_EQ(Acad::eOk, table->newIterator(layers));
  // The iterator was made with the defaults, forward and skipping erased records, yet seek may
  // still land on the erased B. Stepping on without skipping then gives "BC".
  EXPECT_EQ(Acad::eOk, layers->seek(b)) << "an erased record can be sought";
  EXPECT_EQ("BC", walk(layers, true, false, recordId, names));
  // The iterator has already run to its end here; seek refuses an id that is not in its own list.
  EXPECT_EQ(Acad::eInvalidInput, layers->seek(lines[0])) << "an id of another list";
  delete layers;
  AcDbBlockTableRecordIterator* entities = nullptr;
  ASSERT_EQ(Acad::eOk, record->newIterator(entities));
  EXPECT_EQ(Acad::eOk, entities->seek(lines[2]));
  // From the last line backwards, skipping the erased "2", the walk gives "31". The direction
  // comes from step(), although the iterator was created for walking forward.
  EXPECT_EQ("31", walk(entities, false, true, entityId, names));
  EXPECT_EQ(Acad::eInvalidInput, entities->seek(a));
  delete entities;
  record->close();
  table->close();
}

TEST_F(SymbolTables, LinetypesLoadFromALinFile) {
  TempDir dir;
  // Each linetype is a "*NAME,description" line followed by its pattern line: positive numbers are
  // dashes, negative ones gaps and 0 a dot. Lines that begin with ";;" are comments.
  dir.Write("test.lin",
            ";; linetypes\n*DASHED,Dashed __ __ __\nA,.5,-.25\n*DOT2,Dots\nA,0,-.25\n"
            "*GAS_LINE,Gas line ----GAS----\nA,.5,-.2,[\"GAS\",STANDARD,S=.1,X=-0.1,Y=-.05],-.25\n");
  const std::string file = dir.WindowsFile("test.lin");
  // "dashed" finds "*DASHED" because names are compared without case; asking again then meets the
  // record that this call made.
  EXPECT_EQ(Acad::eOk, db->loadLineTypeFile("dashed", file.c_str()));
  EXPECT_EQ(Acad::eDuplicateRecordName, db->loadLineTypeFile("DASHED", file.c_str()));
  EXPECT_EQ(Acad::eUndefinedLineType, db->loadLineTypeFile("HIDDEN", file.c_str()));
  // DASHED is already in the table, so this status shows that a missing file is reported ahead of
  // a duplicate name.
  EXPECT_EQ(Acad::eFileNotFound, db->loadLineTypeFile("DASHED", dir.WindowsFile("none.lin").c_str()));
  // The star loads the whole file. DASHED is in the table already, yet that does not make the call
  // fail, and the other two are added.
  EXPECT_EQ(Acad::eOk, db->loadLineTypeFile("*", file.c_str()));

  AcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLinetypeTable(table));
  AcDbLinetypeTableRecord* gas = nullptr;
  ASSERT_EQ(Acad::eOk, table->getAt("GAS_LINE", gas, AcDb::kForRead));
  // .5, -.2 and -.25 are the dashes; the bracketed text is not counted as one. Indexes start at 0,
  // so -.2 is at 1, and the pattern length adds the sizes without their signs: .5 + .2 + .25 =
  // .95.
  ASSERT_EQ(3, gas->numDashes());
  EXPECT_DOUBLE_EQ(-0.2, gas->dashLengthAt(1));
  EXPECT_DOUBLE_EQ(0.95, gas->patternLength());
  const char* comments = nullptr;
  gas->comments(comments);
  EXPECT_STREQ("Gas line ----GAS----", comments);
  gas->close();
  EXPECT_TRUE(table->has("DOT2"));
  table->close();
}

TEST_F(SymbolTables, BlockRecordKinds) {
  const struct {
    const char* name;
    bool anonymous, layout;
  } cases[] = {
      {"*Model_Space", false, true},
      {"*Paper_Space0", false, true},
      {"*U12", true, false},
      {"DOOR", false, false},
  };
  for (const auto& c : cases) {
    AcDbBlockTableRecord record;
    // The kind follows from the name alone, since the record is in no table. A leading star is not
    // enough to make it anonymous: "*U12" is, but the model and paper space names are layouts.
    record.setName(c.name);
    EXPECT_EQ(c.anonymous, record.isAnonymous()) << c.name;
    EXPECT_EQ(c.layout, record.isLayout()) << c.name;
  }
}

TEST_F(SymbolTables, SymbolServicesNameTheLayoutBlocksOfADrawing) {
  const AcDbSymbolUtilities::Services* services = acdbSymUtil();
  ASSERT_NE(nullptr, services);
  // Both ways of asking give the same shared object, so the test does not delete it.
  EXPECT_EQ(services, AcDbSymbolUtilities::servicesPtr());
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(Acad::eOk, db->getBlockTable(blocks));
  AcDbObjectId model, paper;
  blocks->getAt(ACDB_MODEL_SPACE, model);
  blocks->getAt(ACDB_PAPER_SPACE, paper);
  blocks->close();
  EXPECT_EQ(model, services->blockModelSpaceId(db));
  EXPECT_EQ(paper, services->blockPaperSpaceId(db));
  // A second drawing has a model space of its own, so the service must answer for the database it
  // is given and not for the fixture's.
  AcDbDatabase other;
  EXPECT_NE(model, services->blockModelSpaceId(&other));
  // Without a database the answer is a null id, not the block of some default drawing.
  EXPECT_TRUE(services->blockModelSpaceId(nullptr).isNull());
}

}  // namespace
