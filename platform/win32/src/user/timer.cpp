// Timers: WM_TIMER is made by the message loop when a timer is due and nothing else waits (low priority), at most
// once per period however late the loop is (coalesced), as on Windows; a TIMERPROC is called by DispatchMessage.
#include "messagequeue.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "windowtable.h"

using namespace pfwin;

namespace {

using Clock = std::chrono::steady_clock;

// One running timer, identified by thread, window and id. A null hWnd marks a thread timer.
struct Timer {
  DWORD threadId;
  HWND hWnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  // When the next WM_TIMER may be made. The clock is steady, so setting the system time does not
  // shift it.
  Clock::time_point due;
};

// One list for all threads, guarded by QueueMutex, which every user of it must hold. It is never
// destroyed, so it stays usable during exit.
std::vector<Timer>& Timers() {
  static auto* timers = new std::vector<Timer>;
  return *timers;
}

// Thread timers get ids of their own, as SetTimer(NULL, ...) gives them.
UINT_PTR NextThreadTimerId() {
  // Call with QueueMutex held; locking it in here would deadlock. The first id is 0x7FF1, and
  // after 0xFFFF the count goes on at 0x100, passing over ids that any thread timer still holds.
  static UINT_PTR next = 0x7FF0;
  for (;;) {
    next = next >= 0xFFFF ? 0x100 : next + 1;
    bool used = std::any_of(Timers().begin(), Timers().end(), [](const Timer& t) { return !t.hWnd && t.id == next; });
    if (!used) return next;
  }
}

// An elapse of 0 becomes USER_TIMER_MINIMUM, so a timer cannot be due again at once for ever.
UINT ClampElapse(UINT elapse) { return std::min<UINT>(std::max<UINT>(elapse, USER_TIMER_MINIMUM), USER_TIMER_MAXIMUM); }

}  // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  DWORD threadId = GetCurrentThreadId();
  if (hWnd) {
    WindowPtr window = FindOrFail(hWnd);
    if (!window) return 0;
    // A timer belongs to the thread whose loop delivers it, so only the window's own thread may
    // set one.
    if (window->threadId != threadId) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  UINT elapse = ClampElapse(uElapse);
  std::lock_guard<std::mutex> guard(QueueMutex());
  std::vector<Timer>& timers = Timers();
  auto same = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) {
    // Without a window, id 0 never matches and thus always starts a new timer; a window's timer 0
    // is matched and replaced like any other.
    return t.threadId == threadId && t.hWnd == hWnd && t.id == nIDEvent && (hWnd || nIDEvent);
  });
  Clock::time_point due = Clock::now() + std::chrono::milliseconds(elapse);
  if (same != timers.end()) {  // replaces the timer of that id
    same->elapse = elapse;
    same->proc = lpTimerFunc;
    same->due = due;
    // A return of 0 would mean failure, so a window's timer 0 reports 1. The stored id stays 0,
    // and that is what WM_TIMER carries and KillTimer expects.
    return hWnd ? (nIDEvent ? nIDEvent : 1) : same->id;
  }
  // Without a window, an id that matched no timer is dropped for a fresh one, so the caller has to
  // keep the returned id.
  UINT_PTR id = hWnd ? nIDEvent : NextThreadTimerId();
  timers.push_back(Timer{threadId, hWnd, id, elapse, lpTimerFunc, due});
  return hWnd ? (nIDEvent ? nIDEvent : 1) : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  std::vector<Timer>& timers = Timers();
  DWORD threadId = GetCurrentThreadId();
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) {
    // A window's timer is found from any thread, a thread timer only from the thread that set it.
    return t.hWnd == hWnd && t.id == uIDEvent && (hWnd || t.threadId == threadId);
  });
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}

namespace pfwin {

void KillWindowTimers(HWND hWnd) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  std::vector<Timer>& timers = Timers();
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hWnd == hWnd; }),
               timers.end());
}

bool TakeDueTimer(DWORD threadId, HWND filter, UINT first, UINT last, bool remove, MSG& msg) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  Clock::time_point now = Clock::now();
  // The most overdue timer first, so that a short timer cannot starve a long one.
  Timer* chosen = nullptr;
  for (Timer& timer : Timers()) {
    if (timer.threadId != threadId || timer.due > now) continue;
    // Built only so that the message filter can judge the timer as it would a queued message.
    MSG candidate{timer.hWnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), GetTickCount(), POINT{0, 0}};
    if (!PassesFilter(candidate, filter, first, last)) continue;
    if (!chosen || timer.due < chosen->due) chosen = &timer;
  }
  if (!chosen) return false;
  msg = MSG{chosen->hWnd,   WM_TIMER,          chosen->id, reinterpret_cast<LPARAM>(chosen->proc),
            GetTickCount(), CurrentCursorPos()};
  // Counted from now, not from the old due time: a 100 ms timer that is 350 ms late gives one
  // message and is next due in 100 ms. When the caller only peeks, the timer stays due and is
  // found again.
  if (remove) chosen->due = now + std::chrono::milliseconds(chosen->elapse);
  return true;
}

DWORD MillisecondsToNextTimer(DWORD threadId, DWORD cap) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  Clock::time_point now = Clock::now();
  DWORD wait = cap;
  for (const Timer& timer : Timers()) {
    if (timer.threadId != threadId) continue;
    if (timer.due <= now) return 0;
    // The cast drops fractions, so 1 is added: with 0.4 ms left the wait is 1 rather than 0, and
    // the loop does not wake before the timer is due.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timer.due - now).count() + 1;
    wait = std::min<DWORD>(wait, static_cast<DWORD>(ms));
  }
  return wait;
}

// Tells whether the thread still has a timer with this id and procedure; once it has been killed
// or given another procedure the answer is false.
bool IsTimerProc(DWORD threadId, UINT_PTR id, LPARAM proc) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  return std::any_of(Timers().begin(), Timers().end(), [&](const Timer& t) {
    return t.threadId == threadId && t.id == id && reinterpret_cast<LPARAM>(t.proc) == proc;
  });
}

}  // namespace pfwin
