// Saving through a temporary file and a rename.
#include "savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace office {

// Replaces a user's file in one step. The caller writes the new contents to a path in the same
// directory, so that rename stays within one file system, then CommitFile flushes them and renames
// them over the target.
std::string TemporaryBeside(const std::string& hostPath) { return hostPath + ".~pfsave"; }

bool IsSameFile(const std::string& hostPath, const std::string& otherHostPath) {
  struct stat one {
  }, other{};
  if (::stat(hostPath.c_str(), &one) != 0 || ::stat(otherHostPath.c_str(), &other) != 0) return false;
  // Device and inode identify the file itself, so links to one file match though their paths
  // differ.
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool CommitFile(const std::string& temporary, const std::string& hostPath, std::string& reason) {
  struct stat old {};
  const bool replacing = ::stat(hostPath.c_str(), &old) == 0;
  if (replacing && ::access(hostPath.c_str(), W_OK) != 0) {
    reason = "the file is read-only";
    std::remove(temporary.c_str());
    return false;
  }
  int fd = ::open(temporary.c_str(), O_RDONLY);
  // Flushed before the rename, lest a crash leave the target's name on data not yet on disk.
  bool flushed = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (flushed && replacing) flushed = ::chmod(temporary.c_str(), old.st_mode & 07777) == 0;
  if (!flushed || std::rename(temporary.c_str(), hostPath.c_str()) != 0) {
    reason = std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace office
