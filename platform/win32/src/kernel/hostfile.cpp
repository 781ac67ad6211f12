// Host file-system helpers: errno to Win32 codes, attributes and times of host entries.
#include "hostfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "pfpath.h"
#include "winbase.h"

namespace pf {
namespace {

// Translates between what the host's file calls report and what Win32 callers expect: errno
// values, status records, name-based attributes and 100 ns time counts. The two stat functions
// fill a HostEntry through one shared helper, and the creation time is later derived from that
// entry. Times pass through a signed 64-bit count, so moments before 1970 convert both ways.
void FillBirth(const struct statx& extended, HostEntry& entry) {
  entry.hasBirth = (extended.stx_mask & STATX_BTIME) != 0;
  if (entry.hasBirth) {
    entry.birth.tv_sec = extended.stx_btime.tv_sec;
    entry.birth.tv_nsec = extended.stx_btime.tv_nsec;
  }
}

bool StatWithBirth(int dirFd, const char* path, int flags, HostEntry& entry) {
  if (fstatat(dirFd, path, &entry.status, flags) != 0) return false;
  struct statx extended {};
  // A failed statx is not an error: the plain status is already filled in, and hasBirth stays
  // false so that CreationTimeOf falls back to the change time.
  if (statx(dirFd, path, flags, STATX_BTIME, &extended) == 0) FillBirth(extended, entry);
  return true;
}

}  // namespace

// ENOENT maps to "file not found" whichever part of the path is missing, since errno alone cannot
// tell; MissingPathError looks at the parent folder for that.
DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBADF:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ESPIPE:
      return ERROR_SEEK_ON_DEVICE;
    case EPIPE:
      return ERROR_BROKEN_PIPE;
    case EIO:
      return ERROR_GEN_FAILURE;
    default:
      return ERROR_GEN_FAILURE;
  }
}

std::string BaseName(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// "/a/b" gives "/a", "/a" gives "/", and a bare name gives ".", so the result can always be passed
// to stat.
std::string FolderOf(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

DWORD MissingPathError(const std::string& hostPath) {
  struct stat folder {};
  if (stat(FolderOf(hostPath).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) return ERROR_FILE_NOT_FOUND;
  return ERROR_PATH_NOT_FOUND;
}

bool HostPathOfArgument(const char* windowsPath, std::string& hostPath) {
  DWORD error = ERROR_SUCCESS;
  if (!windowsPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (PfHostPath(windowsPath, hostPath, &error)) return true;
  SetLastError(error);
  return false;
}

bool StatHost(const std::string& hostPath, HostEntry& entry) {
  entry = HostEntry();
  if (StatWithBirth(AT_FDCWD, hostPath.c_str(), 0, entry)) return true;
  // The second attempt overwrites errno, so the error of the first, link-following one is kept for
  // the caller.
  int error = errno;
  if (StatWithBirth(AT_FDCWD, hostPath.c_str(), AT_SYMLINK_NOFOLLOW, entry)) return true;
  errno = error;
  return false;
}

bool StatHostHandle(int fd, HostEntry& entry) {
  entry = HostEntry();
  return StatWithBirth(fd, "", AT_EMPTY_PATH, entry);
}

bool IsReadOnly(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

DWORD AttributesOf(const std::string& name, const struct stat& status) {
  DWORD attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnly(status)) attributes |= FILE_ATTRIBUTE_READONLY;
  // "." and ".." begin with a dot but are folder references, so they are not marked hidden.
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

LONGLONG FileTimeValue(const FILETIME& time) {
  // The high half is widened before the shift; shifting a 32-bit DWORD by 32 would be undefined.
  return static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FileTimeOf(LONGLONG value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(value) & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(value) >> 32);
  return time;
}

FILETIME FileTimeFromTimespec(const timespec& time) {
  // One second and 500 ns after the epoch adds 10000000 + 5 units; anything finer than 100 ns is
  // cut off.
  return FileTimeOf(kUnixEpochInFileTime + static_cast<LONGLONG>(time.tv_sec) * 10000000LL + time.tv_nsec / 100);
}

timespec TimespecFromFileTime(const FILETIME& time) {
  LONGLONG sinceEpoch = FileTimeValue(time) - kUnixEpochInFileTime;
  timespec result;
  result.tv_sec = static_cast<time_t>(sinceEpoch / 10000000LL);
  LONGLONG rest = sinceEpoch % 10000000LL;
  // Division truncates toward zero, but tv_nsec must not be negative. One unit before 1970 gives 0
  // seconds and rest -1, which becomes -1 seconds and 9999999 units, or 999999900 ns.
  if (rest < 0) {
    rest += 10000000LL;
    --result.tv_sec;
  }
  result.tv_nsec = static_cast<long>(rest * 100);
  return result;
}

FILETIME CreationTimeOf(const HostEntry& entry) {
  // Without a birth time, the last change of the entry is the nearest the host keeps.
  return FileTimeFromTimespec(entry.hasBirth ? entry.birth : entry.status.st_ctim);
}

}  // namespace pf
