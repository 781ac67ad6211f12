// CValmoGlobe and the point-picking jig: the views its zooms make, selection sets and ids, picking, texts and
// handles of entities, and command text typed on the command line whole (up to the length it takes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <aced.h>
#include <acedads.h>
#include <afxwin.h>
#include <dbents.h>
#include <dbmtext.h>
#include <dbobjptr.h>
#include <pfeditoraccess.h>
#include <pfhostaccess.h>
#include <pfhostview.h>
#include <pftext.h>

#include "DrawingTest.h"
#include "ValmoGlobe.h"
#include "ValmoPointJig.h"

namespace {

class Globe : public CommandLineDrawingTest {
 protected:
  // The database owns the entity once it is appended, so it is closed here and not deleted. Tests
  // keep the id and reopen the entity through it when they need it.
  AcDbObjectId Add(AcDbEntity* entity) {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    entity->close();
    return id;
  }
  AcDbObjectId Line(double x1, double y1, double x2, double y2) {
    return Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  // An ads_name is an array, so the caller's own variable is filled in place.
  static void Name(const AcDbObjectId& id, ads_name name) { acdbGetAdsName(name, id); }
  // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
  static void SetShort(const char* var, int value) {
    resbuf rb;
    rb.restype = RTSHORT;
    rb.resval.rint = short(value);
    ASSERT_EQ(RTNORM, acedSetVar(var, &rb));
  }
  static int Short(const char* var) {
    resbuf rb;
    EXPECT_EQ(RTNORM, acedGetVar(var, &rb));
    return rb.resval.rint;
  }
  // The next text item typed on the command line (its first 132 bytes) and how it was read.
  static std::string NextTyped(int* status = nullptr) {
    // One byte more than the 132 for the terminator. Starting empty, it returns "" when the read
    // stores nothing.
    char text[133] = "";
    // The first argument 0 lets a blank end the input, so "ZOOM " is read as "ZOOM".
    const int read = acedGetString(0, "", text);
    if (status != nullptr) *status = read;
    return text;
  }
};

TEST_F(Globe, ZoomShowsTheWindowWhicheverCornerComesFirst) {
  // The upper right corner comes first. The centre is the mean of the corners: (40 + 0) / 2 = 20
  // and (30 + 0) / 2 = 15.
  CValmoGlobe::Zoom(AcGePoint3d(40, 30, 0), AcGePoint3d(0, 0, 0));
  const AcGePoint3d centre = PfViewCenter();
  const double height = PfViewHeight();
  EXPECT_NEAR(20.0, centre.x, 1e-9);
  EXPECT_NEAR(15.0, centre.y, 1e-9);
  // The other diagonal of the same rectangle must give the same height and centre.
  CValmoGlobe::Zoom(AcGePoint3d(0, 30, 0), AcGePoint3d(40, 0, 0));
  EXPECT_NEAR(height, PfViewHeight(), 1e-9);
  EXPECT_NEAR(20.0, PfViewCenter().x, 1e-9);
  // An entity's extents.
  const AcDbObjectId line = Line(100, 100, 110, 108);
  // The line spans x 100 to 110 and y 100 to 108, hence a centre of (105, 104).
  CValmoGlobe::Zoom(line);
  EXPECT_NEAR(105.0, PfViewCenter().x, 1e-9);
  const double entityHeight = PfViewHeight();
  // By a factor and to the drawing's extents: kept for callers, the view stays as it is.
  Line(-50, -50, -40, -40);
  // The line just added stretches the drawing to x from -50 to 110. An extents zoom that acted
  // would centre on x = 30, and a factor that acted would change the height.
  CValmoGlobe::Zoom(2.0);
  CValmoGlobe::ZoomExt();
  EXPECT_NEAR(105.0, PfViewCenter().x, 1e-9);
  EXPECT_NEAR(104.0, PfViewCenter().y, 1e-9);
  EXPECT_NEAR(entityHeight, PfViewHeight(), 1e-9);
}

TEST_F(Globe, TheViewDirectionIsAVectorWhereverTheUcsLies) {
  // A user system moved away from the origin: the direction (0, 0, 1) converted as a point would leave the plan.
  ASSERT_EQ(Acad::eOk, db->setUcs(AcGePoint3d(500, 300, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis));
  // With this user system (0, 0, 1) taken as a point becomes (500, 300, 1), a slanted view. Taken
  // as a vector it stays (0, 0, 1), because the axes are parallel to the world's.
  CValmoGlobe::Zoom(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 30, 0));
  EXPECT_NEAR(20.0, PfViewCenter().x, 1e-9) << "the view was set";
}

TEST_F(Globe, SnapRangeWithoutADrawingWindowHeightIsZero) {
  HWND view = acedGetAcadDwgView()->GetSafeHwnd();
  RECT before{};
  ::GetWindowRect(view, &before);
  PfViewSet(AcGePoint3d(0, 0, 0), 60.0);
  RECT client{};
  ::GetClientRect(view, &client);
  // The height is the divisor in the next check, so the test stops here if it is zero.
  ASSERT_GT(client.bottom, 0);
  // The view's height over the window's height in pixels gives drawing units per pixel. A box of
  // 10 in a window 600 pixels high would give 10 * 60 / 600 = 1 unit.
  EXPECT_NEAR(Short("PICKBOX") * 60.0 / client.bottom, CValmoGlobe::GetSnapRange(), 1e-9);
  ::MoveWindow(view, 0, 0, 800, 0, FALSE);
  EXPECT_EQ(0.0, CValmoGlobe::GetSnapRange());
  ::MoveWindow(view, before.left, before.top, before.right - before.left, before.bottom - before.top, FALSE);
}

TEST_F(Globe, SetsAndIdsConvertBothWays) {
  AcArray<AcDbObjectId> ids;
  ids.append(Line(0, 0, 1, 1));
  ids.append(Line(2, 2, 3, 3));
  ads_name ss;
  EXPECT_EQ(2, CValmoGlobe::Idstoss(ss, ids));
  const AcArray<AcDbObjectId> back = CValmoGlobe::SStoIds(ss);
  ASSERT_EQ(2, back.length());
  EXPECT_EQ(ids[0], back[0]);
  EXPECT_EQ(ids[1], back[1]);
  Adesk::Int32 length = 0;
  EXPECT_NE(RTNORM, acedSSLength(ss, &length)) << "SStoIds frees the set";
  // The null id follows two good ones, so the conversion fails only after valid members have come
  // first.
  ids.append(AcDbObjectId::kNull);
  EXPECT_EQ(0, CValmoGlobe::Idstoss(ss, ids));
  EXPECT_NE(RTNORM, acedSSLength(ss, &length)) << "no half-made set is left behind";
  EXPECT_EQ(0, CValmoGlobe::Idstoss(ss, AcArray<AcDbObjectId>()));
  EXPECT_NE(RTNORM, acedSSLength(ss, &length)) << "no ids, no set for the caller to free";
}

TEST_F(Globe, TextsOfTextEntitiesAndHandles) {
  const AcDbObjectId text = Add(new AcDbText(AcGePoint3d(0, 0, 0), "旧", AcDbObjectId::kNull, 2.5));
  auto* mtext = new AcDbMText;
  mtext->setContents("多行");
  const AcDbObjectId multi = Add(mtext);
  const AcDbObjectId line = Line(0, 0, 1, 1);
  ads_name name;
  Name(text, name);
  EXPECT_EQ(Acad::eOk, CValmoGlobe::SetTextVal(name, "新"));
  EXPECT_STREQ("新", CValmoGlobe::GetTextVal(name));
  Name(multi, name);
  EXPECT_EQ(Acad::eOk, CValmoGlobe::SetTextVal(name, "新行"));
  EXPECT_STREQ("新行", CValmoGlobe::GetTextVal(name));
  // A null text is refused before anything changes: the next check still reads the contents set
  // above.
  EXPECT_EQ(Acad::eNullPtr, CValmoGlobe::SetTextVal(name, nullptr)) << "no text is no success";
  EXPECT_STREQ("新行", CValmoGlobe::GetTextVal(name));
  Name(line, name);
  // A line carries no text, yet setting one reports eOk. The status alone does not tell a caller
  // that the entity took the text.
  EXPECT_EQ(Acad::eOk, CValmoGlobe::SetTextVal(name, "x"));
  EXPECT_STREQ("", CValmoGlobe::GetTextVal(name));
  AcDbHandle handle;
  {
    // The block closes the line again before GetObjectHandle is asked about it.
    AcDbObjectPointer<AcDbLine> open(line, AcDb::kForRead);
    open->getAcDbHandle(handle);
  }
  char expected[32];
  handle.getIntoAsciiBuffer(expected, sizeof expected);
  EXPECT_STREQ(expected, CValmoGlobe::GetObjectHandle(name));
  ads_name none = {0, 0};
  EXPECT_STREQ("", CValmoGlobe::GetObjectHandle(none));
  // A working drawing without a document.
  AcDbDatabase loose;
  acdbHostApplicationServices()->setWorkingDatabase(&loose);
  EXPECT_EQ(CValmoGlobe::kNoDocumentStatus, CValmoGlobe::SetTextVal(name, "x"));
  // Put back before `loose` is destroyed at the end of the test, or the host would be left with a
  // dangling working database. The check above is an EXPECT so that this line is reached even when
  // it fails.
  acdbHostApplicationServices()->setWorkingDatabase(db);
}

TEST_F(Globe, CommandTextIsTypedWholeUpToTheCommandLinesLengthAndEscapeCancels) {
  const struct {
    // Counts the closing blank: 254 stands for 253 letters and one blank.
    size_t length;
    bool sent;
  } cases[] = {{254, true}, {255, false}, {300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ::SetFocus(nullptr);
    // Its last character a blank, that ends the item.
    CValmoGlobe::SendCommandToCAD((std::string(c.length - 1, 'C') + " ").c_str());
    // The focus was cleared before the call, so a window holding it now got it through the send.
    EXPECT_EQ(c.sent, ::GetFocus() != nullptr) << "the host's frame takes the focus for a text it sends";
    // A marker behind the long text: the read at which it turns up shows whether the long text was
    // queued ahead of it.
    CValmoGlobe::SendCommandToCAD("NEXT ");
    int status = 0;
    const std::string typed = NextTyped(&status);
    // A sent text arrives as one item, too long for a text prompt; one not sent leaves the next text first.
    EXPECT_EQ(c.sent ? RTINPUTTRUNCATED : RTNORM, status);
    // The second read happens only for a sent text, whose first read took the long item. Otherwise
    // the marker has already been consumed by the first read.
    EXPECT_EQ("NEXT", c.sent ? NextTyped() : typed);
  }
  CValmoGlobe::SendCommandToCAD("ZOOM ");
  EXPECT_EQ("ZOOM", NextTyped());
  // Escape clears what was typed and not yet entered.
  CValmoGlobe::SendCommandToCAD("ABC");
  // "ABC" has no closing blank and is still pending. Without the cancel the next read would give
  // "ABCDEF".
  CValmoGlobe::CancelLastCommand();
  CValmoGlobe::SendCommandToCAD("DEF ");
  EXPECT_EQ("DEF", NextTyped());
}

TEST_F(Globe, SelectionsByWindowByFilterAndPickStyleRestored) {
  const AcDbObjectId a = Line(0, 0, 10, 0), b = Line(0, 20, 10, 20);
  {
    AcDbObjectPointer<AcDbLine> open(b, AcDb::kForWrite);
    open->setColorIndex(1);
  }
  SetShort("PICKSTYLE", 3);
  AcArray<AcDbObjectId> ids;
  AcGePoint3d c1(5, -1, 0), c2(6, 1, 0);
  // The window covers x 5 to 6 and y -1 to 1. Line `a` runs from x 0 to 10, so it crosses the
  // window without lying inside it; `b` at y = 20 is clear of it.
  EXPECT_EQ(1, CValmoGlobe::SelectObjects(ids, "", nullptr, &c1, &c2, 0));
  EXPECT_EQ(a, ids[0]);
  EXPECT_EQ(3, Short("PICKSTYLE"));
  resbuf red;
  // Group code 62 is an entity's colour; value 1 matches only `b`, which was recoloured above.
  red.restype = 62;
  red.resval.rint = 1;
  red.rbnext = nullptr;
  // One corner only: everything passing the filter.
  EXPECT_EQ(1, CValmoGlobe::SelectObjects(ids, "", &red, &c1, nullptr, 1));
  // `b` in first place shows that the ids of the earlier selection were replaced, not appended to.
  EXPECT_EQ(b, ids[0]);
  // Queued beforehand, because the next call has no corners and asks the user; the cancel is the
  // answer it meets.
  PfEditorPushCancel();
  EXPECT_EQ(0, CValmoGlobe::SelectObjects(ids, "选择:", nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(0, ids.length());
}

TEST_F(Globe, PickObjectRunsThePointJigAndTakesTheEntityUnderThePoint) {
  PfViewSet(AcGePoint3d(0, 0, 0), 60.0);
  const AcDbObjectId line = Line(0, 0, 10, 0);
  // A point that none of the inputs gives, so an untouched value can be told from a picked one.
  AcGePoint3d picked(99, 99, 0);
  // The sample stands for the cursor moving before the pick. The result must come from the typed
  // 5,0, which lies on the line, and not from (4, 3).
  PfEditorPushSample(AcGePoint3d(4, 3, 0));
  PfEditorPushInput("5,0");
  EXPECT_EQ(line, CValmoGlobe::PickObject(picked, nullptr, "选实体:"));
  EXPECT_EQ(AcGePoint3d(5, 0, 0), picked);
  // The captured output is UTF-8 while the prompt is GBK, so the prompt is converted before the
  // search.
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(PfGbkToUtf8("选实体:")));
  PfEditorPushInput("5,7");
  EXPECT_TRUE(CValmoGlobe::PickObject(picked, nullptr, "选实体:").isNull()) << "nothing there";
  picked.set(99, 99, 0);
  PfEditorPushInput("");
  EXPECT_TRUE(CValmoGlobe::PickObject(picked, nullptr, "选实体:").isNull());
  EXPECT_EQ(AcGePoint3d(99, 99, 0), picked) << "Enter leaves the point";
}

TEST_F(Globe, PointJigAsksWithItsPromptAndAcceptsEnter) {
  CValmoPointJig jig;
  PfEditorPushInput("3,4");
  EXPECT_EQ(AcEdJig::kNormal, jig.doIt());
  EXPECT_EQ(AcGePoint3d(3, 4, 0), jig.acquiredPoint());
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(PfGbkToUtf8("请拾取点:")));
  ASSERT_NE(nullptr, jig.entity());
  CValmoPointJig second;
  PfEditorPushInput("");
  EXPECT_EQ(AcEdJig::kNull, second.doIt());
}

// The last point sampled is shared by every jig: a new jig whose first sample is that point changes nothing.
TEST_F(Globe, PointJigsShareTheLastSampledPoint) {
  CValmoPointJig first;
  PfEditorPushSample(AcGePoint3d(7, 7, 0));
  PfEditorPushInput("7,7");
  // The rest relies on this pick having left (7, 7) as the shared point, so the test stops if it
  // failed.
  ASSERT_EQ(AcEdJig::kNormal, first.doIt());
  CValmoPointJig second;
  PfEditorPushSample(AcGePoint3d(7, 7, 0));
  PfEditorPushInput("7,7");
  ASSERT_EQ(AcEdJig::kNormal, second.doIt());
  EXPECT_EQ(1, PfEditorAccess::updates(second)) << "the sample changed nothing: only the pick showed the marker";
  CValmoPointJig third;
  PfEditorPushSample(AcGePoint3d(8, 8, 0));
  PfEditorPushInput("9,9");
  ASSERT_EQ(AcEdJig::kNormal, third.doIt());
  // The sample (8, 8) differs from the shared (7, 7) and counts one update; the pick at (9, 9)
  // counts the second.
  EXPECT_EQ(2, PfEditorAccess::updates(third));
  EXPECT_EQ(AcGePoint3d(9, 9, 0), third.acquiredPoint());
}

TEST_F(Globe, SupportPathAddsNothingAndCountsWhatTheArrayHolds) {
  // The path belongs to the host's services, which outlive this test, so it is saved here and
  // restored at the end.
  const std::vector<std::string> saved = PfHostAccess::supportPath(acdbHostApplicationServices());
  PfHostAccess::setSupportPath(acdbHostApplicationServices(), {"Z:\\a\\support", "Z:\\b"});
  CStringArray folders;
  folders.Add("x");
  folders.Add("y");
  folders.Add("z");
  // The path has two folders and the array three entries. A result of 3, not 2 or 5, shows that
  // the array's own size is returned.
  EXPECT_EQ(3, CValmoGlobe::GetSupportPath(folders));
  ASSERT_EQ(3, folders.GetSize());
  EXPECT_STREQ("z", folders[2]);
  PfHostAccess::setSupportPath(acdbHostApplicationServices(), saved);
}

}  // namespace
