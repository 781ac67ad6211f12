// Wires and devices placed and linked on the tests' drawings.
#include "WiringTestSupport.h"

#include <cmath>
#include <cstdio>

#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <gescl3d.h>

#include "ValmoBlk.h"
#include "ValmoBlockPub.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

void WiringTest::SetUp() {
  DevXDataTest::SetUp();
  // This is a global that outlives a single test, so it is set back to 0 here for each test, after
  // the base class has prepared the drawing.
  g_CGloableVar.linkInWindow = 0;
}

AcDbObjectId WiringTest::Place(const char* name, const AcGePoint3d& pt, int bLink) {
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, name, 1);
  // Without a block there is nothing to insert, so callers get a null id and should check it
  // before using the device.
  if (symbol.isNull()) return AcDbObjectId::kNull;
  CValmoBlockPub pub;
  // The name set is the string that was handed to loadBlk, not the `name` argument.
  pub.setDevName(current);
  return pub.insertDevBlkByHand(symbol, pt, 0.0, AcGeScale3d(kScale, kScale, kScale), bLink);
}

std::vector<AcDbObjectId> WiringTest::Wires() {
  std::vector<AcDbObjectId> wires;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  // A failed open gives an empty list, the same answer as a drawing without wires.
  if (space.openStatus() != Acad::eOk || space->newIterator(it) != Acad::eOk) return wires;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    AcDbObjectPointer<AcDbPolyline> pLine(id, AcDb::kForRead);
    // The typed open fails on an entity that is not a lightweight polyline, which filters out the
    // block references.
    if (pLine.openStatus() != Acad::eOk) continue;
    CValmoRbList data(pLine->xData(CValmoDevKeys::kValmo));
    if (!data.IsEmpty()) wires.push_back(id);
  }
  // newIterator leaves ownership with the caller; the iterator goes before `space` closes the
  // record it walks.
  delete it;
  return wires;
}

std::set<std::string> WiringTest::Linked(const AcDbObjectId& id) {
  AcArray<CString> handles, ports;
  AcArray<int> kinds;
  std::set<std::string> linked;
  // A failed read gives an empty set, the same as an entity without links.
  if (!CValmoDevPub::getAllLinkedDevInfoFromXData(Handle(id).c_str(), handles, ports, kinds)) return linked;
  for (int i = 0; i < handles.length(); ++i) linked.insert((const char*)handles[i]);
  return linked;
}

std::set<std::string> WiringTest::PortLinks(const AcDbObjectId& id, const char* port) {
  AcArray<CString> handles;
  AcArray<CString>* pHandles = &handles;
  std::set<std::string> linked;
  CValmoDevPub::getLinkedDevPerPort(Handle(id).c_str(), port, pHandles);
  for (int i = 0; i < handles.length(); ++i) linked.insert((const char*)handles[i]);
  return linked;
}

std::string WiringTest::Vertices(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbPolyline> pLine(id, AcDb::kForRead);
  // A marker, so that a failed open differs from the empty text of a polyline without vertices.
  if (pLine.openStatus() != Acad::eOk) return "unopened";
  std::string text;
  for (unsigned i = 0; i < pLine->numVerts(); ++i) {
    AcGePoint3d pt;
    pLine->getPointAt(i, pt);
    char buffer[64];
    // Adding 0.0 turns a negative zero into a plain one: x = -0.3 rounds to -0.0, which would
    // print as "-0", and the sum prints "0".
    std::snprintf(buffer, sizeof buffer, "(%.0f,%.0f)", std::round(pt.x) + 0.0, std::round(pt.y) + 0.0);
    text += buffer;
  }
  return text;
}

std::string WiringTest::WireType(const AcDbObjectId& id) {
  CString type;
  if (!CValmoXData::GetXdataByPos(id, CValmoDevKeys::kValmo, type, 2)) return "";
  return (const char*)type;
}

bool WiringTest::IsErased(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  // Opening for read refuses an erased object, but any other failure, such as a null id, also
  // counts as erased here.
  return pEnt.openStatus() != Acad::eOk;
}

AcGePoint3d WiringTest::Position(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbBlockReference> pRef(id, AcDb::kForRead);
  // The origin also stands for a failed open, so a device placed there cannot be told from one
  // that is missing.
  return pRef.openStatus() == Acad::eOk ? pRef->position() : AcGePoint3d::kOrigin;
}
