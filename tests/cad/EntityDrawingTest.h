// A drawing for the entity helpers' tests: entities and layers added to it, blocks defined, and the fixture
// drawings beside the tests loaded into it, their entities found by the layer they stand on.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "DrawingTest.h"
#include "pfdbaccess.h"

class EntityDrawingTest : public DrawingTest {
 protected:
  // Appends to model space and closes; the entity's id.
  AcDbObjectId Add(AcDbEntity* entity) { return AddTo(PfDbAccess::modelSpaceId(db), entity); }

  static AcDbObjectId AddTo(AcDbObjectId spaceId, AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, spaceId, AcDb::kForWrite));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    entity->close();
    space->close();
    return id;
  }

  // A layer of the colour index with the linetype (which must exist) or Continuous.
  AcDbObjectId AddLayer(const char* name, int color = 7, const char* linetype = nullptr) {
    auto* layer = new AcDbLayerTableRecord;
    AcCmColor layerColor;
    layerColor.setColorIndex(static_cast<Adesk::UInt16>(color));
    layer->setColor(layerColor);
    if (linetype) layer->setLinetypeObjectId(LinetypeId(linetype));
    return AddRecord<AcDbLayerTable>(name, layer);
  }

  AcDbObjectId AddLinetype(const char* name) { return AddRecord<AcDbLinetypeTable>(name, new AcDbLinetypeTableRecord); }

  AcDbObjectId LinetypeId(const char* name) {
    AcDbLinetypeTable* table = nullptr;
    EXPECT_EQ(Acad::eOk, db->getLinetypeTable(table, AcDb::kForRead));
    AcDbObjectId id;
    table->getAt(name, id);
    table->close();
    return id;
  }

  // A new block definition of that name; entities go in with AddTo.
  AcDbObjectId DefineBlock(const char* name) { return AddRecord<AcDbBlockTable>(name, new AcDbBlockTableRecord); }

 public:
  // The points as "(x,y,z)" texts, each coordinate rounded to 1e-6.
  static std::string PointsText(const AcArray<AcGePoint3d>& points) {
    std::string text;
    char buffer[96];
    for (int i = 0; i < points.length(); ++i) {
      std::snprintf(buffer, sizeof buffer, "%s(%g,%g,%g)", i ? " " : "", Rounded(points[i].x), Rounded(points[i].y),
                    Rounded(points[i].z));
      text += buffer;
    }
    return text;
  }

 protected:
  // Replaces the drawing by a fixture DXF of tests/cad/fixtures.
  void LoadFixture(const char* file) {
    const std::string path = std::string(VALMO_TEST_SOURCE_DIR) + "/cad/fixtures/" + file;
    ASSERT_EQ(Acad::eOk, db->dxfIn(path.c_str()));
  }

  // The first model-space entity on the layer; null when there is none.
  AcDbObjectId IdOnLayer(const char* layer) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
    AcDbObjectId found;
    AcDbBlockTableRecordIterator* iter = nullptr;
    space->newIterator(iter);
    for (; found.isNull() && !iter->done(); iter->step()) {
      AcDbEntity* entity = nullptr;
      if (iter->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      char* name = entity->layer();
      if (name && std::string(name) == layer) found = entity->objectId();
      acutDelString(name);
      entity->close();
    }
    delete iter;
    space->close();
    return found;
  }

  static double Rounded(double value) { return std::round(value * 1e6) / 1e6 + 0.0; }

  // Names the record, adds it to the symbol table of that type and closes both.
  template <class Table, class Record>
  AcDbObjectId AddRecord(const char* name, Record* record) {
    Table* table = nullptr;
    EXPECT_EQ(Acad::eOk, db->getSymbolTable(table, AcDb::kForWrite));
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, table->add(id, record));
    record->close();
    table->close();
    return id;
  }

  // The number of model-space entities, erased ones left out.
  int ModelSpaceCount() {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
    int count = 0;
    AcDbBlockTableRecordIterator* iter = nullptr;
    space->newIterator(iter);
    for (; !iter->done(); iter->step()) ++count;
    delete iter;
    space->close();
    return count;
  }
};
