// The shell's special folders, mapped to the host's own folders of the user.
#include "shlobj.h"

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/settingsstore.h"
#include "pflog.h"
#include "pfpath.h"

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, so the folder names added by the callers never end up directly
  // under "/".
  return home && *home ? home : "/tmp";
}

std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  // Only an absolute value is taken; an unset, empty or relative one falls back to the folder
  // under the home.
  if (value && value[0] == '/') return value;
  return HomeFolder() + fallbackUnderHome;
}

// The host folder of a CSIDL; empty for one this platform does not keep.
std::string HostFolderOf(int csidl) {
  // The flag bits go first, so that a CSIDL combined with CSIDL_FLAG_CREATE still meets its case.
  switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return HomeFolder() + "/Desktop";
    case CSIDL_PERSONAL:
      return HomeFolder() + "/Documents";
    case CSIDL_APPDATA:
      return XdgFolder("XDG_CONFIG_HOME", "/.config");
    case CSIDL_LOCAL_APPDATA:
      return XdgFolder("XDG_DATA_HOME", "/.local/share");
    case CSIDL_WINDOWS:
      return pfstore::WindowsFolder();
    default:
      return std::string();
  }
}

bool IsFolder(const std::string& host) {
  // stat follows links, so a link to a folder counts as one; a failing stat reads as no folder.
  struct stat status;
  return ::stat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) {
  if (!pszPath) return E_INVALIDARG;
  std::string host = HostFolderOf(csidl);
  if (host.empty()) {
    PfLog("SHGetFolderPath: the special folder 0x%x is not kept on this platform", static_cast<unsigned>(csidl));
    return E_INVALIDARG;
  }
  if (!IsFolder(host) && (csidl & CSIDL_FLAG_CREATE)) {
    DWORD error = ERROR_SUCCESS;
    if (!pfstore::MakeFolders(host, error)) return HRESULT_FROM_WIN32(error);
  }
  // From here on a missing folder or a path that is too long leaves an empty text; the error
  // returns above leave the buffer untouched.
  pszPath[0] = '\0';
  if (!IsFolder(host)) return S_FALSE;
  std::string path = PfWindowsPath(host);
  // The terminator needs a place too, so 259 bytes is the longest path returned.
  if (path.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  std::memcpy(pszPath, path.c_str(), path.size() + 1);
  return S_OK;
}

BOOL SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate) {
  // S_FALSE, the answer for a missing folder, is a success code; comparing with S_OK turns it into
  // FALSE.
  return SHGetFolderPathA(hwnd, csidl | (fCreate ? CSIDL_FLAG_CREATE : 0), nullptr, SHGFP_TYPE_CURRENT, pszPath) ==
         S_OK;
}
