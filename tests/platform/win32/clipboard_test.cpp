// The process's clipboard with global memory blocks, registered formats, and scroll bars that come and go with their
// range and take their room from the client area.
#include <gtest/gtest.h>

#include <cstring>

#include "WindowTestSupport.h"
#include "windows.h"

using namespace wintest;

namespace {

// These tests pass movable global memory through the clipboard, check the lock and size rules of
// such blocks, and drive a window's scroll bars through range, page and position. A block is
// written and read only between lock and unlock, and the clipboard is filled and read only between
// open and close. TextBlock allocates one byte beyond the text for its terminator and returns the
// block unlocked, ready to be handed over.
HGLOBAL TextBlock(const char* text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::strcpy(static_cast<char*>(GlobalLock(block)), text);
  GlobalUnlock(block);
  return block;
}

TEST(Clipboard, TextRoundTripWithinTheProcess) {
  EXPECT_FALSE(EmptyClipboard());  // not open
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL block = TextBlock("线缆 cable");
  // On success the clipboard owns the block, so the test never frees it.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  UINT custom = RegisterClipboardFormat("Valmo Rows");
  // Registered formats are numbered from 0xC000 up, clear of the predefined ones such as CF_TEXT.
  EXPECT_GE(custom, 0xC000u);
  SetClipboardData(custom, TextBlock("row"));
  ASSERT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // only while open
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(data);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "线缆 cable");
  // The handle still belongs to the clipboard: it is unlocked here but not freed.
  GlobalUnlock(data);
  EXPECT_EQ(EnumClipboardFormats(0), (UINT)CF_TEXT);
  // Enumeration follows the order in which the formats were set: 0 starts it, and each format
  // returned asks for the next.
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), custom);
  char name[32];
  // The returned length leaves out the terminator: "Valmo Rows" is 10 characters.
  EXPECT_EQ(GetClipboardFormatName(custom, name, sizeof name), 10);
  EXPECT_STREQ(name, "Valmo Rows");
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(CloseClipboard());
}

TEST(GlobalMemory, LockCountsAndSizes) {
  // GHND asks for a movable block filled with zeros, which the check of the last byte relies on.
  HGLOBAL block = GlobalAlloc(GHND, 10);
  ASSERT_TRUE(block);
  EXPECT_EQ(GlobalSize(block), 10u);
  char* bytes = static_cast<char*>(GlobalLock(block));
  EXPECT_EQ(bytes[9], 0);  // zeroed
  EXPECT_TRUE(GlobalLock(block));
  EXPECT_TRUE(GlobalUnlock(block));   // still locked once
  EXPECT_FALSE(GlobalUnlock(block));  // now unlocked
  // GlobalUnlock also returns FALSE on failure; NO_ERROR shows that the count simply reached zero.
  EXPECT_EQ(GetLastError(), (DWORD)NO_ERROR);
  // The result may be a different handle, so only `larger` is used from here on.
  HGLOBAL larger = GlobalReAlloc(block, 100, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_TRUE(larger);
  EXPECT_EQ(GlobalSize(larger), 100u);
  // Byte 99 lies in the added part, which GMEM_ZEROINIT clears as well.
  EXPECT_EQ(static_cast<char*>(GlobalLock(larger))[99], 0);
  GlobalUnlock(larger);
  EXPECT_EQ(GlobalFree(larger), nullptr);
}

class ScrollBars : public ::testing::Test {
 protected:
  void SetUp() override { RecordingClass(); }
};

TEST_F(ScrollBars, RangeShowsTheBarAndTheClientAreaGivesWay) {
  // A popup without a border has a client area as large as the window, so any loss of width is the
  // bar's.
  Window w(WS_POPUP, 0, 0, 200, 100);
  RECT client;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 20, 0, 0};
  SetScrollInfo(w, SB_VERT, &info, FALSE);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  // The position stays within the range less the page.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 500, FALSE), 0);
  // The highest position is max - page + 1: 99 - 20 + 1 = 80, so 500 is cut to 80.
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 80);
  SetScrollPos(w, SB_VERT, -5, FALSE);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
  // A page that shows everything hides the bar, unless it is to be disabled instead.
  info = SCROLLINFO{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 100, 0, 0};
  // Only SIF_PAGE is set, so the zeros given for the range are ignored and 0 to 99 stays; a page
  // of 100 covers all of it.
  SetScrollInfo(w, SB_VERT, &info, FALSE);
  EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 200);
  info.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_VERT, &info, FALSE);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &read));
  // The range survived both page-only calls.
  EXPECT_EQ(read.nMax, 99);
  EXPECT_EQ(read.nPage, 100u);
  // ShowScrollBar and a horizontal range.
  ASSERT_TRUE(ShowScrollBar(w, SB_HORZ, TRUE));
  GetClientRect(w, &client);
  EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
  int low = 0, high = 0;
  SetScrollRange(w, SB_HORZ, 10, 20, FALSE);
  GetScrollRange(w, SB_HORZ, &low, &high);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 20);
  Window plain(WS_POPUP, 0, 0, 10, 10);
  // This window was never given a scroll bar, so there is nothing to read.
  EXPECT_FALSE(GetScrollInfo(plain, SB_HORZ, &read));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_SCROLLBARS);
}

}  // namespace
