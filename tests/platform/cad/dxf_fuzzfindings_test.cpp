// Drawings that fuzzing of the DXF reader found mishandled: each is refused with the drawing kept, or read and saved
// into a drawing that loads again keeping what was read (entities without handles or subclass markers).
#include <pfdbaccess.h>
#include <pfpath.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dxf_fixture.h"

namespace {

std::string Fixture(const char* name) {
  return PfWindowsPath(std::string(VALMO_TEST_SOURCE_DIR) + "/platform/cad/fixtures/" + name);
}

// The handles of model space's entities, in order.
std::vector<std::string> ModelSpaceHandles(AcDbDatabase* drawing) {
  std::vector<std::string> handles;
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(drawing), AcDb::kForRead));
  if (space == nullptr) return handles;
  AcDbBlockTableRecordIterator* entities = nullptr;
  space->newIterator(entities);
  for (; entities && !entities->done(); entities->step()) {
    AcDbObjectId id;
    entities->getEntityId(id);
    char text[32];
    id.handle().getIntoAsciiBuffer(text, sizeof text);
    handles.push_back(text);
  }
  delete entities;
  space->close();
  return handles;
}

}  // namespace

TEST_F(DxfTest, EntitiesWithoutHandlesGetHandlesOfTheirOwnAndLoadAgain) {
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(Fixture("dxf-no-handles.dxf").c_str()));
  const std::vector<std::string> handles = ModelSpaceHandles(&loaded);
  ASSERT_EQ(3u, handles.size());  // two lines and a circle
  EXPECT_EQ(handles.size(), std::set<std::string>(handles.begin(), handles.end()).size()) << "handles repeat";

  TempDir dir;
  ASSERT_EQ(Acad::eOk, loaded.dxfOut(dir.WindowsFile("saved.dxf").c_str()));
  AcDbDatabase again(false, true);
  ASSERT_EQ(Acad::eOk, again.readDwgFile(dir.WindowsFile("saved.dxf").c_str()));
  EXPECT_EQ(handles, ModelSpaceHandles(&again));
}

// A file without a handle seed and without its linetype and layer tables: the tables made for it, and the
// dictionaries, take handles of their own, so that the saved copy loads again.
TEST_F(DxfTest, ObjectsMadeForAFileTakeHandlesNoOtherHas) {
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(Fixture("dxf-tables-missing.dxf").c_str()));
  TempDir dir;
  ASSERT_EQ(Acad::eOk, loaded.dxfOut(dir.WindowsFile("saved.dxf").c_str()));
  std::multiset<std::string> handles;
  std::istringstream text(dir.Read("saved.dxf"));
  std::string code, value;
  while (std::getline(text, code) && std::getline(text, value)) {
    if (std::stoi(code) == 5) handles.insert(value);
  }
  ASSERT_FALSE(handles.empty());
  for (const std::string& handle : handles) EXPECT_EQ(1u, handles.count(handle)) << handle;
  AcDbDatabase again(false, true);
  EXPECT_EQ(Acad::eOk, again.readDwgFile(dir.WindowsFile("saved.dxf").c_str()));
  EXPECT_EQ(ModelSpaceHandles(&loaded), ModelSpaceHandles(&again));
}

// Files without subclass markers (R12 and other old writers) keep their geometry.
TEST_F(DxfTest, EntitiesWithoutSubclassMarkersKeepTheirGeometry) {
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(Fixture("dxf-no-handles.dxf").c_str()));
  TempDir dir;
  ASSERT_EQ(Acad::eOk, loaded.dxfOut(dir.WindowsFile("saved.dxf").c_str()));
  AcDbDatabase again(false, true);
  ASSERT_EQ(Acad::eOk, again.readDwgFile(dir.WindowsFile("saved.dxf").c_str()));
  for (AcDbDatabase* drawing : {&loaded, &again}) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(drawing), AcDb::kForRead));
    AcDbBlockTableRecordIterator* entities = nullptr;
    space->newIterator(entities);
    for (; !entities->done(); entities->step()) {
      AcDbObjectId id;
      entities->getEntityId(id);
      ids.push_back(id);
    }
    delete entities;
    space->close();
    ASSERT_EQ(3u, ids.size());
    AcDbLine* line = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(line, ids[1], AcDb::kForRead));
    EXPECT_EQ(AcGePoint3d(0, 5, 0), line->startPoint());
    EXPECT_EQ(AcGePoint3d(10, 5, 0), line->endPoint());
    line->close();
    AcDbCircle* circle = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(circle, ids[2], AcDb::kForRead));
    EXPECT_EQ(AcGePoint3d(3, 3, 0), circle->center());
    EXPECT_EQ(2.0, circle->radius());
    circle->close();
  }
}

// Refused files: an object where entities belong (it is freed: the fuzz build's leak check shows it), a NUL inside
// a value ("ENDSEC" followed by NULs was once loaded as an entity whose saved copy could not be read), and a CR
// inside a line ("LINE\r" was once kept as an unknown entity that came back as a line), and tables among the
// entities (once kept as unknown entities, written back as tables).
TEST_F(DxfTest, MalformedFilesAreRefusedAndTheDrawingKept) {
  buildDrawing();
  for (const char* file : {"dxf-dictionary-in-entities.dxf", "dxf-nul-in-value.dxf", "dxf-cr-inside-line.dxf",
                           "dxf-tables-among-entities.dxf"}) {
    SCOPED_TRACE(file);
    const AcDbHandle seed = db->handseed();
    EXPECT_EQ(Acad::eDxfReadAborted, db->dxfIn(Fixture(file).c_str()));
    EXPECT_EQ(Adesk::UInt64(seed), Adesk::UInt64(db->handseed()));
    AcDbLine* line = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(line, lineId, AcDb::kForRead));
    line->close();
  }
}

// A layer record named "0" that a second name group renames "Standard": the drawing still gets its layer "0", and
// the saved copy loads with the same layers.
TEST_F(DxfTest, ALayerZeroRenamedByItsOwnGroupsIsMadeAgain) {
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(Fixture("dxf-layer0-renamed.dxf").c_str()));
  auto layers = [](AcDbDatabase* drawing) {
    std::vector<std::string> names;
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(Acad::eOk, drawing->getLayerTable(table, AcDb::kForRead));
    AcDbLayerTableIterator* records = nullptr;
    table->newIterator(records);
    for (; records && !records->done(); records->step()) {
      AcDbLayerTableRecord* layer = nullptr;
      if (records->getRecord(layer, AcDb::kForRead) != Acad::eOk) continue;
      const char* name = nullptr;
      layer->getName(name);
      char handle[32];
      layer->objectId().handle().getIntoAsciiBuffer(handle, sizeof handle);
      names.push_back(std::string(name) + " " + handle);
      layer->close();
    }
    delete records;
    table->close();
    return names;
  };
  const std::vector<std::string> first = layers(&loaded);
  // "Standard" and "0", and the twelve layers its entities name that its table leaves out.
  EXPECT_EQ(14u, first.size());
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, loaded.getLayerTable(table, AcDb::kForRead));
  EXPECT_TRUE(table->has("0"));
  table->close();
  TempDir dir;
  ASSERT_EQ(Acad::eOk, loaded.dxfOut(dir.WindowsFile("saved.dxf").c_str()));
  AcDbDatabase again(false, true);
  ASSERT_EQ(Acad::eOk, again.readDwgFile(dir.WindowsFile("saved.dxf").c_str()));
  EXPECT_EQ(first, layers(&again));
}
