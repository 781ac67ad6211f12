// AfxMessageBox and the application's name that captions it.
#include <afxwin.h>

#include <unistd.h>

#include <string>

#include "pftext.h"
#include "wndstate.h"

namespace {

// The file title of the running program, in the ANSI code page.
std::string ProgramTitle() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return std::string();
  std::string hostPath(path, static_cast<size_t>(length));
  std::string name = hostPath.substr(hostPath.rfind('/') + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return PfUtf8ToGbk(name);
}

UINT WithDefaultIcon(UINT type) {
  if ((type & MB_ICONMASK) != 0) return type;
  switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
      return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return type | MB_ICONQUESTION;
    default:
      return type;  // MFC gives the rarely used kinds no icon
  }
}

}  // namespace

LPCSTR AfxGetAppName() {
  LPCSTR appName = pfmfc::ApplicationName();
  if (appName != NULL) return appName;
  static const std::string title = ProgramTitle();
  return title.c_str();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  return MessageBox(NULL, text, AfxGetAppName(), WithDefaultIcon(type));
}
