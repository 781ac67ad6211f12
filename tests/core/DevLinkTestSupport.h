// Linked devices and wires on real drawings: symbols from the shipped templates written as devices, polylines
// written as wires of a catalogued type, the four records of a link counted on both entities, entities moved or
// put on a locked layer. Each case of a table stands far from the others, out of reach of their windows.
#pragma once

#include <string>
#include <vector>

#include <acarray.h>
#include <dbid.h>
#include <gemat3d.h>
#include <gepnt3d.h>

#include "DevXDataTestSupport.h"

class DevLinkTest : public DevXDataTest {
 protected:
  // The wire type the wires are written as.
  static const char* const kWireType;
  // Cases of a table stand this far apart.
  static constexpr double kCaseSpacing = 200000.0;

  // The symbol inserted at the point and written as a new device; null when either fails.
  static AcDbObjectId Place(const char* name, const AcGePoint3d& pt, double rotation = 0.0);
  // A polyline through the points written as a wire; null when either fails.
  static AcDbObjectId Wire(const std::vector<AcGePoint3d>& pts);
  // Where the device's port lies now, from its extended data and geometry.
  static AcGePoint3d PortAt(const AcDbObjectId& id, int port);
  static AcGePoint3d Start(const AcDbObjectId& wire);
  static AcGePoint3d End(const AcDbObjectId& wire);
  // Reads the entity as a device and links every port: devLink's result.
  static int LinkAll(const AcDbObjectId& id);
  // How often each record of a link between port pa of a and port pb of b is held: the record of b on a, of a on b,
  // b in a's port entry, a in b's port entry. "1111" for one link written whole, "0000" for none.
  static std::string Records(const AcDbObjectId& a, const char* pa, const AcDbObjectId& b, const char* pb);
  // The linked count of the port entry (item 3), -1 without one.
  static int LinkedCount(const AcDbObjectId& id, const char* port);
  static void Transform(const AcDbObjectId& id, const AcGeMatrix3d& mat);
  // Moves the polyline's start (or end) to the point.
  static void MoveEnd(const AcDbObjectId& wire, bool start, const AcGePoint3d& pt);
  // Puts the entities on a layer of their own and locks it.
  void Lock(const std::vector<AcDbObjectId>& ids);
};
