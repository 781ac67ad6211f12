// The text of a control of a dialog, for the dialogs that read one field without exchanging all their data.
#pragma once

#include <afxwin.h>

inline CString itemText(const CWnd* pDlg, int nID) {
  CString text;
  pDlg->GetDlgItemText(nID, text);
  return text;
}
