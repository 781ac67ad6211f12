// The linking tests' devices, wires and link records.
#include "DevLinkTestSupport.h"

#include <cmath>
#include <cstdio>

#include <adslib.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <gescl3d.h>
#include <gtest/gtest.h>

#include "ValmoBlk.h"
#include "ValmoBlockPub.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

// Builds linked scenes in the working drawing and reads back what the entities record of their
// links. An entity is put into the drawing, written as a device or wire and then joined to its
// neighbours, either step by step here or inside one placing call. The readers open an entity by
// its id for the length of one call. Links are read in two ways: through CValmoDevPub, and item by
// item from the extended data, where a missing or doubled record shows in a count.
const char* const DevLinkTest::kWireType = "六类双绞线";

namespace {

// What the readers give for an entity they cannot open: no point a test places.
const AcGePoint3d kFarOff(-1e9, -1e9, 0);

// The items of one application after its name, owned by the caller.
resbuf* AppItems(const AcDbObjectId& id, const char* app) {
  AcDbObjectPointer<AcDbObject> pObj(id, AcDb::kForRead);
  if (pObj.openStatus() != Acad::eOk) return nullptr;
  resbuf* chain = pObj->xData(app);
  if (!chain) return nullptr;
  resbuf* items = chain->rbnext;
  // The name node is cut off before it is freed: acutRelRb releases a whole chain, so without the
  // cut the items handed to the caller would go with it. An application holding only its name
  // gives null, just as an absent one does.
  chain->rbnext = nullptr;
  acutRelRb(chain);
  return items;
}

// Takes null, so a caller may test the item after the last one; number items do not match, as only
// 1000 items are strings here.
bool IsText(const resbuf* rb, const std::string& text) {
  return rb && rb->restype == 1000 && rb->resval.rstring && text == rb->resval.rstring;
}

// Triples (handle, port, kind) naming the handle and port on the entity.
int RecordCount(const AcDbObjectId& on, const std::string& handle, const char* port) {
  resbuf* items = AppItems(on, "PortLinkDevices");
  int count = 0;
  // Steps item by item, not triple by triple: a match is the handle with the port right behind it,
  // and the kind is not compared. The triple (2F, port_0, 1) counts once for 2F and port_0 and not
  // at all for port_1.
  for (const resbuf* rb = items; rb; rb = rb->rbnext)
    if (IsText(rb, handle) && IsText(rb->rbnext, port)) ++count;
  acutRelRb(items);
  return count;
}

int ListedCount(const AcDbObjectId& on, const char* port, const std::string& handle) {
  resbuf* items = AppItems(on, port);
  int count = 0;
  for (const resbuf* rb = items; rb; rb = rb->rbnext)
    if (IsText(rb, handle)) ++count;
  acutRelRb(items);
  return count;
}

}  // namespace

AcDbObjectId DevLinkTest::Place(const char* name, const AcGePoint3d& pt, double rotation) {
  const AcDbObjectId id = InsertDevice(name, pt, rotation);
  CValmoDevPub dev;
  // The null check comes first so that nothing is written for a symbol that was not inserted. A
  // failed write also gives null, although the insertion went through.
  if (id.isNull() || WriteDevice(dev, id, name) != 1) return AcDbObjectId::kNull;
  return id;
}

AcDbObjectId DevLinkTest::PlaceLinked(const char* name, const AcGePoint3d& pt, double rotation) {
  const AcDbObjectId id = InsertDevice(name, pt, rotation);
  CValmoDevPub device;
  // One object is written, read back and then linked, in that order. EXPECT is used because
  // gtest's ASSERT needs a void function; a failed step is reported and the id still returned.
  EXPECT_EQ(1, WriteDevice(device, id, name));
  EXPECT_EQ(1, device.readAllXData());
  EXPECT_EQ(1, device.devLink());
  return id;
}

AcDbObjectId DevLinkTest::PlaceByHand(const char* name, const AcGePoint3d& pt, int bLink) {
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, name, 1);
  if (symbol.isNull()) return AcDbObjectId::kNull;
  CValmoBlockPub pub;
  pub.setDevName(current);
  return pub.insertDevBlkByHand(symbol, pt, 0.0, AcGeScale3d(kScale, kScale, kScale), bLink);
}

AcDbObjectId DevLinkTest::Wire(const std::vector<AcGePoint3d>& pts) {
  const AcDbObjectId id = DrawPolyline(pts);
  CValmoDevPub line;
  if (id.isNull() || WriteDevice(line, id, kWireType) != 1) return AcDbObjectId::kNull;
  return id;
}

AcDbObjectId DevLinkTest::DrawWire(const char* type, const std::vector<AcGePoint3d>& pts, int bLink) {
  const int window = g_CGloableVar.linkInWindow;
  // The global switch is off just for this drawing call and gets its former value back afterwards;
  // a return added in between would have to restore it too.
  g_CGloableVar.linkInWindow = 0;
  AcArray<AcGePoint3d> points;
  for (const AcGePoint3d& pt : pts) points.append(pt);
  CValmoLinePub line;
  const AcDbObjectId id = line.drawDevLine(type, points, bLink);
  g_CGloableVar.linkInWindow = window;
  return id;
}

std::vector<AcDbObjectId> DevLinkTest::ModelSpace() {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  // The iterator belongs to the caller, hence the delete below. By default it passes over erased
  // entities.
  if (space.openStatus() != Acad::eOk || space->newIterator(it) != Acad::eOk) return ids;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  return ids;
}

std::vector<AcDbObjectId> DevLinkTest::Wires() {
  std::vector<AcDbObjectId> wires;
  for (const AcDbObjectId& id : ModelSpace()) {
    AcDbObjectPointer<AcDbPolyline> pLine(id, AcDb::kForRead);
    if (pLine.openStatus() != Acad::eOk) continue;
    CValmoRbList data(pLine->xData(CValmoDevKeys::kValmo));
    if (!data.IsEmpty()) wires.push_back(id);
  }
  return wires;
}

std::string DevLinkTest::WireType(const AcDbObjectId& id) {
  CString type;
  if (!CValmoXData::GetXdataByPos(id, CValmoDevKeys::kValmo, type, 2)) return "";
  return (const char*)type;
}

AcGePoint3d DevLinkTest::PortAt(const AcDbObjectId& id, int port) {
  AcArray<AcGePoint3d> pts;
  AcArray<int> kinds, canLink, linked;
  if (!CValmoDevPub::getAllPortInfoFromXData(id, pts, kinds, canLink, linked) || port >= pts.length()) {
    ADD_FAILURE() << "no port " << port;
    return kFarOff;
  }
  return pts[port];
}

AcGePoint3d DevLinkTest::Start(const AcDbObjectId& wire) {
  AcGePoint3d pt = kFarOff;
  AcDbObjectPointer<AcDbPolyline> pLine(wire, AcDb::kForRead);
  if (pLine.openStatus() == Acad::eOk) pLine->getStartPoint(pt);
  return pt;
}

AcGePoint3d DevLinkTest::End(const AcDbObjectId& wire) {
  AcGePoint3d pt = kFarOff;
  AcDbObjectPointer<AcDbPolyline> pLine(wire, AcDb::kForRead);
  if (pLine.openStatus() == Acad::eOk) pLine->getEndPoint(pt);
  return pt;
}

std::vector<AcGePoint3d> DevLinkTest::Points(const AcDbObjectId& id) {
  std::vector<AcGePoint3d> pts;
  AcDbObjectPointer<AcDbPolyline> pLine(id, AcDb::kForRead);
  if (pLine.openStatus() != Acad::eOk) return pts;
  for (unsigned i = 0; i < pLine->numVerts(); ++i) {
    AcGePoint3d pt;
    pLine->getPointAt(i, pt);
    pts.push_back(pt);
  }
  return pts;
}

std::string DevLinkTest::Vertices(const AcDbObjectId& id) {
  if (AcDbObjectPointer<AcDbPolyline>(id, AcDb::kForRead).openStatus() != Acad::eOk) return "unopened";
  std::string text;
  for (const AcGePoint3d& pt : Points(id)) {
    char buffer[64];
    // Adding 0.0 turns a rounded negative zero into plain zero: (-0.3, 5999.6) prints as (0,6000)
    // and not as (-0,6000).
    std::snprintf(buffer, sizeof buffer, "(%.0f,%.0f)", std::round(pt.x) + 0.0, std::round(pt.y) + 0.0);
    text += buffer;
  }
  return text;
}

AcGePoint3d DevLinkTest::Position(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbBlockReference> pRef(id, AcDb::kForRead);
  return pRef.openStatus() == Acad::eOk ? pRef->position() : kFarOff;
}

bool DevLinkTest::IsErased(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  return pEnt.openStatus() == Acad::eWasErased;
}

std::set<std::string> DevLinkTest::Linked(const AcDbObjectId& id) {
  AcArray<CString> handles, ports;
  AcArray<int> kinds;
  std::set<std::string> linked;
  if (!CValmoDevPub::getAllLinkedDevInfoFromXData(Handle(id).c_str(), handles, ports, kinds)) return linked;
  for (int i = 0; i < handles.length(); ++i) linked.insert((const char*)handles[i]);
  return linked;
}

std::vector<std::string> DevLinkTest::Listed(const AcDbObjectId& id, int port) {
  AcArray<CString> handles;
  AcArray<CString>* listed = &handles;
  const std::string name = "port_" + std::to_string(port);
  std::vector<std::string> texts;
  if (!CValmoDevPub::getLinkedDevPerPort(Handle(id).c_str(), name.c_str(), listed)) return texts;
  for (int i = 0; i < handles.length(); ++i) texts.push_back((const char*)handles[i]);
  return texts;
}

int DevLinkTest::PortListing(const AcDbObjectId& device, const AcDbObjectId& wire, AcGePoint3d& at) {
  AcArray<AcGePoint3d> pts;
  AcArray<int> kinds, canLink, linked;
  if (!CValmoDevPub::getAllPortInfoFromXData(device, pts, kinds, canLink, linked)) return -1;
  // The lowest port that lists the wire wins, and at is written only on a match, so the caller
  // must test the result before using it.
  for (int i = 0; i < pts.length(); ++i)
    for (const std::string& handle : Listed(device, i))
      if (handle == Handle(wire)) {
        at = pts[i];
        return i;
      }
  return -1;
}

bool DevLinkTest::ListsWire(const AcDbObjectId& device, const AcDbObjectId& wire) {
  AcGePoint3d at;
  return PortListing(device, wire, at) >= 0;
}

std::string DevLinkTest::Records(const AcDbObjectId& a, const char* pa, const AcDbObjectId& b, const char* pb) {
  const std::string ha = Handle(a), hb = Handle(b);
  // Each entity is asked for the other's handle and port. A link whose entry at b's port is
  // missing gives 1110, and one whose record of b is held twice on a gives 2111.
  return std::to_string(RecordCount(a, hb, pb)) + std::to_string(RecordCount(b, ha, pa)) +
         std::to_string(ListedCount(a, pa, hb)) + std::to_string(ListedCount(b, pb, ha));
}

int DevLinkTest::LinkedCount(const AcDbObjectId& id, const char* port) {
  resbuf* items = AppItems(id, port);
  const resbuf* third = items && items->rbnext ? items->rbnext->rbnext : nullptr;
  // The count is read before the chain is freed, as third points into it. A shorter entry or a
  // third item of another type gives -1, which stays apart from a stored 0.
  const int count = third && third->restype == 1070 ? third->resval.rint : -1;
  acutRelRb(items);
  return count;
}

int DevLinkTest::LinkAll(const AcDbObjectId& id) {
  CValmoDevPub dev;
  if (!dev.readData(id)) return -1;
  return dev.devLink();
}

void DevLinkTest::Transform(const AcDbObjectId& id, const AcGeMatrix3d& mat) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite);
  ASSERT_EQ(Acad::eOk, pEnt.openStatus());
  ASSERT_EQ(Acad::eOk, pEnt->transformBy(mat));
}

void DevLinkTest::MoveEnd(const AcDbObjectId& wire, bool start, const AcGePoint3d& pt) {
  AcDbObjectPointer<AcDbPolyline> pLine(wire, AcDb::kForWrite);
  ASSERT_EQ(Acad::eOk, pLine.openStatus());
  // One vertex moves: with the end of a wire (0,0) to (6000,0) put at (6000,500), the start stays.
  // The polyline's vertices are plane, so the point's z is dropped.
  ASSERT_EQ(Acad::eOk, pLine->setPointAt(start ? 0 : pLine->numVerts() - 1, AcGePoint2d(pt.x, pt.y)));
}

void DevLinkTest::Lock(const std::vector<AcDbObjectId>& ids) {
  const AcDbObjectId layer = CValmoLayerOpr::GetId("锁定", 1, db);
  ASSERT_FALSE(layer.isNull());
  for (const AcDbObjectId& id : ids) ASSERT_EQ(1, CValmoLayerOpr::SetEntLayer(id, layer));
  // The lock comes last, since AutoCAD refuses to open an entity on a locked layer for write in
  // the ordinary way.
  ASSERT_EQ(1, CValmoLayerOpr::SetLayerLock("锁定", true, db));
}

void WiringTest::SetUp() {
  DevLinkTest::SetUp();
  // Set after the base SetUp, which keeps the found settings for TearDown; set before it, the 0
  // would be kept as the found value and last beyond the test.
  g_CGloableVar.linkInWindow = 0;
}

void WiredPairTest::PlacePair(const char* device, const char* wireType) {
  a = PlaceLinked(device, AcGePoint3d(0, 0, 0));
  b = PlaceLinked(device, AcGePoint3d(6000, 0, 0));
  w = DrawWire(wireType, {AcGePoint3d(0, 0, 0), AcGePoint3d(6000, 0, 0)});
  ASSERT_EQ("A", EndAt(w, 0));
  ASSERT_EQ("B", EndAt(w, 1));
}

std::string WiredPairTest::EndAt(const AcDbObjectId& wire, int end) const {
  const std::vector<std::string> listed = Listed(wire, end);
  if (listed.empty()) return "-";
  if (listed.size() > 1) return "several devices";
  // The handle is turned back into one of the scene's two ids; null means the wire is joined to
  // something else.
  const AcDbObjectId device = listed[0] == Handle(a) ? a : listed[0] == Handle(b) ? b : AcDbObjectId::kNull;
  if (device.isNull()) return "another entity " + listed[0];
  AcGePoint3d port;
  // The wire's own entry was read above; this checks the device's side and fetches the port's
  // position for the distance test.
  if (PortListing(device, wire, port) < 0) return "one-sided link";
  const AcGePoint3d at = end == 0 ? Start(wire) : End(wire);
  const auto text = [](const AcGePoint3d& pt) { return std::to_string(pt.x) + "," + std::to_string(pt.y); };
  // Equal but for the rounding of the transformations.
  if (at.distanceTo(port) >= 1e-6) return "end " + text(at) + " off the port " + text(port);
  return device == a ? "A" : "B";
}
