// Focus, capture, activation and enabling, with the messages Windows sends on each change (WM_KILLFOCUS before
// WM_SETFOCUS, WM_ACTIVATE to the old window before the new, WM_ENABLE, WM_CAPTURECHANGED).
#include "windowtable.h"

using namespace pfwin;

namespace {

// The process has one user-interface thread in practice; the state is the process's.
struct InputState {
  // Bare handles keep no record alive, so SetFocus, SetActiveWindow and the capture calls look an
  // old value up with Find before sending to it.
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
};

InputState& State() {
  static InputState state;
  return state;
}

// IsChild does not count a window as its own child, so the root is compared separately; a null
// hWnd is in no tree.
bool InTree(HWND root, HWND hWnd) { return hWnd && (hWnd == root || IsChild(root, hWnd)); }

// One disabled or minimised window anywhere up the parent chain refuses the focus, and so does a
// link whose record is gone. Visibility is not tested.
bool CanTakeFocus(HWND hWnd) {
  for (WindowPtr window = Find(hWnd); window; window = Find(window->parent)) {
    if (window->style & (WS_DISABLED | WS_MINIMIZE)) return false;
    if (!window->parent) return true;
  }
  return false;
}

// Applied only when ActivateAfterHiding picks a successor; SetActiveWindow does not ask it.
bool CanActivate(const Window& window) {
  return (window.style & WS_VISIBLE) && !(window.style & (WS_DISABLED | WS_MINIMIZE)) && !window.messageOnly &&
         !window.destroying && !(window.exStyle & WS_EX_NOACTIVATE);
}

}  // namespace

namespace pfwin {

void MoveFocusOutOf(HWND hWnd) {
  if (!InTree(hWnd, State().focus)) return;
  WindowPtr window = Find(hWnd);
  HWND parent = window ? window->parent : nullptr;
  // If the parent or a window above it is disabled or minimised, nothing gets the focus.
  SetFocus(parent && CanTakeFocus(parent) ? parent : nullptr);
}

void ActivateAfterHiding(HWND hWnd) {
  InputState& state = State();
  if (!state.active || GetAncestor(hWnd, GA_ROOT) != state.active) return;
  WindowPtr hidden = Find(hWnd);
  HWND next = nullptr;
  // The owner comes before the z-order: hiding an owned dialog activates its owner even when
  // another window lies higher.
  if (hidden && hidden->owner) {
    WindowPtr owner = Find(hidden->owner);
    if (owner && CanActivate(*owner)) next = owner->handle;
  }
  for (HWND candidate : std::vector<HWND>(TopLevelOrder())) {
    if (next) break;
    WindowPtr window = Find(candidate);
    if (candidate != hWnd && window && CanActivate(*window)) next = candidate;
  }
  if (next) {
    SetActiveWindow(next);
    return;
  }
  // SetFocus(nullptr) activates nothing, so the focus is lost while the old window is still
  // active. The active handle is cleared before the messages, and a handler asking GetActiveWindow
  // gets null.
  HWND old = state.active;
  SetFocus(nullptr);
  state.active = nullptr;
  SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
  SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, 0);
}

// Matches the exact handle only, so a child holding the focus needs its own call.
void ForgetWindowState(HWND hWnd) {
  InputState& state = State();
  if (state.focus == hWnd) state.focus = nullptr;
  if (state.active == hWnd) state.active = nullptr;
  if (state.capture == hWnd) state.capture = nullptr;
}

}  // namespace pfwin

HWND GetFocus() { return State().focus; }

// Null means a refusal as well as no earlier focus. Passing null clears the focus and leaves the
// active window as it is.
HWND SetFocus(HWND hWnd) {
  InputState& state = State();
  HWND old = state.focus;
  if (hWnd) {
    WindowPtr window = FindOrFail(hWnd);
    if (!window) return nullptr;
    if (window->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return nullptr;
    }
    // Tested before the activation below, so a refused window does not bring its root to
    // activation. No error code is set here.
    if (!CanTakeFocus(hWnd)) return nullptr;
    HWND root = GetAncestor(hWnd, GA_ROOT);
    if (root != state.active) {
      SetActiveWindow(root);
      // Handlers run during the activation may have destroyed the window.
      if (!Find(hWnd)) return nullptr;
      old = state.focus;  // activation may have moved the focus already
    }
  }
  if (old == hWnd) return old;
  // Stored before any message, so GetFocus inside WM_KILLFOCUS already gives the new window.
  state.focus = hWnd;
  if (old && Find(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // The WM_KILLFOCUS handler may have moved the focus on. If it moves from A to B and A's handler
  // sets C, the state holds C and B gets no WM_SETFOCUS.
  if (hWnd && state.focus == hWnd && Find(hWnd)) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetActiveWindow() { return State().active; }

HWND SetActiveWindow(HWND hWnd) {
  InputState& state = State();
  HWND old = state.active;
  if (hWnd) {
    WindowPtr window = FindOrFail(hWnd);
    if (!window) return nullptr;
    // A child stands for its top-level window; only roots are stored as active.
    hWnd = GetAncestor(hWnd, GA_ROOT);
  }
  if (hWnd == old) return old;
  // The old window is still the recorded active one while it handles these two messages.
  if (old && Find(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(hWnd));
  }
  state.active = hWnd;
  // Only a focus inside the window being left, or on a dead handle, is dropped; one already set
  // elsewhere stays. The new window is not given the focus here.
  if (InTree(old, state.focus) || (state.focus && !Find(state.focus))) SetFocus(nullptr);
  if (hWnd && Find(hWnd)) {
    SendMessageA(hWnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hWnd)), reinterpret_cast<LPARAM>(old));
  }
  return old;
}

HWND GetForegroundWindow() { return State().active; }

BOOL SetForegroundWindow(HWND hWnd) {
  if (IsForeignHandle(hWnd)) return ForeignActivate(hWnd, true);
  if (!FindOrFail(hWnd)) return FALSE;
  HWND root = GetAncestor(hWnd, GA_ROOT);
  // SWP_NOACTIVATE keeps this call to the z-order; the next line does the activation.
  SetWindowPos(root, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetActiveWindow(root);
  return TRUE;
}

BOOL BringWindowToTop(HWND hWnd) {
  if (IsForeignHandle(hWnd)) return ForeignActivate(hWnd, false);
  if (!FindOrFail(hWnd)) return FALSE;
  // Raises the window itself among its siblings, not its root as SetForegroundWindow does.
  return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND GetCapture() { return State().capture; }

HWND SetCapture(HWND hWnd) {
  if (!FindOrFail(hWnd)) return nullptr;
  InputState& state = State();
  HWND old = state.capture;
  state.capture = hWnd;
  // Setting the capture again on the same window sends nothing.
  if (old && old != hWnd && Find(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL ReleaseCapture() {
  InputState& state = State();
  HWND old = state.capture;
  // Cleared first, so GetCapture inside WM_CAPTURECHANGED gives null.
  state.capture = nullptr;
  if (old && Find(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

// Returns whether the window was disabled before, not success; an unknown handle gives FALSE too.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  bool wasDisabled = window->style & WS_DISABLED;
  if (bEnable && wasDisabled) {
    window->style &= ~WS_DISABLED;
    SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
  } else if (!bEnable && !wasDisabled) {
    // Sent while the window still counts as enabled; the style bit changes only afterwards.
    SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
    window->style |= WS_DISABLED;
    // The focus is taken from descendants too, but the capture only from the window itself.
    if (InTree(hWnd, State().focus)) SetFocus(nullptr);
    if (State().capture == hWnd) ReleaseCapture();
    SendMessageA(hWnd, WM_ENABLE, FALSE, 0);
  }
  if (!window->parent) PublishWindow(hWnd);
  return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own bit only: a child of a disabled parent still answers TRUE, though
// CanTakeFocus refuses it.
BOOL IsWindowEnabled(HWND hWnd) {
  WindowPtr window = Find(hWnd);
  if (!window) {
    // A clear flag alone does not show that the window exists, so IsWindow must agree.
    if (IsForeignHandle(hWnd)) return !ForeignWindowFlag(hWnd, WS_DISABLED) && IsWindow(hWnd);
    return FALSE;
  }
  return (window->style & WS_DISABLED) ? FALSE : TRUE;
}
