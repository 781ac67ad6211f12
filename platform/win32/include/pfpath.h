// Windows paths of the program (GBK, "Z:\" is the POSIX root, '\' or '/' separators) and host paths (UTF-8).
#pragma once

#include <string>
#include "windef.h"

// Resolves a Windows path to a host path. A relative path is taken from the current folder. Components that do not
// exist under their exact name are matched without regard to case, as Windows does; a component that does not exist
// at all is kept as given (so the result can name a file about to be created). Fails, with a Win32 error code in
// *error, for a path over the Windows limit, another drive than Z:, a network path or an invalid name.
PF_API bool PfHostPath(const char* windowsPath, std::string& hostPath, DWORD* error = nullptr);

// The Windows form ("Z:\...", GBK) of an absolute host path.
PF_API std::string PfWindowsPath(const std::string& hostPath);
