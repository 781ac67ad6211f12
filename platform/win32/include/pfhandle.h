// Kernel objects behind HANDLE values: files and searches here, and what other platform areas register (events,
// processes). A HANDLE is a small number in pointer form, never null or INVALID_HANDLE_VALUE; CloseHandle ends it.
#pragma once

#include <memory>

#include "windef.h"

class PF_API PfKernelObject {
 public:
  virtual ~PfKernelObject();
};

// A new handle for the object; null (ERROR_TOO_MANY_OPEN_FILES) only when the table is full.
PF_API HANDLE PfNewHandle(std::shared_ptr<PfKernelObject> object);

// The object of a handle, or null for a handle that is not open.
PF_API std::shared_ptr<PfKernelObject> PfObjectOfHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> PfObjectOfHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(PfObjectOfHandle(handle));
}
