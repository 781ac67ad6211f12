// The designer's steps in the layout dialogs.
#include "LayoutDlgSteps.h"

#include <pfautowin.h>

#include "GloableVar.h"

// Drives the layout dialogs through window messages and simulated input, so their own handlers
// react as they would to a designer. The steps take the window handle that Show returns and look
// controls up by id through Item. SetUp runs the base fixture before saving the device scale, and
// TearDown restores the scale before the base cleans up.
void LayoutDlgSteps::SetUp() {
  LayoutDialogTest::SetUp();
  savedDevScale = g_CGloableVar.devScale;
}

void LayoutDlgSteps::TearDown() {
  g_CGloableVar.devScale = savedDevScale;
  LayoutDialogTest::TearDown();
}

void LayoutDlgSteps::SetSetting(const char* section, const char* key, const char* value) const {
  ASSERT_TRUE(::WritePrivateProfileString(section, key, value, g_CGloableVar.iniPath));
}

HWND LayoutDlgSteps::Show(CAcUiDialog& dlg, int templateId) {
  Open(dlg, templateId);
  return dlg.GetSafeHwnd();
}

void LayoutDlgSteps::Retype(HWND hDlg, int id, const std::string& text) {
  HWND hEdit = Item(hDlg, id);
  ::SetFocus(hEdit);
  ::SendMessage(hEdit, EM_SETSEL, 0, -1);
  // Typing replaces the selection made above; an empty text has no keys to send, so Delete removes
  // it.
  if (text.empty())
    PfAutoPressKey(hEdit, VK_DELETE);
  else
    PfAutoType(hEdit, text.c_str());
}

void LayoutDlgSteps::PressTab() { PfAutoPressKey(NULL, VK_TAB); }

void LayoutDlgSteps::Click(HWND hDlg, int id) { PfAutoClick(Item(hDlg, id)); }

bool LayoutDlgSteps::IsChecked(HWND hDlg, int id) { return PfAutoIsChecked(Item(hDlg, id)) != FALSE; }

bool LayoutDlgSteps::IsEnabled(HWND hDlg, int id) { return ::IsWindowEnabled(Item(hDlg, id)) != FALSE; }

void LayoutDlgSteps::CloseBox(HWND hDlg) {
  ::SendMessage(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
  PfAutoPumpMessages();
}

LRESULT LayoutDlgSteps::KeepFocus(HWND hDlg) { return ::SendMessage(hDlg, WM_ACAD_KEEPFOCUS, 0, 0); }

void LayoutDlgSteps::MouseOver(HWND hDlg) { PfAutoMouse(hDlg, WM_MOUSEMOVE, 10, 10); }

int LayoutDlgSteps::CancelsShown() {
  const std::string shown = CommandLine();
  int cancels = 0;
  // Searching on from at + 1 lets two matches share an asterisk: "*Cancel*Cancel*" counts 2, at 0
  // and at 7.
  for (size_t at = shown.find("*Cancel*"); at != std::string::npos; at = shown.find("*Cancel*", at + 1)) ++cancels;
  return cancels;
}
