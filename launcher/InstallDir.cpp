// The installation folder, taken from the launcher's own module file name.
#include "InstallDir.h"

CString getInstallDir() {
  char path[MAX_PATH] = "";
  DWORD length = ::GetModuleFileName(NULL, path, MAX_PATH);
  // A name that does not fit comes back cut: refused rather than taken for another folder.
  if (length == 0 || length >= MAX_PATH) return CString();
  CString folder = path;
  int lastSep = folder.ReverseFind('\\');
  return lastSep < 0 ? CString() : folder.Left(lastSep);
}
