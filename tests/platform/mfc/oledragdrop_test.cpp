// OLE drag and drop between two windows of the process, and the OLE clipboard: the drop target hears the drag enter,
// move, leave and drop, answers the effect by the keys held, and reads the source's data; data put on the clipboard
// is plain CF_TEXT for any reader and stays after its source goes.
#include <gtest/gtest.h>

#include <afxole.h>
#include <pfautowin.h>
#include <pfwindow.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

HGLOBAL TextBlock(const char* text) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, std::strlen(text) + 1);
  std::memcpy(::GlobalLock(memory), text, std::strlen(text));
  ::GlobalUnlock(memory);
  return memory;
}

std::string TextOf(HGLOBAL memory) {
  if (memory == NULL) return "(none)";
  std::string text = (const char*)::GlobalLock(memory);
  ::GlobalUnlock(memory);
  return text;
}

// Notes every event as "enter x,y", "over", "leave", "drop" and answers copy with Ctrl held, else move; a drop
// is taken unless `refuse`.
class NotingTarget : public COleDropTarget {
 public:
  std::vector<std::string> events;
  std::string dropped;
  bool refuse = false;

  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override {
    events.push_back("enter " + std::to_string(point.x) + "," + std::to_string(point.y));
    return Answer(data, keys);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint) override {
    events.push_back("over");
    return Answer(data, keys);
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
    events.push_back("drop " + std::to_string(effect) + " at " + std::to_string(point.x) + "," +
                     std::to_string(point.y));
    HGLOBAL text = data->GetGlobalData(CF_TEXT);
    dropped = TextOf(text);
    ::GlobalFree(text);
    return !refuse;
  }
  void OnDragLeave(CWnd*) override { events.push_back("leave"); }

 private:
  static DROPEFFECT Answer(COleDataObject* data, DWORD keys) {
    if (!data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
};

class OleDragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(from.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(to.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, nullptr));
  }
  void TearDown() override {
    PfSetKeyDown(VK_LBUTTON, false);
    PfSetKeyDown(VK_CONTROL, false);
    from.DestroyWindow();
    to.DestroyWindow();
    PfAutoPumpMessages();
  }
  // Queues a drag's messages from `from` (10,10) to the point of `to`, then runs the drag.
  DROPEFFECT Drag(POINT end, bool control, bool escape = false) {
    PfSetKeyDown(VK_LBUTTON, true);
    PfSetKeyDown(VK_CONTROL, control);
    ::PostMessage(from.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
    ::PostMessage(from.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200 + end.x, end.y));
    ::PostMessage(from.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200 + end.x + 1, end.y));
    if (escape) ::PostMessage(from.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessage(from.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200 + end.x + 1, end.y));
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, TextBlock("配线架\t12"));
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    PfSetKeyDown(VK_LBUTTON, false);
    PfAutoPumpMessages();
    return effect;
  }
  CWnd from, to;
};

TEST_F(OleDragDrop, TheTargetUnderTheMouseTakesTheDropWithTheEffectItAnswers) {
  NotingTarget target;
  ASSERT_TRUE(target.Register(&to));
  EXPECT_EQ(DROPEFFECT_MOVE, Drag(POINT{30, 40}, false));
  EXPECT_EQ((std::vector<std::string>{"enter 30,40", "over", "over", "drop 2 at 31,40"}), target.events);
  EXPECT_EQ("配线架\t12", target.dropped);

  target.events.clear();
  EXPECT_EQ(DROPEFFECT_COPY, Drag(POINT{30, 40}, true));
  EXPECT_EQ("drop 1 at 31,40", target.events.back());
}

TEST_F(OleDragDrop, ARefusedCancelledOrUnregisteredDropHasNoEffect) {
  NotingTarget target;
  ASSERT_TRUE(target.Register(&to));
  target.refuse = true;
  EXPECT_EQ(DROPEFFECT_NONE, Drag(POINT{30, 40}, false));
  EXPECT_EQ("drop 2 at 31,40", target.events.back());

  target.refuse = false;
  target.events.clear();
  EXPECT_EQ(DROPEFFECT_NONE, Drag(POINT{30, 40}, false, true));
  EXPECT_EQ((std::vector<std::string>{"enter 30,40", "over", "leave"}), target.events);

  target.Revoke();
  target.events.clear();
  EXPECT_EQ(DROPEFFECT_NONE, Drag(POINT{30, 40}, false));
  EXPECT_TRUE(target.events.empty());
}

TEST_F(OleDragDrop, AChildWindowDropsOnItsParentsTargetAndLeavingTellsIt) {
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, to.m_hWnd, nullptr));
  NotingTarget target;
  ASSERT_TRUE(target.Register(&to));
  EXPECT_EQ(DROPEFFECT_MOVE, Drag(POINT{20, 20}, false));
  EXPECT_EQ("enter 20,20", target.events.front());

  // Out again onto the source window, where nothing takes drops: the target hears it leave.
  target.events.clear();
  PfSetKeyDown(VK_LBUTTON, true);
  ::PostMessage(from.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(230, 30));
  ::PostMessage(from.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 30));
  ::PostMessage(from.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 30));
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, TextBlock("x"));
  EXPECT_EQ(DROPEFFECT_NONE, source.DoDragDrop(DROPEFFECT_MOVE));
  EXPECT_EQ((std::vector<std::string>{"enter 30,30", "leave"}), target.events);
  child.DestroyWindow();
}

TEST(OleClipboard, DataSetByASourceIsPlainTextForEveryReaderAndOutlivesTheSource) {
  auto* first = new COleDataSource;
  first->CacheGlobalData(CF_TEXT, TextBlock("A\tB\r\nC\tD"));
  first->SetClipboard();
  EXPECT_EQ(first, COleDataSource::GetClipboardOwner());
  ASSERT_TRUE(::OpenClipboard(NULL));
  EXPECT_EQ("A\tB\r\nC\tD", TextOf(::GetClipboardData(CF_TEXT)));
  ::CloseClipboard();

  COleDataObject reader;
  EXPECT_FALSE(reader.IsDataAvailable(CF_TEXT));  // attached to nothing yet
  ASSERT_TRUE(reader.AttachClipboard());
  EXPECT_TRUE(reader.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(reader.IsDataAvailable(CF_BITMAP));
  HGLOBAL copy = reader.GetGlobalData(CF_TEXT);
  EXPECT_EQ("A\tB\r\nC\tD", TextOf(copy));
  ::GlobalFree(copy);

  // Another source replaces (and deletes) the first; a flush deletes the holder and keeps the text.
  auto* second = new COleDataSource;
  second->CacheGlobalData(CF_TEXT, TextBlock("配线架"));
  second->SetClipboard();
  EXPECT_EQ(second, COleDataSource::GetClipboardOwner());
  COleDataSource::FlushClipboard();
  EXPECT_EQ(nullptr, COleDataSource::GetClipboardOwner());
  copy = reader.GetGlobalData(CF_TEXT);
  EXPECT_EQ("配线架", TextOf(copy));
  ::GlobalFree(copy);

  // Emptied by a plain clipboard user: the source no longer owns anything.
  auto* third = new COleDataSource;
  third->CacheGlobalData(CF_TEXT, TextBlock("x"));
  third->SetClipboard();
  ASSERT_TRUE(::OpenClipboard(NULL));
  ::EmptyClipboard();
  ::CloseClipboard();
  EXPECT_EQ(nullptr, COleDataSource::GetClipboardOwner());
  EXPECT_FALSE(reader.IsDataAvailable(CF_TEXT));
}

}  // namespace
