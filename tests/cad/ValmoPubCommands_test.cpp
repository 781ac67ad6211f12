// Tests of commands typed on the command line, named groups, exploding block references into copies, columns of
// texts, block names, erasing by handle and finding or opening drawings among the open documents.
#include <gtest/gtest.h>

#include <cmath>

#include <dbdict.h>
#include <dbgroup.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <pfcommandline.h>
#include <pfdbaccess.h>
#include <pfhostaccess.h>
#include "EntityDrawingTest.h"
#include "TempDir.h"
#include "ValmoPub.h"

namespace {

// Runs CValmoPub calls against the fixture's drawing and then reads the result back from the
// database, from the document manager or from the captured command line. The tests share helpers
// that count groups, build a block with known geometry and look at erased objects.
// CommandLineCommands adds queued input and captured output, which must be reset around each test.
// Many checks start from a marker value, so that an output left alone can be told from one
// written. Objects opened here are closed before the next call that needs them.
class DrawingCommands : public EntityDrawingTest {
 protected:
  // Uses EXPECT_EQ because gtest's fatal ASSERT macros work only in functions returning void.
  int GroupCount() {
    AcDbDictionary* groups = nullptr;
    EXPECT_EQ(Acad::eOk, db->getGroupDictionary(groups, AcDb::kForRead));
    const int count = static_cast<int>(groups->numEntries());
    groups->close();
    return count;
  }

  // A block "SYM" of a line from (1, 0) to (2, 0), a 2D polyline (1, 1)-(3, 1) and a circle at (0, 2) of radius 0.5;
  // a reference to it at (100, 50) with the scale and rotation.
  AcDbObjectId AddSymbolReference(const AcGeScale3d& scale, double rotation) {
    // The order of the three additions matters: the explode test reads the copies by index as
    // line, polyline and circle.
    const AcDbObjectId block = DefineBlock("SYM");
    AddTo(block, new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0)));
    AcGePoint3dArray corners;
    corners.append(AcGePoint3d(1, 1, 0));
    corners.append(AcGePoint3d(3, 1, 0));
    AddTo(block, new AcDb2dPolyline(AcDb::k2dSimplePoly, corners));
    AddTo(block, new AcDbCircle(AcGePoint3d(0, 2, 0), AcGeVector3d::kZAxis, 0.5));
    auto* reference = new AcDbBlockReference(AcGePoint3d(100, 50, 0), block);
    reference->setScaleFactors(scale);
    reference->setRotation(rotation);
    return Add(reference);
  }

  // The last argument of acdbOpenObject lets erased objects open too; without it an erased id
  // would fail to open and be reported as not erased. False also covers an id that cannot be
  // opened.
  static bool IsErased(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) return false;
    const bool erased = object->isErased();
    object->close();
    return erased;
  }
};

TEST_F(DrawingCommands, GroupNamesAreUnique) {
  const AcDbObjectId first = AddPoint(1.0);
  const AcDbObjectId second = AddPoint(2.0);
  AcArray<AcDbObjectId> members;
  members.append(first);
  members.append(second);
  AcDbObjectId groupId;
  ASSERT_EQ(1, CValmoPub::makeGroup(members, "LABELS", groupId, "设备标注"));
  AcDbGroup* group = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(group, groupId, AcDb::kForRead));
  EXPECT_EQ(2u, group->numEntities());
  EXPECT_TRUE(group->isSelectable());
  EXPECT_STREQ("LABELS", group->name());
  // This form of description() returns a string the caller owns, hence acutDelString.
  char* description = group->description();
  EXPECT_STREQ("设备标注", description);
  acutDelString(description);
  group->close();

  // The second call reuses the name, so it must return 0, leave this id null and add no entry to
  // the group dictionary.
  AcDbObjectId again = AcDbObjectId::kNull;
  EXPECT_EQ(0, CValmoPub::makeGroup(members, "LABELS", again, "other"));
  EXPECT_TRUE(again.isNull());
  EXPECT_EQ(1, GroupCount());

  // Taking the entry out of the dictionary frees the name. The dictionary is open for write here
  // and must be closed before makeGroup can use it.
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(Acad::eOk, db->getGroupDictionary(groups, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, groups->remove("LABELS"));
  groups->close();
  EXPECT_EQ(1, CValmoPub::makeGroup(members, "LABELS", again, "other"));
  EXPECT_FALSE(again.isNull());
}

TEST_F(DrawingCommands, ExplodedCopiesStandWhereTheBlockShowedThem) {
  // Scaling by 2 and turning by 90 degrees takes (x, y) to (-2y, 2x), and the insertion point adds
  // (100, 50). The line's start (1, 0) thus becomes (0, 2) and then (100, 52).
  const AcDbObjectId reference = AddSymbolReference(AcGeScale3d(2, 2, 2), M_PI / 2);
  AcArray<AcDbObjectId> copies;
  ASSERT_EQ(1, CValmoPub::ExplodeBlock(reference, copies, db));
  EXPECT_TRUE(IsErased(reference));
  ASSERT_EQ(3, copies.length());  // the block's entities, not the polyline's vertices

  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, copies[0], AcDb::kForRead));
  EXPECT_TRUE(line->startPoint().isEqualTo(AcGePoint3d(100, 52, 0))) << line->startPoint().y;
  EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(100, 54, 0)));
  line->close();
  // The polyline's vertices move once, with their polyline.
  AcArray<AcGePoint3d> points;
  ASSERT_TRUE(CValmoPub::getVertexArray(copies[1], points));
  ASSERT_EQ(2, points.length());
  // (1, 1) becomes (-2, 2), then (98, 52). Were the transform applied a second time, the vertex
  // would land at (-4, 246).
  EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(98, 52, 0))) << points[0].x << "," << points[0].y;
  EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(98, 56, 0))) << points[1].x << "," << points[1].y;
  AcDbCircle* circle = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(circle, copies[2], AcDb::kForRead));
  // The centre (0, 2) becomes (-4, 0), then (96, 50), and the radius 0.5 doubles to 1.
  EXPECT_TRUE(circle->center().isEqualTo(AcGePoint3d(96, 50, 0)));
  EXPECT_DOUBLE_EQ(1.0, circle->radius());
  circle->close();
}

TEST_F(DrawingCommands, StretchedOrDerivedReferencesAreNotExploded) {
  // With x scaled by 2 and y by 1 the block's circle would no longer be a circle.
  const AcDbObjectId stretched = AddSymbolReference(AcGeScale3d(2, 1, 1), 0);
  const int before = ModelSpaceCount();
  AcArray<AcDbObjectId> copies;
  // The null id is a marker: a length still 1 after the refusal shows that the array was neither
  // emptied nor appended to.
  copies.append(AcDbObjectId::kNull);
  EXPECT_EQ(0, CValmoPub::ExplodeBlock(stretched, copies, db));
  EXPECT_FALSE(IsErased(stretched));
  EXPECT_EQ(before, ModelSpaceCount());
  EXPECT_EQ(1, copies.length());  // left as it was
  EXPECT_EQ(0, CValmoPub::ExplodeBlock(AddPoint(), copies, db));
  EXPECT_EQ(0, CValmoPub::ExplodeBlock(AcDbObjectId::kNull, copies, db));
}

TEST_F(DrawingCommands, TextLinesStandInAColumnFromTheTop) {
  AddLayer("注记", 1);
  CValmoPub::DimText(AcGePoint3d(10, 20, 5), "A\r\nB\r\nC", "注记", 1.5);
  struct Case {
    const char* text;
    double y;
  };
  // The last line stands at the given y of 20 and each line above it is 3.5 higher, so the first
  // of three is at 20 + 2 * 3.5 = 27. The z of 5 is dropped.
  const Case cases[] = {{"A", 27.0}, {"B", 23.5}, {"C", 20.0}};
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForRead));
  AcDbBlockTableRecordIterator* iter = nullptr;
  space->newIterator(iter);
  int index = 0;
  for (; !iter->done(); iter->step(), ++index) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(Acad::eOk, iter->getEntity(entity, AcDb::kForRead));
    AcDbText* text = AcDbText::cast(entity);
    ASSERT_NE(nullptr, text);
    // Checked before cases[index] is read, so that an extra text fails the test instead of reading
    // past the table.
    ASSERT_LT(index, 3);
    EXPECT_STREQ(cases[index].text, text->textStringConst());
    // Centred text is placed by its alignment point, so that is compared rather than position().
    EXPECT_TRUE(text->alignmentPoint().isEqualTo(AcGePoint3d(10, cases[index].y, 0))) << cases[index].text;
    EXPECT_EQ(2.0, text->height());
    EXPECT_EQ(0.8, text->widthFactor());
    EXPECT_EQ(AcDb::kTextCenter, text->horizontalMode());
    EXPECT_EQ(1.5, text->thickness());
    EXPECT_EQ(6, text->colorIndex());
    char* layer = text->layer();
    EXPECT_STREQ("注记", layer);
    acutDelString(layer);
    text->close();
  }
  // newIterator hands the iterator to the caller, who deletes it.
  delete iter;
  space->close();
  EXPECT_EQ(3, index);
  CValmoPub::DimText(AcGePoint3d(0, 0, 0), "", "注记", 0);
  EXPECT_EQ(3, ModelSpaceCount());
}

TEST_F(DrawingCommands, BlockNamesComeFromReferencesOnly) {
  const AcDbObjectId reference = AddSymbolReference(AcGeScale3d(1, 1, 1), 0);
  CString name = "kept";
  EXPECT_FALSE(CValmoPub::getBlockName(AddPoint(), name));
  EXPECT_STREQ("kept", name);
  EXPECT_FALSE(CValmoPub::getBlockName(AcDbObjectId::kNull, name));
  EXPECT_TRUE(CValmoPub::getBlockName(reference, name));
  EXPECT_STREQ("SYM", name);
}

class CommandLineCommands : public DrawingCommands {
 protected:
  void SetUp() override {
    DrawingCommands::SetUp();
    // Input and capture are reset after the base fixture is up and before it goes down, so typed
    // text left by one test cannot answer a prompt in the next.
    PfEditorClearInput();
    PfEditorStartCapture();
  }
  void TearDown() override {
    PfEditorStopCapture();
    PfEditorClearInput();
    DrawingCommands::TearDown();
  }
};

TEST_F(CommandLineCommands, ACommandSentToTheMainWindowRunsAndTypedTextWaitsForEnter) {
  CValmoPub::ExecuteCommand("LINE 0,0 10,0 ");
  EXPECT_TRUE(PfCommandLineStep());
  EXPECT_EQ(1, ModelSpaceCount());

  CValmoPub::SendCommandToAcadExec("LINE");  // typed, not entered
  EXPECT_EQ("", PfCurrentCommand());
  // The leading space enters the LINE typed before it. The first trailing space enters the second
  // point, and the extra one ends the command.
  CValmoPub::SendCommandToAcadExec(" 0,10 10,10  ");
  EXPECT_TRUE(PfCommandLineStep());
  EXPECT_EQ(2, ModelSpaceCount());
  // A command half answered is cancelled before the next one runs.
  CValmoPub::SendCommandToAcadExec("LINE 0,20 ");
  // The abandoned LINE had only one point and drew nothing, so the circle alone raises the count
  // from 2 to 3.
  CValmoPub::ExecuteCommand("CIRCLE 0,0 5 ");
  EXPECT_TRUE(PfCommandLineStep());
  EXPECT_EQ(3, ModelSpaceCount());
}

TEST_F(CommandLineCommands, EntitiesAreErasedByTheirHandleText) {
  const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  CString handle;
  CValmoPub::ObjectIdToHandleStr(line, handle);
  struct Case {
    CString handle;
    int erased;
  };
  // The cases run in order on one drawing: the real handle erases the line once, and the same
  // handle then finds nothing left to erase.
  for (const Case& c : {Case{"", 0}, Case{"FFFFFF", 0}, Case{"not a handle", 0}, Case{handle, 1}, Case{handle, 0}})
    EXPECT_EQ(c.erased, CValmoPub::EarseEntity(c.handle)) << (LPCSTR)c.handle;
  EXPECT_EQ(0, ModelSpaceCount());
}

TEST_F(CommandLineCommands, DrawingsAreFoundAmongTheOpenDocumentsOrOpened) {
  TempDir dir;
  const std::string path = dir.WindowsFile("Other.dwg");
  ASSERT_EQ(Acad::eOk, db->saveAs(path.c_str()));
  const int documents = acDocManager->documentCount();
  EXPECT_EQ(0, CValmoPub::IsOpenFile(path.c_str()));

  CValmoPub::OpenDwg(path.c_str());  // from the document's context
  ASSERT_EQ(documents + 1, acDocManager->documentCount());
  AcApDocument* opened = acDocManager->curDocument();
  EXPECT_NE(doc, opened);

  // Going back to the first document makes the next check meaningful: only a switch by OpenDwg can
  // make the opened one current again.
  acDocManager->setCurDocument(doc);
  CString otherCase = path.c_str();
  otherCase.MakeUpper();
  CValmoPub::OpenDwg(otherCase);  // already open: made current, not opened again
  EXPECT_EQ(documents + 1, acDocManager->documentCount());
  EXPECT_EQ(opened, acDocManager->curDocument());
  acDocManager->setCurDocument(doc);
  // IsOpenFile does more than answer: on a match it also makes that document current.
  EXPECT_EQ(1, CValmoPub::IsOpenFile(otherCase));
  EXPECT_EQ(opened, acDocManager->curDocument());

  // Empties the capture, so the error found below comes from the missing file.
  PfEditorTakeCapture();
  CValmoPub::OpenDwg(dir.WindowsFile("missing.dwg").c_str());
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find("\nERROR: "));
  EXPECT_EQ(documents + 1, acDocManager->documentCount());
  PfHostAccess::closeDocument(acDocManager, opened);
  acDocManager->setCurDocument(doc);

  // Letter case is folded in single-byte characters only: 丄 (81 41) and 乤 (81 61) differ in their trail byte.
  AcDbDatabase* other = new AcDbDatabase;
  AcApDocument* chinese = PfHostAccess::openDocument(acDocManager, other, "Z:\\Plans\\丄.dwg");
  acDocManager->setCurDocument(doc);
  // Lowering byte by byte would turn the trail byte 41 into 61 and wrongly match the other name.
  EXPECT_EQ(0, CValmoPub::IsOpenFile("z:\\plans\\乤.dwg"));
  EXPECT_EQ(doc, acDocManager->curDocument());
  EXPECT_EQ(1, CValmoPub::IsOpenFile("z:\\PLANS\\丄.DWG"));
  EXPECT_EQ(chinese, acDocManager->curDocument());
  // The document is closed before the database it was opened on is deleted.
  PfHostAccess::closeDocument(acDocManager, chinese);
  acDocManager->setCurDocument(doc);
  delete other;
}

}  // namespace
