// Proxies for DXF records of unknown classes: their groups after the common ones are kept as read.
#include "dxfproxy.h"

#include "acutads.h"
#include "db/rbvalue.h"
#include "db/rxbuiltin.h"

PF_DEFINE_BUILTIN(PfDxfProxyObject, AcDbObject, nullptr)
PF_DEFINE_BUILTIN(PfDxfProxyEntity, AcDbEntity, nullptr)

namespace {

// Every item up to the extended data, copied (texts and chunks owned by the chain).
Acad::ErrorStatus keepGroups(AcDbDxfFiler* filer, resbuf*& groups) {
  acutRelRb(groups);
  groups = nullptr;
  resbuf* tail = nullptr;
  resbuf item;
  while (filer->readItem(&item) == Acad::eOk) {
    if (item.restype == AcDb::kDxfXDataStart || item.restype >= AcDb::kDxfXdAsciiString) {
      filer->pushBackItem();
      break;
    }
    resbuf* copy = pfCopyRbNode(&item);
    if (copy == nullptr) return Acad::eOutOfMemory;
    tail = pfAppendRb(groups, tail, copy);
  }
  return Acad::eOk;
}

Acad::ErrorStatus writeGroups(AcDbDxfFiler* filer, const resbuf* groups) {
  for (const resbuf* rb = groups; rb != nullptr; rb = rb->rbnext) filer->writeItem(*rb);
  return filer->filerStatus();
}

}  // namespace

template <class Base>
PfDxfProxy<Base>::~PfDxfProxy() {
  acutRelRb(mGroups);
}

template <class Base>
Acad::ErrorStatus PfDxfProxy<Base>::dxfInFields(AcDbDxfFiler* filer) {
  const Acad::ErrorStatus es = Base::dxfInFields(filer);
  return es != Acad::eOk ? es : keepGroups(filer, mGroups);
}

template <class Base>
Acad::ErrorStatus PfDxfProxy<Base>::dxfOutFields(AcDbDxfFiler* filer) const {
  Base::dxfOutFields(filer);
  return writeGroups(filer, mGroups);
}

template class PfDxfProxy<AcDbObject>;
template class PfDxfProxy<AcDbEntity>;

const char* pfDxfRecordName(const AcDbObject* obj) {
  if (auto* proxy = PfDxfProxyObject::cast(obj)) return proxy->pfDxfName().c_str();
  if (auto* proxy = PfDxfProxyEntity::cast(obj)) return proxy->pfDxfName().c_str();
  for (const AcRxClass* cls = obj->isA(); cls != nullptr; cls = cls->myParent())
    if (cls->dxfName() != nullptr) return cls->dxfName();
  return obj->isA()->name();
}
