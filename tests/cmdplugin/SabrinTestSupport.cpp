// The drawings of Sabrin's command tests, built entity by entity through the host's tables.
#include "SabrinTestSupport.h"

#include <aced.h>
#include <acutads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbsymtb.h>
#include <objbase.h>
#include <pfautomation.h>
#include <pfdbaccess.h>
#include <pfhostview.h>
#include <pftext.h>

#include "CodeTables.h"
#include "GloableVar.h"
#include "SqlFile.h"
#include "ValmoDataBase.h"

// Builds small drawings for command tests, reads back what the commands did to them, and for
// database tests adds a private copy of the design database with fixed settings. The entity
// helpers funnel into one append routine that closes each entity and hands back its id, so tests
// keep ids and reopen entities to check colour, layer or erasure. Layer helpers work by name on
// the same drawing. The database fixture builds on the drawing fixture: its set-up runs after the
// drawing exists, and its tear-down empties the global tables and restores the settings before the
// drawing goes.
void SabrinDrawingTest::SetUp() {
  CommandLineDrawingTest::SetUp();
  acedGetAcadDwgView();
}

// Creates the layer or resets an existing one: all three flags are written either way, so calling
// it again with the default flags undoes what a command did to the layer.
void SabrinDrawingTest::MakeLayer(const char* name, bool locked, bool frozen, bool off) {
  AcDbLayerTablePointer table(db, AcDb::kForWrite);
  ASSERT_EQ(Acad::eOk, table.openStatus());
  AcDbLayerTableRecord* layer = nullptr;
  if (table->getAt(name, layer, AcDb::kForWrite) != Acad::eOk) {
    layer = new AcDbLayerTableRecord;
    layer->setName(name);
    ASSERT_EQ(Acad::eOk, table->add(layer));
  }
  layer->setIsLocked(locked);
  layer->setIsFrozen(frozen);
  layer->setIsOff(off);
  layer->close();
}

// On failure it returns false and leaves the three outputs untouched, so callers must check the
// result before reading them.
bool SabrinDrawingTest::LayerStates(const char* name, bool& locked, bool& frozen, bool& off) const {
  AcDbLayerTablePointer table(db, AcDb::kForRead);
  AcDbLayerTableRecord* layer = nullptr;
  if (table.openStatus() != Acad::eOk || table->getAt(name, layer, AcDb::kForRead) != Acad::eOk) return false;
  locked = layer->isLocked(), frozen = layer->isFrozen(), off = layer->isOff();
  layer->close();
  return true;
}

bool SabrinDrawingTest::HasLayer(const char* name) const {
  bool locked, frozen, off;
  return LayerStates(name, locked, frozen, off);
}

void SabrinDrawingTest::SetLayerLocked(const char* name, bool locked) {
  // The frozen and off states are read first only to be passed back, since MakeLayer overwrites
  // all three flags.
  bool was, frozen, off;
  ASSERT_TRUE(LayerStates(name, was, frozen, off));
  MakeLayer(name, locked, frozen, off);
}

void SabrinDrawingTest::SetCurrentLayer(const char* name) {
  AcDbLayerTablePointer table(db, AcDb::kForRead);
  AcDbObjectId id;
  ASSERT_EQ(Acad::eOk, table->getAt(name, id));
  ASSERT_EQ(Acad::eOk, db->setClayer(id));
}

AcDbObjectId SabrinDrawingTest::Append(AcDbEntity* pEnt, const char* layer, int color, const char* block) {
  // The defaults come first because they set layer and colour themselves; applied later they would
  // wipe out the values given here.
  pEnt->setDatabaseDefaults(db);
  pEnt->setLayer(layer);
  pEnt->setColorIndex(Adesk::UInt16(color));
  AcDbObjectId owner = PfDbAccess::modelSpaceId(db);
  if (block != nullptr) {
    AcDbBlockTablePointer blocks(db, AcDb::kForRead);
    blocks->getAt(block, owner);
  }
  AcDbBlockTableRecordPointer space(owner, AcDb::kForWrite);
  AcDbObjectId id;
  // A non-fatal check, because ASSERT_EQ cannot be used in a function that returns a value.
  EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, pEnt));
  pEnt->close();
  return id;
}

AcDbObjectId SabrinDrawingTest::AddLine(double x, const char* layer, int color) {
  return Append(new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 80, 80, 0)), layer, color);
}

AcDbObjectId SabrinDrawingTest::AddText(double x, const char* layer, int color) {
  return Append(new AcDbText(AcGePoint3d(x, 100, 0), "T", AcDbObjectId::kNull, 20.0), layer, color);
}

AcDbObjectId SabrinDrawingTest::AddDimension(double x, const char* layer) {
  return Append(
      new AcDbRotatedDimension(0, AcGePoint3d(x, -50, 0), AcGePoint3d(x + 80, -50, 0), AcGePoint3d(x, -80, 0)), layer,
      256);
}

namespace {

void makeBlock(AcDbDatabase* db, const char* name) {
  AcDbBlockTablePointer blocks(db, AcDb::kForWrite);
  // A second request keeps the existing definition, so several references in one drawing share it.
  if (blocks->has(name)) return;
  auto* record = new AcDbBlockTableRecord;
  record->setName(name);
  AcDbObjectId id;
  blocks->add(id, record);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 40, 0));
  line->setDatabaseDefaults(db);
  // Colour 0 is by block: the line shows the colour of the reference that inserts it.
  line->setColorIndex(0);
  record->appendAcDbEntity(line);
  line->close();
  if (std::string(name) == "SBLK") {
    auto* def = new AcDbAttributeDefinition(AcGePoint3d(0, 50, 0), "A1", "TAG", "Tag?");
    def->setDatabaseDefaults(db);
    def->setHeight(10);
    record->appendAcDbEntity(def);
    def->close();
  }
  record->close();
}

}  // namespace

AcDbObjectId SabrinDrawingTest::AddBlockWithAttribute(double x, const char* layer, int color) {
  makeBlock(db, "SBLK");
  AcDbBlockTablePointer blocks(db, AcDb::kForRead);
  AcDbObjectId record;
  blocks->getAt("SBLK", record);
  blocks.close();
  auto* ref = new AcDbBlockReference(AcGePoint3d(x, 200, 0), record);
  const AcDbObjectId id = Append(ref, layer, color);
  AcDbObjectPointer<AcDbBlockReference> open(id, AcDb::kForWrite);
  // Inserting a reference does not create attributes from the block's definitions, so one is built
  // with the same tag and appended by hand to the reopened reference.
  auto* att = new AcDbAttribute(AcGePoint3d(x, 250, 0), "A1", "TAG");
  att->setDatabaseDefaults(db);
  att->setHeight(10);
  att->setLayer(layer);
  att->setColorIndex(0);
  open->appendAttribute(att);
  att->close();
  return id;
}

// The entity lives only in the definition, outside model space, so its layer stays in use even
// when model space holds nothing on it.
AcDbObjectId SabrinDrawingTest::AddEntityInBlock(const char* layer) {
  makeBlock(db, "SINNER");
  return Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), layer, 256, "SINNER");
}

int SabrinDrawingTest::ColorOf(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForRead);
  // -1 marks an entity that could not be opened; it cannot be mistaken for a colour, as 0 and 256
  // are by block and by layer.
  return ent.openStatus() == Acad::eOk ? ent->colorIndex() : -1;
}

std::string SabrinDrawingTest::LayerOf(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForRead);
  if (ent.openStatus() != Acad::eOk) return "<unopened>";
  char* name = ent->layer();
  const std::string layer(name);
  // The name is a copy the caller must free, hence the std::string taken before this.
  acutDelString(name);
  return layer;
}

bool SabrinDrawingTest::Erased(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForRead);
  // Only the erased status counts; an id that fails to open for another reason gives false.
  return ent.openStatus() == Acad::eWasErased;
}

// Taking the text also empties the capture, so tests call this once beforehand to drop earlier
// output.
std::string SabrinDrawingTest::Said() { return PfUtf8ToGbk(PfEditorTakeCapture()); }

void SabrinDrawingTest::SavePicture(const char* name) const {
  PfViewZoomExtents(db);
  PfViewSavePng((std::string(VALMO_PROGRAM_DIR) + "/../../tests/" + name + ".png").c_str());
}

namespace {

CGloableVar savedSettings;

void clearPlacementTables() {
  g_LeaderSetMap.RemoveAll();
  g_DevPortInfoTblMap.RemoveAll();
  g_DevTblMap.RemoveAll();
  g_FacInfoTblMap.RemoveAll();
  g_CommonDevPropMap.RemoveAll();
  g_DevStateMap.RemoveAll();
  g_FontMap.RemoveAll();
  g_ClassMap.RemoveAll();
  g_TypeMap.RemoveAll();
  g_ModelMap.RemoveAll();
  g_FloorMap.RemoveAll();
  g_LayerMgrMap.RemoveAll();
}

}  // namespace

void SabrinDatabaseTest::SetUp() {
  SabrinDrawingTest::SetUp();
  // S_FALSE, meaning COM was already started on this thread, also counts as success and also needs
  // its own CoUninitialize.
  comStarted_ = SUCCEEDED(CoInitialize(NULL));
  PfAutomationReset();
  const std::string design = ReadWholeFile(VALMO_PROGRAM_DIR "/support/TwDb.mdb");
  ASSERT_FALSE(design.empty()) << "the design database has not been built";
  dbFile = dir.HostFile("TwDb.mdb");
  // Tests change this copy through Exec, so the built database stays as it was for the next test.
  dir.Write("TwDb.mdb", design);
  setDataBasePara(CString(dir.WindowsFile("TwDb.mdb").c_str()));
  savedSettings = g_CGloableVar;
  g_CGloableVar.iniPath = dir.WindowsFile("sysconfig.ini").c_str();
  g_CGloableVar.devScale = 10.0f;
  g_CGloableVar.blkScale = 0.1;
  g_CGloableVar.tuZiScale = 100.0;
  g_CGloableVar.planMode = 1;
  g_CGloableVar.portInOutProp = 2;
  g_CGloableVar.linkInWindow = 1;
  g_CGloableVar.breakLine = 0;
}

void SabrinDatabaseTest::TearDown() {
  // These maps are global and outlive the fixture; rows left in them would reach the next test.
  clearPlacementTables();
  g_CGloableVar = savedSettings;
  PfAutomationReset();
  if (comStarted_) CoUninitialize();
  SabrinDrawingTest::TearDown();
}

void SabrinDatabaseTest::Exec(const std::string& sql) { ASSERT_EQ("", SqlExec(dbFile, sql)); }

// A failed load ends only this function, not the calling test, and leaves the later tables
// unloaded.
void SabrinDatabaseTest::LoadPlacementTables() {
  ASSERT_EQ(1, loadLeaderSetMap());
  ASSERT_EQ(1, loadDevPortInfoTblMap());
  ASSERT_EQ(1, loadDevTblMap());
  ASSERT_EQ(1, loadFacInfoTblMap());
  ASSERT_EQ(1, loadCommonDevPropMap());
  ASSERT_EQ(1, loadDevStateMap());
  ASSERT_EQ(1, loadFontMap());
  ASSERT_EQ(1, loadClassMap());
  ASSERT_EQ(1, loadTypeMap());
  ASSERT_EQ(1, loadModelMap());
  ASSERT_EQ(1, loadFloorMap());
  ASSERT_EQ(1, loadLayerMgrMap());
}
