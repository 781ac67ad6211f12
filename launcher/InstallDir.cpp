// The installation folder, taken from the launcher's own module file name.
#include "InstallDir.h"

CString getInstallDir() {
  char path[MAX_PATH] = "";
  if (::GetModuleFileName(NULL, path, MAX_PATH) == 0) return CString();
  CString folder = path;
  int lastSep = folder.ReverseFind('\\');
  return lastSep < 0 ? CString() : folder.Left(lastSep);
}
