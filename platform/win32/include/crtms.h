// Functions of the MS C runtime that glibc lacks (its own stdlib.h and string.h cannot be replaced): path splitting
// and joining, full paths, case-insensitive comparisons, integer texts and _access.
#pragma once

#include <cstddef>

#include "windef.h"

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Splits a path into drive ("Z:"), folder (with its trailing separator), name and extension (with its '.'); any
// output may be null. Multi-byte aware: a GBK trail byte '\' is no separator.
PF_API void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
PF_API void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
// The full Windows path ("Z:\...", "." and ".." resolved) into absPath (or a malloc'd block when absPath is null);
// null when it does not fit in maxLength.
PF_API char* _fullpath(char* absPath, const char* relPath, size_t maxLength);

// Single-byte functions: they know nothing of double-byte characters (the _mbs* functions do).
PF_API int _stricmp(const char* string1, const char* string2);
PF_API int _strnicmp(const char* string1, const char* string2, size_t count);
PF_API char* _strlwr(char* str);
PF_API char* _strupr(char* str);
#define stricmp _stricmp
#define strnicmp _strnicmp

PF_API char* _itoa(int value, char* buffer, int radix);
PF_API char* _ltoa(LONG value, char* buffer, int radix);
PF_API char* _ultoa(ULONG value, char* buffer, int radix);
PF_API char* _i64toa(LONGLONG value, char* buffer, int radix);

// 0 existence, 2 write, 4 read, 6 both; 0 when allowed, else -1 with errno ENOENT or EACCES.
PF_API int _access(const char* path, int mode);
