// Drawings that once went wrong: entities without handles (as older writers leave them) and an object where
// entities belong. Each either loads and saves into a drawing that loads again, or is refused, keeping the drawing.
#include <pfpath.h>

#include <set>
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
  EXPECT_EQ(Acad::eOk, acdbOpenObject(space, drawing->pfModelSpaceId(), AcDb::kForRead));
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

TEST_F(DxfTest, AnObjectAmongTheEntitiesIsRefusedAndTheDrawingKept) {
  buildDrawing();
  const AcDbHandle seed = db->handseed();
  EXPECT_EQ(Acad::eDxfReadAborted, db->dxfIn(Fixture("dxf-dictionary-in-entities.dxf").c_str()));
  EXPECT_EQ(seed.pfValue(), db->handseed().pfValue());
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, lineId, AcDb::kForRead));
  line->close();
}
