// A drawing for database tests: a fresh database, current in the document manager, with helpers to add entities.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "acdocman.h"
#include "acedads.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"
#include "pfeditorinput.h"
#include "pfhostaccess.h"

// Appends to the model space of a database and closes; the entity's id (null when it was not added).
inline AcDbObjectId addToModelSpace(AcDbDatabase* target, AcDbEntity* entity) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(target), AcDb::kForWrite));
  AcDbObjectId id;
  EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
  entity->close();
  space->close();
  return id;
}

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = new AcDbDatabase;
    doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\test.dwg");
  }
  void TearDown() override {
    PfHostAccess::closeDocument(acDocManager, doc);
    delete db;
  }

  // A new record of a symbol table under the name, added and still open for write; its id into id.
  template <class Table, class Record>
  Record* newRecord(const char* name, AcDbObjectId& id) {
    Table* table = nullptr;
    EXPECT_EQ(Acad::eOk, db->getSymbolTable(table, AcDb::kForWrite));
    auto* record = new Record;
    record->setName(name);
    EXPECT_EQ(Acad::eOk, table->add(id, record));
    table->close();
    return record;
  }

  // Appends to model space and closes; the entity's id.
  AcDbObjectId add(AcDbEntity* entity) { return addToModelSpace(db, entity); }

  // A new block definition holding the entities (appended and closed, their ids into ids when given); the
  // block's id.
  AcDbObjectId addBlock(const char* name, std::initializer_list<AcDbEntity*> entities = {},
                        std::vector<AcDbObjectId>* ids = nullptr) {
    AcDbObjectId id;
    AcDbBlockTableRecord* block = newRecord<AcDbBlockTable, AcDbBlockTableRecord>(name, id);
    for (AcDbEntity* entity : entities) {
      AcDbObjectId entityId;
      EXPECT_EQ(Acad::eOk, block->appendAcDbEntity(entityId, entity));
      entity->close();
      if (ids != nullptr) ids->push_back(entityId);
    }
    block->close();
    return id;
  }

  AcDbObjectId addLayer(const char* name) {
    AcDbObjectId id;
    newRecord<AcDbLayerTable, AcDbLayerTableRecord>(name, id)->close();
    return id;
  }

  void regApp(const char* name) {
    AcDbObjectId id;
    newRecord<AcDbRegAppTable, AcDbRegAppTableRecord>(name, id)->close();
  }

  AcDbDatabase* db = nullptr;
  AcApDocument* doc = nullptr;
};

// A drawing with the command line's input queue emptied and its output captured.
class EditorTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    PfEditorClearInput();
    PfEditorStartCapture();
  }
  void TearDown() override {
    PfEditorStopCapture();
    PfEditorClearInput();
    DbTest::TearDown();
  }
};

// Sets a system variable that holds an integer, as SETVAR does: RTNORM or RTERROR.
inline int pfSetShortVar(const char* name, short value) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  return acedSetVar(name, &rb);
}
