// Docking: a frame's dock bars at its edges, a bar docked, floated, shown and hidden, and the frame's layout that
// gives the dock bars their edges and the rest to the pane.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <pfautowin.h>

namespace {

// The frame is a popup without border or caption, so its client area has this full size and the
// expected places can be computed from it.
const int kFrameWidth = 800, kFrameHeight = 600;

class Bar : public CControlBar {};

class Docking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, kFrameWidth, kFrameHeight, nullptr, nullptr));
    // AFX_IDW_PANE_FIRST marks the window that receives what the dock bars leave over; the 10 by
    // 10 start size is replaced by the layout.
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, AFX_IDW_PANE_FIRST));
    // Creates the frame's dock bars, so it has to precede any DockControlBar or GetControlBar call
    // for them.
    frame.EnableDocking(CBRS_ALIGN_ANY);
  }
  void TearDown() override {
    // The bar goes before the frame that owns it, and pumping afterwards uses up messages left in
    // the queue, so they do not reach the next test.
    bar.DestroyWindow();
    frame.DestroyWindow();
    PfAutoPumpMessages();
  }

  // A floating bar of that size, owned by the frame.
  void makeBar(int width, int height, DWORD dockStyle) {
    ASSERT_TRUE(bar.CreateEx(0, nullptr, "bar", WS_POPUP | WS_VISIBLE, 100, 100, width, height, frame.m_hWnd, nullptr));
    bar.EnableDocking(dockStyle);
  }

  // GetWindowRect gives screen coordinates; converting them to the frame's client area makes them
  // comparable with the expected places.
  CRect placeIn(const CWnd& wnd) const {
    CRect rect;
    wnd.GetWindowRect(&rect);
    frame.ScreenToClient(&rect);
    return rect;
  }

  CFrameWnd frame;
  CWnd pane;
  Bar bar;
};

TEST_F(Docking, EachEdgeTakesTheDockedBarsSizeAndThePaneGetsTheRest) {
  const struct {
    UINT dockBar;
    CRect barPlace;
    CRect panePlace;
  } cases[] = {
      {AFX_IDW_DOCKBAR_LEFT, CRect(0, 0, 120, kFrameHeight), CRect(120, 0, kFrameWidth, kFrameHeight)},
      {AFX_IDW_DOCKBAR_RIGHT, CRect(680, 0, kFrameWidth, kFrameHeight), CRect(0, 0, 680, kFrameHeight)},
      {AFX_IDW_DOCKBAR_TOP, CRect(0, 0, kFrameWidth, 50), CRect(0, 50, kFrameWidth, kFrameHeight)},
      {AFX_IDW_DOCKBAR_BOTTOM, CRect(0, 550, kFrameWidth, kFrameHeight), CRect(0, 0, kFrameWidth, 550)},
  };
  // At the left and right the bar keeps its width of 120 and takes the full height; at the top and
  // bottom it keeps its height of 50. Hence 800 - 120 = 680 and 600 - 50 = 550.
  makeBar(120, 50, CBRS_ALIGN_ANY);
  EXPECT_TRUE(bar.IsFloating());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dockBar);
    // The same bar moves from edge to edge, so the pane's place also shows that the previous edge
    // was given back.
    frame.DockControlBar(&bar, c.dockBar);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(::GetParent(bar.m_hWnd), frame.GetControlBar(c.dockBar)->m_hWnd);
    EXPECT_EQ(placeIn(bar), c.barPlace);
    EXPECT_EQ(placeIn(pane), c.panePlace);
  }
}

TEST_F(Docking, HidingTheBarGivesItsEdgeBackAtOnceOrWhenTheLoopComesToIt) {
  makeBar(120, 50, CBRS_ALIGN_ANY);
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
  // The last argument asks for a delay: FALSE lays the frame out within the call, TRUE leaves it
  // to the message loop.
  frame.ShowControlBar(&bar, FALSE, FALSE);
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(placeIn(pane), CRect(0, 0, kFrameWidth, kFrameHeight));
  frame.ShowControlBar(&bar, TRUE, TRUE);
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_EQ(placeIn(pane).left, 0) << "a delayed layout waits for the loop";
  PfAutoPumpMessages();
  EXPECT_EQ(placeIn(pane).left, 120);
}

TEST_F(Docking, ABarStaysWhereItWasAtAnEdgeItMayNotDockTo) {
  // This bar allows only the right edge, so docking it at the left must leave both bar and pane
  // alone.
  makeBar(120, 50, CBRS_ALIGN_RIGHT);
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
  EXPECT_TRUE(bar.IsFloating());
  EXPECT_EQ(placeIn(pane), CRect(0, 0, kFrameWidth, kFrameHeight));
  frame.DockControlBar(&bar, 0);  // the first edge both allow
  EXPECT_EQ(bar.GetBarStyle(), DWORD(CBRS_ALIGN_RIGHT));
  frame.FloatControlBar(&bar, CPoint(300, 200));
  EXPECT_TRUE(bar.IsFloating());
  EXPECT_EQ(bar.GetStyle() & WS_CHILD, 0u) << "a window of its own";
  // For a popup window GetParent returns the owner.
  EXPECT_EQ(::GetParent(bar.m_hWnd), frame.m_hWnd) << "owned by the frame";
  EXPECT_EQ(placeIn(pane), CRect(0, 0, kFrameWidth, kFrameHeight));
}

TEST_F(Docking, ADeletedBarGivesItsEdgeBack) {
  // Made on the heap so that it can be deleted in mid-test; the fixture's own bar is never created
  // here.
  Bar* docked = new Bar;
  ASSERT_TRUE(docked->CreateEx(0, nullptr, "bar", WS_POPUP | WS_VISIBLE, 0, 0, 90, 40, frame.m_hWnd, nullptr));
  docked->EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(docked, AFX_IDW_DOCKBAR_RIGHT);
  EXPECT_EQ(placeIn(pane).right, kFrameWidth - 90);
  // Deleting the object also takes its window away, and the pane has its full width back once the
  // messages have been pumped.
  delete docked;
  PfAutoPumpMessages();
  EXPECT_EQ(placeIn(pane), CRect(0, 0, kFrameWidth, kFrameHeight));
}

}  // namespace
