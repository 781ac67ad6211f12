// Declarations of this Windows header that the system uses; see the implementation files in src/.
#pragma once

#include "windef.h"
#include "winerror.h"

// --- Errors (lasterror.cpp) ---
PF_API DWORD GetLastError();
PF_API void SetLastError(DWORD code);
