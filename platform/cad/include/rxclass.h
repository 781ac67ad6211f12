// AcRxClass, the run-time class descriptor, and the macros with which classes declare and define their members.
#pragma once

#include "rxobject.h"

typedef AcRxObject* (*AcRxPseudoConstructor)();
typedef void (*AppNameChangeFuncPtr)(const AcRxClass* classObj, char*& newAppName, int saveVer);

class PF_API AcRxClass : public AcRxObject {
 public:
  AcRxClass(const char* name, AcRxClass* parent, int dwgVersion, int maintenanceVersion, int proxyFlags,
            AcRxPseudoConstructor constructor, const char* dxfName, const char* appName);
  ~AcRxClass() override;

  static AcRxClass* desc();
  AcRxClass* isA() const override;

  const char* name() const { return mName; }
  const char* dxfName() const { return mDxfName; }
  const char* appName() const { return mAppName; }
  AcRxClass* myParent() const { return mParent; }
  int proxyFlags() const { return mProxyFlags; }
  Acad::ErrorStatus getClassVersion(int& dwgVersion, int& maintenanceVersion) const;
  bool isDerivedFrom(const AcRxClass* other) const;
  // A new object of this class; null for a class without a pseudo-constructor.
  AcRxObject* create() const;

  // Protocol extensions: an object that serves a protocol class for this class and the classes derived from it.
  // addX answers the extension it replaces, delX the one it removes (the caller owns both); getX asks this class
  // only, queryX this class and then its parents. A class removed by deleteAcRxClass forgets its extensions.
  AcRxObject* addX(AcRxClass* protocolClass, AcRxObject* protocolObject);
  AcRxObject* delX(AcRxClass* protocolClass);
  AcRxObject* getX(const AcRxClass* protocolClass) const;
  AcRxObject* queryX(const AcRxClass* protocolClass) const;

 private:
  // The class registry's own bookkeeping, reached through PfRxClassAccess (pfrxclass.h).
  friend class PfRxClassAccess;
  void pfSetParent(AcRxClass* parent) { mParent = parent; }
  void pfSetDescSlot(AcRxClass** slot) { mDescSlot = slot; }
  AcRxClass** pfDescSlot() const { return mDescSlot; }

  char* mName;
  char* mDxfName;
  char* mAppName;
  AcRxClass* mParent;
  int mDwgVersion;
  int mMaintenanceVersion;
  int mProxyFlags;
  AcRxPseudoConstructor mConstructor;
  AcRxClass** mDescSlot = nullptr;
};

// Registers a class under its name in the class dictionary, with its parent looked up there by name.
PF_API AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int proxyFlags = 0,
                               AcRxPseudoConstructor pseudoConstructor = nullptr, const char* dxfName = nullptr,
                               const char* appName = nullptr);
PF_API AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int dwgVersion,
                               int maintenanceVersion, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                               const char* dxfName, const char* appName, AppNameChangeFuncPtr appNameChange = nullptr);
// The host's fatal error: logged, then the process ends.
[[noreturn]] PF_API void acrx_abort(const char* format, ...);

#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                                                                \
  friend class AcRxClass;                                                                               \
  static AcRxClass* gpDesc;                                                                             \
  static AcRxClass* desc();                                                                             \
  static CLASS_NAME* cast(const AcRxObject* inPtr) {                                                    \
    return (inPtr == nullptr || !inPtr->isKindOf(CLASS_NAME::desc())) ? nullptr : (CLASS_NAME*)(inPtr); \
  }                                                                                                     \
  AcRxClass* isA() const override;                                                                      \
  static void rxInit();                                                                                 \
  static void rxInit(AppNameChangeFuncPtr)

#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS) \
  PF_RX_DEFINE_COMMON(CLASS_NAME)                             \
  PF_RX_DEFINE_INIT(CLASS_NAME, PARENT_CLASS, 0, 0, 0, nullptr, nullptr, nullptr)

#define ACRX_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, VERNO) \
  PF_RX_DEFINE_COMMON(CLASS_NAME)                                 \
  PF_RX_DEFINE_MAKER(CLASS_NAME)                                  \
  PF_RX_DEFINE_INIT(CLASS_NAME, PARENT_CLASS, VERNO, 0, 0, PF_RX_MAKER(CLASS_NAME), nullptr, nullptr)

#define ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, DXF_NAME, APP) \
  PF_RX_DEFINE_COMMON(CLASS_NAME)                                                                                 \
  PF_RX_DEFINE_MAKER(CLASS_NAME)                                                                                  \
  PF_RX_DEFINE_INIT(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, PF_RX_MAKER(CLASS_NAME),   \
                    #DXF_NAME, #APP)

// The class descriptor of an object: ACRX_X_CALL-style helpers of the host.
#define ACRX_CMD_TRANSPARENT 0x00000001

// The *_DEFINE_MEMBERS macros above expand to the class registry's helpers (the PF_RX_ macros and the functions
// they call), which live with the registry's other stand-in-only parts; the plug-ins that expand them need them.
#include "pfrxclass.h"
