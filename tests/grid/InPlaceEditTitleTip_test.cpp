// The in-place editor (how the first key starts it, which keys end it, what it reports, how it widens) and the
// grid's title tip over a clipped cell (when it shows, how a click passes through it), with a picture of both.
#include "GridCtrlTestSupport.h"
#include "InPlaceEdit.h"

namespace {

class InPlaceEditTest : public GridCtrlTest {
 protected:
  // Opens an editor over a rectangle of the dialog, as a cell opens one over itself.
  HWND Open(UINT firstChar, const char* text = "旧值", CRect rect = CRect(10, 10, 110, 30)) {
    new CInPlaceEdit(&dialog_, rect, ES_LEFT, IDC_GRID_INPLACE, 3, 4, text, firstChar);
    PfAutoPumpMessages();  // the first character is posted
    return ::GetFocus();
  }
  static std::string Text(HWND edit) { return PfAutoGetText(edit); }
  static std::pair<int, int> Selection(HWND edit) {
    int start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return {start, end};
  }
};

TEST_F(InPlaceEditTest, TheFirstKeyReplacesSelectsOrKeepsTheText) {
  struct Case {
    UINT firstChar;
    std::string text;
    std::pair<int, int> selection;
  };
  const Case cases[] = {
      {'x', "x", {1, 1}},         {VK_RETURN, "旧值", {4, 4}}, {VK_LBUTTON, "旧值", {4, 4}},
      {VK_SPACE, "旧值", {0, 4}}, {VK_BACK, "旧", {2, 2}},     {0xD6D0, "中", {2, 2}},  // a double-byte character
  };
  for (const Case& c : cases) {
    HWND edit = Open(c.firstChar);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(c.text, Text(edit)) << c.firstChar;
    EXPECT_EQ(c.selection, Selection(edit)) << c.firstChar;
    ::SetFocus(dialog_.m_hWnd);  // ends the edit
    PfAutoPumpMessages();
    EXPECT_FALSE(::IsWindow(edit));
  }
}

TEST_F(InPlaceEditTest, EndingKeysReachTheOwnerWithTheText) {
  struct Case {
    UINT firstChar;
    int key;
    std::string text;
    LPARAM lastKey;
    bool ends;
  };
  const Case cases[] = {
      {'a', VK_RETURN, "a", VK_RETURN, true},    {'a', VK_TAB, "a", VK_TAB, true},
      {'a', VK_ESCAPE, "旧值", VK_ESCAPE, true},  // Escape brings the old text back and still ends
      {'a', VK_DOWN, "a", VK_DOWN, true},         // typed: an arrow ends the edit
      {VK_LBUTTON, VK_LEFT, "", 0, false},        // clicked: arrows move the caret
  };
  for (const Case& c : cases) {
    dialog_.endEdits.clear();
    HWND edit = Open(c.firstChar);
    PfAutoPressKey(edit, c.key);
    EXPECT_EQ(c.ends, !::IsWindow(edit)) << c.key;
    if (!c.ends) {
      ::SetFocus(dialog_.m_hWnd);
      PfAutoPumpMessages();
      continue;
    }
    ASSERT_EQ(1u, dialog_.endEdits.size()) << c.key;
    EXPECT_EQ(c.text, dialog_.endEdits[0].first);
    EXPECT_EQ(c.lastKey, dialog_.endEdits[0].second);
  }
}

TEST_F(InPlaceEditTest, TypingWidensTheEditorUpToTheParentsEdge) {
  CRect parent;
  dialog_.GetClientRect(parent);
  HWND edit = Open('a', "", CRect(parent.right - 80, 10, parent.right - 40, 30));
  CRect before;
  ::GetWindowRect(edit, &before);
  PfAutoType(edit, "一段比四十个像素宽得多的文字");
  CRect after;
  ::GetWindowRect(edit, &after);
  dialog_.ScreenToClient(after);
  EXPECT_GT(after.Width(), before.Width());
  EXPECT_EQ(parent.right, after.right);
  ::SetFocus(dialog_.m_hWnd);
}

using GridTitleTipTest = GridCtrlTest;

TEST_F(GridTitleTipTest, AClippedCellShowsItsWholeTextOverItAndAClickPassesThrough) {
  grid_.SetCellText(3, 2, "一个放不下的很长的名称");
  grid_.SetFocus();
  Move(Centre(3, 3), 0);  // fits: no tip
  HWND tip = PfAutoFindWindow(TW_GRIDTITLETIP_CLASSNAME, NULL);
  EXPECT_TRUE(tip == NULL || !::IsWindowVisible(tip));

  Move(Centre(3, 2), 0);
  tip = PfAutoFindWindow(TW_GRIDTITLETIP_CLASSNAME, NULL);
  ASSERT_NE(nullptr, tip);
  ASSERT_TRUE(::IsWindowVisible(tip));
  CRect tipRect, cellRect;
  ::GetWindowRect(tip, &tipRect);
  grid_.GetCellRect(3, 2, cellRect);
  grid_.ClientToScreen(cellRect);
  EXPECT_EQ(cellRect.left, tipRect.left);
  EXPECT_GT(tipRect.right, cellRect.right);
  EXPECT_EQ(tip, ::GetCapture());
  SavePicture("grid_titletip.png");
  if (const char* keep = std::getenv("VALMO_GRID_PICTURES"))
    PfSaveWindowPng(tip, (std::string(keep) + "/grid_titletip_window.png").c_str());

  // A click on the tip reaches the cell underneath.
  CPoint inTip(5, 5);
  CWnd* tipWnd = CWnd::FromHandle(tip);
  MSG click = {tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inTip.x, inTip.y), 0, {0, 0}};
  EXPECT_TRUE(tipWnd->PreTranslateMessage(&click));
  EXPECT_FALSE(::IsWindowVisible(tip));
  PfAutoPumpMessages();
  Release(Centre(3, 2));
  EXPECT_EQ(CCellID(3, 2), grid_.GetCurrentCell());
}

}  // namespace
