// Kernel objects that WaitForSingleObject waits on (events, processes), and the access a handle was given to one.
// Private to the win32 library.
#pragma once

#include "pfhandle.h"
#include "windows.h"

namespace pf {

class Waitable : public PfKernelObject {
 public:
  // Whether the object is signalled now; a satisfied wait on an auto-reset event resets it.
  virtual bool TryTake() = 0;
  // Blocks for at most `milliseconds` or until the object may have changed.
  virtual void Pause(DWORD milliseconds) = 0;
  // Whether this handle may be waited on (SYNCHRONIZE).
  virtual bool MayWait() const { return true; }
};

}  // namespace pf
