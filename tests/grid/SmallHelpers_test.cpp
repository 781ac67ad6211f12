// The small window helpers: the tab control's pages switched by clicks and by SetCurSel, the hide guard, the
// registry of modeless windows and the folder picker opened on a folder.
#include <gtest/gtest.h>

#include <afxcmn.h>
#include <pfautomation.h>
#include <pfautowin.h>
#include <pfresource.h>

#include <memory>
#include <vector>

#include "GPListBox.h"
#include "GPTabCtrl.h"
#include "GridTestSupport.h"
#include "HideDlg.h"
#include "TempDir.h"
#include "ValmoBrowseFoler.h"
#include "ValmoSingleDlgMng.h"

namespace {

// Runs small window classes against live windows built from an in-memory table of dialog
// templates, which PF_RESOURCES registers at the end. The host dialogs subclass their control in
// OnInitDialog, so Create must succeed before a test touches it. Input arrives as synthetic mouse
// calls, posted messages that are then pumped, or an answer pushed for the folder picker; the
// tests read back handles, visibility, rectangles and return values. The registry's list is static
// and outlives a test, so its counts are taken relative to a starting value.
const int IDD_TAB_HOST = 620;
const int IDC_TAB = 1501;
const int IDD_TAB_PAGE = 621;
const int IDD_LIST_HOST = 622;
const int IDC_TIPLIST = 1502;

// The tab is 190 by 110 at (5, 5) in a 200 by 120 host, which leaves a margin of 5 on each side.
// The page template lacks WS_VISIBLE, so a page stays hidden until the tab control shows it.
const PfResourceTable kHelperResources = {
    {{IDD_TAB_HOST,
      "选项",
      WS_POPUP | WS_VISIBLE | WS_CAPTION,
      0,
      0,
      0,
      200,
      120,
      "MS Shell Dlg",
      8,
      {{"SysTabControl32", "", IDC_TAB, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 5, 5, 190, 110}}},
     {IDD_TAB_PAGE, "", WS_CHILD, 0, 0, 0, 100, 60, "MS Shell Dlg", 8, {}},
     {IDD_LIST_HOST,
      "列表",
      WS_POPUP | WS_VISIBLE | WS_CAPTION,
      0,
      0,
      0,
      120,
      80,
      "MS Shell Dlg",
      8,
      {{"LISTBOX", "", IDC_TIPLIST, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 5, 5, 60, 60}}}},
    {},
    {},
    {}};

class CTabHost : public CDialog {
 public:
  CTabHost() : CDialog(IDD_TAB_HOST) {}
  CGPTabCtrl m_tab;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The dialog manager creates the template's controls before WM_INITDIALOG arrives, so the item
    // exists by now and can be subclassed.
    m_tab.SubclassDlgItem(IDC_TAB, this);
    return TRUE;
  }
};

class TabPages : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ASSERT_TRUE(host.Create(IDD_TAB_HOST, NULL));
    for (int i = 0; i < 3; ++i) pages.push_back(std::make_unique<CDialog>());
  }
  void TearDown() override {
    // Closes the host and its child windows while the page objects still exist. Members are
    // destroyed in reverse order, so without this the pages would go before the host.
    if (host.m_hWnd) host.DestroyWindow();
    GridTest::TearDown();
  }
  void AddThree() {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(1, host.m_tab.AddPage(kTitles[i], pages[i].get(), IDD_TAB_PAGE));
  }
  std::vector<bool> Visible() const {
    std::vector<bool> shown;
    // A page without a window counts as hidden; the handle is tested first because IsWindowVisible
    // needs a window. That call also answers false under a hidden parent, so the result relies on
    // a visible host.
    for (const auto& page : pages) shown.push_back(page->GetSafeHwnd() && page->IsWindowVisible());
    return shown;
  }

  static constexpr const char* kTitles[3] = {"常规", "颜色", "线型"};
  CTabHost host;
  std::vector<std::unique_ptr<CDialog>> pages;
};

TEST_F(TabPages, ShowMakesEveryPageAndTabAndPlacesThemUnderTheTabs) {
  AddThree();
  host.m_tab.Show();
  EXPECT_EQ(3, host.m_tab.GetItemCount());
  EXPECT_EQ((std::vector<bool>{true, false, false}), Visible());
  CRect item, page, client;
  host.m_tab.GetItemRect(0, &item);
  host.m_tab.GetClientRect(&client);
  pages[1]->GetWindowRect(&page);
  // Brings the page's screen rectangle into the tab control's client coordinates, which item and
  // client use. Starting at item.left with a width of client.right - item.left - 2, the page ends
  // at client.right - 2; its bottom edge likewise falls at client.bottom - 2.
  host.m_tab.ScreenToClient(&page);
  EXPECT_EQ(item.left, page.left);
  EXPECT_EQ(item.bottom + 1, page.top);
  EXPECT_EQ(client.right - item.left - 2, page.Width());
  EXPECT_EQ(client.bottom - item.bottom - 3, page.Height());
  EXPECT_EQ(host.m_tab.m_hWnd, ::GetParent(pages[2]->m_hWnd));
}

TEST_F(TabPages, SetCurSelAnswersThePageShownBeforeAndRefusesIndexesOutOfRange) {
  AddThree();
  host.m_tab.Show();
  // The steps build on one another. The first answers 0, the page that Show put up; choosing 2
  // again answers 2; 3 and -1 are refused with -1 and leave page 2 in place, so the last step
  // still answers 2.
  const struct {
    int index, result;
    std::vector<bool> shown;
  } steps[] = {{2, 0, {false, false, true}},
               {2, 2, {false, false, true}},
               {3, -1, {false, false, true}},
               {-1, -1, {false, false, true}},
               {1, 2, {false, true, false}}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.index);
    EXPECT_EQ(s.result, host.m_tab.SetCurSel(s.index));
    EXPECT_EQ(s.shown, Visible());
  }
  EXPECT_EQ(1, host.m_tab.GetCurSel());
}

TEST_F(TabPages, ClickingATabShowsItsPage) {
  AddThree();
  host.m_tab.Show();
  CRect tab;
  host.m_tab.GetItemRect(2, &tab);
  PfAutoMouse(host.m_tab.m_hWnd, WM_LBUTTONDOWN, tab.CenterPoint().x, tab.CenterPoint().y, MK_LBUTTON);
  PfAutoMouse(host.m_tab.m_hWnd, WM_LBUTTONUP, tab.CenterPoint().x, tab.CenterPoint().y, 0);
  EXPECT_EQ((std::vector<bool>{false, false, true}), Visible());
  EXPECT_EQ(2, host.m_tab.GetCurSel());
}

TEST_F(TabPages, AControlWithoutPagesShowsNothingAndASeventeenthPageIsRefused) {
  host.m_tab.Show();  // no page 0 to show
  EXPECT_EQ(0, host.m_tab.GetItemCount());
  EXPECT_EQ(-1, host.m_tab.SetCurSel(0));
  CDialog extra[17];
  for (int i = 0; i < 16; ++i) EXPECT_EQ(1, host.m_tab.AddPage("页", &extra[i], IDD_TAB_PAGE));
  EXPECT_EQ(0, host.m_tab.AddPage("页", &extra[16], IDD_TAB_PAGE));
}

TEST_F(GridTest, HideDlgHidesAWindowForItsScopeAndLeavesAWindowlessOneAlone) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20), NULL, 0));
  {
    CHideDlg hidden(&window);
    EXPECT_FALSE(window.IsWindowVisible());
  }
  EXPECT_TRUE(window.IsWindowVisible());
  CWnd nothing;
  { CHideDlg none(&nothing); }  // neither hides nor shows anything, and does not fail
  {
    CHideDlg hidden(&window);
    window.DestroyWindow();  // gone before the guard: nothing to show again
  }
  EXPECT_EQ(NULL, window.m_hWnd);
}

// A registry of windows that only tests reach.
class Registry : public CValmoSingleDlgMng {
 public:
  static INT_PTR Count() { return m_listWnd.GetCount(); }
};

TEST_F(GridTest, TheWindowRegistryDestroysItsWindowsOnceAndKeepsNoneThatAreGone) {
  CWnd first, second, unlisted;
  for (CWnd* w : {&first, &second}) ASSERT_TRUE(w->CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
  const INT_PTR before = Registry::Count();
  CValmoSingleDlgMng::Append(&first);
  CValmoSingleDlgMng::Append(&second);
  CValmoSingleDlgMng::Append(&first);
  CValmoSingleDlgMng::Remove(&unlisted);
  // Duplicates are kept: first counts twice and second once, which makes three, and removing an
  // unlisted window changes nothing.
  EXPECT_EQ(before + 3, Registry::Count());
  CValmoSingleDlgMng::Remove(&first);
  // Remove takes out one entry, so first is still listed once and DeleteAll below destroys its
  // window.
  EXPECT_EQ(before + 2, Registry::Count());
  CValmoSingleDlgMng::DeleteAll();
  // The CWnd objects are locals of this test, so DeleteAll may destroy their windows but must not
  // delete the objects.
  EXPECT_EQ(NULL, first.m_hWnd);
  EXPECT_EQ(NULL, second.m_hWnd);
  EXPECT_EQ(0, Registry::Count()) << "no pointer to a window that is gone stays listed";
}

TEST_F(GridTest, TheFolderPickerOpensOnTheGivenFolderAndLeavesItWhenCancelled) {
  TempDir dir;
  dir.MakeFolder(u8"图纸");
  // The path is both the starting folder and the result. A cancelled dialog and a virtual folder
  // both answer 0 and leave the path as it was.
  const struct {
    const char* answer;  // nullptr: cancelled
    int result;
    std::string path;
  } cases[] = {{"IDOK", 1, dir.WindowsPath()}, {nullptr, 0, dir.WindowsPath()}, {"virtual:网络", 0, dir.WindowsPath()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "cancel");
    // Clears the requests of the case before, so that asked[0] below belongs to this one.
    PfAutomationReset();
    if (c.answer) PfAutomationPush(PF_ASK_BROWSEFOLDER, "选择文件夹", c.answer);
    CString path = dir.WindowsPath().c_str();
    EXPECT_EQ(c.result, CValmoBrowseFoler::BrowseFoler(NULL, path));
    EXPECT_EQ(c.path, std::string(path));
    const std::vector<PfRequest> asked = PfAutomationRequests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(std::vector<std::string>{dir.WindowsPath()}, asked[0].choices) << "opened on the folder given";
  }
  PfAutomationReset();
  // Answers with a folder other than the starting one, which proves that the path is overwritten;
  // the IDOK case above cannot show that.
  PfAutomationPush(PF_ASK_BROWSEFOLDER, "", dir.WindowsFile("图纸"));
  CString path = dir.WindowsPath().c_str();
  EXPECT_EQ(1, CValmoBrowseFoler::BrowseFoler(NULL, path));
  EXPECT_EQ(dir.WindowsFile("图纸"), std::string(path));
}

class CListHost : public CDialog {
 public:
  CListHost() : CDialog(IDD_LIST_HOST) {}
  CGPListBox m_list;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_TIPLIST, this);
    return TRUE;
  }
};

// The title tip of the list, found among the thread's windows by its class.
HWND ShownTitleTip() {
  // The search finds the tip window even when it is hidden, so visibility is checked separately
  // and a hidden tip counts as none.
  HWND tip = ::FindWindowA(TW_GRIDTITLETIP_CLASSNAME, NULL);
  return tip != NULL && ::IsWindowVisible(tip) ? tip : NULL;
}

TEST_F(GridTest, AListItemTooWideShowsItsWholeTextInTheTitleTipAndOneThatFitsShowsNone) {
  CListHost host;
  ASSERT_TRUE(host.Create(IDD_LIST_HOST, NULL));
  host.m_list.AddString("短");
  host.m_list.AddString("一个非常非常长的设备名称，列表框放不下");
  host.m_list.SetFocus();
  CRect item;
  // The short item comes between two visits to the long one, so the tip has to disappear and then
  // come back.
  const struct {
    int index;
    bool tip;
  } cases[] = {{1, true}, {0, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    host.m_list.GetItemRect(c.index, &item);
    ::PostMessage(host.m_list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 5, item.top + 2));
    PfAutoPumpMessages();  // through the list's PreTranslateMessage, which makes the tip
    HWND tip = ShownTitleTip();
    EXPECT_EQ(c.tip, tip != NULL);
    if (tip != NULL) {
      char text[128] = "";
      ::GetWindowTextA(tip, text, sizeof text);
      CRect tipRect, list;
      ::GetWindowRect(tip, &tipRect);
      host.m_list.GetWindowRect(&list);
      EXPECT_GT(tipRect.right, list.right) << "wider than the list, over the item";
      CRect itemOnScreen = item;
      host.m_list.ClientToScreen(&itemOnScreen);
      EXPECT_EQ(itemOnScreen.top - 1, tipRect.top);
    }
    CString text;
    CRect needed;
    EXPECT_EQ((UINT)c.index, host.m_list.OnGetItemInfo(CPoint(item.left + 5, item.top + 2), needed, text));
  }
  CRect needed;
  // Filled beforehand, so the check below proves that the text is cleared when the point hits no
  // item.
  CString text = "stale";
  EXPECT_EQ((UINT)-1, host.m_list.OnGetItemInfo(CPoint(5, 500), needed, text));
  EXPECT_TRUE(text.IsEmpty());
  // The host is a local and goes out of scope before TearDown runs, so its window is closed here.
  host.DestroyWindow();
}

}  // namespace

PF_RESOURCES(kHelperResources);
