// What the tests of the wire type and wire annotation dialogs share: the design database copy with the wire maps
// loaded from it, and the look of a dialog written to a PNG beside the test program.
#pragma once

#include <string>
#include <vector>

#include "UiTestSupport.h"

class WireDialogTest : public DesignDbDialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads the wire maps again from the copy (after the test changed its tables).
  static void LoadWireMaps();

  static HWND Item(HWND hDlg, int id);
  static void Click(HWND hDlg, int id);
  static bool Checked(HWND hDlg, int id);
  // The texts of a list box's or combo box's items, in list order.
  static std::vector<std::string> ListItems(HWND hList);
  // The index of a list box item of exactly that text, -1 when it has none.
  static int ListIndex(HWND hList, const std::string& text);
  // Writes the window beside the test program, for a look at its layout.
  static void SavePng(HWND hWnd, const std::string& name);
};
