// The object table: handles given out in order, stubs kept for the life of the process.
#include "objecttable.h"

#include <deque>

#include "pfdbaccess.h"
#include "spatialindex.h"

namespace {

// Every stub of the process, kept so that old ids stay answerable (and the memory stays reachable); a stub's
// serial number is its place in the arena, counted from 1.
std::deque<AcDbStub>& arena() {
  static auto* stubs = new std::deque<AcDbStub>;
  return *stubs;
}

AcDbStub* newStub() {
  arena().emplace_back();
  arena().back().serial = uint32_t(arena().size());
  return &arena().back();
}

}  // namespace

PfObjectTable::~PfObjectTable() { clear(); }

AcDbStub* PfObjectTable::add(AcDbObject* object) {
  AcDbStub* stub = newStub();
  stub->database = mDb;
  stub->handle = AcDbHandle(mNextHandle);
  stub->object = object;
  const uint64_t handle = mNextHandle++;
  ++mCount;
  // Past a few times the table's size a handle is too sparse to be given a place of its own.
  if (handle < mDense.size() || handle < 2 * mCount + 4096) {
    if (handle >= mDense.size()) mDense.resize(size_t(handle) + 1 + size_t(handle) / 2, nullptr);
    mDense[size_t(handle)] = stub;
  } else {
    mByHandle[handle] = stub;
  }
  PfDbAccess::attach(object, stub);
  return stub;
}

AcDbStub* PfObjectTable::find(const AcDbHandle& handle) const {
  const uint64_t value = Adesk::UInt64(handle);
  if (value < mDense.size() && mDense[size_t(value)] != nullptr) return mDense[size_t(value)];
  auto it = mByHandle.find(value);
  return it == mByHandle.end() ? nullptr : it->second;
}

void PfObjectTable::clear() {
  pfSpatialForget(mDb);
  // Objects first learn that the drawing goes, then all are deleted, so that no destructor opens a freed object.
  for (const auto& [handle, stub] : stubs())
    if (stub->object != nullptr) PfDbAccess::databaseClosing(stub->object);
  for (const auto& [handle, stub] : stubs()) {
    AcDbObject* object = stub->object;
    stub->object = nullptr;
    stub->database = nullptr;
    if (object != nullptr) {
      PfDbAccess::attach(object, nullptr);
      delete object;
    }
  }
  mByHandle.clear();
  mDense.clear();
  mCount = 0;
}

AcDbStub* pfStubOfSerial(Adesk::IntDbId serial) {
  if (serial <= 0 || uint64_t(serial) > arena().size()) return nullptr;
  return &arena()[size_t(serial - 1)];
}

AcDbStub* pfLiveStub(const AcDbObjectId& id) {
  AcDbStub* stub = id;
  if (stub == nullptr || stub->database == nullptr || stub->object == nullptr) return nullptr;
  return stub;
}
