// The host's message loop with the hooks plug-ins register on it: filters that may take a message, watchers that
// see what passes them; then modeless dialogs take their keys, and the rest is dispatched.
#include <algorithm>
#include <vector>

#include "aced.h"
#include "afxwin.h"
#include "pfdialog.h"
#include "pfhostaccess.h"
#include "pfwindow.h"

namespace {

template <typename Fn>
std::vector<Fn>& hooks() {
  static std::vector<Fn> registered;
  return registered;
}

template <typename Fn>
BOOL addHook(Fn fn) {
  std::vector<Fn>& list = hooks<Fn>();
  if (fn == nullptr || std::find(list.begin(), list.end(), fn) != list.end()) return FALSE;
  list.push_back(fn);
  return TRUE;
}

template <typename Fn>
BOOL removeHook(Fn fn) {
  std::vector<Fn>& list = hooks<Fn>();
  auto it = std::find(list.begin(), list.end(), fn);
  if (it == list.end()) return FALSE;
  list.erase(it);
  return TRUE;
}

bool filtered(MSG& msg) {
  for (AcedFilterWinMsgFn filter : std::vector<AcedFilterWinMsgFn>(hooks<AcedFilterWinMsgFn>()))
    if (filter(&msg)) return true;
  return false;
}

// Modeless dialogs get the dialog manager's keys (Tab, Enter, Esc, arrows): an MFC window through its
// PreTranslateMessage chain, any other dialog through IsDialogMessage.
bool dialogKeys(MSG& msg) {
  if (AfxPreTranslateMessage(&msg)) return true;
  HWND dialog = nullptr;
  for (HWND w = msg.hwnd; w != nullptr; w = ::GetParent(w))
    if (PfDialogTemplateOf(w) != nullptr) dialog = w;
  return dialog != nullptr && ::IsDialogMessageA(dialog, &msg);
}

}  // namespace

BOOL acedRegisterFilterWinMsg(const AcedFilterWinMsgFn pfn) { return addHook(pfn); }

BOOL acedRemoveFilterWinMsg(const AcedFilterWinMsgFn pfn) { return removeHook(pfn); }

BOOL acedRegisterWatchWinMsg(const AcedWatchWinMsgFn pfn) { return addHook(pfn); }

BOOL acedRemoveWatchWinMsg(const AcedWatchWinMsgFn pfn) { return removeHook(pfn); }

void PfPumpHostMessages() {
  PfDrainWindowRequests();
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (filtered(msg)) continue;
    for (AcedWatchWinMsgFn watch : std::vector<AcedWatchWinMsgFn>(hooks<AcedWatchWinMsgFn>())) watch(&msg);
    if (dialogKeys(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}
