// Taking messages: posted messages first, then WM_QUIT, then WM_PAINT for invalid visible windows, then due timers,
// as Windows orders them; waiting for one; translating keys into characters; dispatching.
#include "messagequeue.h"

#include <chrono>

#include "pfwindow.h"
#include "windowtable.h"

using namespace pfwin;

namespace {

// How often a waiting thread looks at its process's request channel.
constexpr DWORD kRequestPollMs = 20;

// Takes the oldest message that passes the filter; those skipped keep their places for a later
// call.
bool TakePosted(ThreadQueue& queue, HWND hWnd, UINT first, UINT last, bool remove, MSG& msg) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!PassesFilter(*it, hWnd, first, last)) continue;
    msg = *it;
    // Erasing invalidates the iterator, so the message is copied first and the loop is left at
    // once.
    if (remove) queue.posted.erase(it);
    return true;
  }
  return false;
}

// Takes no filter, so WM_QUIT reaches a caller whatever window or range it asked for. Without
// removal the flag stays set and the next peek finds it again.
bool TakeQuit(ThreadQueue& queue, bool remove, MSG& msg) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  if (!queue.quit) return false;
  msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), CurrentCursorPos()};
  if (remove) queue.quit = false;
  return true;
}

// The first invalid, visible window of the thread, parents before their children, in z-order (windows painted on
// demand are left for whoever asks for their pixels).
HWND FindPaintable(const std::vector<HWND>& list, DWORD threadId) {
  for (HWND hWnd : list) {
    WindowPtr window = Find(hWnd);
    // A hidden window ends the search of its whole subtree, since its children cannot be seen
    // either.
    if (!window || !(window->style & WS_VISIBLE)) continue;
    if (window->threadId == threadId && window->hasUpdate && !window->paintOnDemand) return hWnd;
    // Children are searched even when this window belongs to another thread, because a child may
    // belong to the thread asking.
    if (HWND child = FindPaintable(window->children, threadId)) return child;
  }
  return nullptr;
}

// There is no remove flag because nothing is removed: WM_PAINT is made afresh on each call as long
// as the window's hasUpdate stays set, so a window that never clears it is offered again and
// again.
bool TakePaint(DWORD threadId, HWND hWnd, UINT first, UINT last, MSG& msg) {
  HWND target = nullptr;
  if (hWnd && hWnd != reinterpret_cast<HWND>(-1)) {
    WindowPtr window = Find(hWnd);
    // The search starts in the middle of the tree here, so the ancestors' visibility has to be
    // checked as well; FindPaintable from the top level checks it on the way down.
    if (window && window->hasUpdate && !window->paintOnDemand && IsVisibleChain(hWnd)) target = hWnd;
    if (!target && window) target = FindPaintable(window->children, threadId);
  } else if (!hWnd) {
    target = FindPaintable(std::vector<HWND>(TopLevelOrder()), threadId);
  }
  if (!target) return false;
  MSG paint{target, WM_PAINT, 0, 0, GetTickCount(), CurrentCursorPos()};
  // The message range is applied only now: a caller asking for keys alone, 0x0100 to 0x0109, gets
  // no WM_PAINT (0x000F).
  if (!PassesFilter(paint, hWnd, first, last)) return false;
  msg = paint;
  return true;
}

bool Peek(MSG& msg, HWND hWnd, UINT first, UINT last, UINT removeFlags) {
  // Each peek, and so each turn of a waiting loop, first serves the requests of other processes.
  PfDrainWindowRequests();
  DWORD threadId = GetCurrentThreadId();
  ThreadQueue& queue = QueueOf(threadId);
  bool remove = (removeFlags & PM_REMOVE) != 0;
  // The order of these calls is the message priority: evaluation stops at the first source that
  // has something, so timers are reached only when there is nothing posted, no quit and nothing to
  // paint for this filter.
  bool found = TakePosted(queue, hWnd, first, last, remove, msg) || TakeQuit(queue, remove, msg) ||
               TakePaint(threadId, hWnd, first, last, msg) || TakeDueTimer(threadId, hWnd, first, last, remove, msg);
  if (!found) return false;
  // Only a message really taken changes the last time, the last position and the key state; a
  // PM_NOREMOVE peek followed by the real one would otherwise count a key twice.
  if (remove) {
    queue.lastTime = msg.time;
    queue.lastPos = msg.pt;
    NoteInputMessage(msg);
  }
  return true;
}

// Sleeps until a message may have come: something posted, the next timer, or the request channel's next look.
void WaitForWork(DWORD threadId) {
  ThreadQueue& queue = QueueOf(threadId);
  // The cap keeps the request channel polled: a timer due in 300 ms still gives a 20 ms wait, one
  // due in 5 ms a wait of 5.
  DWORD wait = MillisecondsToNextTimer(threadId, kRequestPollMs);
  std::unique_lock<std::mutex> lock(QueueMutex());
  // Checked again under the lock, since a message may have been posted after the caller's peek;
  // its notify is already past and would not end the wait.
  if (!queue.posted.empty() || queue.quit) return;
  // A wake-up promises nothing, and may even be spurious; the callers loop on Peek to find out.
  queue.wake.wait_for(lock, std::chrono::milliseconds(wait));
}

// Null (no window filter) and -1 (thread messages only) are filter values, not handles, so they
// are not looked up.
bool IsBadFilterWindow(HWND hWnd) { return hWnd && hWnd != reinterpret_cast<HWND>(-1) && !Find(hWnd); }

}  // namespace

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) return FALSE;
  if (IsBadFilterWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return Peek(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg) ? TRUE : FALSE;
}

// Has three outcomes: -1 for an error, 0 for WM_QUIT and 1 for anything else. A loop that tests
// only for nonzero would keep running on errors.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg || IsBadFilterWindow(hWnd)) {
    SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  DWORD threadId = GetCurrentThreadId();
  while (!Peek(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) {
    // Without this check the loop could wait forever for messages to a window that no longer
    // exists.
    if (IsBadFilterWindow(hWnd)) {  // the window went away while waiting
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return -1;
    }
    WaitForWork(threadId);
  }
  // Decided by the message number alone, so a WM_QUIT sent with PostMessage also ends a message
  // loop.
  return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

// Peeks without removing, so the message that ended the wait is still there for the caller's next
// GetMessage or PeekMessage.
BOOL WaitMessage() {
  DWORD threadId = GetCurrentThreadId();
  MSG msg;
  while (!Peek(msg, nullptr, 0, 0, PM_NOREMOVE)) WaitForWork(threadId);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  // lParam is called as a function only if it is registered for this thread and timer id; any
  // other WM_TIMER goes on to the window procedure. This comes before the window test because a
  // timer with a callback may have no window.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam && IsTimerProc(GetCurrentThreadId(), lpMsg->wParam, lpMsg->lParam)) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, GetTickCount());
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  if (!Find(lpMsg->hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CallProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

DWORD GetMessagePos() {
  POINT pt = QueueOf(GetCurrentThreadId()).lastPos;
  // x goes in the low word and y in the high: (300, 40) gives 0x0028012C. Negative coordinates
  // keep their low 16 bits, so callers must read each half as signed.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(QueueOf(GetCurrentThreadId()).lastTime); }

DWORD GetQueueStatus(UINT flags) {
  DWORD threadId = GetCurrentThreadId();
  ThreadQueue& queue = QueueOf(threadId);
  DWORD status = 0;
  {
    std::lock_guard<std::mutex> guard(QueueMutex());
    for (const MSG& msg : queue.posted) {
      bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
      bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
      // The key range also holds WM_CHAR, so waiting characters count as QS_KEY; every mouse
      // message other than a move counts as QS_MOUSEBUTTON.
      status |= key ? QS_KEY : mouse ? (msg.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON) : QS_POSTMESSAGE;
    }
  }
  MSG msg;
  if (TakePaint(threadId, nullptr, 0, 0, msg)) status |= QS_PAINT;
  // Asked without removal, so the query does not restart the timer's period.
  if (TakeDueTimer(threadId, nullptr, 0, 0, false, msg)) status |= QS_TIMER;
  status &= flags;
  // Both halves carry the same flags: what is waiting now, limited to the kinds asked for.
  return MAKELONG(status, status);
}

// --- Characters from keys ---

namespace {

// The high bit of GetKeyState means held down; the low bit, used for Caps Lock below, is the
// toggle.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The character a key makes on a US keyboard (the layout the original's users' keyboards share for these keys).
int CharacterOf(WPARAM vk) {
  bool shift = Down(VK_SHIFT);
  bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  // With Ctrl held only letters make a character, 1 to 26 whatever Shift and Caps Lock say.
  if (Down(VK_CONTROL)) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);  // Ctrl+C gives 3, as Windows does
    return -1;
  }
  // Shift and Caps Lock cancel each other: either one alone gives a capital, both together a small
  // letter.
  if (vk >= 'A' && vk <= 'Z') return (shift != caps) ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
  // The string holds the shifted digits in order from 0, so Shift+2 picks index 2, '@'.
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<int>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    case VK_ESCAPE:
      return 0x1B;
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DECIMAL:
      return '.';
    case VK_DIVIDE:
      return '/';
    case VK_OEM_1:
      return shift ? ':' : ';';
    case VK_OEM_PLUS:
      return shift ? '+' : '=';
    case VK_OEM_COMMA:
      return shift ? '<' : ',';
    case VK_OEM_MINUS:
      return shift ? '_' : '-';
    case VK_OEM_PERIOD:
      return shift ? '>' : '.';
    case VK_OEM_2:
      return shift ? '?' : '/';
    case VK_OEM_3:
      return shift ? '~' : '`';
    default:
      return -1;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg) return FALSE;
  UINT msg = lpMsg->message;
  if (msg != WM_KEYDOWN && msg != WM_SYSKEYDOWN) {
    // Key-up messages report TRUE although they add nothing to the queue.
    return msg == WM_KEYUP || msg == WM_SYSKEYUP ? TRUE : FALSE;
  }
  // Shift, Ctrl and Caps Lock are read as they stand now, and taking input messages updates them,
  // so a key-down should be translated before the next message is taken.
  int ch = CharacterOf(lpMsg->wParam);
  if (ch < 0) return TRUE;
  MSG character{lpMsg->hwnd,
                msg == WM_KEYDOWN ? static_cast<UINT>(WM_CHAR) : static_cast<UINT>(WM_SYSCHAR),
                static_cast<WPARAM>(ch),
                lpMsg->lParam,
                lpMsg->time,
                lpMsg->pt};
  WindowPtr window = Find(lpMsg->hwnd);
  // Put at the front so that the character comes before input already waiting: with a key-up
  // queued, the program sees WM_KEYDOWN, WM_CHAR, WM_KEYUP. At the back it would follow the
  // key-up.
  Enqueue(window ? window->threadId : GetCurrentThreadId(), character, true);
  return TRUE;
}
