// The resizable dialog for real: its sizing border and size limits (WM_GETMINMAXINFO), dragging by the client area
// (WM_NCHITTEST), and registered controls moved and stretched as the dialog is resized (WM_SIZE), also after one of
// them has been destroyed.
#include "SizingDialog.h"
#include "GridTestSupport.h"

namespace {

class SizingDialogTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Open();
  }
  void TearDown() override {
    if (dialog_ && dialog_->m_hWnd != NULL) dialog_->DestroyWindow();
    GridTest::TearDown();
  }
  void Open() {
    if (dialog_ && dialog_->m_hWnd != NULL) dialog_->DestroyWindow();
    dialog_ = std::make_unique<CSizingDialog>(IDD_GRID_SIZING);
    ASSERT_TRUE(dialog_->Create(IDD_GRID_SIZING));
    dialog_->ShowWindow(SW_SHOW);
    dialog_->GetWindowRect(&initial_);
  }
  void Grow(int dx, int dy) {
    dialog_->SetWindowPos(NULL, 0, 0, initial_.Width() + dx, initial_.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
  }
  CRect RectOf(int id) const {
    CRect rect;
    dialog_->GetDlgItem(id)->GetWindowRect(&rect);
    dialog_->ScreenToClient(&rect);
    return rect;
  }
  MINMAXINFO Limits() const {
    MINMAXINFO info = {};
    info.ptMaxTrackSize = POINT{5000, 5000};
    dialog_->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    return info;
  }

  std::unique_ptr<CSizingDialog> dialog_;
  CRect initial_;
};

TEST_F(SizingDialogTest, CannotBeMadeSmallerThanAtCreationAndLocksHoldTheirSide) {
  EXPECT_TRUE(dialog_->GetStyle() & WS_THICKFRAME);
  MINMAXINFO free = Limits();
  EXPECT_EQ(free.ptMinTrackSize.x, initial_.Width());
  EXPECT_EQ(free.ptMinTrackSize.y, initial_.Height());
  EXPECT_EQ(free.ptMaxTrackSize.x, 5000);
  dialog_->LockDialogHeight();
  dialog_->LockDialogWidth();
  MINMAXINFO locked = Limits();
  EXPECT_EQ(locked.ptMaxTrackSize.x, initial_.Width());  // minimum and maximum agree: no resizing at all
  EXPECT_EQ(locked.ptMaxTrackSize.y, initial_.Height());
}

TEST_F(SizingDialogTest, TheClientAreaDragsTheDialog) {
  CRect client;
  dialog_->GetClientRect(&client);
  CPoint centre = client.CenterPoint();
  dialog_->ClientToScreen(&centre);
  EXPECT_EQ(dialog_->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)), HTCAPTION);
  EXPECT_EQ(dialog_->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(initial_.left - 50, initial_.top - 50)), HTNOWHERE);
}

TEST_F(SizingDialogTest, ControlsFollowTheGrowthByTheirPercentages) {
  CRect left = RectOf(IDC_LEFT), right = RectOf(IDC_RIGHT), bottom = RectOf(IDC_BOTTOM);
  ASSERT_EQ(dialog_->MoveControlX(IDC_LEFT, 50), 1);
  ASSERT_EQ(dialog_->StretchControlX(IDC_RIGHT, 100), 1);
  ASSERT_EQ(dialog_->MoveControlX(IDC_BOTTOM, 100), 1);
  ASSERT_EQ(dialog_->StretchControlY(IDC_BOTTOM, 100), 1);
  EXPECT_EQ(dialog_->MoveControlX(4242, 10), 0);

  Grow(100, 40);
  EXPECT_EQ(RectOf(IDC_LEFT), CRect(left.left + 50, left.top, left.right + 50, left.bottom));
  EXPECT_EQ(RectOf(IDC_RIGHT), CRect(right.left, right.top, right.right + 100, right.bottom));
  // Keeps its distance to the right edge and grows downwards.
  EXPECT_EQ(RectOf(IDC_BOTTOM), CRect(bottom.left + 100, bottom.top, bottom.right + 100, bottom.bottom + 40));

  Grow(-1, 0);  // shrinking moves the other way; products are truncated toward zero
  EXPECT_EQ(RectOf(IDC_LEFT).left, left.left);
  EXPECT_EQ(RectOf(IDC_RIGHT).right, right.right - 1);

  Grow(0, 0);
  EXPECT_EQ(RectOf(IDC_LEFT), left);
  EXPECT_EQ(RectOf(IDC_RIGHT), right);
  EXPECT_EQ(RectOf(IDC_BOTTOM), bottom);
}

TEST_F(SizingDialogTest, RegisteringAgainKeepsTheOtherPercentageAndRetakesTheReference) {
  ASSERT_EQ(dialog_->StretchControlX(IDC_LEFT, 100), 1);
  dialog_->GetDlgItem(IDC_LEFT)->SetWindowPos(NULL, 30, 40, 50, 20, SWP_NOZORDER);
  ASSERT_EQ(dialog_->MoveControlY(IDC_LEFT, 100), 1);
  Grow(20, 10);
  EXPECT_EQ(RectOf(IDC_LEFT), CRect(30, 50, 100, 70));
}

TEST_F(SizingDialogTest, ADestroyedControlIsForgottenAndTheOthersStillFollow) {
  // Whichever place the destroyed control has in the map's order, the controls after it are laid out.
  for (int destroyed : {IDC_LEFT, IDC_RIGHT, IDC_BOTTOM}) {
    Open();
    std::map<int, CRect> before;
    for (int id : {IDC_LEFT, IDC_RIGHT, IDC_BOTTOM}) {
      before[id] = RectOf(id);
      ASSERT_EQ(dialog_->MoveControlX(id, 100), 1);
    }
    dialog_->GetDlgItem(destroyed)->DestroyWindow();
    Grow(30, 0);
    Grow(60, 0);  // a second pass after the record was dropped
    for (int id : {IDC_LEFT, IDC_RIGHT, IDC_BOTTOM}) {
      if (id == destroyed) continue;
      EXPECT_EQ(RectOf(id).left, before[id].left + 60) << "control " << id << " with " << destroyed << " destroyed";
    }
  }
}

}  // namespace
