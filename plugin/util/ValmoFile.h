// CValmoFile: static helpers over file names, folders and files (paths, listings, folder trees, module folders,
// temporary files, shape fonts). Paths are multi-byte texts with "\" as the separator.
#pragma once

#include <afx.h>

#include "KorvelExport.h"

class KORVEL_API CValmoFile {
 public:
  // --- Files ---
  static int SetFileReadOnly(const char* path, int readOnly);
  // Deletes a file or a whole folder through the shell, into the recycle bin.
  static int DeleteFileA(CString path);
  // Empties a folder (useShell 0: the folder stays) or deletes it with everything in it through the shell.
  static int DeleteDir(CString folder, int useShell);
  static CString CreateTempFile(const char* prefix);

  // --- Path texts ---
  static int IsPath(CString path);
  static int IsFileName(CString name);
  static CString GetNameFromFileName(CString path);
  static CString GetPathFromFileName(CString path);
  static void AddDirSep(CString& path);
  static CString GetFileName(const char* path);
  static CString GetFileExt(const char* path);
  static CString GetUpLevelDirectory(CString path);

  // --- Listings ---
  // ext is given without a dot, or "*.*" for every entry; appends to files.
  static int GetAllFilesInPath(CStringArray& files, CString folder, CString ext, int recurse);
  static int FindFile(CStringArray& names, CString folder, CString pattern);
  static int FinePath(CStringArray& names, CString folder);

  // --- Folders ---
  static int CreateDir(CString path);

  // --- Module and installation folders ---
  static CString GetSetupPath(CString applicationKey);
  static CString GetFullPathFromExeDll();
  static CString GetUpLevelDirectory(HINSTANCE module);
  static CString GetUpTwoLevelDirectory(HINSTANCE module);
  static CString GetDirectory(HINSTANCE module);

  // --- Shape fonts ---
  static int GetFontName(CStringArray& folders, CStringArray& bigFonts, CStringArray& shapeFonts);
};
