// The host's MOVE of M linked devices (M = 10, 100, 1,000), each a switch 接入交换机 with its wire of DEFAULT, in
// drawings of about 1,000 and 100,000 entities (far-off lines fill the rest), with the editor reactor attached and,
// as the reference of the same run, without it. The counter "per_device" is the time of one MOVE divided by M: with
// the reactor it stays flat in M and in the drawing's size.
#include <benchmark/benchmark.h>

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acdocman.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbobjptr.h"
#include "gescl3d.h"
#include "pfcommandline.h"
#include "pfeditorinput.h"
#include "pfhostcommands.h"
#include "rxregsvc.h"

#include "BenchDesign.h"
#include "CodeTables.h"
#include "GloableVar.h"
#include "GlobleReac.h"
#include "TempDir.h"
#include "ValmoBlk.h"
#include "ValmoDataBase.h"
#include "ValmoDevPub.h"
#include "ValmoLinePub.h"
#include "ValmoPub.h"

namespace {

const char* const kDrawingName = "Z:\\tmp\\bench-reactor.dwg";

const char kDevice[] = "接入交换机";
const char kWireType[] = "DEFAULT";
const double kScale = 100.0;      // device scale 10 x block scale 0.1 x drawing scale 100
const double kSpacing = 3000.0;   // between the devices of the row
const double kWireDrop = 2000.0;  // each wire runs from its device down to a free end

// The block reference a linked device, as a placement leaves it.
bool makeDevice(const AcDbObjectId& id) {
  CValmoDevPub device;
  CString handle;
  CValmoPub::ObjectIdToHandleStr(id, handle);
  device.m_strDevName = kDevice;
  device.m_propDef.setProp(CValmoPropDef::kDevHandle, handle, 0);
  return device.writeFirstData() == 1 && device.readAllXData() == 1 && device.devLink() == 1;
}

// M devices in a row along y = 0, each with a wire linked to it.
bool placeLinkedDevices(int count) {
  CString current;
  const AcDbObjectId symbol = CValmoBlk::loadBlk(current, kDevice, 1);
  if (symbol.isNull()) return false;
  for (int i = 0; i < count; ++i) {
    const AcGePoint3d at(i * kSpacing, 0, 0);
    const AcDbObjectId id = CValmoBlk::InsertBlockReference(symbol, at, 0, AcGeScale3d(kScale, kScale, kScale), 0, 0);
    if (id.isNull() || !makeDevice(id)) return false;
    AcArray<AcGePoint3d> pts;
    pts.append(at);
    pts.append(at + AcGeVector3d(0, -kWireDrop, 0));
    CValmoLinePub wire;
    if (!wire.drawDevLine(kWireType, pts, 1).isValid()) return false;
  }
  return true;
}

// Lines far above the devices, so that the drawing holds about that many entities.
void fillDrawing(int count) {
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                    AcDb::kForWrite);
  int side = 1;
  while (side * side < count) ++side;
  for (int i = 0; i < count; ++i) {
    const AcGePoint3d at((i % side) * 500.0, 1.0e6 + (i / side) * 500.0, 0);
    AcDbLine* line = new AcDbLine(at, at + AcGeVector3d(300, 0, 0));
    AcDbObjectId id;
    space->appendAcDbEntity(id, line);
    line->close();
  }
}

void runTyped(const std::string& typed) {
  PfCommandLineType(typed.c_str());
  while (PfCommandLineStep()) {
  }
}

// Args: M, the drawing's size, 1 with the reactor.
void BM_Move(benchmark::State& state) {
  const int count = int(state.range(0));
  const int size = int(state.range(1));
  const bool withReactor = state.range(2) != 0;
  BenchDrawing drawing(kDrawingName);
  if (!placeLinkedDevices(count)) {
    state.SkipWithError("the linked devices were not placed");
    return;
  }
  fillDrawing(std::max(0, size - 2 * count));
  std::unique_ptr<CGlobleReac> reactor(withReactor ? new CGlobleReac(true) : nullptr);
  // A window around the row holds the devices; their wires reach out of it.
  char window[128];
  std::snprintf(window, sizeof window, "%f,%f %f,%f", -kSpacing / 2, -kWireDrop / 4, (count - 0.5) * kSpacing,
                kWireDrop / 4);
  // The drawing's spatial index takes in the placed entities at the first selection; that is not a MOVE's cost.
  runTyped(std::string("MOVE W ") + window + "  0,0 0,0 ");
  double dy = 50.0;
  for (auto _ : state) {
    char typed[256];
    std::snprintf(typed, sizeof typed, "MOVE W %s  0,0 0,%f ", window, dy);
    runTyped(typed);
    dy = -dy;  // back again, so that the window still holds the row
  }
  state.counters["per_device"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(withReactor ? "reactor" : "reference");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CoInitialize(NULL);
  PfHostRegisterCommands();
  CGlobleReac::rxInit();  // as Korvel's start-up registers it
  acrxBuildClassHierarchy();
  PfEditorStartCapture();  // the commands' prompts are not the benchmark's output
  TempDir dir;
  if (!LoadBenchDesign(dir, "bench_reactor")) return 1;
  g_CGloableVar.portInOutProp = 2;
  for (int size : {1000, 100000})
    for (int count : {10, 100, 1000})
      for (int withReactor : {0, 1})
        benchmark::RegisterBenchmark("BM_Move", BM_Move)
            ->Args({count, size, withReactor})
            ->Iterations(std::max(2, 4000 / count))
            ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  PfEditorStopCapture();
  benchmark::Shutdown();
  CoUninitialize();
  return 0;
}
