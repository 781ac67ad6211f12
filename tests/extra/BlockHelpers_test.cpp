// Block insertion and copying helpers: drawing files inserted as blocks, blocks copied with overrides (nested
// references in place), point lists, bounds and the view zoomed to points and selections.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <dbobjptr.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <pfautomation.h>
#include <pftext.h>

#include "BlockHelpers.h"
#include "DrawingTest.h"
#include "GeTolerance.h"
#include "PiConstant.h"
#include "TempDir.h"

namespace {

// For points that went through a rotation: the cosine of a quarter turn is not exactly zero in
// floating point, so the coordinates are off by a rounding error.
const AcGeTol kCopyTol = GeTolerance(1e-9);

// A fresh drawing with blocks whose entities the tests copy.
class BlockHelpers : public CommandLineDrawingTest {
 protected:
  // A block record of the name holding the entities (taken over), its id.
  AcDbObjectId MakeBlock(const char* name, std::vector<AcDbEntity*> entities, AcGePoint3d origin = {}) {
    // The table stays open for writing until the function returns, so a caller must not hold it
    // open as well.
    AcDbBlockTablePointer table(db, AcDb::kForWrite);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    record->setOrigin(origin);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, table->add(id, record));
    // From here on the record belongs to the drawing and must be closed, not deleted; the same
    // holds for the entities once they are appended.
    for (AcDbEntity* entity : entities) {
      EXPECT_EQ(Acad::eOk, record->appendAcDbEntity(entity));
      entity->close();
    }
    record->close();
    return id;
  }

  // The line belongs to the caller until it is appended to a block.
  static AcDbLine* Line(AcGePoint3d from, AcGePoint3d to, int colour) {
    auto* line = new AcDbLine(from, to);
    line->setColorIndex(static_cast<Adesk::UInt16>(colour));
    return line;
  }

  // Gives a null id when the drawing has no block of that name, which the tests use to show that
  // nothing was created.
  AcDbObjectId BlockId(const char* name) {
    AcDbBlockTablePointer table(db, AcDb::kForRead);
    AcDbObjectId id;
    table->getAt(name, id);
    return id;
  }

  // The entities of a block: class name, colour index, and the start and end points of lines.
  struct Copied {
    std::string kind;
    int colour;
    AcGePoint3d start, end;
  };
  std::vector<Copied> Entities(const char* block) {
    std::vector<Copied> out;
    AcDbBlockTableRecordPointer record(BlockId(block), AcDb::kForRead);
    // A missing block gives an empty list, so tests check the size before they index into it.
    if (record.openStatus() != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    record->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      it->getEntity(entity, AcDb::kForRead);
      Copied c{entity->isA()->name(), entity->colorIndex(), {}, {}};
      // Other kinds of entity keep both points at the origin.
      if (auto* line = AcDbLine::cast(entity)) {
        c.start = line->startPoint();
        c.end = line->endPoint();
      }
      out.push_back(c);
      entity->close();
    }
    // newIterator allocates the iterator, and the caller has to delete it.
    delete it;
    return out;
  }

  // Saves a drawing holding one line from (0,0) to (length,0) into the file.
  static void SaveLineDrawing(const std::string& file, double length) {
    // A drawing apart from the one under test, so only the file links the two.
    AcDbDatabase side;
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, &side, AcDb::kForWrite);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0));
    space->appendAcDbEntity(line);
    line->close();
    // The line and the model space are closed before saving, so that nothing is still open for
    // writing when the file is written.
    space.close();
    ASSERT_EQ(Acad::eOk, side.saveAs(file.c_str()));
  }

  TempDir dir;
};

TEST_F(BlockHelpers, InsertsAFileAsABlockNamedAfterItAndReadsItOnce) {
  // The name has two dots: the block is called "door", so the folder goes and the name ends at the
  // first dot, not at the extension.
  const std::string file = dir.WindowsFile("blocks\\door.v2.dwg");
  dir.MakeFolder("blocks");
  SaveLineDrawing(file, 10.0);
  ads_name ref;
  ASSERT_EQ(SHINSERT_OK, SHInsert(file.c_str(), 5.0, 6.0, 2.0, 3.0, kPi / 2, ref));
  // SHInsert returns the reference as an ads_name; the object id is needed to open it.
  AcDbObjectId refId;
  ASSERT_EQ(Acad::eOk, acdbGetObjectId(refId, ref));
  {
    AcDbObjectPointer<AcDbBlockReference> reference(refId, AcDb::kForRead);
    ASSERT_EQ(Acad::eOk, reference.openStatus());
    EXPECT_EQ(BlockId("door"), reference->blockTableRecord());
    // The overload with separate coordinates places the reference at height 0.
    EXPECT_TRUE(reference->position().isEqualTo(AcGePoint3d(5, 6, 0)));
    EXPECT_DOUBLE_EQ(2.0, reference->scaleFactors().sx);
    EXPECT_DOUBLE_EQ(3.0, reference->scaleFactors().sy);
    EXPECT_NEAR(kPi / 2, reference->rotation(), 1e-12);
    EXPECT_EQ(AcDb::kVisible, reference->visibility());
  }
  // The file changes, but the drawing's block is used again as it is.
  SaveLineDrawing(file, 99.0);
  // The other overload takes a whole point, height included.
  ASSERT_EQ(SHINSERT_OK, SHInsert(file.c_str(), AcGePoint3d(0, 0, 7), 1.0, 1.0, 0.0, ref));
  const std::vector<Copied> lines = Entities("door");
  ASSERT_EQ(1u, lines.size());
  // Still 10 and not 99: the block already in the drawing wins over the file.
  EXPECT_DOUBLE_EQ(10.0, lines[0].end.x);
  // The insertion must not leave any base point text in the command line output.
  EXPECT_EQ(std::string::npos, PfEditorTakeCapture().find(PfGbkToUtf8("基点")));
}

TEST_F(BlockHelpers, BlockNamesOfFilesKeepOnlyWhatABlockNameMayHold) {
  struct Case {
    const char* file;
    // The expected block name. In "a;b,c=d" the semicolon, comma and equals sign are dropped and
    // the rest closes up to "abcd"; the space in the third name is kept.
    const char* block;
  } cases[] = {
      {"plain.dwg", "plain"},
      {"a;b,c=d.dwg", "abcd"},
      {"癨门 1.dwg", "癨门 1"},  // the first character's trail byte is a backslash
      {"noext", "noext"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = dir.WindowsFile(c.file);
    SaveLineDrawing(file, 1.0);
    ads_name ref;
    ASSERT_EQ(SHINSERT_OK, SHInsert(file.c_str(), 0, 0, 1, 1, 0, ref));
    EXPECT_FALSE(BlockId(c.block).isNull());
  }
}

// The texts of the message boxes shown since the last reset.
std::vector<std::string> MessageBoxTexts() {
  std::vector<std::string> texts;
  // Other kinds of request are skipped, so only message boxes count.
  for (const PfRequest& request : PfAutomationRequests())
    if (request.kind == PF_ASK_MESSAGEBOX) texts.push_back(request.text);
  return texts;
}

TEST_F(BlockHelpers, ABareFileNameIsTheBlockNameWholeAndANewBlockIsToldSetOk) {
  char saved[MAX_PATH] = "";
  // The current directory belongs to the whole process, so it is saved here and restored at the
  // end for the tests that follow.
  ASSERT_GT(::GetCurrentDirectoryA(MAX_PATH, saved), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryA(dir.WindowsPath().c_str()));
  dir.MakeFolder("blocks");
  SaveLineDrawing(dir.WindowsFile("door.dwg"), 1.0);
  SaveLineDrawing(dir.WindowsFile("blocks\\door.dwg"), 1.0);
  const struct {
    const char* file;
    // A bare file name keeps its extension, while a path with a folder loses both. The two files
    // therefore make two different blocks, "door.dwg" and "door", and the second insert is not
    // taken for a repeat of the first.
    const char* block;
  } cases[] = {{"door.dwg", "door.dwg"}, {"blocks\\door.dwg", "door"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Clears the earlier requests, so the list below holds only what this insert shows.
    PfAutomationReset();
    ads_name ref;
    ASSERT_EQ(SHINSERT_OK, SHInsert(c.file, 0, 0, 1, 1, 0, ref));
    EXPECT_FALSE(BlockId(c.block).isNull());
    EXPECT_EQ(std::vector<std::string>{"Set OK"}, MessageBoxTexts());
    PfAutomationReset();
    // The same insert again finds the block in the drawing and adds a reference without the
    // message.
    ASSERT_EQ(SHINSERT_OK, SHInsert(c.file, 0, 0, 1, 1, 0, ref));
    EXPECT_TRUE(MessageBoxTexts().empty()) << "the block is there already";
  }
  ::SetCurrentDirectoryA(saved);
}

TEST_F(BlockHelpers, InsertFailuresAreReportedByStatus) {
  // Present but not readable as a drawing, which has its own status, apart from a missing file.
  dir.Write("garbage.dwg", "not a drawing\n");
  const std::string garbage = dir.WindowsFile("garbage.dwg");
  const std::string missing = dir.WindowsFile("missing.dwg");
  // Nothing stands before the dot, so no block name is left. The file itself is a good drawing,
  // which puts the failure at the insertion and not at the reading.
  const std::string nameless = dir.WindowsFile(".dwg");
  SaveLineDrawing(nameless, 1.0);
  struct Case {
    const char* file;
    int status;
  } cases[] = {{nullptr, SHINSERT_NO_FILE_NAME},
               {"", SHINSERT_NO_FILE_NAME},
               {missing.c_str(), SHINSERT_FILE_MISSING},
               {garbage.c_str(), SHINSERT_UNREADABLE_FILE},
               {nameless.c_str(), SHINSERT_INSERT_FAILED}};
  for (const Case& c : cases) {
    ads_name ref = {0, 0};
    EXPECT_EQ(c.status, SHInsert(c.file, 0, 0, 1, 1, 0, ref)) << (c.file ? c.file : "null");
  }
  // The unreadable file must not leave a block of its name behind.
  EXPECT_TRUE(BlockId("garbage").isNull());
}

TEST_F(BlockHelpers, CopyBlockFlattensNestedReferencesWithTheirTransforms) {
  // The origin is not at zero, so a copy that forgot to subtract it would be off by the scaled and
  // turned offset.
  const AcDbObjectId inner = MakeBlock("inner", {Line({0, 0, 0}, {1, 0, 0}, 1)}, AcGePoint3d(1, 0, 0));
  auto* reference = new AcDbBlockReference(AcGePoint3d(10, 0, 0), inner);
  reference->setRotation(kPi / 2);
  reference->setScaleFactors(AcGeScale3d(2, 2, 1));
  // The reference stands second, after a plain line, and the copies are expected in the same
  // order.
  MakeBlock("outer", {Line({0, 0, 0}, {0, 5, 0}, 2), reference});

  // The spaces around the source name are trimmed before the look-up.
  ASSERT_EQ(COPYBLOCK_OK, CopyBlock("  outer ", "green", 3));
  const std::vector<Copied> copied = Entities("green");
  // Two entities and not three: the nested reference is replaced by the line inside it.
  ASSERT_EQ(2u, copied.size());
  for (const Copied& c : copied) EXPECT_EQ(3, c.colour);
  EXPECT_TRUE(copied[0].end.isEqualTo(AcGePoint3d(0, 5, 0)));
  // The inner line from its origin (1,0) to (0,0) scaled by 2, turned a quarter and placed at (10,0).
  EXPECT_TRUE(copied[1].start.isEqualTo(AcGePoint3d(10, -2, 0), kCopyTol));
  EXPECT_TRUE(copied[1].end.isEqualTo(AcGePoint3d(10, 0, 0), kCopyTol));
  // A colour out of range keeps each entity's own.
  ASSERT_EQ(COPYBLOCK_OK, CopyBlock("outer", "same", 300));
  const std::vector<Copied> same = Entities("same");
  ASSERT_EQ(2u, same.size());
  EXPECT_EQ(2, same[0].colour);
  // The nested line keeps the colour it had in the inner block.
  EXPECT_EQ(1, same[1].colour);
}

TEST_F(BlockHelpers, CopyBlockRefusalsLeaveNoRecordBehind) {
  MakeBlock("full", {Line({0, 0, 0}, {1, 0, 0}, 1)});
  MakeBlock("empty", {});
  struct Case {
    const char* source;
    const char* name;
    // Each case breaks one condition: no source name, a new name of blanks only, a name already in
    // use, an unknown source, and a source without entities.
    int status;
  } cases[] = {{nullptr, "x", COPYBLOCK_NO_NAME},
               {"full", "  ", COPYBLOCK_NO_NAME},
               {"full", "empty", COPYBLOCK_NAME_TAKEN},
               {"none", "x", COPYBLOCK_SOURCE_MISSING},
               {"empty", "x", COPYBLOCK_NOTHING_COPIED}};
  for (const Case& c : cases) EXPECT_EQ(c.status, CopyBlock(c.source, c.name, 1)) << c.name;
  // The last case fails only after the source was found, and even then no empty record "x" may
  // remain.
  EXPECT_TRUE(BlockId("x").isNull());
  EXPECT_EQ(1u, Entities("full").size());
}

TEST_F(BlockHelpers, CopyBlockEntitiesAppliesTheOverridesInRange) {
  // The two kinds of polyline keep their widths differently, per segment in the object itself and
  // in separate vertex objects, so both are needed to cover the width override.
  auto* light = new AcDbPolyline;
  light->addVertexAt(0, AcGePoint2d(0, 0));
  light->addVertexAt(1, AcGePoint2d(4, 0));
  AcGePoint3dArray points;
  points.append(AcGePoint3d(0, 1, 0));
  points.append(AcGePoint3d(4, 1, 0));
  auto* old = new AcDb2dPolyline(AcDb::k2dSimplePoly, points);
  MakeBlock("wires", {light, old});
  {
    AcDbLayerTablePointer layers(db, AcDb::kForWrite);
    // The layer has to exist before the copies are made, since an entity can only be put on a
    // layer that the drawing has.
    auto* layer = new AcDbLayerTableRecord;
    layer->setName("copies");
    layers->add(layer);
    layer->close();
  }
  // CopyBlockEntities works on a table and a target record that the caller has already opened, and
  // leaves closing them to the caller.
  AcDbBlockTablePointer table(db, AcDb::kForWrite);
  auto* target = new AcDbBlockTableRecord;
  target->setName("target");
  table->add(target);
  // The overrides are the colour 5, the linetype, the width 0.5, the linetype scale 2.0 and the
  // layer. The result is the number of entities copied.
  EXPECT_EQ(2, CopyBlockEntities(table.object(), "wires", target, 5, "Continuous", 0.5, 2.0, "copies"));
  // An empty source name copies nothing, and the target keeps the two copies it has.
  EXPECT_EQ(0, CopyBlockEntities(table.object(), "", target, 5, nullptr, -1, -1, nullptr));
  // Both were open for writing and must be closed before the record can be opened again for
  // reading.
  target->close();
  table.close();

  AcDbBlockTableRecordPointer record(BlockId("target"), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  record->newIterator(it);
  // Takes over the iterator, so it is deleted even when an assertion leaves the test early.
  std::unique_ptr<AcDbBlockTableRecordIterator> walk(it);
  AcDbObjectPointer<AcDbPolyline> copiedLight;
  AcDbObjectId id;
  walk->getEntityId(id);
  ASSERT_EQ(Acad::eOk, copiedLight.open(id));
  double start = 0, end = 0;
  // The index is that of a segment, which has a width at its start and one at its end.
  copiedLight->getWidthsAt(0, start, end);
  EXPECT_DOUBLE_EQ(0.5, start);
  EXPECT_DOUBLE_EQ(2.0, copiedLight->linetypeScale());
  EXPECT_EQ(5, copiedLight->colorIndex());
  // layer() returns a string allocated for the caller, freed with acutDelString below.
  char* layer = copiedLight->layer();
  EXPECT_STREQ("copies", layer);
  acutDelString(layer);
  walk->step();
  walk->getEntityId(id);
  AcDbObjectPointer<AcDb2dPolyline> copiedOld(id, AcDb::kForRead);
  ASSERT_EQ(Acad::eOk, copiedOld.openStatus());
  // The vertices are objects of their own and are reached through an iterator, then opened one by
  // one.
  std::unique_ptr<AcDbObjectIterator> vertices(copiedOld->vertexIterator());
  int count = 0;
  for (; !vertices->done(); vertices->step(), ++count) {
    AcDbObjectPointer<AcDb2dVertex> vertex(vertices->objectId(), AcDb::kForRead);
    EXPECT_DOUBLE_EQ(0.5, vertex->startWidth());
    EXPECT_DOUBLE_EQ(0.5, vertex->endWidth());
  }
  // Makes sure that the loop above really checked both vertices and did not pass over an empty
  // polyline.
  EXPECT_EQ(2, count);
}

// The widths an old-style polyline's vertices get, by the polyline's type and each vertex's kind. The kinds are
// written into the drawing's file (DXF group 70 of each vertex) and read back, as drawings made elsewhere bring them.
TEST_F(BlockHelpers, OldStylePolylinesWidenTheVerticesTheyDraw) {
  struct Case {
    const char* what;
    AcDb::Poly2dType type;
    std::vector<const char*> flags;  // group 70 of each vertex
    // Which vertices must take the new width, at the same index as the flags. A middle vertex
    // marked "1" is passed over in a simple polyline but widened in a curve-fit one, so the
    // polyline's type decides and not the vertex alone.
    std::vector<bool> widened;
  } cases[] = {
      {"simple: plain vertices only", AcDb::k2dSimplePoly, {"0", "1", "0"}, {true, false, true}},
      {"curve-fit: every vertex", AcDb::k2dFitCurvePoly, {"0", "1", "0"}, {true, true, true}},
      {"spline: control vertices only", AcDb::k2dCubicSplinePoly, {"16", "8", "16"}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Three plain vertices are written first; their kinds are then changed in the text of the
      // file.
      AcDbDatabase side;
      AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, &side, AcDb::kForWrite);
      AcGePoint3dArray points;
      for (int i = 0; i < 3; ++i) points.append(AcGePoint3d(i, i % 2, 0));
      auto* polyline = new AcDb2dPolyline(c.type, points);
      space->appendAcDbEntity(polyline);
      polyline->close();
      space.close();
      ASSERT_EQ(Acad::eOk, side.saveAs(dir.WindowsFile("kinds.dxf").c_str()));
    }
    std::vector<std::string> lines;
    std::istringstream text(dir.Read("kinds.dxf"));
    // In a DXF text file a group code and its value stand on alternate lines, so the file is kept
    // as lines to be edited in place.
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    size_t vertex = 0;
    // Stops as soon as each vertex has received its flag.
    for (size_t i = 0; i + 1 < lines.size() && vertex < c.flags.size(); ++i) {
      if (lines[i].find("AcDb2dVertex") == std::string::npos) continue;
      // The vertex's group codes stand on every other line after its subclass marker.
      size_t at = i + 1;
      while (at + 1 < lines.size() && std::stoi(lines[at]) != 70) at += 2;
      // Replaces the value after code 70 and moves on to the next vertex's flag.
      lines[at + 1] = c.flags[vertex++];
    }
    // If fewer markers were found, some vertex would keep its old kind and the widths below would
    // be judged wrongly.
    ASSERT_EQ(c.flags.size(), vertex);
    std::string edited;
    for (const std::string& line : lines) edited += line + "\n";
    dir.Write("kinds.dxf", edited);
    // Built without default contents, as a database that is to be filled by readDwgFile has to be.
    AcDbDatabase loaded(false, true);
    ASSERT_EQ(Acad::eOk, loaded.readDwgFile(dir.WindowsFile("kinds.dxf").c_str()));
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, &loaded, AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    std::unique_ptr<AcDbBlockTableRecordIterator> walk(it);
    AcDbObjectId id;
    walk->getEntityId(id);
    // Opened for writing because the function below changes the polyline; the model space only
    // needs reading.
    AcDbObjectPointer<AcDb2dPolyline> polyline(id, AcDb::kForWrite);
    ASSERT_EQ(Acad::eOk, polyline.openStatus());
    // The type must have survived the file, since the widths depend on it as much as on the vertex
    // flags.
    ASSERT_EQ(c.type, polyline->polyType());
    ASSERT_EQ(1, SetPolyline2dWidths(polyline.object(), 0.75));
    std::unique_ptr<AcDbObjectIterator> vertices(polyline->vertexIterator());
    size_t index = 0;
    for (; !vertices->done(); vertices->step(), ++index) {
      AcDbObjectPointer<AcDb2dVertex> v(vertices->objectId(), AcDb::kForRead);
      // Checked before the index is used, in case the polyline came back with more vertices than
      // the case lists.
      ASSERT_LT(index, c.widened.size());
      // 0.75 and 0 are exact in binary, so plain equality is enough. A vertex that is passed over
      // keeps the width 0.
      EXPECT_EQ(c.widened[index] ? 0.75 : 0.0, v->startWidth()) << index;
      EXPECT_EQ(c.widened[index] ? 0.75 : 0.0, v->endWidth()) << index;
    }
    // Catches the opposite case, a polyline that came back with too few vertices.
    EXPECT_EQ(c.widened.size(), index);
  }
  EXPECT_EQ(0, SetPolyline2dWidths(nullptr, 1.0));
}

TEST_F(BlockHelpers, InsertBlockNameAnswersForReferencesOnly) {
  const AcDbObjectId block = MakeBlock("名称", {Line({0, 0, 0}, {1, 0, 0}, 1)});
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, db, AcDb::kForWrite);
  auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
  AcDbObjectId refId, lineId;
  space->appendAcDbEntity(refId, reference);
  reference->close();
  AcDbLine* line = Line({0, 0, 0}, {1, 1, 0}, 1);
  space->appendAcDbEntity(lineId, line);
  line->close();
  // Closed before the look-ups, which need to open the entities themselves.
  space.close();
  // Kept while the call for the line runs, and compared only afterwards: a later call must not
  // change a name already returned.
  const CString first = GetInsertBlockName(refId);
  // An entity that is not a block reference gives an empty name, not an error.
  EXPECT_STREQ("", GetInsertBlockName(lineId));
  EXPECT_STREQ("名称", first);
  ads_name name;
  acdbGetAdsName(name, refId);
  // The overload for an ads_name has to agree with the one for an object id.
  EXPECT_STREQ("名称", GetInsertBlockName(name));
}

TEST(PointLists, ItemsOfThreeNumbersSeparatedBySemicolons) {
  struct Case {
    const char* text;
    int result;
    // The points read before the list ended or broke off. Semicolons at the end are allowed, but
    // an empty item in the middle fails, and then the first point has already been appended. In
    // "-1.5,2e1," the third number is empty and reads as 0.
    std::vector<AcGePoint3d> points;
  } cases[] = {
      {"1,2,3;4,5,6;;;", 1, {{1, 2, 3}, {4, 5, 6}}},
      {"1,2,3", 1, {{1, 2, 3}}},
      {"1,2;3,4", 0, {}},
      {"1,2,3;;4,5,6", 0, {{1, 2, 3}}},
      {"-1.5,2e1,", 1, {{-1.5, 20, 0}}},
      {"", 0, {}},
      {nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    AcGePoint3dArray out;
    out.append(AcGePoint3d(9, 9, 9));  // read points are appended
    EXPECT_EQ(c.result, ParsePointList(out, c.text));
    // One more than the case lists, for the point put in beforehand. On failure too, the points
    // already read stay in the array, so a caller has to look at the result and not at the length.
    ASSERT_EQ(static_cast<int>(c.points.size()) + 1, out.length());
    for (size_t i = 0; i < c.points.size(); ++i) EXPECT_TRUE(out[int(i) + 1].isEqualTo(c.points[i]));
  }
}

TEST(PointLists, BoundsAreTheExtentsScaledAboutTheirMiddle) {
  AcGePoint3dArray points;
  AcGePoint3d lower, upper;
  // Without points there are no bounds, and the result says so.
  EXPECT_EQ(0, GetPointsBounds(points, lower, upper, 0.0f, 1.0f));
  points.append(AcGePoint3d(0, 0, 5));
  points.append(AcGePoint3d(10, 4, 5));
  // The points span (0,0) to (10,4) with the middle at (5,2). Factor 2 doubles the half sizes 5
  // and 2 to 10 and 4, giving (-5,-2) to (15,6). A minimum of 8 leaves the width of 10 but widens
  // the height of 4 to 8, from -2 to 6. The height 5 of the points is dropped to 0.
  struct Case {
    float minSize, factor;
    AcGePoint3d lower, upper;
  } cases[] = {
      {0.0f, 1.0f, {0, 0, 0}, {10, 4, 0}},
      {0.0f, 2.0f, {-5, -2, 0}, {15, 6, 0}},
      {8.0f, 1.0f, {0, -2, 0}, {10, 6, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(1, GetPointsBounds(points, lower, upper, c.minSize, c.factor));
    EXPECT_TRUE(lower.isEqualTo(c.lower)) << c.minSize << " " << c.factor;
    EXPECT_TRUE(upper.isEqualTo(c.upper)) << c.minSize << " " << c.factor;
  }
  // The same bounds from a point list given as text.
  ASSERT_EQ(1, GetTextPointsBounds("0,0,0;10,4,0", lower, upper, 0.0f, 1.0f));
  EXPECT_TRUE(upper.isEqualTo(AcGePoint3d(10, 4, 0)));
  // A list that cannot be read gives no bounds either.
  EXPECT_EQ(0, GetTextPointsBounds("0,0", lower, upper, 0.0f, 1.0f));
}

// The current view's centre and height.
void ViewNow(AcGePoint3d& centre, double& height) {
  // The result buffer is filled by type: a point variable arrives in rpoint and a real one in
  // rreal.
  resbuf rb;
  ASSERT_EQ(RTNORM, acedGetVar("VIEWCTR", &rb));
  centre.set(rb.resval.rpoint[0], rb.resval.rpoint[1], 0);
  ASSERT_EQ(RTNORM, acedGetVar("VIEWSIZE", &rb));
  height = rb.resval.rreal;
}

TEST_F(BlockHelpers, ZoomsShowTheWindowWithAMargin) {
  AcGePoint3d centre;
  double height = 0;
  // The upper corner is given first, so the function has to sort the corners itself.
  ASSERT_EQ(1, ZoomWindow(AcGePoint3d(100, 50, 0), AcGePoint3d(0, 0, 0)));
  ViewNow(centre, height);
  EXPECT_TRUE(centre.isEqualTo(AcGePoint3d(50, 25, 0)));
  // The window is 50 high, and a tenth more on each side makes 60. It is also 100 wide, and a
  // narrow view needs more height to show the width, so only a lower limit is certain.
  EXPECT_GE(height, 60.0 - 1e-9);
  // Two equal corners make no window, and the zoom is refused.
  EXPECT_EQ(0, ZoomWindow(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0)));

  AcGePoint3dArray points;
  points.append(AcGePoint3d(200, 200, 0));
  points.append(AcGePoint3d(220, 240, 0));
  ASSERT_EQ(1, ZoomToPoints(points));
  ViewNow(centre, height);
  EXPECT_TRUE(centre.isEqualTo(AcGePoint3d(210, 220, 0)));
  // The points span 20 by 40. The height decides here, and 40 with a tenth more on each side is
  // 48.
  EXPECT_NEAR(48.0, height, 1e-9);
}

TEST_F(BlockHelpers, SelectionExtentsUniteTheMembers) {
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, db, AcDb::kForWrite);
  // Zeros stand for no set yet: the first acedSSAdd below is given a null set and creates one, and
  // the second adds to it.
  ads_name set = {0, 0};
  AcDbLine* lines[] = {Line({0, 0, 3}, {10, 5, 3}, 1), Line({-4, 2, 0}, {6, 20, 0}, 1)};
  for (AcDbLine* line : lines) {
    AcDbObjectId id;
    space->appendAcDbEntity(id, line);
    // The line is closed as soon as it is in the drawing, so that it can be opened again through
    // the selection.
    line->close();
    ads_name name;
    acdbGetAdsName(name, id);
    ASSERT_EQ(RTNORM, acedSSAdd(name, set[0] == 0 ? nullptr : set, set));
  }
  space.close();
  AcGePoint3d lower, upper;
  ASSERT_EQ(1, GetSelectionExtents(set, lower, upper));
  // The x and y ranges are united: -4 to 10 and 0 to 20. The z is not, as both corners have the 3
  // of the first line although the second lies at 0.
  EXPECT_TRUE(lower.isEqualTo(AcGePoint3d(-4, 0, 3)));
  EXPECT_TRUE(upper.isEqualTo(AcGePoint3d(10, 20, 3)));
  ASSERT_EQ(1, ZoomToSelection(set));
  AcGePoint3d centre;
  double height = 0;
  ViewNow(centre, height);
  // The middle of the united extents: (-4 + 10) / 2 is 3 and (0 + 20) / 2 is 10.
  EXPECT_TRUE(centre.isEqualTo(AcGePoint3d(3, 10, 0)));
  // A selection set stays allocated in the editor until it is freed, and the number of open sets
  // is limited.
  acedSSFree(set);
  ads_name empty;
  // With two null arguments acedSSAdd makes a set without members, which is a valid name but has
  // no extents.
  ASSERT_EQ(RTNORM, acedSSAdd(nullptr, nullptr, empty));
  EXPECT_EQ(0, GetSelectionExtents(empty, lower, upper));
  acedSSFree(empty);
}

}  // namespace
