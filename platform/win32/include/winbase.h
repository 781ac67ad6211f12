// Windows base services of the ANSI build: errors, files and folders, searches, times, modules, memory, messages.
// The A functions are the real ones; the unsuffixed names are macros, as in the Windows headers of an ANSI build.
#pragma once

#include <cstdarg>

#include "processthreadsapi.h"
#include "synchapi.h"
#include "windef.h"
#include "winerror.h"

// --- Errors (lasterror.cpp) ---
PF_API DWORD GetLastError();
PF_API void SetLastError(DWORD code);

// --- Handles (handles.cpp) ---
PF_API BOOL CloseHandle(HANDLE hObject);

// --- Files (files.cpp) ---
#define GENERIC_READ 0x80000000UL
#define GENERIC_WRITE 0x40000000UL
#define GENERIC_EXECUTE 0x20000000UL
#define GENERIC_ALL 0x10000000UL
// These specific rights lie in the low 16 bits and the GENERIC_ ones in the top four, so both
// kinds can be combined in one dwDesiredAccess.
#define FILE_READ_DATA 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_READ_ATTRIBUTES 0x0080
#define FILE_WRITE_ATTRIBUTES 0x0100

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

// The dispositions are consecutive numbers, not bits: pass exactly one. CREATE_NEW | CREATE_ALWAYS
// would be 3, which is OPEN_EXISTING.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_OFFLINE 0x00001000
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000
// Compare with this value before testing single attributes: it has every bit set, so on a failed
// query a bare FILE_ATTRIBUTE_DIRECTORY test would report a folder.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

// These share one CreateFileA argument with the FILE_ATTRIBUTE_ bits, which stay below them. Some
// equal access rights in value (FILE_FLAG_WRITE_THROUGH and GENERIC_READ are both 0x80000000), so
// the compiler does not notice a flag passed in the wrong argument.
#define FILE_FLAG_WRITE_THROUGH 0x80000000UL
#define FILE_FLAG_OVERLAPPED 0x40000000UL
#define FILE_FLAG_NO_BUFFERING 0x20000000UL
#define FILE_FLAG_RANDOM_ACCESS 0x10000000UL
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000UL
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000UL
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000UL

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
// Also a valid low half of a position beyond 4 GB. When the high half is requested, only
// GetLastError tells failure from such a position; the same holds for INVALID_FILE_SIZE.
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

// The tag must match the forward declarations in processthreadsapi.h and synchapi.h, which are
// included above: their prototypes name the type before it is complete here. With another tag,
// CreateProcessA and CreateEventA would take an unrelated type.
typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  // The two halves of a 64-bit file position: 0x100000010 is OffsetHigh 1 and Offset 0x10.
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

// GetFileExMaxInfoLevel only marks the end of the range; GetFileExInfoStandard is the level to ask
// for, and its answer is a WIN32_FILE_ATTRIBUTE_DATA.
typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;

typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  // Widen the high half to 64 bits before shifting it by 32, as a DWORD has no room for the
  // result. A file of 5 GiB (0x140000000 bytes) has 1 here and 0x40000000 in nFileSizeLow.
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

// Failure is INVALID_HANDLE_VALUE, not null as with CreateEventA, so a null test does not catch
// it.
PF_API HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// At the end of a file a synchronous read succeeds with a count of 0, so a reading loop has to
// check the count as well as the result.
PF_API BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped);
PF_API BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped);
// lpDistanceToMoveHigh goes both ways: it gives the upper half of the distance and receives the
// upper half of the new position. When it is null, lDistanceToMove is a signed 32-bit distance.
PF_API DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
PF_API BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod);
// The new end is the current file position, so the pointer has to be moved there first; this can
// shorten or lengthen the file.
PF_API BOOL SetEndOfFile(HANDLE hFile);
PF_API DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
PF_API BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
PF_API BOOL FlushFileBuffers(HANDLE hFile);
PF_API BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime);
// A null time leaves that one of the file's times unchanged.
PF_API BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                        const FILETIME* lpLastWriteTime);

// --- Files and folders by name (fileops.cpp) ---
PF_API DWORD GetFileAttributesA(LPCSTR lpFileName);
PF_API BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
PF_API BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
PF_API BOOL DeleteFileA(LPCSTR lpFileName);
// bFailIfExists has the opposite sense to MOVEFILE_REPLACE_EXISTING: TRUE keeps an existing
// target, FALSE overwrites it.
PF_API BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
PF_API BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
PF_API BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
PF_API BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
PF_API BOOL RemoveDirectoryA(LPCSTR lpPathName);

// --- Path names (pathnames.cpp) ---
PF_API DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
PF_API BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
// lpFilePart receives a pointer into lpBuffer, so it lives only as long as that buffer, and is
// null when the path ends in a separator. A result larger than nBufferLength is the size needed,
// not a length written.
PF_API DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);
PF_API DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
// The Windows folder (the platform's own, under its configuration folder), without a trailing separator: its length
// when it fits with its terminator, else the size the buffer needs.
PF_API UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
// With uUnique 0 a free name is chosen and the file is created, which the caller must delete;
// another value only builds the name. No size is passed, so lpTempFileName needs MAX_PATH bytes.
PF_API UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);
PF_API DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer);
PF_API DWORD GetLongPathNameA(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer);

// --- Finding files (findfile.cpp) ---
typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  // Room for a short 8.3 name: 8 + 1 + 3 characters and the terminator take 13 bytes.
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef PWIN32_FIND_DATAA PWIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;

// The first match is already in lpFindFileData on return, so use it before calling FindNextFileA.
// Failure is INVALID_HANDLE_VALUE, and the handle is ended with FindClose rather than CloseHandle.
PF_API HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
PF_API BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
PF_API BOOL FindClose(HANDLE hFindFile);

// --- Times (filetime.cpp) ---
PF_API BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
PF_API BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
PF_API BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
PF_API BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
PF_API LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);
PF_API void GetSystemTime(LPSYSTEMTIME lpSystemTime);
PF_API void GetLocalTime(LPSYSTEMTIME lpSystemTime);
PF_API void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

// --- Modules and processes (modules.cpp, process.cpp) ---
// Windows types it as returning INT_PTR; "void (*)()" is the type that converts to any function type without
// -Wcast-function-type complaining, as callers cast it to the procedure's own type.
typedef void (*FARPROC)();
typedef FARPROC PROC;

PF_API DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// Adds no reference to the module, so its result must not be passed to FreeLibrary; a handle from
// LoadLibraryA is released with it, after which procedures taken from the module must not be
// called.
PF_API HMODULE GetModuleHandleA(LPCSTR lpModuleName);
PF_API HMODULE LoadLibraryA(LPCSTR lpLibFileName);
PF_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
PF_API BOOL FreeLibrary(HMODULE hLibModule);
PF_API UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);
PF_API void Sleep(DWORD dwMilliseconds);
// The millisecond count wraps to 0 after about 49.7 days. Subtract unsigned values instead of
// comparing them: from 0xFFFFFF00 to 0x00000100 gives 0x200, 512 ms.
PF_API DWORD GetTickCount();
PF_API DWORD GetCurrentProcessId();

// --- Memory blocks (memory.cpp) ---
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
// A moveable block's handle is not its address: GlobalLock gives that. With the fixed kinds (GPTR,
// LPTR) the handle is the pointer itself.
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

PF_API HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
// Null means success; a failure returns the handle that was passed in. GlobalFree answers the same
// way.
PF_API HLOCAL LocalFree(HLOCAL hMem);
PF_API HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
PF_API LPVOID GlobalLock(HGLOBAL hMem);
PF_API BOOL GlobalUnlock(HGLOBAL hMem);
PF_API HGLOBAL GlobalFree(HGLOBAL hMem);
PF_API SIZE_T GlobalSize(HGLOBAL hMem);
#define GMEM_MODIFY 0x0080
#define LMEM_MODIFY 0x0080
// On failure the result is null and the old block remains, so keep the old handle until the result
// is checked. With GMEM_MODIFY only the attributes change and dwBytes is ignored.
PF_API HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
PF_API HGLOBAL GlobalHandle(LPCVOID pMem);
PF_API LPVOID LocalLock(HLOCAL hMem);
PF_API BOOL LocalUnlock(HLOCAL hMem);
PF_API SIZE_T LocalSize(HLOCAL hMem);
PF_API HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags);

// --- System messages (formatmessage.cpp) ---
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
// Leaves inserts such as %1 in the text as they are. Needed for a message whose inserts the caller
// has no Arguments for.
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_CHINESE 0x04
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
// The sublanguage goes above the 10 bits of the primary language: LANG_CHINESE with
// SUBLANG_CHINESE_SIMPLIFIED is (2 << 10) | 4 = 0x0804. A sublanguage has meaning only with its
// language, which is why two of them can both be 0x02.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))

// With FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer is really the address of an LPSTR, cast to LPSTR;
// it receives a new buffer that the caller frees with LocalFree.
PF_API DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                            DWORD nSize, va_list* Arguments);

// --- Strings of the ANSI code page (lstr.cpp) ---
PF_API int lstrlenA(LPCSTR lpString);
PF_API LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
// iMaxLength counts the terminator: with 4, "abcdef" is copied as "abc".
PF_API LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
PF_API LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2);
PF_API int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
PF_API int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

// The names an ANSI build uses.
#define CreateFile CreateFileA
// These macros replace the bare name wherever it occurs, class members included. A class with a
// method called CopyFile or DeleteFile needs this header included in all the sources that use it,
// or in none, else the names differ at link time.
#define GetFileAttributes GetFileAttributesA
#define SetFileAttributes SetFileAttributesA
#define GetFileAttributesEx GetFileAttributesExA
#define DeleteFile DeleteFileA
#define CopyFile CopyFileA
#define MoveFile MoveFileA
#define MoveFileEx MoveFileExA
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetFullPathName GetFullPathNameA
#define GetTempPath GetTempPathA
#define GetWindowsDirectory GetWindowsDirectoryA
#define GetTempFileName GetTempFileNameA
#define GetShortPathName GetShortPathNameA
#define GetLongPathName GetLongPathNameA
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA
#define GetModuleFileName GetModuleFileNameA
#define GetModuleHandle GetModuleHandleA
#define LoadLibrary LoadLibraryA
#define FormatMessage FormatMessageA
#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA

// --- The system's version (version.cpp) ---
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  // Compare the major number first and the minor one only when the majors are equal; testing each
  // against 5 and 1 separately would rank 6.0 below 5.1.
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *LPOSVERSIONINFOA;
typedef OSVERSIONINFOA OSVERSIONINFO;
typedef LPOSVERSIONINFOA LPOSVERSIONINFO;

// The system the platform stands for: Windows XP Service Pack 2 (NT 5.1, build 2600), as the host versions of the
// system ran on. FALSE (ERROR_INSUFFICIENT_BUFFER) unless dwOSVersionInfoSize is the structure's size.
PF_API BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
#define GetVersionEx GetVersionExA
