// Name parts of Windows paths for CFile and CFileFind, multi-byte aware as MFC's multi-byte build is.
#include "fileparts.h"

#include <mbstring.h>

int PfNameOffset(LPCSTR path, bool colonSeparates) {
  int start = 0;
  for (int i = 0; path[i] != '\0'; ++i) {
    if (_ismbblead((unsigned char)path[i]) && path[i + 1] != '\0') {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/' || (colonSeparates && path[i] == ':')) {
      start = i + 1;
    }
  }
  return start;
}

CString PfNameWithoutExtension(LPCSTR name) {
  int dot = -1;
  for (int i = 0; name[i] != '\0'; ++i) {
    if (_ismbblead((unsigned char)name[i]) && name[i + 1] != '\0') {
      ++i;
    } else if (name[i] == '.') {
      dot = i;
    }
  }
  return dot < 0 ? CString(name) : CString(name, dot);
}
