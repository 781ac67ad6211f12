// State shared by the window core's files: the window being created, the message being handled, and the window
// handle map of the thread.
#pragma once

#include <afxwin.h>

#include "handlemap.h"

// The window core's way to CWnd's protected parts.
struct PfWndAccess {
  static WNDPROC* Super(CWnd* pWnd) { return pWnd->GetSuperWndProcAddr(); }
};

namespace pfmfc {

// The message AfxCallWndProc is handling on this thread (what Default() and ReflectLastMsg work on).
struct CurrentMessage {
  HWND hWnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
CurrentMessage& LastSentMessage();

// The object whose window CreateEx or a dialog is making: the first message that reaches AfxWndProc or AfxDlgProc
// for an unknown window attaches it, as MFC's creation hook does.
CWnd*& PendingCreateWnd();

PfHandleMap<HWND, CWnd>& WindowMap();

// Sends the message through the object's WindowProc with the message recorded as the current one.
LRESULT CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Attaches the pending object to a window reaching AfxWndProc or AfxDlgProc for the first time; null when none waits.
// A pending dialog object is only ever attached by its dialog procedure (not by a control made before it).
CWnd* AttachPendingCreate(HWND hWnd, bool fromDialogProc);

// The message-map entry for a window message (with the registered messages and WM_CTLCOLOR folded in), or null.
const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT* ctlColorCode);

// The name of the application object, settled on first use; null when there is no application object.
LPCSTR ApplicationName();

// The temporary objects of all handle maps of the thread, deleted at idle time.
void DeleteTempMaps();

// The message loops' step: the next message into msg, dispatched unless a window pre-translates it. False on WM_QUIT.
bool GetAndDispatch(MSG& msg);

}  // namespace pfmfc
