// The application wrapper of a plug-in module: one application object per module takes the application messages
// from the module's acrxEntryPoint; its start-up unlocks the module, registers it MDI-aware and registers the
// classes of the module's class map, and its unload removes those classes again.
#pragma once

#include <vector>

#include "rxdlinkr.h"
#include "rxregsvc.h"

// One class of a module's class map: how to register it and how to find its descriptor.
struct AcRxClassMapEntry {
  void (*rxInit)();
  AcRxClass* (*desc)();
};

// The class map of the module that includes this header. Hidden, so that every module has its own list, whatever
// its build's visibility: a module's classes must never reach another module's application.
__attribute__((visibility("hidden"))) inline std::vector<AcRxClassMapEntry>& acrxClassMap() {
  static std::vector<AcRxClassMapEntry> entries;
  return entries;
}

// Adds a class to the module's class map while the module is mapped; written once in the class's own file.
struct AcRxClassMapAdder {
  explicit AcRxClassMapAdder(const AcRxClassMapEntry& entry) { acrxClassMap().push_back(entry); }
};
#define ACDB_REGISTER_OBJECT_ENTRY_AUTO(classname) \
  static AcRxClassMapAdder acrxClassMapAdder##classname(AcRxClassMapEntry{&classname::rxInit, &classname::desc});

class AcRxDbxApp {
 public:
  AcRxDbxApp() : m_hdllInstance(nullptr), m_bUnlocked(true), m_bMDIAware(true) {}
  AcRxDbxApp(const AcRxDbxApp&) = delete;
  AcRxDbxApp& operator=(const AcRxDbxApp&) = delete;

  // The handlers of the application messages, in the order of their numbers (kInitAppMsg is 0, kSuspendMsg 15).
  virtual AcRx::AppRetCode On_kInitAppMsg(void* pkt) {
    if (m_bUnlocked) acrxDynamicLinker->unlockApplication(pkt);
    if (m_bMDIAware) acrxDynamicLinker->registerAppMDIAware(pkt);
    RegisterServerComponents();
    for (const AcRxClassMapEntry& entry : acrxClassMap()) entry.rxInit();
    acrxBuildClassHierarchy();
    return AcRx::kRetOK;
  }
  virtual AcRx::AppRetCode On_kUnloadAppMsg(void*) {
    for (const AcRxClassMapEntry& entry : acrxClassMap()) deleteAcRxClass(entry.desc());
    return AcRx::kRetOK;
  }
  virtual AcRx::AppRetCode On_kLoadDwgMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kUnloadDwgMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kInvkSubrMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kCfgMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kEndMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kQuitMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kSaveMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kDependencyMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kNoDependencyMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kOleUnloadAppMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kPreQuitMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kInitDialogMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kEndDialogMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kSuspendMsg(void*) { return AcRx::kRetOK; }
  // Registers the module's servers with the system; a module that has none leaves it empty.
  virtual void RegisterServerComponents() {}

  // Hands the message to the handler of its number; other numbers are answered kRetOK. The application id that
  // kInitAppMsg brings is the module's handle, which becomes the instance handle.
  AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    typedef AcRx::AppRetCode (AcRxDbxApp::*Handler)(void*);
    static const Handler handlers[] = {
        &AcRxDbxApp::On_kInitAppMsg,    &AcRxDbxApp::On_kUnloadAppMsg,    &AcRxDbxApp::On_kLoadDwgMsg,
        &AcRxDbxApp::On_kUnloadDwgMsg,  &AcRxDbxApp::On_kInvkSubrMsg,     &AcRxDbxApp::On_kCfgMsg,
        &AcRxDbxApp::On_kEndMsg,        &AcRxDbxApp::On_kQuitMsg,         &AcRxDbxApp::On_kSaveMsg,
        &AcRxDbxApp::On_kDependencyMsg, &AcRxDbxApp::On_kNoDependencyMsg, &AcRxDbxApp::On_kOleUnloadAppMsg,
        &AcRxDbxApp::On_kPreQuitMsg,    &AcRxDbxApp::On_kInitDialogMsg,   &AcRxDbxApp::On_kEndDialogMsg,
        &AcRxDbxApp::On_kSuspendMsg,
    };
    const int number = int(msg);
    if (number < 0 || number >= int(sizeof handlers / sizeof handlers[0])) return AcRx::kRetOK;
    if (msg == AcRx::kInitAppMsg) m_hdllInstance = static_cast<HINSTANCE>(pkt);
    return (this->*handlers[number])(pkt);
  }

  HINSTANCE& GetModuleInstance() { return m_hdllInstance; }

 protected:
  HINSTANCE m_hdllInstance;
  bool m_bUnlocked;
  bool m_bMDIAware;
};

// Defines the module's one application object and its exported entry point, which hands it every message.
#define IMPLEMENT_ARX_ENTRYPOINT(classname)                                                           \
  classname theArxApp;                                                                                \
  extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) { \
    return theArxApp.acrxEntryPoint(msg, pkt);                                                        \
  }
