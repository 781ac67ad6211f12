// Files and folders by name: attributes, delete, copy, move, create and remove folders, with Windows' rules
// (a read-only file cannot be deleted or replaced; moves do not replace unless asked) and Windows' error codes.
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hostfile.h"
#include "pflog.h"
#include "pftext.h"
#include "winpath.h"

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Resolves a path that must name an existing entry; sets the Windows error for a missing one.
bool ResolveExisting(LPCSTR path, std::string& host, pf::HostEntry& entry) {
  if (!pf::HostPathOfArgument(path, host)) return false;
  if (pf::StatHost(host, entry)) return true;
  SetLastError(errno == ENOENT ? pf::MissingPathError(host) : pf::ErrorFromErrno(errno));
  return false;
}

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The host path for a new name: the folder resolved as usual, the last name spelled as the caller spells it (so that
// a move may change only the case of a name).
bool HostPathAsSpelled(LPCSTR path, std::string& host) {
  pf::WindowsPath full;
  DWORD error = ERROR_SUCCESS;
  if (!pf::MakeFullWindowsPath(path, full, error)) return Fail(error);
  if (full.components.empty()) return Fail(ERROR_ACCESS_DENIED);
  std::string name = full.components.back();
  full.components.pop_back();
  std::string folder;
  if (!pf::ResolveHostPath(full, folder, error)) return Fail(error);
  host = pf::JoinHostPath(folder, PfGbkToUtf8(name));
  return true;
}

bool CopyContents(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t written = write(to, buffer + done, size_t(n - done));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return false;
      done += written;
    }
  }
}

// Copies a regular file with its permission bits (so read-only stays read-only) and its last write time.
bool CopyHostFile(const std::string& source, const std::string& target, bool targetExists) {
  int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return Fail(pf::ErrorFromErrno(errno));
  struct stat status {};
  fstat(from, &status);
  int to = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (targetExists ? 0 : O_EXCL), 0600);
  if (to < 0) {
    DWORD error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : pf::ErrorFromErrno(errno);
    close(from);
    return Fail(error);
  }
  bool ok = CopyContents(from, to);
  DWORD error = ok ? ERROR_SUCCESS : pf::ErrorFromErrno(errno);
  timespec times[2] = {status.st_atim, status.st_mtim};
  futimens(to, times);
  fchmod(to, status.st_mode & 07777);
  close(from);
  if (close(to) != 0 && ok) {
    ok = false;
    error = pf::ErrorFromErrno(errno);
  }
  if (!ok) {
    unlink(target.c_str());
    return Fail(error);
  }
  return true;
}

// What Windows refuses before replacing an existing entry by a file.
DWORD ReplaceError(const pf::HostEntry& target) {
  if (S_ISDIR(target.status.st_mode) || pf::IsReadOnly(target.status)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR lpFileName) {
  std::string host;
  pf::HostEntry entry;
  if (!ResolveExisting(lpFileName, host, entry)) return INVALID_FILE_ATTRIBUTES;
  return pf::AttributesOf(pf::BaseName(host), entry.status);
}

BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) return Fail(ERROR_INVALID_PARAMETER);
  std::string host;
  pf::HostEntry entry;
  if (!ResolveExisting(lpFileName, host, entry)) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
  data->dwFileAttributes = pf::AttributesOf(pf::BaseName(host), entry.status);
  data->ftCreationTime = pf::CreationTimeOf(entry);
  data->ftLastAccessTime = pf::FileTimeFromTimespec(entry.status.st_atim);
  data->ftLastWriteTime = pf::FileTimeFromTimespec(entry.status.st_mtim);
  ULONGLONG size = S_ISDIR(entry.status.st_mode) ? 0 : static_cast<ULONGLONG>(entry.status.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  return TRUE;
}

BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
  std::string host;
  pf::HostEntry entry;
  if (!ResolveExisting(lpFileName, host, entry)) return FALSE;
  // Hidden means a name that begins with '.', and there is no system attribute: neither can be set apart from
  // the name. Archive, normal, temporary and not-indexed have no meaning here and are accepted as no change.
  DWORD current = pf::AttributesOf(pf::BaseName(host), entry.status);
  if ((dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != (current & FILE_ATTRIBUTE_HIDDEN) ||
      (dwFileAttributes & FILE_ATTRIBUTE_SYSTEM)) {
    PfLog("SetFileAttributes: the hidden and system attributes cannot be set here (%s)", lpFileName);
    return Fail(ERROR_NOT_SUPPORTED);
  }
  mode_t mode = entry.status.st_mode & 07777;
  mode_t wanted =
      (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
  if (wanted != mode && chmod(host.c_str(), wanted) != 0) return Fail(pf::ErrorFromErrno(errno));
  return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
  std::string host;
  pf::HostEntry entry;
  if (!ResolveExisting(lpFileName, host, entry)) return FALSE;
  if (S_ISDIR(entry.status.st_mode) || pf::IsReadOnly(entry.status)) return Fail(ERROR_ACCESS_DENIED);
  if (unlink(host.c_str()) != 0) return Fail(pf::ErrorFromErrno(errno));
  return TRUE;
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  std::string source;
  pf::HostEntry sourceEntry;
  if (!ResolveExisting(lpExistingFileName, source, sourceEntry)) return FALSE;
  if (S_ISDIR(sourceEntry.status.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  std::string target;
  if (!pf::HostPathOfArgument(lpNewFileName, target)) return FALSE;
  pf::HostEntry targetEntry;
  bool targetExists = pf::StatHost(target, targetEntry);
  if (targetExists) {
    if (bFailIfExists) return Fail(ERROR_FILE_EXISTS);
    if (SameEntry(sourceEntry.status, targetEntry.status)) return Fail(ERROR_SHARING_VIOLATION);
    if (DWORD error = ReplaceError(targetEntry)) return Fail(error);
  }
  return CopyHostFile(source, target, targetExists) ? TRUE : FALSE;
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (!lpNewFileName) {
    PfLog("MoveFileEx: moves delayed until a restart are not available here");
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::string source;
  pf::HostEntry sourceEntry;
  if (!ResolveExisting(lpExistingFileName, source, sourceEntry)) return FALSE;
  std::string target;
  if (!pf::HostPathOfArgument(lpNewFileName, target)) return FALSE;
  pf::HostEntry targetEntry;
  if (pf::StatHost(target, targetEntry)) {
    if (SameEntry(sourceEntry.status, targetEntry.status)) {
      // The same entry under another spelling: only the case of its name changes.
      if (!HostPathAsSpelled(lpNewFileName, target)) return FALSE;
    } else {
      if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
      if (S_ISDIR(sourceEntry.status.st_mode)) return Fail(ERROR_ACCESS_DENIED);
      if (DWORD error = ReplaceError(targetEntry)) return Fail(error);
    }
  }
  if (rename(source.c_str(), target.c_str()) == 0) return TRUE;
  if (errno != EXDEV) return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : pf::ErrorFromErrno(errno));
  // Another file system: a file may be copied and then deleted when the caller allows it; a folder cannot.
  if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(sourceEntry.status.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
  if (!CopyHostFile(source, target, pf::StatHost(target, targetEntry))) return FALSE;
  if (unlink(source.c_str()) != 0) return Fail(pf::ErrorFromErrno(errno));
  return TRUE;
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/) {
  std::string host;
  if (!pf::HostPathOfArgument(lpPathName, host)) return FALSE;
  if (mkdir(host.c_str(), 0777) == 0) return TRUE;
  return Fail(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : pf::ErrorFromErrno(errno));
}

BOOL RemoveDirectoryA(LPCSTR lpPathName) {
  std::string host;
  pf::HostEntry entry;
  if (!ResolveExisting(lpPathName, host, entry)) return FALSE;
  if (!S_ISDIR(entry.status.st_mode)) return Fail(ERROR_DIRECTORY);
  if (pf::IsReadOnly(entry.status)) return Fail(ERROR_ACCESS_DENIED);
  if (rmdir(host.c_str()) == 0) return TRUE;
  return Fail(errno == EEXIST || errno == ENOTEMPTY ? ERROR_DIR_NOT_EMPTY : pf::ErrorFromErrno(errno));
}
