// Definition of the members of the host's own run-time classes: each registers itself when its descriptor is
// first asked for, after its parent, so the class tree is complete whatever the order of first use.
#pragma once

#include "rxregsvc.h"

AcRxClass* pfRegisterBuiltinClass(AcRxClass** slot, const char* name, AcRxClass* parent, AcRxPseudoConstructor maker,
                                  const char* dxfName);
// Registers every class of the host, once; the class dictionary calls it before its first look-up.
void pfRegisterAllBuiltinClasses();

#define PF_BUILTIN_COMMON(CLASS_NAME, PARENT_CLASS, MAKER, DXF_NAME)                                            \
  AcRxClass* CLASS_NAME::gpDesc = nullptr;                                                                      \
  AcRxClass* CLASS_NAME::desc() {                                                                               \
    if (gpDesc == nullptr) pfRegisterBuiltinClass(&gpDesc, #CLASS_NAME, PARENT_CLASS::desc(), MAKER, DXF_NAME); \
    return gpDesc;                                                                                              \
  }                                                                                                             \
  AcRxClass* CLASS_NAME::isA() const { return desc(); }                                                         \
  void CLASS_NAME::rxInit() { desc(); }                                                                         \
  void CLASS_NAME::rxInit(AppNameChangeFuncPtr) { desc(); }

// A class the host can create by name (filing, cloning).
#define PF_DEFINE_BUILTIN(CLASS_NAME, PARENT_CLASS, DXF_NAME)          \
  static AcRxObject* pfMake##CLASS_NAME() { return new CLASS_NAME(); } \
  PF_BUILTIN_COMMON(CLASS_NAME, PARENT_CLASS, pfMake##CLASS_NAME, DXF_NAME)

// An abstract class.
#define PF_DEFINE_BUILTIN_NO_CONS(CLASS_NAME, PARENT_CLASS) \
  PF_BUILTIN_COMMON(CLASS_NAME, PARENT_CLASS, nullptr, nullptr)
