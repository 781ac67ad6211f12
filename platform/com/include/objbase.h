// COM basics that the system uses; for now, making GUIDs.
#pragma once

#include <windows.h>

// A new random (version 4) GUID; E_FAIL when the system's random source cannot be read.
PF_API HRESULT CoCreateGuid(GUID* guid);
