// A modal dialog that the automation lets run ("RUN") until its own program ends it from a thread timer of its
// modal loop, as the launcher's splash screen ends: through MFC's loop (destroyed) and the dialog manager's
// (EndDialog).
#include "WndTestSupport.h"

namespace {

HWND g_dialogRunWindow = NULL;
int g_dialogRunTicks = 0;
bool g_dialogRunDestroy = false;

void CALLBACK DialogRunTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (++g_dialogRunTicks < 3) return;
  ::KillTimer(NULL, id);
  if (g_dialogRunDestroy) {
    ::DestroyWindow(g_dialogRunWindow);
  } else {
    ::EndDialog(g_dialogRunWindow, 42);
  }
}

INT_PTR CALLBACK DialogRunProc(HWND hDlg, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  g_dialogRunWindow = hDlg;
  return TRUE;
}

class DialogRunDlg : public CDialog {
 public:
  DialogRunDlg() : CDialog(IDD_BARE) {}
  BOOL OnInitDialog() override {
    g_dialogRunWindow = m_hWnd;
    return CDialog::OnInitDialog();
  }
};

class DialogRun : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    g_dialogRunTicks = 0;
    g_dialogRunWindow = NULL;
    PfAutomationPush(PF_ASK_DIALOG, "#" + std::to_string(IDD_BARE), "run");
  }
  // The answer was taken, and nothing cancelled the dialog before the timer ended it.
  void ExpectRanToTheThirdTick() {
    EXPECT_EQ(g_dialogRunTicks, 3);
    EXPECT_EQ(PfAutomationPendingCount(), 0u);
    EXPECT_FALSE(::IsWindow(g_dialogRunWindow));
  }
};

}  // namespace

TEST_F(DialogRun, MfcDialogRunsUntilItsTimerDestroysIt) {
  g_dialogRunDestroy = true;
  DialogRunDlg dlg;
  UINT_PTR timer = ::SetTimer(NULL, 0, 30, DialogRunTimer);
  ASSERT_NE(timer, 0u);
  dlg.DoModal();
  ExpectRanToTheThirdTick();
}

TEST_F(DialogRun, DialogBoxRunsUntilItsTimerEndsIt) {
  g_dialogRunDestroy = false;
  ASSERT_NE(::SetTimer(NULL, 0, 30, DialogRunTimer), 0u);
  EXPECT_EQ(::DialogBoxParam(AfxGetResourceHandle(), MAKEINTRESOURCE(IDD_BARE), NULL, DialogRunProc, 0), 42);
  ExpectRanToTheThirdTick();
}
