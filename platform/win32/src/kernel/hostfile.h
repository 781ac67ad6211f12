// Host file-system helpers shared by the file functions: Win32 error codes, attributes and times of host entries.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <string>

#include "windef.h"

namespace pf {

// The Win32 error code for a failed host call's errno.
DWORD ErrorFromErrno(int error);

// ERROR_FILE_NOT_FOUND when the folder of a missing host path exists, ERROR_PATH_NOT_FOUND when it does not.
DWORD MissingPathError(const std::string& hostPath);

// Resolves a Windows path argument (see PfHostPath); on failure sets the last error and returns false.
bool HostPathOfArgument(const char* windowsPath, std::string& hostPath);

// A host entry's status, links followed (a dangling link is described as itself), with its birth time when the
// file system keeps one.
struct HostEntry {
  struct stat status {};
  timespec birth{};
  bool hasBirth = false;
};
// False with errno set when nothing exists at the path.
bool StatHost(const std::string& hostPath, HostEntry& entry);
bool StatHostHandle(int fd, HostEntry& entry);

// Windows attributes: DIRECTORY; HIDDEN for a name that begins with '.'; READONLY when the owner may not write;
// NORMAL when nothing else applies.
DWORD AttributesOf(const std::string& name, const struct stat& status);
bool IsReadOnly(const struct stat& status);
std::string BaseName(const std::string& hostPath);
std::string FolderOf(const std::string& hostPath);

// FILETIME counts 100 ns since 1601-01-01 UTC.
constexpr LONGLONG kUnixEpochInFileTime = 116444736000000000LL;
FILETIME FileTimeFromTimespec(const timespec& time);
timespec TimespecFromFileTime(const FILETIME& time);
LONGLONG FileTimeValue(const FILETIME& time);
FILETIME FileTimeOf(LONGLONG value);
FILETIME CreationTimeOf(const HostEntry& entry);

}  // namespace pf
