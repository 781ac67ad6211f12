// Module handles from addresses: the base address of the ELF object that holds an address.
#include <dlfcn.h>

#include "pfmodule.h"

HINSTANCE PfModuleOfAddress(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0 || !info.dli_fbase) return nullptr;
  return static_cast<HINSTANCE>(info.dli_fbase);
}
