// CValmoSingleDlgMng: a registry of modeless windows that can all be destroyed at once. All of it is static.
#pragma once

#include <afxtempl.h>
#include <afxwin.h>

#include "KorvelExport.h"

class KORVEL_API CValmoSingleDlgMng {
 protected:
  CValmoSingleDlgMng() = default;  // never instantiated

  // The registered windows, in the order they came; the windows are not owned.
  static CList<CWnd*, CWnd*&> m_listWnd;
};
