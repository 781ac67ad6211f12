// AcDbObjectId: the session name of a drawing object (the address of its entry in the database's object table).
#pragma once

#include "acarray.h"
#include "dbhandle.h"

class AcDbDatabase;
class AcDbStub;

class PF_API AcDbObjectId {
 public:
  AcDbObjectId() = default;
  AcDbObjectId(const AcDbStub* stub) : mStub(const_cast<AcDbStub*>(stub)) {}

  static const AcDbObjectId kNull;

  bool isNull() const { return mStub == nullptr; }
  void setNull() { mStub = nullptr; }
  // Not null, and its database still exists.
  bool isValid() const;
  bool isErased() const;
  bool isEffectivelyErased() const { return isErased(); }
  AcDbDatabase* database() const;
  AcDbDatabase* originalDatabase() const { return database(); }
  AcDbHandle handle() const;
  // The id as an integer (ads_name's first word, old-style ids) and back.
  // The integer form of the id (fits in 32 bits); setFromOldId gives the null id for an integer that names no
  // object.
  Adesk::IntDbId asOldId() const;
  AcDbObjectId& setFromOldId(Adesk::IntDbId oldId);
  bool objectLeftOnDisk() const { return false; }

  bool operator==(const AcDbObjectId& id) const { return mStub == id.mStub; }
  bool operator!=(const AcDbObjectId& id) const { return mStub != id.mStub; }
  bool operator<(const AcDbObjectId& id) const { return mStub < id.mStub; }
  bool operator>(const AcDbObjectId& id) const { return mStub > id.mStub; }
  bool operator<=(const AcDbObjectId& id) const { return mStub <= id.mStub; }
  bool operator>=(const AcDbObjectId& id) const { return mStub >= id.mStub; }
  operator AcDbStub*() const { return mStub; }

 private:
  AcDbStub* mStub = nullptr;
};

// The kinds of reference an id makes when it is filed; in memory they are plain ids.
class AcDbHardOwnershipId : public AcDbObjectId {
 public:
  AcDbHardOwnershipId() = default;
  AcDbHardOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbSoftOwnershipId : public AcDbObjectId {
 public:
  AcDbSoftOwnershipId() = default;
  AcDbSoftOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbHardPointerId : public AcDbObjectId {
 public:
  AcDbHardPointerId() = default;
  AcDbHardPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbSoftPointerId : public AcDbObjectId {
 public:
  AcDbSoftPointerId() = default;
  AcDbSoftPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};

typedef AcArray<AcDbObjectId> AcDbObjectIdArray;
typedef AcArray<void*> AcDbVoidPtrArray;
typedef AcArray<int> AcDbIntArray;
