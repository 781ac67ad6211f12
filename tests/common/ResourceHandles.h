// Where the resources are: the module that holds a function of a library, and the resources current on the host's
// resource-handle stack (which a plug-in pushes its own module onto while it shows its dialogs).
#pragma once

#include <afxwin.h>

#include <cstring>

template <typename Function>
HINSTANCE ModuleOfFunction(Function* function) {
  const void* address = nullptr;
  static_assert(sizeof(function) == sizeof(address), "a function pointer is an address");
  std::memcpy(&address, &function, sizeof address);
  return PfModuleOfAddress(address);
}

inline HINSTANCE HostResources() { return AfxModuleStateOf(::GetModuleHandle(NULL))->m_hCurrentResourceHandle; }
