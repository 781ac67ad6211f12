// The dynamic linker of the host: loading plug-in modules (ObjectARX applications) and sending them the
// application messages through their exported acrxEntryPoint.
#pragma once

#include <string>
#include <vector>
#include "rxobject.h"
#include "windef.h"

namespace AcRx {
enum AppMsgCode {
  kNullMsg = -1,
  kInitAppMsg = 0,
  kUnloadAppMsg = 1,
  kLoadDwgMsg = 2,
  kUnloadDwgMsg = 3,
  kInvkSubrMsg = 4,
  kCfgMsg = 5,
  kEndMsg = 6,
  kQuitMsg = 7,
  kSaveMsg = 8,
  kDependencyMsg = 9,
  kNoDependencyMsg = 10,
  kOleUnloadAppMsg = 11,
  kPreQuitMsg = 12,
  kInitDialogMsg = 13,
  kEndDialogMsg = 14,
  kSuspendMsg = 15
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

// What a plug-in exports as "acrxEntryPoint"; pkt is the application id (the module handle) for kInitAppMsg and
// kUnloadAppMsg.
typedef AcRx::AppRetCode (*AcRxEntryPointFn)(AcRx::AppMsgCode msg, void* pkt);

class PF_API AcRxDynamicLinker : public AcRxObject {
 public:
  // Finds the module (as given, then on the support path), maps it and, the first time, sends it kInitAppMsg.
  // False when it cannot be found or mapped, has no entry point, or its initialisation answers an error (it is
  // then unmapped again). A module mapped as another's dependency is initialised once when it is loaded by name.
  bool loadModule(const char* fileName, bool printit, bool asCmd = false);
  // Sends kUnloadAppMsg and unmaps the module; false when it is not loaded or still locked.
  bool unloadModule(const char* fileName, bool printit, bool asCmd = false);
  // An application is locked (cannot be unloaded) until it unlocks itself.
  bool lockApplication(void* appId) const;
  bool unlockApplication(void* appId) const;
  bool isApplicationLocked(const char* name) const;
  bool registerAppMDIAware(void* appId) const;
  bool registerAppNotMDIAware(void* appId) const;

 private:
  // The host program's side, reached through PfHostAccess (pfhostaccess.h).
  friend class PfHostAccess;
  // The initialised modules' file names, in loading order.
  std::vector<std::string> pfLoadedModules() const;
  // Sends a message to every initialised module in loading order (kLoadDwgMsg, kQuitMsg, ...).
  void pfBroadcast(AcRx::AppMsgCode msg, void* pkt = nullptr);
  // Sends a message to the initialised module of that file name (its path is not compared); false when none is.
  bool pfSendToModule(const char* fileName, AcRx::AppMsgCode msg, void* pkt);
  // Unloads every module, newest first, whether locked or not: the host ends.
  void pfUnloadAll();
};

// The host's one dynamic linker; the helper the macro expands to is the host's own (pfhostobjects.h).
#define acrxDynamicLinker (pfDynamicLinker())

#include "pfhostobjects.h"
