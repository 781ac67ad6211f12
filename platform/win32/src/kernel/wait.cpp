// WaitForSingleObject over every object that can be waited on (events, processes).
#include <chrono>

#include "waitable.h"

// Polls the object with TryTake and sleeps in Pause between tries, until the object is taken or
// the deadline passes. A zero timeout still tries once.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  auto object = PfObjectOfHandleAs<pf::Waitable>(hHandle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (!object->MayWait()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return WAIT_FAILED;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(dwMilliseconds);
  for (;;) {
    if (object->TryTake()) return WAIT_OBJECT_0;
    DWORD rest = INFINITE;
    if (dwMilliseconds != INFINITE) {
      // Rounds up, so 0.3 ms left pauses for 1 ms instead of counting as a timeout.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return WAIT_TIMEOUT;
      rest = static_cast<DWORD>(left);
    }
    object->Pause(rest);
  }
}
