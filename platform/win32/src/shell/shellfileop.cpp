// SHFileOperation's delete: to the freedesktop.org trash ($XDG_DATA_HOME/Trash, files/ and info/*.trashinfo) when
// undo is allowed, else for good. There is no shell UI here: nothing asks for confirmation, with or without the
// FOF_NOCONFIRMATION flags, and no progress is shown.
#include <shellapi.h>
#include <windows.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/findlist.h"
#include "kernel/hostfile.h"
#include "kernel/winpath.h"
#include "pflog.h"
#include "pfpath.h"
#include "pftext.h"

namespace {

// --- Removing for good ---

bool RemoveTree(const std::string& path) {
  // Removes depth first, since rmdir needs an empty folder. lstat does not follow links, so a link
  // to a folder is unlinked and its target keeps its contents.
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  if (!S_ISDIR(status.st_mode)) return unlink(path.c_str()) == 0;
  // A read-only folder still gives up its entries, as on Windows.
  if (!(status.st_mode & S_IWUSR)) chmod(path.c_str(), (status.st_mode & 07777) | S_IRWXU);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
  if (!dir) return false;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // The names are collected and the folder closed before descending, so deep trees do not hold one
  // open descriptor per level and nothing is removed while the folder is being read.
  dir.reset();
  bool ok = true;
  // The recursive call stands before `&& ok`, so the remaining entries are still removed after one
  // fails.
  for (const std::string& name : names) ok = RemoveTree(pf::JoinHostPath(path, name)) && ok;
  return ok && rmdir(path.c_str()) == 0;
}

// --- The trash ---

bool MakeFolders(const std::string& path) {
  // Works upwards until an existing folder is found, then creates the missing ones on the way
  // back. The root and an empty path end the recursion.
  if (path.empty() || path == "/") return true;
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  if (!MakeFolders(pf::FolderOf(path))) return false;
  // EEXIST is accepted because another process may have made the folder since the check.
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool TrashFolder(std::string& trash) {
  const char* dataHome = getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME is used; a relative or empty one falls through to HOME.
  if (dataHome && dataHome[0] == '/') {
    trash = pf::JoinHostPath(dataHome, "Trash");
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') return false;
    trash = pf::JoinHostPath(home, ".local/share/Trash");
  }
  return MakeFolders(trash + "/files") && MakeFolders(trash + "/info");
}

// The Path= value: an absolute path with the bytes outside the URI's unreserved set written as %XX.
std::string PercentEncoded(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned, so that the shift below gives an index from 0 to 15. A blank
  // (0x20) becomes "%20", and byte 0xE4 becomes "%E4".
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string DeletionDate() {
  // Local time without a zone, for example "2001-02-03T04:05:06".
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// "name.ext", then "name.2.ext", "name.3.ext"...: the first whose info file can be created claims the name.
std::string TrashName(const std::string& name, int attempt) {
  if (attempt == 1) return name;
  size_t dot = name.find_last_of('.');
  // A dot at the very start is no extension: ".profile" becomes ".profile.2", whereas "a.txt"
  // becomes "a.2.txt".
  if (dot == std::string::npos || dot == 0) return name + "." + std::to_string(attempt);
  return name.substr(0, dot) + "." + std::to_string(attempt) + name.substr(dot);
}

// Finds a free name and reserves it by writing its info file. On success the caller owns that file
// and must remove it if the item does not reach the trash.
bool ClaimTrashName(const std::string& trash, const std::string& original, std::string& name) {
  std::string info = "[Trash Info]\nPath=" + PercentEncoded(original) + "\nDeletionDate=" + DeletionDate() + "\n";
  for (int attempt = 1; attempt < 10000; ++attempt) {
    name = TrashName(pf::BaseName(original), attempt);
    struct stat status {};
    // An item may lie in files/ without an info file; skipping its name keeps the later rename
    // from replacing it.
    if (lstat((trash + "/files/" + name).c_str(), &status) == 0) continue;
    // O_EXCL makes the check and the creation one step, so two processes cannot claim the same
    // name.
    int fd = open((trash + "/info/" + name + ".trashinfo").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool written = write(fd, info.data(), info.size()) == ssize_t(info.size());
    close(fd);
    if (written) return true;
    // An incomplete info file is taken away again, which frees the name.
    unlink((trash + "/info/" + name + ".trashinfo").c_str());
    return false;
  }
  // Gives the caller an error to translate once all 9999 names are taken.
  errno = EEXIST;
  return false;
}

bool CopyTree(const std::string& from, const std::string& to);

bool CopyFileContents(const std::string& from, const std::string& to, const struct stat& status) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // Refuses to overwrite, and keeps the copy private to the user until the original mode is set at
  // the end.
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (ssize_t n; ok && (n = read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      // An interrupted read is repeated; other read errors end the loop as a failure.
      ok = errno == EINTR;
      continue;
    }
    ok = write(out, buffer, size_t(n)) == n;
  }
  // Set after the contents, because writing would change the modification time again.
  timespec times[2] = {status.st_atim, status.st_mtim};
  futimens(out, times);
  fchmod(out, status.st_mode & 07777);
  close(in);
  // close comes first in the condition, so the descriptor is released even after a failure, and an
  // error reported only on closing counts as well.
  return close(out) == 0 && ok;
}

bool CopyTree(const std::string& from, const std::string& to) {
  struct stat status {};
  if (lstat(from.c_str(), &status) != 0) return false;
  // A link is made anew with the same target text, not followed, so what it points to is not
  // copied.
  if (S_ISLNK(status.st_mode)) {
    std::vector<char> target(size_t(status.st_size) + 1);
    ssize_t length = readlink(from.c_str(), target.data(), target.size());
    return length >= 0 && symlink(std::string(target.data(), size_t(length)).c_str(), to.c_str()) == 0;
  }
  if (!S_ISDIR(status.st_mode)) return CopyFileContents(from, to, status);
  // The folder gets its real mode only after it is filled: a read-only mode set now would keep its
  // entries from being created.
  if (mkdir(to.c_str(), 0700) != 0) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(from.c_str()), closedir);
  if (!dir) return false;
  while (dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Stops at the first failure and leaves the partial copy for the caller to remove.
    if (!CopyTree(pf::JoinHostPath(from, name), pf::JoinHostPath(to, name))) return false;
  }
  chmod(to.c_str(), status.st_mode & 07777);
  return true;
}

// Claims a name first and moves the item second, so the item never lands in files/ without an info
// file. The usual case is a single rename.
DWORD MoveToTrash(const std::string& path) {
  std::string trash, name;
  if (!TrashFolder(trash)) {
    PfLog("SHFileOperation: no trash folder can be made (HOME and XDG_DATA_HOME are not usable)");
    return ERROR_PATH_NOT_FOUND;
  }
  if (!ClaimTrashName(trash, path, name)) return pf::ErrorFromErrno(errno);
  std::string target = trash + "/files/" + name;
  if (rename(path.c_str(), target.c_str()) == 0) return ERROR_SUCCESS;
  // Saved at once, because later calls may change errno.
  int error = errno;
  // The trash lies on another file system: copy there, then remove the original.
  if (error == EXDEV && CopyTree(path, target) && RemoveTree(path)) return ERROR_SUCCESS;
  if (error == EXDEV) {
    error = errno;
    RemoveTree(target);
  }
  // The item did not reach the trash, so its info file must not stay behind.
  unlink((trash + "/info/" + name + ".trashinfo").c_str());
  return pf::ErrorFromErrno(error);
}

// --- The operation ---

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::vector<std::string> SourceNames(const char* list) {
  std::vector<std::string> names;
  // The list ends with an empty name: "a\0b\0\0" gives "a" and "b". It must carry that second
  // zero, or the loop would run past its end.
  for (const char* p = list; *p; p += std::strlen(p) + 1) names.push_back(p);
  return names;
}

// The host paths of one source item: the item itself, or what its wildcard name matches in its folder.
DWORD ExpandSource(const std::string& source, bool filesOnly, std::vector<std::string>& paths) {
  std::string host;
  DWORD error = ERROR_SUCCESS;
  if (!HasWildcard(source)) {
    if (!PfHostPath(source.c_str(), host, &error)) return error;
    pf::HostEntry entry;
    // A plainly named item must exist; the error comes from MissingPathError.
    if (!pf::StatHost(host, entry)) return pf::MissingPathError(host);
    paths.push_back(host);
    return ERROR_SUCCESS;
  }
  // "Z:\a\*.txt" splits into the folder "Z:\a\" and the pattern "*.txt". Without a separator the
  // current folder is searched.
  size_t cut = pf::LastSeparator(source);
  std::string folder = cut == std::string::npos ? "." : source.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? source : source.substr(cut + 1);
  if (!PfHostPath(folder.c_str(), host, &error)) return error;
  std::vector<pf::FoundEntry> found;
  if (!pf::ListFolder(host, PfGbkToUtf8(pattern), found)) return ERROR_PATH_NOT_FOUND;
  for (const pf::FoundEntry& entry : found) {
    // These would delete the folder itself or its parent.
    if (entry.name == "." || entry.name == "..") continue;
    // FOF_FILESONLY holds back folders only for wildcard matches; a folder named outright is still
    // deleted.
    if (filesOnly && S_ISDIR(entry.entry.status.st_mode)) continue;
    paths.push_back(entry.hostPath);
  }
  return ERROR_SUCCESS;
}

int DeleteItems(SHFILEOPSTRUCTA& operation) {
  // Every item is checked before anything is deleted: a missing one fails the whole operation.
  std::vector<std::string> paths;
  for (const std::string& source : SourceNames(operation.pFrom)) {
    if (DWORD error = ExpandSource(source, operation.fFlags & FOF_FILESONLY, paths)) return int(error);
  }
  for (const std::string& path : paths) {
    DWORD error = ERROR_SUCCESS;
    if (operation.fFlags & FOF_ALLOWUNDO) {
      error = MoveToTrash(path);
    } else if (!RemoveTree(path)) {
      error = pf::ErrorFromErrno(errno);
    }
    if (error != ERROR_SUCCESS) {
      // Stops at the first failure. Items handled before it stay deleted, and those after it are
      // not touched.
      operation.fAnyOperationsAborted = TRUE;
      return int(error);
    }
  }
  return 0;
}

}  // namespace

int SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp) {
  if (!lpFileOp || !lpFileOp->pFrom) return ERROR_INVALID_PARAMETER;
  // Both outputs are set before the operation is looked at, so they are defined for refused
  // operations too. The result is an error code, 0 on success.
  lpFileOp->fAnyOperationsAborted = FALSE;
  lpFileOp->hNameMappings = nullptr;
  switch (lpFileOp->wFunc) {
    case FO_DELETE:
      return DeleteItems(*lpFileOp);
    case FO_COPY:
    case FO_MOVE:
    case FO_RENAME:
      PfLog("SHFileOperation: only FO_DELETE is available here (operation %u)", lpFileOp->wFunc);
      return ERROR_NOT_SUPPORTED;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}
