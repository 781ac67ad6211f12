// WH_CBT hooks of the calling thread, newest first; window creation is the event they are told of here.
#include <algorithm>
#include <memory>
#include <vector>

#include "hooks.h"
#include "pflog.h"

namespace {

struct Hook {
  HOOKPROC proc;
};

thread_local std::vector<std::unique_ptr<Hook>> tHooks;  // newest first

}  // namespace

HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId) {
  if (idHook != WH_CBT || lpfn == nullptr || (dwThreadId != 0 && dwThreadId != GetCurrentThreadId())) {
    PfLog("SetWindowsHookEx: only computer-based-training hooks of the calling thread exist here (hook %d)", idHook);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  tHooks.insert(tHooks.begin(), std::make_unique<Hook>(Hook{lpfn}));
  return reinterpret_cast<HHOOK>(tHooks.front().get());
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
  auto found = std::find_if(tHooks.begin(), tHooks.end(), [hhk](const std::unique_ptr<Hook>& hook) {
    return reinterpret_cast<HHOOK>(hook.get()) == hhk;
  });
  if (found == tHooks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  tHooks.erase(found);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  for (size_t i = 0; i + 1 < tHooks.size(); ++i) {
    if (reinterpret_cast<HHOOK>(tHooks[i].get()) == hhk) return tHooks[i + 1]->proc(nCode, wParam, lParam);
  }
  return 0;
}

bool pfhooks::RefusedCreation(HWND hWnd, CREATESTRUCTA* cs) {
  if (tHooks.empty()) return false;
  CBT_CREATEWNDA create = {cs, HWND_TOP};
  // The newest hook is called; it passes the event on with CallNextHookEx.
  HOOKPROC proc = tHooks.front()->proc;
  return proc(HCBT_CREATEWND, (WPARAM)hWnd, (LPARAM)&create) != 0;
}
