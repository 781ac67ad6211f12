// A window selection near one entity in drawings of 100 and of 100,000 entities: the spatial index makes both
// cost about the same. A first query builds the index; the timed ones find the one entity in the window.
#include <benchmark/benchmark.h>

#include "acdocman.h"
#include "acedads.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"
#include "pfhostaccess.h"

namespace {

// Short lines on a square grid of 10-unit cells, each in a cell of its own.
AcDbDatabase* BuildDrawing(int entities) {
  auto* db = new AcDbDatabase;
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite);
  int side = 1;
  while (side * side < entities) ++side;
  for (int i = 0; i < entities; ++i) {
    const double x = (i % side) * 10.0, y = (i / side) * 10.0;
    auto* line = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 3, y + 2, 0));
    space->appendAcDbEntity(line);
    line->close();
  }
  space->close();
  return db;
}

void BM_WindowNearOneEntity(benchmark::State& state) {
  AcDbDatabase* db = BuildDrawing(int(state.range(0)));
  AcApDocument* doc = PfHostAccess::openDocument(acDocManager, db, "Z:\\tmp\\bench.dwg");
  const ads_point lo = {19, 19, 0}, hi = {24, 23, 0};  // around the line starting at (20, 20)
  ads_name ss;
  if (acedSSGet("W", lo, hi, nullptr, ss) == RTNORM) acedSSFree(ss);
  for (auto _ : state) {
    Adesk::Int32 length = 0;
    if (acedSSGet("W", lo, hi, nullptr, ss) != RTNORM || acedSSLength(ss, &length) != RTNORM || length != 1) {
      state.SkipWithError("the window did not find its one entity");
      break;
    }
    acedSSFree(ss);
    benchmark::DoNotOptimize(length);
  }
  PfHostAccess::closeDocument(acDocManager, doc);
  delete db;
}

}  // namespace

BENCHMARK(BM_WindowNearOneEntity)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
