// The steps a designer takes in a modeless layout dialog, over the layout dialogs' fixture: retyping a box, moving
// on with Tab, clicking, the close box, the mouse over the dialog and the host's keep-focus query. The device scale
// is kept around each test, as the room dialog sets it.
#pragma once

#include <string>

#include "LayoutDlgTestSupport.h"

class LayoutDlgSteps : public LayoutDialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void SetSetting(const char* section, const char* key, const char* value) const;

  // Opens the dialog as the core does; its window.
  static HWND Show(CAcUiDialog& dlg, int templateId);
  static HWND Item(HWND hDlg, int id) { return PfItem(hDlg, id); }
  // Replaces the text of an entry box as the designer does: select all, type (an empty text deletes it).
  static void Retype(HWND hDlg, int id, const std::string& text);
  // Tab in the dialog: the focus moves on, and the box left sees it go.
  static void PressTab();
  static void Click(HWND hDlg, int id);
  static bool IsChecked(HWND hDlg, int id);
  static bool IsEnabled(HWND hDlg, int id);
  // The close box of the caption, and what its closing posts.
  static void CloseBox(HWND hDlg);
  static LRESULT KeepFocus(HWND hDlg);
  static void MouseOver(HWND hDlg);
  // How often the command line showed a cancel since the last look.
  static int CancelsShown();

 private:
  float savedDevScale = 0;
};
