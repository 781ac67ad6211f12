// CValmoGrp: groups of entities in the group dictionary: created, found from a member, edited and erased.
#include "ValmoGrp.h"

#include <dbdict.h>
#include <dbgroup.h>
#include <dbmain.h>
#include "ValmoEnt.h"

namespace {

// An id that names a live object: not null, valid and not erased.
bool IsLive(const AcDbObjectId& id) { return !id.isNull() && id.isValid() && !id.isErased(); }

}  // namespace

// Null ids are removed from the caller's own array. The result is a null id when no ids remain,
// the name is taken or the dictionary cannot be opened or refuses the group.
AcDbObjectId CValmoGrp::CreateGroup(AcDbObjectIdArray& ids, CString name) {
  // Every null id goes: a group cannot hold one.
  for (int i = ids.length() - 1; i >= 0; --i)
    if (ids[i].isNull()) ids.removeAt(i);
  AcDbObjectId idGroup;
  if (ids.isEmpty()) return idGroup;
  // The group goes into the database of the first entity, so the ids should all come from one
  // drawing.
  AcDbDatabase* pDb = ids[0].database();
  AcDbDictionary* pDict = nullptr;
  if (pDb == nullptr || pDb->getGroupDictionary(pDict, AcDb::kForWrite) != Acad::eOk) return idGroup;
  // Checked first because setAt would replace an existing entry of that name.
  if (!name.IsEmpty() && pDict->has(name)) {
    pDict->close();
    return idGroup;
  }
  auto* pGroup = new AcDbGroup;
  // The key "*A" asks the host for a unique anonymous name, so unnamed groups do not collide.
  if (pDict->setAt(name.IsEmpty() ? "*A" : (LPCSTR)name, pGroup, idGroup) != Acad::eOk) {
    // The dictionary did not take the group, so it still belongs to this method.
    delete pGroup;
    pDict->close();
    return AcDbObjectId();
  }
  pDict->close();
  pGroup->append(ids);
  // The database owns the group by now, so it is closed and not deleted.
  pGroup->close();
  return idGroup;
}

// A group is a persistent reactor of its members, so it is found through the entity's reactor
// list. If the entity is in several groups, the first one found is returned.
AcDbObjectId CValmoGrp::GetGroupId(AcDbObjectId ent) {
  AcDbObjectId idGroup;
  if (!IsLive(ent)) return idGroup;
  AcDbObject* pObj = nullptr;
  if (acdbOpenObject(pObj, ent, AcDb::kForRead) != Acad::eOk) return idGroup;
  AcDbVoidPtrArray* pReactors = pObj->reactors();
  for (int i = 0; pReactors != nullptr && i < pReactors->length() && idGroup.isNull(); ++i) {
    AcDbObjectId idReactor(static_cast<AcDbStub*>((*pReactors)[i]));
    AcDbObject* pReactor = nullptr;
    if (!IsLive(idReactor) || acdbOpenObject(pReactor, idReactor, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbGroup::cast(pReactor) != nullptr) idGroup = idReactor;
    pReactor->close();
  }
  pObj->close();
  return idGroup;
}

// Gives an empty array when the id is null or does not open as a group, which DelGroup relies on.
AcDbObjectIdArray CValmoGrp::GetGroupAllEnt(AcDbObjectId group) {
  AcDbObjectIdArray ids;
  AcDbGroup* pGroup = nullptr;
  if (acdbOpenObject(pGroup, group, AcDb::kForRead) != Acad::eOk) return ids;
  pGroup->allEntityIds(ids);
  pGroup->close();
  return ids;
}

int CValmoGrp::AddEntToGroup(AcDbObjectId group, AcDbObjectId ent) {
  if (!IsLive(ent)) return 0;
  AcDbGroup* pGroup = nullptr;
  if (acdbOpenObject(pGroup, group, AcDb::kForWrite) != Acad::eOk) return 0;
  const Acad::ErrorStatus es = pGroup->append(ent);
  pGroup->close();
  return es == Acad::eOk ? 1 : 0;
}

// A result of 1 says that the group could be opened, not that ent was a member.
int CValmoGrp::RemoveEntFromGroup(AcDbObjectId group, AcDbObjectId ent) {
  AcDbGroup* pGroup = nullptr;
  if (acdbOpenObject(pGroup, group, AcDb::kForWrite) != Acad::eOk) return 0;
  pGroup->remove(ent);
  pGroup->close();
  return 1;
}

// Deletes the members as well as the group. Their ids have to be read first, while the group can
// still be opened.
void CValmoGrp::DelGroup(AcDbObjectId group) {
  CValmoEnt::DelObj(GetGroupAllEnt(group));
  CValmoEnt::DelObj(group);
}

void CValmoGrp::DelGroupEx(AcDbObjectId ent) {
  DelGroup(GetGroupId(ent));
  // Covers an entity that belongs to no group; one already erased along with its group is skipped.
  if (IsLive(ent)) CValmoEnt::DelObj(ent);
}

CString CValmoGrp::GetGroupName(AcDbObjectId group) {
  AcDbGroup* pGroup = nullptr;
  if (acdbOpenObject(pGroup, group, AcDb::kForRead) != Acad::eOk) return "";
  // The text is copied into strName before the group is closed, so the result does not depend on
  // the open object.
  const char* pszName = pGroup->name();
  const CString strName = pszName ? pszName : "";
  pGroup->close();
  return strName;
}
