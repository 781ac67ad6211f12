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

  // For the host's class registry only.
  void pfSetParent(AcRxClass* parent) { mParent = parent; }
  void pfSetDescSlot(AcRxClass** slot) { mDescSlot = slot; }
  AcRxClass** pfDescSlot() const { return mDescSlot; }

 private:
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
// The registered class of that name, or null.
PF_API AcRxClass* pfLookupRxClass(const char* className);
// Registration done by ACRX_*_DEFINE_MEMBERS: a class already registered under the name must be this one, else the
// host aborts with "Class mismatch".
PF_API AcRxClass* pfRegisterRxClass(AcRxClass** descSlot, const char* className, const char* parentClassName,
                                    int dwgVersion, int maintenanceVersion, int proxyFlags,
                                    AcRxPseudoConstructor pseudoConstructor, const char* dxfName, const char* appName);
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

#define PF_RX_DEFINE_COMMON(CLASS_NAME)                           \
  AcRxClass* CLASS_NAME::gpDesc = nullptr;                        \
  AcRxClass* CLASS_NAME::desc() {                                 \
    if (gpDesc == nullptr) gpDesc = pfLookupRxClass(#CLASS_NAME); \
    return gpDesc;                                                \
  }                                                               \
  AcRxClass* CLASS_NAME::isA() const { return desc(); }

#define PF_RX_DEFINE_INIT(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, MAKER, DXF_NAME, APP)   \
  void CLASS_NAME::rxInit() {                                                                                        \
    pfRegisterRxClass(&gpDesc, #CLASS_NAME, #PARENT_CLASS, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, MAKER, DXF_NAME, \
                      APP);                                                                                          \
  }                                                                                                                  \
  void CLASS_NAME::rxInit(AppNameChangeFuncPtr) { rxInit(); }

#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS) \
  PF_RX_DEFINE_COMMON(CLASS_NAME)                             \
  PF_RX_DEFINE_INIT(CLASS_NAME, PARENT_CLASS, 0, 0, 0, nullptr, nullptr, nullptr)

#define ACRX_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, VERNO)      \
  PF_RX_DEFINE_COMMON(CLASS_NAME)                                      \
  static AcRxObject* pfMake##CLASS_NAME() { return new CLASS_NAME(); } \
  PF_RX_DEFINE_INIT(CLASS_NAME, PARENT_CLASS, VERNO, 0, 0, pfMake##CLASS_NAME, nullptr, nullptr)

#define ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, DXF_NAME, APP)     \
  PF_RX_DEFINE_COMMON(CLASS_NAME)                                                                                     \
  static AcRxObject* pfMake##CLASS_NAME() { return new CLASS_NAME(); }                                                \
  PF_RX_DEFINE_INIT(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, pfMake##CLASS_NAME, #DXF_NAME, \
                    #APP)

// The class descriptor of an object: ACRX_X_CALL-style helpers of the host.
#define ACRX_CMD_TRANSPARENT 0x00000001
