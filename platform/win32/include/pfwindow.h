// The window table's interface inside the platform: what GDI, the MFC window core, the dialog manager and the
// automation need beyond the Windows functions (backing surfaces, the update area, frames, input state).
// Only platform code and tests include this header.
#pragma once

#include <memory>

#include "windows.h"

// --- Painting (window table side; GDI draws) ---
// The slot where GDI keeps a window's backing surface; the window table empties it when the window is destroyed.
// For a handle that is not a window of this process, a scratch slot that is emptied on every such call.
PF_API std::shared_ptr<void>& PfWindowSurfaceSlot(HWND hWnd);

// Takes the window's update area (its bounding rectangle, client coordinates) and clears it, as BeginPaint does;
// *erase (when given) tells whether the area was invalidated with erasing asked for. FALSE when nothing is invalid
// (the rectangle is then empty).
PF_API BOOL PfTakeUpdateRect(HWND hWnd, RECT* rect, BOOL* erase = nullptr);

// A window painted on demand keeps its update area until its pixels are asked for: the message loop sends it no
// WM_PAINT and UpdateWindow (RDW_UPDATENOW) passes it over; a capture or write of its picture (PfCaptureWindow,
// PfCapturePixels, PfSaveWindowPng), GetDC and GetWindowDC paint it first (PfPaintForPixels). A headless program
// sets it on a window whose painting is costly and seen only in pictures.
PF_API BOOL PfSetPaintOnDemand(HWND hWnd, BOOL onDemand);
// Sends the window WM_PAINT now when part of it is invalid and it is visible, painted on demand or (unless
// onDemandOnly) not, and not again while that WM_PAINT is being handled; its children are left as they are.
PF_API void PfPaintForPixels(HWND hWnd, BOOL onDemandOnly = FALSE);

// The widths of a window's non-client parts, as the window's style gives them with the classic metrics: left, top
// (frame, caption and menu bar), right and bottom (frame and scroll bars) in pixels.
PF_API RECT PfNonClientInsets(DWORD style, DWORD exStyle, BOOL hasMenu);
// The client area's offset inside the window rectangle (what separates GetWindowDC's origin from GetDC's), as the
// window's last WM_NCCALCSIZE answered.
PF_API POINT PfClientOrigin(HWND hWnd);

// --- Input state (kept from the key and mouse messages that the automation sends) ---
// Records a key going down or up for GetKeyState/GetAsyncKeyState; toggles (VK_CAPITAL...) flip on each press.
PF_API void PfSetKeyDown(int virtualKey, bool down);
// Records the cursor's screen position for GetCursorPos and GetMessagePos, as moving the mouse would.
PF_API void PfSetCursorScreenPos(POINT pt);

// --- Other processes' windows ---
// Whether the handle names a live top-level window of another process (it is then reached through that process's
// request channel). Handles carry their process id, so another process's handle never names a window here.
PF_API BOOL PfIsForeignWindow(HWND hWnd);
// Handles the requests that other processes sent to this process's windows (show, raise, post, copy data). The
// message loop calls it; a program that waits without a loop may call it.
PF_API void PfDrainWindowRequests();
// The folder where top-level windows are published to other processes (created on first use): $PLATFORM_RUNTIME_DIR,
// else $XDG_RUNTIME_DIR/winplatform, else /tmp/winplatform-<uid>; read once per process.
PF_API const char* PfWindowRuntimeFolder();
// Holds (TRUE) and releases (FALSE) the publication of changes to windows already published, so that a burst of
// changes (a program building its toolbars) is written once: held changes go out when the last hold is released or
// the process next looks at its messages. New windows and new titles are published at once all the same. Holds
// nest.
PF_API void PfHoldWindowPublication(BOOL hold);
