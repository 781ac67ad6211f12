// Registered message and clipboard-format ids (0xC000-0xFFFF): the same text gives the same id in every process of
// the user, as Windows' global atom table does. The ids live in a small table file under the platform's runtime
// folder, taken under a file lock; a text's first choice is a hash of it, the next free id on a collision.
#include <windows.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "kernel/settingsstore.h"
#include "pflog.h"
#include "pfwindow.h"

namespace {

constexpr UINT kFirstAtom = 0xC000;
constexpr UINT kAtomCount = 0x4000;

// FNV-1a over the upper-cased text: case does not make another atom.
UINT HashedAtom(const std::string& folded) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : folded) hash = (hash ^ c) * 16777619u;
  return kFirstAtom + hash % kAtomCount;
}

std::string AtomFile() { return std::string(PfWindowRuntimeFolder()) + "/atoms"; }

// Reads "id text" lines (the text as hex would hide nothing here: texts are one line and GBK).
std::map<UINT, std::string> ReadAtoms(int fd) {
  std::map<UINT, std::string> atoms;
  std::string content;
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find('\n', at);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(at, end - at);
    size_t space = line.find(' ');
    if (space != std::string::npos)
      atoms[static_cast<UINT>(std::strtoul(line.c_str(), nullptr, 16))] = line.substr(space + 1);
    at = end + 1;
  }
  return atoms;
}

UINT ChooseAtom(const std::map<UINT, std::string>& atoms, const std::string& folded) {
  for (const auto& atom : atoms) {
    if (atom.second == folded) return atom.first;
  }
  UINT id = HashedAtom(folded);
  for (UINT tries = 0; tries < kAtomCount; ++tries) {
    if (!atoms.count(id)) return id;
    id = id + 1 >= kFirstAtom + kAtomCount ? kFirstAtom : id + 1;
  }
  return 0;
}

// The process remembers what it registered, so that a text keeps its id even if the table file goes.
std::map<std::string, UINT>& Known() {
  static auto* known = new std::map<std::string, UINT>;
  return *known;
}

std::map<UINT, std::string>& Names() {
  static auto* names = new std::map<UINT, std::string>;
  return *names;
}

// The id of a registered text; 0 (ERROR_INVALID_PARAMETER) for an empty text, or when every id is taken.
UINT RegisterAtom(LPCSTR text) {
  if (!text || !*text || std::strlen(text) > 255 || std::strchr(text, '\n')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex mutex;
  std::lock_guard<std::mutex> guard(mutex);
  std::string folded = pfstore::GbkFoldCase(text);
  if (auto it = Known().find(folded); it != Known().end()) return it->second;
  UINT id = 0;
  int fd = open(AtomFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0 && flock(fd, LOCK_EX) == 0) {
    std::map<UINT, std::string> atoms = ReadAtoms(fd);
    id = ChooseAtom(atoms, folded);
    if (id && !atoms.count(id)) {
      char line[300];
      int length = std::snprintf(line, sizeof line, "%04X %s\n", id, folded.c_str());
      lseek(fd, 0, SEEK_END);
      if (write(fd, line, static_cast<size_t>(length)) != length)
        PfLog("RegisterWindowMessage: cannot write the atom table");
    }
    flock(fd, LOCK_UN);
  } else {
    PfLog("RegisterWindowMessage: no atom table at %s; the id is the text's hash", AtomFile().c_str());
    id = HashedAtom(folded);
  }
  if (fd >= 0) close(fd);
  if (!id) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return 0;
  }
  Known()[folded] = id;
  Names()[id] = text;
  return id;
}

}  // namespace

UINT RegisterWindowMessageA(LPCSTR lpString) { return RegisterAtom(lpString); }

UINT RegisterClipboardFormatA(LPCSTR lpszFormat) { return RegisterAtom(lpszFormat); }

int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount) {
  auto it = Names().find(format);
  if (it == Names().end() || !lpszFormatName || cchMaxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length = std::min<size_t>(it->second.size(), static_cast<size_t>(cchMaxCount - 1));
  it->second.copy(lpszFormatName, length);
  lpszFormatName[length] = '\0';
  return static_cast<int>(length);
}
