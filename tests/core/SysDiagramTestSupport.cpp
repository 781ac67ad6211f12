// The system diagram tests' plans and what they look at in the diagram.
#include "SysDiagramTestSupport.h"

#include <adslib.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <gtest/gtest.h>

#include "ValmoDevKeys.h"
#include "ValmoPortDef.h"
#include "ValmoPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

// The map iterates by letter, so the ids come in letter order, whatever order MakePlan was given
// the devices in.
AcArray<AcDbObjectId> SysDiagramTest::Plan::all() const {
  AcArray<AcDbObjectId> ids;
  for (const auto& device : devices) ids.append(device.second);
  return ids;
}

char SysDiagramTest::Plan::nameOf(const AcDbObjectId& id) const {
  for (const auto& device : devices)
    if (device.second == id) return device.first;
  return '?';
}

// Both forms are cut up by position. "A:..." keeps its first character as the key and hands the
// text from index 2 to Place. In "A3>B0" the arrow is at 2, so substr(1, 1) gives port 3, index 3
// gives B and substr(4) gives port 0; ports of several digits work too. A failed device or link is
// reported and the plan goes on, but a letter that names no device makes at() throw.
SysDiagramTest::Plan SysDiagramTest::MakePlan(const std::vector<std::string>& devices,
                                              const std::vector<std::string>& links, const AcGePoint3d& origin) {
  Plan plan;
  for (size_t i = 0; i < devices.size(); ++i) {
    const AcDbObjectId id = Place(devices[i].substr(2).c_str(), origin + AcGeVector3d(4000.0 * i, 0, 0));
    EXPECT_FALSE(id.isNull()) << devices[i];
    plan.devices[devices[i][0]] = id;
  }
  for (const std::string& link : links) {
    const size_t arrow = link.find('>');
    const AcDbObjectId wire = Join(plan[link[0]], std::stoi(link.substr(1, arrow - 1)), plan[link[arrow + 1]],
                                   std::stoi(link.substr(arrow + 2)));
    EXPECT_FALSE(wire.isNull()) << link;
    plan.wires.push_back(wire);
  }
  return plan;
}

AcDbObjectId SysDiagramTest::Join(const AcDbObjectId& from, int portFrom, const AcDbObjectId& to, int portTo) {
  const AcDbObjectId wire = Wire({PortAt(from, portFrom), PortAt(to, portTo)});
  if (wire.isNull()) return wire;
  const std::string a = "port_" + std::to_string(portFrom), b = "port_" + std::to_string(portTo);
  // The wire's port_0 is tied to the first device and its port_1 to the second. Each side is
  // numbered one past the links its port already counts, so a port with one link gives the next
  // wire number 2. The first link that fails ends the chain.
  if (!CValmoPortDef::linkDev(from, a.c_str(), 1, LinkedCount(from, a.c_str()) + 1, wire, "port_0", 2,
                              LinkedCount(wire, "port_0") + 1) ||
      !CValmoPortDef::linkDev(to, b.c_str(), 0, LinkedCount(to, b.c_str()) + 1, wire, "port_1", 2,
                              LinkedCount(wire, "port_1") + 1))
    return AcDbObjectId::kNull;
  return wire;
}

std::vector<AcDbObjectId> SysDiagramTest::SystemEntities(bool wires) {
  std::vector<AcDbObjectId> found;
  for (const AcDbObjectId& id : ModelSpace()) {
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) continue;
    CValmoRbList marker(pEnt->xData(CValmoDevKeys::kSysDev));
    if (marker.IsEmpty()) continue;
    const bool isWire = pEnt->isKindOf(AcDbPolyline::desc());
    // Marked entities that are neither polylines nor block references get into neither list.
    if (isWire == wires && (isWire || pEnt->isKindOf(AcDbBlockReference::desc()))) found.push_back(id);
  }
  return found;
}

std::vector<AcDbObjectId> SysDiagramTest::SystemBlocks() { return SystemEntities(false); }
std::vector<AcDbObjectId> SysDiagramTest::SystemWires() { return SystemEntities(true); }

std::string SysDiagramTest::KeyValue(const AcDbObjectId& id, const char* app) {
  CString value;
  if (!CValmoXData::GetXdataByPos(id, CString(app), value, 1)) return "";
  return (const char*)value;
}

std::vector<std::string> SysDiagramTest::LinkRecords(const AcDbObjectId& id) {
  std::vector<std::string> records;
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return records;
  CValmoRbList data(pEnt->xData("PortLinkDevices"));
  // The first item is the application name, so the records start at the second. Each takes three
  // items, text, text and number, read without a look at their types: seven items give two
  // records, and a remainder shorter than three ends the loop.
  const resbuf* rb = data.GetData() ? data.GetData()->rbnext : nullptr;
  while (rb && rb->rbnext && rb->rbnext->rbnext) {
    records.push_back(std::string(rb->resval.rstring) + "|" + rb->rbnext->resval.rstring + "|" +
                      std::to_string(rb->rbnext->rbnext->resval.rint));
    rb = rb->rbnext->rbnext->rbnext;
  }
  return records;
}

AcDbObjectId SysDiagramTest::FromHandle(const std::string& handle) {
  AcDbObjectId id;
  CValmoPub::HandleStrToObjectId(handle.c_str(), id);
  return id;
}
