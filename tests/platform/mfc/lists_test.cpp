// The list and combo boxes, tooltips and the report list view as a dialog's user and its program see them:
// sorted insertion, prefix searches, item data and rectangles, the notifications of picking and typing (and none
// for text set by the program), dropped width, tooltips shown by relayed mouse moves, and cell rectangles.
#include <afxcmn.h>
#include <pfcapture.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "WndTestSupport.h"

namespace {

// A dialog that writes down each WM_COMMAND it gets, so that tests can count the notifications of
// its controls. The list is not emptied during a test, so a count covers everything since the
// dialog was made.
class RecordingDialog : public CDialog {
 public:
  RecordingDialog() : CDialog(IDD_LISTS) {}
  std::vector<std::pair<int, int>> commands;
  int Count(int id, int code) const {
    int count = 0;
    for (const auto& command : commands) count += command.first == id && command.second == code ? 1 : 0;
    return count;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word is the control's id and the high word its notification code, the order in which
    // Count compares them. The base class still handles the message afterwards.
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
};

class ListsTest : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    ASSERT_TRUE(dialog_.Create(IDD_LISTS));
    // The template has already made these controls; Attach only ties the C++ objects to the
    // existing windows, so that the MFC methods can be called on them.
    combo_.Attach(Item(dialog_, IDC_COMBO));
    dropList_.Attach(Item(dialog_, IDC_DROPLIST));
    list_.Attach(Item(dialog_, IDC_LISTBOX));
    report_.Attach(Item(dialog_, IDC_REPORT));
  }
  void TearDown() override {
    // The members outlive TearDown, and the destructor of a CWnd destroys a window that it still
    // holds. Detaching first leaves the controls to be destroyed once, with their dialog.
    combo_.Detach();
    dropList_.Detach();
    list_.Detach();
    report_.Detach();
    dialog_.DestroyWindow();
    WndTest::TearDown();
  }

  RecordingDialog dialog_;
  CComboBox combo_, dropList_;
  CListBox list_;
  CListCtrl report_;
};

TEST_F(ListsTest, SortedBoxesKeepTheirItemsInOrderWithTheirData) {
  for (const char* text : {"beta", "Alpha", "gamma", "alpha2"}) {
    // A sorted box decides the place itself, so the data must go to the index that AddString
    // returns. "beta" starts at 0 and moves to 1 when "Alpha" arrives, and its data has to move
    // with it.
    int at = list_.AddString(text);
    list_.SetItemData(at, (DWORD_PTR)text[0]);
    combo_.AddString(text);
  }
  const char* expected[] = {"Alpha", "alpha2", "beta", "gamma"};
  for (int i = 0; i < 4; ++i) {
    CString text;
    list_.GetText(i, text);
    EXPECT_STREQ((LPCSTR)text, expected[i]);
    EXPECT_EQ(list_.GetItemData(i), (DWORD_PTR)expected[i][0]);
    combo_.GetLBText(i, text);
    EXPECT_STREQ((LPCSTR)text, expected[i]);
  }
  EXPECT_EQ(list_.InsertString(1, "x"), 1);  // an insertion goes where it is asked, sorted or not
  // With "x" at 1 the order is Alpha, x, alpha2, so index 2 now holds the data of "alpha2". There
  // are five items, so index 9 below is out of range and gives LB_ERR.
  EXPECT_EQ(list_.GetItemData(2), (DWORD_PTR)'a');
  EXPECT_EQ(list_.GetItemData(9), (DWORD_PTR)LB_ERR);
}

TEST_F(ListsTest, FindStringMatchesAPrefixWithoutCaseAfterTheStartAndWraps) {
  for (const char* text : {"cable", "Camera", "card", "door"}) dropList_.AddString(text);
  const struct {
    // The search starts with the item after this index; -1 starts at the first. From 2 it looks at
    // "door", wraps round and finds "cable" at 0.
    int after;
    const char* text;
    int found;
  } cases[] = {{-1, "CA", 0}, {0, "ca", 1}, {2, "ca", 0}, {-1, "do", 3}, {-1, "x", CB_ERR}, {-1, "card", 2}};
  for (const auto& c : cases) EXPECT_EQ(dropList_.FindString(c.after, c.text), c.found) << c.after << c.text;
  // The exact search still ignores case but needs the whole text: "CAR" is only a prefix of
  // "card", while "CARD" matches it.
  EXPECT_EQ(dropList_.FindStringExact(-1, "CAR"), CB_ERR);
  EXPECT_EQ(dropList_.FindStringExact(-1, "CARD"), 2);
}

TEST_F(ListsTest, PickingAnItemNotifiesAndSettingOneDoesNot) {
  for (const char* text : {"一", "二", "三"}) dropList_.AddString(text);
  dropList_.SetCurSel(1);
  EXPECT_EQ(dialog_.Count(IDC_DROPLIST, CBN_SELCHANGE), 0);
  EXPECT_EQ(PfAutoGetText(dropList_), "二");
  // The automation acts as a user would: the list drops, the selection changes and the list
  // closes, each notified once. SetCurSel above changed the selection without any of these.
  ASSERT_TRUE(PfAutoSelectItem(dropList_, 2));
  EXPECT_EQ(PfAutoGetSelection(dropList_), 2);
  EXPECT_EQ(dialog_.Count(IDC_DROPLIST, CBN_DROPDOWN), 1);
  EXPECT_EQ(dialog_.Count(IDC_DROPLIST, CBN_SELCHANGE), 1);
  EXPECT_EQ(dialog_.Count(IDC_DROPLIST, CBN_CLOSEUP), 1);
  EXPECT_FALSE(dropList_.GetDroppedState());
  // Three items have the indexes 0 to 2, so 3 is refused.
  EXPECT_FALSE(PfAutoSelectItem(dropList_, 3));

  for (const char* text : {"甲", "乙", "丙"}) list_.AddString(text);
  list_.SetCurSel(0);
  EXPECT_EQ(dialog_.Count(IDC_LISTBOX, LBN_SELCHANGE), 0);
  ASSERT_TRUE(PfAutoSelectItem(list_, 2));  // a click on the item
  EXPECT_EQ(list_.GetCurSel(), 2);
  EXPECT_EQ(dialog_.Count(IDC_LISTBOX, LBN_SELCHANGE), 1);
}

TEST_F(ListsTest, TheEditPartNotifiesTypingButNotTextSetByTheProgram) {
  combo_.AddString("abc");
  combo_.SetWindowText("程序");
  combo_.SetCurSel(0);
  EXPECT_EQ(dialog_.Count(IDC_COMBO, CBN_EDITCHANGE), 0);
  PfAutoType(combo_, "xy");  // the chosen item's text is selected when the box takes the focus: typing replaces it
  EXPECT_EQ(PfAutoGetText(combo_), "xy");
  // One notification of each kind per typed character: "x" replaces the selected "abc" and "y"
  // follows it. The two texts set by the program above added none.
  EXPECT_EQ(dialog_.Count(IDC_COMBO, CBN_EDITCHANGE), 2);
  EXPECT_EQ(dialog_.Count(IDC_COMBO, CBN_EDITUPDATE), 2);
  combo_.SetEditSel(0, 1);
  EXPECT_EQ(combo_.GetEditSel(), (DWORD)MAKELONG(0, 1));
}

TEST_F(ListsTest, TheDroppedWidthIsTheOneSetOrTheBoxWidth) {
  CRect box, list;
  combo_.GetWindowRect(&box);
  list_.GetWindowRect(&list);
  EXPECT_LT(box.bottom, list.top);  // as high as its field: the height of the template is its list's
  EXPECT_EQ(combo_.GetDroppedWidth(), box.Width());
  EXPECT_EQ(combo_.SetDroppedWidth(300), 300);
  combo_.SetDroppedWidth(0);  // no width of its own: the list is as wide as the box again
  EXPECT_EQ(combo_.GetDroppedWidth(), box.Width());
}

TEST_F(ListsTest, ListBoxItemRectanglesFollowTheTopIndex) {
  // Numbers of three digits, 100 to 119, keep the order of the texts the same as the order of
  // insertion, so item i stays at index i even in a sorted list.
  for (int i = 0; i < 20; ++i) list_.AddString(("item" + std::to_string(100 + i)).c_str());
  int height = list_.GetItemHeight(0);
  CRect rect;
  ASSERT_NE(list_.GetItemRect(3, &rect), LB_ERR);
  EXPECT_EQ(rect.top, 3 * height);
  // Rectangles are relative to the client area, so with item 2 at the top item 3 moves from 3 *
  // height to (3 - 2) * height. The point one pixel below that edge must then name item 3.
  list_.SetTopIndex(2);
  list_.GetItemRect(3, &rect);
  EXPECT_EQ(rect.top, height);
  BOOL outside = TRUE;
  EXPECT_EQ(list_.ItemFromPoint(CPoint(5, height + 1), outside), 3u);
  EXPECT_FALSE(outside);
  ASSERT_TRUE(PfAutoSelectItem(list_, 19));  // scrolled into view, then clicked
  EXPECT_EQ(list_.GetCurSel(), 19);
}

// A click draws the new selection at once, as Windows does, and paints nothing else of the list: what its program
// drew on it meanwhile (a drag's place mark) stays until the list is next painted over.
TEST_F(ListsTest, AListBoxDrawsANewSelectionAtOnceAndLeavesOtherDrawingOnIt) {
  for (const char* text : {"a1", "a2", "a3", "a4", "a5"}) list_.AddString(text);
  list_.SetCurSel(0);
  ::UpdateWindow(dialog_);
  CRect marked, picked, left;
  list_.GetItemRect(3, &marked);
  list_.GetItemRect(1, &picked);
  list_.GetItemRect(0, &left);
  {
    // UpdateWindow has already done any painting that was due, so none can come later and cover
    // the line drawn here. The old pen is selected back before red is destroyed, and the block
    // releases the DC before the click.
    CClientDC dc(&list_);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&red);
    // The line lies in item 3, which is neither the old selection (0) nor the new one (1), so
    // redrawing those two rows must not touch it.
    dc.MoveTo(0, marked.top + 1);
    dc.LineTo(marked.right, marked.top + 1);
    dc.SelectObject(old);
  }
  PfAutoMouse(list_, WM_LBUTTONDOWN, 5, picked.CenterPoint().y, MK_LBUTTON);
  PfAutoMouse(list_, WM_LBUTTONUP, 5, picked.CenterPoint().y);
  ASSERT_EQ(list_.GetCurSel(), 1);

  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(dialog_, pixels, width, height));
  CRect window;
  dialog_.GetWindowRect(&window);
  // The captured pixels cover the whole dialog window, row after row from its top left corner. A
  // point of the list is therefore turned into a screen point first and then taken relative to the
  // window's corner.
  auto at = [&](int x, int y) {  // a client point of the list
    CPoint screen(x, y);
    list_.ClientToScreen(&screen);
    return pixels[(size_t)((screen.y - window.top) * width + (screen.x - window.left))];
  };
  const int right = picked.right - 3;  // clear of the items' texts
  EXPECT_EQ(at(right, picked.CenterPoint().y), ::GetSysColor(COLOR_HIGHLIGHT)) << "the new selection";
  EXPECT_EQ(at(right, left.CenterPoint().y), ::GetSysColor(COLOR_WINDOW)) << "the old selection";
  EXPECT_EQ(at(right, marked.top + 1), RGB(255, 0, 0)) << "the line drawn on the list";
  // Once the whole list is invalid, the next capture must show it painted afresh, with the line
  // gone. This proves that the red pixel before was drawing left in place and not part of the
  // item.
  list_.Invalidate();
  ASSERT_TRUE(PfCapturePixels(dialog_, pixels, width, height));
  EXPECT_EQ(at(right, marked.top + 1), ::GetSysColor(COLOR_WINDOW)) << "painted over once invalid";
}

TEST_F(ListsTest, ReportViewRowsAndCellsHaveRectanglesUnderTheHeader) {
  report_.InsertColumn(0, "名称", LVCFMT_LEFT, 50);
  report_.InsertColumn(1, "值", LVCFMT_LEFT, 40);
  report_.InsertItem(0, "甲");
  report_.SetItemText(0, 1, "1");
  report_.InsertItem(1, "乙");
  report_.SetItemText(1, 1, "2");
  EXPECT_EQ(report_.GetItemCount(), 2);
  EXPECT_EQ(report_.GetHeaderCtrl()->GetItemCount(), 2);
  EXPECT_STREQ((LPCSTR)report_.GetItemText(1, 1), "2");
  CRect header, row0, row1, cell;
  report_.GetHeaderCtrl()->GetWindowRect(&header);
  ASSERT_TRUE(report_.GetItemRect(0, &row0, LVIR_BOUNDS));
  ASSERT_TRUE(report_.GetItemRect(1, &row1, LVIR_BOUNDS));
  // Item rectangles count from the top of the control and the header takes up the first part of
  // it, so row 0 starts at the header's height and not at 0.
  EXPECT_EQ(row0.top, header.Height());
  EXPECT_EQ(row1.top, row0.bottom);
  EXPECT_EQ(row0.Width(), 90);
  ASSERT_TRUE(report_.GetSubItemRect(1, 1, LVIR_LABEL, cell));
  // The second column starts where the first ends, at 50, and is 40 wide, which gives 50 to 90;
  // the row above is 50 + 40 = 90 wide in all.
  EXPECT_EQ(cell, CRect(50, row1.top, 90, row1.bottom));
  // The answer is the row's index, although the point lies in the second column; a press at the
  // same point selects that row.
  EXPECT_EQ(report_.HitTest(cell.CenterPoint()), 1);
  PfAutoMouse(report_, WM_LBUTTONDOWN, cell.CenterPoint().x, cell.CenterPoint().y, MK_LBUTTON);
  EXPECT_EQ(report_.GetNextItem(-1, LVNI_SELECTED), 1);
  // The dialog with its lists, written beside the test program for a person to look at.
  for (const char* text : {"甲", "乙", "丙"}) list_.AddString(text);
  combo_.AddString("组合框");
  combo_.SetCurSel(0);
  // On Linux this link leads to the running program, so the picture lands beside the test program
  // whatever the current folder is.
  std::string png = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/lists.png";
  EXPECT_TRUE(PfSaveWindowPng(dialog_, png.c_str()));
}

TEST_F(ListsTest, ATooltipShowsForARelayedMoveOverItsToolAndHidesOnAPress) {
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&dialog_));
  CRect area(0, 0, 20, 20);
  ASSERT_TRUE(tip.AddTool(&list_, "第一", area, 7));
  EXPECT_EQ(tip.GetToolCount(), 1);
  // The message is made by hand and only shown to the tooltip, never sent to the list. Its point
  // is in the list's client coordinates, like the tool's area of 20 by 20, so (30, 30) is outside
  // and (5, 5) inside.
  MSG move = {list_.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30), 0, {0, 0}};
  tip.RelayEvent(&move);
  EXPECT_FALSE(tip.IsWindowVisible());  // outside the tool's area
  move.lParam = MAKELPARAM(5, 5);
  tip.RelayEvent(&move);
  ASSERT_TRUE(tip.IsWindowVisible());
  tip.UpdateTipText("第二", &list_, 7);
  CString text;
  tip.GetText(text, &list_, 7);
  EXPECT_STREQ((LPCSTR)text, "第二");
  MSG press = {list_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {0, 0}};
  tip.RelayEvent(&press);
  EXPECT_FALSE(tip.IsWindowVisible());
  tip.Activate(FALSE);
  // This is the same move that showed the tip before; while the control is inactive it must do
  // nothing.
  tip.RelayEvent(&move);
  EXPECT_FALSE(tip.IsWindowVisible());
  tip.DestroyWindow();
}

// A tool text longer than the caller's buffer comes back cut to the buffer, never written past it.
TEST_F(ListsTest, ATooltipTextIsCutToTheCallersBuffer) {
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&dialog_));
  const std::string longText(5000, 'x');
  ASSERT_TRUE(tip.AddTool(&list_, longText.c_str(), CRect(0, 0, 20, 20), 7));
  CString text;
  tip.GetText(text, &list_, 7);
  // 4095 characters and the terminator make 4096 bytes, the most that this form of GetText returns
  // of the 5000.
  EXPECT_EQ(text.GetLength(), 4095);
  char buffer[16];
  // The filler makes a stray write visible. The buffer has 16 bytes but the message below states
  // 8, so a write past the stated size would still land inside the buffer, where the test can see
  // it.
  std::memset(buffer, '#', sizeof buffer);
  TOOLINFOA ti = {};
  ti.cbSize = sizeof ti;
  ti.hwnd = list_.m_hWnd;
  ti.uId = 7;
  ti.lpszText = buffer;
  // The 8 counts the terminator: seven letters fill 0 to 6, the zero goes to 7, and the byte at 8
  // must still be the filler. The window and the id in ti choose the tool.
  tip.SendMessage(TTM_GETTEXTA, 8, (LPARAM)&ti);
  EXPECT_STREQ(buffer, "xxxxxxx");
  EXPECT_EQ(buffer[8], '#');
  tip.DestroyWindow();
}

TEST_F(ListsTest, TheShellHasNoDesktopToOpenAnAddressWith) {
  HINSTANCE result = ::ShellExecute(NULL, "open", "http://example.com/", NULL, NULL, SW_SHOWNORMAL);
  EXPECT_EQ((INT_PTR)result, SE_ERR_NOASSOC);  // 32 or less: a failure
}

}  // namespace

namespace {

class SpinTabTest : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    ASSERT_TRUE(dialog_.Create(IDD_LISTS));
    // The order matters: with UDS_AUTOBUDDY the spin button takes the window made just before it
    // as its buddy, so the edit must come first and nothing may be created between the two.
    ASSERT_TRUE(buddy_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 100, 60, 120), &dialog_, 1301));
    ASSERT_TRUE(
        spin_.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY, CRect(60, 100, 76, 120), &dialog_, 1302));
    ASSERT_TRUE(tabs_.Create(WS_CHILD | WS_VISIBLE, CRect(100, 100, 300, 200), &dialog_, 1303));
  }
  void TearDown() override {
    // These controls were made through their own objects and are children of the dialog, so they
    // go with it and MFC clears their handles; no Detach is needed as in ListsTest.
    dialog_.DestroyWindow();
    WndTest::TearDown();
  }
  RecordingDialog dialog_;
  CEdit buddy_;
  CSpinButtonCtrl spin_;
  CTabCtrl tabs_;
};

TEST_F(SpinTabTest, TheSpinButtonStepsItsBuddysIntegerWithinItsRange) {
  EXPECT_EQ(spin_.GetBuddy()->m_hWnd, buddy_.m_hWnd);  // the window made before it
  spin_.SetRange(0, 3);
  spin_.SetPos(2);
  EXPECT_EQ(PfAutoGetText(buddy_), "2");
  CRect client;
  spin_.GetClientRect(&client);
  PfAutoMouse(spin_, WM_LBUTTONDOWN, 2, 1, MK_LBUTTON);  // the upper half steps up
  EXPECT_EQ(PfAutoGetText(buddy_), "3");
  PfAutoMouse(spin_, WM_LBUTTONDOWN, 2, 1, MK_LBUTTON);  // and stops at the range's end
  EXPECT_EQ(spin_.GetPos32(), 3);
  // Near the bottom is the lower half, which steps down: 3 becomes 2.
  PfAutoMouse(spin_, WM_LBUTTONDOWN, 2, client.bottom - 2, MK_LBUTTON);
  EXPECT_EQ(PfAutoGetText(buddy_), "2");
  PfAutoSetText(buddy_, "1");
  // The position is taken from the buddy's text, so a number typed there counts at once. A text
  // that is no number sets the error flag of GetPos32, as checked below.
  EXPECT_EQ(spin_.GetPos(), 1);
  PfAutoSetText(buddy_, "七");
  BOOL error = FALSE;
  spin_.GetPos32(&error);
  EXPECT_TRUE(error);
}

TEST_F(SpinTabTest, AnAlignedSpinButtonSitsOnItsBuddysEdgeWhichGivesUpItsWidth) {
  struct Case {
    DWORD align;
    CRect buddy, spin;  // in the dialog's client area after the spin is made
  };
  // The edit is made 50 wide, from 10 to 60, and the spin button 16. Aligned right, the edit keeps
  // 10 to 44 and the spin takes 44 to 60; aligned left, the spin takes 10 to 26. Together they
  // always fill the edit's first rectangle.
  const Case cases[] = {
      {UDS_ALIGNRIGHT, CRect(10, 140, 44, 160), CRect(44, 140, 60, 160)},
      {UDS_ALIGNLEFT, CRect(26, 140, 60, 160), CRect(10, 140, 26, 160)},
  };
  for (const Case& c : cases) {
    CEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 140, 60, 160), &dialog_, 1304));
    // Made somewhere else and shorter: the alignment moves and sizes it.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | c.align, CRect(200, 0, 216, 10), &dialog_, 1305));
    CRect buddyRect, spinRect;
    buddy.GetWindowRect(&buddyRect);
    spin.GetWindowRect(&spinRect);
    dialog_.ScreenToClient(&buddyRect);
    dialog_.ScreenToClient(&spinRect);
    EXPECT_EQ(buddyRect, c.buddy) << c.align;
    EXPECT_EQ(spinRect, c.spin) << c.align;
    spin.DestroyWindow();
    buddy.DestroyWindow();
  }
}

TEST_F(SpinTabTest, AClickOnATabSelectsItUnlessTheParentRefuses) {
  tabs_.InsertItem(0, "第一页");
  tabs_.InsertItem(1, "第二页");
  EXPECT_EQ(tabs_.GetCurSel(), 0);
  CRect second;
  ASSERT_TRUE(tabs_.GetItemRect(1, &second));
  PfAutoMouse(tabs_, WM_LBUTTONDOWN, second.CenterPoint().x, second.CenterPoint().y, MK_LBUTTON);
  EXPECT_EQ(tabs_.GetCurSel(), 1);
  // SetCurSel returns the tab that was selected before, here the one just clicked.
  EXPECT_EQ(tabs_.SetCurSel(0), 1);  // by the program: no notification
  CRect page(0, 0, 200, 100);
  // FALSE turns the control's rectangle into the area left for a page, whose top lies below the
  // tabs. TRUE is the exact reverse, so the round trip must give back the first rectangle.
  tabs_.AdjustRect(FALSE, &page);
  EXPECT_GT(page.top, second.bottom - 1);
  tabs_.AdjustRect(TRUE, &page);
  EXPECT_EQ(page, CRect(0, 0, 200, 100));
}

TEST(ImageListTest, MaskedImagesDrawThroughTheirMasks) {
  HDC screen = ::GetDC(NULL);
  CBitmap strip;
  strip.Attach(::CreateCompatibleBitmap(screen, 8, 4));  // two 4 x 4 images: red with a magenta corner, then blue
  HDC memory = ::CreateCompatibleDC(screen);
  HGDIOBJ previous = ::SelectObject(memory, strip.GetSafeHandle());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      COLORREF colour = x >= 4 ? RGB(0, 0, 255) : (x == 0 && y == 0) ? RGB(255, 0, 255) : RGB(255, 0, 0);
      ::SetPixel(memory, x, y, colour);
    }
  }
  ::SelectObject(memory, previous);
  CImageList images;
  ASSERT_TRUE(images.Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 1));
  // The strip was taken out of the memory DC before this, as a bitmap can be in only one DC at a
  // time. Its 8 pixels of width make two images of 4, and the result is the index of the first.
  // Magenta pixels become transparent.
  EXPECT_EQ(images.Add(&strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(images.GetImageCount(), 2);

  HBITMAP target = ::CreateCompatibleBitmap(screen, 10, 10);
  previous = ::SelectObject(memory, target);
  RECT all = {0, 0, 10, 10};
  ::FillRect(memory, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
  CDC* dc = CDC::FromHandle(memory);
  // Image 0 lands at (1, 1), so its magenta corner falls on that pixel and the white must show
  // through, while (2, 2) is its red pixel (1, 1). Image 1 lands at (5, 5), so (6, 6) is blue.
  ASSERT_TRUE(images.Draw(dc, 0, CPoint(1, 1), ILD_TRANSPARENT));
  ASSERT_TRUE(images.Draw(dc, 1, CPoint(5, 5), ILD_NORMAL));
  EXPECT_EQ(::GetPixel(memory, 1, 1), RGB(255, 255, 255));  // the transparent corner
  EXPECT_EQ(::GetPixel(memory, 2, 2), RGB(255, 0, 0));
  EXPECT_EQ(::GetPixel(memory, 6, 6), RGB(0, 0, 255));
  EXPECT_TRUE(images.Remove(0));
  EXPECT_EQ(images.GetImageCount(), 1);
  ::SelectObject(memory, previous);
  ::DeleteObject(target);
  ::DeleteDC(memory);
  ::ReleaseDC(NULL, screen);
  // FromHandle made a temporary CDC object for the memory DC; this drops it now that the DC is
  // deleted.
  CDC::DeleteTempMap();
}

}  // namespace

namespace {

// A window that takes the mouse while its button is down and records what reaches it.
class DragTarget : public CWnd {
 public:
  std::vector<CPoint> moves;
  // Starts at a point outside the window, so a release that never arrived cannot pass for one at
  // the end of the drag.
  CPoint released{-1, -1};
  std::vector<std::pair<UINT, UINT>> scrolls;  // request code and position

 protected:
  // Taking the capture on the press keeps the later moves and the release coming to this window;
  // OnLButtonUp gives it back, which the test checks with GetCapture.
  afx_msg void OnLButtonDown(UINT, CPoint) { SetCapture(); }
  afx_msg void OnMouseMove(UINT, CPoint point) { moves.push_back(point); }
  afx_msg void OnLButtonUp(UINT, CPoint point) {
    released = point;
    ReleaseCapture();
  }
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { scrolls.emplace_back(nSBCode, nPos); }
  DECLARE_MESSAGE_MAP()
};

// The handlers above run only through their entries here; each macro expects the fixed MFC name
// and signature.
BEGIN_MESSAGE_MAP(DragTarget, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST_F(WndTest, DraggingGoesToTheWindowHoldingTheMouseAndScrollingSendsTheRequest) {
  DragTarget target;
  ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, NULL, NULL));
  ASSERT_TRUE(PfAutoDrag(target, 10, 10, 90, 50, 4));
  ASSERT_EQ(target.moves.size(), 4u);
  // Four steps over 80 by 40 pixels are 20 by 10 each, so the second move is at (10 + 40, 10 + 20)
  // = (50, 30) and the fourth at the end point.
  EXPECT_EQ(target.moves[1], CPoint(50, 30));
  EXPECT_EQ(target.moves.back(), CPoint(90, 50));
  EXPECT_EQ(target.released, CPoint(90, 50));
  EXPECT_EQ(::GetCapture(), (HWND)NULL);
  PfAutoScroll(target, SB_VERT, SB_THUMBTRACK, 42);
  ASSERT_EQ(target.scrolls.size(), 1u);
  EXPECT_EQ(target.scrolls[0], std::make_pair((UINT)SB_THUMBTRACK, 42u));
  target.DestroyWindow();
}

}  // namespace
