// Windows path parsing shared by the file functions: full paths, components, and their host form.
#pragma once

#include <string>
#include <vector>

#include "gbk.h"
#include "windef.h"

namespace pf {

// A full Windows path: its root ("Z:\" or "\\server\share\") and its components, "." and ".." already resolved.
struct WindowsPath {
  std::string root;
  std::vector<std::string> components;  // GBK
  bool trailingSeparator = false;

  bool OnHostDrive() const { return root == "Z:\\"; }
  std::string Format() const;  // "Z:\a\b" (a trailing separator kept)
};

// Makes a Windows path full, lexically, as GetFullPathName does: the current folder for a relative path, the current
// drive for "\...", separators of both kinds, "." and "..", trailing dots and blanks of names dropped.
// Fails with ERROR_FILENAME_EXCED_RANGE for an input or result over MAX_PATH, ERROR_INVALID_NAME for a name with a
// character Windows forbids (`allowWildcards` lets '*' and '?' through in the last component).
bool MakeFullWindowsPath(const char* path, WindowsPath& full, DWORD& error, bool allowWildcards = false);

// The host (UTF-8) path of a full Windows path, each component matched case-insensitively where the exact name is
// missing. Fails with ERROR_PATH_NOT_FOUND for a drive other than Z: and ERROR_BAD_NETPATH for a network path.
bool ResolveHostPath(const WindowsPath& full, std::string& host, DWORD& error);

// The host form of one GBK name under an existing host folder: the exact name if present, otherwise an entry equal
// to it without regard to ASCII case, otherwise the name as given. `found` tells whether an entry exists.
std::string MatchHostName(const std::string& hostFolder, const std::string& gbkName, bool* found = nullptr);

// The host process's current folder (UTF-8, absolute).
std::string HostCurrentFolder();

std::string JoinHostPath(const std::string& folder, const std::string& name);

// Index of the last '\' or '/' of a GBK text that is a character of its own (not a trail byte), or npos.
size_t LastSeparator(const std::string& gbk);

}  // namespace pf
