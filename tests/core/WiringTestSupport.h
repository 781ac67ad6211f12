// Wires and devices on real drawings as the placing commands leave them: devices placed from the shipped templates
// through the block publisher, the drawing's wires, and the links that each entity records.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <dbid.h>
#include <gepnt3d.h>

#include "DevXDataTestSupport.h"

class WiringTest : public DevXDataTest {
 protected:
  void SetUp() override;

  // A device of that kind placed at the point as a layout places it (insertDevBlkByHand, linked when bLink).
  static AcDbObjectId Place(const char* name, const AcGePoint3d& pt, int bLink = 1);
  // The live wires of model space (lightweight polylines carrying "Valmo"), in drawing order.
  static std::vector<AcDbObjectId> Wires();
  // The handles that the entity's link records name, each once.
  static std::set<std::string> Linked(const AcDbObjectId& id);
  // The handles listed at one port of the entity.
  static std::set<std::string> PortLinks(const AcDbObjectId& id, const char* port);
  // The vertices of a polyline, "(x,y)" each, rounded to whole units.
  static std::string Vertices(const AcDbObjectId& id);
  // The wire's type name, "" for none.
  static std::string WireType(const AcDbObjectId& id);
  static bool IsErased(const AcDbObjectId& id);
  // The insertion point of a block reference.
  static AcGePoint3d Position(const AcDbObjectId& id);
};
