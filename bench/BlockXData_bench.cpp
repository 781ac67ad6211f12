// Writing a symbol's connection points (extended data on its block definition), then a window selection near one
// of its references, in drawings of 100 to 100,000 references of that block. The references' places do not depend
// on the definition's extended data, so the selection costs the same whatever their number; the program ends with
// the ratio of the cost at 100,000 references to that at 100.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "acdocman.h"
#include "acedads.h"
#include "dbents.h"
#include "dbsymtb.h"

#include "ValmoPortDef.h"
#include "pfdbaccess.h"
#include "pfhostaccess.h"

namespace {

const int kSmallest = 100;
const int kLargest = 100000;

// A block "DEV" (a 4 x 3 box) referenced on a square grid of 10-unit cells.
AcDbDatabase* BuildDrawing(int references, AcDbObjectId& blockId) {
  auto* db = new AcDbDatabase;
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord;
  block->setName("DEV");
  table->add(blockId, block);
  table->close();
  const AcGePoint3d corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
  for (int i = 0; i < 4; ++i) {
    auto* line = new AcDbLine(corners[i], corners[(i + 1) % 4]);
    block->appendAcDbEntity(line);
    line->close();
  }
  block->close();
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  int side = 1;
  while (side * side < references) ++side;
  for (int i = 0; i < references; ++i) {
    auto* reference = new AcDbBlockReference(AcGePoint3d((i % side) * 10.0, (i / side) * 10.0, 0), blockId);
    space->appendAcDbEntity(reference);
    reference->close();
  }
  space->close();
  return db;
}

void BM_WriteSymbolPointsThenSelect(benchmark::State& state) {
  AcDbObjectId blockId;
  AcDbDatabase* db = BuildDrawing(int(state.range(0)), blockId);
  AcApDocument* doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\bench.dwg");
  const ads_point lo = {19, 19, 0}, hi = {25, 24, 0};  // around the reference at (20, 20)
  ads_name ss;
  if (acedSSGet("W", lo, hi, nullptr, ss) == RTNORM) acedSSFree(ss);
  int round = 0;
  for (auto _ : state) {
    AcArray<AcGePoint3d> points;
    points.append(AcGePoint3d(0, 1.5, 0));
    points.append(AcGePoint3d(4, 1.5 + (++round % 2), 0));
    if (!CValmoPortDef::addDevPortByHand(blockId, points, CValmoPortDef::kInputPointsApp)) {
      state.SkipWithError("the points were not written");
      break;
    }
    Adesk::Int32 length = 0;
    if (acedSSGet("W", lo, hi, nullptr, ss) != RTNORM || acedSSLength(ss, &length) != RTNORM || length != 1) {
      state.SkipWithError("the window did not find its one reference");
      break;
    }
    acedSSFree(ss);
    benchmark::DoNotOptimize(length);
  }
  PfHostAccess::closeDocument(acDocManager, doc);
  delete db;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.iterations > 0 && !run.error_occurred && run.run_type == Run::RT_Iteration)
        mSeconds[run.benchmark_name()] += run.real_accumulated_time / double(run.iterations);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double small = mSeconds[Name(kSmallest)], large = mSeconds[Name(kLargest)];
    if (small > 0 && large > 0)
      std::printf("%d references / %d references = %.2f\n", kLargest, kSmallest, large / small);
  }

 private:
  static std::string Name(int references) { return "BM_WriteSymbolPointsThenSelect/" + std::to_string(references); }
  std::map<std::string, double> mSeconds;
};

}  // namespace

BENCHMARK(BM_WriteSymbolPointsThenSelect)
    ->Arg(kSmallest)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(kLargest)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
