// The platform's settings folders, whole-file reading, atomic replacement and the GBK name rules shared by the ini
// functions and the registry.
#include "settingsstore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include "gbk.h"
#include "winerror.h"

namespace pfstore {

namespace {

// Works out the settings paths from the environment, creates folders, reads and replaces whole
// files, and compares, splits and searches GBK text. Nothing is cached: each path is computed
// afresh from the environment. The file functions return false on failure and give a Win32 code,
// mostly translated from errno. The GBK helpers step through a text from its start with
// GbkCharLength, because a trail byte can have the value of an ASCII letter or a backslash and
// cannot be told apart from the middle.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Owns one descriptor and closes it when the scope ends; a negative one means there is nothing to
// close. Copying is forbidden so that no descriptor is closed twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Leaves -1 behind so the destructor does not close again. ReplaceFileAtomically uses this to
  // close by hand and see the result.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered, so each round continues from what is already
    // done.
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::string ConfigFolder() {
  std::string base = Environment("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated as unset. If HOME is empty too, the result is
  // /tmp/.config/winplatform.
  if (base.empty() || base[0] != '/') {
    std::string home = Environment("HOME");
    base = (home.empty() ? std::string("/tmp") : home) + "/.config";
  }
  return base + "/winplatform";
}

std::string WindowsFolder() { return ConfigFolder() + "/Windows"; }

std::string RegistryFile() {
  std::string overridden = Environment("PLATFORM_REGISTRY_FILE");
  return overridden.empty() ? ConfigFolder() + "/registry.txt" : overridden;
}

DWORD Win32ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// "/a/b" gives "/a", "/a" gives "/" and "a" gives ".". Both "/" and "." are their own parents,
// which is what ends the recursion in MakeFolders.
std::string ParentFolder(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

bool MakeFolders(const std::string& hostFolder, DWORD& error, mode_t mode) {
  struct stat info;
  if (::stat(hostFolder.c_str(), &info) == 0) {
    // An existing folder is accepted as it is; its permissions are not changed.
    if (S_ISDIR(info.st_mode)) return true;
    error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  std::string parent = ParentFolder(hostFolder);
  // The mode is not passed on, so it applies to the last folder only.
  if (parent != hostFolder && !MakeFolders(parent, error)) return false;
  // The configuration folder (and the folders made on the way to it) hold the user's registry and keys: the user's
  // alone whatever the umask, which also decides nothing for a folder asked for with its own mode.
  const std::string config = ConfigFolder();
  // The added slash makes the match end at a whole path component: for a configuration folder
  // /home/u/.config/winplatform, /home/u/.config matches but /home/u/.conf does not.
  const bool ownConfig = config == hostFolder || config.compare(0, hostFolder.size() + 1, hostFolder + "/") == 0;
  const bool exact = ownConfig || mode != kFolderModeByUmask;
  const mode_t made = ownConfig ? mode_t(0700) : mode;
  if (::mkdir(hostFolder.c_str(), made) != 0) {
    if (errno == EEXIST) return true;  // made by someone else meanwhile, as they wanted it
    error = Win32ErrorFromErrno(errno);
    return false;
  }
  // mkdir lets the umask remove bits: 0755 under a umask of 077 comes out as 0700. The chmod
  // restores the exact mode.
  if (exact && ::chmod(hostFolder.c_str(), made) != 0) {
    error = Win32ErrorFromErrno(errno);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& hostPath, std::string& bytes, bool& missing, DWORD& error) {
  bytes.clear();
  missing = false;
  FileDescriptor fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) {
      // Success with empty bytes: a caller that must tell a missing file from an empty one has to
      // look at `missing`.
      missing = true;
      return true;
    }
    error = Win32ErrorFromErrno(errno);
    return false;
  }
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = Win32ErrorFromErrno(errno);
      return false;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  return true;
}

bool ReplaceFileAtomically(const std::string& hostPath, const std::string& bytes, DWORD& error) {
  mode_t mode = 0666;
  struct stat info;
  bool exists = ::stat(hostPath.c_str(), &info) == 0;
  if (exists) {
    // Renaming over a file needs only the folder's permission; Windows refuses to write a read-only file (one its
    // owner may not write, whoever runs the program).
    if (S_ISDIR(info.st_mode) || !(info.st_mode & S_IWUSR) || ::access(hostPath.c_str(), W_OK) != 0) {
      error = ERROR_ACCESS_DENIED;
      return false;
    }
    mode = info.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is put back at once. With 022 a new file
    // gets 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  // In the same folder because rename cannot cross file systems. mkstemp writes the real name over
  // the X's, and the rename and unlink below rely on that.
  std::string temporary = hostPath + ".XXXXXX";
  FileDescriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) {
    error = Win32ErrorFromErrno(errno);
    // The file is being created here, so ENOENT means that its folder is missing.
    if (errno == ENOENT) error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  // mkstemp creates the file as 0600, hence the fchmod. The flush comes before the rename so that
  // the new name does not point to data still unwritten.
  bool written = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  // Saved here because the close below may overwrite errno.
  int writeErrno = errno;
  bool closed = ::close(fd.release()) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), hostPath.c_str()) != 0) {
    error = Win32ErrorFromErrno(written && closed ? errno : writeErrno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

size_t GbkCharLength(std::string_view text, size_t at) {
  // A lead byte without a valid trail byte counts as one, so callers always move forward and never
  // past the end.
  if (at + 1 < text.size() && pf::IsGbkLead(static_cast<unsigned char>(text[at])) &&
      pf::IsGbkTrail(static_cast<unsigned char>(text[at + 1]))) {
    return 2;
  }
  return 1;
}

std::string GbkFoldCase(std::string_view text) {
  std::string folded(text);
  for (size_t at = 0; at < folded.size();) {
    size_t length = GbkCharLength(folded, at);
    // The length test protects trail bytes: in the pair 0x81 0x61 the second byte equals 'a' but
    // must stay.
    if (length == 1 && folded[at] >= 'a' && folded[at] <= 'z') folded[at] = static_cast<char>(folded[at] - 'a' + 'A');
    at += length;
  }
  return folded;
}

bool GbkEqualNoCase(std::string_view a, std::string_view b) {
  // Folding never changes the length, so texts of different sizes are told apart without folding.
  return a.size() == b.size() && GbkFoldCase(a) == GbkFoldCase(b);
}

std::vector<std::string> GbkSplit(std::string_view text, char separator) {
  // Starting with one part means an empty text gives one empty part, and "a\" split at the
  // backslash gives "a" and "".
  std::vector<std::string> parts(1);
  for (size_t at = 0; at < text.size();) {
    size_t length = GbkCharLength(text, at);
    if (length == 1 && text[at] == separator) {
      parts.emplace_back();
    } else {
      parts.back().append(text.substr(at, length));
    }
    at += length;
  }
  return parts;
}

size_t GbkFind(std::string_view text, char byte) {
  for (size_t at = 0; at < text.size();) {
    size_t length = GbkCharLength(text, at);
    if (length == 1 && text[at] == byte) return at;
    at += length;
  }
  return std::string_view::npos;
}

bool GbkContains(std::string_view text, char byte) { return GbkFind(text, byte) != std::string_view::npos; }

size_t GbkFitLength(std::string_view text, size_t maxBytes) {
  size_t at = 0;
  while (at < text.size()) {
    size_t length = GbkCharLength(text, at);
    // For one ASCII letter followed by a double-byte character, a limit of 2 gives 1.
    if (at + length > maxBytes) break;
    at += length;
  }
  return at;
}

std::string_view TrimBlanks(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  // A view into the caller's text, valid only as long as that text; all blanks give an empty view.
  return text.substr(begin, end - begin);
}

}  // namespace pfstore
