// One tick of the flashing timer with 1,000 entities flashing, in a drawing of 1,000 entities and in one of
// 100,000: a tick touches only the flashing entities, so both cost the same. The two sides are warmed up, then
// timed in alternation, tick by tick; the medians, their spread (the middle half) and the ratio of the large
// drawing's median to the small one's are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "acdocman.h"
#include "acedads.h"
#include "dbents.h"
#include "dbobjptr.h"
#include "dbsymtb.h"

#include "RadianceManager.h"
#include "pfdbaccess.h"
#include "pfhostaccess.h"

namespace {

constexpr int kFlashing = 1000;
constexpr int kWarmUpTicks = 5;
constexpr int kTimedTicks = 201;

// A drawing of short lines on a grid, the first kFlashing of them flashing, and the manager's records of them.
struct Side {
  AcDbDatabase* db = nullptr;
  AcApDocument* doc = nullptr;
  CArray<ENTINFO, ENTINFO&> records;
  std::vector<double> micros;
};

void Build(Side& side, int entities, const char* file) {
  side.db = new AcDbDatabase;
  std::vector<AcDbObjectId> ids;
  {
    AcDbBlockTableRecordPointer space(PfDbAccess::modelSpaceId(side.db), AcDb::kForWrite);
    int columns = 1;
    while (columns * columns < entities) ++columns;
    for (int i = 0; i < entities; ++i) {
      const AcGePoint3d at((i % columns) * 10.0, (i / columns) * 10.0, 0);
      auto* line = new AcDbLine(at, at + AcGeVector3d(3, 2, 0));
      AcDbObjectId id;
      space->appendAcDbEntity(id, line);
      line->close();
      if (i < kFlashing) ids.push_back(id);
    }
  }
  side.doc = PfHostAccess::openDocument(acDocManager, side.db, file);
  g_radianceManager.records.RemoveAll();
  for (const AcDbObjectId& id : ids) {
    ads_name name;
    acdbGetAdsName(name, id);
    g_radianceManager.flashEntity(name, 1, nullptr, 0.0, 0);
  }
  side.records.Copy(g_radianceManager.records);
  g_radianceManager.records.RemoveAll();
}

// One tick over the side's flashing entities, timed; the records keep the display state it leaves.
double Tick(Side& side) {
  acDocManager->setCurDocument(side.doc);
  g_radianceManager.records.Copy(side.records);
  const DWORD tickTime = side.records[side.records.GetSize() - 1].startTick;  // the latest request: nothing expires
  const auto start = std::chrono::steady_clock::now();
  RadianceTimerProc(nullptr, WM_TIMER, 0, tickTime);
  const auto end = std::chrono::steady_clock::now();
  side.records.Copy(g_radianceManager.records);
  g_radianceManager.records.RemoveAll();
  return std::chrono::duration<double, std::micro>(end - start).count();
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[size_t(q * double(values.size() - 1))];
}

void BM_FlashTickSmallAndLargeDrawing(benchmark::State& state) {
  Side small, large;
  Build(small, 1000, "Z:\\tmp\\flash-small.dwg");
  Build(large, 100000, "Z:\\tmp\\flash-large.dwg");
  for (auto _ : state) {
    for (int i = 0; i < kWarmUpTicks; ++i) {
      Tick(small);
      Tick(large);
    }
    for (int i = 0; i < kTimedTicks; ++i) {
      small.micros.push_back(Tick(small));
      large.micros.push_back(Tick(large));
    }
  }
  if (small.records.GetSize() != kFlashing || large.records.GetSize() != kFlashing)
    state.SkipWithError("flashes ended during the run");
  const double smallMedian = Quantile(small.micros, 0.5), largeMedian = Quantile(large.micros, 0.5);
  state.counters["small_median_us"] = smallMedian;
  state.counters["large_median_us"] = largeMedian;
  state.counters["large_to_small"] = largeMedian / smallMedian;
  std::printf(
      "Tick with %d entities flashing: drawing of 1,000 median %.1f us (middle half %.1f-%.1f), drawing of "
      "100,000 median %.1f us (middle half %.1f-%.1f); ratio large/small %.2f\n",
      kFlashing, smallMedian, Quantile(small.micros, 0.25), Quantile(small.micros, 0.75), largeMedian,
      Quantile(large.micros, 0.25), Quantile(large.micros, 0.75), largeMedian / smallMedian);
  for (Side* side : {&small, &large}) {
    PfHostAccess::closeDocument(acDocManager, side->doc);
    delete side->db;
  }
}

}  // namespace

BENCHMARK(BM_FlashTickSmallAndLargeDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
