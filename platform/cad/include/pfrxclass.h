// The host's class registry as only the stand-ins see it: looking a class up by name, the registration that
// ACRX_*_DEFINE_MEMBERS expands to, the class dictionary, and the descriptor fields that only the registry sets.
#pragma once

#include "rxclass.h"

class AcRxDictionary;

// The registered class of that name, or null.
PF_API AcRxClass* pfLookupRxClass(const char* className);
// Registration done by ACRX_*_DEFINE_MEMBERS: a class already registered under the name must be this one, else the
// host aborts with "Class mismatch".
PF_API AcRxClass* pfRegisterRxClass(AcRxClass** descSlot, const char* className, const char* parentClassName,
                                    int dwgVersion, int maintenanceVersion, int proxyFlags,
                                    AcRxPseudoConstructor pseudoConstructor, const char* dxfName, const char* appName);
// The dictionary of registered classes, "ClassDictionary" of the system registry (acrxClassDictionary).
PF_API AcRxDictionary* pfClassDictionary();

// What the registry alone sets on a descriptor: the parent found once it is registered, and the class's own
// descriptor pointer, cleared when the class is deleted.
class PfRxClassAccess {
 public:
  static void setParent(AcRxClass* cls, AcRxClass* parent) { cls->pfSetParent(parent); }
  static void setDescSlot(AcRxClass* cls, AcRxClass** slot) { cls->pfSetDescSlot(slot); }
  static AcRxClass** descSlot(const AcRxClass* cls) { return cls->pfDescSlot(); }
};

// The pieces of ACRX_*_DEFINE_MEMBERS: the descriptor pointer and its lookup, the pseudo-constructor, and rxInit.
#define PF_RX_DEFINE_COMMON(CLASS_NAME)                           \
  AcRxClass* CLASS_NAME::gpDesc = nullptr;                        \
  AcRxClass* CLASS_NAME::desc() {                                 \
    if (gpDesc == nullptr) gpDesc = pfLookupRxClass(#CLASS_NAME); \
    return gpDesc;                                                \
  }                                                               \
  AcRxClass* CLASS_NAME::isA() const { return desc(); }

#define PF_RX_MAKER(CLASS_NAME) pf_rx_make_##CLASS_NAME
#define PF_RX_DEFINE_MAKER(CLASS_NAME) \
  static AcRxObject* PF_RX_MAKER(CLASS_NAME)() { return new CLASS_NAME(); }

#define PF_RX_DEFINE_INIT(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, MAKER, DXF_NAME, APP)   \
  void CLASS_NAME::rxInit() {                                                                                        \
    pfRegisterRxClass(&gpDesc, #CLASS_NAME, #PARENT_CLASS, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, MAKER, DXF_NAME, \
                      APP);                                                                                          \
  }                                                                                                                  \
  void CLASS_NAME::rxInit(AppNameChangeFuncPtr) { rxInit(); }
