// The block preview control on a headless dialog, as the device dialogs embed it: its registered messages, what it
// shows of a block or an entity and its tooltip, picking, panning, orbiting and zooming with the mouse, the drag of
// the block name, erasing and showing again, and empty or flat things still framed in a usable view.
#include <gtest/gtest.h>

#include <acgs.h>
#include <dbents.h>
#include <pfautowin.h>
#include <pfcapture.h>
#include <pfdbaccess.h>
#include <pfresource.h>
#include <pfwindow.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "ControlsTestSupport.h"
#include "DrawingTest.h"
#include "ValmoBtnBlkView.h"

namespace {

// Each BlockPreview test gets a fresh dialog whose push button placeholder is subclassed by the
// preview, and a drawing database from DrawingTest to take blocks and entities from. A test calls
// init, hands over an id with SetBlockViewId and sends mouse input, then judges the result by the
// camera and matrix of the view, by captured pixels and by the messages the parent noted. After
// erasePreview or clearAll the order starts over with init, since the first drops the model and
// the second the view and device. Content is mostly drawn in pure red, so counting red pixels
// tells whether it is on screen.
const int IDD_CTRL_PREVIEW = 703;
const int IDC_PREVIEW = 257;

const PfResourceTable kPreviewResources = {
    {{IDD_CTRL_PREVIEW,
      "预览",
      WS_POPUP | WS_VISIBLE | WS_CAPTION,
      0,
      0,
      0,
      140,
      100,
      "MS Shell Dlg",
      8,
      {{"BUTTON", "", IDC_PREVIEW, BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP, 0, 7, 7, 120, 80}}}},
    {},
    {},
    {}};

TEST(BlockPreviewMessages, AreTheIdsRegisteredForTheirTexts) {
  const struct {
    UINT id;
    const char* text;
  } messages[] = {{BtnBlkView, "BtnBlkView"}, {BtnBlkBigView, "BtnBlkBigView"}, {BtnList, "BtnList"}};
  // A set drops duplicates, so its size of three at the end proves that no two messages share an
  // id.
  std::set<UINT> ids;
  for (const auto& m : messages) {
    SCOPED_TRACE(m.text);
    EXPECT_GE(m.id, 0xC000u);  // a registered message, not one of the system's
    // Windows returns the same id for the same text within a session, so registering the text
    // again must give the value the control's constant already holds.
    EXPECT_EQ(::RegisterWindowMessage(m.text), m.id);
    ids.insert(m.id);
  }
  EXPECT_EQ(3u, ids.size());
}

// The preview with its tooltip in reach.
class ProbedPreview : public CValmoBtnBlkView {
 public:
  using CValmoBtnBlkView::m_bDragging;
  using CValmoBtnBlkView::m_toolTip;
  // Asks the tooltip object for its text directly, so a test needs neither hovering nor a timer.
  std::string Tip() {
    CString text;
    m_toolTip.GetText(text, this);
    return std::string(text);
  }
};

// One message as the parent received it, with a sample of the control's painting at that moment,
// so that a test can check the order of painting and telling.
struct PreviewNote {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  COLORREF corner;  // the preview's corner pixel when the parent heard of it
};

// A parent as the dialogs are: the preview subclasses its placeholder; the messages it sends are noted.
class CPreviewParent : public CDialog {
 public:
  CPreviewParent() : CDialog(IDD_CTRL_PREVIEW) {}
  ProbedPreview m_preview;
  std::vector<PreviewNote> m_notes;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Subclassing needs the placeholder's window, which exists by the time the dialog is
    // initialised; from here on the preview handles the button's messages.
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    return TRUE;
  }
  // Captures the preview inside the handler, before control returns to the sender, so the corner
  // shows what was painted by then. An empty capture is noted as COLORREF(-1), which no RGB value
  // equals, so it cannot pass for a real colour.
  LRESULT note(UINT message, WPARAM wParam, LPARAM lParam) {
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    PfCapturePixels(m_preview.m_hWnd, pixels, width, height);
    m_notes.push_back({message, wParam, lParam, pixels.empty() ? COLORREF(-1) : pixels[0]});
    return 1;
  }
  afx_msg LRESULT OnBtnBlkView(WPARAM wParam, LPARAM lParam) { return note(BtnBlkView, wParam, lParam); }
  afx_msg LRESULT OnBtnBlkBigView(WPARAM wParam, LPARAM lParam) { return note(BtnBlkBigView, wParam, lParam); }
  DECLARE_MESSAGE_MAP()
};

// The ids are known only at run time. ON_REGISTERED_MESSAGE reads them from their variables, where
// ON_MESSAGE would need constants.
BEGIN_MESSAGE_MAP(CPreviewParent, CDialog)
ON_REGISTERED_MESSAGE(BtnBlkView, OnBtnBlkView)
ON_REGISTERED_MESSAGE(BtnBlkBigView, OnBtnBlkBigView)
END_MESSAGE_MAP()

struct PreviewPicture {
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  // Counts exact matches only; a blended shade at the edge of a line does not count.
  int count(COLORREF colour) const {
    int n = 0;
    for (COLORREF p : pixels) n += p == colour;
    return n;
  }
};

class BlockPreview : public DrawingTest {
 protected:
  void SetUp() override {
    PfAutomationReset();
    DrawingTest::SetUp();
    // A fatal failure here ends SetUp, and gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(parent.Create(IDD_CTRL_PREVIEW, NULL));
    preview = &parent.m_preview;
    // The client size is read once; the bounds in the tests and the row flip in ClientOf are based
    // on it, so the control must not be resized during a test.
    CRect client;
    preview->GetClientRect(&client);
    width = client.Width();
    height = client.Height();
  }
  void TearDown() override {
    // The window may be missing: a test can destroy the dialog itself, or its creation can have
    // failed.
    if (parent.m_hWnd != NULL) parent.DestroyWindow();
    // Empties the queue while the database still exists, so that messages left over from this test
    // do not reach the next one.
    PfAutoPumpMessages();
    PfAutomationReset();
    // MFC normally frees its temporary CWnd wrappers in idle time, which a test without a message
    // loop does not get.
    CWnd::DeleteTempMap();
    DrawingTest::TearDown();
  }

  // A block of red lines (from, to pairs) with the comments given.
  AcDbObjectId AddBlock(const char* name, const std::vector<AcGePoint3d>& ends, const char* comments = "") {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Acad::eOk, db->getBlockTable(table, AcDb::kForWrite));
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    block->setComments(comments);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, table->add(id, block));
    table->close();
    // Takes the points two by two: the ten points of AddBox give five lines, an empty list gives
    // an empty block, and an odd last point is ignored.
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
      auto* line = new AcDbLine(ends[i], ends[i + 1]);
      line->setColorIndex(1);
      // Once appended, the line belongs to the database, so it is closed and not deleted.
      block->appendAcDbEntity(line);
      line->close();
    }
    block->close();
    return id;
  }
  // A 10 by 6 rectangle with one corner at the origin, plus the diagonal from there to (10, 6).
  AcDbObjectId AddBox(const char* name, const char* comments = "") {
    const AcGePoint3d a(0, 0, 0), b(10, 0, 0), c(10, 6, 0), d(0, 6, 0);
    return AddBlock(name, {a, b, b, c, c, d, d, a, a, c}, comments);
  }
  // Takes over the entity: it is added to model space and closed, so the caller must not use the
  // pointer afterwards. To change the entity later, open it again by the returned id.
  AcDbObjectId AddEntity(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    entity->close();
    space->close();
    return id;
  }

  // Where a world point shows in the preview's client area (rows from the top).
  CPoint ClientOf(const AcGePoint3d& world) const {
    // Device coordinates count upwards from the bottom, client rows downwards from the top. With a
    // height of 100, a device y of 30 becomes row 70.
    AcGePoint3d p = world;
    p.transformBy(preview->view()->worldToDeviceMatrix());
    return CPoint(int(std::lround(p.x)), int(std::lround(height - p.y)));
  }

  PreviewPicture Picture() {
    // Invalidates first, so the control paints its present state and the picture does not show an
    // earlier one.
    preview->Invalidate();
    PreviewPicture picture;
    EXPECT_TRUE(PfCapturePixels(preview->m_hWnd, picture.pixels, picture.width, picture.height));
    return picture;
  }

  void SavePng(const char* name) {
    // The folder of the running program, so the images land beside it whatever the working
    // directory is.
    const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    preview->Invalidate();
    EXPECT_TRUE(PfSaveWindowPng(parent.m_hWnd, (folder + "/" + name).c_str()));
  }

  // The release carries no key flags, because at that moment the button no longer counts as down.
  void Click(UINT down, UINT up, CPoint at, WPARAM keys) {
    PfAutoMouse(preview->m_hWnd, down, at.x, at.y, keys);
    PfAutoMouse(preview->m_hWnd, up, at.x, at.y, 0);
  }

  // The preview is a member of the parent object, so the pointer below stays valid after the
  // window is destroyed. ShowsAgainAfterErasingAndReleasesOnlyWhatItHolds relies on that.
  CPreviewParent parent;
  ProbedPreview* preview = nullptr;
  int width = 0, height = 0;
};

const COLORREF kPreviewRed = RGB(255, 0, 0);
// The colour a selected preview is filled with: the corner pixel and more than half of the client
// area must have it.
const COLORREF kPreviewSelected = RGB(12, 3, 114);

TEST_F(BlockPreview, ShowsABlockFramedWithItsNameAndCommentsAsTheTip) {
  const struct {
    const char* block;
    const char* comments;
    // The name, followed by the comments in angle brackets; with empty comments the brackets are
    // left out too.
    const char* tip;
  } cases[] = {{"配线架", "24口", "配线架 <24口>"}, {"面板", "", "面板"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    // Starts each case without a view, so the second block cannot pass on what the first one left
    // behind.
    preview->clearAll();
    preview->init();
    ASSERT_NE(nullptr, preview->view());
    const AcDbObjectId id = AddBox(c.block, c.comments);
    preview->SetBlockViewId(id, 1);
    EXPECT_EQ(id, preview->GetBlockViewId());
    EXPECT_EQ(c.tip, preview->Tip());
    // The box fills the view with a margin: its corners lie inside the client area, near its edges.
    const CPoint low = ClientOf(AcGePoint3d(0, 0, 0)), high = ClientOf(AcGePoint3d(10, 6, 0));
    EXPECT_GT(low.x, 0);
    EXPECT_LT(high.x, width);
    // The box keeps its proportions, so only the direction that limits the scale comes close to
    // the edges. One corner within a tenth of the width or height is therefore enough.
    EXPECT_TRUE(low.x < width * 0.1 || high.y < height * 0.1) << "framed to fit, not shown small";
    EXPECT_GT(Picture().count(kPreviewRed), 2 * width) << "the box's lines";
  }
  SavePng("ValmoBtnBlkView_block.png");
}

TEST_F(BlockPreview, ShowsAnEntityWithTheDeviceNameAsItsTip) {
  preview->init();
  // Extended data is accepted only under a registered application name, so this must come before
  // setXData.
  RegisterApp("Valmo");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 3, 0));
  line->setColorIndex(1);
  const AcDbObjectId id = AddEntity(line);
  // AddEntity has closed the line, so it is opened again for writing to attach the data.
  AcDbEntity* device = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(device, id, AcDb::kForWrite));
  // Group 1001 names the application, the 1000 groups are its strings, and the final 0 ends the
  // list. The caller owns the list and frees it with acutRelRb.
  resbuf* xdata = acutBuildList(1001, "Valmo", 1000, "A1", 1000, "交换机", 0);
  EXPECT_EQ(Acad::eOk, device->setXData(xdata));
  acutRelRb(xdata);
  device->close();
  // The second argument is 0 for an entity and 1 for a block table record.
  preview->SetBlockViewId(id, 0);
  // The second string appears both before and inside the brackets; the first one, A1, is not
  // shown.
  EXPECT_EQ("交换机 <交换机>", preview->Tip());
  EXPECT_GT(Picture().count(kPreviewRed), width / 2);
}

TEST_F(BlockPreview, ALeftClickMarksTheSelectionBeforeTheParentHearsOfIt) {
  preview->init();
  preview->SetEnableSel(1);
  // Nothing shown: the mouse is captured, nobody is told.
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, CPoint(20, 20), MK_LBUTTON);
  EXPECT_TRUE(parent.m_notes.empty());
  // Press and release are sent apart here, so the capture can be checked between them.
  PfAutoMouse(preview->m_hWnd, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  EXPECT_EQ(preview->m_hWnd, ::GetCapture());
  PfAutoMouse(preview->m_hWnd, WM_LBUTTONUP, 20, 20, 0);
  EXPECT_EQ(NULL, ::GetCapture());

  preview->SetBlockViewId(AddBox("配线架"), 1);
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, CPoint(30, 25), MK_LBUTTON);
  // Press and release together give exactly one message.
  ASSERT_EQ(1u, parent.m_notes.size());
  EXPECT_EQ(BtnBlkView, parent.m_notes[0].message);
  EXPECT_EQ(0u, parent.m_notes[0].wParam);
  // A left click passes the control itself, not the id of the block it shows.
  EXPECT_EQ((LPARAM)preview, parent.m_notes[0].lParam);
  // The corner was captured while the parent handled the message, so the selected colour there
  // proves that the control repainted before it told the parent.
  EXPECT_EQ(kPreviewSelected, parent.m_notes[0].corner);
  EXPECT_EQ(CPoint(30, 25), preview->m_ptLast);
  EXPECT_GT(Picture().count(kPreviewSelected), width * height / 2) << "it stays selected";
  SavePng("ValmoBtnBlkView_selected.png");
}

TEST_F(BlockPreview, ARightClickTellsTheParentOnPressAndRelease) {
  preview->init();
  for (int shown = 0; shown <= 1; ++shown) {
    SCOPED_TRACE(shown ? "a block shown" : "nothing shown");
    parent.m_notes.clear();
    const AcDbObjectId id = shown ? AddBox(shown ? "面板" : "") : AcDbObjectId();
    if (shown) preview->SetBlockViewId(id, 1);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, CPoint(10, 10), MK_RBUTTON);
    ASSERT_EQ(2u, parent.m_notes.size());
    EXPECT_EQ(BtnBlkBigView, parent.m_notes[0].message);
    EXPECT_EQ(0u, parent.m_notes[0].wParam);
    // The press, with wParam 0, carries the id of what is shown; with nothing shown the id is null
    // and lParam is 0.
    EXPECT_EQ((LPARAM)(AcDbStub*)id, parent.m_notes[0].lParam);
    EXPECT_EQ(BtnBlkBigView, parent.m_notes[1].message);
    EXPECT_EQ(1u, parent.m_notes[1].wParam);
    // The release, with wParam 1, carries the control's pointer. A handler must look at wParam
    // before it casts lParam, since the two meanings share one message.
    EXPECT_EQ((LPARAM)preview, parent.m_notes[1].lParam);
  }
}

TEST_F(BlockPreview, PanFollowsTheMouseAndOrbitTurnsTheViewOnlyWhenEnabled) {
  preview->init();
  preview->SetBlockViewId(AddBox("配线架"), 1);
  const AcGePoint3d corner(0, 0, 0);
  const CPoint before = ClientOf(corner);
  PfAutoDrag(preview->m_hWnd, 60, 60, 80, 50);  // panning is off
  EXPECT_EQ(before, ClientOf(corner));
  preview->SetEnablePan(1);
  PfAutoDrag(preview->m_hWnd, 60, 60, 80, 50);
  // The drag goes 20 to the right and 10 up, and the world origin moves by the same client pixels,
  // so the point under the mouse stays under it.
  EXPECT_EQ(before + CPoint(20, -10), ClientOf(corner)) << "the drawing moves with the mouse";

  // The vector from the target to the camera. Orbiting changes its direction but must keep its
  // length.
  const AcGeVector3d sight = preview->view()->position() - preview->view()->target();
  // Start and end share one row, so the drag has no vertical part and only the sideways turn is
  // tested.
  const int middle = height / 2;  // a drag along the middle row
  auto orbitDrag = [&] {
    PfAutoMouse(preview->m_hWnd, WM_MBUTTONDOWN, 60, middle, MK_MBUTTON);
    PfAutoMouse(preview->m_hWnd, WM_MOUSEMOVE, 90, middle, MK_MBUTTON);
    PfAutoMouse(preview->m_hWnd, WM_MBUTTONUP, 90, middle, 0);
  };
  orbitDrag();
  EXPECT_TRUE((preview->view()->position() - preview->view()->target()).isEqualTo(sight)) << "orbit is off";
  preview->SetEnableOrbit(1);
  orbitDrag();
  const AcGeVector3d turned = preview->view()->position() - preview->view()->target();
  EXPECT_FALSE(turned.isEqualTo(sight));
  EXPECT_NEAR(sight.length(), turned.length(), 1e-9) << "about the target";
  EXPECT_LT(std::fabs(turned.normal().y), 1e-6) << "a sideways drag turns about the up axis";
  EXPECT_LT(turned.x, 0.0) << "the near side follows the mouse to the right: the camera goes left";
  EXPECT_EQ(NULL, ::GetCapture());
  SavePng("ValmoBtnBlkView_orbit.png");
}

TEST_F(BlockPreview, EachWheelMessageZoomsByOneStepWhateverItsDelta) {
  // Without a view the handler returns 0; once init has made one it returns 1, even with zooming
  // disabled.
  EXPECT_EQ(0, preview->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0)) << "no view yet";
  preview->init();
  preview->SetBlockViewId(AddBox("配线架"), 1);
  const double field = preview->view()->fieldWidth();
  EXPECT_EQ(1, preview->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0)) << "zoom off: taken, nothing done";
  EXPECT_DOUBLE_EQ(field, preview->view()->fieldWidth());
  preview->SetEnableZoom(1);
  // Only the sign of the delta counts: 480 zooms no further than 120, and 1 as far as either.
  const struct {
    short delta;
    double factor;
  } steps[] = {{120, 1.2}, {480, 1.2}, {-120, 0.8}, {-1, 0.8}, {1, 1.2}};
  double expected = field;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.delta);
    // The cast to WORD keeps the bits of a negative delta, which the control reads back as signed
    // from the high word.
    EXPECT_EQ(1, preview->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)step.delta), 0));
    // The factor divides the field width, and the steps add up. One step in and one out do not
    // cancel: 1.2 times 0.8 is 0.96, so the field ends about 4 percent wider.
    expected /= step.factor;
    EXPECT_NEAR(expected, preview->view()->fieldWidth(), 1e-12);
  }
}

TEST_F(BlockPreview, ShowsAgainAfterErasingAndReleasesOnlyWhatItHolds) {
  // Both calls must be harmless before init, when there is no view, model or device.
  preview->clearAll();  // nothing held yet
  preview->erasePreview();
  preview->init();
  const AcDbObjectId id = AddBox("配线架");
  preview->SetBlockViewId(id, 1);
  EXPECT_GT(Picture().count(kPreviewRed), 0);
  preview->erasePreview();
  EXPECT_EQ(nullptr, preview->model());
  // The control must still paint without a model, and show nothing of the block.
  EXPECT_EQ(0, Picture().count(kPreviewRed));
  preview->erasePreview();  // twice: nothing more to release
  preview->init();
  ASSERT_NE(nullptr, preview->model());
  // Erasing dropped the content as well, so init alone is not enough and the id is set again.
  preview->SetBlockViewId(id, 1);
  EXPECT_GT(Picture().count(kPreviewRed), 0) << "shown again";
  // Takes out the one drawable, without an erase of the whole preview.
  preview->remove(id);
  EXPECT_EQ(0, Picture().count(kPreviewRed));
  preview->clearAll();
  preview->clearAll();
  EXPECT_EQ(nullptr, preview->view());
  EXPECT_EQ(nullptr, preview->device());
  preview->init();
  preview->SetBlockViewId(id, 1);
  EXPECT_GT(Picture().count(kPreviewRed), 0);
  // Destroying the window releases the objects; the destructor finds nothing left to release.
  parent.DestroyWindow();
  EXPECT_EQ(nullptr, preview->view());
}

TEST_F(BlockPreview, EmptyOrFlatThingsStillFrameAUsableView) {
  const AcDbObjectId erased = AddEntity(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, erased, AcDb::kForWrite));
  // The id stays valid but an ordinary open of it now fails, which makes the first case below.
  entity->erase();
  entity->close();
  auto redLine = [](AcGePoint3d a, AcGePoint3d b) {
    auto* line = new AcDbLine(a, b);
    line->setColorIndex(1);
    return line;
  };
  const struct {
    const char* what;
    AcDbObjectId id;
    int isBlockRecord;
    // The middle of the extents, such as (5, 2) for the line from (0, 2) to (10, 2); things
    // without extents fall back to the origin.
    AcGePoint3d target;
    bool drawsRed;
  } cases[] = {
      {"an unopenable id", erased, 0, AcGePoint3d(0, 0, 0), false},
      {"a null id", AcDbObjectId(), 1, AcGePoint3d(0, 0, 0), false},
      {"an empty block", AddBlock("空块", {}), 1, AcGePoint3d(0, 0, 0), false},
      {"a point", AddEntity(new AcDbPoint(AcGePoint3d(3, 4, 0))), 0, AcGePoint3d(3, 4, 0), false},
      {"a block of one horizontal line", AddBlock("横线", {AcGePoint3d(0, 2, 0), AcGePoint3d(10, 2, 0)}), 1,
       AcGePoint3d(5, 2, 0), true},
      {"a vertical line", AddEntity(redLine(AcGePoint3d(2, 0, 0), AcGePoint3d(2, 8, 0))), 0, AcGePoint3d(2, 4, 0),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    preview->clearAll();
    preview->init();
    preview->SetBlockViewId(c.id, c.isBlockRecord);
    const AcGsView* view = preview->view();
    EXPECT_TRUE(view->target().isEqualTo(c.target));
    // A point or a straight line has extents of zero width or height. Used as they are, they would
    // give a field of zero or a division by zero.
    EXPECT_TRUE(std::isfinite(view->fieldWidth()) && view->fieldWidth() > 0);
    EXPECT_TRUE(std::isfinite(view->fieldHeight()) && view->fieldHeight() > 0);
    const AcGeMatrix3d toDevice = view->worldToDeviceMatrix();
    EXPECT_FALSE(toDevice.isSingular());
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(toDevice(i, j)));
    const CPoint centre = ClientOf(c.target);
    // One pixel of tolerance covers the rounding in ClientOf and the halving of an odd size.
    EXPECT_NEAR(width / 2, centre.x, 1);
    EXPECT_NEAR(height / 2, centre.y, 1);
    const PreviewPicture picture = Picture();
    // The line may run across or upwards, so its bound uses the shorter side of the view.
    if (c.drawsRed)
      EXPECT_GT(picture.count(kPreviewRed), std::min(width, height) / 2) << "the line spans the view";
    else
      EXPECT_EQ(0, picture.count(kPreviewRed));
    // Clicks and wheel on such a view change nothing badly.
    preview->SetEnableZoom(1);
    preview->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_TRUE(std::isfinite(view->fieldWidth()));
  }
}

TEST_F(BlockPreview, APressHeldPastTheDelayDragsTheBlockNameAQuickClickDoesNot) {
  preview->init();
  preview->SetEnableDrag(1);
  preview->SetBlockViewId(AddBox("配线架"), 1);
  MSG msg;
  // Quick: the release waits in the queue; the mouse move queued before it stays there for the loop.
  ::PostMessage(preview->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(31, 31));
  ::PostMessage(preview->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(31, 31));
  // Both messages are queued before the press, because the handler decides between click and drag
  // before it returns and has to find the release already waiting.
  PfAutoMouse(preview->m_hWnd, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  EXPECT_TRUE(::PeekMessage(&msg, preview->m_hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) << "no drag ran";
  // Clears the queued release, so the held press below does not find it and take itself for a
  // quick click.
  PfAutoPumpMessages();
  // Held: the button stays down past the delay; the drag takes the mouse move and ends at the release over the
  // parent, where nothing takes a drop.
  PfSetKeyDown(VK_LBUTTON, true);
  ::PostMessage(parent.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  ::PostMessage(parent.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PfAutoMouse(preview->m_hWnd, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  // The simulated key state is not tied to the posted messages, so it is reset by hand.
  PfSetKeyDown(VK_LBUTTON, false);
  // The range from WM_MOUSEMOVE to WM_LBUTTONUP covers both posted messages; finding neither shows
  // that the drag's own loop consumed them.
  EXPECT_FALSE(::PeekMessage(&msg, parent.m_hWnd, WM_MOUSEMOVE, WM_LBUTTONUP, PM_REMOVE)) << "the drag took them";
  EXPECT_EQ(0, preview->m_bDragging);
  // The drag ended on a release sent to the parent, so the control gets one of its own to finish
  // the press.
  PfAutoMouse(preview->m_hWnd, WM_LBUTTONUP, 30, 30, 0);
}

}  // namespace

PF_RESOURCES(kPreviewResources);
