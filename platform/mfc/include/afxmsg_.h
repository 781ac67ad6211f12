// Message maps: the entries a class declares with BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP and the ON_* macros.
// Each entry carries a small thunk that unpacks the message into the handler's arguments, so no handler is ever
// called through a cast member pointer.
#pragma once

#include <windows.h>

// Builds static tables that tie window messages, commands and control notifications to member
// functions of a class. BEGIN_MESSAGE_MAP opens the table, every ON_ macro adds an entry, and
// END_MESSAGE_MAP closes it and links it to the map of the base class. A dispatcher fills an
// AFX_MSGCALL, looks for an entry by message, code and id, and calls its thunk. The thunk casts
// the target to the declaring class, unpacks the arguments and stores what the handler returns in
// the same AFX_MSGCALL. Values that travel as 16-bit halves are sign-extended where they can be
// negative.
class CCmdTarget;
class CWnd;
class CDC;
class CCmdUI;
class CScrollBar;

// A message, command or notification on its way to a handler, and what the handler answers.
struct AFX_MSGCALL {
  UINT message;  // the window message (for commands WM_COMMAND, for notifications WM_NOTIFY)
  // Kept raw as Windows sent it; the thunks split it into words or cast it to a handle, each by
  // the rules of its own message.
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;        // commands and notifications: the control or command id
  // WM_CTLCOLOR uses this field too: its thunks read the CTLCOLOR_ kind from here, so it has to be
  // filled in for that message as well.
  int nCode;       // commands and notifications: the notification code
  void* pExtra;    // CCmdUI* for CN_UPDATE_COMMAND_UI, AFX_NOTIFY* for WM_NOTIFY
  // Thunks of handlers that return nothing mostly leave this alone, so a value set before the call
  // survives. Sizing, draw-item and measure-item thunks set TRUE themselves.
  LRESULT result;  // the window message's result
  // The other thunks do not write it, so for them it keeps the value it had before the call.
  BOOL handled;    // ON_COMMAND_EX, ON_NOTIFY_EX and the _REFLECT_EX handlers answer whether they handled it
};

// A plain function pointer suffices because the thunks are lambdas without captures. The target
// comes as the common base and is cast down with no run-time check, so an entry may only run on an
// object of its declaring class.
typedef void (*AFX_PMSGCALL)(CCmdTarget* target, AFX_MSGCALL& call);

// The macros fill the fields by position, so a change in their order or number has to be made in
// all macros that write an entry out.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;                   // window message, WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + one of them
  // Cut to 16 bits by the macros: code -2 is stored as 0xFFFE. A search must cut the incoming code
  // the same way, or negative codes would never match.
  UINT nCode;                      // notification code (as a WORD) for commands and notifications
  // 0 for window messages and for reflected entries, where the id plays no part.
  UINT nID;                        // first id of the range
  UINT nLastID;                    // last id of the range
  // An address, not a value, since such a number is known only at run time, after
  // RegisterWindowMessage has run. NULL for all other entries.
  const UINT* pRegisteredMessage;  // ON_REGISTERED_MESSAGE: the variable holding the registered message
  AFX_PMSGCALL pfn;                // null ends the map
};

// One class's table together with the way to its base class, so a search can go on upwards when
// this table has no match.
struct AFX_MSGMAP {
  // A function rather than a pointer to the map: each map is a static inside its function and is
  // set up on first use, so the order in which source files are initialised does not matter.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Packed notification: where a WM_NOTIFY handler writes its result.
struct AFX_NOTIFY {
  // Points to the result and does not hold it: the notify thunks pass this pointer to the handler
  // and leave AFX_MSGCALL::result alone.
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// A control's notifications come back to it (reflection) under these message numbers.
#define WM_REFLECT_BASE 0xBC00
// Command codes of the routing: a plain command, and the question whether a command is enabled.
#define CN_COMMAND 0
// As a UINT this is 0xFFFFFFFF, but the entries store it cut to a WORD, 0xFFFF.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
// WM_CTLCOLOR as a message of the map: the WM_CTLCOLOR* messages of Windows arrive under it with nCtlColor.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
// The palette messages, for windows that realise a palette of their own.
#ifndef WM_QUERYNEWPALETTE
#define WM_QUERYNEWPALETTE 0x030F
#endif
#ifndef WM_PALETTECHANGED
#define WM_PALETTECHANGED 0x0311
#endif
// The kinds follow the order of the separate Windows messages, from WM_CTLCOLORMSGBOX 0x0132 to
// WM_CTLCOLORSTATIC 0x0138, so kind = message - 0x0132; for a static control that is 6.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

#define afx_msg
#define AFX_MSG_CALL

// Leaves the class in a private section, so members declared after it need an access specifier of
// their own. GetThisMessageMap is protected so that the map of a derived class can take its
// address.
#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  virtual const AFX_MSGMAP* GetMessageMap() const; \
                                                   \
 private:

// Defines two member functions, so it belongs in one source file and not in a header. The virtual
// GetMessageMap finds the map of the object's real class, while the static one names the map of
// exactly this class. The thunks depend on the ThisClass typedef; the sizeof only marks it as used
// in case the table has no entries.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    typedef theClass ThisClass;                                                     \
    typedef baseClass TheBaseClass;                                                 \
    (void)sizeof(ThisClass);                                                        \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// The all-zero entry stops the search, as its pfn is null. The rest closes the array, pairs it
// with the base map's function and ends the function that BEGIN_MESSAGE_MAP opened, so neither
// macro works alone.
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, NULL, NULL }                                                                    \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

// The thunk of an entry: `pThis` is the object as the declaring class, `call` the message.
#define AFX_MSG_THUNK(body)                               \
  [](CCmdTarget* pTarget_, AFX_MSGCALL& call) {           \
    ThisClass* pThis = static_cast<ThisClass*>(pTarget_); \
    (void)pThis;                                          \
    (void)call;                                           \
    body;                                                 \
  }
// The trailing comma belongs to the entry, so map lines are written without separators. The body
// is one macro argument: commas in it must stand inside parentheses, and two statements are joined
// with a semicolon, as in ON_WM_SIZING.
#define AFX_WM_ENTRY(message, body) {message, 0, 0, 0, NULL, AFX_MSG_THUNK(body)},

// --- Window messages ---
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, call.result = pThis->OnCreate((LPCREATESTRUCT)call.lParam))
// The handler returns nothing, and call.result keeps whatever it held.
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, pThis->OnDestroy())
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, pThis->OnNcDestroy())
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, pThis->OnPaint())
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, pThis->OnNcPaint())
// wParam is the DC to erase on. A nonzero answer tells Windows that the background is done.
#define ON_WM_ERASEBKGND() \
  AFX_WM_ENTRY(WM_ERASEBKGND, call.result = pThis->OnEraseBkgnd(AfxDCFromHandle((HDC)call.wParam)))
#define ON_WM_SIZE() \
  AFX_WM_ENTRY(WM_SIZE, pThis->OnSize((UINT)call.wParam, (short)LOWORD(call.lParam), (short)HIWORD(call.lParam)))
// The handler edits the proposed rectangle in place through lParam; the TRUE stored after it
// reports the message as processed.
#define ON_WM_SIZING() \
  AFX_WM_ENTRY(WM_SIZING, pThis->OnSizing((UINT)call.wParam, (LPRECT)call.lParam); call.result = TRUE)
// The casts to short keep the sign: on a monitor left of the main one, a low word of 0xFFF6
// arrives as x = -10 and not as 65526.
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, pThis->OnMove((short)LOWORD(call.lParam), (short)HIWORD(call.lParam)))
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, pThis->OnTimer((UINT_PTR)call.wParam))
// Client coordinates are signed because a window that has captured the mouse also gets positions
// outside itself. An lParam of 0x0005FFFD gives x = -3, y = 5.
#define AFX_MOUSE_ENTRY(message, handler) \
  AFX_WM_ENTRY(message,                   \
               pThis->handler((UINT)call.wParam, CPoint((short)LOWORD(call.lParam), (short)HIWORD(call.lParam))))
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
// Windows sends double clicks only to windows whose class has CS_DBLCLKS; the first click still
// arrives as an ordinary button-down before this one.
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
// The low word of wParam holds the key flags and the high word the signed distance: 0xFF880000
// gives 0xFF88 = -120, one notch towards the user. The point is in screen coordinates, unlike in
// the other mouse messages above.
#define ON_WM_MOUSEWHEEL()                                                                        \
  AFX_WM_ENTRY(WM_MOUSEWHEEL,                                                                     \
               call.result = pThis->OnMouseWheel(LOWORD(call.wParam), (short)HIWORD(call.wParam), \
                                                 CPoint((short)LOWORD(call.lParam), (short)HIWORD(call.lParam))))
// Splits lParam into repeat count and flags: 0x001E0001 gives a count of 1 and flags 0x001E, the
// scan code in their low byte.
#define AFX_KEY_ENTRY(message, handler) \
  AFX_WM_ENTRY(message, pThis->handler((UINT)call.wParam, LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
// Here wParam is a character code, not a virtual key as in the key-down and key-up entries.
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
// The window passed is the one that loses the focus; for OnKillFocus it is the one that gains it.
// The handle may be NULL in both cases.
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, pThis->OnSetFocus(AfxWndFromHandle((HWND)call.wParam)))
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, pThis->OnKillFocus(AfxWndFromHandle((HWND)call.wParam)))
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, pThis->OnEnable((BOOL)call.wParam))
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, call.result = pThis->OnGetDlgCode())
// The handler's brush goes back as the message result, and Windows paints the control's background
// with it. The brush must therefore outlive the call.
#define ON_WM_CTLCOLOR()                                                                                \
  AFX_WM_ENTRY(WM_CTLCOLOR, call.result = (LRESULT)pThis->OnCtlColor(AfxDCFromHandle((HDC)call.wParam), \
                                                                     AfxWndFromHandle((HWND)call.lParam), call.nCode))
// The control handles its own colouring here, so the handler gets only the DC and the kind: the
// window it would be told about is itself.
#define ON_WM_CTLCOLOR_REFLECT()  \
  {WM_REFLECT_BASE + WM_CTLCOLOR, \
   0,                             \
   0,                             \
   0,                             \
   NULL,                          \
   AFX_MSG_THUNK(call.result = (LRESULT)pThis->CtlColor(AfxDCFromHandle((HDC)call.wParam), call.nCode))},
#define ON_WM_DRAWITEM() \
  AFX_WM_ENTRY(WM_DRAWITEM, pThis->OnDrawItem((int)call.wParam, (LPDRAWITEMSTRUCT)call.lParam); call.result = TRUE)
// The handler answers by writing the item's size into the structure behind lParam.
#define ON_WM_MEASUREITEM()                                                                              \
  AFX_WM_ENTRY(WM_MEASUREITEM, pThis->OnMeasureItem((int)call.wParam, (LPMEASUREITEMSTRUCT)call.lParam); \
               call.result = TRUE)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, pThis->OnClose())
// The status in lParam is 0 when the message comes from a ShowWindow call, and otherwise says why
// the window is shown or hidden.
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, pThis->OnShowWindow((BOOL)call.wParam, (UINT)call.lParam))
// The window that scrolls may be any control (a spin button) and its object a temporary CWnd: MFC hands it over
// typed as CScrollBar without it being one, so the pointer is reinterpreted, not converted as if it were.
#define AFX_SCROLL_ENTRY(message, handler)                                              \
  AFX_WM_ENTRY(message, pThis->handler(LOWORD(call.wParam), (short)HIWORD(call.wParam), \
                                       reinterpret_cast<CScrollBar*>(AfxWndFromHandle((HWND)call.lParam))))
// The position is a signed 16-bit value, so it cannot tell places beyond 32767; a handler with a
// longer range has to ask for the scroll information. For the window's own scroll bar lParam is 0,
// not a control handle.
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
// Passes the window under the cursor, then the hit-test code and the mouse message from the two
// halves of lParam. Returning TRUE stops further handling, so the cursor set by the handler stays.
#define ON_WM_SETCURSOR()                                                                          \
  AFX_WM_ENTRY(WM_SETCURSOR, call.result = pThis->OnSetCursor(AfxWndFromHandle((HWND)call.wParam), \
                                                              LOWORD(call.lParam), HIWORD(call.lParam)))
// The point is in screen coordinates and may be negative with several monitors. The result is a
// hit-test code such as HTCLIENT.
#define ON_WM_NCHITTEST()    \
  AFX_WM_ENTRY(WM_NCHITTEST, \
               call.result = pThis->OnNcHitTest(CPoint((short)LOWORD(call.lParam), (short)HIWORD(call.lParam))))
#define ON_WM_GETMINMAXINFO() AFX_WM_ENTRY(WM_GETMINMAXINFO, pThis->OnGetMinMaxInfo((MINMAXINFO*)call.lParam))
// wParam is passed whole, but Windows uses its low four bits internally. A handler has to mask
// them before comparing: 0xF012 & 0xFFF0 = 0xF010, which is SC_MOVE.
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, pThis->OnSysCommand((UINT)call.wParam, call.lParam))
// The low word of wParam is the activation state and the high word says whether the window is
// minimised; lParam is the other window.
#define ON_WM_ACTIVATE()    \
  AFX_WM_ENTRY(WM_ACTIVATE, \
               pThis->OnActivate(LOWORD(call.wParam), AfxWndFromHandle((HWND)call.lParam), (BOOL)HIWORD(call.wParam)))
#define ON_WM_QUERYNEWPALETTE() AFX_WM_ENTRY(WM_QUERYNEWPALETTE, call.result = pThis->OnQueryNewPalette())
// Gives the window that caused the change. A handler should do nothing when that is its own
// window, or realising the palette again could go round in a loop.
#define ON_WM_PALETTECHANGED() \
  AFX_WM_ENTRY(WM_PALETTECHANGED, pThis->OnPaletteChanged(AfxWndFromHandle((HWND)call.wParam)))
#define ON_WM_WINDOWPOSCHANGED() AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, pThis->OnWindowPosChanged((WINDOWPOS*)call.lParam))
// When the keyboard opens the menu, lParam is 0xFFFFFFFF and the signed halves give the point (-1,
// -1), so the handler must choose a position itself.
#define ON_WM_CONTEXTMENU()                                                              \
  AFX_WM_ENTRY(WM_CONTEXTMENU, pThis->OnContextMenu(AfxWndFromHandle((HWND)call.wParam), \
                                                    CPoint((short)LOWORD(call.lParam), (short)HIWORD(call.lParam))))

// Arrives only after it was asked for with TrackMouseEvent, and each request yields one message.
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY(WM_MOUSELEAVE, pThis->OnMouseLeave())
// The window passed is the one that gains the capture, taken from lParam.
#define ON_WM_CAPTURECHANGED() \
  AFX_WM_ENTRY(WM_CAPTURECHANGED, pThis->OnCaptureChanged(AfxWndFromHandle((HWND)call.lParam)))
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, pThis->OnCancelMode())
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, pThis->OnSysColorChange())
// Comes before the change, so the handler can still alter the position and size in the structure;
// in OnWindowPosChanged the change is already made.
#define ON_WM_WINDOWPOSCHANGING() \
  AFX_WM_ENTRY(WM_WINDOWPOSCHANGING, pThis->OnWindowPosChanging((WINDOWPOS*)call.lParam))
// wParam is a hit-test code, not key flags, and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN()                                                                                 \
  AFX_WM_ENTRY(WM_NCLBUTTONDOWN, pThis->OnNcLButtonDown((UINT)call.wParam, CPoint((short)LOWORD(call.lParam), \
                                                                                  (short)HIWORD(call.lParam))))
// The low word of lParam is the popup's position in its parent menu; the high word says whether it
// is the window menu.
#define ON_WM_INITMENUPOPUP()                                                                                       \
  AFX_WM_ENTRY(WM_INITMENUPOPUP, pThis->OnInitMenuPopup(AfxMenuFromHandle((HMENU)call.wParam), LOWORD(call.lParam), \
                                                        (BOOL)HIWORD(call.lParam)))

// --- Any message ---
#define ON_MESSAGE(message, memberFxn) \
  {(UINT)(message), 0, 0, 0, NULL, AFX_MSG_THUNK(call.result = pThis->memberFxn(call.wParam, call.lParam))},
// 0xC000, the start of the registered message range, only fills the message field; the real number
// is read through the stored address. The argument must be a variable that lives as long as the
// static table.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, &(nMessageVariable), AFX_MSG_THUNK(call.result = pThis->memberFxn(call.wParam, call.lParam))},

// --- Commands and control notifications ---
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), NULL, AFX_MSG_THUNK(pThis->memberFxn())},
// The handler gets the id, and its BOOL goes into call.handled.
#define ON_COMMAND_EX(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), NULL, AFX_MSG_THUNK(call.handled = pThis->memberFxn(call.nID))},
// One entry covers every id from the first to the last, and the handler learns from its argument
// which one it was.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), NULL, AFX_MSG_THUNK(pThis->memberFxn(call.nID))},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  {WM_COMMAND, (WORD)CN_UPDATE_COMMAND_UI,  \
   (WORD)(id), (WORD)(id),                  \
   NULL,       AFX_MSG_THUNK(pThis->memberFxn((CCmdUI*)call.pExtra))},
// The handler gets no separate id; for a range it reads the id from the CCmdUI object.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, (WORD)CN_UPDATE_COMMAND_UI,                \
   (WORD)(id), (WORD)(idLast),                            \
   NULL,       AFX_MSG_THUNK(pThis->memberFxn((CCmdUI*)call.pExtra))},
// The notification code takes the place of CN_COMMAND in the entry. BN_CLICKED is 0 as well, so
// for the same id an ON_BN_CLICKED entry and an ON_COMMAND entry match the same thing.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(id), NULL, AFX_MSG_THUNK(pThis->memberFxn())},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), NULL, AFX_MSG_THUNK(pThis->memberFxn(call.nID))},
// Notification codes are mostly negative: NM_CLICK, -2, is stored as 0xFFFE. pExtra must point to
// an AFX_NOTIFY, since the thunk dereferences it unchecked.
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY,                                 \
   (WORD)(int)(wNotifyCode),                  \
   (WORD)(id),                                \
   (WORD)(id),                                \
   NULL,                                      \
   AFX_MSG_THUNK(pThis->memberFxn(((AFX_NOTIFY*)call.pExtra)->pNMHDR, ((AFX_NOTIFY*)call.pExtra)->pResult))},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_NOTIFY,                                               \
   (WORD)(int)(wNotifyCode),                                \
   (WORD)(id),                                              \
   (WORD)(idLast),                                          \
   NULL,                                                    \
   AFX_MSG_THUNK(                                           \
       pThis->memberFxn(call.nID, ((AFX_NOTIFY*)call.pExtra)->pNMHDR, ((AFX_NOTIFY*)call.pExtra)->pResult))},
// The BOOL only says whether the notification was handled; the answer to the control still goes
// through pResult.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                               \
  {WM_NOTIFY,                                                                                  \
   (WORD)(int)(wNotifyCode),                                                                   \
   (WORD)(id),                                                                                 \
   (WORD)(id),                                                                                 \
   NULL,                                                                                       \
   AFX_MSG_THUNK(call.handled = pThis->memberFxn(call.nID, ((AFX_NOTIFY*)call.pExtra)->pNMHDR, \
                                                 ((AFX_NOTIFY*)call.pExtra)->pResult))},

// --- Reflected to the control that sent them ---
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, (WORD)(wNotifyCode), 0, 0, NULL, AFX_MSG_THUNK(pThis->memberFxn())},
// Entries for reflected messages carry no id, because the control that sent the notification is
// itself the target. The shifted message number keeps them apart from notifications of the
// control's own children.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, (WORD)(wNotifyCode), 0, 0, NULL, AFX_MSG_THUNK(call.handled = pThis->memberFxn())},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY,                   \
   (WORD)(int)(wNotifyCode),                      \
   0,                                             \
   0,                                             \
   NULL,                                          \
   AFX_MSG_THUNK(pThis->memberFxn(((AFX_NOTIFY*)call.pExtra)->pNMHDR, ((AFX_NOTIFY*)call.pExtra)->pResult))},
// Combines both answers: the return value goes into call.handled, and the result for Windows is
// written through pResult.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY,                      \
   (WORD)(int)(wNotifyCode),                         \
   0,                                                \
   0,                                                \
   NULL,                                             \
   AFX_MSG_THUNK(call.handled =                      \
                     pThis->memberFxn(((AFX_NOTIFY*)call.pExtra)->pNMHDR, ((AFX_NOTIFY*)call.pExtra)->pResult))},

// --- The controls' notifications by name ---
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// A plain push button sends this, and the two focus notifications below, only when it has the
// BS_NOTIFY style.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Sent before the edit control shows the changed text, whereas EN_CHANGE comes after it is shown.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// Static controls send notifications only with the SS_NOTIFY style. STN_CLICKED is 0, so this
// entry also equals a plain command for the id.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
// Sent only by combo boxes with an edit field, after the user has changed its text and it is
// shown; picking from the list sends CBN_SELCHANGE instead.
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// Reports that a choice was accepted, whereas CBN_SELCHANGE also comes while the user is still
// moving through the list.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
// Needs the LBS_NOTIFY style. LBN_SELCHANGE and CBN_SELCHANGE are both 1, so it is the control id,
// not the code, that tells a list box from a combo box.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
