// Writing and reading back the data of N devices of one kind in a drawing: the one-port socket 单口信息插座 and the
// twelve-port switch 核心交换机 inserted from the shipped templates at the scale product on a grid, and wires of
// 六类双绞线, for N = 100, 1,000 and 10,000, on a copy of the design database. Each iteration writes (with
// writeFirstData) or reads (with readData) one device, so the time of an iteration is the cost of one device; it
// stays flat as the drawing grows.
#include <benchmark/benchmark.h>

#include <objbase.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acdocman.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbobjptr.h"
#include "dbpl.h"
#include "gescl3d.h"

#include "BenchDesign.h"
#include "CodeTables.h"
#include "GloableVar.h"
#include "TempDir.h"
#include "ValmoBlk.h"
#include "ValmoDataBase.h"
#include "ValmoDevPub.h"
#include "ValmoLinePub.h"
#include "ValmoPub.h"

namespace {

const char* const kDrawingName = "Z:\\tmp\\bench-devices.dwg";

const char* const kKinds[] = {"单口信息插座", "核心交换机", "六类双绞线"};
const char* const kKindLabels[] = {"socket, 1 port", "switch, 12 ports", "wire"};
const int kWireKind = 2;
const double kScale = 100.0;  // device scale 10 x block scale 0.1 x drawing scale 100
const double kCell = 3000.0;  // grid spacing: room for the largest symbol and its labels

AcGePoint3d gridPoint(int i, int count) {
  int side = 1;
  while (side * side < count) ++side;
  return AcGePoint3d((i % side) * kCell, (i / side) * kCell, 0);
}

// N entities of the kind, not yet devices: symbols from the templates, or two-vertex polylines.
std::vector<AcDbObjectId> placeSymbols(const char* name, int count) {
  std::vector<AcDbObjectId> ids;
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, name, 1);
  for (int i = 0; i < count; ++i)
    ids.push_back(
        CValmoBlk::InsertBlockReference(symbol, gridPoint(i, count), 0, AcGeScale3d(kScale, kScale, kScale), 0, 0));
  return ids;
}

std::vector<AcDbObjectId> drawPolylines(int count) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                    AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    const AcGePoint3d at = gridPoint(i, count);
    AcDbPolyline* line = new AcDbPolyline;
    line->addVertexAt(0, AcGePoint2d(at.x, at.y));
    line->addVertexAt(1, AcGePoint2d(at.x + kCell / 2, at.y));
    AcDbObjectId id;
    space->appendAcDbEntity(id, line);
    line->close();
    ids.push_back(id);
  }
  return ids;
}

std::vector<AcDbObjectId> placeEntities(int kind, int count) {
  return kind == kWireKind ? drawPolylines(count) : placeSymbols(kKinds[kind], count);
}

bool writeDevice(int kind, const AcDbObjectId& id) {
  CValmoLinePub wire;
  CValmoDevPub device;
  CValmoDevPub& dev = kind == kWireKind ? wire : device;
  CString handle;
  CValmoPub::ObjectIdToHandleStr(id, handle);
  dev.m_strDevName = kKinds[kind];
  dev.m_propDef.setProp(CValmoPropDef::kDevHandle, handle, 0);
  return dev.writeFirstData() == 1;
}

void BM_Write(benchmark::State& state) {
  const int kind = int(state.range(0));
  const int count = int(state.range(1));
  BenchDrawing drawing(kDrawingName);
  const std::vector<AcDbObjectId> ids = placeEntities(kind, count);
  size_t next = 0;
  for (auto _ : state) {
    if (next == ids.size() || !writeDevice(kind, ids[next++])) {
      state.SkipWithError("a device was not written");
      break;
    }
  }
  state.SetLabel(kKindLabels[kind]);
}

void BM_Read(benchmark::State& state) {
  const int kind = int(state.range(0));
  const int count = int(state.range(1));
  BenchDrawing drawing(kDrawingName);
  const std::vector<AcDbObjectId> ids = placeEntities(kind, count);
  for (const AcDbObjectId& id : ids) {
    if (!writeDevice(kind, id)) {
      state.SkipWithError("a device was not written");
      return;
    }
  }
  size_t next = 0;
  for (auto _ : state) {
    CValmoDevPub dev;
    if (!dev.readData(ids[next])) {
      state.SkipWithError("a device was not read");
      break;
    }
    next = (next + 1) % ids.size();
  }
  state.SetLabel(kKindLabels[kind]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CoInitialize(NULL);
  TempDir dir;
  if (!LoadBenchDesign(dir, "bench_devices")) return 1;
  // Each write makes a new device: a write benchmark runs once per entity it placed.
  for (int kind = 0; kind < 3; ++kind) {
    for (int count : {100, 1000, 10000}) {
      benchmark::RegisterBenchmark("BM_Write", BM_Write)
          ->Args({kind, count})
          ->Iterations(count)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (int kind = 0; kind < 3; ++kind)
    for (int count : {100, 1000, 10000})
      benchmark::RegisterBenchmark("BM_Read", BM_Read)->Args({kind, count})->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CoUninitialize();
  return 0;
}
