// The dynamic linker: plug-in modules found on the support path, mapped, initialised once through their entry
// point, locked until they unlock themselves, and unloaded with the unload message.
#include <algorithm>
#include <string>
#include <vector>

#include "acutads.h"
#include "dbapserv.h"
#include "pfhostobjects.h"
#include "pflog.h"
#include "rxdlinkr.h"
#include "windows.h"

namespace {

// One record for each mapped module. The handle doubles as the application id that the module gets
// with its messages and passes back to the lock and MDI calls. A module starts locked, so
// unloadModule refuses it until unlockApplication has been called.
struct Module {
  std::string name;  // as found (Windows path)
  HMODULE handle;
  AcRxEntryPointFn entry;
  bool locked = true;
  bool mdiAware = false;
};

// Loading or unloading can move the records, so a Module pointer must not be used after a call
// into a module's entry point.
std::vector<Module>& modules() {
  static std::vector<Module> loaded;
  return loaded;
}

// Reduces a path to its file name in lower case, so "C:\Apps\Tools.ARX" becomes "tools.arx".
// Modules are thus found by name whatever their folder; of two with the same file name, the one
// loaded first is found.
std::string baseName(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return name;
}

Module* byHandle(const void* handle) {
  for (Module& m : modules())
    if (m.handle == handle) return &m;
  return nullptr;
}

Module* byName(const char* name) {
  if (name == nullptr) return nullptr;
  for (Module& m : modules())
    if (baseName(m.name) == baseName(name)) return &m;
  return nullptr;
}

void report(bool printit, const std::string& text) {
  PfLogText(text);
  if (printit) acutPrintf("\n%s", text.c_str());
}

// Takes a copy because callers pass an element of the very list it is erased from. The record goes
// before the message is sent, so the module can no longer be found, or unloaded a second time,
// while it handles that message.
void unload(Module module) {
  modules().erase(
      std::remove_if(modules().begin(), modules().end(), [&](const Module& m) { return m.handle == module.handle; }),
      modules().end());
  // The library must still be mapped here, since the entry point is code inside it; it is freed
  // only afterwards.
  module.entry(AcRx::kUnloadAppMsg, module.handle);
  ::FreeLibrary(module.handle);
}

}  // namespace

bool AcRxDynamicLinker::loadModule(const char* fileName, bool printit, bool) {
  if (fileName == nullptr || *fileName == '\0') return false;
  char found[MAX_PATH * 4];
  if (acdbHostApplicationServices()->findFile(found, sizeof found, fileName, nullptr,
                                              AcDbHostApplicationServices::kARXApplication) != Acad::eOk) {
    report(printit, std::string("Cannot find the specified file \"") + fileName + "\".");
    return false;
  }
  HMODULE handle = ::LoadLibraryA(found);
  if (handle == nullptr) {
    report(printit, std::string("AcRxDynamicLinker failed to load '") + found + "'");
    return false;
  }
  // LoadLibrary returns the same handle for a module that is already mapped and counts one more
  // reference. The module counts as loaded, without a second init message.
  if (byHandle(handle) != nullptr) {
    ::FreeLibrary(handle);  // the reference this call took; the module stays as it was
    report(printit, std::string(found) + " is already loaded.");
    return true;
  }
  auto entry = reinterpret_cast<AcRxEntryPointFn>(::GetProcAddress(handle, "acrxEntryPoint"));
  if (entry == nullptr) {
    ::FreeLibrary(handle);
    report(printit, std::string(found) + " has no entry point acrxEntryPoint.");
    return false;
  }
  // Must be listed before the init message: during it the module may call unlockApplication or
  // registerAppMDIAware, and these find it by its handle.
  modules().push_back(Module{found, handle, entry});
  if (entry(AcRx::kInitAppMsg, handle) != AcRx::kRetOK) {
    // Erased by handle rather than from the end, because the entry point may itself have loaded
    // further modules. No unload message follows a refused start.
    modules().erase(
        std::remove_if(modules().begin(), modules().end(), [&](const Module& m) { return m.handle == handle; }),
        modules().end());
    ::FreeLibrary(handle);
    report(printit, std::string(found) + " refused to load.");
    return false;
  }
  return true;
}

bool AcRxDynamicLinker::unloadModule(const char* fileName, bool printit, bool) {
  Module* module = byName(fileName);
  if (module == nullptr) {
    report(printit, std::string(fileName != nullptr ? fileName : "") + " is not loaded.");
    return false;
  }
  if (module->locked) {
    report(printit, std::string("Unable to unload ") + baseName(module->name) + ": it is locked.");
    return false;
  }
  unload(*module);
  return true;
}

namespace {

// Sets a flag of the module with that application id; false for an unknown one.
bool setModuleFlag(const void* appId, bool Module::*flag, bool value) {
  Module* module = byHandle(appId);
  if (module == nullptr) return false;
  module->*flag = value;
  return true;
}

}  // namespace

// Returns false for an id that matches no loaded module. Locking again is harmless, as the lock is
// a flag and not a count.
bool AcRxDynamicLinker::lockApplication(void* appId) const { return setModuleFlag(appId, &Module::locked, true); }

bool AcRxDynamicLinker::unlockApplication(void* appId) const { return setModuleFlag(appId, &Module::locked, false); }

// False also covers a module that is not loaded.
bool AcRxDynamicLinker::isApplicationLocked(const char* name) const {
  const Module* module = byName(name);
  return module != nullptr && module->locked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const { return setModuleFlag(appId, &Module::mdiAware, true); }

bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
  return setModuleFlag(appId, &Module::mdiAware, false);
}

std::vector<std::string> AcRxDynamicLinker::pfLoadedModules() const {
  std::vector<std::string> names;
  for (const Module& m : modules()) names.push_back(m.name);
  return names;
}

void AcRxDynamicLinker::pfBroadcast(AcRx::AppMsgCode msg, void* pkt) {
  // Iterates over a copy, since a module may load or unload others while handling the message. The
  // handle check skips those unloaded meanwhile; those loaded meanwhile do not get this message.
  const std::vector<Module> current = modules();
  for (const Module& m : current)
    if (byHandle(m.handle) != nullptr) m.entry(msg, pkt);
}

// True means only that the message was delivered; the entry point's own result is dropped.
bool AcRxDynamicLinker::pfSendToModule(const char* fileName, AcRx::AppMsgCode msg, void* pkt) {
  const Module* module = byName(fileName);
  if (module == nullptr) return false;
  const AcRxEntryPointFn entry = module->entry;
  entry(msg, pkt);
  return true;
}

// Goes from the last loaded to the first and ignores locks. The list is tested anew each time, so
// a module loaded during an unload message is unloaded too.
void AcRxDynamicLinker::pfUnloadAll() {
  while (!modules().empty()) unload(modules().back());
}

AcRxDynamicLinker* pfDynamicLinker() {
  static AcRxDynamicLinker linker;
  return &linker;
}
