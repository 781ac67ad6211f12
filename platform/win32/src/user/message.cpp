// Sending and posting: SendMessage calls the window procedure at once; PostMessage and PostThreadMessage queue for
// the window's thread; messages to another process's window go through its request channel.
#include "messagequeue.h"

#include <map>

#include "pflog.h"
#include "windowtable.h"

using namespace pfwin;

namespace pfwin {

// The mutex is allocated once and never deleted, so it outlives static destruction and a thread
// still running at process exit can lock it.
std::mutex& QueueMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

namespace {

// Touched only with QueueMutex held. A std::map never moves its nodes, so a ThreadQueue reference
// stays good while other threads' queues are added; erasing an entry would leave the references
// that QueueOf hands out dangling.
std::map<DWORD, ThreadQueue>& Queues() {
  static auto* queues = new std::map<DWORD, ThreadQueue>;
  return *queues;
}

}  // namespace

// The lock covers only the lookup and is released on return, so a caller locks again before it
// touches posted or quit, and must not already hold QueueMutex, which is not recursive.
ThreadQueue& QueueOf(DWORD threadId) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  return Queues()[threadId];
}

ThreadQueue* ExistingQueue(DWORD threadId) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  auto it = Queues().find(threadId);
  return it == Queues().end() ? nullptr : &it->second;
}

void Enqueue(DWORD threadId, const MSG& msg, bool atFront) {
  std::lock_guard<std::mutex> guard(QueueMutex());
  ThreadQueue& queue = Queues()[threadId];
  if (atFront) {
    queue.posted.push_front(msg);
  } else {
    queue.posted.push_back(msg);
  }
  // Notified under the lock that WaitForWork holds while it checks the queue, so a message cannot
  // slip in between that check and the sleep.
  queue.wake.notify_all();
}

// Changes no queue: WaitForWork waits without a condition, so the bare notify ends its sleep and
// its caller peeks again.
void WakeAllQueues() {
  std::lock_guard<std::mutex> guard(QueueMutex());
  for (auto& entry : Queues()) entry.second.wake.notify_all();
}

bool PassesFilter(const MSG& msg, HWND hWnd, UINT first, UINT last) {
  if (hWnd == reinterpret_cast<HWND>(-1)) {
    if (msg.hwnd) return false;
  } else if (hWnd && msg.hwnd != hWnd && !IsChild(hWnd, msg.hwnd)) {
    return false;
  }
  if (first == 0 && last == 0) return true;
  if (first <= last) return msg.message >= first && msg.message <= last;
  // With first 0x0200 and last 0x0100, messages 0x0201 and 0x000F pass and 0x0150 does not.
  return msg.message >= first || msg.message <= last;  // an inverted range excludes the messages between
}

}  // namespace pfwin

namespace {

// Time and cursor position are taken when the message is made, not when it is read; Peek later
// copies them for GetMessageTime and GetMessagePos.
MSG MakeMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG message{hWnd, msg, wParam, lParam, GetTickCount(), CurrentCursorPos()};
  return message;
}

// SendMessage has no time bound on Windows; here a process that does not answer in this time is logged and
// given up, so that no scripted run hangs on a dead or stopped peer.
constexpr UINT kForeignSendTimeoutMs = 10000;

}  // namespace

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == HWND_BROADCAST) {
    // Walks a copy of the order, because the procedures called here may create, destroy or reorder
    // windows. A window destroyed meanwhile fails the lookup in its own call and is passed over.
    for (HWND top : std::vector<HWND>(TopLevelOrder())) SendMessageA(top, Msg, wParam, lParam);
    return 0;
  }
  if (IsForeignHandle(hWnd)) {
    LRESULT result = 0;
    if (!ForeignSendMessage(hWnd, Msg, wParam, lParam, kForeignSendTimeoutMs, result)) {
      PfLog("SendMessage: window %p of another process did not answer message 0x%04X", static_cast<void*>(hWnd), Msg);
    }
    return result;
  }
  if (!FindOrFail(hWnd)) return 0;
  return CallProc(hWnd, Msg, wParam, lParam);
}

LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                            DWORD_PTR* lpdwResult) {
  (void)fuFlags;
  LRESULT result = 0;
  if (IsForeignHandle(hWnd)) {
    if (!ForeignSendMessage(hWnd, Msg, wParam, lParam, uTimeout, result)) {
      // A window that still exists was too slow; otherwise the handle itself is reported as bad.
      SetLastError(IsWindow(hWnd) ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  } else {
    // Checked before sending, so that a missing window returns 0 instead of success with a zero
    // result. The broadcast handle is exempt, as it names no single window.
    if (hWnd != HWND_BROADCAST && !FindOrFail(hWnd)) return 0;
    result = SendMessageA(hWnd, Msg, wParam, lParam);
  }
  if (lpdwResult) *lpdwResult = static_cast<DWORD_PTR>(result);
  return 1;
}

BOOL SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WindowPtr window = Find(hWnd);
  // A window of another thread gets the message through its queue, so the caller does not wait for
  // its procedure; the caller's own windows are called at once below.
  if (window && window->threadId != GetCurrentThreadId()) return PostMessageA(hWnd, Msg, wParam, lParam);
  if (!window && !IsForeignHandle(hWnd) && hWnd != HWND_BROADCAST) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SendMessageA(hWnd, Msg, wParam, lParam);
  return TRUE;
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd) return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
  if (hWnd == HWND_BROADCAST) {
    for (HWND top : std::vector<HWND>(TopLevelOrder())) PostMessageA(top, Msg, wParam, lParam);
    return TRUE;
  }
  if (IsForeignHandle(hWnd)) return ForeignPostMessage(hWnd, Msg, wParam, lParam);
  WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  Enqueue(window->threadId, MakeMessage(hWnd, Msg, wParam, lParam));
  return TRUE;
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // The current thread needs no queue yet, since Enqueue creates it. Another thread must already
  // have one, or the post fails.
  if (idThread != GetCurrentThreadId() && !ExistingQueue(idThread)) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  // The null window makes this a thread message: it passes the -1 filter, and DispatchMessageA
  // calls no window procedure for it.
  Enqueue(idThread, MakeMessage(nullptr, Msg, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int nExitCode) {
  // Fetched before the guard, because QueueOf locks QueueMutex itself and would deadlock under it.
  ThreadQueue& queue = QueueOf(GetCurrentThreadId());
  std::lock_guard<std::mutex> guard(QueueMutex());
  // A flag, not a queued message: TakeQuit builds WM_QUIT from it once no posted message passes
  // the filter. A second call before then only replaces the exit code.
  queue.quit = true;
  queue.quitCode = nExitCode;
  queue.wake.notify_all();
}

// Messages between threads are not marshalled here: a send runs on the sender's thread.
BOOL InSendMessage() { return FALSE; }
