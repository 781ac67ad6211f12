// FindFirstFile, FindNextFile and FindClose over a sorted snapshot of the folder, with Windows' wildcard rules.
#include <windows.h>

#include <dirent.h>
#include <errno.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "findlist.h"
#include "iconvtext.h"
#include "pfhandle.h"
#include "pfpath.h"
#include "pftext.h"
#include "winpath.h"

namespace pf {
namespace {

std::u16string Utf16Of(const std::string& utf8) {
  std::string bytes;
  ConvertText(Encoding::Utf8, Encoding::Utf16, utf8, bytes, OnInvalid::Replace);
  // Two bytes make one unit. The copy below takes them as they are, so ConvertText has to deliver
  // them in the host's byte order.
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

// Only ASCII letters are folded. Other letters, such as accented ones, match only in the same
// case.
char16_t UpperUnit(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

std::u16string UpperCased(std::u16string text) {
  for (char16_t& c : text) c = UpperUnit(c);
  return text;
}

// The pattern as the file system sees it: '?' becomes DOS_QM, '*' before a '.' DOS_STAR, and a '.' before a
// wildcard or at the end DOS_DOT, which is how "*.*" comes to match names without a dot.
enum Token : char32_t { kStar = 0x110000, kDosStar, kDosQm, kDosDot };

// "*.*" becomes kDosStar, kDosDot, kStar, while in "*.txt" the dot stays a literal because a
// letter follows it.
std::u32string Tokens(const std::u16string& pattern) {
  std::u32string tokens;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    char16_t next = i + 1 < pattern.size() ? pattern[i + 1] : u'\0';
    if (c == u'?') {
      tokens += kDosQm;
    } else if (c == u'*') {
      tokens += next == u'.' ? kDosStar : kStar;
    } else if (c == u'.' && (next == u'?' || next == u'*' || next == u'\0')) {
      tokens += kDosDot;
    } else {
      tokens += UpperUnit(c);
    }
  }
  return tokens;
}

// Matches by backtracking: Match(t, n) tells whether the tokens from t on cover the name from unit
// n to its end. Upper-casing keeps the length, so lastDot_, taken from the original name, is also
// valid in name_.
class Matcher {
 public:
  Matcher(const std::u16string& name, const std::u32string& tokens)
      : name_(UpperCased(name)), tokens_(tokens), lastDot_(name.rfind(u'.')) {}

  bool Match(size_t t, size_t n) const {
    if (t == tokens_.size()) return n == name_.size();
    switch (tokens_[t]) {
      case kStar:
        for (size_t k = n; k <= name_.size(); ++k) {
          if (Match(t + 1, k)) return true;
        }
        return false;
      // For "README" and "*.*" there is no dot, so the limit is 6. At k = 6 kDosDot and kStar both
      // match nothing, and the name is accepted. Once n is past the last dot, the limit is the end
      // of the name.
      case kDosStar: {
        // Any characters, but not past the name's last dot.
        size_t limit = lastDot_ != std::u16string::npos && lastDot_ >= n ? lastDot_ : name_.size();
        for (size_t k = n; k <= limit; ++k) {
          if (Match(t + 1, k)) return true;
        }
        return false;
      }
      case kDosQm:
        // One character; at a dot or at the end, the whole run of '?' matches nothing.
        if (n == name_.size() || name_[n] == u'.') {
          while (t < tokens_.size() && tokens_[t] == kDosQm) ++t;
          return Match(t, n);
        }
        return Match(t + 1, n + 1);
      case kDosDot:
        // Matching nothing at the end of the name is what lets "name.*" find "name".
        if (n == name_.size()) return Match(t + 1, n);
        return name_[n] == u'.' && Match(t + 1, n + 1);
      default:
        return n < name_.size() && name_[n] == tokens_[t] && Match(t + 1, n + 1);
    }
  }

 private:
  std::u16string name_;
  std::u32string tokens_;
  size_t lastDot_;
};

// The name and the path are passed separately because "." and ".." are listed under those names
// but carry the real paths of the folder and its parent.
FoundEntry EntryAt(const std::string& name, const std::string& hostPath) {
  FoundEntry found;
  found.name = name;
  found.hostPath = hostPath;
  StatHost(hostPath, found.entry);
  return found;
}

}  // namespace

bool MatchesWildcard(const std::string& nameUtf8, const std::string& patternUtf8) {
  return Matcher(Utf16Of(nameUtf8), Tokens(Utf16Of(patternUtf8))).Match(0, 0);
}

bool ListFolder(const std::string& hostFolder, const std::string& patternUtf8, std::vector<FoundEntry>& found) {
  found.clear();
  // A name without wildcards matches one entry at most: looked up directly, as the file system does, rather than by
  // reading the whole folder (a name ending in '.' also matches the name without it, and goes the long way).
  const bool plainName =
      !patternUtf8.empty() && patternUtf8.back() != '.' && patternUtf8.find_first_of("*?") == std::string::npos;
  if (plainName) {
    FoundEntry exact;
    exact.name = patternUtf8;
    exact.hostPath = JoinHostPath(hostFolder, patternUtf8);
    // A miss here is not final: the scan below can still find the name in another ASCII case, and
    // opendir tells whether the folder itself can be read.
    if (StatHost(exact.hostPath, exact.entry)) {
      found.push_back(std::move(exact));
      return true;
    }
  }
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostFolder.c_str()), closedir);
  // errno is still the one from opendir, and FindFirstFileA turns it into its error code.
  if (!dir) return false;
  std::vector<std::pair<std::u16string, std::string>> names;  // sort key, host name
  while (dirent* entry = readdir(dir.get())) {
    // Left out here because both are added ahead of the sorted names below.
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(UpperCased(Utf16Of(entry->d_name)), entry->d_name);
  }
  // readdir gives no useful order. Names that differ only in ASCII case have equal keys and are
  // then ordered by host name.
  std::sort(names.begin(), names.end());

  std::u32string tokens = Tokens(Utf16Of(patternUtf8));
  auto matches = [&](const std::string& name) { return Matcher(Utf16Of(name), tokens).Match(0, 0); };
  // "." and ".." pass through the pattern like other names, so "*.txt" lists neither. The host
  // root has no such entries.
  if (hostFolder != "/") {
    if (matches(".")) found.push_back(EntryAt(".", hostFolder));
    if (matches("..")) found.push_back(EntryAt("..", FolderOf(hostFolder)));
  }
  for (const auto& name : names) {
    if (matches(name.second)) found.push_back(EntryAt(name.second, JoinHostPath(hostFolder, name.second)));
  }
  // An empty list is still a success; the caller reports it as a file not found.
  return true;
}

}  // namespace pf

namespace {

// Holds the listing made by FindFirstFileA and the position in it, so later changes to the folder
// do not show. The vector is not altered after construction, so pointers from Next stay valid
// while the object lives. After the last entry, Next keeps returning null.
class FindObject : public PfKernelObject {
 public:
  explicit FindObject(std::vector<pf::FoundEntry> entries) : entries_(std::move(entries)) {}
  const pf::FoundEntry* Next() { return next_ < entries_.size() ? &entries_[next_++] : nullptr; }

 private:
  std::vector<pf::FoundEntry> entries_;
  size_t next_ = 0;
};

void FillFindData(const pf::FoundEntry& found, WIN32_FIND_DATAA& data) {
  // The zeroes also terminate cFileName, since at most MAX_PATH - 1 bytes are copied into it.
  std::memset(&data, 0, sizeof data);
  const struct stat& status = found.entry.status;
  data.dwFileAttributes = pf::AttributesOf(found.name, status);
  data.ftCreationTime = pf::CreationTimeOf(found.entry);
  data.ftLastAccessTime = pf::FileTimeFromTimespec(status.st_atim);
  data.ftLastWriteTime = pf::FileTimeFromTimespec(status.st_mtim);
  ULONGLONG size = S_ISDIR(status.st_mode) ? 0 : static_cast<ULONGLONG>(status.st_size);
  // A size of 5 GiB, 0x140000000, gives 1 in the high half and 0x40000000 in the low one.
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  std::string name = PfUtf8ToGbk(found.name);
  std::memcpy(data.cFileName, name.c_str(), std::min(name.size(), size_t(MAX_PATH - 1)));
  // cAlternateFileName stays empty: there are no 8.3 names here.
}

// Splits "folder\pattern" after its last separator.
void SplitPattern(const std::string& path, std::string& folder, std::string& pattern) {
  size_t cut = pf::LastSeparator(path);
  if (cut != std::string::npos) {
    // The separator stays with the folder, so "C:\*.txt" searches the root "C:\", whereas
    // "C:*.txt" gives the folder "C:" in the branch below.
    folder = path.substr(0, cut + 1);
    pattern = path.substr(cut + 1);
  } else if (path.size() >= 2 && path[1] == ':') {
    folder = path.substr(0, 2);
    pattern = path.substr(2);
  } else {
    folder = ".";
    pattern = path;
  }
}

HANDLE FailHandle(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  if (!lpFileName || !lpFindFileData) return FailHandle(ERROR_INVALID_PARAMETER);
  pf::WindowsPath full;
  DWORD error = ERROR_SUCCESS;
  // Only the check and its error code count here: full is not read again, and the folder is
  // resolved by PfHostPath below.
  if (!pf::MakeFullWindowsPath(lpFileName, full, error, true)) return FailHandle(error);
  std::string folder, pattern;
  SplitPattern(lpFileName, folder, pattern);
  // A path that ends in a separator leaves no pattern and finds nothing.
  if (pattern.empty()) return FailHandle(ERROR_FILE_NOT_FOUND);
  std::string hostFolder;
  if (!PfHostPath(folder.c_str(), hostFolder, &error)) return FailHandle(error);
  std::vector<pf::FoundEntry> found;
  if (!pf::ListFolder(hostFolder, PfGbkToUtf8(pattern), found)) {
    // A missing folder is reported as a path not found, unlike a readable folder without a match,
    // which gives ERROR_FILE_NOT_FOUND.
    return FailHandle(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : pf::ErrorFromErrno(errno));
  }
  if (found.empty()) return FailHandle(ERROR_FILE_NOT_FOUND);
  auto search = std::make_shared<FindObject>(std::move(found));
  // Next cannot return null here, because an empty list was turned away above. This uses up the
  // first entry, so FindNextFileA goes on with the second.
  FillFindData(*search->Next(), *lpFindFileData);
  HANDLE handle = PfNewHandle(search);
  return handle ? handle : INVALID_HANDLE_VALUE;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  // The shared pointer keeps the listing alive until the entry has been copied out.
  std::shared_ptr<FindObject> search = PfObjectOfHandleAs<FindObject>(hFindFile);
  if (!search) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const pf::FoundEntry* found = search->Next();
  if (!found) {
    // This code marks the normal end of a search; the caller's data is left untouched.
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  FillFindData(*found, *lpFindFileData);
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  // The type is checked first so that a handle of another kind, such as a file's, is refused here
  // and not closed by CloseHandle.
  if (!PfObjectOfHandleAs<FindObject>(hFindFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(hFindFile);
}
