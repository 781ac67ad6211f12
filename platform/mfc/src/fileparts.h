// Helpers shared by the file classes: parts of Windows path names (stepping over double-byte characters, whose
// trail byte may be '\') and conversions between file times and CTime seconds.
#pragma once

#include <afx.h>

// The byte offset where the name part of path starts: past the last '\' or '/' (and ':' when asked), else 0.
int PfNameOffset(LPCSTR path, bool colonSeparates);
// The name without its extension (the text from its last '.').
CString PfNameWithoutExtension(LPCSTR name);

// A UTC file time as seconds since 1970; 0 for times before 1900, which MFC cannot hold either.
__time64_t PfSecondsFromFileTime(const FILETIME& fileTime);
FILETIME PfFileTimeFromSeconds(__time64_t seconds);
