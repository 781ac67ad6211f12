// The process's handle table: HANDLE values 4, 8, 12... (as Windows numbers kernel handles), the lowest free reused.
#include <windows.h>

#include <mutex>
#include <vector>

#include "pfhandle.h"

// Gives shared kernel objects numeric handles and turns the handles back into objects. One
// process-wide table holds a shared_ptr per slot under a mutex, and an empty slot marks a free
// handle. Creation fills a slot, lookup copies its pointer and closing empties it, so an object
// that a caller still holds outlives its handle.
PfKernelObject::~PfKernelObject() = default;

namespace {

constexpr uintptr_t kHandleStep = 4;
constexpr size_t kMaxHandles = 1 << 20;

struct HandleTable {
  std::mutex mutex;
  std::vector<std::shared_ptr<PfKernelObject>> slots;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // never destroyed: handles may be closed during exit
  return *table;
}

// Handle 4 is slot 0 and handle 12 is slot 2. Null is refused before the subtraction could wrap;
// the upper bound is left to the caller, which must compare the slot with the table's size under
// the lock.
bool SlotOf(HANDLE handle, size_t& slot) {
  uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  if (value == 0 || value % kHandleStep != 0) return false;
  slot = value / kHandleStep - 1;
  return true;
}

}  // namespace

HANDLE PfNewHandle(std::shared_ptr<PfKernelObject> object) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  size_t slot = 0;
  while (slot < table.slots.size() && table.slots[slot]) ++slot;
  if (slot == table.slots.size()) {
    if (slot >= kMaxHandles) {
      SetLastError(ERROR_TOO_MANY_OPEN_FILES);
      return nullptr;
    }
    table.slots.emplace_back();
  }
  table.slots[slot] = std::move(object);
  return reinterpret_cast<HANDLE>((slot + 1) * kHandleStep);
}

std::shared_ptr<PfKernelObject> PfObjectOfHandle(HANDLE handle) {
  size_t slot;
  if (!SlotOf(handle, slot)) return nullptr;
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  return slot < table.slots.size() ? table.slots[slot] : nullptr;
}

BOOL CloseHandle(HANDLE hObject) {
  std::shared_ptr<PfKernelObject> object;  // destroyed outside the lock: a file's close may take time
  size_t slot;
  if (SlotOf(hObject, slot)) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    // The slot is left null, so closing the same value again fails until the slot is reused.
    if (slot < table.slots.size()) object.swap(table.slots[slot]);
  }
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
