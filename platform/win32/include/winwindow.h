// The window manager of winuser.h: window classes, windows, their geometry and relations, messages and queues,
// timers. Included by winuser.h; the system's code includes <windows.h>.
#pragma once

#include "windef.h"
#include "winerror.h"

// The window manager's error codes.
#ifndef ERROR_TIMEOUT
#define ERROR_TIMEOUT 1460L
#endif
#ifndef ERROR_INVALID_WINDOW_HANDLE
// Each code is defined only if winerror.h has not already done so, so whichever definition comes
// first stays and no macro is redefined.
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#endif
#ifndef ERROR_INVALID_MENU_HANDLE
#define ERROR_INVALID_MENU_HANDLE 1401L
#endif
#ifndef ERROR_INVALID_CURSOR_HANDLE
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#endif
#ifndef ERROR_WINDOW_OF_OTHER_THREAD
#define ERROR_WINDOW_OF_OTHER_THREAD 1408L
#endif
#ifndef ERROR_TLW_WITH_WSCHILD
// Concerns a top-level window asked for with WS_CHILD: a child style needs a parent window.
#define ERROR_TLW_WITH_WSCHILD 1406L
#endif
#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_CLASS_ALREADY_EXISTS
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#endif
#ifndef ERROR_CLASS_DOES_NOT_EXIST
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#endif
#ifndef ERROR_CLASS_HAS_WINDOWS
#define ERROR_CLASS_HAS_WINDOWS 1412L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif
#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif
#ifndef ERROR_WINDOW_NOT_DIALOG
#define ERROR_WINDOW_NOT_DIALOG 1420L
#endif
#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#endif
#ifndef ERROR_INVALID_THREAD_ID
#define ERROR_INVALID_THREAD_ID 1444L
#endif
#ifndef ERROR_NO_SCROLLBARS
#define ERROR_NO_SCROLLBARS 1447L
#endif
#ifndef ERROR_INVALID_SCROLLBAR_RANGE
#define ERROR_INVALID_SCROLLBAR_RANGE 1448L
#endif
#ifndef ERROR_INVALID_SHOWWIN_COMMAND
#define ERROR_INVALID_SHOWWIN_COMMAND 1449L
#endif
#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif
#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif
#ifndef ERROR_NOT_ENOUGH_QUOTA
#define ERROR_NOT_ENOUGH_QUOTA 1816L
#endif

// --- Procedures and records ---
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Unlike a WNDPROC, a dialog procedure normally returns only whether it handled the message. The
// message's own result goes into DWLP_MSGRESULT, except for a few messages, such as
// WM_CTLCOLORDLG, whose result is returned directly.
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
// The arguments are the window, WM_TIMER, the timer's id and the tick time.
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
// Returning FALSE stops the enumeration, and TRUE asks for the next window.
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
typedef void (*SENDASYNCPROC)(HWND, UINT, ULONG_PTR, LRESULT);

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  // Counts of extra zero-filled bytes, cbClsExtra for the class and cbWndExtra for each window of
  // it. Non-negative offsets in the class and window data calls address these bytes, while
  // negative indices name the built-in fields.
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, *PWNDCLASSA, *LPWNDCLASSA;
typedef WNDCLASSA WNDCLASS;
typedef LPWNDCLASSA LPWNDCLASS;

typedef struct tagWNDCLASSEXA {
  // The caller sets this to sizeof(WNDCLASSEXA) before passing the record. The size tells the
  // extended layout, with cbSize in front and hIconSm at the end, from other versions of the
  // record.
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA, *PWNDCLASSEXA, *LPWNDCLASSEXA;
typedef WNDCLASSEXA WNDCLASSEX;
typedef LPWNDCLASSEXA LPWNDCLASSEX;

// The arguments of CreateWindowExA, as WM_NCCREATE and WM_CREATE receive them through lParam. The
// fields run in the reverse of the parameter order, so cy comes before cx and y before x. A
// positional initializer in the call's order would swap them.
typedef struct tagCREATESTRUCTA {
  // The lpParam of CreateWindowExA, passed on untouched. It is the usual way to hand an object
  // pointer to a window procedure before any window data has been set.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;
typedef CREATESTRUCTA CREATESTRUCT;
typedef LPCREATESTRUCTA LPCREATESTRUCT;

// One queue entry. The first four fields are the arguments of the window procedure, while time and
// pt record when the message was posted and where the cursor was then, in screen coordinates.
typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

// Passed by pointer with WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. A change made during the
// first alters the move about to happen, while during the second the move is already done.
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

// Arrives with WM_GETMINMAXINFO already filled with defaults, so a handler overwrites only the
// limits it wants to change.
typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

typedef struct tagNCCALCSIZE_PARAMS {
  // On entry to WM_NCCALCSIZE, rgrc[0] is the proposed window rectangle, rgrc[1] the old window
  // rectangle and rgrc[2] the old client rectangle. On return, rgrc[0] holds the new client
  // rectangle.
  RECT rgrc[3];
  PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

// Carried by WM_COPYDATA, where cbData is the byte count of the block at lpData. The receiver may
// read the block only while it handles the message and must copy what it wants to keep. The
// message must therefore be sent, not posted.
typedef struct tagCOPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
} COPYDATASTRUCT, *PCOPYDATASTRUCT;

// Used by WM_STYLECHANGING and WM_STYLECHANGED. A handler of the first may edit styleNew before it
// takes effect.
typedef struct tagSTYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

typedef struct tagWINDOWPLACEMENT {
  // Set to sizeof(WINDOWPLACEMENT) before calling GetWindowPlacement or SetWindowPlacement.
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  // The restored rectangle, kept even while the window is minimized or maximized. This makes it
  // the one to save between runs, rather than the result of GetWindowRect.
  RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

typedef struct tagTRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  // Hover time in milliseconds, or HOVER_DEFAULT for the system's setting. It matters only with
  // TME_HOVER.
  DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;

// --- Window styles ---
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// WS_BORDER and WS_DLGFRAME together: 0x00800000 | 0x00400000 = 0x00C00000. A test for a caption
// must compare (style & WS_CAPTION) == WS_CAPTION, since a nonzero result alone is also true for a
// plain border.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// WS_GROUP and WS_TABSTOP have the same bits as WS_MINIMIZEBOX and WS_MAXIMIZEBOX. The bits mean
// grouping and tab stops on a control, and caption buttons on a window with a system menu, so code
// must know the kind of window before reading them.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Works out to 0x00CF0000. WS_OVERLAPPED adds nothing because it is zero, so it can't be tested
// with &; a window is overlapped when it has neither WS_POPUP nor WS_CHILD.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
// WS_EX_LEFT, WS_EX_LTRREADING and WS_EX_RIGHTSCROLLBAR are zero. They name the defaults, and only
// the absence of the opposite bit shows them.
#define WS_EX_LEFT 0x00000000L
#define WS_EX_RTLREADING 0x00002000L
#define WS_EX_LTRREADING 0x00000000L
#define WS_EX_LEFTSCROLLBAR 0x00004000L
#define WS_EX_RIGHTSCROLLBAR 0x00000000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOINHERITLAYOUT 0x00100000L
#define WS_EX_LAYOUTRTL 0x00400000L
#define WS_EX_COMPOSITED 0x02000000L
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
// 0x0100 | 0x0080 | 0x0008 = 0x0188.
#define WS_EX_PALETTEWINDOW (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST)

// --- Class styles and class data ---
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// Without this style, a second quick click arrives as another button-down message instead of
// WM_LBUTTONDBLCLK and its like.
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000
#define CS_DROPSHADOW 0x00020000

// Negative indices select built-in class fields, so they can't collide with offsets into the
// cbClsExtra bytes. A change through SetClassLongPtrA affects the class shared by its windows, not
// just the window passed in.
#define GCLP_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCLP_HICONSM (-34)

// --- Window data (64-bit names only, as a 64-bit build has them) ---
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
// GWL_STYLE, GWL_EXSTYLE and GWL_ID name values that fit 32 bits. The GWLP_ names for procedures,
// handles and user data hold pointer-sized values and need the LongPtr calls.
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// One pointer-sized value per window, left to the program and initially zero. Messages that arrive
// before the program stores its pointer therefore read zero and must be handled.
#define GWLP_USERDATA (-21)
#define GWL_ID (-12)
#define GWLP_ID GWL_ID
// A dialog's extra window bytes: the result of its last message, its procedure, and a value of the program's.
#define DWLP_MSGRESULT 0
// Offsets follow the sizes of the fields before them. With 8-byte results and pointers,
// DWLP_DLGPROC is 0 + 8 = 8 and DWLP_USER is 8 + 8 = 16, which ends at byte 24, within the 30 of
// DLGWINDOWEXTRA. A dialog class adds its own extra bytes after DLGWINDOWEXTRA.
#define DWLP_DLGPROC (DWLP_MSGRESULT + sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + sizeof(DLGPROC))
#define DLGWINDOWEXTRA 30

// --- Special handles and creation defaults ---
#define CW_USEDEFAULT ((int)0x80000000)
#define HWND_DESKTOP ((HWND)0)
// These values are markers, not windows. HWND_TOP, HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST
// belong in the insert-after argument, HWND_MESSAGE in the parent argument, and HWND_BROADCAST in
// the message calls. HWND_DESKTOP and HWND_TOP are both null, so the parameter decides the
// meaning.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_MESSAGE ((HWND)-3)
#define HWND_BROADCAST ((HWND)0xffff)

// --- Showing ---
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
// SW_SHOWNOACTIVATE and SW_SHOWNA show a window without activating it. The first also restores its
// normal size and position, while the second keeps the current state.
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11
// The highest command value, equal to SW_FORCEMINIMIZE and useful as a range limit. It does not
// maximize, which is SW_MAXIMIZE, 3.
#define SW_MAX 11
// WM_SHOWWINDOW's lParam.
#define SW_PARENTCLOSING 1
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4
// WM_SIZE's wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4
// WM_ACTIVATE's low word.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WINDOWPLACEMENT flags.
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002

// --- Positions ---
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000

// --- Relations ---
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
// Next means lower in the Z order and previous means higher, because siblings are listed from the
// top down.
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6
// GA_PARENT follows parents only and GA_ROOT climbs to the top of that chain, while GA_ROOTOWNER
// also follows owners. GetParent differs again, since for a popup it returns the owner.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004

// --- Hit-test codes (WM_NCHITTEST) ---
#define HTERROR (-2)
// Returned by a window to let the hit test go on to the windows beneath it in the same thread.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
// The eight sizing edges and corners run without a gap from 10 to 17, so a range check from HTLEFT
// to HTBOTTOMRIGHT covers them.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTREDUCE HTMINBUTTON
#define HTZOOM HTMAXBUTTON
#define HTCLOSE 20
#define HTHELP 21

// --- System commands (WM_SYSCOMMAND) ---
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_CONTEXTHELP 0xF180
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

// --- Messages ---
#define WM_NULL 0x0000
// Comes after WM_NCCREATE, before CreateWindowExA returns. Returning -1 here, or FALSE from
// WM_NCCREATE, abandons the creation.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Generated while the window has an update area, not queued like a posted message. A handler must
// validate the area, normally through BeginPaint, or the message keeps coming back.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// Ends the message loop: GetMessageA returns 0 for it. It is tied to the thread and not dispatched
// to a window procedure.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_WININICHANGE WM_SETTINGCHANGE
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_NOTIFYFORMAT 0x0055
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
// The last message a window receives, after WM_DESTROY and after its children are gone. State
// attached to the window can be released here, but not earlier if later messages still use it.
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The non-client mouse messages run parallel to the client ones at a distance of 0x0160: 0x00A1 +
// 0x0160 = 0x0201, WM_LBUTTONDOWN. Their wParam holds a hit-test code and their lParam screen
// coordinates.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
// WM_KEYFIRST and WM_KEYLAST are inclusive filter limits for PeekMessageA and GetMessageA, not
// messages of their own. The WM_SYS variants lie 4 above their plain counterparts, as with 0x0100
// and 0x0104.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_UNICHAR 0x0109
#define WM_KEYLAST 0x0109
#define WM_IME_STARTCOMPOSITION 0x010D
#define WM_IME_ENDCOMPOSITION 0x010E
#define WM_IME_COMPOSITION 0x010F
#define WM_IME_KEYLAST 0x010F
#define WM_INITDIALOG 0x0110
// The low word of wParam is the control or menu id and the high word the notification code. The
// lParam is the control's window, or zero for menus and accelerators.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_UNINITMENUPOPUP 0x0125
// Each of these asks the parent for the brush to paint a control's background, so the handler
// returns a brush handle that must outlive the painting.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// The wheel messages carry screen coordinates in lParam, unlike the button messages with their
// client coordinates. The signed wheel distance is in the high word of wParam.
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_XBUTTONDBLCLK 0x020D
#define WM_MOUSEHWHEEL 0x020E
#define WM_MOUSELAST 0x020E
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_DROPFILES 0x0233
#define WM_IME_SETCONTEXT 0x0281
#define WM_IME_NOTIFY 0x0282
#define WM_IME_CONTROL 0x0283
#define WM_IME_COMPOSITIONFULL 0x0284
#define WM_IME_SELECT 0x0285
#define WM_IME_CHAR 0x0286
#define WM_IME_KEYDOWN 0x0290
#define WM_IME_KEYUP 0x0291
#define WM_NCMOUSEHOVER 0x02A0
#define WM_MOUSEHOVER 0x02A1
#define WM_NCMOUSELEAVE 0x02A2
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
// From WM_USER to 0x7FFF, numbers are private to a window class, so the same number can mean
// different things to two controls. From WM_APP to 0xBFFF they belong to the application, and
// names registered with RegisterWindowMessageA get numbers from 0xC000 up.
#define WM_USER 0x0400
#define WM_APP 0x8000
#define WM_INPUTLANGCHANGEREQUEST 0x0050
#define WM_INPUTLANGCHANGE 0x0051
#define WM_TCARD 0x0052
#define WM_USERCHANGED 0x0054

// Mouse-message key flags (wParam).
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_SETICON / WM_GETICON.
#define ICON_SMALL 0
#define ICON_BIG 1

// WM_ACTIVATE and friends carry coordinates packed in lParam.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Going through DWORD stops sign extension into 64 bits. MAKELPARAM(0, 0x8000) gives 0x80000000,
// whereas a direct cast from a signed LONG would fill the upper half with ones.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

// --- Queues ---
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
// The combined masks work out to QS_MOUSE 0x06, QS_INPUT 0x07, QS_ALLEVENTS 0xBF and QS_ALLINPUT
// 0xFF. Only the last includes QS_SENDMESSAGE, so it also reports messages sent from other
// threads.
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)

// TrackMouseEvent.
#define TME_HOVER 0x00000001
// Leave tracking is a single request. It ends when WM_MOUSELEAVE arrives and must be asked for
// again after the mouse returns.
#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

// --- Hooks (hooks.cpp): the computer-based-training hook of the calling thread, told of each window it makes
// before the window gets WM_NCCREATE (a framework attaches its window objects there) ---
DECLARE_HANDLE(HHOOK);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
#define WH_CBT 5
// The hook's wParam is the new window's handle and its lParam an LPCBT_CREATEWNDA. A nonzero
// result refuses the window, so a hook that only observes returns 0 or the result of
// CallNextHookEx.
#define HCBT_CREATEWND 3
typedef struct tagCBT_CREATEWNDA {
  LPCREATESTRUCTA lpcs;
  HWND hwndInsertAfter;
} CBT_CREATEWNDA, *LPCBT_CREATEWNDA;
typedef CBT_CREATEWNDA CBT_CREATEWND;
// Only WH_CBT hooks of the calling thread (dwThreadId 0 or the thread's id) exist here; others fail, logged.
PF_API HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
// Pass the handle that SetWindowsHookExA returned. A hook meant for one window should be removed
// once it has seen that window, or it is also called for later ones.
PF_API BOOL UnhookWindowsHookEx(HHOOK hhk);
PF_API LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
#define SetWindowsHookEx SetWindowsHookExA

// --- Window classes (wndclass.cpp) ---
PF_API ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
PF_API ATOM RegisterClassExA(const WNDCLASSEXA* lpwcx);
// Fails while windows of the class still exist, so destroy them first.
PF_API BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
PF_API BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
PF_API BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx);
PF_API int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
PF_API ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex);
PF_API ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// --- Windows (window.cpp, windowtree.cpp, windowpos.cpp, windowstate.cpp) ---
PF_API HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// Supplies an extended style of 0 and passes on the other eleven arguments, each used once, so
// arguments with side effects are evaluated once.
#define CreateWindowA(className, windowName, style, x, y, w, h, parent, menu, instance, param) \
  CreateWindowExA(0L, className, windowName, style, x, y, w, h, parent, menu, instance, param)
PF_API BOOL DestroyWindow(HWND hWnd);
PF_API BOOL IsWindow(HWND hWnd);
PF_API LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Subclassing replaces GWLP_WNDPROC and passes unhandled messages to the previous procedure
// through this call. Calling DefWindowProcA instead would skip the control's own behaviour.
PF_API LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Returns 32 bits, which suits styles and ids. A 64-bit pointer or handle would lose its upper
// half here, so those go through GetWindowLongPtrA.
PF_API LONG GetWindowLongA(HWND hWnd, int nIndex);
PF_API LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
PF_API LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
// Returns the previous value, which may legitimately be 0. To tell that from failure, clear the
// last error before the call and check it afterwards.
PF_API LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
PF_API WORD GetWindowWord(HWND hWnd, int nIndex);

PF_API BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
// nMaxCount includes the terminating null, while the result excludes it. To hold a text of length
// n, as given by GetWindowTextLengthA, the buffer needs n + 1 characters.
PF_API int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
PF_API int GetWindowTextLengthA(HWND hWnd);
PF_API int GetDlgCtrlID(HWND hWnd);
PF_API DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
// Kernel32's, beside it: message queues belong to threads.
PF_API DWORD GetCurrentThreadId();

PF_API HWND GetParent(HWND hWnd);
// Changes the parent but not the WS_CHILD or WS_POPUP style, which the caller adjusts itself.
PF_API HWND SetParent(HWND hWndChild, HWND hWndNewParent);
PF_API HWND GetAncestor(HWND hwnd, UINT gaFlags);
PF_API HWND GetWindow(HWND hWnd, UINT uCmd);
PF_API HWND GetTopWindow(HWND hWnd);
PF_API HWND GetNextWindow(HWND hWnd, UINT wCmd);
PF_API HWND GetDesktopWindow();
PF_API HWND GetLastActivePopup(HWND hWnd);
PF_API BOOL IsChild(HWND hWndParent, HWND hWnd);
PF_API BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
PF_API BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
PF_API BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
PF_API HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);
// The search starts after hWndChildAfter, so passing the previous result back walks through all
// matches. Null starts with the first child.
PF_API HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow);

// Returns whether the window was visible before, not whether the call succeeded.
PF_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
PF_API BOOL IsWindowVisible(HWND hWnd);
PF_API BOOL IsIconic(HWND hWnd);
PF_API BOOL IsZoomed(HWND hWnd);
// Returns nonzero if the window was disabled before, not if the call succeeded.
PF_API BOOL EnableWindow(HWND hWnd, BOOL bEnable);
PF_API BOOL IsWindowEnabled(HWND hWnd);
PF_API BOOL OpenIcon(HWND hWnd);
PF_API BOOL CloseWindow(HWND hWnd);

// Returns the window that had the focus before, so that it can be given back later.
PF_API HWND SetFocus(HWND hWnd);
PF_API HWND GetFocus();
PF_API HWND SetCapture(HWND hWnd);
PF_API BOOL ReleaseCapture();
PF_API HWND GetCapture();
PF_API HWND SetActiveWindow(HWND hWnd);
PF_API HWND GetActiveWindow();
PF_API BOOL SetForegroundWindow(HWND hWnd);
PF_API HWND GetForegroundWindow();
PF_API BOOL BringWindowToTop(HWND hWnd);

PF_API BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
PF_API BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
PF_API BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// The result is in client coordinates, so left and top are 0 and right and bottom are the width
// and height.
PF_API BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
PF_API BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
PF_API BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);
// Takes the wanted client rectangle and grows it to the window rectangle. Left and top can become
// negative, so a creation size is right - left by bottom - top.
PF_API BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
PF_API BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
PF_API BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
PF_API BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// A null window stands for the screen. A RECT can be converted as two points by passing its
// address with a count of 2.
PF_API int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
PF_API HWND WindowFromPoint(POINT Point);
PF_API HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
PF_API HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);
PF_API HWND RealChildWindowFromPoint(HWND hwndParent, POINT ptParentClientCoords);

// --- Invalidation (invalidate.cpp): the update area is kept as its bounding rectangle ---
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// A null rectangle means the whole client area. Areas add up until painted; with one bounding
// rectangle, (0,0,10,10) and (90,90,100,100) become (0,0,100,100).
PF_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
PF_API BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
PF_API BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Sends WM_PAINT directly, without the queue, when the update area is not empty. The window
// procedure may therefore run inside this call.
PF_API BOOL UpdateWindow(HWND hWnd);
// The region, when given, counts by its bounding box.
PF_API BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
PF_API BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);

// --- Messages (message.cpp, messageloop.cpp) ---
PF_API LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The return value reports whether the send completed, and the message's own result arrives
// through lpdwResult. A message result of 0 is thus distinct from a timeout.
PF_API LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                                   DWORD_PTR* lpdwResult);
PF_API BOOL SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, so pointers to the caller's local variables must not be
// passed along.
PF_API BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
PF_API BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
PF_API void PostQuitMessage(int nExitCode);
// Both filter limits at 0 mean no filtering by message number.
PF_API BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// The result is above 0 for a message, 0 for WM_QUIT and -1 for an error. Testing > 0 ends the
// loop in both of the latter cases.
PF_API BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
PF_API BOOL WaitMessage();
// Adds character messages such as WM_CHAR for key messages, so it runs before DispatchMessageA in
// the loop. The MSG itself stays unchanged.
PF_API BOOL TranslateMessage(const MSG* lpMsg);
PF_API LRESULT DispatchMessageA(const MSG* lpMsg);
PF_API DWORD GetMessagePos();
PF_API LONG GetMessageTime();
PF_API DWORD GetQueueStatus(UINT flags);
PF_API BOOL InSendMessage();
PF_API UINT RegisterWindowMessageA(LPCSTR lpString);

// --- Timers (timer.cpp) ---
PF_API UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
PF_API BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
#define USER_TIMER_MINIMUM 0x0000000A
// The longest interval in milliseconds, 2147483647, or about 24.8 days.
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

// --- Keys, mouse and cursor (input.cpp) ---
PF_API SHORT GetKeyState(int nVirtKey);
PF_API SHORT GetAsyncKeyState(int vKey);
PF_API BOOL GetKeyboardState(BYTE* lpKeyState);
PF_API BOOL GetCursorPos(LPPOINT lpPoint);
PF_API BOOL SetCursorPos(int X, int Y);
// Confines the cursor to a screen rectangle (cut to the screen; the cursor moves in at once); null frees it.
PF_API BOOL ClipCursor(const RECT* lpRect);
PF_API BOOL GetClipCursor(LPRECT lpRect);
PF_API HCURSOR SetCursor(HCURSOR hCursor);
PF_API HCURSOR GetCursor();
// Changes a display counter and returns its new value. The cursor shows while the counter is 0 or
// more, so hiding and showing calls must balance.
PF_API int ShowCursor(BOOL bShow);
PF_API HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
PF_API BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
PF_API UINT GetDoubleClickTime();

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
// Key messages carry VK_SHIFT, VK_CONTROL and VK_MENU for either side. The left and right codes
// from VK_LSHIFT on serve the key-state calls.
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The codes are consecutive, so digit n is VK_NUMPAD0 + n. Likewise function key n is VK_F1 + n -
// 1, giving 0x7B for F12.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0

// The standard cursors: resource ids that LoadCursor(NULL, ...) knows.
#define IDC_ARROW ((LPCSTR)32512)
#define IDC_IBEAM ((LPCSTR)32513)
#define IDC_WAIT ((LPCSTR)32514)
#define IDC_CROSS ((LPCSTR)32515)
#define IDC_UPARROW ((LPCSTR)32516)
#define IDC_SIZE ((LPCSTR)32640)
#define IDC_ICON ((LPCSTR)32641)
#define IDC_SIZENWSE ((LPCSTR)32642)
#define IDC_SIZENESW ((LPCSTR)32643)
#define IDC_SIZEWE ((LPCSTR)32644)
#define IDC_SIZENS ((LPCSTR)32645)
#define IDC_SIZEALL ((LPCSTR)32646)
#define IDC_NO ((LPCSTR)32648)
#define IDC_HAND ((LPCSTR)32649)
#define IDC_APPSTARTING ((LPCSTR)32650)
#define IDC_HELP ((LPCSTR)32651)

// --- The ANSI build's names ---
#define RegisterClass RegisterClassA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
#define GetClassInfoEx GetClassInfoExA
#define GetClassName GetClassNameA
#define GetClassLongPtr GetClassLongPtrA
#define SetClassLongPtr SetClassLongPtrA
#define CreateWindowEx CreateWindowExA
#define CreateWindow CreateWindowA
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define FindWindow FindWindowA
#define FindWindowEx FindWindowExA
#define SendMessage SendMessageA
#define SendMessageTimeout SendMessageTimeoutA
#define SendNotifyMessage SendNotifyMessageA
#define PostMessage PostMessageA
#define PostThreadMessage PostThreadMessageA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define RegisterWindowMessage RegisterWindowMessageA
#define LoadCursor LoadCursorA
