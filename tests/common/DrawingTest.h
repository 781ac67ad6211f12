// A fresh drawing, current in the document manager, for the tests of the drawing helpers; points are added to
// model space and applications registered directly through the host's tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <acdocman.h>
#include <adslib.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>
#include <pfhostaccess.h>

#include "HostCommands.h"  // the plug-in runs host commands (PEDIT, ERASE, ZOOM)

class DrawingTest : public ::testing::Test {
 public:
  // The group codes of a chain, "1001:Valmo 1000:a ..." with texts, reals and short integers after the colon.
  static std::string ChainText(const resbuf* chain) {
    std::string text;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
      if (!text.empty()) text += " ";
      text += std::to_string(rb->restype);
      if ((rb->restype == 1000 || rb->restype == 1001) && rb->resval.rstring)
        text += std::string(":") + rb->resval.rstring;
      if (rb->restype == 1040) text += ":" + std::to_string(rb->resval.rreal);
      if (rb->restype == 1070) text += ":" + std::to_string(rb->resval.rint);
    }
    return text;
  }

 protected:
  void SetUp() override {
    db = new AcDbDatabase;
    doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\helpers.dwg");
  }
  void TearDown() override {
    PfHostAccess::closeDocument(acDocManager, doc);
    delete db;
  }

  static AcDbObjectId AddPoint(AcDbDatabase* pDb, double x = 0.0) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(pDb), AcDb::kForWrite));
    AcDbPoint* point = new AcDbPoint(AcGePoint3d(x, 0, 0));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, point));
    point->close();
    space->close();
    return id;
  }
  AcDbObjectId AddPoint(double x = 0.0) { return AddPoint(db, x); }

  // The object's extended data as ChainText gives it.
  static std::string XDataText(const AcDbObjectId& id, const char* app = nullptr) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return "unopened";
    resbuf* chain = obj->xData(app);
    obj->close();
    std::string text = ChainText(chain);
    acutRelRb(chain);
    return text;
  }

  void RegisterApp(const char* name) {
    AcDbRegAppTable* table = nullptr;
    ASSERT_EQ(Acad::eOk, db->getRegAppTable(table, AcDb::kForWrite));
    // A name registered before stays as it is (the table refuses it twice).
    if (!table->has(name)) {
      auto* app = new AcDbRegAppTableRecord;
      app->setName(name);
      if (table->add(app) == Acad::eOk)
        app->close();
      else
        delete app;
    }
    table->close();
  }

  static bool IsRegistered(AcDbDatabase* pDb, const char* app) {
    AcDbRegAppTable* table = nullptr;
    if (pDb->getRegAppTable(table, AcDb::kForRead) != Acad::eOk) return false;
    const bool found = table->has(app);
    table->close();
    return found;
  }

  AcDbDatabase* db = nullptr;
  AcApDocument* doc = nullptr;
};

// A drawing with the command line's input queue emptied and its output captured.
class CommandLineDrawingTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    PfEditorClearInput();
    PfEditorStartCapture();
  }
  void TearDown() override {
    PfEditorStopCapture();
    PfEditorClearInput();
    DrawingTest::TearDown();
  }
};
