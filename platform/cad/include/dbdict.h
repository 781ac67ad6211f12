// AcDbDictionary: objects by name (without regard to case), owned by the dictionary, with iterators.
#pragma once

#include <string>
#include "dbmain.h"

namespace AcRx {
enum DictIterType { kDictCollated = 0, kDictSorted = 1 };
}

class AcDbDictionaryIterator;

class PF_API AcDbDictionary : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDictionary);
  AcDbDictionary();
  ~AcDbDictionary() override;

  // eKeyNotFound when there is no live entry of the key.
  Acad::ErrorStatus getAt(const char* entryName, AcDbObject*& entryObj, AcDb::OpenMode mode) const;
  Acad::ErrorStatus getAt(const char* entryName, AcDbObjectId& entryId) const;
  Acad::ErrorStatus nameAt(AcDbObjectId objId, char*& entryName) const;
  bool has(const char* entryName) const;
  bool has(AcDbObjectId objId) const;
  Adesk::UInt32 numEntries() const;

  // The dictionary (open for write) owns newValue from now on; an object not yet in the database is added
  // (and stays open for write). An object already under the key is erased. The key "*" names an anonymous
  // entry "*A<n>" with the next free number.
  Acad::ErrorStatus setAt(const char* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId);
  // The entry goes; the object stays (not erased) without an owner.
  Acad::ErrorStatus remove(const char* key);
  Acad::ErrorStatus remove(const char* key, AcDbObjectId& returnId);
  Acad::ErrorStatus remove(AcDbObjectId objId);
  // eDuplicateKey when newName is taken, eKeyNotFound when oldName is missing.
  bool setName(const char* oldName, const char* newName);

  AcDbDictionaryIterator* newIterator(AcRx::DictIterType iterType = AcRx::kDictSorted) const;

  AcDb::DuplicateRecordCloning mergeStyle() const { return mMergeStyle; }
  void setMergeStyle(AcDb::DuplicateRecordCloning style);
  bool isTreatElementsAsHard() const { return mHard; }
  void setTreatElementsAsHard(bool doIt);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  struct Entry {
    std::string key;
    AcDbObjectId id;
  };

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  // Live entries in the order they were set.
  std::vector<Entry> pfEntries() const;
  // The key of an object, or null.
  const char* pfKeyOf(const AcDbObjectId& id) const;

  std::vector<Entry>::iterator find(const char* key);
  std::vector<Entry>::const_iterator find(const char* key) const;
  std::string anonymousKey() const;

  std::vector<Entry> mEntries;
  AcDb::DuplicateRecordCloning mMergeStyle = AcDb::kDrcIgnore;
  bool mHard = false;
};

class PF_API AcDbDictionaryIterator {
 public:
  virtual ~AcDbDictionaryIterator();
  const char* name() const;
  Acad::ErrorStatus getObject(AcDbObject*& pObject, AcDb::OpenMode mode = AcDb::kForRead);
  AcDbObjectId objectId() const;
  bool done() const;
  bool next();
  bool setPosition(AcDbObjectId objId);

 private:
  friend class AcDbDictionary;
  explicit AcDbDictionaryIterator(std::vector<AcDbDictionary::Entry> entries) : mEntries(std::move(entries)) {}

  std::vector<AcDbDictionary::Entry> mEntries;
  size_t mIndex = 0;
};
