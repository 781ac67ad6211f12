// Process snapshots (the Toolhelp functions), over the processes the user can see. Not part of windows.h.
#pragma once

#include "windows.h"

#define TH32CS_SNAPHEAPLIST 0x00000001
#define TH32CS_SNAPPROCESS 0x00000002
#define TH32CS_SNAPTHREAD 0x00000004
#define TH32CS_SNAPMODULE 0x00000008

typedef struct tagPROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];  // the executable's file name, such as "acad.exe"
} PROCESSENTRY32, *PPROCESSENTRY32, *LPPROCESSENTRY32;

// A snapshot of the processes (TH32CS_SNAPPROCESS only; other kinds fail with ERROR_NOT_SUPPORTED), or
// INVALID_HANDLE_VALUE. CloseHandle ends it.
PF_API HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID);
// The first or next process of the snapshot; FALSE with ERROR_NO_MORE_FILES after the last, ERROR_BAD_LENGTH when
// dwSize is not the record's size.
PF_API BOOL Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe);
PF_API BOOL Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe);
