// Entity creation: display settings and alignments, hatches, linetypes, the interactive polyline, and blocks
// inserted from drawing files.
#include <gtest/gtest.h>

#include <cmath>

#include <acdocman.h>
#include <dbelipse.h>
#include <dbhatch.h>
#include <dbmtext.h>
#include <dbsymtb.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>
#include <rxregsvc.h>

#include "DrawingTest.h"
#include "PiConstant.h"
#include "TempDir.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoPub.h"

namespace {

// Checks that the CValmoEnt creation calls leave entities in the drawing with the requested
// properties, and that refused input comes back as a null id, an empty handle or 0. A typical test
// makes an entity, reopens it by id through Open, compares its properties and closes it before the
// next call. Interactive calls take their answers from a queue of editor input, and their prompts
// are read back from a capture. Queue and capture sit behind free functions rather than in the
// fixture, so TearDown resets them. The block test writes its own drawing file with SaveSymbol
// first.
class EntCreate : public DrawingTest {
 protected:
  // Runs even when an ASSERT leaves a test early, so unread input lines or a running capture do
  // not reach the next test.
  void TearDown() override {
    PfEditorClearInput();
    PfEditorStopCapture();
    DrawingTest::TearDown();
  }

  // Gives null when the id cannot be opened or belongs to another class, so callers assert on the
  // pointer before using it. The entity is open for read and the caller has to close it. Success
  // also shows that the creating call closed the entity, since one still open for write would
  // refuse a reader.
  template <class T>
  T* Open(AcDbObjectId id) {
    T* entity = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(entity, id, AcDb::kForRead));
    return entity;
  }

  bool HasBlock(const char* name) {
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
    const bool found = table->has(name);
    table->close();
    return found;
  }

  // A drawing file holding one circle, saved under the given name in the folder.
  static std::string SaveSymbol(TempDir& dir, const std::string& name) {
    // A database of its own, separate from the test's drawing. Once appended, the circle belongs
    // to it, so it is closed and not deleted.
    AcDbDatabase symbol;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(&symbol), AcDb::kForWrite));
    AcDbCircle* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(circle));
    circle->close();
    space->close();
    const std::string path = dir.WindowsFile(name);
    EXPECT_EQ(Acad::eOk, symbol.saveAs(path.c_str()));
    return path;
  }
};

TEST_F(EntCreate, SimpleEntitiesTakeTheirDisplaySettings) {
  CValmoLayerOpr::CreateLayer("WIRE", 7, db);
  // The width 0.3 is in millimetres while the line weight enum counts hundredths, hence kLnWt030
  // below.
  const AcDbObjectId line =
      CValmoEnt::CreateLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 0.3, 2.0, 1, "WIRE", nullptr);
  AcDbLine* pLine = Open<AcDbLine>(line);
  ASSERT_NE(nullptr, pLine);
  EXPECT_EQ(1, pLine->colorIndex());
  EXPECT_EQ(AcDb::kLnWt030, pLine->lineWeight());
  EXPECT_EQ(2.0, pLine->thickness());
  char* layer = pLine->layer();  // the caller's copy
  EXPECT_STREQ("WIRE", layer);
  acutDelString(layer);
  EXPECT_EQ(PfDbAccess::modelSpaceId(db), pLine->ownerId());
  pLine->close();

  // Semi-axes 2 along x and 5 along y. A radius ratio may not exceed 1, so the longer one has to
  // become the major axis: it points along y with length 5, and the ratio is 2 / 5 = 0.4.
  const AcDbObjectId ellipse =
      CValmoEnt::CreateEllipse(AcGePoint3d(1, 1, 0), 2, 5, 0, 0, 256, nullptr, nullptr, 0, 2 * kPi);
  AcDbEllipse* pEllipse = Open<AcDbEllipse>(ellipse);
  ASSERT_NE(nullptr, pEllipse);
  EXPECT_NEAR(0.0, pEllipse->majorAxis().x, 1e-12);
  EXPECT_NEAR(5.0, pEllipse->majorAxis().y, 1e-12) << "the longer semi-axis along +y";
  EXPECT_NEAR(0.4, pEllipse->radiusRatio(), 1e-12);
  pEllipse->close();
}

TEST_F(EntCreate, TextsAreAlignedAtTheirPosition) {
  // Codes 0, 1 and 2 select left, centre, right and bottom, middle, top. The last row passes 3,
  // outside both ranges, and expects the left and bottom defaults.
  struct Case {
    int hor, ver;
    AcDb::TextHorzMode h;
    AcDb::TextVertMode v;
  } cases[] = {
      {0, 0, AcDb::kTextLeft, AcDb::kTextBottom},
      {1, 1, AcDb::kTextCenter, AcDb::kTextVertMid},
      {2, 2, AcDb::kTextRight, AcDb::kTextTop},
      {3, 3, AcDb::kTextLeft, AcDb::kTextBottom},
  };
  for (const Case& c : cases) {
    AcDbText* text = CValmoEnt::CreateTextNoAdd(AcGePoint3d(5, 6, 0), "端口", c.hor, c.ver, 2.5, 0.8, 0.5, 9.0, 3,
                                                nullptr, AcDbObjectId::kNull);
    EXPECT_EQ(c.h, text->horizontalMode()) << c.hor;
    EXPECT_EQ(c.v, text->verticalMode()) << c.ver;
    // AutoCAD places text by its alignment point unless it is left and baseline aligned. The left
    // rows here use bottom, not baseline, so the point matters for them too.
    EXPECT_TRUE(text->alignmentPoint().isEqualTo(AcGePoint3d(5, 6, 0)));
    EXPECT_EQ(0.8, text->widthFactor());
    // The NoAdd variant returns an entity that no database owns, so the test deletes it instead of
    // closing it.
    EXPECT_FALSE(text->isDBRO());
    delete text;
  }
  const AcDbObjectId mtext =
      CValmoEnt::CreateMText(AcGePoint3d(0, 0, 0), "一层\n二层", 2, 3.0, 0.0, 256, nullptr, AcDbObjectId::kNull);
  AcDbMText* pMText = Open<AcDbMText>(mtext);
  ASSERT_NE(nullptr, pMText);
  char* contents = pMText->contents();  // the caller's copy
  // A newline in the input has to become the MText paragraph code \P.
  EXPECT_STREQ("一层\\P二层", contents);
  acutDelString(contents);
  // The 2 passed in is not the ObjectARX attachment number, where kTopRight is 3; it has to be
  // translated.
  EXPECT_EQ(AcDbMText::kTopRight, pMText->attachment());
  pMText->close();
}

TEST_F(EntCreate, HatchesOfPolygonsAndRings) {
  AcArray<AcGePoint3d> none;
  EXPECT_TRUE(CValmoEnt::CreatePolyHatch(none, 1, 1, 0, "ANSI31", nullptr).isNull());
  AcArray<AcGePoint3d> square;
  square.append(AcGePoint3d(0, 0, 0));
  square.append(AcGePoint3d(4, 0, 0));
  square.append(AcGePoint3d(4, 4, 0));
  square.append(AcGePoint3d(0, 4, 0));
  AcDbHatch* hatch = Open<AcDbHatch>(CValmoEnt::CreatePolyHatch(square, 1, 25.4, 0.5, "ANSI31", nullptr));
  ASSERT_NE(nullptr, hatch);
  // The 25.4 passed in is not stored as the scale itself; the call derives 8.0 from it for this
  // pattern.
  EXPECT_NEAR(8.0, hatch->patternScale(), 1e-12);
  EXPECT_STREQ("ANSI31", hatch->patternName());
  double area = 0;
  hatch->getArea(area);
  EXPECT_NEAR(16.0, area, 1e-9);
  hatch->close();

  hatch =
      Open<AcDbHatch>(CValmoEnt::CreateRingHatch(AcGePoint3d(10, 10, 0), 1, 2, 0, 2 * kPi, 2, 1, 0, "SOLID", nullptr));
  ASSERT_NE(nullptr, hatch);
  ASSERT_EQ(1, hatch->numLoops());
  EXPECT_EQ(2u, PfDbAccess::loops(hatch)[0].edges.size()) << "a whole ring has no radial lines";
  hatch->getArea(area);
  // Outer circle minus inner circle: pi * (2 * 2 - 1 * 1) = 3 pi. A hole that was filled in would
  // give 4 pi.
  EXPECT_NEAR(3 * kPi, area, 1e-9);
  hatch->close();

  hatch =
      Open<AcDbHatch>(CValmoEnt::CreateRingHatch(AcGePoint3d(0, 0, 0), 1, 2, 0, kPi / 2, 2, 1, 0, "SOLID", nullptr));
  ASSERT_NE(nullptr, hatch);
  // Two arcs and the two radial lines that join their ends; without those lines a partial ring
  // would not close.
  EXPECT_EQ(4u, PfDbAccess::loops(hatch)[0].edges.size());
  hatch->getArea(area);
  EXPECT_NEAR(3 * kPi / 4, area, 1e-9) << "a quarter of the ring";
  hatch->close();
}

TEST_F(EntCreate, LinetypesAreCreatedOnceAndNeedTheirDashes) {
  // A pattern of length 10 with two entries: a dash of 6 and, being negative, a gap of 4.
  const AcDbObjectId dashed = CValmoEnt::CreateLineType("WIRE_DASH", 10, 2, 6, -4);
  ASSERT_FALSE(dashed.isNull());
  AcDbLinetypeTableRecord* record = Open<AcDbLinetypeTableRecord>(dashed);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(2, record->numDashes());
  EXPECT_EQ(6.0, record->dashLengthAt(0));
  EXPECT_EQ(-4.0, record->dashLengthAt(1));
  EXPECT_EQ(10.0, record->patternLength());
  record->close();
  EXPECT_EQ(dashed, CValmoEnt::CreateLineType("WIRE_DASH", 99, 1, 1)) << "the existing record, unchanged";
  EXPECT_TRUE(CValmoEnt::CreateLineType("NO_DASH", 10, 0, 0).isNull());
  // AutoCAD allows at most 12 dash entries in a linetype. Only one length follows the count of 13,
  // so the count itself has to cause the refusal.
  EXPECT_TRUE(CValmoEnt::CreateLineType("TOO_MANY", 10, 13, 1).isNull());
}

TEST_F(EntCreate, PolylinesFromPointsAndFromTheCommandLine) {
  EXPECT_EQ("", std::string(CValmoEnt::creatPolyLine(AcArray<AcGePoint3d>())));
  AcArray<AcGePoint3d> points;
  points.append(AcGePoint3d(0, 0, 5));
  points.append(AcGePoint3d(3, 4, 5));
  const CString handle = CValmoEnt::creatPolyLine(points);
  AcDbObjectId id;
  ASSERT_EQ(1, CValmoPub::HandleStrToObjectId(handle, id));
  AcDbPolyline* pl = Open<AcDbPolyline>(id);
  ASSERT_NE(nullptr, pl);
  EXPECT_EQ(2u, pl->numVerts());
  EXPECT_EQ(0.0, pl->elevation()) << "z is dropped";
  pl->close();
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode()) << "the lock is given back";

  PfEditorStartCapture();
  // Two points, then an empty line that ends the polyline; the queue is read in this order.
  for (const char* line : {"0,0", "10,0", ""}) PfEditorPushInput(line);
  const CString drawn = CValmoEnt::drawPolyLine(0.5, 0, 0, "", 1, "");
  ASSERT_EQ(1, CValmoPub::HandleStrToObjectId(drawn, id));
  pl = Open<AcDbPolyline>(id);
  ASSERT_NE(nullptr, pl);
  EXPECT_EQ(2u, pl->numVerts());
  double width = 0;
  EXPECT_EQ(Acad::eOk, pl->getConstantWidth(width));
  EXPECT_EQ(0.5, width);
  EXPECT_EQ(1, pl->colorIndex());
  pl->close();
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"指定下一点:"));

  // Here the cancel follows three accepted points, so a partly drawn polyline has to be dropped.
  // The id still names the polyline drawn before, which must be the last entity again.
  for (const char* line : {"0,0", "10,0", "10,10"}) PfEditorPushInput(line);
  PfEditorPushCancel();
  EXPECT_EQ("", std::string(CValmoEnt::drawPolyLine(0, 0, 0, "", -1, "")));
  AcDbObjectId last;
  ads_name lastName;
  ASSERT_EQ(RTNORM, acdbEntLast(lastName));
  acdbGetObjectId(last, lastName);
  EXPECT_EQ(id, last) << "the cancelled polyline is gone";
}

TEST_F(EntCreate, BlocksFromDrawingFilesAreNamedAfterTheFile) {
  TempDir dir;
  // The dot in the folder name makes sure the block name is cut from the last path component:
  // "lib.v2/pump.dwg" must give "pump", not something ending at the first dot.
  dir.MakeFolder("lib.v2");
  const std::string path = SaveSymbol(dir, "lib.v2/pump.dwg");
  PfEditorStartCapture();
  const AcDbObjectId ref = CValmoEnt::InsertBlock(path.c_str(), AcGePoint3d(5, 5, 0), "0", 3);
  ASSERT_FALSE(ref.isNull());
  EXPECT_TRUE(HasBlock("pump"));
  AcDbBlockReference* pRef = Open<AcDbBlockReference>(ref);
  ASSERT_NE(nullptr, pRef);
  EXPECT_EQ(3, pRef->colorIndex());
  EXPECT_EQ(db, pRef->database());
  EXPECT_EQ(db, pRef->blockTableRecord().database()) << "inserted into the database it is appended to";
  pRef->close();

  EXPECT_TRUE(CValmoEnt::InsertBlock(dir.WindowsFile("missing.dwg").c_str(), AcGePoint3d(), "0", 1).isNull());
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"图块文件找不到!"));
  // This relies on the first insert, which already defined the block "pump"; a second insert is
  // refused instead of redefining it.
  EXPECT_TRUE(CValmoEnt::InsertBlock(path.c_str(), AcGePoint3d(), "0", 1).isNull()) << "the block exists";
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"插入图块文件失败!"));

  EXPECT_EQ(0, CValmoEnt::copyDwgFromOtherDwg(dir.WindowsFile("missing.dwg").c_str()));
  // The block gets the fixed name "Valmo" whatever the file is called, so a second copy collides
  // with the first and returns 0.
  EXPECT_EQ(1, CValmoEnt::copyDwgFromOtherDwg(path.c_str()));
  EXPECT_TRUE(HasBlock("Valmo"));
  EXPECT_EQ(0, CValmoEnt::copyDwgFromOtherDwg(path.c_str())) << "a failed insert is reported";
}

TEST_F(EntCreate, NotifierClassComesAndGoes) {
  // The call returns 1 whether or not the class was registered, so the dictionary lookups below
  // show what really happened.
  EXPECT_EQ(1, CValmoEnt::uninitReac()) << "removing a class nobody registered";
  EXPECT_EQ(1, CValmoEnt::initReac());
  EXPECT_TRUE(acrxClassDictionary->has("TwObjectRelativeNotify"));
  EXPECT_EQ(1, CValmoEnt::uninitReac());
  EXPECT_FALSE(acrxClassDictionary->has("TwObjectRelativeNotify"));
  // Registering again after a removal must work too, and it leaves the class registered when the
  // test ends.
  EXPECT_EQ(1, CValmoEnt::initReac());
}

}  // namespace
