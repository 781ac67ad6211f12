// Folder listings as Windows gives them: "." and ".." first (but in a root), then the entries in NTFS order
// (upper-cased UTF-16 names compared unit by unit), filtered by a Windows wildcard pattern.
#pragma once

#include <string>
#include <vector>

#include "hostfile.h"

namespace pf {

struct FoundEntry {
  std::string name;  // host name (UTF-8); "." and ".." for the folder and its parent
  std::string hostPath;
  HostEntry entry;
};

// True when a name matches a pattern of '*' and '?' as FindFirstFile matches them, without regard to case:
// "*.*" matches every name, "*." the names without a dot, "name.*" also "name".
bool MatchesWildcard(const std::string& nameUtf8, const std::string& patternUtf8);

// The matching entries of an existing host folder, in listing order; false with errno set when it cannot be read.
bool ListFolder(const std::string& hostFolder, const std::string& patternUtf8, std::vector<FoundEntry>& found);

}  // namespace pf
