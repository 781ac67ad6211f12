// The system diagram of a plan of N linked devices (N = 100, 1,000 and 10,000), on a copy of the design database:
// chains of four switches 接入交换机, or stacked diamonds (a switch feeding two switches that both feed a patch
// panel 数据配线架), each link a wire of 六类双绞线 linked at both ends. Timed: the builder's whole conversion of the
// selected plan (tree, system blocks with their cross references and device data, wires linked at both ends). Its
// reference, in a drawing of the same plan: a plain loop inserting the same number of block references and
// four-vertex wires, each given the extended data a system block or wire ends up with, the symbol loaded before the
// timed region. Every pair runs warm and interleaved; the program ends with the medians and ratios, and each run's
// counter gives its cost per device (flat in N).
#include <benchmark/benchmark.h>

#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "acdocman.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbobjptr.h"
#include "dbpl.h"
#include "gescl3d.h"

#include "BenchDesign.h"
#include "DevPropTables.h"
#include "GloableVar.h"
#include "PairedRatio.h"
#include "TempDir.h"
#include "ValmoBlk.h"
#include "ValmoBlockPub.h"
#include "ValmoDevPub.h"
#include "ValmoLinePub.h"
#include "ValmoPlanToSys.h"
#include "ValmoPortDef.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

namespace {

const char* const kDrawingName = "Z:\\tmp\\bench-sysdiagram.dwg";
const char* const kSwitch = "接入交换机";
const char* const kPanel = "数据配线架";
const char* const kWire = "六类双绞线";
const double kScale = 100.0;  // device scale 10 x block scale 0.1 x drawing scale 100
const AcGePoint3d kBase(100000, 0, 0);

typedef std::chrono::steady_clock Clock;
enum Layout { kChains, kDiamonds };

AcDbObjectId symbol(const char* name) {
  CString current;
  return CValmoBlk::loadBlk(current, name, 1);
}

AcGePoint3d portAt(const AcDbObjectId& id, int port) {
  AcArray<AcGePoint3d> pts;
  AcArray<int> kinds, canLink, linked;
  CValmoDevPub::getAllPortInfoFromXData(id, pts, kinds, canLink, linked);
  return port < pts.length() ? pts[port] : AcGePoint3d::kOrigin;
}

CString portName(int port) {
  CString name;
  name.Format("port_%d", port);
  return name;
}

// A wire from an output port to an input port, linked at both ends (each port free before).
bool join(const AcDbObjectId& from, int out, const AcDbObjectId& to, int in) {
  AcArray<AcGePoint3d> pts;
  pts.append(portAt(from, out));
  pts.append(portAt(to, in));
  CValmoLinePub line;
  const AcDbObjectId wire = line.drawDevLine(kWire, pts, 0);
  return !wire.isNull() && CValmoPortDef::linkDev(from, portName(out), 1, 1, wire, "port_0", 2, 1) &&
         CValmoPortDef::linkDev(to, portName(in), 0, 1, wire, "port_1", 2, 1);
}

struct PlanOf {
  AcArray<AcDbObjectId> devices;
  int links = 0;
};

// The plan of count devices (a multiple of four): groups of four, one group per row.
bool makePlan(Layout layout, int count, PlanOf& plan) {
  const AcDbObjectId switchRecord = symbol(kSwitch), panelRecord = symbol(kPanel);
  CValmoDevPropTblScope placement;
  for (int g = 0; g < count / 4; ++g) {
    AcDbObjectId ids[4];
    for (int i = 0; i < 4; ++i) {
      const bool panel = layout == kDiamonds && i == 3;
      CValmoBlockPub pub;
      pub.setDevName(panel ? kPanel : kSwitch);
      const AcGePoint3d pt(4000.0 * i, 3000.0 * g, 0);
      ids[i] =
          pub.insertDevBlkByHand(panel ? panelRecord : switchRecord, pt, 0.0, AcGeScale3d(kScale, kScale, kScale), 0);
      if (ids[i].isNull()) return false;
      plan.devices.append(ids[i]);
    }
    const bool linked = layout == kChains
                            ? join(ids[0], 1, ids[1], 0) && join(ids[1], 1, ids[2], 0) && join(ids[2], 1, ids[3], 0)
                            : join(ids[0], 1, ids[1], 0) && join(ids[0], 2, ids[2], 0) && join(ids[1], 1, ids[3], 0) &&
                                  join(ids[2], 1, ids[3], 1);
    if (!linked) return false;
    plan.links += layout == kChains ? 3 : 4;
  }
  return true;
}

// The conversion as "ps" runs it after its selection and base point; the number of nodes and of wires drawn.
void convert(const PlanOf& plan, int& nodes, int& wires) {
  CValmoPlanToSys builder;
  builder.initParam(300, 400, VALMO_DEVTREE_MODE_UP, 0, 0, 0, 0, 0);
  builder.m_ptBase = kBase;
  if (!builder.initDevTree(plan.devices) || !builder.insertSysBlk() || !builder.initSysBlk() || !builder.linkSysBlk())
    return;
  AcArray<CValmoDevNode*> all = builder.m_devTree.getAllDevNod();
  nodes = all.length();
  for (int i = 0; i < all.length(); ++i) {
    AcArray<CValmoDevNode*> children;
    all[i]->getAllChildNode(children);
    for (int k = 0; k < children.length(); ++k)
      wires += CValmoPortDef::getDevPortLinkDev(all[i]->m_idSysBlk, 1 + k).length() > 0 ? 1 : 0;
  }
}

// The extended data of a system block and of a system wire in a small diagram.
struct EndData {
  CValmoRbList block;
  CValmoRbList wire;
};
EndData gData;

bool xDataOf(const AcDbObjectId& id, CValmoRbList& data) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (pEnt.openStatus() != Acad::eOk) return false;
  data.SetListData(pEnt->xData(NULL));
  return !data.IsEmpty();
}

bool endData(EndData& data) {
  BenchDrawing drawing(kDrawingName);
  PlanOf plan;
  int nodes = 0, wires = 0;
  if (!makePlan(kChains, 4, plan)) return false;
  convert(plan, nodes, wires);
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) continue;
    CValmoRbList marker(pEnt->xData("系统设备"));
    if (marker.IsEmpty()) continue;
    if (AcDbBlockReference::cast(pEnt.object()) != nullptr && data.block.IsEmpty()) xDataOf(id, data.block);
    if (AcDbPolyline::cast(pEnt.object()) != nullptr && data.wire.IsEmpty()) xDataOf(id, data.wire);
  }
  delete it;
  return !data.block.IsEmpty() && !data.wire.IsEmpty();
}

void registerApps(const CValmoRbList& data) {
  for (const resbuf* rb = data.GetData(); rb != nullptr; rb = rb->rbnext)
    if (rb->restype == 1001) CValmoXData::RegApp(rb->resval.rstring, acdbHostApplicationServices()->workingDatabase());
}

AcDbObjectId append(AcDbBlockTableRecord* pSpace, AcDbEntity* pEnt, const CValmoRbList& data) {
  AcDbObjectId id;
  pSpace->appendAcDbEntity(id, pEnt);
  pEnt->setXData(data.GetData());
  pEnt->close();
  return id;
}

// The reference: as many block references and four-vertex wires, with the same extended data, in a plain loop.
void plainLoop(const AcDbObjectId& record, int count, int links) {
  const EndData& data = gData;
  registerApps(data.block);
  registerApps(data.wire);
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                    AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    const AcGePoint3d pt = kBase + AcGeVector3d(1800.0 * (i % 4), 1600.0 * (i / 4), 0);
    AcDbBlockReference* pRef = new AcDbBlockReference(pt, record);
    pRef->setScaleFactors(AcGeScale3d(kScale, kScale, kScale));
    append(space.object(), pRef, data.block);
  }
  for (int i = 0; i < links; ++i) {
    const AcGePoint3d pt = kBase + AcGeVector3d(1800.0 * (i % 3) + 600, 1600.0 * (i / 3), 0);
    AcDbPolyline* pWire = new AcDbPolyline;
    pWire->addVertexAt(0, AcGePoint2d(pt.x, pt.y));
    pWire->addVertexAt(1, AcGePoint2d(pt.x, pt.y));
    pWire->addVertexAt(2, AcGePoint2d(pt.x, pt.y + 100));
    pWire->addVertexAt(3, AcGePoint2d(pt.x + 600, pt.y + 100));
    append(space.object(), pWire, data.wire);
  }
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One side's run on a fresh drawing holding the plan (made untimed): the seconds of the side's own work, or -1
// with what went wrong.
double diagramRun(Layout layout, int count, const char*& error) {
  BenchDrawing drawing(kDrawingName);
  PlanOf plan;
  if (!makePlan(layout, count, plan)) return error = "the plan was not made", -1.0;
  int nodes = 0, wires = 0;
  const Clock::time_point start = Clock::now();
  convert(plan, nodes, wires);
  const double elapsed = seconds(start);
  if (nodes != count) return error = "not one node per device", -1.0;
  if (wires != plan.links - (layout == kDiamonds ? count / 4 : 0)) return error = "a wire is missing", -1.0;
  return elapsed;
}

// The reference in a drawing of the same plan, with the symbol loaded before its timed region.
double referenceRun(Layout layout, int count, const char*& error) {
  BenchDrawing drawing(kDrawingName);
  PlanOf plan;
  if (!makePlan(layout, count, plan)) return error = "the plan was not made", -1.0;
  const AcDbObjectId record = symbol(kSwitch);
  const Clock::time_point start = Clock::now();
  plainLoop(record, count, plan.links);
  return seconds(start);
}

void BM_Side(benchmark::State& state, double (*run)(Layout, int, const char*&), Layout layout, int count, bool* warm) {
  RunWarmSide(
      state, [&](const char*& error) { return run(layout, count, error); }, count, *warm);
}

}  // namespace

int main(int argc, char** argv) {
  CoInitialize(NULL);
  TempDir dir;
  if (!LoadBenchDesign(dir, "bench_sysdiagram")) return 1;
  if (!endData(gData)) {
    std::fprintf(stderr, "bench_sysdiagram: a small diagram was not drawn\n");
    return 1;
  }
  std::vector<PairedRatio> pairs;
  bool warm[2][3][2] = {};
  for (Layout layout : {kChains, kDiamonds}) {
    const int counts[] = {100, 1000, 10000};
    for (int k = 0; k < 3; ++k) {
      const int count = counts[k];
      const std::string suffix = std::string(layout == kChains ? "chains/" : "diamonds/") + std::to_string(count);
      const std::string ours = "diagram/" + suffix, reference = "reference/" + suffix;
      const int iterations = count >= 10000 ? 1 : 1000 / count;
      bool* sides = warm[layout][k];
      for (auto* b : {benchmark::RegisterBenchmark(ours.c_str(), BM_Side, diagramRun, layout, count, &sides[0]),
                      benchmark::RegisterBenchmark(reference.c_str(), BM_Side, referenceRun, layout, count, &sides[1])})
        b->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
      pairs.push_back({ours, reference, 0.0});
    }
  }
  const int result = RunPairedBenchmarks(argc, argv, pairs);
  CoUninitialize();
  return result;
}
