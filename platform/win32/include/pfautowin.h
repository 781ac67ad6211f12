// The automation of windows: how tests and host scripts find windows and dialogs, read and set what their controls
// hold, click, type and press keys, and answer modal dialogs as they open, so that nothing ever waits for a user.
// Only tests and the host include this header.
#pragma once

#include <functional>
#include <string>

#include "pfautomation.h"
#include "windows.h"

// The kind of request a modal dialog makes of the automation queue (pfautomation.h) when no handler answers it:
// keyed by its template id ("#131") or, for a dialog without an integer id, its caption. The answer names the
// command that ends it: "IDOK", "IDCANCEL", "IDYES", "IDNO" or a control id as a number; or "RUN" (in any case),
// which leaves the dialog running until its own program ends it (EndDialog, DestroyWindow), as a splash screen
// closed by a timer of its loop is.
#define PF_ASK_DIALOG "Dialog"
#define PF_DIALOG_RUN "RUN"

// --- Finding windows (this process's window table) ---
// The first window, top-level windows first and then their descendants in z-order, whose class and title match
// (a null class or title matches any; texts compare exactly, classes without regard to case).
PF_API HWND PfAutoFindWindow(LPCSTR className, LPCSTR title);
// A dialog that is open and was made from the template with that integer id, or null.
PF_API HWND PfAutoFindDialog(int templateId);
// An open dialog by its caption.
PF_API HWND PfAutoFindDialogByTitle(LPCSTR title);
// A descendant of the window by control id (depth first), or null.
PF_API HWND PfAutoFindControl(HWND hParent, int id);

// --- Reading and setting ---
PF_API std::string PfAutoGetText(HWND hWnd);
// WM_SETTEXT, as a program would set it (an edit box sends EN_CHANGE).
PF_API BOOL PfAutoSetText(HWND hWnd, LPCSTR text);
// Gives the control the focus unless it (or its edit part) has it already and types the text into it, one
// WM_CHAR per byte (a GBK character as its two bytes), sent at once; the control's parent sees each change.
PF_API BOOL PfAutoType(HWND hWnd, LPCSTR text);

// Whether a check box or radio button is checked.
PF_API BOOL PfAutoIsChecked(HWND hWnd);
// The chosen item of a list box or combo box (-1: none, or not such a control).
PF_API int PfAutoGetSelection(HWND hWnd);

// --- Acting ---
// Picks an item as the user would: a list box item is scrolled into view and clicked; a combo box is dropped
// down, the item chosen and the list closed (CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP). FALSE for an
// index out of range.
PF_API BOOL PfAutoSelectItem(HWND hWnd, int index);
// Presses the left button at one client point of the window, moves to the other in steps and releases it there;
// moves and the release go to the window that holds the capture, as the mouse would.
PF_API BOOL PfAutoDrag(HWND hWnd, int fromX, int fromY, int toX, int toY, int steps = 4);
// WM_HSCROLL (SB_HORZ) or WM_VSCROLL (SB_VERT) with a request code (SB_LINEDOWN, SB_THUMBTRACK...) and position.
PF_API LRESULT PfAutoScroll(HWND hWnd, int bar, int code, int position = 0);
// A button is clicked with BM_CLICK; any other window with a left button press and release at its centre.
PF_API BOOL PfAutoClick(HWND hWnd);
// Clicks a check box or radio button until its state is the one asked (TRUE checked, FALSE unchecked).
PF_API BOOL PfAutoCheck(HWND hWnd, BOOL checked);
// Posts a key press and release (WM_KEYDOWN, WM_KEYUP) to the window, or to the focus when hWnd is null, as the
// keyboard would, and handles the queue (PfAutoPumpMessages): the key passes the message filter and the dialog
// manager (Tab, Enter, Esc, arrows) and TranslateMessage makes its WM_CHAR; it has been handled on return. Shift and
// Control are held for the key when asked.
PF_API BOOL PfAutoPressKey(HWND hWnd, int virtualKey, BOOL shift = FALSE, BOOL control = FALSE);
// Sends a mouse message at a client point of the window (wParam carries the MK_ flags).
PF_API LRESULT PfAutoMouse(HWND hWnd, UINT message, int x, int y, WPARAM keys = 0);
// Handles what is queued for this thread as a dialog's loop would (the message filter, then IsDialogMessage for the
// dialog that holds the message's window), until the queue is empty; the number of messages handled.
PF_API int PfAutoPumpMessages();
// The filter a framework puts before the dialog manager (MFC's PreTranslateMessage chain); TRUE: handled.
typedef std::function<BOOL(MSG* msg)> PfMessageFilter;
PF_API void PfAutoSetMessageFilter(PfMessageFilter filter);

// --- Answering modal dialogs ---
// Runs inside the dialog's modal loop once WM_INITDIALOG is done and the dialog is shown; it may set texts, click,
// press keys, or end the dialog. A dialog that the handler leaves open keeps running its loop (it then needs a
// timer or another way to end). Handlers stay until removed; a later handler for the same key replaces one.
typedef std::function<void(HWND hDlg)> PfDialogHandler;
PF_API void PfAutoOnDialog(int templateId, PfDialogHandler handler);
PF_API void PfAutoOnDialogTitle(const std::string& title, PfDialogHandler handler);
PF_API void PfAutoRemoveDialogHandlers();
// Runs once, inside the next modal dialog to open whose key is `key` (its template id as "#131", or its caption),
// before the handlers above and the automation queue; handlers queued for one key run in the order queued, one per
// opening. A dialog still open after it is cancelled (and logged), so that nothing waits.
PF_API void PfAutoOnNextDialog(const std::string& key, PfDialogHandler handler);
// Runs inside a modal dialog that nothing above and no queued answer answers (an interactive host asks its user at
// the terminal) in place of cancelling it; a dialog it leaves open is cancelled. An empty handler removes it.
PF_API void PfAutoSetInteractiveDialogHandler(PfDialogHandler handler);
// The dialog's key: its template id as "#131", else its caption.
PF_API std::string PfAutoDialogKey(HWND hDlg);
