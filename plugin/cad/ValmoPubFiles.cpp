// CValmoPub, files around the plug-in: the folders of loaded modules, the files of a folder, and the file-open
// and folder-browse dialogs.
#include "ValmoPub.h"

#include <aced.h>
#include <afxwin.h>
#include <commdlg.h>
#include <mbstring.h>
#include <shlobj.h>
#include <cstring>

namespace {

const unsigned char* Bytes(LPCSTR psz) { return reinterpret_cast<const unsigned char*>(psz); }

// The position of the last backslash, searched by characters since a backslash byte can be a trail byte; -1: none.
int LastBackslash(LPCSTR pszPath) {
  const unsigned char* pszFound = _mbsrchr(Bytes(pszPath), '\\');
  return pszFound ? static_cast<int>(pszFound - Bytes(pszPath)) : -1;
}

// The module's file name, empty when it cannot be read whole.
CString ModuleFileName(HINSTANCE hModule) {
  char szName[MAX_PATH] = "";
  const DWORD nRead = GetModuleFileName(hModule, szName, MAX_PATH);
  if (nRead == 0 || nRead >= MAX_PATH) return CString();
  return CString(szName);
}

bool IsDotEntry(const WIN32_FIND_DATA& data) {
  return strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0;
}

// A visible file, not a folder.
bool IsVisibleFile(const WIN32_FIND_DATA& data) {
  return !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) && !IsDotEntry(data);
}

// The path ends with "." and the extension, without regard to case; an empty extension takes every file.
bool HasExtension(const CString& strPath, const CString& strExt) {
  if (strExt.IsEmpty()) return true;
  const CString strTail = "." + strExt;
  const int nTailStart = strPath.GetLength() - strTail.GetLength();
  if (nTailStart < 0) return false;
  // The point is never a trail byte, so a matching tail starts on a character boundary.
  return _mbsicmp(Bytes(strPath) + nTailStart, Bytes(strTail)) == 0;
}

// Calls visit(full path, entry) for every entry of the folder, in the order the file system lists them;
// false when the folder cannot be searched.
template <typename Visit>
bool ForEachEntry(const CString& strFolder, Visit visit) {
  WIN32_FIND_DATA data;
  HANDLE hFind = FindFirstFile(strFolder + "\\*.*", &data);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  do {
    visit(strFolder + "\\" + data.cFileName, data);
  } while (FindNextFile(hFind, &data));
  FindClose(hFind);
  return true;
}

// The dialog's filter: pairs of shown name and pattern, each text ended by a zero byte, the list by another.
CString MakeFilter(const CString& strDescription, const CString& strExt, int bAllFiles) {
  CString strFilter;
  if (bAllFiles)
    strFilter.Format("%s(*.%s)?*.%s?All Files(*.*)?*.*??", (LPCSTR)strDescription, (LPCSTR)strExt, (LPCSTR)strExt);
  else
    strFilter.Format("%s(*.%s)?*.%s??", (LPCSTR)strDescription, (LPCSTR)strExt, (LPCSTR)strExt);
  const int nLength = strFilter.GetLength();
  LPSTR pszFilter = strFilter.GetBuffer(nLength);
  for (int nPos = 0; nPos < nLength; ++nPos) {
    if (_ismbblead(static_cast<unsigned char>(pszFilter[nPos])) && nPos + 1 < nLength)
      ++nPos;  // a double-byte character holds no '?'
    else if (pszFilter[nPos] == '?')
      pszFilter[nPos] = '\0';
  }
  strFilter.ReleaseBuffer(nLength);
  return strFilter;
}

}  // namespace

CString CValmoPub::GetModulePath(HINSTANCE hModule) {
  const CString strName = ModuleFileName(hModule);
  char szShort[MAX_PATH] = "";
  if (!strName.IsEmpty()) {
    const DWORD nShort = GetShortPathName(strName, szShort, MAX_PATH);
    if (nShort == 0 || nShort >= MAX_PATH) szShort[0] = '\0';
  }
  const int nSlash = LastBackslash(szShort);
  return nSlash >= 0 ? CString(szShort, nSlash) : CString();
}

CString CValmoPub::GetCurPath() {
  const CString strName = ModuleFileName(AfxGetInstanceHandle());
  const int nSlash = LastBackslash(strName);
  return nSlash >= 0 ? strName.Left(nSlash) : strName;
}

int CValmoPub::GetFilesInFolder(CString strFolder, CString strExt, CStringArray& aryFiles) {
  aryFiles.RemoveAll();
  if (strFolder.IsEmpty()) return 0;
  const bool bSearched = ForEachEntry(strFolder, [&](const CString& strPath, const WIN32_FIND_DATA& data) {
    if (IsVisibleFile(data) && HasExtension(strPath, strExt)) aryFiles.Add(strPath);
  });
  return bSearched ? 1 : 0;
}

int CValmoPub::DeleteAllFilesOnFolder(CString strFolder) {
  if (strFolder.IsEmpty()) return 0;
  const bool bSearched = ForEachEntry(strFolder, [](const CString& strPath, const WIN32_FIND_DATA& data) {
    // A file that cannot be deleted is simply left.
    if (IsVisibleFile(data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) DeleteFile(strPath);
  });
  return bSearched ? 1 : 0;
}

int CValmoPub::BrowseSelectFile(CString& strPath, CString strTitle, CString strDescription, CString strExt,
                                CString strInitialName, int bAllFiles) {
  strPath.Empty();
  const CString strFilter = MakeFilter(strDescription, strExt, bAllFiles);
  char szFile[MAX_PATH] = "";
  // A proposed name that does not fit the dialog's buffer is not proposed rather than cut.
  if (strInitialName.GetLength() < MAX_PATH) strcpy(szFile, strInitialName);

  OPENFILENAME ofn;
  memset(&ofn, 0, sizeof(ofn));
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = NULL;
  ofn.lpstrFilter = strFilter;
  ofn.lpstrFile = szFile;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrTitle = strTitle;
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetOpenFileName(&ofn)) return 0;
  strPath = szFile;
  return 1;
}

int CValmoPub::BrowseFolder(CString& strFolder) {
  strFolder.Empty();
  char szPath[MAX_PATH];
  memset(szPath, 0, sizeof(szPath));

  BROWSEINFO bi;
  memset(&bi, 0, sizeof(bi));
  bi.hwndOwner = adsw_acadMainWnd();
  bi.pidlRoot = NULL;  // the desktop
  bi.pszDisplayName = szPath;
  bi.lpszTitle = "请选择文件夹";
  LPITEMIDLIST pidl = SHBrowseForFolder(&bi);
  if (pidl == NULL) return 0;
  // An item without a file-system path (a network neighbourhood, say) is no folder to work in.
  const BOOL bHasPath = SHGetPathFromIDList(pidl, szPath);
  ILFree(pidl);
  if (!bHasPath) return 0;
  strFolder = szPath;
  return strFolder.IsEmpty() ? 0 : 1;
}

int CValmoPub::CleanupAcadMem() {
  // Its command line named no program, only the plug-in's folder; so nothing is started.
  return 1;
}
