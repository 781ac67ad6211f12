// Proxies for DXF records of unknown classes: their groups after the common ones are kept as read.
#include "dxfproxy.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "acutads.h"
#include "db/rbvalue.h"
#include "db/rxbuiltin.h"

PF_DEFINE_BUILTIN(PfDxfProxyObject, AcDbObject, nullptr)
PF_DEFINE_BUILTIN(PfDxfProxyEntity, AcDbEntity, nullptr)

namespace {

// The groups the base classes write themselves: the object's handle, owner, markers and reactors, and for an
// entity its layer, linetype, colour, lineweight, linetype scale, visibility and space.
bool isCommonGroup(int code, bool entity) {
  static const int kObject[] = {5, 100, 102, 330, 360};
  static const int kEntity[] = {6, 8, 48, 60, 62, 67, 370, 420};
  return std::find(std::begin(kObject), std::end(kObject), code) != std::end(kObject) ||
         (entity && std::find(std::begin(kEntity), std::end(kEntity), code) != std::end(kEntity));
}

// Every item up to the extended data, copied (texts and chunks owned by the chain). A record without subclass
// markers (older writers) is read again from its start, leaving out what the base classes write.
Acad::ErrorStatus keepGroups(AcDbDxfFiler* filer, resbuf*& groups, bool entity) {
  acutRelRb(groups);
  groups = nullptr;
  const bool markerless = filer->atSubclassData("");
  resbuf* tail = nullptr;
  resbuf item;
  while (filer->readItem(&item) == Acad::eOk) {
    if (item.restype == AcDb::kDxfXDataStart || item.restype >= AcDb::kDxfXdAsciiString) {
      filer->pushBackItem();
      break;
    }
    if (markerless && isCommonGroup(item.restype, entity)) continue;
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
  return es != Acad::eOk ? es : keepGroups(filer, mGroups, std::is_base_of<AcDbEntity, Base>::value);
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
