// Module handles: an HINSTANCE is the load address of an ELF object, as it is the base address of a DLL on Windows.
#pragma once

#include "windef.h"

// The module that holds the given code or data address; null when no loaded module holds it.
PF_API HINSTANCE PfModuleOfAddress(const void* address);

// The module the caller is compiled into (each module has its own copy of this function).
static inline HINSTANCE PfThisModuleHandle() {
  static const char anchor = 0;
  return PfModuleOfAddress(&anchor);
}
