// CValmoGrp: groups of entities: created, found from a member, edited and erased.
#pragma once

#include <afx.h>
#include <dbidar.h>
#include "KorvelExport.h"

class KORVEL_API CValmoGrp {
 public:
  CValmoGrp() {}
  ~CValmoGrp() {}

  // A group of the ids (null ids dropped from the caller's array) under the name, anonymous for an empty name;
  // null when the name is taken or nothing is left to group.
  static AcDbObjectId CreateGroup(AcDbObjectIdArray& ids, CString name);
  static AcDbObjectId GetGroupId(AcDbObjectId ent);
  static AcDbObjectIdArray GetGroupAllEnt(AcDbObjectId group);
  static int AddEntToGroup(AcDbObjectId group, AcDbObjectId ent);
  static int RemoveEntFromGroup(AcDbObjectId group, AcDbObjectId ent);
  static void DelGroup(AcDbObjectId group);
  static void DelGroupEx(AcDbObjectId ent);
  static CString GetGroupName(AcDbObjectId group);
};
