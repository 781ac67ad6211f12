// Debugger output of the ANSI build: there is no debugger to listen here, so the text goes to the platform log.
#pragma once

#include "windef.h"

// One log line "OutputDebugString: <text>" (GBK text, converted as the log converts it); a null text writes nothing.
PF_API void OutputDebugStringA(LPCSTR lpOutputString);
// The wide form, converted from UTF-16 first.
PF_API void OutputDebugStringW(LPCWSTR lpOutputString);

#define OutputDebugString OutputDebugStringA
