// The numeric and widening entry controls on a real dialog: typing, pasting and setting text, focus loss, the
// number filter, and the width of a dropped list.
#include <cstring>

#include "GridTestSupport.h"
#include "ValmoEntryCtrl.h"

namespace {

// The window that opens the clipboard becomes its owner in EmptyClipboard; with a null owner
// SetClipboardData would fail. ASSERT_TRUE leaves by a plain return, so the function must be void.
void PutOnClipboard(HWND owner, const char* text) {
  ASSERT_TRUE(::OpenClipboard(owner));
  ::EmptyClipboard();
  // CF_TEXT needs movable memory and a terminating null, hence the + 1. Once SetClipboardData
  // succeeds the system owns the block, so it is not freed here.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(::GlobalLock(memory), text, std::strlen(text) + 1);
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_TEXT, memory);
  ::CloseClipboard();
}

// The control members subclass the dialog's own child windows, so messages run through the tested
// classes while dialog_ counts the notifications that reach the parent.
class EntryCtrlTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    dialog_ = std::make_unique<Recording<CDialog>>(IDD_GRID_CONTROLS);
    // The children must exist before SubclassDlgItem can find them by id.
    ASSERT_TRUE(dialog_->Create(IDD_GRID_CONTROLS));
    ASSERT_TRUE(number_.SubclassDlgItem(IDC_NUMBER, dialog_.get()));
    ASSERT_TRUE(numberCombo_.SubclassDlgItem(IDC_NUMBER_COMBO, dialog_.get()));
    ASSERT_TRUE(wideCombo_.SubclassDlgItem(IDC_WIDE_COMBO, dialog_.get()));
  }
  void TearDown() override {
    // The windows go while the control objects still live, so MFC can detach each object as its
    // window dies.
    dialog_->DestroyWindow();
    GridTest::TearDown();
  }
  void MoveFocusAway() { dialog_->GetDlgItem(IDC_OTHER)->SetFocus(); }
  static std::string TextOf(CWnd& wnd) { return PfAutoGetText(wnd.m_hWnd); }

  std::unique_ptr<Recording<CDialog>> dialog_;
  CValmoDblEdit number_;
  CDoubleComboBox numberCombo_;
  CValmoCmb wideCombo_;
};

TEST_F(EntryCtrlTest, TheNumberBoxTakesOnlyNumberCharactersHoweverTheyCome) {
  PfAutoType(number_, "1.2.3a-b");
  EXPECT_EQ(TextOf(number_), "1.2.3-");  // signs and points are not checked for place or number
  // With everything selected the paste replaces "1.2.3-"; "x12 y+" then loses x, the space and y.
  number_.SetSel(0, -1);
  PutOnClipboard(dialog_->m_hWnd, "x12 y+");
  number_.Paste();
  EXPECT_EQ(TextOf(number_), "12+");
  number_.SetWindowText("数ab3.5");
  EXPECT_EQ(TextOf(number_), "3.5");
  EXPECT_GT(dialog_->Count(IDC_NUMBER, EN_CHANGE), 0);  // the parent still hears every change
}

TEST_F(EntryCtrlTest, AnEmptiedNumberBoxReadsZeroOnceTheFocusLeaves) {
  PfAutoType(number_, "7");
  number_.SetSel(0, -1);
  number_.Clear();
  MoveFocusAway();
  EXPECT_EQ(TextOf(number_), "0");
  EXPECT_EQ(dialog_->Count(IDC_NUMBER, EN_KILLFOCUS), 1);
}

TEST_F(EntryCtrlTest, TheFilterKeepsANumbersCharactersAndALeadingMinus) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"-3-4", "-34"}, {"+3+4", "+3+4"}, {"a1.2.3", "1.2.3"}, {"数12", "12"}, {"", ""}, {"--", "-"}};
  for (const auto& c : cases) {
    CString text = c.in;
    // Filters the string in place. A minus survives only in front ("-3-4" gives "-34"), a plus
    // anywhere.
    numberCombo_.FiltrateUnFig(text);
    EXPECT_STREQ((LPCSTR)text, c.out) << c.in;
  }
}

TEST_F(EntryCtrlTest, TypingALetterIntoTheNumberComboIsUndoneWithTheCaretAtTheEnd) {
  PfAutoType(numberCombo_, "12.5");
  // The caret stands after "12", so the letter lands mid-text; afterwards it is expected at 4, the
  // text's length, not back at 2.
  numberCombo_.SetEditSel(2, 2);
  PfAutoType(numberCombo_, "a");
  EXPECT_EQ(TextOf(numberCombo_), "12.5");
  EXPECT_EQ(numberCombo_.GetEditSel(), (DWORD)MAKELONG(4, 4));
  EXPECT_GT(dialog_->Count(IDC_NUMBER_COMBO, CBN_EDITCHANGE), 0);
}

TEST_F(EntryCtrlTest, TheNumberComboFiltersSetTextAndFillsAnEmptyOneOnFocusLoss) {
  numberCombo_.SetWindowText("x-1-2");
  EXPECT_EQ(TextOf(numberCombo_), "12");  // filtered from the last byte: the minus is second when it is looked at
  numberCombo_.SetWindowText("");
  // No characters are typed, so the "0" below can only come from the focus loss.
  PfAutoType(numberCombo_, "");
  MoveFocusAway();
  EXPECT_EQ(TextOf(numberCombo_), "0");
}

TEST_F(EntryCtrlTest, TheDroppedListIsAsWideAsTheLongestItem) {
  int extra = ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXEDGE) + 5;
  wideCombo_.ShowDropDown(TRUE);
  EXPECT_EQ(wideCombo_.GetDroppedWidth(), extra);  // an empty list
  wideCombo_.ShowDropDown(FALSE);

  const char* longest = "a much longer item than the box";
  wideCombo_.AddString("短");
  wideCombo_.AddString(longest);
  // No font is selected into this DC, so the expected width is measured in the DC's default font.
  HDC dc = ::GetDC(wideCombo_);
  SIZE size = {0, 0};
  ::GetTextExtentPoint32(dc, longest, (int)std::strlen(longest), &size);
  ::ReleaseDC(wideCombo_, dc);
  // Picks the short item, so the width must come from the longest entry, not from the selection.
  ASSERT_TRUE(PfAutoSelectItem(wideCombo_, 0));
  EXPECT_EQ(wideCombo_.GetDroppedWidth(), size.cx + extra);
  // One drop-down from ShowDropDown(TRUE) above, one from the pick.
  EXPECT_EQ(dialog_->Count(IDC_WIDE_COMBO, CBN_DROPDOWN), 2);
  EXPECT_EQ(dialog_->Count(IDC_WIDE_COMBO, CBN_SELCHANGE), 1);
}

}  // namespace
