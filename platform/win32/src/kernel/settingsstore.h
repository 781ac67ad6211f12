// Where the platform keeps its own settings (configuration folder, Windows folder, registry file), and the file
// reading and atomic replacement shared by the ini functions and the registry. Private to the win32 library.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>
#include "windef.h"

namespace pfstore {

// $XDG_CONFIG_HOME/winplatform, else ~/.config/winplatform (host path, UTF-8).
std::string ConfigFolder();
// The platform's Windows folder (what GetWindowsDirectory names): <ConfigFolder>/Windows.
std::string WindowsFolder();
// $PLATFORM_REGISTRY_FILE, else <ConfigFolder>/registry.txt.
std::string RegistryFile();

// Creates a folder and its missing parents; false (with a Win32 error) when it cannot. The folder itself is made
// with exactly `mode`, or as the umask allows when none is given; its parents as the umask allows. The
// configuration folder and the folders above it that have to be made are made 0700 whatever is asked.
constexpr mode_t kFolderModeByUmask = 0777;
bool MakeFolders(const std::string& hostFolder, DWORD& error, mode_t mode = kFolderModeByUmask);
std::string ParentFolder(const std::string& hostPath);

// Reads a whole file. A missing file is `missing` (not an error); other failures give a Win32 error.
bool ReadWholeFile(const std::string& hostPath, std::string& bytes, bool& missing, DWORD& error);
// Replaces the file's content atomically: a temporary file in the same folder, flushed, then renamed over it; the
// temporary is removed when anything fails. An existing file keeps its permissions; a read-only one is refused.
bool ReplaceFileAtomically(const std::string& hostPath, const std::string& bytes, DWORD& error);

DWORD Win32ErrorFromErrno(int error);

// The length (1 or 2) of the character that starts at the offset; a lead byte at the end counts alone.
size_t GbkCharLength(std::string_view text, size_t at);
// Upper-cases ASCII letters only, leaving the bytes of double-byte characters alone (as Windows compares names).
std::string GbkFoldCase(std::string_view text);
bool GbkEqualNoCase(std::string_view a, std::string_view b);
// Splits at single-byte occurrences of the separator, never at a trail byte that happens to equal it.
std::vector<std::string> GbkSplit(std::string_view text, char separator);
// The offset of the first single-byte occurrence, or npos.
size_t GbkFind(std::string_view text, char byte);
bool GbkContains(std::string_view text, char byte);
// The longest prefix of at most maxBytes that does not end inside a double-byte character.
size_t GbkFitLength(std::string_view text, size_t maxBytes);

// Blanks (space and tab) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace pfstore
