// The run-time class registry: AcRxObject, AcRxClass, the class dictionary and class registration by plug-ins.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "accmd.h"
#include "acdb.h"
#include "aced.h"
#include "pfeditoraccess.h"
#include "pfhostobjects.h"
#include "pflog.h"
#include "pfrxclass.h"
#include "rxbuiltin.h"
#include "rxregsvc.h"

namespace {

// A descriptor keeps its own copies, so the caller's text need not outlive the call. Null, as for
// a missing DXF name, stays null.
char* duplicate(const char* text) {
  if (text == nullptr) return nullptr;
  char* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  return copy;
}

// Classes whose parent was not registered yet, by parent name; acrxBuildClassHierarchy links them.
std::multimap<std::string, AcRxClass*>& pendingParents() {
  // Created on first use, so it is ready even for classes registered during static initialisation.
  // A multimap, because several classes may wait for one parent.
  static std::multimap<std::string, AcRxClass*> pending;
  return pending;
}

AcRxClass* registerClass(AcRxClass* cls) {
  acrxClassDictionary->atPut(cls->name(), cls);
  return cls;
}

// Each class's protocol extensions by protocol class; kept beside the classes so that a descriptor stays as small
// as the classes plug-ins declare.
std::map<const AcRxClass*, std::map<const AcRxClass*, AcRxObject*>>& protocolExtensions() {
  // Allocated once and not destroyed at exit, so descriptors can still be looked up in it while
  // other static objects are being torn down.
  static auto* table = new std::map<const AcRxClass*, std::map<const AcRxClass*, AcRxObject*>>;
  return *table;
}

}  // namespace

struct AcRxDictionary::Entries {
  std::map<std::string, AcRxObject*> byName;
};

AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
  static AcRxClass* root = nullptr;
  if (root == nullptr) {
    // root is set before registering, so a desc call made in the course of registration returns
    // this object instead of creating a second. AcRxClass::desc keeps the same order.
    root = new AcRxClass("AcRxObject", nullptr, 0, 0, 0, nullptr, nullptr, nullptr);
    registerClass(root);
  }
  return root;
}

AcRxClass* AcRxObject::isA() const { return desc(); }

// isA is virtual, so the search starts at the object's actual class, not at the static type.
bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
  const AcRxClass* own = isA();
  return own != nullptr && own->isDerivedFrom(aClass);
}

// Finds the protocol object attached to this object's class or, failing that, to the nearest
// ancestor that has one.
AcRxObject* AcRxObject::x(const AcRxClass* protocolClass) const {
  const AcRxClass* own = isA();
  return own != nullptr ? own->queryX(protocolClass) : nullptr;
}

// The base has no way to copy itself; classes that can be cloned override this, as AcDbRegion
// does.
AcRxObject* AcRxObject::clone() const { return nullptr; }

Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }

// Identity is the default; values are not compared.
bool AcRxObject::isEqualTo(const AcRxObject* other) const { return other == this; }

// parent is null for the root and for a class whose parent is not registered yet;
// acrxBuildClassHierarchy fills in the latter.
AcRxClass::AcRxClass(const char* name, AcRxClass* parent, int dwgVersion, int maintenanceVersion, int proxyFlags,
                     AcRxPseudoConstructor constructor, const char* dxfName, const char* appName)
    : mName(duplicate(name)),
      mDxfName(duplicate(dxfName)),
      mAppName(duplicate(appName)),
      mParent(parent),
      mDwgVersion(dwgVersion),
      mMaintenanceVersion(maintenanceVersion),
      mProxyFlags(proxyFlags),
      mConstructor(constructor) {}

// Frees the strings alone. Removal from the dictionary and the protocol table is done by
// deleteAcRxClass before it deletes the object.
AcRxClass::~AcRxClass() {
  delete[] mName;
  delete[] mDxfName;
  delete[] mAppName;
}

AcRxClass* AcRxClass::desc() {
  static AcRxClass* own = nullptr;
  if (own == nullptr) {
    own = new AcRxClass("AcRxClass", AcRxObject::desc(), 0, 0, 0, nullptr, nullptr, nullptr);
    registerClass(own);
  }
  return own;
}

AcRxClass* AcRxClass::isA() const { return desc(); }

Acad::ErrorStatus AcRxClass::getClassVersion(int& dwgVersion, int& maintenanceVersion) const {
  dwgVersion = mDwgVersion;
  maintenanceVersion = mMaintenanceVersion;
  return Acad::eOk;
}

// A class counts as derived from itself. For a region asked about AcDbEntity, the second step
// matches. A null other gives false, since the walk stops before comparing null.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* cls = this; cls != nullptr; cls = cls->mParent)
    if (cls == other) return true;
  return false;
}

// Null for a class without a maker, such as those defined with PF_DEFINE_BUILTIN_NO_CONS.
AcRxObject* AcRxClass::create() const { return mConstructor != nullptr ? mConstructor() : nullptr; }

// Passing a null object removes the extension. The one replaced is returned, not deleted, so
// disposing of it is left to the caller.
AcRxObject* AcRxClass::addX(AcRxClass* protocolClass, AcRxObject* protocolObject) {
  if (protocolClass == nullptr) return nullptr;
  if (protocolObject == nullptr) return delX(protocolClass);
  AcRxObject*& slot = protocolExtensions()[this][protocolClass];
  AcRxObject* previous = slot;
  slot = protocolObject;
  return previous;
}

AcRxObject* AcRxClass::delX(AcRxClass* protocolClass) {
  auto own = protocolExtensions().find(this);
  if (own == protocolExtensions().end()) return nullptr;
  auto it = own->second.find(protocolClass);
  if (it == own->second.end()) return nullptr;
  AcRxObject* removed = it->second;
  own->second.erase(it);
  // A class without extensions keeps no empty map in the table.
  if (own->second.empty()) protocolExtensions().erase(own);
  return removed;
}

// Looks at this class alone; queryX adds the ancestors.
AcRxObject* AcRxClass::getX(const AcRxClass* protocolClass) const {
  auto own = protocolExtensions().find(this);
  if (own == protocolExtensions().end()) return nullptr;
  auto it = own->second.find(protocolClass);
  return it == own->second.end() ? nullptr : it->second;
}

// The class itself is asked before its parents, so a derived class's extension overrides an
// inherited one.
AcRxObject* AcRxClass::queryX(const AcRxClass* protocolClass) const {
  for (const AcRxClass* cls = this; cls != nullptr; cls = cls->mParent)
    if (AcRxObject* extension = cls->getX(protocolClass)) return extension;
  return nullptr;
}

AcRxClass* AcRxDictionary::desc() {
  static AcRxClass* own = nullptr;
  if (own == nullptr)
    own = registerClass(new AcRxClass("AcRxDictionary", AcRxObject::desc(), 0, 0, 0, nullptr, nullptr, nullptr));
  return own;
}

AcRxClass* AcRxDictionary::isA() const { return desc(); }

AcRxObject* AcRxDictionary::at(const char* key) const {
  if (key == nullptr) return nullptr;
  auto it = mEntries->byName.find(key);
  return it == mEntries->byName.end() ? nullptr : it->second;
}

// Inserts or replaces, returning the former value or null if the key is new; the dictionary does
// not delete it. Unlike at and has, this takes no null key.
AcRxObject* AcRxDictionary::atPut(const char* key, AcRxObject* value) {
  AcRxObject*& slot = mEntries->byName[key];
  AcRxObject* old = slot;
  slot = value;
  return old;
}

// Drops the entry but leaves the object alive and hands it back.
AcRxObject* AcRxDictionary::remove(const char* key) {
  auto it = mEntries->byName.find(key);
  if (it == mEntries->byName.end()) return nullptr;
  AcRxObject* old = it->second;
  mEntries->byName.erase(it);
  return old;
}

// True for a key stored with a null value, which at cannot tell from a missing key.
bool AcRxDictionary::has(const char* key) const { return key != nullptr && mEntries->byName.count(key) != 0; }

Adesk::UInt32 AcRxDictionary::numEntries() const { return Adesk::UInt32(mEntries->byName.size()); }

AcRxDictionary* pfClassDictionary() {
  static AcRxDictionary* dictionary = nullptr;
  static bool builtinsDone = false;
  if (dictionary == nullptr) {
    dictionary = new AcRxDictionary;
    dictionary->mEntries = new AcRxDictionary::Entries;
  }
  if (!builtinsDone) {
    // Set before the call, because registering a class can lead back here; the nested call then
    // gets the dictionary instead of starting the registration again.
    builtinsDone = true;
    pfRegisterAllBuiltinClasses();
  }
  return dictionary;
}

AcRxDictionary* acrxSysRegistry() {
  static AcRxDictionary* registry = nullptr;
  if (registry == nullptr) {
    registry = new AcRxDictionary;
    registry->mEntries = new AcRxDictionary::Entries;
    // registry is already set at this point, so a nested call returns it instead of building a
    // second one.
    registry->atPut(ACRX_CLASS_DICTIONARY, pfClassDictionary());
    registry->atPut(ACRX_COMMAND_DOCK, PfEditorAccess::commandStack());
    registry->atPut(ACED_EDITOR_OBJ, pfEditor());
  }
  return registry;
}

AcRxClass* pfLookupRxClass(const char* className) {
  // The cast is unchecked, so the class dictionary must hold nothing but class descriptors.
  return static_cast<AcRxClass*>(acrxClassDictionary->at(className));
}

AcRxClass* pfRegisterBuiltinClass(AcRxClass** slot, const char* name, AcRxClass* parent, AcRxPseudoConstructor maker,
                                  const char* dxfName) {
  // Tested again although the macro's desc has tested it: evaluating the parent argument can run
  // the registration of the host's classes, which may already have filled this slot.
  if (*slot == nullptr) {
    *slot = new AcRxClass(name, parent, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, maker, dxfName, nullptr);
    registerClass(*slot);
  }
  return *slot;
}

AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const char* dxfName, const char* appName) {
  // Without explicit versions the class is taken to belong to the current drawing format.
  return newAcRxClass(className, parentClassName, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, proxyFlags,
                      pseudoConstructor, dxfName, appName);
}

AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int dwgVersion, int maintenanceVersion,
                        int proxyFlags, AcRxPseudoConstructor pseudoConstructor, const char* dxfName,
                        const char* appName, AppNameChangeFuncPtr) {
  AcRxClass* parent = pfLookupRxClass(parentClassName);
  auto* cls =
      new AcRxClass(className, parent, dwgVersion, maintenanceVersion, proxyFlags, pseudoConstructor, dxfName, appName);
  // A named parent that is not known yet is put off rather than refused; with a null parent name
  // there is nothing to wait for.
  if (parent == nullptr && parentClassName != nullptr) pendingParents().emplace(parentClassName, cls);
  AcRxObject* previous = acrxClassDictionary->atPut(className, cls);
  if (previous != nullptr)
    PfLog("newAcRxClass: class %s registered again; the newer descriptor replaces the older", className);
  return cls;
}

// Registers a class that keeps its descriptor in a variable of its own. Repeating the call with
// the same slot returns the existing descriptor.
AcRxClass* pfRegisterRxClass(AcRxClass** descSlot, const char* className, const char* parentClassName, int dwgVersion,
                             int maintenanceVersion, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                             const char* dxfName, const char* appName) {
  AcRxClass* existing = pfLookupRxClass(className);
  if (existing != nullptr) {
    // The name is taken by a descriptor this slot does not hold, so two definitions claim one
    // class. acrx_abort does not return.
    if (existing != *descSlot) acrx_abort("Class mismatch");
    return existing;
  }
  *descSlot = newAcRxClass(className, parentClassName, dwgVersion, maintenanceVersion, proxyFlags, pseudoConstructor,
                           dxfName, appName);
  // The class remembers where its pointer lives so that deleteAcRxClass can clear it.
  PfRxClassAccess::setDescSlot(*descSlot, descSlot);
  return *descSlot;
}

// Links classes registered ahead of their parents: B derived from A but loaded first waits under
// "A" until A exists. Until then B's parent chain ends at B, so isDerivedFrom(A) is false. Classes
// still without a parent stay for a later call.
void acrxBuildClassHierarchy() {
  auto& pending = pendingParents();
  for (auto it = pending.begin(); it != pending.end();) {
    AcRxClass* parent = pfLookupRxClass(it->first.c_str());
    if (parent != nullptr) {
      PfRxClassAccess::setParent(it->second, parent);
      // Erasing invalidates the iterator, so the loop goes on from the one returned.
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
}

bool deleteAcRxClass(AcRxClass* pClassObj) {
  // A descriptor that a newer one of the same name has replaced is not the registered one and is
  // refused, which keeps the newer entry in place.
  if (pClassObj == nullptr || pfLookupRxClass(pClassObj->name()) != pClassObj) return false;
  acrxClassDictionary->remove(pClassObj->name());
  // Entries are keyed by the parent's name, so the class has to be searched for by value. One left
  // behind would have a parent set on freed memory later.
  for (auto it = pendingParents().begin(); it != pendingParents().end();)
    it = it->second == pClassObj ? pendingParents().erase(it) : std::next(it);
  // The class's own descriptor pointer must not keep the freed object.
  if (AcRxClass** slot = PfRxClassAccess::descSlot(pClassObj)) *slot = nullptr;
  // The table is keyed by address; a later class allocated at the same place would otherwise pick
  // up these extensions.
  protocolExtensions().erase(pClassObj);
  delete pClassObj;
  return true;
}

int acrxGetApiVersion() { return 16; }

void acrx_abort(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[1024];
  // Text beyond 1023 characters is cut off, not written past the buffer.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  PfLogText(std::string("acrx_abort: ") + text);
  std::fprintf(stderr, "acrx_abort: %s\n", text);
  std::abort();
}
