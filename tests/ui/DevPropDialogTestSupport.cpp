// The device dialogs' drawings: code tables, placed devices and wires, label records and texts.
#include "DevPropDialogTestSupport.h"

#include <dbapserv.h>
#include <dbents.h>
#include <dbmtext.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <gescl3d.h>

#include "CodeTables.h"
#include "ValmoBlk.h"
#include "ValmoDevPub.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

// Builds the drawing on which device and wire dialogs are tested, and reads back what was stored
// in it. SetUp copies the global settings, sets known scales and loads the code tables into global
// maps; TearDown empties the maps and puts the copy back, so a test must not count on either
// outliving it. PlaceDevice and PlaceWire differ in the entity they create but finish in the same
// helper, which writes the device record. Style and Value then read single properties of an
// entity, and Apps and Texts list names and texts.
const char* const DevPropDialogTest::kSwitch = "核心交换机";
const char* const DevPropDialogTest::kWireType = "六类双绞线";

namespace {

// Devices at the installation's scales: device scale 10, block scale 0.1, drawing scale 100.
const double kDevPropDeviceScale = 100.0;

void clearDevPropDeviceMaps() {
  g_DevPortInfoTblMap.RemoveAll();
  g_CommonDevPropMap.RemoveAll();
  g_DevPropTblMap.RemoveAll();
  g_DevStateMap.RemoveAll();
  g_FontMap.RemoveAll();
  g_ClassMap.RemoveAll();
  g_TypeMap.RemoveAll();
  g_ModelMap.RemoveAll();
  g_FloorMap.RemoveAll();
}

// The entity's own handle goes into the record beside the name, so the entity must already be in
// the database when this runs. Callers take 1 as success and treat other results as failure.
int writeDevPropDevice(const AcDbObjectId& id, const char* name) {
  CValmoDevPub dev;
  dev.m_strDevName = name;
  CString handle;
  CValmoPub::ObjectIdToHandleStr(id, handle);
  dev.m_propDef.setProp(CValmoPropDef::kDevHandle, handle, 0);
  return dev.writeFirstData();
}

}  // namespace

void DevPropDialogTest::SetUp() {
  WireDialogTest::SetUp();
  // The copy has to be taken before the first assignment below, because TearDown restores the
  // globals from it.
  saved_ = g_CGloableVar;
  g_CGloableVar.devScale = 10.0f;
  g_CGloableVar.blkScale = 0.1;
  g_CGloableVar.tuZiScale = 100.0;
  g_CGloableVar.planMode = 1;
  g_CGloableVar.portInOutProp = 2;
  // A failed assertion ends SetUp and skips the test body, but GoogleTest still runs TearDown, so
  // maps that were loaded up to then are emptied.
  ASSERT_EQ(1, loadDevPortInfoTblMap());
  ASSERT_EQ(1, loadCommonDevPropMap());
  ASSERT_EQ(1, loadDevStateMap());
  ASSERT_EQ(1, loadFontMap());
  ASSERT_EQ(1, loadClassMap());
  ASSERT_EQ(1, loadTypeMap());
  ASSERT_EQ(1, loadModelMap());
  ASSERT_EQ(1, loadFloorMap());
}

void DevPropDialogTest::TearDown() {
  clearDevPropDeviceMaps();
  g_CGloableVar = saved_;
  WireDialogTest::TearDown();
}

AcDbObjectId DevPropDialogTest::PlaceDevice(const char* name, const AcGePoint3d& pt) {
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, name, 1);
  if (symbol.isNull()) return AcDbObjectId::kNull;
  const AcDbObjectId id = CValmoBlk::InsertBlockReference(
      symbol, pt, 0.0, AcGeScale3d(kDevPropDeviceScale, kDevPropDeviceScale, kDevPropDeviceScale), 0, 0);
  if (id.isNull() || writeDevPropDevice(id, name) != 1) return AcDbObjectId::kNull;
  return id;
}

AcDbObjectId DevPropDialogTest::PlaceWire(const std::vector<AcGePoint3d>& pts) {
  AcDbPolyline* pLine = new AcDbPolyline;
  // The polyline is two-dimensional, so the z of each point is dropped.
  for (size_t i = 0; i < pts.size(); ++i) pLine->addVertexAt(unsigned(i), AcGePoint2d(pts[i].x, pts[i].y));
  AcDbObjectId id;
  {
    AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                      AcDb::kForWrite);
    if (space.openStatus() != Acad::eOk || space->appendAcDbEntity(id, pLine) != Acad::eOk) {
      // Until the append succeeds the polyline belongs to this function and must be deleted here;
      // afterwards the database owns it and it is closed instead.
      delete pLine;
      return AcDbObjectId::kNull;
    }
    pLine->close();
  }
  // The inner block has ended by now, so model space and the polyline are closed before the record
  // is written to the wire.
  return writeDevPropDevice(id, kWireType) == 1 ? id : AcDbObjectId::kNull;
}

bool DevPropDialogTest::Style(const AcDbObjectId& id, const char* name, struFontMod& style) {
  CString app = CString(CValmoPropDef::kDevPropPrefix) + name;
  return CValmoDevPub::getDevPropModFromXData(id, app, style) == 1;
}

std::string DevPropDialogTest::Value(const AcDbObjectId& id, const char* name) {
  struFontMod style;
  return Style(id, name, style) ? std::string(style.strValue) : "<none>";
}

std::vector<std::string> DevPropDialogTest::Apps(const AcDbObjectId& id, const char* prefix) {
  CStringArray names;
  CValmoXData::GetXDataAppName(id, names);
  std::vector<std::string> found;
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i].Find(prefix) == 0) found.push_back((const char*)names[i]);
  }
  return found;
}

std::vector<std::string> DevPropDialogTest::Texts() {
  std::vector<std::string> texts;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  // When model space or its iterator cannot be had, the list comes back empty, which looks the
  // same as a drawing without texts.
  if (space.openStatus() != Acad::eOk || space->newIterator(it) != Acad::eOk) return texts;
  for (; !it->done(); it->step()) {
    AcDbEntity* pEnt = nullptr;
    if (it->getEntity(pEnt, AcDb::kForRead) != Acad::eOk) continue;
    // An attribute definition is derived from AcDbText, so one lying directly in model space is
    // listed as "TEXT:" too.
    if (AcDbText* pText = AcDbText::cast(pEnt)) texts.push_back(std::string("TEXT:") + pText->textStringConst());
    if (AcDbMText* pMText = AcDbMText::cast(pEnt)) {
      // contents() hands over an allocated copy that must be freed here, whereas textStringConst()
      // above lends the entity's own string.
      char* contents = pMText->contents();
      texts.push_back(std::string("MTEXT:") + contents);
      acutDelString(contents);
    }
    pEnt->close();
  }
  delete it;
  return texts;
}

std::string DevPropDialogTest::Handle(const AcDbObjectId& id) {
  CString handle;
  CValmoPub::ObjectIdToHandleStr(id, handle);
  return (const char*)handle;
}
