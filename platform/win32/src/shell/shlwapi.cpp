// The shell's light-weight path and string helpers; every walk steps over GBK characters, whose trail byte may
// be '\'.
#include <shlwapi.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "kernel/winpath.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A lead byte right before the terminator counts as one byte, so a cut-off character cannot carry
// the walk past the end of the text.
const char* NextCharacter(const char* p) {
  return pf::IsGbkLead(static_cast<unsigned char>(*p)) && p[1] ? p + 2 : p + 1;
}

// Positions of the last separator and of the last character of a text, or null.
void LastPositions(const char* text, const char** lastSeparator, const char** lastCharacter) {
  *lastSeparator = nullptr;
  *lastCharacter = nullptr;
  // Going by whole characters keeps a trail byte '\' from being taken for a separator. For "a\b"
  // the separator is at 1 and the last character at 2.
  for (const char* p = text; *p; p = NextCharacter(p)) {
    if (IsSeparator(*p)) *lastSeparator = p;
    *lastCharacter = p;
  }
}

bool EndsWithSeparator(const char* text) {
  const char* separator;
  const char* last;
  LastPositions(text, &separator, &last);
  return last && IsSeparator(*last);
}

// Length of the root part: "Z:\", "Z:", "\" or "\\server\share\".
size_t RootLength(const char* path) {
  // "Z:\name" gives 3 and "Z:name" gives 2. Each index is read only after the one before it proved
  // not to be the terminator.
  if (path[0] && path[1] == ':') return IsSeparator(path[2]) ? 3 : 2;
  if (IsSeparator(path[0]) && IsSeparator(path[1])) {
    int separators = 0;
    const char* p = path + 2;
    for (; *p; p = NextCharacter(p)) {
      // The second separator after the opening pair closes the root: in "\\srv\pub\x" it stands at
      // 9, so the root is 10 bytes long.
      if (IsSeparator(*p) && ++separators == 2) return size_t(p - path) + 1;
    }
    // Without that second separator, as in "\\srv\pub", the whole text is the root.
    return size_t(p - path);
  }
  return IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace

BOOL PathFileExistsA(LPCSTR pszPath) { return pszPath && GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES; }

BOOL PathIsDirectoryA(LPCSTR pszPath) {
  DWORD attributes = pszPath ? GetFileAttributesA(pszPath) : INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  // This is the attribute bit itself, so callers must test for nonzero and not compare with TRUE.
  return attributes & FILE_ATTRIBUTE_DIRECTORY;
}

BOOL PathIsRelativeA(LPCSTR pszPath) {
  if (!pszPath || !*pszPath) return TRUE;
  // A drive without a separator, as in "Z:name", also counts as not relative.
  return !(IsSeparator(pszPath[0]) || pszPath[1] == ':');
}

LPSTR PathAddBackslashA(LPSTR pszPath) {
  if (!pszPath) return nullptr;
  size_t length = std::strlen(pszPath);
  // An empty text stays empty. On success the result points at the terminator, where the caller
  // can go on writing.
  if (length == 0 || EndsWithSeparator(pszPath)) return pszPath + length;
  // The 2 stands for the new separator and the terminator: a length of 258 still fits a MAX_PATH
  // buffer of 260, 259 does not.
  if (length + 2 > MAX_PATH) return nullptr;
  pszPath[length] = '\\';
  pszPath[length + 1] = '\0';
  return pszPath + length + 1;
}

LPSTR PathRemoveBackslashA(LPSTR pszPath) {
  if (!pszPath) return nullptr;
  size_t length = std::strlen(pszPath);
  // A root ("Z:\", "\") keeps its separator.
  if (EndsWithSeparator(pszPath) && length > RootLength(pszPath)) {
    // A separator is one byte, so dropping the last byte removes it: "Z:\a\" (5, root 3) becomes
    // "Z:\a".
    pszPath[length - 1] = '\0';
    return pszPath + length - 1;
  }
  return pszPath + (length ? length - 1 : 0);
}

BOOL PathRemoveFileSpecA(LPSTR pszPath) {
  if (!pszPath || !*pszPath) return FALSE;
  const char* separator;
  const char* last;
  LastPositions(pszPath, &separator, &last);
  size_t root = RootLength(pszPath);
  size_t cut;
  if (!separator) {
    cut = root;  // "name" -> "", "Z:name" -> "Z:"
  } else if (size_t(separator - pszPath) < root) {
    cut = root;  // "Z:\name" -> "Z:\"
  } else {
    // For "Z:\a\b" the separator is at 4, past the root of 3, and "Z:\a" remains.
    cut = size_t(separator - pszPath);
  }
  // Nothing lies behind the cut, as for a bare "Z:\", so the text is unchanged and the caller is
  // told so.
  if (cut >= std::strlen(pszPath)) return FALSE;
  pszPath[cut] = '\0';
  return TRUE;
}

LPSTR PathFindFileNameA(LPCSTR pszPath) {
  if (!pszPath) return nullptr;
  const char* name = pszPath;
  for (const char* p = pszPath; *p; p = NextCharacter(p)) {
    const char* next = NextCharacter(p);
    // The name moves on only when a character other than a separator follows, so "a\b\" gives "b\"
    // and not an empty name.
    if ((IsSeparator(*p) || *p == ':') && *next && !IsSeparator(*next)) name = next;
  }
  return const_cast<LPSTR>(name);
}

LPSTR PathFindExtensionA(LPCSTR pszPath) {
  if (!pszPath) return nullptr;
  const char* dot = nullptr;
  const char* p = pszPath;
  for (; *p; p = NextCharacter(p)) {
    if (*p == '.') {
      dot = p;
    } else if (IsSeparator(*p) || *p == ' ') {
      // A dot counts only in the last part and with no space after it: "a.b\c" and "a.b c" have no
      // extension.
      dot = nullptr;
    }
  }
  // Without a dot the result is the terminator, never null, so PathRemoveExtensionA can write
  // through it and change nothing.
  return const_cast<LPSTR>(dot ? dot : p);
}

void PathRemoveExtensionA(LPSTR pszPath) {
  if (pszPath) *PathFindExtensionA(pszPath) = '\0';
}

void PathStripPathA(LPSTR pszPath) {
  if (!pszPath) return;
  LPSTR name = PathFindFileNameA(pszPath);
  // Source and target overlap in the same buffer, hence memmove; the 1 takes the terminator along.
  if (name != pszPath) std::memmove(pszPath, name, std::strlen(name) + 1);
}

LPSTR PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile) {
  if (!pszDest) return nullptr;
  // Put together apart from pszDest, so the inputs are read before the output is written.
  std::string combined;
  if (pszFile && *pszFile && !PathIsRelativeA(pszFile)) {
    combined = pszFile;
  } else {
    combined = pszDir ? pszDir : "";
    if (pszFile && *pszFile) {
      if (!combined.empty() && !EndsWithSeparator(combined.c_str())) combined += '\\';
      combined += pszFile;
    }
  }
  char full[MAX_PATH];
  if (combined.empty() || combined.size() >= MAX_PATH) {
    *pszDest = '\0';
    return combined.empty() ? pszDest : nullptr;
  }
  // The result is canonical: "." and ".." taken out, as PathCanonicalize does, without making it absolute.
  if (!PathIsRelativeA(combined.c_str()) && GetFullPathNameA(combined.c_str(), MAX_PATH, full, nullptr) > 0 &&
      std::strlen(full) < MAX_PATH) {
    // Taken only when it fits; otherwise the joined text, already below MAX_PATH, is what gets
    // copied.
    combined = full;
  }
  std::memcpy(pszDest, combined.c_str(), combined.size() + 1);
  return pszDest;
}

// Leading separators of pszMore are skipped, so "\b" is appended; PathCombineA alone would take it
// as a path that replaces pszPath.
BOOL PathAppendA(LPSTR pszPath, LPCSTR pszMore) {
  if (!pszPath || !pszMore) return FALSE;
  while (IsSeparator(*pszMore)) ++pszMore;
  // A local buffer leaves pszPath as it was when the combination fails.
  char combined[MAX_PATH];
  if (!PathCombineA(combined, pszPath, pszMore)) return FALSE;
  std::memcpy(pszPath, combined, std::strlen(combined) + 1);
  return TRUE;
}

int StrToIntA(LPCSTR lpSrc) {
  if (!lpSrc) return 0;
  const char* p = lpSrc;
  bool negative = *p == '-';
  if (negative) ++p;
  int value = 0;
  // Stops at the first byte that is no digit: "12ab" gives 12, while "+5" and " 5" give 0.
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
  return negative ? -value : value;
}
