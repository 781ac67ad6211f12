// CValmoBrowseFoler: the shell's folder browser, opened on a folder given.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

#define VALMO_BROWSEFOLDER_TITLE "选择文件夹"

class KORVEL_API CValmoBrowseFoler {
 public:
  // Opens on strPath; 1 with the folder picked in strPath, 0 leaving it when the user cancels or picks an item
  // that is no folder.
  static int BrowseFoler(CWnd* pOwner, CString& strPath);
};
