// CValmoBrowseFoler: the browser and its preselection.
#include "ValmoBrowseFoler.h"

#include <shlobj.h>

namespace {

// The browser's callback: preselects the folder given as lpData once the browser's window exists.
int CALLBACK PreselectFolder(HWND hwnd, UINT uMsg, LPARAM, LPARAM lpData) {
  if (uMsg == BFFM_INITIALIZED) ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, lpData);
  return 0;
}

}  // namespace

int CValmoBrowseFoler::BrowseFoler(CWnd* pOwner, CString& strPath) {
  char szDisplayName[MAX_PATH] = "";
  BROWSEINFO info = {};
  info.hwndOwner = pOwner != NULL ? pOwner->GetSafeHwnd() : NULL;
  info.pszDisplayName = szDisplayName;
  info.lpszTitle = VALMO_BROWSEFOLDER_TITLE;
  info.ulFlags = BIF_EDITBOX;
  info.lpfn = PreselectFolder;
  info.lParam = (LPARAM)strPath.GetString();
  LPITEMIDLIST pidl = ::SHBrowseForFolder(&info);
  if (pidl == NULL) return 0;
  char szPath[MAX_PATH] = "";
  const BOOL bHasPath = ::SHGetPathFromIDList(pidl, szPath);
  ::ILFree(pidl);
  if (!bHasPath) return 0;
  strPath = szPath;
  return 1;
}
