// The drag-reorder list box on a headless dialog, driven with the mouse: an item dragged to a new place is reported
// as a move, text dragged in from another list as a drop with its place, a drag that ends elsewhere leaves nothing
// behind; ChangeIndex keeps the data and the selection; the place mark as a picture; the tip of a clipped item.
#include <gtest/gtest.h>

#include <afxole.h>
#include <pfautowin.h>
#include <pfresource.h>
#include <pfwindow.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "ValmoDropLB.h"

namespace {

const int IDD_DROP_HOST = 630;
const int IDC_DROPLIST = 1601;
const int IDC_OTHERLIST = 1602;

// Posted to the host between a drag's moves: the host runs its `m_onPause` there, while the drag goes on.
const UINT WM_TEST_DRAGPAUSE = WM_APP + 1;

const PfResourceTable kDropResources = {
    {{IDD_DROP_HOST,
      "排序",
      WS_POPUP | WS_VISIBLE | WS_CAPTION,
      0,
      0,
      0,
      200,
      110,
      "MS Shell Dlg",
      8,
      {{"LISTBOX", "", IDC_DROPLIST, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY, 0, 5, 5, 60, 90},
       {"LISTBOX", "", IDC_OTHERLIST, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY, 0, 100, 5, 60,
        90}}}},
    {},
    {},
    {}};

struct Note {
  UINT message;
  WPARAM wParam;
  LPARAM target;
  std::string text;  // of a foreign drop
};

class CDropHost : public CDialog {
 public:
  CDropHost() : CDialog(IDD_DROP_HOST), m_list(1), m_other(1) {}
  CValmoDropLB m_list, m_other;
  std::vector<Note> m_notes;
  std::function<void()> m_onPause;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_DROPLIST, this);
    m_other.SubclassDlgItem(IDC_OTHERLIST, this);
    return TRUE;
  }
  afx_msg LRESULT OnMoveItem(WPARAM wParam, LPARAM lParam) {
    m_notes.push_back({WM_DROPLB_MOVEITEM, wParam, lParam, ""});
    return 1;
  }
  afx_msg LRESULT OnDropData(WPARAM wParam, LPARAM lParam) {
    auto* data = (COleDropTargetExData*)wParam;
    std::string text;
    if (HGLOBAL memory = data->m_pDataObject->GetGlobalData(CF_TEXT)) {
      text = (const char*)::GlobalLock(memory);
      ::GlobalUnlock(memory);
      ::GlobalFree(memory);
    }
    m_notes.push_back({WM_DROPLB_DROPDATA, 0, lParam, text});
    return 1;
  }
  afx_msg LRESULT OnDragPause(WPARAM, LPARAM) {
    if (m_onPause) m_onPause();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropHost, CDialog)
ON_MESSAGE(WM_DROPLB_MOVEITEM, OnMoveItem)
ON_MESSAGE(WM_DROPLB_DROPDATA, OnDropData)
ON_MESSAGE(WM_TEST_DRAGPAUSE, OnDragPause)
END_MESSAGE_MAP()

class DropList : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ASSERT_TRUE(host.Create(IDD_DROP_HOST, NULL));
    for (const char* item : {"配线架", "交换机", "面板", "插座", "光纤盒"}) host.m_list.AddString(item);
    for (const char* item : {"甲", "乙"}) host.m_other.AddString(item);
  }
  void TearDown() override {
    PfSetKeyDown(VK_LBUTTON, false);
    if (host.m_hWnd) host.DestroyWindow();
    GridTest::TearDown();
  }
  static CPoint ItemPoint(CListBox& list, int index) {
    CRect item;
    list.GetItemRect(index, &item);
    return CPoint(item.left + 5, item.top + item.Height() / 2);
  }
  // Presses the mouse on the item and lets it go at the point of the target window (client coordinates): the
  // drag runs from the queued moves and release. The mouse pauses at each of `pauses` on the way (the host's
  // m_onPause runs there).
  void Drag(CListBox& from, int item, HWND target, CPoint to, const std::vector<CPoint>& pauses = {}) {
    PfSetKeyDown(VK_LBUTTON, true);
    for (const CPoint& pause : pauses) {
      ::PostMessage(target, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pause.x, pause.y));
      ::PostMessage(host.m_hWnd, WM_TEST_DRAGPAUSE, 0, 0);
    }
    ::PostMessage(target, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::PostMessage(target, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    const CPoint at = ItemPoint(from, item);
    PfAutoMouse(from.m_hWnd, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    PfSetKeyDown(VK_LBUTTON, false);
    PfAutoPumpMessages();
  }
  CPoint Below(CListBox& list) {
    CRect last;
    list.GetItemRect(list.GetCount() - 1, &last);
    return CPoint(5, last.bottom + 5);
  }

  CDropHost host;
};

TEST_F(DropList, AnItemDroppedElsewhereInTheListIsReportedAsAMoveCorrectedForItsRemoval) {
  const struct {
    int from;
    int onto;  // -1: below the last item
    std::vector<Note> notes;
  } cases[] = {{2, 4, {{WM_DROPLB_MOVEITEM, 2, 3, ""}}},
               {2, 2, {}},
               {2, 3, {}},
               {0, -1, {{WM_DROPLB_MOVEITEM, 0, 4, ""}}},
               {4, 0, {{WM_DROPLB_MOVEITEM, 4, 0, ""}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.onto));
    host.m_notes.clear();
    Drag(host.m_list, c.from, host.m_list.m_hWnd, c.onto >= 0 ? ItemPoint(host.m_list, c.onto) : Below(host.m_list));
    ASSERT_EQ(c.notes.size(), host.m_notes.size());
    for (size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_EQ(c.notes[i].message, host.m_notes[i].message);
      EXPECT_EQ(c.notes[i].wParam, host.m_notes[i].wParam);
      EXPECT_EQ(c.notes[i].target, host.m_notes[i].target);
    }
  }
}

// Mid-drag the list shows the dragged item selected and a line along the top of the item the mouse is over, where
// the dragged one would go; moving on moves the line. Written beside the test program for looking at.
TEST_F(DropList, MidDragTheListShowsAMarkWhereTheItemWouldGo) {
  ::UpdateWindow(host.m_hWnd);
  CRect item;
  host.m_list.GetItemRect(0, &item);
  const int width = item.Width();
  // The pixels of each item's top row that are black, the colour of the mark.
  auto markedRows = [&](const Shot& shot) {
    std::vector<int> black;
    for (int i = 0; i < host.m_list.GetCount(); ++i) {
      host.m_list.GetItemRect(i, &item);
      black.push_back(0);
      for (int x = 0; x < width; ++x) black.back() += shot.At(x, item.top) == RGB(0, 0, 0);
    }
    return black;
  };
  std::vector<std::vector<int>> seen;
  COLORREF dragged = CLR_INVALID;
  host.m_onPause = [&] {
    const Shot shot = ClientShot(host.m_list.m_hWnd);
    seen.push_back(markedRows(shot));
    host.m_list.GetItemRect(1, &item);
    dragged = shot.At(width - 3, item.CenterPoint().y);
    const std::string name = "drop_marker_" + std::to_string(seen.size()) + ".png";
    const std::string kept = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/" + name;
    EXPECT_TRUE(PfSaveWindowPng(host.m_hWnd, kept.c_str()));
  };
  Drag(host.m_list, 1, host.m_list.m_hWnd, ItemPoint(host.m_list, 3),
       {ItemPoint(host.m_list, 3), ItemPoint(host.m_list, 4)});
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), dragged) << "the dragged item is selected";
  const int over[] = {3, 4};  // at each pause
  for (size_t s = 0; s < seen.size(); ++s) {
    SCOPED_TRACE("over item " + std::to_string(over[s]));
    for (int i = 0; i < (int)seen[s].size(); ++i) {
      if (i == over[s])
        EXPECT_GE(seen[s][i], width - 2) << "a line across the item's top";
      else
        EXPECT_LT(seen[s][i], width / 2) << "no line on item " << i;
    }
  }
  ASSERT_EQ(1u, host.m_notes.size());
  EXPECT_EQ(1u, host.m_notes[0].wParam);
  EXPECT_EQ(2, host.m_notes[0].target) << "dropped on item 3: before it, once item 1 is out";
}

TEST_F(DropList, TextFromAnotherListIsHandedToTheParentWithItsPlace) {
  Drag(host.m_other, 1, host.m_list.m_hWnd, ItemPoint(host.m_list, 1));
  Drag(host.m_other, 0, host.m_list.m_hWnd, Below(host.m_list));
  ASSERT_EQ(2u, host.m_notes.size());
  EXPECT_EQ(WM_DROPLB_DROPDATA, host.m_notes[0].message);
  EXPECT_EQ(1, host.m_notes[0].target);
  EXPECT_EQ("乙", host.m_notes[0].text);
  EXPECT_EQ(5, host.m_notes[1].target) << "below the last of five";
  EXPECT_EQ("甲", host.m_notes[1].text);
}

TEST_F(DropList, ADragThatEndsElsewhereLeavesNoMoveForALaterForeignDrop) {
  Drag(host.m_list, 3, host.m_other.m_hWnd, ItemPoint(host.m_other, 0));  // onto the other list
  ASSERT_EQ(1u, host.m_notes.size());
  EXPECT_EQ(WM_DROPLB_DROPDATA, host.m_notes[0].message);  // the other list handed it to the parent
  EXPECT_EQ("插座", host.m_notes[0].text);
  host.m_notes.clear();
  Drag(host.m_other, 0, host.m_list.m_hWnd, ItemPoint(host.m_list, 0));
  ASSERT_EQ(1u, host.m_notes.size());
  EXPECT_EQ(WM_DROPLB_DROPDATA, host.m_notes[0].message) << "not taken for a move of item 3";
  EXPECT_EQ("甲", host.m_notes[0].text);
}

TEST_F(DropList, ChangeIndexKeepsTheItemsDataAndSelection) {
  host.m_list.SetItemData(1, 4242);
  host.m_list.SetCurSel(1);
  EXPECT_EQ(0, host.m_list.ChangeIndex(1, 1));
  EXPECT_EQ(1, host.m_list.ChangeIndex(1, 3));
  CString text;
  host.m_list.GetText(3, text);
  EXPECT_EQ("交换机", std::string(text));
  EXPECT_EQ(4242u, host.m_list.GetItemData(3));
  EXPECT_EQ(3, host.m_list.GetCurSel());
}

TEST_F(DropList, ChangeIndexOutsideTheListChangesNothing) {
  auto items = [this] {
    std::vector<std::string> texts;
    for (int i = 0; i < host.m_list.GetCount(); i++) {
      CString text;
      host.m_list.GetText(i, text);
      texts.push_back(std::string(text));
    }
    return texts;
  };
  const std::vector<std::string> before = items();
  const int count = host.m_list.GetCount();
  const struct { int from, to; } cases[] = {{0, count}, {count, 0}, {-1, 2}, {2, -1}, {0, 10}, {10, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(0, host.m_list.ChangeIndex(c.from, c.to)) << c.from << " to " << c.to;
    EXPECT_EQ(before, items()) << c.from << " to " << c.to;
  }
  EXPECT_EQ(1, host.m_list.ChangeIndex(0, count - 1));  // the last place is inside
  EXPECT_EQ(before[0], items().back());
}

TEST_F(DropList, TextDraggedOverTheListIsTakenAndOtherDataRefused) {
  // What another window's drag offers, through the clipboard's data object: first no text, then text.
  ASSERT_TRUE(::OpenClipboard(host.m_hWnd));
  ::EmptyClipboard();
  ::CloseClipboard();
  COleDataObject data;
  data.AttachClipboard();
  COleDropTargetExData over(&data, 0, 0, 0, ItemPoint(host.m_list, 2));
  EXPECT_EQ(DROPEFFECT_NONE, (DROPEFFECT)host.m_list.SendMessage(WM_DROPEX_DRAGOVER, (WPARAM)&over));
  EXPECT_EQ(FALSE, (BOOL)host.m_list.SendMessage(WM_DROPEX_DROP, (WPARAM)&over));
  ASSERT_TRUE(::OpenClipboard(host.m_hWnd));
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(::GlobalLock(memory), "abc", 4);
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_TEXT, memory);
  ::CloseClipboard();
  EXPECT_EQ(DROPEFFECT_COPY, (DROPEFFECT)host.m_list.SendMessage(WM_DROPEX_DRAGOVER, (WPARAM)&over));
  EXPECT_EQ((LRESULT)(DROPEFFECT)-1, host.m_list.SendMessage(WM_DROPEX_DROPEX, (WPARAM)&over));
  EXPECT_TRUE(host.m_notes.empty());
}

TEST_F(DropList, AnItemTooWideForTheListShowsItsWholeTextInATip) {
  host.m_list.AddString("一个非常非常长的设备名称放不下");
  const CPoint at = ItemPoint(host.m_list, 5);
  ::PostMessage(host.m_list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  PfAutoPumpMessages();
  HWND tip = ::FindWindowA(VALMO_LISTBOXTOOLTIP_CLASSNAME, NULL);
  ASSERT_NE(nullptr, tip);
  EXPECT_TRUE(::IsWindowVisible(tip));
  char text[64] = "";
  ::GetWindowTextA(tip, text, sizeof text);
  EXPECT_STREQ("一个非常非常长的设备名称放不下", text);
  EXPECT_EQ(HTTRANSPARENT, ::SendMessage(tip, WM_NCHITTEST, 0, 0));
  ::PostMessage(host.m_list.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);  // a key hides it
  PfAutoPumpMessages();
  EXPECT_FALSE(::IsWindowVisible(tip));
  const CPoint shortItem = ItemPoint(host.m_list, 0);
  ::PostMessage(host.m_list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(shortItem.x, shortItem.y));
  PfAutoPumpMessages();
  EXPECT_FALSE(::IsWindowVisible(tip)) << "a text that fits shows none";
}

}  // namespace

PF_RESOURCES(kDropResources);
