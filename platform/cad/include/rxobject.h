// AcRxObject, the root of the host's run-time classes: class descriptor, kind tests and cloning.
#pragma once

#include "acadstrc.h"
#include "adesk.h"

class AcRxClass;

class PF_API AcRxObject {
 public:
  virtual ~AcRxObject();

  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }
  virtual AcRxClass* isA() const;

  bool isKindOf(const AcRxClass* aClass) const;
  // The protocol extension of that protocol class for this object's class (AcRxClass::queryX); null when none.
  AcRxObject* x(const AcRxClass* protocolClass) const;
  // A new object of the same class with the same contents; null when the class cannot copy itself.
  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  virtual bool isEqualTo(const AcRxObject* other) const;

 protected:
  AcRxObject() = default;
};
