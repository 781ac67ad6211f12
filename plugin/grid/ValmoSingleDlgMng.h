// CValmoSingleDlgMng: a registry of modeless windows that can all be destroyed at once. All of it is static.
#pragma once

#include <afxtempl.h>
#include <afxwin.h>

#include "KorvelExport.h"

class KORVEL_API CValmoSingleDlgMng {
 public:
  // Adds the window at the end; a window may be listed twice.
  static void Append(CWnd* pWnd);
  // Takes the first entry of the window off the list; a window not listed changes nothing.
  static void Remove(CWnd* pWnd);
  // Destroys every listed window that still has a handle and empties the list, which would otherwise hold
  // windows that are gone.
  static void DeleteAll();

 protected:
  CValmoSingleDlgMng() = default;  // never instantiated

  // The registered windows, in the order they came; the windows are not owned.
  static CList<CWnd*, CWnd*&> m_listWnd;
};
