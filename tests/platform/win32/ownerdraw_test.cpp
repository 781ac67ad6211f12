// Owner-drawn buttons in a dialog: taking the focus does not make one the default push button, so it keeps its
// style and its owner keeps drawing it.
#include <gtest/gtest.h>

#include "pfautowin.h"
#include "pfresource.h"
#include "windows.h"

namespace {

const int IDD_OWNERDRAW = 310;
const int IDC_DRAWN = 1301;

const PfResourceTable kOwnerDrawResources = {
    {{IDD_OWNERDRAW,
      "owner-drawn",
      WS_POPUP | WS_CAPTION | WS_VISIBLE,
      0,
      0,
      0,
      120,
      60,
      "MS Shell Dlg",
      8,
      {{"BUTTON", "", IDC_DRAWN, BS_OWNERDRAW | WS_TABSTOP, 0, 10, 10, 40, 14},
       {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 60, 40, 50, 14}}}},
    {},
    {},
    {}};
PF_RESOURCES(kOwnerDrawResources);

// Returns TRUE for WM_INITDIALOG alone and FALSE for the rest, which leaves those messages to the
// default dialog handling.
INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(OwnerDrawButton, TakingTheFocusLeavesItOwnerDrawnAndTheDefaultWhereItWas) {
  HWND hDlg = CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_OWNERDRAW), NULL, Proc, 0);
  ASSERT_NE(nullptr, hDlg);
  HWND hDrawn = GetDlgItem(hDlg, IDC_DRAWN);
  // The answer must be the plain button code, without the flags for a default or ordinary push
  // button, since those mark buttons whose style changes with the focus.
  EXPECT_EQ((LRESULT)DLGC_BUTTON, SendMessageA(hDrawn, WM_GETDLGCODE, 0, 0));
  // A nonzero lParam says that wParam is the handle of the control to focus, not a direction.
  SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)hDrawn, TRUE);
  PfAutoPressKey(hDrawn, VK_TAB);
  PfAutoPressKey(NULL, VK_TAB);
  // The button type is a number in the low style bits, so making this a default push button would
  // replace BS_OWNERDRAW rather than add to it.
  EXPECT_EQ((LONG)BS_OWNERDRAW, GetWindowLongA(hDrawn, GWL_STYLE) & BS_TYPEMASK);
  EXPECT_EQ((LONG)BS_DEFPUSHBUTTON, GetWindowLongA(GetDlgItem(hDlg, IDOK), GWL_STYLE) & BS_TYPEMASK);
  EXPECT_EQ(IDOK, LOWORD(SendMessageA(hDlg, DM_GETDEFID, 0, 0)));
  DestroyWindow(hDlg);
}

}  // namespace
