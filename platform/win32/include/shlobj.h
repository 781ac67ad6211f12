// The shell's folder browser and special folders (ANSI forms). Without a desktop, the folder a user would pick
// comes from the automation queue (kind "SHBrowseForFolder", keyed by the browser's title).
#pragma once

#include "windef.h"
#include "winerror.h"

// Item-id lists are packed, as the shell lays them out: a byte count, then the item's data, ended by a zero count.
#pragma pack(push, 1)
typedef struct _SHITEMID {
  USHORT cb;
  BYTE abID[1];
} SHITEMID, *LPSHITEMID;
typedef const SHITEMID* LPCSHITEMID;
typedef struct _ITEMIDLIST {
  SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
#pragma pack(pop)
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;

typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

typedef struct _browseinfoA {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;  // null: the desktop
  LPSTR pszDisplayName;        // receives the chosen item's display name; MAX_PATH bytes
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
} BROWSEINFOA, *PBROWSEINFOA, *LPBROWSEINFOA;
typedef BROWSEINFOA BROWSEINFO;
typedef LPBROWSEINFOA LPBROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_RETURNFSANCESTORS 0x00000008
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_BROWSEINCLUDEURLS 0x00000080
#define BIF_BROWSEFORCOMPUTER 0x00001000
#define BIF_BROWSEFORPRINTER 0x00002000
#define BIF_BROWSEINCLUDEFILES 0x00004000
#define BIF_SHAREABLE 0x00008000

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_WINDOWS 0x0024
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// The browser's callback messages and the messages the callback may send to the browser's window.
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_SETSELECTIONA (0x0400 + 102)  // WM_USER + 102
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

// Answers with a folder, or with an item that has no file-system path (answer "virtual:<name>", e.g. a network
// neighbourhood), which BIF_RETURNONLYFSDIRS refuses. The display name goes to pszDisplayName. Returns a new
// item-id list (release it with ILFree or CoTaskMemFree), or null on cancel. With a callback, the browser has a
// window: the callback hears BFFM_INITIALIZED with it and may preselect a folder with BFFM_SETSELECTION (wParam
// TRUE: lParam is a path; FALSE: an item-id list); the request then offers that folder as its one choice, and the
// answer "IDOK" takes it.
PF_API PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA lpbi);
// TRUE with the item's full path in pszPath (MAX_PATH bytes); FALSE, leaving pszPath alone, for an item with no
// file-system path.
PF_API BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath);
PF_API void ILFree(PIDLIST_ABSOLUTE pidl);

// The user's special folders, mapped to the host's: the desktop to ~/Desktop, documents to ~/Documents, application
// data to $XDG_CONFIG_HOME (or ~/.config), local application data to $XDG_DATA_HOME (or ~/.local/share), and the
// Windows folder to the platform's own. A folder that does not exist is created only when asked to.
PF_API BOOL SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate);
// S_OK; S_FALSE when the folder does not exist; E_INVALIDARG for a folder not kept here.
PF_API HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);

// The ANSI build's names.
#define SHBrowseForFolder SHBrowseForFolderA
#define SHGetPathFromIDList SHGetPathFromIDListA
#define SHGetSpecialFolderPath SHGetSpecialFolderPathA
#define SHGetFolderPath SHGetFolderPathA
