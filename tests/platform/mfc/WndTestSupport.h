// What the window tests share: the dialog templates registered by wndtest_resources.cpp and a fixture that leaves
// no automation answers, dialog handlers or windows behind.
#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>
#include <pfautowin.h>
#include <pfresource.h>

#include <string>

// The data dialog: a name, a count, a check box, two radio groups, OK, Cancel and an "Apply" push button.
const int IDD_DATA = 500;
const int IDC_NAME = 1001;
const int IDC_COUNT = 1002;
const int IDC_AGREE = 1003;
const int IDC_SIZE_SMALL = 1004;
const int IDC_SIZE_LARGE = 1005;
const int IDC_SIDE_LEFT = 1006;
const int IDC_SIDE_RIGHT = 1007;
const int IDC_APPLY = 1010;
const int IDC_LABEL = 1011;

// A dialog with a single edit box and no OK or Cancel button.
const int IDD_BARE = 501;
const int IDC_BARE_EDIT = 1101;

// The lists dialog: a sorted drop-down combo box, a drop-down list, a sorted list box and a report list view.
const int IDD_LISTS = 502;
const int IDC_COMBO = 1201;
const int IDC_DROPLIST = 1202;
const int IDC_LISTBOX = 1203;
const int IDC_REPORT = 1204;

class WndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PfAutomationReset();
    PfAutoRemoveDialogHandlers();
  }
  void TearDown() override {
    PfAutoPumpMessages();
    PfAutoRemoveDialogHandlers();
    PfAutomationReset();
    CWnd::DeleteTempMap();
  }

  static HWND Item(HWND hDlg, int id) { return ::GetDlgItem(hDlg, id); }

  // The text of the last message box shown (GBK), or "" when none was.
  static std::string LastMessageBoxText() {
    std::string text;
    for (const PfRequest& request : PfAutomationRequests()) {
      if (request.kind == PF_ASK_MESSAGEBOX) text = request.text;
    }
    return text;
  }
};
