// MFC's window-level subset: the application's message box and the module handles.
#pragma once

#include "afx.h"
#include <pfmodule.h>

// The application's name: the caption of its message boxes. With no CWinApp, the program's file title (its file
// name without the extension), as MFC takes it.
PF_API LPCSTR AfxGetAppName();

// MessageBox with no owner and the application's name as caption; with no icon asked for, MB_OK and MB_OKCANCEL get
// the exclamation mark and MB_YESNO and MB_YESNOCANCEL the question mark, as MFC adds them. The button chosen.
PF_API int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

// The module the caller is compiled into, as an extension DLL's module state gives it; its resources are its own.
static inline HINSTANCE AfxGetInstanceHandle() { return PfThisModuleHandle(); }
static inline HINSTANCE AfxGetResourceHandle() { return PfThisModuleHandle(); }
