// The dialog manager: dialog boxes built from the resource tables' templates (dialog units of 6 x 13 pixels), the
// default dialog procedure, modal loops, and the keyboard interface (Tab, arrows, Enter and Esc).
#include "windialog.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "pfdialog.h"
#include "pflog.h"
#include "pfmodule.h"
#include "pfresource.h"
#include "windows.h"

namespace {

// A horizontal dialog unit is a quarter of 6 pixels (1.5), a vertical one an eighth of 13 (1.625).
// These are constants, so a template's font changes the look of the text but not the layout.
const int kBaseUnitX = 6;
const int kBaseUnitY = 13;

// Kept per dialog window and reached by its handle under the mutex. The template is only borrowed,
// so it must outlive the dialog.
struct DialogState {
  const PfDialogTemplate* dialogTemplate = nullptr;
  HFONT font = nullptr;
  // True only while the font is the one made from the template; a font that arrives later by
  // WM_SETFONT belongs to its sender.
  bool ownsFont = false;
  WORD defId = 0;  // set by DM_SETDEFID; 0: the first default push button, else IDOK
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  // The control that had the focus when the dialog was deactivated. It may have been destroyed
  // since, so it is checked with IsWindow before use.
  HWND savedFocus = nullptr;
};

struct Dialogs {
  std::mutex mutex;
  std::unordered_map<HWND, DialogState> states;
};

Dialogs& AllDialogs() {
  // Created on first use and never deleted, so it works during static initialization and for
  // windows that go away while other statics are being destroyed.
  static Dialogs* dialogs = new Dialogs;
  return *dialogs;
}

// Runs f on the dialog's state under the lock; false when the window is not a dialog of the dialog manager.
template <typename F>
bool WithState(HWND hDlg, F f) {
  // The mutex is not recursive, so f must not send messages or call anything that can come back to
  // WithState; that would deadlock. Callers copy values out and act on them after the lock is
  // released.
  std::lock_guard<std::mutex> guard(AllDialogs().mutex);
  auto it = AllDialogs().states.find(hDlg);
  if (it == AllDialogs().states.end()) return false;
  f(it->second);
  return true;
}

// Rounds to the nearest integer, halves away from zero: 7 * 6 / 4 is 10.5 and gives 11, and -7
// gives -11. The product is 64 bits wide so it cannot overflow, and the denominator must be
// positive.
int MulDivRounded(int value, int numerator, int denominator) {
  long long product = (long long)value * numerator;
  long long half = denominator / 2;
  return (int)((product >= 0 ? product + half : product - half) / denominator);
}

// Each edge is rounded on its own, so items that share an edge in units still meet in pixels.
// Widths can differ by a pixel for that reason: one unit is 2 pixels wide at x = 0 but 1 pixel at
// x = 1.
void MapUnits(LPRECT rect) {
  rect->left = MulDivRounded(rect->left, kBaseUnitX, 4);
  rect->right = MulDivRounded(rect->right, kBaseUnitX, 4);
  rect->top = MulDivRounded(rect->top, kBaseUnitY, 8);
  rect->bottom = MulDivRounded(rect->bottom, kBaseUnitY, 8);
}

LRESULT CALLBACK DialogClassProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcA(hDlg, message, wParam, lParam);
}

// The class of dialog boxes, for every module.
const bool kDialogClassRegistered = [] {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DialogClassProc;
  // Reserves the window bytes behind DWLP_MSGRESULT and DWLP_DLGPROC, which creation and
  // DefDlgProcA read and write.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = PfThisModuleHandle();
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.lpszClassName = PF_DIALOG_CLASS;
  return RegisterClassA(&wc) != 0;
}();

// With a message, the control can answer for that very key; without one, it describes itself in
// general.
DWORD DlgCode(HWND hWnd, const MSG* msg = nullptr) {
  return (DWORD)SendMessageA(hWnd, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg);
}

bool IsPushButton(HWND hWnd) { return (DlgCode(hWnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// By the control's own styles: a dialog that is not shown yet still has its tab order.
bool CanTakeFocus(HWND hWnd) {
  DWORD style = (DWORD)GetWindowLongA(hWnd, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// True when at least one of the given bits is set, so a mask of several bits is not tested as a
// whole.
bool HasStyle(HWND hWnd, DWORD style) { return ((DWORD)GetWindowLongA(hWnd, GWL_STYLE) & style) != 0; }

// The dialog's direct child that holds the window (the window itself when it is one).
HWND DirectChild(HWND hDlg, HWND hWnd) {
  while (hWnd != NULL && GetParent(hWnd) != hDlg) hWnd = GetParent(hWnd);
  // NULL means the climb ran out of parents without meeting the dialog; NextInList then begins at
  // an end of the list.
  return hWnd;
}

// Asks by message, so a dialog procedure can supply its own answer; IDOK stands in when there is
// no default id.
WORD CurrentDefId(HWND hDlg) {
  LRESULT def = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : (WORD)IDOK;
}

// The push button that has the focus shows itself as the default one while it has it, as Windows does.
void ShowDefaultButton(HWND hDlg, HWND hNewFocus) {
  // Must be read before the styles change: without an id from DM_SETDEFID, the answer depends on
  // which button is drawn as default right now.
  HWND hDefault = GetDlgItem(hDlg, CurrentDefId(hDlg));
  HWND hPush = hNewFocus != NULL && IsPushButton(hNewFocus) ? hNewFocus : hDefault;
  for (HWND child = GetWindow(hDlg, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
    DWORD code = DlgCode(child);
    // The other buttons lose the default look before the chosen one gains it, so two never keep it
    // at once.
    if ((code & DLGC_DEFPUSHBUTTON) && child != hPush) SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  if (hPush != NULL && (DlgCode(hPush) & DLGC_UNDEFPUSHBUTTON))
    SendMessageA(hPush, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void FocusControl(HWND hDlg, HWND hCtl) {
  if (hCtl == NULL) return;
  // An edit control has all its text selected when the keyboard brings the focus, so typing
  // replaces it.
  if (DlgCode(hCtl) & DLGC_HASSETSEL) SendMessageA(hCtl, EM_SETSEL, 0, -1);
  ShowDefaultButton(hDlg, hCtl);
  SetFocus(hCtl);
}

HWND FirstTabItem(HWND hDlg) { return GetNextDlgTabItem(hDlg, NULL, FALSE); }

HFONT CreateTemplateFont(const PfDialogTemplate& dialogTemplate) {
  if (dialogTemplate.fontName.empty()) return nullptr;
  // A negative height asks for character height without internal leading. At 96 dots per inch, 8
  // points are 10.67 pixels, so the height becomes -11.
  int height = -MulDivRounded(dialogTemplate.pointSize, 96, 72);
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     dialogTemplate.fontName.c_str());
}

// The text of an SS_ICON or SS_BITMAP item names its image: "#133" is the integer id 133.
std::string ItemText(const PfDialogItemTemplate& item) { return item.text; }

// False tells the caller to give up the whole dialog; with DS_NOFAILCREATE a control that cannot
// be made is logged and left out instead.
bool CreateItems(HWND hDlg, HINSTANCE hInstance, const PfDialogTemplate& dialogTemplate, HFONT font) {
  for (const PfDialogItemTemplate& item : dialogTemplate.items) {
    RECT rect = {item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapUnits(&rect);
    std::string text = ItemText(item);
    // For a child window the menu argument carries the control id, which GetDlgItem later looks
    // for.
    HWND hCtl = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), text.c_str(),
                                item.style | WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, hDlg, (HMENU)(INT_PTR)item.id, hInstance, NULL);
    if (hCtl == NULL) {
      PfLog("dialog %s: the control %d of class %s cannot be made", dialogTemplate.id.Describe().c_str(), item.id,
            item.className.c_str());
      if (!(dialogTemplate.style & DS_NOFAILCREATE)) return false;
      continue;
    }
    if (font != nullptr) SendMessageA(hCtl, WM_SETFONT, (WPARAM)font, FALSE);
  }
  return true;
}

// Where the dialog goes: its template position in the owner's client area (the screen with DS_ABSALIGN), or
// centred in the work area with DS_CENTER.
RECT DialogWindowRect(const PfDialogTemplate& dialogTemplate, HWND hWndParent, bool hasMenu) {
  // The template gives the client size, so the frame, caption and menu are added around it to get
  // the window size.
  RECT client = {0, 0, dialogTemplate.cx, dialogTemplate.cy};
  MapUnits(&client);
  DWORD style = dialogTemplate.style;
  // Must match the extended style used when the window is created, or the client area would not
  // come out at the template's size.
  DWORD exStyle = dialogTemplate.exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  RECT window = {0, 0, client.right, client.bottom};
  AdjustWindowRectEx(&window, style, hasMenu, exStyle);
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  RECT origin = {dialogTemplate.x, dialogTemplate.y, 0, 0};
  MapUnits(&origin);
  POINT pt = {origin.left, origin.top};
  if (style & DS_CENTER) {
    // The full screen is the fallback should the work area not be obtainable.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // With a work area from 0 to 1000 and a width of 300, the left edge lands at 350.
    pt.x = work.left + (work.right - work.left - width) / 2;
    pt.y = work.top + (work.bottom - work.top - height) / 2;
  } else if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && hWndParent != NULL) {
    // A child dialog skips this step, because its position is already relative to its parent.
    ClientToScreen(hWndParent, &pt);
  }
  return RECT{pt.x, pt.y, pt.x + width, pt.y + height};
}

// Builds in a fixed order: menu, hidden window, state, font, controls, WM_INITDIALOG, focus, and
// only then showing. NULL means failure, or that the dialog was destroyed during its own
// initialization.
HWND CreateDialogFrom(HINSTANCE hInstance, const PfDialogTemplate* dialogTemplate, HWND hWndParent, DLGPROC proc,
                      LPARAM param, bool modal) {
  if (dialogTemplate == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return NULL;
  }
  HMENU menu = NULL;
  // A menu id of number 0 means the template has no menu.
  if (!(dialogTemplate->menu.IsNumber() && dialogTemplate->menu.Number() == 0)) {
    std::string menuName = dialogTemplate->menu.IsNumber() ? std::string() : dialogTemplate->menu.Name();
    menu = LoadMenuA(hInstance, dialogTemplate->menu.IsNumber() ? MAKEINTRESOURCEA(dialogTemplate->menu.Number())
                                                                : menuName.c_str());
  }
  RECT rect = DialogWindowRect(*dialogTemplate, hWndParent, menu != NULL);
  DWORD style = dialogTemplate->style;
  DWORD exStyle = dialogTemplate->exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  const char* className = dialogTemplate->className.empty() ? PF_DIALOG_CLASS : dialogTemplate->className.c_str();
  // Created without WS_VISIBLE so it does not appear half built. The messages sent during this
  // call find neither state nor dialog procedure yet, so they get default handling only.
  HWND hDlg =
      CreateWindowExA(exStyle, className, dialogTemplate->caption.c_str(), style & ~WS_VISIBLE, rect.left, rect.top,
                      rect.right - rect.left, rect.bottom - rect.top, hWndParent, menu, hInstance, NULL);
  if (hDlg == NULL) {
    // No window was made to take the menu over, so it has to be released here.
    if (menu != NULL) DestroyMenu(menu);
    return NULL;
  }
  HFONT font = CreateTemplateFont(*dialogTemplate);
  {
    // The state must exist before WM_SETFONT and the controls, since the handlers they reach look
    // it up.
    std::lock_guard<std::mutex> guard(AllDialogs().mutex);
    DialogState& state = AllDialogs().states[hDlg];
    state.dialogTemplate = dialogTemplate;
    state.font = font;
    state.ownsFont = font != nullptr;
    state.modal = modal;
  }
  SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
  SetWindowLongPtrA(hDlg, DWLP_DLGPROC, (LONG_PTR)proc);
  // The handle equals the one already stored, so the default handler keeps it as owned and does
  // not delete it.
  if (font != nullptr) SendMessageA(hDlg, WM_SETFONT, (WPARAM)font, FALSE);
  if (!CreateItems(hDlg, hInstance, *dialogTemplate, font)) {
    DestroyWindow(hDlg);
    return NULL;
  }
  HWND hFirst = FirstTabItem(hDlg);
  // A nonzero answer asks for the focus to be set here; zero means the dialog procedure has placed
  // it itself.
  LRESULT setFocus = SendMessageA(hDlg, WM_INITDIALOG, (WPARAM)hFirst, param);
  // The dialog procedure may destroy the dialog, or just the first control, while handling
  // WM_INITDIALOG.
  if (!IsWindow(hDlg)) return NULL;
  if (setFocus && hFirst != NULL && IsWindow(hFirst)) FocusControl(hDlg, hFirst);
  if (style & WS_VISIBLE) {
    ShowWindow(hDlg, SW_SHOWNORMAL);
    UpdateWindow(hDlg);
  }
  return hDlg;
}

// The default procedure's own handling of a message the dialog procedure left alone.
LRESULT DefaultDialogMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    // Closing acts as a press of Cancel and destroys nothing: the dialog procedure has to end the
    // dialog when the command arrives. A disabled Cancel button blocks closing with a beep, while
    // a missing one does not.
    case WM_CLOSE: {
      HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
      if (hCancel != NULL && !IsWindowEnabled(hCancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)hCancel);
      return 0;
    }
    case WM_SETFONT:
      WithState(hDlg, [&](DialogState& state) {
        // The template's font is deleted once another replaces it. The new one stays the sender's
        // property, and child controls are not told of the change.
        if (state.ownsFont && state.font != (HFONT)wParam) {
          DeleteObject(state.font);
          state.ownsFont = false;
        }
        state.font = (HFONT)wParam;
      });
      return 0;
    case WM_GETFONT: {
      HFONT font = nullptr;
      WithState(hDlg, [&](DialogState& state) { font = state.font; });
      return (LRESULT)font;
    }
    // An id that was set wins, then the first child drawn as default; 0 reports that there is
    // none. The children are asked outside the lock because that sends messages.
    case DM_GETDEFID: {
      WORD defId = 0;
      WithState(hDlg, [&](DialogState& state) { defId = state.defId; });
      if (defId != 0) return MAKELRESULT(defId, DC_HASDEFID);
      for (HWND child = GetWindow(hDlg, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        if (DlgCode(child) & DLGC_DEFPUSHBUTTON) return MAKELRESULT(GetDlgCtrlID(child), DC_HASDEFID);
      }
      return 0;
    }
    case DM_SETDEFID: {
      // Read before the new id is stored, otherwise the old button could not be found and would
      // keep its default look.
      WORD oldId = CurrentDefId(hDlg);
      WithState(hDlg, [&](DialogState& state) { state.defId = (WORD)wParam; });
      HWND hOld = GetDlgItem(hDlg, oldId);
      if (hOld != NULL && (DlgCode(hOld) & DLGC_DEFPUSHBUTTON)) SendMessageA(hOld, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      HWND hNew = GetDlgItem(hDlg, (int)wParam);
      if (hNew != NULL && (DlgCode(hNew) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(hNew, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      // A nonzero lParam makes wParam the control to focus; otherwise wParam only gives the
      // direction from the present focus, nonzero meaning backwards.
      HWND hCtl = lParam ? (HWND)wParam : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0);
      FocusControl(hDlg, hCtl);
      return 0;
    }
    case WM_SETFOCUS: {
      HWND hSaved = nullptr;
      WithState(hDlg, [&](DialogState& state) { hSaved = state.savedFocus; });
      FocusControl(hDlg, hSaved != nullptr && IsWindow(hSaved) ? hSaved : FirstTabItem(hDlg));
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND hFocus = GetFocus();
        // A focus outside the dialog is not remembered, so an earlier saved control stays in
        // place.
        if (hFocus != NULL && IsChild(hDlg, hFocus))
          WithState(hDlg, [&](DialogState& state) { state.savedFocus = hFocus; });
        return 0;
      }
      // Activation restores the focus exactly as WM_SETFOCUS does, with the saved control first.
      return DefaultDialogMessage(hDlg, WM_SETFOCUS, 0, 0);
    case WM_ERASEBKGND: {
      HDC hdc = (HDC)wParam;
      // The dialog procedure may choose the brush and colours here; if it does not, the default
      // handling returns a system brush. The brush is not deleted, as it belongs to whoever
      // supplied it.
      HBRUSH brush = (HBRUSH)SendMessageA(hDlg, WM_CTLCOLORDLG, (WPARAM)hdc, (LPARAM)hDlg);
      if (brush == NULL) brush = GetSysColorBrush(COLOR_3DFACE);
      RECT client;
      GetClientRect(hDlg, &client);
      FillRect(hdc, &client, brush);
      return TRUE;
    }
    case WM_NCDESTROY: {
      HFONT doomed = nullptr;
      {
        std::lock_guard<std::mutex> guard(AllDialogs().mutex);
        auto it = AllDialogs().states.find(hDlg);
        if (it != AllDialogs().states.end()) {
          // Only noted here and deleted after the lock is released, so no graphics call runs under
          // the mutex.
          if (it->second.ownsFont) doomed = it->second.font;
          // A modal dialog's loop still reads its end; the loop forgets it.
          if (!it->second.modal) AllDialogs().states.erase(it);
        }
      }
      if (doomed != nullptr) DeleteObject(doomed);
      return DefWindowProcA(hDlg, message, wParam, lParam);
    }
    default:
      return DefWindowProcA(hDlg, message, wParam, lParam);
  }
}

// For these messages the procedure's own return value is the answer, such as a brush handle for
// the WM_CTLCOLOR family. Other messages answer through DWLP_MSGRESULT.
bool ReturnsProcResultDirectly(UINT message) {
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_COMPAREITEM ||
         message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
         message == WM_INITDIALOG;
}

// The modal loop of DialogBox: until EndDialog, with the automation answering the dialog once it is shown.
INT_PTR RunModal(HWND hDlg) {
  bool shown = false;
  bool answered = false;
  MSG msg;
  for (;;) {
    INT_PTR result = 0;
    // A dialog destroyed without EndDialog has no result, so the loop gives -1. Both checks are
    // repeated on each round because any dispatched message can end or destroy the dialog.
    if (!IsWindow(hDlg)) return -1;
    if (PfIsDialogEnded(hDlg, &result)) return result;
    // An empty queue triggers two steps, once each: first the dialog is shown and painted, then
    // the automation gets its turn. Each goes back to the top, since it may have queued messages
    // or ended the dialog; only after both does the loop block in GetMessageA.
    if (!PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      if (!shown) {
        shown = true;
        if (!IsWindowVisible(hDlg)) ShowWindow(hDlg, SW_SHOWNORMAL);
        UpdateWindow(hDlg);
        continue;
      }
      if (!answered) {
        answered = true;
        PfDialogModalIdle(hDlg);
        continue;
      }
    }
    if (!GetMessageA(&msg, NULL, 0, 0)) {
      // WM_QUIT was meant for the application, so it is posted again for the outer message loop to
      // find.
      PostQuitMessage((int)msg.wParam);
      return -1;
    }
    if (!IsDialogMessageA(hDlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// A child window cannot own a dialog, so the climb goes on to the first window without WS_CHILD.
HWND TopLevelOwner(HWND hWnd) {
  while (hWnd != NULL && HasStyle(hWnd, WS_CHILD)) hWnd = GetParent(hWnd);
  return hWnd;
}

INT_PTR DialogBoxFrom(HINSTANCE hInstance, const PfDialogTemplate* dialogTemplate, HWND hWndParent, DLGPROC proc,
                      LPARAM param) {
  HWND hOwner = TopLevelOwner(hWndParent);
  // An owner that was already disabled stays so afterwards; otherwise an inner modal dialog would
  // release a window that an outer one still blocks.
  bool enableOwner = hOwner != NULL && IsWindowEnabled(hOwner);
  if (enableOwner) EnableWindow(hOwner, FALSE);
  HWND hDlg = CreateDialogFrom(hInstance, dialogTemplate, hOwner, proc, param, true);
  INT_PTR result = hDlg != NULL ? RunModal(hDlg) : -1;
  // The owner is enabled before the dialog is destroyed, because a disabled window cannot be
  // activated and Windows would pass activation to some other window.
  if (enableOwner) EnableWindow(hOwner, TRUE);
  if (hDlg != NULL && IsWindow(hDlg)) DestroyWindow(hDlg);
  // Taken only after DestroyWindow, whose WM_NCDESTROY handler locks the same mutex. That handler
  // leaves a modal dialog's entry in place, and it is removed here.
  std::lock_guard<std::mutex> guard(AllDialogs().mutex);
  AllDialogs().states.erase(hDlg);
  return result;
}

// Tab order: the dialog's direct children in z-order that are tab stops, visible and enabled.
HWND NextInList(HWND hDlg, HWND hCtl, bool previous, bool (*accept)(HWND)) {
  HWND first = GetWindow(hDlg, GW_CHILD);
  if (first == NULL) return NULL;
  // A window nested inside a control counts as that control, so the walk moves between direct
  // children only.
  HWND start = hCtl != NULL ? DirectChild(hDlg, hCtl) : NULL;
  HWND last = GetWindow(first, GW_HWNDLAST);
  HWND current = start;
  // The children form a ring. With A, B and C where B is not accepted, going forward from A gives
  // C, and from C it wraps to A. The count bounds the walk should the start never be met again.
  for (int guard = 0; guard < 100000; ++guard) {
    if (current == NULL) {
      current = previous ? last : first;
    } else {
      current = GetWindow(current, previous ? GW_HWNDPREV : GW_HWNDNEXT);
      if (current == NULL) current = previous ? last : first;
    }
    if (accept(current)) return current;
    if (current == start || (start == NULL && current == (previous ? first : last))) break;
  }
  // When no other child is accepted, the start comes back, so the focus stays where it was.
  return start;
}

bool IsTabStop(HWND hWnd) { return HasStyle(hWnd, WS_TABSTOP) && CanTakeFocus(hWnd); }

}  // namespace

// --- Creation ---
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
                                LPARAM dwInitParam) {
  // The caller's template is kept by pointer and must stay valid while the dialog exists. A
  // modeless dialog has no loop of its own, so the caller's loop has to pass messages to
  // IsDialogMessageA for the keyboard to work.
  return CreateDialogFrom(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  const PfDialogTemplate* dialogTemplate = PfFindDialogTemplate(hInstance, lpTemplateName);
  if (dialogTemplate == nullptr)
    PfLog("CreateDialog: there is no dialog %s", PfResourceId(lpTemplateName).Describe().c_str());
  // A missing template is passed on as null, which sets the last error and returns NULL.
  return CreateDialogFrom(hInstance, dialogTemplate, hWndParent, lpDialogFunc, dwInitParam, false);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return DialogBoxFrom(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  const PfDialogTemplate* dialogTemplate = PfFindDialogTemplate(hInstance, lpTemplateName);
  if (dialogTemplate == nullptr)
    PfLog("DialogBox: there is no dialog %s", PfResourceId(lpTemplateName).Describe().c_str());
  // Without a template no dialog is made, the owner is enabled again and the result is -1.
  return DialogBoxFrom(hInstance, dialogTemplate, hWndParent, lpDialogFunc, dwInitParam);
}

// Only marks the dialog as ended and hides it. The modal path destroys it once its loop has
// returned; a modeless dialog remains as a hidden window until its owner destroys it. A second
// call replaces the result.
BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  bool modal = false;
  bool known = WithState(hDlg, [&](DialogState& state) {
    state.ended = true;
    state.result = nResult;
    modal = state.modal;
  });
  if (!known) {
    SetLastError(ERROR_WINDOW_NOT_DIALOG);
    return FALSE;
  }
  ShowWindow(hDlg, SW_HIDE);
  // The loop may be blocked in GetMessageA, and the mark alone would not make it look again.
  if (modal) PostMessageA(hDlg, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

// For a window without dialog state this is false and leaves the result untouched; for a known
// dialog the result is written even when it has not ended, and is then 0.
BOOL PfIsDialogEnded(HWND hDlg, INT_PTR* result) {
  bool ended = false;
  WithState(hDlg, [&](DialogState& state) {
    ended = state.ended;
    if (result != nullptr) *result = state.result;
  });
  return ended;
}

const PfDialogTemplate* PfDialogTemplateOf(HWND hDlg) {
  const PfDialogTemplate* dialogTemplate = nullptr;
  WithState(hDlg, [&](DialogState& state) { dialogTemplate = state.dialogTemplate; });
  return dialogTemplate;
}

// The dialog procedure sees each message first; what it leaves (FALSE) gets the default handling.
LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  DLGPROC proc = (DLGPROC)GetWindowLongPtrA(hDlg, DWLP_DLGPROC);
  if (proc != nullptr) {
    // Cleared so a value from an earlier message is not returned. A nested message to the same
    // dialog clears it too, so a procedure should store its result last, just before it returns
    // TRUE.
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    // WM_INITDIALOG returns even FALSE directly, since that says the focus is already set; the
    // default handling would turn it into TRUE.
    if (ReturnsProcResultDirectly(Msg) && (handled || Msg == WM_INITDIALOG)) return handled;
    // The procedure may have destroyed the dialog, and then there are no window bytes left to
    // read.
    if (handled) return IsWindow(hDlg) ? GetWindowLongPtrA(hDlg, DWLP_MSGRESULT) : 0;
  }
  return DefaultDialogMessage(hDlg, Msg, wParam, lParam);
}

// --- The keyboard interface ---
BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  // FALSE is returned only for messages outside the dialog. In all other cases the message is
  // consumed or dispatched here, so the caller must not dispatch it again.
  if (lpMsg->hwnd == NULL || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))) return FALSE;
  if (lpMsg->message == WM_KEYDOWN) {
    DWORD code = DlgCode(lpMsg->hwnd, lpMsg);
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
      switch (lpMsg->wParam) {
        case VK_TAB:
          // Leaving the switch sends the key on to the control through the normal dispatch below.
          if (code & DLGC_WANTTAB) break;
          SendMessageA(hDlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
          return TRUE;
        case VK_RETURN: {
          HWND hFocus = GetFocus();
          // Enter presses the focused push button if there is one, otherwise the default. The
          // command is sent even when no button has that id, with a null handle, so a dialog
          // without an OK button still receives IDOK.
          int id = hFocus != NULL && IsChild(hDlg, hFocus) && IsPushButton(hFocus) ? GetDlgCtrlID(hFocus)
                                                                                   : CurrentDefId(hDlg);
          HWND hButton = GetDlgItem(hDlg, id);
          if (hButton != NULL && !IsWindowEnabled(hButton)) {
            MessageBeep(0);
            return TRUE;
          }
          SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)hButton);
          return TRUE;
        }
        // Works without a Cancel button too: the dialog procedure receives IDCANCEL with a null
        // handle.
        case VK_ESCAPE: {
          HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
          if (hCancel != NULL && !IsWindowEnabled(hCancel)) {
            MessageBeep(0);
            return TRUE;
          }
          SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)hCancel);
          return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          bool previous = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
          HWND hNext = GetNextDlgGroupItem(hDlg, GetFocus(), previous);
          if (hNext != NULL) {
            FocusControl(hDlg, hNext);
            // An automatic radio button is chosen as the arrows reach it.
            if ((DlgCode(hNext) & DLGC_RADIOBUTTON) &&
                ((GetWindowLongA(hNext, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)) {
              SendMessageA(hNext, BM_CLICK, 0, 0);
            }
          }
          return TRUE;
        }
        default:
          break;
      }
    }
  } else if (lpMsg->message == WM_CHAR) {
    DWORD code = DlgCode(lpMsg->hwnd, lpMsg);
    bool wanted = (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
    // Tab, Enter and Esc characters would only make a control beep or insert them, so they stop
    // here when it has not asked for input.
    if (!wanted && (lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 0x1B)) return TRUE;
    // A control that asks for characters alone still does not get these. An edit control answering
    // DLGC_WANTCHARS passes the first test, and its Tab character is dropped here.
    if ((lpMsg->wParam == '\t' && !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) ||
        ((lpMsg->wParam == '\r' || lpMsg->wParam == 0x1B) && !(code & DLGC_WANTALLKEYS))) {
      return TRUE;  // the key itself was dealt with as it went down
    }
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) { return NextInList(hDlg, hCtl, bPrevious, IsTabStop); }

// A group runs from a control with WS_GROUP up to the next one with WS_GROUP.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  HWND start = hCtl != NULL ? DirectChild(hDlg, hCtl) : GetWindow(hDlg, GW_CHILD);
  if (start == NULL) return NULL;
  // The bounds of the group are found first, backwards to the control with WS_GROUP and then
  // forwards to the one before the next WS_GROUP. Without a marker, the ends of the child list
  // serve.
  HWND groupFirst = start;
  while (!HasStyle(groupFirst, WS_GROUP)) {
    HWND prev = GetWindow(groupFirst, GW_HWNDPREV);
    if (prev == NULL) break;
    groupFirst = prev;
  }
  HWND groupLast = groupFirst;
  for (HWND next = GetWindow(groupLast, GW_HWNDNEXT); next != NULL && !HasStyle(next, WS_GROUP);
       next = GetWindow(next, GW_HWNDNEXT)) {
    groupLast = next;
  }
  HWND current = start;
  // Walks the group as a ring: with R1 (WS_GROUP), R2, R3 and OK (WS_GROUP), next from R3 is R1
  // and previous from R1 is R3. The start lies inside the ring, so the walk ends there at the
  // latest.
  for (;;) {
    if (bPrevious) {
      current = current == groupFirst ? groupLast : GetWindow(current, GW_HWNDPREV);
    } else {
      current = current == groupLast ? groupFirst : GetWindow(current, GW_HWNDNEXT);
    }
    if (current == start) return start;
    if (CanTakeFocus(current)) return current;
  }
}

// --- Dialog units ---
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  // The handle is only checked for being a window; the units are the same for every dialog. The
  // rectangle is converted in place.
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  MapUnits(lpRect);
  return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(kBaseUnitX, kBaseUnitY); }

// --- Items ---
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  // Looks at direct children only and returns the first match, so of several controls with the
  // same id only the first can be reached this way.
  for (HWND child = GetWindow(hDlg, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == nIDDlgItem) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return NULL;
}

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
  // A missing control gives 0, which cannot be told from a control that answers 0.
  return hCtl != NULL ? SendMessageA(hCtl, Msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
  return hCtl != NULL && SetWindowTextA(hCtl, lpString);
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
  if (hCtl == NULL) {
    // The caller gets an empty string and not stale memory, provided there is room for the zero.
    if (cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  return (UINT)GetWindowTextA(hCtl, lpString, cchMax);
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // The longest text is "-2147483648", 11 characters plus the terminating zero.
  char text[16];
  if (bSigned) {
    std::snprintf(text, sizeof text, "%d", (int)uValue);
  } else {
    std::snprintf(text, sizeof text, "%u", uValue);
  }
  return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

// Leading blanks, a sign when signed, digits, then nothing but blanks; a value out of range fails.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Set first so each early return reports failure; the returned 0 alone could also be a real
  // value.
  if (lpTranslated != nullptr) *lpTranslated = FALSE;
  char text[64];
  if (GetDlgItem(hDlg, nIDDlgItem) == NULL) return 0;
  GetDlgItemTextA(hDlg, nIDDlgItem, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (bSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (unsigned)(*p - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however many digits follow.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0') return 0;
  // The signed range is not symmetric: "-2147483648" is accepted but "2147483648" is refused,
  // though it is fine when unsigned.
  if (bSigned && (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull)) return 0;
  if (lpTranslated != nullptr) *lpTranslated = TRUE;
  // A negative number comes back as its two's complement bits, -1 as 0xFFFFFFFF, for the caller to
  // cast to int.
  return negative ? (UINT)(-(long long)value) : (UINT)value;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND hCtl = GetDlgItem(hDlg, nIDButton);
  if (hCtl == NULL) return FALSE;
  SendMessageA(hCtl, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND hCtl = GetDlgItem(hDlg, nIDButton);
  // A missing control reads as 0, the same as BST_UNCHECKED.
  return hCtl != NULL ? (UINT)SendMessageA(hCtl, BM_GETCHECK, 0, 0) : 0;
}

// Both ends of the range are included and ids without a control are skipped. If the id to check
// lies outside the range, all buttons in it end up unchecked.
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND hCtl = GetDlgItem(hDlg, id);
    if (hCtl != NULL) SendMessageA(hCtl, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
