// AcDbGroup: a named, ordered set of entities of one drawing, kept in the group dictionary.
#pragma once

#include <string>
#include "dbmain.h"

class AcDbGroupIterator;

class PF_API AcDbGroup : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbGroup);
  AcDbGroup();
  explicit AcDbGroup(const char* grpDesc, bool selectable = true);
  ~AcDbGroup() override;

  AcDbGroupIterator* newIterator();

  char* description() const;
  Acad::ErrorStatus setDescription(const char* grpDesc);
  bool isSelectable() const { return mSelectable; }
  Acad::ErrorStatus setSelectable(bool selectable);
  // The group's key in the group dictionary (allocated with the host's allocator); null outside it.
  Acad::ErrorStatus getName(char*& name) const;
  const char* name() const;
  Acad::ErrorStatus setName(const char* newName);
  bool isNotAccessible() const { return false; }
  bool isAnonymous() const;
  // Renames the group in the group dictionary to the next "*A<n>".
  Acad::ErrorStatus setAnonymous();

  // Members are entities of the group's database; eAlreadyInGroup, eNotInGroup, eInvalidIndex, eWrongDatabase.
  Acad::ErrorStatus append(AcDbObjectId id);
  Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus prepend(AcDbObjectId id);
  Acad::ErrorStatus prepend(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus insertAt(Adesk::UInt32 idx, AcDbObjectId id);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus remove(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus removeAt(Adesk::UInt32 idx);
  Acad::ErrorStatus replace(AcDbObjectId oldId, AcDbObjectId newId);
  Acad::ErrorStatus transfer(Adesk::UInt32 fromIndex, Adesk::UInt32 toIndex, Adesk::UInt32 numItems);
  Acad::ErrorStatus clear();
  Acad::ErrorStatus reverse();
  Adesk::UInt32 numEntities() const;
  bool has(const AcDbEntity* pEntity) const;
  // The members that are not erased, in order.
  Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;
  Acad::ErrorStatus getIndex(AcDbObjectId id, Adesk::UInt32& idx) const;

  Acad::ErrorStatus setColorIndex(Adesk::UInt16 color);
  Acad::ErrorStatus setLayer(const char* newVal);
  Acad::ErrorStatus setLinetype(const char* newVal);
  Acad::ErrorStatus setVisibility(AcDb::Visibility newVal);
  Acad::ErrorStatus setHighlight(bool newVal);

  // An erased member stays listed (un-erasing brings it back), as the host keeps it.
  void erased(const AcDbObject* dbObj, bool erasing = true) override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  bool pfHas(const AcDbObjectId& id) const;

  Acad::ErrorStatus checkMember(const AcDbObjectId& id) const;
  void watch(const AcDbObjectId& id, bool on);

  std::string mDescription;
  bool mSelectable = true;
  std::vector<AcDbObjectId> mMembers;
};

class PF_API AcDbGroupIterator {
 public:
  virtual ~AcDbGroupIterator();
  Acad::ErrorStatus getObject(AcDbObject*& pObject, AcDb::OpenMode openMode);
  AcDbObjectId objectId() const;
  bool done() const;
  bool next();

 private:
  friend class AcDbGroup;
  explicit AcDbGroupIterator(const AcDbObjectIdArray& ids) : mIds(ids) {}
  AcDbObjectIdArray mIds;
  int mIndex = 0;
};
