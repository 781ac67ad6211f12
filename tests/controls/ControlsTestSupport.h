// What the image and preview control tests share: the dialog template of controls_resources.cpp and a fixture that
// leaves no windows or automation answers behind.
#pragma once

#include <gtest/gtest.h>

#include <afxcmn.h>
#include <pfautowin.h>

// A dialog with a report list view and an edit box.
const int IDD_CTRL_LIST = 700;
const int IDC_LIST = 1401;
const int IDC_FIELD = 1402;

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { PfAutomationReset(); }
  void TearDown() override {
    PfAutoPumpMessages();
    PfAutomationReset();
    CWnd::DeleteTempMap();
  }

  // Takes the first message of that kind queued for the window, or returns false.
  static bool TakeQueued(HWND hWnd, UINT message, MSG& msg) {
    return ::PeekMessage(&msg, hWnd, message, message, PM_REMOVE) != FALSE;
  }
};
