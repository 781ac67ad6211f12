// The shared code of the modeless layout dialogs.
#include "LayoutDlgFrame.h"

#include <cstdlib>

#include "DlgLeaderSet.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "ValmoModuleRes.h"
#include "ValmoPub.h"

// Gives the layout dialogs one common way to the settings file, list filling, focus and the host's
// commands, all through static methods without an object. The numeric readers convert what the
// text reader returns, and the numeric writer formats its value for the text writer. Focus rests
// on one global flag shared by all these dialogs.
CString CLayoutDlgFrame::ReadSetting(LPCSTR section, LPCSTR key, LPCSTR defaultText) {
  char text[VALMO_LAYOUT_SETTING_SIZE] = "";
  ::GetPrivateProfileString(section, key, defaultText, text, VALMO_LAYOUT_SETTING_SIZE, g_CGloableVar.iniPath);
  return text;
}

int CLayoutDlgFrame::ReadIntSetting(LPCSTR section, LPCSTR key, LPCSTR defaultText) {
  return atoi(ReadSetting(section, key, defaultText));
}

double CLayoutDlgFrame::ReadRealSetting(LPCSTR section, LPCSTR key, LPCSTR defaultText) {
  return atof(ReadSetting(section, key, defaultText));
}

BOOL CLayoutDlgFrame::WriteSetting(LPCSTR section, LPCSTR key, int value) {
  CString text;
  text.Format("%d", value);
  // A CString argument selects the text overload, so this does not call itself.
  return WriteSetting(section, key, text);
}

BOOL CLayoutDlgFrame::WriteSetting(LPCSTR section, LPCSTR key, const CString& text) {
  return ::WritePrivateProfileString(section, key, text, g_CGloableVar.iniPath);
}

// The entries keep their index only in a list without CBS_SORT.
void CLayoutDlgFrame::AddListEntries(CWnd* pList, std::initializer_list<LPCSTR> entries) {
  if (pList == NULL) return;
  for (LPCSTR entry : entries) pList->SendMessage(CB_ADDSTRING, 0, (LPARAM)entry);
}

void CLayoutDlgFrame::AddRotationEntries(CWnd* pList) { AddListEntries(pList, {"0度", "90度", "180度", "270度"}); }

void CLayoutDlgFrame::AddEdgeEntries(CWnd* pList) { AddListEntries(pList, {"1/2间距", "0间距", "1/4间距"}); }

void CLayoutDlgFrame::NoteMouseOver() { g_bMouseOverDlg = 1; }

LRESULT CLayoutDlgFrame::KeepFocusAnswer() { return g_bMouseOverDlg != 0 ? 1 : 0; }

void CLayoutDlgFrame::EndLayoutCommand() {
  CValmoPub::SendAcadCommand(VALMO_CANCEL_CHAR);
  CValmoPub::SendAcadCommand(VALMO_CANCEL_CHAR);
  HideBlockPalette();
}

BOOL CLayoutDlgFrame::ChooseWireType(int mode, CString& name) {
  // Declared before the dialog, so it is destroyed after it.
  CValmoModuleRes resources;
  CDlgLeaderSet dlg(mode, NULL);
  // On cancel or an empty choice, the caller's name stays unchanged.
  if (dlg.DoModal() != IDOK || dlg.m_strLineName.IsEmpty()) return FALSE;
  name = dlg.m_strLineName;
  return TRUE;
}
