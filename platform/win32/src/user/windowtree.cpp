// Relations between windows: parents, owners, children and siblings in z-order, enumeration and FindWindow (other
// processes' top-level windows included, as on Windows).
#include "windowtable.h"

#include <algorithm>

#include "kernel/settingsstore.h"

using namespace pfwin;

// Answers how windows relate, using the parent, owner and children handles in each record and the
// process's top-level list; SetParent moves a window between those lists. Other processes' windows
// have no record here, so they are answered from ForeignWindow data where that is enough.
// Enumeration works on lists gathered beforehand, because a callback may create or destroy
// windows, and looks each handle up again before passing it on. FindWindowExA gathers its
// candidates in the same manner and filters them by class and title.
HWND GetParent(HWND hWnd) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return nullptr;
  // A window with both bits answers its parent. An owned window with neither bit gives null here;
  // GetWindow with GW_OWNER still tells its owner.
  if (window->style & WS_CHILD) return window->parent;
  if (window->style & WS_POPUP) return window->owner;
  return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT gaFlags) {
  WindowPtr window = Find(hwnd);
  if (!window) {
    // Another process's window is taken as its own root; its parent cannot be told from here.
    if (IsForeignHandle(hwnd) && gaFlags != GA_PARENT) return hwnd;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  switch (gaFlags) {
    case GA_PARENT:
      // The desktop stands in for the null parent of a top-level window, where GetParent gives
      // null.
      return window->parent ? window->parent : GetDesktopWindow();
    case GA_ROOT:
      while (window->parent) window = Find(window->parent);
      return window->handle;
    case GA_ROOTOWNER: {
      HWND root = GetAncestor(hwnd, GA_ROOT);
      // Climbs through GetParent, so owners are followed for WS_POPUP windows: a popup owned by a
      // popup dialog owned by an overlapped frame answers the frame.
      for (HWND owner = GetParent(root); owner; owner = GetParent(owner)) root = owner;
      return root;
    }
    default:
      return nullptr;
  }
}

// Returns the old parent, or the desktop for a window that was top-level, so null means failure.
// Style bits and the rectangle are left alone; without WS_CHILD the window is still no child to
// IsChild.
HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  WindowPtr window = FindOrFail(hWndChild);
  if (!window) return nullptr;
  if (hWndNewParent == GetDesktopWindow()) hWndNewParent = nullptr;
  // A window placed under itself or its own child would close the parent chain into a ring, and
  // loops such as GetAncestor's would not end. Another process's window has no record and is
  // refused too.
  if (hWndNewParent && (!Find(hWndNewParent) || hWndNewParent == hWndChild || IsChild(hWndChild, hWndNewParent))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old = window->parent ? window->parent : GetDesktopWindow();
  bool wasTopLevel = !window->parent;
  {
    std::lock_guard<std::recursive_mutex> guard(TableMutex());
    // SiblingsOf chooses the list by window->parent, so the old list must be taken before the
    // parent changes and the new one after. The lock covers both steps, as the handle is in
    // neither list between them.
    std::vector<HWND>& before = SiblingsOf(*window);
    before.erase(std::remove(before.begin(), before.end(), hWndChild), before.end());
    window->parent = hWndNewParent;
    std::vector<HWND>& after = SiblingsOf(*window);
    after.insert(after.begin(), hWndChild);  // at the top of its new siblings
  }
  // A window that gains a parent is withdrawn from other processes, and one that loses it is
  // published. The roots on both sides are published again, since their children may have changed.
  if (wasTopLevel && hWndNewParent) UnpublishWindow(hWndChild);
  if (!hWndNewParent) PublishWindow(hWndChild);
  if (HWND root = GetAncestor(hWndChild, GA_ROOT); root != hWndChild) PublishWindow(root);
  if (!wasTopLevel) {
    if (HWND oldRoot = GetAncestor(old, GA_ROOT)) PublishWindow(oldRoot);
  }
  return old;
}

// Climbs from hWnd, so indirect children count: for a button in a panel in a frame, both panel and
// frame give TRUE. The climb ends at the first window without WS_CHILD, so an owned popup is not
// its owner's child.
BOOL IsChild(HWND hWndParent, HWND hWnd) {
  WindowPtr window = Find(hWnd);
  while (window && (window->style & WS_CHILD) && window->parent) {
    if (window->parent == hWndParent) return TRUE;
    window = Find(window->parent);
  }
  return FALSE;
}

namespace {

// Own windows come first in z-order, then the foreign ones, so a search meets this process's
// windows first. The lock is released before other processes are asked.
std::vector<HWND> TopLevelSnapshot(bool withForeign) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::recursive_mutex> guard(TableMutex());
    for (HWND hWnd : TopLevelOrder()) {
      WindowPtr window = Find(hWnd);
      if (window && !window->messageOnly) list.push_back(hWnd);
    }
  }
  if (withForeign) {
    for (const ForeignWindow& foreign : ForeignWindows()) list.push_back(foreign.handle);
  }
  return list;
}

// Each child is followed by its own descendants before its next sibling: children A and B, with A1
// inside A, give A, A1, B.
void CollectDescendants(HWND parent, std::vector<HWND>& out) {
  WindowPtr window = Find(parent);
  if (!window) return;
  for (HWND child : std::vector<HWND>(window->children)) {
    out.push_back(child);
    CollectDescendants(child, out);
  }
}

}  // namespace

HWND GetWindow(HWND hWnd, UINT uCmd) {
  // The desktop has no record, so it must be handled before FindOrFail. Only this process's
  // windows are considered.
  if (hWnd == GetDesktopWindow() && uCmd == GW_CHILD) {
    std::vector<HWND> top = TopLevelSnapshot(false);
    return top.empty() ? nullptr : top.front();
  }
  if (IsForeignHandle(hWnd)) {
    ForeignWindow info;
    if (!FindForeignWindow(hWnd, info)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // Only the first child is known of a foreign window; other relations give null without an
    // error.
    return uCmd == GW_CHILD ? info.firstChild : nullptr;
  }
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return nullptr;
  if (uCmd == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (uCmd == GW_OWNER) return window->owner;
  if (uCmd == GW_ENABLEDPOPUP) return nullptr;
  // The snapshot omits message-only windows, so a parentless one is not found below and gets null.
  std::vector<HWND> siblings = window->parent ? SiblingsOf(*window) : TopLevelSnapshot(false);
  auto at = std::find(siblings.begin(), siblings.end(), hWnd);
  if (at == siblings.end()) return nullptr;
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      // Lists run from topmost down, so next means the window below and previous the one above.
      return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV:
      return at == siblings.begin() ? nullptr : *(at - 1);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetNextWindow(HWND hWnd, UINT wCmd) { return GetWindow(hWnd, wCmd); }

HWND GetTopWindow(HWND hWnd) { return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD); }

// Only the active window can be the answer, and only if visible and owned directly by hWnd;
// otherwise hWnd itself comes back.
HWND GetLastActivePopup(HWND hWnd) {
  HWND active = GetActiveWindow();
  WindowPtr window = Find(active);
  return window && window->owner == hWnd && (window->style & WS_VISIBLE) ? active : hWnd;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) return FALSE;
  for (HWND hWnd : TopLevelSnapshot(true)) {
    // An earlier callback may have destroyed this window.
    if (!IsWindow(hWnd)) continue;
    if (!lpEnumFunc(hWnd, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) return FALSE;
  if (!hWndParent || hWndParent == GetDesktopWindow()) return EnumWindows(lpEnumFunc, lParam);
  std::vector<HWND> all;
  // Gathered in full before the first callback, so windows created meanwhile are not visited. An
  // unknown parent gives an empty list and TRUE.
  CollectDescendants(hWndParent, all);
  for (HWND hWnd : all) {
    if (!IsWindow(hWnd)) continue;
    if (!lpEnumFunc(hWnd, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  if (!lpfn) return FALSE;
  bool any = false;
  for (HWND hWnd : TopLevelSnapshot(false)) {
    WindowPtr window = Find(hWnd);
    if (!window || window->threadId != dwThreadId) continue;
    any = true;
    if (!lpfn(hWnd, lParam)) return FALSE;
  }
  // FALSE also when the thread has no top-level window here, not only when the callback stopped.
  return any ? TRUE : FALSE;
}

namespace {

bool ClassMatches(HWND hWnd, LPCSTR className) {
  if (!className) return true;
  std::string name;
  ATOM atom = 0;
  if (WindowPtr window = Find(hWnd)) {
    name = window->cls->name;
    atom = window->cls->atom;
  } else {
    ForeignWindow info;
    if (!FindForeignWindow(hWnd, info)) return false;
    name = info.className;
  }
  // The atom stays 0 for a foreign window, so a search by atom finds only this process's windows;
  // a search by name finds both.
  if (IS_INTRESOURCE(className)) return atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
  return pfstore::GbkEqualNoCase(name, className);
}

bool TitleMatches(HWND hWnd, LPCSTR title) {
  if (!title) return true;
  // Compares the stored text without sending the window a message.
  if (WindowPtr window = Find(hWnd)) return pfstore::GbkEqualNoCase(window->text, title);
  ForeignWindow info;
  return FindForeignWindow(hWnd, info) && pfstore::GbkEqualNoCase(info.title, title);
}

}  // namespace

HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
  std::vector<HWND> list;
  if (!hWndParent || hWndParent == GetDesktopWindow()) {
    list = TopLevelSnapshot(true);
  } else if (hWndParent == HWND_MESSAGE) {
    for (HWND hWnd : TopLevelOrder()) {
      WindowPtr window = Find(hWnd);
      if (window && window->messageOnly) list.push_back(hWnd);
    }
  } else if (WindowPtr parent = FindOrFail(hWndParent)) {
    // Direct children only; deeper descendants are not searched.
    list = parent->children;
  } else {
    return nullptr;
  }
  auto from = list.begin();
  if (hWndChildAfter) {
    // The search resumes after the given window, so passing back each result walks through all
    // matches. A window not in the list ends it with null and no error code.
    from = std::find(list.begin(), list.end(), hWndChildAfter);
    if (from == list.end()) return nullptr;
    ++from;
  }
  for (auto it = from; it != list.end(); ++it) {
    if (ClassMatches(*it, lpszClass) && TitleMatches(*it, lpszWindow)) return *it;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  return FindWindowExA(nullptr, nullptr, lpClassName, lpWindowName);
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  if (WindowPtr window = Find(hWnd)) {
    if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
    return window->threadId;
  }
  ForeignWindow info;
  if (IsForeignHandle(hWnd) && FindForeignWindow(hWnd, info)) {
    if (lpdwProcessId) *lpdwProcessId = info.processId;
    return info.threadId;
  }
  // On failure the caller's process id is left unwritten.
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}
