// printf-style formatting with the rules of the MS C runtime, for CString::Format, wsprintf and the host's
// acutPrintf: %I64d, %I32d, %Id, %hs, %ls/%S and %lc/%C of WCHAR texts, %ld/%lu/%lx of a 32-bit LONG or DWORD,
// three-digit exponents, "(null)" for a null string. %n is refused (written as it stands, and logged).
#pragma once

#include <cstdarg>
#include <string>
#include "windef.h"

// Each argument is taken with its MS type: a class object must not be passed (pass (LPCSTR)s for a CString).
PF_API std::string PfFormatV(const char* format, va_list args);
PF_API std::string PfFormat(const char* format, ...);
