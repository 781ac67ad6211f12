// The platform log: what a stand-in could not do here, and what it showed (message boxes, dialogs), one UTF-8 line
// per entry, appended to the file named by PLATFORM_LOG_FILE, else written to stderr.
#pragma once

#include <string>
#include "windef.h"

// Formats with the C library's printf rules (no class objects through "..."); the text is GBK and is converted.
PF_API void PfLog(const char* fmtGbk, ...);
// One line of GBK text, as it stands.
PF_API void PfLogText(const std::string& gbk);
