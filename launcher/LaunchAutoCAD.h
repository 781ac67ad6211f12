// launchAutoCAD: records the installation folder, lets the user choose an installed AutoCAD in the login dialog and
// starts its acad.exe with the system's folders first on its support path.
#pragma once

#include <afx.h>

// Written at every launch under HKEY_LOCAL_MACHINE; nothing in the system reads it back.
#define FERROW_SYSPATH_KEY "Software\\Valmo\\Tw\\ForAutoCAD\\V1.00"
#define FERROW_SYSPATH_VALUE "SYSPATH"

// The messages that end a launch.
#define FERROW_MSG_CAPTION "Orlan"
#define FERROW_MSG_NO_ACAD "不能找到AutoCAD的安装路径！"
#define FERROW_MSG_NO_ACAD_EXE "不能找到AutoCAD的主程序acad.exe!"
#define FERROW_MSG_NO_INSTALL_DIR "找不到系统的安装路径"
#define FERROW_MSG_START_FAILED "不能启动系统！"
#define FERROW_MSG_ERROR_CAPTION "GetLastError"

// How acad.exe is started: its own error mode, a process group and a console of its own.
const DWORD FERROW_CREATE_FLAGS = 0x04000210;  // CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP |
                                               // CREATE_NEW_CONSOLE

// 1 when acad.exe was started; 0 when the launch ended before (after its message, or the login cancelled) or the
// start failed (after its messages).
int launchAutoCAD();
// 1 and the new process's handle, or -1 after the system's error text and the "AppName:" line were shown.
int startProcess(LPCSTR application, LPCSTR commandLine, LPCSTR currentDirectory, HANDLE* phProcess);
