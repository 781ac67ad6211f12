// Tests of CValmoPub's handle strings, id conversions and the selections it builds filters for.
#include <gtest/gtest.h>

#include <dbents.h>
#include <pfautomation.h>
#include <pfdbaccess.h>
#include <pfeditorinput.h>
#include "DrawingTest.h"
#include "ValmoPub.h"

namespace {

// Runs the conversion and selection helpers of CValmoPub against a drawing that each test fills
// itself, so the expected ids are known. Entities go in through AddLine or the base fixture's
// AddPoint, a helper builds a selection set or an id array, and Ids turns a set back into ids to
// compare. Interactive selections read editor input that must be queued before the call. Selection
// sets and resbuf chains belong to the test, which frees them with acedSSFree and acutRelRb.
class ValmoPubHandles : public CommandLineDrawingTest {
 protected:
  AcDbObjectId AddLine(double x, double thickness = 0.0) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite));
    // The line spans one unit each way from x, so x alone decides whether it lies in a test's
    // window.
    auto* line = new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 1, 1, 0));
    // The thickness carries the code that ConstructFilterByCode looks for; the default 0.0 makes a
    // line without one.
    line->setThickness(thickness);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, line));
    // Once appended, the line belongs to the database and is closed, not deleted. Line and space
    // both have to be closed, or later opens of them would meet an object still open for write.
    line->close();
    space->close();
    return id;
  }

  static AcArray<AcDbObjectId> Ids(const ads_name ss) {
    AcArray<AcDbObjectId> ids;
    // This only reads the set; the caller still has to free it.
    CValmoPub::AdsNameToObjIdArray(ss, ids);
    return ids;
  }
};

TEST_F(ValmoPubHandles, HandleStringsRoundTripAndRefuseNonsense) {
  const AcDbObjectId id = AddPoint(1.0);
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(id, strHandle);
  ASSERT_FALSE(strHandle.IsEmpty());
  AcDbObjectId back;
  EXPECT_EQ(1, CValmoPub::HandleStrToObjectId(strHandle, back));
  EXPECT_EQ(id, back);

  // strHandle still holds a valid text here, so the empty result shows that a null id overwrites
  // it.
  CValmoPub::ObjectIdToHandleStr(AcDbObjectId(), strHandle);
  EXPECT_TRUE(strHandle.IsEmpty());
  // "1G" begins with a good digit, so reading only a valid prefix is not enough. The long text has
  // 17 digits, one more than the 16 hex digits of a 64-bit handle, and a leading blank is not
  // skipped.
  const char* refused[] = {"", "XYZ", "1G", "-1", "12345678901234567", " 1A"};
  for (const char* text : refused) {
    // A valid id is put back before each call, so isNull proves that a refused text clears the
    // output.
    back = id;
    EXPECT_EQ(0, CValmoPub::HandleStrToObjectId(text, back)) << text;
    EXPECT_TRUE(back.isNull()) << text;
  }
  // Each of the 200 characters is a valid digit, so the length alone must refuse it.
  CString strLong('1', 200);
  EXPECT_EQ(0, CValmoPub::HandleStrToObjectId(strLong, back));

  AcArray<AcDbObjectId> ids;
  ids.append(id);
  // The null id must keep its place as an empty text, so that index i of the result still belongs
  // to ids[i].
  ids.append(AcDbObjectId());
  CStringArray handles;
  // A count of 2 rather than 3 below shows that the output array is emptied first.
  handles.Add("stale");
  CValmoPub::ChangeObjIdArrayToCStringArray(ids, handles);
  ASSERT_EQ(2, handles.GetSize());
  EXPECT_FALSE(handles[0].IsEmpty());
  EXPECT_TRUE(handles[1].IsEmpty());

  // The integer forms name the same objects; one that names nothing gives an empty text.
  CUIntArray values;
  CValmoPub::ChangeObjIdArrayToUIntArray(ids, values);
  values.Add(0xFFFFFFF0u);
  CStringArray fromValues;
  CValmoPub::ChangeObjIdArrayToCStringArray(values, fromValues);
  ASSERT_EQ(3, fromValues.GetSize());
  EXPECT_EQ(std::string(handles[0]), std::string(fromValues[0]));
  EXPECT_TRUE(fromValues[1].IsEmpty());
  EXPECT_TRUE(fromValues[2].IsEmpty());
}

TEST_F(ValmoPubHandles, SelectionsByFilterAndByCode) {
  // The lines span x 0 to 1, 5 to 6 and 100 to 101. With windows from -1 to 10, far has the right
  // code but the wrong place, and plain the right place but no code.
  const AcDbObjectId plain = AddLine(0), coded = AddLine(5, 2600000), far = AddLine(100, 2600000);
  AcArray<AcDbObjectId> ids;
  resbuf* lines = acutBuildList(RTDXF0, "LINE", 0);
  EXPECT_TRUE(CValmoPub::getSelection(lines, ids));
  EXPECT_EQ(3, ids.length());
  acutRelRb(lines);
  resbuf* circles = acutBuildList(RTDXF0, "CIRCLE", 0);
  EXPECT_TRUE(CValmoPub::getSelection(circles, ids));  // nothing matches: nothing appended, still a success
  EXPECT_EQ(3, ids.length());
  acutRelRb(circles);
  // "<NOT" is never closed by "NOT>", which makes the filter list malformed rather than merely
  // without a match.
  resbuf* broken = acutBuildList(-4, "<NOT", RTDXF0, "LINE", 0);
  EXPECT_FALSE(CValmoPub::getSelection(broken, ids));  // a failed selection is reported
  EXPECT_EQ(3, ids.length());
  acutRelRb(broken);

  // The corners come upper right first: the window is still the one they span.
  ads_name ss;
  EXPECT_EQ(
      1, CValmoPub::ConstructFilterByCode(2600000, "LINE", AcGePoint3d(10, 10, 0), AcGePoint3d(-1, -1, 0), ss, true));
  EXPECT_EQ(coded, Ids(ss)[0]);
  acedSSFree(ss);
  // With the last argument false the code is excluded instead of required, so the same window now
  // yields plain and not coded.
  EXPECT_EQ(
      1, CValmoPub::ConstructFilterByCode(2600000, "LINE", AcGePoint3d(-1, -1, 0), AcGePoint3d(10, 10, 0), ss, false));
  EXPECT_EQ(plain, Ids(ss)[0]);
  acedSSFree(ss);
  (void)far;
}

TEST_F(ValmoPubHandles, BlockReferencesAreSelectedByTypeWhateverTheCode) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getBlockTable(table, AcDb::kForWrite));
  auto* record = new AcDbBlockTableRecord;
  record->setName("B");
  AcDbObjectId block;
  ASSERT_EQ(Acad::eOk, table->add(block, record));
  table->close();
  auto* square = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  // The record must stay open until its line is appended, and is closed before any reference to
  // the block is made.
  record->appendAcDbEntity(square);
  square->close();
  record->close();
  auto insert = [&](double x) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite));
    auto* ref = new AcDbBlockReference(AcGePoint3d(x, 0, 0), block);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, ref));
    ref->close();
    space->close();
    return id;
  };
  // The block is one unit wide, so the references span x 2 to 3 and 9.5 to 10.5; the second
  // crosses the window's edge at 10.
  const AcDbObjectId inside = insert(2), crossing = insert(9.5);
  insert(50);
  // One line with the code and one without lie inside the window, so a count of 2 also proves that
  // the type still filters.
  AddLine(3, 2600000);
  AddLine(4);
  for (bool bWith : {true, false}) {
    ads_name ss;
    EXPECT_EQ(2, CValmoPub::ConstructFilterByCode(2600000, "INSERT", AcGePoint3d(-1, -1, 0), AcGePoint3d(10, 10, 0), ss,
                                                  bWith))
        << bWith;
    const AcArray<AcDbObjectId> ids = Ids(ss);
    EXPECT_TRUE(ids.contains(inside)) << bWith;
    EXPECT_TRUE(ids.contains(crossing)) << "a reference crossing the window counts too";
    acedSSFree(ss);
  }
}

TEST_F(ValmoPubHandles, InteractiveSelectionByTypeAndLayer) {
  const AcDbObjectId line = AddLine(0);
  AddPoint(50.0);
  ads_name ss;
  // "ALL" picks the line and the point, and the empty input ends the picking; the type filter then
  // leaves only the line.
  PfEditorPushInput("ALL");
  PfEditorPushInput("");
  ASSERT_TRUE(CValmoPub::GetEnt("LINE", ss, "*", true));
  AcArray<AcDbObjectId> ids = Ids(ss);
  ASSERT_EQ(1, ids.length());
  EXPECT_EQ(line, ids[0]);
  acedSSFree(ss);

  // Enter takes every match of the drawing (after zooming to its extents).
  const AcDbObjectId far = AddLine(500);
  PfEditorPushInput("");
  ASSERT_TRUE(CValmoPub::GetEnt("LINE", ss, "*", true));
  EXPECT_EQ(2, Ids(ss).length());
  acedSSFree(ss);
  // All but the lines: the point.
  PfEditorPushInput("");
  ASSERT_TRUE(CValmoPub::GetEnt("LINE", ss, "*", false));
  ASSERT_EQ(1, Ids(ss).length());
  EXPECT_NE(far, Ids(ss)[0]);
  acedSSFree(ss);

  PfEditorPushInput("");
  EXPECT_FALSE(CValmoPub::GetEnt("CIRCLE", ss, "*", true));  // nothing to take, even from the whole drawing

  PfEditorPushCancel();
  EXPECT_FALSE(CValmoPub::GetEnt("LINE", ss, "0", true));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"** 取消 **"));
}

TEST_F(ValmoPubHandles, PolygonListsItemsAndApplicationWindows) {
  AcArray<AcGePoint3d> corners;
  // Three of the five points remain: the doubled start and the corner 0.00001 away are dropped,
  // while the return to the start, which does not directly follow its equal, stays. The start's
  // height of 3 is flattened to 0.
  for (const AcGePoint3d& pt : {AcGePoint3d(0, 0, 3), AcGePoint3d(0, 0, 3), AcGePoint3d(1, 0, 0),
                                AcGePoint3d(1, 0.00001, 0), AcGePoint3d(0, 0, 0)})
    corners.append(pt);
  resbuf* list = CValmoPub::PtArrayToRb(corners);
  int count = 0;
  for (resbuf* rb = list; rb; rb = rb->rbnext, ++count) {
    EXPECT_EQ(RTPOINT, rb->restype);
    EXPECT_EQ(0.0, rb->resval.rpoint[2]);
  }
  EXPECT_EQ(3, count);
  acutRelRb(list);
  EXPECT_EQ(nullptr, CValmoPub::PtArrayToRb(AcArray<AcGePoint3d>()));

  resbuf* item = nullptr;
  EXPECT_EQ(0, CValmoPub::str2Rebuf("", item, nullptr));
  EXPECT_EQ(nullptr, item);
  // The default replaces an empty text; without one, as above, the call fails and leaves item
  // null.
  ASSERT_EQ(1, CValmoPub::str2Rebuf("", item, "dflt"));
  EXPECT_EQ("1000:dflt", ChainText(item));
  acutRelRb(item);

  // The application name must be registered in the drawing before setXData accepts data under it.
  RegisterApp("Valmo");
  const AcDbObjectId tagged = AddLine(2), untagged = AddLine(3);
  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, tagged, AcDb::kForWrite));
  resbuf* xdata = acutBuildList(1001, "Valmo", 1000, "dev", 0);
  pEnt->setXData(xdata);
  acutRelRb(xdata);
  pEnt->close();
  AcArray<AcGePoint3d> square;
  for (const AcGePoint3d& pt :
       {AcGePoint3d(-10, -10, 0), AcGePoint3d(20, -10, 0), AcGePoint3d(20, 20, 0), AcGePoint3d(-10, 20, 0)})
    square.append(pt);
  AcArray<AcDbObjectId> ids;
  // Both lines lie in the window from -10 to 20, so only the extended data under "Valmo" tells
  // them apart.
  EXPECT_EQ(1, CValmoPub::getEntInWindow(square, ids, "Valmo"));
  ASSERT_EQ(1, ids.length());
  EXPECT_EQ(tagged, ids[0]);
  (void)untagged;

  // Corners given again are dropped as PtArrayToRb drops them, for a window of a few corners and of many.
  for (int iRepeat : {2, 3, 5}) {
    AcArray<AcGePoint3d> repeated;
    for (int i = 0; i < square.length(); ++i)
      for (int k = 0; k < iRepeat; ++k) repeated.append(square[i] + AcGeVector3d(k * 1e-5, 0, 0));
    AcArray<AcDbObjectId> found;
    EXPECT_EQ(1, CValmoPub::getEntInWindow(repeated, found, "Valmo")) << iRepeat;
    ASSERT_EQ(1, found.length()) << iRepeat;
    EXPECT_EQ(tagged, found[0]) << iRepeat;
  }
  AcArray<AcGePoint3d> none;
  EXPECT_EQ(0, CValmoPub::getEntInWindow(none, ids, "Valmo"));
}

}  // namespace
