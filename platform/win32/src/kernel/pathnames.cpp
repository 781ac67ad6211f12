// Path names: the current folder, full paths, the Windows folder, the temporary folder and temporary file names,
// short and long forms (there are no 8.3 names here: both forms are the path itself).
#include <windows.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "hostfile.h"
#include "pfpath.h"
#include "settingsstore.h"
#include "winpath.h"

namespace {

// Windows' answer for a text returned in a caller's buffer: its length when it fits with its terminator, else the
// size the buffer needs (terminator included).
DWORD DeliverText(const std::string& text, LPSTR buffer, DWORD capacity) {
  // A text that does not fit leaves the buffer untouched and sets no last error; the caller tells
  // the cases apart by comparing the result with its capacity. For 5 bytes, capacity 6 gives 5 and
  // a copy, capacity 5 gives 6 and none.
  if (!buffer || text.size() + 1 > capacity) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Scans from the start because a GBK trail byte can equal '\\': for the bytes 81 5C the pair is
// skipped whole and the answer is false, where a test of the last byte alone would say true.
bool EndsWithSeparator(const std::string& gbk) {
  bool separator = false;
  for (size_t i = 0; i < gbk.size(); ++i) {
    if (pf::IsGbkLead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) {
      ++i;
      separator = false;
    } else {
      separator = gbk[i] == '\\' || gbk[i] == '/';
    }
  }
  return separator;
}

// Counts a double-byte character as one, so three characters may take six bytes. A lead byte right
// before the terminator is copied alone, which keeps p from stepping past the end.
std::string FirstCharacters(const char* text, size_t count) {
  std::string result;
  for (const char* p = text; *p && count > 0; --count) {
    bool doubleByte = pf::IsGbkLead(static_cast<unsigned char>(*p)) && p[1];
    result.append(p, doubleByte ? 2 : 1);
    p += doubleByte ? 2 : 1;
  }
  return result;
}

bool IsExistingFolder(LPCSTR path) {
  std::string host;
  struct stat status {};
  return PfHostPath(path, host) && stat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A short or long form: the path as given, once it is known to exist.
DWORD SamePathIfItExists(LPCSTR path, LPSTR buffer, DWORD capacity) {
  std::string host;
  if (!pf::HostPathOfArgument(path, host)) return 0;
  pf::HostEntry entry;
  if (!pf::StatHost(host, entry)) {
    // errno still holds StatHost's failure here; a call put in between could overwrite it.
    SetLastError(errno == ENOENT ? pf::MissingPathError(host) : pf::ErrorFromErrno(errno));
    return 0;
  }
  // The caller's own spelling goes back, so a relative path stays relative.
  return DeliverText(path, buffer, capacity);
}

}  // namespace

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  return DeliverText(PfWindowsPath(pf::HostCurrentFolder()), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
  std::string host;
  if (!pf::HostPathOfArgument(lpPathName, host)) return FALSE;
  pf::HostEntry entry;
  if (!pf::StatHost(host, entry)) {
    SetLastError(errno == ENOENT ? pf::MissingPathError(host) : pf::ErrorFromErrno(errno));
    return FALSE;
  }
  if (!S_ISDIR(entry.status.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // The folder belongs to the whole process, so every thread's relative paths move with it. chdir
  // can still fail on a folder that was found, for instance without search permission.
  if (chdir(host.c_str()) != 0) {
    SetLastError(pf::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  pf::WindowsPath full;
  DWORD error = ERROR_SUCCESS;
  if (!pf::MakeFullWindowsPath(lpFileName, full, error, true)) {
    SetLastError(error);
    return 0;
  }
  std::string text = full.Format();
  DWORD result = DeliverText(text, lpBuffer, nBufferLength);
  if (lpFilePart) {
    // A needed size is always above the capacity, so a smaller result means the text was copied,
    // unless there was no buffer at all.
    bool fits = result < nBufferLength && lpBuffer;
    // The name's start is counted back from the end of the text, which works only when no
    // separator follows it.
    bool hasName = !full.components.empty() && !full.trailingSeparator;
    *lpFilePart = fits && hasName ? lpBuffer + (text.size() - full.components.back().size()) : nullptr;
  }
  return result;
}

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  const char* tmp = getenv("TMPDIR");
  // An unset, empty or relative TMPDIR falls back to /tmp.
  std::string host = tmp && tmp[0] == '/' ? tmp : "/tmp";
  std::string windows = PfWindowsPath(host);
  if (!EndsWithSeparator(windows)) windows += '\\';
  return DeliverText(windows, lpBuffer, nBufferLength);
}

UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
  // Trailing separators go, but a root such as "C:\" keeps its own: it is three bytes long, where
  // the loop stops.
  std::string windows = PfWindowsPath(pfstore::WindowsFolder());
  while (windows.size() > 3 && EndsWithSeparator(windows)) windows.pop_back();
  return static_cast<UINT>(DeliverText(windows, lpBuffer, uSize));
}

// A nonzero uUnique only builds a name, with no look at the disk; zero searches for a free number
// and leaves an empty file under that name. Folder "C:\t", prefix "abcd" and 0x1A2B give
// "C:\t\abc1A2B.TMP".
UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder = lpPathName;
  // An empty folder stays empty, as a lone '\\' would mean the root.
  if (!folder.empty() && !EndsWithSeparator(folder)) folder += '\\';
  std::string prefix = FirstCharacters(lpPrefixString ? lpPrefixString : "", 3);
  auto nameFor = [&](UINT number) {
    char hex[16];
    snprintf(hex, sizeof hex, "%X", number);
    return folder + prefix + hex + ".TMP";
  };
  auto deliver = [&](const std::string& name, UINT number) -> UINT {
    // The terminator needs a place too, so the longest name has MAX_PATH - 1 bytes.
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
    return number;
  };
  if (uUnique != 0) return deliver(nameFor(uUnique & 0xFFFF), uUnique & 0xFFFF);

  if (!IsExistingFolder(folder.c_str())) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  // As Windows does: start from the clock and take the first number whose file can be created.
  UINT start = (GetTickCount() ^ static_cast<UINT>(getpid())) & 0xFFFF;
  for (UINT step = 0; step < 0x10000; ++step) {
    // Wraps within 16 bits, so each number comes up once: from 0xFFFE the order is 0xFFFE, 0xFFFF,
    // 0, 1.
    UINT number = (start + step) & 0xFFFF;
    // Zero is the failure result and cannot stand for a file.
    if (number == 0) continue;
    std::string name = nameFor(number);
    // Checked before creation, so a name that cannot be delivered leaves no file behind.
    if (name.size() >= MAX_PATH) return deliver(name, number);
    // CREATE_NEW tests and creates in one step, so two callers cannot both win the same name.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return deliver(name, number);
    }
    DWORD error = GetLastError();
    // Other errors would not go away with another number; CreateFileA's last error stays for the
    // caller.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
  return SamePathIfItExists(lpszLongPath, lpszShortPath, cchBuffer);
}

DWORD GetLongPathNameA(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer) {
  return SamePathIfItExists(lpszShortPath, lpszLongPath, cchBuffer);
}
