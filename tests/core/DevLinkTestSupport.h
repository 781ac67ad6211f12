// Linked devices and wires on real drawings: symbols from the shipped templates placed as devices, wires written or
// drawn between them, and what each entity records of its links; entities moved or put on a locked layer. Each case
// of a table stands far from the others, out of reach of their windows.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <acarray.h>
#include <dbid.h>
#include <gemat3d.h>
#include <gepnt3d.h>

#include "DevXDataTestSupport.h"

class DevLinkTest : public DevXDataTest {
 protected:
  // The wire type the written wires are of.
  static const char* const kWireType;
  // Cases of a table stand this far apart.
  static constexpr double kCaseSpacing = 200000.0;

  // --- Placing ---
  // The symbol inserted at the point and written as a new device, linked to nothing; null when either fails.
  static AcDbObjectId Place(const char* name, const AcGePoint3d& pt, double rotation = 0.0);
  // Placed as Place does, then read back and linked at every port as a placement leaves it.
  static AcDbObjectId PlaceLinked(const char* name, const AcGePoint3d& pt, double rotation = 0.0);
  // A device of that kind placed as a layout places it (insertDevBlkByHand, linked when bLink).
  static AcDbObjectId PlaceByHand(const char* name, const AcGePoint3d& pt, int bLink = 1);
  // A polyline through the points written as a wire of kWireType, linked to nothing; null when either fails.
  static AcDbObjectId Wire(const std::vector<AcGePoint3d>& pts);
  // A wire of the type drawn through the points as the wiring commands draw it, linked to the nearest ports when
  // bLink; its port search leaves out the window stage, as the placements' does.
  static AcDbObjectId DrawWire(const char* type, const std::vector<AcGePoint3d>& pts, int bLink = 1);

  // --- Reading the drawing ---
  // Every entity of model space, in drawing order.
  static std::vector<AcDbObjectId> ModelSpace();
  // The live wires of model space (lightweight polylines carrying "Valmo"), in drawing order.
  static std::vector<AcDbObjectId> Wires();
  // The wire's type name, "" for none.
  static std::string WireType(const AcDbObjectId& id);
  // Where the device's port lies now, from its extended data and geometry.
  static AcGePoint3d PortAt(const AcDbObjectId& id, int port);
  // A polyline's first and last vertex; far off when it cannot be opened.
  static AcGePoint3d Start(const AcDbObjectId& wire);
  static AcGePoint3d End(const AcDbObjectId& wire);
  // The vertices of a polyline.
  static std::vector<AcGePoint3d> Points(const AcDbObjectId& id);
  // The vertices of a polyline, "(x,y)" each, rounded to whole units.
  static std::string Vertices(const AcDbObjectId& id);
  // The insertion point of a block reference; far off when it cannot be opened.
  static AcGePoint3d Position(const AcDbObjectId& id);
  static bool IsErased(const AcDbObjectId& id);

  // --- What is linked ---
  // The handles that the entity's link records name, each once.
  static std::set<std::string> Linked(const AcDbObjectId& id);
  // The handles listed at the entity's port "port_<port>", in order.
  static std::vector<std::string> Listed(const AcDbObjectId& id, int port);
  // The port of the device that lists the wire, its position in at; -1 for none.
  static int PortListing(const AcDbObjectId& device, const AcDbObjectId& wire, AcGePoint3d& at);
  // How often each record of a link between port pa of a and port pb of b is held: the record of b on a, of a on b,
  // b in a's port entry, a in b's port entry. "1111" for one link written whole, "0000" for none.
  static std::string Records(const AcDbObjectId& a, const char* pa, const AcDbObjectId& b, const char* pb);
  // Whether any port of the device lists the wire.
  static bool ListsWire(const AcDbObjectId& device, const AcDbObjectId& wire);
  // The linked count of the port entry (item 3), -1 without one.
  static int LinkedCount(const AcDbObjectId& id, const char* port);

  // --- Acting on it ---
  // Reads the entity as a device and links every port: devLink's result.
  static int LinkAll(const AcDbObjectId& id);
  static void Transform(const AcDbObjectId& id, const AcGeMatrix3d& mat);
  // Moves the polyline's start (or end) to the point.
  static void MoveEnd(const AcDbObjectId& wire, bool start, const AcGePoint3d& pt);
  // Puts the entities on a layer of their own and locks it.
  void Lock(const std::vector<AcDbObjectId>& ids);
};

// Devices and wires placed as the layouts place them: the port search leaves out the window stage.
class WiringTest : public DevLinkTest {
 protected:
  void SetUp() override;
};

// The scene of the editing tests: devices A and B placed linked, 6000 apart on the x axis from the origin, joined by
// a wire W drawn between their insertion points.
class WiredPairTest : public DevLinkTest {
 protected:
  void PlacePair(const char* device, const char* wireType);
  // What the wire's end is joined to: "A" or "B" when the link is recorded on both entities and the end lies on the
  // device's port, "-" when the end is linked to nothing, else what is wrong.
  std::string EndAt(const AcDbObjectId& wire, int end) const;

  AcDbObjectId a, b, w;
};
