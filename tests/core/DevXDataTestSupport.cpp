// The device tests' drawings, symbols and code tables.
#include "DevXDataTestSupport.h"

#include <cstdio>
#include <sstream>

#include <adslib.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <gescl3d.h>

#include "CodeTables.h"
#include "ValmoBlk.h"
#include "ValmoDevPub.h"
#include "ValmoPub.h"

namespace {

// Gives the tests loaded code tables and known global settings, puts symbols and polylines into
// the drawing, and turns extended data into text that can be compared as a whole. SetUp keeps the
// global settings it found and TearDown puts them back. InsertDevice or DrawPolyline yields an id,
// and WriteDevice then writes the first data to that entity. On the reading side itemText renders
// one item, AppsText joins the items into one line per application, and AppText picks a line by
// name. SetApp and FillXData write extended data directly, without the device class.
std::string itemText(const resbuf* rb) {
  char text[64];
  switch (rb->restype) {
    case 1000:
    case 1001:
      return rb->resval.rstring ? rb->resval.rstring : "";
    case 1040:
      std::snprintf(text, sizeof text, "%.6f", rb->resval.rreal);
      return text;
    case 1070:
      return std::to_string(rb->resval.rint);
    default:
      return "?";
  }
}

}  // namespace

void DevXDataTest::SetUp() {
  CodeTableTest::SetUp();
  saved_ = g_CGloableVar;
  LoadTables();
  g_CGloableVar.devScale = 10.0f;
  g_CGloableVar.blkScale = 0.1;
  g_CGloableVar.tuZiScale = 100.0;
  g_CGloableVar.planMode = 1;
  g_CGloableVar.portInOutProp = 2;
}

void DevXDataTest::TearDown() {
  g_CGloableVar = saved_;
  CodeTableTest::TearDown();
}

void DevXDataTest::LoadTables() {
  ASSERT_EQ(1, loadLeaderSetMap());
  ASSERT_EQ(1, loadDevPortInfoTblMap());
  ASSERT_EQ(1, loadDevTblMap());
  ASSERT_EQ(1, loadFacInfoTblMap());
  ASSERT_EQ(1, loadCommonDevPropMap());
  ASSERT_EQ(1, loadDevStateMap());
  ASSERT_EQ(1, loadFontMap());
  ASSERT_EQ(1, loadClassMap());
  ASSERT_EQ(1, loadTypeMap());
  ASSERT_EQ(1, loadModelMap());
  ASSERT_EQ(1, loadFloorMap());
}

AcDbObjectId DevXDataTest::InsertDevice(const char* name, const AcGePoint3d& pt, double rotation) {
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, name, 1);
  if (symbol.isNull()) return AcDbObjectId::kNull;
  return CValmoBlk::InsertBlockReference(symbol, pt, rotation, AcGeScale3d(kScale, kScale, kScale), 0, 0);
}

AcDbObjectId DevXDataTest::DrawPolyline(const std::vector<AcGePoint3d>& pts) {
  AcDbPolyline* pLine = new AcDbPolyline;
  for (size_t i = 0; i < pts.size(); ++i) pLine->addVertexAt(unsigned(i), AcGePoint2d(pts[i].x, pts[i].y));
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                    AcDb::kForWrite);
  AcDbObjectId id;
  // Until the append succeeds the polyline belongs to this function and must be deleted;
  // afterwards the database owns it and it is only closed.
  if (space.openStatus() != Acad::eOk || space->appendAcDbEntity(id, pLine) != Acad::eOk) {
    delete pLine;
    return AcDbObjectId::kNull;
  }
  pLine->close();
  return id;
}

std::string DevXDataTest::Handle(const AcDbObjectId& id) {
  CString handle;
  CValmoPub::ObjectIdToHandleStr(id, handle);
  return (const char*)handle;
}

int DevXDataTest::WriteDevice(CValmoDevPub& dev, const AcDbObjectId& id, const char* name) {
  dev.m_strDevName = name;
  dev.m_propDef.setProp(CValmoPropDef::kDevHandle, Handle(id).c_str(), 0);
  return dev.writeFirstData();
}

std::string DevXDataTest::AppsText(const AcDbObjectId& id) {
  AcDbObjectPointer<AcDbObject> pObj(id, AcDb::kForRead);
  if (pObj.openStatus() != Acad::eOk) return "unopened";
  resbuf* chain = pObj->xData(NULL);
  std::string text;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    // An application name opens a new line: Valmo with a string x and an integer 3 reads
    // Valmo|1000:x|1070:3.
    if (rb->restype == 1001 && !text.empty()) text += "\n";
    if (rb->restype != 1001) text += "|" + std::to_string(rb->restype) + ":";
    text += itemText(rb);
  }
  acutRelRb(chain);
  return text;
}

std::string DevXDataTest::AppText(const AcDbObjectId& id, const char* app) {
  std::istringstream lines(AppsText(id));
  for (std::string line; std::getline(lines, line);) {
    // The whole name up to the first bar must match, so Valmo does not find a longer name that
    // begins with it. A line without items has no bar and is compared entire.
    if (line.compare(0, line.find('|'), app) == 0) return line;
  }
  return "";
}

bool DevXDataTest::SetApp(const AcDbObjectId& id, const char* app, resbuf* items) {
  acdbRegApp(app);
  resbuf* head = acutBuildList(1001, app, 0);
  head->rbnext = items;
  AcDbObjectPointer<AcDbObject> pObj(id, AcDb::kForWrite);
  const bool done = pObj.openStatus() == Acad::eOk && pObj->setXData(head) == Acad::eOk;
  // Frees the items together with the name, on failure too; the caller hands them over and must
  // not use them afterwards.
  acutRelRb(head);
  return done;
}

bool DevXDataTest::FillXData(const AcDbObjectId& id) {
  resbuf* note = acutBuildList(1000, std::string(250, 'a').c_str(), 0);
  resbuf* last = note;
  for (int i = 1; i < 64; ++i) last = last->rbnext = acutBuildList(1000, std::string(250, 'a' + i % 26).c_str(), 0);
  // The 64 strings before it count 252 each, 16128 together, which leaves 187 characters for this
  // one: 16383 - 60 - 6 - 16128 - 2.
  last->rbnext = acutBuildList(1000, std::string(16383 - 60 - (2 + 4) - 64 * 252 - 2, 'z').c_str(), 0);
  return SetApp(id, "备注", note);
}

std::vector<std::vector<std::string>> DevXDataTest::Rows(const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(Dump(sql));
  for (std::string line; std::getline(lines, line);) {
    if (line == "<none>" || line == "<error>") break;
    std::vector<std::string> row;
    // An empty cell in the middle is kept and one at the end adds no column: a||b gives three
    // cells, a| gives one.
    std::istringstream columns(line);
    for (std::string column; std::getline(columns, column, '|');) row.push_back(column);
    rows.push_back(row);
  }
  return rows;
}
