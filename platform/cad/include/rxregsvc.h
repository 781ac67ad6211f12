// Services of the run-time class registry: the class dictionary, building the class tree and removing a class.
#pragma once

#include "rxclass.h"

// A dictionary of run-time objects by name; the class dictionary is one.
class PF_API AcRxDictionary : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  AcRxObject* at(const char* key) const;
  // Puts value under key and returns the object that was there before, or null.
  AcRxObject* atPut(const char* key, AcRxObject* value);
  AcRxObject* remove(const char* key);
  bool has(const char* key) const;
  Adesk::UInt32 numEntries() const;

 private:
  friend PF_API AcRxDictionary* pfClassDictionary();
  friend PF_API AcRxDictionary* acrxSysRegistry();
  AcRxDictionary() = default;
  struct Entries;
  Entries* mEntries = nullptr;
};

// The dictionary of registered classes, "ClassDictionary" of the system registry (pfClassDictionary is declared in
// pfrxclass.h, which rxclass.h includes).
#define acrxClassDictionary (pfClassDictionary())
#define ACRX_CLASS_DICTIONARY "ClassDictionary"
// The system registry: the class dictionary under ACRX_CLASS_DICTIONARY and the command stack under
// "ACAD_REGISTERED_COMMANDS".
PF_API AcRxDictionary* acrxSysRegistry();

// Links every registered class to its parent (classes may be registered before their parents).
PF_API void acrxBuildClassHierarchy();
// Removes the class from the class dictionary and deletes it; false when it is not registered.
PF_API bool deleteAcRxClass(AcRxClass* pClassObj);
// The version of the host's programming interface.
PF_API int acrxGetApiVersion();
