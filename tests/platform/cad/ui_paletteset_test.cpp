// The host's palette set: each palette has the set's palette area from its creation on, tabs wrap into rows and
// the palettes follow, a tab click activates its palette (which may refuse), docking at the frame's left edge
// within the set's size limits, opacity, and a picture of the set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "aduiPaletteSet.h"
#include "pfautowin.h"
#include "pfcapture.h"

namespace {

const int kSetWidth = 270, kSetHeight = 500;
const DWORD kSetStyle = 0x1E;

// Records what the set does to a palette, and lets a test refuse activation or the focus through
// plain fields.
class Palette : public CAdUiPalette {
 public:
  std::vector<CSize> sizes;  // each WM_SIZE
  int activations = 0;
  BOOL refuse = FALSE;
  BOOL takesFocus = TRUE;
  BOOL CanFrameworkTakeFocus() override { return takesFocus; }
  // Refused attempts are counted too, so the count tells whether the set asked, not whether it
  // switched.
  BOOL OnSetActive() override {
    ++activations;
    return !refuse;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The size is noted before the base class handles the message. The low word of lParam is the
    // width, the high word the height.
    if (message == WM_SIZE) sizes.emplace_back(LOWORD(lParam), HIWORD(lParam));
    return CAdUiPalette::WindowProc(message, wParam, lParam);
  }
};

class LimitedSet : public CAdUiPaletteSet {
 public:
  int reserved = 0;
  CSize GetMinimumSize() override { return CSize(100, 100); }
  CSize GetMaximumSize() override { return CSize(400, 400); }
  // Read again whenever the set computes its palette area, so changing the field takes effect
  // without recreating the set.
  int GetTopReservedHeight() override { return reserved; }
};

class PaletteSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr));
    // Without this the frame has no dock bars, and the set could not be docked at its left edge.
    frame.EnableDocking(CBRS_ALIGN_ANY);
  }
  void TearDown() override {
    // Windows go first, children before their parents. The palette objects are deleted only after
    // the set's window is gone, because the set refers to them by pointer.
    for (Palette* palette : palettes) palette->DestroyWindow();
    set.DestroyWindow();
    for (Palette* palette : palettes) delete palette;
    frame.DestroyWindow();
    PfAutoPumpMessages();
  }

  void makeSet(int width = kSetWidth) {
    ASSERT_TRUE(set.Create("面板", WS_DLGFRAME, CRect(0, 0, width, kSetHeight), &frame, kSetStyle));
  }

  // Creates the palette as a child of the set but does not add it; the caller does that with
  // AddPalette. It is stored before Create, so TearDown frees it even if creation fails.
  Palette* addPalette(const char* name) {
    Palette* palette = new Palette;
    palettes.push_back(palette);
    EXPECT_TRUE(palette->Create(WS_CHILD | WS_VISIBLE, name, &set, 1));
    return palette;
  }

  // Only the button press is sent, so activation has to happen on the press. The call is
  // synchronous, and its effect can be checked right after it.
  void clickTab(int index) {
    const CPoint at = set.GetTabRect(index).CenterPoint();
    ::SendMessage(set.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }

  CFrameWnd frame;
  LimitedSet set;
  std::vector<Palette*> palettes;
};

TEST_F(PaletteSetTest, APaletteHasTheSetsWidthFromItsCreationAndFollowsTheTabRows) {
  makeSet();
  CRect client;
  set.GetClientRect(&client);
  Palette* first = addPalette("甲组");
  ASSERT_FALSE(first->sizes.empty());
  // The first recorded size comes from Create, as AddPalette has not been called yet.
  EXPECT_EQ(first->sizes.front().cx, client.Width()) << "the width it has before it is added";
  EXPECT_EQ(set.AddPalette(first), 0);
  const int oneRow = set.GetPaletteRect().top;
  // Tabs that do not fit in one row wrap; every palette then gets the smaller area.
  for (const char* name : {"第二个很长的分组名称", "第三个很长的分组名称", "第四个很长的分组名称"}) {
    Palette* palette = addPalette(name);
    EXPECT_EQ(palette->sizes.front().cx, client.Width());
    set.AddPalette(palette);
  }
  const CRect area = set.GetPaletteRect();
  EXPECT_GT(area.top, oneRow);
  set.reserved = 7;
  EXPECT_EQ(set.GetPaletteRect().top, area.top + 7) << "the height the set keeps above its palettes";
  // Put back before the tab rectangles are compared with area, which was measured with nothing
  // reserved.
  set.reserved = 0;
  EXPECT_EQ(area.bottom, client.bottom);
  for (size_t i = 0; i < palettes.size(); ++i) {
    // The last size of each palette, including those added while there was one row, must match the
    // final area: a new tab row resizes them all.
    EXPECT_EQ(palettes[i]->sizes.back(), area.Size());
    EXPECT_LE(set.GetTabRect(int(i)).bottom, area.top);
  }
  EXPECT_EQ(set.GetActivePalette(), first);
  EXPECT_TRUE(first->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(palettes[1]->GetStyle() & WS_VISIBLE);
}

TEST_F(PaletteSetTest, ATabClickActivatesItsPaletteUnlessThePaletteRefuses) {
  makeSet();
  Palette* first = addPalette("甲组");
  Palette* second = addPalette("乙组");
  set.AddPalette(first);
  set.AddPalette(second);
  // The focus is parked on the frame so that a change of focus by the tab click would show.
  second->takesFocus = FALSE;
  ::SetFocus(frame.m_hWnd);
  clickTab(1);
  EXPECT_EQ(set.GetActivePalette(), second);
  EXPECT_EQ(::GetFocus(), frame.m_hWnd) << "a palette that may not take the focus leaves it";
  EXPECT_FALSE(first->GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(second->GetStyle() & WS_VISIBLE);
  clickTab(1);
  first->refuse = TRUE;
  clickTab(0);
  // One activation came when the palette was added as the first, the other is the refused click;
  // the second palette stays active and visible.
  EXPECT_EQ(first->activations, 2);
  EXPECT_EQ(set.GetActivePalette(), second);
  EXPECT_TRUE(second->GetStyle() & WS_VISIBLE);
  second->takesFocus = TRUE;
  // The second palette is active already, yet a click on its tab still gives it the focus now that
  // it accepts it.
  clickTab(1);
  EXPECT_EQ(::GetFocus(), second->m_hWnd);
  // A palette of another set, or one added already, is not taken.
  EXPECT_EQ(set.AddPalette(second), -1);
  EXPECT_EQ(set.AddPalette(nullptr), -1);
  EXPECT_EQ(set.GetPaletteCount(), 2);
}

TEST_F(PaletteSetTest, DockedAtTheLeftWithinItsSizeLimits) {
  // The limits are 100 and 400: 270 is kept, 600 is cut to 400 and 60 is raised to 100. The height
  // is the frame's full 700 in each case, beyond the set's own maximum.
  const struct {
    int width;
    int docked;
  } cases[] = {{kSetWidth, kSetWidth}, {600, 400}, {60, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    makeSet(c.width);
    EXPECT_TRUE(set.IsFloating());
    set.EnableDocking(CBRS_ALIGN_ANY);
    set.RestoreControlBar(AFX_IDW_DOCKBAR_LEFT, nullptr);
    frame.ShowControlBar(&set, TRUE, FALSE);
    EXPECT_FALSE(set.IsFloating());
    CRect docked;
    set.GetWindowRect(&docked);
    // The window rectangle is in screen coordinates and has to be converted before it is compared
    // with the frame's client area.
    frame.ScreenToClient(&docked);
    EXPECT_EQ(docked, CRect(0, 0, c.docked, 700));
    set.RestoreControlBar(AFX_IDW_DOCKBAR_FLOAT, nullptr);
    EXPECT_TRUE(set.IsFloating());
    // The same set object is created again for the next width, which needs its old window gone.
    set.DestroyWindow();
  }
}

TEST_F(PaletteSetTest, OpacityIsAPercentage) {
  makeSet();
  EXPECT_EQ(set.GetOpacity(), 100);
  for (int value : {-1, 101}) EXPECT_FALSE(set.SetOpacity(value));
  for (int value : {0, 55, 100}) {
    EXPECT_TRUE(set.SetOpacity(value));
    EXPECT_EQ(set.GetOpacity(), value);
  }
}

TEST_F(PaletteSetTest, PictureShowsTitleAndTabsOverTheActivePalette) {
  makeSet();
  set.AddPalette(addPalette("甲组"));
  set.AddPalette(addPalette("乙组"));
  set.ShowWindow(SW_SHOW);
  TempDir dir;
  ASSERT_TRUE(PfSaveWindowPng(set.m_hWnd, dir.HostFile("set.png").c_str()));
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(set.m_hWnd, pixels, width, height));
  // The picture is of the whole window: the client area lies inside its frame.
  CRect window;
  set.GetWindowRect(&window);
  CPoint origin(0, 0);
  set.ClientToScreen(&origin);
  // origin now holds the offset of the client area within the window, that is the thickness of its
  // frame.
  origin -= window.TopLeft();
  // Takes client coordinates, shifts them by the frame and indexes the pixels row by row, width
  // pixels to a row.
  auto at = [&](int x, int y) { return pixels[size_t((y + origin.y) * width + x + origin.x)]; };
  // Window width less the frame on both sides is the client width, so the sample lies two pixels
  // in from the right edge.
  EXPECT_EQ(at(window.Width() - 2 * origin.x - 2, 2), RGB(64, 64, 64)) << "the title strip";
  const CRect active = set.GetTabRect(0), other = set.GetTabRect(1);
  // Sampled just inside the tab's corner, clear of its edge: the active tab is lighter than the
  // other one.
  EXPECT_EQ(at(active.left + 2, active.top + 2), RGB(240, 240, 240));
  EXPECT_EQ(at(other.left + 2, other.top + 2), RGB(192, 192, 192));
}

}  // namespace
