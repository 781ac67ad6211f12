// The linking tests' devices, wires and link records.
#include "DevLinkTestSupport.h"

#include <adslib.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <gtest/gtest.h>

#include "ValmoDevPub.h"
#include "ValmoLayerOpr.h"

const char* const DevLinkTest::kWireType = "六类双绞线";

namespace {

// The items of one application after its name, owned by the caller.
resbuf* AppItems(const AcDbObjectId& id, const char* app) {
  AcDbObjectPointer<AcDbObject> pObj(id, AcDb::kForRead);
  if (pObj.openStatus() != Acad::eOk) return nullptr;
  resbuf* chain = pObj->xData(app);
  if (!chain) return nullptr;
  resbuf* items = chain->rbnext;
  chain->rbnext = nullptr;
  acutRelRb(chain);
  return items;
}

bool IsText(const resbuf* rb, const std::string& text) {
  return rb && rb->restype == 1000 && rb->resval.rstring && text == rb->resval.rstring;
}

// Triples (handle, port, kind) naming the handle and port on the entity.
int RecordCount(const AcDbObjectId& on, const std::string& handle, const char* port) {
  resbuf* items = AppItems(on, "PortLinkDevices");
  int count = 0;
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
  if (id.isNull() || WriteDevice(dev, id, name) != 1) return AcDbObjectId::kNull;
  return id;
}

AcDbObjectId DevLinkTest::Wire(const std::vector<AcGePoint3d>& pts) {
  const AcDbObjectId id = DrawPolyline(pts);
  CValmoDevPub line;
  if (id.isNull() || WriteDevice(line, id, kWireType) != 1) return AcDbObjectId::kNull;
  return id;
}

AcGePoint3d DevLinkTest::PortAt(const AcDbObjectId& id, int port) {
  AcArray<AcGePoint3d> pts;
  AcArray<int> kinds, canLink, linked;
  if (!CValmoDevPub::getAllPortInfoFromXData(id, pts, kinds, canLink, linked) || port >= pts.length()) {
    ADD_FAILURE() << "no port " << port;
    return AcGePoint3d(1e99, 1e99, 0);
  }
  return pts[port];
}

AcGePoint3d DevLinkTest::Start(const AcDbObjectId& wire) {
  AcGePoint3d pt;
  AcDbObjectPointer<AcDbPolyline> pLine(wire, AcDb::kForRead);
  if (pLine.openStatus() == Acad::eOk) pLine->getStartPoint(pt);
  return pt;
}

AcGePoint3d DevLinkTest::End(const AcDbObjectId& wire) {
  AcGePoint3d pt;
  AcDbObjectPointer<AcDbPolyline> pLine(wire, AcDb::kForRead);
  if (pLine.openStatus() == Acad::eOk) pLine->getEndPoint(pt);
  return pt;
}

int DevLinkTest::LinkAll(const AcDbObjectId& id) {
  CValmoDevPub dev;
  if (!dev.readData(id)) return -1;
  return dev.devLink();
}

std::string DevLinkTest::Records(const AcDbObjectId& a, const char* pa, const AcDbObjectId& b, const char* pb) {
  const std::string ha = Handle(a), hb = Handle(b);
  return std::to_string(RecordCount(a, hb, pb)) + std::to_string(RecordCount(b, ha, pa)) +
         std::to_string(ListedCount(a, pa, hb)) + std::to_string(ListedCount(b, pb, ha));
}

int DevLinkTest::LinkedCount(const AcDbObjectId& id, const char* port) {
  resbuf* items = AppItems(id, port);
  const resbuf* third = items && items->rbnext ? items->rbnext->rbnext : nullptr;
  const int count = third && third->restype == 1070 ? third->resval.rint : -1;
  acutRelRb(items);
  return count;
}

void DevLinkTest::Transform(const AcDbObjectId& id, const AcGeMatrix3d& mat) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite);
  ASSERT_EQ(Acad::eOk, pEnt.openStatus());
  ASSERT_EQ(Acad::eOk, pEnt->transformBy(mat));
}

void DevLinkTest::MoveEnd(const AcDbObjectId& wire, bool start, const AcGePoint3d& pt) {
  AcDbObjectPointer<AcDbPolyline> pLine(wire, AcDb::kForWrite);
  ASSERT_EQ(Acad::eOk, pLine.openStatus());
  ASSERT_EQ(Acad::eOk, pLine->setPointAt(start ? 0 : pLine->numVerts() - 1, AcGePoint2d(pt.x, pt.y)));
}

void DevLinkTest::Lock(const std::vector<AcDbObjectId>& ids) {
  const AcDbObjectId layer = CValmoLayerOpr::GetId("锁定", 1, db);
  ASSERT_FALSE(layer.isNull());
  for (const AcDbObjectId& id : ids) ASSERT_EQ(1, CValmoLayerOpr::SetEntLayer(id, layer));
  ASSERT_EQ(1, CValmoLayerOpr::SetLayerLock("锁定", true, db));
}
