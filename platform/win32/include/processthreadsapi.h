// Starting processes and asking after them. Included by winbase.h.
// A started program keeps the caller's standard input and output (they stand for its console), ignores the
// interrupt key when it gets a new process group, outlives its starter and leaves no zombie; its handle answers
// WaitForSingleObject and GetExitCodeProcess until it is closed.
#pragma once

#include "windef.h"

struct _SECURITY_ATTRIBUTES;

#define DEBUG_PROCESS 0x00000001
#define DEBUG_ONLY_THIS_PROCESS 0x00000002
#define CREATE_SUSPENDED 0x00000004
#define DETACHED_PROCESS 0x00000008
#define CREATE_NEW_CONSOLE 0x00000010
#define NORMAL_PRIORITY_CLASS 0x00000020
#define CREATE_NEW_PROCESS_GROUP 0x00000200
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define CREATE_DEFAULT_ERROR_MODE 0x04000000
#define CREATE_NO_WINDOW 0x08000000

#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESTDHANDLES 0x00000100

#define STILL_ACTIVE 259L

typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;
typedef STARTUPINFOA STARTUPINFO;
typedef LPSTARTUPINFOA LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// Runs lpApplicationName (a Windows path; when null, the program the command line's first token names) with
// lpCommandLine as its whole command line: argv[0] is that line's first token by the C runtime's rule for the program
// name (empty when the line starts with a blank), the other arguments follow the C runtime's quoting rules. A null
// environment is the caller's; a null folder the caller's current one. Failures: ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT, ERROR_DIRECTORY (a current folder that is not
// one), ERROR_INVALID_PARAMETER (flags or start-up records that cannot be honoured here, logged).
PF_API BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                           struct _SECURITY_ATTRIBUTES* lpProcessAttributes,
                           struct _SECURITY_ATTRIBUTES* lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                           LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                           LPPROCESS_INFORMATION lpProcessInformation);
// STILL_ACTIVE while the process runs, then its exit code (128 + the signal's number for a killed one).
PF_API BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);

#define CreateProcess CreateProcessA
