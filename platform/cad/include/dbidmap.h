// The id mapping of deep cloning and wblock cloning: each source id (key) with its clone's id (value), marked
// primary for the objects asked for and secondary for those cloned with them (owned and hard-pointed objects).
#pragma once

#include <vector>
#include "acdb.h"
#include "dbid.h"

class AcDbDatabase;

namespace AcDb {
enum DeepCloneType {
  kDcCopy = 0,
  kDcExplode = 1,
  kDcBlock = 2,
  kDcXrefBind = 3,
  kDcSymTableMerge = 4,
  kDcInsert = 6,
  kDcWblock = 7,
  kDcObjects = 8,
  kDcXrefInsert = 9,
  kDcInsertCopy = 10,
  kDcWblkObjects = 11
};
}

class PF_API AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false, bool isOwnerXlated = true)
      : mKey(key), mValue(value), mCloned(isCloned), mPrimary(isPrimary), mOwnerXlated(isOwnerXlated) {}
  AcDbObjectId key() const { return mKey; }
  AcDbObjectId value() const { return mValue; }
  bool isCloned() const { return mCloned; }
  bool isPrimary() const { return mPrimary; }
  bool isOwnerXlated() const { return mOwnerXlated; }
  void setKey(AcDbObjectId key) { mKey = key; }
  void setValue(AcDbObjectId value) { mValue = value; }
  void setIsCloned(bool isCloned) { mCloned = isCloned; }
  void setIsPrimary(bool isPrimary) { mPrimary = isPrimary; }
  void setIsOwnerXlated(bool isOwnerXlated) { mOwnerXlated = isOwnerXlated; }

 private:
  AcDbObjectId mKey, mValue;
  bool mCloned = false, mPrimary = false, mOwnerXlated = true;
};

class PF_API AcDbIdMapping {
 public:
  AcDbIdMapping() = default;
  // Adds the pair, or replaces the one of the same key.
  Acad::ErrorStatus assign(const AcDbIdPair& pair);
  // Fills pair from the pair of pair.key(); false when there is none.
  bool compute(AcDbIdPair& pair) const;
  bool change(const AcDbIdPair& pair);
  bool del(AcDbObjectId key);
  Acad::ErrorStatus destDb(AcDbDatabase*& db) const;
  Acad::ErrorStatus setDestDb(AcDbDatabase* db);
  Acad::ErrorStatus origDb(AcDbDatabase*& db) const;
  AcDb::DeepCloneType deepCloneContext() const { return mContext; }
  AcDb::DuplicateRecordCloning duplicateRecordCloning() const { return mDrc; }

 private:
  // For the cloning functions, through PfDbAccess (pfdbaccess.h), and the iterator.
  friend class PfDbAccess;
  friend class AcDbIdMappingIter;
  void pfSetContext(AcDbDatabase* orig, AcDb::DeepCloneType context, AcDb::DuplicateRecordCloning drc);
  const std::vector<AcDbIdPair>& pfPairs() const { return mPairs; }

  std::vector<AcDbIdPair> mPairs;
  AcDbDatabase* mDestDb = nullptr;
  AcDbDatabase* mOrigDb = nullptr;
  AcDb::DeepCloneType mContext = AcDb::kDcCopy;
  AcDb::DuplicateRecordCloning mDrc = AcDb::kDrcIgnore;
};

class PF_API AcDbIdMappingIter {
 public:
  explicit AcDbIdMappingIter(const AcDbIdMapping& mapping) : mPairs(mapping.pfPairs()) {}
  Acad::ErrorStatus iterateOn(const AcDbIdMapping& mapping);
  void start() { mIndex = 0; }
  bool getMap(AcDbIdPair& pair) const;
  bool next();
  bool done() const { return mIndex >= mPairs.size(); }

 private:
  std::vector<AcDbIdPair> mPairs;
  size_t mIndex = 0;
};
