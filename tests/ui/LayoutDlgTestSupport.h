// What the tests of the modeless layout dialogs share: a settings file of the test's own that the plug-in's
// settings point at, the code-table maps emptied around each test, a dialog made modeless from its template as the
// core makes it, and a command that is waiting for a point while the designer works in the dialog.
#pragma once

#include <functional>
#include <string>

#include <acui.h>

#include "UiTestSupport.h"

class LayoutDialogTest : public DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The settings file, GBK.
  void WriteSettings(const std::string& content);
  std::string Settings() const;
  // A key's text as the dialogs read it; "<none>" when the file lacks it.
  std::string Setting(const char* section, const char* key) const;

  // Creates the dialog's window, no parent, the plug-in's resources current, and shows it.
  static void Open(CAcUiDialog& dlg, int templateId);
  static HWND Item(const CWnd& dlg, int id) { return PfItem(dlg.GetSafeHwnd(), id); }
  static HWND PfItem(HWND hDlg, int id);

  // Adds a wire type to g_LeaderSetMap.
  static void AddWireType(const char* name, const char* type, const char* width, const char* colour, const char* dim,
                          const char* layer);
  static void AddLayerRow(long id, const char* name, const char* isLoad);

  // Runs a command that does what `during` does and then waits for a point, which the command line would give
  // ("1,1"); the command's result (RTNORM, RTCAN) and what it got for the point.
  struct CommandRun {
    int result;
    int pointStatus;
  };
  static CommandRun RunPlacement(const std::function<void()>& during);

  // Writes a picture of the window beside the test program.
  static void SavePicture(HWND hWnd, const std::string& name);

  TempDir dir;

 private:
  CString savedIniPath;
  int savedBreakLine = 0;
  CString savedCurBlkName;
};
