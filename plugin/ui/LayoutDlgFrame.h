// CLayoutDlgFrame: what the modeless layout dialogs share: their settings in the plug-in's sysconfig.ini, the
// keep-focus answer, the close-box ending and the wire type dialog opened from them.
#pragma once

#include <afxwin.h>

#include <initializer_list>

#include "KorvelExport.h"

// A setting is read into a buffer of this many characters; a longer text is cut.
const int VALMO_LAYOUT_SETTING_SIZE = 256;
// The wire type a dialog starts with when its settings name none.
#define VALMO_DEFAULT_LINE_NAME "DEFAULT"
// The character that cancels the command running in the host.
const int VALMO_CANCEL_CHAR = 3;

class KORVEL_API CLayoutDlgFrame {
 public:
  // The text of a setting; defaultText when the file or the key is missing.
  static CString ReadSetting(LPCSTR section, LPCSTR key, LPCSTR defaultText);
  // A setting as a number (atoi, atof): text that is not a number gives 0.
  static int ReadIntSetting(LPCSTR section, LPCSTR key, LPCSTR defaultText);
  static double ReadRealSetting(LPCSTR section, LPCSTR key, LPCSTR defaultText);
  // Writes the value as decimal text, or the text as it stands; FALSE when the file cannot be written.
  static BOOL WriteSetting(LPCSTR section, LPCSTR key, int value);
  static BOOL WriteSetting(LPCSTR section, LPCSTR key, const CString& text);

  // The fixed entries of a drop-down list, in order (a resource script's list data).
  static void AddListEntries(CWnd* pList, std::initializer_list<LPCSTR> entries);
  // The rotation list of the array placements ("0度" to "270度": index 0 to 3) and their list of the outer devices'
  // distance from the ends ("1/2间距", "0间距", "1/4间距": index 0 to 2), which the core reads by index.
  static void AddRotationEntries(CWnd* pList);
  static void AddEdgeEntries(CWnd* pList);

  // The mouse moved over a dialog: it keeps the keyboard focus until the core sees the mouse over the drawing.
  static void NoteMouseOver();
  // The answer to the host's keep-focus query of a dialog that keeps the focus while the mouse was last over it.
  static LRESULT KeepFocusAnswer();

  // The close box: ends the running layout command (the cancel character, twice, for a command nested in another)
  // and hides the block palette.
  static void EndLayoutCommand();

  // Runs the wire type dialog in that mode, the plug-in's resources current; TRUE, with the name, when it ended
  // with OK and a wire type was chosen.
  static BOOL ChooseWireType(int mode, CString& name);
};
