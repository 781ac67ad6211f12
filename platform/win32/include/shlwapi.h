// Shell light-weight path and string helpers of the ANSI build (multi-byte aware, as the shell's A functions are).
#pragma once

#include "windef.h"
#include "winerror.h"

PF_API BOOL PathFileExistsA(LPCSTR pszPath);
// FILE_ATTRIBUTE_DIRECTORY when the path is an existing folder, else FALSE.
PF_API BOOL PathIsDirectoryA(LPCSTR pszPath);
PF_API BOOL PathIsRelativeA(LPCSTR pszPath);
// Appends '\' unless the path ends in one; the address of the terminator, or null when MAX_PATH would be passed.
PF_API LPSTR PathAddBackslashA(LPSTR pszPath);
PF_API LPSTR PathRemoveBackslashA(LPSTR pszPath);
// Removes the last name and its separator (the root keeps its separator); TRUE when something was removed.
PF_API BOOL PathRemoveFileSpecA(LPSTR pszPath);
PF_API LPSTR PathFindFileNameA(LPCSTR pszPath);
PF_API LPSTR PathFindExtensionA(LPCSTR pszPath);
PF_API void PathRemoveExtensionA(LPSTR pszPath);
PF_API void PathStripPathA(LPSTR pszPath);
PF_API BOOL PathAppendA(LPSTR pszPath, LPCSTR pszMore);
PF_API LPSTR PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile);
// The leading decimal digits, with an optional '-'; 0 when there are none.
PF_API int StrToIntA(LPCSTR lpSrc);

#define PathFileExists PathFileExistsA
#define PathIsDirectory PathIsDirectoryA
#define PathIsRelative PathIsRelativeA
#define PathAddBackslash PathAddBackslashA
#define PathRemoveBackslash PathRemoveBackslashA
#define PathRemoveFileSpec PathRemoveFileSpecA
#define PathFindFileName PathFindFileNameA
#define PathFindExtension PathFindExtensionA
#define PathRemoveExtension PathRemoveExtensionA
#define PathStripPath PathStripPathA
#define PathAppend PathAppendA
#define PathCombine PathCombineA
#define StrToInt StrToIntA
