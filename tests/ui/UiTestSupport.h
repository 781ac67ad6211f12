// What the dialog tests share: a drawing with its command line captured and the automation of dialogs reset around
// each test; for the dialogs that write the catalogue, a copy of the installation's design database that Hollis is
// pointed at, with the catalogue and maker maps loaded from it. Texts are GBK and converted to UTF-8 at the
// sqlite3 calls.
#pragma once

#include <string>

#include <afxwin.h>

#include "DrawingTest.h"
#include "TempDir.h"

class DialogTest : public CommandLineDrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The text of a dialog's control.
  static std::string ItemText(HWND hDlg, int id);
  // The index of a combo box item of exactly that text, -1 when it has none.
  static int ComboIndex(HWND hCombo, const std::string& text);
  // What the command line showed since the last call (alerts included), GBK.
  static std::string CommandLine();
};

class DesignDbDialogTest : public DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // SQL on the copy; ADD_FAILURE on an error.
  void Exec(const std::string& sql);
  // Every row of the query, columns joined by '|', rows by '\n' ("<none>" without a row, "<null>" for NULL).
  std::string Dump(const std::string& sql);

  TempDir dir;
};
