// The automation of windows: finding windows and controls, driving them as a user would, and answering modal
// dialogs from handlers or the automation queue (a dialog that nothing answers is cancelled and logged).
#include "pfautowin.h"

#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "kernel/settingsstore.h"
#include "pfdialog.h"
#include "pflog.h"
#include "pfresource.h"
#include "pfwindow.h"

namespace {

// Finds windows of the calling thread, drives them with the messages a mouse or keyboard would
// cause, and brings modal dialogs to an end without a user. PfDialogModalIdle tries a one-time
// handler, a standing handler, the automation queue and the interactive handler in that order, and
// cancels when none applies. The handlers share one mutex; they are copied or moved out under it
// and run after it is released, so a handler may itself register others. The message filter is
// kept apart and takes no lock.
struct Handlers {
  std::mutex mutex;
  std::map<int, PfDialogHandler> byId;
  std::map<std::string, PfDialogHandler> byTitle;
  std::map<std::string, std::deque<PfDialogHandler>> once;  // by "#id" or caption, oldest first
  PfDialogHandler interactive;
};

// Allocated once and not deleted, so it can still be used while static objects are destroyed at
// exit; DialogHandlers does the same.
PfMessageFilter& MessageFilter() {
  static PfMessageFilter* filter = new PfMessageFilter;
  return *filter;
}

Handlers& DialogHandlers() {
  static Handlers* handlers = new Handlers;
  return *handlers;
}

std::string ClassOf(HWND hWnd) {
  char name[256] = "";
  GetClassNameA(hWnd, name, sizeof name);
  return name;
}

// A null class name or title matches anything. The class is compared without regard to case, the
// title exactly.
bool Matches(HWND hWnd, LPCSTR className, LPCSTR title) {
  if (className != nullptr && !pfstore::GbkEqualNoCase(ClassOf(hWnd), className)) return false;
  return title == nullptr || PfAutoGetText(hWnd) == title;
}

struct Search {
  LPCSTR className;
  LPCSTR title;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}

// Windows created by other threads are not seen, so the finders must run on the thread that owns
// the windows.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, (LPARAM)&windows);
  return windows;
}

// Direct children in z-order, collected before the caller looks at them, so that windows moving or
// closing meanwhile do not disturb the walk.
std::vector<HWND> Children(HWND hParent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(hParent, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// Depth first: a child is tested before its own descendants, and those before its next sibling.
HWND FindBelow(HWND hParent, LPCSTR className, LPCSTR title) {
  for (HWND child : Children(hParent)) {
    if (Matches(child, className, title)) return child;
    HWND found = FindBelow(child, className, title);
    if (found != NULL) return found;
  }
  return NULL;
}

// The control itself is asked, so the class name does not matter. A BUTTON with the group box
// style answers DLGC_STATIC and does not count as a button.
bool IsButton(HWND hWnd) { return (SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0; }

// "IDOK", "ok", "1" and the like name a command id.
int ParseCommand(const std::string& answer) {
  struct Named {
    int id;
    const char* name;
  };
  // The names must be in upper case, since the answer is folded to upper case before the
  // comparison.
  static const Named kNames[] = {{IDOK, "IDOK"},       {IDCANCEL, "IDCANCEL"}, {IDABORT, "IDABORT"},
                                 {IDRETRY, "IDRETRY"}, {IDIGNORE, "IDIGNORE"}, {IDYES, "IDYES"},
                                 {IDNO, "IDNO"},       {IDCLOSE, "IDCLOSE"},   {IDHELP, "IDHELP"}};
  std::string folded = pfstore::GbkFoldCase(pfstore::TrimBlanks(answer));  // upper case
  if (!folded.empty() && folded.find_first_not_of("0123456789") == std::string::npos) return std::atoi(folded.c_str());
  for (const Named& named : kNames) {
    // Skipping two characters drops the "ID", so "IDOK" also matches "OK".
    if (folded == named.name || folded == named.name + 2) return named.id;
  }
  // Zero stands for no command; PfDialogModalIdle then sends nothing and cancels the dialog.
  return 0;
}

// The answer that leaves the dialog to its own program (a timer of its modal loop, say) to end.
bool LetsRun(const std::string& answer) { return pfstore::GbkFoldCase(pfstore::TrimBlanks(answer)) == PF_DIALOG_RUN; }

// As the user would end it: the command's button is clicked, or the command is sent when there is no such button.
void SendCommand(HWND hDlg, int id) {
  // A disabled button ignores BM_CLICK, so the dialog can still be open afterwards; the callers
  // check for that.
  HWND hButton = GetDlgItem(hDlg, id);
  if (hButton != NULL && IsButton(hButton)) {
    SendMessageA(hButton, BM_CLICK, 0, 0);
  } else {
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)hButton);
  }
}

// The numeric template id identifies a dialog where there is one, and the caption otherwise. Keys
// given to PfAutoOnNextDialog or to the queue must have this form.
std::string DialogKey(HWND hDlg) {
  const PfDialogTemplate* dialogTemplate = PfDialogTemplateOf(hDlg);
  if (dialogTemplate != nullptr && dialogTemplate->id.IsNumber()) return dialogTemplate->id.Describe();
  return PfAutoGetText(hDlg);
}

PfDialogHandler InteractiveHandler() {
  std::lock_guard<std::mutex> guard(DialogHandlers().mutex);
  return DialogHandlers().interactive;
}

// A handler for the id takes precedence over one for the caption. The result is a copy, so the
// handler stays registered for later dialogs; an empty function means there is none.
PfDialogHandler HandlerFor(HWND hDlg) {
  std::lock_guard<std::mutex> guard(DialogHandlers().mutex);
  const PfDialogTemplate* dialogTemplate = PfDialogTemplateOf(hDlg);
  if (dialogTemplate != nullptr && dialogTemplate->id.IsNumber()) {
    auto it = DialogHandlers().byId.find(dialogTemplate->id.Number());
    if (it != DialogHandlers().byId.end()) return it->second;
  }
  auto it = DialogHandlers().byTitle.find(PfAutoGetText(hDlg));
  return it != DialogHandlers().byTitle.end() ? it->second : PfDialogHandler();
}

// The oldest one-time handler queued for the dialog's key or caption, taken from the queue; empty for none.
PfDialogHandler TakeOnce(HWND hDlg) {
  std::lock_guard<std::mutex> guard(DialogHandlers().mutex);
  // The key is tried before the caption, so a dialog with a numeric id can be queued for under
  // either.
  for (const std::string& key : {DialogKey(hDlg), PfAutoGetText(hDlg)}) {
    auto it = DialogHandlers().once.find(key);
    // A queue that has been used up stays in the map, so it must be tested for being empty before
    // front() is called.
    if (it == DialogHandlers().once.end() || it->second.empty()) continue;
    PfDialogHandler handler = std::move(it->second.front());
    it->second.pop_front();
    return handler;
  }
  return PfDialogHandler();
}

// Cancel as Esc would; a dialog that refuses to close is ended all the same, so that nothing waits.
void Cancel(HWND hDlg) {
  SendCommand(hDlg, IDCANCEL);
  // The command may already have destroyed the window or ended the dialog, and only one still open
  // is ended here.
  if (IsWindow(hDlg) && !PfIsDialogEnded(hDlg, nullptr)) EndDialog(hDlg, IDCANCEL);
}

}  // namespace

// --- Finding ---
HWND PfAutoFindWindow(LPCSTR className, LPCSTR title) {
  // Two passes: a matching top-level window wins over a matching control, even one inside a window
  // that comes earlier.
  std::vector<HWND> topLevel = TopLevelWindows();
  for (HWND hWnd : topLevel) {
    if (Matches(hWnd, className, title)) return hWnd;
  }
  for (HWND hWnd : topLevel) {
    HWND found = FindBelow(hWnd, className, title);
    if (found != NULL) return found;
  }
  return NULL;
}

HWND PfAutoFindDialog(int templateId) {
  for (HWND hWnd : TopLevelWindows()) {
    const PfDialogTemplate* dialogTemplate = PfDialogTemplateOf(hWnd);
    // A dialog that has ended may still have its window, so it is passed over.
    if (dialogTemplate != nullptr && dialogTemplate->id.IsNumber() && dialogTemplate->id.Number() == templateId &&
        !PfIsDialogEnded(hWnd, nullptr)) {
      return hWnd;
    }
  }
  return NULL;
}

// Only windows made from a dialog template count. The title must be a real string; null is no
// wildcard here, unlike in PfAutoFindWindow.
HWND PfAutoFindDialogByTitle(LPCSTR title) {
  for (HWND hWnd : TopLevelWindows()) {
    if (PfDialogTemplateOf(hWnd) != nullptr && PfAutoGetText(hWnd) == title && !PfIsDialogEnded(hWnd, nullptr)) {
      return hWnd;
    }
  }
  return NULL;
}

// Searches the whole tree below the parent, where GetDlgItem looks at direct children only. If an
// id occurs twice, the first in depth-first order is returned.
HWND PfAutoFindControl(HWND hParent, int id) {
  for (HWND child : Children(hParent)) {
    if (GetDlgCtrlID(child) == id) return child;
    HWND found = PfAutoFindControl(child, id);
    if (found != NULL) return found;
  }
  return NULL;
}

// --- Reading and setting ---
std::string PfAutoGetText(HWND hWnd) {
  int length = GetWindowTextLengthA(hWnd);
  // One byte more for the terminator. The reported length may exceed the text, so the string is
  // cut to what was really copied, and is empty on failure.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(hWnd, &text[0], length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

BOOL PfAutoSetText(HWND hWnd, LPCSTR text) {
  if (!IsWindow(hWnd)) return FALSE;
  return SendMessageA(hWnd, WM_SETTEXT, 0, (LPARAM)text) != 0 ? TRUE : FALSE;
}

BOOL PfAutoType(HWND hWnd, LPCSTR text) {
  if (!IsWindow(hWnd)) return FALSE;
  // A control that has the focus keeps its caret; a combo box passes the focus on to its edit part, and the keys
  // go where the focus went.
  if (GetFocus() != hWnd && !IsChild(hWnd, GetFocus())) SetFocus(hWnd);
  // Asked again after SetFocus, because a combo box hands the focus to its edit child while it
  // handles WM_SETFOCUS.
  HWND target = GetFocus() != NULL && IsChild(hWnd, GetFocus()) ? GetFocus() : hWnd;
  // The cast keeps bytes above 0x7F from being sign-extended: 0xB0 must arrive as 0xB0 and not as
  // a huge value. A double-byte character goes out as two messages.
  for (const char* p = text; *p != '\0'; ++p) SendMessageA(target, WM_CHAR, (unsigned char)*p, 1);
  return TRUE;
}

// --- Acting ---
BOOL PfAutoClick(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  if (IsButton(hWnd)) {
    SendMessageA(hWnd, BM_CLICK, 0, 0);
    return TRUE;
  }
  RECT client;
  GetClientRect(hWnd, &client);
  int x = (client.left + client.right) / 2, y = (client.top + client.bottom) / 2;
  // Press and release hit the middle of the client area, for example (100, 15) in one of 200 by
  // 30.
  PfAutoMouse(hWnd, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  PfAutoMouse(hWnd, WM_LBUTTONUP, x, y, 0);
  return TRUE;
}

BOOL PfAutoCheck(HWND hWnd, BOOL checked) {
  if (!IsWindow(hWnd)) return FALSE;
  // Clicks until the state fits, as a three-state box may need two: from indeterminate it goes to
  // unchecked and then to checked. Indeterminate counts as not checked. The limit ends the loop
  // for a control that clicking cannot bring there, such as a checked radio button that should be
  // cleared.
  for (int clicks = 0; clicks < 3; ++clicks) {
    if ((SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) == (checked != FALSE)) return TRUE;
    SendMessageA(hWnd, BM_CLICK, 0, 0);
  }
  return (SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) == (checked != FALSE);
}

BOOL PfAutoPressKey(HWND hWnd, int virtualKey, BOOL shift, BOOL control) {
  HWND target = hWnd != NULL ? hWnd : GetFocus();
  if (target == NULL) return FALSE;
  // The modifiers go down before the key is posted, so code handling the key sees them held. They
  // change the key state only and post no messages of their own.
  if (shift) PfSetKeyDown(VK_SHIFT, true);
  if (control) PfSetKeyDown(VK_CONTROL, true);
  PfSetKeyDown(virtualKey, true);
  // Posted rather than sent, so that the key passes through the message filter and
  // IsDialogMessageA in PfAutoPumpMessages.
  PostMessageA(target, WM_KEYDOWN, (WPARAM)virtualKey, 1);
  PostMessageA(target, WM_KEYUP, (WPARAM)virtualKey, (LPARAM)0xC0000001u);
  // The key is up again once its messages are handled; the modifiers are released when the queue has them.
  PfAutoPumpMessages();
  PfSetKeyDown(virtualKey, false);
  if (control) PfSetKeyDown(VK_CONTROL, false);
  if (shift) PfSetKeyDown(VK_SHIFT, false);
  return TRUE;
}

LRESULT PfAutoMouse(HWND hWnd, UINT message, int x, int y, WPARAM keys) {
  // The cursor is moved first, so a handler that asks for its position gets the same point as in
  // the message. The coordinates are relative to the client area.
  POINT screen = {x, y};
  ClientToScreen(hWnd, &screen);
  PfSetCursorScreenPos(screen);
  return SendMessageA(hWnd, message, keys, MAKELPARAM(x, y));
}

int PfAutoPumpMessages() {
  int handled = 0;
  MSG msg;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    ++handled;
    if (msg.message == WM_QUIT) {
      // WM_QUIT is posted again for the outer message loop, and the break keeps this loop from
      // fetching it once more.
      PostQuitMessage((int)msg.wParam);
      break;
    }
    // A filter that returns true has consumed the message.
    if (MessageFilter() && MessageFilter()(&msg)) continue;
    // Climbs from the message's window to the nearest dialog, so keys meant for a control get
    // dialog navigation. What IsDialogMessageA has handled must not be dispatched a second time.
    HWND hDlg = msg.hwnd;
    while (hDlg != NULL && PfDialogTemplateOf(hDlg) == nullptr) hDlg = GetParent(hDlg);
    if (hDlg != NULL && IsDialogMessageA(hDlg, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return handled;
}

void PfAutoSetMessageFilter(PfMessageFilter filter) { MessageFilter() = std::move(filter); }

// --- Answering modal dialogs ---
void PfAutoOnDialog(int templateId, PfDialogHandler handler) {
  std::lock_guard<std::mutex> guard(DialogHandlers().mutex);
  // A second registration replaces the first.
  DialogHandlers().byId[templateId] = std::move(handler);
}

void PfAutoOnDialogTitle(const std::string& title, PfDialogHandler handler) {
  std::lock_guard<std::mutex> guard(DialogHandlers().mutex);
  DialogHandlers().byTitle[title] = std::move(handler);
}

// The interactive handler and the message filter stay in place.
void PfAutoRemoveDialogHandlers() {
  std::lock_guard<std::mutex> guard(DialogHandlers().mutex);
  DialogHandlers().byId.clear();
  DialogHandlers().byTitle.clear();
  DialogHandlers().once.clear();
}

void PfAutoOnNextDialog(const std::string& key, PfDialogHandler handler) {
  std::lock_guard<std::mutex> guard(DialogHandlers().mutex);
  // Handlers for the same key add up, and each serves one dialog, oldest first.
  DialogHandlers().once[key].push_back(std::move(handler));
}

void PfDialogModalIdle(HWND hDlg) {
  // Key and caption are read up front, because the window may be gone by the time the later log
  // lines need them.
  std::string key = DialogKey(hDlg);
  std::string title = PfAutoGetText(hDlg);
  if (PfDialogHandler once = TakeOnce(hDlg)) {
    PfLog("dialog %s [%s]: answered by a one-time handler", key.c_str(), title.c_str());
    once(hDlg);
    if (IsWindow(hDlg) && !PfIsDialogEnded(hDlg, nullptr)) {
      PfLog("dialog %s [%s]: still open after its one-time handler; cancelled", key.c_str(), title.c_str());
      Cancel(hDlg);
    }
    return;
  }
  if (PfDialogHandler handler = HandlerFor(hDlg)) {
    PfLog("dialog %s [%s]: answered by its handler", key.c_str(), title.c_str());
    // Unlike the other ways of answering, a standing handler may leave the dialog open; nothing
    // cancels it here.
    handler(hDlg);
    return;
  }
  PfRequest request;
  request.kind = PF_ASK_DIALOG;
  request.key = key;
  request.text = title;
  if (PfAutomationAsk(request)) {
    if (LetsRun(request.answer)) {
      PfLog("dialog %s [%s]: runs until its program ends it", key.c_str(), title.c_str());
      return;
    }
    int id = ParseCommand(request.answer);
    PfLog("dialog %s [%s] -> %s", key.c_str(), title.c_str(), request.answer.c_str());
    // An answer that names no command sends nothing, and the check below then cancels the dialog.
    if (id != 0) SendCommand(hDlg, id);
    if (IsWindow(hDlg) && !PfIsDialogEnded(hDlg, nullptr)) {
      PfLog("dialog %s [%s]: still open after the answer; cancelled", key.c_str(), title.c_str());
      Cancel(hDlg);
    }
    return;
  }
  if (PfDialogHandler interactive = InteractiveHandler()) {
    PfLog("dialog %s [%s]: asked at the terminal", key.c_str(), title.c_str());
    interactive(hDlg);
    if (IsWindow(hDlg) && !PfIsDialogEnded(hDlg, nullptr)) {
      PfLog("dialog %s [%s]: still open after the terminal's steps; cancelled", key.c_str(), title.c_str());
      Cancel(hDlg);
    }
    return;
  }
  PfLog("dialog %s [%s]: nothing answers it; cancelled", key.c_str(), title.c_str());
  Cancel(hDlg);
}

void PfAutoSetInteractiveDialogHandler(PfDialogHandler handler) {
  std::lock_guard<std::mutex> guard(DialogHandlers().mutex);
  DialogHandlers().interactive = std::move(handler);
}

std::string PfAutoDialogKey(HWND hDlg) { return DialogKey(hDlg); }
