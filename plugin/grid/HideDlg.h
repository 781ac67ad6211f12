// CHideDlg: hides a window for as long as it lives, and shows it again when it goes.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

class KORVEL_API CHideDlg {
 public:
  // A window without a handle is neither hidden nor shown again.
  explicit CHideDlg(CWnd* pWnd);
  virtual ~CHideDlg();

 private:
  CWnd* m_pWnd;  // the window hidden; null when none was
};
