// The per-device property tables' reading within one placement: a placement of many devices of one kind (or wires
// of one type) reads each property table once, not once per device.
#pragma once

#include "KorvelExport.h"

// While a scope lives, loadDevPropTbl keeps what it read of each table (rows, or that the table is missing) and
// serves it again from memory; the last scope to end drops all of it, so the next placement reads the database
// anew. Scopes nest. A table that writeDevPropTblRow or deleteDevPropTblRow changes is read again at its next load.
class KORVEL_API CValmoDevPropTblScope {
 public:
  CValmoDevPropTblScope();
  ~CValmoDevPropTblScope();
  // One scope ends once.
  CValmoDevPropTblScope(const CValmoDevPropTblScope&) = delete;
  CValmoDevPropTblScope& operator=(const CValmoDevPropTblScope&) = delete;
};
