// Windows paths on the host: "Z:\" is the POSIX root, both separators, case-insensitive lookup, GBK names as UTF-8.
#include "winpath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "pfpath.h"
#include "pftext.h"
#include "winerror.h"

namespace pf {
namespace {

// Turns Windows path arguments into host paths and back. A path is first made absolute as a root
// plus a list of GBK components, with dots resolved and names checked; that list is then walked
// from "/" and each name matched against the real folder entries. Relative paths start from the
// host's current folder, itself converted to Windows form. The walks over GBK text step over
// double-byte characters whole, because a trail byte can equal '\'.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsForbiddenInName(unsigned char c, bool allowWildcards) {
  if (c < 0x20) return true;
  switch (c) {
    case '<':
    case '>':
    case '"':
    case '|':
    case ':':
      return true;
    case '*':
    case '?':
      return !allowWildcards;
    default:
      return false;
  }
}

// Splits on either separator, stepping over double-byte characters whose trail byte may be '\'.
std::vector<std::string> SplitComponents(const char* p) {
  std::vector<std::string> parts;
  std::string current;
  bool any = false;
  for (; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    // The test of p[1] keeps a lone lead byte at the end of the text from pulling the terminator
    // into the name; it is then added as a single byte.
    if (IsGbkLead(c) && p[1]) {
      current += *p++;
      current += *p;
      any = true;
    } else if (IsSeparator(*p)) {
      // Empty pieces are dropped, so doubled, leading and trailing separators add no component:
      // "\a\\b\" gives "a" and "b".
      if (any) parts.push_back(current);
      current.clear();
      any = false;
    } else {
      current += *p;
      any = true;
    }
  }
  if (any) parts.push_back(current);
  return parts;
}

// Index just past the last character (not byte) of `name` that is not one of `chars`, GBK-aware.
size_t TrimmedLength(const std::string& name, const char* chars) {
  size_t keep = 0;
  for (size_t i = 0; i < name.size();) {
    bool lead = IsGbkLead(static_cast<unsigned char>(name[i])) && i + 1 < name.size();
    size_t width = lead ? 2 : 1;
    // A double-byte character always counts as kept, even if its trail byte equals one of `chars`.
    // For "ab. ." and the set ". " the result is 2.
    if (lead || !std::strchr(chars, name[i])) keep = i + width;
    i += width;
  }
  return keep;
}

bool ValidName(const std::string& name, bool allowWildcards) {
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (IsGbkLead(c) && i + 1 < name.size()) {
      ++i;
      continue;
    }
    if (IsForbiddenInName(c, allowWildcards)) return false;
  }
  return true;
}

// Windows drops trailing dots and blanks of the last name, and a single trailing dot of the others.
void AppendComponent(std::vector<std::string>& out, std::string name, bool last) {
  if (name == ".") return;
  if (name == "..") {
    // At the root ".." has nothing to remove and is ignored, so a path cannot climb above its
    // root.
    if (!out.empty()) out.pop_back();
    return;
  }
  if (last) {
    name.resize(TrimmedLength(name, ". "));
  } else if (name.size() >= 2 && name.back() == '.' && name[name.size() - 2] != '.') {
    name.pop_back();
  }
  if (!name.empty()) out.push_back(name);
}

void ParseCurrentFolder(WindowsPath& current) {
  std::string windows = PfWindowsPath(HostCurrentFolder());
  current.root = "Z:\\";
  // Skips the "Z:" that PfWindowsPath puts in front; the split then drops the leading separator.
  current.components = SplitComponents(windows.c_str() + 2);
}

// Where a path starts: its root, with the current folder's components for a relative path; *rest is what follows.
bool ParseStart(const char* path, WindowsPath& base, const char** rest, DWORD& error) {
  *rest = path;
  if (IsSeparator(path[0]) && IsSeparator(path[1])) {
    // "\\server\share\...": the share is part of the root.
    std::vector<std::string> parts = SplitComponents(path);
    if (parts.size() < 2) {
      error = ERROR_BAD_PATHNAME;
      return false;
    }
    base.root = "\\\\" + parts[0] + "\\" + parts[1] + "\\";
    const char* p = path + 2;
    // Walks past the server and share names, each ended by a separator, so "\\srv\share\dir\f"
    // leaves "dir\f" as the rest. The walk also stops at the end of the text when nothing follows
    // the share.
    for (int separators = 0; *p && separators < 2; ++p) {
      if (IsGbkLead(static_cast<unsigned char>(*p)) && p[1]) {
        ++p;
      } else if (IsSeparator(*p)) {
        ++separators;
      }
    }
    *rest = p;
  } else if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    *rest = path + 2;
    if (!IsSeparator(**rest) && drive == 'Z') {
      ParseCurrentFolder(base);  // "Z:name" is relative to Z:'s current folder
    } else {
      // Drives other than Z: have no current folder here, so "C:name" is taken from the root of
      // C:.
      base.root = std::string(1, drive) + ":\\";
    }
  } else if (IsSeparator(path[0])) {
    base.root = "Z:\\";  // the root of the current drive
  } else {
    ParseCurrentFolder(base);
  }
  return true;
}

}  // namespace

std::string WindowsPath::Format() const {
  std::string text = root;
  for (size_t i = 0; i < components.size(); ++i) {
    if (i) text += '\\';
    text += components[i];
  }
  if (trailingSeparator && !components.empty()) text += '\\';
  return text;
}

bool MakeFullWindowsPath(const char* path, WindowsPath& full, DWORD& error, bool allowWildcards) {
  full = WindowsPath();
  if (!path || !*path) {
    error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  // MAX_PATH counts the terminating zero, so the longest text accepted is one byte shorter.
  if (std::strlen(path) >= MAX_PATH) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  const char* rest = path;
  if (!ParseStart(path, full, &rest, error)) return false;
  std::vector<std::string> parts = SplitComponents(rest);
  size_t length = std::strlen(rest);
  full.trailingSeparator = TrimmedLength(rest, "\\/") < length;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    // Wildcards are accepted in the last name only; in a folder name they are an error even when
    // the caller allows them.
    if (!ValidName(parts[i], allowWildcards && last)) {
      error = ERROR_INVALID_NAME;
      return false;
    }
    // With a trailing separator the last name is treated like a folder in the middle of the path:
    // it loses a single trailing dot, not a whole run of dots and blanks.
    AppendComponent(full.components, parts[i], last && !full.trailingSeparator);
  }
  // Checked again because a short relative path can grow past the limit once the current folder's
  // components are put in front.
  if (full.Format().size() >= MAX_PATH) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  return true;
}

size_t LastSeparator(const std::string& gbk) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < gbk.size(); ++i) {
    if (IsGbkLead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) {
      ++i;
    } else if (IsSeparator(gbk[i])) {
      last = i;
    }
  }
  return last;
}

std::string JoinHostPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// An exact match wins and saves reading the folder. Otherwise the folder is scanned without regard
// to ASCII case, and among several matches the lowest in byte order is taken, so the result does
// not depend on the order of readdir: for "readme", "README" is chosen before "Readme". With no
// match the converted name comes back as given.
std::string MatchHostName(const std::string& hostFolder, const std::string& gbkName, bool* found) {
  std::string name = PfGbkToUtf8(gbkName);
  struct stat st;
  if (lstat(JoinHostPath(hostFolder, name).c_str(), &st) == 0) {
    if (found) *found = true;
    return name;
  }
  if (found) *found = false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostFolder.c_str()), closedir);
  if (!dir) return name;
  std::string best;
  while (dirent* entry = readdir(dir.get())) {
    // ASCII case folding on UTF-8 bytes never touches the bytes of a multi-byte character.
    if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
  }
  if (best.empty()) return name;
  if (found) *found = true;
  return best;
}

bool ResolveHostPath(const WindowsPath& full, std::string& host, DWORD& error) {
  if (full.root.size() > 1 && full.root[0] == '\\') {
    error = ERROR_BAD_NETPATH;
    return false;
  }
  if (!full.OnHostDrive()) {
    error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  host = "/";
  bool folderExists = true;
  for (const std::string& component : full.components) {
    bool found = false;
    // Once a component is missing nothing below it can exist, so the remaining names are converted
    // without a lookup. The call still succeeds, which lets callers build the path of an entry
    // that is yet to be created.
    std::string name = folderExists ? MatchHostName(host, component, &found) : PfGbkToUtf8(component);
    host = JoinHostPath(host, name);
    folderExists = found;
  }
  return true;
}

std::string HostCurrentFolder() {
  std::vector<char> buffer(4096);
  // getcwd reports ERANGE when the buffer is too small, so the buffer doubles until the path fits;
  // any other error falls back to the root.
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace pf

bool PfHostPath(const char* windowsPath, std::string& hostPath, DWORD* error) {
  DWORD code = ERROR_SUCCESS;
  pf::WindowsPath full;
  bool ok = pf::MakeFullWindowsPath(windowsPath, full, code) && pf::ResolveHostPath(full, hostPath, code);
  if (error) *error = ok ? ERROR_SUCCESS : code;
  return ok;
}

std::string PfWindowsPath(const std::string& hostPath) {
  std::string absolute = hostPath;
  if (absolute.empty() || absolute[0] != '/') absolute = pf::JoinHostPath(pf::HostCurrentFolder(), absolute);
  std::string windows = "Z:";
  bool lastWasSeparator = false;
  std::string gbk = PfUtf8ToGbk(absolute);
  for (size_t i = 0; i < gbk.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (pf::IsGbkLead(c) && i + 1 < gbk.size()) {
      windows += gbk[i];
      windows += gbk[++i];
      lastWasSeparator = false;
    } else if (c == '/') {
      // Runs of slashes collapse into one separator: "/a//b" becomes "Z:\a\b".
      if (!lastWasSeparator) windows += '\\';
      lastWasSeparator = true;
    } else {
      windows += gbk[i];
      lastWasSeparator = false;
    }
  }
  // Removes a trailing separator but keeps the one in "Z:\", which is exactly three characters
  // long.
  if (windows.size() > 3 && windows.back() == '\\') windows.pop_back();
  return windows;
}
