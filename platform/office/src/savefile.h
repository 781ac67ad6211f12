// Saving a user's file as Office does: the new file is written beside the old one and renamed over it, so that a
// failure leaves the old file whole.
#pragma once

#include <string>

namespace office {

// Where to write the new file before committing it.
std::string TemporaryBeside(const std::string& hostPath);

// Whether both paths name one existing file.
bool IsSameFile(const std::string& hostPath, const std::string& otherHostPath);

// Flushes the written temporary file, gives it the replaced file's mode and renames it over the target; refuses a
// target the user may not write. The temporary file is removed on failure.
bool CommitFile(const std::string& temporary, const std::string& hostPath, std::string& reason);

}  // namespace office
