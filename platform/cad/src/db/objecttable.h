// The object table of one database: the entry (stub) behind every object id, found by id or by handle.
#pragma once

#include <map>
#include <utility>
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
  // Every stub in handle order, as (handle, stub) pairs: the dense ones and the others merged.
  class StubRange {
   public:
    class Iterator {
     public:
      Iterator(const PfObjectTable& table, size_t dense, std::map<uint64_t, AcDbStub*>::const_iterator sparse)
          : mTable(&table), mDense(dense), mSparse(sparse) {
        skipEmpty();
      }
      std::pair<uint64_t, AcDbStub*> operator*() const {
        if (denseNext()) return {uint64_t(mDense), mTable->mDense[mDense]};
        return {mSparse->first, mSparse->second};
      }
      Iterator& operator++() {
        if (denseNext())
          ++mDense;
        else
          ++mSparse;
        skipEmpty();
        return *this;
      }
      bool operator!=(const Iterator& other) const { return mDense != other.mDense || mSparse != other.mSparse; }

     private:
      bool denseLeft() const { return mDense < mTable->mDense.size(); }
      // Whether the next stub in handle order is a dense one.
      bool denseNext() const {
        return denseLeft() && (mSparse == mTable->mByHandle.end() || uint64_t(mDense) < mSparse->first);
      }
      void skipEmpty() {
        while (denseLeft() && mTable->mDense[mDense] == nullptr) ++mDense;
      }
      const PfObjectTable* mTable;
      size_t mDense;
      std::map<uint64_t, AcDbStub*>::const_iterator mSparse;
    };
    explicit StubRange(const PfObjectTable& table) : mTable(table) {}
    Iterator begin() const { return Iterator(mTable, 0, mTable.mByHandle.begin()); }
    Iterator end() const { return Iterator(mTable, mTable.mDense.size(), mTable.mByHandle.end()); }

   private:
    const PfObjectTable& mTable;
  };
  StubRange stubs() const { return StubRange(*this); }
  // Deletes every object and detaches the stubs from the database.
  void clear();

 private:
  AcDbDatabase* mDb;
  uint64_t mNextHandle = 1;
  // The stubs by handle value, for handles given out densely (as they are from 1): a handle string is turned into
  // an id many times per linked device. The others, too sparse for a place of their own, are kept by handle.
  std::vector<AcDbStub*> mDense;
  std::map<uint64_t, AcDbStub*> mByHandle;
  size_t mCount = 0;  // of both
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
