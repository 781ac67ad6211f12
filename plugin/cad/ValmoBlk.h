// CValmoBlk: the plug-in's exported static helpers for block table records: appending entities to them.
#pragma once

#include <dbid.h>
#include "KorvelExport.h"

class AcDbEntity;

class KORVEL_API CValmoBlk {
 public:
  // Appends the entity to the record and answers its new id (null on failure). With iClose 1 the entity is
  // closed after appending, or deleted when it could not be appended.
  static AcDbObjectId AddToBlok(AcDbEntity* pEnt, AcDbObjectId idRecord, int iClose);
};
