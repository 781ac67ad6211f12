// Plans for the system diagram: devices from the shipped templates written as plan devices, joined output port to
// input port by wires linked at both ends, laid out in a grid of cells far apart; and what the diagram drew.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <acarray.h>
#include <dbid.h>
#include <gepnt3d.h>

#include "DevLinkTestSupport.h"

class SysDiagramTest : public WiringTest {
 protected:
  // Plan devices by letter; a link "A3>B0" joins A's port_3 to B's port_0 (the letters name the devices).
  struct Plan {
    std::map<char, AcDbObjectId> devices;
    std::vector<AcDbObjectId> wires;
    AcDbObjectId operator[](char name) const { return devices.at(name); }
    AcArray<AcDbObjectId> all() const;
    // The letter of a plan device, '?' for none.
    char nameOf(const AcDbObjectId& id) const;
  };
  // Devices "A:接入交换机" ... placed in a row of cells from the origin (device i at (i * 4000, 0)) and the links.
  static Plan MakePlan(const std::vector<std::string>& devices, const std::vector<std::string>& links,
                       const AcGePoint3d& origin = AcGePoint3d::kOrigin);
  // A wire from port a of one device to port b of the other, linked at both ends; null when a step fails.
  static AcDbObjectId Join(const AcDbObjectId& from, int portFrom, const AcDbObjectId& to, int portTo);

  // The block references and wires carrying "Valmo" with the system-diagram marker, in drawing order.
  static std::vector<AcDbObjectId> SystemBlocks();
  static std::vector<AcDbObjectId> SystemWires();
  // The one text value of a key application, "" without one.
  static std::string KeyValue(const AcDbObjectId& id, const char* app);
  // The link records of the entity as "handle|port|kind" triples.
  static std::vector<std::string> LinkRecords(const AcDbObjectId& id);
  static AcDbObjectId FromHandle(const std::string& handle);

 private:
  static std::vector<AcDbObjectId> SystemEntities(bool wires);
};
