// Modules: the loaded ELF objects answer for DLLs. An HMODULE is an object's base address; names are the objects'
// installed file names, paths their real folders in Windows form. LoadLibrary and GetProcAddress go through dlopen;
// a module file is checked before it is mapped, as the loader faults on a damaged one.
#include <windows.h>

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "hostfile.h"
#include "moduleimage.h"
#include "pflog.h"
#include "pfmodule.h"
#include "pfpath.h"
#include "pftext.h"
#include "winpath.h"

namespace {

struct LoadedModule {
  HMODULE base = nullptr;
  std::string hostPath;  // real folder, installed file name
  std::string windowsPath;
  bool isProgram = false;
};

std::string RealFolderPath(const std::string& path) {
  char resolved[PATH_MAX];
  std::string folder = pf::FolderOf(path);
  if (!realpath(folder.c_str(), resolved)) return path;
  return pf::JoinHostPath(resolved, pf::BaseName(path));
}

std::string ProgramPath() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

// What the loader has added and removed so far: the list of loaded objects changes only when these move.
struct LoaderCounts {
  unsigned long long adds = 0;
  unsigned long long subs = 0;
  bool operator==(const LoaderCounts& other) const { return adds == other.adds && subs == other.subs; }
};

LoaderCounts CountsOf(const dl_phdr_info* info, size_t size) {
  if (size < offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs) return {};
  return {info->dlpi_adds, info->dlpi_subs};
}

struct Collected {
  std::vector<LoadedModule> modules;
  LoaderCounts counts;
};

int CollectModule(dl_phdr_info* info, size_t size, void* data) {
  auto* collected = static_cast<Collected*>(data);
  std::vector<LoadedModule>* modules = &collected->modules;
  bool isProgram = modules->empty();  // the program comes first
  if (isProgram) collected->counts = CountsOf(info, size);
  std::string name = info->dlpi_name ? info->dlpi_name : "";
  if (!isProgram && name.find('/') == std::string::npos) return 0;  // the kernel's vDSO has no file
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
    LoadedModule module;
    module.base = PfModuleOfAddress(reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
    module.hostPath = isProgram ? ProgramPath() : RealFolderPath(name);
    module.windowsPath = PfWindowsPath(module.hostPath);
    module.isProgram = isProgram;
    modules->push_back(module);
    break;
  }
  return 0;
}

int ReadCounts(dl_phdr_info* info, size_t size, void* data) {
  *static_cast<LoaderCounts*>(data) = CountsOf(info, size);
  return 1;
}

// The modules as the loader last listed them: each path is resolved once per load or unload, not once per call
// (module look-ups come many times per placed device).
struct ModuleList {
  std::mutex mutex;
  bool valid = false;
  Collected snapshot;
};

ModuleList& Modules() {
  static ModuleList* list = new ModuleList;
  return *list;
}

// The first loaded module that answers to wanted, copied into found.
template <class Wanted>
bool FindLoaded(Wanted wanted, LoadedModule& found) {
  LoaderCounts now;
  dl_iterate_phdr(ReadCounts, &now);
  ModuleList& list = Modules();
  std::unique_lock<std::mutex> guard(list.mutex);
  if (!list.valid || !(list.snapshot.counts == now) || now == LoaderCounts()) {
    // Collected without the lock held: a library's constructor may ask for a module while the loader works.
    guard.unlock();
    Collected collected;
    dl_iterate_phdr(CollectModule, &collected);
    guard.lock();
    list.snapshot = std::move(collected);
    list.valid = true;
  }
  for (const LoadedModule& module : list.snapshot.modules) {
    if (wanted(module)) {
      found = module;
      return true;
    }
  }
  return false;
}

bool FindModule(HMODULE base, LoadedModule& found) {
  return FindLoaded(
      [base](const LoadedModule& module) {
        return (base == nullptr && module.isProgram) || (base != nullptr && module.base == base);
      },
      found);
}

// Windows appends ".dll" to a module name without extension; a trailing '.' says "no extension".
std::string WithDefaultExtension(const std::string& gbkName) {
  size_t nameStart = pf::LastSeparator(gbkName);
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  if (gbkName.size() > nameStart && gbkName.back() == '.') return gbkName.substr(0, gbkName.size() - 1);
  if (gbkName.find('.', nameStart) == std::string::npos) return gbkName + ".dll";
  return gbkName;
}

bool HasFolder(const std::string& name) { return pf::LastSeparator(name) != std::string::npos; }

// A loaded module by name: its file name, or its whole path when the name has a folder, without regard to case.
bool FindModuleByName(const std::string& gbkName, LoadedModule& found) {
  std::string name = WithDefaultExtension(gbkName);
  std::string wanted;
  if (HasFolder(name)) {
    pf::WindowsPath full;
    DWORD error;
    if (!pf::MakeFullWindowsPath(name.c_str(), full, error)) return false;
    wanted = PfGbkToUtf8(full.Format());
  } else {
    wanted = PfGbkToUtf8(name);
  }
  return FindLoaded(
      [&](const LoadedModule& module) {
        std::string candidate = HasFolder(name) ? PfGbkToUtf8(module.windowsPath) : pf::BaseName(module.hostPath);
        return strcasecmp(candidate.c_str(), wanted.c_str()) == 0;
      },
      found);
}

// dlopen handles taken by LoadLibrary, per module, so that FreeLibrary gives back exactly those.
struct LibraryReferences {
  std::mutex mutex;
  std::map<HMODULE, std::vector<void*>> handles;
};

LibraryReferences& References() {
  static LibraryReferences* references = new LibraryReferences;
  return *references;
}

HMODULE BaseOfHandle(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return PfModuleOfAddress(map->l_ld);
}

// The host file of a library name, searched as Windows does for a bare name: the program's folder, then the
// current folder.
bool LocateLibrary(const std::string& gbkName, std::string& host) {
  if (HasFolder(gbkName)) return pf::HostPathOfArgument(gbkName.c_str(), host) && access(host.c_str(), F_OK) == 0;
  LoadedModule program;
  std::vector<std::string> folders;
  if (FindModule(nullptr, program)) folders.push_back(PfWindowsPath(pf::FolderOf(program.hostPath)));
  folders.push_back(PfWindowsPath(pf::HostCurrentFolder()));
  for (const std::string& folder : folders) {
    std::string candidate = folder + (folder.back() == '\\' ? "" : "\\") + gbkName;
    if (PfHostPath(candidate.c_str(), host) && access(host.c_str(), F_OK) == 0) return true;
  }
  return false;
}

FARPROC AsFarProc(void* address) {
  FARPROC procedure;
  std::memcpy(&procedure, &address, sizeof procedure);
  return procedure;
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  LoadedModule module;
  if (!FindModule(hModule, module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string& path = module.windowsPath;
  if (path.size() < nSize) {
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  // Too small: as much as fits, terminated, and the buffer's size as the result.
  if (nSize > 0) {
    std::memcpy(lpFilename, path.c_str(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return nSize;
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  LoadedModule module;
  bool found = lpModuleName ? FindModuleByName(lpModuleName, module) : FindModule(nullptr, module);
  if (!found) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return module.base;
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string name = WithDefaultExtension(lpLibFileName);
  std::string host;
  LoadedModule loaded;
  if (FindModuleByName(name, loaded)) {
    host = loaded.hostPath;
  } else if (!LocateLibrary(name, host)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string damage;
  if (!loaded.base && !pf::CheckModuleImage(host, damage)) {
    PfLog("LoadLibrary: %s cannot be loaded: %s", lpLibFileName, PfUtf8ToGbk(damage).c_str());
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    PfLog("LoadLibrary: %s cannot be loaded: %s", lpLibFileName, PfUtf8ToGbk(dlerror()).c_str());
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  HMODULE base = BaseOfHandle(handle);
  LibraryReferences& references = References();
  std::lock_guard<std::mutex> guard(references.mutex);
  references.handles[base].push_back(handle);
  return base;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (reinterpret_cast<uintptr_t>(lpProcName) < 0x10000) {
    PfLog("GetProcAddress: exports by ordinal do not exist here");
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  LoadedModule module;
  if (!FindModule(hModule, module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* handle = module.isProgram ? dlopen(nullptr, RTLD_NOW) : dlopen(module.hostPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
  void* address = handle ? dlsym(handle, lpProcName) : nullptr;
  if (handle) dlclose(handle);
  // dlsym also searches the object's dependencies; a DLL answers only for its own exports.
  if (!address || PfModuleOfAddress(address) != module.base) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return AsFarProc(address);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  void* handle = nullptr;
  {
    LibraryReferences& references = References();
    std::lock_guard<std::mutex> guard(references.mutex);
    auto it = references.handles.find(hLibModule);
    if (it != references.handles.end() && !it->second.empty()) {
      handle = it->second.back();
      it->second.pop_back();
    }
  }
  if (handle) return dlclose(handle) == 0 ? TRUE : FALSE;
  // A module that the loader mapped as a dependency stays, as Windows keeps statically imported DLLs.
  LoadedModule module;
  if (hLibModule && FindModule(hLibModule, module)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
