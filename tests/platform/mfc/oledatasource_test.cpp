// The OLE drag source: blocks held by format and freed with the source, and the drag's loop over the queued mouse
// and key messages, which ends at the button's release or at Escape with nothing dropped (no drop targets here).
#include <gtest/gtest.h>

#include <afxole.h>
#include <pfautowin.h>
#include <pfwindow.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A window that notes what reaches it and what waits for it.
class DragWitness : public CWnd {
 public:
  std::vector<UINT> m_seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 7) m_seen.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

HGLOBAL DragText(const char* text) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, std::strlen(text) + 1);
  std::memcpy(::GlobalLock(memory), text, std::strlen(text));
  ::GlobalUnlock(memory);
  return memory;
}

class DragSource : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(witness.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
  }
  void TearDown() override {
    PfSetKeyDown(VK_LBUTTON, false);
    witness.DestroyWindow();
    PfAutoPumpMessages();
  }
  // The messages of the range still queued for the witness, taken.
  std::vector<UINT> Left(UINT first, UINT last) {
    std::vector<UINT> left;
    MSG msg;
    while (::PeekMessage(&msg, witness.m_hWnd, first, last, PM_REMOVE)) left.push_back(msg.message);
    return left;
  }
  DragWitness witness;
};

TEST_F(DragSource, HoldsOneBlockPerFormatUntilItGoes) {
  COleDataSource source;
  EXPECT_EQ(NULL, source.GetGlobalData(CF_TEXT));
  HGLOBAL first = DragText("配线架");
  source.CacheGlobalData(CF_TEXT, first);
  EXPECT_EQ(first, source.GetGlobalData(CF_TEXT));
  HGLOBAL second = DragText("面板");
  source.CacheGlobalData(CF_TEXT, second);  // the first is freed
  EXPECT_EQ(second, source.GetGlobalData(CF_TEXT));
  EXPECT_STREQ("面板", (const char*)::GlobalLock(second));
  ::GlobalUnlock(second);
  source.Empty();
  EXPECT_EQ(NULL, source.GetGlobalData(CF_TEXT));
}

TEST_F(DragSource, TheDragEndsAtTheReleaseOrEscapeWithNothingDropped) {
  const struct {
    const char* what;
    bool buttonDown;
    DWORD effects;
    std::vector<UINT> queued;
    std::vector<UINT> left;  // mouse and key messages still queued afterwards
    bool otherDispatched;
  } cases[] = {
      {"no button down", false, DROPEFFECT_COPY, {WM_MOUSEMOVE}, {WM_MOUSEMOVE}, false},
      {"no effect offered", true, 0, {WM_MOUSEMOVE, WM_LBUTTONUP}, {WM_MOUSEMOVE, WM_LBUTTONUP}, false},
      {"moves, then the release",
       true,
       DROPEFFECT_COPY,
       {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE},
       {WM_MOUSEMOVE},
       false},
      {"Escape", true, DROPEFFECT_COPY, {WM_MOUSEMOVE, WM_KEYDOWN, WM_LBUTTONUP}, {WM_LBUTTONUP}, false},
      {"other messages are handled on the way", true, DROPEFFECT_COPY, {WM_USER + 7, WM_LBUTTONUP}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    witness.m_seen.clear();
    PfSetKeyDown(VK_LBUTTON, c.buttonDown);
    for (UINT message : c.queued) ::PostMessage(witness.m_hWnd, message, message == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, DragText("配线架"));
    EXPECT_EQ(DROPEFFECT_NONE, source.DoDragDrop(c.effects));
    PfSetKeyDown(VK_LBUTTON, false);
    std::vector<UINT> left = Left(WM_KEYFIRST, WM_KEYLAST);
    const std::vector<UINT> mouse = Left(WM_MOUSEFIRST, WM_MOUSELAST);
    left.insert(left.end(), mouse.begin(), mouse.end());
    EXPECT_EQ(c.left, left);
    EXPECT_EQ(c.otherDispatched, !witness.m_seen.empty());
    PfAutoPumpMessages();
  }
}

}  // namespace
