// The paged block picker on a headless dialog: pages of a drawing's named blocks, the grid's size, left clicks
// that choose a block once, the enlarged preview while the right button is held, keys kept from the dialog, and
// the dialog closed with its drawing.
#include <gtest/gtest.h>

#include <dbents.h>
#include <pfautowin.h>
#include <pfcapture.h>
#include <pfresource.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "DocMngRea.h"
#include "DrawingTest.h"
#include "ValmoBlk.h"
#include "ValmoBlkView.h"
#include "ValmoBtnBlkView.h"

namespace {

const int IDD_CTRL_PICKER = 704;
const int IDC_PICKER = 258;
const int IDC_PICKER2 = 259;

// Two static controls hold the places of the pickers; OnInitDialog subclasses them. The second is
// there for the test that closes a drawing with two pickers in one dialog.
const PfResourceTable kPickerResources = {{{IDD_CTRL_PICKER,
                                            "图块",
                                            WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                            0,
                                            0,
                                            0,
                                            290,
                                            140,
                                            "MS Shell Dlg",
                                            8,
                                            {{"STATIC", "", IDC_PICKER, WS_CHILD | WS_VISIBLE, 0, 4, 4, 140, 128},
                                             {"STATIC", "", IDC_PICKER2, WS_CHILD | WS_VISIBLE, 0, 148, 4, 20, 20}}}},
                                          {},
                                          {},
                                          {}};

// The picker with its cells in reach.
class ProbedPicker : public CValmoBlkView {
 public:
  using CValmoBlkView::m_cells;
  using CValmoBlkView::m_pBigView;
  using CValmoBlkView::m_pSelView;
};

// Owner of two pickers that records what reaches it: the block ids sent with "BtnList" and whether
// its window was destroyed. The tests read these records instead of watching the pickers' inner
// calls.
class CPickerParent : public CDialog {
 public:
  CPickerParent() : CDialog(IDD_CTRL_PICKER) {}
  ProbedPicker m_picker;
  ProbedPicker m_second;
  std::vector<LPARAM> m_chosen;  // the "BtnList" messages' block ids
  bool m_destroyed = false;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The controls exist once the template's dialog has been created, so they can be subclassed
    // here. The picker objects are members and so outlive their windows.
    m_picker.SubclassDlgItem(IDC_PICKER, this);
    m_second.SubclassDlgItem(IDC_PICKER2, this);
    return TRUE;
  }
  afx_msg LRESULT OnBtnList(WPARAM, LPARAM lParam) {
    m_chosen.push_back(lParam);
    return 0;
  }
  afx_msg void OnDestroy() {
    m_destroyed = true;
    CDialog::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

// BtnList is a variable holding a message number registered at run time, so it needs
// ON_REGISTERED_MESSAGE; ON_MESSAGE is for constant numbers.
BEGIN_MESSAGE_MAP(CPickerParent, CDialog)
ON_REGISTERED_MESSAGE(BtnList, OnBtnList)
ON_WM_DESTROY()
END_MESSAGE_MAP()

const COLORREF kSelected = RGB(12, 3, 114);

// Each test gets an open drawing from DrawingTest, with db and doc, and a dialog with the pickers,
// but no blocks and no init: a test adds its blocks first and then calls init, because the pages
// are made from what the drawing holds at that time.
class BlockPicker : public DrawingTest {
 protected:
  void SetUp() override {
    PfAutomationReset();
    DrawingTest::SetUp();
    ASSERT_TRUE(parent.Create(IDD_CTRL_PICKER, NULL));
    picker = &parent.m_picker;
  }
  void TearDown() override {
    // The dialog may already be gone, as after the test that closes its drawing. Messages still
    // queued are pumped before the drawing is closed by the base class.
    if (parent.m_hWnd != NULL) parent.DestroyWindow();
    PfAutoPumpMessages();
    PfAutomationReset();
    CWnd::DeleteTempMap();
    DrawingTest::TearDown();
  }

  // Blocks named "B00".."Bnn", each a red box with a cross, plus the spaces and an anonymous block.
  std::vector<AcDbObjectId> AddBlocks(int count) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Acad::eOk, db->getBlockTable(table, AcDb::kForWrite));
    // One round more than count: the last one makes the anonymous "*U" block, which is left out of
    // the returned ids, so a picker that showed it would differ from them.
    for (int i = 0; i < count + 1; ++i) {
      auto* block = new AcDbBlockTableRecord;
      char name[16];
      snprintf(name, sizeof name, i == count ? "*U%d" : "B%02d", i);
      block->setName(name);
      AcDbObjectId id;
      EXPECT_EQ(Acad::eOk, table->add(id, block));
      // Sizes run from 4 to 8 and colours from 1 to 6, so neighbouring cells look different.
      const double s = 4 + i % 5;
      const AcGePoint3d a(0, 0, 0), b(s, 0, 0), c(s, s, 0), d(0, s, 0);
      const AcGePoint3d ends[] = {a, b, b, c, c, d, d, a, a, c};
      // The points are taken in pairs: a-b, b-c, c-d and d-a are the sides, a-c is the diagonal.
      for (size_t k = 0; k + 1 < 10; k += 2) {
        auto* line = new AcDbLine(ends[k], ends[k + 1]);
        line->setColorIndex(1 + i % 6);
        block->appendAcDbEntity(line);
        line->close();
      }
      block->close();
      if (i < count) ids.push_back(id);
    }
    // The table was opened for writing and has to be closed before a picker can open it.
    table->close();
    return ids;
  }

  // The block each cell shows, row by row (null for an empty cell).
  std::vector<AcDbObjectId> Shown() const {
    std::vector<AcDbObjectId> shown;
    // The cells are made anew with each page, so this list is good only until the next page
    // change.
    for (INT_PTR i = 0; i < picker->m_cells.GetSize(); ++i) shown.push_back(picker->m_cells[i]->GetBlockViewId());
    return shown;
  }
  // The colour that covers most of the cell: its background.
  COLORREF Background(CWnd* cell) {
    std::vector<COLORREF> pixels;
    int w = 0, h = 0;
    // Forces a fresh paint, so that the colour is the current one and not that of an earlier
    // capture.
    cell->Invalidate();
    PfCapturePixels(cell->m_hWnd, pixels, w, h);
    std::map<COLORREF, size_t> counts;
    for (COLORREF p : pixels) ++counts[p];
    // COLORREF(-1) means that no colour has been taken yet, and it is what comes back when nothing
    // was captured. Testing it first also keeps counts[most] from adding an entry to the map
    // during the loop.
    COLORREF most = COLORREF(-1);
    for (const auto& [colour, count] : counts)
      if (most == COLORREF(-1) || count > counts[most]) most = colour;
    return most;
  }
  void ClickCell(int cell) {
    // The cell is looked up at each click, since a page change replaces the cell objects.
    CWnd* target = picker->m_cells[cell];
    PfAutoMouse(target->m_hWnd, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    PfAutoMouse(target->m_hWnd, WM_LBUTTONUP, 10, 10, 0);
  }
  void SavePng(const char* name) {
    // The picture is written beside the test program, wherever it was started from.
    const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_TRUE(PfSaveWindowPng(parent.m_hWnd, (folder + "/" + name).c_str()));
  }

  CPickerParent parent;
  ProbedPicker* picker = nullptr;
};

TEST_F(BlockPicker, PagesThroughTheNamedBlocksOnlyAndRefusesPagesPastTheLast) {
  // One block more than the 5 x 5 cells of a page: ids 0 to 24 fill page 0 and id 25 is alone on
  // page 1.
  const std::vector<AcDbObjectId> ids = AddBlocks(26);
  ASSERT_EQ(1, picker->init(db));
  EXPECT_EQ(2, picker->GetPageCount());
  std::vector<AcDbObjectId> page0 = Shown();
  ASSERT_EQ(25u, page0.size());
  EXPECT_EQ(std::vector<AcDbObjectId>(ids.begin(), ids.begin() + 25), page0);
  SavePng("ValmoBlkView_page.png");

  const struct {
    const char* step;
    int result;  // of PageDown / PageUp, or -1 for DisplayOnePage
    // The page expected after the step; each step starts where the one before it ended. The second
    // "down" is refused on the last page, "show 2" and "show -1" are out of range and leave page
    // 1, and the second "up" is refused on page 0.
    int page;
  } steps[] = {{"down", 1, 1}, {"down", 0, 1}, {"show 2", -1, 1}, {"show -1", -1, 1},
               {"up", 1, 0},   {"up", 0, 0},   {"show 1", -1, 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    const std::string step = s.step;
    if (step == "down") {
      EXPECT_EQ(s.result, picker->PageDown());
    }
    if (step == "up") {
      EXPECT_EQ(s.result, picker->PageUp());
    }
    // rfind with position 0 tests for the prefix only; the number starts after its five
    // characters, so "show -1" gives -1.
    if (step.rfind("show ", 0) == 0) picker->DisplayOnePage(std::stoi(step.substr(5)));
    EXPECT_EQ(s.page, picker->GetCurPage());
  }
  std::vector<AcDbObjectId> page1 = Shown();
  ASSERT_EQ(25u, page1.size());
  EXPECT_EQ(ids[25], page1[0]);
  // The rest of the last page is made of empty cells, not of blocks left over from page 0.
  for (int i = 1; i < 25; ++i) EXPECT_TRUE(page1[i].isNull()) << i;
}

TEST_F(BlockPicker, AnEmptyDrawingShowsOneEmptyPageAndInvalidIdsAreLeftOut) {
  ASSERT_EQ(1, picker->init(db));
  EXPECT_EQ(0, picker->GetPageCount());
  // Default ids are null: there are no pages to count, yet the full grid of 25 empty cells is
  // made.
  EXPECT_EQ(std::vector<AcDbObjectId>(25), Shown());
  const std::vector<AcDbObjectId> ids = AddBlocks(3);
  AcArray<AcDbObjectId> given;
  given.append(ids[2]);
  // The null id takes no cell: the blocks close up, so ids[0] lands in the second cell and the
  // third stays empty.
  given.append(AcDbObjectId::kNull);
  given.append(ids[0]);
  picker->init(given);
  std::vector<AcDbObjectId> shown = Shown();
  EXPECT_EQ(ids[2], shown[0]);
  EXPECT_EQ(ids[0], shown[1]);
  EXPECT_TRUE(shown[2].isNull());
}

TEST_F(BlockPicker, AGridWithoutRowsOrColumnsIsRefusedAndANewSizeShowsAtTheNextPage) {
  AddBlocks(26);
  picker->init(db);
  EXPECT_EQ(0, picker->setRowNum(0));
  EXPECT_EQ(0, picker->setColNum(-1));
  // A refused size leaves the old one in place, here the default of 5 x 5.
  EXPECT_EQ(5, picker->GetRowNum());
  EXPECT_EQ(5, picker->GetColNum());
  picker->PageDown();  // no division by zero
  EXPECT_EQ(1, picker->setRowNum(2));
  // The setter only stores the number; the 25 cells stay until a page is shown.
  EXPECT_EQ(25, picker->m_cells.GetSize());
  picker->DisplayOnePage(0);
  EXPECT_EQ(10, picker->m_cells.GetSize());
  // 2 rows of 5 make 10 cells, and 26 blocks need 3 such pages.
  EXPECT_EQ(3, picker->GetPageCount());
  CRect cell, client;
  // Cell 9 is the last of 10: row 1, column 4, both counted from 0. Its left edge is four whole
  // column widths in, its top half the height, and one pixel of its width is left as a gap.
  picker->m_cells[9]->GetWindowRect(&cell);
  picker->ScreenToClient(&cell);
  picker->GetClientRect(&client);
  EXPECT_EQ(client.Width() / 5 * 4, cell.left);
  EXPECT_EQ(client.Height() / 2, cell.top);
  EXPECT_EQ(client.Width() / 5 - 1, cell.Width());
}

TEST_F(BlockPicker, ALeftClickChoosesABlockOnceAndTheOldChoiceLosesItsColour) {
  const std::vector<AcDbObjectId> ids = AddBlocks(6);
  // Selection is off unless it is asked for; the test after this one relies on that.
  picker->SetEnableSel(1);
  picker->init(db);
  ClickCell(3);
  // The second click on the chosen cell must not send the message again.
  ClickCell(3);
  ASSERT_EQ(1u, parent.m_chosen.size());
  // The message carries the id as its AcDbStub pointer packed into the LPARAM.
  EXPECT_EQ((LPARAM)(AcDbStub*)ids[3], parent.m_chosen[0]);
  EXPECT_EQ(ids[3], picker->GetCurSelBlockRec());
  EXPECT_EQ(kSelected, Background(picker->m_cells[3]));
  ClickCell(4);
  ASSERT_EQ(2u, parent.m_chosen.size());
  EXPECT_EQ((LPARAM)(AcDbStub*)ids[4], parent.m_chosen[1]);
  EXPECT_EQ(RGB(0, 0, 0), Background(picker->m_cells[3])) << "back to the model space background";
  EXPECT_EQ(kSelected, Background(picker->m_cells[4]));
  picker->PageUp();
  picker->DisplayOnePage(0);  // the cells are made anew: no chosen cell is kept
  EXPECT_EQ(nullptr, picker->m_pSelView);
  // The same place as the last choice, but in a new cell: since no choice was kept, the click is
  // reported again.
  ClickCell(4);
  EXPECT_EQ(3u, parent.m_chosen.size());
}

TEST_F(BlockPicker, WithSelectionOffClicksChooseNothingAndColourNothing) {
  AddBlocks(3);
  picker->init(db);
  ClickCell(1);
  EXPECT_TRUE(parent.m_chosen.empty());
  EXPECT_NE(kSelected, Background(picker->m_cells[1]));
}

TEST_F(BlockPicker, HoldingTheRightButtonShowsTheBlockEnlargedUntilItIsReleasedAnywhere) {
  const std::vector<AcDbObjectId> ids = AddBlocks(6);
  picker->init(db);
  CWnd* cell = picker->m_cells[2];
  PfAutoMouse(cell->m_hWnd, WM_RBUTTONDOWN, 10, 10, MK_RBUTTON);
  ASSERT_NE(nullptr, picker->m_pBigView);
  EXPECT_EQ(ids[2], picker->m_pBigView->GetBlockViewId());
  CRect big, client;
  picker->m_pBigView->GetClientRect(&big);
  picker->GetClientRect(&client);
  // The preview fills the picker; two pixels are allowed for its border.
  EXPECT_GE(big.Width(), client.Width() - 2);
  // GW_CHILD gives the child at the top of the Z order, so the preview is not hidden behind a
  // cell.
  EXPECT_EQ(picker->m_pBigView->m_hWnd, ::GetWindow(picker->m_hWnd, GW_CHILD)) << "over the cells";
  SavePng("ValmoBlkView_enlarged.png");
  // Released over another cell: the pressed cell holds the mouse and hears the release.
  ASSERT_EQ(cell->m_hWnd, ::GetCapture());
  PfAutoMouse(::GetCapture(), WM_RBUTTONUP, 120, 90, 0);
  EXPECT_EQ(nullptr, picker->m_pBigView);
  // An empty cell shows nothing enlarged.
  PfAutoMouse(picker->m_cells[20]->m_hWnd, WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
  // Only 6 blocks were added, so cell 20 has nothing to enlarge.
  EXPECT_EQ(nullptr, picker->m_pBigView);
  PfAutoMouse(::GetCapture(), WM_RBUTTONUP, 5, 5, 0);
}

TEST_F(BlockPicker, TheEnlargedPreviewGoesWithTheCellsItCameFrom) {
  // 30 blocks make a second page with 5 of them, so cell 2 holds a block on either page and the
  // press always has something to enlarge.
  AddBlocks(30);
  const struct {
    const char* how;
    std::function<void()> remake;
  } remakes[] = {{"PageDown", [this] { picker->PageDown(); }},
                 {"PageUp", [this] { picker->PageUp(); }},
                 {"DisplayOnePage", [this] { picker->DisplayOnePage(0); }},
                 {"init", [this] { picker->init(db); }}};
  picker->init(db);
  // The order of the entries matters: PageDown goes to page 1, which gives PageUp a page to go
  // back to.
  for (const auto& r : remakes) {
    PfAutoMouse(picker->m_cells[2]->m_hWnd, WM_RBUTTONDOWN, 10, 10, MK_RBUTTON);
    ASSERT_NE(nullptr, picker->m_pBigView) << r.how;
    r.remake();
    EXPECT_EQ(nullptr, picker->m_pBigView) << r.how;
    // Counts the real child windows: a preview whose pointer was cleared but whose window stayed
    // would make 26.
    int children = 0;
    for (HWND child = ::GetWindow(picker->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(25, children) << r.how << ": the cells only";
    // The release, wherever it lands, finds no preview to remove.
    PfAutoMouse(picker->m_hWnd, WM_RBUTTONUP, 10, 10, 0);
    PfAutoPumpMessages();
  }
}

TEST_F(BlockPicker, ReleasedOverItselfTheEnlargedPreviewHidesAndGoesAfterItsHandler) {
  const std::vector<AcDbObjectId> ids = AddBlocks(3);
  picker->init(db);
  PfAutoMouse(picker->m_cells[1]->m_hWnd, WM_RBUTTONDOWN, 10, 10, MK_RBUTTON);
  ASSERT_NE(nullptr, picker->m_pBigView);
  // The handle is kept because the preview object may be gone by the time it is checked.
  const HWND big = picker->m_pBigView->m_hWnd;
  ::ReleaseCapture();  // as when the pressed cell went away
  PfAutoMouse(big, WM_RBUTTONUP, 30, 30, 0);
  // At this point the window may still exist, but must not be seen. It is removed only when the
  // messages are pumped, so it is not destroyed inside its own button handler.
  EXPECT_FALSE(::IsWindow(big) && ::IsWindowVisible(big));
  PfAutoPumpMessages();
  EXPECT_EQ(nullptr, picker->m_pBigView);
  EXPECT_FALSE(::IsWindow(big));
  // A new press shows the preview again.
  PfAutoMouse(picker->m_cells[0]->m_hWnd, WM_RBUTTONDOWN, 10, 10, MK_RBUTTON);
  ASSERT_NE(nullptr, picker->m_pBigView);
  EXPECT_EQ(ids[0], picker->m_pBigView->GetBlockViewId());
  PfAutoMouse(::GetCapture(), WM_RBUTTONUP, 5, 5, 0);
  EXPECT_EQ(nullptr, picker->m_pBigView);
}

TEST_F(BlockPicker, RowsAndColumnsWhoseCellCountOverflowsAreRefused) {
  AddBlocks(3);
  const struct {
    int rows, cols;
    // Rows are tried against the default 5 columns, so 65536 * 5 is accepted. The columns then
    // meet the new row count: 46341 squared is 2,147,488,281, above INT_MAX (2,147,483,647), while
    // 46340 squared is 2,147,395,600 and fits.
    int rowsTaken, colsTaken;  // what each setter answers, rows first
  } cases[] = {{65536, 65536, 1, 0}, {46341, 46341, 1, 0}, {46340, 46340, 1, 1}, {1, 1, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.rowsTaken, picker->setRowNum(c.rows)) << c.rows << " x " << c.cols;
    EXPECT_EQ(c.colsTaken, picker->setColNum(c.cols)) << c.rows << " x " << c.cols;
    // Multiplied as long long, since an int product could overflow in the check itself.
    EXPECT_LE((long long)picker->GetRowNum() * picker->GetColNum(), INT_MAX);
    // Back to 5 x 5, so that each case starts from the same size.
    picker->setRowNum(5);
    picker->setColNum(5);
  }
  // The other way round: the columns are taken first and the rows are refused, so the check does
  // not depend on which setter is called last.
  picker->setColNum(65536);
  EXPECT_EQ(0, picker->setRowNum(65536));
  EXPECT_EQ(5, picker->GetRowNum());
  picker->setColNum(2);
  picker->init(db);  // no division by zero
  EXPECT_EQ(10, picker->m_cells.GetSize());
  EXPECT_EQ(1, picker->GetPageCount());
}

TEST_F(BlockPicker, EnterAndEscapeInACellNeverReachTheDialog) {
  AddBlocks(2);
  picker->init(db);
  const struct {
    HWND target;
    WPARAM key;
    // Only Enter and Escape aimed at a cell are swallowed; another key, or Enter aimed at the
    // picker itself, goes on.
    BOOL swallowed;
  } cases[] = {{picker->m_cells[0]->m_hWnd, VK_RETURN, TRUE},
               {picker->m_cells[0]->m_hWnd, VK_ESCAPE, TRUE},
               {picker->m_cells[0]->m_hWnd, 'A', FALSE},
               {picker->m_hWnd, VK_RETURN, FALSE}};
  for (const auto& c : cases) {
    // PreTranslateMessage is called directly with a made-up message, so only its answer is tested
    // and no key is sent.
    MSG msg{c.target, WM_KEYDOWN, c.key, 0, 0, {0, 0}};
    EXPECT_EQ(c.swallowed, picker->PreTranslateMessage(&msg)) << c.key;
  }
}

TEST_F(BlockPicker, ClosingTheDrawingClosesTheDialogHoldingItsPickersOnce) {
  AddBlocks(3);
  picker->init(db);
  // Both pickers are registered for the same drawing, so closing it must cope with the second one
  // vanishing while the first is being handled.
  parent.m_second.init(db);  // a second picker of the same dialog: it goes with the first
  EXPECT_EQ(doc, picker->GetCreateDoc());
  PfHostAccess::closeDocument(acDocManager, doc);
  doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\helpers.dwg");  // for the fixture to close
  EXPECT_TRUE(parent.m_destroyed);
  EXPECT_EQ(NULL, parent.m_hWnd);
  // The cell object is still there after its window has gone, which is why it can be read here.
  EXPECT_EQ(NULL, picker->m_cells[0]->m_hWnd);
  EXPECT_EQ(nullptr, picker->GetCreateDoc()) << "unregistered";
}

TEST_F(BlockPicker, APickerDestroyedByItsOwnerIsForgottenByTheReactor) {
  AddBlocks(2);
  picker->init(db);
  // The picker leaves the reactor's list when its window is destroyed, not only when the drawing
  // closes.
  picker->DestroyWindow();
  EXPECT_EQ(nullptr, picker->GetCreateDoc());
  EXPECT_EQ(0, g_DocMngRea.addView(doc, picker)) << "no window, nothing to close";
  EXPECT_EQ(0, g_DocMngRea.removeView(doc, nullptr));
  PfHostAccess::closeDocument(acDocManager, doc);
  doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\helpers.dwg");
  // With no picker registered for the drawing, closing it leaves the dialog open.
  EXPECT_FALSE(parent.m_destroyed);
}

}  // namespace

PF_RESOURCES(kPickerResources);
