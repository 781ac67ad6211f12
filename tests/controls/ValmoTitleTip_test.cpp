// The title tip and the tip list control on a real dialog: when the tip shows and where, how the mouse, clicks and
// keys hide it and reach the window underneath, an owner without a font, and the list's cells.
#include <pfcapture.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ValmoListCtrl.h"
#include "ValmoTitleTip.h"

namespace {

// The tests put a title tip over an edit field, and a list control with its own tip on a dialog,
// and check when the tip appears, where it lies and what it passes on. Show compares the text with
// the rectangle it is given and opens the tip only for a clipped text. A visible tip holds the
// mouse capture, so it receives the moves and clicks meant for the window below; it hides and
// posts them on, and the tests take them from the queue. A tip needs a focused window to show, so
// both fixtures set the focus first.
std::string TestFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

class TitleTipTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    dialog_ = std::make_unique<CDialog>(IDD_CTRL_LIST);
    ASSERT_TRUE(dialog_->Create(IDD_CTRL_LIST));
    owner_ = dialog_->GetDlgItem(IDC_FIELD);
    owner_->SetFocus();
    ASSERT_TRUE(tip_.Create(owner_));
  }
  void TearDown() override {
    // The tip goes before the dialog that contains its owner. Its handle is checked because a
    // failed SetUp can leave it without a window.
    if (tip_.m_hWnd != NULL) tip_.DestroyWindow();
    dialog_->DestroyWindow();
    ControlsTest::TearDown();
  }
  int TextWidth(const char* text) const {
    CClientDC dc(owner_);
    // A new device context starts with the system font, so the owner's font is selected to measure
    // what it really draws. The old font goes back in before the context is released.
    CFont* previous = dc.SelectObject(owner_->GetFont());
    int width = dc.GetTextExtent(text, (int)std::strlen(text)).cx;
    dc.SelectObject(previous);
    return width;
  }
  // A client point of one window in the client coordinates of another.
  static LPARAM PointIn(CWnd& from, CWnd* to, int x, int y) {
    // With a null target the point stays in screen coordinates, the form in which non-client mouse
    // messages carry it.
    CPoint point(x, y);
    from.ClientToScreen(&point);
    if (to != NULL) to->ScreenToClient(&point);
    return MAKELONG(point.x, point.y);
  }
  // Shows the tip over a rectangle of the owner just too narrow for the text.
  CRect ShowClipped(const char* text, int offset) {
    // Text width plus 3 plus twice the offset is the narrowest rectangle that fits, and this one
    // is a pixel less. For a text 60 wide and an offset of 4, 71 fits and 70 is clipped.
    CRect rect(5, 2, 5 + TextWidth(text) + 3 + 2 * offset - 1, 10);  // low enough to lie inside the edit box
    tip_.Show(rect, text, offset);
    return rect;
  }
  void ExpectPosted(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_TRUE(TakeQueued(hWnd, message, msg)) << "nothing was posted";
    EXPECT_EQ(msg.wParam, wParam);
    EXPECT_EQ(msg.lParam, lParam);
  }

  std::unique_ptr<CDialog> dialog_;
  CWnd* owner_ = nullptr;
  CValmoTitleTip tip_;
};

TEST_F(TitleTipTest, ShowsOnlyATextThatDoesNotFitAndPlacesItAtTheTextPosition) {
  const char* text = "设备名称很长";
  const int offset = 4;
  // One pixel wider than ShowClipped makes it: the text just fits, so no tip may appear.
  CRect exact(5, 2, 5 + TextWidth(text) + 3 + 2 * offset, 10);
  tip_.Show(exact, text, offset);
  EXPECT_FALSE(tip_.IsWindowVisible());

  CRect clipped = ShowClipped(text, offset);
  ASSERT_TRUE(tip_.IsWindowVisible());
  CRect placed;
  tip_.GetWindowRect(&placed);
  CPoint origin = clipped.TopLeft();
  owner_->ClientToScreen(&origin);
  // The tip starts where the text does, offset pixels into the rectangle, and is 3 pixels wider
  // than the text. Its height of 8 is that of the rectangle, from 2 to 10.
  EXPECT_EQ(placed, CRect(origin.x + offset, origin.y, origin.x + offset + TextWidth(text) + 3, origin.y + 8));
  EXPECT_EQ(::GetCapture(), tip_.m_hWnd);
  // The tip takes the mouse but not the focus, so typing is not diverted from the owner.
  EXPECT_NE(::GetFocus(), tip_.m_hWnd);
}

TEST_F(TitleTipTest, WithoutAFocusedWindowNothingShowsAndAShownTipHides) {
  ::SetFocus(NULL);
  ShowClipped("没有焦点的文字", 0);
  EXPECT_FALSE(tip_.IsWindowVisible());

  owner_->SetFocus();
  ShowClipped("没有焦点的文字", 0);
  ASSERT_TRUE(tip_.IsWindowVisible());
  ::SetFocus(NULL);
  // Even a message that has nothing to do with input, here a timer, makes the tip notice that the
  // focus is gone and hide.
  MSG any = {tip_.m_hWnd, WM_TIMER, 1, 0, 0, {0, 0}};
  EXPECT_TRUE(tip_.PreTranslateMessage(&any));
  EXPECT_FALSE(tip_.IsWindowVisible());
}

TEST_F(TitleTipTest, AnOwnerWithoutAFontShowsNothing) {
  CWnd plain;
  // A bare window of a registered class has no font until it is sent WM_SETFONT, so GetFont finds
  // none.
  ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 30, NULL, NULL));
  CValmoTitleTip tip;
  ASSERT_TRUE(tip.Create(&plain));
  tip.Show(CRect(0, 0, 5, 20), "a text much wider than five pixels", 0);
  EXPECT_FALSE(tip.IsWindowVisible());
  tip.DestroyWindow();
  plain.DestroyWindow();
}

TEST_F(TitleTipTest, TheMouseMayLeaveByOnePixelLeftAboveAndBelow) {
  const int offset = 3;
  struct Move {
    // In the tip's own client coordinates, where x = 0 is the start of the text and not the edge
    // of the rectangle.
    int x, y;
    bool keeps;
  };
  CRect rect(5, 2, 45, 20);  // 40 x 18: the text starts 3 pixels in, at the tip's own x = 0
  // With an offset of 3 the rectangle runs from x = -3 to 36 and from y = 0 to 17. One pixel more
  // is allowed at -4, -1 and 18, while -5 and 19 leave. The right side has no such allowance: 37
  // already leaves.
  const Move moves[] = {{-offset - 1, 0, true},  {0, -1, true},  {0, 18, true},
                        {40 - offset, 0, false}, {0, 19, false}, {-offset - 2, 0, false}};
  for (const Move& move : moves) {
    tip_.Show(rect, "一个比四十个像素宽得多的设备名称", offset);
    ASSERT_TRUE(tip_.IsWindowVisible());
    PfAutoMouse(tip_, WM_MOUSEMOVE, move.x, move.y);
    EXPECT_EQ(tip_.IsWindowVisible() != FALSE, move.keeps) << move.x << "," << move.y;
    if (move.keeps) {
      // A tip that stayed is hidden by a move far outside, so the next round starts from a hidden
      // one.
      PfAutoMouse(tip_, WM_MOUSEMOVE, 500, 500);
      ASSERT_FALSE(tip_.IsWindowVisible());
    }
    // Removes the moves that the hiding tip posted on, which would otherwise pile up for later
    // rounds.
    PfAutoPumpMessages();
  }
}

TEST_F(TitleTipTest, LeavingPassesTheMoveToTheWindowUnderneath) {
  CRect rect = ShowClipped("经过的文字", 0);
  // The rectangle is 8 high, so rows 0 to 7 are inside, row 8 is tolerated and row 9 is the first
  // to leave. The point is converted before the move, while the tip is still in place.
  LPARAM below = PointIn(tip_, owner_, 2, rect.Height() + 1);  // two below the rectangle: over the owner
  // The shift flag is there to show that the key state is passed on with the move.
  PfAutoMouse(tip_, WM_MOUSEMOVE, 2, rect.Height() + 1, MK_SHIFT);
  EXPECT_FALSE(tip_.IsWindowVisible());
  EXPECT_NE(::GetCapture(), tip_.m_hWnd);
  ExpectPosted(owner_->m_hWnd, WM_MOUSEMOVE, MK_SHIFT, below);
}

TEST_F(TitleTipTest, AClickOnTheTipReachesTheWindowUnderneath) {
  ShowClipped("点击的文字", 0);
  LPARAM under = PointIn(tip_, owner_, 1, 1);
  MSG click = {tip_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1), 0, {0, 0}};
  EXPECT_TRUE(tip_.PreTranslateMessage(&click));
  EXPECT_FALSE(tip_.IsWindowVisible());
  ExpectPosted(owner_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, under);

  // Over the dialog's caption the click arrives as the non-client message with the hit-test code.
  CValmoTitleTip captionTip;
  ASSERT_TRUE(captionTip.Create(dialog_.get()));
  // Negative rows lie above the client area, in the caption. A width of 2 is too narrow for the
  // text, so the tip is sure to show.
  CRect overCaption(10, -12, 12, -2);
  captionTip.Show(overCaption, "标题上的文字", 0);
  ASSERT_TRUE(captionTip.IsWindowVisible());
  LPARAM screen = PointIn(captionTip, NULL, 0, 0);
  MSG right = {captionTip.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(0, 0), 0, {0, 0}};
  EXPECT_TRUE(captionTip.PreTranslateMessage(&right));
  // A non-client message differs in both parameters: wParam holds the hit-test code instead of the
  // key flags, and lParam the point in screen coordinates.
  ExpectPosted(dialog_->m_hWnd, WM_NCRBUTTONDOWN, HTCAPTION, screen);
  captionTip.DestroyWindow();
}

TEST_F(TitleTipTest, AKeyHidesTheTipAndGoesToTheOwner) {
  ShowClipped("按键的文字", 0);
  // The tip never has the focus, so the key message is handed to it directly, as a message loop
  // would do before dispatching.
  MSG key = {tip_.m_hWnd, WM_KEYDOWN, VK_DOWN, 1, 0, {0, 0}};
  EXPECT_TRUE(tip_.PreTranslateMessage(&key));
  EXPECT_FALSE(tip_.IsWindowVisible());
  ExpectPosted(owner_->m_hWnd, WM_KEYDOWN, VK_DOWN, 1);
}

class TipListTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    dialog_ = std::make_unique<CDialog>(IDD_CTRL_LIST);
    ASSERT_TRUE(dialog_->Create(IDD_CTRL_LIST));
    ASSERT_TRUE(list_.SubclassDlgItem(IDC_LIST, dialog_.get()));
    // The columns are 60 and 70 wide: the texts of row 0 fit, those of row 1 are clipped. The cell
    // tests below count on these widths.
    list_.InsertColumn(0, "名称", LVCFMT_LEFT, 60);
    list_.InsertColumn(1, "说明", LVCFMT_LEFT, 70);
    list_.InsertItem(0, "短");
    list_.SetItemText(0, 1, "短");
    list_.InsertItem(1, "一个很长很长的设备名称");
    list_.SetItemText(1, 1, "一段很长很长很长的说明文字");
    list_.SetFocus();
  }
  void TearDown() override {
    // The list is a child of the dialog and its window is destroyed with it.
    dialog_->DestroyWindow();
    ControlsTest::TearDown();
  }
  CPoint CellCentre(int row, int column) {
    CRect cell;
    list_.GetSubItemRect(row, column, LVIR_LABEL, cell);
    return cell.CenterPoint();
  }

  std::unique_ptr<CDialog> dialog_;
  CValmoListCtrl list_;
};

TEST_F(TipListTest, FindsTheCellUnderAPoint) {
  CRect row1;
  list_.GetItemRect(1, &row1, LVIR_BOUNDS);
  // The columns end at 60 and 130, so a point at 60 still belongs to column 0, and 131 is past the
  // last one. A row of -1 means no cell, and the column is then not checked.
  const struct {
    CPoint point;
    int row, column;
  } cases[] = {{CellCentre(0, 0), 0, 0},
               {CellCentre(1, 1), 1, 1},
               {CPoint(row1.left + 60, row1.top + 1), 1, 0},  // a column's right edge belongs to it
               {CPoint(row1.left + 131, row1.top + 1), -1, 0},
               {CPoint(5, row1.bottom + 40), -1, 0}};
  for (const auto& c : cases) {
    CPoint point = c.point;
    RECT cell = {};
    int column = -1;
    EXPECT_EQ(list_.CellRectFromPoint(point, &cell, &column), c.row) << point.x << "," << point.y;
    if (c.row >= 0) {
      EXPECT_EQ(column, c.column);
    }
  }
  CPoint inCell = CellCentre(1, 1);
  RECT cell = {};
  // The column pointer may be null when only the row and the rectangle are wanted.
  list_.CellRectFromPoint(inCell, &cell, NULL);
  EXPECT_EQ(cell.left, row1.left + 60);
  // The rectangle is that of the cell, not of the row: 60 plus the width of 70 gives 130.
  EXPECT_EQ(cell.right, row1.left + 130);
}

TEST_F(TipListTest, AClippedCellShowsItsTextAndAFittingOneDoesNot) {
  CPoint fits = CellCentre(0, 1);
  PfAutoMouse(list_, WM_MOUSEMOVE, fits.x, fits.y);
  EXPECT_FALSE(list_.m_tipWnd.IsWindowVisible());

  CPoint clipped = CellCentre(1, 1);
  PfAutoMouse(list_, WM_MOUSEMOVE, clipped.x, clipped.y, MK_LBUTTON);  // a button held: no tip
  EXPECT_FALSE(list_.m_tipWnd.IsWindowVisible());
  PfAutoMouse(list_, WM_MOUSEMOVE, clipped.x, clipped.y);
  ASSERT_TRUE(list_.m_tipWnd.IsWindowVisible());
  CRect tip, cell;
  list_.m_tipWnd.GetWindowRect(&tip);
  list_.GetSubItemRect(1, 1, LVIR_LABEL, cell);
  list_.ClientToScreen(&cell);
  EXPECT_EQ(tip.left, cell.left + 5);  // the text offset 6, less one
  EXPECT_EQ(tip.top, cell.top - 1);
  // The tip's own background, and its text drawn over it (written beside the program for a person to look at).
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(list_.m_tipWnd, pixels, width, height));
  // The pixels lie row by row, so the index is y * width + x. Three from the right on the middle
  // row is in the spare width after the text, where only the background shows.
  EXPECT_EQ(pixels[static_cast<size_t>(height / 2) * width + width - 3], ::GetSysColor(COLOR_INFOBK));
  // Counts exact matches of the text colour; a handful could be chance, more than ten means that
  // text was drawn.
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), ::GetSysColor(COLOR_WINDOWTEXT)), 10);
  PfSaveWindowPng(list_.m_tipWnd, (TestFolder() + "/list_tip.png").c_str());
}

TEST_F(TipListTest, AListNotInReportViewHasNoCells) {
  // The view type is a field of several bits, so the whole mask is cleared before the new type is
  // set.
  list_.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
  CPoint point = CPoint(10, 30);
  RECT cell;
  EXPECT_EQ(list_.CellRectFromPoint(point, &cell, NULL), -1);
}

}  // namespace
