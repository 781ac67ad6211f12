// The object table of one database: the entry (stub) behind every object id, found by id or by handle.
#pragma once

#include <map>
#include <vector>
#include "dbmain.h"
#include "spatialindex.h"

// The entry an AcDbObjectId points at. Entries outlive their database (they are never freed), so that an id
// of a closed drawing answers isValid() == false instead of pointing into freed memory.
class AcDbStub {
 public:
  AcDbDatabase* database = nullptr;
  AcDbHandle handle;
  AcDbObject* object = nullptr;
  bool erased = false;
  // The id's integer form: a number given out once per process (32 bits, as the original's ids are), so that
  // an integer that names no object is recognised instead of being taken for an address.
  uint32_t serial = 0;
  // The spatial index's entry of the object, kept here so that the index finds it without a look-up: it counts
  // only while `index` is the generation of the live index of the database (0: in no index).
  struct SpatialEntry {
    PfBox box;
    Adesk::UInt64 stamp;  // the geometry stamp when the box was measured
    uint64_t index = 0;
    uint64_t visit = 0;  // the refresh that last placed it
    uint32_t member;     // its place in the index's list of present entities
    bool moved;          // its entry in the index's main tree (if any) is out of date
  } spatial;
};

// The stub with that serial number, or null.
AcDbStub* pfStubOfSerial(Adesk::IntDbId serial);

class PfObjectTable {
 public:
  explicit PfObjectTable(AcDbDatabase* db) : mDb(db) {}
  ~PfObjectTable();

  // Enters the object under the next handle; its stub is returned.
  AcDbStub* add(AcDbObject* object);
  AcDbStub* find(const AcDbHandle& handle) const;
  AcDbHandle handseed() const { return AcDbHandle(mNextHandle); }
  // The handle the next add gives out (loading a drawing keeps the file's handles).
  void pfSetNextHandle(uint64_t handle) { mNextHandle = handle; }
  // Exchanges the objects of two tables; each stub then names the other database (a loaded drawing swapped in).
  void pfSwap(PfObjectTable& other);
  // Every stub in handle order.
  const std::map<uint64_t, AcDbStub*>& stubs() const { return mByHandle; }
  // Deletes every object and detaches the stubs from the database.
  void clear();

 private:
  AcDbDatabase* mDb;
  uint64_t mNextHandle = 1;
  std::map<uint64_t, AcDbStub*> mByHandle;
  // The same stubs by handle value, for handles given out densely (as they are from 1): a handle string is turned
  // into an id many times per linked device.
  std::vector<AcDbStub*> mDense;
};

// The stub of an id when it names an object of a live database, else null.
AcDbStub* pfLiveStub(const AcDbObjectId& id);

// The object of an id without opening it, for the database's own bookkeeping (never handed to callers).
template <class T>
T* pfPeek(const AcDbObjectId& id) {
  AcDbStub* stub = pfLiveStub(id);
  return stub != nullptr ? T::cast(stub->object) : nullptr;
}

// Byte-wise comparison ignoring the case of ASCII letters; GBK lead and trail bytes compare exactly.
bool pfSameName(const char* a, const char* b);
class AcDbSymbolTableRecord;
// A symbol table record's name changed: its table looks its names up afresh.
void pfNoteSymbolRenamed(const AcDbSymbolTableRecord* record);
