// The per-thread message queues: posted messages, the quit flag, and the wake-up of a thread that waits for them;
// timers (timer.cpp) and the input state (input.cpp) that the loop consults. Private to the window manager.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace pfwin {

struct ThreadQueue {
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  DWORD lastTime = 0;
  POINT lastPos{0, 0};
  std::condition_variable wake;
};

// The lock of every queue; never held while a procedure runs.
std::mutex& QueueMutex();
// The thread's queue, created on first use (as Windows creates it on a thread's first user-interface call).
ThreadQueue& QueueOf(DWORD threadId);
// The queue of a thread that has one, else null.
ThreadQueue* ExistingQueue(DWORD threadId);
// Adds a message to a thread's queue and wakes the thread; at the front for the characters TranslateMessage makes.
void Enqueue(DWORD threadId, const MSG& msg, bool atFront = false);
// Wakes every waiting thread (a cross-process request arrived, say).
void WakeAllQueues();

// Whether a message passes GetMessage's filters: the window (with its children), -1 for thread messages only,
// and the message range (0, 0 for all).
bool PassesFilter(const MSG& msg, HWND hWnd, UINT first, UINT last);

// Timers: a due timer of the thread that passes the filters becomes a WM_TIMER; with `remove`, the timer's next
// period starts now (timers never pile up). The milliseconds until the thread's next timer is due (or `cap`).
bool TakeDueTimer(DWORD threadId, HWND filter, UINT first, UINT last, bool remove, MSG& msg);
DWORD MillisecondsToNextTimer(DWORD threadId, DWORD cap);
bool IsTimerProc(DWORD threadId, UINT_PTR id, LPARAM proc);

// The key and button state, updated as input messages are taken from the queue.
void NoteInputMessage(const MSG& msg);
POINT CurrentCursorPos();

}  // namespace pfwin
