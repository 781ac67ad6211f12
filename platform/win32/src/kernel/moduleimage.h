// Module files checked before the loader maps them: a shared object cut short or damaged faults inside the loader
// (its pages are mapped past the end of the file), where Windows refuses a damaged image with ERROR_BAD_EXE_FORMAT.
// Private to the win32 library.
#pragma once

#include <string>

namespace pf {

// True when the file is a shared object of this machine whose header, program headers, segments, dynamic section
// and section headers and sections lie within it, and so are the dependencies the loader would map from the
// folders the objects name themselves (their run paths) or LD_LIBRARY_PATH names, unless one of that name is loaded
// already. Otherwise false, with the damaged file and what is wrong with it in `reason`.
bool CheckModuleImage(const std::string& hostPath, std::string& reason);

}  // namespace pf
