// Array placement with wiring, as the rectangle layout runs it: N switches 接入交换机 inserted from the shipped
// templates at the scale product in rows of ten, each made a linked device (insertDevBlkByHand), then wired along
// the rows with 六类双绞线 (batBlkAndBlkLink by rows), for N = 100, 1,000 and 10,000, on a copy of the design
// database. Its reference, in the same run and drawing size: a plain loop inserting the same block references and
// two-vertex wires, each given the extended data a placed device or wire ends up with. Both sides load the symbol
// before their timed region; every pair runs warm and interleaved, and the program ends with the medians and ratios.
#include <benchmark/benchmark.h>

#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "dbapserv.h"
#include "dbents.h"
#include "dbobjptr.h"
#include "dbpl.h"
#include "gescl3d.h"

#include "BenchDesign.h"
#include "DevPropTables.h"
#include "GloableVar.h"
#include "PairedRatio.h"
#include "PortSearchScope.h"
#include "TempDir.h"
#include "ValmoBlk.h"
#include "ValmoBlockPub.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

namespace {

const char* const kDrawingName = "Z:\\tmp\\bench-arrays.dwg";

const char* const kDevice = "接入交换机";
const char* const kWire = "六类双绞线";
const double kScale = 100.0;  // device scale 10 x block scale 0.1 x drawing scale 100
const double kCell = 3000.0;  // room for the symbol and its labels
const int kPerRow = 10;
const double kGoal = 6.0;  // placement / reference

typedef std::chrono::steady_clock Clock;

AcGePoint3d rowPoint(int i) { return AcGePoint3d((i % kPerRow) * kCell, (i / kPerRow) * kCell, 0); }

AcDbObjectId symbol() {
  CString current;
  return CValmoBlk::loadBlk(current, kDevice, 1);
}

// The placement of N devices of the loaded symbol and their wiring; the number of devices placed.
int placeArray(const AcDbObjectId& record, int count) {
  // A layout's pass reads what the database says of a kind, and the ports of each device it places, once.
  CValmoDevPropTblScope placement;
  CValmoPortTableScope ports;
  AcArray<AcDbObjectId> ids;
  for (int i = 0; i < count; ++i) {
    CValmoBlockPub pub;
    pub.setDevName(kDevice);
    ids.append(pub.insertDevBlkByHand(record, rowPoint(i), 0.0, AcGeScale3d(kScale, kScale, kScale), 1));
  }
  CValmoBlockPub::batBlkAndBlkLink(ids, count / kPerRow, CString(kWire));
  int placed = 0;
  for (int i = 0; i < ids.length(); ++i) placed += ids[i].isNull() ? 0 : 1;
  return placed;
}

// The extended data that a device in the middle of a row and a wire end up with in a small placement.
struct EndData {
  CValmoRbList device;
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
  if (placeArray(symbol(), kPerRow) != kPerRow) return false;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  int devices = 0;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) continue;
    if (AcDbBlockReference::cast(pEnt.object()) != nullptr && ++devices == kPerRow / 2) xDataOf(id, data.device);
    if (AcDbPolyline::cast(pEnt.object()) != nullptr && data.wire.IsEmpty()) xDataOf(id, data.wire);
  }
  delete it;
  return !data.device.IsEmpty() && !data.wire.IsEmpty();
}

AcDbObjectId append(AcDbBlockTableRecord* pSpace, AcDbEntity* pEnt, const CValmoRbList& data) {
  AcDbObjectId id;
  pSpace->appendAcDbEntity(id, pEnt);
  pEnt->setXData(data.GetData());
  pEnt->close();
  return id;
}

// The applications of the data, registered in the drawing as a placement's first device registers them.
void registerApps(const CValmoRbList& data) {
  for (const resbuf* rb = data.GetData(); rb != nullptr; rb = rb->rbnext)
    if (rb->restype == 1001) CValmoXData::RegApp(rb->resval.rstring, acdbHostApplicationServices()->workingDatabase());
}

// The reference: the same references and wires, with the same extended data, in a plain loop.
void plainLoop(const AcDbObjectId& record, int count) {
  registerApps(gData.device);
  registerApps(gData.wire);
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(),
                                    AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    AcDbBlockReference* pRef = new AcDbBlockReference(rowPoint(i), record);
    pRef->setScaleFactors(AcGeScale3d(kScale, kScale, kScale));
    append(space.object(), pRef, gData.device);
    if (i % kPerRow == 0) continue;
    AcDbPolyline* pWire = new AcDbPolyline;
    const AcGePoint3d from = rowPoint(i - 1), to = rowPoint(i);
    pWire->addVertexAt(0, AcGePoint2d(from.x, from.y));
    pWire->addVertexAt(1, AcGePoint2d(to.x, to.y));
    append(space.object(), pWire, gData.wire);
  }
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One placement on a fresh drawing with the symbol loaded: the seconds of the placement alone.
double placementRun(int count, const char*& error) {
  BenchDrawing drawing(kDrawingName);
  const AcDbObjectId record = symbol();
  const Clock::time_point start = Clock::now();
  const int placed = placeArray(record, count);
  const double elapsed = seconds(start);
  if (placed != count) return error = "a device was not placed", -1.0;
  return elapsed;
}

double referenceRun(int count, const char*&) {
  BenchDrawing drawing(kDrawingName);
  const AcDbObjectId record = symbol();
  const Clock::time_point start = Clock::now();
  plainLoop(record, count);
  return seconds(start);
}

void BM_Side(benchmark::State& state, double (*run)(int, const char*&), int count, bool* warm) {
  RunWarmSide(
      state, [&](const char*& error) { return run(count, error); }, count, *warm);
}

}  // namespace

int main(int argc, char** argv) {
  CoInitialize(NULL);
  TempDir dir;
  if (!LoadBenchDesign(dir, "bench_arrays")) return 1;
  // The layouts search ports without the window stage while they place.
  g_CGloableVar.linkInWindow = 0;
  if (!endData(gData)) {
    std::fprintf(stderr, "bench_arrays: a small placement did not place its devices\n");
    return 1;
  }
  std::vector<PairedRatio> pairs;
  const int counts[] = {100, 1000, 10000};
  bool warm[3][2] = {};
  for (int k = 0; k < 3; ++k) {
    const int count = counts[k];
    const std::string ours = "placement/" + std::to_string(count), reference = "reference/" + std::to_string(count);
    // Some thousands of devices per repetition at the smaller sizes, so that a repetition is not one short run.
    const int iterations = count >= 10000 ? 1 : 10000 / count / 2;
    for (auto* b : {benchmark::RegisterBenchmark(ours.c_str(), BM_Side, placementRun, count, &warm[k][0]),
                    benchmark::RegisterBenchmark(reference.c_str(), BM_Side, referenceRun, count, &warm[k][1])})
      b->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
    pairs.push_back({ours, reference, kGoal});
  }
  const int result = RunPairedBenchmarks(argc, argv, pairs);
  CoUninitialize();
  return result;
}
